// Event files, heat files, round positions and schedule names whose texts
// hold "..", separators, absolute paths, control characters and over-long
// values: opened, and then every command that builds a path from them run.
// Nothing outside the program folder may be read, written or deleted; the
// bait files outside would show in the standings, the position or the
// schedule if they were read.
#include "robust_fixture.h"

#include "core/inifile.h"
#include "entry/teamentrylogic.h"
#include "eventfile/eventfiles.h"
#include "eventfile/teamplayerfile.h"
#include "platform/paths.h"
#include "platform/reportlistmodel.h"
#include "results/lanecardresults.h"
#include "results/schedulexml.h"
#include "results/statuswalk.h"
#include "results/tournamentabort.h"
#include "view/gleitorview.h"

#include <QImage>

#include <filesystem>

using namespace robusttest;

namespace {

class CraftedFiles : public RobustTest {
protected:
    // Opens prog/ev/x.dat as the Open command does.
    void open(CGleitorViewData& view)
    {
        view.m_languageName = "deutsch";
        ui().fileAnswers.push_back(prog(kEventFile));
        eventfile::OnOpenEvent(view);
        // The lane-card dialog enters round 1.
        view.m_currentRound = 1;
    }

    // The commands that build paths from the event's kind, date and schedule.
    void runEveryPathCommand(CGleitorViewData& view)
    {
        {
            // The lane-card dialog: a card shown, a card stored on OK, the position.
            CIniTextFile iniFile(4);
            CLaneCardResults cards(view, iniFile);
            cards.m_nDurchgang = 1;
            cards.m_nBahn = 1;
            cards.LoadCard();
            cards.LoadScheduleXml();
            cards.m_nStartnummerAnspieler = 1;
            cards.m_nStartnummerGegner = 2;
            cards.m_card[heatfile::kStarterNet] = "9";
            cards.m_card[heatfile::kOpponentNet] = "3";
            cards.m_strStartDurchgang = "1";
            cards.m_strStartRunde = "1";
            cards.AddHeatToStandings("Bahn 1");
            cards.WriteRoundPosition("1", "1");
            cards.RemoveHeatFromStandings();
        }
        view.ReadRoundState(view.m_eventFilePath);
        schedule::LoadIntoView(view);

        // The status walk for team 2.
        view.m_list.SetItemText(1, 9, "Disqualifiziert");
        view.m_list.SetSelectionMark(1);
        statuswalk::ApplyStatusToHeatFiles(view);

        // The tournament abort.
        (void)tournament::TournamentAbortEnabled(view);
        (void)tournament::IsTournamentAborted(view);
        tournament::EvaluateAbortedTournament(view);

        // Save As into another folder, which carries the event's folders.
        plat::createFolders(prog("ev2"));
        ui().fileAnswers.push_back(prog("ev2/y.dat"));
        eventfile::SaveEventAs(view);

        // A new event of the same kind and date saved under its default name,
        // and the Data menu's load of that name.
        view.m_eventFilePath.clear();
        ui().answers.push_back(plat::IDOK);
        eventfile::OnFileSave(view);
        eventfile::OnDatenLoadMannschaft(view);
    }

    // True when some cell of the list holds `text`.
    static bool listHolds(const CGleitorViewData& view, const std::string& text)
    {
        for (int r = 0; r < view.m_list.GetItemCount(); ++r)
            for (int c = 0; c < view.m_list.GetColumnCount(); ++c)
                if (view.m_list.GetItemText(r, c).find(text) != std::string::npos)
                    return true;
        return false;
    }
};

} // namespace

TEST_F(CraftedFiles, EventKindAndDateNeverLeadOutOfTheEventFolders)
{
    struct Case {
        std::string kind;
        std::string date;
        bool safe; // the texts make harmless folder names, which are used
    };
    const Case cases[] = {
        {"../../../outside", "x", false},
        {"Liga", "../../../outside", false},
        {"..\\..\\..\\outside", "", false},
        {"/tmp/velmora-absolut", "1", false},
        {"C:\\Windows", "1", false},
        {"Liga\nzwei", "1", false},
        {"Liga\x01", "1", false},
        {"Liga", std::string(300, 'x'), false},
        {"..", "..", true},
        {"Liga", "1. 1. 2024", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind \"" + c.kind + "\", date \"" + c.date + "\"");
        ui().reset();
        std::error_code ec;
        std::filesystem::remove_all(plat::fsPath(prog("ev")), ec);
        std::filesystem::remove_all(plat::fsPath(prog("ev2")), ec);
        writeProg(kEventFile, teamEventFile(c.kind, c.date, 4));
        const auto before = outside();

        CGleitorViewData view;
        open(view);
        ASSERT_EQ(view.m_Veranstaltungsart, c.kind);
        ASSERT_EQ(view.m_Datum, c.date);
        ASSERT_EQ(view.m_list.GetItemCount(), 4);
        // The lane-card dialog makes the heat folder of a usable name.
        if (const auto folder = heatfile::HeatFolderName(c.kind, c.date, false))
            plat::createFolders(prog("ev/" + *folder));
        runEveryPathCommand(view);

        EXPECT_EQ(outside(), before);
        // The bait heat file (4711 for team 1) and position were not read.
        EXPECT_FALSE(listHolds(view, "4711"));
        EXPECT_NE(view.m_currentHeat, 7);
        if (c.safe) {
            // Harmless names work, inside the event's folder.
            const std::string folder = "ev/Durchg\xE4nge_" + c.kind + "_" + c.date;
            EXPECT_TRUE(existsProg(folder + "/Durchgang_" + c.kind + "_1_1.dat"));
        } else {
            // Refused with the message about event kind and date.
            bool told = false;
            for (const auto& m : ui().messages)
                told = told || m.text.find("kein g\xFCltiger Datei- oder Ordnername") != std::string::npos;
            EXPECT_TRUE(told);
        }
    }
}

TEST_F(CraftedFiles, ScheduleNamesFromEventFilesNeverLeaveTheScheduleFolders)
{
    const std::string types[] = {
        "besondererSpielplan_../../../outside/8-7-4-0",
        "besgerade0Pausen_/tmp/8-7-4-0",
        "besgerade2Pausen_..\\..\\..\\outside\\8-7-4-0",
        "besondererSpielplan_8-7-4-0\n",
        "besondererSpielplan_" + std::string(5000, '8'),
    };
    for (const std::string& type : types) {
        SCOPED_TRACE(type);
        ui().reset();
        writeProg(kEventFile, teamEventFile(kKind, kDate, 4, type));
        const auto before = outside();

        CGleitorViewData view;
        open(view);
        ASSERT_TRUE(view.m_modeSpecialSchedule);
        view.m_scheduleHeat = 1;
        EXPECT_FALSE(schedule::LoadIntoView(view));
        CIniTextFile iniFile(4);
        CLaneCardResults cards(view, iniFile);
        cards.m_nDurchgang = 1;
        EXPECT_EQ(cards.LoadScheduleXml(), CLaneCardResults::ScheduleLoad::Refused);
        runEveryPathCommand(view);

        EXPECT_EQ(outside(), before);
        // The bait schedule outside (9 lanes) was not read.
        EXPECT_NE(view.m_scheduleLaneCount, 9);
        EXPECT_NE(cards.m_nAnzahlBahnen, 9);
    }
}

TEST_F(CraftedFiles, HeatFileValuesAreOnlyTexts)
{
    // Start numbers, ends and net values holding paths, separators, control
    // characters and a value of a megabyte: they are cell texts, nothing more.
    heatfile::LaneCardRecord hostile = card(1, 2, 9, 3);
    hostile[heatfile::kStarterNumber] = "1/../../../outside";
    hostile[heatfile::kOpponentNumber] = "2\\..\\..";
    hostile[1] = "/etc/passwd";
    hostile[2] = std::string("\r\n[x]\r\n=\0", 8);
    hostile[heatfile::kStarterNet] = std::string(1 << 20, '9');
    hostile[heatfile::kOpponentNet] = "-2147483649";
    // Lane 1 is stored again by the commands below; lane 2 stays as it is.
    writeProg(kGroupFolder + "/Durchgang_Liga_1_1.dat", heatFile({card(3, 4, 5, 5), hostile}));
    writeProg(kGroupFolder + "/Durchgang_Runde.dat", positionFile("3", "1"));
    const auto before = outside();

    CGleitorViewData view;
    makeTeamEvent(view, 4);
    {
        CIniTextFile iniFile(4);
        CLaneCardResults cards(view, iniFile);
        cards.m_nDurchgang = 1;
        cards.m_nBahn = 2;
        EXPECT_TRUE(cards.LoadCard().found);
        EXPECT_EQ(cards.m_card[1], "/etc/passwd");
    }
    runEveryPathCommand(view);

    EXPECT_EQ(outside(), before);
    EXPECT_FALSE(listHolds(view, "4711"));
}

TEST_F(CraftedFiles, APositionFarBeyondThePlayedHeatsVisitsOnlyTheFilesThere)
{
    // The walks over heat files ended only after every heat and round number
    // up to the position had been tried.
    writeProg(kGroupFolder + "/Durchgang_Liga_1_1.dat", heatFile({card(1, 2, 9, 3), card(3, 4, 5, 5)}));
    writeProg(kGroupFolder + "/Durchgang_Liga_2_1.dat", heatFile({card(1, 3, 4, 4), card(2, 4, 6, 2)}));
    // Every heat up to the position is finished, so each holds both lanes.
    writeProg(kGroupFolder + "/Durchgang_Liga_1_2.dat", heatFile({card(1, 4, 8, 1), card(2, 3, 5, 5)}));
    writeProg(kGroupFolder + "/Durchgang_Runde.dat", positionFile("2147483647", "2147483647"));

    CGleitorViewData abort;
    makeTeamEvent(abort, 4);
    EXPECT_TRUE(tournament::TournamentAbortEnabled(abort));
    EXPECT_TRUE(tournament::EvaluateAbortedTournament(abort));
    EXPECT_TRUE(tournament::IsTournamentAborted(abort));

    CGleitorViewData walk;
    makeTeamEvent(walk, 4);
    walk.ReadRoundState(walk.m_eventFilePath);
    EXPECT_EQ(walk.m_currentRound, 2147483647);
    walk.m_list.SetItemText(3, 9, "Disqualifiziert");
    walk.m_list.SetSelectionMark(3);
    statuswalk::ApplyStatusToHeatFiles(walk);
    // Team 4's games of both rounds were zeroed.
    EXPECT_EQ(decipher(kGroupFolder + "/Durchgang_Liga_1_2.dat")[0][heatfile::kOpponentNet], "0");
    EXPECT_EQ(decipher(kGroupFolder + "/Durchgang_Liga_2_1.dat")[1][heatfile::kOpponentNet], "0");
}

TEST_F(CraftedFiles, AHeatFileNamedTwiceCountsOnce)
{
    // "01" names heat 1 a second time; only the name the program writes counts.
    const std::string game = heatFile({card(1, 2, 9, 3)});
    writeProg(kGroupFolder + "/Durchgang_Liga_1_1.dat", game);
    writeProg(kGroupFolder + "/Durchgang_Liga_01_1.dat", game);
    writeProg(kGroupFolder + "/Durchgang_Liga_1_001.dat", game);
    EXPECT_EQ(heatfile::StoredHeats(prog(kEventFile), kKind, kDate, false), (std::vector<std::pair<int, int>>{{1, 1}}));

    // Heat 2, a game of the same teams, entered again: their standings are
    // rebuilt from heat 1 alone.
    writeProg(kGroupFolder + "/Durchgang_Liga_2_1.dat", heatFile({card(2, 1, 5, 5)}));
    CGleitorViewData view;
    makeTeamEvent(view, 2);
    CIniTextFile iniFile(4);
    ASSERT_TRUE(iniFile.LoadPathReadOnly(prog(kGroupFolder + "/Durchgang_Liga_2_1.dat"), true));
    CLaneCardResults cards(view, iniFile);
    cards.m_nDurchgang = 2;
    cards.RemoveHeatFromStandings();
    const int row = view.m_list.GetItemText(0, 1) == "1" ? 0 : 1;
    EXPECT_EQ(view.m_list.GetItemText(row, 4), "2");
    EXPECT_EQ(view.m_list.GetItemText(row, 6), "9 : 3");
}

TEST_F(CraftedFiles, AStatusWalkWithoutHeatFolderKeepsTheStandings)
{
    // Kind and date that name no folder reach no heat file; the standings are
    // not rebuilt from nothing.
    CGleitorViewData view;
    makeTeamEvent(view, 4);
    view.m_Veranstaltungsart = "a/b";
    for (int r = 0; r < 4; ++r)
        view.m_list.SetItemText(r, 4, "6");
    view.m_list.SetItemText(2, 9, "Disqualifiziert");
    view.m_list.SetSelectionMark(2);
    statuswalk::ApplyStatusToHeatFiles(view);
    EXPECT_EQ(view.m_list.GetItemText(0, 4), "6");
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_NE(ui().messages[0].text.find("kein g\xFCltiger Datei- oder Ordnername"), std::string::npos);
}

TEST_F(CraftedFiles, NumbersBeyondAnIntStayAtItsEnds)
{
    // Net values at the top of the int range, twice, and points for a win
    // from a settings file just as large: the sums stop at the range's end
    // instead of turning negative.
    heatfile::LaneCardRecord first = card(1, 2, 0, 0), second = card(1, 3, 0, 0);
    first[heatfile::kStarterNet] = second[heatfile::kStarterNet] = "2147483647";
    first[heatfile::kOpponentNet] = second[heatfile::kOpponentNet] = "-2147483648";
    writeProg(kGroupFolder + "/Durchgang_Liga_1_1.dat", heatFile({first, second}));

    writeProg(kGroupFolder + "/Durchgang_Liga_2_1.dat", heatFile({card(1, 4, 1, 0)}));

    CGleitorViewData view;
    makeTeamEvent(view, 4);
    view.m_pointsWin = 2147483647;
    view.m_pointsLoss = -2147483647 - 1;
    CIniTextFile iniFile(4);
    ASSERT_TRUE(iniFile.LoadPathReadOnly(prog(kGroupFolder + "/Durchgang_Liga_2_1.dat"), true));
    CLaneCardResults cards(view, iniFile);
    cards.m_nDurchgang = 2;
    cards.RemoveHeatFromStandings(); // team 1's standings rebuilt from heat 1
    ASSERT_EQ(view.m_list.GetItemText(0, 1), "1");
    EXPECT_EQ(view.m_list.GetItemText(0, 4), "2147483647");
    EXPECT_EQ(view.m_list.GetItemText(0, 5), "-2147483648");
    EXPECT_EQ(view.m_list.GetItemText(0, 6), "2147483647 : -2147483648");
    EXPECT_EQ(view.m_list.GetItemText(0, 8), "2147483647");
}

TEST_F(CraftedFiles, TheResetDeletesNothingOutsideTheEventsHeatFolder)
{
    struct Case {
        std::string kind;
        std::string date;
    };
    const Case cases[] = {
        {"../../../outside", "x"}, {"Liga", "/../../../outside"}, {"..\\..\\..\\outside", ""}, {"..", ".."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind \"" + c.kind + "\", date \"" + c.date + "\"");
        ui().reset();
        std::error_code ec;
        std::filesystem::remove_all(plat::fsPath(prog("ev")), ec);
        writeProg(kEventFile, teamEventFile(c.kind, c.date, 4));
        // Files the reset throws away, outside as well as in a usable heat folder.
        writeFile("outside/Durchgang_Runde.dat", "keep");
        writeFile("outside/Turnierabbruch.ini", "keep");
        const auto folder = heatfile::HeatFolderName(c.kind, c.date, false);
        if (folder) {
            writeProg("ev/" + *folder + "/Durchgang_Runde.dat", "x");
            writeProg("ev/" + *folder + "/eigene Notiz.txt", "x");
        }
        const auto before = outside();

        CGleitorView view;
        open(view);
        ASSERT_EQ(view.m_Veranstaltungsart, c.kind);
        ui().answers.push_back(plat::IDYES);
        view.OnResetTournament();

        EXPECT_EQ(outside(), before);
        if (folder) {
            EXPECT_FALSE(existsProg("ev/" + *folder + "/Durchgang_Runde.dat"));
            EXPECT_TRUE(existsProg("ev/" + *folder + "/eigene Notiz.txt"));
        }
    }
}

TEST_F(CraftedFiles, ClubNamesFromEventRowsNeverNameAPlayerFileOutside)
{
    const std::string clubs[] = {"../../../outside/bait", "/tmp/velmora-absolut", "..\\..\\..\\outside\\bait",
                                 "Verein\nzwei", std::string(300, 'v'), ".."};
    PlainSection header{"Veranstaltungstyp", {{"Typ", "Mannschaftsschiessen"}, {"Veranstaltungsart", kKind}, {"Datum", kDate}}};
    for (int i = 3; i < 19; ++i)
        header.entries.emplace_back("K", "");
    std::vector<PlainSection> sections{header};
    int number = 0;
    for (const std::string& club : clubs) {
        ++number;
        sections.push_back({"Mannschaft_" + std::to_string(number), {{"Rang", std::to_string(number)}, {"Startnummer", std::to_string(number)},
                                           {"Verein", club}, {"Land", "D"}}});
        sections.back().entries.resize(11, {"K", ""});
    }
    writeProg(kEventFile, enciphered(sections));
    const auto before = outside();

    CGleitorViewData view;
    open(view);
    ASSERT_EQ(view.m_list.GetItemCount(), static_cast<int>(std::size(clubs)));
    for (int row = 0; row < view.m_list.GetItemCount(); ++row) {
        SCOPED_TRACE(view.m_list.GetItemText(row, 2));
        // The team entry dialog opened on the row, its players changed and stored.
        view.m_saveOnDialogClose = true;
        view.m_activatedRow = row;
        CTeamEntryLogic entry(view);
        entry.Fill();
        entry.m_strSpieler = {"Anna", "", "", "", ""};
        entry.OnOK();
        (void)TeamPlayerFile::Read(view, view.m_list.GetItemText(row, 2), view.m_list.GetItemText(row, 1));
    }
    EXPECT_EQ(outside(), before);
    // The harmless name ".." has its file inside the player folder.
    EXPECT_TRUE(existsProg("ev/Spieler_Liga_1.1.2024/.._6.dat"));
}

TEST_F(CraftedFiles, SettingsTextsAreOnlyTexts)
{
    // A settings file whose list font is named like a path and whose numbers
    // and flags are long or hold control characters; completion lists whose
    // clubs are paths. Read, shown, and a club taken from the list for a new
    // team: nothing outside is touched, and no name leaves the player folder.
    std::vector<PlainSection> settings;
    for (int font = 0; font < 4; ++font)
        settings.push_back({"Schrift", {{"Facename", "../../../outside/bait"}, {"Size", "1"}}});
    settings.push_back({"Punkte", {{"Sieg", std::string(5000, '9')}, {"Unentschieden", "\r\n"}, {"Niederlage", "-"}}});
    settings.push_back({"ListView",
                        {{"Facename", "/tmp/velmora-absolut\n.."},
                         {"Size", "999999999999"},
                         {"Bold", "1"},
                         {"Italic", "\x01"},
                         {"Strikeout", "0"},
                         {"Underline", "1"},
                         {"ColorRot", "-5"},
                         {"ColorGruen", "300"},
                         {"ColorBlau", "x"},
                         {"Anzeige_in_ListView", "1"},
                         {"Standardeinstellungen", "0"}}});
    writeProg("Sonstiges/Eigenschafts_Werte.ini", enciphered(settings));
    writeProg("Sonstiges/Mannschaften.ini",
              "[Vereine]\r\n1=../../../outside/bait\r\n2=..\\..\\outside\r\n3=/tmp/velmora-absolut\r\n"
              "[Laender]\r\n1=../..\r\n");
    writeProg(kEventFile, teamEventFile(kKind, kDate, 2));
    const auto before = outside();

    CGleitorView view;
    open(view);
    view.ReadPoints();
    view.ReadListFont(view.GetListView());
    EXPECT_EQ(view.m_pointsWin, 2147483647);
    EXPECT_EQ(view.m_listFont.face, "/tmp/velmora-absolut\n..");
    QImage image(200, 100, QImage::Format_ARGB32);
    view.GetListView()->render(&image);

    view.m_saveOnDialogClose = false;
    CTeamEntryLogic entry(view);
    entry.Fill();
    for (const char* club : {"../../../outside/bait", "..\\..\\outside", "/tmp/velmora-absolut"}) {
        entry.m_strVereinsname = club;
        entry.m_strLand = "../..";
        entry.m_strStartnummer = std::to_string(view.m_list.GetItemCount() + 1);
        entry.m_strSpieler = {"Anna", "", "", "", ""};
        entry.OnWeiter();
    }
    EXPECT_EQ(outside(), before);
}
