/*
 * Paints a push button with an optional icon, caption and, in flat mode, a frame that appears only
 * while the button is hovered or pressed. Mouse events pass through trackHover, while leaving,
 * losing the focus, being disabled or a deactivated window go to endHover; both change m_hovered
 * and ask for a repaint. CurrentIcon and paintEvent read that flag together with the pressed
 * state. The two images in m_icons are set as a pair by SetIconHandles.
 */
#include "controls/hoverbutton.h"

#include "controls/resourceimages.h"
#include "platform/text.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QToolTip>

CHoverButton::CHoverButton(QWidget* parent)
    : QPushButton(parent)
{
    // Without tracking, move events arrive only while a mouse button is held, and hovering could
    // not be followed.
    setMouseTracking(true);
}

CHoverButton::~CHoverButton() = default;

// Weighs the channels by brightness and cuts the fraction: pure red, 255, becomes 76. Alpha is
// kept, so the icon's outline stays the same. Black pixels can be skipped because their grey is
// black too.
QImage CHoverButton::GreyCopy(const QImage& image)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = line[x];
            if ((c & 0xFFFFFF) == 0)
                continue;
            const int grey = static_cast<int>(0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c));
            line[x] = qRgba(grey, grey, grey, qAlpha(c));
        }
    }
    return out;
}

// Takes three quarters of each channel in whole numbers, so 200 becomes 150 and 255 becomes 191.
// Alpha is kept.
QImage CHoverButton::DarkerCopy(const QImage& image)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = line[x];
            line[x] = qRgba(qRed(c) * 3 / 4, qGreen(c) * 3 / 4, qBlue(c) * 3 / 4, qAlpha(c));
        }
    }
    return out;
}

// A positive `iconNormal` is the number of a second image; zero or a negative value is passed on
// as the variant to derive from the hover image. The result is 1 when a nonzero `iconHover` yields
// no image, and by then the previous icons are already gone.
int CHoverButton::SetIcon(int iconHover, int iconNormal)
{
    const QImage first = ResourceIcon(iconHover);
    const QImage second = iconNormal > 0 ? ResourceIcon(iconNormal) : QImage();
    const int result = SetIconHandles(first, second, iconNormal > 0 ? IconNone : iconNormal);
    return iconHover != 0 && first.isNull() ? 1 : result;
}

// A null hover image clears both icons, even if a normal one is given. A null normal image is
// allowed: CurrentIcon then shows the hover image in every state.
int CHoverButton::SetIconHandles(const QImage& iconHover, const QImage& iconNormal, int normalVariant)
{
    m_icons[0] = QImage();
    m_icons[1] = QImage();
    if (!iconHover.isNull()) {
        m_icons[0] = iconHover;
        if (normalVariant == IconGrey)
            m_icons[1] = GreyCopy(iconHover);
        else if (normalVariant == IconDarker)
            m_icons[1] = DarkerCopy(iconHover);
        else
            m_icons[1] = iconNormal;
    }
    update();
    return 0;
}

int CHoverButton::SetFlat(bool flat, bool repaint)
{
    m_flat = flat;
    if (repaint)
        update();
    return 0;
}

// Null leaves the present tip and its active state unchanged.
void CHoverButton::SetTooltipText(const char* text, bool activate)
{
    if (text)
        SetTooltipText(std::string(text), activate);
}

void CHoverButton::SetTooltipText(const std::string& text, bool activate)
{
    QString tip = plat::toQString(text);
    // Long tips wrap at 400 pixels.
    if (QFontMetrics(QToolTip::font()).horizontalAdvance(tip) > 400)
        tip = QStringLiteral("<table width=\"400\"><tr><td>%1</td></tr></table>").arg(tip.toHtmlEscaped());
    // The text is stored even when inactive; event() holds it back until a later call activates
    // it.
    setToolTip(tip);
    m_tooltipActive = activate;
}

bool CHoverButton::event(QEvent* event)
{
    // Returning here keeps the base class from showing the tip, while ignoring the event lets Qt
    // offer it to the parent widget.
    if (event->type() == QEvent::ToolTip && !m_tooltipActive) {
        event->ignore();
        return true;
    }
    // The pointer may still be over the button when its window is deactivated, so no leave event
    // can be relied on to end the highlight.
    if (event->type() == QEvent::WindowDeactivate)
        endHover();
    return QPushButton::event(event);
}

// A press on the lit button keeps being tracked, so dragging off it ends the highlight. Dragging
// back with the left button still down does not light it again, as m_hovered is false by then.
void CHoverButton::trackHover(bool over, Qt::MouseButtons buttons)
{
    // A drag that began elsewhere does not light the button up.
    if (!m_flat || ((buttons & Qt::LeftButton) && !m_hovered))
        return;
    if (over) {
        if (!m_hovered) {
            m_hovered = true;
            update();
        }
    } else {
        endHover();
    }
}

void CHoverButton::endHover()
{
    if (m_flat && m_hovered) {
        m_hovered = false;
        update();
    }
}

void CHoverButton::enterEvent(QEnterEvent* event)
{
    trackHover(true, QGuiApplication::mouseButtons());
    QPushButton::enterEvent(event);
}

void CHoverButton::mouseMoveEvent(QMouseEvent* event)
{
    // While a mouse button is held, Qt keeps sending moves to the pressed widget from outside its
    // area, so the position has to be tested.
    trackHover(rect().contains(event->position().toPoint()), event->buttons());
    QPushButton::mouseMoveEvent(event);
}

void CHoverButton::leaveEvent(QEvent* event)
{
    endHover();
    QPushButton::leaveEvent(event);
}

void CHoverButton::focusOutEvent(QFocusEvent* event)
{
    endHover();
    QPushButton::focusOutEvent(event);
}

void CHoverButton::changeEvent(QEvent* event)
{
    // Qt hands the focus on to the next control when a focused button is
    // disabled; a button without the focus leaves it where it is.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        endHover();
    QPushButton::changeEvent(event);
}

// Index 0 is the image for a hovered or pressed button, index 1 the one at rest, with index 0
// standing in when there is none.
QImage CHoverButton::CurrentIcon() const
{
    if ((isDown() || m_hovered) || m_icons[1].isNull())
        return m_icons[0];
    return m_icons[1];
}

void CHoverButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    const bool pressed = isDown();
    const bool focused = hasFocus();
    const bool disabled = !isEnabled();
    QRect item = rect();

    // The face.
    QRect face = item;
    if (!m_flat && (focused || isDefault())) {
        p.setPen(Qt::black);
        p.drawRect(face.adjusted(0, 0, -1, -1));
        // The black outline takes one pixel on each side, so the face and its raised edges move
        // inwards.
        face.adjust(1, 1, -1, -1);
    }
    p.fillRect(face, pal.color(QPalette::Button));

    // The frame.
    auto edge = [&p](const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
        p.setPen(topLeft);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        // Drawn second, so the bottom left and top right corners, which the lines share, take this
        // colour.
        p.setPen(bottomRight);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    };
    // A pressed normal button gets a single dark outline, a flat one a sunken edge. Unpressed, the
    // normal button has two raised rings and the flat one a single ring while hovered, otherwise
    // none.
    if (pressed) {
        if (!m_flat) {
            p.setPen(pal.color(QPalette::Dark));
            p.drawRect(face.adjusted(0, 0, -1, -1));
        } else {
            edge(item, pal.color(QPalette::Dark), pal.color(QPalette::Light));
        }
    } else if (!m_flat) {
        edge(face, pal.color(QPalette::Light), pal.color(QPalette::Shadow));
        edge(face.adjusted(1, 1, -1, -1), pal.color(QPalette::Midlight), pal.color(QPalette::Dark));
    } else if (m_hovered) {
        edge(item, pal.color(QPalette::Light), pal.color(QPalette::Dark));
    }

    // The icon left of the caption, or centred without one.
    const QString caption = text();
    const QPoint pressOffset = pressed ? QPoint(1, 1) : QPoint(0, 0);
    QRect captionRect = item.adjusted(2, 2, -2, -2);
    const QImage icon = CurrentIcon();
    if (!icon.isNull()) {
        // Without a caption a 32 pixel icon in a 100 pixel button starts at 34. With one, the icon
        // goes to the left margin and the caption is centred in the space that remains.
        const int x = caption.isEmpty() ? (item.width() - icon.width()) / 2 : item.left() + m_marginX;
        const int y = (item.height() - icon.height()) / 2;
        if (!caption.isEmpty())
            captionRect.setLeft(item.left() + icon.width() + m_marginX);
        QPixmap pixmap = QPixmap::fromImage(icon);
        if (disabled)
            pixmap = QIcon(pixmap).pixmap(icon.size(), QIcon::Disabled);
        p.drawPixmap(QPoint(x, y) + pressOffset, pixmap);
    }

    if (!caption.isEmpty()) {
        captionRect.translate(pressOffset);
        const int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
        p.setFont(font());
        // A light copy one pixel down and to the right, under the dark text, makes the caption
        // look engraved.
        if (disabled) {
            p.setPen(pal.color(QPalette::Light));
            p.drawText(captionRect.translated(1, 1), flags, caption);
            p.setPen(pal.color(QPalette::Dark));
            p.drawText(captionRect, flags, caption);
        } else {
            p.setPen(pal.color(QPalette::ButtonText));
            p.drawText(captionRect, flags, caption);
        }
    }

    // Flat buttons show no focus rectangle.
    if (focused && !m_flat) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        // Three pixels clear the black outline and the two edge rings.
        option.rect = item.adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
    }
}
