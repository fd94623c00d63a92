/*
 * Keeps the games a tournament abort took back, with the round and heat it counted up to, in a
 * record file, and answers which games and heats that affects. Whether the record counts is
 * decided by a separate marker file: WhileAborted and AbortedAt look for it before they load,
 * while Load reads the record regardless. Games are gathered through Add, and Save lays them out
 * in the order of sections and keys that Load checks for. Damage found by Load stays with the
 * object and is handed to the write in Save.
 */
#include "results/takenback.h"

#include "core/inifile.h"
#include "event/columnsorter.h"
#include "event/startnumber.h"
#include "event/viewdata.h"
#include "platform/paths.h"
#include "results/heatfiles.h"

namespace tournament {

std::optional<std::string> MarkerRel(const CGleitorViewData& view)
{
    const auto folder = heatfile::HeatFolderName(view.m_Veranstaltungsart, view.m_Datum, false);
    if (!folder)
        return std::nullopt;
    return *folder + "/" + kMarkerFileName;
}

std::optional<std::string> MarkerPath(const CGleitorViewData& view)
{
    const auto rel = MarkerRel(view);
    if (!rel)
        return std::nullopt;
    return heatfile::PathBesideEvent(view.m_eventFilePath, *rel);
}

heatfile::RecordFile TakenBackPlace(const CGleitorViewData& view)
{
    return heatfile::RecordFile(view, false, kTakenBackFileName);
}

TakenBack TakenBack::Load(const CGleitorViewData& view)
{
    using Content = heatfile::RecordFile::Content;
    TakenBack record;
    const Content content = TakenBackPlace(view).Read(view.m_cipher);
    record.m_damaged = content.damaged;
    for (size_t i = 0; i < content.sections.size(); ++i) {
        const heatfile::RecordEntry& section = content.sections[i];
        // The heat the abort counted up to is the first entry, where there
        // is one (a record of an earlier build has none).
        if (Content::KeysAsWritten(section, {"Runde", "Durchgang"}) == section.size()) {
            // Save puts this section first, so at any later index it is ignored and counts as
            // damage.
            if (i == 0)
                record.SetAbortedAt(ReadCellInteger(section[0].second), ReadCellInteger(section[1].second));
            else
                record.m_damaged = true;
            continue;
        }
        // A team: its start number, then round, heat and lane of each game
        // it gave back (a team gave back one at least).
        const size_t whole = Content::KeysAsWritten(section, {"Startnummer"}, {"Runde", "Durchgang", "Bahn"});
        record.m_damaged = record.m_damaged || whole != section.size() || whole < 4;
        if (whole == 0)
            continue;
        Team team{section[0].second, {}};
        // Only complete triples become games: with whole at 6, entries 1 to 3 give one game, and
        // the loop ends at k = 4 because 6 is not below 6.
        for (size_t k = 1; k + 2 < whole; k += 3)
            team.games.push_back({ReadCellInteger(section[k].second), ReadCellInteger(section[k + 1].second),
                                  ReadCellInteger(section[k + 2].second)});
        record.m_teams.push_back(std::move(team));
    }
    return record;
}

TakenBack TakenBack::WhileAborted(const CGleitorViewData& view)
{
    return IsTournamentAborted(view) ? Load(view) : TakenBack{};
}

plat::WriteResult TakenBack::Save(const CGleitorViewData& view) const
{
    std::vector<heatfile::RecordEntry> entries;
    // Without a round above 0 the section is left out, and the first team's section takes index 0.
    if (HasAbortPoint())
        entries.push_back({{"Runde", std::to_string(m_round)}, {"Durchgang", std::to_string(m_heat)}});
    for (const Team& team : m_teams) {
        heatfile::RecordEntry& entry = entries.emplace_back();
        entry.emplace_back("Startnummer", team.number);
        for (const GameTakenBack& game : team.games) {
            entry.emplace_back("Runde", std::to_string(game.round));
            entry.emplace_back("Durchgang", std::to_string(game.heat));
            entry.emplace_back("Bahn", std::to_string(game.lane));
        }
    }
    return TakenBackPlace(view).Write(view.m_cipher, "Zurueckgenommen", entries, m_damaged);
}

void TakenBack::SetAbortedAt(int round, int heat)
{
    m_round = round;
    m_heat = heat;
}

std::optional<AbortPoint> AbortedAt(const CGleitorViewData& view)
{
    if (!view.m_modeTeam || !IsTournamentAborted(view))
        return std::nullopt;
    const TakenBack record = TakenBack::Load(view);
    if (record.HasAbortPoint())
        return AbortPoint{record.Round(), record.Heat()};
    AbortPoint point;
    if (heatfile::ReadRoundPosition(view.m_eventFilePath, view.m_Veranstaltungsart, view.m_Datum,
                                    heatfile::PositionPlace::Group, view.m_cipher, point.heat, point.round)
        != heatfile::PositionState::Read)
        point = {};
    // An unreadable position gives round 0, heat 0 rather than nullopt, which would tell the
    // caller that the tournament is not aborted.
    return point;
}

void TakenBack::Add(const std::string& team, const GameTakenBack& game)
{
    for (Team& t : m_teams) {
        // One entry per team keeps its games in one section; the same game added twice is stored
        // twice.
        if (startnumber::Same(t.number, team)) {
            t.games.push_back(game);
            return;
        }
    }
    m_teams.push_back(Team{team, {game}});
}

bool TakenBack::Has(int team, const GameTakenBack& game) const
{
    // Number 0 stands for no team; without this test it would match stored numbers that also yield
    // 0.
    if (team == 0)
        return false;
    for (const Team& t : m_teams) {
        if (startnumber::TeamOf(t.number) != team)
            continue;
        for (const GameTakenBack& g : t.games)
            if (g.round == game.round && g.heat == game.heat && g.lane == game.lane)
                return true;
    }
    return false;
}

bool IsTournamentAborted(const CGleitorViewData& view)
{
    const auto path = MarkerPath(view);
    // A folder of the marker's name does not count as an abort.
    return path && !path->empty() && plat::entryKind(*path) == plat::EntryKind::File;
}

} // namespace tournament
