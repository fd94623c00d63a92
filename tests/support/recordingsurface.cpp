/*
 * Logs each paint call as a typed entry, in order, and measures text by metrics that depend on the
 * font height alone. The two checks at the end read the logged texts back and turn each laid-out
 * line into a box of ink, using the same character width as the metrics. They return one sentence
 * for each finding, and an empty list when there is none.
 */
#include "support/recordingsurface.h"

#include <algorithm>
#include <optional>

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
    // Counted on every call, also when the metrics are already stored.
    ++m_textLayouts;
    const int h = font.height;
    // Height is the only key, so fonts differing in face or weight share one entry. References
    // returned earlier stay valid because a deque does not move its elements when one is added at
    // the end.
    for (const auto& [height, metrics] : m_metrics) {
        if (height == h)
            return metrics;
    }
    plat::FontMetrics m;
    m.height = h;
    // The descent takes what the whole-number division leaves, so both always add up to h: for h =
    // 83 the ascent is 66, the descent 17 and each character 41 wide.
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
    // Colour and background mode are copied now, since the drawing may change them before its next
    // text.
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

namespace {

struct Ink {
    // Points into the vector given to inkOf, which must outlive the ink.
    const RecordingSurface::Text* text;
    int left, top, right, bottom;
};

// The ink of one line of a text, before any clipping; none for blanks.
std::optional<Ink> lineInk(const RecordingSurface::Text& t, const plat::TextSegment& s)
{
    const int h = t.font.height;
    // Must agree with the advance set in fontMetrics, or the ink would not lie where the layout
    // put it.
    const int w = h / 2; // every character
    const size_t first = s.text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::nullopt;
    const size_t last = s.text.find_last_not_of(' ');
    // At height 100, "  AB " placed at 0, 0 has its first character at index 2 and its last at 3:
    // the ink runs from 100 to 200 across and from 20 to 80 down.
    return Ink{&t, s.x + static_cast<int>(first) * w, s.y + h / 5, s.x + static_cast<int>(last + 1) * w,
               s.y + h * 4 / 5};
}

// Each line of each text as the page shows it.
std::vector<Ink> inkOf(const std::vector<RecordingSurface::Text>& texts)
{
    std::vector<Ink> out;
    for (const RecordingSurface::Text& t : texts) {
        for (const plat::TextSegment& s : t.layout.segments) {
            const std::optional<Ink> whole = lineInk(t, s);
            if (!whole)
                continue;
            Ink ink = *whole;
            if (!(t.format & plat::DT_NOCLIP)) {
                ink.left = std::max(ink.left, t.rect.left);
                ink.right = std::min(ink.right, t.rect.right);
                ink.top = std::max(ink.top, t.rect.top);
                ink.bottom = std::min(ink.bottom, t.rect.bottom);
            }
            // A line clipped away entirely shows nothing and can collide with nothing.
            if (ink.left < ink.right && ink.top < ink.bottom)
                out.push_back(ink);
        }
    }
    return out;
}

std::string describe(const Ink& ink)
{
    return "\"" + ink.text->text + "\" [" + std::to_string(ink.left) + ".." + std::to_string(ink.right) + "] at " +
           std::to_string(ink.top);
}

} // namespace

std::vector<std::string> textsOutOfPlace(const RecordingSurface& surface)
{
    std::vector<std::string> found;
    // Kept in a local because texts() returns a copy and every Ink points into it.
    const std::vector<RecordingSurface::Text> texts = surface.texts();
    const std::vector<Ink> inks = inkOf(texts);
    for (const Ink& ink : inks) {
        if (ink.left < 0 || ink.right > surface.pageWidth() || ink.top < 0 || ink.bottom > surface.pageHeight())
            found.push_back(describe(ink) + " passes the page's edge");
        for (const RecordingSurface::Line& line : surface.lines()) {
            for (size_t i = 0; i + 1 < line.points.size(); ++i) {
                const QPoint a = line.points[i];
                const QPoint b = line.points[i + 1];
                // Only segments that run straight down count as rules; slanted and level ones are
                // passed over.
                if (a.x() != b.x())
                    continue;
                // Half the pen and one unit more: a pen 5 wide reaches 3, so a rule at 100 is
                // crossed by ink that starts at 102 but not by ink that starts at 103.
                const int reach = line.pen.width / 2 + 1;
                if (a.x() + reach > ink.left && a.x() - reach < ink.right &&
                    std::min(a.y(), b.y()) < ink.bottom && std::max(a.y(), b.y()) > ink.top)
                    found.push_back(describe(ink) + " crosses the rule at " + std::to_string(a.x()));
            }
        }
    }
    for (size_t i = 0; i < inks.size(); ++i)
        for (size_t j = i + 1; j < inks.size(); ++j) {
            const Ink& a = inks[i];
            const Ink& b = inks[j];
            // The same text drawn again in its place covers nothing.
            const bool again = a.text->text == b.text->text && a.left == b.left && a.top == b.top;
            // The comparisons are strict, so ink ending at 200 does not run into ink beginning at
            // 200.
            if (!again && a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                found.push_back(describe(a) + " runs into " + describe(b));
        }
    return found;
}

std::vector<std::string> textsCutByTheirBox(const RecordingSurface& surface)
{
    std::vector<std::string> found;
    for (const RecordingSurface::Text& t : surface.texts()) {
        if (t.format & plat::DT_NOCLIP)
            continue;
        for (const plat::TextSegment& s : t.layout.segments) {
            // Taken from lineInk, not inkOf, which has already cut the ink to the rectangle and
            // would hide the loss.
            const std::optional<Ink> ink = lineInk(t, s);
            if (ink && (ink->left < t.rect.left || ink->right > t.rect.right || ink->top < t.rect.top ||
                        ink->bottom > t.rect.bottom))
                found.push_back(describe(*ink) + " is cut by its box [" + std::to_string(t.rect.left) + ".." +
                                std::to_string(t.rect.right) + "]");
        }
    }
    return found;
}

} // namespace testsupport
