// Lane cards one, two and four to a page: what each page of a print run
// shows, that a preview shows the same page whichever way it gets there, the
// card's layout on the page, and the schedule files they are read from.
#include "event/viewdata.h"
#include "printing/lanecardprint.h"
#include "printing/printcontext.h"
#include "printing/printerdefaults.h"
#include "printing/printlayout.h"

#include "support/fixtures.h"
#include "support/recordingsurface.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <optional>
#include <random>
#include <regex>

namespace {

using Surface = testsupport::RecordingSurface;
using Layouter = void (CLaneCardPrint::*)(const PrintContext&, CPrintLayout&, int);

int dev(double inches)
{
    return static_cast<int>(inches * 600);
}

// A schedule file: variants of (teams, lanes, heats of games).
struct Variant {
    // Written out as the variant's team count only; nothing here checks it against the games in
    // heats.
    int teams;
    int lanes;
    // Heat and lane numbers are not stored: they follow from the position in the vectors, counted
    // from 1.
    std::vector<std::vector<std::pair<int, int>>> heats; // per heat: starter, opponent on lanes 1, 2, ...
};

// Builds the schedule as text, one ART element per variant. The lane count comes from the variant
// and the BAHN elements from the pairs actually held, so a test can make a heat longer or shorter
// than the count it declares. For the second heat of numberedSchedule(8, 2, 2), the first lane
// becomes BAHN="1" ANSPIELER="201" GEGNER="202".
std::string scheduleXml(const std::vector<Variant>& variants)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<SPIELPLAN>\n";
    for (const Variant& v : variants) {
        xml += "<ART MANNSCHAFTEN=\"" + std::to_string(v.teams) + "\" BAHNEN=\"" + std::to_string(v.lanes) + "\">\n";
        for (size_t h = 0; h < v.heats.size(); ++h) {
            xml += "<DURCHGANG DURCHGANG=\"" + std::to_string(h + 1) + "\">\n";
            for (size_t l = 0; l < v.heats[h].size(); ++l)
                xml += "<BAHN BAHN=\"" + std::to_string(l + 1) + "\" ANSPIELER=\"" +
                       std::to_string(v.heats[h][l].first) + "\" GEGNER=\"" + std::to_string(v.heats[h][l].second) +
                       "\"/>\n";
            xml += "</DURCHGANG>\n";
        }
        xml += "</ART>\n";
    }
    return xml + "</SPIELPLAN>\n";
}

// A schedule of `heats` heats on `lanes` lanes; lane L of heat h is played by
// teams 100h + 2L - 1 and 100h + 2L (start numbers that tell the game).
Variant numberedSchedule(int teams, int lanes, int heats)
{
    // The team count only labels the variant and has no influence on the pairs, so callers pass
    // whatever number of rows their list has.
    Variant v{teams, lanes, {}};
    for (int h = 1; h <= heats; ++h) {
        v.heats.emplace_back();
        // Heat 2, lane 3 gives 205 and 206. The numbers stay unique across heats up to 50 lanes;
        // from lane 51 on they would run into those of the next heat.
        for (int l = 1; l <= lanes; ++l)
            v.heats.back().emplace_back(100 * h + 2 * l - 1, 100 * h + 2 * l);
    }
    return v;
}

// Fixture around one event and one card printer. The usual order in a test is to fill the list,
// pick heats and density with choose, start a print run or a preview, and then draw single pages
// and read back the recorded texts and lines. The rows and the choice come before the start,
// because PrepareRun works out the lanes per heat and the game list from them.
class LaneCards : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        copyShippedResources();
        // The orientation is reached through a global function and could still hold another test's
        // value, so every test here sets it first.
        PrinterDefaults().SetOrientation(1);
        view.m_languageName = "deutsch";
        view.m_Veranstaltungsart = "Herbstturnier";
        view.m_Datum = "12.10.2026";
        view.m_printLaneCards = true;
        // The columns must exist before rows are filled. The helpers below put the start number in
        // column 1 and the name in column 2; column 3 stays blank.
        for (int c = 0; c < 4; ++c)
            view.m_list.InsertColumn(c, "");
    }

    // Fills the list so that row i holds start number i + 1 and the name "Team i + 1"; a name on a
    // card therefore tells which row it came from. The old rows go first, so a test may call it
    // again with another count.
    void setTeams(int n)
    {
        view.m_list.DeleteAllItems();
        for (int i = 0; i < n; ++i) {
            const int row = view.m_list.InsertItem(i, std::to_string(i + 1));
            view.m_list.SetItemText(row, 1, std::to_string(i + 1));
            view.m_list.SetItemText(row, 2, "Team " + std::to_string(i + 1));
        }
        // The event keeps its row count apart from the list, so it has to be set along with the
        // rows. setScheduleTeams leaves it as it is.
        view.m_rowCount = n;
    }
    // The rows hold the schedule's start numbers: 100h + 1 ... 100h + 2 lanes.
    void setScheduleTeams(int heats, int lanes)
    {
        view.m_list.DeleteAllItems();
        int row = 0;
        for (int h = 1; h <= heats; ++h)
            for (int t = 1; t <= 2 * lanes; ++t) {
                // InsertItem returns the index of the new row, and adding 1 makes row the place
                // for the next one. That is why the two texts go to row - 1: the first insert
                // returns 0, row becomes 1 and the texts land in row 0.
                row = view.m_list.InsertItem(row, "") + 1;
                view.m_list.SetItemText(row - 1, 1, std::to_string(100 * h + t));
                view.m_list.SetItemText(row - 1, 2, "Team " + std::to_string(100 * h + t));
            }
    }
    // Writes the variants to a file and points the event at it. Folder and file name must match
    // the mode and name set below. The name stays the same whatever the variants hold, so each
    // call replaces the schedule written before.
    void useSchedule(const std::vector<Variant>& variants)
    {
        writeFile("Spielplan/besondererSpielplan/8-4-4-0.xml", scheduleXml(variants));
        view.m_modeSpecialSchedule = true;
        view.m_specialScheduleMode = "besondererSpielplan";
        view.m_specialScheduleName = "8-4-4-0";
    }
    // Sets the heat range as the text of its two fields and turns on exactly one density flag for
    // 1, 2 or 4. The finals in pairs pass empty texts, as they have no heats to choose from. A
    // test that changes the choice midway starts the run again before it draws.
    void choose(const char* von, const char* bis, int perPage)
    {
        print.m_state.m_cbVon = von;
        print.m_state.m_cbBis = bis;
        print.m_state.m_chk1PerPage = perPage == 1;
        print.m_state.m_chk2PerPage = perPage == 2;
        print.m_state.m_chk4PerPage = perPage == 4;
    }

    // Page `number` laid out by `layouter` on a surface of its own.
    Surface draw(Layouter layouter, int number)
    {
        // Each page gets a fresh surface, so the recorded texts and lines belong to that page
        // alone. The printer object is shared by all draws of a test, though, and whatever it
        // remembers from one page is still there for the next; the preview tests depend on that.
        Surface surface;
        {
            // The layout points at the surface, so the inner block ends its life before the
            // surface is returned.
            CPrintLayout page(0, 0, surface.pageWidth(), surface.pageHeight(), &surface);
            (print.*layouter)(PrintContext(view), page, number);
        }
        return surface;
    }
    // Starts a real print run. The ASSERT leaves only this helper when it fails: the test is
    // marked as failed but goes on.
    void startPrint()
    {
        view.m_printing = true;
        ASSERT_TRUE(print.PrepareRun(nullptr));
    }
    // Starts a preview. The stepping is reset before PrepareRun because the same printer object
    // may just have finished a print run, as in the random sequence test.
    void startPreview()
    {
        view.m_printing = false;
        print.ResetStepping();
        ASSERT_TRUE(print.PrepareRun(nullptr));
    }

    // What the cards of a page show, top to bottom: "heat/lane starter-opponent"
    // (heat 0 on cards without a heat line), from the heat and lane lines and
    // the starting team's signature line, which names the opponent.
    static std::vector<std::string> cards(const Surface& surface)
    {
        // The texts are walked in drawing order, and heat, lane and starter are carried along
        // until the signature line completes a card. "Durchgang:  1", "Bahn:  1", "Team 1" and
        // "Unterschrift Team 4  " together give "1/1 1-4".
        std::vector<std::string> out;
        int heat = 0;
        std::string lane, a;
        const std::regex heatLine("Durchgang:  (\\d+)");
        const std::regex laneLine("Bahn:  (\\d+)");
        // regex_match needs the whole text to fit, so blanks at the end count. Team B's name ends
        // in two blanks and cannot pass for the starter, and only the signature line with two
        // blanks closes a card.
        const std::regex nameA("Team (\\d+)");
        const std::regex signA("Unterschrift Team (\\d+)  ");
        std::smatch m;
        bool afterLane = false;
        for (const Surface::Text& t : surface.texts()) {
            if (std::regex_match(t.text, m, heatLine)) {
                heat = std::stoi(m[1]);
            } else if (std::regex_match(t.text, m, laneLine)) {
                lane = m[1];
                afterLane = true;
                // Emptying the starter at each new lane keeps the name of the card before from
                // slipping in. A card whose starter has no name then reads like "3/3 -306".
                a.clear();
            } else if (afterLane && a.empty() && std::regex_match(t.text, m, nameA)) {
                // Only the first plain team name after the lane line is taken as the starter.
                a = m[1];
            } else if (std::regex_match(t.text, m, signA)) {
                out.push_back(std::to_string(heat) + "/" + lane + " " + a + "-" + std::string(m[1]));
                // Back to 0, so that a following card without a heat line does not inherit this
                // card's heat. The finals in pairs read "0/2 3-4" for that reason.
                heat = 0;
                afterLane = false;
            }
        }
        return out;
    }
    // Keeps the part of each card before the blank, so "1/3 5-2" becomes "1/3"; for tests where
    // the pairing does not matter.
    static std::vector<std::string> lanes(const Surface& surface)
    {
        std::vector<std::string> out;
        for (const std::string& card : cards(surface))
            out.push_back(card.substr(0, card.find(' ')));
        return out;
    }
    // Takes row before column, like the layout calls, while QPoint wants x first, so the two are
    // swapped here. The last argument is the pen width the cards use for their rules.
    static bool hasLine(const Surface& surface, double row1, double col1, double row2, double col2)
    {
        return surface.hasSolidLine(QPoint(dev(col1), dev(row1)), QPoint(dev(col2), dev(row2)), 3);
    }
    // Finds the cut lines: horizontal two-point lines from the left edge to 7.8 inches. Table and
    // signature rules are shorter and drop out. The rows come in the order they were drawn, not
    // sorted.
    static std::vector<int> fullWidthRules(const Surface& surface)
    {
        std::vector<int> rows;
        for (const Surface::Line& l : surface.lines())
            if (l.points.size() == 2 && l.points[0].x() == 0 && l.points[1].x() == dev(7.8) &&
                l.points[0].y() == l.points[1].y())
                rows.push_back(l.points[0].y());
        return rows;
    }

    // Must stay declared before print, which is constructed from it; members are initialised in
    // the order of their declaration.
    CGleitorViewData view;
    CLaneCardPrint print{view};
};

// ----------------------------------------------------------- the card itself

TEST_F(LaneCards, TheOnePerPageCardStandsWhereTheRefereesExpectIt)
{
    setTeams(4);
    choose("1", "3", 1);
    startPrint();
    const Surface s = draw(&CLaneCardPrint::PrintLaneCards1PerPage, 1);
    const std::vector<Surface::Text> texts = s.texts();
    ASSERT_GE(texts.size(), 2u);
    // Texts are recorded in drawing order, so the index also pins down that the event's title is
    // drawn first.
    EXPECT_EQ(texts[0].text, "Herbstturnier");
    EXPECT_EQ(texts[0].rect.top, dev(3.1));
    EXPECT_TRUE(texts[0].format & plat::DT_CENTER);
    EXPECT_EQ(texts[0].font.height, s.fontHeight(15));
    EXPECT_EQ(texts[1].rect.top, dev(3.3));

    // The end tables: rows, the sum cell, the columns; every rule pen 3, solid.
    for (const double row : {4.7, 5.1, 5.5, 5.9, 6.3})
        EXPECT_TRUE(hasLine(s, row, 0.0, row, 3.4)) << row;
    // The sum cell hangs one row of 0.4 below the table. This rule closes it at the bottom, and
    // the columns at 2.7 and 3.4 run down to 6.7 to form its sides.
    EXPECT_TRUE(hasLine(s, 6.7, 2.7, 6.7, 3.4));
    for (const double column : {0.0, 0.3, 0.7, 1.1, 1.5, 1.9, 2.3})
        EXPECT_TRUE(hasLine(s, 4.7, column, 6.3, column)) << column;
    for (const double column : {2.7, 3.4})
        EXPECT_TRUE(hasLine(s, 4.7, column, 6.7, column)) << column;
    for (const double column : {4.4, 4.7, 5.1, 5.5, 5.9, 6.3, 6.7})
        EXPECT_TRUE(hasLine(s, 4.7, column, 6.3, column)) << column;
    EXPECT_TRUE(hasLine(s, 7.4, 2.4, 7.4, 5.4)) << "the lane referee's line";
    for (const Surface::Line& l : s.lines())
        EXPECT_EQ(l.pen.width, 3);

    // Heat 1, lane 1: teams 1 and 4. Team B's lines end two blanks short,
    // and each signature names the other team.
    EXPECT_EQ(cards(s), (std::vector<std::string>{"1/1 1-4"}));
    std::optional<Surface::Text> numberB(s.findText("Gegner Startnummer:  4  "));
    ASSERT_TRUE(numberB);
    EXPECT_TRUE(numberB->format & plat::DT_RIGHT);
    std::optional<Surface::Text> nameB(s.findText("Team 4  "));
    ASSERT_TRUE(nameB);
    // The names stand 0.3 above the top rule of the end tables at 4.7.
    EXPECT_EQ(nameB->rect.top, dev(4.4));
    EXPECT_TRUE(s.findText("Unterschrift Team 1").has_value());
    std::optional<Surface::Text> heatLine(s.findText("Durchgang:  1"));
    ASSERT_TRUE(heatLine);
    EXPECT_EQ(heatLine->rect.top, dev(3.7));
}

// The layout's print calls take printf formats, and the "% E" inside this name is a valid
// conversion there. The name must therefore reach them as an argument and never as part of the
// format, both on its own line and inside the signature line built from it.
TEST_F(LaneCards, ATextWithAPercentSignIsPrintedAsItStands)
{
    setTeams(2);
    view.m_list.SetItemText(0, 2, "100% Eis");
    choose("1", "1", 1);
    startPrint();
    const Surface s = draw(&CLaneCardPrint::PrintLaneCards1PerPage, 1);
    EXPECT_TRUE(s.findText("100% Eis").has_value());
    EXPECT_TRUE(s.findText("Unterschrift 100% Eis").has_value());
}

// ------------------------------------------------ computed round robin

TEST_F(LaneCards, OnePerPagePrintsEveryLaneOfTheChosenHeatsInTurn)
{
    // Ten teams make five lanes a heat. With heats 2 and 3 chosen, pages 1 to 5 show heat 2 and
    // pages 6 to 10 heat 3: page 5 is "2/5" and page 6 is "3/1".
    setTeams(10);
    choose("2", "3", 1);
    startPrint();
    for (int p = 1; p <= 10; ++p) {
        const std::string expected = std::to_string(p <= 5 ? 2 : 3) + "/" + std::to_string((p - 1) % 5 + 1);
        EXPECT_EQ(lanes(draw(&CLaneCardPrint::PrintLaneCards1PerPage, p)), (std::vector<std::string>{expected}))
            << "page " << p;
    }
}

// With five lanes a heat, page p shows heat (p - 1) / 5 + 1 and lane (p - 1) % 5 + 1, so page 10
// is "2/5" and page 11 is "3/1". The calls step forward and back, repaint, jump ahead and cross
// back over a heat boundary, and the card must depend on the page number only.
TEST_F(LaneCards, APreviewShowsThePageItIsOnWhicheverWayItCame)
{
    setTeams(10);
    choose("1", "3", 1);
    startPreview();
    const auto lane = [&](int p) { return lanes(draw(&CLaneCardPrint::PrintLaneCards1PerPage, p)); };
    using V = std::vector<std::string>;
    EXPECT_EQ(lane(1), V{"1/1"});
    EXPECT_EQ(lane(2), V{"1/2"});
    EXPECT_EQ(lane(1), V{"1/1"});
    EXPECT_EQ(lane(2), V{"1/2"});
    EXPECT_EQ(lane(2), V{"1/2"}) << "drawn again";
    EXPECT_EQ(lane(11), V{"3/1"}) << "a jump";
    EXPECT_EQ(lane(10), V{"2/5"}) << "back into the heat before, with its pairing";
}

TEST_F(LaneCards, WithFewerThanTwoTeamsThereIsNoLaneAndNoCard)
{
    // One team: no lane in a heat; nothing may count heats out in lanes.
    setTeams(1);
    choose("1", "1", 1);
    startPrint();
    // One team leaves no pair, yet startPrint still expects PrepareRun to succeed. The layouters
    // then meet a lane count of 0, and dividing a page number by it must not happen.
    EXPECT_EQ(print.LanesPerHeat, 0);
    EXPECT_TRUE(draw(&CLaneCardPrint::PrintLaneCards1PerPage, 1).ops().empty());
    EXPECT_TRUE(draw(&CLaneCardPrint::PrintLaneCards1PerPage, 3).ops().empty());
    EXPECT_TRUE(draw(&CLaneCardPrint::PrintLaneCards2PerPage, 1).ops().empty());
}

// Six teams make three lanes a heat. Page p holds cards 2p - 1 and 2p of the whole run, so page 2
// gets cards 3 and 4: the last lane of heat 1 above and the first lane of heat 2 below.
TEST_F(LaneCards, TwoPerPageRunOnIntoTheNextHeatAndEndWithTheLastHeatChosen)
{
    setTeams(6);
    choose("1", "6", 2);
    print.m_chkCutLine = true;
    startPrint();
    using V = std::vector<std::string>;
    const Surface page2 = draw(&CLaneCardPrint::PrintLaneCards2PerPage, 2);
    EXPECT_EQ(lanes(draw(&CLaneCardPrint::PrintLaneCards2PerPage, 1)), (V{"1/1", "1/2"}));
    EXPECT_EQ(lanes(page2), (V{"1/3", "2/1"}));
    EXPECT_EQ(lanes(draw(&CLaneCardPrint::PrintLaneCards2PerPage, 3)), (V{"2/2", "2/3"}));
    std::optional<Surface::Text> upperHeat(page2.findText("Durchgang:  1"));
    ASSERT_TRUE(upperHeat);
    EXPECT_EQ(upperHeat->rect.top, dev(0.7));
    std::optional<Surface::Text> lowerHeat(page2.findText("Durchgang:  2"));
    ASSERT_TRUE(lowerHeat);
    // The lower card is the upper one moved down by 5.9 inches: the heat line goes from 0.7 to 6.6
    // and the referee's rule from 4.3 to 10.2.
    EXPECT_EQ(lowerHeat->rect.top, dev(6.6));
    EXPECT_TRUE(hasLine(page2, 4.3, 2.4, 4.3, 5.4)) << "the upper referee line";
    EXPECT_TRUE(hasLine(page2, 10.2, 2.4, 10.2, 5.4));

    // Cut lines: at 5.7 and 0.9 below the lower referee's text.
    std::vector<int> rules = fullWidthRules(page2);
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0], dev(5.7));
    // The lower referee's text is the last one drawn on the page, which is why back() finds it.
    const Surface::Text referee = page2.texts().back();
    ASSERT_EQ(referee.text, "Bahnrichter ");
    EXPECT_EQ(referee.rect.top, dev(10.3));
    // The position is a sum of parts that are each cut to whole units, so a difference of up to 2
    // units is allowed.
    EXPECT_NEAR(rules[1], dev(10.3) + page2.fontHeight(13) + dev(0.9), 2);

    // No new start is needed here: the layouter looks at the cut line option each time it draws a
    // page.
    print.m_chkCutLine = false;
    EXPECT_TRUE(fullWidthRules(draw(&CLaneCardPrint::PrintLaneCards2PerPage, 2)).empty());

    // "bis" 1: the lower half of page 2 stays empty, cut line and all.
    print.m_chkCutLine = true;
    // With heat 1 as the last heat there are only three cards. The fourth would belong to heat 2,
    // so page 2 keeps its upper card and that card's own cut line.
    choose("1", "1", 2);
    startPrint();
    const Surface last = draw(&CLaneCardPrint::PrintLaneCards2PerPage, 2);
    EXPECT_EQ(lanes(last), (V{"1/3"}));
    EXPECT_EQ(fullWidthRules(last), (std::vector<int>{dev(5.7)}));
}

// Ten teams play five games in the one chosen heat. The first four entries of GameList fill page
// 1, and page 2 is left with the fifth.
TEST_F(LaneCards, FourPerPageTakeTheGameListFourAtATime)
{
    setTeams(10);
    choose("1", "1", 4);
    print.m_chkCutLine = true;
    startPrint();
    EXPECT_EQ(print.GameList.size(), 5u);
    using V = std::vector<std::string>;
    EXPECT_EQ(lanes(draw(&CLaneCardPrint::PrintLaneCards4PerPage, 1)), (V{"1/1", "1/2", "1/3", "1/4"}));
    const Surface page2 = draw(&CLaneCardPrint::PrintLaneCards4PerPage, 2);
    EXPECT_EQ(lanes(page2), V{"1/5"});
    EXPECT_EQ(page2.texts().front().rect.top, 0) << "alone at the top";

    // Each card: its cut line 0.05 below the row after team B's signature,
    // the next card 0.1 below it.
    const Surface page1 = draw(&CLaneCardPrint::PrintLaneCards4PerPage, 1);
    const std::vector<int> rules = fullWidthRules(page1);
    ASSERT_EQ(rules.size(), 4u);
    std::vector<int> tops;
    for (const Surface::Text& t : page1.texts())
        if (t.text == "Herbstturnier")
            tops.push_back(t.rect.top);
    ASSERT_EQ(tops.size(), 4u);
    // Cut line and next title are 0.05 and 0.1 below the same row, so they lie 0.05, or 30 units,
    // apart. The fourth rule has no card after it and is not compared.
    for (size_t i = 0; i + 1 < tops.size(); ++i)
        EXPECT_NEAR(tops[i + 1] - rules[i], dev(0.05), 1);
}

// An entry of GameList reads heat;lane;starter;opponent, and two zeros for the teams mean that
// there is no game. The entry is replaced after startPrint because PrepareRun fills the list. The
// empty slot draws nothing, but the gap between cards is still added, so lane 2 starts at 0.1 and
// not at 0.
TEST_F(LaneCards, AnEmptyFirstSlotLetsTheNextCardStartAtOneTenth)
{
    setTeams(10);
    choose("1", "1", 4);
    startPrint();
    print.GameList[0] = "1;1;0;0";
    const Surface s = draw(&CLaneCardPrint::PrintLaneCards4PerPage, 1);
    EXPECT_EQ(lanes(s), (std::vector<std::string>{"1/2", "1/3", "1/4"}));
    EXPECT_EQ(s.texts().front().rect.top, dev(0.1));
}

TEST_F(LaneCards, AnEmptyFirstNameOrAnotherPrintoutLeavesTheCardsOut)
{
    setTeams(8);
    choose("1", "1", 1);
    startPrint();
    // The name is emptied after the run was prepared, so this check has to take place when a page
    // is drawn.
    view.m_list.SetItemText(0, 2, "");
    for (Layouter layouter : {&CLaneCardPrint::PrintLaneCards1PerPage, &CLaneCardPrint::PrintLaneCards4PerPage,
                              &CLaneCardPrint::PrintFinalLaneCards1PerPage})
        EXPECT_TRUE(draw(layouter, 1).ops().empty());
    // The name is put back so that the second half depends on the choice of printout alone.
    view.m_list.SetItemText(0, 2, "Team 1");
    view.m_printLaneCards = false;
    view.m_printTeamStripes = true;
    const Surface stripes = draw(&CLaneCardPrint::PrintLaneCards1PerPage, 1);
    EXPECT_TRUE(cards(stripes).empty());
    EXPECT_FALSE(stripes.ops().empty()) << "the page goes to the team stripes";
}

// ------------------------------------------------------ final in pairs

TEST_F(LaneCards, TheFinalPrintsOneCardAPairAndNoneForAnOddLastRow)
{
    // Rows are paired in list order without any heats: page p shows rows 2p - 1 and 2p. Five rows
    // give two cards, and page 3 would need a sixth row.
    view.m_modeFinals = true;
    setTeams(5);
    choose("", "", 1);
    startPrint();
    using V = std::vector<std::string>;
    EXPECT_EQ(cards(draw(&CLaneCardPrint::PrintFinalLaneCards1PerPage, 2)), V{"0/2 3-4"});
    EXPECT_TRUE(draw(&CLaneCardPrint::PrintFinalLaneCards1PerPage, 3).ops().empty()) << "row 4 plays no game";
    EXPECT_EQ(lanes(draw(&CLaneCardPrint::PrintFinalLaneCards2PerPage, 1)), (V{"0/1", "0/2"}));
    const Surface last = draw(&CLaneCardPrint::PrintFinalLaneCards2PerPage, 2);
    EXPECT_TRUE(last.ops().empty());
    const Surface four = draw(&CLaneCardPrint::PrintFinalLaneCards4PerPage, 1);
    EXPECT_EQ(lanes(four), (V{"0/1", "0/2"}));

    // With six rows the third pair exists too. The preview goes up to page 3 and back to 2 to show
    // that stepping back finds the right pair.
    setTeams(6);
    startPreview();
    for (const int p : {1, 2, 3, 2}) {
        const Surface s = draw(&CLaneCardPrint::PrintFinalLaneCards1PerPage, p);
        EXPECT_EQ(cards(s), V{"0/" + std::to_string(p) + " " + std::to_string(2 * p - 1) + "-" + std::to_string(2 * p)});
        // The one-per-page card with heats has its heat line at 3.7, so nothing may start between
        // 3.3 and 3.8 here. The bounds are exclusive because the card's second text line starts
        // exactly at 3.3.
        for (const Surface::Text& t : s.texts())
            EXPECT_FALSE(t.rect.top > dev(3.3) && t.rect.top < dev(3.8)) << "no heat line: " << t.text;
    }
}

TEST_F(LaneCards, TheFinalFourToAPageFillsItsPagesByLanes)
{
    view.m_modeFinals = true;
    setTeams(8);
    choose("", "", 4);
    startPrint();
    using V = std::vector<std::string>;
    EXPECT_EQ(lanes(draw(&CLaneCardPrint::PrintFinalLaneCards4PerPage, 1)), (V{"0/1", "0/2", "0/3", "0/4"}));
    // The rows change without a new start, so the pairs are counted when the page is drawn: twelve
    // rows make six cards, and page 2 gets cards 5 and 6.
    setTeams(12);
    EXPECT_EQ(lanes(draw(&CLaneCardPrint::PrintFinalLaneCards4PerPage, 2)), (V{"0/5", "0/6"}));
}

// ------------------------------------------- preview and print agree

// Every kind and density: a preview that moves at random (steps, jumps,
// repaints) shows on each page what the print run puts there.
TEST_F(LaneCards, RandomPreviewSequencesMatchThePrintRunPageByPage)
{
    struct Case {
        const char* name;
        Layouter layouter;
        int perPage;
        bool finals;
        bool schedule;
        // How many pages the print run fills; the preview is kept within this range.
        int pages;
    };
    // The page counts follow from the number of cards. Six teams give 3 lanes in 5 heats, or 15
    // cards: 15, 8 or 4 pages. Seven finalists give 3 pairs: 3, 2 or 1. The schedule gives 4 lanes
    // in 3 heats, or 12 cards: 12, 6 or 3. Changing the teams or heats below means working these
    // out again.
    const Case cases[] = {
        {"computed 1", &CLaneCardPrint::PrintLaneCards1PerPage, 1, false, false, 15},
        {"computed 2", &CLaneCardPrint::PrintLaneCards2PerPage, 2, false, false, 8},
        {"computed 4", &CLaneCardPrint::PrintLaneCards4PerPage, 4, false, false, 4},
        {"final 1", &CLaneCardPrint::PrintFinalLaneCards1PerPage, 1, true, false, 3},
        {"final 2", &CLaneCardPrint::PrintFinalLaneCards2PerPage, 2, true, false, 2},
        {"final 4", &CLaneCardPrint::PrintFinalLaneCards4PerPage, 4, true, false, 1},
        {"schedule 1", &CLaneCardPrint::PrintScheduleLaneCards1PerPage, 1, false, true, 12},
        {"schedule 2", &CLaneCardPrint::PrintScheduleLaneCards2PerPage, 2, false, true, 6},
        {"schedule 4", &CLaneCardPrint::PrintScheduleLaneCards4PerPage, 4, false, true, 3},
    };
    // The fixed seed repeats the same moves on every run, so a failure can be reproduced.
    std::mt19937 random(25);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one event, so both mode flags are set for every case and nothing is left
        // over from the one before.
        view.m_modeFinals = c.finals;
        view.m_modeSpecialSchedule = false;
        if (c.schedule) {
            // The rows cover three heats of four lanes while the schedule has four heats. The
            // range ends at heat 3, so the fourth must not appear on any page.
            setScheduleTeams(3, 4);
            // The rows stand for the schedule's teams; the variant is for their count.
            useSchedule({numberedSchedule(view.m_list.GetItemCount(), 4, 4)});
            view.m_scheduleLaneCount = 4;
            view.m_scheduleHeatCount = 4;
        } else {
            setTeams(c.finals ? 7 : 6);
        }
        choose(c.finals ? "" : "1", c.finals ? "" : (c.schedule ? "3" : "5"), c.perPage);
        startPrint();
        std::vector<std::vector<std::string>> printed;
        for (int p = 1; p <= c.pages; ++p)
            printed.push_back(cards(draw(c.layouter, p)));
        // Without this, a layouter that draws nothing at all would pass, because empty pages match
        // empty pages.
        EXPECT_FALSE(printed.front().empty());

        startPreview();
        int page = 1;
        for (int step = 0; step < 60; ++step) {
            // The page is clamped after each move, so a step past either end repaints the first or
            // last page; with a single page every draw is page 1.
            const int move = static_cast<int>(random() % 5);
            if (move == 0)
                page = page + 1;
            else if (move == 1)
                page = page - 1;
            else if (move == 2)
                page = 1 + static_cast<int>(random() % c.pages);
            // 3: the same page again; 4: two pages side by side
            page = std::clamp(page, 1, c.pages);
            EXPECT_EQ(cards(draw(c.layouter, page)), printed[page - 1]) << "page " << page;
            // Drawing the neighbour does not change page. The next move therefore starts from a
            // page that is not the one drawn last, which a simple count of steps would get wrong.
            if (move == 4 && page < c.pages) {
                EXPECT_EQ(cards(draw(c.layouter, page + 1)), printed[page]) << "page " << page + 1;
            }
        }
    }
}

// ---------------------------------------------------------- XML schedules

TEST_F(LaneCards, TheRangeLoaderTakesEveryGameOfTheChosenHeats)
{
    // The range is written straight into the state and the loader called by itself, without
    // PrepareRun, so only the reading of the file is tested.
    setScheduleTeams(1, 3);
    useSchedule({numberedSchedule(6, 3, 4)});
    print.m_state.m_cbVon = "2";
    print.m_state.m_cbBis = "3";
    print.LoadScheduleXmlForPrint();
    // Counts the heats the schedule has, not the two that were chosen.
    EXPECT_EQ(print.m_nScheduleHeatCount, 4);
    const std::vector<std::string> expected = {"2;1;201;202", "2;2;203;204", "2;3;205;206",
                                               "3;1;301;302", "3;2;303;304", "3;3;305;306"};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(print.m_GameStrings[i], expected[i]);
    // The row after the last chosen game stays empty; heat 4 is left out.
    EXPECT_EQ(print.m_GameStrings[6], "");
}

TEST_F(LaneCards, TheHeatLoaderTakesEveryVariantForTheListedOrTypedCount)
{
    // The list has eight teams and the typed count is 10, so each of the two variants fits one of
    // them and both are loaded.
    setTeams(8);
    useSchedule({numberedSchedule(8, 2, 2), numberedSchedule(10, 3, 2)});
    print.m_state.m_cbTeamCount = "10";
    print.HeatCounter() = 2;
    print.LoadScheduleXml();
    // Heat 2 of both variants in a row, as a flat list of starter and opponent: four numbers from
    // the two lanes of the first, then six from the three lanes of the second.
    const int expected[] = {201, 202, 203, 204, 201, 202, 203, 204, 205, 206};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(print.m_PairingTable[i], expected[i]) << i;
    EXPECT_EQ(print.m_GameStrings[0], "2;1;201;202");
    EXPECT_EQ(print.m_GameStrings[4], "2;1;201;202") << "the second variant follows";
    // Two heats from each variant, added up.
    EXPECT_EQ(print.m_nScheduleHeatCount, 4);

    // Blank stripes: only the typed count's variant.
    view.m_printBlankTeamStripes = true;
    print.m_state.m_cbTeamCount = "8";
    print.LoadScheduleXml();
    EXPECT_EQ(print.m_nScheduleLanes, 2);
    // The load before left 201 in this place, so the 0 also shows that the old pairs are cleared.
    EXPECT_EQ(print.m_PairingTable[4], 0) << "no game of the other variant";
}

TEST_F(LaneCards, AScheduleBeyondTheTablesIsReadAsFarAsTheyReach)
{
    // 24 lanes and 600 games in a heat: the pairing holds 127 games, the game
    // table 512 rows; what lies beyond is left out, and lane 24 has its row.
    Variant big = numberedSchedule(48, 24, 1);
    // Lanes 25 to 600 all get the pair 1 and 2, which tells filler from the real games of the
    // first 24 lanes.
    for (int l = 25; l <= 600; ++l)
        big.heats[0].emplace_back(1, 2);
    setScheduleTeams(1, 24);
    useSchedule({big});
    view.m_scheduleLaneCount = 24;
    view.m_scheduleHeatCount = 1;
    choose("1", "1", 1);
    startPrint();
    print.HeatCounter() = 1;
    print.LoadScheduleXml();
    // Lane L stands at 2(L - 1) and the place after it, so lane 24 is at 46 and 47. The 127th and
    // last game that fits ends at 253.
    EXPECT_EQ(print.m_PairingTable[46], 147);
    EXPECT_EQ(print.m_PairingTable[47], 148);
    EXPECT_EQ(print.m_PairingTable[253], 2);
    print.LoadScheduleXmlForPrint();
    EXPECT_EQ(print.m_GameStrings[511], "1;512;1;2");

    EXPECT_EQ(cards(draw(&CLaneCardPrint::PrintScheduleLaneCards1PerPage, 24)),
              (std::vector<std::string>{"1/24 147-148"}));
}

TEST_F(LaneCards, ScheduleCardsOnePerPageStepThroughHeatsByTheirLanes)
{
    // From heat 2 on with four lanes, page p shows heat 2 + (p - 1) / 4 and lane (p - 1) % 4 + 1;
    // page 9 is therefore heat 4, lane 1. The pages left out between the drawn ones must make no
    // difference.
    setScheduleTeams(4, 4);
    useSchedule({numberedSchedule(view.m_list.GetItemCount(), 4, 4)});
    view.m_scheduleLaneCount = 4;
    view.m_scheduleHeatCount = 4;
    choose("2", "4", 1);
    startPrint();
    const std::pair<int, const char*> pages[] = {{1, "2/1 201-202"}, {4, "2/4 207-208"}, {5, "3/1 301-302"},
                                                 {6, "3/2 303-304"}, {9, "4/1 401-402"}};
    for (const auto& [p, card] : pages)
        EXPECT_EQ(cards(draw(&CLaneCardPrint::PrintScheduleLaneCards1PerPage, p)), (std::vector<std::string>{card}))
            << "page " << p;
}

// Page p takes rows 2p - 2 and 2p - 1 of the game table. With seven games, page 4 gets row 6 and
// an empty row 7. Page 3 is drawn after page 4, so the preview also has to step back.
TEST_F(LaneCards, ScheduleCardsTwoPerPageTakeTheGameTableInPairs)
{
    setScheduleTeams(2, 4);
    Variant v = numberedSchedule(view.m_list.GetItemCount(), 4, 2);
    v.heats[1].pop_back(); // 7 games
    useSchedule({v});
    view.m_scheduleLaneCount = 4;
    view.m_scheduleHeatCount = 2;
    choose("1", "2", 2);
    startPreview();
    using V = std::vector<std::string>;
    const auto page = [&](int p) { return lanes(draw(&CLaneCardPrint::PrintScheduleLaneCards2PerPage, p)); };
    EXPECT_EQ(page(1), (V{"1/1", "1/2"}));
    EXPECT_EQ(page(2), (V{"1/3", "1/4"}));
    EXPECT_EQ(page(4), (V{"2/3"})) << "row 6 and an empty half";
    EXPECT_EQ(page(3), (V{"2/1", "2/2"}));

    const Surface s = draw(&CLaneCardPrint::PrintScheduleLaneCards2PerPage, 1);
    EXPECT_EQ(s.texts().front().rect.top, dev(0.1));
    EXPECT_TRUE(hasLine(s, 4.4, 2.4, 4.4, 5.4)) << "the upper lane judge's rule";
    // Both cards print the title, and the loop keeps the last match, which is the lower card's.
    int lowerTop = 0;
    for (const Surface::Text& t : s.texts())
        if (t.text == "Herbstturnier")
            lowerTop = t.rect.top;
    EXPECT_EQ(lowerTop, dev(6.0));
}

// Page 3 takes rows 8 to 11 of the game table. The test changes some of these rows after the
// start, as the layouter reads them anew for each page.
TEST_F(LaneCards, ScheduleCardsFourPerPageCloseUpAndNameOnlyTeamsFound)
{
    setScheduleTeams(3, 4);
    useSchedule({numberedSchedule(view.m_list.GetItemCount(), 4, 3)});
    view.m_scheduleLaneCount = 4;
    view.m_scheduleHeatCount = 3;
    choose("1", "3", 4);
    startPrint();
    using V = std::vector<std::string>;
    EXPECT_EQ(lanes(draw(&CLaneCardPrint::PrintScheduleLaneCards4PerPage, 3)), (V{"3/1", "3/2", "3/3", "3/4"}));

    // A row without a game: the next card moves up, three cards.
    print.m_GameStrings[9] = "3;2;0;0";
    EXPECT_EQ(lanes(draw(&CLaneCardPrint::PrintScheduleLaneCards4PerPage, 3)), (V{"3/1", "3/3", "3/4"}));

    // An unknown start number on card 3: no name, not card 2's.
    print.m_GameStrings[9] = "3;2;303;304";
    print.m_GameStrings[10] = "3;3;999;306";
    const Surface s = draw(&CLaneCardPrint::PrintScheduleLaneCards4PerPage, 3);
    // Start number 999 is in no row of the list, so card 3 has no starter's name; its opponent 306
    // is still found and named.
    EXPECT_EQ(cards(s), (V{"3/1 301-302", "3/2 303-304", "3/3 -306", "3/4 307-308"}));
}

// A final in groups lays out its three heats whatever heat count the event
// holds, as a job before or after it leaves that.
TEST_F(LaneCards, FinalsInGroupsCardsFollowThreeHeatsNotTheEventsCount)
{
    // The game table is filled by hand and no run is started, so the cards come from these four
    // rows alone.
    setScheduleTeams(2, 2);
    view.m_modeFinals = true;
    view.m_finals3 = true;
    view.m_scheduleHeatCount = 0;
    choose("1", "3", 4);
    print.m_GameStrings = {};
    print.m_GameStrings[0] = "1;1;101;102";
    print.m_GameStrings[1] = "1;2;103;104";
    print.m_GameStrings[2] = "2;1;201;202";
    print.m_GameStrings[3] = "2;2;203;204";
    using V = std::vector<std::string>;
    EXPECT_EQ(lanes(draw(&CLaneCardPrint::PrintScheduleLaneCards4PerPage, 1)), (V{"1/1", "1/2", "2/1", "2/2"}));
    // Drawing must not store the three heats in the event, where other print jobs would find them.
    EXPECT_EQ(view.m_scheduleHeatCount, 0);
}

} // namespace
