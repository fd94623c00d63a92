// Lines, boxes, regions and check boxes.
#include "pagefixture.h"

using namespace plat;

namespace {

// The points run clockwise from the left top, and the order matters because the vectors are
// compared point by point. corners(300, 600, 4500, 1200) gives (300,600), (4500,600), (4500,1200),
// (300,1200).
std::vector<QPoint> corners(int left, int top, int right, int bottom)
{
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

} // namespace

TEST_F(PageTest, ALineRunsFromLeftTopToRightBottomInTheTextColour)
{
    page->SetTextColor(rgb(0, 128, 0));
    // Arguments come as row, column, row, column in inches, while the recorded points are x, y. At
    // 600 units an inch row 2.0 becomes y = 1200, and columns 0.5 and 7.5 become x = 300 and 4500.
    page->Line(2.0, 0.5, 2.0, 7.5, 3, 0);
    ASSERT_EQ(surface->lines().size(), 1u);
    const auto line = surface->lines()[0];
    EXPECT_EQ(line.points, (std::vector<QPoint>{{300, 1200}, {4500, 1200}}));
    EXPECT_EQ(line.pen, (Pen{PenStyle::Solid, 3, rgb(0, 128, 0)}));
    page->LineDev(100, 200, 900, 200, 1, kPrintKeep); // lines are not held by the margins
    EXPECT_EQ(surface->lines()[1].points, (std::vector<QPoint>{{200, 100}, {200, 900}}));
}

TEST_F(PageTest, LineStylesForLinesAndBoxes)
{
    // Lines and boxes read the style differently: 0x10, 0x20 and 0x30 give a line its dash-dot
    // patterns but leave a box solid. Of combined bits one wins, so 0x3 draws like 0x2, and 0x30
    // like 0x10.
    struct Case {
        int style;
        PenStyle line;
        PenStyle box;
    } cases[] = {
        {0, PenStyle::Solid, PenStyle::Solid},          {0x2, PenStyle::Dash, PenStyle::Dash},
        {0x1, PenStyle::Dot, PenStyle::Dot},            {0x3, PenStyle::Dash, PenStyle::Dash},
        {0x10, PenStyle::DashDot, PenStyle::Solid},     {0x20, PenStyle::DashDotDot, PenStyle::Solid},
        {0x30, PenStyle::DashDot, PenStyle::Solid},     {kPrintKeep, PenStyle::Solid, PenStyle::Solid},
    };
    for (const Case& c : cases) {
        surface->clear();
        page->Line(1.0, 1.0, 1.0, 2.0, 1, c.style);
        page->Box(1.0, 1.0, 2.0, 2.0, 1, 0, c.style);
        EXPECT_EQ(surface->lines().at(0).pen.style, c.line) << c.style;
        EXPECT_EQ(surface->polygons().at(0).pen.style, c.box) << c.style;
    }
    // A style passed in counts for that call alone. The page's own style is still 0 after all the
    // cases, which agrees with kPrintKeep drawing solid.
    EXPECT_EQ(page->State().lineStyle, 0u);
}

TEST_F(PageTest, ABoxIsOutlinedAndFilledWithTheLowestFillBit)
{
    // Mixed bits show the rule: 0x3 holds 1 and 2 and gives the grey of 1, while 0xC holds 4 and 8
    // and gives dark grey, not the black of 8.
    struct Case {
        int fill;
        Brush brush;
    } cases[] = {{0, Brush::Hollow},    {0x1, Brush::Grey},      {0x3, Brush::Grey},
                 {0x2, Brush::LightGrey}, {0xC, Brush::DarkGrey}, {0x8, Brush::Black}};
    for (const Case& c : cases) {
        surface->clear();
        page->Box(1.0, 0.5, 2.0, 7.5, 2, c.fill, 0);
        ASSERT_EQ(surface->polygons().size(), 1u);
        const auto box = surface->polygons()[0];
        EXPECT_EQ(box.points, corners(300, 600, 4500, 1200));
        EXPECT_EQ(box.brush, c.brush) << c.fill;
        EXPECT_EQ(box.pen.width, 2);
    }
    // As with line styles, the fill of a call is not kept as the page's setting.
    EXPECT_EQ(page->State().fillFlags, 0u);
}

TEST_F(PageTest, ARegionLiesOnThePageAndIsCutAtTheMargins)
{
    // Past the page itself a region is refused, not cut. Column 8.5 is 5100 units on a page 4800
    // wide; the next two fail on a bottom of 7000 beyond 6600 and on a negative top.
    EXPECT_EQ(page->CreateRegion(1.0, 1.0, 2.0, 8.5, 0), nullptr);
    EXPECT_EQ(page->CreateRegionDev(600, 600, 7000, 1200, 0), nullptr);
    EXPECT_EQ(page->CreateRegionDev(-1, 600, 1200, 1200, 0), nullptr);
    EXPECT_TRUE(surface->fills().empty());

    // A shaded list line: light grey at once.
    CPrintRegion* band = page->CreateRegion(1.0, 0.05, 1.2, 7.9, 2);
    ASSERT_NE(band, nullptr);
    ASSERT_EQ(surface->fills().size(), 1u);
    EXPECT_EQ(surface->fills()[0].rect, (DrawRect{dev(0.05), 600, dev(7.9), dev(1.2)}));
    EXPECT_EQ(surface->fills()[0].brush, Brush::LightGrey);
    // The inner corner lies one unit inside the region's edge, and region texts and drawings are
    // measured from it.
    EXPECT_EQ(band->m_innerTop, 601);
    EXPECT_EQ(band->m_innerLeft, dev(0.05) + 1);
    // A text printed over it on the page keeps the page's background mode.
    page->Print(1.0, 0.1, "%s", "Name");
    EXPECT_EQ(surface->texts().at(0).bkMode, BkMode::Opaque);

    page->SetBottomMargin(5.0);
    CPrintRegion* cut = page->CreateRegion(4.0, 1.0, 6.0, 7.0, 1);
    ASSERT_NE(cut, nullptr);
    // A margin cuts where the page's edge refuses: the bottom asked for is 6.0 in, or 3600, and
    // the margin at 5.0 in holds it at 3000.
    EXPECT_EQ(cut->m_bottom, 3000);
    EXPECT_EQ(surface->fills().back().rect, (DrawRect{600, 2400, 4200, 3000}));
    EXPECT_EQ(page->CreateRegion(1.0, 1.0, 2.0, 2.0, 0) != nullptr, true); // no fill: nothing drawn
    // Only the band and the cut region were painted; the region without a fill exists all the
    // same.
    EXPECT_EQ(surface->fills().size(), 2u);
}

TEST_F(PageTest, OnADarkRegionEverythingIsWhiteAndTransparent)
{
    // Device coordinates come as top, left, bottom, right. Fill 8 is black, and the inner corner
    // is at (601, 601).
    CPrintRegion* region = page->CreateRegionDev(600, 600, 1800, 4200, 8);
    ASSERT_NE(region, nullptr);
    const double next = page->PrintInRegion(region, 0.1, 0.1, 0x420, 10, "%s", "White");
    page->LineInRegion(region, 0.5, 0.0, 0.5, 3.0, 2, 0);
    page->BoxInRegionDev(region, 10, 10, 100, 100, 1, 0, 0);
    page->PrintInRectInRegion(region, 1.0, 0.0, 1.5, 2.0, 0x420, 10, "In a rectangle");

    const auto t = surface->texts();
    ASSERT_EQ(t.size(), 2u);
    for (const auto& text : t) {
        EXPECT_EQ(text.colour, kWhite);
        EXPECT_EQ(text.bkMode, BkMode::Transparent);
    }
    // 0.1 in is 60 units, so the text starts at 601 + 60 = 661 both ways and may run to the
    // region's right and bottom edges.
    EXPECT_EQ(t[0].rect, (DrawRect{661, 661, 4200, 1800}));
    EXPECT_DOUBLE_EQ(next, inch(60 + h10)); // measured from the inner top
    // Lines and boxes are offset and held inside the region.
    EXPECT_EQ(surface->lines().at(0).points, (std::vector<QPoint>{{601, 901}, {2401, 901}}));
    EXPECT_EQ(surface->lines().at(0).pen.colour, kWhite);
    EXPECT_EQ(surface->polygons().at(0).points, corners(611, 611, 701, 701));
    EXPECT_EQ(surface->polygons().at(0).pen.colour, kWhite);
    // A text rectangle is offset the same way: rows 1.0 and 1.5 give 1201 and 1501, and column 2.0
    // gives 1801.
    EXPECT_EQ(t[1].rect, (DrawRect{601, 1201, 1801, 1501}));

    page->LineInRegionDev(region, 0, 0, 5000, 9000, 1, 0);
    // The end asked for lies far outside, so x stops at the right edge, 4200, and y at the bottom,
    // 1800.
    EXPECT_EQ(surface->lines().back().points, (std::vector<QPoint>{{601, 601}, {4200, 1800}}));
    // Region calls borrow the white colour, the transparent mode and the right margin only while
    // they draw; afterwards the page has its own values again.
    EXPECT_EQ(surface->textColour(), kBlack);
    EXPECT_EQ(surface->bkMode(), BkMode::Opaque);
    EXPECT_EQ(page->State().right, 4800);
}

TEST_F(PageTest, RegionTextsWrapAndStopAtTheRegionsEdges)
{
    CPrintRegion* region = page->CreateRegionDev(600, 600, 1800, 1200, 0);
    // A start beyond the region draws nothing and returns the row it was given, so a caller's
    // running position does not move.
    EXPECT_EQ(page->PrintInRegionDev(region, 2000, 0, 0x420, 10, "%s", "below the region"), 2000);
    // Column 700 from the inner left is 601 + 700 = 1301, past the right edge at 1200.
    EXPECT_EQ(page->PrintInRegionDev(region, 0, 700, 0x420, 10, "%s", "right of the region"), 0);
    EXPECT_TRUE(surface->texts().empty());
    // Coded texts run in the region too, each run from the last one's end.
    page->PrintInRegion(region, 0.0, 0.0, 0x420, 10, "%s", "a~Bb");
    const auto t = surface->texts();
    // The code ~B is not printed; it splits the string into "a" and a bold "b".
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].rect, (DrawRect{601, 601, 1200, 1800}));
    EXPECT_TRUE(t[1].bold());
    // The first run ends at 601 + w10. That end is measured from the outer left, 600, goes through
    // roundTrip(), and is then added to the inner left, 601.
    EXPECT_EQ(t[1].rect.left, 601 + roundTrip(601 + w10 - 600));
    // The column returned is likewise counted from the outer left edge, 600, and not from the
    // inner one.
    EXPECT_DOUBLE_EQ(page->GetNextColumnInRegion(region, 0, 0), t[1].rect.left + w10 - 600);
}

TEST_F(PageTest, ATitleMovesTheRegionsInnerTopBelowIt)
{
    CPrintRegion* region = page->CreateRegionDev(600, 600, 3000, 4200, 0);
    region->DrawTitle("Results", 10, 0x80, 0);
    EXPECT_EQ(region->m_innerTop, 600 + 166 + 1); // twice 10 points
    const auto title = surface->texts().at(0);
    // The title spans the region's outer edges. Ten points at 600 units an inch are 83.3, twice
    // that is cut to 166, so its bottom is 766 and the inner top follows one unit below.
    EXPECT_EQ(title.rect, (DrawRect{600, 600, 4200, 766}));
    EXPECT_EQ(title.format, DT_NOPREFIX | DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    CPrintRegion* boxed = page->CreateRegionDev(3000, 600, 4000, 4200, 0);
    boxed->DrawTitle("Boxed", 10, 0x90, 8);
    // With 0x10 added to the flags the title gets a filled rectangle, and its height is the line's
    // height plus 10 instead of twice the point size.
    EXPECT_EQ(boxed->m_innerTop, 3000 + h10 + 10 + 1);
    EXPECT_EQ(surface->rectangles().at(0).rect, (DrawRect{600, 3000, 4200, 3000 + h10 + 10}));
    EXPECT_EQ(surface->rectangles().at(0).brush, Brush::Black);
    EXPECT_EQ(surface->texts().at(1).colour, kWhite);

    boxed->DrawBorder(2);
    // The border follows the outer edges, not the inner top that the title has moved down.
    EXPECT_EQ(surface->polygons().at(0).points, corners(600, 3000, 4200, 4000));
    EXPECT_EQ(surface->polygons().at(0).brush, Brush::Hollow);
    // The titles' own text flags do not stay behind on the page.
    EXPECT_EQ(page->State().textFlags, 0x420u);
}

TEST_F(PageTest, CheckBoxes)
{
    // Caption first: the box one widest character after it, with a cross.
    page->PrintCheckBox("Yes", 1, 1.0, 1.0, 10, 1, 2, 0, 0x420);
    // Three characters of "Yes" from column 600, then the gap of one widest character, which is
    // h10 wide.
    const int boxLeft = 600 + 3 * w10 + h10;
    EXPECT_EQ(surface->texts().at(0).rect.left, 600);
    ASSERT_EQ(surface->polygons().size(), 1u);
    // The box is as large as the type: 10 points are 83.3 units, cut to 83.
    EXPECT_EQ(surface->polygons()[0].points, corners(boxLeft, 600, boxLeft + 83, 683));
    EXPECT_EQ(surface->lines().size(), 2u);
    EXPECT_EQ(surface->lines()[0].points, (std::vector<QPoint>{{boxLeft, 600}, {boxLeft + 83, 683}}));
    EXPECT_EQ(surface->lines()[1].points, (std::vector<QPoint>{{boxLeft, 683}, {boxLeft + 83, 600}}));

    // Box first, two box widths before the caption; filled black.
    surface->clear();
    page->PrintCheckBoxDev("No", 1, 1200, 600, 10, 0, 2, 8, 0x420);
    EXPECT_EQ(surface->texts().at(0).rect.left, 600 + 2 * 83);
    // With a fill the mark is a second, filled polygon over the hollow outline, and no cross is
    // drawn.
    ASSERT_EQ(surface->polygons().size(), 2u);
    EXPECT_EQ(surface->polygons()[0].brush, Brush::Hollow);
    EXPECT_EQ(surface->polygons()[1].brush, Brush::Black);
    EXPECT_EQ(surface->polygons()[1].points, corners(600, 1200, 683, 1283));
    EXPECT_TRUE(surface->lines().empty());

    surface->clear();
    page->PrintCheckBoxDev("Unchecked", 0, 1800, 600, 10, 0, 2, 8, 0x420);
    // An unchecked box is its outline alone, even though fill 8 is passed.
    EXPECT_EQ(surface->polygons().size(), 1u);
    EXPECT_EQ(page->State().textFlags, 0x420u);
    EXPECT_EQ(page->State().pointSize, 10);
}

TEST_F(PageTest, CheckBoxesInARegionAreOffsetAndColoured)
{
    CPrintRegion* region = page->CreateRegionDev(600, 600, 3000, 4200, 4);
    page->PrintCheckBoxInRegion(region, "On", 1, 0.0, 0.0, 10, 0, 1, 0, 0x420);
    // Row 0 and column 0 mean the inner corner, so the box runs from 601 to 601 + 83 = 684.
    EXPECT_EQ(surface->polygons().at(0).points, corners(601, 601, 684, 684));
    // Fill 4, the dark grey, is already dark enough to turn the drawing white, not just the black
    // of 8.
    EXPECT_EQ(surface->polygons().at(0).pen.colour, kWhite);
    EXPECT_EQ(surface->texts().at(0).colour, kWhite);
    EXPECT_EQ(surface->texts().at(0).rect, (DrawRect{601 + 166, 601, 4200, 3000}));
}

// Mended: captions were used as printf formats.
TEST_F(PageTest, ACheckBoxCaptionPrintsAsItStands)
{
    page->PrintCheckBox("100%s %d", 0, 1.0, 1.0, 10, 1, 1, 0, 0x420);
    // There are no arguments behind the %s and %d, so the text can match only when the caption is
    // not read as a format.
    EXPECT_EQ(surface->texts().at(0).text, "100%s %d");
}
