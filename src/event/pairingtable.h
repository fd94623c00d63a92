#pragma once
// The table of one heat's games as the event keeps it; results/pairing.h
// computes it.

#include <array>
#include <cstdint>

// Entry 2(L-1) is the starting team on lane L, entry 2(L-1)+1 its opponent;
// for an odd count entry n-1 is the team that sits out. Lane 1 holding the
// same team twice has no game. Entries a computation does not write keep
// their earlier values.
constexpr int kPairingTableSize = 255;
using PairingTable = std::array<std::int32_t, kPairingTableSize>;

// The most teams the table holds (127 lanes; for 255 teams the one sitting out).
constexpr int kMaxPairingTeams = 255;
constexpr int kMaxPairingLanes = 127;

inline bool PairingFits(int teams)
{
    return teams >= 0 && teams <= kMaxPairingTeams;
}
