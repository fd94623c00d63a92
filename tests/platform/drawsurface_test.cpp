// The drawing surface: the rules texts are laid out by, units and saved states.
#include "platform/drawsurface.h"

#include "support/recordingsurface.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace plat;

namespace {

// Every character 5 pixels wide, lines 10 high.
FontMetrics fixedMetrics()
{
    // With one width for all characters a text is 5 times its length wide, so the expected numbers
    // below can be worked out by hand.
    FontMetrics m;
    m.height = 10;
    m.ascent = 8;
    m.descent = 2;
    m.aveCharWidth = 5;
    m.maxCharWidth = 10;
    m.advance.fill(5);
    return m;
}

// Just the text and place of a segment. The defaulted comparison lets whole vectors of lines be
// compared at once.
struct Line {
    std::string text;
    int x;
    int y;
    bool operator==(const Line&) const = default;
};

std::vector<Line> linesOf(const TextLayout& layout)
{
    std::vector<Line> lines;
    for (const TextSegment& s : layout.segments)
        lines.push_back({s.text, s.x, s.y});
    return lines;
}

} // namespace

TEST(DrawText, LinesBreakAtBlanksOnly)
{
    const FontMetrics m = fixedMetrics();
    // The rectangle starts at 0, 0 and is 50 high. A width of 40 holds 8 characters, so "aaa bbb"
    // (35) stays together and "ccc" goes to y 10. A line may fill the width exactly, as 35 in 35
    // does. A word too long for it is neither split nor cut: "aaaa-bbbb" runs to 45. "ab" is 10
    // wide and 10 high: centred it starts at (40 - 10) / 2 = 15, right-aligned at 30, vertically
    // centred at (50 - 10) / 2 = 20. Tab stops lie 8 * 5 = 40 apart.
    struct Case {
        const char* what;
        std::string text;
        int width;
        unsigned format;
        std::vector<Line> lines;
        // The width of the widest line itself, not its right edge: the centred "ab" gives 10, not
        // 25. With expanded tabs the gaps count, so "c" at 80 gives 85.
        int widest;
    } cases[] = {
        {"a line full of words", "aaa bbb ccc", 40, DT_WORDBREAK, {{"aaa bbb", 0, 0}, {"ccc", 0, 10}}, 35},
        {"no break at a hyphen", "aaaa-bbbb cc", 40, DT_WORDBREAK, {{"aaaa-bbbb", 0, 0}, {"cc", 0, 10}}, 45},
        {"a long word stands alone", "a verylongword b", 30, DT_WORDBREAK,
         {{"a", 0, 0}, {"verylongword", 0, 10}, {"b", 0, 20}}, 60},
        {"the blanks at a break go", "aaa    bbb", 20, DT_WORDBREAK, {{"aaa", 0, 0}, {"bbb", 0, 10}}, 15},
        {"a text that fits", "aaa bbb", 35, DT_WORDBREAK, {{"aaa bbb", 0, 0}}, 35},
        {"without word breaks a line runs on", "aaa bbb ccc", 20, 0, {{"aaa bbb ccc", 0, 0}}, 55},
        {"line breaks", "one\r\ntwo\nthree", 100, DT_WORDBREAK, {{"one", 0, 0}, {"two", 0, 10}, {"three", 0, 20}}, 25},
        {"line breaks in a single line are characters", "one\ntwo", 100, DT_SINGLELINE, {{"one\ntwo", 0, 0}}, 35},
        {"centred", "ab", 40, DT_CENTER | DT_WORDBREAK, {{"ab", 15, 0}}, 10},
        {"right-aligned", "ab", 40, DT_RIGHT | DT_SINGLELINE, {{"ab", 30, 0}}, 10},
        {"vertically centred in a single line", "ab", 40, DT_VCENTER | DT_SINGLELINE, {{"ab", 0, 20}}, 10},
        {"vertically centred needs a single line", "ab", 40, DT_VCENTER | DT_WORDBREAK, {{"ab", 0, 0}}, 10},
        {"tabs at every eight average widths", "a\tbb\tc", 200, DT_EXPANDTABS | DT_SINGLELINE,
         {{"a", 0, 0}, {"bb", 40, 0}, {"c", 80, 0}}, 85},
        {"tabs not expanded", "a\tb", 200, DT_SINGLELINE, {{"a\tb", 0, 0}}, 15},
    };
    for (const Case& c : cases) {
        const TextLayout layout = layoutText(m, c.text, DrawRect{0, 0, c.width, 50}, c.format);
        EXPECT_EQ(linesOf(layout), c.lines) << c.what;
        EXPECT_EQ(layout.width, c.widest) << c.what;
    }
    // An empty text has no line at all, not one empty line.
    EXPECT_EQ(layoutText(m, "", DrawRect{0, 0, 10, 10}, DT_WORDBREAK).lines, 0);
}

TEST(DrawText, CalcRectGivesTheTextsOwnRectangle)
{
    testsupport::RecordingSurface surface({72, 72, 600, 800, true}); // a 10-point font is 10 pixels high
    const DrawFont font{"Arial", 10};
    DrawRect rect{100, 50, 140, 60};
    // The 40 wide rectangle breaks the text into lines of 35 and 15. The right edge becomes 100 +
    // 35 and the bottom 50 + 2 * 10; centring does not move the left edge.
    const int height = surface.drawText(font, "aaa bbb ccc", rect, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
    EXPECT_EQ(rect, (DrawRect{100, 50, 135, 70})); // the left edge stays
    EXPECT_EQ(height, 20);
    DrawRect single{100, 50, 200, 90};
    // The line is centred in the old height of 40, so it starts at 50 + (40 - 10) / 2 = 65 and
    // ends at 75. The top stays at 50 all the same.
    surface.drawText(font, "ab", single, DT_SINGLELINE | DT_VCENTER | DT_CALCRECT);
    EXPECT_EQ(single, (DrawRect{100, 50, 110, 75})); // below the centred line
    // Measuring with DT_CALCRECT draws nothing.
    EXPECT_TRUE(surface.ops().empty());
    // Only whole characters count: 12 / 5 gives 2. The count stops at the length of the text.
    EXPECT_EQ(surface.fitCount(font, "abcdef", 12), 2);
    EXPECT_EQ(surface.fitCount(font, "abcdef", 1000), 6);
    EXPECT_EQ(surface.textWidth(font, "abcdef"), 30);
}

TEST(DrawSurface, SavedStatesComeBackByLevel)
{
    testsupport::RecordingSurface surface;
    // save() returns the level it made, counted from 1. restore() takes such a level, or a
    // negative number counted back from the newest.
    EXPECT_EQ(surface.save(), 1);
    surface.setTextColour(rgb(255, 0, 0));
    EXPECT_EQ(surface.save(), 2);
    surface.setBkMode(BkMode::Transparent);
    surface.setMapMode(MapMode::Anisotropic);
    EXPECT_EQ(surface.save(), 3);
    EXPECT_TRUE(surface.restore(-1)); // one level back: level 3's state
    EXPECT_EQ(surface.bkMode(), BkMode::Transparent);
    EXPECT_TRUE(surface.restore(1)); // and level 2 with it
    EXPECT_EQ(surface.textColour(), kBlack);
    EXPECT_EQ(surface.bkMode(), BkMode::Opaque);
    EXPECT_EQ(surface.mapMode(), MapMode::Text);
    // Restoring level 1 used it up along with those above it, so nothing is left to restore by
    // either way of counting.
    EXPECT_FALSE(surface.restore(1));
    EXPECT_FALSE(surface.restore(-1));
}

TEST(DrawSurface, AnisotropicUnitsMapThroughWindowAndViewport)
{
    testsupport::RecordingSurface surface;
    surface.setMapMode(MapMode::Anisotropic);
    surface.setWindowExt(1000, 1000);
    surface.setViewportOrg(100, 50);
    surface.setViewportExt(2000, 3000);
    // The extents scale x by 2000 / 1000 = 2 and y by 3000 / 1000 = 3, then the origin is added:
    // 500 * 2 + 100 = 1100 and 500 * 3 + 50 = 1550.
    EXPECT_EQ(surface.lpToDp(QPoint(500, 500)), QPoint(1100, 1550));
    EXPECT_EQ(surface.dpToLp(QPoint(1100, 1550)), QPoint(500, 500));
    surface.polyline({{0, 0}, {1000, 1000}}, Pen{PenStyle::Solid, 3, kBlack});
    const auto line = surface.lines().at(0);
    EXPECT_EQ(line.points, (std::vector<QPoint>{{100, 50}, {2100, 3050}}));
    // The pen's width follows the horizontal scale: 3 * 2 = 6, where the vertical one would give
    // 9.
    EXPECT_EQ(line.pen.width, 6);
}

TEST(DrawSurface, HelpersOfTheDevice)
{
    // Rounds to the nearest whole number: 83.33 becomes 83 and 116.67 becomes 117. Halves go away
    // from zero, for negative values too. A division by zero gives -1, which can also be a proper
    // result, as the line before it shows.
    EXPECT_EQ(mulDiv(10, 600, 72), 83);
    EXPECT_EQ(mulDiv(14, 600, 72), 117);
    EXPECT_EQ(mulDiv(-10, 600, 72), -83);
    EXPECT_EQ(mulDiv(1, 1, 2), 1);
    EXPECT_EQ(mulDiv(-1, 1, 2), -1);
    EXPECT_EQ(mulDiv(5, 5, 0), -1);
    EXPECT_EQ(installedFace("Times New Roman"), "Liberation Serif");
    // The name is matched without regard to case. A face with no substitute, such as DejaVu Sans
    // below, comes back unchanged.
    EXPECT_EQ(installedFace("arial"), "Liberation Sans");
    EXPECT_EQ(installedFace("Courier New"), "Liberation Mono");
    EXPECT_EQ(installedFace("DejaVu Sans"), "DejaVu Sans");
    EXPECT_EQ(brushColour(Brush::Grey), rgb(128, 128, 128));
    EXPECT_EQ(brushColour(Brush::LightGrey), rgb(192, 192, 192));
    EXPECT_EQ(brushColour(Brush::DarkGrey), rgb(64, 64, 64));
}

TEST(PainterSurface, OpaqueTextIsDrawnOnWhite)
{
    QImage image(400, 100, QImage::Format_RGB32);
    // Black, so that a white background behind the text can be told from an untouched image.
    image.fill(Qt::black);
    {
        // The inner block ends the painting before the pixels are read. The surface is declared
        // after the painter it draws with and so goes first.
        QPainter painter(&image);
        PainterSurface surface(painter, PainterSurface::Device{100, 100, 400, 100, true});
        const DrawFont font{"Arial", 30};
        surface.setTextColour(rgb(255, 0, 0));
        DrawRect opaque{0, 0, 200, 50};
        surface.drawText(font, "ab", opaque, DT_SINGLELINE | DT_NOCLIP);
        surface.setBkMode(BkMode::Transparent);
        DrawRect transparent{200, 0, 400, 50};
        surface.drawText(font, "ab", transparent, DT_SINGLELINE | DT_NOCLIP);
        DrawRect filled{0, 60, 10, 70};
        surface.fillRect(filled, Brush::Grey);
    }
    // Both points lie at the same offset, 1 and 2, in their rectangles, so only the background
    // mode tells them apart.
    EXPECT_EQ(QColor(image.pixel(1, 2)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(201, 2)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(9, 69)), QColor(128, 128, 128));
    EXPECT_EQ(QColor(image.pixel(10, 69)), QColor(Qt::black)); // without the right edge
    EXPECT_EQ(QColor(image.pixel(9, 70)), QColor(Qt::black));  // and the bottom edge
}
