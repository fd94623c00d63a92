#include "results_fixture.h"

#include "platform/paths.h"
#include "results/deductions.h"
#include "results/statuswalk.h"

#include <functional>

using resultstest::kFinalsFolder;
using resultstest::kGroupFolder;

namespace {

class StatusWalkTest : public resultstest::ResultsTest {
protected:
    void SetUp() override
    {
        ResultsTest::SetUp();
        makeTeamList(4);
        view.m_currentRound = 1;
        writeHeat(1, 1, {record(1, 2, "13", "5", {"3", "", "4"}, {"1"}), record(3, 4, "6", "4")});
        writeHeat(2, 1, {record(3, 1, "7", "7"), record(2, 4, "2", "3")});
        writeHeat(3, 1, {record(3, 4, "5", "5")});
    }

    // The standings as the three heats' OKs left them.
    void enterHeats()
    {
        for (int heat = 1; heat <= 3; ++heat) {
            ASSERT_TRUE(view.m_languageFile.LoadPathReadOnly(path(file(heat)), true));
            statuswalk::RecomputeStandings(view);
        }
        view.m_languageFile.Clear();
    }

    // What the status command does before the walk.
    void mark(int team, const std::string& status)
    {
        for (int r = 0; r < 4; ++r) {
            if (cell(r, 1) == std::to_string(team)) {
                for (int c : {4, 5, 6, 7, 10})
                    view.m_list.SetItemText(r, c, "");
                view.m_list.SetItemText(r, 8, "-11000");
                view.m_list.SetItemText(r, 9, status);
                view.m_list.SetSelectionMark(r);
            }
        }
    }
    std::vector<std::vector<std::string>> rows() const
    {
        std::vector<std::vector<std::string>> out;
        for (int r = 0; r < view.m_list.GetItemCount(); ++r)
            out.push_back(view.m_list.GetRow(r).cells);
        return out;
    }

    std::string file(int heat) const { return kGroupFolder + "/Durchgang_Liga_" + std::to_string(heat) + "_1.dat"; }
};

} // namespace

TEST_F(StatusWalkTest, TheMarkedTeamsGamesBecomeZeroAndTheStandingsAreRebuilt)
{
    enterHeats();
    EXPECT_EQ(standings(rowOf(2)), "0, 4, 7 : 16, 0.437, -9");
    const auto heat1 = decipher(file(1));
    const std::string heat3 = readFile(file(3));
    ASSERT_TRUE(view.m_languageFile.Load("Sprachen\\deutsch.dll", false, false, false, false));
    mark(1, "Disqualifiziert");
    statuswalk::ApplyStatusToHeatFiles(view);

    // Both sides of team 1's games: every value "0" where one was stored, net
    // values always; start numbers stay. The other game of the file stays.
    const auto after = decipher(file(1));
    ASSERT_EQ(after.size(), 2u);
    for (size_t i = 0; i < 46; ++i) {
        const std::string& old = heat1[0][i];
        const std::string expected = (i == 0 || i == 23) ? old : (old.empty() && i != 22 ? "" : "0");
        EXPECT_EQ(after[0][i], expected) << i;
    }
    EXPECT_EQ(after[1], heat1[1]);
    EXPECT_EQ(decipher(file(2))[0][heatfile::kStarterNet], "0");
    EXPECT_EQ(decipher(file(2))[0][heatfile::kOpponentNumber], "1");
    // The old values are kept in numbered copies; a file without a game of
    // the team is not written.
    EXPECT_EQ(decipher(file(1) + ".001"), heat1);
    EXPECT_TRUE(exists(file(2) + ".001"));
    EXPECT_EQ(readFile(file(3)), heat3);
    EXPECT_FALSE(exists(file(3) + ".001"));

    // The games of its opponents, summed again; quotients cut (2 / 3 is
    // 0.666). Team 4 never met team 1: its games, and its cells, stay.
    EXPECT_EQ(standings(rowOf(2)), "0, 2, 2 : 3, 0.666, -1");
    EXPECT_EQ(standings(rowOf(3)), "3, 1, 11 : 9, 1.222, 2");
    EXPECT_EQ(standings(rowOf(4)), "3, 3, 12 : 13, 0.923, -1");
    EXPECT_EQ(standings(rowOf(1)), ", , , , -11000");
    EXPECT_EQ(rowOf(3), 0);
    EXPECT_EQ(rowOf(1), 3);
    // The view's key file still holds the language file.
    EXPECT_EQ(view.m_languageFile.GetValue("KONTEXT", "Entschuldigt", ""), "Entschuldigt");

    // Marking the team again writes every such file again, behind a new copy.
    view.m_list.SetSelectionMark(rowOf(1));
    statuswalk::ApplyStatusToHeatFiles(view);
    EXPECT_TRUE(exists(file(1) + ".002"));
    EXPECT_EQ(decipher(file(1)), after);
    EXPECT_EQ(standings(rowOf(4)), "3, 3, 12 : 13, 0.923, -1");
}

TEST_F(StatusWalkTest, AnAbsentTeamsGamesAreCountedOnce)
{
    // Team 4 did not appear in heat 3; its row holds its games so far.
    enterHeats();
    const int absent = rowOf(4);
    for (auto [c, text] : {std::pair{4, "2"}, {5, "2"}, {6, "7 : 8"}, {7, "0.875"}, {8, "-10000"}})
        view.m_list.SetItemText(absent, c, text);
    view.m_list.SetItemText(absent, 9, "Nicht angetreten");
    mark(1, "Entschuldigt");
    statuswalk::ApplyStatusToHeatFiles(view);
    // It never met team 1, so its row keeps every cell.
    EXPECT_EQ(standings(rowOf(4)), "2, 2, 7 : 8, 0.875, -10000");
    // The draw against the absent team counts as a win for team 3.
    EXPECT_EQ(standings(rowOf(3)), "4, 0, 11 : 9, 1.222, 2");

    // Team 3 excused as well: team 4 met it, and its games count again from
    // the heat files, the two against team 3 left out.
    mark(3, "Entschuldigt");
    statuswalk::ApplyStatusToHeatFiles(view);
    EXPECT_EQ(standings(rowOf(4)), "2, 0, 3 : 2, 1.500, 1");
}

TEST_F(StatusWalkTest, NoWalkWithoutAStatusTextOrInFinalsInPairs)
{
    enterHeats();
    const std::string heat1 = readFile(file(1));
    mark(1, "gesperrt");
    const auto before = rows();
    statuswalk::ApplyStatusToHeatFiles(view);
    EXPECT_EQ(readFile(file(1)), heat1);
    EXPECT_EQ(rows(), before);

    writeHeat(1, 1, {record(1, 2, "13", "5")}, true);
    const std::string finals = readFile(kFinalsFolder + "/Durchgang_Liga_1_1.dat");
    view.m_modeFinals = true;
    mark(1, "Disqualifiziert");
    statuswalk::ApplyStatusToHeatFiles(view);
    EXPECT_EQ(readFile(kFinalsFolder + "/Durchgang_Liga_1_1.dat"), finals);
    EXPECT_EQ(readFile(file(1)), heat1);
}

TEST_F(StatusWalkTest, ARebuildUpdatesOnlyTheUpperRowOfAStartNumber)
{
    view.m_list.SetItemText(rowOf(4), 1, "1");
    ASSERT_TRUE(view.m_languageFile.LoadPathReadOnly(path(file(1)), true));
    statuswalk::RecomputeStandings(view);
    EXPECT_EQ(standings(rowOf(1)), "2, 0, 13 : 5, 2.600, 8");
    // Ranked: team 1, team 3, the lower row of start number 1 (untouched), team 2.
    EXPECT_EQ(cell(0, 1) + cell(1, 1) + cell(2, 1) + cell(3, 1), "1312");
    EXPECT_EQ(cell(2, 6), "");
    EXPECT_EQ(standings(3), "0, 2, 5 : 13, 0.384, -8");
}

TEST_F(StatusWalkTest, EveryRebuildKeepsTheDeductionsToTheWinsTheGamesCount)
{
    // Team 2 did not appear: team 1's win (heat 1) and team 4's (heat 2)
    // against it were taken off. Heat 2 was stored anew since, team 2 the
    // winner, and the record could not be written then. The next rebuild,
    // the status walk's or one without a walk, writes it again with only
    // the wins the games count: team 4 has nothing taken off any more.
    struct Case {
        const char* name;
        std::function<void()> rebuild;
        const char* team4;
    };
    const Case cases[] = {
        {"team 3 excused, its games walked",
         [this] {
             mark(3, "Entschuldigt");
             statuswalk::ApplyStatusToHeatFiles(view);
         },
         "0, 2, 3 : 5, 0.600, -2"},
        {"every row built again without a walk", [this] { statuswalk::RebuildAll(view); },
         "1, 5, 12 : 16, 0.750, -4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeHeat(1, 1, {record(1, 2, "13", "5"), record(3, 4, "6", "4")});
        writeHeat(2, 1, {record(3, 1, "7", "7"), record(2, 4, "5", "3")});
        writeHeat(3, 1, {record(3, 4, "5", "5")});
        view.m_list.SetItemText(rowOf(3), 9, "");
        view.m_list.SetItemText(rowOf(2), 9, "Nicht angetreten");
        deductions::Record absent;
        absent.Add({"2", {{"1", 2}, {"4", 2}}});
        ASSERT_TRUE(absent.Save(view, false));

        c.rebuild();
        EXPECT_EQ(decipher(kGroupFolder + "/" + deductions::kFileName),
                  (std::vector<std::vector<std::string>>{{"2", "1", "2"}}));
        EXPECT_EQ(standings(rowOf(4)), c.team4);
    }
}
