#include "eventfile/eventfiles.h"
#include "results/deductions.h"
#include "results/deletedteams.h"
#include "results/lanecardresults.h"
#include "results/standings.h"
#include "results/statuswalk.h"
#include "results/tournamentabort.h"
#include "results_fixture.h"

#include "platform/filewriter.h"
#include "platform/paths.h"

#include <filesystem>

using resultstest::kGroupFolder;

namespace {

const std::string kMarker = kGroupFolder + "/Turnierabbruch.ini";

class AbortTest : public resultstest::ResultsTest {
protected:
    struct Game {
        int starter, opponent, starterNet, opponentNet;
    };

    // Enters a heat as the lane-card dialog does: each lane stored, OK on the
    // last one, the position recorded.
    void enterHeat(int heat, int round, const std::vector<Game>& games)
    {
        CIniTextFile dialogFile(4);
        CLaneCardResults card(view, dialogFile);
        view.m_currentRound = round;
        for (size_t i = 0; i < games.size(); ++i) {
            const Game& g = games[i];
            card.m_nDurchgang = heat;
            card.m_nBahn = static_cast<int>(i) + 1;
            card.m_nStartnummerAnspieler = g.starter;
            card.m_nStartnummerGegner = g.opponent;
            card.m_card = record(g.starter, g.opponent, std::to_string(g.starterNet), std::to_string(g.opponentNet));
            if (i + 1 < games.size()) {
                card.OpenHeatFile(false);
                card.AppendCardSection();
            } else {
                ASSERT_TRUE(card.AddHeatToStandings("Bahn").close);
            }
        }
        card.m_strStartDurchgang = std::to_string(heat);
        card.m_strStartRunde = std::to_string(round);
        card.WriteRoundPosition(std::to_string(heat), std::to_string(round));
    }

    // The worked event: five teams, three heats of round 1.
    void playThreeHeats()
    {
        makeTeamList(5);
        enterHeat(1, 1, {{1, 4, 10, 4}, {3, 2, 6, 8}});
        enterHeat(2, 1, {{5, 3, 5, 5}, {2, 1, 9, 3}});
        enterHeat(3, 1, {{4, 2, 7, 2}, {1, 5, 12, 0}});
    }

    // Every row, column and file of the event gone, for the next case.
    void startOver()
    {
        std::error_code ec;
        std::filesystem::remove_all(plat::fsPath(path("ev")), ec);
        plat::createFolders(path(kGroupFolder));
        view.m_list.DeleteAllItems();
        while (view.m_list.GetColumnCount() > 0)
            view.m_list.DeleteColumn(0);
    }

    // The worked event, and then team 5 did not appear: team 1's win
    // against it in heat 3 was taken off and recorded. An abort takes that
    // game back from team 1, and what was taken off with it.
    void playThreeHeatsWithoutTeam5()
    {
        playThreeHeats();
        view.m_list.SetItemText(rowOf(5), 9, "Nicht angetreten");
        deductions::TakeOffGame(view.m_list, rowOf(1), 2, standings::QuotientStyle::Cut);
        deductions::Record absent;
        absent.Add({"5", {{"1", 2}}});
        ASSERT_TRUE(absent.Save(view, false));
    }

    std::vector<std::string> startNumbers() const
    {
        std::vector<std::string> out;
        for (int r = 0; r < view.m_list.GetItemCount(); ++r)
            out.push_back(cell(r, 1));
        return out;
    }

    // What stands at a name below the program folder.
    std::string standing(const std::string& rel) const
    {
        switch (plat::entryKind(path(rel))) {
        case plat::EntryKind::Missing:
            return "nothing";
        case plat::EntryKind::Folder:
            return "folder";
        default:
            return "file";
        }
    }

    std::string table() const
    {
        std::string out;
        for (int r = 0; r < view.m_list.GetItemCount(); ++r)
            out += cell(r, 1) + ": " + standings(r) + "\n";
        return out;
    }
};

} // namespace

TEST_F(AbortTest, TheWorkedAbortTakesTheSurplusGamesBackFromTheCurrentHeat)
{
    playThreeHeats();
    EXPECT_EQ(standings(rowOf(1)), "4, 2, 25 : 13, 1.923, 12");
    EXPECT_EQ(standings(rowOf(2)), "4, 2, 19 : 16, 1.188, 3");
    EXPECT_EQ(standings(rowOf(4)), "2, 2, 11 : 12, 0.917, -1");
    EXPECT_EQ(standings(rowOf(3)), "1, 3, 11 : 13, 0.846, -2");
    EXPECT_EQ(standings(rowOf(5)), "1, 3, 5 : 17, 0.294, -12");
    EXPECT_FALSE(tournament::IsTournamentAborted(view));
    EXPECT_FALSE(exists("ev/x.dat.001"));

    view.m_currentHeat = 0; // the command reads the position itself
    tournament::OnTournamentAbort(view);

    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "Soll das Turnier wirklich abgebrochen werden?\n"
                                     "Jede Mannschaft beh\xE4lt dann nur so viele Spiele, wie die Mannschaft mit "
                                     "den wenigsten Spielen bestritten hat.\n\n"
                                     "Der Abbruch l\xE4sst sich nicht r\xFC" "ckg\xE4ngig machen. Danach k\xF6nnen "
                                     "keine Bahnkarten mehr eingegeben werden.");
    EXPECT_EQ(ui().messages[0].flags, plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION);

    // Team 1 gives back its win of heat 3 (12 : 0), team 2 its loss (2 : 7);
    // their opponents keep those games. The quotient is cut, not rounded.
    EXPECT_EQ(standings(rowOf(1)), "2, 2, 13 : 13, 1.000, 0");
    EXPECT_EQ(standings(rowOf(2)), "4, 0, 17 : 9, 1.888, 8");
    EXPECT_EQ(standings(rowOf(4)), "2, 2, 11 : 12, 0.917, -1");
    EXPECT_EQ(standings(rowOf(3)), "1, 3, 11 : 13, 0.846, -2");
    EXPECT_EQ(standings(rowOf(5)), "1, 3, 5 : 17, 0.294, -12");
    EXPECT_EQ(startNumbers(), (std::vector<std::string>{"2", "1", "4", "3", "5"}));
    EXPECT_EQ(cell(0, 0), "1");

    // Marked, saved with a numbered copy of the file before; heat files unchanged.
    EXPECT_TRUE(tournament::IsTournamentAborted(view));
    EXPECT_TRUE(exists(kMarker));
    EXPECT_EQ(readFile(kMarker), "");
    EXPECT_TRUE(exists("ev/x.dat.001"));
    const auto saved = decipher("ev/x.dat");
    ASSERT_EQ(saved.size(), 6u);
    EXPECT_EQ(saved[1][1], "2");
    EXPECT_EQ(std::vector<std::string>(saved[1].begin() + 4, saved[1].begin() + 9),
              (std::vector<std::string>{"4", "0", "17 : 9", "1.888", "8"}));
    EXPECT_EQ(decipher(kGroupFolder + "/Durchgang_Liga_3_1.dat").size(), 2u);
}

TEST_F(AbortTest, GamesAreCountedFromTheFilesWhateverThePointsForAWin)
{
    // With three points for a win a won game adds 3 to the point sum and a
    // draw 2; the games are counted all the same.
    view.m_pointsWin = 3;
    playThreeHeats();
    EXPECT_TRUE(tournament::EvaluateAbortedTournament(view));
    EXPECT_EQ(standings(rowOf(1)), "3, 3, 13 : 13, 1.000, 0");
    EXPECT_EQ(standings(rowOf(2)), "6, 0, 17 : 9, 1.888, 8");
    EXPECT_EQ(standings(rowOf(3)), "1, 4, 11 : 13, 0.846, -2");
    EXPECT_TRUE(tournament::IsTournamentAborted(view));
}

TEST_F(AbortTest, WhenTheCommandRefusesAndWhenItAsks)
{
    struct Case {
        int teams, heat;
        const char* outcome; // the message's key, or "asks"
        bool enabled;
    };
    const std::vector<Case> cases = {
        {8, 4, "msgFehler60", false}, {8, 5, "asks", true},  {8, 8, "msgFehler65", true},
        {7, 3, "msgFehler60", false}, {7, 4, "asks", true},  {7, 7, "msgFehler65", true},
    };
    CIniTextFile language(4);
    ASSERT_TRUE(language.Load("Sprachen\\deutsch.dll", false, false, false, false));
    for (const Case& c : cases) {
        view.m_list.DeleteAllItems();
        while (view.m_list.GetColumnCount() > 0)
            view.m_list.DeleteColumn(0);
        makeTeamList(c.teams);
        writePosition(c.heat, 1);
        ui().reset();
        ui().answers.push_back(plat::IDCANCEL);

        EXPECT_EQ(tournament::TournamentAbortEnabled(view), c.enabled) << c.teams << "/" << c.heat;
        tournament::OnTournamentAbort(view);
        ASSERT_EQ(ui().messages.size(), 1u) << c.teams << "/" << c.heat;
        const auto& shown = ui().messages[0];
        if (std::string(c.outcome) == "asks") {
            EXPECT_EQ(shown.flags, plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION);
        } else {
            EXPECT_EQ(shown.text, language.GetValue("Meldung_Fehler_Veranstaltung", c.outcome, ""));
            EXPECT_EQ(shown.caption, "Information");
        }
        // Refused or cancelled: nothing marked, nothing saved.
        EXPECT_FALSE(exists(kMarker));
        EXPECT_FALSE(exists("ev/x.dat"));
    }

    // Target competitions and finals: disabled, and the command does nothing.
    view.m_modeTeam = false;
    view.m_modeFinals = true;
    ui().reset();
    EXPECT_FALSE(tournament::TournamentAbortEnabled(view));
    tournament::OnTournamentAbort(view);
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(AbortTest, ASpecialScheduleMeasuresAgainstItsHeats)
{
    makeTeamList(10);
    view.m_modeSpecialSchedule = true;
    view.m_specialScheduleMode = "besondererSpielplan_10-9-5-0";
    view.m_specialScheduleName = "10-9-5-0";
    std::string xml = "<SPIELPLAN><ART MANNSCHAFTEN=\"10\" BAHNEN=\"5\" PAUSE=\"0\">";
    for (int h = 1; h <= 9; ++h)
        xml += "<DURCHGANG DURCHGANG=\"" + std::to_string(h) + "\"/>";
    writeFile("Spielplan/besondererSpielplan/10-9-5-0.xml", xml + "</ART></SPIELPLAN>");

    writePosition(4, 1);
    EXPECT_FALSE(tournament::TournamentAbortEnabled(view));
    EXPECT_EQ(view.m_scheduleHeatCount, 9);
    writePosition(5, 1);
    EXPECT_TRUE(tournament::TournamentAbortEnabled(view));
    writePosition(9, 1);
    tournament::OnTournamentAbort(view);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].flags, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    EXPECT_FALSE(exists(kMarker));
}

TEST_F(AbortTest, WithoutItsTextsTheQuestionIsAskedWithABuiltInOne)
{
    makeTeamList(5);
    writePosition(3, 1);
    for (const bool missingFile : {true, false}) {
        ui().reset();
        ui().answers.push_back(plat::IDCANCEL);
        if (missingFile) {
            view.m_languageName = "fehlt";
        } else {
            view.m_languageName = "leer";
            writeFile("Sprachen/leer.dll", "[MESSAGE_BOX]\r\nTitel_Information=Info\r\n");
        }
        tournament::OnTournamentAbort(view);
        ASSERT_EQ(ui().messages.size(), 1u) << missingFile;
        EXPECT_EQ(ui().messages[0].text.rfind("Turnier abbrechen? ", 0), 0u) << missingFile;
        EXPECT_NE(ui().messages[0].text.find("Abort the tournament?"), std::string::npos);
        EXPECT_EQ(ui().messages[0].caption, missingFile ? "Turnierabbruch / Tournament abort" : "Info");
        EXPECT_EQ(ui().messages[0].flags, plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION);
        EXPECT_FALSE(exists(kMarker));
    }
}

TEST_F(AbortTest, InRoundTwoTheGamesOfRoundOneCount)
{
    // Seven teams, three lanes: each heat one team sits out. Round 1 broke
    // off after six of its seven heats, then heats 1 to 5 of round 2. Team 6
    // never sat out in round 1, teams 5 and 6 not yet in round 2: team 6
    // gives back its games of heats 5 and 4 of round 2 (only the one of heat
    // 5 if round 1 did not count), team 5 its game of heat 5.
    makeTeamList(7);
    std::vector<std::vector<Game>> schedule;
    for (int h = 0; h < 7; ++h) {
        std::vector<int> circle = {8};
        for (int k = 0; k < 7; ++k)
            circle.push_back((h + k) % 7 + 1);
        std::vector<Game> heat;
        for (int lane = 1; lane < 4; ++lane) { // lane 0 meets the team that is not there
            const int a = circle[static_cast<size_t>(lane)], b = circle[static_cast<size_t>(7 - lane)];
            heat.push_back({a, b, (a * 7 + b * 3 + h) % 13, (a * 5 + b * 2 + h) % 11});
        }
        schedule.push_back(heat);
    }
    for (int h = 1; h <= 6; ++h)
        enterHeat(h, 1, schedule[static_cast<size_t>(h - 1)]);
    for (int h = 1; h <= 5; ++h)
        enterHeat(h, 2, schedule[static_cast<size_t>(h - 1)]);
    EXPECT_TRUE(tournament::TournamentAbortEnabled(view));

    // What every row must become, side by side.
    plat::ReportList expected;
    for (int c = 0; c < 11; ++c)
        expected.InsertColumn(c, "");
    for (int n = 1; n <= 7; ++n)
        expected.InsertItem(n - 1, "");
    auto keeps = [](int team, int round, int heat) {
        if (round == 2 && team == 6)
            return heat < 4;
        if (round == 2 && team == 5)
            return heat < 5;
        return true;
    };
    for (int round = 1; round <= 2; ++round) {
        for (int h = 1; h <= (round == 1 ? 6 : 5); ++h) {
            for (const Game& g : schedule[static_cast<size_t>(h - 1)]) {
                if (keeps(g.starter, round, h))
                    standings::ApplyGame(expected, g.starter - 1, g.starterNet, g.opponentNet, false, false, 1,
                                         standings::Points{}, standings::QuotientStyle::Cut);
                if (keeps(g.opponent, round, h))
                    standings::ApplyGame(expected, g.opponent - 1, g.opponentNet, g.starterNet, false, false, 1,
                                         standings::Points{}, standings::QuotientStyle::Cut);
            }
        }
    }

    tournament::OnTournamentAbort(view);
    ASSERT_EQ(ui().messages.size(), 1u); // the question, and nothing after it
    EXPECT_TRUE(tournament::IsTournamentAborted(view));
    for (int n = 1; n <= 7; ++n) {
        const int row = rowOf(n);
        for (int c : {4, 5, 6, 8})
            EXPECT_EQ(cell(row, c), expected.GetItemText(n - 1, c)) << "team " << n << " column " << c;
        // The reduced rows' quotients are written anew, cut.
        if (!keeps(n, 2, 5)) {
            EXPECT_EQ(cell(row, 7), expected.GetItemText(n - 1, 7)) << "team " << n;
        }
    }
}

TEST_F(AbortTest, AnAbortThatCannotBeCompletedChangesNothing)
{
    // Team 1's surplus game can only be taken from draws against a team that
    // did not appear, which stay; no other game of its own is left.
    makeTeamList(5);
    view.m_list.SetItemText(rowOf(4), 9, "Nicht angetreten");
    view.m_list.SetItemText(rowOf(4), 8, "-10000");
    writeHeat(1, 1, {record(1, 4, "0", "0"), record(2, 3, "5", "3")});
    writeHeat(2, 1, {record(4, 1, "0", "0"), record(5, 2, "6", "2")});
    writePosition(2, 1);
    view.m_list.SetItemText(rowOf(1), 4, "4");
    eventfile::OnFileSave(view);
    const std::string eventBefore = readFile("ev/x.dat");
    const std::string tableBefore = table();

    EXPECT_FALSE(tournament::EvaluateAbortedTournament(view));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text.rfind("Das Turnier l\xE4sst sich nicht auswerten", 0), 0u);
    EXPECT_NE(ui().messages[0].text.find("\n1\n"), std::string::npos);
    EXPECT_EQ(ui().messages[0].caption, "Fehler");
    EXPECT_EQ(table(), tableBefore);
    EXPECT_EQ(readFile("ev/x.dat"), eventBefore);
    EXPECT_FALSE(exists("ev/x.dat.001"));
    EXPECT_FALSE(exists(kMarker));
}

TEST_F(AbortTest, AMarkerThatCannotBeWrittenLeavesTheEventAsItWas)
{
    playThreeHeats();
    const std::string tableBefore = table();
    const std::string eventBefore = decipher("ev/x.dat")[1][4];
    // The marker cannot be made (a card that is write-protected).
    plat::setFileRefusedForTesting("Turnierabbruch.ini", EROFS, true);

    EXPECT_FALSE(tournament::EvaluateAbortedTournament(view));
    plat::setFileRefusedForTesting("");
    EXPECT_FALSE(tournament::IsTournamentAborted(view));
    EXPECT_EQ(table(), tableBefore);
    EXPECT_EQ(decipher("ev/x.dat")[1][4], eventBefore);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text.rfind("Der Turnierabbruch konnte nicht vermerkt werden:", 0), 0u);
}

TEST_F(AbortTest, AnEventThatCannotBeSavedKeepsItsTableAndIsNotMarked)
{
    // The event file is written last. When it cannot be (a folder holds its
    // name), the records and the marker written before it are put back, and
    // the message says that nothing changed. Where a record cannot be put
    // back either, the message names it and says no such thing. Team 5 did
    // not appear: team 1's win against it in heat 3 was taken off, and goes
    // back with that game.
    const std::string deductionFile = kGroupFolder + "/" + deductions::kFileName;
    const std::string takenFile = kGroupFolder + "/" + tournament::kTakenBackFileName;
    const std::string nothingChanged =
        "Das Turnier gilt nicht als abgebrochen.\nTabelle und Veranstaltungsdatei bleiben unver\xE4ndert.";
    for (const bool putBackFails : {false, true}) {
        SCOPED_TRACE(putBackFails ? "a record cannot be put back" : "every file put back");
        bool seen = false;
        for (int stop = putBackFails ? 1 : 0; stop < 12 && !seen; ++stop) {
            startOver();
            playThreeHeats();
            view.m_list.SetItemText(rowOf(5), 9, "Nicht angetreten");
            deductions::Record record;
            record.Add({"5", {{"1", 2}}});
            ASSERT_TRUE(record.Save(view, false));
            const std::string deducted = readFile(deductionFile);
            const std::string tableBefore = table();
            std::error_code ec;
            std::filesystem::remove(plat::fsPath(path("ev/x.dat")), ec);
            plat::createFolders(path("ev/x.dat"));
            ui().reset();

            plat::setRenameStopForTesting(stop);
            EXPECT_FALSE(tournament::EvaluateAbortedTournament(view));
            plat::setRenameStopForTesting(0);
            EXPECT_EQ(table(), tableBefore);
            ASSERT_FALSE(ui().messages.empty());
            const std::string& told = ui().messages.back().text;
            if (told.rfind("Das ausgewertete Turnier konnte nicht gespeichert werden.", 0) != 0)
                continue; // stopped before the event's save
            if (!putBackFails) {
                seen = true;
                EXPECT_NE(told.find(nothingChanged), std::string::npos) << told;
                EXPECT_FALSE(tournament::IsTournamentAborted(view));
                EXPECT_FALSE(exists(takenFile));
                EXPECT_EQ(readFile(deductionFile), deducted);
            } else if (told.find(path(deductionFile)) != std::string::npos) {
                seen = true;
                EXPECT_FALSE(told.ends_with(nothingChanged)) << told;
                EXPECT_NE(told.find("konnten aber nicht wieder in ihren Stand vor dem Abbruch gebracht werden:"),
                          std::string::npos)
                    << told;
                // Each with the cause it could not be put back for.
                EXPECT_NE(told.find(plat::systemErrorText(EIO)), std::string::npos) << told;
                // The marker went first: the record left counts for nothing.
                EXPECT_FALSE(tournament::IsTournamentAborted(view));
            }
        }
        EXPECT_TRUE(seen);
    }
}

TEST_F(AbortTest, TeamsWithAStatusAndGamesAgainstThemAreLeftAlone)
{
    // Team 3 was disqualified: its games count for nobody and it is never reduced.
    makeTeamList(4);
    view.m_list.SetItemText(rowOf(3), 9, "Disqualifiziert");
    writeHeat(1, 1, {record(1, 2, "9", "3"), record(3, 4, "8", "1")});
    writeHeat(2, 1, {record(2, 3, "6", "2"), record(4, 1, "5", "5")});
    writePosition(2, 1);
    view.m_list.SetItemText(rowOf(1), 4, "3");
    view.m_list.SetItemText(rowOf(1), 5, "1");
    view.m_list.SetItemText(rowOf(1), 6, "14 : 8");
    view.m_list.SetItemText(rowOf(4), 4, "1");
    view.m_list.SetItemText(rowOf(4), 5, "1");
    view.m_list.SetItemText(rowOf(4), 6, "5 : 5");
    view.m_list.SetItemText(rowOf(2), 5, "2");
    view.m_list.SetItemText(rowOf(2), 6, "3 : 9");
    view.m_list.SetItemText(rowOf(3), 6, "keep");

    EXPECT_TRUE(tournament::EvaluateAbortedTournament(view));
    // Teams 2 and 4 counted one game each; team 1 gives back its draw of heat 2.
    EXPECT_EQ(standings(rowOf(1)), "2, 0, 9 : 3, 3.000, 6");
    EXPECT_EQ(standings(rowOf(2)).substr(0, 11), ", 2, 3 : 9,");
    EXPECT_EQ(standings(rowOf(4)).substr(0, 10), "1, 1, 5 : ");
    EXPECT_EQ(cell(rowOf(3), 6), "keep");
}

TEST_F(AbortTest, ACutHeatFileOfAFinishedHeatIsNamedAndItsGamesCount)
{
    // Heat 1 is finished, but its file holds only lane 1: the abort names
    // lane 2 as Open does, and goes on with the games the files hold.
    playThreeHeats();
    writeHeat(1, 1, {record(1, 4, "10", "4")});
    CIniTextFile language(4);
    ASSERT_TRUE(language.Load("Sprachen\\deutsch.dll", false, false, false, false));

    EXPECT_TRUE(tournament::EvaluateAbortedTournament(view));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text,
              language.GetValue("Auswertung", "Karte_beschaedigt", "") + "\nDurchgang 1, Runde 1, Bahn 2");
    EXPECT_EQ(ui().messages[0].flags, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    EXPECT_TRUE(tournament::IsTournamentAborted(view));
    // By the files team 3 played only heat 2: team 1 gives back heats 3 and 2.
    EXPECT_EQ(standings(rowOf(1)), "2, 0, 10 : 4, 2.500, 6");
    EXPECT_EQ(standings(rowOf(3)), "1, 3, 11 : 13, 0.846, -2");
    EXPECT_EQ(decipher(kGroupFolder + "/Durchgang_Liga_1_1.dat").size(), 1u);
}

TEST_F(AbortTest, ATakeBackRecordCutByItsLastLinesIsNamedAndCountsTheSameHeats)
{
    // The worked abort counts up to heat 3 of round 1; teams 1 and 2 gave
    // back a game each. Cut by its last two lines, the record's last team
    // keeps its start number and its game's round, two values as the heat
    // counted up to has: Open names the record, and the same heats count.
    playThreeHeats();
    ASSERT_TRUE(tournament::EvaluateAbortedTournament(view));
    const std::string takenFile = kGroupFolder + "/" + tournament::kTakenBackFileName;
    auto counted = [&] {
        const statuswalk::HeatRange range = statuswalk::CountedHeats(view);
        std::string heats;
        for (int round = 1; round <= 2; ++round)
            for (int heat = 1; heat <= 3; ++heat)
                heats += range.Holds(round, heat) ? "1" : "0";
        return heats;
    };
    ASSERT_EQ(decipher(takenFile).size(), 3u);
    ASSERT_EQ(decipher(takenFile).back().size(), 4u);
    EXPECT_EQ(counted(), "111000");
    EXPECT_TRUE(statuswalk::DamagedRecords(view).empty());

    std::string cut = readFile(takenFile);
    for (int line = 0; line < 2; ++line)
        cut.resize(cut.rfind("\r\n", cut.size() - 3) + 2);
    ASSERT_TRUE(plat::writeFileAtomic(path(takenFile), cut));
    ASSERT_EQ(decipher(takenFile).back().size(), 2u);

    EXPECT_EQ(statuswalk::DamagedRecords(view), std::vector<std::string>{path(takenFile)});
    EXPECT_EQ(counted(), "111000");

    // Run again, the abort cannot write the record anew from what was read:
    // the first abort stands, and the message does not say otherwise.
    const std::string tableBefore = table();
    ui().reset();
    EXPECT_FALSE(tournament::EvaluateAbortedTournament(view));
    EXPECT_TRUE(tournament::IsTournamentAborted(view));
    EXPECT_EQ(table(), tableBefore);
    ASSERT_EQ(ui().messages.size(), 1u);
    const std::string& told = ui().messages[0].text;
    EXPECT_EQ(told.rfind("Der Turnierabbruch konnte nicht vermerkt werden:", 0), 0u) << told;
    EXPECT_EQ(told.find("gilt nicht als abgebrochen"), std::string::npos) << told;
    EXPECT_NE(told.find("\nTabelle und Veranstaltungsdatei bleiben unver\xE4ndert."), std::string::npos) << told;
}

TEST_F(AbortTest, AStepThatFailsPutsBackTheListAndTheFilesWrittenBefore)
{
    // The take-back record is written first, the deduction record (which
    // the abort changes here) next, then the marker. A folder in the place
    // of a record is no file of the event's: the abort refuses before it
    // changes anything, as "Nicht angetreten" does, and so is one in the
    // place of the marker. A record that refuses its write (an immutable
    // file, a full disk, a read-only file) or a marker that cannot be made
    // stops the abort there, told with the system's reason. A write that failed left its file as it was: only
    // what was written before it goes back, and nothing is named as not
    // put back.
    const std::string deductionFile = kGroupFolder + "/" + deductions::kFileName;
    const std::string takenFile = kGroupFolder + "/" + tournament::kTakenBackFileName;
    const std::string nothingChanged =
        "Das Turnier gilt nicht als abgebrochen.\nTabelle und Veranstaltungsdatei bleiben unver\xE4ndert.";
    const std::string notRecorded = "Der Turnierabbruch konnte nicht vermerkt werden:";
    const std::string refused = "Diese Durchgangsordner oder -dateien sind keine gew\xF6hnlichen";
    enum class Block { Folder, Replace, Open };
    struct Case {
        std::string blocked;
        Block how;
        int error;
        std::string told;   // the message begins so
        std::string reason; // and holds this
    };
    const std::vector<Case> cases = {
        {takenFile, Block::Folder, 0, refused, ""},
        {deductionFile, Block::Folder, 0, refused, ""},
        {kMarker, Block::Folder, 0, refused, ""},
        {kMarker, Block::Open, EROFS, notRecorded, plat::systemErrorText(EROFS)},
        {deductionFile, Block::Replace, EPERM, notRecorded, plat::systemErrorText(EPERM)},
        {deductionFile, Block::Open, EACCES, notRecorded, plat::systemErrorText(EACCES)},
        {takenFile, Block::Open, EROFS, notRecorded, plat::systemErrorText(EROFS)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocked + " " + std::to_string(static_cast<int>(c.how)));
        startOver();
        playThreeHeatsWithoutTeam5();
        const std::string deducted = readFile(deductionFile);
        const std::string eventBefore = readFile("ev/x.dat");
        const std::string tableBefore = table();
        const std::string name = plat::fileNameOf(c.blocked);
        if (c.how == Block::Folder) {
            std::filesystem::remove(plat::fsPath(path(c.blocked)));
            plat::createFolders(path(c.blocked));
        } else {
            plat::setFileRefusedForTesting(name, c.error, c.how == Block::Open);
        }
        ui().reset();

        EXPECT_FALSE(tournament::EvaluateAbortedTournament(view));
        plat::setFileRefusedForTesting("");
        EXPECT_EQ(table(), tableBefore);
        if (c.blocked != deductionFile || c.how != Block::Folder) {
            EXPECT_EQ(readFile(deductionFile), deducted);
        }
        for (const std::string& file : {takenFile, kMarker})
            EXPECT_EQ(standing(file), file == c.blocked && c.how == Block::Folder ? "folder" : "nothing") << file;
        EXPECT_FALSE(tournament::IsTournamentAborted(view));
        EXPECT_TRUE(readFile("ev/x.dat") == eventBefore) << "the event file was written";
        EXPECT_FALSE(exists("ev/x.dat.001"));
        ASSERT_EQ(ui().messages.size(), 1u);
        const std::string& told = ui().messages[0].text;
        EXPECT_EQ(told.rfind(c.told, 0), 0u) << told;
        EXPECT_NE(told.find(c.reason), std::string::npos) << told;
        if (c.how != Block::Folder) {
            EXPECT_NE(told.find(path(c.blocked)), std::string::npos) << told;
            EXPECT_NE(told.find(nothingChanged), std::string::npos) << told;
        }
        // A record that stands there whole is never called damaged.
        EXPECT_EQ(told.find("nicht ganz lesen"), std::string::npos) << told;
    }
}

TEST_F(AbortTest, TheRecordsAndTheMarkerAreWrittenBeforeTheEventFile)
{
    // First what the abort changes is kept beside the event file and the
    // note names it, so a program ended midway opens as before. The event
    // file (behind its numbered copy) comes last, so that it is never
    // aborted without the records and the marker beside it. The
    // take-back record always begins with the heat the abort counted up to
    // (round, then heat), also when no game goes back: the rebuilds count no
    // later heat.
    const std::string deductionFile = kGroupFolder + "/" + deductions::kFileName;
    const std::string takenFile = kGroupFolder + "/" + tournament::kTakenBackFileName;
    struct Case {
        const char* name;
        bool gamesTakenBack;
        std::vector<std::string> renamed;
        std::vector<std::string> abortedAt;
    };
    const std::vector<Case> cases = {
        {"games taken back, a deduction with them", true,
         {"x.dat.Aenderung.1", "x.dat.Aenderung.3", "x.dat.Aenderung", tournament::kTakenBackFileName,
          deductions::kFileName, "Turnierabbruch.ini", "x.dat.001", "x.dat"},
         {"1", "3"}},
        {"every team played as many games", false,
         {"x.dat.Aenderung.1", "x.dat.Aenderung", tournament::kTakenBackFileName, "Turnierabbruch.ini", "x.dat.001",
          "x.dat"},
         {"2", "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        if (c.gamesTakenBack) {
            playThreeHeatsWithoutTeam5();
        } else {
            // Four teams, a whole round, then heat 1 of round 2.
            makeTeamList(4);
            enterHeat(1, 1, {{1, 2, 6, 2}, {3, 4, 5, 3}});
            enterHeat(2, 1, {{1, 3, 4, 4}, {2, 4, 7, 1}});
            enterHeat(3, 1, {{1, 4, 2, 8}, {2, 3, 9, 0}});
            enterHeat(1, 2, {{2, 1, 3, 3}, {4, 3, 6, 5}});
        }
        std::vector<std::string> log;
        plat::setDurabilityLogForTesting(&log);
        const bool done = tournament::EvaluateAbortedTournament(view);
        plat::setDurabilityLogForTesting(nullptr);
        EXPECT_TRUE(done);

        std::vector<std::string> renamed;
        for (const std::string& step : log)
            if (step.rfind("rename ", 0) == 0)
                renamed.push_back(step.substr(step.find_last_of('/') + 1));
        EXPECT_EQ(renamed, c.renamed);
        const auto taken = decipher(takenFile);
        ASSERT_FALSE(taken.empty());
        EXPECT_EQ(taken[0], c.abortedAt);
        EXPECT_EQ(taken.size(), c.gamesTakenBack ? 3u : 1u);
        if (c.gamesTakenBack) {
            EXPECT_EQ(decipher(deductionFile), (std::vector<std::vector<std::string>>{{"5"}}));
        }
    }
}

TEST_F(AbortTest, ADeductionGoesBackWithAGameCountedWonOnlyWhileItIsStillTakenOff)
{
    // Team 1's game against team 5 goes back, and team 5's record names a
    // game taken off team 1 for it. A draw counts as won against a team not
    // present; one whose row is gone still takes its games off. A team
    // readmitted takes nothing off: its section (left where the lifting
    // could not be written) stays, and team 1 gets nothing back.
    const std::string deductionFile = kGroupFolder + "/" + deductions::kFileName;
    struct Case {
        const char* name;
        const char* team5; // its status; null: no row
        std::vector<std::string> team1; // columns 4 to 8
        const char* team1After;
        bool givenBack;
    };
    const std::vector<Case> cases = {
        {"won against a team not present", "Nicht angetreten", {"2", "2", "19 : 13", "1.461", "6"},
         "2, 2, 13 : 13, 1.000, 0", true},
        {"drawn against a team whose row is gone", nullptr, {"1", "1", "7 : 7", "1.000", "0"},
         "2, 0, 9 : 3, 3.000, 6", true},
        {"won against a team readmitted", "", {"4", "2", "25 : 13", "1.923", "12"}, "2, 2, 13 : 13, 1.000, 0",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        if (c.team5) {
            playThreeHeats(); // team 1 beat team 5 12 : 0 in heat 3
            view.m_list.SetItemText(rowOf(5), 9, c.team5);
        } else {
            makeTeamList(4);
            writeHeat(1, 1, {record(1, 2, "9", "3"), record(3, 4, "5", "2")});
            writeHeat(2, 1, {record(1, 5, "4", "4"), record(2, 3, "7", "1")});
            writePosition(2, 1);
        }
        for (int col = 4; col <= 8; ++col)
            view.m_list.SetItemText(rowOf(1), col, c.team1[static_cast<size_t>(col - 4)]);
        deductions::Record absent;
        absent.Add({"5", {{"1", 2}}});
        ASSERT_TRUE(absent.Save(view, false));
        const std::string deducted = readFile(deductionFile);

        EXPECT_TRUE(tournament::EvaluateAbortedTournament(view));
        EXPECT_EQ(standings(rowOf(1)), c.team1After);
        if (c.givenBack) {
            EXPECT_EQ(decipher(deductionFile), (std::vector<std::vector<std::string>>{{"5"}}));
        } else {
            EXPECT_EQ(readFile(deductionFile), deducted);
        }
    }
}

TEST_F(AbortTest, AGameTakenBackInRoundTwoLeavesTheSamePlaceOfRoundOneCounting)
{
    // Five teams, one sits out each heat; round 1 whole, round 2 to heat 3.
    // Team 1 gives back its game of heat 3 of round 2 on lane 1; heat 3 of
    // round 1 holds its game on lane 1 too, which still counts.
    makeTeamList(5);
    enterHeat(1, 1, {{1, 2, 5, 3}, {3, 4, 6, 6}});
    enterHeat(2, 1, {{1, 3, 7, 5}, {2, 5, 4, 9}});
    enterHeat(3, 1, {{1, 4, 11, 3}, {3, 5, 8, 2}});
    enterHeat(4, 1, {{1, 5, 4, 4}, {2, 4, 3, 7}});
    enterHeat(5, 1, {{2, 3, 6, 1}, {4, 5, 5, 5}});
    enterHeat(1, 2, {{1, 2, 9, 1}, {3, 4, 2, 4}});
    enterHeat(2, 2, {{1, 3, 6, 8}, {2, 5, 7, 7}});
    enterHeat(3, 2, {{1, 4, 10, 0}, {3, 5, 1, 12}});
    ASSERT_TRUE(tournament::EvaluateAbortedTournament(view));

    // Team 2 disqualified afterwards: every row without a status is built
    // again from the heat files. Team 1 keeps its games of round 1 against
    // 3, 4 and 5 and the one of round 2 against 3 (7 : 5, 11 : 3, 4 : 4, 6 : 8).
    const int team2 = rowOf(2);
    for (int c : {4, 5, 6, 7, 10})
        view.m_list.SetItemText(team2, c, "");
    view.m_list.SetItemText(team2, 8, "-11000");
    view.m_list.SetItemText(team2, 9, "Disqualifiziert");
    view.m_list.SetSelectionMark(team2);
    statuswalk::ApplyStatusToHeatFiles(view);
    EXPECT_EQ(standings(rowOf(1)), "5, 3, 28 : 20, 1.400, 8");
}

TEST_F(AbortTest, AGameTakenBackAgainstANewTeamLeavesWhatWasTakenOffForTheDeletedOne)
{
    // Team 5 did not appear and its row was deleted (what was taken off for
    // team 1's win against it in heat 1 stays taken off); a new team entered
    // under number 5 lost to team 1 in heat 2. The abort takes that game back
    // from team 1: nothing was taken off for it, and the deleted team's
    // deduction stays.
    makeTeamList(5);
    writeHeat(1, 1, {record(1, 5, "8", "2"), record(2, 3, "5", "3")});
    writeHeat(2, 1, {record(1, 5, "9", "1"), record(3, 4, "6", "6")});
    writePosition(2, 1);
    deletedteams::Record deleted;
    deleted.Add({"5", "Nicht_Angetreten", true, {{1, 1, 1}}});
    ASSERT_TRUE(deleted.Save(view, false));
    deductions::Record absent;
    absent.Add({"5", {{"1", 2}}});
    ASSERT_TRUE(absent.Save(view, false));
    const std::vector<std::vector<std::string>> recorded = decipher(kGroupFolder + "/" + deductions::kFileName);
    // Team 1: two wins, one of them taken off again.
    for (const auto& [column, value] : std::vector<std::pair<int, const char*>>{
             {4, "2"}, {5, "0"}, {6, "11 : 3"}, {7, "3.666"}, {8, "8"}})
        view.m_list.SetItemText(rowOf(1), column, value);

    ASSERT_TRUE(tournament::EvaluateAbortedTournament(view));
    EXPECT_EQ(standings(rowOf(1)), "0, 0, 2 : 2, 1.000, 0");
    EXPECT_EQ(decipher(kGroupFolder + "/" + deductions::kFileName), recorded);
}

TEST_F(AbortTest, AGameTakenBackAgainstADeletedTeamLeavesWhatWasTakenOffForTheNewOne)
{
    // Team 5 did not appear from heat 1 on (team 2's win against it was
    // taken off; its heat-2 game, keyed after the mark, took nothing off)
    // and its row was deleted after heat 2. A new team entered under number
    // 5 did not appear in heat 3 either: team 1's draw against it counts as
    // won, and was taken off. The abort takes back team 1's heat-2 game
    // against the deleted team (the draw stays): the deleted team's section
    // holds nothing for it, and the new team's deduction stays.
    makeTeamList(5);
    view.m_list.SetItemText(rowOf(5), 9, "Nicht angetreten");
    writeHeat(1, 1, {record(1, 3, "6", "5"), record(2, 5, "7", "3")});
    writeHeat(2, 1, {record(1, 5, "8", "2"), record(3, 4, "5", "5")});
    writeHeat(3, 1, {record(1, 5, "4", "4"), record(2, 4, "6", "3")});
    writePosition(3, 1);
    deletedteams::Record deleted;
    deleted.Add({"5", "Nicht_Angetreten", true, {{1, 1, 2}, {1, 2, 1}}});
    ASSERT_TRUE(deleted.Save(view, false));
    deductions::Record absent;
    absent.Add({"5", {{"2", 2}}});
    absent.Add({"5", {{"1", 2}}});
    ASSERT_TRUE(absent.Save(view, false));
    const std::vector<std::vector<std::string>> recorded = decipher(kGroupFolder + "/" + deductions::kFileName);
    // Team 1: three wins, the one against the new team taken off again.
    for (const auto& [column, value] : std::vector<std::pair<int, const char*>>{
             {4, "4"}, {5, "0"}, {6, "12 : 11"}, {7, "1.090"}, {8, "1"}})
        view.m_list.SetItemText(rowOf(1), column, value);

    ASSERT_TRUE(tournament::EvaluateAbortedTournament(view));
    EXPECT_EQ(standings(rowOf(1)), "2, 0, 4 : 9, 0.444, -5");
    EXPECT_EQ(decipher(kGroupFolder + "/" + deductions::kFileName), recorded);
}
