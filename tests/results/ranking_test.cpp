/*
 * Checks how result lists are put in order, given places and marked with their sort column, for
 * team lists, target lists, final groups and finals in pairs. The tests fill list cells directly,
 * rank through the general command or a caption click, and read back start numbers and places. For
 * finals in pairs the heat files matter too: when two rows change places, the halves of their game
 * records must change with them. The later tests therefore compare list, heat files and event
 * file, also after refused writes and at stops in the middle of a ranking.
 */
#include "results/ranking.h"
#include "results_fixture.h"

#include "eventfile/changenote.h"
#include "eventfile/eventfiles.h"
#include "platform/filewriter.h"
#include "platform/paths.h"

#include <cerrno>
#include <filesystem>
#include <functional>

using resultstest::kFinalsFolder;

namespace {

// Fixture that fills the list cells a ranking reads and turns the outcome into short strings, so
// that a test compares a whole list in one line.
class RankingTest : public resultstest::ResultsTest {
protected:
    // Start numbers from 1 in the given order; each row "Punkte|Quotient|Differenz".
    void teamRows(const std::vector<std::string>& rows)
    {
        makeTeamList(static_cast<int>(rows.size()));
        for (size_t r = 0; r < rows.size(); ++r) {
            const auto& text = rows[r];
            const auto a = text.find('|'), b = text.find('|', a + 1);
            view.m_list.SetItemText(static_cast<int>(r), 4, text.substr(0, a));
            // The middle part lies between the two bars: in 4|1.500|10 they are at 1 and 7, which
            // gives the 5 characters of 1.500.
            view.m_list.SetItemText(static_cast<int>(r), 7, text.substr(a + 1, b - a - 1));
            view.m_list.SetItemText(static_cast<int>(r), 8, text.substr(b + 1));
        }
    }

    // The start numbers in list order, and the places.
    std::string order() const
    {
        std::string out;
        for (int r = 0; r < view.m_list.GetItemCount(); ++r)
            out += (r ? " " : "") + cell(r, 1);
        return out;
    }
    // A row that shares the place above it has an empty cell, so 1,2, with nothing after the last
    // comma means that the third row shares place 2.
    std::string places() const
    {
        std::string out;
        for (int r = 0; r < view.m_list.GetItemCount(); ++r)
            out += (r ? "," : "") + cell(r, 0);
        return out;
    }

    // All marked columns are collected, so a mark left over from an earlier ranking makes the
    // comparison fail.
    std::vector<int> marks() const
    {
        std::vector<int> out;
        for (int c = 0; c < view.m_list.GetColumnCount(); ++c)
            if (view.m_list.HasSortMark(c))
                out.push_back(c);
        return out;
    }

    static std::vector<std::string> values(const heatfile::LaneCardRecord& r)
    {
        return std::vector<std::string>(r.begin(), r.end());
    }

    // Target list rows: lanes 1..4, then the sum, then the status.
    void targetRows(int heats, const std::vector<std::vector<std::string>>& rows)
    {
        const int columns = heats == 1 ? 10 : 17;
        for (int c = 0; c < columns; ++c)
            view.m_list.InsertColumn(c, "c" + std::to_string(c));
        for (size_t r = 0; r < rows.size(); ++r) {
            const int row = view.m_list.InsertItem(static_cast<int>(r), "");
            view.m_list.SetItemText(row, 1, std::to_string(r + 1));
            const auto& v = rows[r];
            // Rows may be shorter than the column table: a target row without a status has five
            // values, and its status cell stays empty.
            for (size_t i = 0; i < v.size(); ++i) {
                // 1 heat: lanes 4..7, sum 8, status 9. 2 heats: lanes of heat 1
                // 4..7, of heat 2 10..13, total 15, status 16.
                static const int one[] = {4, 5, 6, 7, 8, 9};
                static const int two[] = {4, 5, 6, 7, 10, 11, 12, 13, 15, 16};
                view.m_list.SetItemText(row, heats == 1 ? one[i] : two[i], v[i]);
            }
        }
        // The mode flags follow the column layout, since the ranking is told only through them
        // which kind of list it has.
        view.m_modeTarget1 = heats == 1;
        view.m_modeTarget2 = heats == 2;
    }
};

} // namespace

TEST_F(RankingTest, TeamListsRankByPunkteThenDifferenzThenQuotient)
{
    // Teams 1 and 3 are equal in everything and keep their start order. Team 2 has the better
    // quotient but ranks behind them, because a difference of 10 beats 8 first.
    teamRows({"4|1.500|10", "4|3.000|8", "4|1.500|10", "6|1.000|0", "3|9.000|50"});
    ranking::RankList(view);
    EXPECT_EQ(order(), "4 1 3 2 5");
    EXPECT_EQ(places(), "1,2,3,4,5");
    EXPECT_EQ(marks(), std::vector<int>{4});
    // Ranking a team list does not write the event file, unlike the finals in pairs further down.
    EXPECT_FALSE(exists("ev/x.dat"));
}

TEST_F(RankingTest, TheCaptionClickPutsQuotientBeforeDifferenz)
{
    // With the quotient compared first, team 2 with 3.000 now passes teams 1 and 3 with 1.500,
    // although its difference is smaller.
    teamRows({"4|1.500|10", "4|3.000|8", "4|1.500|10", "6|1.000|0"});
    ranking::RankOnCaptionClick(view, 4);
    EXPECT_EQ(order(), "4 2 1 3");
    EXPECT_EQ(places(), "1,2,3,4");

    // The start-number caption restores the start order.
    ranking::RankOnCaptionClick(view, 1);
    EXPECT_EQ(order(), "1 2 3 4");
    EXPECT_EQ(places(), "1,2,3,4");
    // Start order is no ranking by results, so no column keeps a mark, while the places are still
    // numbered afresh.
    EXPECT_TRUE(marks().empty());
}

TEST_F(RankingTest, StatusKeysRankBelowTheirPointsInTheirOrder)
{
    // The large negative differences act as sort keys: -9000, -10000 and -11000 fall in that order
    // behind team 4 with -5. Points still come first, so team 3 with 0 points stays last despite
    // its difference of 3.
    teamRows({"2|0.000|-11000", "2|0.000|-9000", "0|0.000|3", "2|0.500|-5", "2|0.000|-10000"});
    ranking::RankList(view);
    EXPECT_EQ(order(), "4 2 5 1 3");
}

TEST_F(RankingTest, TargetOneHeatSharesPlacesOnlyOnEqualSumAndLanes)
{
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> rows; // lanes 1..4, Summe, Status
        std::string order, places, clickPlaces;
    };
    // Equal sums are decided from lane 4: 6, 5, 5, 4 and 5, 5, 5, 5 both give 20, but 5 on lane 4
    // beats 4. The two ways of ranking differ only for zeros at the top, where the general command
    // leaves both places empty and the caption click gives the first row place 1.
    const std::vector<Case> cases = {
        {"tie", {{"5", "5", "5", "5", "20"}, {"9", "9", "9", "9", "36"}, {"5", "5", "5", "5", "20"}},
         "2 1 3", "1,2,", "1,2,"},
        {"lane 4 decides", {{"6", "5", "5", "4", "20"}, {"5", "5", "5", "5", "20"}}, "2 1", "1,2", "1,2"},
        {"a status never shares",
         {{"5", "5", "5", "5", "20"}, {"5", "5", "5", "5", "20", "Entschuldigt"}}, "1 2", "1,2", "1,2"},
        {"zeros at the top", {{"", "", "", "", ""}, {"0", "0", "0", "0", "0"}}, "1 2", ",", "1,"},
        {"status sort key last", {{"0", "0", "0", "0", "-2", "Nicht angetreten"}, {"1", "0", "0", "0", "1"}},
         "2 1", "1,2", "1,2"},
    };
    for (const auto& c : cases) {
        for (bool click : {false, true}) {
            view.m_list.DeleteAllItems();
            // The columns must go as well as the rows, because targetRows inserts its own set for
            // each run.
            while (view.m_list.GetColumnCount())
                view.m_list.DeleteColumn(0);
            targetRows(1, c.rows);
            if (click)
                ranking::RankOnCaptionClick(view, 8);
            else
                ranking::RankList(view);
            EXPECT_EQ(order(), c.order) << c.name << (click ? " (click)" : "");
            EXPECT_EQ(places(), click ? c.clickPlaces : c.places) << c.name << (click ? " (click)" : "");
            EXPECT_EQ(marks(), std::vector<int>{8});
        }
    }
}

TEST_F(RankingTest, TargetTwoHeatsRankByTotalThenLaneTotalsWithoutLeavingColumns)
{
    targetRows(2, {
                      {"5", "5", "5", "5", "5", "5", "5", "5", "40"},
                      {"5", "5", "5", "4", "5", "5", "6", "5", "40"},
                      {"9", "9", "9", "9", "9", "9", "9", "9", "72"},
                      {"5", "5", "5", "5", "5", "5", "5", "5", "40"},
                  });
    ranking::RankList(view);
    EXPECT_EQ(order(), "3 1 4 2");
    // Rows 1 and 4 share place 2, and the next row gets 4, not 3. Row 2 has the same total of 40
    // and 11 on lane 3, but its lane 4 total of 9 against 10 is compared earlier and puts it last.
    EXPECT_EQ(places(), "1,2,,4");
    EXPECT_EQ(view.m_list.GetColumnCount(), 17);
    // No caption may begin with the prefix of the helper columns; one left behind would show up in
    // the list and shift the column numbers other code relies on.
    for (int c = 0; c < 17; ++c)
        EXPECT_EQ(view.m_list.GetColumnCaption(c).rfind("tmp_bahn", 0), std::string::npos);
    EXPECT_EQ(marks(), std::vector<int>{15});

    // Going back to start order first makes the second ranking do the whole work again instead of
    // meeting a sorted list.
    ranking::RankOnCaptionClick(view, 1);
    ranking::RankOnCaptionClick(view, 15);
    EXPECT_EQ(order(), "3 1 4 2");
    EXPECT_EQ(view.m_list.GetColumnCount(), 17);
}

TEST_F(RankingTest, FinalGroupsRankCompleteGroupsByQuotientBeforeDifferenz)
{
    // Ten rows make two full groups of four and a rest of two. In the first group team 3 with
    // quotient 1.5 passes team 2 with 1.2, although its difference is 2 against 5.
    teamRows({"0|0.5|-3", "4|1.2|5", "4|1.5|2", "2|1.0|0", "2|1.0|1", "6|2.0|9", "0|0.1|-9", "2|1.0|1",
              "6|9.0|9", "0|0.0|0"});
    view.m_modeTeam = false;
    view.m_modeFinals = true;
    view.m_finals4 = true;
    ranking::RankList(view);
    // Equal rows (5 and 8) end in the order the exchange pass and the reversal give them.
    EXPECT_EQ(order(), "3 2 4 1 6 8 5 7 9 10");
    // The places run on through the groups instead of starting at 1 in each.
    EXPECT_EQ(places(), "1,2,3,4,5,6,7,8,9,10");
    EXPECT_EQ(marks(), std::vector<int>{4});
}

TEST_F(RankingTest, FinalGroupsOfThreeOnTheCaptionClick)
{
    // Rows 1 to 3 and 4 to 6 are ranked by themselves. Row 7 has the most points of all but stays
    // at the end, because its group is incomplete.
    teamRows({"0|0|0", "2|0|0", "4|0|0", "4|0|0", "0|0|0", "2|0|0", "6|0|0"});
    view.m_modeTeam = false;
    view.m_modeFinals = true;
    view.m_finals3 = true;
    ranking::RankOnCaptionClick(view, 4);
    EXPECT_EQ(order(), "3 2 1 4 6 5 7");
    EXPECT_EQ(places(), "1,2,3,4,5,6,7");

    // Finals in pairs ranked by this caption: nothing happens.
    view.m_finals3 = false;
    ranking::RankOnCaptionClick(view, 4);
    EXPECT_EQ(order(), "3 2 1 4 6 5 7");
}

namespace {

// Fixture for finals in pairs, where two neighbouring rows are one pair and record n of a heat
// file holds the game of pair n.
class FinalPairsTest : public RankingTest {
protected:
    // Pair rows: Ergebnis, Punkte, Quotient, Differenz of each row.
    void pairRow(int row, const std::string& result, const std::string& points, const std::string& quotient,
                 const std::string& difference)
    {
        // A list for two games has 11 columns and a second result column, so points, quotient and
        // difference move one to the right. The first game's result in column 4 is not filled
        // here.
        const auto columns = view.m_list.GetColumnCount() == 11 ? std::vector<int>{5, 6, 7, 8}
                                                                 : std::vector<int>{4, 5, 6, 7};
        view.m_list.SetItemText(row, columns[0], result);
        view.m_list.SetItemText(row, columns[1], points);
        view.m_list.SetItemText(row, columns[2], quotient);
        view.m_list.SetItemText(row, columns[3], difference);
    }

    std::string heatFile(int heat) const
    {
        return kFinalsFolder + "/Durchgang_Liga_" + std::to_string(heat) + "_1.dat";
    }

    // A record has 46 values, 23 for each team. Exchanging the halves makes the opponent the
    // starting team, and doing it twice gives the first record again.
    static std::vector<std::string> swapped(const std::vector<std::string>& v)
    {
        std::vector<std::string> out(v.begin() + 23, v.end());
        out.insert(out.end(), v.begin(), v.begin() + 23);
        return out;
    }
};

} // namespace

TEST_F(FinalPairsTest, DecidingATieOnTheEnds)
{
    struct Case {
        const char* name;
        std::vector<std::string> starter, opponent;
        int winner;
    };
    // Ends with a score above zero are counted first. In the first case the starter has 3, 2 and
    // 1, the opponent 5 and 4, so three against two gives winner 0. Equal counts are compared from
    // the last end backwards, and -1 means that nothing decides.
    const std::vector<Case> cases = {
        {"more ends scored", {"3", "0", "2", "1", "", ""}, {"0", "5", "", "", "", "4"}, 0},
        {"fewer ends scored", {"3", "", "", "", "", ""}, {"", "1", "1", "", "", ""}, 1},
        {"a zero is no end scored", {"0", "0", "0", "2"}, {"1", "1", "", ""}, 1},
        {"end 6 decides equal counts", {"", "", "", "", "1", "2"}, {"", "", "", "", "2", "1"}, 0},
        {"then end 5", {"", "", "", "", "1", "2"}, {"", "", "", "", "3", "2"}, 1},
        {"all ends equal", {"1", "", "2"}, {"1", "", "2"}, -1},
    };
    for (const auto& c : cases) {
        // The game under test is the second record, so reading the wrong pair would meet the
        // record without ends and give no winner.
        writeEnciphered(heatFile(1), {values(record(1, 2, "5", "5")), values(record(3, 4, "5", "5", c.starter,
                                                                                        c.opponent))});
        EXPECT_EQ(ranking::DecideFinalsPair(view, 2, 1), c.winner) << c.name;
    }
    // No third record exists in heat 1 and no file for heat 2; both are answered as undecided.
    EXPECT_EQ(ranking::DecideFinalsPair(view, 3, 1), -1);
    EXPECT_EQ(ranking::DecideFinalsPair(view, 1, 2), -1);
}

TEST_F(FinalPairsTest, RankingMarksTiesAndExchangesPairsWithTheirGames)
{
    makePairList(6, 1);
    // Pair 1: tie on points and quotient, the starting team scored more ends.
    pairRow(0, "5 : 5", "1", "1.000", "0");
    pairRow(1, "5 : 5", "1", "1.000", "0");
    // Pair 2: the second row won.
    pairRow(2, "4 : 9", "0", "0.444", "-5");
    pairRow(3, "9 : 4", "2", "2.250", "5");
    // Pair 3: in order.
    pairRow(4, "8 : 1", "2", "8.000", "7");
    pairRow(5, "1 : 8", "0", "0.125", "-7");
    const std::vector<std::vector<std::string>> games = {
        values(record(1, 2, "5", "5", {"1", "1", "1", "1"}, {"2", "2", "1"})),
        values(record(3, 4, "4", "9", {"4"}, {"9"})),
        values(record(5, 6, "8", "1", {"8"}, {"1"})),
    };
    writeEnciphered(heatFile(1), games);

    ranking::RankList(view);
    EXPECT_EQ(order(), "1 2 4 3 5 6");
    // The starting team scored in four ends against three. The tie is written down as a difference
    // of -1000 for the loser, which settles the order of the pair on points and quotient that are
    // equal.
    EXPECT_EQ(cell(1, 7), "-1000");
    EXPECT_EQ(cell(0, 7), "0");
    EXPECT_EQ(places(), "1,2,3,4,5,6");
    EXPECT_EQ(marks(), std::vector<int>{5});

    const auto after = decipher(heatFile(1));
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], games[0]);
    // Only the record of the exchanged pair is turned round; its neighbours must come back value
    // for value.
    EXPECT_EQ(after[1], swapped(games[1]));
    EXPECT_EQ(after[2], games[2]);
    EXPECT_TRUE(ui().messages.empty());
    // Finals are saved after ranking.
    const auto event = decipher("ev/x.dat");
    ASSERT_EQ(event.size(), 7u);
    // Section 0 is not a row, so section 3 is the third row of the list, which now holds start
    // number 4.
    EXPECT_EQ(event[3][1], "4");
}

// The rows change places only with their games: a program ended anywhere
// in a ranking the user asked for, the event opened again (what a note
// names put back), the pair's first row is the starting team of its game
// in the heat file.
TEST_F(FinalPairsTest, AProgramEndedWhileRankingLeavesEachPairWithItsGame)
{
    makePairList(4, 1);
    const std::vector<std::vector<std::string>> games = {values(record(1, 2, "8", "1", {"8"}, {"1"})),
                                                         values(record(3, 4, "4", "9", {"4"}, {"9"}))};
    const struct {
        const char* name;
        std::function<void()> rank;
    } commands[] = {
        {"the points caption clicked", [&] { ranking::RankOnCaptionClick(view, 5); }},
        {"the Sort command", [&] { ranking::RankList(view); }},
        // A status change, say, ranks the pairs as it saves: its own change
        // must keep the heat files the ranking exchanges.
        {"a step of another command",
         [&] {
             changenote::Change command;
             ASSERT_TRUE(command.Begin(path("ev/x.dat"), "Disqualifizieren"));
             ranking::RankList(view);
             EXPECT_TRUE(command.Finish());
         }},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        // The command before this one left pair 2 exchanged. The rows go back to start order so
        // that each command has the same exchange to do.
        if (order() != "1 2 3 4")
            ranking::ExchangeRows(view.m_list, 2, 3);
        pairRow(0, "8 : 1", "2", "8.000", "7");
        pairRow(1, "1 : 8", "0", "0.125", "-7");
        // Pair 2: the second row won.
        pairRow(2, "4 : 9", "0", "0.444", "-5");
        pairRow(3, "9 : 4", "2", "2.250", "5");
        writeEnciphered(heatFile(1), games);
        ASSERT_TRUE(eventfile::SaveEvent(view));

        // Each stop: the event's folder as it stands there, copied.
        std::vector<std::string> stops;
        plat::setDurableStepWatchForTesting([&](std::string_view step, std::string_view) {
            // A rename is the step at which a file on disk changes as a whole, so a copy at each
            // one covers the states a program end could leave behind.
            if (step != "rename")
                return;
            stops.push_back("stop" + std::to_string(stops.size() + 1) + command.name);
            std::filesystem::copy(plat::fsPath(path("ev")), plat::fsPath(path(stops.back())),
                                  std::filesystem::copy_options::recursive);
        });
        command.rank();
        // The watch refers to the local list of stops and must be gone before that list is, and
        // before the checks below write files of their own.
        plat::setDurableStepWatchForTesting({});
        ASSERT_EQ(order(), "1 2 4 3");
        // With a single stop there would be no moment between changing the heat file and changing
        // the event file, and the loop below would prove little.
        ASSERT_GE(stops.size(), 2u);

        for (const std::string& stop : stops) {
            SCOPED_TRACE(stop);
            changenote::PutBackLeft(path(stop + "/x.dat"));
            const auto event = decipher(stop + "/x.dat");
            // The folder name ev is cut off the path, because the copy stands under the name of
            // its stop.
            const auto heat = decipher(stop + heatFile(1).substr(2));
            ASSERT_EQ(event.size(), 5u);
            ASSERT_EQ(heat.size(), 2u);
            // Either state is accepted, old or new, as long as both files agree: start number 4 in
            // the third row requires the turned record, start number 3 the first one.
            const bool rowsExchanged = event[3][1] == "4";
            EXPECT_EQ(heat[1], rowsExchanged ? swapped(games[1]) : games[1]);
        }
    }

    // A save the event file refuses takes the ranking back: the rows and
    // the heat file as before, the refusal told.
    ranking::ExchangeRows(view.m_list, 2, 3);
    writeEnciphered(heatFile(1), games);
    ASSERT_TRUE(eventfile::SaveEvent(view));
    const std::string saved = readFile("ev/x.dat");
    ui().reset();
    plat::setFileRefusedForTesting("x.dat", EPERM);
    ranking::RankOnCaptionClick(view, 5);
    plat::setFileRefusedForTesting("");
    EXPECT_EQ(order(), "1 2 3 4");
    EXPECT_EQ(decipher(heatFile(1))[1], games[1]);
    EXPECT_EQ(readFile("ev/x.dat"), saved);
    // The change note must be gone too; left in place it would be taken up when the event is
    // opened next.
    EXPECT_FALSE(exists("ev/x.dat.Aenderung"));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_NE(ui().messages[0].text.find("x.dat"), std::string::npos);
}

TEST_F(FinalPairsTest, APairWithoutItsResultStopsTheRanking)
{
    makePairList(6, 1);
    pairRow(0, "5 : 5", "1", "1.000", "0");
    pairRow(1, "5 : 5", "1", "1.000", "0");
    // Pair 2 has points that call for an exchange, 0 against 2, but no result, and that alone
    // keeps the rows where they are.
    pairRow(2, "", "0", "", "");
    pairRow(3, "", "2", "", "");
    writeEnciphered(heatFile(1), {values(record(1, 2, "5", "5", {"1"}, {""}))});
    ranking::RankList(view);
    // Pair 1 was decided before the ranking reached pair 2, so its mark stays although no places,
    // sort mark or event file follow.
    EXPECT_EQ(cell(1, 7), "-1000");
    EXPECT_EQ(order(), "1 2 3 4 5 6");
    EXPECT_EQ(places(), ",,,,,");
    EXPECT_TRUE(marks().empty());
    EXPECT_FALSE(exists("ev/x.dat"));
}

TEST_F(FinalPairsTest, TwoGamesExchangeBothHeatFilesAndAMissingOneIsNoError)
{
    makePairList(4, 2);
    // Equal points in pair 1 leave the decision to the quotient, 1.214 against 0.824, so only pair
    // 2 changes places.
    pairRow(0, "4 : 9", "2", "1.214", "3");
    pairRow(1, "9 : 4", "2", "0.824", "-3");
    pairRow(2, "1 : 5", "0", "0.500", "-6");
    pairRow(3, "5 : 1", "4", "2.000", "6");
    // Extra keys before a record stay where they are.
    auto first = values(record(1, 2, "13", "5"));
    auto second = values(record(3, 4, "2", "8"));
    second.insert(second.begin(), {"lead-1", "lead-2"});
    writeEnciphered(heatFile(1), {first, second});
    writeEnciphered(heatFile(2), {values(record(1, 2, "4", "9")), values(record(3, 4, "1", "5"))});

    ranking::RankList(view);
    EXPECT_EQ(order(), "1 2 4 3");
    // The two leading values stay in front, and the halves are exchanged only within the 46 values
    // behind them.
    auto expected = swapped(values(record(3, 4, "2", "8")));
    expected.insert(expected.begin(), {"lead-1", "lead-2"});
    EXPECT_EQ(decipher(heatFile(1))[1], expected);
    EXPECT_EQ(decipher(heatFile(2))[1], swapped(values(record(3, 4, "1", "5"))));

    // Without the heat-2 file the pair still changes places.
    std::filesystem::remove(plat::fsPath(path(heatFile(2))));
    ranking::RankOnCaptionClick(view, 6);
    EXPECT_EQ(order(), "1 2 4 3");
    // Team 3 stands in the last row after the first exchange. With 9 points against 4 it moves up
    // again, and the second exchange restores its record in heat 1.
    view.m_list.SetItemText(3, 6, "9");
    ranking::RankOnCaptionClick(view, 6);
    EXPECT_EQ(order(), "1 2 3 4");
    EXPECT_EQ(decipher(heatFile(1))[1], second);
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(FinalPairsTest, RowsStayWhenTheirGameCannotBeExchanged)
{
    makePairList(4, 2);
    pairRow(2, "1 : 5", "0", "0.500", "-6");
    pairRow(3, "5 : 1", "4", "2.000", "6");
    pairRow(0, "4 : 9", "2", "1.214", "3");
    pairRow(1, "9 : 4", "0", "0.824", "-3");
    const auto game1 = values(record(3, 4, "2", "8"));
    writeEnciphered(heatFile(1), {values(record(1, 2, "13", "5")), game1});
    // The second game of pair 2 is damaged: too few keys for a record.
    writeEnciphered(heatFile(2), {values(record(1, 2, "4", "9")), {"3", "1", "5"}});

    ranking::RankList(view);
    EXPECT_EQ(order(), "1 2 3 4");
    // The record in heat 1 is whole but stays unturned as well: a pair's games are exchanged in
    // both heats or in neither.
    EXPECT_EQ(decipher(heatFile(1))[1], game1);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_NE(ui().messages[0].text.find("Durchgang_Liga_2_1.dat"), std::string::npos);

    // A heat file that cannot be rewritten keeps the rows as well.
    ui().reset();
    writeEnciphered(heatFile(2), {values(record(1, 2, "4", "9")), values(record(3, 4, "1", "5"))});
    // Heat 2 is sound again, so this time only the refused write to heat 1 can hold the rows back.
    plat::setFileRefusedForTesting("Durchgang_Liga_1_1.dat", EPERM);
    ranking::RankList(view);
    plat::setFileRefusedForTesting("");
    EXPECT_EQ(order(), "1 2 3 4");
    EXPECT_EQ(decipher(heatFile(1))[1], game1);
    ASSERT_GE(ui().messages.size(), 1u);
    EXPECT_NE(ui().messages[0].text.find("Durchgang_Liga_1_1.dat"), std::string::npos);
}

TEST_F(FinalPairsTest, ALastRowWithoutPartnerStaysLast)
{
    makePairList(3, 1);
    pairRow(0, "1 : 5", "0", "0.200", "-4");
    pairRow(1, "5 : 1", "2", "5.000", "4");
    // No heat file was written for this list, which does not keep the first pair from changing
    // places. The third row has nobody to be compared with and still gets its place.
    ranking::RankList(view);
    EXPECT_EQ(order(), "2 1 3");
    EXPECT_EQ(places(), "1,2,3");
}
