#pragma once
// Special schedules and finals in groups of 3 or 4 are played along a schedule
// file under "Spielplan" beside the program: variants ("ART") for a number of
// teams, each with its heats ("DURCHGANG") and the games of a heat ("BAHN":
// lane, starting team "ANSPIELER", opponent "GEGNER"). Every reader chooses
// the file by the same rule and reads it here; each then fills its own table.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CGleitorViewData;

namespace schedule {

struct FileChoice {
    enum class Kind {
        None,    // the mode names no schedule file
        Refused, // the schedule name is not four numbers joined by "-"
        File,
    };
    Kind kind = Kind::None;
    std::string path; // with File: the full path (the file need not exist)
};

// The file of a mode: finals in groups of 3 or 4 (`finals3`, `finals4`: the
// finals mode is on) take their fixed files; otherwise `mode` is the view's
// special-schedule mode text (kind word, "_", name) and `name` the schedule
// name, the kind words looked for in the order "besondererSpielplan",
// "besgerade0Pausen", "besgerade2Pausen". The mode text outlives the special
// schedule it named, so it never decides for finals. The name comes from
// event files and mode lists, so it is checked before a path is built from it.
FileChoice ChooseFile(std::string_view mode, std::string_view name, bool finals3, bool finals4);
// The finals group size of the view: 3 or 4 in finals in groups, else 0.
int FinalsGroupSize(const CGleitorViewData& view);
// The schedule file of the view's mode, when one applies and is there.
std::optional<std::string> FileOf(const CGleitorViewData& view);

// A schedule file as it reads: every number as the file gives it (0 where
// it gives none), everything in document order.
struct ScheduleLane {
    int lane = 0;     // "BAHN"
    int starter = 0;  // "ANSPIELER"
    int opponent = 0; // "GEGNER"
    int pause = 0;    // "PAUSE_1": the team that sits out beside this game (finals in groups of 3)
};
struct ScheduleHeat {
    int heat = 0; // "DURCHGANG"
    std::vector<ScheduleLane> lanes;
    // Each "PAUSE" entry: its values "PAUSE_1" to "PAUSE_n", n its count of names.
    std::vector<std::vector<int>> pauses;
};
struct ScheduleVariant {
    int teams = 0; // "MANNSCHAFTEN"
    int lanes = 0; // "BAHNEN"
    std::vector<ScheduleHeat> heats;
};
using Schedule = std::vector<ScheduleVariant>;
// The variants of the file at `path` (root "SPIELPLAN"); nothing when it
// cannot be read.
std::shared_ptr<const Schedule> ReadSchedule(const std::string& path);

struct HeatGames {
    bool loaded = false;       // the file was read with root "SPIELPLAN"
    bool variantFound = false; // some variant is for this many teams
    std::uint16_t lanes = 0;   // lane count of the variant taken last
    int heatCount = 0;         // heats of every variant taken
    // The games of the heat asked for, starting team and opponent, in document
    // order over every variant taken; a heat's games end at the first lane
    // above the lane count.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> games;
};

// Reads the variants for `teams` (the list's rows) and the games of `heat`.
// `finalsGroupSize` is 3 or 4 for finals in groups, where every variant
// applies and the lane count follows from the rows; 0 otherwise.
HeatGames ReadHeat(const std::string& path, int teams, int finalsGroupSize, int heat);

// The view's reader: for the mode and rows of the view, when the file exists,
// sets m_scheduleLaneCount, m_scheduleHeatCount and the games of heat
// m_scheduleHeat into m_schedulePairs (-2 where no game was read). False, with
// nothing changed, when no file applies or it does not exist.
bool LoadIntoView(CGleitorViewData& view);

} // namespace schedule
