// The tournament abort: the games it takes back stay out of every rebuild,
// and so does what was taken off for them.
#include "heatfilestandings_fixture.h"

#include "event/columnsorter.h"
#include "platform/filelimits.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "results/tournamentabort.h"
#include "support/enciphered.h"
#include "support/scripted_ui.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include <unistd.h>

namespace {

using heatfilestandings::HeatFileStandings;
using heatfilestandings::Sums;
using heatfilestandings::countedRows;
using heatfilestandings::kHeatFolder;

TEST_F(HeatFileStandings, GamesTheAbortTookBackStayOutThroughALaterStatusChange)
{
    // Five teams, heats 1 to 3: teams 1 and 2 played three games, the others
    // two; 1 and 2 give back their games of heat 3, 1 its 5 : 4 win against
    // team 5 and 2 its loss against team 4. Team 4 is excused afterwards.
    constexpr int kTeams = 5;
    const std::string excused = "4";
    for (const bool fiveNotPresent : {false, true}) {
        SCOPED_TRACE(fiveNotPresent ? "team 5 not present before the abort" : "no team not present");
        keyHeats(newEvent(kTeams), 1, 3);
        if (fiveNotPresent) {
            // Team 1's win against it is taken off: 2 points, 6 stock points.
            onTeam(Command::NotPresent, "5");
            EXPECT_EQ(cell(rowOf("1"), 4) + "|" + cell(rowOf("1"), 6), "2|15 : 20");
        }
        ui().reset();
        ui().answers.push_back(plat::IDOK);
        tournament::OnTournamentAbort(*view);
        ASSERT_TRUE(tournament::IsTournamentAborted(*view));
        expectBuiltFromHeatFiles(*view, "aborted");
        // The game given back no longer counts at all, nor does what was
        // taken off for it: team 1 keeps its win against team 4 alone.
        EXPECT_EQ(cell(rowOf("1"), 4) + "|" + cell(rowOf("1"), 5) + "|" + cell(rowOf("1"), 6), "2|2|16 : 16");
        if (fiveNotPresent) {
            EXPECT_EQ(recordsTakenOff(*view), (std::vector<std::vector<std::string>>{{"5"}}));
        }

        // Each row as the abort left it, and the games as they were stored.
        std::map<std::string, Sums> left;
        for (int r = 0; r < view->m_list.GetItemCount(); ++r) {
            if (!cell(r, 9).empty() || cell(r, 1) == excused)
                continue;
            Sums& s = left[cell(r, 1)];
            s.points = ReadCellInteger(cell(r, 4));
            s.lost = ReadCellInteger(cell(r, 5));
            int plus = 0, minus = 0;
            standings::SplitPair(cell(r, 6), plus, minus);
            s.plus = plus;
            s.minus = minus;
        }
        const std::vector<CountedGame> games = countedGames(*view);

        onTeam(Command::Excuse, excused);
        // Every other row: as the abort left it, less its games against the
        // excused team that it still counted.
        std::map<std::string, Sums> expected = left;
        for (const CountedGame& game : games) {
            for (int side = 0; side < 2; ++side) {
                if (game.numbers[1 - side] != excused || game.keptOut[side] || !expected.count(game.numbers[side]))
                    continue;
                const int own = game.nets[side], opp = game.nets[1 - side];
                Sums& s = expected[game.numbers[side]];
                s.points -= own > opp ? 2 : own == opp ? 1 : 0;
                s.lost -= own < opp ? 2 : own == opp ? 1 : 0;
                s.plus -= own;
                s.minus -= opp;
            }
        }
        auto expectLeftLessTheExcused = [&](const std::string& when) {
            for (const auto& [team, s] : expected) {
                SCOPED_TRACE(when + ", team " + team);
                const int r = rowOf(team);
                ASSERT_GE(r, 0);
                EXPECT_EQ(cell(r, 4) + "|" + cell(r, 5) + "|" + cell(r, 6) + "|" + cell(r, 8),
                          std::to_string(s.points) + "|" + std::to_string(s.lost) + "|" + std::to_string(s.plus)
                              + " : " + std::to_string(s.minus) + "|" + std::to_string(s.plus - s.minus));
            }
        };
        expectLeftLessTheExcused("excused");
        expectBuiltFromHeatFiles(*view, "excused");
        saveAndOpenAgain();
        expectLeftLessTheExcused("opened again");
        expectBuiltFromHeatFiles(*view, "opened again");
    }
}

TEST_F(HeatFileStandings, TheAbortStandsWhateverBecameOfItsMarker)
{
    // Heats 1 to 3 keyed and the tournament aborted: team 1 gave back its
    // 5 : 4 win against team 5, team 2 its loss against team 4. Then the
    // marker is spoiled and team 3 excused. A marker that may not be read or
    // is too large still marks the abort: the games given back stay out
    // (team 1 2|2|16 : 16, team 2 loses its games against team 3 alone,
    // 2|0|10 : 5). Something else in its place is named at Open and every
    // command counting from it refuses, the rows as the abort left them;
    // once the marker stands again, the command counts as above.
    struct Case {
        const char* name;
        bool withoutRootOnly, refused;
        std::function<void(const std::string&)> spoil, repair;
    };
    auto writeAnew = [](const std::string& marker) {
        std::filesystem::remove_all(plat::fsPath(marker));
        ASSERT_TRUE(plat::writeFileAtomic(marker, ""));
    };
    const Case cases[] = {
        {"a folder in its place", false, true,
         [](const std::string& marker) {
             std::filesystem::remove(plat::fsPath(marker));
             ASSERT_TRUE(plat::createFolders(marker));
         },
         writeAnew},
        {"a link in its place", false, true,
         [](const std::string& marker) {
             std::filesystem::rename(plat::fsPath(marker), plat::fsPath(marker + ".kept"));
             std::filesystem::create_symlink(plat::fsPath(marker + ".kept"), plat::fsPath(marker));
         },
         writeAnew},
        {"no right to read it", true, false,
         [](const std::string& marker) { ASSERT_TRUE(testsupport::setMode(marker, 0)); },
         [](const std::string& marker) { ASSERT_TRUE(testsupport::setMode(marker, 0644)); }},
        {"larger than any", false, false,
         [](const std::string& marker) {
             ASSERT_TRUE(plat::writeFileAtomic(
                 marker, std::string(static_cast<size_t>(plat::maxFileSize(plat::FileKind::KeyFile)) + 1, '\n')));
         },
         writeAnew},
    };
    const std::string marker = path(kHeatFolder + "/Turnierabbruch.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.withoutRootOnly && ::geteuid() == 0)
            continue;
        keyHeats(newEvent(5), 1, 3);
        ui().answers.push_back(plat::IDOK);
        tournament::OnTournamentAbort(*view);
        ASSERT_TRUE(tournament::IsTournamentAborted(*view));
        const auto aborted = countedRows(*view);
        ASSERT_EQ(aborted.at("1"), "2|2|16 : 16|0");
        ASSERT_EQ(aborted.at("2"), "2|2|14 : 15|-1");
        c.spoil(marker);
        ui().reset();
        openAgainWithoutSaving();
        const std::string named = text("Auswertung", "Keine_eigene_Datei") + "\n" + marker;
        auto toldNamed = [&] {
            return std::any_of(ui().messages.begin(), ui().messages.end(),
                               [&](const auto& m) { return m.text == named; });
        };
        EXPECT_EQ(toldNamed(), c.refused);
        EXPECT_EQ(countedRows(*view), aborted);
        if (c.refused) {
            const auto event = plat::readFile(path("ev/liga.dat"));
            ui().reset();
            onTeam(Command::Excuse, "3");
            EXPECT_TRUE(toldNamed());
            EXPECT_EQ(countedRows(*view), aborted);
            EXPECT_TRUE(plat::readFile(path("ev/liga.dat")) == event) << "saved";
            c.repair(marker);
            openAgainWithoutSaving();
        }
        onTeam(Command::Excuse, "3");
        EXPECT_EQ(countedRows(*view).at("1"), "2|2|16 : 16|0");
        EXPECT_EQ(countedRows(*view).at("2"), "2|0|10 : 5|5");
        if (!c.refused)
            c.repair(marker);
        expectBuiltFromHeatFiles(*view, "team 3 excused");
    }
}

TEST_F(HeatFileStandings, ATakeBackRecordWithoutTheMarkCountsForNothing)
{
    // A record of games taken back left without the abort's mark (by the
    // reset of an earlier version, or a stop between the two writes) takes
    // nothing out of a rebuild, and the abort replaces it: it takes back
    // what it takes back in a clean folder.
    auto play = [&](bool staleRecord) {
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 3);
        if (staleRecord)
            writeEnciphered(kHeatFolder + "/Abbruch_Zurueckgenommen.dat",
                            {{"1", "2"}, {"1", "1", "1", "1", "1", "2", "1"}, {"4", "1", "3", "2"}});
        onTeam(Command::Excuse, "5");
        expectBuiltFromHeatFiles(*view, "team 5 excused");
        ui().answers.push_back(plat::IDOK);
        tournament::OnTournamentAbort(*view);
        EXPECT_TRUE(tournament::IsTournamentAborted(*view));
        expectBuiltFromHeatFiles(*view, "aborted");
        return std::pair(otherRows(""), testsupport::decipherValues(path(kHeatFolder + "/Abbruch_Zurueckgenommen.dat")));
    };
    const auto clean = play(false);
    const auto stale = play(true);
    EXPECT_EQ(stale.first, clean.first);
    EXPECT_EQ(stale.second, clean.second);
}

TEST_F(HeatFileStandings, AfterTheAbortOnlyTheGamesItLeftCount)
{
    // Heats 1 to 3 keyed, lanes of heat 4 stored before the program stopped
    // (the next Open counts them), then the abort at heat 3: heat 4's lanes
    // no longer count. A team marked not present afterwards has only the
    // games the abort left counted taken off.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 3);
    storeLanesOfNextHeat(nets, 0);
    openAgainWithoutSaving();
    ASSERT_FALSE(testsupport::decipherValues(heatFile(4, 1)).empty());
    expectBuiltFromHeatFiles(*view, "opened again");
    ui().reset();
    ui().answers.push_back(plat::IDOK);
    tournament::OnTournamentAbort(*view);
    ASSERT_TRUE(tournament::IsTournamentAborted(*view));
    expectBuiltFromHeatFiles(*view, "aborted");
    // A team that lost (or drew) a game the abort took back from its winner:
    // that win is no longer taken off when the team does not appear.
    std::string absent;
    for (const CountedGame& game : countedGames(*view)) {
        EXPECT_LE(game.heat, 3);
        for (int side = 0; side < 2; ++side)
            if (game.keptOut[side] && game.nets[side] >= game.nets[1 - side])
                absent = game.numbers[1 - side];
    }
    ASSERT_FALSE(absent.empty());
    onTeam(Command::NotPresent, absent);
    expectBuiltFromHeatFiles(*view, "not present");
    expectRecordsHoldTheWins(*view, "not present");
    saveAndOpenAgain();
    expectBuiltFromHeatFiles(*view, "opened again");
}

TEST_F(HeatFileStandings, TheAbortGivesBackWhatWasTakenOffForAWinAfterTheHeatItCountsTo)
{
    // Six teams, heats 1 to 4 keyed, lanes of heat 5 stored before the
    // program stopped (the next Open counts them). The loser of a game
    // stored there did not appear, so that win was taken off; the abort at
    // heat 4 takes heat 5 out of the rows, and what was taken off for it.
    // So too where the loser's row was deleted since (what was taken off
    // for it is its deleted section's).
    for (const bool loserDeleted : {false, true}) {
        SCOPED_TRACE(loserDeleted ? "loser deleted" : "loser in the list");
        constexpr int kTeams = 6;
        Nets nets = newEvent(kTeams);
        const std::vector<std::pair<int, int>> fifth = pairing(kTeams, 5);
        // A lane stored (all but the last) that holds a game.
        const auto game = std::find_if(fifth.begin(), fifth.end() - 1,
                                       [](const auto& pair) { return pair.first != pair.second; });
        ASSERT_NE(game, fifth.end() - 1);
        const auto [a, b] = *game;
        nets[{std::min(a, b), std::max(a, b)}] = {9, 2};
        const std::string winner = std::to_string(std::min(a, b)), loser = std::to_string(std::max(a, b));
        keyHeats(nets, 1, 4);
        storeLanesOfNextHeat(nets, std::max(a, b));
        openAgainWithoutSaving();
        onTeam(Command::NotPresent, loser);
        bool takenOff = false;
        for (const auto& team : recordsTakenOff(*view))
            for (size_t k = 1; team[0] == loser && k < team.size(); k += 2)
                takenOff = takenOff || team[k] == winner;
        ASSERT_TRUE(takenOff);
        expectRecordsHoldTheWins(*view, "not present");
        if (loserDeleted)
            deleteRow(loser);

        ui().reset();
        ui().answers.push_back(plat::IDOK);
        tournament::OnTournamentAbort(*view);
        ASSERT_TRUE(tournament::IsTournamentAborted(*view));
        expectBuiltFromHeatFiles(*view, "aborted");
        expectRecordsHoldTheWins(*view, "aborted");
        saveAndOpenAgain();
        expectBuiltFromHeatFiles(*view, "opened again");
    }
}

} // namespace
