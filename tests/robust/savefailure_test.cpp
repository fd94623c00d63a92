// Every way the program writes a whole file, failed at each step of the
// writer (temporary file, write, flush, rename): the file on disk stays as it
// was, and the user is told.
#include "robust_fixture.h"

#include "app/gleitorapp.h"
#include "app/mainframe.h"
#include "app/sprachendlg.h"
#include "core/inifile.h"
#include "eventfile/lanecardwriters.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "results/lanecardresults.h"

#include <QAction>
#include <QMenu>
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
            plat::setWriteFaultForTesting(step);
            c.act();
            plat::setWriteFaultForTesting(plat::WriteStep::None);
            EXPECT_EQ(existsProg(c.file), existed);
            EXPECT_EQ(readProg(c.file), before);
            ASSERT_FALSE(ui().messages.empty());
            EXPECT_FALSE(ui().messages.front().text.empty());
            EXPECT_FALSE(ui().messages.front().caption.empty());
        }
    }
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
             EXPECT_FALSE(view.OnFileSave());
         }},
        {"Save of a new event", "mannschaft-1.1.2024.dat", [] {},
         [&] {
             CGleitorViewData view;
             team(view);
             ui().answers.push_back(plat::IDOK); // the default name is fine
             EXPECT_FALSE(view.OnFileSave());
         }},
        {"Save As over another event", "ev/y.dat",
         [this] { writeProg("ev/y.dat", "old y"); },
         [&] {
             CGleitorViewData view;
             team(view);
             view.m_eventFilePath = prog(kEventFile);
             ui().fileAnswers.push_back(prog("ev/y.dat"));
             EXPECT_FALSE(view.SaveEventAs());
             EXPECT_EQ(view.m_eventFilePath, prog(kEventFile)); // the event keeps its file
         }},
        {"Data menu, team", event, [] {},
         [&] {
             CGleitorViewData view;
             team(view);
             view.m_eventFilePath = prog(kEventFile);
             view.OnDatenSaveMannschaft();
         }},
        {"Data menu, target 1 heat", event, [] {},
         [&] {
             CGleitorViewData view;
             team(view);
             view.m_modeTeam = false;
             view.m_modeTarget1 = true;
             view.m_eventFilePath = prog(kEventFile);
             view.SaveTarget1EventReport();
         }},
        {"Data menu, target 2 heats", event, [] {},
         [&] {
             CGleitorViewData view;
             team(view);
             view.m_modeTeam = false;
             view.m_modeTarget2 = true;
             view.m_eventFilePath = prog(kEventFile);
             view.SaveTarget2EventReport();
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
        {"Tournament abort", event,
         [this] { writeProg(kGroupFolder + "/Durchgang_Runde.dat", positionFile("3", "1")); },
         [&] {
             CGleitorViewData view;
             makeTeamEvent(view, 4);
             EXPECT_FALSE(view.EvaluateAbortedTournament());
         }},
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
         }},
        {"The status walk zeroes a team's games", heat, [] {},
         [&] {
             CGleitorViewData view;
             makeTeamEvent(view, 4);
             view.m_list.SetItemText(0, 9, "Disqualifiziert");
             view.m_list.SetSelectionMark(0);
             view.ApplyStatusToHeatFiles();
         }},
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
             view.RankList();
         }},
    };
    for (const SaveCase& c : cases)
        runCase(c);
}

TEST_F(SaveFailure, LanguageChoice)
{
    const std::vector<SaveCase> cases = {
        {"The language chooser", "languageSys.dat", [] {},
         [] {
             CSprachenDlg dlg;
             dlg.ClickRow(1);
             dlg.OnOK();
             // The language is taken for this run all the same.
             EXPECT_EQ(dlg.result(), QDialog::Accepted);
         }},
    };
    for (const SaveCase& c : cases)
        runCase(c);

    // The language menu of the main frame.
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
