// Long and random sequences of commands: after every step each row without a
// status holds what the heat files give it.
#include "heatfilestandings_fixture.h"

#include "results/tournamentabort.h"
#include "support/enciphered.h"
#include "support/scripted_ui.h"

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using heatfilestandings::HeatFileStandings;
using heatfilestandings::kCommandNames;

TEST_F(HeatFileStandings, RandomCommandsKeepEveryRowWithoutAStatusAsTheHeatFilesGiveIt)
{
    // Five teams over two rounds: heats keyed in order, an earlier heat
    // (of either round) keyed again, the window's round and heat chosen and
    // left with "Abbrechen", the status commands, penalties, rows deleted
    // with whatever status they have and new teams entered under their
    // numbers, lanes of the next heat stored before the program stopped (the
    // event opened again unsaved) or before the window was left with
    // "Abbrechen", and the abort.
    constexpr int kTeams = 5;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        newEvent(kTeams);
        auto randomNets = [&] {
            Nets nets;
            for (int a = 0; a <= kTeams; ++a)
                for (int b = a + 1; b <= kTeams; ++b)
                    nets[{a, b}] = {below(8), below(8)};
            return nets;
        };
        // The heats a round has with the rows left.
        auto heatsOfRound = [&] {
            const int rows = view->m_list.GetItemCount();
            return rows % 2 == 0 ? rows - 1 : rows;
        };
        auto holdsCards = [&](int round, int heat) { return !testsupport::decipherValues(heatFile(heat, round)).empty(); };
        // Heat `heat` of round `round` keyed through the window: its round
        // and heat chosen where the window shows others (a heat holding
        // cards entered again).
        auto key = [&](int round, int heat) {
            const bool held = holdsCards(round, heat);
            CBahnkartenLogic logic(*view);
            // Should every heat hold cards: go on with it, only looked at.
            ui().answers = {plat::IDOK, plat::IDCANCEL};
            ASSERT_TRUE(logic.OnInitDialog());
            ui().answers.clear();
            if (view->m_currentRound != round) {
                ui().answers = {plat::IDCANCEL};
                logic.OnSelchangeRunde(round - 1);
                ui().answers.clear();
            }
            if (logic.m_nDurchgang != heat || logic.m_bReadOnly) {
                ui().answers = {plat::IDOK};
                logic.OnSelchangeDurchgang(heat - 1);
                ui().answers.clear();
            }
            keyLanes(logic, randomNets());
            if (held)
                keyedAgain(round, heat);
        };
        // The window opened on heat `heat` of round `round` (every heat
        // holding cards: gone on with, only looked at).
        auto openOn = [&](CBahnkartenLogic& logic, int round, int heat) {
            ui().answers = {plat::IDOK, plat::IDCANCEL};
            ASSERT_TRUE(logic.OnInitDialog());
            ui().answers = {plat::IDCANCEL};
            if (view->m_currentRound != round)
                logic.OnSelchangeRunde(round - 1);
            if (logic.m_nDurchgang != heat)
                logic.OnSelchangeDurchgang(heat - 1);
            ui().answers.clear();
        };
        int round = 1;
        std::map<int, int> keyed; // heats keyed in order, by round
        int deletions = 0;
        std::string done;
        for (int step = 0; step < 30; ++step) {
            const std::string team = cell(below(view->m_list.GetItemCount()), 1);
            const int choice = below(16);
            // Once aborted, no lane card is keyed any more.
            const bool open = !aborted();
            if (choice <= 2 && open) {
                if (keyed[round] >= heatsOfRound()) {
                    if (round == 2)
                        continue;
                    round = 2;
                }
                key(round, ++keyed[round]);
                done += " key " + std::to_string(keyed[round]) + "/" + std::to_string(round);
            } else if (choice == 3 && open && keyed[1] > 0) {
                const int r = below(round) + 1;
                if (keyed[r] == 0)
                    continue;
                const int heat = below(keyed[r]) + 1;
                key(r, heat);
                done += " again " + std::to_string(heat) + "/" + std::to_string(r);
            } else if (choice == 4 && open && keyed[1] > 0) {
                // A heat of an earlier round looked at, or one keyed of this round.
                const int r = below(round) + 1;
                CBahnkartenLogic logic(*view);
                ui().answers = {plat::IDOK, plat::IDCANCEL};
                ASSERT_TRUE(logic.OnInitDialog());
                ui().answers = {plat::IDCANCEL, plat::IDCANCEL};
                logic.OnSelchangeRunde(r - 1);
                logic.OnSelchangeDurchgang(below(std::max(keyed[r], 1)));
                ui().answers.clear();
                logic.OnButtonCancel();
                done += " looked at round " + std::to_string(r);
            } else if (choice >= 5 && choice <= 8) {
                const Command command = static_cast<Command>(below(5));
                // The menu offers readmission only to a row with a status.
                if (command == Command::Readmit && cell(rowOf(team), 9).empty())
                    continue;
                onTeam(command, team);
                done += std::string(" ") + kCommandNames[static_cast<int>(command)] + " " + team;
            } else if (choice == 9 && deletions < 2) {
                ++deletions;
                deleteRow(team);
                done += " deleted " + team;
            } else if (choice == 14 && open) {
                // A new team under the number of a team deleted before.
                std::string number;
                for (const Deleted& d : deleted)
                    if (rowOf(d.number) < 0)
                        number = d.number;
                if (number.empty())
                    continue;
                enterTeam(number, "Verein Neu " + number);
                done += " new team " + number;
            } else if ((choice == 10 || choice == 15) && open && keyed[round] < heatsOfRound()) {
                // The next heat's lanes stored; the program stopped, or the
                // window left with "Abbrechen" and the cards discarded.
                const int heat = keyed[round] + 1;
                if (holdsCards(round, heat))
                    continue;
                CBahnkartenLogic logic(*view);
                openOn(logic, round, heat);
                storeLanes(logic, randomNets());
                if (choice == 10) {
                    openAgainWithoutSaving();
                    done += " stopped in " + std::to_string(heat) + "/" + std::to_string(round);
                } else {
                    ui().answers = {plat::IDYES};
                    logic.OnButtonCancel();
                    ASSERT_EQ(logic.m_end, CBahnkartenLogic::End::Cancelled);
                    done += " stored and left in " + std::to_string(heat) + "/" + std::to_string(round);
                }
            } else if (choice == 11) {
                // Allowed past half of the heats, before the last.
                ui().answers.push_back(plat::IDOK);
                tournament::OnTournamentAbort(*view);
                done += " abort";
            } else {
                select(rowOf(team));
                const int penalty = below(4);
                penalty == 0   ? view->OnRowSmallPenalty()
                : penalty == 1 ? view->OnRowBigPenalty()
                : penalty == 2 ? view->OnRowLiftSmallPenalty()
                               : view->OnRowLiftBigPenalty();
                done += " penalty " + std::to_string(penalty) + " " + team;
            }
            ui().answers.clear();
            expectBuiltFromHeatFiles(*view, done);
            expectRecordsHoldOnlyWins(*view, done);
            if (HasFailure())
                return;
        }
        saveAndOpenAgain();
        expectBuiltFromHeatFiles(*view, done + ", opened again");
        expectRecordsHoldOnlyWins(*view, done + ", opened again");
    }
}

TEST_F(HeatFileStandings, EveryGameOfEveryRoundCountsWhateverTheWindowShowedLast)
{
    // Five teams: round 1 keyed whole, heats 1 and 2 of round 2. Then round 1
    // looked at in the window and left with "Abbrechen", a heat of round 1
    // keyed again, or a row deleted; then a status change. Every row without
    // a status holds every game of both rounds, and a disqualified team's
    // games are 0 : 0 in every heat file of both.
    using C = Command;
    constexpr int kTeams = 5;
    enum class Before { RoundOneLookedAt, RoundOneHeatAgain, RowDeleted };
    const char* const beforeNames[] = {"round 1 looked at and left", "heat 3 of round 1 keyed again",
                                       "team 4's row deleted"};
    for (const Before before : {Before::RoundOneLookedAt, Before::RoundOneHeatAgain, Before::RowDeleted}) {
        for (const C command : {C::Disqualify, C::Excuse, C::NotPresent, C::Readmit}) {
            SCOPED_TRACE(std::string(beforeNames[static_cast<int>(before)]) + ", then team 2 "
                         + kCommandNames[static_cast<int>(command)]);
            Nets nets = newEvent(kTeams);
            keyHeats(nets, 1, kTeams);
            keyRoundTwo(nets, 1, 2);
            ASSERT_FALSE(HasFailure());
            if (command == C::Readmit)
                onTeam(C::Excuse, "2");
            switch (before) {
            case Before::RoundOneLookedAt:
                lookAtRoundOneAndCancel();
                break;
            case Before::RoundOneHeatAgain:
                for (auto& [pair, net] : nets)
                    net = {net.second, net.first + 1};
                keyRoundOneAgain(nets, 3);
                break;
            case Before::RowDeleted:
                deleteRow("4");
                break;
            }
            onTeam(command, "2");

            // Both rounds count.
            std::set<int> rounds;
            for (const CountedGame& game : countedGames(*view))
                rounds.insert(game.round);
            ASSERT_EQ(rounds, (std::set<int>{1, 2}));
            expectBuiltFromHeatFiles(*view, "the status changed");
            if (command == C::Disqualify) {
                int zeroed = 0;
                for (const auto& [round, heat] : storedHeats())
                    for (const std::vector<std::string>& values : testsupport::decipherValues(heatFile(heat, round)))
                        if (values[0] == "2" || values[23] == "2") {
                            EXPECT_EQ(values[22] + " : " + values[45], "0 : 0") << "heat " << heat << ", round " << round;
                            ++zeroed;
                        }
                EXPECT_EQ(zeroed, 6); // four games in round 1, two in round 2
            }
            saveAndOpenAgain();
            expectBuiltFromHeatFiles(*view, "opened again");
            if (HasFailure())
                return;
        }
    }
}

} // namespace
