// The drawing surface over a QPainter: printers, PDF files and pictures.
#include "platform/drawsurface.h"

#include "platform/text.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <cmath>

namespace plat {

// A font ready for drawing with its measurements, so that an equal DrawFont is not measured twice.
// Each entry has its own heap allocation, so references to it stay valid when the list grows.
struct PainterSurface::CachedFont {
    DrawFont key;
    QFont font;
    FontMetrics metrics;
};

namespace {

// Red sits in the lowest byte, then green, then blue: 0x0000FF is pure red.
QColor toQColor(Colour c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

Qt::PenStyle toQt(PenStyle style)
{
    switch (style) {
    case PenStyle::Dash:
        return Qt::DashLine;
    case PenStyle::Dot:
        return Qt::DotLine;
    case PenStyle::DashDot:
        return Qt::DashDotLine;
    case PenStyle::DashDotDot:
        return Qt::DashDotDotLine;
    case PenStyle::Solid:
        break;
    }
    return Qt::SolidLine;
}

QPen toQPen(const Pen& pen)
{
    QPen q(toQColor(pen.colour));
    // Qt draws a pen of width 0 one device pixel wide whatever the scale; at least 1 lets the line
    // scale with the painter.
    q.setWidth(std::max(1, pen.width));
    q.setStyle(toQt(pen.style));
    q.setCapStyle(Qt::RoundCap);
    q.setJoinStyle(Qt::RoundJoin);
    return q;
}

QBrush toQBrush(Brush brush)
{
    if (brush == Brush::Hollow)
        return Qt::NoBrush;
    return QBrush(toQColor(brushColour(brush)));
}

int rounded(qreal v)
{
    // Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    return static_cast<int>(std::lround(v));
}

} // namespace

// Only a reference to the painter is kept, so the painter must outlive the surface.
PainterSurface::PainterSurface(QPainter& painter, bool printing)
    : m_painter(painter)
{
    // A painter that is not active has no device; the default sizes then stay.
    if (const QPaintDevice* device = painter.device()) {
        m_device.dpiX = device->logicalDpiX();
        m_device.dpiY = device->logicalDpiY();
        m_device.pageWidth = device->width();
        m_device.pageHeight = device->height();
    }
    m_device.printing = printing;
}

PainterSurface::PainterSurface(QPainter& painter, const Device& device)
    : m_painter(painter)
    , m_device(device)
{
}

// Defined here because CachedFont is complete only from its definition above, and destroying the
// cached entries needs the full type.
PainterSurface::~PainterSurface() = default;

PainterSurface::CachedFont& PainterSurface::cached(const DrawFont& font)
{
    for (const auto& c : m_fonts) {
        if (c->key == font)
            return *c;
    }
    auto entry = std::make_unique<CachedFont>();
    entry->key = font;
    QFont& q = entry->font;
    q.setFamily(toQString(installedFace(font.face)));
    q.setStyleHint(QFont::SansSerif); // a face that is not installed falls back to a plain one
    q.setPixelSize(std::max(1, font.height));
    // Only two weights are told apart: 600 and above is bold, 500 is normal.
    q.setWeight(font.weight >= 600 ? QFont::Bold : QFont::Normal);
    q.setItalic(font.italic);
    q.setUnderline(font.underline);
    q.setStrikeOut(font.strikeOut);
    // Text is laid out from the advance of each character, so the drawn
    // glyphs must not move closer by kerning or hinting.
    q.setKerning(false);
    q.setHintingPreference(QFont::PreferNoHinting);

    // Measured for the painter's own device, so the advances fit its resolution and not the
    // screen's.
    const QFontMetricsF fm(q, m_painter.device());
    FontMetrics& m = entry->metrics;
    m.ascent = rounded(fm.ascent());
    m.descent = rounded(fm.descent());
    // The sum of the rounded parts, so that ascent and descent always fill the height: 10.5 and
    // 3.5 give 11 + 4 = 15, where rounding their sum would give 14. With a font height of 12 the
    // internal leading is then 3.
    m.height = m.ascent + m.descent;
    m.internalLeading = std::max(0, m.height - font.height);
    m.externalLeading = std::max(0, rounded(fm.leading()));
    m.aveCharWidth = rounded(fm.averageCharWidth());
    m.maxCharWidth = rounded(fm.maxWidth());
    for (int b = 0; b < 256; ++b)
        m.advance[static_cast<std::size_t>(b)] = fm.horizontalAdvance(QChar(static_cast<char16_t>(cp1252ToUnicode(static_cast<unsigned char>(b)))));
    m_fonts.push_back(std::move(entry));
    return *m_fonts.back();
}

const FontMetrics& PainterSurface::fontMetrics(const DrawFont& font)
{
    return cached(font).metrics;
}

// The layout has already split and placed the text, so the plain string is not used. The save and
// restore around the drawing take back the clip, font and pen.
void PainterSurface::paintText(const DrawFont& font, std::string_view, const TextLayout& layout, const DrawRect& rect,
                               unsigned format)
{
    const CachedFont& f = cached(font);
    m_painter.save();
    // Intersected, so that a clip the caller has set still holds. A negative size is brought to 0.
    if (!(format & DT_NOCLIP))
        m_painter.setClipRect(QRect(rect.left, rect.top, std::max(0, rect.width()), std::max(0, rect.height())),
                              Qt::IntersectClip);
    m_painter.setFont(f.font);
    m_painter.setPen(toQColor(textColour()));
    for (const TextSegment& s : layout.segments) {
        // The background is white under each segment, as high as the font and not as the
        // rectangle.
        if (bkMode() == BkMode::Opaque)
            m_painter.fillRect(QRect(s.x, s.y, s.width, f.metrics.height), Qt::white);
        // Qt wants the baseline, while a segment's y is its top: y 100 with an ascent of 12 draws
        // at 112.
        m_painter.drawText(QPointF(s.x, s.y + f.metrics.ascent), toQString(s.text));
    }
    m_painter.restore();
}

void PainterSurface::paintPolyline(const std::vector<QPoint>& points, const Pen& pen)
{
    m_painter.save();
    m_painter.setPen(toQPen(pen));
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawPolyline(points.data(), static_cast<int>(points.size()));
    m_painter.restore();
}

void PainterSurface::paintPolygon(const std::vector<QPoint>& points, const Pen& pen, Brush brush)
{
    m_painter.save();
    m_painter.setPen(toQPen(pen));
    m_painter.setBrush(toQBrush(brush));
    m_painter.drawPolygon(points.data(), static_cast<int>(points.size()));
    m_painter.restore();
}

void PainterSurface::paintRectangle(const DrawRect& rect, const Pen& pen, Brush brush)
{
    if (rect.width() < 1 || rect.height() < 1)
        return;
    m_painter.save();
    m_painter.setPen(toQPen(pen));
    m_painter.setBrush(toQBrush(brush));
    // An outline drawn by Qt reaches one pixel beyond the width and height given. A rectangle 10
    // wide is passed as 9, so that a thin outline stays inside it.
    m_painter.drawRect(QRect(rect.left, rect.top, rect.width() - 1, rect.height() - 1));
    m_painter.restore();
}

void PainterSurface::paintFill(const DrawRect& rect, Brush brush)
{
    if (rect.width() < 1 || rect.height() < 1)
        return;
    // No pen is involved here, so the full width and height are passed.
    m_painter.fillRect(QRect(rect.left, rect.top, rect.width(), rect.height()), toQColor(brushColour(brush)));
}

void PainterSurface::paintImage(const DrawRect& rect, const QImage& image)
{
    if (rect.width() < 1 || rect.height() < 1)
        return;
    m_painter.save();
    // Smooths the scaling: the image is stretched to the rectangle whatever its own proportions
    // are.
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter.drawImage(QRect(rect.left, rect.top, rect.width(), rect.height()), image);
    m_painter.restore();
}

} // namespace plat
