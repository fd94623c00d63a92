/*
 * Checks what the lane card entry has settled by the time its set-up returns: whether it goes on
 * or ends, which heat and round it offers, which buttons are enabled and which boxes were shown. A
 * test first prepares the shared view and the files on disk, then opens the logic, because the
 * set-up works from the team list, the event path, the current round and the saved heat files. A
 * refusal shows as End::Cancelled together with the recorded messages, a usable dialog as
 * End::None. Answers to questions have to be queued before the call that asks them, and the
 * recorder is reset between two openings in one test so that message counts start again at zero.
 */
#include "lanecard_fixture.h"

#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

using namespace lanecardtest;

namespace {

class SetupTest : public LaneCardTest {};

TEST_F(SetupTest, AnUnsavedEventIsRefusedWithItsWarning)
{
    makeTeamList(4);
    // The heat folder is made beside the event file, so an event without a path has no place for
    // it.
    view.m_eventFilePath.clear();
    auto logic = open();
    EXPECT_EQ(logic->m_end, CBahnkartenLogic::End::Cancelled);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_NE(ui().messages[0].text.find("noch nicht gespeichert"), std::string::npos);
    EXPECT_EQ(ui().messages[0].caption, "Warnung");
    // The hex escape ends at the n, which is no hex digit, so the name holds the single byte E4
    // (Latin-1 ä) and not its UTF-8 form.
    EXPECT_FALSE(plat::folderExists(path("Durchg\xE4nge_Liga_12.10.2024")));
}

TEST_F(SetupTest, TheFirstEntryCreatesTheHeatFolderAndSaysSo)
{
    // Five teams make 5 * 4 / 2 = 10 pairs. At most two pairs can play at once, which gives the
    // five heats listed below, with one team idle in each.
    makeTeamList(5);
    auto logic = open();
    EXPECT_EQ(logic->m_end, CBahnkartenLogic::End::None);
    EXPECT_TRUE(plat::folderExists(path(kGroupFolder)));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_NE(ui().messages[0].text.find(path(kGroupFolder)), std::string::npos);
    EXPECT_NE(ui().messages[0].text.find(msg(31)), std::string::npos);

    EXPECT_EQ(logic->m_nDurchgang, 1);
    EXPECT_EQ(logic->m_heatText, "1");
    EXPECT_EQ(logic->m_strRunde, "1");
    EXPECT_EQ(view.m_currentHeat, 1);
    EXPECT_EQ(view.m_currentRound, 1);
    EXPECT_EQ(logic->m_heatItems, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(logic->m_roundItems, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(view.m_pairing[0], -1); // no pairing until OK
    // With a second lane still to come only Weiter is open. OneLaneEnablesOkAtOnce shows the
    // opposite state, where the first lane is also the last.
    EXPECT_TRUE(logic->m_buttons.weiter);
    EXPECT_FALSE(logic->m_buttons.ok);
    EXPECT_FALSE(logic->m_buttons.ergebnisse);

    // Lane 1 of heat 1 for five teams: 1 against 4.
    EXPECT_EQ(logic->m_banner.title, "Durchgang:   1");
    // The line breaks belong to the expected strings, so a change of the banner's vertical spacing
    // fails here too.
    EXPECT_EQ(logic->m_banner.description[0], "\nBahn:   1");
    EXPECT_EQ(logic->m_banner.description[1], "\n\n\nAnspieler  Start Nr.:    1");
    EXPECT_EQ(logic->m_banner.description[2], "\n\n\nGegner  Start Nr.:    4");
    EXPECT_EQ(logic->m_banner.description[3], "\n\n\n\nClub 1");
    EXPECT_FALSE(logic->m_banner.red);

    // A second opening says nothing about the folder.
    ui().reset();
    open();
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(SetupTest, AHeatFolderMadeInTheUsersOwnFolderIsTheUsersAlone)
{
    // An event saved in the user's own folder (which holds the club data):
    // its heat folder is made 0700, whatever the desktop's umask gives.
    struct UsualUmask {
        // umask() sets the new mask and returns the old one, so this initialiser does both. Under
        // 022 a folder asked for with 0777 would come out as 0755, hence the 0700 expected below
        // has to be set on purpose. The destructor puts the old mask back even when an ASSERT
        // leaves the test early.
        mode_t before = ::umask(022);
        ~UsualUmask() { ::umask(before); }
    } umask;
    makeTeamList(5);
    // The folder has to exist before the event file is copied into it.
    ASSERT_TRUE(plat::createFolders(plat::settingsFolder()));
    const std::string own = plat::joinPath(plat::settingsFolder(), "x.dat");
    ASSERT_TRUE(plat::writeFileAtomic(own, plat::readFile(path("ev/x.dat")).value_or("")));
    view.m_eventFilePath = own;
    auto logic = open();
    const std::string folder = plat::joinPath(plat::settingsFolder(), plat::fileNameOf(kGroupFolder));
    ASSERT_TRUE(plat::folderExists(folder));
    // Masking with perms::all keeps the nine rwx bits and drops setgid or sticky bits, which a
    // folder may take over from its parent. owner_all is 0700.
    EXPECT_EQ(std::filesystem::status(plat::fsPath(folder)).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
}

TEST_F(SetupTest, AHeatFolderThatCannotBeMadeIsToldWithTheSystemsReason)
{
    // The event's folder is a file: no folder can be made in it, for a
    // reason that is neither missing rights nor a missing path.
    makeTeamList(4);
    // A regular file in the middle of a path makes the system answer ENOTDIR, the code expected at
    // the end.
    writeFile("ev2", "a file");
    view.m_eventFilePath = path("ev2/x.dat");
    const std::string folder = path("ev2/Durchg\xE4nge_Liga_12.10.2024");
    auto logic = open();
    EXPECT_EQ(logic->m_end, CBahnkartenLogic::End::Cancelled);
    // The expected line is built from the language file's template. Its two characters %1 give way
    // to the folder; if the placeholder were gone, find() would return npos and replace() would
    // throw, which fails the test as well.
    std::string line = text("Schreibfehler", "Anlegen");
    line.replace(line.find("%1"), 2, folder);
    ASSERT_EQ(ui().messages.size(), 1u);
    // The reason comes from the same helper instead of being spelled out, since the wording
    // differs between systems.
    EXPECT_EQ(ui().messages[0].text, msg(30) + "\n" + folder + "\n" + msg(32) + "\n" + line + ": "
                                         + plat::systemErrorText(ENOTDIR));
}

TEST_F(SetupTest, ItOpensOnTheFirstHeatWithoutCards)
{
    makeTeamList(6);
    // Six teams play on three lanes, so three cards fill a heat. Heats 1 to 3 are full and the
    // search has to stop at 4.
    for (int heat = 1; heat <= 3; ++heat)
        writeHeatWithCards(heat, 3);
    // An existing but empty heat file counts as a heat without cards.
    writeFile(heatFile(4), "");
    auto logic = open();
    EXPECT_EQ(logic->m_nDurchgang, 4);
    EXPECT_EQ(logic->m_heatText, "4");
    EXPECT_EQ(view.m_currentHeat, 4);
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(SetupTest, TheHeatsBeforeTheFirstWithoutCardsAreReadOnlyAsFarAsTheirFirstCard)
{
    makeTeamList(6);
    for (int heat = 1; heat <= 3; ++heat)
        writeHeatWithCards(heat, 3);
    // Lines but no card.
    writeFile(heatFile(4), "k=v\r\n");
    // Has to come before the opening: files remembered from earlier work would otherwise be taken
    // for files the set-up read.
    CIniTextFile::ForgetKnownFiles();
    auto logic = open();
    EXPECT_EQ(logic->m_nDurchgang, 4);
    // A true from LoadPathKnown is taken as the sign that a file was read to its end. Heats 1 to 3
    // can be left at their first card; heat 4 has none, so only its end proves that.
    CIniTextFile probe(4);
    for (int heat = 1; heat <= 3; ++heat)
        EXPECT_FALSE(probe.LoadPathKnown(path(heatFile(heat)), true)) << "heat " << heat << " was read whole";
    EXPECT_TRUE(probe.LoadPathKnown(path(heatFile(4)), true));
}

TEST_F(SetupTest, TheRoundOfThePositionFileIsKept)
{
    makeTeamList(4);
    // Heat 1 has cards for round 1 but not for round 2. With round 2 kept, heat 1 is therefore the
    // first heat without cards; falling back to round 1 would offer heat 2.
    view.m_currentRound = 2;
    writeHeatWithCards(1, 2); // round 1 only
    auto logic = open();
    EXPECT_EQ(logic->m_nDurchgang, 1);
    EXPECT_EQ(logic->m_strRunde, "2");
}

TEST_F(SetupTest, FinalsInPairsArePlayedInRoundOne)
{
    // A finals-in-pairs list (one game per pair); the group heats of the same
    // event kind and date had reached round 2.
    makePairList(4, 1);
    // A round the pair list does not have: its only round item is 1, so the set-up has to correct
    // the view's value as well as its own.
    view.m_currentRound = 2;

    auto logic = open();
    ASSERT_EQ(logic->m_end, CBahnkartenLogic::End::None);
    EXPECT_EQ(logic->m_strRunde, "1");
    EXPECT_EQ(view.m_currentRound, 1);
    EXPECT_EQ(logic->m_roundItems, std::vector<std::string>{"1"});
    // Each inner pair is one lane's two results, so two lanes are keyed before OK. They come back
    // as "9 : 4" and "5 : 5" in column 4.
    keyLanesAndOk(*logic, {{"9", "4"}, {"5", "5"}});
    EXPECT_EQ(logic->m_end, CBahnkartenLogic::End::Accepted);
    // The finals have their own folder, apart from the group heats. The last number of the file
    // name is the round, so a file ending in _1_2 would mean that the old round 2 had been used.
    const std::string folder = "ev/Durchg\xE4nge_Finale_Liga_12.10.2024/";
    EXPECT_EQ(decipher(folder + "Durchgang_Liga_1_1.dat").size(), 2u);
    EXPECT_FALSE(exists(folder + "Durchgang_Liga_1_2.dat"));
    EXPECT_EQ(cell(0, 4), "9 : 4");
    EXPECT_EQ(cell(3, 4), "5 : 5");
}

TEST_F(SetupTest, OneLaneEnablesOkAtOnce)
{
    for (int teams : {2, 3}) {
        // Both passes share one view, so rows and columns are removed before the list is built
        // again. Deleting column 0 until none is left works because the others move up.
        view.m_list.DeleteAllItems();
        while (view.m_list.GetColumnCount() > 0)
            view.m_list.DeleteColumn(0);
        // Two and three teams both give a single lane; with three, one team sits out.
        makeTeamList(teams);
        auto logic = open();
        EXPECT_FALSE(logic->m_buttons.weiter) << teams;
        EXPECT_TRUE(logic->m_buttons.ok) << teams;
        EXPECT_TRUE(logic->m_buttons.ergebnisse) << teams;
    }
}

TEST_F(SetupTest, WhenEveryHeatHoldsCardsTheLastOneIsOfferedForViewing)
{
    makeTeamList(2); // two heats of one lane
    writeHeatWithCards(1, 1);
    writeHeatWithCards(2, 1);
    const std::string before = readFile(heatFile(2));
    // The answers are used up in the order of the boxes. Cancel at the second one leads to the
    // read-only view of the saved cards, not to the end of the dialog.
    ui().answers = {plat::IDOK, plat::IDCANCEL}; // go on; do not enter again
    auto logic = open();
    ASSERT_EQ(ui().messages.size(), 2u);
    // The first box says why: every heat holds cards, OK goes on with the current one.
    EXPECT_EQ(ui().messages[0].text, msg(10));
    EXPECT_NE(msg(10).find("alle Durchg\xE4nge dieser Runde"), std::string::npos);
    EXPECT_EQ(ui().messages[0].flags, plat::MB_OKCANCEL | plat::MB_ICONINFORMATION);
    EXPECT_NE(ui().messages[1].text.find("neu eingegeben"), std::string::npos);
    EXPECT_EQ(logic->m_nDurchgang, 2);
    EXPECT_TRUE(logic->m_bReadOnly);
    EXPECT_TRUE(logic->m_bShowSavedCards);
    EXPECT_FALSE(logic->m_buttons.ok);
    EXPECT_EQ(logic->Cell(CBahnkartenLogic::kStarterNet), "10");
    EXPECT_EQ(readFile(heatFile(2)), before);

    // The heat field emptied by hand names no heat; its box says so.
    ui().reset();
    ui().answers = {plat::IDOK, plat::IDCANCEL};
    logic->m_heatText.clear();
    // Clearing the string notifies nobody, so the handler is called by hand, as an edit of the
    // field would.
    logic->OnEditchangeDurchgang();
    ASSERT_FALSE(ui().messages.empty());
    EXPECT_NE(ui().messages[0].text.find("kein Durchgang eingetragen"), std::string::npos);
    EXPECT_NE(ui().messages[0].text, msg(10));

    // Cancel on the first question closes the dialog at once.
    ui().reset();
    // One answer is enough, as no second question may follow.
    ui().answers = {plat::IDCANCEL};
    auto closed = open();
    EXPECT_EQ(closed->m_end, CBahnkartenLogic::End::Cancelled);
    EXPECT_EQ(readFile(heatFile(2)), before);
}

TEST_F(SetupTest, AFailedSetUpEndsTheDialogWithoutDiscardingCards)
{
    makeTeamList(4);
    writeHeatWithCards(1, 2);
    const std::string before = readFile(heatFile(1));
    // Round 1 with cards in heat 1 is the state in which discarding the current heat would be
    // noticed: the file is compared with its former content after the failed opening and again
    // after a Cancel.
    view.m_currentRound = 1;
    // No language file has this name, so the set-up fails while loading its texts and the box
    // names the file it looked for.
    view.m_languageName = "klingonisch";
    auto logic = open();
    EXPECT_EQ(logic->m_end, CBahnkartenLogic::End::Cancelled);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_NE(ui().messages[0].text.find("klingonisch.dll"), std::string::npos);
    // Whatever reaches the dialog afterwards, heat 1 keeps its cards.
    logic->OnButtonCancel();
    EXPECT_EQ(readFile(heatFile(1)), before);
}

TEST_F(SetupTest, ASetUpWithoutScheduleEndsTheDialog)
{
    makeTeamList(8);
    view.m_modeSpecialSchedule = true;
    writeHeatWithCards(1, 2);
    const std::string before = readFile(heatFile(1));
    view.m_currentRound = 1;
    // Built directly instead of through open(), because this subclass lets a test choose the
    // numbers of heats and lanes. Left as it is, it has no heats.
    ScheduleLogic logic(view); // the schedule cannot be read: no heats
    logic.OnInitDialog();
    EXPECT_EQ(logic.m_end, CBahnkartenLogic::End::Cancelled);
    EXPECT_TRUE(messageShown("Spielplan"));
    logic.OnButtonCancel();
    EXPECT_EQ(readFile(heatFile(1)), before);
}

TEST_F(SetupTest, ASpecialScheduleTakesItsPairsFromTheScheduleFile)
{
    makeTeamList(11);
    view.m_modeSpecialSchedule = true;
    view.m_specialScheduleMode = "besondererSpielplan_11-11-5-1";
    view.m_specialScheduleName = "11-11-5-1";
    // A status in a schedule presets both net values to 0.
    view.m_list.SetItemText(rowOf(2), 9, "Nicht angetreten");
    auto logic = open();
    ASSERT_EQ(logic->m_end, CBahnkartenLogic::End::None);
    // Eleven heats of five lanes are 55 games, the 11 * 10 / 2 pairs of eleven teams.
    EXPECT_EQ(logic->m_heatItems.size(), 11u);
    EXPECT_EQ(logic->LaneCount(), 5);
    EXPECT_EQ(logic->m_nStartNrAnspieler, 2);
    EXPECT_EQ(logic->m_nStartNrGegner, 11);
    EXPECT_EQ(logic->Cell(CBahnkartenLogic::kStarterNet), "0");
    EXPECT_EQ(logic->Cell(CBahnkartenLogic::kOpponentNet), "0");
    // Weiter stores the card of lane 1 before it goes on to lane 2, which is why the heat file
    // holds one card although OK was never pressed.
    logic->OnWeiter();
    EXPECT_EQ(logic->m_nStartNrAnspieler, 10);
    EXPECT_EQ(logic->m_nStartNrGegner, 3);
    EXPECT_EQ(decipher(heatFile(1)).size(), 1u);
}

TEST_F(SetupTest, MoreLanesOrTeamsThanThePairingHoldsAreRefused)
{
    makeTeamList(8);
    view.m_modeSpecialSchedule = true;
    ScheduleLogic lanes(view);
    // Heats are given so that the refusal comes from the lane count and not from a missing
    // schedule.
    lanes.heats = 3;
    // One more than the limit; the message gives the count found, then the most allowed.
    lanes.lanes = 128;
    lanes.OnInitDialog();
    EXPECT_EQ(lanes.m_end, CBahnkartenLogic::End::Cancelled);
    EXPECT_TRUE(messageShown("128 / 127"));

    ui().reset();
    // Switched off so that the second half is judged by the rows of the list: 256, again one over
    // the limit.
    view.m_modeSpecialSchedule = false;
    view.m_list.DeleteAllItems();
    for (int r = 0; r < 256; ++r)
        view.m_list.InsertItem(r, std::to_string(r + 1));
    auto teams = open();
    EXPECT_EQ(teams->m_end, CBahnkartenLogic::End::Cancelled);
    EXPECT_TRUE(messageShown("256 / 255"));
    // The count is checked before anything is made on disk, so a refusal leaves no folder behind.
    EXPECT_FALSE(plat::folderExists(path(kGroupFolder)));
}

TEST_F(SetupTest, AnEventKindThatIsNoFolderNameIsRefused)
{
    makeTeamList(4);
    view.m_Veranstaltungsart = "../x";
    auto logic = open();
    EXPECT_EQ(logic->m_end, CBahnkartenLogic::End::Cancelled);
    EXPECT_EQ(ui().messages.size(), 1u);
    // Two ways the name could have gone wrong: the slash replaced by an underscore, and, in the
    // next check, the slash taken as a separator so that a folder ending in ".." appears beside
    // the event.
    EXPECT_FALSE(plat::folderExists(path("Durchg\xE4nge_.._x_12.10.2024")));
    EXPECT_FALSE(plat::folderExists(path("ev/Durchg\xE4nge_..")));
}

TEST_F(SetupTest, AFolderThatCannotBeCreatedEndsTheDialog)
{
    makeTeamList(4);
    // The folder that should hold the event does not exist. Unlike the ENOTDIR case above, this
    // one has a message text of its own.
    view.m_eventFilePath = path("missing/x.dat");
    auto logic = open();
    EXPECT_EQ(logic->m_end, CBahnkartenLogic::End::Cancelled);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_NE(ui().messages[0].text.find(msg(34)), std::string::npos);
    EXPECT_EQ(ui().messages[0].caption, "Fehler");
}

} // namespace
