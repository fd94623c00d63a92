// Leaving the lane-card dialog loses nothing unasked: a heat entered again
// and not stored again comes back whichever way the dialog ends, cards of the
// heat shown are discarded only after a question, and a stored card shown
// again goes through the rules of its cells.
#include "lanecard_fixture.h"

#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "results/entrynote.h"
#include "results/heatfiles.h"
#include "results/standings.h"

#include <cerrno>
#include <map>

using namespace lanecardtest;
using L = CBahnkartenLogic;

namespace {

class LeavingTest : public LaneCardTest {
protected:
    // Columns 4 to 8 of every team as the stored heats 1..`heats` give them.
    std::map<int, std::string> standingsFromHeatFiles(int heats) const
    {
        std::vector<int> stored;
        for (int heat = 1; heat <= heats; ++heat)
            stored.push_back(heat);
        return standingsFromHeatFiles(stored);
    }
    // The same for the heats of round 1 named.
    std::map<int, std::string> standingsFromHeatFiles(const std::vector<int>& heats) const
    {
        std::vector<std::pair<int, int>> stored;
        for (const int heat : heats)
            stored.emplace_back(heat, 1);
        std::map<int, std::string> out;
        for (const auto& [team, s] : sumsOfHeatFiles(stored))
            out[team] = std::to_string(s.points) + ", " + std::to_string(s.lost) + ", " + std::to_string(s.plus)
                        + " : " + std::to_string(s.minus) + ", "
                        + standings::FormatQuotient(standings::QuotientOf(s.plus, s.minus)) + ", "
                        + std::to_string(s.plus - s.minus);
        return out;
    }
    std::map<int, std::string> standingsShown() const
    {
        std::map<int, std::string> out;
        for (int team = 1; team <= view.m_list.GetItemCount(); ++team)
            out[team] = standingsOf(team);
        return out;
    }
    entrynote::State note(int heat) const { return entrynote::StateOf(path(kGroupFolder), {heat, 1}); }
    // Six teams, heats 1 and 2 keyed.
    void keyTwoHeatsOfSix()
    {
        makeTeamList(6);
        keyLanesAndOk(*open(), {{"10", "4"}, {"7", "7"}, {"2", "5"}});
        keyLanesAndOk(*open(), {{"3", "8"}, {"6", "1"}, {"4", "4"}});
    }
    // Lanes 1 and 2 of the heat shown stored with weiter; a game among them.
    void storeTwoLanes(CBahnkartenLogic& logic)
    {
        bool game = false;
        for (const auto& [starter, opponent] : {std::pair("9", "2"), std::pair("5", "6")}) {
            game = game || (logic.m_nStartNrAnspieler != 0 && logic.m_nStartNrGegner != 0);
            typeNets(logic, starter, opponent);
            logic.OnWeiter();
        }
        EXPECT_TRUE(game) << "heat " << logic.m_nDurchgang;
    }
    std::string restoredMessage(int heat) const
    {
        CIniTextFile language(4);
        language.Load("Sprachen\\deutsch.dll", false, false, false, false);
        return language.GetValue("Bahnkarten eingeben", "Durchgang_wiederhergestellt", "") + "\nDurchgang "
               + std::to_string(heat) + ", Runde 1";
    }
};

TEST_F(LeavingTest, AHeatEnteredAgainAndLeftForAnotherComesBackOnOk)
{
    makeTeamList(4);
    keyLanesAndOk(*open(), {{"10", "4"}, {"7", "7"}});
    keyLanesAndOk(*open(), {{"3", "8"}, {"6", "1"}});
    const std::string heat1 = readFile(heatFile(1));

    // Heat 1 entered again, then heat 3 chosen, keyed and finished with OK.
    auto logic = open();
    ASSERT_EQ(logic->m_nDurchgang, 3);
    ui().answers = {plat::IDOK};
    logic->OnSelchangeDurchgang(0);
    ASSERT_TRUE(decipher(heatFile(1)).empty());
    logic->OnSelchangeDurchgang(2);
    ui().reset();
    keyLanesAndOk(*logic, {{"9", "2"}, {"4", "5"}});
    ASSERT_EQ(logic->m_end, L::End::Accepted);

    EXPECT_EQ(readFile(heatFile(1)), heat1);
    EXPECT_EQ(standingsShown(), standingsFromHeatFiles(3));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, restoredMessage(1));
    // The event file holds them as well.
    EXPECT_EQ(decipher("ev/x.dat")[1 + rowOf(1)][4], standingsOf(1).substr(0, standingsOf(1).find(',')));
}

TEST_F(LeavingTest, EveryWayOutWithoutOkGivesTheHeatBackAndSaysSo)
{
    makeTeamList(4);
    keyLanesAndOk(*open(), {{"10", "4"}, {"7", "7"}});
    const std::string heat1 = readFile(heatFile(1));
    const auto standings = standingsShown();

    // Cancel (cards keyed, so asked: discard), the close box, and Cancel in
    // the question of an emptied heat field.
    for (const char* way : {"Cancel", "close box", "heat field"}) {
        SCOPED_TRACE(way);
        auto logic = open();
        ui().answers = {plat::IDOK};
        logic->OnSelchangeDurchgang(0);
        typeNets(*logic, "1", "2");
        ui().reset();
        if (std::string(way) == "Cancel") {
            ui().answers = {plat::IDYES};
            logic->OnButtonCancel();
        } else if (std::string(way) == "close box") {
            ui().answers = {plat::IDYES};
            logic->OnClose();
        } else {
            ui().answers = {plat::IDCANCEL};
            logic->m_heatText.clear();
            logic->OnEditchangeDurchgang();
        }
        EXPECT_EQ(logic->m_end, L::End::Cancelled);
        EXPECT_EQ(readFile(heatFile(1)), heat1);
        EXPECT_EQ(standingsShown(), standings);
        ASSERT_FALSE(ui().messages.empty());
        EXPECT_EQ(ui().messages.back().text, restoredMessage(1));
    }
}

TEST_F(LeavingTest, FinalsInPairsGetTheirHeatBackOnOk)
{
    makePairList(2, 2);
    keyLanesAndOk(*open(), {{"13", "5"}});
    const std::string folder = "ev/Durchg\xE4nge_Finale_Liga_12.10.2024/";
    const std::string heat1 = readFile(folder + "Durchgang_Liga_1_1.dat");

    // Heat 1 entered again and left; heat 2 keyed and OK.
    auto logic = open();
    ASSERT_EQ(logic->m_nDurchgang, 2);
    ui().answers = {plat::IDOK};
    logic->OnSelchangeDurchgang(0);
    EXPECT_EQ(cell(0, 4), "");
    logic->OnSelchangeDurchgang(1);
    keyLanesAndOk(*logic, {{"4", "9"}});
    ASSERT_EQ(logic->m_end, L::End::Accepted);

    EXPECT_EQ(readFile(folder + "Durchgang_Liga_1_1.dat"), heat1);
    auto row = [this](int r) {
        std::string out;
        for (int c = 4; c <= 8; ++c)
            out += (c > 4 ? "|" : "") + cell(r, c);
        return out;
    };
    EXPECT_EQ(row(0), "13 : 5|4 : 9|2|1.214|3");
    EXPECT_EQ(row(1), "5 : 13|9 : 4|2|0.824|-3");
}

TEST_F(LeavingTest, CancelAsksBeforeCardsOfTheHeatAreDiscarded)
{
    makeTeamList(6);
    const bool existed = exists(heatFile(1));

    // Nothing typed or confirmed: no question.
    auto untouched = open();
    ui().reset(); // the heat folder was made
    untouched->OnButtonCancel();
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(untouched->m_end, L::End::Cancelled);

    // Typed on the first lane only, or two lanes confirmed with weiter.
    for (const int confirmed : {0, 2}) {
        SCOPED_TRACE(std::to_string(confirmed) + " lanes confirmed");
        auto logic = open();
        for (int lane = 0; lane < confirmed; ++lane) {
            typeNets(*logic, "8", std::to_string(lane));
            logic->OnWeiter();
        }
        typeNets(*logic, "5", "5");
        const auto cells = logic->Cell(L::kStarterNet) + logic->Cell(L::kOpponentNet);

        // Keep: back on the same lane with its values, nothing written.
        ui().reset();
        ui().answers = {plat::IDNO};
        logic->OnButtonCancel();
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].flags,
                  plat::MB_YESNO | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2);
        EXPECT_EQ(logic->m_end, L::End::None);
        EXPECT_EQ(logic->m_nBahn, confirmed + 1);
        EXPECT_EQ(logic->Cell(L::kStarterNet) + logic->Cell(L::kOpponentNet), cells);
        EXPECT_EQ(decipher(heatFile(1)).size(), static_cast<size_t>(confirmed));

        // Discard: the heat's file holds what it held before the dialog opened.
        ui().answers = {plat::IDYES};
        logic->OnButtonCancel();
        EXPECT_EQ(logic->m_end, L::End::Cancelled);
        EXPECT_EQ(exists(heatFile(1)), existed);
    }
}

TEST_F(LeavingTest, AStoredCardGoesThroughTheRulesOfItsCells)
{
    makeTeamList(4);
    keyLanesAndOk(*open(), {{"10", "4"}, {"7", "7"}});
    // Lane 1 as another program might have left it.
    CIniTextFile file(4);
    ASSERT_TRUE(file.LoadPath(path(heatFile(1)), false, false, true, false));
    std::vector<std::string> names;
    file.GetSectionNames(names);
    std::vector<std::string> keys;
    file.GetKeys(names[1], keys);
    auto set = [&](int index, const std::string& value) { file.SetValue(names[1], keys[index], cipher.Encrypt(value)); };
    set(heatfile::kStarterPlusEnd1, "3");
    set(heatfile::kStarterPlusEnd1 + 1, "5");  // no end holds 5
    set(heatfile::kStarterPlusTotal, "12");
    set(heatfile::kStarterNet, "60");          // above 54
    set(heatfile::kOpponentNet, "4");
    file.Save(false);

    auto logic = open();
    ui().answers = {plat::IDCANCEL}; // only view heat 1
    logic->OnSelchangeDurchgang(0);
    ASSERT_TRUE(logic->m_bReadOnly);
    EXPECT_EQ(logic->Cell(L::EndCell(0, 0, 1)), "3");
    EXPECT_EQ(logic->Cell(L::EndCell(0, 0, 2)), "");
    EXPECT_EQ(logic->Cell(L::SumCell(0, 0)), "12");
    EXPECT_EQ(logic->Cell(L::kStarterNet), "");
    EXPECT_EQ(logic->Cell(L::kOpponentNet), "4");
}

TEST_F(LeavingTest, LanesStoredOnANewHeatCountOnceTheRunEndsAndNotBefore)
{
    // Lanes of heat 3 stored, then heat 1 entered again: the rows count
    // heat 2 alone while the run goes on. OK on heat 1 counts every stored
    // lane once.
    keyTwoHeatsOfSix();
    auto logic = open();
    ASSERT_EQ(logic->m_nDurchgang, 3);
    storeTwoLanes(*logic);
    ui().answers = {plat::IDOK};
    logic->OnSelchangeDurchgang(0);
    ASSERT_TRUE(decipher(heatFile(1)).empty());
    EXPECT_EQ(standingsShown(), standingsFromHeatFiles({2}));

    keyLanesAndOk(*logic, {{"5", "5"}, {"8", "0"}, {"1", "3"}});
    ASSERT_EQ(logic->m_end, L::End::Accepted);
    EXPECT_EQ(standingsShown(), standingsFromHeatFiles(3));
}

TEST_F(LeavingTest, LeftWithoutOkOrDiscardTheLanesStoredOnANewHeatCount)
{
    // Lanes of heat 3 stored, then the dialog left through the emptied heat
    // field's question: nothing was discarded, so the lanes count, and the
    // heat holds some of its lanes only.
    keyTwoHeatsOfSix();
    auto logic = open();
    ASSERT_EQ(logic->m_nDurchgang, 3);
    storeTwoLanes(*logic);
    ui().answers = {plat::IDCANCEL};
    logic->m_heatText.clear();
    logic->OnEditchangeDurchgang();
    ASSERT_EQ(logic->m_end, L::End::Cancelled);
    ASSERT_EQ(decipher(heatFile(3)).size(), 2u);
    EXPECT_EQ(standingsShown(), standingsFromHeatFiles(3));
    EXPECT_EQ(note(3), entrynote::State::InPart);
}

TEST_F(LeavingTest, AHeatThatWritesLeftAsItWasNeedsNothingPutBackAndNothingIsSaidOfIt)
{
    // Heat 1 entered again while no file can be written (a full disk, a
    // read-only file system): it is not emptied, so Cancel finds it as it
    // was and tells of no failure to put it back.
    keyTwoHeatsOfSix();
    const std::string heat1 = readFile(heatFile(1));
    auto logic = open();
    plat::setWriteFaultForTesting(plat::WriteStep::CreateTemp);
    ui().answers = {plat::IDOK};
    logic->OnSelchangeDurchgang(0);
    ui().reset();
    ui().answers = {plat::IDYES};
    logic->OnButtonCancel();
    plat::setWriteFaultForTesting(plat::WriteStep::None);
    ASSERT_EQ(logic->m_end, L::End::Cancelled);
    EXPECT_EQ(readFile(heatFile(1)), heat1);
    for (const auto& m : ui().messages)
        EXPECT_EQ(m.text.find(text("Bahnkarten eingeben", "Wiederherstellen_fehlgeschlagen")), std::string::npos)
            << m.text;
}

TEST_F(LeavingTest, CancelPutsBackEveryHeatTheRunEntered)
{
    // Lanes of heat 3 stored, heat 4 chosen and lanes of it stored too;
    // then Cancel, discarding: neither heat holds a card, nor is it noted
    // as being entered.
    keyTwoHeatsOfSix();
    const auto standings = standingsShown();
    auto logic = open();
    ASSERT_EQ(logic->m_nDurchgang, 3);
    storeTwoLanes(*logic);
    logic->OnSelchangeDurchgang(3);
    ASSERT_EQ(logic->m_nDurchgang, 4);
    storeTwoLanes(*logic);
    ui().answers = {plat::IDYES};
    logic->OnButtonCancel();
    ASSERT_EQ(logic->m_end, L::End::Cancelled);
    for (const int heat : {3, 4}) {
        SCOPED_TRACE("heat " + std::to_string(heat));
        EXPECT_FALSE(exists(heatFile(heat)));
        EXPECT_EQ(note(heat), entrynote::State::None);
    }
    EXPECT_EQ(standingsShown(), standings);
}

TEST_F(LeavingTest, AHeatFileThatCannotBeRemovedOnCancelIsToldWithTheSystemsReason)
{
    // Lanes of heat 3, which had no file, stored; Cancel, discarding, while
    // its file may not be removed: the user hears that the cards could not
    // be put back, with the path and the system's reason, and the heat
    // keeps its note: its cards count at the next Open.
    keyTwoHeatsOfSix();
    auto logic = open();
    ASSERT_EQ(logic->m_nDurchgang, 3);
    storeTwoLanes(*logic);
    ui().reset();
    ui().answers = {plat::IDYES};
    plat::setRemoveRefusedForTesting("Durchgang_Liga_3_1.dat");
    logic->OnButtonCancel();
    plat::setRemoveRefusedForTesting("");
    ASSERT_EQ(logic->m_end, L::End::Cancelled);
    EXPECT_TRUE(exists(heatFile(3)));
    EXPECT_TRUE(messageShown(text("Bahnkarten eingeben", "Wiederherstellen_fehlgeschlagen") + "\n" + path(heatFile(3))
                             + "\nDie Datei " + path(heatFile(3)) + " l\xE4sst sich nicht l\xF6schen: "
                             + plat::systemErrorText(EPERM)));
    EXPECT_EQ(note(3), entrynote::State::Entering);
}

} // namespace
