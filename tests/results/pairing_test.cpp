/*
 * Checks the table that assigns teams to lanes in each heat, and the game lists built from the
 * same pairing. One helper renders a computed table as text so worked examples compare as strings,
 * and another wraps the list builder. The broad test builds both forms for 2 to 40 teams and holds
 * them against each other. The rest cover clipped ranges, repeated calls and counts the table has
 * no room for.
 */
#include "results/pairing.h"

#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace {

// "a-b" per lane, "(x,x)" for a lane without a game, and the sitter for odd counts.
std::string heat(int teams, int d)
{
    PairingTable t{};
    // No team has the number -7, so an entry the pairing leaves unwritten shows up in the text
    // instead of passing for a team.
    t.fill(-7);
    EXPECT_TRUE(ComputeRoundPairing(t, teams, d));
    std::ostringstream out;
    for (int lane = 1; lane <= teams / 2; ++lane) {
        const int a = PairingStarter(t, lane), b = PairingOpponent(t, lane);
        if (lane > 1)
            out << ' ';
        if (a == b)
            out << '(' << a << ',' << b << ')';
        else
            out << a << '-' << b;
    }
    // An odd count leaves one team over, and its number stands at index teams - 1: for 5 teams
    // that is entry 4.
    if (teams % 2 == 1)
        out << " out " << t[static_cast<size_t>(teams - 1)];
    return out.str();
}

std::vector<std::string> games(int teams, int from, int to)
{
    std::vector<std::string> list;
    BuildGameList(list, teams, from, to);
    return list;
}

} // namespace

TEST(Pairing, WorkedExamples)
{
    // From one heat to the next each number drops by one and 1 wraps to 5, so 1-4 becomes 5-3 and
    // the sitter goes from 5 to 4.
    const std::vector<std::string> five = {"1-4 3-2 out 5", "5-3 2-1 out 4", "4-2 1-5 out 3",
                                           "3-1 5-4 out 2", "2-5 4-3 out 1"};
    // Heats 1 to 3 use all three lanes. In heats 4 to 6 lane 1 has no game and two teams are idle,
    // in heat 4 teams 3 and 6.
    const std::vector<std::string> six = {"1-6 5-2 3-4", "6-5 4-1 2-3", "5-4 3-6 1-2",
                                          "(3,3) 2-4 5-1", "(2,2) 1-3 4-6", "(1,1) 6-2 3-5"};
    for (int d = 1; d <= 5; ++d)
        EXPECT_EQ(heat(5, d), five[static_cast<size_t>(d - 1)]) << "heat " << d;
    for (int d = 1; d <= 6; ++d)
        EXPECT_EQ(heat(6, d), six[static_cast<size_t>(d - 1)]) << "heat " << d;

    EXPECT_EQ(heat(2, 1), "1-2");
    EXPECT_EQ(heat(2, 2), "(1,1)");
    EXPECT_EQ(heat(3, 1), "1-2 out 3");
    EXPECT_EQ(heat(3, 2), "3-1 out 2");
    EXPECT_EQ(heat(3, 3), "2-3 out 1");
    EXPECT_EQ(heat(4, 3), "(2,2) 1-3");
    EXPECT_EQ(heat(4, 4), "(1,1) 4-2");
    EXPECT_EQ(heat(8, 1), "1-8 7-2 3-6 5-4");
    EXPECT_EQ(heat(9, 1), "1-8 7-2 3-6 5-4 out 9");
}

TEST(Pairing, FirstHeatOperationLeavesTheSitterEntry)
{
    PairingTable t{};
    t.fill(-7);
    ASSERT_TRUE(ComputeFirstRoundLanes(t, 5));
    // The full pairing would put the sitter 5 here; this operation fills the lanes only.
    EXPECT_EQ(t[4], -7);
    EXPECT_EQ(PairingStarter(t, 1), 1);
    EXPECT_EQ(PairingOpponent(t, 2), 2);

    // Fewer than 2 teams write nothing at all.
    t.fill(-7);
    // Too few teams is no error: the result is true although the table stays as it was.
    ASSERT_TRUE(ComputeFirstRoundLanes(t, 1));
    ASSERT_TRUE(ComputeRoundPairing(t, 0, 1));
    for (auto v : t)
        EXPECT_EQ(v, -7);
}

TEST(Pairing, EveryPairMeetsOnceAndTheGameListsAgree)
{
    for (int n = 2; n <= 40; ++n) {
        std::set<std::pair<int, int>> met;
        std::vector<std::string> expected;
        // One slot more than there are teams, so the team number is the index and slot 0 stays
        // unused.
        std::vector<int> sits(static_cast<size_t>(n + 1), 0);
        for (int d = 1; d <= n; ++d) {
            PairingTable t{};
            ASSERT_TRUE(ComputeRoundPairing(t, n, d));
            std::set<int> playing;
            for (int lane = 1; lane <= n / 2; ++lane) {
                const int a = PairingStarter(t, lane), b = PairingOpponent(t, lane);
                if (a == b) {
                    ASSERT_EQ(lane, 1);
                    // The game list keeps a lane without a game as a line with two zeros, such as
                    // 4;1;0;0 for 6 teams.
                    expected.push_back(FormatGameString(d, lane, 0, 0));
                    continue;
                }
                expected.push_back(FormatGameString(d, lane, a, b));
                ASSERT_TRUE(a >= 1 && a <= n && b >= 1 && b <= n) << n << " heat " << d;
                ASSERT_TRUE(playing.insert(a).second && playing.insert(b).second) << n << " heat " << d;
                // The smaller number goes first, so 2-5 and 5-2 count as the same meeting.
                ASSERT_TRUE(met.insert({std::min(a, b), std::max(a, b)}).second)
                    << n << ": " << a << "-" << b << " again in heat " << d;
            }
            for (int team = 1; team <= n; ++team)
                if (!playing.count(team))
                    ++sits[static_cast<size_t>(team)];
        }
        // Repeats were ruled out above, so this count means that no pair is missing: 6 teams give
        // 15 games.
        EXPECT_EQ(met.size(), static_cast<size_t>(n * (n - 1) / 2)) << n;
        for (int team = 1; team <= n; ++team)
            EXPECT_EQ(sits[static_cast<size_t>(team)], 1) << n << " team " << team;
        EXPECT_EQ(games(n, 1, n), expected) << n;
    }
}

TEST(GameList, ExamplesAndRanges)
{
    EXPECT_EQ(games(6, 1, 6),
              (std::vector<std::string>{"1;1;1;6", "1;2;5;2", "1;3;3;4", "2;1;6;5", "2;2;4;1", "2;3;2;3",
                                        "3;1;5;4", "3;2;3;6", "3;3;1;2", "4;1;0;0", "4;2;2;4", "4;3;5;1",
                                        "5;1;0;0", "5;2;1;3", "5;3;4;6", "6;1;0;0", "6;2;6;2", "6;3;3;5"}));
    EXPECT_EQ(games(5, 2, 3), (std::vector<std::string>{"2;1;5;3", "2;2;2;1", "3;1;4;2", "3;2;1;5"}));
    EXPECT_EQ(games(2, 1, 2), (std::vector<std::string>{"1;1;1;2", "2;1;0;0"}));
    EXPECT_TRUE(games(6, 4, 3).empty());
    EXPECT_TRUE(games(6, 1, 0).empty());
    EXPECT_TRUE(games(1, 1, 1).empty());
    // Heats outside 1 to the team count are clipped, so -3 to 99 means 1 to 4 here.
    EXPECT_EQ(games(4, -3, 99), games(4, 1, 4));

    std::vector<std::string> twice;
    BuildGameList(twice, 3, 1, 3);
    BuildGameList(twice, 3, 1, 3);
    // The builder appends: 3 teams have one game in each of 3 heats, and the second call adds its
    // 3 lines to the first 3.
    EXPECT_EQ(twice.size(), 6u);
}

TEST(Pairing, CountsTheTableCannotHoldWriteNothing)
{
    PairingTable t{};
    t.fill(-7);
    EXPECT_TRUE(ComputeRoundPairing(t, 255, 255));
    // 255 teams still fit, and the last heat sits out team 1, as heat 5 does for 5 teams.
    EXPECT_EQ(t[254], 1);
    t.fill(-7);
    EXPECT_FALSE(ComputeRoundPairing(t, 256, 1));
    EXPECT_FALSE(ComputeFirstRoundLanes(t, 300));
    for (auto v : t)
        EXPECT_EQ(v, -7);
    // The table holds -7 throughout at this point, so the 0 shows that a lane beyond its end is
    // answered without reading an entry.
    EXPECT_EQ(PairingStarter(t, 200), 0);
}
