/*
 * Paints a strip across the top of a parent widget and makes room for it. The setters store their
 * values, some clamped, and ask for a repaint through changed(), so they serve before and after
 * Create(). Create() settles the height, enlarges the parent, attaches to it and watches its
 * resizes. MoveSiblingsDown() is a separate call that shifts by the stored height, so it belongs
 * after Create(), which may still raise that height. paintEvent() derives its text areas afresh
 * from the current fields.
 */
#include "controls/bannerctrl.h"

#include "platform/text.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QPainter>
#include <algorithm>

namespace {

// The banner's sizes are cell heights, as the dialogs were designed with
// them: a line of text is at most `size` pixels high. Tahoma is not found
// on every system; the sans-serif face that stands in for it is used then.
QFont bannerFont(int size, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setPixelSize(size);
    // The pixel size does not bound the line height, so a face with taller lines is scaled down in
    // proportion: at size 15 with a line spacing of 18, 15 * 15 / 18 gives 12. The floor of 1
    // keeps the size valid.
    const int spacing = QFontMetrics(font).lineSpacing();
    if (spacing > size)
        font.setPixelSize(std::max(1, size * size / spacing));
    return font;
}

int qtAlignment(int alignment)
{
    switch (alignment) {
    case CBannerCtrl::AlignCentreText:
        return Qt::AlignHCenter;
    case CBannerCtrl::AlignRightText:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

} // namespace

CBannerCtrl::CBannerCtrl()
    : QWidget(nullptr)
{
    setFocusPolicy(Qt::NoFocus);
}

CBannerCtrl::~CBannerCtrl() = default;

void CBannerCtrl::Create(QWidget* parent)
{
    if (!parent || m_created)
        return;
    // Passing the stored height back in applies the minimum for the current fonts and icon: by
    // default the largest of 60, 32 + 10 + 1 and 15 + 13 + 10 + 1 + 2, so 60 stays.
    SetHeight(m_height);

    // A parent not yet shown nor sized takes the size its layout asks for.
    QSize base = parent->size();
    // WA_Resized tells that a size was set explicitly; such a size is kept, as is that of a
    // visible parent. A plain widget without a layout has an invalid hint and keeps its size too.
    if (!parent->isVisible() && !parent->testAttribute(Qt::WA_Resized)) {
        const QSize hint = parent->sizeHint();
        if (hint.isValid())
            base = hint;
    }
    parent->resize(base.width(), base.height() + m_height);

    // setParent() hides the widget, which is why show() has to follow; raise() puts the banner
    // above its siblings.
    setParent(parent);
    // One pixel beyond the parent's edges, so that the border shows only below.
    setGeometry(-1, -1, parent->width() + 2, m_height);
    m_created = true;
    parent->installEventFilter(this);
    raise();
    show();
}

void CBannerCtrl::MoveSiblingsDown(QWidget* parent)
{
    if (!parent)
        return;
    // The next layout pass would undo any move of the children, while a larger top margin lasts.
    // Each call adds the height again.
    if (QLayout* layout = parent->layout()) {
        QMargins margins = layout->contentsMargins();
        margins.setTop(margins.top() + m_height);
        layout->setContentsMargins(margins);
        return;
    }
    const auto children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        // Child windows such as dialogs have screen positions of their own and must not shift.
        if (child == this || child->isWindow())
            continue;
        child->move(child->x(), child->y() + m_height);
    }
}

// Takes the window's present height, not m_height, so a later SetHeight() does not alter a banner
// already shown when its parent is resized.
bool CBannerCtrl::eventFilter(QObject* watched, QEvent* event)
{
    // The banner keeps spanning the parent when the user resizes the dialog.
    if (m_created && watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(-1, -1, parentWidget()->width() + 2, height());
    return QWidget::eventFilter(watched, event);
}

void CBannerCtrl::SetHeight(int height)
{
    m_height = std::max({height, m_iconHeight + 2 * m_margin + m_frame,
                         m_titleSize + m_descriptionSize + 2 * m_margin + m_frame + 2});
    changed();
}

// The height is not recomputed here; new sizes count towards the minimum at the next SetHeight()
// or in Create().
void CBannerCtrl::SetFontSizes(int titleSize, int descriptionSize)
{
    m_titleSize = std::max(titleSize, 10);
    m_descriptionSize = std::max(descriptionSize, 10);
    changed();
}

void CBannerCtrl::SetTextMargin(int margin)
{
    m_textMargin = std::max(margin, 2);
    changed();
}

void CBannerCtrl::SetDescriptionIndent(int indent)
{
    m_descriptionIndent = indent;
    changed();
}

void CBannerCtrl::SetAlignment(int alignment)
{
    m_alignment = (alignment >= AlignLeftText && alignment <= AlignRightText) ? alignment : AlignLeftText;
    changed();
}

void CBannerCtrl::SetBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    changed();
}

void CBannerCtrl::SetTextColor(const QColor& color)
{
    m_textColor = color;
    changed();
}

void CBannerCtrl::SetTitle(const std::string& text)
{
    m_title = text;
    changed();
}

void CBannerCtrl::SetDescription1(const std::string& text)
{
    m_descriptions[0] = text;
    changed();
}

void CBannerCtrl::SetDescription2(const std::string& text)
{
    m_descriptions[1] = text;
    changed();
}

void CBannerCtrl::SetDescription3(const std::string& text)
{
    m_descriptions[2] = text;
    changed();
}

void CBannerCtrl::SetDescription4(const std::string& text)
{
    m_descriptions[3] = text;
    changed();
}

void CBannerCtrl::SetDescription5(const std::string& text)
{
    m_descriptions[4] = text;
    changed();
}

void CBannerCtrl::SetContent(const QIcon& icon, const std::string& title, const std::string& description1)
{
    m_icon = icon;
    m_title = title;
    m_descriptions[0] = description1;
    changed();
}

std::string CBannerCtrl::GetDescription(int line) const
{
    return line >= 1 && line <= 5 ? m_descriptions[line - 1] : std::string();
}

void CBannerCtrl::changed()
{
    if (m_created)
        update();
}

QRect CBannerCtrl::ClientRect() const
{
    return rect().adjusted(1, 1, -1, -1);
}

// With default fields and a banner 400 pixels wide, the client starts at 1 and is 398 wide: left
// is 1 + 10 + 32 + 5 = 48, right is 399 - 5 - 1 = 393, and the title takes rows 6 to 20. QRect
// corners are inclusive, hence each - 1.
CBannerCtrl::TextRects CBannerCtrl::ComputeTextRects(const QRect& c) const
{
    TextRects r;
    int left = c.left() + m_textMargin;
    if (!m_icon.isNull() || m_reserveIconSpace)
        left += m_iconWidth + m_margin;
    const int top = c.top() + m_margin;
    int right = c.left() + c.width() - m_margin - m_frame; // exclusive, as the client's right edge
    // Centred text gets the same gap on both sides, 47 pixels in the example, so it centres on the
    // whole banner and not on the space beside the icon.
    if (m_alignment == AlignCentreText)
        right = c.left() + c.width() - (left - c.left());
    r.title = QRect(QPoint(left, top), QPoint(right - 1, top + m_titleSize - 1));

    int dLeft = left;
    int dRight = right;
    if (m_alignment == AlignLeftText)
        dLeft += m_descriptionIndent;
    else if (m_alignment == AlignRightText)
        dRight -= m_descriptionIndent;
    const int dTop = r.title.bottom() + 1;
    const int dBottom = c.bottom();
    r.column1 = QRect(QPoint(dLeft, dTop), QPoint(dRight - 1, dBottom));

    // The second column starts at a fixed offset, so on a narrow banner its rectangle has no width
    // and paintEvent() skips its texts. Right-aligned, the indent is taken twice: the right limit
    // is 383 for column one and 373 for column two. Centred, both columns are the same rectangle.
    if (m_alignment == AlignLeftText)
        dLeft = c.left() + kSecondColumnLeft;
    else if (m_alignment == AlignRightText)
        dRight -= m_descriptionIndent;
    r.column2 = QRect(QPoint(dLeft, dTop), QPoint(dRight - 1, dBottom));
    return r;
}

void CBannerCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();

    // The window border, then the 3D frame just inside it.
    p.setPen(pal.color(QPalette::Shadow));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect c = ClientRect();
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(c.topLeft(), c.topRight());
    p.drawLine(c.topLeft(), c.bottomLeft());
    p.setPen(pal.color(QPalette::Dark));
    p.drawLine(c.bottomLeft(), c.bottomRight());
    p.drawLine(c.topRight(), c.bottomRight());

    const QColor background = m_backgroundColor.isValid() ? m_backgroundColor : pal.color(QPalette::Base);
    // The fill covers the frame's top line and most of its sides but leaves the last m_edge rows,
    // so the dark bottom line survives: a 60-pixel banner has 58 client rows, of which 56 are
    // filled.
    p.fillRect(QRect(c.left(), c.top(), c.width(), c.height() - m_edge), background);

    if (!m_icon.isNull())
        m_icon.paint(&p, QRect(c.left() + m_margin, c.top() + m_margin, m_iconWidth, m_iconHeight));

    const QFont titleFont = bannerFont(m_titleSize, true);
    const QFont descriptionFont = bannerFont(m_descriptionSize, false);
    const int flags = qtAlignment(m_alignment) | Qt::AlignTop | Qt::TextWordWrap;
    const TextRects r = ComputeTextRects(c);
    p.setPen(m_textColor);
    // Texts of one column share a rectangle and start at the same top; a text sits lower only
    // through line breaks of its own.
    auto draw = [&](const QRect& rect, const QFont& font, const std::string& text) {
        if (text.empty() || rect.width() <= 0 || rect.height() <= 0)
            return;
        p.setFont(font);
        p.drawText(rect, flags, plat::toQString(text));
    };
    draw(r.title, titleFont, m_title);
    draw(r.column1, titleFont, m_descriptions[0]);
    draw(r.column1, descriptionFont, m_descriptions[1]);
    draw(r.column1, descriptionFont, m_descriptions[3]);
    draw(r.column2, descriptionFont, m_descriptions[2]);
    draw(r.column2, descriptionFont, m_descriptions[4]);
}
