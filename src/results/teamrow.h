#pragma once
// Finding a team of the event's list by its start number, as every printout
// that names the teams of a game does.

#include "platform/reportlist.h"

#include <optional>

namespace standings {

// The row whose start number (column 1, read by its leading digits) is
// `number`. Where rows share a number the last of them is the team, so that
// every printout names the same one; nothing when no row holds it.
std::optional<int> TeamRowOf(const plat::ReportList& list, int number);

} // namespace standings
