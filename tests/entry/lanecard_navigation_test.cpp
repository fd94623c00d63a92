/*
 * Drives the lane-card logic through typed nets, single ends, weiter, zurück, OK, Cancel and the
 * heat field, then checks the effect in three places: the logic's own state, the enciphered heat
 * file and the standings rows of the view. A card reaches the heat file when its lane is left, one
 * section per lane, while the standings change on OK or when a heat is entered again. Since open()
 * starts on the heat after the last one finished, tests about a stored heat first key it through
 * to OK. Answers to questions are scripted in ui() before the command that asks, and ui().reset()
 * drops earlier messages so that counts start at zero.
 */
#include "lanecard_fixture.h"

#include "platform/filewriter.h"
#include "platform/paths.h"
#include "results/heatfiles.h"
#include "results/pairing.h"

using namespace lanecardtest;
using L = CBahnkartenLogic;

namespace {

class NavigationTest : public LaneCardTest {};

// With the opponent's value given and the starter's missing, the message has to name the starter's
// side. The heat file must not even be created, because a file without cards would be a trace of a
// lane never entered.
TEST_F(NavigationTest, WeiterRefusesAnEmptyNetValueAndStoresNothing)
{
    makeTeamList(5);
    auto logic = open();
    ui().reset();
    logic->OnCellUpdate(L::kOpponentNet, "5");
    logic->OnWeiter();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_NE(ui().messages[0].text.find("Anspielers"), std::string::npos);
    EXPECT_EQ(logic->m_focus, L::Focus::StarterPenaltyLabel);
    EXPECT_EQ(logic->m_nBahn, 1);
    EXPECT_FALSE(exists(heatFile(1)));
}

TEST_F(NavigationTest, AnEndTypedAndDeletedCountsNothingStoredOrChecked)
{
    // A 3 typed into the starting team's minus row and deleted again: the
    // card stored is the one its ends show, 5 : 6, and shows so again.
    makeTeamList(5);
    auto logic = open();
    ui().reset();
    // EndCell takes the side, then plus (0) or minus (1), then the end counted from 1. The
    // starter's plus ends give 4 + 1 = 5 and the opponent's 4 + 2 = 6; the 3 put into the
    // starter's minus row and cleared again must leave no trace in either sum.
    for (const auto& [cell, text] : std::vector<std::pair<int, std::string>>{{L::EndCell(0, 0, 1), "4"},
                                                                           {L::EndCell(0, 1, 1), "3"},
                                                                           {L::EndCell(0, 1, 1), ""},
                                                                           {L::EndCell(0, 0, 2), "1"},
                                                                           {L::EndCell(1, 0, 1), "4"},
                                                                           {L::EndCell(1, 0, 2), "2"}})
        logic->OnCellUpdate(cell, text);
    logic->OnWeiter();
    EXPECT_TRUE(ui().messages.empty());
    auto sections = decipher(heatFile(1));
    ASSERT_EQ(sections.size(), 1u);
    // An emptied row stores an empty total, not "0", so that the card reads back as a row nobody
    // filled in.
    EXPECT_EQ(sections[0][heatfile::kStarterMinusTotal], "");
    EXPECT_EQ(sections[0][heatfile::kStarterNet], "5");
    EXPECT_EQ(sections[0][heatfile::kOpponentNet], "6");
    // Going back stores lane 2 as well, although it is still empty. That is why the file holds two
    // sections in the loop further down.
    logic->OnZurueck();
    EXPECT_EQ(logic->Cell(L::SumCell(0, 1)), "");
    EXPECT_EQ(logic->Cell(L::kStarterNet), "5");
    logic->OnWeiter();
    ASSERT_EQ(logic->m_nBahn, 2);

    // A side whose only end was deleted has no result yet: "weiter" and OK
    // ask for it, and lane 2 keeps the empty card "zurück" stored.
    logic->OnCellUpdate(L::EndCell(0, 0, 1), "2");
    logic->OnCellUpdate(L::EndCell(0, 0, 1), "");
    logic->OnCellUpdate(L::kOpponentNet, "5");
    EXPECT_EQ(logic->Cell(L::kStarterNet), "");
    // Taken before the refused commands: an OK that is turned down must not have counted lane 1 on
    // its way to finding lane 2 incomplete.
    const std::string standings = standingsOf(1);
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "weiter");
        ui().reset();
        ok ? logic->OnButtonOk() : logic->OnWeiter();
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text, msg(39));
        EXPECT_EQ(logic->m_nBahn, 2);
        EXPECT_EQ(logic->m_end, L::End::None);
        // Section 1 is lane 2, and its opponent value stays empty even though a 5 stands on the
        // screen: the refusal comes before the card is written.
        sections = decipher(heatFile(1));
        ASSERT_EQ(sections.size(), 2u);
        EXPECT_EQ(sections[1][heatfile::kOpponentNet], "");
        EXPECT_EQ(standingsOf(1), standings);
    }
}

// One plus end for the starter and one minus end for the opponent are enough for a complete card.
// The nets are derived as 3 and 0 - 2 = -2, so a negative net has to survive both storing and
// reading back.
TEST_F(NavigationTest, WeiterStoresTheCardAsTheLanesSection)
{
    makeTeamList(5);
    auto logic = open();
    logic->OnCellUpdate(L::EndCell(0, 0, 1), "3");
    logic->OnCellUpdate(L::EndCell(1, 1, 2), "2");
    logic->OnWeiter();

    const auto sections = decipher(heatFile(1));
    ASSERT_EQ(sections.size(), 1u);
    ASSERT_EQ(sections[0].size(), 46u);
    EXPECT_EQ(sections[0][heatfile::kStarterNumber], "1");
    EXPECT_EQ(sections[0][heatfile::kStarterPlusEnd1], "3");
    EXPECT_EQ(sections[0][heatfile::kStarterPlusTotal], "3");
    EXPECT_EQ(sections[0][heatfile::kStarterNet], "3");
    EXPECT_EQ(sections[0][heatfile::kOpponentNumber], "4");
    EXPECT_EQ(sections[0][heatfile::kOpponentNet], "-2");
    EXPECT_EQ(sections[0][heatfile::kStarterMinusTotal], "");

    // Lane 2 of heat 1 for five teams: 3 against 2, with empty cells.
    EXPECT_EQ(logic->m_nBahn, 2);
    EXPECT_EQ(logic->m_nStartNrAnspieler, 3);
    EXPECT_EQ(logic->m_nStartNrGegner, 2);
    EXPECT_EQ(logic->Cell(L::kStarterNet), "");
    EXPECT_TRUE(logic->m_buttons.zurueck);

    // Back to lane 1 shows the stored card; weiter again writes nothing new.
    logic->OnZurueck();
    EXPECT_EQ(logic->m_nBahn, 1);
    EXPECT_EQ(logic->Cell(L::EndCell(0, 0, 1)), "3");
    EXPECT_EQ(logic->Cell(L::kOpponentNet), "-2");
    EXPECT_FALSE(logic->m_buttons.zurueck);
    // The net is typed over directly, without touching the ends, and the typed 9 takes the place
    // of the derived -2.
    logic->OnCellUpdate(L::kOpponentNet, "9");
    logic->OnWeiter();
    // Lane 1 is replaced in its own section. Were it appended instead, the file would hold three
    // sections and the 9 would not be found at index 0.
    const auto again = decipher(heatFile(1));
    ASSERT_EQ(again.size(), 2u); // lane 2 was stored empty by zurück
    EXPECT_EQ(again[0][heatfile::kOpponentNet], "9");
}

// Seven teams make three pairs with one team left over, so lane 3 is the last. Weiter and OK
// exclude each other here: the first two lanes offer weiter alone, the last offers OK.
TEST_F(NavigationTest, TheLastLaneEnablesOkAndResults)
{
    makeTeamList(7);
    auto logic = open();
    for (int lane = 1; lane <= 2; ++lane) {
        EXPECT_TRUE(logic->m_buttons.weiter);
        EXPECT_FALSE(logic->m_buttons.ok);
        typeNets(*logic, "5", "3");
        logic->OnWeiter();
    }
    EXPECT_EQ(logic->m_nBahn, 3);
    EXPECT_FALSE(logic->m_buttons.weiter);
    EXPECT_TRUE(logic->m_buttons.ok);
    EXPECT_TRUE(logic->m_buttons.ergebnisse);
}

TEST_F(NavigationTest, OkAddsTheHeatToTheStandingsAndCancelDiscardsIt)
{
    makeTeamList(4);
    auto logic = open();
    keyLanesAndOk(*logic, {{"10", "4"}, {"7", "7"}});
    EXPECT_EQ(logic->m_end, L::End::Accepted);
    // The string reads points won, points lost, plus : minus, quotient, difference. Team 1 won 10
    // : 4, hence 2 points, 10 / 4 = 2.500 and 10 - 4 = 6; team 4 has the mirror image, and the 7 :
    // 7 on lane 2 gives one point to each side.
    EXPECT_EQ(standingsOf(1), "2, 0, 10 : 4, 2.500, 6");
    EXPECT_EQ(standingsOf(4), "0, 2, 4 : 10, 0.400, -6");
    EXPECT_EQ(standingsOf(3), "1, 1, 7 : 7, 1.000, 0");
    EXPECT_EQ(rowOf(1), 0); // ranked
    EXPECT_EQ(cell(0, 0), "1");
    EXPECT_EQ(decipher(heatFile(1)).size(), 2u);
    // After OK the view holds the pairs of the finished heat, lane 1 being 1 against 4. The Cancel
    // below must clear this again to -1.
    EXPECT_EQ(view.m_pairing[0], 1);
    EXPECT_EQ(view.m_pairing[1], 4);
    EXPECT_TRUE(exists(kGroupFolder + "/Durchgang_Runde.dat"));

    // Heat 2: two lanes keyed, then Cancel.
    const std::string before = standingsOf(1) + "|" + standingsOf(2);
    auto second = open();
    EXPECT_EQ(second->m_nDurchgang, 2);
    typeNets(*second, "8", "1");
    second->OnWeiter();
    typeNets(*second, "3", "9");
    second->OnButtonCancel();
    EXPECT_EQ(second->m_end, L::End::Cancelled);
    EXPECT_EQ(standingsOf(1) + "|" + standingsOf(2), before);
    // Lane 1 of heat 2 had been written by weiter, so Cancel has to remove a stored card here, not
    // just drop what is on the screen.
    EXPECT_TRUE(decipher(heatFile(2)).empty());
    EXPECT_EQ(view.m_pairing[0], -1);
}

// The three texts are a word, nothing at all, and a number beyond the heats four teams can play.
// Each must be refused before the card is stored, with heat, lane and typed values kept, so that
// the user can correct the field and go on.
TEST_F(NavigationTest, AHeatFieldThatIsNoHeatStoresNothing)
{
    makeTeamList(4);
    auto logic = open();
    typeNets(*logic, "6", "2");
    for (const std::string text : {"x", "", "9"}) {
        ui().reset();
        logic->m_heatText = text;
        logic->OnWeiter();
        EXPECT_TRUE(messageShown("keinen solchen") || messageShown("gibt es in dieser")) << text;
        EXPECT_EQ(logic->m_nDurchgang, 1) << text;
        EXPECT_EQ(logic->m_nBahn, 1) << text;
        EXPECT_EQ(logic->Cell(L::kStarterNet), "6") << text;
    }
    // A text without digits that was converted to the number 0 would leave its card in a file for
    // heat 0.
    EXPECT_FALSE(exists(heatFile(0)));
    EXPECT_FALSE(exists(heatFile(1)));

    // Typed into the field, a text without a number keeps the heat as well.
    logic->m_heatText = "abc";
    logic->OnEditchangeDurchgang();
    EXPECT_EQ(logic->m_nDurchgang, 1);
    EXPECT_TRUE(logic->m_bReadOnly);
}

TEST_F(NavigationTest, EveryLaneFindsItsOwnPair)
{
    makeTeamList(50); // 25 lanes
    // The expected pairs come straight from the pairing table, so the lane shown is checked
    // against the schedule and not against the dialog's own bookkeeping.
    PairingTable expected{};
    ComputeFirstRoundLanes(expected, 50);
    auto logic = open();
    // Weiter is pressed 24 times for 25 lanes: the last lane has no next one, so its pair is
    // checked after the loop and its card is never stored. That leaves 24 sections, with lane 22
    // at index 21.
    for (int lane = 1; lane <= 24; ++lane) {
        ASSERT_EQ(logic->m_nBahn, lane);
        EXPECT_EQ(logic->m_nStartNrAnspieler, PairingStarter(expected, lane)) << lane;
        EXPECT_EQ(logic->m_nStartNrGegner, PairingOpponent(expected, lane)) << lane;
        typeNets(*logic, "1", "0");
        logic->OnWeiter();
    }
    EXPECT_EQ(logic->m_nStartNrAnspieler, PairingStarter(expected, 25));
    EXPECT_EQ(logic->m_nStartNrGegner, PairingOpponent(expected, 25));
    const auto sections = decipher(heatFile(1));
    ASSERT_EQ(sections.size(), 24u);
    EXPECT_EQ(sections[21][heatfile::kStarterNumber], std::to_string(PairingStarter(expected, 22)));
}

TEST_F(NavigationTest, ASideNoRowCarriesStaysEmpty)
{
    makeTeamList(std::vector<int>{1, 2, 3, 5}); // lane 1 pairs 1 with 4, which is missing
    auto logic = open();
    typeNets(*logic, "4", "0");
    logic->OnWeiter();
    EXPECT_EQ(logic->m_nStartNrGegner, 2);
    // Lane 1 is now shown from its stored card. The missing team 4 has to come back as number 0
    // with an empty description, not as the opponent of lane 2, which was on the screen just
    // before.
    logic->OnZurueck();
    EXPECT_EQ(logic->m_nBahn, 1);
    EXPECT_EQ(logic->m_nStartNrAnspieler, 1);
    EXPECT_EQ(logic->m_nStartNrGegner, 0);
    EXPECT_EQ(logic->m_banner.description[4], "");
}

// The status of team 1, the starter on lane 1, decides the nets before anything is typed: a
// no-show gives the opponent 6, whatever the case of the letters, while a disqualification gives
// 0. No card is stored in the loop, so heat 1 comes up afresh for each case.
TEST_F(NavigationTest, ANoShowPresetsTheNetValuesInEveryLanguage)
{
    struct Case {
        std::string language;
        std::string status;
        std::string opponentNet;
    };
    const Case cases[] = {
        {"deutsch", "Nicht angetreten", "6"},
        {"deutsch", "nicht angetreten", "6"},
        {"englisch", "Not present", "6"},
        {"englisch", "Disqualified", "0"},
    };
    for (const Case& c : cases) {
        view.m_list.DeleteAllItems();
        // Column 0 is deleted until none is left, because the remaining columns move down after
        // each deletion. The rows and columns must be gone before makeTeamList builds the list
        // again.
        while (view.m_list.GetColumnCount() > 0)
            view.m_list.DeleteColumn(0);
        makeTeamList(4);
        view.m_languageName = c.language;
        view.m_list.SetItemText(rowOf(1), 9, c.status);
        auto logic = open();
        EXPECT_EQ(logic->Cell(L::kOpponentNet), c.opponentNet) << c.status;
        EXPECT_EQ(logic->Cell(L::kStarterNet), "0") << c.status;
        EXPECT_TRUE(logic->m_bNetPreset);
        EXPECT_TRUE(logic->m_banner.red);
        EXPECT_EQ(logic->m_banner.description[3], "\n\n\n\n" + c.status);
    }
}

TEST_F(NavigationTest, CancellingAReentryGivesTheHeatBack)
{
    makeTeamList(4);
    keyLanesAndOk(*open(), {{"10", "4"}, {"7", "7"}});
    // The raw bytes are kept, not the deciphered values, so the heat must come back exactly as it
    // was on disk. The row order is kept too, since taking the games out may rank the teams anew.
    const std::string heat1 = readFile(heatFile(1));
    const std::string standings = standingsOf(1) + "|" + standingsOf(2) + "|" + standingsOf(3) + "|" + standingsOf(4);
    const std::string order = cell(0, 1) + cell(1, 1) + cell(2, 1) + cell(3, 1);

    auto logic = open();
    ASSERT_EQ(logic->m_nDurchgang, 2);
    ui().answers = {plat::IDOK}; // enter heat 1 again
    logic->OnSelchangeDurchgang(0);
    EXPECT_NE(ui().messages.back().text.find("neu eingegeben"), std::string::npos);
    // Its games are out of the standings and its file is empty.
    EXPECT_EQ(standingsOf(1), "0, 0, 0 : 0, 0.000, 0");
    EXPECT_TRUE(decipher(heatFile(1)).empty());
    EXPECT_EQ(logic->m_nBahn, 1);
    EXPECT_EQ(logic->Cell(L::kStarterNet), "");

    typeNets(*logic, "1", "2");
    // This overwrites the emptied heat file with a new card, so Cancel must restore the old
    // content over real data and not merely over an empty file.
    logic->OnWeiter();
    logic->OnButtonCancel();
    EXPECT_EQ(readFile(heatFile(1)), heat1);
    EXPECT_EQ(standingsOf(1) + "|" + standingsOf(2) + "|" + standingsOf(3) + "|" + standingsOf(4), standings);
    EXPECT_EQ(cell(0, 1) + cell(1, 1) + cell(2, 1) + cell(3, 1), order);

    // The event file holds the standings again: a new run adds heat 2 to them.
    auto next = open();
    EXPECT_EQ(next->m_nDurchgang, 2);
    keyLanesAndOk(*next, {{"3", "1"}, {"2", "2"}});
    // Heat 1 left team 1 at 2, 0 and 10 : 4; its 2 : 2 on lane 2 of heat 2 adds a point to each
    // side and makes 12 : 6. Had the restored heat been lost or counted twice in the event file,
    // these sums would show it.
    EXPECT_EQ(standingsOf(1), "3, 1, 12 : 6, 2.000, 6");
}

TEST_F(NavigationTest, ViewingAStoredHeatWritesNothing)
{
    makeTeamList(4);
    keyLanesAndOk(*open(), {{"10", "4"}, {"7", "7"}});
    const std::string heat1 = readFile(heatFile(1));
    auto logic = open();
    ui().answers = {plat::IDCANCEL};
    logic->OnSelchangeDurchgang(0);
    EXPECT_TRUE(logic->m_bReadOnly);
    EXPECT_EQ(logic->Cell(L::kStarterNet), "10");
    EXPECT_FALSE(logic->m_buttons.ok);
    // In a heat that is only viewed, the typed value must not reach the file, and weiter merely
    // turns to the next stored card. The comparison of the whole file at the end covers both.
    logic->OnCellUpdate(L::kStarterNet, "1");
    logic->OnWeiter();
    EXPECT_EQ(logic->m_nBahn, 2);
    EXPECT_EQ(logic->Cell(L::kStarterNet), "7");
    logic->OnButtonCancel();
    EXPECT_EQ(readFile(heatFile(1)), heat1);
}

// Heat 2 has a stored lane but no OK, so its games are not in the standings yet. Entering it again
// must empty its file without subtracting anything; otherwise teams would lose a game they were
// never credited with.
TEST_F(NavigationTest, ChoosingAgainAHeatKeyedInThisRunTakesNothingOut)
{
    makeTeamList(4);
    keyLanesAndOk(*open(), {{"10", "4"}, {"7", "7"}});
    const std::string before = standingsOf(1) + "|" + standingsOf(4);
    auto logic = open();
    typeNets(*logic, "5", "1"); // heat 2, lane 1
    logic->OnWeiter();
    ui().answers = {plat::IDOK};
    logic->OnSelchangeDurchgang(1); // heat 2 again, to start over
    EXPECT_EQ(standingsOf(1) + "|" + standingsOf(4), before);
    EXPECT_TRUE(decipher(heatFile(2)).empty());
}

} // namespace

namespace {

TEST_F(NavigationTest, ACardThatCannotBeWrittenStaysOnTheScreen)
{
    makeTeamList(4);
    auto logic = open();
    typeNets(*logic, "6", "2");
    ui().reset();
    // The write fails at the rename step. Weiter must then report it once and stay on lane 1 with
    // the typed values, as they exist nowhere else at that moment.
    plat::setWriteFaultForTesting(plat::WriteStep::Rename);
    logic->OnWeiter();
    plat::setWriteFaultForTesting(plat::WriteStep::None);
    EXPECT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(logic->m_nBahn, 1);
    EXPECT_EQ(logic->Cell(L::kStarterNet), "6");
    EXPECT_EQ(logic->Cell(L::kOpponentNet), "2");

    // With the fault gone, the same command succeeds without retyping, and the failed attempt has
    // left no second section behind.
    logic->OnWeiter();
    EXPECT_EQ(logic->m_nBahn, 2);
    EXPECT_EQ(decipher(heatFile(1)).size(), 1u);
}

} // namespace

namespace {

TEST_F(NavigationTest, ALaneWithoutAStoredCardKeepsNoNetPresetOfTheLaneBefore)
{
    makeTeamList(6);
    PairingTable heat1{};
    ComputeFirstRoundLanes(heat1, 6);
    // The status is set on the starter of lane 1, so that lane gets the preset 6 for the opponent.
    // Lane 2 has no card to overwrite those values, which is how a leftover preset would become
    // visible.
    view.m_list.SetItemText(rowOf(PairingStarter(heat1, 1)), 9, "nicht angetreten");
    writeHeatWithCards(1, 1);

    auto logic = open();
    ASSERT_EQ(logic->m_nDurchgang, 2);
    ui().answers = {plat::IDCANCEL}; // only view heat 1
    logic->OnSelchangeDurchgang(0);
    ASSERT_TRUE(logic->m_bNetPreset);
    EXPECT_EQ(logic->Cell(L::kOpponentNet), "6");

    ui().reset();
    logic->OnWeiter(); // lane 2 of heat 1 holds no card
    EXPECT_EQ(logic->m_nBahn, 2);
    EXPECT_TRUE(messageShown(msg(12)));
    // The flag has to be cleared along with the two cells: if it stayed set, lane 2 would still
    // count as preset by the no-show of lane 1.
    EXPECT_FALSE(logic->m_bNetPreset);
    EXPECT_EQ(logic->Cell(L::kStarterNet), "");
    EXPECT_EQ(logic->Cell(L::kOpponentNet), "");
}

} // namespace
