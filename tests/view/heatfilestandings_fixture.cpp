/*
 * Works out the standings a second time from the deciphered heat files and records and compares
 * them with the rows the view shows. Stored games and record sections are read first and matched
 * to the teams the test deleted, then added up per row, and the expect methods compare the sums
 * with the list's cells. The other methods bring the view into a state worth checking, through its
 * commands and the lane-card window, with answers queued beforehand. Both halves share the list of
 * deleted teams, so it has to follow each deletion and each heat keyed anew before the rows are
 * worked out again.
 */
#include "heatfilestandings_fixture.h"

#include "entry/teamentrylogic.h"

#include "event/columnsorter.h"
#include "event/startnumber.h"
#include "eventfile/changenote.h"
#include "eventfile/eventfiles.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "results/deletedteams.h"
#include "results/pairing.h"
#include "results/statusnote.h"
#include "support/enciphered.h"
#include "support/scripted_ui.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace heatfilestandings {

// Heat comes before round in the arguments and in the file name, the reverse of the pairs
// storedHeats returns: heat 3 of round 2 ends in "_3_2.dat".
std::string HeatFileStandings::heatFile(int heat, int round) const
{
    return path(heatFolder + "/Durchgang_Liga_" + std::to_string(heat) + "_" + std::to_string(round) + ".dat");
}

// The file's presence alone decides; its content is not read.
bool HeatFileStandings::aborted() const
{
    return plat::fileExists(path(heatFolder + "/Turnierabbruch.ini"));
}

std::vector<std::pair<int, int>> HeatFileStandings::storedHeats() const
{
    std::vector<std::pair<int, int>> heats;
    for (const std::string& name : testsupport::namesInFolder(path(heatFolder))) {
        int heat = 0, round = 0;
        char rest[8] = {};
        // All three conversions must succeed, and the rest must be exactly ".dat".
        // "Durchgang_Liga_3_2.dat" gives heat 3, round 2; an ending of ".dat.bak" is cut to
        // ".dat.ba" by the width of 7 and passed over.
        if (std::sscanf(name.c_str(), "Durchgang_Liga_%d_%d%7s", &heat, &round, rest) == 3
            && std::string(rest) == ".dat")
            heats.emplace_back(round, heat);
    }
    // Round stands first in the pair, so sorting puts all heats of round 1 before those of round
    // 2, the order the abort point is compared in.
    std::sort(heats.begin(), heats.end());
    return heats;
}

std::vector<HeatFileStandings::CountedGame> HeatFileStandings::countedGames(const CGleitorView&) const
{
    std::set<std::tuple<int, int, int, int>> kept; // team, round, heat, lane
    // Without a section naming the abort point this stays at (0, 0), and an aborted event then
    // counts no heat from round 1 on.
    std::pair<int, int> point{0, 0};
    if (aborted()) {
        for (const std::vector<std::string>& section :
             testsupport::decipherValues(path(heatFolder + "/Abbruch_Zurueckgenommen.dat"))) {
            // Two values are the round and heat of the abort point. Other sections hold a start
            // number followed by triples of round, heat and lane.
            if (section.size() == 2) {
                point = {ReadCellInteger(section[0]), ReadCellInteger(section[1])};
                continue;
            }
            // The bound leaves out an incomplete triple at the end: seven values are read at k = 1
            // and 4, eight values no further. An empty section never reaches section[0].
            for (size_t k = 1; !section.empty() && k + 2 < section.size(); k += 3)
                kept.insert({startnumber::TeamOf(section[0]), ReadCellInteger(section[k]),
                             ReadCellInteger(section[k + 1]), ReadCellInteger(section[k + 2])});
        }
    }
    std::vector<CountedGame> games;
    for (const auto& [round, heat] : storedHeats()) {
        // Pairs compare by round, then heat. With the point at (1, 5), heat 5 of round 1 still
        // counts, while (1, 6) and (2, 1) do not.
        if (aborted() && std::pair(round, heat) > point)
            continue;
        int lane = 0;
        for (const std::vector<std::string>& values : testsupport::decipherValues(heatFile(heat, round))) {
            // Counted before the length check, so that a section too short for a game still takes
            // up its lane and the later lanes keep their numbers.
            ++lane;
            if (values.size() < 46)
                continue;
            // The game is read from the end: two halves of 23 values, each with the start number
            // first and the net value last. With 48 values, first is 2 and the numbers stand at 2
            // and 25, the nets at 24 and 47.
            const size_t first = values.size() - 46;
            CountedGame game{{values[first], values[first + 23]},
                             {ReadCellInteger(values[first + 22]), ReadCellInteger(values[first + 45])}};
            game.round = round;
            game.heat = heat;
            game.lane = lane;
            for (int side = 0; side < 2; ++side) {
                game.keptOut[side] = kept.count({startnumber::TeamOf(game.numbers[side]), round, heat, lane}) > 0;
                // The number alone is not enough, since a team entered later may carry it again;
                // the game must also be among those noted at the deletion. The pointer leads into
                // the list of deleted teams and holds only until that list is changed.
                for (const Deleted& d : deleted)
                    if (startnumber::Same(d.number, game.numbers[side]) && d.games.count({round, heat, lane}))
                        game.deletedSide[side] = &d;
            }
            games.push_back(game);
        }
    }
    return games;
}

// Looks past the first row of the number, because a later row with the same number may be the one
// with the status.
bool HeatFileStandings::anyRow(const CGleitorView& v, const std::string& number,
                               const std::function<bool(const std::string&)>& test)
{
    for (int r = 0; r < v.m_list.GetItemCount(); ++r)
        if (startnumber::Same(v.m_list.GetItemText(r, 1), number) && test(v.m_list.GetItemText(r, 9)))
            return true;
    return false;
}

// Returns -1 for a number without a row. Callers test for that or look the result up in a map that
// has no such key.
int HeatFileStandings::firstRow(const CGleitorView& v, const std::string& number)
{
    for (int r = 0; r < v.m_list.GetItemCount(); ++r)
        if (startnumber::Same(v.m_list.GetItemText(r, 1), number))
            return r;
    return -1;
}

std::vector<HeatFileStandings::RecordSection> HeatFileStandings::recordSections() const
{
    // A working list of the deleted teams that may still claim a section; a team is struck off
    // once it has one. If number 3 was deleted with games taken off and entered again, the first
    // section of 3 goes to the deleted team, the second to the present one.
    std::vector<const Deleted*> owners;
    for (const Deleted& d : deleted)
        if (d.deducted)
            owners.push_back(&d);
    std::vector<RecordSection> sections;
    for (const std::vector<std::string>& values :
         testsupport::decipherValues(path(heatFolder + "/Abzug_Nicht_Angetreten.dat"))) {
        // Callers read values[0] without a check and rely on empty sections being dropped here.
        if (values.empty())
            continue;
        RecordSection section{values, nullptr};
        const auto owner = std::find_if(owners.begin(), owners.end(), [&](const Deleted* d) {
            return startnumber::Same(d->number, values[0]);
        });
        if (owner != owners.end()) {
            // Copied before the erase, which invalidates the iterator.
            section.deleted = *owner;
            owners.erase(owner);
        }
        sections.push_back(std::move(section));
    }
    return sections;
}

std::vector<HeatFileStandings::RecordSection> HeatFileStandings::sectionsTakenOff(const CGleitorView& v) const
{
    const standings::StatusTexts status = standings::LoadStatusTexts(v.m_languageName);
    std::vector<RecordSection> out;
    for (const RecordSection& section : recordSections()) {
        const std::string& number = section.values[0];
        const bool marked = anyRow(v, number, [&](const std::string& s) { return status.IsAbsent(s); });
        // What falls away here is the section of a team that still has a row but is no longer
        // marked absent, as after a readmission: its opponents have their points back.
        if (section.deleted || marked || firstRow(v, number) < 0)
            out.push_back(section);
    }
    return out;
}

std::vector<std::vector<std::string>> HeatFileStandings::recordsTakenOff(const CGleitorView& v) const
{
    std::vector<std::vector<std::string>> out;
    for (const RecordSection& section : sectionsTakenOff(v))
        out.push_back(section.values);
    return out;
}

bool HeatFileStandings::sideLeavesOut(const CGleitorView& v, const CountedGame& g, int side) const
{
    // The noted status answers first and alone. A row that now carries the number may belong to
    // another team, whose status has nothing to do with this game.
    if (const Deleted* d = g.deletedSide[side])
        return d->status == standings::Status::Disqualified || d->status == standings::Status::Excused;
    const standings::StatusTexts status = standings::LoadStatusTexts(v.m_languageName);
    return anyRow(v, g.numbers[side], [&](const std::string& s) { return status.LeavesGameOut(s); });
}

bool HeatFileStandings::sideAbsent(const CGleitorView& v, const CountedGame& g, int side) const
{
    // Decided as in sideLeavesOut: the status noted at the deletion goes before whatever the list
    // shows for the number.
    if (const Deleted* d = g.deletedSide[side])
        return d->status == standings::Status::Absent;
    const standings::StatusTexts status = standings::LoadStatusTexts(v.m_languageName);
    return anyRow(v, g.numbers[side], [&](const std::string& s) { return status.IsAbsent(s); });
}

std::map<int, Sums> HeatFileStandings::fromHeatFiles(const CGleitorView& v) const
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
        // One such side takes the game from both, so this stands before the sides are looked at
        // singly.
        if (sideLeavesOut(v, game, 0) || sideLeavesOut(v, game, 1))
            continue;
        for (int side = 0; side < 2; ++side) {
            if (game.deletedSide[side])
                continue;
            const int row = firstRow(v, game.numbers[side]);
            // A number without a row gives -1, which is never a key. A side that gave the game
            // back is skipped alone; its opponent still counts it.
            if (!out.count(row) || game.keptOut[side])
                continue;
            const int own = game.nets[side], opp = game.nets[1 - side];
            Sums& s = out[row];
            // In a draw the absent side gets nothing, not even its net values. If both sides are
            // absent, neither does.
            if (own == opp && sideAbsent(v, game, side))
                continue;
            // At 6 : 6 against an absent opponent this side gets the points of a win, while the
            // opponent was skipped just above. With unequal nets the status plays no part.
            const bool won = own > opp || (own == opp && sideAbsent(v, game, 1 - side));
            const bool drawn = own == opp && !won;
            s.points += won ? points.win : drawn ? points.draw : points.loss;
            // Lost points mirror the points: a win books the points of a loss here, and a loss
            // those of a win.
            s.lost += won ? points.loss : drawn ? points.draw : points.win;
            s.plus += own;
            s.minus += opp;
        }
    }
    for (auto& [r, s] : out)
        s.points -= ReadCellInteger(list.GetItemText(r, 10));
    // One section per absent team: its number, then opponent and points.
    for (const std::vector<std::string>& team : recordsTakenOff(v)) {
        // The values after the number go in pairs. From "3", "5", "2" the row of team 5 loses 2
        // points and 6 stock points; its lost points and minus stay as they are. A last value
        // without a partner is ignored.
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

std::multiset<int> HeatFileStandings::winsAgainst(const CGleitorView& v, const std::vector<CountedGame>& games,
                                                  const RecordSection& section) const
{
    const standings::StatusTexts status = standings::LoadStatusTexts(v.m_languageName);
    // A multiset, because the same opponent may win in both rounds and then stands for two games.
    std::multiset<int> won;
    for (const CountedGame& game : games) {
        for (int side = 0; side < 2; ++side) {
            const int loser = 1 - side;
            // A deleted team's section is matched by its entry, not by number. A section of a
            // present team passes over games of a deleted one, so two teams that shared a number
            // do not mix.
            const bool against = section.deleted ? game.deletedSide[loser] == section.deleted
                                                 : !game.deletedSide[loser]
                                                       && startnumber::Same(game.numbers[loser], section.values[0]);
            if (!against || game.keptOut[side] || game.deletedSide[side] || sideLeavesOut(v, game, 0)
                || sideLeavesOut(v, game, 1))
                continue;
            const int row = firstRow(v, game.numbers[side]);
            if (row < 0 || status.IsAny(v.m_list.GetItemText(row, 9)))
                continue;
            // Equality is enough, because a draw against a team that did not appear is a win for
            // the opponent, as in fromHeatFiles.
            if (game.nets[side] >= game.nets[loser])
                won.insert(startnumber::TeamOf(game.numbers[side]));
        }
    }
    return won;
}

void HeatFileStandings::expectRecordsHoldOnlyWins(const CGleitorView& v, const std::string& when) const
{
    const standings::StatusTexts status = standings::LoadStatusTexts(v.m_languageName);
    const std::vector<CountedGame> games = countedGames(v);
    for (const RecordSection& section : sectionsTakenOff(v)) {
        std::multiset<int> entries;
        for (size_t k = 1; k + 1 < section.values.size(); k += 2) {
            const int row = firstRow(v, section.values[k]);
            // Entries of opponents that now have a status or no row are left out, because
            // winsAgainst does not list them either.
            if (row >= 0 && !status.IsAny(v.m_list.GetItemText(row, 9)))
                entries.insert(startnumber::TeamOf(section.values[k]));
        }
        SCOPED_TRACE(when + ", the record of team " + section.values[0] + (section.deleted ? " (deleted)" : ""));
        const std::multiset<int> won = winsAgainst(v, games, section);
        // std::includes needs sorted ranges, which a multiset gives, and minds repeats: entries 5,
        // 5 fail against a single win of 5. Wins without an entry are allowed here.
        EXPECT_TRUE(std::includes(won.begin(), won.end(), entries.begin(), entries.end()))
            << ::testing::PrintToString(entries) << " taken off, won " << ::testing::PrintToString(won);
    }
}

void HeatFileStandings::expectRecordsHoldTheWins(const CGleitorView& v, const std::string& when) const
{
    const std::vector<CountedGame> games = countedGames(v);
    for (const RecordSection& section : sectionsTakenOff(v)) {
        SCOPED_TRACE(when + ", the record of team " + section.values[0]);
        std::multiset<int> recorded;
        // Unlike in expectRecordsHoldOnlyWins, entries are taken whatever the opponent's status,
        // so one of an opponent with a status or without a row counts as too many.
        for (size_t k = 1; k + 1 < section.values.size(); k += 2)
            recorded.insert(startnumber::TeamOf(section.values[k]));
        EXPECT_EQ(recorded, winsAgainst(v, games, section));
    }
}

void HeatFileStandings::expectBuiltFromHeatFiles(const CGleitorView& v, const std::string& when) const
{
    // Goes through the worked-out rows, so rows with a status are not compared.
    for (const auto& [r, s] : fromHeatFiles(v)) {
        SCOPED_TRACE(when + ", the row of \"" + v.m_list.GetItemText(r, 1) + "\"");
        int plus = 0, minus = 0;
        standings::SplitPair(v.m_list.GetItemText(r, 6), plus, minus);
        // Both sides are put into one text of the same form, so that a failure shows all the
        // figures of the row together. Cells pass through numbers first, and differences in how
        // they are written do not count.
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

void HeatFileStandings::saveAndOpenAgain()
{
    ASSERT_TRUE(eventfile::OnFileSave(*view));
    // Replaces the view, so references to the old one, such as a window made on it, must not be
    // used afterwards. The save has to come before this, as the old list goes with its view.
    view = std::make_unique<CGleitorView>();
    view->OnInitialUpdate();
    view->m_languageName = "deutsch";
    ui().fileAnswers.push_back(path("ev/liga.dat"));
    eventfile::OnOpenEvent(*view);
}

void HeatFileStandings::onTeam(Command command, const std::string& team)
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
        // The answer is queued before the command, which asks while it runs. The other commands
        // here get none.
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

void HeatFileStandings::storeLanesOfNextHeat(const Nets& nets, int team)
{
    // The window goes out of scope without its OK, which leaves the heat with stored lanes but not
    // finished.
    CBahnkartenLogic logic(*view);
    ASSERT_TRUE(logic.OnInitDialog());
    storeLanes(logic, nets, team);
}

void HeatFileStandings::storeLanes(CBahnkartenLogic& logic, const Nets& nets, int team)
{
    const int lanes = view->m_list.GetItemCount() / 2;
    // Stops before the last lane: 8 rows make 4 lanes, of which at most 3 are stored.
    for (int lane = 1; lane < lanes; ++lane) {
        // Read before OnWeiter, which moves the window on to the next lane. The comparison comes
        // after it, so the lane of the team itself is stored too.
        const int a = logic.m_nStartNrAnspieler, b = logic.m_nStartNrGegner;
        typeLane(logic, nets);
        logic.OnWeiter();
        if (a == team || b == team)
            break;
    }
}

void HeatFileStandings::typeLane(CBahnkartenLogic& logic, const Nets& nets)
{
    const int a = logic.m_nStartNrAnspieler, b = logic.m_nStartNrGegner;
    if (a == 0 && b == 0)
        return;
    // The nets are kept under the lower number first, whichever side it plays on. For starter 5
    // against 2 the key is (2, 5) with 10 and 6, so the starter gets 6 and the opponent 10. A pair
    // without an entry makes at() throw.
    const auto [low, high] = nets.at({std::min(a, b), std::max(a, b)});
    logic.OnCellUpdate(CBahnkartenLogic::kStarterNet, std::to_string(a < b ? low : high));
    logic.OnCellUpdate(CBahnkartenLogic::kOpponentNet, std::to_string(a < b ? high : low));
}

HeatFileStandings::Nets HeatFileStandings::newEvent(int teams)
{
    std::error_code ec;
    // The error code keeps a folder that does not exist yet from throwing; other errors are not
    // looked at either.
    std::filesystem::remove_all(plat::fsPath(path("ev")), ec);
    // The noted deletions belong to the last event; kept, they would claim games of the new one
    // that have the same numbers and lanes.
    deleted.clear();
    ligaEvent(teams);
    EXPECT_TRUE(eventfile::OnFileSave(*view));
    return netsFor(teams);
}

HeatFileStandings::Nets HeatFileStandings::netsFor(int teams)
{
    Nets nets;
    // Starts at 0 for the free side. The values are fixed by the two numbers and lie between 3 and
    // 11: 1 against 2 gives 5 : 10, while 1 against 3 gives 8 : 8, so draws occur too.
    for (int a = 0; a <= teams; ++a)
        for (int b = a + 1; b <= teams; ++b)
            nets[{a, b}] = {3 + (a * 5 + b * 3) % 9, 3 + (a * 2 + b * 7) % 9};
    return nets;
}

void HeatFileStandings::keyRoundTwo(const Nets& nets, int from, int to)
{
    for (int heat = from; heat <= to; ++heat) {
        CBahnkartenLogic logic(*view);
        // Applies until the view has moved to round 2, normally for the first heat keyed. The two
        // answers are used up in the order queued, one for each question.
        if (view->m_currentRound < 2) {
            // Every heat holds cards: go on with it; not entered again.
            ui().answers.push_back(plat::IDOK);
            ui().answers.push_back(plat::IDCANCEL);
            ASSERT_TRUE(logic.OnInitDialog());
            // The boxes take an index from 0: 1 is round 2, and heat - 1 below is the heat.
            logic.OnSelchangeRunde(1);
        } else {
            ASSERT_TRUE(logic.OnInitDialog());
        }
        if (logic.m_nDurchgang != heat)
            logic.OnSelchangeDurchgang(heat - 1);
        // Checked before any lane is typed, since otherwise the nets would go into a heat of round
        // 1.
        ASSERT_EQ(view->m_currentRound, 2);
        keyLanes(logic, nets);
    }
}

void HeatFileStandings::lookAtRoundOneAndCancel()
{
    CBahnkartenLogic logic(*view);
    ASSERT_TRUE(logic.OnInitDialog());
    ui().answers.push_back(plat::IDCANCEL); // not entered again
    logic.OnSelchangeRunde(0);
    logic.OnButtonCancel();
    ASSERT_EQ(logic.m_end, CBahnkartenLogic::End::Cancelled);
    // The view is left in round 1, so a keyRoundTwo after this takes its way through the round box
    // again.
    ASSERT_EQ(view->m_currentRound, 1);
}

void HeatFileStandings::keyRoundOneAgain(const Nets& nets, int heat)
{
    CBahnkartenLogic logic(*view);
    ASSERT_TRUE(logic.OnInitDialog());
    ui().answers.push_back(plat::IDOK); // entered again
    logic.OnSelchangeRunde(0);
    if (logic.m_nDurchgang != heat) {
        // Changing the heat asks once more. The answer is queued only in that case, or it would be
        // left over for a later question.
        ui().answers.push_back(plat::IDOK);
        logic.OnSelchangeDurchgang(heat - 1);
    }
    keyLanes(logic, nets);
    // Has to follow the keying: the games of deleted teams in this heat are overwritten, and the
    // test's own list must lose them as well.
    keyedAgain(1, heat);
}

void HeatFileStandings::keyedAgain(int round, int heat)
{
    for (Deleted& d : deleted)
        std::erase_if(d.games, [&](const auto& g) { return std::get<0>(g) == round && std::get<1>(g) == heat; });
    // The record drops a deleted team without games left.
    std::erase_if(deleted, [](const Deleted& d) { return d.games.empty(); });
}

HeatFileStandings::Deleted HeatFileStandings::deletionOf(const std::string& team) const
{
    const int row = rowOf(team);
    // The status is read from the row, so this has to be called while the row still stands.
    Deleted d{team, standings::LoadStatusTexts(view->m_languageName).StatusOf(cell(row, 9)), {}};
    // A section that belongs to a team deleted earlier under the same number does not count; only
    // one still free makes this deletion a deducted one.
    for (const RecordSection& section : recordSections())
        d.deducted = d.deducted
                     || (d.status == standings::Status::Absent && !section.deleted
                         && startnumber::Same(section.values[0], team));
    for (const CountedGame& game : countedGames(*view))
        for (int side = 0; side < 2; ++side)
            if (!game.deletedSide[side] && startnumber::Same(game.numbers[side], team))
                d.games.insert({game.round, game.heat, game.lane});
    return d;
}

void HeatFileStandings::deleteRow(const std::string& team)
{
    const int row = rowOf(team);
    ASSERT_GE(row, 0);
    // Taken before the command, because status and games cannot be told from the list once the row
    // is gone.
    const Deleted d = deletionOf(team);
    select(row);
    ui().answers.push_back(plat::IDOK);
    view->OnRowDelete();
    ASSERT_EQ(rowOf(team), -1);
    // A team without stored games leaves no record.
    if (!d.games.empty())
        deleted.push_back(d);
}

void HeatFileStandings::leaveEarlierBuildsDeletion(const std::string& team)
{
    // Both refusals are needed: one stops the save of the event file, the other stops the deletion
    // record from being removed when the change is put back. They are lifted again before anything
    // else is written.
    plat::setFileRefusedForTesting("liga.dat", EPERM, false);
    plat::setRemoveRefusedForTesting(deletedteams::kFileName);
    select(rowOf(team));
    ui().answers.push_back(plat::IDOK);
    view->OnRowDelete();
    plat::setFileRefusedForTesting("");
    plat::setRemoveRefusedForTesting("");
    // The row still standing shows that the save was refused. The test's list of deleted teams is
    // left alone, so the team keeps counting as present.
    ASSERT_GE(rowOf(team), 0);
    const std::string event = path("ev/liga.dat");
    ASSERT_TRUE(plat::removeFile(changenote::NotePath(event)));
    changenote::RemoveStrayCopies(event);
    // The digest is taken last, from the event file as the refused save left it, so that the note
    // matches that file.
    ASSERT_TRUE(statusnote::Write(path(kHeatFolder + "/" + statusnote::kDeletionFileName),
                                  {"liga.dat", team, statusnote::kDeletionKey, statusnote::EventFileDigest(event)}));
}

void HeatFileStandings::enterTeam(const std::string& number, const std::string& club)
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

// Whatever the old view held unsaved is lost with it; otherwise the steps are those of
// saveAndOpenAgain.
void HeatFileStandings::openAgainWithoutSaving(const std::string& file)
{
    view = std::make_unique<CGleitorView>();
    view->OnInitialUpdate();
    view->m_languageName = "deutsch";
    ui().fileAnswers.push_back(path(file));
    eventfile::OnOpenEvent(*view);
}

std::vector<std::string> HeatFileStandings::toldAtOpenAgain()
{
    // Comes before the Open, so that earlier messages are not told again and the file answer
    // queued there is not cleared.
    ui().reset();
    openAgainWithoutSaving();
    std::vector<std::string> told;
    for (const auto& m : ui().messages)
        told.push_back(m.text);
    return told;
}

std::map<std::string, std::vector<std::string>> HeatFileStandings::otherRows(const std::string& except) const
{
    std::map<std::string, std::vector<std::string>> rows;
    for (int r = 0; r < view->m_list.GetItemCount(); ++r)
        if (cell(r, 1) != except)
            rows[cell(r, 1)] = std::vector<std::string>(view->m_list.GetRow(r).cells.begin() + 1,
                                                        view->m_list.GetRow(r).cells.end());
    return rows;
}

std::vector<std::vector<std::string>> HeatFileStandings::shownRows() const
{
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < view->m_list.GetItemCount(); ++r)
        rows.push_back(view->m_list.GetRow(r).cells);
    return rows;
}

std::map<std::string, std::string> HeatFileStandings::filesOfEvent() const
{
    std::map<std::string, std::string> files;
    // Reads the folder the event is created with, not heatFolder, so a heat folder carried along
    // by Save As is not covered.
    for (const std::string& folder : {std::string("ev"), kHeatFolder})
        for (const std::string& name : testsupport::namesInFolder(path(folder))) {
            // Each Open takes the event's locks anew: their holder is no
            // file of the event.
            if (name.ends_with(".lock"))
                continue;
            const std::string at = path(folder + "/" + name);
            files[folder + "/" + name] = plat::entryKind(at) == plat::EntryKind::File
                                             ? plat::readFile(at).value_or("not read")
                                             : "folder";
        }
    return files;
}

std::string HeatFileStandings::failureText(const char* kind, const std::string& file, int error)
{
    std::string line = text("Schreibfehler", kind);
    // The text must contain "%1": otherwise find returns npos and replace throws.
    line.replace(line.find("%1"), 2, file);
    return line + ": " + plat::systemErrorText(error);
}

std::vector<std::pair<int, int>> HeatFileStandings::pairing(int teams, int heat)
{
    PairingTable table{};
    EXPECT_TRUE(ComputeRoundPairing(table, teams, heat));
    std::vector<std::pair<int, int>> games;
    // Lanes count from 1, and the list keeps their order: 8 teams give 4 games, with lane 1 at
    // index 0, starter first.
    for (int lane = 1; lane <= teams / 2; ++lane)
        games.emplace_back(PairingStarter(table, lane), PairingOpponent(table, lane));
    return games;
}

std::map<std::string, std::string> countedRows(const CGleitorView& v)
{
    std::map<std::string, std::string> rows;
    // Takes the cells as shown, without turning them into numbers. Quotient, penalty points and
    // status are left out, so a change in those alone does not show here.
    for (int r = 0; r < v.m_list.GetItemCount(); ++r)
        rows[v.m_list.GetItemText(r, 1)] = v.m_list.GetItemText(r, 4) + "|" + v.m_list.GetItemText(r, 5) + "|"
                                           + v.m_list.GetItemText(r, 6) + "|" + v.m_list.GetItemText(r, 8);
    return rows;
}

} // namespace heatfilestandings
