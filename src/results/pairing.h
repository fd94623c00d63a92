#pragma once
// The computed single round robin: which two teams (by start number) play on
// which lane in a heat, and the same games as "heat;lane;starter;opponent"
// texts for the printouts. Both give the same games for every team count.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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

// Lane entries of heat 1. Writes nothing for fewer than 2 teams or more than
// the table holds; returns false in the latter case.
bool ComputeFirstRoundLanes(PairingTable& table, int teams);

// The pairing of `heat` (1..teams), always computed from heat 1. Returns
// false, writing nothing, when the team count does not fit the table.
bool ComputeRoundPairing(PairingTable& table, int teams, int heat);

// Starting team and opponent on `lane` (from 1); 0/0 when out of the table.
std::int32_t PairingStarter(const PairingTable& table, int lane);
std::int32_t PairingOpponent(const PairingTable& table, int lane);

std::string FormatGameString(int heat, int lane, int starter, int opponent);

// Appends the games of heats from..to (clamped to 1..teams) to `games`, in
// heat order and lane order within a heat. A lane without a game is
// "heat;lane;0;0". The list is not emptied first.
void BuildGameListOdd(std::vector<std::string>& games, int teams, int fromHeat, int toHeat);
void BuildGameListEven(std::vector<std::string>& games, int teams, int fromHeat, int toHeat);
// Picks the operation by the parity of `teams`.
void BuildGameList(std::vector<std::string>& games, int teams, int fromHeat, int toHeat);
