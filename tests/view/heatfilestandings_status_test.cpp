// The status commands and readmission: the games of a readmitted team count
// for both sides again, and rows without a team count nothing.
#include "heatfilestandings_fixture.h"

#include "eventfile/eventfiles.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "results/tournamentabort.h"
#include "support/enciphered.h"
#include "support/scripted_ui.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using heatfilestandings::HeatFileStandings;
using heatfilestandings::kCommandNames;
using heatfilestandings::kHeatFolder;
using viewtest::heatGame;

TEST_F(HeatFileStandings, AReadmittedTeamsGamesCountForBothSidesThroughLaterStatusChanges)
{
    using C = Command;
    constexpr int kTeams = 6;
    const std::vector<std::pair<int, int>> first = pairing(kTeams, 1);
    for (const C status : {C::Disqualify, C::Excuse}) {
        for (const bool asStarter : {true, false}) {
            for (const C later : {C::Disqualify, C::Excuse, C::NotPresent}) {
                for (const bool keyedBefore : {false, true}) {
                    // The team that drew on lane 1 of heat 1, as its starter or
                    // its opponent, and a team it meets in none of heats 1 to 3.
                    const int readmitted = asStarter ? first[0].first : first[0].second;
                    std::set<int> met{readmitted};
                    for (int heat = 1; heat <= 3; ++heat)
                        for (const auto& [a, b] : pairing(kTeams, heat))
                            if (a == readmitted || b == readmitted)
                                met.insert(a == readmitted ? b : a);
                    int other = 1;
                    while (met.count(other))
                        ++other;
                    ASSERT_LE(other, kTeams);
                    const std::string r = std::to_string(readmitted), o = std::to_string(other);
                    SCOPED_TRACE(std::string(kCommandNames[static_cast<int>(status)]) + " and readmitted: team " + r
                                 + (asStarter ? " (starter)" : " (opponent)") + "; then team " + o + " "
                                 + kCommandNames[static_cast<int>(later)] + (keyedBefore ? "; heats 1 to 3 keyed first"
                                                                                         : "; heats 2 and 3 keyed after"));
                    Nets nets = newEvent(kTeams);
                    nets[{std::min(first[0].first, first[0].second), std::max(first[0].first, first[0].second)}] = {
                        6, 6};

                    keyHeats(nets, 1, keyedBefore ? 3 : 1);
                    expectBuiltFromHeatFiles(*view, "keyed");
                    onTeam(status, r);
                    expectBuiltFromHeatFiles(*view, "status set");
                    onTeam(C::Readmit, r);
                    EXPECT_TRUE(cell(rowOf(r), 9).empty());
                    expectBuiltFromHeatFiles(*view, "readmitted");
                    if (!keyedBefore) {
                        keyHeats(nets, 2, 3);
                        expectBuiltFromHeatFiles(*view, "keyed after");
                    }
                    onTeam(later, o);
                    expectBuiltFromHeatFiles(*view, "the other team's status set");
                    saveAndOpenAgain();
                    expectBuiltFromHeatFiles(*view, "opened again");
                }
            }
        }
    }
}

TEST_F(HeatFileStandings, ATeamReadmittedAfterNotPresentCountsForBothSidesThroughLaterCommands)
{
    using C = Command;
    constexpr int kTeams = 6;
    const std::vector<std::pair<int, int>> first = pairing(kTeams, 1);
    const std::string question = text("KONTEXT", "Spielpunkte_Abzug");
    // Before the team is marked: nothing more, heat 1 keyed again (the heat
    // reached is 1 then, heats 2 and 3 stay stored), or lanes of the next
    // heat stored without its OK.
    enum class Before { Nothing, EarlierHeatAgain, LaneOfNextHeat };
    // After its readmission: its heat-1 opponent disqualified, excused or
    // not present, the team itself not present again, or heat 2 keyed again.
    enum class Then { Nothing, Disqualify, Excuse, NotPresent, SameTeamAgain, HeatAgain };
    const char* const beforeNames[] = {"", "; heat 1 keyed again first", "; lanes of the next heat stored first"};
    const char* const thenNames[] = {"",
                                     "; its opponent disqualified",
                                     "; its opponent excused",
                                     "; its opponent not present",
                                     "; not present again",
                                     "; heat 2 keyed again"};
    const char* const outcomeNames[] = {"won", "drawn", "lost"};
    // Keying heat 2 again would drop the lanes stored without an OK from its
    // teams' rows: the lane-card dialog counts only the heats up to its
    // position.
    const std::vector<std::pair<Before, Then>> sequences = {
        {Before::Nothing, Then::Nothing},          {Before::Nothing, Then::Disqualify},
        {Before::Nothing, Then::Excuse},           {Before::Nothing, Then::NotPresent},
        {Before::Nothing, Then::SameTeamAgain},    {Before::Nothing, Then::HeatAgain},
        {Before::EarlierHeatAgain, Then::Nothing}, {Before::EarlierHeatAgain, Then::NotPresent},
        {Before::EarlierHeatAgain, Then::SameTeamAgain},
        {Before::LaneOfNextHeat, Then::Nothing},   {Before::LaneOfNextHeat, Then::NotPresent},
        {Before::LaneOfNextHeat, Then::SameTeamAgain},
    };
    for (const bool asStarter : {true, false}) {
        for (int outcome = 0; outcome < 3; ++outcome) {
            for (const auto& [before, then] : sequences) {
                const int absent = asStarter ? first[0].first : first[0].second;
                const int opponent = asStarter ? first[0].second : first[0].first;
                const std::string x = std::to_string(absent), o = std::to_string(opponent);
                SCOPED_TRACE("team " + x + (asStarter ? " (starter)" : " (opponent)") + " not present, its game of heat 1 "
                             + outcomeNames[outcome] + ", readmitted" + beforeNames[static_cast<int>(before)]
                             + thenNames[static_cast<int>(then)]);
                Nets nets = newEvent(kTeams);
                auto setGame = [&nets](int a, int b, int netA, int netB) {
                    nets[{std::min(a, b), std::max(a, b)}] = a < b ? std::pair(netA, netB) : std::pair(netB, netA);
                };
                const int own[] = {9, 6, 4}, other[] = {4, 6, 9};
                setGame(absent, opponent, own[outcome], other[outcome]);
                // The heat whose lanes are stored without its OK: the first
                // after heat 3 where the team plays before the last lane. Its
                // game there a draw.
                int next = 3;
                for (bool found = false; !found;) {
                    ++next;
                    ASSERT_LE(next, kTeams);
                    const std::vector<std::pair<int, int>> games = pairing(kTeams, next);
                    for (size_t lane = 0; lane + 1 < games.size(); ++lane) {
                        const auto [a, b] = games[lane];
                        if (a != b && (a == absent || b == absent)) {
                            setGame(a, b, 5, 5);
                            found = true;
                        }
                    }
                }

                auto check = [&](const std::string& when) {
                    expectBuiltFromHeatFiles(*view, when);
                    expectRecordsHoldTheWins(*view, when);
                };
                keyHeats(nets, 1, before == Before::LaneOfNextHeat ? next - 1 : 3);
                if (before == Before::EarlierHeatAgain) {
                    keyHeats(nets, 1, 1, true);
                    ASSERT_EQ(view->m_currentHeat, 1);
                }
                if (before == Before::LaneOfNextHeat) {
                    storeLanesOfNextHeat(nets, absent);
                    // Its draw there among them.
                    bool stored = false;
                    for (const std::vector<std::string>& values : testsupport::decipherValues(heatFile(next, 1)))
                        stored = stored || values[0] == x || values[23] == x;
                    ASSERT_TRUE(stored);
                } else
                    check("keyed");
                onTeam(C::NotPresent, x);
                check("not present");
                const auto record = testsupport::decipherValues(path(kHeatFolder + "/Abzug_Nicht_Angetreten.dat"));
                onTeam(C::Readmit, x);
                EXPECT_TRUE(cell(rowOf(x), 9).empty());
                check("readmitted");
                ui().reset();
                switch (then) {
                case Then::Nothing:
                    break;
                case Then::Disqualify:
                    onTeam(C::Disqualify, o);
                    break;
                case Then::Excuse:
                    onTeam(C::Excuse, o);
                    break;
                case Then::NotPresent:
                    onTeam(C::NotPresent, o);
                    break;
                case Then::SameTeamAgain:
                    // Asked, and taken off, as the first time.
                    onTeam(C::NotPresent, x);
                    ASSERT_FALSE(ui().messages.empty());
                    EXPECT_EQ(ui().messages[0].text, question);
                    EXPECT_EQ(testsupport::decipherValues(path(kHeatFolder + "/Abzug_Nicht_Angetreten.dat")), record);
                    break;
                case Then::HeatAgain:
                    // With other results.
                    for (const auto& [a, b] : pairing(kTeams, 2))
                        setGame(a, b, 4, nets[{std::min(a, b), std::max(a, b)}].first + 1);
                    keyHeats(nets, 2, 2, true);
                    break;
                }
                check("then");
                saveAndOpenAgain();
                check("opened again");
                if (HasFailure())
                    return;
            }
        }
    }
}

TEST_F(HeatFileStandings, ARowWithoutANumberOrWithZeroIsNoTeam)
{
    // Four teams and two rows of an earlier program's file, one without a
    // start number and one with 0, holding cells no game gave them. The
    // heat files hold a lane whose other side is free (0); in heat 4 the
    // game of teams 1 and 3 is not entered yet.
    auto event = [&] {
        std::error_code ec;
        std::filesystem::remove_all(plat::fsPath(path("ev")), ec);
        ligaEvent(6);
        view->m_list.SetItemText(4, 1, "");
        view->m_list.SetItemText(5, 1, "0");
        writeEnciphered(kHeatFolder + "/Durchgang_Liga_1_1.dat", {heatGame(1, 2, 8, 4), heatGame(3, 4, 6, 6)});
        writeEnciphered(kHeatFolder + "/Durchgang_Liga_2_1.dat", {heatGame(1, 3, 7, 5), heatGame(2, 0, 9, 0)});
        writeEnciphered(kHeatFolder + "/Durchgang_Liga_3_1.dat", {heatGame(1, 4, 5, 9), heatGame(2, 3, 6, 6)});
        writeEnciphered(kHeatFolder + "/Durchgang_Liga_4_1.dat", {heatGame(2, 4, 8, 3)});
        writeEnciphered(kHeatFolder + "/Durchgang_Runde.dat", {{"4", "1"}});
        view->m_currentHeat = 4;
        // The teams' rows as the heats give them.
        for (const auto& [r, s] : fromHeatFiles(*view)) {
            view->m_list.SetItemText(r, 4, std::to_string(s.points));
            view->m_list.SetItemText(r, 5, std::to_string(s.lost));
            view->m_list.SetItemText(r, 6, std::to_string(s.plus) + " : " + std::to_string(s.minus));
            view->m_list.SetItemText(r, 7, standings::FormatQuotientCut(standings::QuotientOf(s.plus, s.minus)));
            view->m_list.SetItemText(r, 8, std::to_string(s.plus - s.minus));
        }
        for (const int r : {4, 5}) {
            view->m_list.SetItemText(r, 4, "9");
            view->m_list.SetItemText(r, 5, "1");
            view->m_list.SetItemText(r, 6, "40 : 10");
            view->m_list.SetItemText(r, 7, "4.000");
            view->m_list.SetItemText(r, 8, "30");
        }
        ASSERT_TRUE(eventfile::OnFileSave(*view));
    };
    auto standingsOf = [&](int row) {
        std::string out;
        for (int c = 4; c <= 8; ++c)
            out += (c > 4 ? "|" : "") + cell(row, c);
        return out;
    };
    auto rowShowing = [&](const std::string& number) { return rowOf(number); };

    // A status change builds them as any row: no game is theirs.
    event();
    onTeam(Command::Disqualify, "4");
    EXPECT_EQ(standingsOf(rowShowing("")), "0|0|0 : 0|0|0");
    EXPECT_EQ(standingsOf(rowShowing("0")), "0|0|0 : 0|0|0");
    expectBuiltFromHeatFiles(*view, "team 4 disqualified");

    // Team 2, which won against the free side, does not appear: nothing is
    // taken off the row showing 0, and no opponent 0 is recorded.
    event();
    onTeam(Command::NotPresent, "2");
    EXPECT_EQ(standingsOf(rowShowing("0")), "0|0|0 : 0|0|0");
    const auto record = testsupport::decipherValues(path(kHeatFolder + "/Abzug_Nicht_Angetreten.dat"));
    ASSERT_EQ(record.size(), 1u);
    ASSERT_FALSE(record[0].empty());
    EXPECT_EQ(record[0][0], "2");
    std::vector<std::string> opponents;
    for (size_t k = 1; k < record[0].size(); k += 2)
        opponents.push_back(record[0][k]);
    // Team 1 beat it, team 3 drew with it (a win now); team 4 lost to it.
    EXPECT_EQ(opponents, (std::vector<std::string>{"1", "3"}));
    expectBuiltFromHeatFiles(*view, "team 2 not present");

    // Marking the row without a number not present takes nothing off anyone
    // and records nothing.
    event();
    std::vector<std::string> points;
    for (int team = 1; team <= 4; ++team)
        points.push_back(cell(rowOf(std::to_string(team)), 4));
    onTeam(Command::NotPresent, "");
    for (int team = 1; team <= 4; ++team)
        EXPECT_EQ(cell(rowOf(std::to_string(team)), 4), points[static_cast<size_t>(team - 1)]) << team;
    EXPECT_FALSE(plat::fileExists(path(kHeatFolder + "/Abzug_Nicht_Angetreten.dat")));

    // The abort takes every team back to the fewest games of the teams that
    // play (three): team 2 gives back its win of heat 4; the rows without a
    // team are not counted.
    event();
    ASSERT_TRUE(tournament::EvaluateAbortedTournament(*view));
    EXPECT_EQ(standingsOf(rowShowing("2")), "3|3|19 : 14|1.357|5");
    EXPECT_EQ(standingsOf(rowShowing("4")), "3|3|18 : 19|0.947|-1");
    EXPECT_EQ(standingsOf(rowShowing("1")), "4|2|20 : 18|1.111|2");
    EXPECT_EQ(standingsOf(rowShowing("")), "9|1|40 : 10|4.000|30");
}

TEST_F(HeatFileStandings, ACommandOnARowWithoutANumberFollowsItWhereAWaitingChangeMovesIt)
{
    // The first row holds no number; a disqualification waits, a heat file
    // not written yet.
    ligaEvent(5);
    view->m_list.SetItemText(0, 1, "");
    writeEnciphered(kHeatFolder + "/Durchgang_Liga_1_1.dat", {heatGame(2, 3, 8, 4), heatGame(4, 5, 6, 6)});
    writeEnciphered(kHeatFolder + "/Durchgang_Liga_2_1.dat", {heatGame(2, 4, 9, 3), heatGame(3, 5, 5, 7)});
    ASSERT_TRUE(eventfile::OnFileSave(*view));
    plat::setRenameStopForTesting(4);
    onTeam(Command::Disqualify, "2");
    plat::setRenameStopForTesting(0);
    ASSERT_TRUE(view->m_waiting.statusChangeFilesLeft);
    // The list sorted by start number, as a click on its column does: the
    // row without one on top.
    view->m_list.SortRows([](const plat::ReportRow& a, const plat::ReportRow& b) {
        return a.cells[1] < b.cells[1] ? -1 : a.cells[1] > b.cells[1] ? 1 : 0;
    });
    ASSERT_EQ(cell(0, 1), "");

    // A penalty for it: the change is finished first, which ranks the list
    // and moves the row down; the penalty follows the row.
    select(0);
    view->OnRowSmallPenalty();
    EXPECT_FALSE(view->m_waiting.statusChangeFilesLeft);
    const int row = rowOf("");
    ASSERT_GT(row, 0);
    EXPECT_EQ(cell(row, 10), "1");
    for (int r = 0; r < view->m_list.GetItemCount(); ++r) {
        if (r != row) {
            EXPECT_EQ(cell(r, 10), "") << cell(r, 1);
        }
    }
}

TEST_F(HeatFileStandings, AReadmissionAndTheRecordAgreeWhenTheProgramEndsWithoutASave)
{
    // Team 2 did not appear, its games were taken off; then it is readmitted
    // and the program ends without another save. The event file and the
    // record tell the same: readmitted and forgotten, or (where the
    // readmission could not be saved, also when the record could be
    // written) still not present and taken off.
    enum class Save { Done, NothingWritten, EventFileNotWritten };
    const char* const names[] = {"saved", "no file written", "the event file not written"};
    const std::string eventFile = "ev/liga.dat";
    for (const Save save : {Save::Done, Save::NothingWritten, Save::EventFileNotWritten}) {
        SCOPED_TRACE(names[static_cast<int>(save)]);
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 3);
        onTeam(Command::NotPresent, "2");
        ASSERT_FALSE(recordsTakenOff(*view).empty());
        const std::string saved = readFile(eventFile);
        if (save == Save::NothingWritten)
            plat::setRenameStopForTesting(1);
        if (save == Save::EventFileNotWritten) {
            // A folder holds the event file's name while the readmission saves.
            std::filesystem::remove(plat::fsPath(path(eventFile)));
            plat::createFolders(path(eventFile));
        }
        onTeam(Command::Readmit, "2");
        plat::setRenameStopForTesting(0);
        if (save == Save::EventFileNotWritten) {
            std::filesystem::remove_all(plat::fsPath(path(eventFile)));
            writeFile(eventFile, saved);
        }

        openAgainWithoutSaving();
        const bool marked = !cell(rowOf("2"), 9).empty();
        EXPECT_EQ(marked, save != Save::Done);
        bool recorded = false;
        for (const auto& team : testsupport::decipherValues(path(kHeatFolder + "/Abzug_Nicht_Angetreten.dat")))
            recorded = recorded || (!team.empty() && team[0] == "2");
        EXPECT_EQ(recorded, marked);
        expectBuiltFromHeatFiles(*view, "opened again");
        expectRecordsHoldTheWins(*view, "opened again");
        onTeam(Command::Excuse, "5");
        expectBuiltFromHeatFiles(*view, "team 5 excused");
        expectRecordsHoldTheWins(*view, "team 5 excused");
    }
}

TEST_F(HeatFileStandings, SomethingElseInTheStatusNotesPlaceIsToldAndTheChangeFinishedOnceTheNoteStands)
{
    // Team 5's disqualification wrote every heat file, but the event could
    // not be saved; then a folder or a link stands where its note was. The
    // next Open names that place and changes nothing (team 5 unmarked, the
    // rows as the event file holds them); with the note back, the next Open
    // finishes the change.
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link" : "a folder");
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 3);
        plat::setFileRefusedForTesting("liga.dat");
        onTeam(Command::Disqualify, "5");
        plat::setFileRefusedForTesting("");
        const std::string note = path(kHeatFolder + "/Statusaenderung.ini");
        const std::string bytes = *plat::readFile(note);
        std::filesystem::remove(plat::fsPath(note));
        if (link) {
            ASSERT_TRUE(plat::writeFileAtomic(note + ".kept", bytes));
            std::filesystem::create_symlink(plat::fsPath(note + ".kept"), plat::fsPath(note));
        } else {
            ASSERT_TRUE(plat::createFolders(note));
        }
        const auto files = filesOfEvent();
        EXPECT_EQ(toldAtOpenAgain(),
                  std::vector<std::string>{text("Auswertung", "Statusaenderung_Notiz_beschaedigt") + "\n" + note});
        const auto rows = heatfilestandings::countedRows(*view);
        EXPECT_TRUE(cell(rowOf("5"), 9).empty());
        EXPECT_FALSE(eventfile::IsEventModified(*view));
        EXPECT_EQ(filesOfEvent(), files);

        std::filesystem::remove_all(plat::fsPath(note));
        ASSERT_TRUE(plat::writeFileAtomic(note, bytes));
        EXPECT_EQ(toldAtOpenAgain(),
                  std::vector<std::string>{text("Auswertung", "Statusaenderung_beendet") + "\n5 Verein 5"});
        EXPECT_EQ(cell(rowOf("5"), 9), text("KONTEXT", "Disqualifizieren"));
        EXPECT_NE(heatfilestandings::countedRows(*view), rows);
        expectBuiltFromHeatFiles(*view, "the note back");
    }
}

} // namespace
