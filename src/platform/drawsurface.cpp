/*
 * Lays out text and converts drawing calls from logical to device coordinates before handing them
 * to the surface's paint functions. Text is measured with a font's advance table, split into lines
 * and then into placed segments, all in device units. The mapping, text colour and background mode
 * live in one state that can be saved and restored as a stack. Shapes, pen widths and images pass
 * through the same mapping, so the paint functions receive device values only.
 */
#include "platform/drawsurface.h"

#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace plat {

Colour brushColour(Brush brush)
{
    switch (brush) {
    case Brush::Grey:
        return rgb(128, 128, 128);
    case Brush::LightGrey:
        return rgb(192, 192, 192);
    case Brush::DarkGrey:
        return rgb(64, 64, 64);
    case Brush::Black:
        return kBlack;
    case Brush::Hollow:
        break;
    }
    // Reached by Hollow too, which has no colour of its own; fillRect therefore leaves out hollow
    // brushes before painting.
    return kWhite;
}

// Multiplies in 64 bits and rounds to nearest, halves away from zero. For 5 * 1 / 2 the half is 1
// and (5 + 1) / 2 gives 3; for -5 the result is -3, because the sign is put back after rounding.
int mulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const long long product = static_cast<long long>(a) * b;
    const long long half = std::llabs(static_cast<long long>(c)) / 2;
    const bool negative = (product < 0) != (c < 0);
    const long long magnitude = (std::llabs(product) + half) / std::llabs(static_cast<long long>(c));
    return static_cast<int>(negative ? -magnitude : magnitude);
}

// Swaps three common faces, in any letter case, for the Liberation fonts, which have the same
// character widths, so line breaks stay the same. Other names pass unchanged.
std::string installedFace(const std::string& face)
{
    if (equalsNoCase(face, "Times New Roman"))
        return "Liberation Serif";
    if (equalsNoCase(face, "Arial"))
        return "Liberation Sans";
    if (equalsNoCase(face, "Courier New"))
        return "Liberation Mono";
    return face;
}

namespace {

bool isBreak(char c)
{
    return c == '\r' || c == '\n';
}

struct LineMeasure {
    const FontMetrics& metrics;
    bool expandTabs;
    double tabWidth;

    // A tab moves to the next stop strictly to the right: with stops every 40, both 40 and 50 lead
    // to 80. Other characters add their table entry; the cast keeps bytes above 127 from becoming
    // negative indexes.
    double advance(double x, char c) const
    {
        if (expandTabs && c == '\t')
            return (std::floor(x / tabWidth) + 1.0) * tabWidth;
        return x + metrics.advance[static_cast<unsigned char>(c)];
    }
    int width(std::string_view text) const
    {
        double x = 0;
        for (char c : text)
            x = advance(x, c);
        // Rounded once at the end, so fractions of single characters do not add up to an error.
        return static_cast<int>(std::lround(x));
    }
};

// Breaks one paragraph (no line breaks inside) into lines at blanks.
void wrapParagraph(const LineMeasure& measure, std::string_view text, std::size_t begin, std::size_t end,
                   int available, std::vector<std::pair<std::size_t, std::size_t>>& lines)
{
    std::size_t pos = begin;
    // The body runs at least once, so an empty paragraph still yields one empty line. Each further
    // round consumes at least one character, which ends the loop.
    do {
        // The first character that no longer fits.
        double x = 0;
        std::size_t i = pos;
        while (i < end) {
            const double next = measure.advance(x, text[i]);
            if (std::lround(next) > available)
                break;
            x = next;
            ++i;
        }
        if (i == end) {
            lines.emplace_back(pos, end);
            return;
        }
        std::size_t blank = std::string_view::npos;
        // Searches backwards from i itself, the character that did not fit. If that is a blank,
        // the word before it fits whole: when only "ab" of "ab cd" fits, i is 2 and the line is
        // "ab".
        for (std::size_t j = i + 1; j-- > pos;) {
            if (text[j] == ' ') {
                blank = j;
                break;
            }
        }
        std::size_t lineEnd = 0;
        std::size_t next = 0;
        if (blank != std::string_view::npos) {
            lineEnd = blank;
            while (lineEnd > pos && text[lineEnd - 1] == ' ')
                --lineEnd;
            next = blank;
        } else { // a word wider than the line stands alone and runs past the edge
            lineEnd = i;
            while (lineEnd < end && text[lineEnd] != ' ')
                ++lineEnd;
            next = lineEnd;
        }
        // Blanks at the break belong to neither line. If they reach the end of the paragraph, no
        // further line follows.
        while (next < end && text[next] == ' ')
            ++next;
        lines.emplace_back(pos, lineEnd);
        pos = next;
    } while (pos < end);
}

} // namespace

// Expects the rectangle in device units, like the metrics. Empty text gives no lines and a bottom
// equal to the top, hence height 0.
TextLayout layoutText(const FontMetrics& metrics, std::string_view text, const DrawRect& rect, unsigned format)
{
    TextLayout out;
    out.bottom = rect.top;
    if (text.empty())
        return out;
    const bool singleLine = format & DT_SINGLELINE;
    // Tab stops lie eight average characters apart; the minimum of 1 keeps the division in advance
    // from being by zero.
    const LineMeasure measure{metrics, (format & DT_EXPANDTABS) != 0, 8.0 * std::max(1, metrics.aveCharWidth)};

    std::vector<std::pair<std::size_t, std::size_t>> lines;
    if (singleLine) {
        lines.emplace_back(0, text.size());
    } else {
        std::size_t begin = 0;
        // A break at the very end adds no empty line: "a\n" is one line, while "a\n\nb" is three.
        while (begin < text.size()) {
            std::size_t end = begin;
            while (end < text.size() && !isBreak(text[end]))
                ++end;
            if (format & DT_WORDBREAK)
                wrapParagraph(measure, text, begin, end, rect.width(), lines);
            else
                lines.emplace_back(begin, end);
            // A carriage return followed by a line feed counts as one break; either one alone also
            // ends a line.
            if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
                ++end;
            begin = end + 1;
        }
    }

    const int lineHeight = metrics.height;
    int y = rect.top;
    for (const auto& [begin, end] : lines) {
        const std::string_view line = text.substr(begin, end - begin);
        const int width = measure.width(line);
        int x = rect.left;
        if (format & DT_CENTER)
            x = (rect.left + rect.right - width) / 2;
        else if (format & DT_RIGHT)
            x = rect.right - width;
        // Vertical centring applies to single lines only. With top 10, height 40 and line height
        // 16, y becomes 10 + 20 - 8 = 22.
        if (singleLine && (format & DT_VCENTER))
            y = rect.top + rect.height() / 2 - lineHeight / 2;
        out.width = std::max(out.width, width);

        // Pieces between tabs start at their tab stop.
        std::size_t start = 0;
        double pieceX = 0;
        // Runs one step past the last character so that the final piece is emitted as well.
        for (std::size_t i = 0; i <= line.size(); ++i) {
            const bool tab = i < line.size() && measure.expandTabs && line[i] == '\t';
            if (i < line.size() && !tab)
                continue;
            if (i > start) {
                const std::string_view piece = line.substr(start, i - start);
                out.segments.push_back(
                    {x + static_cast<int>(std::lround(pieceX)), y, measure.width(piece), std::string(piece)});
            }
            if (tab) {
                double at = 0;
                // Measured again from the start of the line, tab included, because tab stops count
                // from there and not from the piece.
                for (std::size_t k = 0; k <= i; ++k)
                    at = measure.advance(at, line[k]);
                pieceX = at;
                start = i + 1;
            }
        }
        y += lineHeight;
        ++out.lines;
    }
    out.bottom = y;
    return out;
}

DrawSurface::~DrawSurface() = default;

namespace {

// A zero extent leaves the value unscaled instead of passing on the -1 that mulDiv returns for it.
int scale(int value, int numerator, int denominator)
{
    return denominator == 0 ? value : mulDiv(value, numerator, denominator);
}

} // namespace

// Subtracts the window origin, scales, then adds the viewport origin; Text mode only shifts. With
// window extent 1000, viewport extent 500 and viewport origin 20, x 300 becomes 150 + 20 = 170.
QPoint DrawSurface::lpToDp(QPoint p) const
{
    const State& s = m_state;
    if (s.mapMode == MapMode::Text)
        return {p.x() - s.windowOrg.x() + s.viewportOrg.x(), p.y() - s.windowOrg.y() + s.viewportOrg.y()};
    return {scale(p.x() - s.windowOrg.x(), s.viewportExt.x(), s.windowExt.x()) + s.viewportOrg.x(),
            scale(p.y() - s.windowOrg.y(), s.viewportExt.y(), s.windowExt.y()) + s.viewportOrg.y()};
}

// Reverses lpToDp with the extents swapped. Rounding may cost a unit: with extents 1000 and 500,
// 301 becomes 151 and comes back as 302.
QPoint DrawSurface::dpToLp(QPoint p) const
{
    const State& s = m_state;
    if (s.mapMode == MapMode::Text)
        return {p.x() - s.viewportOrg.x() + s.windowOrg.x(), p.y() - s.viewportOrg.y() + s.windowOrg.y()};
    return {scale(p.x() - s.viewportOrg.x(), s.windowExt.x(), s.viewportExt.x()) + s.windowOrg.x(),
            scale(p.y() - s.viewportOrg.y(), s.windowExt.y(), s.viewportExt.y()) + s.windowOrg.y()};
}

DrawRect DrawSurface::lpToDp(const DrawRect& r) const
{
    const QPoint a = lpToDp(QPoint(r.left, r.top));
    const QPoint b = lpToDp(QPoint(r.right, r.bottom));
    return {a.x(), a.y(), b.x(), b.y()};
}

DrawRect DrawSurface::dpToLp(const DrawRect& r) const
{
    const QPoint a = dpToLp(QPoint(r.left, r.top));
    const QPoint b = dpToLp(QPoint(r.right, r.bottom));
    return {a.x(), a.y(), b.x(), b.y()};
}

int DrawSurface::devicePenWidth(int logicalWidth) const
{
    if (m_state.mapMode == MapMode::Text)
        return logicalWidth;
    // Pens follow the horizontal scale alone. Extents of opposite sign would give a negative
    // width, so the sign is dropped.
    return std::abs(scale(logicalWidth, m_state.viewportExt.x(), m_state.windowExt.x()));
}

int DrawSurface::save()
{
    m_saved.push_back(m_state);
    // The level is the stack's new size, so the first save returns 1.
    return static_cast<int>(m_saved.size());
}

// Goes back to the given level, or to the latest save for -1, and drops that level and all above
// it. An unknown level, or -1 with nothing saved, changes nothing and returns false.
bool DrawSurface::restore(int level)
{
    if (level == -1)
        level = static_cast<int>(m_saved.size());
    if (level < 1 || level > static_cast<int>(m_saved.size()))
        return false;
    m_state = m_saved[static_cast<std::size_t>(level - 1)];
    m_saved.resize(static_cast<std::size_t>(level - 1));
    return true;
}

Colour DrawSurface::setTextColour(Colour colour)
{
    const Colour old = m_state.textColour;
    // Only the low 24 bits are kept.
    m_state.textColour = colour & 0xFFFFFF;
    return old;
}

BkMode DrawSurface::setBkMode(BkMode mode)
{
    const BkMode old = m_state.bkMode;
    m_state.bkMode = mode;
    return old;
}

int DrawSurface::textWidth(const DrawFont& font, std::string_view text)
{
    const FontMetrics& m = fontMetrics(font);
    double x = 0;
    for (char c : text)
        x += m.advance[static_cast<unsigned char>(c)];
    return static_cast<int>(std::lround(x));
}

// Counts the leading characters whose rounded total width stays within the limit. With advances of
// 6.4 and a limit of 13, two fit (12.8 rounds to 13) and the third, at 19.2, does not.
int DrawSurface::fitCount(const DrawFont& font, std::string_view text, int maxExtent)
{
    const FontMetrics& m = fontMetrics(font);
    double x = 0;
    int count = 0;
    for (char c : text) {
        x += m.advance[static_cast<unsigned char>(c)];
        if (std::lround(x) > maxExtent)
            break;
        ++count;
    }
    return count;
}

int DrawSurface::drawText(const DrawFont& font, std::string_view text, DrawRect& rect, unsigned format)
{
    DrawRect device = lpToDp(rect);
    const TextLayout layout = layoutText(fontMetrics(font), text, device, format);
    if (format & DT_CALCRECT) {
        // Measuring paints nothing: left and top stay, right and bottom close around the text, and
        // the result goes back to the caller in logical units.
        device.right = device.left + layout.width;
        device.bottom = layout.bottom;
        rect = dpToLp(device);
    } else {
        paintText(font, text, layout, device, format);
    }
    // The height is in device units and, for a vertically centred line, includes the gap above it.
    return layout.bottom - device.top;
}

void DrawSurface::polyline(const std::vector<QPoint>& points, const Pen& pen)
{
    std::vector<QPoint> device;
    device.reserve(points.size());
    for (const QPoint& p : points)
        device.push_back(lpToDp(p));
    // The pen's width is converted along with the points; style and colour pass unchanged.
    paintPolyline(device, {pen.style, devicePenWidth(pen.width), pen.colour});
}

void DrawSurface::polygon(const std::vector<QPoint>& points, const Pen& pen, Brush brush)
{
    std::vector<QPoint> device;
    device.reserve(points.size());
    for (const QPoint& p : points)
        device.push_back(lpToDp(p));
    paintPolygon(device, {pen.style, devicePenWidth(pen.width), pen.colour}, brush);
}

void DrawSurface::rectangle(const DrawRect& rect, const Pen& pen, Brush brush)
{
    paintRectangle(lpToDp(rect), {pen.style, devicePenWidth(pen.width), pen.colour}, brush);
}

void DrawSurface::fillRect(const DrawRect& rect, Brush brush)
{
    if (brush != Brush::Hollow)
        paintFill(lpToDp(rect), brush);
}

void DrawSurface::stretchImage(const DrawRect& rect, const QImage& image)
{
    if (!image.isNull())
        paintImage(lpToDp(rect), image);
}

} // namespace plat
