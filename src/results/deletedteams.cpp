/*
 * Keeps deleted teams with the status and the games they had, so that a game can still be matched
 * to the team that played it. Load and Save turn the teams into sections of three head entries
 * followed by three entries for each game, and both must use the same keys in the same order.
 * StatusKeyOf turns a status cell into the stored key, and DeletedTeam::Status turns that key back
 * into a status. TeamAt looks up a team by game and number, and ForgetHeat drops games that were
 * keyed anew.
 */
#include "results/deletedteams.h"

#include "event/columnsorter.h"
#include "event/startnumber.h"
#include "event/viewdata.h"
#include "results/heatfiles.h"
#include "results/standings.h"

#include <algorithm>
#include <optional>

namespace deletedteams {

standings::Status DeletedTeam::Status() const
{
    if (statusKey == "Disqualifizieren")
        return standings::Status::Disqualified;
    if (statusKey == "Entschuldigt")
        return standings::Status::Excused;
    if (statusKey == "Nicht_Angetreten")
        return standings::Status::Absent;
    // An empty key and one that is not known both end here as no status.
    return standings::Status::None;
}

std::string StatusKeyOf(const standings::StatusTexts& status, const std::string& cell)
{
    switch (status.StatusOf(cell)) {
    case standings::Status::Disqualified:
        return "Disqualifizieren";
    case standings::Status::Excused:
        return "Entschuldigt";
    case standings::Status::Absent:
        return "Nicht_Angetreten";
    case standings::Status::None:
        // No status gives the empty key, which Status() reads back as None.
        break;
    }
    return {};
}

heatfile::RecordFile RecordPlace(const CGleitorViewData& view, bool finalsGroups)
{
    return heatfile::RecordFile(view, finalsGroups, kFileName);
}

Record Record::Load(const CGleitorViewData& view, bool finalsGroups)
{
    Record record;
    const heatfile::RecordFile::Content content = RecordPlace(view, finalsGroups).Read(view.m_cipher);
    record.m_damaged = content.damaged;
    for (const heatfile::RecordEntry& section : content.sections) {
        // Start number, status key, "0" or "1", then round, heat and lane
        // of each game (a team is recorded with one at least).
        const size_t whole = heatfile::RecordFile::Content::KeysAsWritten(
            section, {"Startnummer", "Status", "Abzug"}, {"Runde", "Durchgang", "Bahn"});
        // The test of `whole` comes first so that section[2] is not read from a section without
        // usable head entries.
        const bool flag = whole > 0 && (section[2].second == "0" || section[2].second == "1");
        // Six is the least a sound section has: three head entries and one game of three. A flawed
        // section still gives its team as far as it was read, with any flag but "1" taken as not
        // deducted.
        record.m_damaged = record.m_damaged || whole != section.size() || whole < 6 || !flag;
        if (whole == 0)
            continue;
        DeletedTeam team{section[0].second, section[1].second, section[2].second == "1", {}};
        // The games start behind the three head entries: with whole = 9, k takes 3 and 6 and gives
        // two games.
        for (size_t k = 3; k + 2 < whole; k += 3)
            team.games.push_back({ReadCellInteger(section[k].second), ReadCellInteger(section[k + 1].second),
                                  ReadCellInteger(section[k + 2].second)});
        record.m_teams.push_back(std::move(team));
    }
    return record;
}

plat::WriteResult Record::Save(const CGleitorViewData& view, bool finalsGroups) const
{
    std::vector<heatfile::RecordEntry> entries;
    for (const DeletedTeam& team : m_teams) {
        heatfile::RecordEntry& entry = entries.emplace_back();
        entry.emplace_back("Startnummer", team.number);
        entry.emplace_back("Status", team.statusKey);
        entry.emplace_back("Abzug", team.deducted ? "1" : "0");
        for (const Game& game : team.games) {
            entry.emplace_back("Runde", std::to_string(game.round));
            entry.emplace_back("Durchgang", std::to_string(game.heat));
            entry.emplace_back("Bahn", std::to_string(game.lane));
        }
    }
    // The damage found by Load is handed on, so that Write can refuse to replace a file that was
    // not read whole.
    return RecordPlace(view, finalsGroups).Write(view.m_cipher, "Geloescht", entries, m_damaged);
}

void Record::Add(DeletedTeam team)
{
    m_teams.push_back(std::move(team));
}

bool Record::ForgetHeat(int round, int heat)
{
    bool forgot = false;
    // The erase comes before `|| forgot`, so every team is searched even after a hit.
    for (DeletedTeam& team : m_teams)
        forgot = std::erase_if(team.games, [&](const Game& g) { return g.round == round && g.heat == heat; }) > 0
                 || forgot;
    // A team without games must not be saved, since Load would take its section of three entries
    // for damage. The result tells only of games removed, not of teams.
    std::erase_if(m_teams, [](const DeletedTeam& t) { return t.games.empty(); });
    return forgot;
}

const DeletedTeam* Record::TeamAt(const Game& game, const std::string& number) const
{
    // Number and place must both match, as a later team may have the same start number but plays
    // other games. The pointer leads into m_teams and holds only until Add or ForgetHeat changes
    // it.
    for (const DeletedTeam& team : m_teams)
        if (startnumber::Same(team.number, number) && std::find(team.games.begin(), team.games.end(), game)
                                                          != team.games.end())
            return &team;
    return nullptr;
}

} // namespace deletedteams
