/*
 * Builds a single round robin by rotation: heat 1 folds the start numbers into lanes, and later
 * heats lower the numbers by one, wrapping at the bottom. ComputeRoundPairing jumps from heat 1
 * straight to one heat and fills the table, two entries a lane, starter first. The list builders
 * step heat by heat and append texts instead. Both are separate code for one schedule, so a change
 * to one must be matched in the other.
 */
#include "results/pairing.h"

#include <cstdio>

namespace {

// Every write is checked: nothing lands outside the table.
void put(PairingTable& table, int index, int value)
{
    if (index >= 0 && index < kPairingTableSize)
        table[static_cast<size_t>(index)] = value;
}

// Lane L (from 1) of the first heat for `teams` (already made even).
void firstHeatLane(int evenTeams, int lane, int& starter, int& opponent)
{
    // For 8 teams: 1-8, 7-2, 3-6, 5-4. Each lane sums to 9, and the low number starts on odd
    // lanes.
    if (lane == 1) {
        starter = 1;
        opponent = evenTeams;
    } else if (lane % 2 == 0) {
        starter = evenTeams + 1 - lane;
        opponent = lane;
    } else {
        starter = lane;
        opponent = evenTeams + 1 - lane;
    }
}

} // namespace

bool ComputeFirstRoundLanes(PairingTable& table, int teams)
{
    if (!PairingFits(teams))
        return false;
    if (teams < 2)
        return true;
    const int lanes = teams / 2;
    // With an odd count the last team sits out heat 1: 7 teams fold as 6.
    const int evenTeams = teams % 2 == 0 ? teams : teams - 1;
    for (int lane = 1; lane <= lanes; ++lane) {
        int a = 0, b = 0;
        firstHeatLane(evenTeams, lane, a, b);
        put(table, 2 * (lane - 1), a);
        put(table, 2 * (lane - 1) + 1, b);
    }
    return true;
}

bool ComputeRoundPairing(PairingTable& table, int teams, int heat)
{
    if (!PairingFits(teams))
        return false;
    const int n = teams;
    const int D = heat;
    // For an odd count this is the entry after the last lane: the team sitting out. For an even
    // count it is the last lane's opponent, which the loop overwrites, so this must come first.
    put(table, n - 1, n - D + 1);
    const int lanes = n / 2;
    if (lanes < 1)
        return true;
    const int evenTeams = n % 2 == 0 ? n : n - 1;
    const int s = D - 1;
    const bool secondHalf = D > n / 2;
    for (int lane = 1; lane <= lanes; ++lane) {
        int a = 0, b = 0;
        firstHeatLane(evenTeams, lane, a, b);
        int ra = 0, rb = 0;
        // 7 teams, heat 3: 1-6, 5-2, 3-4 drop by 2 to 6-4, 3-7, 1-2, and 5 sits out.
        if (n % 2 == 1) {
            ra = a - s;
            rb = b - s;
            while (ra <= 0)
                ra += n;
            while (rb <= 0)
                rb += n;
        } else {
            // Past half the heats, one side that wraps drops by one more, or earlier games would
            // repeat. 6 teams, heat 4: 5-2 becomes 2-4; without the extra step it would be 2-5
            // again.
            const int x = a - s;
            if (x > 0)
                ra = x;
            else if (x == 0)
                ra = (lane == lanes && D == lanes + 1) ? n - 1 : n;
            else
                ra = (lane % 2 == 1 && secondHalf) ? n + x - 1 : n + x;

            // Only lane 1 has opponent n. Past half the heats its starter also comes to n - s, so
            // both entries hold the same number; the list writes 0;0 there.
            if (b == n) {
                rb = n - s;
            } else {
                const int y = b - s;
                if (y > 0)
                    rb = y;
                else if (y == 0)
                    rb = (lane % 2 == 0 && secondHalf) ? n - 1 : n;
                else
                    rb = (lane % 2 == 0 && secondHalf) ? n + y - 1 : n + y;
            }
        }
        put(table, 2 * (lane - 1), ra);
        put(table, 2 * (lane - 1) + 1, rb);
    }
    return true;
}

std::int32_t PairingStarter(const PairingTable& table, int lane)
{
    const int i = 2 * (lane - 1);
    return (lane >= 1 && i < kPairingTableSize) ? table[static_cast<size_t>(i)] : 0;
}

std::int32_t PairingOpponent(const PairingTable& table, int lane)
{
    const int i = 2 * (lane - 1) + 1;
    return (lane >= 1 && i < kPairingTableSize) ? table[static_cast<size_t>(i)] : 0;
}

std::string FormatGameString(int heat, int lane, int starter, int opponent)
{
    // Four ints of at most 11 characters, three semicolons and the terminator need 48 bytes.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d;%d;%d;%d", heat, lane, starter, opponent);
    return buf;
}

void BuildGameListOdd(std::vector<std::string>& games, int teams, int fromHeat, int toHeat)
{
    const int n = teams;
    const int h = n / 2;
    if (h < 1)
        return;
    std::vector<int> starters(static_cast<size_t>(h)), opponents(static_cast<size_t>(h));
    for (int k = 0; k < h; ++k) {
        starters[static_cast<size_t>(k)] = k == 0 ? 1 : (k % 2 == 1 ? n - k - 1 : k + 1);
        opponents[static_cast<size_t>(k)] = k == 0 ? n - 1 : (k % 2 == 1 ? k + 1 : n - k - 1);
    }
    // Stepping starts at heat 1 even when fromHeat is later, since each pairing comes from the one
    // before.
    for (int D = 1; D <= n; ++D) {
        for (int k = 0; k < h; ++k) {
            auto& a = starters[static_cast<size_t>(k)];
            auto& b = opponents[static_cast<size_t>(k)];
            if (D >= fromHeat && D <= toHeat)
                games.push_back(FormatGameString(D, k + 1, a, b));
            a = a - 1 == 0 ? n : a - 1;
            b = b - 1 == 0 ? n : b - 1;
        }
    }
}

void BuildGameListEven(std::vector<std::string>& games, int teams, int fromHeat, int toHeat)
{
    const int n = teams;
    const int h = n / 2;
    if (h < 1)
        return;
    std::vector<int> starters(static_cast<size_t>(h)), opponents(static_cast<size_t>(h));
    for (int k = 0; k < h; ++k) {
        starters[static_cast<size_t>(k)] = k % 2 == 1 ? n - k : k + 1;
        opponents[static_cast<size_t>(k)] = k == 0 ? n : (k % 2 == 0 ? n - k : k + 1);
    }
    auto wrap = [n](int v) { return v <= 0 ? n - 1 : v; };
    for (int D = 1; D <= n; ++D) {
        for (int k = 0; k < h; ++k) {
            auto& a = starters[static_cast<size_t>(k)];
            auto& b = opponents[static_cast<size_t>(k)];
            // With an even count, lane 1 has no game in the second half.
            const bool idle = D > n / 2 && k == 0;
            if (D >= fromHeat && D <= toHeat)
                games.push_back(idle ? FormatGameString(D, 1, 0, 0) : FormatGameString(D, k + 1, a, b));
            if (idle)
                continue;
            // The extra step is taken once, on leaving heat n / 2: starters on odd lanes and
            // opponents on even lanes drop by two, as in ComputeRoundPairing.
            if (D == n / 2) {
                if (k % 2 == 0) {
                    a = wrap(a - 2);
                    b = wrap(b - 1);
                } else {
                    a = wrap(a - 1);
                    b = wrap(b - 2);
                }
            } else {
                a = a - 1 == 0 ? n : a - 1;
                b = b - 1 == 0 ? n : b - 1;
            }
        }
    }
}

void BuildGameList(std::vector<std::string>& games, int teams, int fromHeat, int toHeat)
{
    if (teams % 2 == 0)
        BuildGameListEven(games, teams, fromHeat, toHeat);
    else
        BuildGameListOdd(games, teams, fromHeat, toHeat);
}
