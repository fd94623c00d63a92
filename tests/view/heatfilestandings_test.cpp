// Every row without a status holds what the heat files give it: each stored
// game counted by the standings' rules, less its penalty points and the
// points recorded as taken off for teams that did not appear. The status
// commands, readmission, keying and keying again keep it so, and so does
// the event saved and opened again. A start number without digits, or 0,
// names no team: nothing is counted, taken off or taken back against it.
#include "view_fixture.h"

#include "entry/bahnkartenlogic.h"
#include "entry/teamentrylogic.h"

#include "event/columnsorter.h"
#include "event/startnumber.h"
#include "eventfile/eventfiles.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "results/deductions.h"
#include "results/deletedteams.h"
#include "results/entrynote.h"
#include "results/pairing.h"
#include "results/standings.h"
#include "results/tournamentabort.h"
#include "support/enciphered.h"
#include "support/scripted_ui.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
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

    bool aborted() const { return plat::fileExists(path(kHeatFolder + "/Turnierabbruch.ini")); }

    // A team whose row the test deleted: its start number, the status it had,
    // and the games it had then (round, heat, lane), as the heat files held
    // them; a heat keyed anew since holds none of them.
    struct Deleted {
        std::string number;
        standings::Status status = standings::Status::None;
        std::set<std::tuple<int, int, int>> games;
        // Deleted while not present, with games taken off for it: a section
        // of the record of that is its own, whatever team has its number.
        bool deducted = false;
    };
    std::vector<Deleted> deleted;

    // Every heat stored, (round, heat), in order.
    std::vector<std::pair<int, int>> storedHeats() const
    {
        std::vector<std::pair<int, int>> heats;
        for (const std::string& name : testsupport::namesInFolder(path(kHeatFolder))) {
            int heat = 0, round = 0;
            char rest[8] = {};
            if (std::sscanf(name.c_str(), "Durchgang_Liga_%d_%d%7s", &heat, &round, rest) == 3
                && std::string(rest) == ".dat")
                heats.emplace_back(round, heat);
        }
        std::sort(heats.begin(), heats.end());
        return heats;
    }

    // One game that counts: every game stored in every round and heat, but
    // once aborted none after the heat the abort recorded.
    struct CountedGame {
        std::string numbers[2];
        int nets[2] = {0, 0};
        bool keptOut[2] = {false, false};          // that side gave it back at the abort
        const Deleted* deletedSide[2] = {nullptr, nullptr}; // that side is a team deleted since
        int round = 0, heat = 0, lane = 0;
    };
    std::vector<CountedGame> countedGames(const CGleitorView&) const
    {
        std::set<std::tuple<int, int, int, int>> kept; // team, round, heat, lane
        std::pair<int, int> point{0, 0};
        if (aborted()) {
            for (const std::vector<std::string>& section :
                 testsupport::decipherValues(path(kHeatFolder + "/Abbruch_Zurueckgenommen.dat"))) {
                if (section.size() == 2) {
                    point = {ReadCellInteger(section[0]), ReadCellInteger(section[1])};
                    continue;
                }
                for (size_t k = 1; !section.empty() && k + 2 < section.size(); k += 3)
                    kept.insert({startnumber::TeamOf(section[0]), ReadCellInteger(section[k]),
                                 ReadCellInteger(section[k + 1]), ReadCellInteger(section[k + 2])});
            }
        }
        std::vector<CountedGame> games;
        for (const auto& [round, heat] : storedHeats()) {
            if (aborted() && std::pair(round, heat) > point)
                continue;
            int lane = 0;
            for (const std::vector<std::string>& values : testsupport::decipherValues(heatFile(heat, round))) {
                ++lane;
                if (values.size() < 46)
                    continue;
                const size_t first = values.size() - 46;
                CountedGame game{{values[first], values[first + 23]},
                                 {ReadCellInteger(values[first + 22]), ReadCellInteger(values[first + 45])}};
                game.round = round;
                game.heat = heat;
                game.lane = lane;
                for (int side = 0; side < 2; ++side) {
                    game.keptOut[side] = kept.count({startnumber::TeamOf(game.numbers[side]), round, heat, lane}) > 0;
                    for (const Deleted& d : deleted)
                        if (startnumber::Same(d.number, game.numbers[side]) && d.games.count({round, heat, lane}))
                            game.deletedSide[side] = &d;
                }
                games.push_back(game);
            }
        }
        return games;
    }

    // Whether a row of the team `number` names has a status `test` accepts.
    static bool anyRow(const CGleitorView& v, const std::string& number,
                       const std::function<bool(const std::string&)>& test)
    {
        for (int r = 0; r < v.m_list.GetItemCount(); ++r)
            if (startnumber::Same(v.m_list.GetItemText(r, 1), number) && test(v.m_list.GetItemText(r, 9)))
                return true;
        return false;
    }
    static int firstRow(const CGleitorView& v, const std::string& number)
    {
        for (int r = 0; r < v.m_list.GetItemCount(); ++r)
            if (startnumber::Same(v.m_list.GetItemText(r, 1), number))
                return r;
        return -1;
    }
    // A section of the record of games taken off for teams that did not
    // appear (its start number, then opponent and points of each game), and
    // whose it is: a team deleted while not present owns the first section
    // of its number not owned yet; any other is the team's of that number.
    struct RecordSection {
        std::vector<std::string> values;
        const Deleted* deleted = nullptr;
    };
    std::vector<RecordSection> recordSections() const
    {
        std::vector<const Deleted*> owners;
        for (const Deleted& d : deleted)
            if (d.deducted)
                owners.push_back(&d);
        std::vector<RecordSection> sections;
        for (const std::vector<std::string>& values :
             testsupport::decipherValues(path(kHeatFolder + "/Abzug_Nicht_Angetreten.dat"))) {
            if (values.empty())
                continue;
            RecordSection section{values, nullptr};
            const auto owner = std::find_if(owners.begin(), owners.end(), [&](const Deleted* d) {
                return startnumber::Same(d->number, values[0]);
            });
            if (owner != owners.end()) {
                section.deleted = *owner;
                owners.erase(owner);
            }
            sections.push_back(std::move(section));
        }
        return sections;
    }
    // The sections still taken off: a deleted team's, and those of a team
    // still marked not present or without a row.
    std::vector<RecordSection> sectionsTakenOff(const CGleitorView& v) const
    {
        const standings::StatusTexts status = standings::LoadStatusTexts(v.m_languageName);
        std::vector<RecordSection> out;
        for (const RecordSection& section : recordSections()) {
            const std::string& number = section.values[0];
            const bool marked = anyRow(v, number, [&](const std::string& s) { return status.IsAbsent(s); });
            if (section.deleted || marked || firstRow(v, number) < 0)
                out.push_back(section);
        }
        return out;
    }
    std::vector<std::vector<std::string>> recordsTakenOff(const CGleitorView& v) const
    {
        std::vector<std::vector<std::string>> out;
        for (const RecordSection& section : sectionsTakenOff(v))
            out.push_back(section.values);
        return out;
    }

    // Whether a side's status leaves the game out (disqualified, excused),
    // and whether it did not appear: a deleted team's side keeps the status
    // the team had.
    bool sideLeavesOut(const CGleitorView& v, const CountedGame& g, int side) const
    {
        if (const Deleted* d = g.deletedSide[side])
            return d->status == standings::Status::Disqualified || d->status == standings::Status::Excused;
        const standings::StatusTexts status = standings::LoadStatusTexts(v.m_languageName);
        return anyRow(v, g.numbers[side], [&](const std::string& s) { return status.LeavesGameOut(s); });
    }
    bool sideAbsent(const CGleitorView& v, const CountedGame& g, int side) const
    {
        if (const Deleted* d = g.deletedSide[side])
            return d->status == standings::Status::Absent;
        const standings::StatusTexts status = standings::LoadStatusTexts(v.m_languageName);
        return anyRow(v, g.numbers[side], [&](const std::string& s) { return status.IsAbsent(s); });
    }

    // What a rebuild of the whole list from the heat files gives each row
    // without a status, worked out here from the deciphered files alone.
    std::map<int, Sums> fromHeatFiles(const CGleitorView& v) const
    {
        const standings::StatusTexts status = standings::LoadStatusTexts(v.m_languageName);
        const plat::ReportList& list = v.m_list;
        const int rows = list.GetItemCount();
        std::map<int, Sums> out;
        for (int r = 0; r < rows; ++r)
            if (!status.IsAny(list.GetItemText(r, 9)))
                out[r];

        const standings::Points points = standings::PointsOf(v);
        for (const CountedGame& game : countedGames(v)) {
            if (sideLeavesOut(v, game, 0) || sideLeavesOut(v, game, 1))
                continue;
            for (int side = 0; side < 2; ++side) {
                if (game.deletedSide[side])
                    continue;
                const int row = firstRow(v, game.numbers[side]);
                if (!out.count(row) || game.keptOut[side])
                    continue;
                const int own = game.nets[side], opp = game.nets[1 - side];
                Sums& s = out[row];
                if (own == opp && sideAbsent(v, game, side))
                    continue;
                const bool won = own > opp || (own == opp && sideAbsent(v, game, 1 - side));
                const bool drawn = own == opp && !won;
                s.points += won ? points.win : drawn ? points.draw : points.loss;
                s.lost += won ? points.loss : drawn ? points.draw : points.win;
                s.plus += own;
                s.minus += opp;
            }
        }
        for (auto& [r, s] : out)
            s.points -= ReadCellInteger(list.GetItemText(r, 10));
        // One section per absent team: its number, then opponent and points.
        for (const std::vector<std::string>& team : recordsTakenOff(v)) {
            for (size_t k = 1; k + 1 < team.size(); k += 2) {
                const int row = firstRow(v, team[k]);
                if (!out.count(row))
                    continue;
                out[row].points -= ReadCellInteger(team[k + 1]);
                out[row].plus -= 6;
            }
        }
        return out;
    }

    // The wins counted against the team of a section: the games its
    // opponents without a status count as won against it (a draw against a
    // team that did not appear is won), by the opponent's team. A game
    // whose status leaves it out counts for nobody.
    std::multiset<int> winsAgainst(const CGleitorView& v, const std::vector<CountedGame>& games,
                                   const RecordSection& section) const
    {
        const standings::StatusTexts status = standings::LoadStatusTexts(v.m_languageName);
        std::multiset<int> won;
        for (const CountedGame& game : games) {
            for (int side = 0; side < 2; ++side) {
                const int loser = 1 - side;
                const bool against = section.deleted ? game.deletedSide[loser] == section.deleted
                                                     : !game.deletedSide[loser]
                                                           && startnumber::Same(game.numbers[loser], section.values[0]);
                if (!against || game.keptOut[side] || game.deletedSide[side] || sideLeavesOut(v, game, 0)
                    || sideLeavesOut(v, game, 1))
                    continue;
                const int row = firstRow(v, game.numbers[side]);
                if (row < 0 || status.IsAny(v.m_list.GetItemText(row, 9)))
                    continue;
                if (game.nets[side] >= game.nets[loser])
                    won.insert(startnumber::TeamOf(game.numbers[side]));
            }
        }
        return won;
    }

    // A record takes off nothing the rows do not count as won: each entry of
    // a team still taken off stands for a win counted against that team by
    // an opponent without a status. (Games keyed after the mark are the
    // opponents' to keep, as the lane card's 6 : 0 says, and an opponent
    // with fewer points than a win had nothing taken off then.)
    void expectRecordsHoldOnlyWins(const CGleitorView& v, const std::string& when) const
    {
        const standings::StatusTexts status = standings::LoadStatusTexts(v.m_languageName);
        const std::vector<CountedGame> games = countedGames(v);
        for (const RecordSection& section : sectionsTakenOff(v)) {
            std::multiset<int> entries;
            for (size_t k = 1; k + 1 < section.values.size(); k += 2) {
                const int row = firstRow(v, section.values[k]);
                if (row >= 0 && !status.IsAny(v.m_list.GetItemText(row, 9)))
                    entries.insert(startnumber::TeamOf(section.values[k]));
            }
            SCOPED_TRACE(when + ", the record of team " + section.values[0] + (section.deleted ? " (deleted)" : ""));
            const std::multiset<int> won = winsAgainst(v, games, section);
            EXPECT_TRUE(std::includes(won.begin(), won.end(), entries.begin(), entries.end()))
                << ::testing::PrintToString(entries) << " taken off, won " << ::testing::PrintToString(won);
        }
    }

    // Each record of a team still marked not present holds exactly the
    // games its opponents without a status count as won against it (a draw
    // against it is a win), no more and no fewer.
    void expectRecordsHoldTheWins(const CGleitorView& v, const std::string& when) const
    {
        const std::vector<CountedGame> games = countedGames(v);
        for (const RecordSection& section : sectionsTakenOff(v)) {
            SCOPED_TRACE(when + ", the record of team " + section.values[0]);
            std::multiset<int> recorded;
            for (size_t k = 1; k + 1 < section.values.size(); k += 2)
                recorded.insert(startnumber::TeamOf(section.values[k]));
            EXPECT_EQ(recorded, winsAgainst(v, games, section));
        }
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

    // A command on the row of `team`; not present is answered with OK, or
    // with Cancel.
    enum class Command { Disqualify, Excuse, NotPresent, Readmit, NotPresentCancelled };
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
        case Command::NotPresentCancelled:
            ui().answers.push_back(plat::IDCANCEL);
            view->OnRowNotPresent();
            break;
        case Command::Readmit:
            view->OnRowReadmit();
            break;
        }
    }

    // Lanes of the heat after the last one keyed stored with "Weiter", as a
    // program stopped before the heat's OK leaves them: up to the lane of
    // team `team`, or all but the last.
    void storeLanesOfNextHeat(const Nets& nets, int team)
    {
        CBahnkartenLogic logic(*view);
        ASSERT_TRUE(logic.OnInitDialog());
        storeLanes(logic, nets, team);
    }
    // Lanes of the heat the window shows stored with "Weiter": up to the
    // lane of team `team` (none: -1), or all but the last.
    void storeLanes(CBahnkartenLogic& logic, const Nets& nets, int team = -1)
    {
        const int lanes = view->m_list.GetItemCount() / 2;
        for (int lane = 1; lane < lanes; ++lane) {
            const int a = logic.m_nStartNrAnspieler, b = logic.m_nStartNrGegner;
            typeLane(logic, nets);
            logic.OnWeiter();
            if (a == team || b == team)
                break;
        }
    }
    // The net values of the game on the lane the window shows typed in. A
    // lane the pairing leaves without a game takes nothing.
    static void typeLane(CBahnkartenLogic& logic, const Nets& nets)
    {
        const int a = logic.m_nStartNrAnspieler, b = logic.m_nStartNrGegner;
        if (a == 0 && b == 0)
            return;
        const auto [low, high] = nets.at({std::min(a, b), std::max(a, b)});
        logic.OnCellUpdate(CBahnkartenLogic::kStarterNet, std::to_string(a < b ? low : high));
        logic.OnCellUpdate(CBahnkartenLogic::kOpponentNet, std::to_string(a < b ? high : low));
    }

    // A new event of `teams` teams in place of the last one, saved, and net
    // values for each of its games (also against the free side, 0, that a
    // lane shows once a row is deleted).
    Nets newEvent(int teams)
    {
        std::error_code ec;
        std::filesystem::remove_all(plat::fsPath(path("ev")), ec);
        deleted.clear();
        ligaEvent(teams);
        EXPECT_TRUE(eventfile::OnFileSave(*view));
        Nets nets;
        for (int a = 0; a <= teams; ++a)
            for (int b = a + 1; b <= teams; ++b)
                nets[{a, b}] = {3 + (a * 5 + b * 3) % 9, 3 + (a * 2 + b * 7) % 9};
        return nets;
    }

    // Heats `from` to `to` of round 2 keyed through the window. Once round 1
    // is done the window offers its last heat again: it is only looked at,
    // and round 2 is chosen in the round box.
    void keyRoundTwo(const Nets& nets, int from, int to)
    {
        for (int heat = from; heat <= to; ++heat) {
            CBahnkartenLogic logic(*view);
            if (view->m_currentRound < 2) {
                // Every heat holds cards: go on with it; not entered again.
                ui().answers.push_back(plat::IDOK);
                ui().answers.push_back(plat::IDCANCEL);
                ASSERT_TRUE(logic.OnInitDialog());
                logic.OnSelchangeRunde(1);
            } else {
                ASSERT_TRUE(logic.OnInitDialog());
            }
            if (logic.m_nDurchgang != heat)
                logic.OnSelchangeDurchgang(heat - 1);
            ASSERT_EQ(view->m_currentRound, 2);
            keyLanes(logic, nets);
        }
    }

    // In round 2, the window chooses round 1: its heat holds cards and is
    // only looked at; then "Abbrechen".
    void lookAtRoundOneAndCancel()
    {
        CBahnkartenLogic logic(*view);
        ASSERT_TRUE(logic.OnInitDialog());
        ui().answers.push_back(plat::IDCANCEL); // not entered again
        logic.OnSelchangeRunde(0);
        logic.OnButtonCancel();
        ASSERT_EQ(logic.m_end, CBahnkartenLogic::End::Cancelled);
        ASSERT_EQ(view->m_currentRound, 1);
    }

    // In round 2, heat `heat` of round 1 keyed again through the window.
    void keyRoundOneAgain(const Nets& nets, int heat)
    {
        CBahnkartenLogic logic(*view);
        ASSERT_TRUE(logic.OnInitDialog());
        ui().answers.push_back(plat::IDOK); // entered again
        logic.OnSelchangeRunde(0);
        if (logic.m_nDurchgang != heat) {
            ui().answers.push_back(plat::IDOK);
            logic.OnSelchangeDurchgang(heat - 1);
        }
        keyLanes(logic, nets);
        keyedAgain(1, heat);
    }

    // A heat keyed anew holds no game of a team deleted before.
    void keyedAgain(int round, int heat)
    {
        for (Deleted& d : deleted)
            std::erase_if(d.games, [&](const auto& g) { return std::get<0>(g) == round && std::get<1>(g) == heat; });
        // The record drops a deleted team without games left.
        std::erase_if(deleted, [](const Deleted& d) { return d.games.empty(); });
    }

    // The row of `team` deleted ("Löschen", confirmed), its status and its
    // games as they stand noted for the test's own rebuild.
    void deleteRow(const std::string& team)
    {
        const int row = rowOf(team);
        ASSERT_GE(row, 0);
        Deleted d{team, standings::LoadStatusTexts(view->m_languageName).StatusOf(cell(row, 9)), {}};
        for (const RecordSection& section : recordSections())
            d.deducted = d.deducted
                         || (d.status == standings::Status::Absent && !section.deleted
                             && startnumber::Same(section.values[0], team));
        for (const CountedGame& game : countedGames(*view))
            for (int side = 0; side < 2; ++side)
                if (!game.deletedSide[side] && startnumber::Same(game.numbers[side], team))
                    d.games.insert({game.round, game.heat, game.lane});
        select(row);
        ui().answers.push_back(plat::IDOK);
        view->OnRowDelete();
        ASSERT_EQ(rowOf(team), -1);
        // A team without stored games leaves no record.
        if (!d.games.empty())
            deleted.push_back(d);
    }

    // A team entered through the team window under `number`, the event saved.
    void enterTeam(const std::string& number, const std::string& club = "Verein Neu")
    {
        view->m_saveOnDialogClose = false;
        CTeamEntryLogic window(*view);
        window.Fill();
        window.m_strVereinsname = club;
        window.m_strStartnummer = number;
        window.OnUpdateStartnummer();
        ASSERT_EQ(window.OnOK(), CTeamEntryLogic::Result::Close);
        ASSERT_GE(rowOf(number), 0);
        ASSERT_TRUE(eventfile::OnFileSave(*view));
    }

    // The program stopped and started again: the event opened as its file
    // stands, nothing saved.
    void openAgainWithoutSaving()
    {
        view = std::make_unique<CGleitorView>();
        view->OnInitialUpdate();
        view->m_languageName = "deutsch";
        ui().fileAnswers.push_back(path("ev/liga.dat"));
        eventfile::OnOpenEvent(*view);
    }

    // The cells of every row, by start number, but those of `except`.
    std::map<std::string, std::vector<std::string>> otherRows(const std::string& except) const
    {
        std::map<std::string, std::vector<std::string>> rows;
        for (int r = 0; r < view->m_list.GetItemCount(); ++r)
            if (cell(r, 1) != except)
                rows[cell(r, 1)] = std::vector<std::string>(view->m_list.GetRow(r).cells.begin() + 1,
                                                            view->m_list.GetRow(r).cells.end());
        return rows;
    }

    // Every row's cells, in the order shown, ranks too.
    std::vector<std::vector<std::string>> shownRows() const
    {
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < view->m_list.GetItemCount(); ++r)
            rows.push_back(view->m_list.GetRow(r).cells);
        return rows;
    }
    // Every file beside the event and in its heat folder, with its bytes (a
    // folder in a file's place as "folder"): a command that changes nothing
    // leaves them all as they were, and no new one.
    std::map<std::string, std::string> filesOfEvent() const
    {
        std::map<std::string, std::string> files;
        for (const std::string& folder : {std::string("ev"), kHeatFolder})
            for (const std::string& name : testsupport::namesInFolder(path(folder))) {
                const std::string at = path(folder + "/" + name);
                files[folder + "/" + name] = plat::entryKind(at) == plat::EntryKind::File
                                                 ? plat::readFile(at).value_or("not read")
                                                 : "folder";
            }
        return files;
    }
    // A refused write as a message tells it: the text of `kind` in section
    // "Schreibfehler" with the path, then the system's reason.
    std::string failureText(const char* kind, const std::string& file, int error)
    {
        std::string line = text("Schreibfehler", kind);
        line.replace(line.find("%1"), 2, file);
        return line + ": " + plat::systemErrorText(error);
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

const char* const kCommandNames[] = {"disqualified", "excused", "not present", "readmitted", "not present (Cancel)"};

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

TEST_F(HeatFileStandings, ADeletedRowLeavesEveryHeatPlayedInTheStandings)
{
    // Five teams: five heats, one team pausing in each.
    constexpr int kTeams = 5;
    keyHeats(newEvent(kTeams), 1, kTeams);
    ASSERT_EQ(view->m_currentHeat, kTeams);
    expectBuiltFromHeatFiles(*view, "keyed");

    // Team 5's row deleted: four rows, and still five heats played.
    select(rowOf("5"));
    ui().answers.push_back(plat::IDOK);
    view->OnRowDelete();
    ASSERT_EQ(rowOf("5"), -1);
    onTeam(Command::Disqualify, "2");
    expectBuiltFromHeatFiles(*view, "team 2 disqualified");
    // Team 2's games are 0 : 0 in every heat, the last one too.
    int zeroed = 0;
    for (int heat = 1; heat <= kTeams; ++heat) {
        for (const std::vector<std::string>& values : testsupport::decipherValues(heatFile(heat, 1))) {
            ASSERT_EQ(values.size(), 46u);
            if (values[0] != "2" && values[23] != "2")
                continue;
            EXPECT_EQ(values[22] + " : " + values[45], "0 : 0") << "heat " << heat;
            ++zeroed;
        }
    }
    EXPECT_EQ(zeroed, kTeams - 1);
    saveAndOpenAgain();
    expectBuiltFromHeatFiles(*view, "opened again");
}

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


TEST_F(HeatFileStandings, ADeletedTeamsStatusStaysWithItsGames)
{
    // Five teams, heats 1 to 3 keyed; team 3 disqualified, excused, marked
    // not present or left without a status, then its row deleted. Every
    // other row stays as it was; after team 1's status changes they are as
    // the same change leaves them in the same event without the deletion;
    // after heat 1 keyed again, and after save and Open, as the heat files
    // give them.
    using C = Command;
    struct Case {
        const char* name;
        std::optional<C> status;
    };
    const Case cases[] = {{"disqualified", C::Disqualify},
                          {"excused", C::Excuse},
                          {"not present", C::NotPresent},
                          {"without a status", std::nullopt}};
    for (const Case& c : cases) {
        for (const C later : {C::Excuse, C::NotPresent}) {
            SCOPED_TRACE(std::string("team 3 ") + c.name + ", deleted; team 1 " + kCommandNames[static_cast<int>(later)]);
            auto play = [&](bool deleting) {
                Nets nets = newEvent(5);
                keyHeats(nets, 1, 3);
                if (c.status)
                    onTeam(*c.status, "3");
                if (deleting) {
                    const auto before = otherRows("3");
                    deleteRow("3");
                    EXPECT_EQ(otherRows("3"), before);
                    expectBuiltFromHeatFiles(*view, "deleted");
                }
                onTeam(later, "1");
                return nets;
            };
            play(false);
            const auto withoutDeletion = otherRows("3");
            Nets nets = play(true);
            EXPECT_EQ(otherRows("3"), withoutDeletion);
            expectBuiltFromHeatFiles(*view, "team 1's status changed");
            expectRecordsHoldTheWins(*view, "team 1's status changed");

            keyHeats(nets, 1, 1, true);
            keyedAgain(1, 1);
            expectBuiltFromHeatFiles(*view, "heat 1 keyed again");
            saveAndOpenAgain();
            expectBuiltFromHeatFiles(*view, "opened again");
            if (HasFailure())
                return;
        }
    }
}

TEST_F(HeatFileStandings, ADeletionThatCannotBeRecordedKeepsTheRowAndTheEventFile)
{
    // Team 3 disqualified after heats 1 to 3, its row deleted while a folder
    // stands in the place of the record of deleted teams: the row stays,
    // the event file is as it was, and the message names the folder as no
    // file of the event's. Opened again, with team 5 excused, no row counts a
    // game against team 3 or team 5.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 3);
    onTeam(Command::Disqualify, "3");
    const std::string record = kHeatFolder + "/Geloeschte_Mannschaften.dat";
    plat::createFolders(path(record));
    const auto eventBefore = plat::readFile(path("ev/liga.dat"));
    ASSERT_TRUE(eventBefore);
    ui().reset();
    select(rowOf("3"));
    ui().answers.push_back(plat::IDOK);
    view->OnRowDelete();
    EXPECT_GE(rowOf("3"), 0);
    EXPECT_TRUE(plat::readFile(path("ev/liga.dat")) == eventBefore) << "the event file was written";
    ASSERT_EQ(ui().messages.size(), 2u); // the question, then why not
    EXPECT_EQ(ui().messages[1].text.rfind(text("Auswertung", "Keine_eigene_Datei") + "\n", 0), 0u)
        << ui().messages[1].text;
    EXPECT_NE(ui().messages[1].text.find(path(record)), std::string::npos) << ui().messages[1].text;

    // Opened again, the folder is named; while it stands, no status
    // command counts without the record. Gone, team 5 is excused.
    ui().reset();
    openAgainWithoutSaving();
    const std::string named = text("Auswertung", "Keine_eigene_Datei") + "\n" + path(record);
    EXPECT_TRUE(std::any_of(ui().messages.begin(), ui().messages.end(),
                            [&](const auto& m) { return m.text == named; }));
    std::filesystem::remove_all(plat::fsPath(path(record)));
    onTeam(Command::Excuse, "5");
    expectBuiltFromHeatFiles(*view, "team 5 excused");
    // Every game a row counts adds two to its points and lost points.
    for (int r = 0; r < view->m_list.GetItemCount(); ++r) {
        const std::string team = cell(r, 1);
        if (team == "3" || team == "5")
            continue;
        int games = 0;
        for (const CountedGame& game : countedGames(*view))
            for (int side = 0; side < 2; ++side)
                if (game.numbers[side] == team && game.numbers[1 - side] != "3" && game.numbers[1 - side] != "5")
                    ++games;
        EXPECT_EQ(ReadCellInteger(cell(r, 4)) + ReadCellInteger(cell(r, 5)), 2 * games) << "team " << team;
    }
}

TEST_F(HeatFileStandings, ARecordOfDeletedTeamsCutShortIsNamedAndNeverWrittenAnew)
{
    // Team 3 disqualified and deleted; then its record beside the heat files
    // is cut short by its last line. Deleting team 4 adds nothing to it and
    // loses nothing of it: the row stays, the record stays as it is, and the
    // message says why. Opened again, the record is named.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 3);
    onTeam(Command::Disqualify, "3");
    deleteRow("3");
    const std::string record = kHeatFolder + "/Geloeschte_Mannschaften.dat";
    std::string cut = *plat::readFile(path(record));
    cut.resize(cut.rfind("\r\n", cut.size() - 3) + 2);
    ASSERT_TRUE(plat::writeFileAtomic(path(record), cut));
    const auto eventBefore = plat::readFile(path("ev/liga.dat"));

    ui().reset();
    select(rowOf("4"));
    ui().answers.push_back(plat::IDOK);
    view->OnRowDelete();
    EXPECT_GE(rowOf("4"), 0);
    EXPECT_TRUE(plat::readFile(path(record)) == cut) << "the record was written anew";
    EXPECT_TRUE(plat::readFile(path("ev/liga.dat")) == eventBefore) << "the event file was written";
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(ui().messages[1].text.rfind(text("KONTEXT", "Loeschen_nicht_vermerkt"), 0), 0u) << ui().messages[1].text;
    const std::string notWhole = text("Schreibfehler", "Nicht_ganz_gelesen");
    EXPECT_NE(ui().messages[1].text.find(notWhole.substr(notWhole.find("%1") + 2, 20)), std::string::npos)
        << ui().messages[1].text;
    EXPECT_NE(ui().messages[1].text.find(path(record)), std::string::npos) << ui().messages[1].text;

    ui().reset();
    openAgainWithoutSaving();
    bool named = false;
    for (const auto& m : ui().messages)
        named = named
                || (m.text.rfind(text("Auswertung", "Vermerk_beschaedigt"), 0) == 0
                    && m.text.find(path(record)) != std::string::npos);
    EXPECT_TRUE(named);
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

TEST_F(HeatFileStandings, WhatIsTakenOffForATeamFollowsItsMark)
{
    // Team 2 did not appear and its games were taken off. Readmitted, its
    // record forgets it, also when its row is deleted later; when the record
    // could not be written then, it takes nothing off the readmitted team's
    // opponents. Deleted while still marked, its record stays taken off.
    enum class Then { Readmitted, ReadmittedRecordNotWritten, ReadmittedThenDeleted, DeletedMarked };
    const char* const names[] = {"readmitted", "readmitted, the record not written", "readmitted, then deleted",
                                 "deleted while marked"};
    for (const Then then : {Then::Readmitted, Then::ReadmittedRecordNotWritten, Then::ReadmittedThenDeleted,
                            Then::DeletedMarked}) {
        SCOPED_TRACE(names[static_cast<int>(then)]);
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 3);
        onTeam(Command::NotPresent, "2");
        const auto record = testsupport::decipherValues(path(kHeatFolder + "/Abzug_Nicht_Angetreten.dat"));
        ASSERT_EQ(record.size(), 1u);
        ASSERT_GT(record[0].size(), 1u); // some of its games were lost to it
        auto recordNamesTwo = [&] {
            for (const auto& team : testsupport::decipherValues(path(kHeatFolder + "/Abzug_Nicht_Angetreten.dat")))
                if (!team.empty() && team[0] == "2")
                    return true;
            return false;
        };
        switch (then) {
        case Then::Readmitted:
        case Then::ReadmittedThenDeleted:
            onTeam(Command::Readmit, "2");
            EXPECT_FALSE(recordNamesTwo());
            if (then == Then::ReadmittedThenDeleted)
                deleteRow("2");
            break;
        case Then::ReadmittedRecordNotWritten: {
            // The event saved, the record's write stopped.
            bool left = false;
            for (int stop = 1; stop < 6 && !left; ++stop) {
                if (stop > 1) {
                    nets = newEvent(5);
                    keyHeats(nets, 1, 3);
                    onTeam(Command::NotPresent, "2");
                }
                ui().reset();
                plat::setRenameStopForTesting(stop);
                onTeam(Command::Readmit, "2");
                plat::setRenameStopForTesting(0);
                left = !eventfile::IsEventModified(*view) && recordNamesTwo();
            }
            ASSERT_TRUE(left);
            break;
        }
        case Then::DeletedMarked:
            deleteRow("2");
            EXPECT_TRUE(recordNamesTwo());
            break;
        }
        onTeam(Command::Excuse, "5");
        expectBuiltFromHeatFiles(*view, "team 5 excused");
        saveAndOpenAgain();
        expectBuiltFromHeatFiles(*view, "opened again");
    }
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


TEST_F(HeatFileStandings, LanesStoredBeforeAStopCountAtTheNextOpenAfterAnOpenWhoseSaveFailed)
{
    // Heats 1 to 3 keyed, lanes of heat 4 stored before the program
    // stopped. The Open that counts them cannot save the event: the next
    // Open counts them again, and the rows hold every stored game.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 3);
    storeLanesOfNextHeat(nets, 0);
    bool stored = false;
    for (const std::vector<std::string>& values : testsupport::decipherValues(heatFile(4, 1)))
        stored = stored || values[0] != "0";
    ASSERT_TRUE(stored);
    plat::setRenameStopForTesting(1);
    openAgainWithoutSaving();
    plat::setRenameStopForTesting(0);
    ASSERT_TRUE(eventfile::IsEventModified(*view));
    openAgainWithoutSaving();
    expectBuiltFromHeatFiles(*view, "opened again");
}

TEST_F(HeatFileStandings, ADeletionWhoseSaveFailsKeepsTheRow)
{
    // Team 3 disqualified; deleting its row cannot save the event (its
    // record written first). The row stays as the event file holds it, the
    // record is put back (no deleted team recorded), and its games still
    // count for nobody.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 3);
    onTeam(Command::Disqualify, "3");
    const int row = rowOf("3");
    const std::vector<std::string> cells = view->m_list.GetRow(row).cells;
    select(row);
    ui().answers.push_back(plat::IDOK);
    plat::setFileRefusedForTesting("liga.dat");
    view->OnRowDelete();
    plat::setFileRefusedForTesting("");
    ASSERT_EQ(rowOf("3"), row);
    EXPECT_EQ(view->m_list.GetRow(row).cells, cells);
    EXPECT_FALSE(eventfile::IsEventModified(*view));
    EXPECT_FALSE(plat::fileExists(path(kHeatFolder + "/Geloeschte_Mannschaften.dat")));
    onTeam(Command::Excuse, "1");
    expectBuiltFromHeatFiles(*view, "team 1 excused");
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

TEST_F(HeatFileStandings, ATeamEnteredUnderADeletedTeamsNumberPlaysOnlyItsOwnGames)
{
    // Team 5 disqualified (or without a status) after heats 1 and 2, its row
    // deleted; a new team entered under number 5 plays heats 3 and 4. Its
    // row counts those games only; the deleted team's games count as they
    // did while its row was there, also once another team's status or the
    // new team's is changed (the deleted team's games stay as stored), and
    // after save and Open.
    using C = Command;
    struct Case {
        const char* name;
        std::optional<C> deletedStatus;
        C later;
        const char* on;
    };
    const Case cases[] = {
        {"deleted disqualified; team 1 excused", C::Disqualify, C::Excuse, "1"},
        {"deleted without a status; team 1 excused", std::nullopt, C::Excuse, "1"},
        {"deleted without a status; the new team disqualified", std::nullopt, C::Disqualify, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 2);
        if (c.deletedStatus)
            onTeam(*c.deletedStatus, "5");
        deleteRow("5");
        enterTeam("5");
        keyHeats(nets, 3, 4);
        expectBuiltFromHeatFiles(*view, "heats 3 and 4 keyed");
        const auto heat1 = testsupport::decipherValues(heatFile(1, 1));
        const auto heat2 = testsupport::decipherValues(heatFile(2, 1));
        onTeam(c.later, c.on);
        expectBuiltFromHeatFiles(*view, "then");
        if (std::string(c.on) == "5") {
            EXPECT_EQ(testsupport::decipherValues(heatFile(1, 1)), heat1);
            EXPECT_EQ(testsupport::decipherValues(heatFile(2, 1)), heat2);
        }
        // The new team has played heats 3 and 4 but where it paused, not the
        // old team's games against teams 1 to 4.
        int played = 0;
        for (const CountedGame& game : countedGames(*view))
            for (int side = 0; side < 2; ++side)
                if (game.numbers[side] == "5" && !game.deletedSide[side]) {
                    EXPECT_GE(game.heat, 3);
                    ++played;
                }
        EXPECT_GT(played, 0);
        saveAndOpenAgain();
        expectBuiltFromHeatFiles(*view, "opened again");
        if (HasFailure())
            return;
    }
}

TEST_F(HeatFileStandings, ADrawAgainstATeamDeletedWhileNotPresentCountsAsWon)
{
    // Team 5 drew a game, did not appear and its row was deleted: the draw
    // still counts as a win for its opponent, as it did while the row was
    // there, when another team's status changes and after save and Open.
    Nets nets = newEvent(5);
    int opponent = 0;
    for (int heat = 1; heat <= 3 && opponent == 0; ++heat)
        for (const auto& [a, b] : pairing(5, heat))
            if (a != b && (a == 5 || b == 5))
                opponent = a == 5 ? b : a;
    ASSERT_NE(opponent, 0);
    nets[{opponent, 5}] = {6, 6};
    keyHeats(nets, 1, 3);
    onTeam(Command::NotPresent, "5");
    deleteRow("5");
    onTeam(Command::Excuse, opponent == 1 ? "2" : "1");
    expectBuiltFromHeatFiles(*view, "another team excused");
    saveAndOpenAgain();
    expectBuiltFromHeatFiles(*view, "opened again");
}

TEST_F(HeatFileStandings, AHeatKeyedAgainCountsADeletedTeamsOtherGamesAsTheyCounted)
{
    // Team 3 disqualified after heats 1 to 3 and its row deleted; then the
    // heat it sat out keyed again. The teams of that heat met it in the
    // other heats: while the heat is out of the rows, and once it is in
    // again, the deleted team's games count for none of them.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 3);
    int pause = 0;
    for (int heat = 1; heat <= 3 && pause == 0; ++heat) {
        const auto games = pairing(5, heat);
        if (std::none_of(games.begin(), games.end(),
                         [](const auto& g) { return g.first != g.second && (g.first == 3 || g.second == 3); }))
            pause = heat;
    }
    ASSERT_NE(pause, 0);
    onTeam(Command::Disqualify, "3");
    deleteRow("3");
    CBahnkartenLogic logic(*view);
    ASSERT_TRUE(logic.OnInitDialog());
    ui().answers.push_back(plat::IDOK);
    logic.OnSelchangeDurchgang(pause - 1);
    ASSERT_TRUE(testsupport::decipherValues(heatFile(pause, 1)).empty());
    expectBuiltFromHeatFiles(*view, "heat " + std::to_string(pause) + " taken out");
    keyLanes(logic, nets);
    expectBuiltFromHeatFiles(*view, "heat " + std::to_string(pause) + " keyed again");
}

TEST_F(HeatFileStandings, ADeletedTeamsGamesOfAnotherRoundStayWhenAHeatIsKeyedAgain)
{
    // Five teams, round 1 keyed whole and heats 1 and 2 of round 2; a team
    // of heat 1 disqualified and its row deleted. Heat 1 of round 2 keyed
    // again holds none of its games any more; its game of heat 1 of round 1
    // still counts for nobody.
    constexpr int kTeams = 5;
    Nets nets = newEvent(kTeams);
    keyHeats(nets, 1, kTeams);
    keyRoundTwo(nets, 1, 2);
    ASSERT_FALSE(HasFailure());
    // The team deleted, and a team that did not meet it in heat 1.
    std::pair<int, int> game;
    for (const auto& [a, b] : pairing(kTeams, 1))
        if (a != b && game.first == 0)
            game = {a, b};
    int free = 1;
    while (free == game.first || free == game.second)
        ++free;
    const std::string team = std::to_string(game.first), other = std::to_string(free);
    onTeam(Command::Disqualify, team);
    deleteRow(team);
    keyHeats(nets, 1, 1, true);
    keyedAgain(2, 1);
    ASSERT_EQ(view->m_currentRound, 2);
    onTeam(Command::Excuse, other);
    expectBuiltFromHeatFiles(*view, "team " + other + " excused");
    saveAndOpenAgain();
    expectBuiltFromHeatFiles(*view, "opened again");
}

TEST_F(HeatFileStandings, ANewTeamUnderTheNumberOfATeamDeletedWithoutAMarkTakesNothingOff)
{
    // Team 2 did not appear and was readmitted; its section of the record
    // stayed (the lifting could not be written). Its row deleted without a
    // mark, that section is no deleted team's: a new team entered under
    // number 2, marked not present and readmitted, takes nothing off.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 3);
    const std::string record = kHeatFolder + "/Abzug_Nicht_Angetreten.dat";
    onTeam(Command::NotPresent, "2");
    const std::string kept = readFile(record);
    ASSERT_GT(testsupport::decipherValues(path(record)).at(0).size(), 1u);
    onTeam(Command::Readmit, "2");
    writeFile(record, kept);
    deleteRow("2");
    enterTeam("2");
    onTeam(Command::NotPresent, "2");
    onTeam(Command::Readmit, "2");
    expectBuiltFromHeatFiles(*view, "the new team readmitted");
    saveAndOpenAgain();
    expectBuiltFromHeatFiles(*view, "opened again");
}

TEST_F(HeatFileStandings, WhatWasTakenOffForADeletedTeamWhoseHeatsWereKeyedAgainFollowsTheNewTeam)
{
    // Team 5 did not appear (the wins against it were taken off) and its
    // row was deleted; a new team entered under number 5, and heats 1 and 2,
    // every game of the deleted team, keyed again. No game is the deleted
    // team's any more: what was taken off for it is taken off only while a
    // team of number 5 is marked not present.
    Nets nets = newEvent(5);
    for (int team = 1; team < 5; ++team)
        nets[{team, 5}] = {9, 2};
    keyHeats(nets, 1, 2);
    onTeam(Command::NotPresent, "5");
    ASSERT_GT(testsupport::decipherValues(path(kHeatFolder + "/Abzug_Nicht_Angetreten.dat")).at(0).size(), 1u);
    deleteRow("5");
    enterTeam("5");
    keyHeats(nets, 1, 2, true);
    keyedAgain(1, 1);
    keyedAgain(1, 2);
    expectBuiltFromHeatFiles(*view, "heats 1 and 2 keyed again");
    onTeam(Command::Excuse, "1");
    expectBuiltFromHeatFiles(*view, "team 1 excused");
    saveAndOpenAgain();
    expectBuiltFromHeatFiles(*view, "opened again");
}


TEST_F(HeatFileStandings, WhatWasTakenOffADeletedTeamIsTakenOffNoNewTeamUnderItsNumber)
{
    // Team 1 beat a team that then did not appear: that win is taken off
    // team 1. Team 1's row deleted, what was taken off it goes with it, and
    // a new team entered under number 1 has nothing taken off, whatever
    // command comes next.
    Nets nets = newEvent(5);
    std::string beaten;
    for (int heat = 1; heat <= 3 && beaten.empty(); ++heat)
        for (const auto& [a, b] : pairing(5, heat))
            if (a == 1 || b == 1) {
                const int other = a == 1 ? b : a;
                nets[{1, other}] = {9, 2};
                beaten = std::to_string(other);
            }
    ASSERT_FALSE(beaten.empty());
    keyHeats(nets, 1, 3);
    onTeam(Command::NotPresent, beaten);
    auto entriesOfTeamOne = [&] {
        int entries = 0;
        for (const auto& section : testsupport::decipherValues(path(kHeatFolder + "/Abzug_Nicht_Angetreten.dat")))
            for (size_t k = 1; k + 1 < section.size(); k += 2)
                entries += section[k] == "1" ? 1 : 0;
        return entries;
    };
    ASSERT_EQ(entriesOfTeamOne(), 1);
    deleteRow("1");
    EXPECT_EQ(entriesOfTeamOne(), 0);
    enterTeam("1");
    expectBuiltFromHeatFiles(*view, "a new team 1");
    keyHeats(nets, 4, 5);
    expectBuiltFromHeatFiles(*view, "heats 4 and 5 keyed");
    onTeam(Command::Excuse, beaten == "2" ? "3" : "2");
    expectBuiltFromHeatFiles(*view, "another team excused");
    saveAndOpenAgain();
    expectBuiltFromHeatFiles(*view, "opened again");
}

TEST_F(HeatFileStandings, AWinOverANewTeamUnderADeletedTeamsNumberKeyedAgainAsLostTakesNothingOff)
{
    // Team 5 disqualified after round 1 (its games 0 : 0), its row deleted,
    // a new team entered under number 5. In round 2 team 1 beats it, the new
    // team does not appear, and that win is taken off team 1. Keyed again as
    // lost, nothing stays taken off: the 0 : 0 against the deleted team
    // counts for nobody and is no win over the new one.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 5);
    onTeam(Command::Disqualify, "5");
    deleteRow("5");
    enterTeam("5");
    nets[{1, 5}] = {9, 3};
    keyRoundTwo(nets, 1, 5);
    onTeam(Command::NotPresent, "5");
    auto takenOffTeamOne = [&] {
        int entries = 0;
        for (const auto& section : testsupport::decipherValues(path(kHeatFolder + "/Abzug_Nicht_Angetreten.dat")))
            for (size_t k = 1; !section.empty() && section[0] == "5" && k + 1 < section.size(); k += 2)
                entries += section[k] == "1" ? 1 : 0;
        return entries;
    };
    ASSERT_EQ(takenOffTeamOne(), 1);

    int heat = 0;
    for (int h = 1; h <= 5 && heat == 0; ++h)
        for (const auto& [a, b] : pairing(5, h))
            if ((a == 1 && b == 5) || (a == 5 && b == 1))
                heat = h;
    ASSERT_NE(heat, 0);
    nets[{1, 5}] = {3, 9};
    keyHeats(nets, heat, heat, true);
    keyedAgain(2, heat);
    EXPECT_EQ(takenOffTeamOne(), 0);
    expectBuiltFromHeatFiles(*view, "keyed again as lost");
    saveAndOpenAgain();
    EXPECT_EQ(takenOffTeamOne(), 0);
    expectBuiltFromHeatFiles(*view, "opened again");
}

TEST_F(HeatFileStandings, AWinKeyedAgainAsLostTakesNothingOffAnyMore)
{
    // Team 5's opponent of heat 2 beat it; team 5 did not appear, so that
    // win was taken off. Heat 2 keyed again with the game lost: nothing is
    // taken off for it any more, now, after another team's status change,
    // and after save and Open. Keyed again as won, it stays taken off.
    for (const bool lostNow : {true, false}) {
        SCOPED_TRACE(lostNow ? "keyed again as lost" : "keyed again as won");
        Nets nets = newEvent(5);
        int opponent = 0;
        for (const auto& [a, b] : pairing(5, 2))
            if (a == 5 || b == 5)
                opponent = a == 5 ? b : a;
        ASSERT_NE(opponent, 0);
        const std::pair<int, int> game{std::min(opponent, 5), std::max(opponent, 5)};
        nets[game] = game.first == 5 ? std::pair(2, 9) : std::pair(9, 2);
        keyHeats(nets, 1, 3);
        onTeam(Command::NotPresent, "5");
        expectRecordsHoldTheWins(*view, "not present");
        if (lostNow)
            nets[game] = {nets[game].second, nets[game].first};
        keyHeats(nets, 2, 2, true);
        expectBuiltFromHeatFiles(*view, "heat 2 keyed again");
        expectRecordsHoldTheWins(*view, "heat 2 keyed again");
        // A team with nothing taken off for it.
        std::set<std::string> recorded{"5"};
        for (const auto& section : recordsTakenOff(*view))
            for (size_t k = 1; k < section.size(); k += 2)
                recorded.insert(section[k]);
        std::string other = "1";
        while (recorded.count(other))
            other = std::to_string(std::stoi(other) + 1);
        onTeam(Command::Excuse, other);
        expectBuiltFromHeatFiles(*view, "another team excused");
        expectRecordsHoldTheWins(*view, "another team excused");
        saveAndOpenAgain();
        expectBuiltFromHeatFiles(*view, "opened again");
    }
}


TEST_F(HeatFileStandings, AnOpenCountsAStoppedEntryOnceAndTakesNoOtherNameForANote)
{
    // Heats 1 to 3 keyed, lanes of heat 4 stored before the program stopped:
    // the next Open counts them and says so. A note of that entry left in
    // place (as where it could not be removed), and names that only look
    // like notes (a leading zero, a folder), bring back neither the message
    // nor a save at any later Open, and leave the heats they name finished.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 3);
    storeLanesOfNextHeat(nets, 0);
    const std::string stopped = text("Auswertung", "Eingabe_nicht_beendet");
    ASSERT_FALSE(stopped.empty());
    auto timesTold = [&] {
        return std::count_if(ui().messages.begin(), ui().messages.end(),
                             [&](const auto& m) { return m.text.rfind(stopped, 0) == 0; });
    };
    ui().reset();
    openAgainWithoutSaving();
    EXPECT_EQ(timesTold(), 1);
    expectBuiltFromHeatFiles(*view, "opened after the stop");

    for (const char* name : {"Eingabe_4_1.offen", "Eingabe_03_1.offen"})
        ASSERT_TRUE(plat::writeFileAtomic(path(kHeatFolder + "/" + name), ""));
    plat::createFolders(path(kHeatFolder + "/Eingabe_2_1.offen"));
    const auto event = plat::readFile(path("ev/liga.dat"));
    const std::vector<std::string> files = testsupport::namesInFolder(path("ev"));
    for (int open = 1; open <= 2; ++open) {
        SCOPED_TRACE("opened again, " + std::to_string(open));
        ui().reset();
        openAgainWithoutSaving();
        EXPECT_EQ(timesTold(), 0);
        EXPECT_TRUE(plat::readFile(path("ev/liga.dat")) == event) << "saved again";
        EXPECT_EQ(testsupport::namesInFolder(path("ev")), files);
        expectBuiltFromHeatFiles(*view, "opened again");
    }

    // Heats 2 and 3 stay finished: their files cut to the first lane, Open
    // names the lanes they lack.
    for (int heat : {2, 3}) {
        auto cards = testsupport::decipherValues(heatFile(heat, 1));
        ASSERT_EQ(cards.size(), 2u);
        cards.pop_back();
        writeEnciphered(kHeatFolder + "/Durchgang_Liga_" + std::to_string(heat) + "_1.dat", cards);
    }
    ui().reset();
    openAgainWithoutSaving();
    const std::string named =
        text("Auswertung", "Karte_beschaedigt") + "\nDurchgang 2, Runde 1, Bahn 2\nDurchgang 3, Runde 1, Bahn 2";
    EXPECT_TRUE(std::any_of(ui().messages.begin(), ui().messages.end(),
                            [&](const auto& m) { return m.text == named; }));
}

TEST_F(HeatFileStandings, AHeatFinishedWithOkWhoseNoteStayedIsNoStoppedEntryAtTheNextOpen)
{
    // Heat 3 keyed to its OK while its entry note cannot be removed: told at
    // OK as what it is then, the entry ended and its cards counted. The rows hold the heat, so the next Open says nothing, saves
    // nothing and leaves the rows as the event file holds them; the heat
    // holds every lane and is finished, without a note.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 2);
    const std::string note = path(kHeatFolder + "/Eingabe_3_1.offen");
    plat::setRemoveRefusedForTesting("Eingabe_3_1.offen");
    ui().reset();
    keyHeats(nets, 3, 3);
    plat::setRemoveRefusedForTesting("");
    std::vector<std::string> told;
    for (const auto& m : ui().messages)
        told.push_back(m.text);
    EXPECT_EQ(told, std::vector<std::string>{text("Bahnkarten eingeben", "Notiz_nicht_geaendert") + "\nDie Datei "
                                             + note + " l\xE4sst sich nicht l\xF6schen: "
                                             + plat::systemErrorText(EPERM)});
    ASSERT_EQ(entrynote::StateOf(path(kHeatFolder), {3, 1}), entrynote::State::Entering);
    const auto event = plat::readFile(path("ev/liga.dat"));
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < view->m_list.GetItemCount(); ++r)
        rows.push_back(view->m_list.GetRow(r).cells);

    ui().reset();
    openAgainWithoutSaving();
    for (const auto& m : ui().messages)
        ADD_FAILURE() << "told at Open: " << m.text;
    EXPECT_TRUE(plat::readFile(path("ev/liga.dat")) == event) << "saved at Open";
    for (int r = 0; r < view->m_list.GetItemCount(); ++r)
        EXPECT_EQ(view->m_list.GetRow(r).cells, rows.at(static_cast<size_t>(r))) << "row " << r;
    EXPECT_FALSE(eventfile::IsEventModified(*view));
    EXPECT_EQ(entrynote::StateOf(path(kHeatFolder), {3, 1}), entrynote::State::None);
    expectBuiltFromHeatFiles(*view, "opened again");
}

TEST_F(HeatFileStandings, ANoteOpenCannotRemoveOrMakeIsToldOnce)
{
    // Whether Open counts a stopped entry or nothing, a note it cannot
    // remove (refused) or make (a folder has its name) is told once, with
    // its path and the system's reason, after the count's own message.
    const std::string stopped = text("Auswertung", "Eingabe_nicht_beendet") + "\nDurchgang 4, Runde 1";
    const std::string notRemoved = text("Auswertung", "Notiz_nicht_entfernt") + "\nDie Datei ";
    const std::string notMade = text("Auswertung", "Notiz_nicht_angelegt") + "\n";
    ASSERT_NE(notMade, "\n");
    const std::string removal = " l\xE4sst sich nicht l\xF6schen: " + plat::systemErrorText(EPERM);
    const std::string making = " l\xE4sst sich nicht anlegen: " + plat::systemErrorText(EISDIR);
    const std::string entering4 = path(kHeatFolder + "/Eingabe_4_1.offen");
    const std::string inPart4 = path(kHeatFolder + "/Teilweise_4_1.offen");
    const std::string entering3 = path(kHeatFolder + "/Eingabe_3_1.offen");
    enum class Before { HeatsKeyed, LanesOfHeat4Stored, LanesOfHeat4Counted };
    const struct {
        const char* what;
        Before before;
        std::string leftNote; // made again by hand, as a note a removal left
        bool removalRefused;  // of the note of the stopped entry, or of the one left
        std::vector<std::string> told;
    } cases[] = {
        {"nothing counted, the note left after OK not removed", Before::HeatsKeyed, entering3, true,
         {notRemoved + entering3 + removal}},
        {"nothing counted, the part note not made", Before::LanesOfHeat4Counted, entering4, false,
         {notMade + inPart4 + making}},
        {"a stopped entry counted, its note not removed", Before::LanesOfHeat4Stored, "", true,
         {stopped, notRemoved + entering4 + removal}},
        {"a stopped entry counted, its part note not made", Before::LanesOfHeat4Stored, "", false,
         {stopped, notMade + inPart4 + making}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 3);
        if (c.before != Before::HeatsKeyed)
            storeLanesOfNextHeat(nets, 0);
        if (c.before == Before::LanesOfHeat4Counted) {
            openAgainWithoutSaving();
            ASSERT_EQ(entrynote::StateOf(path(kHeatFolder), {4, 1}), entrynote::State::InPart);
        }
        if (!c.leftNote.empty()) {
            ASSERT_TRUE(plat::writeFileAtomic(c.leftNote, ""));
        }
        if (c.removalRefused) {
            plat::setRemoveRefusedForTesting(plat::fileNameOf(c.leftNote.empty() ? entering4 : c.leftNote));
        } else {
            std::filesystem::remove(plat::fsPath(inPart4));
            ASSERT_TRUE(plat::createFolders(inPart4));
        }
        ui().reset();
        openAgainWithoutSaving();
        plat::setRemoveRefusedForTesting("");
        std::vector<std::string> told;
        for (const auto& m : ui().messages)
            told.push_back(m.text);
        EXPECT_EQ(told, c.told);
        expectBuiltFromHeatFiles(*view, "opened again");
    }
}

TEST_F(HeatFileStandings, LanesStoredBeforeAStopAreNoDamagedCards)
{
    // Heats 1 to 3 keyed, lanes of heat 4 stored before the program
    // stopped; after Open, heat 2 keyed again (the window starts past heat
    // 4, which holds cards, and the heat reached may come to rest on it).
    // The lanes never stored are no damaged cards, whatever command reads
    // the heat files, and the stored ones count for both of their teams.
    Nets nets = newEvent(6);
    keyHeats(nets, 1, 3);
    storeLanesOfNextHeat(nets, 0);
    openAgainWithoutSaving();
    const std::string damaged = text("Auswertung", "Karte_beschaedigt");
    ASSERT_FALSE(damaged.empty());
    auto noDamagedCard = [&](const std::string& when) {
        for (const auto& m : ui().messages)
            EXPECT_EQ(m.text.find(damaged), std::string::npos) << when << ": " << m.text;
        ui().reset();
    };
    noDamagedCard("opened again");
    for (auto& [pair, net] : nets)
        net = {net.second, net.first};
    keyHeats(nets, 2, 2, true);
    noDamagedCard("heat 2 keyed again");
    expectBuiltFromHeatFiles(*view, "heat 2 keyed again");
    onTeam(Command::Disqualify, "6");
    noDamagedCard("team 6 disqualified");
    expectBuiltFromHeatFiles(*view, "team 6 disqualified");
    saveAndOpenAgain();
    noDamagedCard("opened again");
    expectBuiltFromHeatFiles(*view, "opened again");
}

TEST_F(HeatFileStandings, AHeatKeyedWholeAfterAStopInItIsFinished)
{
    // Lanes of heat 4 stored before the program stopped: the Open that
    // counts them notes the heat as held in part. Keyed again whole with
    // OK, it is a finished heat again, a lane its file lacks a damaged card.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 3);
    storeLanesOfNextHeat(nets, 0);
    openAgainWithoutSaving();
    ASSERT_EQ(entrynote::StateOf(path(kHeatFolder), {4, 1}), entrynote::State::InPart);
    keyHeats(nets, 4, 4, true);
    EXPECT_EQ(entrynote::StateOf(path(kHeatFolder), {4, 1}), entrynote::State::None);
    expectBuiltFromHeatFiles(*view, "heat 4 keyed again");

    // Its file cut to its first lane: Open names the lane it lacks.
    auto cards = testsupport::decipherValues(heatFile(4, 1));
    ASSERT_EQ(cards.size(), 2u);
    cards.pop_back();
    writeEnciphered(kHeatFolder + "/Durchgang_Liga_4_1.dat", cards);
    ui().reset();
    openAgainWithoutSaving();
    const std::string named = text("Auswertung", "Karte_beschaedigt") + "\nDurchgang 4, Runde 1, Bahn 2";
    EXPECT_TRUE(std::any_of(ui().messages.begin(), ui().messages.end(),
                            [&](const auto& m) { return m.text == named; }));
}

// What the rows count of each team: points, lost points, stock points and
// their difference, by start number.
std::map<std::string, std::string> countedRows(const CGleitorView& v)
{
    std::map<std::string, std::string> rows;
    for (int r = 0; r < v.m_list.GetItemCount(); ++r)
        rows[v.m_list.GetItemText(r, 1)] = v.m_list.GetItemText(r, 4) + "|" + v.m_list.GetItemText(r, 5) + "|"
                                           + v.m_list.GetItemText(r, 6) + "|" + v.m_list.GetItemText(r, 8);
    return rows;
}

TEST_F(HeatFileStandings, AHeatKeyedWhileTheEventCannotBeSavedCountsAtTheNextOpen)
{
    // Five teams; heat 3 keyed with OK, or keyed again, while the event file
    // cannot be replaced (told). The program ends without a save: the next
    // Open counts heat 3 once, the rows are those shown after OK, and the
    // window goes on past heat 3 only with it counted. Another Open counts
    // nothing more.
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "keyed again" : "keyed");
        Nets nets = newEvent(5);
        keyHeats(nets, 1, again ? 3 : 2);
        if (again)
            for (auto& [pair, net] : nets)
                net = {net.second, net.first};
        plat::setFileRefusedForTesting("liga.dat");
        keyHeats(nets, 3, 3, again);
        plat::setFileRefusedForTesting("");
        ASSERT_TRUE(eventfile::IsEventModified(*view));
        const auto shown = countedRows(*view);
        expectBuiltFromHeatFiles(*view, "after OK");

        for (int open = 1; open <= 2; ++open) {
            SCOPED_TRACE("opened again, " + std::to_string(open));
            openAgainWithoutSaving();
            EXPECT_EQ(countedRows(*view), shown);
            expectBuiltFromHeatFiles(*view, "opened again");
        }
        EXPECT_EQ(entrynote::StateOf(path(kHeatFolder), {3, 1}), entrynote::State::None);
        CBahnkartenLogic logic(*view);
        ASSERT_TRUE(logic.OnInitDialog());
        EXPECT_EQ(logic.m_nDurchgang, 4);
        logic.OnButtonCancel();
    }
}

TEST_F(HeatFileStandings, AStoppedEntryOfDrawsCountsAtTheNextOpen)
{
    // Lanes of heat 4 stored before the program stopped, each a 0 : 0 draw:
    // they change the points alone, and the next Open counts them all the
    // same, and says so.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 3);
    Nets draws = nets;
    for (auto& [pair, net] : draws)
        net = {0, 0};
    storeLanesOfNextHeat(draws, 0);
    // A draw is worth 1 point and 1 lost point to each team that played.
    std::set<int> drew;
    for (const std::vector<std::string>& card : testsupport::decipherValues(heatFile(4, 1)))
        if (card.size() == 46 && ReadCellInteger(card[0]) != 0 && ReadCellInteger(card[23]) != 0)
            drew.insert({ReadCellInteger(card[0]), ReadCellInteger(card[23])});
    ASSERT_FALSE(drew.empty());
    std::map<std::string, std::pair<int, std::string>> before;
    for (int team = 1; team <= 5; ++team) {
        const int row = rowOf(std::to_string(team));
        before[std::to_string(team)] = {ReadCellInteger(cell(row, 4)), cell(row, 6)};
    }
    ui().reset();
    openAgainWithoutSaving();
    EXPECT_TRUE(std::any_of(ui().messages.begin(), ui().messages.end(), [&](const auto& m) {
        return m.text.rfind(text("Auswertung", "Eingabe_nicht_beendet") + "\nDurchgang 4, Runde 1", 0) == 0;
    }));
    for (int team = 1; team <= 5; ++team) {
        SCOPED_TRACE("team " + std::to_string(team));
        const int row = rowOf(std::to_string(team));
        const auto& [points, stock] = before.at(std::to_string(team));
        EXPECT_EQ(ReadCellInteger(cell(row, 4)), points + (drew.count(team) ? 1 : 0));
        EXPECT_EQ(cell(row, 6), stock);
    }
    expectBuiltFromHeatFiles(*view, "opened after the stop");
}

TEST_F(HeatFileStandings, AWaitingStatusChangeFinishedAtOkCountsEachLaneOfTheHeatOnce)
{
    // A team of heats 1 and 2 disqualified while heat 2's file cannot take
    // its name: the change waits (told). Then heat 3's lanes stored with "Weiter" and OK,
    // nothing refused: the change is finished first and builds rows from
    // every stored heat, heat 3's lanes among them; each lane of heat 3
    // counts once, in the rows and in the event opened again.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 2);
    // The renames stop after the note, heat 1's copy and heat 1's file.
    int team = 0;
    for (int candidate = 5; candidate >= 1 && team == 0; --candidate) {
        auto plays = [&](int heat) {
            const auto games = pairing(5, heat);
            return std::any_of(games.begin(), games.end(), [&](const auto& g) {
                return g.first != 0 && g.second != 0 && (g.first == candidate || g.second == candidate);
            });
        };
        if (plays(1) && plays(2))
            team = candidate;
    }
    plat::setRenameStopForTesting(4);
    onTeam(Command::Disqualify, std::to_string(team));
    plat::setRenameStopForTesting(0);
    ASSERT_TRUE(view->m_statusChangeFilesLeft);
    keyHeats(nets, 3, 3);
    EXPECT_FALSE(view->m_statusChangeFilesLeft);
    expectBuiltFromHeatFiles(*view, "heat 3 keyed");
    const auto shown = countedRows(*view);
    openAgainWithoutSaving();
    EXPECT_EQ(countedRows(*view), shown);
    expectBuiltFromHeatFiles(*view, "opened again");
}

TEST_F(HeatFileStandings, AHeatKeyedAgainWhoseRecordCannotBeWrittenIsNotCounted)
{
    // Heat 1 keyed again after heats 1 and 2, with a record beside the heat
    // files that OK writes: the record of deleted teams (team 1 deleted and
    // a new team entered under its number), or that of games taken off for
    // a team that did not appear (team 2), which the heat counted anew keeps
    // to the wins. OK while that record cannot be written changes nothing:
    // rows, heat files, event file and record as before, the window open on
    // the last lane, told with the record's path and the system's reason.
    // Once the record takes it, OK counts the heat, and a later rebuild
    // gives every team its own games.
    const struct {
        const char* what;
        int teams;
        const char* record;
        const char* key;
        int error;
        bool atOpen;
    } cases[] = {
        {"deleted teams, immutable", 4, deletedteams::kFileName, "Neu_eingegeben_nicht_vermerkt", EPERM, true},
        {"deleted teams, refused at its replace", 4, deletedteams::kFileName, "Neu_eingegeben_nicht_vermerkt", EIO,
         false},
        {"games taken off, immutable", 5, deductions::kFileName, "Neu_eingegeben_Abzug_nicht_vermerkt", EPERM, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string record = path(kHeatFolder + "/" + c.record);
        Nets nets = newEvent(c.teams);
        keyHeats(nets, 1, 2);
        if (std::string(c.record) == deletedteams::kFileName) {
            deleteRow("1");
            enterTeam("1");
        } else {
            onTeam(Command::NotPresent, "2");
        }
        CBahnkartenLogic logic(*view);
        ASSERT_TRUE(logic.OnInitDialog());
        ui().answers.push_back(plat::IDOK); // entered again
        logic.OnSelchangeDurchgang(0);
        ASSERT_EQ(logic.m_nDurchgang, 1);
        storeLanes(logic, nets);
        typeLane(logic, nets);

        const std::vector<std::string> files = testsupport::namesInFolder(path(kHeatFolder));
        const auto event = plat::readFile(path("ev/liga.dat"));
        const auto heat = plat::readFile(heatFile(1, 1));
        const auto recordBefore = plat::readFile(record);
        ASSERT_TRUE(recordBefore);
        std::vector<plat::ReportRow> rows;
        for (int r = 0; r < view->m_list.GetItemCount(); ++r)
            rows.push_back(view->m_list.GetRow(r));
        ui().reset();
        plat::setFileRefusedForTesting(c.record, c.error, c.atOpen);
        logic.OnButtonOk();
        plat::setFileRefusedForTesting("");
        EXPECT_EQ(logic.m_end, CBahnkartenLogic::End::None);
        ASSERT_EQ(ui().messages.size(), 1u);
        const std::string& told = ui().messages[0].text;
        EXPECT_EQ(told.rfind(text("Bahnkarten eingeben", c.key) + "\n", 0), 0u) << told;
        EXPECT_NE(told.find(record), std::string::npos) << told;
        EXPECT_NE(told.find(plat::systemErrorText(c.error)), std::string::npos) << told;
        for (int r = 0; r < view->m_list.GetItemCount(); ++r)
            EXPECT_EQ(view->m_list.GetRow(r).cells, rows.at(static_cast<size_t>(r)).cells) << "row " << r;
        EXPECT_TRUE(plat::readFile(path("ev/liga.dat")) == event) << "the event file changed";
        EXPECT_TRUE(plat::readFile(heatFile(1, 1)) == heat) << "the heat file changed";
        EXPECT_TRUE(plat::readFile(record) == recordBefore) << "the record changed";
        EXPECT_EQ(testsupport::namesInFolder(path(kHeatFolder)), files);

        logic.OnButtonOk();
        ASSERT_EQ(logic.m_end, CBahnkartenLogic::End::Accepted);
        keyedAgain(1, 1);
        expectBuiltFromHeatFiles(*view, "heat 1 keyed again");
        onTeam(Command::Excuse, "3");
        expectBuiltFromHeatFiles(*view, "team 3 excused");
    }
}

TEST_F(HeatFileStandings, AFolderInTheDeductionsRecordsPlaceRefusesTheLaneCardOkAndKeyingAgain)
{
    // The rows are counted from the deductions record: with a folder in its
    // place, OK on heat 3 and keying heat 1 again change nothing, and the
    // folder is named. The heat keyed again is only shown.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 2);
    const std::string folder = path(kHeatFolder + "/Abzug_Nicht_Angetreten.dat");
    ASSERT_TRUE(plat::createFolders(folder));
    const auto event = plat::readFile(path("ev/liga.dat"));
    const auto heat1 = plat::readFile(heatFile(1, 1));
    const auto rows = countedRows(*view);
    auto toldFolder = [&] {
        return std::any_of(ui().messages.begin(), ui().messages.end(), [&](const auto& m) {
            return m.text.rfind(text("Auswertung", "Keine_eigene_Datei"), 0) == 0
                   && m.text.find(folder) != std::string::npos;
        });
    };
    {
        CBahnkartenLogic logic(*view);
        ASSERT_TRUE(logic.OnInitDialog());
        ASSERT_EQ(logic.m_nDurchgang, 3);
        storeLanes(logic, nets);
        typeLane(logic, nets);
        ui().reset();
        logic.OnButtonOk();
        EXPECT_EQ(logic.m_end, CBahnkartenLogic::End::None);
        EXPECT_TRUE(toldFolder());
        EXPECT_EQ(countedRows(*view), rows);
        EXPECT_TRUE(plat::readFile(path("ev/liga.dat")) == event) << "the event file changed";
        ui().answers.push_back(plat::IDYES); // the cards typed discarded
        logic.OnButtonCancel();
    }
    CBahnkartenLogic logic(*view);
    ASSERT_TRUE(logic.OnInitDialog());
    ui().reset();
    ui().answers.push_back(plat::IDOK); // entered again
    logic.OnSelchangeDurchgang(0);
    EXPECT_TRUE(toldFolder());
    EXPECT_TRUE(logic.m_bReadOnly);
    EXPECT_TRUE(plat::readFile(heatFile(1, 1)) == heat1) << "heat 1 emptied";
    EXPECT_EQ(countedRows(*view), rows);
    EXPECT_TRUE(plat::readFile(path("ev/liga.dat")) == event) << "the event file changed";
    logic.OnButtonCancel();
}

} // namespace

TEST_F(HeatFileStandings, ADeletionAfterAStatusChangeThatCouldNotBeSavedChangesNothing)
{
    // As the window runs it: the status change in steps. Team 2 did not
    // appear; then the event file cannot be written (read only): team 1
    // excused waits to be saved. Deleting team 3 (which beat team 2) then
    // cannot save the event either: the row stays, both records are as they
    // were, and the message says the row was not deleted, not that a change
    // will be finished later. The deletion comes after the steps of the
    // change, or in their midst (it finishes the change first, which tells
    // of itself before the deletion's question).
    std::vector<std::string> excused; // team 3's row once team 1 is excused
    for (const bool stepped : {true, false}) {
        SCOPED_TRACE(stepped ? "after the steps" : "while the steps run");
        Nets nets = newEvent(4);
        keyHeats(nets, 1, 3);
        onTeam(Command::NotPresent, "2");
        const std::string deductionsRecord = path(kHeatFolder + "/Abzug_Nicht_Angetreten.dat");
        const std::string deletedRecord = path(kHeatFolder + "/Geloeschte_Mannschaften.dat");
        view->SetStatusChangeInSteps(true);
        plat::setFileRefusedForTesting("liga.dat", EACCES, true);
        onTeam(Command::Excuse, "1");
        while (stepped && view->StepStatusChange()) {
        }
        const auto deductionsBefore = plat::readFile(deductionsRecord);
        ASSERT_TRUE(deductionsBefore);
        const int row = rowOf("3");
        const std::vector<std::string> cells = view->m_list.GetRow(row).cells;
        ui().reset();
        select(row);
        ui().answers.push_back(plat::IDOK);
        view->OnRowDelete();
        plat::setFileRefusedForTesting("");
        ASSERT_EQ(rowOf("3"), row);
        EXPECT_EQ(view->m_list.GetRow(row).cells, stepped ? cells : excused);
        excused = cells;
        EXPECT_TRUE(plat::readFile(deductionsRecord) == deductionsBefore) << "the deductions record changed";
        EXPECT_FALSE(plat::fileExists(deletedRecord));
        bool asked = false, notDeleted = false;
        for (const auto& m : ui().messages) {
            asked = asked || m.text.find(text("Message_Mannschaft_Kontext", "Meldung1")) != std::string::npos;
            if (asked) {
                EXPECT_EQ(m.text.find(text("Auswertung", "Status_Veranstaltung_nicht_gespeichert")), std::string::npos)
                    << m.text;
            }
            notDeleted = notDeleted
                         || (asked && m.text.find(text("KONTEXT", "Loeschen_nicht_gespeichert")) != std::string::npos);
        }
        EXPECT_TRUE(notDeleted);
        view->SetStatusChangeInSteps(false);
    }
}

TEST_F(HeatFileStandings, ADeletionWhoseRecordsCannotBeWrittenChangesNothingAndTellsTheSystemsReason)
{
    // Team 2 did not appear, and team 4 was deleted before (so both records
    // stand). Deleting a team that beat team 2 writes the record of deleted
    // teams, then the deductions record, then saves the event. Whichever
    // write is refused, the row stays, the event file is as it was, every
    // record is as it was or is named with the cause it could not be put
    // back for, and the message names the refused write with the system's
    // reason: a record that stands whole is never called damaged.
    const std::string deductionsRel = kHeatFolder + "/Abzug_Nicht_Angetreten.dat";
    const std::string deletedRel = kHeatFolder + "/Geloeschte_Mannschaften.dat";
    enum class Block { Folder, Open, RenameStop };
    struct Case {
        const char* name;
        std::string blocked; // the record refused
        Block how;
        int error;
        const char* section;
        const char* key;       // the message begins with its text
        bool deletedPutBack;   // the record of deleted teams is as it was
    };
    const std::vector<Case> cases = {
        {"deductions record immutable", deductionsRel, Block::Open, EPERM, "KONTEXT", "Loeschen_Abzug_nicht_vermerkt",
         true},
        {"deductions record read only", deductionsRel, Block::Open, EACCES, "KONTEXT",
         "Loeschen_Abzug_nicht_vermerkt", true},
        {"a folder in the deductions record's place", deductionsRel, Block::Folder, 0, "Auswertung",
         "Keine_eigene_Datei", true},
        {"record of deleted teams on a write-protected card", deletedRel, Block::Open, EROFS, "KONTEXT",
         "Loeschen_nicht_vermerkt", true},
        {"deductions record not written, nor the other put back", deductionsRel, Block::RenameStop, EIO, "KONTEXT",
         "Loeschen_Abzug_nicht_vermerkt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 3);
        onTeam(Command::Disqualify, "4");
        deleteRow("4");
        onTeam(Command::NotPresent, "2");
        const deductions::Record record = deductions::Record::Load(*view, false);
        ASSERT_EQ(record.Teams().size(), 1u);
        ASSERT_FALSE(record.Teams()[0].games.empty()) << "nobody beat team 2";
        const std::string team = record.Teams()[0].games[0].opponent;
        const auto eventBefore = plat::readFile(path("ev/liga.dat"));
        const auto deductionsBefore = plat::readFile(path(deductionsRel));
        const auto deletedBefore = plat::readFile(path(deletedRel));
        ASSERT_TRUE(eventBefore && deductionsBefore && deletedBefore);
        const int row = rowOf(team);
        const std::vector<std::string> cells = view->m_list.GetRow(row).cells;
        if (c.how == Block::Folder) {
            std::filesystem::remove(plat::fsPath(path(c.blocked)));
            plat::createFolders(path(c.blocked));
        } else if (c.how == Block::Open) {
            plat::setFileRefusedForTesting(plat::fileNameOf(c.blocked), c.error, true);
        } else {
            plat::setRenameStopForTesting(3); // after the note and the first record: the second, and the put-back
        }
        ui().reset();
        select(row);
        ui().answers.push_back(plat::IDOK);
        view->OnRowDelete();
        plat::setFileRefusedForTesting("");
        plat::setRenameStopForTesting(0);

        ASSERT_EQ(rowOf(team), row);
        EXPECT_EQ(view->m_list.GetRow(row).cells, cells);
        EXPECT_TRUE(plat::readFile(path("ev/liga.dat")) == eventBefore) << "the event file was written";
        if (c.how != Block::Folder) {
            EXPECT_TRUE(plat::readFile(path(deductionsRel)) == deductionsBefore) << "the deductions record changed";
        }
        EXPECT_EQ(plat::readFile(path(deletedRel)) == deletedBefore, c.deletedPutBack);
        ASSERT_EQ(ui().messages.size(), 2u); // the question, then why not
        const std::string& told = ui().messages[1].text;
        EXPECT_EQ(told.rfind(text(c.section, c.key), 0), 0u) << told;
        EXPECT_NE(told.find(path(c.blocked)), std::string::npos) << told;
        if (c.error != 0) {
            EXPECT_NE(told.find(plat::systemErrorText(c.error)), std::string::npos) << told;
        }
        EXPECT_EQ(told.find("nicht ganz lesen"), std::string::npos) << told;
        // A put-back that failed is told with its own cause.
        const bool putBackTold = told.find(text("KONTEXT", "Loeschen_nicht_zurueckgesetzt")) != std::string::npos;
        EXPECT_EQ(putBackTold, !c.deletedPutBack) << told;
        if (!c.deletedPutBack) {
            EXPECT_NE(told.find(path(deletedRel)), std::string::npos) << told;
        }
        std::filesystem::remove_all(plat::fsPath(path(c.blocked)));
    }
}

TEST_F(HeatFileStandings, AReadmissionWhoseDeductionsRecordCannotBeWrittenSaysSo)
{
    // Team 2 did not appear; readmitted while its deductions record cannot
    // be opened for writing (an immutable file, a read-only file): the event
    // is saved, and the message says the lifting could not be recorded,
    // with the system's reason, not that the record cannot be read whole.
    // On a write-protected card the event cannot be saved either: the record
    // waits for the save, and the user hears that too.
    struct Case {
        const char* refused;
        int error;
        bool saved;
        const char* key; // the last message begins with its text
    };
    const std::vector<Case> cases = {
        {"Abzug_Nicht_Angetreten.dat", EPERM, true, "Abzug_nicht_aufgehoben"},
        {"Abzug_Nicht_Angetreten.dat", EACCES, true, "Abzug_nicht_aufgehoben"},
        {"liga.dat", EROFS, false, "Abzug_Aufhebung_wartet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.refused) + " " + std::to_string(c.error));
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 3);
        onTeam(Command::NotPresent, "2");
        const std::string record = path(kHeatFolder + "/Abzug_Nicht_Angetreten.dat");
        const auto before = plat::readFile(record);
        ui().reset();
        plat::setFileRefusedForTesting(c.refused, c.error, true);
        onTeam(Command::Readmit, "2");
        plat::setFileRefusedForTesting("");
        EXPECT_EQ(eventfile::IsEventModified(*view), !c.saved);
        EXPECT_TRUE(plat::readFile(record) == before);
        ASSERT_EQ(ui().messages.size(), c.saved ? 1u : 2u) << ui().messages.front().text;
        const std::string& told = ui().messages.back().text;
        EXPECT_EQ(told.rfind(text("KONTEXT", c.key), 0), 0u) << told;
        EXPECT_NE(told.find(record), std::string::npos) << told;
        if (c.saved) {
            EXPECT_NE(told.find(plat::systemErrorText(c.error)), std::string::npos) << told;
        }
        EXPECT_EQ(told.find("nicht ganz lesen"), std::string::npos) << told;
        // As promised, the next save that succeeds records the lifting.
        if (!c.saved) {
            ui().reset();
            ASSERT_TRUE(eventfile::OnFileSave(*view));
            EXPECT_TRUE(ui().messages.empty());
            EXPECT_TRUE(testsupport::decipherValues(record).empty()) << "team 2 still taken off";
        }
    }
}

TEST_F(HeatFileStandings, AWinTakenOffStaysTakenOffThroughTheWinnersDisqualificationAndReadmission)
{
    // Team 2 did not appear; a team that beat it is disqualified (its games
    // count for nobody, nor is anything taken off it, and they stay 0 : 0)
    // and readmitted: its 0 : 0 against team 2 counts as won again, and so
    // what was taken off for it is taken off again.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 3);
    onTeam(Command::NotPresent, "2");
    const deductions::Record record = deductions::Record::Load(*view, false);
    ASSERT_EQ(record.Teams().size(), 1u);
    ASSERT_FALSE(record.Teams()[0].games.empty()) << "nobody beat team 2";
    const std::string team = record.Teams()[0].games[0].opponent;
    onTeam(Command::Disqualify, team);
    expectRecordsHoldOnlyWins(*view, "disqualified");
    onTeam(Command::Readmit, team);
    expectBuiltFromHeatFiles(*view, "readmitted");
    expectRecordsHoldTheWins(*view, "readmitted");
}

TEST_F(HeatFileStandings, AStoredHeatWhoseFileOrFolderMayNotBeWrittenIsOnlyShown)
{
    // Entering a stored heat again takes it out of the standings and saves
    // the event before its file is emptied. Where the file or its folder may
    // not be written (read only, a write-protected card), the heat is only
    // shown: the rows, the event file and the heat file stay as they were,
    // and the user hears why.
    const std::vector<std::pair<std::string, int>> cases = {
        {"Durchgang_Liga_2_1.dat", EACCES},
        {"Durchg\xE4nge_Liga_12.10.2024", EROFS},
    };
    for (const auto& [refused, error] : cases) {
        SCOPED_TRACE(refused);
        Nets nets = newEvent(6);
        keyHeats(nets, 1, 3);
        const auto event = plat::readFile(path("ev/liga.dat"));
        const auto heat = plat::readFile(heatFile(2, 1));
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < view->m_list.GetItemCount(); ++r)
            rows.push_back(view->m_list.GetRow(r).cells);
        {
            CBahnkartenLogic logic(*view);
            ASSERT_TRUE(logic.OnInitDialog());
            ui().reset();
            plat::setFileRefusedForTesting(refused, error, true);
            ui().answers.push_back(plat::IDOK); // enter it again
            logic.OnSelchangeDurchgang(1);
            plat::setFileRefusedForTesting("");
            EXPECT_TRUE(logic.m_bReadOnly);
            ASSERT_EQ(ui().messages.size(), 2u); // the question, then why not
            const std::string& told = ui().messages[1].text;
            EXPECT_EQ(told.rfind(text("Bahnkarten eingeben", "Leeren_nicht_moeglich"), 0), 0u) << told;
            EXPECT_NE(told.find(plat::systemErrorText(error)), std::string::npos) << told;
            logic.OnButtonCancel();
        }
        EXPECT_TRUE(plat::readFile(path("ev/liga.dat")) == event) << "the event file was written";
        EXPECT_TRUE(plat::readFile(heatFile(2, 1)) == heat) << "the heat file was written";
        for (int r = 0; r < view->m_list.GetItemCount(); ++r)
            EXPECT_EQ(view->m_list.GetRow(r).cells, rows[static_cast<size_t>(r)]) << "row " << r;
    }
}

// A status change told as having changed nothing leaves nothing new beside
// the heat files: the numbered copy made before a heat file that then could
// not be replaced goes again.
TEST_F(HeatFileStandings, AStatusChangeRefusedAtAHeatFilesReplaceLeavesNoCopyBehind)
{
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 1);
    const std::string heat = heatFile(1, 1);
    const auto stored = plat::readFile(heat);
    const std::vector<std::string> names = testsupport::namesInFolder(path(kHeatFolder));
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < view->m_list.GetItemCount(); ++r)
        rows.push_back(view->m_list.GetRow(r).cells);
    ui().reset();
    plat::setFileRefusedForTesting(plat::fileNameOf(heat), EPERM);
    onTeam(Command::Disqualify, "1");
    plat::setFileRefusedForTesting("");
    ASSERT_EQ(ui().messages.size(), 1u);
    const std::string& told = ui().messages[0].text;
    EXPECT_NE(told.find(heat), std::string::npos) << told;
    EXPECT_NE(told.find(plat::systemErrorText(EPERM)), std::string::npos) << told;
    EXPECT_EQ(testsupport::namesInFolder(path(kHeatFolder)), names);
    EXPECT_TRUE(plat::readFile(heat) == stored);
    for (int r = 0; r < view->m_list.GetItemCount(); ++r)
        EXPECT_EQ(view->m_list.GetRow(r).cells, rows[static_cast<size_t>(r)]) << "row " << r;

    // Given again once the file may be replaced, the change makes the first
    // copy, holding what the file held.
    onTeam(Command::Disqualify, "1");
    std::vector<std::string> copies;
    for (const std::string& name : testsupport::namesInFolder(path(kHeatFolder)))
        if (name.starts_with(plat::fileNameOf(heat) + "."))
            copies.push_back(name);
    EXPECT_EQ(copies, std::vector<std::string>{plat::fileNameOf(heat) + ".001"});
    EXPECT_TRUE(plat::readFile(heat + ".001") == stored);
}

TEST_F(HeatFileStandings, NotPresentWhoseRecordCannotBeWrittenChangesNothing)
{
    // Team 2 did not appear, after heats 1 to 3: the teams that beat it have
    // its games taken off, and that is recorded beside the heat files. Where
    // the record cannot be made (the heat folder immutable, its making
    // refused) or, standing with team 4's section, cannot be opened for
    // writing or replaced, nothing changes: every row, ranks too, every file
    // beside the event and in its heat folder as it was, no new one; the
    // message names the record with the system's reason, as one not there
    // ("anlegen") or one that stands.
    const std::string record = kHeatFolder + "/Abzug_Nicht_Angetreten.dat";
    struct Case {
        const char* name;
        bool recordStands;
        std::string refused;
        int error;
        bool atOpen;
        const char* kind; // of section "Schreibfehler"
    };
    const std::vector<Case> cases = {
        {"the heat folder immutable", false, "Durchg\xE4nge_Liga_12.10.2024", EPERM, true, "Anlegen"},
        {"its making refused", false, "Abzug_Nicht_Angetreten.dat", EACCES, true, "Anlegen"},
        {"read only", true, "Abzug_Nicht_Angetreten.dat", EACCES, true, "Oeffnen"},
        {"immutable, refused at its replace", true, "Abzug_Nicht_Angetreten.dat", EPERM, false, "Ersetzen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 3);
        if (c.recordStands)
            onTeam(Command::NotPresent, "4");
        ASSERT_EQ(plat::fileExists(path(record)), c.recordStands);
        const auto rows = shownRows();
        const auto files = filesOfEvent();
        ui().reset();
        plat::setFileRefusedForTesting(c.refused, c.error, c.atOpen);
        onTeam(Command::NotPresent, "2");
        plat::setFileRefusedForTesting("");
        EXPECT_EQ(shownRows(), rows);
        EXPECT_EQ(filesOfEvent(), files);
        EXPECT_FALSE(eventfile::IsEventModified(*view));
        ASSERT_EQ(ui().messages.size(), 2u); // the question, then why not
        const std::string& told = ui().messages[1].text;
        EXPECT_EQ(told.rfind(text("KONTEXT", "Abzug_nicht_vermerkt"), 0), 0u) << told;
        EXPECT_NE(told.find(failureText(c.kind, path(record), c.error)), std::string::npos) << told;
        // Opened again, nothing of it counts.
        openAgainWithoutSaving();
        EXPECT_EQ(cell(rowOf("2"), 9), "");
        expectBuiltFromHeatFiles(*view, "opened again");
    }
}

TEST_F(HeatFileStandings, ARecordThatCannotBeReadIsNamedAtOpenAndEveryCommandCountingFromItRefuses)
{
    // Team 4 did not appear and team 5 was excused after heats 1 to 3; team 3
    // was disqualified and deleted: both records beside the heat files
    // stand. Then a folder stands in the place of one, or one may not be
    // read. Open names it. Disqualifying or excusing team 1, marking team 2
    // not present, readmitting team 5 and the abort would count without what
    // it holds: each refuses before it changes anything (every row, ranks
    // too, every file as it was, no new one) and names the record.
    const std::string deductionsRel = kHeatFolder + "/Abzug_Nicht_Angetreten.dat";
    const std::string deletedRel = kHeatFolder + "/Geloeschte_Mannschaften.dat";
    struct Case {
        const char* name;
        std::string record;
        bool folder; // else it may not be read
    };
    const std::vector<Case> cases = {
        {"a folder in the deductions record's place", deductionsRel, true},
        {"a folder in the place of the record of deleted teams", deletedRel, true},
        {"the deductions record may not be read", deductionsRel, false},
        {"the record of deleted teams may not be read", deletedRel, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 3);
        onTeam(Command::NotPresent, "4");
        onTeam(Command::Excuse, "5");
        onTeam(Command::Disqualify, "3");
        deleteRow("3");
        ASSERT_TRUE(plat::fileExists(path(deductionsRel)) && plat::fileExists(path(deletedRel)));
        if (c.folder) {
            std::filesystem::remove(plat::fsPath(path(c.record)));
            plat::createFolders(path(c.record));
        } else {
            heatfile::setRecordUnreadableForTesting(plat::fileNameOf(c.record), EACCES);
        }
        const std::string named = c.folder ? text("Auswertung", "Keine_eigene_Datei") + "\n" + path(c.record)
                                           : text("Auswertung", "Vermerk_unlesbar") + "\n"
                                                 + failureText("Nicht_lesbar", path(c.record), EACCES);
        auto toldOnce = [&] {
            return std::count_if(ui().messages.begin(), ui().messages.end(),
                                 [&](const auto& m) { return m.text == named; });
        };
        ui().reset();
        openAgainWithoutSaving();
        EXPECT_EQ(toldOnce(), 1) << "at Open";
        const auto rows = shownRows();
        const auto files = filesOfEvent();
        const std::vector<std::pair<const char*, std::function<void()>>> commands = {
            {"disqualified", [&] { onTeam(Command::Disqualify, "1"); }},
            {"excused", [&] { onTeam(Command::Excuse, "1"); }},
            {"not present", [&] { onTeam(Command::NotPresent, "2"); }},
            {"readmitted", [&] { onTeam(Command::Readmit, "5"); }},
            {"the abort", [&] { tournament::OnTournamentAbort(*view); }},
        };
        for (const auto& [what, command] : commands) {
            SCOPED_TRACE(what);
            ui().reset();
            command();
            EXPECT_EQ(shownRows(), rows);
            EXPECT_EQ(filesOfEvent(), files);
            EXPECT_EQ(toldOnce(), 1);
            EXPECT_FALSE(aborted());
        }
        heatfile::setRecordUnreadableForTesting("");
    }
}

TEST_F(HeatFileStandings, AStatusChangeUndoneLeavesTheScreenAsItWas)
{
    // The list sorted by club, the ranks stale after a penalty; then team 2's
    // disqualification cannot write a heat file (read only) and is undone:
    // every row stands where it stood, its rank as shown before.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 3);
    select(rowOf("3"));
    view->OnRowBigPenalty();
    std::vector<plat::ReportRow> byClub;
    for (int r = view->m_list.GetItemCount(); r-- > 0;)
        byClub.push_back(view->m_list.GetRow(r));
    for (int r = 0; r < static_cast<int>(byClub.size()); ++r)
        for (size_t c = 0; c < byClub[static_cast<size_t>(r)].cells.size(); ++c)
            view->m_list.SetItemText(r, static_cast<int>(c), byClub[static_cast<size_t>(r)].cells[c]);
    const auto rows = shownRows();
    const auto files = filesOfEvent();
    ui().reset();
    plat::setFileRefusedForTesting("Durchgang_Liga_1_1.dat", EACCES, true);
    onTeam(Command::Disqualify, "2");
    plat::setFileRefusedForTesting("");
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text.rfind(text("Auswertung", "Status_nicht_geaendert"), 0), 0u)
        << ui().messages[0].text;
    EXPECT_EQ(shownRows(), rows);
    EXPECT_EQ(filesOfEvent(), files);
}

TEST_F(HeatFileStandings, ADeletionWhoseEventCannotBeSavedTellsEachRecordOnce)
{
    // Team 4 was disqualified and deleted, so the record of deleted teams
    // stands; with team 2 not present, deleting a team that beat it writes
    // that record and the deductions record, else the first alone; then the
    // event cannot be saved (refused at its replace, or a stop at a rename
    // that the put-backs meet too). The row stays, and each record written
    // is told once: as it was before, or not put back with its cause, in the
    // singular for one and the plural for two.
    const std::string deductionsRel = kHeatFolder + "/Abzug_Nicht_Angetreten.dat";
    const std::string deletedRel = kHeatFolder + "/Geloeschte_Mannschaften.dat";
    const char* const keys[] = {"Loeschen_zurueckgesetzt", "Loeschen_zurueckgesetzt_mehrere",
                                "Loeschen_nicht_zurueckgesetzt", "Loeschen_nicht_zurueckgesetzt_mehrere"};
    struct Case {
        const char* name;
        bool absent; // team 2 not present: both records are written
        int renameStop;
        const char* key;
    };
    const std::vector<Case> cases = {
        {"one record, put back", false, 0, keys[0]},
        {"two records, put back", true, 0, keys[1]},
        // The renames: the deletion's note, then each record.
        {"one record, not put back", false, 3, keys[2]},
        {"two records, neither put back", true, 4, keys[3]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 3);
        onTeam(Command::Disqualify, "4");
        deleteRow("4");
        std::string team = "1";
        if (c.absent) {
            onTeam(Command::NotPresent, "2");
            const deductions::Record record = deductions::Record::Load(*view, false);
            ASSERT_FALSE(record.Teams().empty() || record.Teams()[0].games.empty()) << "nobody beat team 2";
            team = record.Teams()[0].games[0].opponent;
        }
        const int row = rowOf(team);
        const auto rows = shownRows();
        const auto deductionsBefore = plat::readFile(path(deductionsRel));
        const auto deletedBefore = plat::readFile(path(deletedRel));
        ui().reset();
        select(row);
        if (c.renameStop)
            plat::setRenameStopForTesting(c.renameStop);
        else
            plat::setFileRefusedForTesting("liga.dat", EPERM, false);
        view->OnRowDelete();
        plat::setRenameStopForTesting(0);
        plat::setFileRefusedForTesting("");
        EXPECT_EQ(shownRows(), rows);
        if (!c.renameStop) {
            EXPECT_TRUE(plat::readFile(path(deductionsRel)) == deductionsBefore);
            EXPECT_TRUE(plat::readFile(path(deletedRel)) == deletedBefore);
        }
        ASSERT_EQ(ui().messages.size(), 3u); // the question, the save that failed, then what became of the records
        const std::string& told = ui().messages[2].text;
        EXPECT_EQ(told.rfind(text("KONTEXT", "Loeschen_nicht_gespeichert") + "\n", 0), 0u) << told;
        for (const char* key : keys)
            EXPECT_EQ(told.find(text("KONTEXT", key)) != std::string::npos, key == c.key) << key << "\n" << told;
        EXPECT_NE(told.find(path(deletedRel)), std::string::npos) << told;
        EXPECT_EQ(told.find(path(deductionsRel)) != std::string::npos, c.absent) << told;
        if (c.renameStop) {
            EXPECT_NE(told.find(plat::systemErrorText(EIO)), std::string::npos) << told;
        }
    }
}

TEST_F(HeatFileStandings, ADeletionAfterAWaitingChangeSavedFirstSaysSo)
{
    // Team 1's disqualification could not replace one heat file: it waits,
    // and the event is not saved. Deleting team 3 while its record cannot be
    // written finishes the change first and saves the event with it; the
    // row stays, and the message says the event holds the change that
    // waited, not that it stays as it was.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 3);
    plat::setFileRefusedForTesting("Durchgang_Liga_3_1.dat", EPERM, false);
    onTeam(Command::Disqualify, "1");
    plat::setFileRefusedForTesting("");
    ASSERT_TRUE(view->m_statusChangeFilesLeft.has_value());
    const auto event = plat::readFile(path("ev/liga.dat"));
    ui().reset();
    select(rowOf("3"));
    plat::setFileRefusedForTesting("Geloeschte_Mannschaften.dat", EACCES, true);
    view->OnRowDelete();
    plat::setFileRefusedForTesting("");
    EXPECT_GE(rowOf("3"), 0);
    EXPECT_FALSE(view->m_statusChangeFilesLeft.has_value());
    EXPECT_FALSE(plat::readFile(path("ev/liga.dat")) == event) << "the change that waited was not saved";
    ASSERT_FALSE(ui().messages.empty());
    const std::string& told = ui().messages.back().text;
    EXPECT_EQ(told.rfind(text("KONTEXT", "Loeschen_nicht_vermerkt_Abschluss"), 0), 0u) << told;
}
