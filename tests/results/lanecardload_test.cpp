#include "results/lanecardresults.h"
#include "results_fixture.h"

#include "core/inifile.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "support/refusedplace.h"

#include <cerrno>

using resultstest::kFinalsFolder;
using resultstest::kGroupFolder;

namespace {

class LaneCardTest : public resultstest::ResultsTest {
protected:
    void SetUp() override
    {
        ResultsTest::SetUp();
        view.m_currentRound = 1;
    }

    void setCard(int heat, int lane, int starter, int opponent, const std::string& a, const std::string& b)
    {
        card.m_nDurchgang = heat;
        card.m_nBahn = lane;
        card.m_nStartnummerAnspieler = starter;
        card.m_nStartnummerGegner = opponent;
        card.m_card = record(starter, opponent, a, b);
    }

    // OK on the last lane of a heat whose earlier lanes were stored on the way.
    void enterHeat(int heat, const std::vector<std::tuple<int, int, std::string, std::string>>& games,
                   bool finals = false)
    {
        for (size_t i = 0; i < games.size(); ++i) {
            const auto& [a, b, na, nb] = games[i];
            setCard(heat, static_cast<int>(i) + 1, a, b, na, nb);
            if (i + 1 < games.size()) {
                card.OpenHeatFile(finals);
                card.AppendCardSection();
            } else if (finals) {
                ASSERT_TRUE(card.AddFinalHeatToStandings("Bahn").close);
            } else {
                ASSERT_TRUE(card.AddHeatToStandings("Bahn").close);
            }
        }
        card.m_strStartDurchgang = card.m_strStartRunde = "";
        card.WriteRoundPosition(std::to_string(heat), "1");
    }

    // A heat chosen again in the heat combo and confirmed: taken out of the
    // standings with its file in the dialog's key file, then emptied.
    void enterAgain(int heat, bool finals = false)
    {
        card.m_nDurchgang = heat;
        card.OpenHeatFile(finals);
        if (finals)
            card.RemoveFinalHeatFromStandings();
        else
            card.RemoveHeatFromStandings();
        dialogFile.Clear();
        writeFile((finals ? kFinalsFolder : kGroupFolder) + "/Durchgang_Liga_" + std::to_string(heat) + "_1.dat", "");
    }

    CIniTextFile dialogFile{4};
    CLaneCardResults card{view, dialogFile};
};

} // namespace

TEST_F(LaneCardTest, AStoredCardFillsTheCellsAsStored)
{
    makeTeamList(6);
    heatfile::LaneCardRecord stored = record(3, 4, "13", "5", {"3", "", "4"}, {"", "2"});
    stored[heatfile::kStarterPlusTotal] = ""; // an empty total is shown empty
    writeHeat(2, 1, {record(1, 2, "1", "1"), stored});

    card.m_card = record(9, 9, "old", "old", {"x", "x", "x", "x", "x", "x"}, {"x", "x", "x", "x", "x", "x"});
    card.m_card[heatfile::kStarterNumber] = "kept";
    card.m_nDurchgang = 2;
    card.m_nBahn = 2;
    const auto shown = card.LoadCard();
    EXPECT_TRUE(shown.found);
    EXPECT_FALSE(shown.disableNext);
    EXPECT_EQ(shown.header, CLaneCardResults::Header::Card);
    EXPECT_TRUE(ui().messages.empty());

    for (int i = 0; i < heatfile::kRecordSize; ++i) {
        if (i == heatfile::kStarterNumber) {
            EXPECT_EQ(card.m_card[0], "kept"); // start numbers come from the pairing, never from the file
        } else if (i == heatfile::kOpponentNumber) {
            continue;
        } else {
            EXPECT_EQ(card.m_card[static_cast<size_t>(i)], stored[static_cast<size_t>(i)]) << i;
        }
    }
    // The heat file stays in the dialog's key file, unchanged on disk.
    EXPECT_EQ(dialogFile.GetSectionCount(), 2);
    EXPECT_FALSE(dialogFile.IsChanged());
}

TEST_F(LaneCardTest, ALaneWithoutACardGivesItsMessageAndEmptyCells)
{
    struct Case {
        int teams, lane, sections;
        bool disableNext;
    };
    for (const Case c : {Case{4, 2, 1, true}, Case{6, 2, 1, false}, Case{6, 1, 0, false}}) {
        view.m_list.DeleteAllItems();
        while (view.m_list.GetColumnCount() > 0)
            view.m_list.DeleteColumn(0);
        makeTeamList(c.teams);
        ui().reset();
        const std::string file = kGroupFolder + "/Durchgang_Liga_1_1.dat";
        if (c.sections > 0)
            writeHeat(1, 1, {record(1, 2, "7", "3")});
        else
            std::filesystem::remove(plat::fsPath(path(file)));

        card.m_card = record(1, 2, "7", "3", {"1"}, {"2"});
        card.m_nDurchgang = 1;
        card.m_nBahn = c.lane;
        const auto shown = card.LoadCard();
        EXPECT_FALSE(shown.found);
        EXPECT_EQ(shown.disableNext, c.disableNext) << c.teams;
        EXPECT_EQ(shown.header, CLaneCardResults::Header::Card);
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text, "F\xFCr Bahn " + std::to_string(c.lane) +
                                             " ist in diesem Durchgang noch keine Bahnkarte gespeichert.");
        EXPECT_EQ(ui().messages[0].caption, "Fehler");
        EXPECT_EQ(card.m_card[1], "");
        EXPECT_EQ(card.m_card[heatfile::kStarterNet], "");
        EXPECT_EQ(card.m_card[heatfile::kOpponentPlusEnd1], "");
        // Nothing is created for a heat not entered yet.
        EXPECT_EQ(exists(file), c.sections > 0);
    }

    // In the net-entry mode the net values stay when no card is there, and a
    // stored card sets them.
    card.m_netEntry = true;
    card.m_card[heatfile::kStarterNet] = "11";
    card.m_nBahn = 3;
    card.LoadCard();
    EXPECT_EQ(card.m_card[heatfile::kStarterNet], "11");
    card.m_nBahn = 1;
    writeHeat(1, 1, {record(1, 2, "7", "3")});
    card.LoadCard();
    EXPECT_EQ(card.m_card[heatfile::kStarterNet], "7");
}

TEST_F(LaneCardTest, EachModeReadsItsFolderAndNamesItsHeader)
{
    makeTeamList(6);
    writeHeat(1, 1, {record(1, 2, "group", "g")});
    writeHeat(1, 1, {record(1, 2, "finals", "f")}, true);
    card.m_nDurchgang = 1;
    card.m_nBahn = 1;
    using H = CLaneCardResults::Header;

    auto load = [this](bool finalCard) {
        const auto shown = finalCard ? card.LoadFinalCard() : card.LoadCard();
        EXPECT_TRUE(shown.found);
        return std::make_pair(card.m_card[heatfile::kStarterNet], shown.header);
    };
    EXPECT_EQ(load(false), std::make_pair(std::string("group"), H::Card));
    view.m_modeSpecialSchedule = true;
    EXPECT_EQ(load(false), std::make_pair(std::string("group"), H::ScheduleCard));
    view.m_modeSpecialSchedule = false;
    view.m_modeFinals = true;
    view.m_finals3 = true;
    EXPECT_EQ(load(false), std::make_pair(std::string("finals"), H::ScheduleCard));
    EXPECT_EQ(load(true), std::make_pair(std::string("finals"), H::ScheduleCard));
    view.m_finals3 = false;
    EXPECT_EQ(load(true), std::make_pair(std::string("finals"), H::FinalCard));
}

TEST_F(LaneCardTest, ACardThatCannotReachTheDiskKeepsTheDialogOnItsLane)
{
    makeTeamList(6);
    writeHeat(1, 1, {record(1, 6, "13", "5")});
    // Lane 2 typed in and stored on the way to lane 3; the write fails.
    setCard(1, 2, 5, 2, "4", "9");
    card.OpenHeatFile(false);
    card.AppendCardSection();
    plat::setWriteFaultForTesting(plat::WriteStep::Rename);
    card.m_nBahn = 1;
    auto shown = card.LoadCard();
    plat::setWriteFaultForTesting(plat::WriteStep::None);
    EXPECT_TRUE(shown.notStored);
    EXPECT_FALSE(shown.found);
    EXPECT_EQ(card.m_card[heatfile::kStarterNet], "4"); // the typed card is still there
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text.rfind("Die Bahnkarte konnte nicht in die Durchgangsdatei geschrieben", 0), 0u);

    // Once the disk takes it, the card is in the file.
    shown = card.LoadCard();
    EXPECT_TRUE(shown.found);
    EXPECT_EQ(decipher(kGroupFolder + "/Durchgang_Liga_1_1.dat").size(), 2u);
}

namespace {

// The lines of a text that ends in CR LF, and back.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\r\n", at);
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

std::string joined(const std::vector<std::string>& lines, size_t count)
{
    std::string text;
    for (size_t i = 0; i < count && i < lines.size(); ++i)
        text += lines[i] + "\r\n";
    return text;
}

} // namespace

TEST_F(LaneCardTest, DamagedCardsAreNamedOnceAndAStoredCardReplacesThem)
{
    makeTeamList(8);
    // Lane 2's starting net value has a damaged hex digit; lane 3 is cut
    // after 30 lines, as a file that was not written to its end.
    const std::string file = kGroupFolder + "/Durchgang_Liga_1_1.dat";
    writeHeat(1, 1, {record(1, 2, "7", "3"), record(3, 4, "9", "1"), record(5, 6, "4", "4")});
    std::vector<std::string> text = lines(readFile(file));
    ASSERT_EQ(text.size(), 3u * 47u);
    std::string& net = text[47 + 1 + heatfile::kStarterNet];
    char& digit = net[net.find('=') + 1];
    digit = digit == '0' ? '1' : '0';
    writeFile(file, joined(text, 2 * 47 + 30));

    // Shown in the dialog: the damage is told, with heat and lane.
    for (int lane : {2, 3}) {
        ui().reset();
        card.m_nDurchgang = 1;
        card.m_nBahn = lane;
        EXPECT_FALSE(card.LoadCard().found);
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_NE(ui().messages[0].text.find("besch\xE4""digt"), std::string::npos);
        EXPECT_NE(ui().messages[0].text.find("Durchgang 1, Runde 1, Bahn " + std::to_string(lane)), std::string::npos);
    }

    // OK on lane 4: the two damaged games are left out and named once each.
    ui().reset();
    setCard(1, 4, 7, 8, "6", "2");
    ASSERT_TRUE(card.AddHeatToStandings("Bahn").close);
    ASSERT_EQ(ui().messages.size(), 1u);
    const std::string told = ui().messages[0].text;
    for (const std::string lane : {"Bahn 2", "Bahn 3"}) {
        const std::string line = "Durchgang 1, Runde 1, " + lane;
        const size_t at = told.find(line);
        ASSERT_NE(at, std::string::npos) << told;
        EXPECT_EQ(told.find(line, at + 1), std::string::npos) << told;
    }
    EXPECT_EQ(standings(rowOf(1)), "2, 0, 7 : 3, 2.333, 4");
    EXPECT_EQ(standings(rowOf(3)), ", , , , ");
    EXPECT_EQ(standings(rowOf(5)), ", , , , ");

    // A card stored over a damaged section takes its place.
    for (int lane : {2, 3}) {
        setCard(1, lane, 3 + 2 * (lane - 2), 4 + 2 * (lane - 2), "5", "5");
        ASSERT_TRUE(card.OpenHeatFile(false));
        EXPECT_TRUE(card.RewriteCardSection());
        dialogFile.Save(false);
        ASSERT_FALSE(dialogFile.LastSaveFailed());
    }
    const auto stored = decipher(file);
    ASSERT_EQ(stored.size(), 4u);
    for (size_t lane = 1; lane < 3; ++lane) {
        ASSERT_EQ(stored[lane].size(), 46u);
        EXPECT_EQ(stored[lane][heatfile::kStarterNet], "5");
        EXPECT_EQ(stored[lane][heatfile::kOpponentNumber], std::to_string(4 + 2 * (lane - 1)));
    }
    ui().reset();
    card.m_nBahn = 3;
    EXPECT_TRUE(card.LoadCard().found);
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(LaneCardTest, AHeatFileThatMayNotBeWrittenIsToldWithTheSystemsReason)
{
    makeTeamList(4);
    const std::string file = kGroupFolder + "/Durchgang_Liga_1_1.dat";
    writeHeat(1, 1, {record(1, 2, "7", "3")});
    const std::string before = readFile(file);
    setCard(1, 1, 1, 2, "8", "3");
    {
        testsupport::RefusedPlace locked(path(file));
        EXPECT_FALSE(card.AddHeatToStandings("Bahn").close);
    }
    EXPECT_EQ(readFile(file), before);
    ASSERT_EQ(ui().messages.size(), 1u);
    const std::string& text = ui().messages[0].text;
    const std::string reason = failureLine("Oeffnen", file, EPERM);
    ASSERT_GE(text.size(), reason.size());
    EXPECT_EQ(text.substr(text.size() - reason.size()), reason) << text;
}

TEST_F(LaneCardTest, AReadOnlyHeatFileShowsItsCards)
{
    makeTeamList(4);
    const std::string file = kGroupFolder + "/Durchgang_Liga_1_1.dat";
    writeHeat(1, 1, {record(1, 2, "7", "3")});
    testsupport::setMode(path(file), 0444);
    testsupport::FileModesEnforced modes;
    if (!modes.active())
        GTEST_SKIP() << "the rights to ignore file modes cannot be dropped here";

    card.m_nDurchgang = 1;
    card.m_nBahn = 1;
    EXPECT_TRUE(card.LoadCard().found);
    EXPECT_EQ(card.m_card[heatfile::kStarterNet], "7");
    EXPECT_TRUE(ui().messages.empty());

    // Only writing it fails, and says so.
    setCard(1, 1, 1, 2, "8", "3");
    EXPECT_FALSE(card.AddHeatToStandings("Bahn").close);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_NE(ui().messages[0].text.find(path(file)), std::string::npos);
}

TEST_F(LaneCardTest, TakingAHeatOutLeavesTheOtherHeats)
{
    makeTeamList(6);
    enterHeat(1, {{1, 4, "13", "5"}, {2, 3, "6", "6"}});
    enterHeat(2, {{2, 1, "7", "7"}, {3, 5, "9", "2"}});
    EXPECT_EQ(standings(rowOf(1)), "3, 1, 20 : 12, 1.667, 8");

    enterAgain(2);
    card.RemoveHeatFromStandings();
    EXPECT_EQ(standings(rowOf(1)), "2, 0, 13 : 5, 2.600, 8");
    EXPECT_EQ(standings(rowOf(3)), "1, 1, 6 : 6, 1.000, 0");
    EXPECT_EQ(standings(rowOf(5)), "0, 0, 0 : 0, 0.000, 0");
    EXPECT_EQ(rowOf(1), 0); // ranked
    // Saved as it now stands.
    EXPECT_EQ(decipher("ev/x.dat")[1][4], "2");

    enterAgain(1);
    card.RemoveHeatFromStandings();
    EXPECT_EQ(standings(rowOf(1)), "0, 0, 0 : 0, 0.000, 0");
}

TEST_F(LaneCardTest, TakingAHeatOutFollowsThePointsAndStatusesOfNow)
{
    struct Case {
        const char* name;
        int win;              // points for a win when the heat is taken out
        const char* status;   // of team 2 by then
        const char* team1;
    };
    // Heat 2 held team 1's draw against team 2.
    for (const Case c : {Case{"points changed", 3, "", "6, 0, 22 : 6, 3.667, 16"},
                         Case{"opponent disqualified", 2, "Disqualifiziert", "4, 0, 22 : 6, 3.667, 16"}}) {
        view.m_list.DeleteAllItems();
        while (view.m_list.GetColumnCount() > 0)
            view.m_list.DeleteColumn(0);
        makeTeamList(6);
        view.m_pointsWin = 2;
        enterHeat(1, {{1, 4, "13", "5"}});
        enterHeat(2, {{2, 1, "7", "7"}, {3, 5, "9", "2"}});
        enterHeat(3, {{1, 3, "9", "1"}});

        view.m_pointsWin = c.win;
        view.m_list.SetItemText(rowOf(2), 9, c.status);
        enterAgain(2);
        card.RemoveHeatFromStandings();
        EXPECT_EQ(standings(rowOf(1)), c.team1) << c.name;
    }
}

TEST_F(LaneCardTest, AHeatStillBeingEnteredIsNotInTheStandings)
{
    makeTeamList(6);
    enterHeat(1, {{1, 4, "13", "5"}});
    enterHeat(2, {{2, 1, "7", "7"}});
    // Heat 3: one lane stored in this run of the dialog, OK not yet pressed.
    setCard(3, 1, 1, 5, "10", "0");
    card.OpenHeatFile(false);
    card.AppendCardSection();
    card.m_heatsNotCounted = {path(kGroupFolder + "/Durchgang_Liga_3_1.dat")};

    enterAgain(2);
    card.RemoveHeatFromStandings();
    EXPECT_EQ(standings(rowOf(1)), "2, 0, 13 : 5, 2.600, 8");

    // Stored by a run that ended, its lane counts as every stored game does.
    card.m_heatsNotCounted.clear();
    card.RebuildStandings({1, 5}, "");
    EXPECT_EQ(standings(rowOf(1)), "4, 0, 23 : 5, 4.600, 18");
}

TEST_F(LaneCardTest, TakingAFinalsHeatOut)
{
    makePairList(4, 2);
    enterHeat(1, {{1, 2, "13", "5"}}, true);
    enterHeat(2, {{1, 2, "4", "9"}}, true);
    auto row = [this](int r) {
        std::string out;
        for (int c = 4; c <= 8; ++c)
            out += (c > 4 ? "|" : "") + cell(r, c);
        return out;
    };
    EXPECT_EQ(row(0), "13 : 5|4 : 9|2|1.214|3");

    // The points changed in between: the points are summed again over the games left.
    view.m_pointsWin = 3;
    enterAgain(2, true);
    card.RemoveFinalHeatFromStandings();
    EXPECT_EQ(row(0), "13 : 5||3|2.600|8");
    EXPECT_EQ(row(1), "5 : 13||0|0.385|-8");
    EXPECT_EQ(row(2), "||||");

    // Heat 2 entered again, then heat 1 taken out: game 2 stays.
    view.m_pointsWin = 2;
    enterHeat(2, {{1, 2, "4", "9"}}, true);
    enterAgain(1, true);
    card.RemoveFinalHeatFromStandings();
    EXPECT_EQ(row(0), "|4 : 9|0|0.000|0");
    EXPECT_EQ(row(1), "|9 : 4|2|0.000|0");
}

TEST_F(LaneCardTest, PenaltyPointsStayTakenOffWhenAHeatIsTakenOut)
{
    // Group heats: team 1 won heat 1 and drew heat 2, then got a penalty of
    // one point; team 4, marked absent, got one of two.
    makeTeamList(6);
    enterHeat(1, {{1, 4, "13", "5"}, {2, 3, "8", "2"}});
    enterHeat(2, {{2, 1, "7", "7"}, {4, 5, "9", "4"}});
    view.m_list.SetItemText(rowOf(1), 4, "2");
    view.m_list.SetItemText(rowOf(1), 10, "1");
    view.m_list.SetItemText(rowOf(4), 9, "Nicht angetreten");
    view.m_list.SetItemText(rowOf(4), 4, "0");
    view.m_list.SetItemText(rowOf(4), 10, "2");
    // An excused team keeps its cells: its penalty was taken off already.
    view.m_list.SetItemText(rowOf(6), 9, "Entschuldigt");
    view.m_list.SetItemText(rowOf(6), 4, "-1");
    view.m_list.SetItemText(rowOf(6), 10, "1");

    enterAgain(2);
    EXPECT_EQ(standings(rowOf(1)), "1, 0, 13 : 5, 2.600, 8");
    EXPECT_EQ(cell(rowOf(1), 10), "1");
    EXPECT_EQ(standings(rowOf(4)), "-2, 2, 5 : 13, 0.385, -8");
    EXPECT_EQ(cell(rowOf(6), 4), "-1");
    EXPECT_EQ(decipher("ev/x.dat")[1 + rowOf(1)][4], "1");
}

TEST_F(LaneCardTest, PenaltyPointsOfAFinalsPairStayWhenAHeatIsTakenOut)
{
    makePairList(4, 2);
    enterHeat(1, {{1, 2, "13", "5"}, {3, 4, "6", "6"}}, true);
    enterHeat(2, {{1, 2, "4", "9"}}, true);
    // Pair 1's starting team: 2 points, less a penalty of one.
    ASSERT_EQ(cell(0, 6), "2");
    view.m_list.SetItemText(0, 6, "1");
    view.m_list.SetItemText(0, 10, "1");
    view.m_list.SetItemText(2, 10, "2"); // not in heat 2: untouched
    view.m_list.SetItemText(2, 6, "-1");

    enterAgain(2, true);
    EXPECT_EQ(cell(0, 6), "1");
    EXPECT_EQ(cell(1, 6), "0");
    EXPECT_EQ(cell(2, 6), "-1");
}
