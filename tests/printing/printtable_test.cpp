// Ruled tables: the frame, the rules and the cell texts.
#include "pagefixture.h"

#include "printing/printtable.h"

using namespace plat;

namespace {

// The standings printouts' kind of table, with the defaults otherwise.
void describe(PrintTableLayout& t, int columns, int rows)
{
    // All measures below are inches; PrintTable turns them into device units of 1/600 inch and
    // writes them back into the layout, so 7.0 in TableRight reads 4200 afterwards.
    t.InInches = 1;
    t.TableTop = 1.0;
    t.TableLeft = 0.0;
    t.TableRight = 7.0;
    t.TableColumns = columns;
    t.TableRows = rows;
}

// The rows of the horizontal rules drawn right across the table.
std::vector<int> ruleRows(const testsupport::RecordingSurface& surface, int left, int right)
{
    // Kept in drawing order and not sorted, so the comparisons below also check that the rules run
    // from the top down.
    std::vector<int> rows;
    for (const auto& line : surface.lines()) {
        // Both ends must match exactly. A column rule drops out because its two y values differ,
        // and a shorter horizontal line because it misses an edge.
        if (line.points[0].y() == line.points[1].y() && line.points[0].x() == left && line.points[1].x() == right)
            rows.push_back(line.points[0].y());
    }
    return rows;
}

} // namespace

// PrintTable fills the layout in as it draws, so results are read from t as well as from the
// surface.
TEST_F(PageTest, ATableWithTheDefaults)
{
    PrintTableLayout t;
    describe(t, 3, 4);
    page->PrintTable(t);

    // R = H = 10/72 in * 600 * 1.5 = 125; three columns of 1400.
    EXPECT_EQ(t.Painter->RowHeight(1), 125);
    EXPECT_EQ(t.Painter->RowHeight(2), 125);
    // TableBottom comes back in inches, while TableRight and the column widths stay in device
    // units: 600 + 125 for the headings + 4 * 125 for the rows is 1225, or 2.0417 in.
    EXPECT_DOUBLE_EQ(t.TableBottom, (600.0 + 125 + 500) / 600);
    EXPECT_NEAR(t.TableBottom, 2.0417, 1e-4);
    EXPECT_EQ(t.ColumnInfo[0].ColumnWidth, 1400);
    EXPECT_EQ(t.TableRight, 4200);

    // The band is drawn before the border. The count is asserted first because the next lines
    // index into the list.
    const auto polygons = surface->polygons();
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[0].points, (std::vector<QPoint>{{0, 600}, {4200, 600}, {4200, 725}, {0, 725}})); // the band
    EXPECT_EQ(polygons[1].points, (std::vector<QPoint>{{0, 600}, {4200, 600}, {4200, 1225}, {0, 1225}})); // the border

    const auto captions = surface->texts();
    ASSERT_EQ(captions.size(), 3u);
    // Columns without a heading of their own are numbered from 1. For c = 1 the caption is "Col 2"
    // in the box from 1400 to 2800, and a rectangle with the same edges is drawn for it.
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(captions[c].text, "Col " + std::to_string(c + 1));
        EXPECT_EQ(captions[c].rect, (DrawRect{1400 * c, 600, 1400 * (c + 1), 725}));
        EXPECT_TRUE(captions[c].bold());
        EXPECT_EQ(captions[c].format, DT_NOPREFIX | DT_CENTER | DT_VCENTER | DT_WORDBREAK);
        EXPECT_EQ(surface->rectangles().at(c).rect, captions[c].rect);
    }
    // Rules at the top edge of every body row, and between the columns.
    EXPECT_EQ(ruleRows(*surface, 0, 4200), (std::vector<int>{725, 850, 975, 1100}));
    // Three columns need two rules, at 1400 and 2800; the outer edges belong to the border. They
    // start at 725, so the heading band is not divided by them.
    std::vector<std::vector<QPoint>> columnRules;
    for (const auto& line : surface->lines()) {
        if (line.points[0].x() == line.points[1].x())
            columnRules.push_back(line.points);
    }
    EXPECT_EQ(columnRules, (std::vector<std::vector<QPoint>>{{{1400, 725}, {1400, 1225}}, {{2800, 725}, {2800, 1225}}}));
    EXPECT_EQ(page->State().pointSize, 10);
}

TEST_F(PageTest, WhichRowsGetARule)
{
    // The fields every, listed and noHeadings are copied into the layout; rules holds the expected
    // result. With headings, j = 0 is the top of the first body row at 725. Without them the body
    // starts at 600, so the same 725 is the first row's bottom and j = 9 gives 1850, the table's
    // lower edge.
    struct Case {
        const char* what;
        int every;
        std::vector<int> listed;
        int noHeadings;
        std::vector<int> rules; // j of the rules at 725 + 125 * j
    } cases[] = {
        {"every row: the top edges of the body rows", 0, {}, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"every second row", 2, {}, 0, {1, 3, 5, 7, 9}},
        {"listed rows", 0, {3, 7, -1}, 0, {3, 7}},
        {"without headings: the bottom edges", 0, {}, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        // The surface gathers drawings until it is cleared; without this the rules of the earlier
        // cases would be counted again.
        surface->clear();
        PrintTableLayout t;
        describe(t, 3, 10);
        t.RuleEvery = c.every;
        t.NoHeadings = c.noHeadings;
        // std::copy overwrites elements that exist already, so RuleRows must come with room for
        // the listed values. The -1 ends the list: 3 and 7 give rules at 1100 and 1600, and later
        // elements are not looked at.
        if (!c.listed.empty()) {
            t.RuleAfterListedRows = 1;
            std::copy(c.listed.begin(), c.listed.end(), t.RuleRows.begin());
        }
        page->PrintTable(t);
        std::vector<int> expected;
        for (int j : c.rules)
            expected.push_back(725 + 125 * j);
        EXPECT_EQ(ruleRows(*surface, 0, 4200), expected) << c.what;
    }
}

// ColumnRules switches more than the vertical lines: set to 0, it takes the row rules and the
// column fills away too, though the layout still asks for a fill.
TEST_F(PageTest, OnlyRowAndColumnRulesTogetherGiveRulesAndFills)
{
    PrintTableLayout t;
    describe(t, 3, 4);
    t.ColumnRules = 0;
    t.ColumnInfo[1].ColumnFill = 2;
    page->PrintTable(t);
    EXPECT_TRUE(surface->lines().empty());
    EXPECT_TRUE(surface->fills().empty());
    EXPECT_EQ(surface->polygons().size(), 2u); // band and border only

    surface->clear();
    PrintTableLayout filled;
    describe(filled, 3, 4);
    filled.ColumnInfo[1].ColumnFill = 2;
    page->PrintTable(filled);
    const auto fills = surface->fills();
    // One fill for each of the four body rows. The heading cell of column 2 is not among them, as
    // headings are drawn as rectangles.
    ASSERT_EQ(fills.size(), 4u); // the cells of column 2
    EXPECT_EQ(fills[0].rect, (DrawRect{1400, 725, 2800, 850}));
    EXPECT_EQ(fills[0].brush, Brush::LightGrey);
    // The rules come after the fills, over them.
    std::size_t lastFill = 0, firstLine = 0;
    // Positions in the list of operations show what lies on top. Index 0 stands for "no line yet",
    // so if no line were drawn firstLine would stay 0 and the comparison after the loop would
    // fail.
    for (std::size_t i = 0; i < surface->ops().size(); ++i) {
        if (std::holds_alternative<testsupport::RecordingSurface::Fill>(surface->ops()[i]))
            lastFill = i;
        if (!firstLine && std::holds_alternative<testsupport::RecordingSurface::Line>(surface->ops()[i]))
            firstLine = i;
    }
    EXPECT_LT(lastFill, firstLine);
}

// The widths given add up to 6.5 in. The first two keep their 1200 and 1500 units, and the last
// gets 4200 - 2700 = 1500 instead of its own 1200.
TEST_F(PageTest, TheLastColumnTakesUpTheRestOfTheWidth)
{
    PrintTableLayout t;
    describe(t, 3, 2);
    t.EqualWidths = 0;
    t.ColumnInfo[0].ColumnWidth = 2.0;
    t.ColumnInfo[1].ColumnWidth = 2.5;
    t.ColumnInfo[2].ColumnWidth = 2.0; // 6.5 in a table 7.0 wide
    t.ColumnInfo[1].ColumnHeading = "Name";
    page->PrintTable(t);
    EXPECT_EQ(t.ColumnInfo[2].ColumnWidth, 1500);
    const auto captions = surface->texts();
    ASSERT_EQ(captions.size(), 3u);
    EXPECT_EQ(captions[1].text, "Name");
    EXPECT_EQ(captions[2].rect, (DrawRect{2700, 600, 4200, 725}));

    // Without headings the widths stay as they were given.
    PrintTableLayout bare;
    // Two columns of 1.0 in stay 600 units each although the table is 7.0 in wide: the last one is
    // stretched only where headings are printed. The body starts at the table's top, so two rows
    // end at 850.
    describe(bare, 2, 2);
    bare.EqualWidths = 0;
    bare.NoHeadings = 1;
    bare.ColumnInfo[0].ColumnWidth = 1.0;
    bare.ColumnInfo[1].ColumnWidth = 1.0;
    page->PrintTable(bare);
    EXPECT_EQ(bare.ColumnInfo[1].ColumnWidth, 600);
    EXPECT_EQ(bare.HeadingLines, 0);
    EXPECT_DOUBLE_EQ(bare.TableBottom, (600.0 + 250) / 600);
}

TEST_F(PageTest, HeadingsOnABlackFillAreWhite)
{
    PrintTableLayout t;
    describe(t, 2, 1);
    // A heading fill of 8 gives the black brush, on which black captions would vanish. The
    // transparent background keeps the fill visible around the letters.
    t.HeadingFill = 8;
    t.HeadingPointSize = 12;
    page->PrintTable(t);
    for (const auto& caption : surface->texts()) {
        EXPECT_EQ(caption.colour, kWhite);
        EXPECT_EQ(caption.bkMode, BkMode::Transparent);
        // 12 points are 12 / 72 * 600 = 100 units, taken from HeadingPointSize and not from the
        // table's own 10 points.
        EXPECT_EQ(caption.font.height, 100);
    }
    for (const auto& box : surface->rectangles())
        EXPECT_EQ(box.brush, Brush::Black);
    // The white must not outlast the headings, or whatever is printed next would be invisible on
    // the paper.
    EXPECT_EQ(surface->textColour(), kBlack);
}

TEST_F(PageTest, CellTextsGoIntoTheirCells)
{
    PrintTableLayout t;
    describe(t, 3, 4);
    t.ColumnInfo[2].ColumnFill = 4;
    // The frame has to be printed before its cells: this call converts the measures and sets the
    // Painter they are placed with. Clearing afterwards leaves the cell texts alone on the
    // surface.
    page->PrintTable(t);
    surface->clear();

    // After the table come row and column, both counted from 0, then point size, flags and a
    // printf format. With 4 rows and 3 columns, row 4 and column 3 are the first outside, and
    // those two calls print nothing.
    page->PrintTableCell(t, 0, 1, 14, 0x420, "%s: %d", "Points", 12);
    page->PrintTableCell(t, 3, 2, 0, 0x40, "%s", "dark");
    page->PrintTableCell(t, 4, 0, 0, 0x420, "%s", "beyond the last row");
    page->PrintTableCell(t, 0, 3, 0, 0x420, "%s", "beyond the last column");
    const auto cells = surface->texts();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].text, "Points: 12");
    // The text keeps 2 units clear of the cell's edges: the cell from 1400 to 2800 and 725 to 850
    // becomes 1402 to 2798 and 727 to 848.
    EXPECT_EQ(cells[0].rect, (DrawRect{1402, 727, 2798, 848}));
    EXPECT_EQ(cells[0].font.height, h10); // no larger than the table's size
    EXPECT_EQ(cells[0].format, DT_NOPREFIX | DT_NOCLIP | DT_VCENTER | DT_SINGLELINE);
    // Row 3 lies 3 * 125 = 375 units below row 0. Its column has a dark fill, so the text turns
    // white without the caller asking for it.
    EXPECT_EQ(cells[1].rect, (DrawRect{2802, 727 + 375, 4198, 848 + 375}));
    EXPECT_EQ(cells[1].colour, kWhite);
    EXPECT_EQ(cells[1].format & DT_RIGHT, DT_RIGHT);
    EXPECT_EQ(page->State().pointSize, 10);

    // With this switch the 14 points asked for are used: 14 / 72 * 600 rounds to 117. Before, the
    // same request was held down to the table's 10 points.
    t.AllowLargerCellFont = 1;
    page->PrintTableCell(t, 1, 0, 14, 0x420, "%s", "large");
    EXPECT_EQ(surface->texts().back().font.height, 117);
}

// A table whose right edge, here 7.0 in, passes the right margin is left out whole, not cut. The
// measures are converted before that check, and the Painter stays null, so later cell calls draw
// nothing either.
TEST_F(PageTest, ATableBeyondTheRightMarginIsNotDrawn)
{
    page->SetRightMargin(6.0);
    PrintTableLayout t;
    describe(t, 3, 4);
    t.TableBottom = 3.0;
    page->PrintTable(t);
    EXPECT_TRUE(surface->ops().empty());
    EXPECT_EQ(t.Painter, nullptr);
    EXPECT_EQ(t.TableBottom, 1800); // converted, and left so
    page->PrintTableCell(t, 0, 0, 0, 0x420, "%s", "nothing");
    EXPECT_TRUE(surface->ops().empty());
}

TEST_F(PageTest, APlainListPlacesItsCellsWithoutRules)
{
    PrintTableLayout t;
    describe(t, 2, 2);
    // A plain list draws no frame, but PrintTable is still needed to place the cells. Its rows are
    // open-ended: row 5 is printed although the table was described with 2.
    t.PlainList = 1;
    t.NoHeadings = 1;
    page->PrintTable(t);
    EXPECT_TRUE(surface->ops().empty());
    page->PrintTableCell(t, 5, 1, 14, 0x420, "%s", "anywhere");
    const auto cell = surface->texts().at(0);
    // The cell keeps 1 unit clear of its edges here, not 2, and the 14 points are used without
    // AllowLargerCellFont.
    EXPECT_EQ(cell.rect, (DrawRect{2101, 600 + 5 * 125 + 1, 4199, 600 + 6 * 125 - 1}));
    EXPECT_EQ(cell.font.height, 117);
    EXPECT_EQ(cell.format, DT_NOPREFIX | DT_NOCLIP | DT_WORDBREAK);
}

TEST_F(PageTest, PrintingADescriptionAgainDrawsTheSameFrame)
{
    PrintTableLayout t;
    describe(t, 3, 4);
    page->PrintTable(t);
    const auto first = surface->polygons();
    surface->clear();
    // The layout now holds device units, such as 4200 in TableRight. Taking them for inches again
    // would move the edge to 4200 * 600, so the second call must recognise a layout that is
    // already converted.
    page->PrintTable(t);
    EXPECT_EQ(surface->polygons()[1].points, first[1].points);
    EXPECT_DOUBLE_EQ(t.TableBottom, (600.0 + 125 + 500) / 600);
}

// Mended: tables held 25 columns, 40 listed rule rows and cell texts of 999
// characters, and read past them.
TEST_F(PageTest, TablesNeverGoPastTheirColumnsOrListedRows)
{
    PrintTableLayout t;
    describe(t, 30, 60);
    t.PointSize = 2;
    t.RuleAfterListedRows = 1;
    // The list is filled to its last element with the rows 5 to 54, so its size has to end it, as
    // no -1 does. All of them exist in a table of 60 rows.
    t.RuleRows.assign(50, 0);
    for (int i = 0; i < 50; ++i)
        t.RuleRows[static_cast<std::size_t>(i)] = i + 5; // 50 rows listed, no -1 at the end
    page->PrintTable(t);
    const auto captions = surface->texts();
    ASSERT_EQ(captions.size(), 30u);
    EXPECT_EQ(captions.back().text, "Col 30");
    // RowHeight(1) is the height of a body row and RowHeight(2) that of the heading band. Listed
    // row n therefore has its rule at 600 + band + n * r.
    const int r = t.Painter->RowHeight(1);
    const int band = t.Painter->RowHeight(2);
    const auto rules = ruleRows(*surface, 0, 4200);
    ASSERT_EQ(rules.size(), 50u);
    EXPECT_EQ(rules.front(), 600 + band + 5 * r);
    EXPECT_EQ(rules.back(), 600 + band + 54 * r);

    surface->clear();
    const std::string longText(3000, 'x');
    // Column 29 is the last of the 30 and takes all 3000 characters; columns 30 and -1 lie just
    // outside on either side and are passed over.
    page->PrintTableCell(t, 0, 29, 0, 0x420, "%s", longText.c_str());
    page->PrintTableCell(t, 0, 30, 0, 0x420, "%s", "no such column");
    page->PrintTableCell(t, 0, -1, 0, 0x420, "%s", "no such column");
    ASSERT_EQ(surface->texts().size(), 1u);
    EXPECT_EQ(surface->texts()[0].text, longText);
}

// Mended: a heading or a cell's line too long for its column was clipped at
// the column's edge, so that "1234:1088" showed as "1234:" and two names
// that differ only at their end looked alike.
TEST_F(PageTest, HeadingsAndCellsTooLongForTheirColumnsAreFittedNotClipped)
{
    const std::string longName =
        "Eisstocksportverein Unterwaldbach-Hinterhollenstein-Sankt Margarethen im Lungau Sektion Eisstock";
    struct Case {
        // Each case asks for 10 points; points is the size the text should end up with. An empty
        // shown means that the cell must draw no text at all.
        const char* name;
        int column; // 0: 0.5 in, 1: 1.0 in, 2: 2.0 in, 3: no width
        int flags;
        std::string text;
        plat::FitKind kind;
        std::string endWhenCut;
        std::string shown;  // what the cell shows
        int points;         // at what size
    };
    const std::string cutMark(1, kEllipsis);
    const Case cases[] = {
        {"a total set smaller, whole", 0, PT_CENTER, "1234:1088", kPrintValue, "", "1234:1088", 7},
        {"a name set smaller, whole", 2, PT_PLAIN, "ESC Tauernblick Sektion Eisstock II", plat::FitKind::Name, "",
         "ESC Tauernblick Sektion Eisstock II", 8},
        {"a name 6 pt cannot hold, cut visibly", 1, PT_PLAIN, longName, plat::FitKind::Name, "",
         "Eisstocksportverein Un" + cutMark, 6},
        {"the same with the number after the cut", 1, PT_PLAIN, longName, plat::FitKind::Name, " (12)",
         "Eisstocksportvere" + cutMark + " (12)", 6},
        {"a blank before a name set smaller stays its indent", 2, PT_PLAIN, " ESC Tauernblick Sektion Eisstock II",
         plat::FitKind::Name, "", "ESC Tauernblick Sektion Eisstock II", 8},
        {"a column without width shows nothing", 3, PT_CENTER, "Spielfrei", plat::FitKind::Name, "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        surface->clear();
        PrintTableLayout t;
        describe(t, 4, 1);
        // The first three widths add up to 3.5 in, exactly TableRight, so the rest left for the
        // last column is nothing.
        t.EqualWidths = 0;
        t.TableRight = 3.5;
        t.ColumnInfo[0].Set(0.5, "Ergebnis", 0);
        t.ColumnInfo[1].Set(1.0, "Startnr.", 0);
        t.ColumnInfo[2].Set(2.0, "Verein", 0);
        t.ColumnInfo[3].Set(0.0, "", 0);
        page->PrintTable(t);
        page->PrintTableCellText(t, 0, c.column, 10, c.flags, c.text, c.kind, c.endWhenCut);
        // Catches any text on the surface, headings included, that its box would cut, even where
        // the checks below do not look.
        for (const std::string& fault : testsupport::textsCutByTheirBox(*surface))
            ADD_FAILURE() << fault;
        const auto texts = surface->texts();
        // The headings: "Ergebnis" set smaller in its half inch; the column
        // without width shows no "Col 4".
        const std::size_t count = c.shown.empty() ? 3u : 4u;
        // Three headings, plus the cell's text if it shows one. On another count the case ends
        // here, because the indexes below would no longer fit.
        EXPECT_EQ(texts.size(), count);
        if (texts.size() != count)
            continue;
        EXPECT_EQ(texts[0].text, "Ergebnis");
        EXPECT_EQ(texts[0].font.height, surface->fontHeight(9));
        if (c.shown.empty())
            continue;
        const Surface::Text& cell = texts.back();
        EXPECT_EQ(cell.text, c.shown);
        EXPECT_EQ(cell.font.height, surface->fontHeight(c.points));
        // The columns begin at 0, 0.5 and 1.5 in. The 2 added below is the cell's inner margin; a
        // leading blank is no longer part of the text but moves the box right by one character's
        // width.
        const int left = c.column == 0 ? 0 : c.column == 1 ? 300 : 900;
        const int indent = c.text.front() == ' ' ? w10 : 0;
        EXPECT_EQ(cell.rect.left, left + 2 + indent);
    }
}
