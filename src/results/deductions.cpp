/*
 * Keeps the games taken off the opponents of absent teams, and changes the list cells that show
 * them. Load reads the sections and marks those that belong to teams deleted since; the Forget
 * methods, KeepToWins and TakeBackOne then drop entries that no longer hold, and Save writes the
 * rest. TakeOffAgain applies the entries to one row, with StillTakenOff deciding from the list
 * whether a team's section is in force. The order of the sections carries meaning, because
 * `deleted` is worked out from it and is not stored. The changes stay in memory until Save is
 * called.
 */
#include "results/deductions.h"

#include "core/inifile.h"
#include "core/language.h"
#include "event/columnsorter.h"
#include "event/startnumber.h"
#include "event/viewdata.h"
#include "eventfile/eventfilesupport.h"
#include "platform/paths.h"
#include "platform/reportlist.h"
#include "platform/ui.h"
#include "results/deletedteams.h"
#include "results/heatfiles.h"
#include "results/standings.h"

#include <algorithm>
#include <optional>
#include <sstream>

namespace deductions {

namespace {

int number(const std::string& text)
{
    return ReadCellInteger(text);
}

} // namespace

heatfile::RecordFile RecordPlace(const CGleitorViewData& view, bool finalsGroups)
{
    return heatfile::RecordFile(view, finalsGroups, kFileName);
}

void ReportNotRecorded(const CGleitorViewData& view, const plat::WriteFailure& failure, const char* key)
{
    heatfile::ReportNotWritten(view.m_languageName, "KONTEXT", key, failure, eventfile::messageOwner());
}

Record Record::Load(const CGleitorViewData& view, bool finalsGroups)
{
    Record record;
    const heatfile::RecordFile::Content content = RecordPlace(view, finalsGroups).Read(view.m_cipher);
    // Damage does not stop the reading: what could be read is used, and the flag goes along to
    // Save.
    record.m_damaged = content.damaged;
    if (content.sections.empty())
        return record;
    // Each team deleted while marked not present, with its games taken off,
    // owns the first section of its start number not owned yet.
    const deletedteams::Record deleted = deletedteams::Record::Load(view, finalsGroups);
    std::vector<std::string> deletedAbsent;
    for (const deletedteams::DeletedTeam& team : deleted.Teams())
        if (team.deducted)
            deletedAbsent.push_back(team.number);
    for (const heatfile::RecordEntry& section : content.sections) {
        // A start number, then an opponent and its points for each game.
        const size_t whole =
            heatfile::RecordFile::Content::KeysAsWritten(section, {"Startnummer"}, {"Gegner", "Punkte"});
        record.m_damaged = record.m_damaged || whole != section.size();
        if (whole == 0)
            continue;
        AbsentTeam team{section[0].second, {}};
        // The start number is at index 0 and the games follow in pairs: with whole = 5, k takes 1
        // and 3 and gives two games. With whole = 1 the team is kept without games, so Has still
        // finds it.
        for (size_t k = 1; k + 1 < whole; k += 2)
            team.games.push_back({section[k].second, number(section[k + 1].second)});
        // Each deleted team claims one section and is then struck from the list. With two deleted
        // teams under number 7 and three sections for 7, the first two become deleted and the
        // third belongs to the team of now.
        const auto owner = std::find_if(deletedAbsent.begin(), deletedAbsent.end(),
                                        [&](const std::string& n) { return startnumber::Same(n, team.number); });
        if (owner != deletedAbsent.end()) {
            team.deleted = true;
            deletedAbsent.erase(owner);
        }
        record.m_teams.push_back(std::move(team));
    }
    return record;
}

plat::WriteResult Record::Save(const CGleitorViewData& view, bool finalsGroups) const
{
    // The sections are written in the order of m_teams and without the `deleted` flag, which Load
    // finds again from that order and the record of deleted teams. Reordering them would give
    // sections to the wrong team.
    std::vector<heatfile::RecordEntry> entries;
    for (const AbsentTeam& team : m_teams) {
        heatfile::RecordEntry& entry = entries.emplace_back();
        entry.emplace_back("Startnummer", team.number);
        for (const Deduction& game : team.games) {
            entry.emplace_back("Gegner", game.opponent);
            entry.emplace_back("Punkte", std::to_string(game.points));
        }
    }
    return RecordPlace(view, finalsGroups).Write(view.m_cipher, "Nicht_angetreten", entries, m_damaged);
}

bool Record::Has(const std::string& absent) const
{
    return std::any_of(m_teams.begin(), m_teams.end(),
                       [&](const AbsentTeam& t) { return !t.deleted && startnumber::Same(t.number, absent); });
}

void Record::Add(AbsentTeam team)
{
    // Appending keeps the new section behind those of teams deleted earlier under the same start
    // number, as Load expects.
    m_teams.push_back(std::move(team));
}

bool Record::Forget(const std::string& absent)
{
    return std::erase_if(m_teams, [&](const AbsentTeam& t) {
               return !t.deleted && startnumber::Same(t.number, absent);
           }) > 0;
}

bool Record::ForgetOpponent(const std::string& opponent)
{
    // erase_if stands before `|| forgot` so that it runs for every team; the other way round, the
    // first hit would skip the rest. A section left without games stays, so Has still answers true
    // for its team.
    bool forgot = false;
    for (AbsentTeam& team : m_teams)
        forgot = std::erase_if(team.games, [&](const Deduction& game) {
                     return startnumber::Same(game.opponent, opponent);
                 }) > 0
                 || forgot;
    return forgot;
}

bool Record::StillTakenOff(const plat::ReportList& list, const AbsentTeam& absent,
                           const standings::StatusTexts& status)
{
    if (absent.deleted)
        return true;
    // One row marked absent is enough, even if another row of the same number is not, so the loop
    // goes on past a row without the mark and only remembers it.
    bool hasRow = false;
    for (int r = 0; r < list.GetItemCount(); ++r) {
        if (!startnumber::Same(list.GetItemText(r, standings::kColStartNumber), absent.number))
            continue;
        if (status.IsAbsent(list.GetItemText(r, standings::kColStatus)))
            return true;
        hasRow = true;
    }
    // The games of a team whose row was deleted still count for its
    // opponents, and so does what was taken off for them.
    return !hasRow;
}

bool Record::ForgetLifted(const plat::ReportList& list, const standings::StatusTexts& status)
{
    // Sections of deleted teams survive this, since StillTakenOff is true for them whatever the
    // list shows.
    return std::erase_if(m_teams, [&](const AbsentTeam& t) { return !StillTakenOff(list, t, status); }) > 0;
}

bool Record::KeepToWins(const Wins& wins, const plat::ReportList& list, const standings::StatusTexts& status)
{
    // The opponents whose every row carries a status: nothing counts for
    // them now, and nothing is taken off them.
    std::map<int, bool> judged; // by team: some row without a status, or none at all
    // A team with several rows counts as judged by status only if none of them is free of one: a
    // single row without a status turns its value to true for good.
    for (int r = 0; r < list.GetItemCount(); ++r) {
        const int team = startnumber::TeamOf(list.GetItemText(r, standings::kColStartNumber));
        const bool none = !status.IsAny(list.GetItemText(r, standings::kColStatus));
        judged[team] = judged[team] || none;
    }
    // Counts the entries met so far for each pairing. It lies outside the loop, so several
    // sections with the same key share one allowance of wins.
    Wins kept;
    bool dropped = false;
    for (AbsentTeam& team : m_teams) {
        const int absent = startnumber::TeamOf(team.number);
        dropped = std::erase_if(team.games, [&](const Deduction& game) {
                      const int opponent = startnumber::TeamOf(game.opponent);
                      // An opponent without any row is not in the map and goes on to the count
                      // below.
                      if (const auto rows = judged.find(opponent); rows != judged.end() && !rows->second)
                          return false;
                      // `deleted` is part of the key, so wins against a deleted team do not cover
                      // entries against the team that has its number now.
                      const std::tuple<int, bool, int> key{absent, team.deleted, opponent};
                      const auto won = wins.find(key);
                      // With one win and two entries for the pairing, the count reaches 1 and that
                      // entry stays, then 2 and that one goes. A pairing missing from `wins`
                      // allows none.
                      return ++kept[key] > (won == wins.end() ? 0 : won->second);
                  }) > 0
                  || dropped;
    }
    return dropped;
}

bool Record::TakeBackOne(const plat::ReportList& list, const standings::StatusTexts& status,
                         const std::string& absent, bool deletedTeam, const std::string& opponent, int& points)
{
    for (AbsentTeam& team : m_teams) {
        // Several sections can match, so one without an entry for this opponent does not end the
        // search.
        if (team.deleted != deletedTeam || !startnumber::Same(team.number, absent) || !StillTakenOff(list, team, status))
            continue;
        for (auto game = team.games.begin(); game != team.games.end(); ++game) {
            if (!startnumber::Same(game->opponent, opponent))
                continue;
            // The points are copied before the erase, which makes the iterator invalid; the return
            // right after it keeps the loop from using it. When nothing is found, `points` is left
            // as it was.
            points = game->points;
            team.games.erase(game);
            return true;
        }
    }
    return false;
}

namespace {

// Takes a game off (sign 1) or gives it back (sign -1).
void changeGame(plat::ReportList& list, int row, int points, int sign, standings::QuotientStyle style)
{
    // The sign turns both amounts. Taking off a game of 2 points makes 8 points 6 and a difference
    // of 18 into 12; giving it back adds the 2 and the 6 again. The sums are formed in long long
    // so that large cell values cannot overflow an int before SaturateInt.
    const int stockPoints = sign * kStockPoints;
    auto numberText = [](long long value) { return std::to_string(SaturateInt(value)); };
    list.SetItemText(row, standings::kColPoints,
                     numberText(static_cast<long long>(number(list.GetItemText(row, standings::kColPoints)))
                                - static_cast<long long>(points) * sign));
    std::istringstream parts(list.GetItemText(row, standings::kColStockPoints));
    std::vector<std::string> words;
    for (std::string word; parts >> word;)
        words.push_back(word);
    // The cell reads "30 : 12", three words with the colon as the second; taking off makes it "24
    // : 12", and the quotient is worked out from 24 and 12. With fewer words this cell and the
    // quotient stay as they are, while points and difference still change.
    if (words.size() > 2) {
        const int plus = SaturateInt(static_cast<long long>(number(words[0])) - stockPoints);
        const int minus = number(words[2]);
        list.SetItemText(row, standings::kColStockPoints, std::to_string(plus) + " : " + std::to_string(minus));
        const double quotient = standings::QuotientOf(plus, minus);
        list.SetItemText(row, standings::kColQuotient,
                         style == standings::QuotientStyle::Cut ? standings::FormatQuotientCut(quotient)
                                                                : standings::FormatQuotient(quotient));
    }
    list.SetItemText(row, standings::kColDifference,
                     numberText(static_cast<long long>(number(list.GetItemText(row, standings::kColDifference)))
                                - stockPoints));
}

} // namespace

void TakeOffGame(plat::ReportList& list, int row, int points, standings::QuotientStyle style)
{
    changeGame(list, row, points, 1, style);
}

void GiveBackGame(plat::ReportList& list, int row, int points, standings::QuotientStyle style)
{
    changeGame(list, row, points, -1, style);
}

std::function<void(plat::ReportList&, int)> Record::TakingOffAgain(const standings::StatusTexts& status,
                                                                    standings::QuotientStyle style) const
{
    // The function holds `this` and a reference to `status`, so the status texts must outlive it
    // as well as the record; the style is copied.
    return [this, &status, style](plat::ReportList& list, int row) { TakeOffAgain(list, row, status, style); };
}

bool Record::TakeOffAgain(plat::ReportList& list, int row, const standings::StatusTexts& status,
                          standings::QuotientStyle style) const
{
    // Only a team without a status had its games taken off.
    if (status.IsAny(list.GetItemText(row, standings::kColStatus)))
        return false;
    const std::string own = list.GetItemText(row, standings::kColStartNumber);
    bool changed = false;
    // Each matching entry is taken off, so two games against one absent team count twice. Nothing
    // marks the row as done: a second call on the same row would take everything off again, so it
    // belongs on freshly built rows.
    for (const AbsentTeam& team : m_teams) {
        if (!StillTakenOff(list, team, status))
            continue;
        for (const Deduction& game : team.games) {
            if (!startnumber::Same(game.opponent, own))
                continue;
            TakeOffGame(list, row, game.points, style);
            changed = true;
        }
    }
    return changed;
}

} // namespace deductions
