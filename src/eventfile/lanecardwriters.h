#pragma once
// The lane-card dialog's writers of the event file. They write the layout of
// the mode the dialog works in, whatever other mode flags are set: the team
// writer a team or special-schedule event, the finals writer finals in groups
// of 3 or 4 or in pairs (two result columns when the view counts 11 team
// columns). They do nothing while the first row's first cell is empty, and
// leave the view as it is. True when the file was written.

class CGleitorViewData;

namespace eventfile {

bool SaveTeamEventForLaneCard(CGleitorViewData& view);
bool SaveFinalsEventForLaneCard(CGleitorViewData& view);

} // namespace eventfile
