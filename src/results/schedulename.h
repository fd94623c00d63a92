#pragma once
// A special schedule's name is its file name without ".xml": the numbers of
// teams, heats, lanes and pauses joined by "-" (8-7-4-0). The name comes from
// the mode lists and from event files, so it is checked before it becomes
// part of a path: anything else could climb out of the schedule folder.

#include <string_view>

// Four runs of 1 to 5 ASCII digits (the readers hold each number in 16
// bits) joined by single "-", and nothing else.
bool IsValidScheduleName(std::string_view name);
