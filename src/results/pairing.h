#pragma once
// The computed single round robin: which two teams (by start number) play on
// which lane in a heat, and the same games as "heat;lane;starter;opponent"
// texts for the printouts. Both give the same games for every team count.

#include "event/pairingtable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

// The dialogs ask this before they pair a heat: a team count the table
// cannot hold is refused with a message.
bool AcceptPairingTeamCount(int teams, std::string_view languageName, QWidget* owner = nullptr);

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
