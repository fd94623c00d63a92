// Finals in pairs set up from a group event and saved beside it, in the
// same folder: keying them leaves the group event's round position alone,
// so the group event opens where its own lane cards left it, and its
// standings built again after a disqualification or a heat keyed again
// count every heat it has.
#include "lanecard_fixture.h"

#include "core/inifile.h"
#include "core/language.h"
#include "entry/finalssetuplogic.h"
#include "event/columnlayouts.h"
#include "eventfile/eventfiles.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "results/heatfiles.h"
#include "results/standings.h"
#include "results/statuswalk.h"

#include <map>

using namespace lanecardtest;
using L = CBahnkartenLogic;

namespace {

const std::string kFinalsFolder = "ev/Durchg\xE4nge_Finale_Liga_12.10.2024";
const std::string kGroupPosition = kGroupFolder + "/Durchgang_Runde.dat";

// The nets of lanes 1 and 2 of each group heat keyed: heats 1 to 4 of round
// 1, then heat 1 of round 2. Four teams have no game on lane 1 of heats 3
// and 4.
const std::map<std::pair<int, int>, std::vector<std::pair<std::string, std::string>>> kGroupNets = {
    {{1, 1}, {{"10", "4"}, {"7", "9"}}}, {{2, 1}, {{"12", "3"}, {"6", "6"}}}, {{3, 1}, {{"", ""}, {"8", "2"}}},
    {{4, 1}, {{"", ""}, {"5", "11"}}},   {{1, 2}, {{"9", "7"}, {"4", "13"}}},
};

class FinalsBesideGroupTest : public LaneCardTest {
protected:
    void SetUp() override
    {
        LaneCardTest::SetUp();
        saveGroupB();
        makeTeamList(4);
        keyGroupEvent();
        m_positionBefore = readFile(kGroupPosition);
        for (int team = 1; team <= 4; ++team)
            m_standingsBefore[team] = standingsOf(team);

        setUpFinalsInPairs();
        // Saved beside the group event, as Save As puts it there.
        ui().fileAnswers = {path("ev/finale.dat")};
        ASSERT_TRUE(eventfile::SaveEventAs(view));
        auto finals = open();
        ASSERT_EQ(finals->m_end, L::End::None);
        keyLanesAndOk(*finals, {{"9", "4"}, {"5", "8"}});
        ASSERT_EQ(finals->m_end, L::End::Accepted);
        ui().reset();
    }

    // Group B of the finals: a team event of its own beside group A, start
    // numbers 5 to 8.
    void saveGroupB()
    {
        CIniTextFile language(4);
        lang::loadLanguageFile(language, "deutsch");
        CGleitorViewData groupB;
        groupB.m_modeTeam = groupB.m_groupB = groupB.m_modeTeamLayout = true;
        groupB.m_languageName = "deutsch";
        groupB.m_Veranstaltungsart = "Liga B";
        groupB.m_Datum = view.m_Datum;
        layouts::InsertColumns(groupB.m_list, layouts::TeamColumns(), language, layouts::kTeamSection);
        for (int n = 5; n <= 8; ++n) {
            const int r = groupB.m_list.InsertItem(n - 5, std::to_string(n - 4));
            const std::vector<std::string> cells = {std::to_string(n), "Club " + std::to_string(n), "AT", "0", "0",
                                                    "0 : 0", "0.000", "0", "", ""};
            for (size_t c = 0; c < cells.size(); ++c)
                groupB.m_list.SetItemText(r, static_cast<int>(c) + 1, cells[c]);
        }
        groupB.m_rowCount = 4;
        groupB.m_eventFilePath = path("ev/b.dat");
        ASSERT_TRUE(eventfile::OnFileSave(groupB));
    }

    // Round 1 keyed heat by heat, then heat 1 of round 2 chosen and keyed.
    void keyGroupEvent()
    {
        for (int heat = 1; heat <= 4; ++heat) {
            auto logic = open();
            ASSERT_EQ(logic->m_nDurchgang, heat);
            keyLanesAndOk(*logic, kGroupNets.at({heat, 1}));
            ASSERT_EQ(logic->m_end, L::End::Accepted);
        }
        auto logic = chooseHeat(2, 1);
        ASSERT_FALSE(logic->m_bReadOnly);
        keyLanesAndOk(*logic, kGroupNets.at({1, 2}));
        ASSERT_EQ(logic->m_end, L::End::Accepted);
        ASSERT_EQ(decipher(kGroupPosition), (std::vector<std::vector<std::string>>{{"1", "2"}}));
    }

    // Opens the lane-card dialog wherever the event's position puts it and
    // chooses a heat of a round, looking only at the heats on the way. A
    // heat that holds cards is entered again.
    std::unique_ptr<CBahnkartenLogic> chooseHeat(int round, int heat)
    {
        // Every heat of the round holding cards: go on, only to look.
        ui().answers = {plat::IDOK, plat::IDCANCEL};
        auto logic = open();
        ui().answers = {plat::IDCANCEL};
        logic->OnSelchangeRunde(round - 1);
        ui().answers = {plat::IDOK};
        logic->OnSelchangeDurchgang(heat - 1);
        ui().answers.clear();
        EXPECT_EQ(logic->m_end, L::End::None);
        EXPECT_EQ(logic->m_strRunde, std::to_string(round));
        EXPECT_EQ(logic->m_nDurchgang, heat);
        return logic;
    }

    // The finals command and the set-up's OK: the first two teams of the
    // group event shown (A) and of group B play in pairs, one game each.
    void setUpFinalsInPairs()
    {
        view.m_modeTeamLayout = true;
        view.m_modeFinals = true;
        view.m_modeTeam = view.m_groupA = view.m_groupB = false;
        CFinalsSetupLogic setup(view);
        setup.OnInitDialog();
        ui().fileAnswers = {view.m_eventFilePath, path("ev/b.dat")};
        setup.OnOpen(CFinalsSetupLogic::GroupA);
        setup.OnOpen(CFinalsSetupLogic::GroupB);
        setup.OnCbnEditchangeAnzahl("2");
        ASSERT_TRUE(setup.OnBnClickedOk());
        ASSERT_TRUE(view.m_modeFinals && !view.m_finals3 && !view.m_finals4);
        ASSERT_EQ(view.m_list.GetItemCount(), 4);
    }

    void openEvent(const std::string& rel)
    {
        ui().fileAnswers = {path(rel)};
        eventfile::OnOpenEvent(view);
        ASSERT_EQ(view.m_eventFilePath, path(rel));
    }

    // Points, lost points and stock points of every team that played, as
    // every heat file of the group event gives them without the games of
    // `leftOut`.
    std::map<int, std::string> pointsOfHeatFiles(int leftOut) const
    {
        std::vector<std::pair<int, int>> keyed;
        for (const auto& heat : kGroupNets)
            keyed.push_back(heat.first);
        std::map<int, std::string> out;
        for (const auto& [team, s] : sumsOfHeatFiles(keyed, leftOut))
            out[team] = std::to_string(s.points) + ", " + std::to_string(s.lost) + ", " + std::to_string(s.plus) +
                        " : " + std::to_string(s.minus);
        return out;
    }

    std::string pointsOf(int team) const
    {
        const int r = rowOf(team);
        return cell(r, 4) + ", " + cell(r, 5) + ", " + cell(r, 6);
    }

    std::string m_positionBefore;
    std::map<int, std::string> m_standingsBefore;
};

TEST_F(FinalsBesideGroupTest, TheGroupEventKeepsItsPositionAndTheFinalsTheirs)
{
    EXPECT_EQ(readFile(kGroupPosition), m_positionBefore);
    EXPECT_EQ(decipher(kFinalsFolder + "/Durchgang_Runde.dat"), (std::vector<std::vector<std::string>>{{"1", "1"}}));

    openEvent("ev/x.dat");
    EXPECT_EQ(view.m_currentHeat, 1);
    EXPECT_EQ(view.m_currentRound, 2);
    openEvent("ev/finale.dat");
    EXPECT_TRUE(view.m_modeFinals);
    EXPECT_EQ(view.m_currentHeat, 1);
    EXPECT_EQ(view.m_currentRound, 1);
}

TEST_F(FinalsBesideGroupTest, ADisqualificationInTheGroupEventCountsEveryHeat)
{
    openEvent("ev/x.dat");
    const int marked = rowOf(4);
    CIniTextFile language(4);
    lang::loadLanguageFile(language, "deutsch");
    const std::vector<std::string> former = view.m_list.GetRow(marked).cells;
    view.m_list.SetItemText(marked, standings::kColStatus, language.GetValue("KONTEXT", "Disqualifizieren", ""));
    view.m_list.SetSelectionMark(marked);
    EXPECT_EQ(statuswalk::ApplyStatusToHeatFiles(view, {former, false}).outcome, statuswalk::Outcome::Done);

    // Team 4's game of round 2 counts for nobody either.
    for (const auto& game : decipher(heatFile(1, 2))) {
        if (game[heatfile::kStarterNumber] == "4" || game[heatfile::kOpponentNumber] == "4") {
            EXPECT_EQ(game[heatfile::kStarterNet] + ":" + game[heatfile::kOpponentNet], "0:0");
        }
    }
    const std::map<int, std::string> tally = pointsOfHeatFiles(4);
    ASSERT_EQ(tally.size(), 3u);
    for (const auto& [team, want] : tally)
        EXPECT_EQ(pointsOf(team), want) << "team " << team;
}

TEST_F(FinalsBesideGroupTest, AHeatKeyedAgainInTheGroupEventCountsEveryHeat)
{
    openEvent("ev/x.dat");
    auto logic = chooseHeat(1, 1);
    ASSERT_FALSE(logic->m_bReadOnly);
    keyLanesAndOk(*logic, kGroupNets.at({1, 1}));
    ASSERT_EQ(logic->m_end, L::End::Accepted);
    for (int team = 1; team <= 4; ++team)
        EXPECT_EQ(standingsOf(team), m_standingsBefore[team]) << "team " << team;
}

} // namespace
