// Every way the program writes a whole file, failed at each step of the
// writer (temporary file, write, flush, rename): the file on disk stays as it
// was, and the user is told, in the language's words.
#include "robust_fixture.h"

#include "app/gleitorapp.h"
#include "app/mainframe.h"
#include "app/sprachendlg.h"
#include "core/inifile.h"
#include "entry/bahnkartenlogic.h"
#include "entry/targetentrylogic.h"
#include "entry/teamentrylogic.h"
#include "eventfile/eventfiles.h"
#include "eventfile/lanecardwriters.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "results/lanecardresults.h"
#include "results/ranking.h"
#include "results/statusnote.h"
#include "results/statuswalk.h"
#include "results/tournamentabort.h"
#include "settings/levsponsordlg.h"
#include "settings/levsponsorenneudlg.h"
#include "settings/proppagefont.h"
#include "settings/proppagelistview.h"
#include "settings/proppagepoints.h"
#include "view/gleitorview.h"

#include <QAction>
#include <QMenu>
#include <filesystem>
#include <functional>

using namespace robusttest;

namespace {

struct SaveCase {
    const char* name;
    // The file that must survive (below the program folder).
    std::string file;
    // Puts the old files in place; runs before the fault is set.
    std::function<void()> arrange;
    // The command that writes, with the fault set.
    std::function<void()> act;
    // A file the command writes first, to tell what it is about to do: where
    // that write fails, the message names it instead.
    std::string firstFile = {};
};

class SaveFailure : public RobustTest {
protected:
    void SetUp() override
    {
        RobustTest::SetUp();
        writeProg(kEventFile, teamEventFile(kKind, kDate, 4));
        writeProg(kGroupFolder + "/Durchgang_Liga_1_1.dat", heatFile({card(1, 2, 9, 4), card(3, 4, 5, 5)}));
        writeProg(kGroupFolder + "/Durchgang_Runde.dat", positionFile("3", "1"));
        writeProg(kFinalsFolder + "/Durchgang_Liga_1_1.dat", heatFile({card(1, 2, 3, 8)}));
    }

    // Runs `c` once per failing step and checks the outcome.
    void runCase(const SaveCase& c)
    {
        for (plat::WriteStep step :
             {plat::WriteStep::CreateTemp, plat::WriteStep::Write, plat::WriteStep::Flush, plat::WriteStep::Rename}) {
            SCOPED_TRACE(std::string(c.name) + ", step " + std::to_string(static_cast<int>(step)));
            c.arrange();
            const bool existed = existsProg(c.file);
            const std::string before = readProg(c.file);
            ui().reset();
            currentStep = step;
            plat::setWriteFaultForTesting(step);
            c.act();
            plat::setWriteFaultForTesting(plat::WriteStep::None);
            // A file that was not there may at most have been made empty by
            // the open that creates it; it never holds half of the new content.
            if (existed) {
                EXPECT_TRUE(existsProg(c.file));
            }
            EXPECT_EQ(readProg(c.file), before);
            // Told, with the file named (a question on the way does not count).
            bool told = false;
            for (const auto& m : ui().messages)
                told = told
                       || ((m.text.find(plat::fileNameOf(c.file)) != std::string::npos
                            || (!c.firstFile.empty() && m.text.find(plat::fileNameOf(c.firstFile)) != std::string::npos))
                           && !m.caption.empty());
            EXPECT_TRUE(told);
            // In German from start to end: none of the writer's own English.
            for (const auto& m : ui().messages)
                EXPECT_EQ(testsupport::writerEnglishIn(m.text), "") << m.text;
        }
    }

    // The step failing in the case that runs (an action may lift the fault
    // for its set-up and set it again).
    plat::WriteStep currentStep = plat::WriteStep::None;
};

} // namespace

TEST_F(SaveFailure, EventFileWriters)
{
    // A team event of one row, which differs from the file's.
    auto team = [](CGleitorViewData& view) {
        view.m_languageName = "deutsch";
        view.m_Veranstaltungsart = kKind;
        view.m_Datum = kDate;
        view.m_modeTeam = true;
        view.m_groupA = true;
        for (int c = 0; c < 11; ++c)
            view.m_list.InsertColumn(c, "c");
        view.m_list.InsertItem(0, "1");
    };
    const std::string event = kEventFile;
    const std::vector<SaveCase> cases = {
        {"Save", event, [] {},
         [&] {
             CGleitorViewData view;
             team(view);
             view.m_eventFilePath = prog(kEventFile);
             EXPECT_FALSE(eventfile::OnFileSave(view));
         }},
        {"Save of a new event", "mannschaft-1.1.2024.dat", [] {},
         [&] {
             CGleitorViewData view;
             team(view);
             ui().answers.push_back(plat::IDOK); // the default name is fine
             EXPECT_FALSE(eventfile::OnFileSave(view));
         }},
        {"Save As over another event", "ev/y.dat",
         [this] { writeProg("ev/y.dat", "old y"); },
         [&] {
             CGleitorViewData view;
             team(view);
             view.m_eventFilePath = prog(kEventFile);
             ui().fileAnswers.push_back(prog("ev/y.dat"));
             EXPECT_FALSE(eventfile::SaveEventAs(view));
             EXPECT_EQ(view.m_eventFilePath, prog(kEventFile)); // the event keeps its file
         }},
        {"Data menu, team", event, [] {},
         [&] {
             CGleitorViewData view;
             team(view);
             view.m_eventFilePath = prog(kEventFile);
             eventfile::OnDatenSaveMannschaft(view);
         }},
        {"Data menu, target 1 heat", event, [] {},
         [&] {
             CGleitorViewData view;
             team(view);
             view.m_modeTeam = false;
             view.m_modeTarget1 = true;
             view.m_eventFilePath = prog(kEventFile);
             eventfile::SaveTarget1EventReport(view);
         }},
        {"Data menu, target 2 heats", event, [] {},
         [&] {
             CGleitorViewData view;
             team(view);
             view.m_modeTeam = false;
             view.m_modeTarget2 = true;
             view.m_eventFilePath = prog(kEventFile);
             eventfile::SaveTarget2EventReport(view);
         }},
        {"Lane card, team writer", event, [] {},
         [&] {
             CGleitorViewData view;
             team(view);
             view.m_eventFilePath = prog(kEventFile);
             EXPECT_FALSE(eventfile::SaveTeamEventForLaneCard(view));
         }},
        {"Lane card, finals writer", event, [] {},
         [&] {
             CGleitorViewData view;
             team(view);
             view.m_modeFinals = true;
             view.m_eventFilePath = prog(kEventFile);
             EXPECT_FALSE(eventfile::SaveFinalsEventForLaneCard(view));
         }},
        // The record of the games taken back is written first, the event last.
        {"Tournament abort", event,
         [this] { writeProg(kGroupFolder + "/Durchgang_Runde.dat", positionFile("3", "1")); },
         [&] {
             CGleitorViewData view;
             makeTeamEvent(view, 4);
             EXPECT_FALSE(tournament::EvaluateAbortedTournament(view));
             EXPECT_FALSE(tournament::IsTournamentAborted(view));
         },
         kGroupFolder + "/" + tournament::kTakenBackFileName},
    };
    for (const SaveCase& c : cases)
        runCase(c);
}

TEST_F(SaveFailure, HeatAndPositionFileWriters)
{
    const std::string heat = kGroupFolder + "/Durchgang_Liga_1_1.dat";
    const std::string position = kGroupFolder + "/Durchgang_Runde.dat";
    auto dialog = [this](CGleitorViewData& view, CLaneCardResults& cards, int lane) {
        makeTeamEvent(view, 6);
        cards.m_nDurchgang = 1;
        cards.m_nBahn = lane;
        cards.m_nStartnummerAnspieler = 5;
        cards.m_nStartnummerGegner = 6;
        cards.m_card[heatfile::kStarterNet] = "7";
        cards.m_card[heatfile::kOpponentNet] = "2";
        cards.m_strStartDurchgang = "1";
        cards.m_strStartRunde = "1";
    };
    const std::vector<SaveCase> cases = {
        {"OK stores the card", heat, [] {},
         [&] {
             CGleitorViewData view;
             CIniTextFile iniFile(4);
             CLaneCardResults cards(view, iniFile);
             dialog(view, cards, 3);
             EXPECT_FALSE(cards.AddHeatToStandings("Bahn 3").close);
             iniFile.Clear(); // the dialog stays open with the card; nothing more here
         }},
        {"Showing the next card stores the card", heat, [] {},
         [&] {
             CGleitorViewData view;
             CIniTextFile iniFile(4);
             CLaneCardResults cards(view, iniFile);
             dialog(view, cards, 3);
             cards.OpenHeatFile(false);
             cards.AppendCardSection();
             cards.m_nBahn = 1;
             EXPECT_TRUE(cards.LoadCard().notStored);
             iniFile.Clear();
         }},
        {"OK records the round position", position, [] {},
         [&] {
             CGleitorViewData view;
             CIniTextFile iniFile(4);
             CLaneCardResults cards(view, iniFile);
             dialog(view, cards, 1);
             EXPECT_FALSE(cards.WriteRoundPosition("2", "1"));
         }},
        {"The first round position", "ev/Durchg\xE4nge_Neu_1.1.2024/Durchgang_Runde.dat",
         [this] { plat::createFolders(prog("ev/Durchg\xE4nge_Neu_1.1.2024")); },
         [&] {
             CGleitorViewData view;
             CIniTextFile iniFile(4);
             CLaneCardResults cards(view, iniFile);
             dialog(view, cards, 1);
             view.m_Veranstaltungsart = "Neu";
             EXPECT_FALSE(cards.WriteRoundPosition("1", "1"));
             // Not left behind empty, which would read as no position at all.
             EXPECT_FALSE(existsProg("ev/Durchg\xE4nge_Neu_1.1.2024/Durchgang_Runde.dat"));
         }},
        {"The status walk zeroes a team's games", heat, [] {},
         [&] {
             CGleitorViewData view;
             makeTeamEvent(view, 4);
             view.m_list.SetItemText(0, 9, "Disqualifiziert");
             view.m_list.SetSelectionMark(0);
             statuswalk::ApplyStatusToHeatFiles(view);
         },
         kGroupFolder + "/" + statusnote::kFileName},
        {"The games taken off for an absent team", kGroupFolder + "/Abzug_Nicht_Angetreten.dat", [] {},
         [&] {
             CGleitorView view;
             makeTeamEvent(view, 4);
             view.m_currentHeat = 1;
             view.m_list.SetItemText(1, 4, "2"); // team 2 won its game against team 1
             view.m_list.SetSelectionMark(0);
             view.OnRowNotPresent();
         },
         // The copy of the event file the command keeps before its record.
         kEventFile},
        {"Finals pairs exchange their sides", kFinalsFolder + "/Durchgang_Liga_1_1.dat", [] {},
         [&] {
             CGleitorViewData view;
             makeTeamEvent(view, 2);
             view.m_modeTeam = false;
             view.m_modeFinals = true;
             // Finals in pairs with one result column; pair 1's second row
             // has more points and goes first.
             view.m_list.DeleteColumn(10);
             view.m_teamColumnCount = 10;
             view.m_list.SetItemText(0, 4, "3 : 8");
             view.m_list.SetItemText(1, 4, "8 : 3");
             view.m_list.SetItemText(0, 5, "0");
             view.m_list.SetItemText(1, 5, "2");
             ranking::RankList(view);
         },
         // The copy of the event file kept before the sides change.
         kEventFile},
    };
    for (const SaveCase& c : cases)
        runCase(c);
}

TEST_F(SaveFailure, LanguageChoice)
{
    const std::vector<SaveCase> cases = {
        // English stood before, so that choosing German writes the file and
        // the message comes in German, the language chosen.
        {"The language chooser", "languageSys.dat",
         [this] { writeProg("languageSys.dat", "[choosen]\r\nlanguage=englisch\r\n"); },
         [] {
             CSprachenDlg dlg;
             dlg.ClickRow(0);
             dlg.OnOK();
             // The language is taken for this run all the same.
             EXPECT_EQ(dlg.result(), QDialog::Accepted);
         }},
    };
    for (const SaveCase& c : cases)
        runCase(c);

    // The language menu of the main frame, German standing before.
    writeProg("languageSys.dat", "[choosen]\r\nlanguage=deutsch\r\n");
    ui().reset();
    CGleitorApp app;
    app.SetChooserRunner([](CSprachenDlg& dlg) {
        dlg.OnOK();
        return dlg.result();
    });
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = *app.GetMainFrame();
    const QList<QAction*> items = frame.GetLanguageMenu()->actions();
    ASSERT_EQ(items.size(), 2);
    const std::string before = readProg("languageSys.dat");
    ui().reset();
    plat::setWriteFaultForTesting(plat::WriteStep::Rename);
    frame.OnLanguage(1);
    plat::setWriteFaultForTesting(plat::WriteStep::None);
    EXPECT_EQ(readProg("languageSys.dat"), before);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text.rfind("The choice of language could not be stored.", 0), 0u);
    EXPECT_NE(ui().messages[0].text.find(prog("languageSys.dat")), std::string::npos);
    EXPECT_EQ(ui().messages[0].caption, "Error");
}

TEST_F(SaveFailure, TeamEntryWriters)
{
    const std::string players = "ev/Spieler_Liga_1.1.2024";
    auto entryView = [this](CGleitorViewData& view) {
        makeTeamEvent(view, 2);
        // Editing team 1 in the team entry dialog.
        view.m_saveOnDialogClose = true;
        view.m_activatedRow = 0;
    };
    const std::vector<SaveCase> cases = {
        {"The list of clubs and countries", "Sonstiges/Mannschaften.ini",
         [this] { writeProg("Sonstiges/Mannschaften.ini", "[Vereine]\r\n1=Alt\r\n"); },
         [&] {
             CGleitorViewData view;
             entryView(view);
             CTeamEntryLogic entry(view);
             entry.m_strVereinsname = "Neu";
             entry.m_strLand = "X";
             entry.AddClubAndCountryToLists();
         }},
        {"The list of players", "Sonstiges/Spieler.ini",
         [this] { writeProg("Sonstiges/Spieler.ini", "[Spieler]\r\n1=Alt\r\n"); },
         [&] {
             CGleitorViewData view;
             entryView(view);
             CTeamEntryLogic entry(view);
             entry.m_strSpieler = {"Anna", "Berta", "", "", ""};
             entry.AddPlayersToLists();
         }},
        {"A team's player file", players + "/Verein 1_1.dat",
         [&] { writeProg(players + "/Verein 1_1.dat", "old players"); },
         [&] {
             CGleitorViewData view;
             entryView(view);
             CTeamEntryLogic entry(view);
             plat::setWriteFaultForTesting(plat::WriteStep::None);
             entry.Fill();
             plat::setWriteFaultForTesting(currentStep);
             entry.m_strSpieler = {"Anna", "Berta", "", "", ""};
             EXPECT_EQ(entry.OnWeiter(), CTeamEntryLogic::Result::Stay);
             EXPECT_EQ(entry.ShownRow(), 0);
         }},
        {"The printout settings", players + "/Einstellungen_Ausdruck.ini",
         [&] { writeProg(players + "/Einstellungen_Ausdruck.ini", "old settings"); },
         [&] {
             CGleitorViewData view;
             entryView(view);
             CTeamEntryLogic entry(view);
             plat::setWriteFaultForTesting(plat::WriteStep::None);
             entry.Fill();
             plat::setWriteFaultForTesting(currentStep);
             entry.OnNebeneinander();
         }},
    };
    for (const SaveCase& c : cases)
        runCase(c);
}

TEST_F(SaveFailure, SettingsWriters)
{
    const std::vector<SaveCase> cases = {
        {"The settings sheet's file", "Sonstiges/Eigenschafts_Werte.ini",
         [this] { writeProg("Sonstiges/Eigenschafts_Werte.ini", "old settings"); },
         [this] {
             CGleitorViewData view;
             makeTeamEvent(view, 2);
             CPropPagePoints points;
             CPropPageListView list;
             CPropPageFont font(view, &points, &list);
             font.SaveSettings(1);
         }},
        {"The pictures", "Sonstiges/Landesverband_Sponsoren_neu.ini",
         [this] { writeProg("Sonstiges/Landesverband_Sponsoren_neu.ini", "old pictures"); },
         [this] {
             CGleitorViewData view;
             makeTeamEvent(view, 2);
             CLEVSponsorenNeuDlg dialog(view);
             dialog.OnInitDialog();
             dialog.OnClickedOk();
             EXPECT_NE(dialog.result(), QDialog::Accepted) << "the dialog stays open";
         }},
        {"The association and its sponsors", "Sonstiges/Landesverband_Sponsoren.ini",
         [this] { writeProg("Sonstiges/Landesverband_Sponsoren.ini", "old association"); },
         [this] {
             CGleitorViewData view;
             makeTeamEvent(view, 2);
             CLEVSponsorDlg dialog(view);
             dialog.Create();
             dialog.OnButtonOk();
             EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
         }},
    };
    for (const SaveCase& c : cases)
        runCase(c);
}

TEST_F(SaveFailure, TargetEntryNameHistory)
{
    const std::vector<SaveCase> cases = {
        {"The list of names", "Sonstiges/Spieler.ini",
         [this] { writeProg("Sonstiges/Spieler.ini", "[Spielername]\r\n1=Alt\r\n"); },
         [] {
             CGleitorViewData view;
             view.m_languageName = "deutsch";
             view.m_modeTarget1 = true;
             for (int c = 0; c < 10; ++c)
                 view.m_list.InsertColumn(c, "c");
             CTargetEntryLogic entry(view, 1);
             CIniTextFile texts(4);
             entry.Fill(texts);
             entry.m_participantName = "Neu";
             EXPECT_EQ(entry.OnNext(), CTargetEntryLogic::Result::Stay);
             // The row is written, and the name is offered all the same.
             EXPECT_EQ(view.m_list.GetItemText(0, 2), "Neu");
             EXPECT_EQ(entry.m_nameItems, (std::vector<std::string>{"Alt", "Neu"}));
         }},
    };
    for (const SaveCase& c : cases)
        runCase(c);
}

TEST_F(SaveFailure, LaneCardDialogWriters)
{
    const std::string heat1 = kGroupFolder + "/Durchgang_Liga_1_1.dat";
    const std::string heat2 = kGroupFolder + "/Durchgang_Liga_2_1.dat";
    auto typeNets = [](CBahnkartenLogic& dialog, const char* starter, const char* opponent) {
        dialog.OnCellUpdate(CBahnkartenLogic::kStarterNet, starter);
        dialog.OnCellUpdate(CBahnkartenLogic::kOpponentNet, opponent);
    };
    const std::vector<SaveCase> cases = {
        {"A card stored on the way to the next lane", heat2,
         [this] { std::filesystem::remove(plat::fsPath(prog(kGroupFolder + "/Durchgang_Liga_2_1.dat"))); },
         [&] {
             CGleitorViewData view;
             makeTeamEvent(view, 4);
             CBahnkartenLogic dialog(view);
             plat::setWriteFaultForTesting(plat::WriteStep::None);
             ASSERT_TRUE(dialog.OnInitDialog()); // heat 1 holds cards: heat 2 comes up
             plat::setWriteFaultForTesting(currentStep);
             typeNets(dialog, "6", "2");
             dialog.OnWeiter();
             EXPECT_EQ(dialog.m_nBahn, 1);
             EXPECT_EQ(dialog.Cell(CBahnkartenLogic::kStarterNet), "6");
         }},
        {"A heat entered again is emptied", heat1, [] {},
         [&] {
             CGleitorViewData view;
             makeTeamEvent(view, 4);
             CBahnkartenLogic dialog(view);
             plat::setWriteFaultForTesting(plat::WriteStep::None);
             ASSERT_TRUE(dialog.OnInitDialog());
             plat::setWriteFaultForTesting(currentStep);
             ui().answers.push_back(plat::IDOK); // yes, enter heat 1 again
             dialog.OnSelchangeDurchgang(0);
         },
         // What the heat holds is kept beside the event first (its copies,
         // linked where they can be, then the note): the heat is then only
         // shown.
         kEventFile + ".Aenderung"},
    };
    for (const SaveCase& c : cases)
        runCase(c);
}
