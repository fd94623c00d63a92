// Every row without a status holds what the heat files give it: each stored
// game counted by the standings' rules, less its penalty points and the
// points recorded as taken off for teams that did not appear. The status
// commands, readmission, keying and keying again keep it so, and so does
// the event saved and opened again. A start number without digits, or 0,
// names no team: nothing is counted, taken off or taken back against it.
#include "view_fixture.h"

#include "event/columnsorter.h"
#include "event/startnumber.h"
#include "eventfile/eventfiles.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "results/pairing.h"
#include "results/standings.h"
#include "results/tournamentabort.h"
#include "support/enciphered.h"
#include "support/scripted_ui.h"

#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

using viewtest::ViewTest;
using viewtest::heatGame;

namespace {

const std::string kHeatFolder = "ev/Durchg\xE4nge_Liga_12.10.2024";

struct Sums {
    long long points = 0, lost = 0, plus = 0, minus = 0;
};

class HeatFileStandings : public ViewTest {
protected:
    std::string heatFile(int heat, int round) const
    {
        return path(kHeatFolder + "/Durchgang_Liga_" + std::to_string(heat) + "_" + std::to_string(round) + ".dat");
    }

    // What a rebuild of the whole list from the heat files gives each row
    // without a status, worked out here from the deciphered files alone.
    std::map<int, Sums> fromHeatFiles(const CGleitorView& v) const
    {
        const standings::StatusTexts status = standings::LoadStatusTexts(v.m_languageName);
        const plat::ReportList& list = v.m_list;
        const int rows = list.GetItemCount();
        auto anyRow = [&](const std::string& number, auto test) {
            for (int r = 0; r < rows; ++r)
                if (startnumber::Same(list.GetItemText(r, 1), number) && test(list.GetItemText(r, 9)))
                    return true;
            return false;
        };
        auto leavesOut = [&](const std::string& n) {
            return anyRow(n, [&](const std::string& s) { return status.LeavesGameOut(s); });
        };
        auto absent = [&](const std::string& n) {
            return anyRow(n, [&](const std::string& s) { return status.IsAbsent(s); });
        };
        auto firstRow = [&](const std::string& number) {
            for (int r = 0; r < rows; ++r)
                if (startnumber::Same(list.GetItemText(r, 1), number))
                    return r;
            return -1;
        };
        std::map<int, Sums> out;
        for (int r = 0; r < rows; ++r)
            if (!status.IsAny(list.GetItemText(r, 9)))
                out[r];

        const standings::Points points = standings::PointsOf(v);
        for (int round = 1; round <= v.m_currentRound; ++round) {
            for (int heat = 1; heat <= rows; ++heat) {
                for (const std::vector<std::string>& values : testsupport::decipherValues(heatFile(heat, round))) {
                    if (values.size() < 46)
                        continue;
                    const size_t first = values.size() - 46;
                    const std::string numbers[2] = {values[first], values[first + 23]};
                    const int nets[2] = {ReadCellInteger(values[first + 22]), ReadCellInteger(values[first + 45])};
                    if (leavesOut(numbers[0]) || leavesOut(numbers[1]))
                        continue;
                    for (int side = 0; side < 2; ++side) {
                        const int row = firstRow(numbers[side]);
                        if (!out.count(row))
                            continue;
                        const int own = nets[side], opp = nets[1 - side];
                        Sums& s = out[row];
                        if (own == opp && absent(numbers[side]))
                            continue;
                        const bool won = own > opp || (own == opp && absent(numbers[1 - side]));
                        const bool drawn = own == opp && !won;
                        s.points += won ? points.win : drawn ? points.draw : points.loss;
                        s.lost += won ? points.loss : drawn ? points.draw : points.win;
                        s.plus += own;
                        s.minus += opp;
                    }
                }
            }
        }
        for (auto& [r, s] : out)
            s.points -= ReadCellInteger(list.GetItemText(r, 10));
        // One section per absent team: its number, then opponent and points.
        for (const std::vector<std::string>& team :
             testsupport::decipherValues(path(kHeatFolder + "/Abzug_Nicht_Angetreten.dat"))) {
            if (team.empty() || leavesOut(team[0]))
                continue;
            for (size_t k = 1; k + 1 < team.size(); k += 2) {
                const int row = firstRow(team[k]);
                if (!out.count(row))
                    continue;
                out[row].points -= ReadCellInteger(team[k + 1]);
                out[row].plus -= 6;
            }
        }
        return out;
    }

    // Every row without a status of `v` as the heat files give it.
    void expectBuiltFromHeatFiles(const CGleitorView& v, const std::string& when) const
    {
        for (const auto& [r, s] : fromHeatFiles(v)) {
            SCOPED_TRACE(when + ", the row of \"" + v.m_list.GetItemText(r, 1) + "\"");
            int plus = 0, minus = 0;
            standings::SplitPair(v.m_list.GetItemText(r, 6), plus, minus);
            const auto shown = std::to_string(ReadCellInteger(v.m_list.GetItemText(r, 4))) + "|"
                               + std::to_string(ReadCellInteger(v.m_list.GetItemText(r, 5))) + "|"
                               + std::to_string(plus) + " : " + std::to_string(minus) + "|"
                               + std::to_string(ReadCellInteger(v.m_list.GetItemText(r, 8)));
            const auto expected = std::to_string(s.points) + "|" + std::to_string(s.lost) + "|"
                                  + std::to_string(s.plus) + " : " + std::to_string(s.minus) + "|"
                                  + std::to_string(s.plus - s.minus);
            EXPECT_EQ(shown, expected);
            // The lane card rounds the quotient, the view's commands cut it.
            EXPECT_NEAR(ReadCellReal(v.m_list.GetItemText(r, 7)), standings::QuotientOf(s.plus, s.minus), 0.0011);
        }
    }

    // The event saved, then opened again in a view of its own, which goes on.
    void saveAndOpenAgain()
    {
        ASSERT_TRUE(eventfile::OnFileSave(*view));
        view = std::make_unique<CGleitorView>();
        view->OnInitialUpdate();
        view->m_languageName = "deutsch";
        ui().fileAnswers.push_back(path("ev/liga.dat"));
        eventfile::OnOpenEvent(*view);
    }

    // A command on the row of `team`; not present is answered with OK.
    enum class Command { Disqualify, Excuse, NotPresent, Readmit };
    void onTeam(Command command, const std::string& team)
    {
        select(rowOf(team));
        switch (command) {
        case Command::Disqualify:
            view->OnRowDisqualify();
            break;
        case Command::Excuse:
            view->OnRowExcused();
            break;
        case Command::NotPresent:
            ui().answers.push_back(plat::IDOK);
            view->OnRowNotPresent();
            break;
        case Command::Readmit:
            view->OnRowReadmit();
            break;
        }
    }

    // The games of heat `heat` of the computed round robin of `teams`.
    static std::vector<std::pair<int, int>> pairing(int teams, int heat)
    {
        PairingTable table{};
        EXPECT_TRUE(ComputeRoundPairing(table, teams, heat));
        std::vector<std::pair<int, int>> games;
        for (int lane = 1; lane <= teams / 2; ++lane)
            games.emplace_back(PairingStarter(table, lane), PairingOpponent(table, lane));
        return games;
    }
};

const char* const kCommandNames[] = {"disqualified", "excused", "not present", "readmitted"};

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
                    std::error_code ec;
                    std::filesystem::remove_all(plat::fsPath(path("ev")), ec);
                    ligaEvent(kTeams);
                    ASSERT_TRUE(eventfile::OnFileSave(*view));
                    Nets nets;
                    for (int a = 1; a <= kTeams; ++a)
                        for (int b = a + 1; b <= kTeams; ++b)
                            nets[{a, b}] = {3 + (a * 5 + b * 3) % 9, 3 + (a * 2 + b * 7) % 9};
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

TEST_F(HeatFileStandings, RandomCommandsKeepEveryRowWithoutAStatusAsTheHeatFilesGiveIt)
{
    constexpr int kTeams = 4;
    constexpr int kHeats = kTeams - 1;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        std::error_code ec;
        std::filesystem::remove_all(plat::fsPath(path("ev")), ec);
        ligaEvent(kTeams);
        ASSERT_TRUE(eventfile::OnFileSave(*view));
        auto randomNets = [&] {
            Nets nets;
            for (int a = 1; a <= kTeams; ++a)
                for (int b = a + 1; b <= kTeams; ++b)
                    nets[{a, b}] = {below(8), below(8)};
            return nets;
        };
        int keyed = 0;
        std::string done;
        for (int step = 0; step < 24; ++step) {
            const std::string team = std::to_string(below(kTeams) + 1);
            const int choice = below(10);
            if (choice <= 1 && keyed < kHeats) {
                ++keyed;
                keyHeats(randomNets(), keyed, keyed);
                done += " key " + std::to_string(keyed);
            } else if (choice == 2 && keyed > 0) {
                const int heat = below(keyed) + 1;
                keyHeats(randomNets(), heat, heat, true);
                done += " again " + std::to_string(heat);
            } else if (choice <= 6) {
                const Command command = static_cast<Command>(below(4));
                // The menu offers readmission only to a row with a status.
                if (command == Command::Readmit && cell(rowOf(team), 9).empty())
                    continue;
                onTeam(command, team);
                done += std::string(" ") + kCommandNames[static_cast<int>(command)] + " " + team;
            } else {
                select(rowOf(team));
                const int penalty = below(4);
                penalty == 0   ? view->OnRowSmallPenalty()
                : penalty == 1 ? view->OnRowBigPenalty()
                : penalty == 2 ? view->OnRowLiftSmallPenalty()
                               : view->OnRowLiftBigPenalty();
                done += " penalty " + std::to_string(penalty) + " " + team;
            }
            expectBuiltFromHeatFiles(*view, done);
            if (HasFailure())
                return;
        }
        saveAndOpenAgain();
        expectBuiltFromHeatFiles(*view, done + ", opened again");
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
    EXPECT_EQ(opponents, (std::vector<std::string>{"1", "3", "4"}));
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
    ASSERT_TRUE(view->m_statusChangeFilesLeft);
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
    EXPECT_FALSE(view->m_statusChangeFilesLeft);
    const int row = rowOf("");
    ASSERT_GT(row, 0);
    EXPECT_EQ(cell(row, 10), "1");
    for (int r = 0; r < view->m_list.GetItemCount(); ++r) {
        if (r != row) {
            EXPECT_EQ(cell(r, 10), "") << cell(r, 1);
        }
    }
}

} // namespace
