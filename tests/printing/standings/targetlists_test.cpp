// The result lists of a target competition: one heat, two heats and the
// association's short list.
#include "standings_fixture.h"

#include "printing/printcontext.h"
#include "printing/standings/printouts.h"

#include "support/bmpbuilder.h"

#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>

using namespace standingstest;

namespace {

// Fixture for the three target printouts. A draw helper sends one page of one list through the
// inherited draw, and the readers below then recover ranks, participant numbers and row counts
// from the texts, lines and rectangles recorded on the surface. The readers take in the whole
// surface, so they speak only for the page drawn last and have to be called before the next draw.
class TargetLists : public StandingsTest {
protected:
    std::string oneHeat(const char* key) const { return german("Open_INI_1_Gang", key); }
    std::string twoHeats(const char* key) const { return german("Open_INI_2_Gang", key); }

    // The printout gets the fixture's pageNumber and not the parameter, so the wanted page has to
    // go in through draw. The other two helpers work the same way.
    void drawOneHeat(int page)
    {
        draw(
            [this](CPrintLayout& p) { standings::PrintTargetOneHeatResults(view, PrintContext(view), p, pageNumber); },
            page);
    }
    void drawTwoHeats(int page)
    {
        // The last argument turns the page to landscape; the other two lists are drawn in portrait
        // and leave it out.
        draw(
            [this](CPrintLayout& p) { standings::PrintTargetTwoHeatsResults(view, PrintContext(view), p, pageNumber); },
            page, true);
    }
    void drawShortList(int page)
    {
        draw(
            [this](CPrintLayout& p) {
                standings::PrintTargetAssociationResults(view, PrintContext(view), p, pageNumber);
            },
            page);
    }

    // The texts of the rank column, top to bottom.
    std::vector<std::string> ranks() const
    {
        std::vector<std::string> out;
        for (const Text& t : surface->texts()) {
            // Cells carry no column name, so the rank column is known by its left edge alone: 0.5
            // in plus an inset of 2 units. The match is exact, and a shifted column would give an
            // empty result. Cells holding a single blank are passed over.
            if (t.rect.left == dev(0.5) + 2 && t.text != " ")
                out.push_back(t.text);
        }
        return out;
    }
    // The names of the participants on the page, in order (the number of each).
    std::vector<int> namesOnPage() const
    {
        std::vector<int> out;
        for (const Text& t : surface->texts()) {
            // rfind with position 0 tests for a prefix. The leading blank belongs to the cell's
            // text, so five characters are skipped: " Name26" gives 26. A text with no number
            // after the prefix would make stoi throw.
            if (t.text.rfind(" Name", 0) == 0)
                out.push_back(std::stoi(t.text.substr(5)));
        }
        return out;
    }
    // The table's bottom: the lowest edge of its border and rules.
    int tableBottom() const
    {
        // Starting from 0 means a page without lines and rectangles yields 0. Both kinds of shape
        // are searched, so the result does not depend on which of them draws the lowest edge.
        int bottom = 0;
        for (const auto& line : surface->lines()) {
            for (const QPoint& point : line.points)
                bottom = std::max(bottom, point.y());
        }
        for (const auto& r : surface->rectangles())
            bottom = std::max(bottom, r.rect.bottom);
        return bottom;
    }
    // The table's body rows below its heading row, 10 pt times 1.5 each.
    int bodyRows() const
    {
        const auto h = headings();
        // At 600 units to the inch, 10 pt is 83.3 units and one and a half times that is about
        // 125.
        const int row = static_cast<int>(10.0 / 72 * 600 * 1.5);
        // One row is taken off for the heading row, and the integer division drops any remainder
        // smaller than a row. Without headings the result is -1, which cannot be mistaken for a
        // table with no body rows.
        return h.empty() ? -1 : (tableBottom() - h.front().top - row) / row;
    }
    // Both ends are included, so range(121, 130) has ten numbers; from greater than to gives an
    // empty list.
    static std::vector<int> range(int from, int to)
    {
        std::vector<int> out;
        for (int i = from; i <= to; ++i)
            out.push_back(i);
        return out;
    }
    // The participants' numbers in the order a PDF page's text gives them.
    static std::vector<int> namesInText(const std::string& text)
    {
        std::vector<int> out;
        // The pattern is compiled once for all calls. The word boundaries keep it from matching
        // inside a longer word, and unlike namesOnPage it needs no leading blank. Duplicates are
        // kept, so a row printed twice shows up in the comparison.
        static const QRegularExpression name(QStringLiteral("\\bName(\\d+)\\b"));
        auto it = name.globalMatch(QString::fromStdString(text));
        while (it.hasNext())
            out.push_back(it.next().captured(1).toInt());
        return out;
    }
};

TEST_F(TargetLists, OneHeatPrintsTwentyFivePerPageInItsColumns)
{
    // One row more than a page holds, so the second page has exactly one.
    makeTargetList(26, 1);
    drawOneHeat(1);
    std::vector<std::string> texts;
    std::vector<std::pair<double, double>> edges;
    for (const Heading& h : headings()) {
        if (h.left == h.right)
            continue; // the empty column takes no room
        texts.push_back(h.text);
        // Surface units become inches here so that the expected edges can be written as page
        // measures.
        edges.emplace_back(h.left / 600.0, h.right / 600.0);
    }
    // The name column (Spalte2) stands before the number column (Spalte1). Spalte3 is missing from
    // the row because its text serves as the title above the lanes, checked further down.
    EXPECT_EQ(texts, (std::vector<std::string>{oneHeat("Spalte0"), oneHeat("Spalte2"), oneHeat("Spalte1"),
                                               oneHeat("Spalte4"), oneHeat("Spalte5"), oneHeat("Spalte6"),
                                               oneHeat("Spalte7"), oneHeat("Spalte8")}));
    const std::vector<std::pair<double, double>> expected = {{0.5, 1.0}, {1.0, 4.0}, {4.0, 4.7}, {4.7, 5.2},
                                                             {5.2, 5.7}, {5.7, 6.2}, {6.2, 6.7}, {6.7, 7.7}};
    ASSERT_EQ(edges.size(), expected.size());
    for (size_t i = 0; i < edges.size(); ++i) {
        // The tolerance is one surface unit, which allows for rounding when inches are turned into
        // units.
        EXPECT_NEAR(edges[i].first, expected[i].first, 1.0 / 600) << i;
        EXPECT_NEAR(edges[i].second, expected[i].second, 1.0 / 600) << i;
    }
    EXPECT_EQ(namesOnPage(), range(1, 25));
    EXPECT_EQ(bodyRows(), 25);
    const Text title = only(oneHeat("Spalte3"));
    EXPECT_EQ(title.rect.left, dev(5.2));
    EXPECT_TRUE(title.bold());
    EXPECT_EQ(title.font.height, height(14));

    drawOneHeat(2);
    // The border has to shrink with the rows as well: a table always drawn at full height would
    // pass the name check but fail the row count.
    EXPECT_EQ(namesOnPage(), std::vector<int>{26});
    EXPECT_EQ(bodyRows(), 1);
}

TEST_F(TargetLists, EveryPageOfALongListShowsItsOwnRows)
{
    makeTargetList(130, 1);
    // The first five pages are full; page 3, for example, runs from 25 * 2 + 1 = 51 to 75. The
    // remaining five rows fall to page 6.
    for (int page = 1; page <= 5; ++page) {
        drawOneHeat(page);
        EXPECT_EQ(namesOnPage(), range(25 * (page - 1) + 1, 25 * page)) << page;
    }
    drawOneHeat(6);
    EXPECT_EQ(namesOnPage(), range(126, 130));
    EXPECT_EQ(bodyRows(), 5);

    // The old rows have to go first, or the list would hold both sets and the page numbers below
    // would no longer fit.
    view.m_list.DeleteAllItems();
    makeTargetList(130, 2);
    drawTwoHeats(7);
    // At 20 rows a page, page 7 begins at row 121 and holds the last ten.
    EXPECT_EQ(namesOnPage(), range(121, 130));
    drawShortList(6);
    EXPECT_EQ(namesOnPage(), range(101, 120));
}

TEST_F(TargetLists, RowsThatTheirPicturesLeaveNoRoomForGoOnToAFurtherPage)
{
    // A tall letterhead above the portrait lists, a tall footer picture under
    // the landscape one (its head stands at fixed rows).
    writeFile("head.bmp", testsupport::solidBmp(800, 550, 0x3060A0));
    writeFile("foot.bmp", testsupport::solidBmp(400, 400, 0x3060A0));
    // The slot is the index into the view's two sponsor arrays, one for the paths and one for the
    // show flags.
    struct Case {
        const char* what;
        int heats;
        bool association;
        int rows;
        int slot;
        const char* picture;
    };
    // Each row count is exactly one full page of its list, so a second page can only come from the
    // room the picture takes.
    for (const Case& c : {Case{"one heat", 1, false, 25, CGleitorViewData::AssocHeader, "head.bmp"},
                          Case{"two heats", 2, false, 20, CGleitorViewData::ClubFooter, "foot.bmp"},
                          Case{"short list", 2, true, 20, CGleitorViewData::ClubHeader, "head.bmp"}}) {
        SCOPED_TRACE(c.what);
        view.m_list.DeleteAllItems();
        // Columns move up as the first one is deleted, so index 0 is removed until none is left.
        // One-heat and two-heat lists have different columns, and those of the case before must
        // not remain.
        while (view.m_list.GetColumnCount() > 0)
            view.m_list.DeleteColumn(0);
        makeTargetList(c.rows, c.heats);
        // Clears the flags of the case before. Its path stays in the array, but only the slot
        // switched on below is shown.
        view.m_sponsorShow = {};
        view.m_sponsorPaths[static_cast<size_t>(c.slot)] = path(c.picture);
        view.m_sponsorShow[static_cast<size_t>(c.slot)] = true;
        view.m_Wettbewerbsleiter = "Anna Berger";
        const bool landscape = c.heats == 2 && !c.association;
        auto drawPage = [&](int page) {
            draw(
                [&](CPrintLayout& p) {
                    if (c.heats == 1)
                        standings::PrintTargetOneHeatResults(view, PrintContext(view), p, pageNumber);
                    else if (c.association)
                        standings::PrintTargetAssociationResults(view, PrintContext(view), p, pageNumber);
                    else
                        standings::PrintTargetTwoHeatsResults(view, PrintContext(view), p, pageNumber);
                },
                page, landscape);
        };
        int pages = 0;
        // Counting needs a layout, so it runs inside a draw, with the same orientation as the
        // printing; the count depends on the height of the page.
        draw([&](CPrintLayout& p) {
            pages = standings::TargetListPages(view, PrintContext(view), p, c.heats, c.association);
        }, 1, landscape);
        EXPECT_GT(pages, 1) << "the rows do not fit below the pictures";

        const int paper = dev(landscape ? 8.0 : 11.0);
        std::vector<int> names;
        bool officials = false;
        for (int page = 1; page <= pages; ++page) {
            drawPage(page);
            const std::vector<int> here = namesOnPage();
            // Only the last page may be without participants, since the officials can need a page
            // of their own.
            EXPECT_FALSE(here.empty() && page < pages) << "page " << page;
            names.insert(names.end(), here.begin(), here.end());
            // Every row within the paper and above the footer picture.
            int pictureTop = paper;
            // A picture at the very top of the page is a letterhead and sets no lower limit. Any
            // other picture moves the limit up from the paper's edge to its own top.
            for (const auto& image : surface->images())
                if (image.rect.top > 0)
                    pictureTop = std::min(pictureTop, image.rect.top);
            for (const Text& t : surface->texts()) {
                if (t.text.rfind(" Name", 0) == 0) {
                    EXPECT_LE(t.rect.top + height(10), pictureTop) << t.text << " on page " << page;
                }
                EXPECT_LE(t.layout.bottom, paper) << t.text << " on page " << page;
            }
            // Collected over all pages, because the officials may stand on whichever page still
            // has room below the rows.
            officials = officials || drawn(german("Mannschaft_Durchgang_Footer", "Competition_Manager") +
                                           ": Anna Berger");
        }
        // Comparing the joined pages with the full range catches rows lost, repeated or swapped at
        // a page break.
        EXPECT_EQ(names, range(1, c.rows));
        EXPECT_TRUE(officials);
        // A page past the counted ones must draw nothing at all, not even the head.
        drawPage(pages + 1);
        EXPECT_TRUE(surface->ops().empty());
    }
}

TEST_F(TargetLists, AParticipantWithAStatusShowsItInTheSumColumnOnly)
{
    makeTargetList(3, 1);
    // Row and column indexes start at 0: this is the second participant, and column 9 holds the
    // one-heat list's sum.
    view.m_list.SetItemText(1, 9, german("KONTEXT", "Disqualifizieren"));
    drawOneHeat(1);
    const Text status = only(german("KONTEXT", "Disqualifizieren"));
    EXPECT_TRUE(status.bold());
    EXPECT_EQ(status.font.height, height(9));
    EXPECT_NEAR(status.rect.left, dev(6.7) + 2, 1);
    EXPECT_FALSE(drawn("299")); // row 2's sum
    // Lanes "1" to "4" of rows 1 and 3 only.
    EXPECT_EQ(textsReading("3").size(), 4u); // the heading, two lanes and the third row's place
    // The status stands on the participant's own line, so the row keeps its place in the list.
    EXPECT_EQ(only(" Name2").rect.top, status.rect.top);
}

TEST_F(TargetLists, OfficialsAndTimeStandBelowTheTable)
{
    makeTargetList(4, 1);
    view.m_Wettbewerbsleiter = "Anna Berger";
    view.m_Spielleiter = "Karl Huber";
    view.m_Wettkampfauswertung = "Eva Lang";
    promote("", "", "", "Aufstieg");
    relegate("", "", "", "Abstieg");
    drawOneHeat(1);
    // The officials are placed relative to the table, so its real bottom is measured first; the
    // distances below are inches from there.
    const int bottom = tableBottom();
    const std::string manager = german("Mannschaft_Durchgang_Footer", "Competition_Manager") + ": Anna Berger";
    const std::string referee = german("Mannschaft_Durchgang_Footer", "Referee") + ": Karl Huber";
    const std::string valuation = german("Mannschaft_Durchgang_Footer", "Competition_Valuation") + ": Eva Lang";
    // The hour stands without a leading zero, minutes and seconds with one.
    const std::string time = german("Mannschaft_Durchgang_Footer", "Time") + ":  9:05:07";
    struct Line {
        std::string text;
        double below;
    };
    for (const Line& l : {Line{"Aufstieg", 0.05}, Line{"Abstieg", 0.2}, Line{manager, 0.4}, Line{referee, 0.6},
                          Line{valuation, 0.8}, Line{time, 1.0}}) {
        const Text t = only(l.text);
        EXPECT_NEAR(t.rect.top, bottom + dev(l.below), 1) << l.text;
        EXPECT_EQ(t.rect.left, dev(0.5)) << l.text;
        EXPECT_EQ(t.font.height, height(10)) << l.text;
    }
}

TEST_F(TargetLists, PromotionMarksRunThroughTheirRangeAndBlanksKeepTheRanksInLine)
{
    makeTargetList(6, 2);
    promote("1", "3", "+");
    relegate("6", "6", "-");
    drawTwoHeats(1);
    // The unmarked ranks get one blank for the one-character mark, so the numbers stay in line.
    EXPECT_EQ(ranks(), (std::vector<std::string>{"+1", "+2", "+3", " 4", " 5", "-6"}));

    // A two-character mark: the others get two blanks, relegation one more.
    view.m_Aufsteiger_Symbol = "++";
    drawShortList(1);
    // The longer mark sets the width at two characters: "-" is filled up with one blank and an
    // unmarked rank with two.
    EXPECT_EQ(ranks(), (std::vector<std::string>{"++1", "++2", "++3", "  4", "  5", " -6"}));

    // Nothing set: no marks, no blanks.
    promote("", "", "");
    relegate("", "", "");
    drawShortList(1);
    EXPECT_EQ(ranks(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
}

TEST_F(TargetLists, TwoHeatsPrintTwentyPerLandscapePage)
{
    makeTargetList(45, 2);
    drawTwoHeats(1);
    const Text heat1 = only(twoHeats("Spalte3"));
    const Text heat2 = only(twoHeats("Spalte9"));
    EXPECT_EQ(heat1.rect.top, dev(1.0));
    EXPECT_EQ(heat1.rect.left, dev(4.7));
    EXPECT_EQ(heat2.rect.top, dev(1.0));
    EXPECT_EQ(heat2.rect.left, dev(7.3));
    for (const Text& t : {heat1, heat2}) {
        EXPECT_TRUE(t.bold());
        EXPECT_EQ(t.font.height, height(14));
    }
    // The empty fourth column takes no room and shows no heading.
    const auto h = headings();
    // The indexes used below rely on this count, so the test stops here if it differs.
    ASSERT_EQ(h.size(), 15u);
    EXPECT_EQ(h.front().left, dev(0.5));
    EXPECT_EQ(h.back().right, dev(10.5));
    // The total column runs from 9.3 to 10.5 in.
    EXPECT_NEAR(h.back().right - h.back().left, dev(1.2), 2);
    EXPECT_EQ(h[1].text, twoHeats("Spalte2"));
    EXPECT_EQ(h[2].text, twoHeats("Spalte1"));
    EXPECT_EQ(h[3].text, twoHeats("Spalte4"));
    EXPECT_EQ(h[3].left, h[2].right);
    // This heading is drawn as a single blank, so the entry still counts and shifts the indexes
    // after it.
    EXPECT_EQ(h[8].text, " ");
    EXPECT_EQ(h[14].text, twoHeats("Spalte15"));
    EXPECT_FALSE(drawn("Col 4"));
    EXPECT_EQ(namesOnPage(), range(1, 20));
    EXPECT_EQ(bodyRows(), 20);

    drawTwoHeats(3);
    EXPECT_EQ(namesOnPage(), range(41, 45));
    EXPECT_EQ(bodyRows(), 5);
    // The sums and the total bold, the lanes plain.
    EXPECT_TRUE(only("160").bold());  // heat 1 sum of row 41
    // Values fall by one per row. Heat 1 starts at 200 and heat 2 at 100, so row 41 has 160 and
    // 60, which make the total of 220.
    EXPECT_TRUE(only("60").bold());   // heat 2 sum
    EXPECT_TRUE(only("220").bold());  // total
    EXPECT_FALSE(textsReading("5").front().bold());
}

TEST_F(TargetLists, TheShortListGivesRankNameTheHeatSumsAndTheTotal)
{
    makeTargetList(21, 2);
    // Index 2 is the third participant; column 16 is the total in the two-heat list.
    view.m_list.SetItemText(2, 16, german("KONTEXT", "Entschuldigt"));
    drawShortList(1);
    const auto h = headings();
    std::vector<std::string> shown;
    for (const Heading& heading : h) {
        if (heading.left != heading.right)
            shown.push_back(heading.text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{twoHeats("Spalte0"), twoHeats("Spalte2"), twoHeats("Spalte3"),
                                               twoHeats("Spalte9"), twoHeats("Spalte15")}));
    EXPECT_EQ(h.front().left, dev(0.5));
    EXPECT_EQ(h[4].right, dev(7.0));
    EXPECT_EQ(namesOnPage(), range(1, 20));
    EXPECT_FALSE(only("200").bold()); // heat 1 sum of row 1
    EXPECT_FALSE(only("100").bold()); // heat 2 sum
    EXPECT_TRUE(only("300").bold());  // total
    EXPECT_FALSE(drawn("101")); // no start number
    EXPECT_EQ(textsReading("5").size(), 1u) << "the rank only, no lane score";
    const Text status = only(german("KONTEXT", "Entschuldigt"));
    EXPECT_EQ(status.font.height, height(9));
    EXPECT_NEAR(status.rect.left, dev(6.0) + 2, 1);
    // The status takes the place of the total and also suppresses the heat sums of its row.
    EXPECT_FALSE(drawn("198")); // row 3's heat 1 sum

    drawShortList(2);
    EXPECT_EQ(namesOnPage(), std::vector<int>{21});
    EXPECT_EQ(bodyRows(), 1);
}

TEST_F(TargetLists, PrintedThroughQtEachPageHoldsItsRowsInOrder)
{
    struct Case {
        int heats;
        bool association;
        int rows, perPage;
        bool landscape;
    };
    for (const Case& c : {Case{1, false, 26, 25, false}, Case{2, false, 45, 20, true}, Case{2, true, 21, 20, false}}) {
        view.m_list.DeleteAllItems();
        while (view.m_list.GetColumnCount() > 0)
            view.m_list.DeleteColumn(0);
        makeTargetList(c.rows, c.heats);
        // Division rounded up: 26 rows at 25 give 2 pages, 45 at 20 give 3, 21 at 20 give 2.
        const int pages = (c.rows + c.perPage - 1) / c.perPage;
        const auto pdf = renderPdf(
            [&](CPrintLayout& page) {
                if (c.heats == 1)
                    standings::PrintTargetOneHeatResults(view, PrintContext(view), page, pageNumber);
                else if (c.association)
                    standings::PrintTargetAssociationResults(view, PrintContext(view), page, pageNumber);
                else
                    standings::PrintTargetTwoHeatsResults(view, PrintContext(view), page, pageNumber);
            },
            pages, c.landscape);
        const std::string context = std::to_string(c.heats) + " heats, " + std::to_string(c.rows) + " rows";
        // The pattern takes any number of blanks before the count, and the line break after it
        // keeps 2 from matching 20.
        EXPECT_TRUE(QString::fromStdString(pdf.info)
                        .contains(QRegularExpression(QStringLiteral("Pages: +%1\\n").arg(pages))))
            << context << "\n" << pdf.info;
        // Letter paper in points, 72 to the inch: 8.5 by 11 in is 612 by 792, swapped for
        // landscape.
        const std::string size = c.landscape ? "792 x 612" : "612 x 792";
        for (int p = 1; p <= pages; ++p) {
            const QRegularExpression pageSize(
                QStringLiteral("Page +%1 size: +%2 pts").arg(p).arg(QString::fromStdString(size)));
            EXPECT_TRUE(QString::fromStdString(pdf.info).contains(pageSize)) << context << "\n" << pdf.info;
            // Rows count from 1. Page 3 of the 45 rows begins at 2 * 20 + 1 = 41, and its end is
            // cut from 60 down to 45.
            const int first = (p - 1) * c.perPage + 1;
            EXPECT_EQ(namesInText(pdf.pages[static_cast<size_t>(p - 1)]),
                      range(first, std::min(c.rows, p * c.perPage)))
                << context << ", page " << p;
            EXPECT_EQ(pdf.pages[static_cast<size_t>(p - 1)].find("Col "), std::string::npos)
                << context << ": a column without room shows nothing";
        }
        // The rightmost column's heading has to be in the page's text, so the table's last column
        // was really printed.
        EXPECT_NE(pdf.pages[0].find(c.heats == 1 ? oneHeat("Spalte8") : twoHeats("Spalte15")), std::string::npos)
            << pdf.pages[0];
    }
}

} // namespace
