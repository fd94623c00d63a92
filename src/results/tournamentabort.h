#pragma once
// Breaking a team competition off: past half of its heats the event is marked
// aborted and every team keeps as many games as the team with the fewest.

#include "results/takenback.h"

#include <optional>
#include <string>
#include <vector>

class CGleitorViewData;

namespace tournament {

// The tournament abort (command 32918). Its update handler enables the
// item exactly when TournamentAbortEnabled() (it reads the schedule and
// the round position into the event) and never checks it.
bool TournamentAbortEnabled(CGleitorViewData& view);
void OnTournamentAbort(CGleitorViewData& view);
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
