/*
 * Checks how game results become standings, from the arithmetic of one row up to the OK button of
 * the lane card dialog. The first tests call the rules directly on bare lists, and one of them
 * compares the batch function with a slow walk down the list on random data. The later tests drive
 * a card object that stores a lane in the heat file, adds the games of that heat to the view's
 * list, ranks it and saves the event. Ranking moves rows, so those tests find a team by its start
 * number and not by a fixed row.
 */
#include "event/columnsorter.h"
#include "results/lanecardresults.h"
#include "results/standings.h"
#include "results_fixture.h"

#include "platform/filewriter.h"
#include "platform/paths.h"

#include <filesystem>
#include <random>

using resultstest::kGroupFolder;

TEST(Quotient, RoundedAndCutTexts)
{
    // Values are rounded to three decimals, so 0.9995 becomes 1.000. 1234.5 comes out with six
    // decimals and the added half thousandth still showing, 1234.500500, where the cut form below
    // gives 1234.500000.
    const std::vector<std::pair<double, std::string>> rounded = {
        {0.0, "0.000"},     {100.0, "100.000"},   {2.0 / 3.0, "0.667"},     {1.2345, "1.235"},
        {0.9995, "1.000"},  {99.9996, "100.000"}, {-0.5, "-0.500"},         {-12.3454, "-12.345"},
        {1234.5, "1234.500500"}, {13.0 / 5.0, "2.600"}, {5.0 / 13.0, "0.385"}, {20.0 / 12.0, "1.667"},
    };
    for (const auto& [value, text] : rounded)
        EXPECT_EQ(standings::FormatQuotient(value), text) << value;
    EXPECT_EQ(standings::FormatQuotientCut(2.0 / 3.0), "0.666");
    EXPECT_EQ(standings::FormatQuotientCut(1234.5), "1234.500000");
    // With no points against there is nothing to divide by: any own points give 100, and 0 : 0
    // gives 0.
    EXPECT_EQ(standings::QuotientOf(6, 0), 100.0);
    EXPECT_EQ(standings::QuotientOf(0, 0), 0.0);
}

TEST(StandingsRule, OneGameInOneRow)
{
    struct Case {
        const char* name;
        std::string before; // Punkte, Verl.Punkte, Stockpunkte
        int own, opp;
        bool selfAbsent, otherAbsent;
        int sign;
        std::string after; // Punkte, Verl.Punkte, Stockpunkte, Quotient, Differenz
    };
    // Example for the draw: 2|0|13 : 5 plus a 7 : 7 gives one point to each sum and 20 : 12, so
    // the quotient is 1.667 and the difference 8. Sign -1 takes the same game out again. A stock
    // text without a colon counts as points against: "12" plus 3 : 1 becomes 3 : 13. For the
    // absent team's draw the last two cells stay empty because the row is not written at all.
    const std::vector<Case> cases = {
        {"win from empty", "||", 13, 5, false, false, 1, "2|0|13 : 5|2.600|8"},
        {"loss from empty", "||", 5, 13, false, false, 1, "0|2|5 : 13|0.385|-8"},
        {"draw adds to both sums", "2|0|13 : 5", 7, 7, false, false, 1, "3|1|20 : 12|1.667|8"},
        {"win to nil", "||", 6, 0, false, false, 1, "2|0|6 : 0|100.000|6"},
        {"nil draw", "||", 0, 0, false, false, 1, "1|1|0 : 0|0.000|0"},
        {"draw against an absent team is a win", "||", 0, 0, false, true, 1, "2|0|0 : 0|0.000|0"},
        {"absent team's draw changes nothing", "4|2|9 : 3", 0, 0, true, false, 1, "4|2|9 : 3||"},
        {"absence plays no part in a loss", "||", 2, 5, true, false, 1, "0|2|2 : 5|0.400|-3"},
        {"taken out again", "3|1|20 : 12", 7, 7, false, false, -1, "2|0|13 : 5|2.600|8"},
        {"stock points without a colon", "0|0|12", 3, 1, false, false, 1, "2|0|3 : 13|0.231|-10"},
    };
    for (const auto& c : cases) {
        plat::ReportList list;
        for (int col = 0; col < 11; ++col)
            list.InsertColumn(col, "");
        list.InsertItem(0, "");
        // Only the first two bars split the text; the remainder is the stock points cell.
        const auto first = c.before.find('|'), second = c.before.find('|', first + 1);
        list.SetItemText(0, 4, c.before.substr(0, first));
        list.SetItemText(0, 5, c.before.substr(first + 1, second - first - 1));
        list.SetItemText(0, 6, c.before.substr(second + 1));
        // A marker that shows whether ApplyGame writes past the difference column.
        list.SetItemText(0, 9, "status");
        standings::ApplyGame(list, 0, c.own, c.opp, c.selfAbsent, c.otherAbsent, c.sign, standings::Points{});
        std::string after;
        for (int col : {4, 5, 6, 7, 8})
            after += (col > 4 ? "|" : "") + list.GetItemText(0, col);
        EXPECT_EQ(after, c.after) << c.name;
        EXPECT_EQ(list.GetItemText(0, 9), "status") << c.name;
    }
}

TEST(StandingsRule, EveryGameReachesTheRowsAWalkDownTheListFinds)
{
    // The games of a heat go to the rows the way a walk down the list for
    // every game finds them: statuses and rows by the start number's value
    // (a team above 0; 0 and a text without digits are no team), each row
    // of a number (or its first one from the top), only rows the filter
    // lets through. Lists with numbers twice, numbers that read alike as
    // values but not as texts, and every status.
    const std::vector<std::string> numbers = {"1", "2", "3", "4", " 4", "04", "5", "x", "", "0"};
    const standings::StatusTexts status{"disq.", "n.a.", "entsch."};
    // The empty text is listed three times so that enough teams have no status; otherwise most
    // games would be left out and little would be compared. "other" matches none of the three
    // status texts.
    const std::vector<std::string> states = {"", "", "", "disq.", "n.a.", "entsch.", "other"};
    // The fixed seed repeats the same lists on each run, so a reported run number can be looked at
    // again. Plain remainders are used because the standard library's distributions may differ
    // between platforms.
    std::mt19937 rng(5);
    auto pick = [&rng](const std::vector<std::string>& from) { return from[rng() % from.size()]; };
    for (int run = 0; run < 200; ++run) {
        plat::ReportList list, walked;
        const int rows = 1 + static_cast<int>(rng() % 9);
        for (plat::ReportList* l : {&list, &walked}) {
            for (int col = 0; col < 11; ++col)
                l->InsertColumn(col, "");
            for (int r = 0; r < rows; ++r)
                l->InsertItem(r, "");
        }
        // Each text is drawn once and written to both lists, so they start out equal and any later
        // difference comes from the adding.
        for (int r = 0; r < rows; ++r)
            for (const auto& [col, text] : {std::pair{standings::kColStartNumber, pick(numbers)},
                                            std::pair{standings::kColStatus, pick(states)}}) {
                list.SetItemText(r, col, text);
                walked.SetItemText(r, col, text);
            }
        // One to six games with net values from 0 to 8. Both numbers are drawn freely, so a game
        // may name the same team twice or no team at all.
        std::vector<heatfile::GameValues> games(1 + rng() % 6);
        for (heatfile::GameValues& g : games)
            g = {pick(numbers), std::to_string(rng() % 9), pick(numbers), std::to_string(rng() % 9)};
        std::vector<bool> included(static_cast<size_t>(rows));
        for (size_t r = 0; r < included.size(); ++r)
            included[r] = rng() % 4 != 0;
        // Without the filter AddGames is handed an empty function, which must let every row
        // through.
        const bool filtered = rng() % 2 == 0;
        const auto include = [&included](int r) { return included[static_cast<size_t>(r)]; };
        const standings::RowMatch match = rng() % 2 ? standings::RowMatch::Every : standings::RowMatch::FirstOnly;

        for (const heatfile::GameValues& game : games) {
            const int a = ReadCellInteger(game.starterNumber), b = ReadCellInteger(game.opponentNumber);
            bool leftOut = false, starterAbsent = false, opponentAbsent = false;
            // The statuses are gathered over all rows before any row changes, and the filter is
            // not asked here: a marked row that is filtered out still decides about the game. If a
            // number stands in several rows, one marked row is enough.
            for (int r = 0; r < rows; ++r) {
                const int number = ReadCellInteger(walked.GetItemText(r, standings::kColStartNumber));
                const std::string state = walked.GetItemText(r, standings::kColStatus);
                if (number > 0 && number == a) {
                    leftOut = leftOut || status.LeavesGameOut(state);
                    starterAbsent = starterAbsent || status.IsAbsent(state);
                }
                // A separate if, not an else, because both numbers of a game can be the same.
                if (number > 0 && number == b) {
                    leftOut = leftOut || status.LeavesGameOut(state);
                    opponentAbsent = opponentAbsent || status.IsAbsent(state);
                }
            }
            if (leftOut)
                continue;
            const int netA = ReadCellInteger(game.starterNet), netB = ReadCellInteger(game.opponentNet);
            bool foundA = false, foundB = false;
            for (int r = 0; r < rows; ++r) {
                // The filter comes before the search for the first row, so FirstOnly means the
                // first row that is let through, not the first in the list.
                if (filtered && !include(r))
                    continue;
                const int number = ReadCellInteger(walked.GetItemText(r, standings::kColStartNumber));
                const bool first = match == standings::RowMatch::FirstOnly;
                if (number > 0 && number == a && !(first && foundA)) {
                    standings::ApplyGame(walked, r, netA, netB, starterAbsent, opponentAbsent, 1, standings::Points{});
                    foundA = true;
                }
                if (number > 0 && number == b && !(first && foundB)) {
                    // For the opponent's row both the net values and the absence flags change
                    // places, since ApplyGame expects the row's own side first.
                    standings::ApplyGame(walked, r, netB, netA, opponentAbsent, starterAbsent, 1, standings::Points{});
                    foundB = true;
                }
            }
        }
        standings::AddGames(list, games, status, standings::Points{}, match, standings::QuotientStyle::Rounded,
                            filtered ? std::function<bool(int)>(include) : std::function<bool(int)>());
        // Whole rows are compared, so a change to a cell outside the standings columns would show
        // up too.
        for (int r = 0; r < rows; ++r)
            EXPECT_EQ(list.GetRow(r).cells, walked.GetRow(r).cells) << "run " << run << " row " << r;
    }
}

namespace {

// Fixture with six teams in round 1 and a card object standing in for the dialog. Its helpers fill
// in a card and then either only store it or press OK.
class AddHeatTest : public resultstest::ResultsTest {
protected:
    void SetUp() override
    {
        ResultsTest::SetUp();
        makeTeamList(6);
        view.m_currentRound = 1;
    }

    void setCard(int heat, int lane, int starter, int opponent, const std::string& starterNet,
                 const std::string& opponentNet)
    {
        // The start numbers go into both the dialog fields and the record, so the two have to be
        // set together.
        card.m_nDurchgang = heat;
        card.m_nBahn = lane;
        card.m_nStartnummerAnspieler = starter;
        card.m_nStartnummerGegner = opponent;
        card.m_card = record(starter, opponent, starterNet, opponentNet);
    }

    // The lane button: the card goes into the heat file, nothing else.
    void storeLane(int heat, int lane, int starter, int opponent, const std::string& a, const std::string& b)
    {
        setCard(heat, lane, starter, opponent, a, b);
        card.OpenHeatFile(false);
        // A lane beyond the stored sections is appended, otherwise its section is rewritten. Lanes
        // must therefore be stored in ascending order: lane 3 in an empty file would become the
        // first section.
        if (card.SectionCount() < lane)
            card.AppendCardSection();
        else
            card.RewriteCardSection();
    }

    CLaneCardResults::Outcome ok(int heat, int lane, int starter, int opponent, const std::string& a,
                                 const std::string& b, const std::string& title = "Bahn")
    {
        setCard(heat, lane, starter, opponent, a, b);
        return card.AddHeatToStandings(title);
    }

    void setStatus(int startNumber, const std::string& text)
    {
        // The row is looked up on each call because a ranking may have moved the team.
        view.m_list.SetItemText(rowOf(startNumber), 9, text);
    }

    std::string all() const
    {
        std::string out;
        // Goes by start number, so the text stays comparable whatever the ranking is.
        for (int n = 1; n <= 6; ++n)
            out += standings(rowOf(n)) + ";";
        return out;
    }

    CIniTextFile dialogFile{4};
    // Must stay below dialogFile, which is passed to its constructor: members are initialised in
    // the order of their declaration.
    CLaneCardResults card{view, dialogFile};
    const std::string untouched = ", , , , ;, , , , ;, , , , ;, , , , ;, , , , ;, , , , ;";
};

} // namespace

TEST_F(AddHeatTest, GamesOfTheHeatAddUpOverHeats)
{
    auto outcome = ok(1, 1, 1, 4, "13", "5");
    EXPECT_TRUE(outcome.close);
    EXPECT_EQ(outcome.headerText, "Durchgang  1");
    EXPECT_EQ(standings(rowOf(1)), "2, 0, 13 : 5, 2.600, 8");
    EXPECT_EQ(standings(rowOf(4)), "0, 2, 5 : 13, 0.385, -8");
    EXPECT_EQ(view.m_currentHeat, 1);
    // Ranked: team 1 leads, team 4 is last.
    EXPECT_EQ(rowOf(1), 0);
    EXPECT_EQ(cell(0, 0), "1");
    EXPECT_EQ(rowOf(4), 5);
    // The dialog's key file holds the language file again.
    EXPECT_EQ(dialogFile.GetValue("KONTEXT", "Entschuldigt", ""), "Entschuldigt");
    // The event file holds the ranked standings: the header, then the rows.
    const auto event = decipher("ev/x.dat");
    // One header and six team rows.
    ASSERT_EQ(event.size(), 7u);
    EXPECT_EQ(event[0][0], "Mannschaftsschiessen");
    EXPECT_EQ(std::vector<std::string>(event[1].begin(), event[1].begin() + 9),
              (std::vector<std::string>{"1", "1", "Verein 1", "", "2", "0", "13 : 5", "2.600", "8"}));

    // Team 1 is now the opponent, so its sums must grow from the other side of the card: 13 : 5
    // plus 7 : 7 is 20 : 12.
    outcome = ok(2, 1, 2, 1, "7", "7");
    EXPECT_EQ(outcome.headerText, "Durchgang  2");
    EXPECT_EQ(standings(rowOf(1)), "3, 1, 20 : 12, 1.667, 8");
    EXPECT_EQ(standings(rowOf(2)), "1, 1, 7 : 7, 1.000, 0");
}

TEST_F(AddHeatTest, EveryStoredLaneOfTheHeatIsAddedOnce)
{
    storeLane(1, 1, 1, 6, "13", "5");
    storeLane(1, 2, 5, 2, "4", "9");
    // Storing lanes alone leaves the standings as they were; the OK on lane 3 then brings in lanes
    // 1 and 2 along with its own game.
    EXPECT_EQ(all(), untouched);
    EXPECT_TRUE(ok(1, 3, 3, 4, "8", "8").close);
    EXPECT_EQ(all(), "2, 0, 13 : 5, 2.600, 8;2, 0, 9 : 4, 2.250, 5;1, 1, 8 : 8, 1.000, 0;"
                     "1, 1, 8 : 8, 1.000, 0;0, 2, 4 : 9, 0.444, -5;0, 2, 5 : 13, 0.385, -8;");
    EXPECT_EQ(decipher(kGroupFolder + "/Durchgang_Liga_1_1.dat").size(), 3u);
}

TEST_F(AddHeatTest, StatusRulesForTheTwoTeams)
{
    // A draw against a team that did not appear is a win; the absent row stays.
    setStatus(4, "Nicht angetreten");
    ok(1, 1, 1, 4, "0", "0");
    EXPECT_EQ(standings(rowOf(1)), "2, 0, 0 : 0, 0.000, 0");
    EXPECT_EQ(standings(rowOf(4)), ", , , , ");

    // Both absent: neither row changes.
    setStatus(1, "Nicht angetreten");
    // Team 1 keeps the two points of heat 1, and this second 0 : 0 adds no draw point.
    ok(2, 1, 1, 4, "0", "0");
    EXPECT_EQ(standings(rowOf(1)), "2, 0, 0 : 0, 0.000, 0");
    EXPECT_EQ(standings(rowOf(4)), ", , , , ");
}

TEST_F(AddHeatTest, GamesOfDisqualifiedOrExcusedTeamsCountForNeitherSide)
{
    for (const std::string status : {"Disqualifiziert", "Entschuldigt"}) {
        // Team 5 is the starter and team 2 the opponent, so the mark is tried on both sides of the
        // game. Both statuses are cleared first to leave exactly one team marked.
        for (int marked : {2, 5}) {
            setStatus(2, "");
            setStatus(5, "");
            setStatus(marked, status);
            const int heat = marked == 2 ? 1 : 2;
            ok(heat, 1, 5, 2, "13", "5");
            EXPECT_EQ(standings(rowOf(2)), ", , , , ") << status << " " << marked;
            EXPECT_EQ(standings(rowOf(5)), ", , , , ") << status << " " << marked;
        }
    }
}

TEST_F(AddHeatTest, AMissingNetValueKeepsTheDialogOpenAndStoresNothing)
{
    // The starter's value is missing here, the opponent's in the next call; the focus must go to
    // the field that is empty.
    auto outcome = ok(1, 1, 1, 4, "", "5");
    EXPECT_FALSE(outcome.close);
    EXPECT_EQ(outcome.focus, CLaneCardResults::Focus::StarterNet);
    outcome = ok(1, 1, 1, 4, "13", "");
    EXPECT_FALSE(outcome.close);
    EXPECT_EQ(outcome.focus, CLaneCardResults::Focus::OpponentNet);

    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(ui().messages[0].text, "Bitte geben Sie das Ergebnis des Anspielers ein!");
    EXPECT_EQ(ui().messages[1].text, "Bitte geben Sie das Ergebnis des Gegners ein!");
    EXPECT_EQ(ui().messages[1].caption, "Fehler");
    // The check comes before any writing, so there is no heat file and the current heat is still
    // 0.
    EXPECT_FALSE(exists(kGroupFolder + "/Durchgang_Liga_1_1.dat"));
    EXPECT_EQ(view.m_currentHeat, 0);

    // A lane without a game needs no net values.
    outcome = ok(4, 1, 0, 0, "", "", "SPIELFREI");
    EXPECT_TRUE(outcome.close);
    EXPECT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(all(), untouched);
}

TEST_F(AddHeatTest, ACardThatCouldNotBeStoredKeepsTheDialogOpen)
{
    // Without the group folder there is no place to store the card.
    std::filesystem::remove_all(plat::fsPath(path(kGroupFolder)));
    auto outcome = ok(1, 1, 1, 4, "13", "5");
    EXPECT_FALSE(outcome.close);
    ASSERT_EQ(ui().messages.size(), 1u);
    // Searching from position 0 backwards can only match at the start, so just the opening words
    // are compared.
    EXPECT_EQ(ui().messages[0].text.rfind("Die Datei konnte nicht gespeichert werden!", 0), 0u);
    EXPECT_EQ(all(), untouched);
}

TEST_F(AddHeatTest, AHeatFileThatCannotBeWrittenKeepsTheDialogOpen)
{
    plat::setWriteFaultForTesting(plat::WriteStep::Rename);
    auto outcome = ok(1, 1, 1, 4, "13", "5");
    // Taken back before the checks, so that the second OK below can write.
    plat::setWriteFaultForTesting(plat::WriteStep::None);
    EXPECT_FALSE(outcome.close);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text.rfind("Die Bahnkarte konnte nicht in die Durchgangsdatei geschrieben", 0), 0u);
    EXPECT_EQ(all(), untouched);

    // Once the file can be written the same OK goes through.
    EXPECT_TRUE(card.AddHeatToStandings("Bahn").close);
    // The result of one game, not two: the failed attempt had added nothing.
    EXPECT_EQ(standings(rowOf(1)), "2, 0, 13 : 5, 2.600, 8");
}

TEST_F(AddHeatTest, FinalsInPairsKeepBothGamesOfAPair)
{
    // The team list made by SetUp is cleared first, columns included, since the pair list is built
    // anew. Column 0 is deleted repeatedly because the others move up.
    view.m_list.DeleteAllItems();
    while (view.m_list.GetColumnCount() > 0)
        view.m_list.DeleteColumn(0);
    view.m_modeTeam = false;
    makePairList(4, 2);
    card.m_nDurchgang = 1;
    card.m_nBahn = 1;
    card.m_nStartnummerAnspieler = 1;
    card.m_nStartnummerGegner = 2;
    card.m_card = record(1, 2, "13", "5");
    EXPECT_TRUE(card.AddFinalHeatToStandings("Bahn").close);
    // Lane and start numbers stay set from the first game; only the heat and the card change.
    card.m_nDurchgang = 2;
    card.m_card = record(1, 2, "4", "9");
    EXPECT_TRUE(card.AddFinalHeatToStandings("Bahn").close);

    auto row = [this](int r) {
        std::string out;
        for (int c = 4; c <= 8; ++c)
            out += (c > 4 ? "|" : "") + cell(r, c);
        return out;
    };
    // In this list each game has its own column, followed by points, quotient and difference. One
    // win each gives 2 points, and 13 + 4 against 5 + 9 is 17 : 14, so 1.214 and 3. The opponent's
    // row mirrors it with 14 : 17.
    EXPECT_EQ(row(0), "13 : 5|4 : 9|2|1.214|3");
    EXPECT_EQ(row(1), "5 : 13|9 : 4|2|0.824|-3");
    // The second pair has not played, so its cells stay empty.
    EXPECT_EQ(row(2), "||||");
    EXPECT_TRUE(exists("ev/Durchg\xE4nge_Finale_Liga_12.10.2024/Durchgang_Liga_2_1.dat"));
}
