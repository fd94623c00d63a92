#include "controls/gradientbar.h"

#include "platform/text.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace {

// The faces the bars are given come from another system; where one is not
// installed, a face of the same kind stands in.
QFont barFont(const std::string& face, int tenthsOfPoint)
{
    QFont font;
    QStringList families{plat::toQString(face)};
    if (plat::equalsNoCase(face, "Charlesworth"))
        families << QStringLiteral("DejaVu Serif") << QStringLiteral("Liberation Serif");
    families << QStringLiteral("DejaVu Sans") << QStringLiteral("Liberation Sans");
    font.setFamilies(families);
    font.setPointSizeF(tenthsOfPoint / 10.0);
    return font;
}

int channel(int start, int end, int x, int width)
{
    // Each term is divided on its own, as the colours were always computed.
    return (width - x) * start / width + end * x / width;
}

} // namespace

CGradientBar::CGradientBar(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CGradientBar::SetText(const std::string& text)
{
    m_text = text;
    Redraw();
}

void CGradientBar::SetFontName(const std::string& face)
{
    if (face.empty())
        return;
    m_fontFace = face;
    Redraw();
}

void CGradientBar::SetTextFormat(int format)
{
    m_textFormat = format;
    Redraw();
}

void CGradientBar::SetFontSize(int tenthsOfPoint)
{
    m_fontSize = tenthsOfPoint;
    Redraw();
}

void CGradientBar::SetTextColor(const QColor& color)
{
    m_textColor = color;
    Redraw();
}

void CGradientBar::SetShadowColor(const QColor& color)
{
    m_shadowColor = color;
    Redraw();
}

void CGradientBar::SetBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    Redraw();
}

void CGradientBar::SetGradient(int on)
{
    m_gradient = on;
    Redraw();
}

void CGradientBar::SetGradientEndColor(const QColor& color)
{
    m_gradientEndColor = color;
    Redraw();
}

void CGradientBar::SetBarRect(const QRect& rect)
{
    m_drawRect = rect;
    m_height = rect.height();
    Redraw();
}

QColor CGradientBar::GradientColor(const QColor& start, const QColor& end, int x, int width)
{
    if (width <= 0)
        return start;
    return QColor(channel(start.red(), end.red(), x, width), channel(start.green(), end.green(), x, width),
                  channel(start.blue(), end.blue(), x, width));
}

void CGradientBar::Render(QPainter& painter) const
{
    const QRect r = m_drawRect;
    if (m_gradient == 1) {
        const int w = r.width();
        for (int x = 0; x < w; ++x)
            painter.fillRect(QRect(r.left() + x, r.top(), 1, r.height()),
                             GradientColor(m_backgroundColor, m_gradientEndColor, x, w));
    } else {
        painter.fillRect(r, m_backgroundColor);
    }
    if (m_text.empty())
        return;

    painter.setFont(barFont(m_fontFace, m_fontSize));
    int align = Qt::AlignLeft;
    if (m_textFormat == Centred)
        align = Qt::AlignHCenter;
    else if (m_textFormat == Right)
        align = Qt::AlignRight;
    // One line, cut at the bar's edge, never wrapped.
    const int flags = align | Qt::AlignVCenter | Qt::TextSingleLine;
    const QString text = plat::toQString(m_text);
    const QRect textRect = r.adjusted(m_textMargin, 0, -m_textMargin, 0);
    painter.setPen(m_shadowColor);
    painter.drawText(textRect.translated(2, 2), flags, text);
    painter.setPen(m_textColor);
    painter.drawText(textRect, flags, text);
}

void CGradientBar::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setClipRect(event->rect());
    // Outside the drawing rectangle (before the first resize) the bar is grey.
    painter.fillRect(rect(), m_backgroundColor);
    Render(painter);
}

void CGradientBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The drawing rectangle follows the bar's width; its height stays.
    m_drawRect = QRect(0, 0, event->size().width(), m_height + 2);
}

void CGradientBar::Redraw()
{
    // Shown at once, not at the next idle moment.
    if (isVisible())
        repaint();
    else
        update();
}
