#include "results/takenback.h"

#include "core/inifile.h"
#include "event/columnsorter.h"
#include "event/startnumber.h"
#include "event/viewdata.h"
#include "results/heatfiles.h"

namespace tournament {

std::optional<std::string> MarkerRel(const CGleitorViewData& view)
{
    const auto folder = heatfile::HeatFolderName(view.m_Veranstaltungsart, view.m_Datum, false);
    if (!folder)
        return std::nullopt;
    return *folder + "/Turnierabbruch.ini";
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
    TakenBack record;
    const heatfile::RecordFile::Content content = TakenBackPlace(view).Read(view.m_cipher);
    record.m_damaged = content.damaged;
    for (const std::vector<std::string>& values : content.sections) {
        // Two values are the heat the abort counted up to; a team's section
        // holds one and three for each game.
        if (values.size() == 2) {
            record.SetAbortedAt(ReadCellInteger(values[0]), ReadCellInteger(values[1]));
            continue;
        }
        record.m_damaged = record.m_damaged || (values.size() - 1) % 3 != 0;
        Team team{values[0], {}};
        for (size_t k = 1; k + 2 < values.size(); k += 3)
            team.games.push_back({ReadCellInteger(values[k]), ReadCellInteger(values[k + 1]),
                                  ReadCellInteger(values[k + 2])});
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
    return point;
}

void TakenBack::Add(const std::string& team, const GameTakenBack& game)
{
    for (Team& t : m_teams) {
        if (startnumber::Same(t.number, team)) {
            t.games.push_back(game);
            return;
        }
    }
    m_teams.push_back(Team{team, {game}});
}

bool TakenBack::Has(int team, const GameTakenBack& game) const
{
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
    CIniTextFile marker(4);
    return path && marker.LoadPathReadOnly(*path, true);
}

} // namespace tournament
