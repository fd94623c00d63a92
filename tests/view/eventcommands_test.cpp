// The group switch, the finals set-up's, special-schedule and promotion
// commands with their dialogs, the recent files, the tournament reset and the
// start of the layout program.
#include "view_fixture.h"

#include "controls/hoverbutton.h"
#include "core/inifile.h"
#include "core/stringcipher.h"
#include "entry/aufabsteigerdlg.h"
#include "entry/besspielplan.h"
#include "entry/mannschaftsschiessenfinaledlg.h"
#include "eventfile/eventfilecodec.h"
#include "eventfile/eventfiles.h"
#include "platform/commands.h"
#include "platform/paths.h"
#include "platform/ui.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

using viewtest::ViewTest;

namespace {

// Each test prepares a view through the fixture, queues the answers a user would give, runs one
// command of the view and then checks flags, list cells, messages and files on disk. saveTeamEvent
// and eventWithRows build the starting event: the first writes a file, the second only fills the
// list. Answers, modal runners and whenShown have to be in place before the command runs, because
// the command does not return until its dialog has ended. Files are read back through eventType,
// so a test sees what was really stored and not only what the view holds in memory.
const std::string kHeatFolder = "ev/Durchg\xE4nge_Liga_12.10.2024";
// The folder names carry the event's kind and date, "Liga" and "12.10.2024", which eventWithRows
// sets; change them together. The escape ends after E4 because the n that follows is no hex digit.
const std::string kFinalsFolder = "ev/Durchg\xE4nge_Finale_Liga_12.10.2024";

// Reads back the event type stored in a saved file. A file that does not load and one without a
// type both give "(none)", so a comparison with a real type fails in either case.
std::string eventType(const std::string& path)
{
    CIniTextFile file(4);
    if (!file.LoadPathReadOnly(path, true))
        return "(none)";
    return eventfile::readEventType(file, CStringCipher()).value_or("(none)");
}

// Acts on the dialog once its modal run has started.
template <typename Dialog> void whenShown(std::function<void(Dialog&)> act)
{
    // The zero timer fires only when an event loop runs, and here that is the loop of the modal
    // dialog. whenShown must therefore be called before the command that opens the dialog; act is
    // captured by value because whenShown has returned by then.
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<Dialog*>(modal);
        // qobject_cast gives null for a missing dialog as well as for one of another type. The
        // wrong dialog is closed after the failure is noted, since otherwise the command would
        // wait in it and the test would hang.
        if (!dialog) {
            ADD_FAILURE() << "the dialog did not run";
            if (modal)
                modal->close();
            return;
        }
        // act has to end the dialog, by OK or Cancel, or the command under test does not return.
        act(*dialog);
    });
}

} // namespace

class EventCommands : public ViewTest {
protected:
    // A team event of group A saved under `rel`, with these start numbers.
    void saveTeamEvent(const std::string& rel, const std::vector<std::string>& startNumbers)
    {
        // The mode comes first because it builds the columns that the rows need. Setting up the
        // same layout again keeps its rows, so without the deletion a second call would append to
        // the first event.
        view->SetupTeamGroupA();
        view->m_list.DeleteAllItems();
        addRows(startNumbers);
        // Column 0 gets the places 1, 2, 3 and so on, in the order in which the start numbers were
        // given.
        for (int r = 0; r < view->m_list.GetItemCount(); ++r)
            view->m_list.SetItemText(r, 0, std::to_string(r + 1));
        view->m_eventFilePath = path(rel);
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // with its next line.
        ASSERT_TRUE(eventfile::OnFileSave(*view));
    }
    // A team, finals or target list in an event of kind "Liga" with a file.
    void eventWithRows(int columns, const std::vector<std::string>& startNumbers)
    {
        // Callers that have run a mode command pass 0 and use its columns. The finals cases pass
        // 10 or 11 and get bare columns without captions.
        for (int c = 0; c < columns; ++c)
            view->m_list.InsertColumn(c, "");
        addRows(startNumbers);
        // Each cell from column 2 on names its own column, such as "v2" or "v9", so a check can
        // tell a kept cell from a cleared one. The start numbers in column 1 are left alone.
        for (int r = 0; r < view->m_list.GetItemCount(); ++r)
            for (int c = 2; c < view->m_list.GetColumnCount(); ++c)
                view->m_list.SetItemText(r, c, "v" + std::to_string(c));
        view->m_Veranstaltungsart = "Liga";
        view->m_Datum = "12.10.2024";
        // Only the path and its folder are set up here; no event file is written. A file found
        // there later was saved by the command under test.
        view->m_eventFilePath = path("ev/liga.dat");
        plat::createFolders(path("ev"));
    }
    // Joins the cells of a row, both ends included, with bars between them. Empty cells still show
    // by their bars: columns 4 to 10 holding 0, 0, "0 : 0", 0, 0 and two empty texts give "0|0|0 :
    // 0|0|0||".
    std::string cells(int row, int from, int to) const
    {
        std::string out;
        for (int c = from; c <= to; ++c)
            out += (c > from ? "|" : "") + cell(row, c);
        return out;
    }
};

TEST_F(EventCommands, TheGroupSwitchLearnsBothFilesThenAlternates)
{
    saveTeamEvent("a.dat", {"1", "2"});
    saveTeamEvent("b.dat", {"7", "8", "9"});
    // The second save left b.dat as the current file. With the path emptied, the check after the
    // vanished file shows that a failed open sets no path.
    view->m_eventFilePath.clear();

    // A cancelled first choice learns nothing.
    view->OnSwitchGroups();
    EXPECT_FALSE(view->m_groupSwitchLoad);
    EXPECT_EQ(view->m_groupAFilePath, "");

    // A file that does not open is not learnt either.
    ui().fileAnswers = {path("vanished.dat")};
    view->OnSwitchGroups();
    EXPECT_EQ(view->m_groupAFilePath, "");
    EXPECT_EQ(view->m_eventFilePath, "");

    // Drops the requests of the two fruitless tries, so that the count below covers the four
    // switches only.
    ui().fileRequests.clear();
    ui().fileAnswers = {path("a.dat"), path("b.dat")};
    // Four switches meet two queued answers. The first two learn a.dat and b.dat; the third and
    // fourth have to reload them from the learnt paths.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"a.dat", "1,2"}, {"b.dat", "7,8,9"}, {"a.dat", "1,2"}, {"b.dat", "7,8,9"}};
    for (const auto& [file, rows] : expected) {
        view->OnSwitchGroups();
        EXPECT_EQ(view->m_eventFilePath, path(file));
        EXPECT_EQ(column(1), rows);
    }
    EXPECT_EQ(ui().fileRequests.size(), 2u);
    EXPECT_EQ(ui().fileRequests[0].filter, "DAT Files (*.dat)|*.dat||");
    EXPECT_TRUE(view->m_groupSwitchLoad);
}

TEST_F(EventCommands, CancelledFinalsLeaveTheGroupEventAsItWas)
{
    saveTeamEvent("a.dat", {"1", "2"});
    // The runner stands in for the dialog and returns its result at once, so no window and no
    // timer are needed here.
    view->SetModalRunner([](CGleitorView::ViewDialog kind) {
        EXPECT_EQ(kind, CGleitorView::ViewDialog::Finals);
        return static_cast<int>(plat::IDCANCEL);
    });
    view->OnFinals();
    EXPECT_TRUE(view->m_modeTeam && view->m_groupA);
    EXPECT_FALSE(view->m_modeFinals);
    // Saving again over the same file shows that the cancel has also restored what the save goes
    // by, and not just the flags checked above.
    ASSERT_TRUE(eventfile::OnFileSave(*view));
    EXPECT_EQ(eventType(path("a.dat")), "Mannschaftsschiessen");

    // OK: the set-up works on the finals mode.
    bool finalsDuringSetUp = false;
    // The flags are noted inside the runner because the question is what holds while the set-up is
    // open; after the command it could no longer be told when they changed.
    view->SetModalRunner([this, &finalsDuringSetUp](CGleitorView::ViewDialog) {
        finalsDuringSetUp = view->m_modeFinals && !view->m_modeTeam && !view->m_groupA;
        return static_cast<int>(plat::IDOK);
    });
    view->OnFinals();
    EXPECT_TRUE(finalsDuringSetUp);
    EXPECT_TRUE(view->m_modeFinals && view->m_modeTeamLayout);
    EXPECT_FALSE(view->m_modeTeam || view->m_groupA || view->m_finalsWithGroups);
}

TEST_F(EventCommands, TheFinalsCommandBuildsTheFinalsThatSaveUnderTheirOwnName)
{
    saveTeamEvent("a.dat", {"1", "2", "3"});
    saveTeamEvent("b.dat", {"4", "5"});

    // Cancelled, the group event stays as it was.
    whenShown<CMannschaftsschiessenFinaleDlg>([](auto& dialog) { dialog.CancelButton()->click(); });
    view->OnFinals();
    EXPECT_TRUE(view->m_modeTeam && view->m_groupA);
    EXPECT_EQ(view->m_eventFilePath, path("b.dat"));

    // The answers are used up in order, so the click on group A's picker gets a.dat and the one on
    // group B's gets b.dat. The clicks below must keep that order.
    ui().fileAnswers = {path("a.dat"), path("b.dat")};
    whenShown<CMannschaftsschiessenFinaleDlg>([](auto& dialog) {
        dialog.Picker(CFinalsSetupLogic::GroupA)->click();
        dialog.Picker(CFinalsSetupLogic::GroupB)->click();
        dialog.OkButton()->click();
    });
    view->OnFinals();
    EXPECT_TRUE(view->m_modeFinals && !view->m_modeTeam);
    // One row comes from each file, its first: 1 out of 1, 2, 3 and 4 out of 4, 5.
    EXPECT_EQ(column(1), "1,4");
    // The empty path keeps the finals from being saved over b.dat, which was the current file. The
    // save below picks the finals' own name, and b.dat still reads as a team event.
    EXPECT_EQ(view->m_eventFilePath, "");
    ASSERT_TRUE(eventfile::OnFileSave(*view));
    EXPECT_EQ(eventType(path("mannschaft_finale.dat")), "Mannschaftsschiessen_FINALE");
    EXPECT_EQ(eventType(path("b.dat")), "Mannschaftsschiessen");
}

TEST_F(EventCommands, TheSpecialScheduleCommandTakesTheChosenSchedule)
{
    whenShown<CBesSpielplan>([](CBesSpielplan& dialog) {
        dialog.KindButton(CBesSpielplanLogic::Gerade2Pausen)->click();
        dialog.OkButton()->click();
    });
    view->OnSpecialSchedule();
    // The mode text is the kind, an underscore and the schedule's name; the name alone is kept
    // beside it.
    EXPECT_EQ(view->m_specialScheduleMode, "besgerade2Pausen_4-4-1-2");
    EXPECT_EQ(view->m_specialScheduleName, "4-4-1-2");
    EXPECT_TRUE(view->m_modeSpecialSchedule && view->m_specialColumnsShown);
}

TEST_F(EventCommands, ThePromotionCommandSavesTheSettingsOnOk)
{
    saveTeamEvent("a.dat", {"1", "2", "3"});
    // OK is pressed with nothing typed, so the values checked below are those the dialog itself
    // offers.
    whenShown<CAuf_Absteiger_Dlg>([](CAuf_Absteiger_Dlg& dialog) { dialog.OkButton()->click(); });
    view->OnPromotionRelegation();
    EXPECT_EQ(view->m_Absteiger_Platz_2, "5");
    view->m_eventLock.ReleaseAll(); // closed, as by a copy that ended
    // A second view has nothing but the file to go by. As the test does not save after the
    // command, the settings can be found here only if the command wrote them.
    CGleitorView reopened;
    ASSERT_TRUE(eventfile::OpenEventFile(reopened, path("a.dat")));
    EXPECT_EQ(reopened.m_Aufsteiger_Symbol, "**");
    EXPECT_EQ(reopened.m_Absteiger_Eingabe, "*)");
}

TEST_F(EventCommands, ARecentFileOpensWithItsRoundState)
{
    saveTeamEvent("a.dat", {"4", "5"});
    // The two values are the heat and the round, 3 and 2, that must be in the view after the open.
    // The folder name ends in its underscore, as saveTeamEvent sets no date.
    writeEnciphered("Durchg\xE4nge_Mannschaftsbewerb_/Durchgang_Runde.dat", {{"3", "2"}});
    view->OnNewEvent();
    // Marker values: opening another event must forget the files learnt for the group switch, or
    // the next switch would load a group of the former event.
    view->m_groupAFilePath = "x";
    view->m_groupBFilePath = "y";
    // The command RecentFile3 takes the entry at index 2. OnOpenRecentFile counts from 0, so 1
    // below is the empty entry and 3 the vanished file.
    frame.recent = {path("a.dat"), "", path("a.dat"), path("vanished.dat")};

    EXPECT_TRUE(view->GetCommandMap().Run(cmd::RecentFile3));
    EXPECT_EQ(view->m_eventFilePath, path("a.dat"));
    EXPECT_EQ(column(1), "4,5");
    // The list's style of an event, not New's: whole rows are selected again.
    EXPECT_EQ(view->GetExtendedStyle(), 0xA1u);
    EXPECT_FALSE(view->m_openingRecentFile);
    EXPECT_EQ(view->m_groupAFilePath, "");
    EXPECT_EQ(view->m_groupBFilePath, "");
    EXPECT_EQ(view->m_currentHeat, 3);
    EXPECT_EQ(view->m_currentRound, 2);

    // An empty entry does nothing; a vanished file keeps the event shown with its file.
    ui().reset();
    view->OnOpenRecentFile(1);
    EXPECT_TRUE(ui().messages.empty());
    view->OnOpenRecentFile(3);
    EXPECT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(view->m_eventFilePath, path("a.dat"));
    EXPECT_EQ(column(1), "4,5");
}

TEST_F(EventCommands, ResetDeletesTheHeatFilesAndSetsTheTeamsBack)
{
    // The mode command supplies the columns here, hence the 0 passed to eventWithRows. The start
    // numbers are out of order so that the sorting by the reset can be seen.
    view->SetupTeamGroupA();
    view->m_list.DeleteAllItems();
    eventWithRows(0, {"3", "1", "5", "2", "4"});
    const std::vector<std::string> owned = {"Durchgang_Liga_1_1.dat", "Durchgang_Liga_12_3.dat",
                                            "Durchgang_Liga_2_1.dat.001", "Durchgang_Runde.dat",
                                            "Turnierabbruch.ini", "Abbruch_Zurueckgenommen.dat",
                                            "Abzug_Nicht_Angetreten.dat", "Geloeschte_Mannschaften.dat",
                                            "Bahnkarte_2_1_3_0badc0de.offen", "Eingabe_3_2.offen",
                                            "Teilweise_12_1.offen"};
    for (const std::string& file : owned)
        writeFile(kHeatFolder + "/" + file, "x");
    // Not the reset's: they stay.
    const std::vector<std::string> foreign = {"Notizen.txt", "Durchgang_Andere_1_1.dat", "Durchgang_Liga_1_x.dat",
                                              "Bilder/bild.bmp", "Bahnkarte_2_1_3.offen", "Eingabe_3.offen"};
    // These are near misses: another kind of event, an x where a number belongs, a file in a
    // subfolder, and names ending in .offen with one part too few. A looser name pattern in the
    // reset would delete them.
    for (const std::string& file : foreign)
        writeFile(kHeatFolder + "/" + file, "x");

    // No answer is queued, and the files are deleted all the same: the scripted question counts as
    // answered with Yes unless a test says otherwise.
    view->OnResetTournament();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, text("Meldung_Fehler_Veranstaltung", "msgFehler113"));
    EXPECT_EQ(ui().messages[0].flags, plat::MB_YESNO | plat::MB_ICONINFORMATION);
    for (const std::string& file : owned)
        EXPECT_FALSE(exists(kHeatFolder + "/" + file)) << file;
    for (const std::string& file : foreign)
        EXPECT_TRUE(exists(kHeatFolder + "/" + file)) << file;
    EXPECT_EQ(column(1), "1,2,3,4,5");
    EXPECT_EQ(column(0), "1,2,3,4,5");
    // The results are set back to zero and the last two columns emptied, while column 2 keeps its
    // "v2".
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(cells(r, 4, 10), "0|0|0 : 0|0|0||");
    EXPECT_EQ(cell(0, 2), "v2");
    // eventWithRows wrote no file, so a type can be read here only because the reset saved the
    // event.
    EXPECT_EQ(eventType(path("ev/liga.dat")), "Mannschaftsschiessen");
}

TEST_F(EventCommands, ResetWithoutAHeatFolderOrAnswerNoChangesNothing)
{
    view->SetupTeamGroupA();
    view->m_list.DeleteAllItems();
    eventWithRows(0, {"2", "1"});
    // The start numbers 2, 1 are out of order and the results are marker texts, so sorting or
    // clearing would both change this string.
    const std::string before = column(1) + column(4) + column(6);
    view->OnResetTournament();
    EXPECT_EQ(column(1) + column(4) + column(6), before);
    EXPECT_FALSE(plat::fileExists(path("ev/liga.dat")));

    // Now the heat folder exists, and only the answer No can hold the reset back.
    writeFile(kHeatFolder + "/Durchgang_Liga_1_1.dat", "x");
    ui().answers = {plat::IDNO};
    view->OnResetTournament();
    EXPECT_EQ(column(1) + column(4) + column(6), before);
    EXPECT_TRUE(exists(kHeatFolder + "/Durchgang_Liga_1_1.dat"));
}

TEST_F(EventCommands, ResetOfFinalsKeepsTheOrderAndRanksByGroupOrPair)
{
    // One finals layout with the list expected after the reset. A group or pair shares the place
    // of its first row: in groups of 3, rows 1 to 3 get 1, rows 4 to 6 get 4, and the seventh,
    // left over, gets 7.
    struct Case {
        const char* name;
        int columns;
        bool groupsOf3;
        std::vector<std::string> startNumbers;
        const char* ranks;
        const char* firstRow; // columns 4 to the last
    };
    const std::vector<Case> cases = {
        {"groups of 3", 11, true, {"7", "1", "4", "2", "6", "3", "5"}, "1,1,1,4,4,4,7", "0|0|0 : 0|0|0||"},
        {"pairs, two games", 11, false, {"4", "1", "3", "2"}, "1,1,3,3", "||0|0|0||"},
        {"pairs, one game", 10, false, {"2", "1"}, "1,1", "|0|0|0||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New removes the columns of the previous case, so eventWithRows starts from an empty
        // list. The finals flags have to be set after it.
        view->OnNewEvent();
        view->m_modeFinals = true;
        view->m_finals3 = c.groupsOf3;
        eventWithRows(c.columns, c.startNumbers);
        // An empty finals folder is enough for the reset to go ahead. Its name differs from the
        // group event's by "Finale_" before the kind.
        plat::createFolders(path(kFinalsFolder));
        view->OnResetTournament();
        // The expected order is the one given, unsorted: unlike a team event, finals keep their
        // rows in place, because the position decides who belongs to which group or pair.
        std::string order;
        for (const std::string& number : c.startNumbers)
            order += (order.empty() ? "" : ",") + number;
        EXPECT_EQ(column(1), order);
        EXPECT_EQ(column(0), c.ranks);
        EXPECT_EQ(cells(0, 4, c.columns - 1), c.firstRow);
    }
}

TEST_F(EventCommands, ResetOfTargetShootingDeletesNothing)
{
    view->SetupTarget2Event();
    eventWithRows(0, {"2", "1"});
    writeFile(kHeatFolder + "/Durchgang_Liga_1_1.dat", "x");
    view->OnResetTournament();
    // The file stays although the list is reset: the rows are sorted and the results set to zero.
    EXPECT_TRUE(exists(kHeatFolder + "/Durchgang_Liga_1_1.dat"));
    EXPECT_EQ(column(1), "1,2");
    // The 14 cells are columns 3 to 16. Columns 3 and 9 keep their markers, 4 to 8 and 10 to 15
    // become 0, and the last one is emptied.
    EXPECT_EQ(cells(0, 3, 16), "v3|0|0|0|0|0|v9|0|0|0|0|0|0|");
}

TEST_F(EventCommands, ResetWithoutALanguageFileStillAsksAQuestion)
{
    view->SetupTeamGroupA();
    eventWithRows(0, {"1"});
    // No language file has this name, so the looked-up texts are not to be had. The question must
    // still show some text and caption, or the user would answer an empty box.
    view->m_languageName = "fehlt";
    ui().answers = {plat::IDNO};
    view->OnResetTournament();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_NE(ui().messages[0].text, "");
    EXPECT_NE(ui().messages[0].caption, "");
}

TEST_F(EventCommands, TheLayoutProgramStartsWithAnEncipheredArgument)
{
    view->OnLayout();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, text("Meldung_Fehler_Veranstaltung", "msgFehler104"));
    EXPECT_TRUE(ui().processes.empty());

    writeFile("Layout", "#!/bin/sh\n");
    ui().reset();
    // Two starts in a row, because the enciphered argument has to differ each time while
    // deciphering to the same word. It can therefore be checked only by deciphering it, not
    // against a fixed text.
    view->OnLayout();
    view->OnLayout();
    ASSERT_EQ(ui().processes.size(), 2u);
    const CStringCipher cipher;
    for (const plat::ProcessRequest& start : ui().processes) {
        EXPECT_EQ(start.program, path("Layout"));
        ASSERT_EQ(start.arguments.size(), 1u);
        EXPECT_EQ(cipher.Decrypt(start.arguments[0]), "VelmoraLayout");
    }
    EXPECT_NE(ui().processes[0].arguments[0], ui().processes[1].arguments[0]);
    EXPECT_EQ(view->m_externalProgramPath, path("Layout"));
    EXPECT_TRUE(ui().messages.empty());

    // Here the program file exists but its start fails, which must give one message of its own.
    ui().processResult = false;
    view->OnLayout();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, text("MESSAGE_BOX", "Titel_Fehler"));
}

TEST_F(EventCommands, TheClubDataManagerCommandRunsItsLogIn)
{
    std::vector<CGleitorView::ViewDialog> runs;
    view->SetModalRunner([&runs](CGleitorView::ViewDialog kind) {
        runs.push_back(kind);
        return static_cast<int>(plat::IDCANCEL);
    });
    // Goes the whole way from the command number through the router and the view's command map to
    // the dialog. The runner cancels at once and notes the kind, so exactly one run is expected.
    CommandRouter router;
    router.SetViewCommands(&view->GetCommandMap());
    EXPECT_TRUE(router.Execute(cmd::ClubDataManager));
    EXPECT_EQ(runs, std::vector<CGleitorView::ViewDialog>{CGleitorView::ViewDialog::ClubDataManager});
}
