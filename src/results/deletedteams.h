#pragma once
// Teams whose rows were deleted, each with the status it had then and the
// games it had stored then, kept beside the heat files
// ("Geloeschte_Mannschaften.dat" in the event's heat folder). A status lives
// in a row's cells; without the row, the games of a disqualified or excused
// team would count as draws for its opponents and those of a team that did
// not appear as plain games. The record keeps the status with the games: a
// rebuild of the standings takes each such game as it did while the row was
// there, and a team entered later under the same start number plays only
// the games keyed after. Enciphered as the heat files are, and read by its
// keys: one section per team, its start number ("Startnummer"), the key of
// its status in section "KONTEXT" ("Status", empty for none), "1" when games
// were taken off for it as a team that did not appear, else "0" ("Abzug"),
// then round, heat and lane ("Runde", "Durchgang", "Bahn") of each game.

#include "results/heatfiles.h"

#include <string>
#include <vector>

class CGleitorViewData;

namespace standings {
enum class Status;
struct StatusTexts;
} // namespace standings

namespace deletedteams {

inline constexpr const char* kFileName = "Geloeschte_Mannschaften.dat";

using Game = heatfile::GamePlace;

struct DeletedTeam {
    std::string number;    // as the row showed it
    std::string statusKey; // "Disqualifizieren", "Entschuldigt", "Nicht_Angetreten" or empty
    // Its games were taken off its opponents (results/deductions.h): the
    // record of that holds a section of its own for it.
    bool deducted = false;
    std::vector<Game> games;
    standings::Status Status() const;
};

class Record {
public:
    // The record of the event's heat folder (the finals folder for finals in
    // groups); empty when there is none, as far as it could be read where it
    // cannot be read whole (Damaged: also a section whose keys are not those
    // Save writes, or a team without a game).
    static Record Load(const CGleitorViewData& view, bool finalsGroups);
    // Writes it whole. Fails, the file as it was, where event kind and date
    // name no heat folder, the file cannot be written, or it was read
    // damaged: the teams recorded beyond what was read are not lost.
    plat::WriteResult Save(const CGleitorViewData& view, bool finalsGroups) const;
    bool Damaged() const { return m_damaged; }

    void Add(DeletedTeam team);
    // The games of heat `heat` of round `round` were keyed anew: the deleted
    // teams' games there are gone. True when any was.
    bool ForgetHeat(int round, int heat);
    const std::vector<DeletedTeam>& Teams() const { return m_teams; }
    bool Empty() const { return m_teams.empty(); }

    // The deleted team whose game at that place has the team `number`
    // names (event/startnumber.h) on a side; null when none.
    const DeletedTeam* TeamAt(const Game& game, const std::string& number) const;

private:
    std::vector<DeletedTeam> m_teams;
    bool m_damaged = false;
};

// The key of section "KONTEXT" whose text `cell` holds, empty for none.
std::string StatusKeyOf(const standings::StatusTexts& status, const std::string& cell);

// Where the record of the event's heat folder lies (heatfile::RecordFile).
heatfile::RecordFile RecordPlace(const CGleitorViewData& view, bool finalsGroups);

} // namespace deletedteams
