#pragma once
// Points at which a test ends the program for real: just before and just
// after each call that changes a file or folder. Nothing happens unless the
// environment names them (read once):
//   VELMORA_KILL_FOLDER  only calls on paths below this folder count;
//   VELMORA_KILL_AT=n    the n-th counted point ends the process with
//                        SIGKILL (no destructor runs, nothing is put back);
//   VELMORA_KILL_COUNT   a file that holds the number of points reached so
//                        far, rewritten at each point.
// Unset, a point costs one cached check.

#include <string_view>

namespace plat {

namespace killpoints {
bool armed();
void reached(std::string_view path);
} // namespace killpoints

// `path` is the file or folder the call changes (Windows-1252 or the file
// system's name).
inline void killPoint(std::string_view path)
{
    static const bool armed = killpoints::armed();
    if (armed)
        killpoints::reached(path);
}

// Test seam: while held, no point counts (a test makes its starting state
// with the same calls first).
void holdKillPointsForTesting(bool held);

} // namespace plat
