#pragma once
// A disqualified or excused team's games count for nothing: they are set to
// "0" in every heat file and the standings are rebuilt from the files.
#include <string>

class CGleitorViewData;

namespace statuswalk {

// The status commands (disqualified, excused) call this once the row at
// the selection mark carries its status. Every game of that team in the
// heat files of rounds 1 to m_currentRound gets "0" for both sides'
// values (net values always, the others where not empty), each change
// saved behind a numbered backup. The rows of the teams that played it
// are built again from the heat files and keep what lives in the list
// alone (penalties, games taken off for absent teams); every other row
// keeps every cell. Then the list is ranked. Finals in pairs visit no
// file. A file that cannot be written is reported, and its games count as
// they stand on disk; the games of a heat file that cannot be read at
// all (no regular file there) count as the rows held them, for which the
// row's status before the command is `previousStatus`. A heat folder that
// is no folder of the event's own is refused, with every row kept. Before
// the first heat file changes, a note of the change is left in the heat
// folder (results/statusnote.h), pending in m_statusChangeNote until the
// event is saved. True when the heat files were walked.
bool ApplyStatusToHeatFiles(CGleitorViewData& event, const std::string& previousStatus = {});

// Adds every game of the heat file m_languageFile holds to the standings
// (only the upper row of a start number; cut quotients) and ranks. Does
// nothing when the file holds no section.
void RecomputeStandings(CGleitorViewData& event);

// Makes a few of the enciphered "0"s the next status change of `event`
// writes, to be called while the program waits; false once enough are made.
bool MakeZerosAhead(const CGleitorViewData& event);
// Drops the "0"s made ahead (tests).
void ForgetZerosMadeAhead();

} // namespace statuswalk
