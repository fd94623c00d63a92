#pragma once
// What the tournament abort leaves beside the heat files: its marker
// ("Turnierabbruch.ini", present once the tournament is aborted) and the
// games it took back. The standings of every command go by both.

#include "results/heatfiles.h"

#include <optional>
#include <string>
#include <vector>

class CGleitorViewData;

namespace tournament {

// The games the abort took back, kept beside the heat files
// ("Abbruch_Zurueckgenommen.dat" in the heat folder): they live in the
// list's cells alone, and every later rebuild of the standings from the
// heat files keeps them out as the abort decided, as it keeps out every
// heat after the one the tournament was aborted at. Enciphered as the heat
// files are, and read by its keys: first a section of the round and heat
// the abort counted up to ("Runde", "Durchgang"); then one section per team,
// its start number ("Startnummer") first, then round, heat and lane
// ("Runde", "Durchgang", "Bahn") of each game it gave back. A record
// without the abort's marker beside it counts for nothing.
inline constexpr const char* kTakenBackFileName = "Abbruch_Zurueckgenommen.dat";

using GameTakenBack = heatfile::GamePlace;

class TakenBack {
public:
    // The record of the event's heat folder as it stands; empty when there
    // is none, as far as it could be read where it cannot be read whole
    // (Damaged: also a section whose keys are not those Save writes, a team
    // without a game, or the heat counted up to anywhere but first).
    static TakenBack Load(const CGleitorViewData& view);
    // The record the standings go by: the one there while the tournament is
    // aborted, none otherwise.
    static TakenBack WhileAborted(const CGleitorViewData& view);
    // Writes it whole; fails, the file as it was, where it cannot be
    // written or this record was read damaged.
    plat::WriteResult Save(const CGleitorViewData& view) const;
    bool Damaged() const { return m_damaged; }

    void Add(const std::string& team, const GameTakenBack& game);
    // Whether the team `team` names (event/startnumber.h) gave that game back.
    bool Has(int team, const GameTakenBack& game) const;
    bool Empty() const { return m_teams.empty(); }

    // The heat the abort counted up to; none in a record of an earlier build.
    void SetAbortedAt(int round, int heat);
    bool HasAbortPoint() const { return m_round > 0; }
    int Round() const { return m_round; }
    int Heat() const { return m_heat; }

    struct Team {
        std::string number;
        std::vector<GameTakenBack> games;
    };
    const std::vector<Team>& Teams() const { return m_teams; }

private:
    std::vector<Team> m_teams;
    int m_round = 0, m_heat = 0;
    bool m_damaged = false;
};

// Where the record lies beside the event (heatfile::RecordFile).
heatfile::RecordFile TakenBackPlace(const CGleitorViewData& view);

// Where the tournament was aborted, as the standings count it: no heat after
// it counts. The abort's record says; one of an earlier build that does not,
// the round position it went by. Nothing while the tournament is not aborted.
struct AbortPoint {
    int round = 0;
    int heat = 0;
};
std::optional<AbortPoint> AbortedAt(const CGleitorViewData& view);

// The abort's marker of the event kind and date, in the group heat folder:
// its name from the event's folder and its path, as for the record.
inline constexpr const char* kMarkerFileName = "Turnierabbruch.ini";
std::optional<std::string> MarkerRel(const CGleitorViewData& view);
std::optional<std::string> MarkerPath(const CGleitorViewData& view);
// Whether the marker is there (the lane-card command and the standings
// printout ask): what it holds counts for nothing, so one that may not be
// read, or is too large to be read, marks the abort too.
bool IsTournamentAborted(const CGleitorViewData& view);

} // namespace tournament
