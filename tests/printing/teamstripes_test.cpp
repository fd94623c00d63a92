// Team stripes, blank stripes and game-result sheets: which team each page
// shows, the grid, the games and pauses of every heat, and the stored results
// read back from the heat files.
#include "core/inifile.h"
#include "core/stringcipher.h"
#include "event/viewdata.h"
#include "printing/lanecardprint.h"
#include "printing/printcontext.h"
#include "printing/printerdefaults.h"
#include "platform/textfit.h"
#include "printing/printlayout.h"
#include "results/heatfiles.h"
#include "results/pairing.h"

#include "support/enciphered.h"
#include "support/fixtures.h"
#include "support/recordingsurface.h"

#include <gtest/gtest.h>
#include "platform/drawsurface.h"
#include "platform/filelimits.h"
#include "platform/paths.h"

#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>

namespace {

using Surface = testsupport::RecordingSurface;
using Layouter = void (CLaneCardPrint::*)(const PrintContext&, CPrintLayout&, int);

// Inches summed in a test land on the place the layout gives them.
int dev(double inches)
{
    // The sum is rounded to a millionth of an inch before it is scaled to 600 units an inch,
    // because the cast cuts off. 1.4 + 0.2 + 0.04 may come out a hair below 1.64, and 983.99 would
    // become 983 where the layout has 984. Tests compare left edges exactly, so one unit off would
    // lose a text.
    return static_cast<int>(std::round(inches * 1e6) / 1e6 * 600);
}

// Base fixture: a list of teams in a view, a print object on that view, and helpers that draw one
// page onto a recording surface and read texts and lines back by their place in inches. Derived
// fixtures call its SetUp first and then switch the flags to their own printout.
class TeamStripes : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        copyShippedResources();
        PrinterDefaults().SetOrientation(1);
        view.m_languageName = "deutsch";
        view.m_Veranstaltungsart = "Herbstturnier";
        view.m_Datum = "12.10.2026";
        view.m_printTeamStripes = true;
        view.m_printing = true;
        // Ten columns, 0 to 9, must exist before a cell is set: the tests fill number (1), name
        // (2), points won and lost (4, 5), the two values below the totals (6, 7) and status (9).
        for (int c = 0; c < 10; ++c)
            view.m_list.InsertColumn(c, "");
    }

    // Rows in the order of `numbers`; team n is "Team n".
    void setTeams(const std::vector<int>& numbers)
    {
        // Emptied first, so a test may call this again to swap one list for another. Cells set by
        // hand, such as a status, go with the old rows.
        view.m_list.DeleteAllItems();
        for (size_t i = 0; i < numbers.size(); ++i) {
            const int row = view.m_list.InsertItem(static_cast<int>(i), "");
            view.m_list.SetItemText(row, 1, std::to_string(numbers[i]));
            view.m_list.SetItemText(row, 2, "Team " + std::to_string(numbers[i]));
        }
        // The view keeps its row count apart from the list, so both have to change together.
        view.m_rowCount = static_cast<int>(numbers.size());
    }
    // Teams 1 to n in ascending order. With braces, two or more numbers choose the overload for a
    // list, as in {1, 7}, but a single number in braces chooses this one: {5} makes five teams,
    // not one team with the number 5.
    void setTeams(int n)
    {
        std::vector<int> numbers;
        for (int i = 1; i <= n; ++i)
            numbers.push_back(i);
        setTeams(numbers);
    }
    // Switches to blank stripes, whose count comes from the text in the print state and not from
    // the list. The blank flag stays on afterwards, so a test that goes on to another printout has
    // to clear it itself.
    void blank(int teams)
    {
        view.m_printTeamStripes = false;
        view.m_printBlankTeamStripes = true;
        print.m_state.m_cbTeamCount = std::to_string(teams);
    }

    // Draws one page with the given layout method. `number` is the page number, which is the
    // team's place only where each sheet fits on one page. The print object is the fixture's own,
    // so whatever it keeps from one page is still there for the next.
    Surface draw(Layouter layouter, int number)
    {
        Surface surface;
        {
            // The layout holds a pointer to the surface, so it lives in a block of its own and is
            // gone before the surface is handed back.
            CPrintLayout page(0, 0, surface.pageWidth(), surface.pageHeight(), &surface);
            (print.*layouter)(PrintContext(view), page, number);
        }
        return surface;
    }

    // The pages the view counts for `sheets` of the chosen printout.
    int pages(int sheets, bool twoPerPage)
    {
        Surface paper;
        CPrintLayout page(0, 0, paper.pageWidth(), paper.pageHeight(), &paper);
        const int count = print.SheetPages(page, sheets, twoPerPage);
        EXPECT_TRUE(paper.ops().empty()) << "counting draws nothing";
        return count;
    }

    // The texts of the cell at (row, column); one set smaller than its cell's
    // size stands lower, on the cell's baseline.
    static std::vector<Surface::Text> at(const Surface& s, double row, double column)
    {
        // A text belongs to the row if its top lies less than 0.1 in below it: for row 1.44 that
        // is 864 up to but not including 924. The left edge has to match to the unit. The window
        // stays below the smallest band of 0.2 in, so neighbouring heats do not mix.
        std::vector<Surface::Text> out;
        for (const Surface::Text& t : s.texts())
            if (t.rect.top >= dev(row) && t.rect.top < dev(row + 0.1) && t.rect.left == dev(column))
                out.push_back(t);
        return out;
    }
    // The one text at (row, column), or "" when there is none.
    static std::string textAt(const Surface& s, double row, double column)
    {
        // Of several texts in one cell the last one drawn counts. An empty string may also mean
        // that an empty text was drawn; a test that needs to know how many there are uses at().
        const auto found = at(s, row, column);
        return found.empty() ? std::string() : found.back().text;
    }
    static bool hasLine(const Surface& s, double row1, double col1, double row2, double col2)
    {
        // Arguments come as row, column like everywhere in these tests, while QPoint wants x
        // first, hence the swap.
        return s.hasSolidLine(QPoint(dev(col1), dev(row1)), QPoint(dev(col2), dev(row2)), 3);
    }
    // What heat band `d` of a stripe with grid top `top` and band height h
    // shows: "lane/Ans/opponent", "Pause" or "".
    static std::string band(const Surface& s, double top, double h, double offset, int d)
    {
        // Band 0 holds the headings, so heat d stands d bands below the grid's top: with top 1.4,
        // height 0.2 and offset 0.04, heat 1 is read at 1.64. On a continuation page d counts from
        // the first heat of that page.
        const double row = top + d * h + offset;
        if (textAt(s, row, 1.9) == "Pause")
            return "Pause";
        // The lane decides whether there is a game at all. A lane with no opponent still gives a
        // result, such as "1/1/", and so can be told from an empty band.
        const std::string lane = textAt(s, row, 0.6);
        if (lane.empty())
            return "";
        return lane + "/" + textAt(s, row, 0.9) + "/" + textAt(s, row, 1.2);
    }
    // Collects heats 1 to `heats` in order, so heat d is at index d - 1. The defaults fit a
    // one-per-page sheet in bands of 0.2 in; stripes two to a page start at 1.2.
    static std::vector<std::string> bands(const Surface& s, int heats, double top = 1.4, double h = 0.2,
                                          double offset = 0.04)
    {
        std::vector<std::string> out;
        for (int d = 1; d <= heats; ++d)
            out.push_back(band(s, top, h, offset, d));
        return out;
    }
    // The team lines of a page (their text at column 0 left-aligned, 15 pt).
    static std::vector<std::string> teamLines(const Surface& s)
    {
        // The centred titles also stand at column 0 in 15 pt, so the centre flag is what keeps
        // them out. The height keeps out left-aligned texts of other sizes.
        std::vector<std::string> out;
        for (const Surface::Text& t : s.texts())
            if (t.rect.left == 0 && !(t.format & plat::DT_CENTER) && t.font.height == s.fontHeight(15))
                out.push_back(t.text);
        return out;
    }

    // Declared before the print object, which is built on it: members are constructed in this
    // order and destroyed in reverse, so the view outlives its user.
    CGleitorViewData view;
    CLaneCardPrint print{view};
};

// ------------------------------------------------------------ the heat lookup

TEST_F(TeamStripes, EveryTeamPlaysEveryOtherOnceAndPausesOnceForTwoTo254Teams)
{
    // Also 104, 108, ... teams, where a count list used to put a Pause over
    // a real game.
    for (int n = 2; n <= 254; ++n) {
        // Indexed by team number, which starts at 1; place 0 stays unused, hence n + 1 entries.
        std::vector<int> games(static_cast<size_t>(n + 1), 0), pauses(static_cast<size_t>(n + 1), 0);
        std::vector<std::vector<bool>> met(static_cast<size_t>(n + 1), std::vector<bool>(static_cast<size_t>(n + 1)));
        PairingTable table{};
        // n heats for n teams, odd or even: each team has n - 1 games and one pause, which makes
        // n.
        for (int heat = 1; heat <= n; ++heat) {
            ComputeRoundPairing(table, n, heat);
            for (int t = 1; t <= n; ++t) {
                const CLaneCardPrint::TeamHeat h = CLaneCardPrint::TeamInPairing(table, n, t);
                ASSERT_LE(h.games.size(), 1u) << n << " teams, heat " << heat << ", team " << t;
                if (h.pause) {
                    ++pauses[static_cast<size_t>(t)];
                    // A pausing team has no game entry to look at.
                    continue;
                }
                const auto& g = h.games[0];
                ++games[static_cast<size_t>(t)];
                met[static_cast<size_t>(t)][static_cast<size_t>(g.opponent)] = true;
                // The lane is the pair's position plus one.
                ASSERT_TRUE(table[static_cast<size_t>(2 * g.lane - 2)] == t ||
                            table[static_cast<size_t>(2 * g.lane - 1)] == t);
                // The table holds the pairs one after the other: lane 1 is places 0 and 1, lane 2
                // is places 2 and 3. The first of the pair is the starter.
                ASSERT_EQ(g.starter, table[static_cast<size_t>(2 * g.lane - 2)]);
            }
        }
        for (int t = 1; t <= n; ++t) {
            // n - 1 games together with n - 1 different opponents, checked below, leave no room
            // for a pair that meets twice.
            ASSERT_EQ(games[static_cast<size_t>(t)], n - 1) << n << " teams, team " << t;
            ASSERT_EQ(pauses[static_cast<size_t>(t)], 1) << n << " teams, team " << t;
            for (int o = 1; o <= n; ++o)
                ASSERT_EQ(met[static_cast<size_t>(t)][static_cast<size_t>(o)], o != t) << n << ": " << t << "-" << o;
        }
    }
}

TEST_F(TeamStripes, FourTeamsTheStripeOfTeamTwo)
{
    setTeams(4);
    // The middle part is the number of the starting team, which may be either side: in heat 1 team
    // 3 starts against team 2, in heat 2 team 2 starts itself.
    const Surface s = draw(&CLaneCardPrint::PrintTeamStripes1PerPage, 2);
    EXPECT_EQ(bands(s, 4), (std::vector<std::string>{"2/3/Team 3   (3)", "2/2/Team 1   (1)", "Pause",
                                                      "2/4/Team 4   (4)"}));
}

TEST_F(TeamStripes, FiveTeamsPauseWhereThePairingLeavesThemOutWhateverTheListOrder)
{
    // The pause of a team follows from the pairing, not from its row: a
    // ranked list once hid a game under a Pause and left heat 1 of team 5 empty.
    for (const std::vector<int>& order : {std::vector<int>{1, 2, 3, 4, 5}, std::vector<int>{2, 1, 3, 5, 4}}) {
        setTeams(order);
        std::map<int, std::vector<std::string>> stripes;
        for (int page = 1; page <= 5; ++page) {
            const Surface s = draw(&CLaneCardPrint::PrintTeamStripes1PerPage, page);
            // Stripes follow the rows of the list: with the order 2, 1, 3, 5, 4 page 1 belongs to
            // team 2. Filing them by team number lets the checks below hold for both orders.
            stripes[order[static_cast<size_t>(page - 1)]] = bands(s, 5);
        }
        for (const auto& [team, b] : stripes) {
            int pausesSeen = 0;
            for (const std::string& x : b) {
                EXPECT_FALSE(x.empty()) << "team " << team;
                // The comparison adds 1 for a pause and 0 for a game.
                pausesSeen += x == "Pause";
            }
            EXPECT_EQ(pausesSeen, 1) << "team " << team;
        }
        // The second index is the heat less one: team 5 pauses in heat 1, team 4 in heat 2, team 1
        // in heat 5.
        EXPECT_EQ(stripes[5][0], "Pause");
        EXPECT_EQ(stripes[4][1], "Pause");
        EXPECT_EQ(stripes[1][4], "Pause");
    }
}

TEST_F(TeamStripes, TwoTeamsAGameAgainstANumberTheListLacksIsAPause)
{
    // With two rows the pairing knows the numbers 1 and 2 only. Team 1 would meet number 2, which
    // has no row, so both heats show a pause.
    setTeams({1, 7});
    const Surface s = draw(&CLaneCardPrint::PrintTeamStripes1PerPage, 1);
    EXPECT_EQ(bands(s, 2), (std::vector<std::string>{"Pause", "Pause"}));
    setTeams(4);
    // Row 3 is team 4, the opponent of team 1 on lane 1 in heat 1. Unlike in a list of two, the
    // game with an unknown number stays a game here and does not turn into a pause.
    view.m_list.SetItemText(3, 1, "9"); // team 1's opponent cell stays empty, lane and "Ans" print
    const Surface t = draw(&CLaneCardPrint::PrintTeamStripes1PerPage, 1);
    EXPECT_EQ(band(t, 1.4, 0.2, 0.04, 1), "1/1/");
}

// ------------------------------------------------------------------ the grid

TEST_F(TeamStripes, OnePerPageTitlesGridAndPauseBand)
{
    setTeams(4);
    print.m_cbLineHeight = "0.3";
    print.m_cbFontSize = "11";
    const Surface s = draw(&CLaneCardPrint::PrintTeamStripes1PerPage, 2);
    // One text the sheet must show: place in inches, wording, size in points, weight and
    // alignment.
    struct Expect {
        double row, column;
        std::string text;
        int size;
        bool bold, centred;
    };
    // T is the top of the grid, h the band height and d the drop of a text within its band. Band 0
    // is the headings, bands 1 to 4 the heats and band 5 the totals. Team 2 of four pauses in heat
    // 3, so "Pause" is looked for in band 3.
    const double T = 1.4, h = 0.3, d = 0.06;
    const std::vector<Expect> expected = {
        {0.1, 0.0, "Herbstturnier", 15, false, true},
        {0.3, 0.0, "12.10.2026", 15, false, true},
        {0.6, 0.0, "Mannschaftsstreifen", 15, false, true},
        {1.1, 0.0, "2:  Team 2", 15, false, false},
        {1.2, 3.5, "Gewonnene Stockpunkte", 10, false, false},
        {1.2, 5.7, "Verlorene Stockpunkte", 10, false, false},
        {T + d, 0.05, "Spiel", 9, false, false}, // the recording surface's wide letters: set smaller
        {T + d, 1.9, "Gegner", 11, false, false},
        {T + d, 3.2, " 1", 10, false, false},
        {T + d, 5.0, "S", 10, true, false},
        {T + d, 6.9, " 6", 10, false, false},
        {T + d, 7.2, "S", 10, true, false},
        {T + d, 7.5, "Pkt", 11, true, false},
        {T + h + d, 0.1, " 1", 11, false, false},
        // The blanks around the colon give way first where the cell is too narrow.
        {T + h + d, 7.5, ":", 10, false, false},
        {T + 3 * h + d, 1.9, "Pause", 11, false, false},
        {T + 5 * h + d, 6.5, "Gesamtpunkte", 10, true, false},
        {T + 5 * h + d, 7.5, ":", 10, false, false},
    };
    for (const Expect& e : expected) {
        const auto found = at(s, e.row, e.column);
        // Exactly one text is asked for, since a text drawn twice at the same place would go
        // unnoticed with textAt().
        ASSERT_EQ(found.size(), 1u) << e.text;
        EXPECT_EQ(found[0].text, e.text);
        EXPECT_EQ(found[0].font.height, s.fontHeight(e.size)) << e.text;
        EXPECT_EQ(found[0].bold(), e.bold) << e.text;
        EXPECT_EQ(static_cast<bool>(found[0].format & plat::DT_CENTER), e.centred) << e.text;
    }
    // Top of the totals band, 1.4 + 5 * 0.3 = 2.9. The column rules end here; only the points box
    // runs one band further, to 3.2, to take in the total.
    const double B = T + 5 * h;
    EXPECT_TRUE(hasLine(s, T, 0.0, T, 3.0));
    EXPECT_TRUE(hasLine(s, B, 5.3, B, 7.4));
    EXPECT_FALSE(hasLine(s, T, 7.4, T, 7.8)) << "no points box in the heading band";
    EXPECT_TRUE(hasLine(s, T + h, 7.4, T + h, 7.8));
    EXPECT_TRUE(hasLine(s, B + h, 7.4, B + h, 7.8));
    EXPECT_TRUE(hasLine(s, T, 1.1, B, 1.1));
    EXPECT_TRUE(hasLine(s, T + h, 7.8, B + h, 7.8));
    EXPECT_TRUE(hasLine(s, B + 0.9, 0.0, B + 0.9, 7.8)) << "the closing rule";
    // The line through the pause band lies 0.16 in below the band's top, at 1.4 + 0.9 + 0.16 =
    // 2.46. It comes in four pieces that leave the gaps between the column groups open, at 3.0 to
    // 3.1 and 5.2 to 5.3.
    const double strike = T + 3 * h + 0.16;
    for (const auto& [from, to] : std::vector<std::pair<double, double>>{{0.4, 3.0}, {3.1, 5.2}, {5.3, 7.4}, {7.4, 7.8}})
        EXPECT_TRUE(hasLine(s, strike, from, strike, to)) << from;
    for (const Surface::Line& l : s.lines())
        EXPECT_EQ(l.pen.width, 3);
}

TEST_F(TeamStripes, LineHeightsAndFontSizes)
{
    // Sixteen teams fit the page at every line height.
    setTeams(16);
    struct Case {
        const char* lineHeight;
        double band, text;
    };
    // The choice goes by the text and not by its value: "0.5" gives bands of 0.5 in, while "0.50"
    // and "0.35" match no known height and fall back to 0.2. The third number is the drop of the
    // text in its band, which changes with the height.
    for (const Case& c : {Case{"0.5", 0.5, 0.2}, Case{"0.4", 0.4, 0.12}, Case{"0.35", 0.2, 0.04},
                          Case{"0.50", 0.2, 0.04}, Case{"0.2", 0.2, 0.04}}) {
        print.m_cbLineHeight = c.lineHeight;
        const Surface s = draw(&CLaneCardPrint::PrintTeamStripes1PerPage, 1);
        // Seventeen bands, one of headings and sixteen of heats. At 0.5 in they end at 9.9 and the
        // closing rule stands at 10.8, still on the paper of 11.0.
        const double B = 1.4 + 17 * c.band;
        EXPECT_TRUE(hasLine(s, 1.4, 0.0, B, 0.0)) << c.lineHeight;
        EXPECT_TRUE(hasLine(s, B + 0.9, 0.0, B + 0.9, 7.8)) << c.lineHeight;
        EXPECT_EQ(textAt(s, 1.4 + c.band + c.text, 0.1), " 1") << c.lineHeight;
    }
}

// ---------------------------------------------------------------- the pages

TEST_F(TeamStripes, AStripeLongerThanItsPageGoesOnBelowItsTitlesAndHeadings)
{
    // 20 teams in bands of 0.5 in: the grid would end at 11.9 on paper of 11.0.
    setTeams(20);
    print.m_cbLineHeight = "0.5";
    // Two pages for each of the twenty sheets. Pages are numbered through, so page 3 is the first
    // page of team 2.
    EXPECT_EQ(pages(20, false), 40);
    const Surface first = draw(&CLaneCardPrint::PrintTeamStripes1PerPage, 1);
    const Surface next = draw(&CLaneCardPrint::PrintTeamStripes1PerPage, 2);
    // Page 1: heats 1 to 18, the last band ending at 10.9; no totals, no closing rule.
    EXPECT_EQ(teamLines(first), (std::vector<std::string>{"1:  Team 1"}));
    // Band 18 runs from 10.4 to 10.9. A nineteenth would end at 11.4, below the paper's edge.
    EXPECT_EQ(textAt(first, 1.4 + 18 * 0.5 + 0.2, 0.1), " 18");
    EXPECT_FALSE(first.findText(" 19"));
    EXPECT_FALSE(first.findText("Gesamtpunkte"));
    EXPECT_TRUE(hasLine(first, 1.4, 0.0, 10.9, 0.0));
    // The right edge of the points box starts one band lower than the grid, at 1.9, as the heading
    // band has no box.
    EXPECT_TRUE(hasLine(first, 1.9, 7.8, 10.9, 7.8));
    EXPECT_TRUE(hasLine(first, 10.9, 0.0, 10.9, 3.0));
    for (const Surface::Line& l : first.lines())
        for (const QPoint& p : l.points)
            EXPECT_LE(p.y(), dev(11.0));
    // Page 2: the same titles and headings, then heats 19 and 20 and the totals.
    EXPECT_EQ(textAt(next, 0.6, 0.0), "Mannschaftsstreifen");
    EXPECT_EQ(textAt(next, 1.1, 0.0), "1:  Team 1");
    EXPECT_EQ(textAt(next, 1.6, 0.05), "Spiel");
    EXPECT_EQ(textAt(next, 1.6, 7.5), "Pkt");
    // Heat 19 takes band 1 of its page, 1.4 + 0.5 + 0.2 = 2.1. The bands start afresh under the
    // repeated headings.
    EXPECT_EQ(textAt(next, 2.1, 0.1), " 19");
    EXPECT_EQ(textAt(next, 2.6, 0.1), " 20");
    EXPECT_EQ(band(next, 1.4, 0.5, 0.2, 2), "Pause") << "team 1 pauses in heat 20";
    // The totals follow the two heats in band 3: 1.4 + 1.5 + 0.2 = 3.1. The closing rule is
    // measured from the top of that band, 2.9 + 0.9 = 3.8.
    EXPECT_EQ(textAt(next, 3.1, 6.5), "Gesamtpunkte");
    EXPECT_TRUE(hasLine(next, 1.4, 0.0, 2.9, 0.0));
    EXPECT_TRUE(hasLine(next, 1.9, 7.8, 3.4, 7.8));
    EXPECT_TRUE(hasLine(next, 3.8, 0.0, 3.8, 7.8)) << "the closing rule under the totals";
    EXPECT_EQ(teamLines(draw(&CLaneCardPrint::PrintTeamStripes1PerPage, 3)), (std::vector<std::string>{"2:  Team 2"}));
}

// Sixty-five bands of 0.2 in from 1.4 on would end at 14.4. Six printouts go through the same
// checks: page count, titles, headings, the paper's lower edge and the run of heats.
TEST_F(TeamStripes, SixtyFourTeamsEverySheetHasEveryHeatOnPagesWithItsTitlesAndHeadings)
{
    // Even in the narrowest bands 64 heats do not fit a page: every sheet goes
    // on to a second page, and two to a page leaves each sheet its own pages.
    enum class Kind { Stripes, Results, Blank };
    struct Case {
        const char* name;
        Layouter layouter;
        bool twoPerPage;
        Kind kind;
    };
    const std::vector<Case> cases = {
        {"stripes", &CLaneCardPrint::PrintTeamStripes1PerPage, false, Kind::Stripes},
        {"stripes two a page", &CLaneCardPrint::PrintTeamStripes2PerPage, true, Kind::Stripes},
        {"result sheets", &CLaneCardPrint::PrintGameResults1PerPage, false, Kind::Results},
        {"result sheets two a page", &CLaneCardPrint::PrintGameResults2PerPage, true, Kind::Results},
        {"blank stripes", &CLaneCardPrint::PrintBlankTeamStripes1PerPage, false, Kind::Blank},
        {"blank stripes two a page", &CLaneCardPrint::PrintBlankTeamStripes2PerPage, true, Kind::Blank},
    };
    setTeams(64);
    for (const Case& c : cases) {
        // One printout flag at a time. The blank flag is cleared here because blank() from an
        // earlier case leaves it on.
        view.m_printTeamStripes = c.kind == Kind::Stripes;
        view.m_printGameResults = c.kind == Kind::Results;
        view.m_printBlankTeamStripes = false;
        if (c.kind == Kind::Blank)
            blank(64);
        const std::string title = c.kind == Kind::Results ? "Spielergebnisse" : "Mannschaftsstreifen";
        // The expected team line; a blank stripe has the number and the colon with nothing after
        // them.
        auto teamLine = [&c](int t) {
            return std::to_string(t) + ":  " + (c.kind == Kind::Blank ? "" : "Team " + std::to_string(t));
        };
        const int count = pages(64, c.twoPerPage);
        // Also 128 where two sheets could share a page: as no sheet fits half a page, nothing is
        // shared and the count is 64 * 2 in both forms.
        EXPECT_EQ(count, 128) << c.name;
        // The heat labels under each team line, page after page.
        std::vector<std::string> order;
        std::map<std::string, std::vector<int>> heats;
        for (int page = 1; page <= count; ++page) {
            const Surface s = draw(c.layouter, page);
            const std::vector<std::string> lines = teamLines(s);
            // An assertion that ends the test, since the first line is used as a key right below.
            ASSERT_EQ(lines.size(), 1u) << c.name << ", page " << page;
            // The line is noted only when it changes, so the two pages of one team count once. A
            // team that turned up again later would be noted a second time and spoil the
            // comparison.
            if (order.empty() || order.back() != lines[0])
                order.push_back(lines[0]);
            EXPECT_EQ(textAt(s, 0.6, 0.0), title) << c.name << ", page " << page;
            EXPECT_TRUE(s.findText("Spiel") && s.findText("Gegner") && s.findText("Pkt")) << c.name << ", page " << page;
            for (const Surface::Text& t : s.texts()) {
                EXPECT_LE(t.layout.bottom, dev(11.0)) << c.name << ", page " << page << ": " << t.text;
                // Heat labels are the texts at column 0.1 that begin with a blank, such as " 19";
                // std::stoi skips that blank.
                if (t.rect.left == dev(0.1) && t.text.size() > 1 && t.text[0] == ' ')
                    heats[lines[0]].push_back(std::stoi(t.text));
            }
            for (const Surface::Line& l : s.lines())
                for (const QPoint& p : l.points)
                    EXPECT_LE(p.y(), dev(11.0)) << c.name << ", page " << page;
        }
        // The page after the last one must stay empty, not start over or repeat the last team.
        EXPECT_TRUE(draw(c.layouter, count + 1).ops().empty()) << c.name;
        std::vector<std::string> teams;
        std::vector<int> all;
        for (int t = 1; t <= 64; ++t) {
            teams.push_back(teamLine(t));
            all.push_back(t);
        }
        EXPECT_EQ(order, teams) << c.name;
        // Each team must show 1 to 64 in this order, so a heat lost or printed twice at the page
        // break is found.
        for (const std::string& team : teams)
            EXPECT_EQ(heats[team], all) << c.name << ", " << team;
    }
}

TEST_F(TeamStripes, AScheduleLongerThanItsPageGoesOnToAFurtherPage)
{
    // The schedule of 30 teams has 29 heats: in bands of 0.5 in, 18 fit the first page.
    setTeams(30);
    // The flag turns on the schedule, while mode and name tell which one is meant. It has to be
    // found among the copied resources, as this test writes no schedule of its own.
    view.m_modeSpecialSchedule = true;
    view.m_specialScheduleMode = "besgerade0Pausen";
    view.m_specialScheduleName = "30-29-15-0";
    print.m_cbLineHeight = "0.5";
    // 29 heats with headings and totals are 31 bands of 0.5 in, ending at 16.9: two pages for each
    // of 30 teams.
    ASSERT_EQ(pages(30, false), 60);
    const Surface first = draw(&CLaneCardPrint::PrintScheduleTeamStripes1PerPage, 1);
    const Surface next = draw(&CLaneCardPrint::PrintScheduleTeamStripes1PerPage, 2);
    EXPECT_EQ(textAt(first, 1.4 + 18 * 0.5 + 0.2, 0.1), " 18");
    EXPECT_FALSE(first.findText(" 19"));
    EXPECT_EQ(textAt(next, 1.1, 0.0), "1:  Team 1");
    EXPECT_EQ(textAt(next, 1.6, 0.05), "Spiel");
    EXPECT_EQ(textAt(next, 2.1, 0.1), " 19");
    // The second page holds heats 19 to 29 in bands 1 to 11, and the totals in band 12 at 1.4 +
    // 6.0 + 0.2 = 7.6.
    EXPECT_EQ(textAt(next, 1.4 + 11 * 0.5 + 0.2, 0.1), " 29");
    EXPECT_EQ(textAt(next, 1.4 + 12 * 0.5 + 0.2, 6.5), "Gesamtpunkte");
    EXPECT_FALSE(band(next, 1.4, 0.5, 0.2, 1).empty()) << "heat 19 shows its game";
    EXPECT_EQ(teamLines(draw(&CLaneCardPrint::PrintScheduleTeamStripes1PerPage, 3)),
              (std::vector<std::string>{"2:  Team 2"}));
}

TEST_F(TeamStripes, PagePShowsTeamPAndAPreviewShowsWhatPrintingDoes)
{
    setTeams(5);
    for (int page = 1; page <= 5; ++page)
        EXPECT_EQ(teamLines(draw(&CLaneCardPrint::PrintTeamStripes1PerPage, page)),
                  (std::vector<std::string>{std::to_string(page) + ":  Team " + std::to_string(page)}));
    // An odd number of teams leaves the last page with a single stripe.
    const std::vector<std::vector<std::string>> twoPerPage = {
        {"1:  Team 1", "2:  Team 2"}, {"3:  Team 3", "4:  Team 4"}, {"5:  Team 5"}};
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(teamLines(draw(&CLaneCardPrint::PrintTeamStripes2PerPage, page)), twoPerPage[static_cast<size_t>(page - 1)]);
    // A preview may ask for a page again or go back. The series 1, 2, 3, 2, 2, 3 shows that the
    // teams follow from the page number and not from how many pages were drawn before.
    view.m_printing = false;
    print.m_lastPage = 0;
    for (const int page : {1, 2, 3, 2, 2, 3})
        EXPECT_EQ(teamLines(draw(&CLaneCardPrint::PrintTeamStripes2PerPage, page)), twoPerPage[static_cast<size_t>(page - 1)])
            << page;
}

TEST_F(TeamStripes, TwoPerPageTheSecondStripeBelowTheCutLine)
{
    setTeams(4);
    for (const bool cut : {false, true}) {
        print.m_chkCutLine = cut;
        const Surface s = draw(&CLaneCardPrint::PrintTeamStripes2PerPage, 1);
        // End of the first grid: headings and four heats from 1.2 on end at 2.2. Two to a page
        // everything starts 0.2 in higher than on a page of its own, the team line at 0.9 where it
        // is 1.1 there.
        const double B = 1.2 + 5 * 0.2;
        EXPECT_EQ(textAt(s, 0.9, 0.0), "1:  Team 1");
        EXPECT_TRUE(hasLine(s, 1.2, 0.0, 1.2, 3.0));
        // The cut line at 3.1 is there exactly when the box is ticked. The second stripe lies
        // below that place in both cases.
        EXPECT_EQ(hasLine(s, B + 0.9, 0.0, B + 0.9, 7.8), cut);
        const auto second = s.findText("2:  Team 2");
        ASSERT_TRUE(second);
        EXPECT_GT(second->rect.top, dev(B + 0.9));
        EXPECT_EQ(bands(s, 4, 1.2).front(), "1/1/Team 4   (4)");
    }
}

// -------------------------------------------------------------- blank stripes

TEST_F(TeamStripes, BlankStripesNumbersOnlyInTheirSizes)
{
    // No list is set, so the stripes get by with the number of teams alone. In heat 1 team 1 meets
    // number 2, which stands in brackets without a name.
    blank(2);
    const Surface s = draw(&CLaneCardPrint::PrintBlankTeamStripes1PerPage, 1);
    EXPECT_EQ(teamLines(s), (std::vector<std::string>{"1:  "}));
    EXPECT_EQ(bands(s, 2), (std::vector<std::string>{"1/1/(2)", "Pause"}));
    EXPECT_FALSE(s.findText("wuggi"));
    print.m_cbFontSize = "14";
    // Page 2 is the stripe of team 2, so its opponent is "(1)". With 14 chosen, the bracketed
    // number is set in 9 pt on a page of its own, but in the full 14 pt when two stripes share a
    // page.
    const Surface one = draw(&CLaneCardPrint::PrintBlankTeamStripes1PerPage, 2);
    EXPECT_EQ(one.findText("(1)")->font.height, one.fontHeight(9));
    EXPECT_EQ(one.findText("1")->font.height, one.fontHeight(14));
    const Surface two = draw(&CLaneCardPrint::PrintBlankTeamStripes2PerPage, 1);
    EXPECT_EQ(teamLines(two), (std::vector<std::string>{"1:  ", "2:  "}));
    EXPECT_EQ(two.findText("(2)")->font.height, two.fontHeight(14));
}

// --------------------------------------------------------- game-result sheets

class ResultSheets : public TeamStripes {
protected:
    // Turns the base fixture from stripes to result sheets of round 1, the round under which
    // writeHeat() stores its files.
    void SetUp() override
    {
        TeamStripes::SetUp();
        view.m_printTeamStripes = false;
        view.m_printGameResults = true;
        print.m_cbRunde = "1";
        setTeams(4);
    }
    // A lane section: the starting team's values, then the opponent's, each
    // (number, plus 1-6, minus 1-6, penalty 1-6, plus, minus, penalty, net).
    struct Side {
        // Values are texts, as a stored one can be empty or "-". Parts left out in braces become
        // empty strings, so {"4", {}, {}, {}, "3"} is a team with a net value and no ends.
        std::string number;
        std::array<std::string, 6> plus, minus, penalty;
        std::string total;
    };
    // Puts both sides in the order of the file's keys: number, three times six ends and four sums
    // make 23 values a side, 46 a lane. The starting team has to come first.
    static std::vector<std::string> record(const Side& a, const Side& b)
    {
        std::vector<std::string> v;
        for (const Side* s : {&a, &b}) {
            v.push_back(s->number);
            for (const auto* part : {&s->plus, &s->minus, &s->penalty})
                v.insert(v.end(), part->begin(), part->end());
            // Of the four sums only the net one is filled; the other three are stored empty.
            v.insert(v.end(), {"", "", "", s->total});
        }
        return v;
    }
    // Stores one heat as an enciphered file, one section a lane, with section names, keys and
    // values each enciphered on their own. An earlier file of the same heat is replaced, which
    // tests use to change a heat midway.
    void writeHeat(int heat, const std::vector<std::vector<std::string>>& lanes, bool finals = false,
                   int extraKeys = 0)
    {
        CStringCipher cipher;
        std::string text;
        for (size_t l = 0; l < lanes.size(); ++l) {
            text += "[" + cipher.Encrypt("Bahn_" + std::to_string(l + 1)) + "]\n";
            for (int e = 0; e < extraKeys; ++e)
                text += cipher.Encrypt("extra") + "=" + cipher.Encrypt("x") + "\n";
            // Keys are given by position. A record shortened at its front therefore stores what is
            // left under the first keys and lacks the last ones. It must not hold more values than
            // there are keys.
            for (size_t k = 0; k < lanes[l].size(); ++k)
                text += cipher.Encrypt(heatfile::kRecordKeys[k]) + "=" + cipher.Encrypt(lanes[l][k]) + "\n";
        }
        const auto rel = heatfile::HeatFileName(view.m_Veranstaltungsart, view.m_Datum, finals, heat, 1);
        // A failure here leaves only this helper, and the test goes on without the file. Empty
        // cells reported afterwards can stem from this.
        ASSERT_TRUE(rel);
        writeFile(*rel, text);
    }
    // The fifteen cells of the row of heat d on a one-per-page sheet.
    static std::vector<std::string> row(const Surface& s, int d, double h = 0.2, double t = 0.04)
    {
        std::vector<std::string> out;
        const double r = 1.4 + d * h + t;
        for (const double c : {3.2, 3.5, 3.8, 4.1, 4.4, 4.7, 5.0, 5.4, 5.7, 6.0, 6.3, 6.6, 6.9, 7.2, 7.5})
            out.push_back(textAt(s, r, c));
        return out;
    }
};

TEST_F(ResultSheets, HeadTotalsAndStatus)
{
    // Rows count from 0, so row 2 is team 3 and row 1 is team 2. The five cells of team 2 are the
    // ones its totals are made from.
    view.m_list.SetItemText(2, 9, "Disqualifiziert");
    view.m_list.SetItemText(1, 4, "4");
    view.m_list.SetItemText(1, 5, "2");
    view.m_list.SetItemText(1, 6, "31");
    view.m_list.SetItemText(1, 7, "1,250");
    const Surface two = draw(&CLaneCardPrint::PrintGameResults1PerPage, 2);
    EXPECT_EQ(textAt(two, 0.6, 0.0), "Spielergebnisse");
    EXPECT_EQ(textAt(two, 1.1, 0.0), "2:  Team 2");
    // Heat 1: team 2 against team 3, which has a status.
    EXPECT_EQ(band(two, 1.4, 0.2, 0.04, 1), "2/3/3   (Disqualifiziert)");
    // On a result sheet the points heading is set in 8 pt, smaller than on a stripe.
    const auto pkt = at(two, 1.44, 7.5);
    ASSERT_EQ(pkt.size(), 1u);
    EXPECT_TRUE(pkt[0].bold());
    EXPECT_EQ(pkt[0].font.height, two.fontHeight(8));
    // Top of the totals band, 2.4. The two captions and their values follow 0.2 in apart below it.
    const double A = 1.4 + 5 * 0.2;
    EXPECT_EQ(textAt(two, A + 0.04, 7.5), "4:2");
    EXPECT_EQ(textAt(two, A + 0.2, 0.0), "Stockpunkte");
    EXPECT_EQ(textAt(two, A + 0.4, 0.0), "31");
    EXPECT_EQ(textAt(two, A + 0.6, 0.0), "Quotient");
    EXPECT_EQ(textAt(two, A + 0.8, 0.0), "1,250");

    const Surface three = draw(&CLaneCardPrint::PrintGameResults1PerPage, 3);
    EXPECT_EQ(textAt(three, 1.1, 0.0), "3:  Team 3 (Disqualifiziert )");
    // Team 3 has no points in the list, and empty cells print as zeros.
    EXPECT_EQ(textAt(three, A + 0.04, 7.5), "0:0");
}

TEST_F(ResultSheets, AStartNumberWithoutARowShowsNothingOfTheTeamBefore)
{
    view.m_list.SetItemText(0, 4, "6");
    view.m_list.SetItemText(0, 5, "0");
    view.m_list.SetItemText(0, 9, "Nicht angetreten");
    view.m_list.SetItemText(2, 1, "7"); // no row for start number 3
    // Drawn only to leave team 1's points and status behind in the print object. Page 3 then asks
    // for a number without a row and must show neither. Result sheets go by start number, whereas
    // the stripes follow the rows.
    draw(&CLaneCardPrint::PrintGameResults1PerPage, 1);
    const Surface s = draw(&CLaneCardPrint::PrintGameResults1PerPage, 3);
    EXPECT_EQ(textAt(s, 1.1, 0.0), "3:  ");
    EXPECT_EQ(textAt(s, 1.4 + 5 * 0.2 + 0.04, 7.5), "0:0");
}

TEST_F(ResultSheets, StoredEndsTotalsAndPoints)
{
    // Heat 1 of four teams: lane 1 = 1 against 4, lane 2 = 3 against 2.
    Side one{"1", {"4", "4", "3", "", "", ""}, {"", "", "", "2", "", ""}, {"1", "1", "", "", "", ""}, "7"};
    Side four{"4", {}, {}, {}, "3"};
    Side three{"3", {}, {}, {}, "5"};
    Side two{"2", {}, {}, {}, "5"};
    writeHeat(1, {record(one, four), record(three, two)});
    const Surface s1 = draw(&CLaneCardPrint::PrintGameResults1PerPage, 1);
    EXPECT_EQ(row(s1, 1), (std::vector<std::string>{"3", "4", "3", "-2", "---", "---", "7", "---", "---", "---", "---",
                                                     "---", "---", "3", "2 : 0"}));
    // The same lane seen from the other side: the sheet's own team comes first whoever started, so
    // team 4's ends lead and the points turn to 0 : 2.
    const Surface s4 = draw(&CLaneCardPrint::PrintGameResults1PerPage, 4);
    EXPECT_EQ(row(s4, 1), (std::vector<std::string>{"---", "---", "---", "---", "---", "---", "3", "4", "4", "3", "-2",
                                                     "---", "---", "7", "0 : 2"}));
    EXPECT_TRUE(at(s4, 1.44, 5.0)[0].bold());
    const Surface s2 = draw(&CLaneCardPrint::PrintGameResults1PerPage, 2);
    EXPECT_EQ(row(s2, 1).back(), "1 : 1");
    // A status on either side takes the points from both: the draw of 5 against 5 drops from 1 : 1
    // to 0 : 0 once team 3 has one.
    view.m_list.SetItemText(2, 9, "Disqualifiziert");
    const Surface s2status = draw(&CLaneCardPrint::PrintGameResults1PerPage, 2);
    EXPECT_EQ(row(s2status, 1).back(), "0 : 0");
    // Heat 2 is not stored: the row keeps lane, "Ans" and opponent only.
    EXPECT_EQ(row(s2status, 2), std::vector<std::string>(15));
    EXPECT_EQ(band(s2status, 1.4, 0.2, 0.04, 2), "2/2/Team 1   (1)");
}

TEST_F(ResultSheets, DashTotalsPrefixNumbersAndShortSections)
{
    writeHeat(1, {record({"1", {}, {}, {}, "-"}, {"4", {}, {}, {}, "-"}),
                  record({"3", {}, {}, {}, "-"}, {"2", {}, {}, {}, "0"})});
    // Two dashes print as dashes, with no points given. On the next lane only one side has a dash;
    // it counts like the 0 opposite, so the game is a draw.
    EXPECT_EQ(row(draw(&CLaneCardPrint::PrintGameResults1PerPage, 1), 1).back(), "- : -"); // " - : -" too wide
    EXPECT_EQ(row(draw(&CLaneCardPrint::PrintGameResults1PerPage, 2), 1).back(), "1 : 1");
    // "12" is no "1"; a section short of a record (here without the
    // starting team's number and first ends) is a damaged card, whose game
    // is missing.
    std::vector<std::string> shortRecord = record({"5", {}, {}, {}, "9"}, {"1", {}, {}, {}, "2"});
    // Ten of the 46 values go, which leaves the section too short to be a record.
    shortRecord.erase(shortRecord.begin(), shortRecord.begin() + 10);
    writeHeat(1, {record({"12", {"4"}, {}, {}, "4"}, {"6", {}, {}, {}, "0"}), shortRecord});
    const std::vector<std::string> cells = row(draw(&CLaneCardPrint::PrintGameResults1PerPage, 1), 1);
    // The notice takes the place of the first end and runs across the row. The literal is split
    // after \xE4 because the letter d is a hexadecimal digit and would otherwise be read as part
    // of the escape.
    EXPECT_EQ(cells[0], "Durchgang 1: Spiel fehlt, Karte besch\xE4""digt in Durchgang_Herbstturnier_1_1.dat");
    EXPECT_EQ(cells[14], "");
    // A stored number with a leading zero ("01", as a list of an event
    // written before may hold it) is its team's.
    writeHeat(1, {record({"01", {}, {}, {}, "7"}, {"4", {}, {}, {}, "3"}),
                  record({"3", {}, {}, {}, "5"}, {"02", {}, {}, {}, "6"})});
    // "01" is matched with team 1, 7 against 3. On the other lane "02" is matched with team 2,
    // whose 6 beats 5.
    EXPECT_EQ(row(draw(&CLaneCardPrint::PrintGameResults1PerPage, 1), 1).back(), "2 : 0");
    EXPECT_EQ(row(draw(&CLaneCardPrint::PrintGameResults1PerPage, 2), 1).back(), "2 : 0");
}

// The sheets tell a status as the standings do: a status text of any
// language is one, whatever else the status cell holds is none, so a drawn
// game scores "1 : 1" there as the standings count it.
TEST_F(ResultSheets, AStatusIsAStatusTextOfAnyLanguage)
{
    // Heat 1: lane 1 = 1 against 4, lane 2 = 3 against 2, both drawn.
    writeHeat(1, {record({"1", {}, {}, {}, "5"}, {"4", {}, {}, {}, "5"}),
                  record({"3", {}, {}, {}, "5"}, {"2", {}, {}, {}, "5"})});
    struct Case {
        const char* cell;    // team 3's status cell
        const char* points;  // of the drawn game, on either sheet
        const char* against; // team 3 on team 2's sheet
        const char* head;    // the head of team 3's sheet
    };
    // The text has to match to the letter: a small initial or a trailing blank makes it no status,
    // and the game counts as the draw it was. A status also takes the place of the opponent's name
    // and stands behind the team in the head of its own sheet.
    for (const Case& c : {Case{"Entschuldigt", "0 : 0", "3   (Entschuldigt)", "3:  Team 3 (Entschuldigt )"},
                          Case{"Disqualified", "0 : 0", "3   (Disqualified)", "3:  Team 3 (Disqualified )"},
                          Case{"entschuldigt", "1 : 1", "Team 3   (3)", "3:  Team 3"},
                          Case{"Disqualifiziert ", "1 : 1", "Team 3   (3)", "3:  Team 3"},
                          Case{"", "1 : 1", "Team 3   (3)", "3:  Team 3"}}) {
        // The quotes make a trailing blank in the cell visible in a failure message.
        SCOPED_TRACE(std::string("\"") + c.cell + "\"");
        view.m_list.SetItemText(2, 9, c.cell);
        const Surface two = draw(&CLaneCardPrint::PrintGameResults1PerPage, 2);
        EXPECT_EQ(row(two, 1).back(), c.points);
        EXPECT_EQ(band(two, 1.4, 0.2, 0.04, 1), std::string("2/3/") + c.against);
        const Surface three = draw(&CLaneCardPrint::PrintGameResults1PerPage, 3);
        EXPECT_EQ(row(three, 1).back(), c.points);
        EXPECT_EQ(textAt(three, 1.1, 0.0), c.head);
    }
}

TEST_F(ResultSheets, AHeatFileThatCannotBeReadIsNamedInTheRowsOfItsGamesOnEveryPrint)
{
    // Heat 1: lane 1 = 1 against 4, lane 2 = 3 against 2; heat 2 is whole.
    const std::string rel = *heatfile::HeatFileName(view.m_Veranstaltungsart, view.m_Datum, false, 1, 1);
    const std::string name = "Durchgang_Herbstturnier_1_1.dat";
    const std::string unreadable = "Durchgang 1: Spiel fehlt, Datei nicht lesbar: " + name;
    const std::string damaged = "Durchgang 1: Spiel fehlt, Karte besch\xE4""digt in " + name;
    // A short card that the first team wins with 3 against 1.
    auto game = [](const std::string& a, const std::string& b) {
        return record({a, {"3"}, {}, {}, "3"}, {b, {"1"}, {}, {}, "1"});
    };
    // Heat 2 is stored with the numbers the pairing gives, so each team finds its game there. It
    // shows that one bad file does not take the other heats with it.
    PairingTable heat2;
    ASSERT_TRUE(ComputeRoundPairing(heat2, 4, 2));
    writeHeat(2, {game(std::to_string(heat2[0]), std::to_string(heat2[1])),
                  game(std::to_string(heat2[2]), std::to_string(heat2[3]))});
    // `make` spoils the heat file that was just written whole; `missing` tells which teams lose
    // their game by it and in what words. Teams not listed there must still see their result.
    struct Case {
        const char* what;
        std::function<void()> make;
        std::map<int, std::string> missing; // team -> its heat 1 row
    };
    const Case cases[] = {
        {"larger than any heat file",
         [&] {
             // One byte above the limit is enough for the file to be refused.
             std::filesystem::resize_file(plat::fsPath(path(rel)),
                                          static_cast<std::uintmax_t>(plat::maxFileSize(plat::FileKind::HeatFile) + 1));
         },
         {{1, unreadable}, {2, unreadable}, {3, unreadable}, {4, unreadable}}},
        {"damaged", [&] { writeFile(rel, testsupport::withValuesDamaged(readFile(rel))); },
         {{1, damaged}, {2, damaged}, {3, damaged}, {4, damaged}}},
        {"cut off after lane 1 of a finished heat",
         [&] {
             // Writes the heat again with lane 1 only. The position file then says that heat 1 is
             // played, so the missing lane 2 counts as damage. That file is not taken back, which
             // is why this case comes last.
             writeHeat(1, {game("1", "4")});
             CStringCipher cipher;
             writeFile(*heatfile::RoundPositionFileName(view.m_Veranstaltungsart, view.m_Datum, false),
                       "[" + cipher.Encrypt("Durchgang_Runde") + "]\n" + cipher.Encrypt("Durchgang") + "=" +
                           cipher.Encrypt("1") + "\n" + cipher.Encrypt("Runde") + "=" + cipher.Encrypt("1") + "\n");
         },
         {{2, damaged}, {3, damaged}}},
    };
    const double A = 1.4 + 5 * 0.2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case from a whole file, which undoes the damage of the one before.
        writeHeat(1, {game("1", "4"), game("3", "2")});
        c.make();
        // A second job must name the missing games again, although the first has already met the
        // bad file.
        for (int job = 1; job <= 2; ++job) {
            print.StartJob();
            for (int team = 1; team <= 4; ++team) {
                SCOPED_TRACE("job " + std::to_string(job) + ", team " + std::to_string(team));
                const Surface s = draw(&CLaneCardPrint::PrintGameResults1PerPage, team);
                const std::vector<std::string> heat1 = row(s, 1);
                EXPECT_FALSE(row(s, 2).back().empty()) << "heat 2 is read";
                EXPECT_FALSE(band(s, 1.4, 0.2, 0.04, 1).empty()) << "lane, starting team and opponent stand";
                const auto gone = c.missing.find(team);
                if (gone == c.missing.end()) {
                    // Reached in the cut-off case by teams 1 and 4, whose lane is whole: 3 against
                    // 1 gives 2 : 0 and 0 : 2.
                    EXPECT_EQ(heat1.back(), team == 1 ? "2 : 0" : "0 : 2");
                    EXPECT_EQ(textAt(s, A + 0.04, 0.1), "");
                    continue;
                }
                // The notice in place of the values, across the result
                // cells with no rule through it, and the totals said to be
                // the standings'.
                std::vector<std::string> expected(15);
                // Only the first cell has a text; the others, points included, must stay empty
                // beneath the notice.
                expected[0] = gone->second;
                EXPECT_EQ(heat1, expected);
                for (const Surface::Line& l : s.lines()) {
                    // A vertical rule between the columns 3.1 and 7.8 that enters the band of heat
                    // 1, from 1.6 to 1.8, would cut through the notice. The test takes it that
                    // rules are drawn from top to bottom.
                    const bool across = l.points.size() == 2 && l.points[0].x() == l.points[1].x() &&
                                        l.points[0].x() > dev(3.1) && l.points[0].x() < dev(7.8) &&
                                        l.points[0].y() < dev(1.8) && l.points[1].y() > dev(1.6);
                    EXPECT_FALSE(across) << l.points[0].x();
                }
                EXPECT_EQ(textAt(s, A + 0.04, 0.1), "Spiele fehlen: Summen wie in der Tabelle");
            }
        }
    }
    plat::takeRefusedFiles();
}

TEST_F(ResultSheets, ASheetOnTwoPagesSaysBelowItsTotalsThatAGameOnTheFirstIsMissing)
{
    // 20 teams in bands of 0.5 in: heat 1 stands on page 1, the totals on page 2.
    setTeams(20);
    print.m_cbLineHeight = "0.5";
    // Only the file's size matters here, as it is made too large right after. Team 1 meets team 20
    // in heat 1.
    writeHeat(1, {record({"1", {"3"}, {}, {}, "3"}, {"20", {}, {}, {}, "0"})});
    const std::string rel = *heatfile::HeatFileName(view.m_Veranstaltungsart, view.m_Datum, false, 1, 1);
    std::filesystem::resize_file(plat::fsPath(path(rel)),
                                 static_cast<std::uintmax_t>(plat::maxFileSize(plat::FileKind::HeatFile) + 1));
    const Surface first = draw(&CLaneCardPrint::PrintGameResults1PerPage, 1);
    // Heat 1 stands in band 1, at 1.4 + 0.5 + 0.2 = 2.1, and the notice begins at the first result
    // column.
    EXPECT_EQ(textAt(first, 1.4 + 0.5 + 0.2, 3.2),
              "Durchgang 1: Spiel fehlt, Datei nicht lesbar: Durchgang_Herbstturnier_1_1.dat");
    EXPECT_FALSE(first.findText("Gesamtpunkte"));
    const Surface next = draw(&CLaneCardPrint::PrintGameResults1PerPage, 2);
    EXPECT_EQ(textAt(next, 3.1, 6.5), "Gesamtpunkte");
    EXPECT_EQ(textAt(next, 3.1, 0.1), "Spiele fehlen: Summen wie in der Tabelle");
    plat::takeRefusedFiles();
}

// Mended: the box of the total cut "Gesamtpunkte 45:17" to "45:1" on every
// sheet of 32 teams, a three-digit total lost more, and the stored values of
// a row wider than their cells lost their last digits alike.
TEST_F(ResultSheets, EveryTotalAndStoredValueOfThirtyTwoSheetsPrintsWholeInItsBox)
{
    struct Case {
        const char* points;
        const char* lost;
        const char* total;
    };
    // Totals of five, six and seven characters, shared out by row in turn, so that each length
    // falls on about a third of the sheets.
    const Case cases[] = {{"45", "17", "45:17"}, {"112", "16", "112:16"}, {"124", "128", "124:128"}};
    const int teams = 32;
    setTeams(teams);
    for (int r = 0; r < teams; ++r) {
        view.m_list.SetItemText(r, 4, cases[r % 3].points);
        view.m_list.SetItemText(r, 5, cases[r % 3].lost);
    }
    // A win is worth 3 points here, so the row of heat 1 ends in "3 : 0" or "0 : 3" and not in the
    // 2 : 0 of the other tests.
    view.m_pointsWin = 3;
    PairingTable pairing{};
    ComputeFirstRoundLanes(pairing, teams);
    // Sixteen lanes take in all thirty-two teams, so each sheet has a stored game in heat 1. Net
    // values of 54 and -12 fill the narrow sum cells.
    std::vector<std::vector<std::string>> lanes;
    for (int lane = 1; lane <= teams / 2; ++lane)
        lanes.push_back(record({std::to_string(PairingStarter(pairing, lane)), {"4", "4", "4"}, {"1"}, {"3"}, "54"},
                               {std::to_string(PairingOpponent(pairing, lane)), {"2"}, {"4", "4", "4"}, {"3"},
                                "-12"}));
    writeHeat(1, lanes);
    // The totals stand in band 33, after the headings and 32 heats: 1.4 + 6.6 + 0.04 = 8.04.
    const double totalRow = 1.4 + (teams + 1) * 0.2 + 0.04;
    for (int page = 1; page <= teams; ++page) {
        SCOPED_TRACE("sheet " + std::to_string(page));
        const Surface s = draw(&CLaneCardPrint::PrintGameResults1PerPage, page);
        EXPECT_EQ(textAt(s, totalRow, 7.5), cases[(page - 1) % 3].total);
        const std::vector<std::string> heat1 = row(s, 1);
        EXPECT_TRUE(heat1.back() == "3 : 0" || heat1.back() == "0 : 3") << heat1.back();
        for (const std::string& fault : testsupport::textsCutByTheirBox(s))
            ADD_FAILURE() << fault;
    }
}

TEST_F(ResultSheets, TheFinalInGroupsReadsItsOwnHeatFolderAndUnsafeNamesReadNothing)
{
    writeHeat(1, {record({"1", {"2"}, {}, {}, "2"}, {"4", {}, {}, {}, "0"})}, true);
    // Calls the reading step on its own with a new surface and counts what it draws: 15 texts for
    // a game found, none otherwise.
    auto cellsOf = [&] {
        Surface s;
        {
            CPrintLayout page(0, 0, s.pageWidth(), s.pageHeight(), &s);
            print.ReadRoundResults(page, 1, "1", 1.6, 0.04f, 9);
        }
        return s.texts().size();
    };
    EXPECT_EQ(cellsOf(), 0u) << "no finals heat outside the finals";
    // Both flags are set before the stored heat is found. The heat was written with the finals
    // switch, and so under another name than the same heat of the ordinary rounds.
    view.m_modeFinals = true;
    view.m_finals4 = true;
    EXPECT_EQ(cellsOf(), 15u);
    view.m_Veranstaltungsart = "../x";
    EXPECT_EQ(cellsOf(), 0u);
}

// ------------------------------------------------- what a print job keeps

class KeptResultSheets : public ResultSheets {
protected:
    // Both switches are static and would carry over into later tests. The counting engine is a
    // local of its test and gone by now, so its pointer has to be dropped before anything is
    // deciphered again.
    void TearDown() override
    {
        CIniTextFile::SetKnownFilesEnabledForTesting(true);
        cipherengine::SetEngineForTesting(nullptr);
        ResultSheets::TearDown();
    }
    // Every heat of a round robin of the list's teams, cards of random ends
    // (some empty, some with minus and penalty values) and net values.
    void randomHeats(int teams, std::mt19937& rng)
    {
        // One value in four is empty, the others lie between 0 and 4. The generator's series is
        // fixed by the C++ standard and the range is cut with %, so a seed gives the same cards
        // everywhere.
        auto digit = [&rng] { return rng() % 4 == 0 ? std::string() : std::to_string(rng() % 5); };
        for (int heat = 1; heat <= teams; ++heat) {
            PairingTable table{};
            // Heat 1 has a function of its own for its lanes; the later heats come from the
            // general pairing.
            if (heat == 1)
                ComputeFirstRoundLanes(table, teams);
            else
                ComputeRoundPairing(table, teams, heat);
            std::vector<std::vector<std::string>> lanes;
            for (int lane = 1; lane <= teams / 2; ++lane) {
                // The net value is drawn by itself, from 0 to 14, and need not fit the ends. That
                // does no harm, since the pages are only compared with each other.
                Side a{std::to_string(PairingStarter(table, lane)), {}, {}, {}, std::to_string(rng() % 15)};
                Side b{std::to_string(PairingOpponent(table, lane)), {}, {}, {}, std::to_string(rng() % 15)};
                for (Side* side : {&a, &b})
                    for (int e = 0; e < 6; ++e) {
                        side->plus[static_cast<size_t>(e)] = digit();
                        if (rng() % 3 == 0)
                            side->minus[static_cast<size_t>(e)] = digit();
                        if (rng() % 5 == 0)
                            side->penalty[static_cast<size_t>(e)] = digit();
                    }
                lanes.push_back(record(a, b));
            }
            writeHeat(heat, lanes);
        }
    }
    // Everything a page draws, one line each.
    static std::vector<std::string> drawn(const Surface& s)
    {
        // Texts are compared with place, size and weight, but rules only by their number.
        std::vector<std::string> out;
        for (const Surface::Text& t : s.texts())
            out.push_back(t.text + " @" + std::to_string(t.rect.left) + "," + std::to_string(t.rect.top) + " "
                          + std::to_string(t.font.height) + (t.bold() ? "b" : ""));
        out.push_back("lines " + std::to_string(s.lines().size()));
        return out;
    }
    // Like draw(), but with a print object of the caller's choice on the same view, so that kept
    // and fresh objects can be compared.
    Surface drawWith(CLaneCardPrint& printer, Layouter layouter, int number)
    {
        Surface surface;
        {
            CPrintLayout page(0, 0, surface.pageWidth(), surface.pageHeight(), &surface);
            (printer.*layouter)(PrintContext(view), page, number);
        }
        return surface;
    }
    // Every page of the printout, each as a print object of its own that
    // reads every file afresh and keeps nothing would draw it; `between`
    // runs before each page.
    std::vector<std::vector<std::string>> keptNothing(Layouter layouter, int pages,
                                                      const std::function<void(int)>& between)
    {
        // This is the yardstick: without known files and with a new object for each page, nothing
        // can pass from one page to the next.
        CIniTextFile::SetKnownFilesEnabledForTesting(false);
        std::vector<std::vector<std::string>> out;
        for (int p = 1; p <= pages; ++p) {
            between(p);
            CLaneCardPrint fresh(view);
            // A new object lacks what SetUp put into the fixture's, so the round is copied over. A
            // test that sets further options would have to copy them here too.
            fresh.m_cbRunde = print.m_cbRunde;
            out.push_back(drawn(drawWith(fresh, layouter, p)));
        }
        CIniTextFile::SetKnownFilesEnabledForTesting(true);
        return out;
    }
    // The same pages as one job.
    std::vector<std::vector<std::string>> oneJob(Layouter layouter, int pages, const std::function<void(int)>& between)
    {
        // One job start for all pages, so that whatever the job keeps is really reused between
        // them.
        print.StartJob();
        std::vector<std::vector<std::string>> out;
        for (int p = 1; p <= pages; ++p) {
            between(p);
            out.push_back(drawn(drawWith(print, layouter, p)));
        }
        return out;
    }
};

TEST_F(KeptResultSheets, EveryPageOfAJobIsDrawnAsWithoutWhatTheJobKeeps)
{
    setTeams(6);
    view.m_list.SetItemText(3, 9, "Disqualifiziert");
    // What heat 4 holds from page 3 on.
    const std::string heat4 = *heatfile::HeatFileName(view.m_Veranstaltungsart, view.m_Datum, false, 4, 1);
    // The later state is made first: this run writes all six heats, but only the text of heat 4 is
    // kept. The second run, with another seed, overwrites the files and is the state the job
    // begins with.
    std::mt19937 later(11);
    randomHeats(6, later);
    const std::string laterHeat4 = readFile(heat4);
    std::mt19937 rng(7);
    randomHeats(6, rng);
    const std::string firstHeat4 = readFile(heat4);
    // Heat 2 oddly stored: team 1 also on a later lane, a lane whose start
    // numbers are alike, and a section short of a record.
    {
        std::vector<std::vector<std::string>> lanes;
        lanes.push_back(record({"5", {"1", "2"}, {"1"}, {}, "4"}, {"1", {"3"}, {}, {"2"}, "7"}));
        lanes.push_back(record({"2", {"4"}, {}, {}, "4"}, {"2", {}, {"1"}, {}, "3"}));
        lanes.push_back(record({"1", {"4", "4"}, {}, {}, "9"}, {"6", {}, {}, {}, "0"}));
        std::vector<std::string> cut = record({"3", {"2"}, {}, {}, "2"}, {"4", {"1"}, {}, {}, "5"});
        // Five of the 46 values are dropped, which makes the section short of a record.
        cut.erase(cut.begin(), cut.begin() + 5);
        lanes.push_back(cut);
        writeHeat(2, lanes);
    }
    for (const Layouter layouter : {&CLaneCardPrint::PrintGameResults1PerPage, &CLaneCardPrint::PrintGameResults2PerPage}) {
        // Heat 4 changes on disk between pages 2 and 3, behind the job's back.
        auto between = [&](int page) { writeFile(heat4, page < 3 ? firstHeat4 : laterHeat4); };
        const auto afresh = keptNothing(layouter, 6, between);
        const auto kept = oneJob(layouter, 6, between);
        ASSERT_EQ(kept.size(), afresh.size());
        for (size_t p = 0; p < kept.size(); ++p)
            EXPECT_EQ(kept[p], afresh[p]) << "page " << p + 1;
        // The pages show stored results, and the change.
        EXPECT_NE(afresh[0], afresh[1]);
    }
}

TEST_F(KeptResultSheets, AJobDeciphersEachStoredValueOnceAndAPageOnlyWhatItsTeamShows)
{
    setTeams(8);
    std::mt19937 rng(3);
    randomHeats(8, rng);
    testsupport::CountingEngine engine;
    // Set after the heats are stored, and followed by forgetting the known files, so the count
    // begins with nothing deciphered.
    cipherengine::SetEngineForTesting(&engine);
    CIniTextFile::ForgetKnownFiles();
    const int stored = 8 * 4 * heatfile::kRecordSize;

    // Page 1 alone: the two start numbers of every lane of every heat, then
    // what the row of each heat shows of its game, 38 values.
    print.StartJob();
    drawWith(print, &CLaneCardPrint::PrintGameResults1PerPage, 1);
    // 38 is two sides with 18 ends and one net value each. For eight heats of four lanes the limit
    // is 8 * (8 + 38) = 368.
    EXPECT_LE(engine.decrypted, 8 * (4 * 2 + 38));
    // Every page: no value twice.
    for (int p = 1; p <= 8; ++p)
        drawWith(print, &CLaneCardPrint::PrintGameResults1PerPage, p);
    // The count runs on from page 1, which is drawn a second time here without adding to it. The
    // lower limit makes sure that the pages really read the cards and did not come out empty.
    EXPECT_LE(engine.decrypted, stored);
    EXPECT_GT(engine.decrypted, stored / 2);
    // A job after it finds them all known.
    engine.decrypted = 0;
    // What has been deciphered belongs to the known files and not to the job, so a new job start
    // does not discard it.
    print.StartJob();
    for (int p = 1; p <= 8; ++p)
        drawWith(print, &CLaneCardPrint::PrintGameResults1PerPage, p);
    EXPECT_EQ(engine.decrypted, 0);
}

// ------------------------------------------------------------- XML schedules

TEST_F(TeamStripes, AScheduleTeamListedAmongTheHeatsPausesHasAPauseBand)
{
    setTeams(3);
    // Heat 2 names its lane 7, yet the stripes expect lane 1: the lane shown is the place of the
    // entry within its heat, not the number in the file.
    const std::string xml = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<SPIELPLAN>\n"
                            "<ART MANNSCHAFTEN=\"3\" BAHNEN=\"1\">\n"
                            "<DURCHGANG DURCHGANG=\"1\"><BAHN BAHN=\"1\" ANSPIELER=\"1\" GEGNER=\"2\"/>"
                            "<PAUSE PAUSE_1=\"3\"/></DURCHGANG>\n"
                            "<DURCHGANG DURCHGANG=\"2\"><BAHN BAHN=\"7\" ANSPIELER=\"3\" GEGNER=\"1\"/>"
                            "<PAUSE PAUSE_1=\"2\"/></DURCHGANG>\n"
                            "<DURCHGANG DURCHGANG=\"3\"><BAHN BAHN=\"1\" ANSPIELER=\"2\" GEGNER=\"3\"/>"
                            "<PAUSE PAUSE_1=\"1\"/></DURCHGANG>\n"
                            "</ART>\n</SPIELPLAN>\n";
    // Folder and file name have to agree with the mode and the schedule name set below, as the
    // schedule is found through them.
    writeFile("Spielplan/besondererSpielplan/3-1-3-1.xml", xml);
    view.m_modeSpecialSchedule = true;
    view.m_specialScheduleMode = "besondererSpielplan";
    view.m_specialScheduleName = "3-1-3-1";
    EXPECT_EQ(bands(draw(&CLaneCardPrint::PrintScheduleTeamStripes1PerPage, 1), 3),
              (std::vector<std::string>{"1/1/Team 2   (2)", "1/3/Team 3   (3)", "Pause"}));
    EXPECT_EQ(bands(draw(&CLaneCardPrint::PrintScheduleTeamStripes1PerPage, 3), 3),
              (std::vector<std::string>{"Pause", "1/3/Team 1   (1)", "1/2/Team 2   (2)"}));
    // The result sheets and the blank stripes go through the same schedule and must put the pause
    // of team 2 in heat 2 as well.
    view.m_printTeamStripes = false;
    view.m_printGameResults = true;
    EXPECT_EQ(bands(draw(&CLaneCardPrint::PrintScheduleGameResults1PerPage, 2), 3),
              (std::vector<std::string>{"1/1/Team 1   (1)", "Pause", "1/2/Team 3   (3)"}));
    blank(3);
    EXPECT_EQ(bands(draw(&CLaneCardPrint::PrintScheduleBlankTeamStripes1PerPage, 2), 3),
              (std::vector<std::string>{"1/1/(1)", "Pause", "1/2/(3)"}));
}

// ------------------------------------------------------------ through Qt to PDF

QString run(const QString& program, const QStringList& args)
{
    // Runs a program and gives back what it prints. If it does not start or takes longer than 30
    // seconds the result is empty, so the caller's search fails instead of the test hanging.
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(ResultSheets, EachPrintoutWrittenToAPdfHasItsPagesAndTeamsInOrder)
{
    setTeams(5);
    QTemporaryDir dir;
    struct Case {
        Layouter layouter;
        bool results;
        int pages;
        const char* firstTitle;
    };
    for (const Case& c : {Case{&CLaneCardPrint::PrintTeamStripes1PerPage, false, 5, "Mannschaftsstreifen"},
                          Case{&CLaneCardPrint::PrintTeamStripes2PerPage, false, 3, "Mannschaftsstreifen"},
                          Case{&CLaneCardPrint::PrintGameResults1PerPage, true, 5, "Spielergebnisse"},
                          Case{&CLaneCardPrint::PrintGameResults2PerPage, true, 3, "Spielergebnisse"}}) {
        view.m_printTeamStripes = !c.results;
        view.m_printGameResults = c.results;
        const QString path = dir.path() + QStringLiteral("/out.pdf");
        {
            // Painter and writer have to be destroyed before the file is read, because the PDF is
            // only complete then. The block ends their life in the right order, painter before
            // writer.
            QPdfWriter writer(path);
            writer.setResolution(300);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter painter(&writer);
            plat::PainterSurface surface(painter);
            for (int p = 1; p <= c.pages; ++p) {
                // A new writer already stands on its first page; a page break before it would put
                // an empty page in front.
                if (p > 1)
                    writer.newPage();
                CPrintLayout page(0, 0, surface.pageWidth(), surface.pageHeight(), &surface);
                (print.*c.layouter)(PrintContext(view), page, p);
            }
        }
        EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {path}).contains(
            QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(c.pages))));
        const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QLatin1String(c.firstTitle)));
        // The team lines in order 1 to 5; team 1 plays team 4 in heat 1 and pauses in heat 5.
        qsizetype at = 0;
        for (int t = 1; t <= 5; ++t) {
            // Each search starts where the last team was found, so the five lines must come in
            // ascending order. Both %1 in the pattern are replaced by the same number.
            at = text.indexOf(QRegularExpression(QStringLiteral("%1:\\s+Team %1").arg(t)), at);
            EXPECT_GE(at, 0) << "team " << t;
        }
        // The first match of each belongs to the sheet of team 1, which comes first in the text.
        // Heat 1 has to stand above the pause of heat 5.
        const qsizetype heat1 = text.indexOf(QRegularExpression(QStringLiteral("Team 4\\s+\\(4\\)")));
        const qsizetype heat5 = text.indexOf(QStringLiteral("Pause"));
        EXPECT_TRUE(heat1 >= 0 && heat5 > heat1) << text.left(3000).toStdString();
    }
}

} // namespace

// ------------------------------------------------------------- long names

namespace {

const std::vector<std::string>& kLongNames = testsupport::kLongClubNames;

// The kept-results fixture with real-length names and a long event title, so that cells overflow
// where they can.
class LongNames : public KeptResultSheets {
protected:
    void SetUp() override
    {
        KeptResultSheets::SetUp();
        // Switched off again because the base turns it on; the tests choose their printout
        // themselves.
        view.m_printGameResults = false;
        // Must be set before the heats are stored: the event's name is part of their file names,
        // and files under the old name would not be found.
        view.m_Veranstaltungsart = "Landesmeisterschaft Mannschaftsspiel Herren Allgemeine Klasse Tauernblick";
        const int teams = static_cast<int>(kLongNames.size());
        setTeams(teams);
        for (int r = 0; r < teams; ++r)
            view.m_list.SetItemText(r, 2, kLongNames[static_cast<size_t>(r)]);
        view.m_list.SetItemText(4, 9, "nicht angetreten");
        std::mt19937 rng(7);
        randomHeats(teams, rng);
        print.m_state.m_cbVon = "1";
        print.m_state.m_cbBis = std::to_string(teams);
    }
};

} // namespace

TEST_F(LongNames, EveryTextOfTheLaneCardsStripesAndSheetsStaysInItsCell)
{
    enum class Kind { Cards, FinalCards, Stripes, Results };
    struct Case {
        const char* name;
        Kind kind;
        Layouter layouter;
        bool fourPerPage = false;
    };
    const Case cases[] = {
        {"lane cards, 1 a page", Kind::Cards, &CLaneCardPrint::PrintLaneCards1PerPage},
        {"lane cards, 2 a page", Kind::Cards, &CLaneCardPrint::PrintLaneCards2PerPage},
        {"lane cards, 4 a page", Kind::Cards, &CLaneCardPrint::PrintLaneCards4PerPage, true},
        {"final cards, 1 a page", Kind::FinalCards, &CLaneCardPrint::PrintFinalLaneCards1PerPage},
        {"final cards, 2 a page", Kind::FinalCards, &CLaneCardPrint::PrintFinalLaneCards2PerPage},
        {"final cards, 4 a page", Kind::FinalCards, &CLaneCardPrint::PrintFinalLaneCards4PerPage},
        {"team stripes, 1 a page", Kind::Stripes, &CLaneCardPrint::PrintTeamStripes1PerPage},
        {"team stripes, 2 a page", Kind::Stripes, &CLaneCardPrint::PrintTeamStripes2PerPage},
        {"result sheets, 1 a page", Kind::Results, &CLaneCardPrint::PrintGameResults1PerPage},
        {"result sheets, 2 a page", Kind::Results, &CLaneCardPrint::PrintGameResults2PerPage},
    };
    for (const Case& c : cases) {
        // Each case sets all four flags, so nothing is left over from the one before. Final cards
        // are lane cards with the finals mode on top.
        view.m_printLaneCards = c.kind == Kind::Cards || c.kind == Kind::FinalCards;
        view.m_modeFinals = c.kind == Kind::FinalCards;
        view.m_printTeamStripes = c.kind == Kind::Stripes;
        view.m_printGameResults = c.kind == Kind::Results;
        print.m_state.m_chk4PerPage = c.fourPerPage;
        print.m_chkCutLine = true;
        // Run again for each case, after the flags it depends on have been set and before the
        // first page is drawn.
        ASSERT_TRUE(print.PrepareRun(nullptr));
        for (int number : {1, 2, 3}) {
            const Surface s = draw(c.layouter, number);
            // Only page 1 has to show something, since a printout may have fewer than three pages.
            // Without this check an empty page would pass the two loops below.
            EXPECT_TRUE(number > 1 || !s.texts().empty()) << c.name;
            for (const std::string& fault : testsupport::textsOutOfPlace(s))
                ADD_FAILURE() << c.name << ", page " << number << ": " << fault;
            for (const std::string& fault : testsupport::textsCutByTheirBox(s))
                ADD_FAILURE() << c.name << ", page " << number << ": " << fault;
        }
    }
}

TEST_F(LongNames, AnOpponentTooLongForItsCellKeepsItsNumberInBrackets)
{
    view.m_printGameResults = true;
    const Surface s = draw(&CLaneCardPrint::PrintGameResults1PerPage, 1);
    // Kept in a variable so that the iterators of the searches below all belong to the same list
    // and stay valid.
    const std::vector<Surface::Text> texts = s.texts();
    // Team 1 meets team 4, whose name has no blank to break at, and team 6.
    const std::string mark = std::string(1, plat::kEllipsis) + "   (4)";
    // Looks in the opponent column for a text that ends in the ellipsis and the bracketed number.
    // It has to be longer than that ending, so that a piece of the name is left in front.
    const auto opponent = std::find_if(texts.begin(), texts.end(), [&](const Surface::Text& t) {
        return t.rect.left == dev(1.2) && t.text.size() > mark.size() &&
               t.text.compare(t.text.size() - mark.size(), mark.size(), mark) == 0;
    });
    ASSERT_NE(opponent, texts.end()) << "cut visibly before its number";
    // What stands before the ellipsis must be the beginning of the name of team 4, at index 3;
    // rfind with position 0 tests just that.
    EXPECT_EQ(kLongNames[3].rfind(opponent->text.substr(0, opponent->text.size() - mark.size()), 0), 0u);
    // A name cut short is set in 6 pt, and its last piece must still end within the cell, whose
    // right edge is at 3.0.
    EXPECT_EQ(opponent->font.height, s.fontHeight(6));
    const plat::TextSegment& shown = opponent->layout.segments.back();
    EXPECT_LE(shown.x + shown.width, dev(3.0));
    // A name that fits is one text, as before.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const Surface::Text& t) {
        return t.text == "Team 6   (6)" && t.rect.left == dev(1.2);
    }));
}
