/*
 * Plays a round robin of five teams through the lane-card logic and checks the standings against a
 * separately kept tally. Each heat opens a fresh logic, types ends worked out by formula on two
 * lanes and presses OK, so the next heat number depends on what the previous heat stored. The same
 * typed values feed the expected sums, which are compared with the list after the last heat.
 */
#include "lanecard_fixture.h"

#include "platform/numbertext.h"

#include <cmath>
#include <map>
#include <set>

using namespace lanecardtest;
using L = CBahnkartenLogic;

namespace {

class LaneCardEndToEndTest : public LaneCardTest {};

struct Tally {
    int points = 0, lost = 0, plus = 0, minus = 0, games = 0;
};

// The ends typed for one team of one game: plus ends 0..4, one penalty end.
std::vector<int> plusEnds(int own, int other, int heat)
{
    std::vector<int> ends;
    // For teams 1 and 2 in heat 1 the sum is 5 + 2e, which gives 2, 4, 1, 3, 0, 2, twelve in all.
    // In heat 4 the step is 5, so all six ends are equal.
    for (int e = 1; e <= 6; ++e)
        ends.push_back((own * 3 + other + e * (heat + 1)) % 5);
    return ends;
}

// Symmetric in the two teams, so both sides of a game lose the same 0 to 2 points: the totals
// drop, but the winner stays the same.
int penaltyEnd(int own, int other)
{
    return (own + other) % 3;
}

TEST_F(LaneCardEndToEndTest, AFiveTeamEventKeyedHeatByHeatGivesTheStandingsComputedByHand)
{
    makeTeamList(5);
    std::map<int, Tally> expected;
    std::set<std::pair<int, int>> pairs;

    for (int heat = 1; heat <= 5; ++heat) {
        auto logic = open();
        ASSERT_EQ(logic->m_end, L::End::None);
        ASSERT_EQ(logic->m_nDurchgang, heat);
        for (int lane = 1; lane <= 2; ++lane) {
            const int a = logic->m_nStartNrAnspieler, b = logic->m_nStartNrGegner;
            ASSERT_TRUE(a >= 1 && a <= 5 && b >= 1 && b <= 5 && a != b) << heat << "/" << lane;
            // The smaller number goes first, so 2-5 and 5-2 are one pairing and a repeat fails the
            // insert.
            EXPECT_TRUE(pairs.insert({std::min(a, b), std::max(a, b)}).second) << a << "-" << b;

            int net[2] = {0, 0};
            const int teams[2] = {a, b};
            for (int side = 0; side < 2; ++side) {
                const auto ends = plusEnds(teams[side], teams[1 - side], heat);
                for (int e = 1; e <= 6; ++e) {
                    logic->OnCellUpdate(L::EndCell(side, 0, e), std::to_string(ends[static_cast<size_t>(e - 1)]));
                    net[side] += ends[static_cast<size_t>(e - 1)];
                }
                const int penalty = penaltyEnd(teams[side], teams[1 - side]);
                logic->OnCellUpdate(L::EndCell(side, 2, 4), std::to_string(penalty));
                net[side] -= penalty;
            }
            ASSERT_EQ(logic->Cell(L::kStarterNet), std::to_string(net[0]));
            ASSERT_EQ(logic->Cell(L::kOpponentNet), std::to_string(net[1]));

            for (int side = 0; side < 2; ++side) {
                Tally& t = expected[teams[side]];
                const int own = net[side], opp = net[1 - side];
                t.points += own > opp ? 2 : own == opp ? 1 : 0;
                t.lost += own < opp ? 2 : own == opp ? 1 : 0;
                t.plus += own;
                t.minus += opp;
                ++t.games;
            }
            if (lane < 2)
                logic->OnWeiter();
        }
        logic->OnButtonOk();
        ASSERT_EQ(logic->m_end, L::End::Accepted) << heat;
    }

    EXPECT_EQ(pairs.size(), 10u); // every team met every other once
    for (const auto& [team, t] : expected) {
        // Two lanes seat four of the five teams, so five heats offer 20 places, four for each
        // team.
        EXPECT_EQ(t.games, 4) << team;
        // Without minus points there is nothing to divide by: 100 if the team scored, 0 if not.
        // Otherwise 40 : 30, say, becomes 1.333.
        const double q = t.minus == 0 ? (t.plus == 0 ? 0.0 : 100.0) : static_cast<double>(t.plus) / t.minus;
        const std::string quotient = plat::formatFixed(std::round(q * 1000) / 1000, 3);
        const std::string want = std::to_string(t.points) + ", " + std::to_string(t.lost) + ", " +
                                 std::to_string(t.plus) + " : " + std::to_string(t.minus) + ", " + quotient +
                                 ", " + std::to_string(t.plus - t.minus);
        EXPECT_EQ(standingsOf(team), want) << team;
    }
    // Ranked: places 1..5, points never rising down the list.
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(cell(r, 0), std::to_string(r + 1));
        if (r > 0) {
            EXPECT_LE(std::stoi(cell(r, 4)), std::stoi(cell(r - 1, 4)));
        }
    }

    // Every heat holds cards now: opening again offers the last heat only.
    ui().reset();
    ui().answers = {plat::IDCANCEL};
    auto last = open();
    EXPECT_EQ(last->m_end, L::End::Cancelled);
}

} // namespace
