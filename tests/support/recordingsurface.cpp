#include "support/recordingsurface.h"

namespace testsupport {

RecordingSurface::RecordingSurface()
    : RecordingSurface(Options{})
{
}

RecordingSurface::RecordingSurface(const Options& options)
    : m_options(options)
{
}

const plat::FontMetrics& RecordingSurface::fontMetrics(const plat::DrawFont& font)
{
    const int h = font.height;
    for (const auto& [height, metrics] : m_metrics) {
        if (height == h)
            return metrics;
    }
    plat::FontMetrics m;
    m.height = h;
    m.ascent = h * 4 / 5;
    m.descent = h - m.ascent;
    m.aveCharWidth = h / 2;
    m.maxCharWidth = h;
    m.advance.fill(h / 2);
    m_metrics.emplace_back(h, m);
    return m_metrics.back().second;
}

void RecordingSurface::paintText(const plat::DrawFont& font, std::string_view text, const plat::TextLayout& layout,
                                 const plat::DrawRect& rect, unsigned format)
{
    m_ops.push_back(Text{std::string(text), rect, format, font, textColour(), bkMode(), layout});
}

void RecordingSurface::paintPolyline(const std::vector<QPoint>& points, const plat::Pen& pen)
{
    m_ops.push_back(Line{points, pen});
}

void RecordingSurface::paintPolygon(const std::vector<QPoint>& points, const plat::Pen& pen, plat::Brush brush)
{
    m_ops.push_back(Polygon{points, pen, brush});
}

void RecordingSurface::paintRectangle(const plat::DrawRect& rect, const plat::Pen& pen, plat::Brush brush)
{
    m_ops.push_back(Rectangle{rect, pen, brush});
}

void RecordingSurface::paintFill(const plat::DrawRect& rect, plat::Brush brush)
{
    m_ops.push_back(Fill{rect, brush});
}

void RecordingSurface::paintImage(const plat::DrawRect& rect, const QImage& image)
{
    m_ops.push_back(Image{rect, image});
}

} // namespace testsupport
