#pragma once
// Breaking a team competition off: past half of its heats the event is marked
// aborted and every team keeps as many games as the team with the fewest.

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
// heat after the one the tournament was aborted at. Enciphered and read by
// position as the heat files are: first a section of two values, the round
// and heat the abort counted up to; then one section per team, its start
// number first, then round, heat and lane of each game it gave back. A
// record without the abort's marker beside it counts for nothing.
inline constexpr const char* kTakenBackFileName = "Abbruch_Zurueckgenommen.dat";

using GameTakenBack = heatfile::GamePlace;

class TakenBack {
public:
    // The record of the event's heat folder as it stands; empty when there
    // is none or it cannot be read.
    static TakenBack Load(const CGleitorViewData& view);
    // The record the standings go by: the one there while the tournament is
    // aborted, none otherwise.
    static TakenBack WhileAborted(const CGleitorViewData& view);
    // Writes it whole; false when it could not be written.
    bool Save(const CGleitorViewData& view) const;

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
};

// Where the tournament was aborted, as the standings count it: no heat after
// it counts. The abort's record says; one of an earlier build that does not,
// the round position it went by. Nothing while the tournament is not aborted.
struct AbortPoint {
    int round = 0;
    int heat = 0;
};
std::optional<AbortPoint> AbortedAt(const CGleitorViewData& view);

// The tournament abort (command 32918). Its update handler enables the
// item exactly when TournamentAbortEnabled() (it reads the schedule and
// the round position into the event) and never checks it.
bool TournamentAbortEnabled(CGleitorViewData& view);
void OnTournamentAbort(CGleitorViewData& view);
// Whether the abort marker of the event kind and date is there (the
// lane-card command and the standings printout ask).
bool IsTournamentAborted(const CGleitorViewData& view);
// Reduces every team without a status to the fewest games any such team
// has in the heat files up to the heat reached (less those it gave back
// before), taking games back from the current heat down; ranks, records the
// games taken back, writes the marker and last saves the event with a
// numbered backup. All or nothing: false, after a message, with the list,
// the event file, the records and the marker as they were; a file that
// could not be put back is named. A cut heat file of a finished heat is
// named as Open names it, and the games it holds count.
bool EvaluateAbortedTournament(CGleitorViewData& view);
// The heats the abort measures against: the schedule's heats in a special
// schedule, else the number of teams.
int TournamentHeatBound(const CGleitorViewData& view);

} // namespace tournament
