/*
 * Types text into the cells of a lane card through CBahnkartenLogic alone, with no dialog, and
 * reads the cells back to see what was kept and what was worked out. Input enters by OnCellUpdate;
 * an end cell feeds the sum of its row, and the three sums of a side feed its net value as plus
 * minus minus minus penalty. A value typed over a sum or net value stands until something below it
 * changes. Table tests build a new view and logic for each case, so nothing typed in one case
 * reaches the next.
 */
#include "entry/bahnkartenlogic.h"
#include "event/viewdata.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

namespace {

using L = CBahnkartenLogic;

class CellRulesTest : public ::testing::Test {
protected:
    void type(int cell, const std::string& text) { logic.OnCellUpdate(cell, text); }
    const std::string& at(int cell) const { return logic.Cell(cell); }

    // Has to stay above logic, which is constructed from it: members are initialised in the order
    // they are declared.
    CGleitorViewData view;
    CBahnkartenLogic logic{view};
    // SumCell takes the side (0 starter, 1 opponent) and the row (0 plus, 1 minus, 2 penalty).
    const int plusSum = L::SumCell(0, 0);
    const int minusSum = L::SumCell(0, 1);
    const int penaltySum = L::SumCell(0, 2);
};

TEST_F(CellRulesTest, AnEndCellKeepsItsRowSumAndNetValueUpToDate)
{
    // EndCell takes side, row and end; sides and rows count from 0, ends from 1 to 6.
    type(L::EndCell(0, 0, 1), "3");
    EXPECT_EQ(at(plusSum), "3");
    EXPECT_EQ(at(L::kStarterNet), "3");
    // The other rows' sums stay empty; the opponent's side is untouched.
    EXPECT_EQ(at(minusSum), "");
    EXPECT_EQ(at(penaltySum), "");
    EXPECT_EQ(at(L::kOpponentNet), "");

    type(L::EndCell(0, 1, 2), "1");
    type(L::EndCell(0, 2, 3), "9"); // a penalty end takes any digit
    EXPECT_EQ(at(penaltySum), "9");
    // 3 plus, 1 minus and 9 penalty: 3 - 1 - 9 = -7, so a net value may go below zero.
    EXPECT_EQ(at(L::kStarterNet), "-7");

    // The opponent's cells write the opponent's sums.
    type(L::EndCell(1, 0, 6), "4");
    EXPECT_EQ(at(L::SumCell(1, 0)), "4");
    EXPECT_EQ(at(L::kOpponentNet), "4");
}

// A refused entry empties its cell yet leaves a row sum of "0", unlike a deleted one, whose row
// sum goes empty. Plus and minus ends take 4 but not 5 or 9, while a penalty end takes 9. A single
// letter or "-" is kept and counts 0; two characters are refused in each row tried.
TEST_F(CellRulesTest, EndCellInputs)
{
    struct Case {
        int row;
        std::string typed;
        std::string kept;
        std::string sum;
    };
    const Case cases[] = {
        {0, "4", "4", "4"}, {0, "5", "", "0"},  {1, "9", "", "0"}, {0, "a", "a", "0"},
        {0, "-", "-", "0"}, {0, "34", "", "0"}, {2, "9", "9", "9"}, {2, "x", "x", "0"},
        {2, "12", "", "0"},
    };
    for (const Case& c : cases) {
        CGleitorViewData v;
        CBahnkartenLogic fresh(v);
        const int cell = L::EndCell(0, c.row, 1);
        fresh.OnCellUpdate(cell, c.typed);
        EXPECT_EQ(fresh.Cell(cell), c.kept) << c.typed;
        EXPECT_EQ(fresh.Cell(L::SumCell(0, c.row)), c.sum) << c.typed;
    }
}

TEST_F(CellRulesTest, ASecondCharacterEmptiesTheCellAndTheSumsFollow)
{
    type(L::EndCell(0, 0, 1), "2");
    type(L::EndCell(0, 0, 2), "3");
    type(L::EndCell(0, 0, 2), "31");
    EXPECT_EQ(at(L::EndCell(0, 0, 2)), "");
    // The end that still holds 2 is counted again by itself; the 3 that stood in the emptied cell
    // must not linger in the sum.
    EXPECT_EQ(at(plusSum), "2");
    EXPECT_EQ(at(L::kStarterNet), "2");
}

TEST_F(CellRulesTest, WhatTheUserDeletesCountsNothing)
{
    // Ends, sums and net values typed and deleted again. After every step
    // each row sum is what its ends show (none for a row without any) and
    // each net value what its side's sums show (none for a side without
    // any), but where the user typed that sum or net value since; a net
    // value the user deleted stays empty. Clearing the card afterwards
    // leaves no sum or net value.
    struct Step {
        // Serves both as an input and as an expected cell with its text.
        int cell;
        std::string text;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<Step> shown; // cells as they end
    };
    const int sNet = L::kStarterNet, oNet = L::kOpponentNet;
    auto end = [](int side, int row, int e) { return L::EndCell(side, row, e); };
    // In "an end deleted under a typed sum" the typed 10 does not survive: deleting the end works
    // the row out anew, and with no end left the sum is empty. In "a typed sum deleted" the net
    // value goes from 20 - 5 = 15 back to 20.
    const Case cases[] = {
        {"a 3 typed into the wrong row and deleted",
         {{end(0, 0, 1), "4"}, {end(0, 1, 1), "3"}, {end(0, 1, 1), ""}, {end(0, 0, 2), "1"}, {end(1, 0, 1), "4"},
          {end(1, 0, 2), "2"}},
         {{L::SumCell(0, 0), "5"}, {L::SumCell(0, 1), ""}, {sNet, "5"}, {oNet, "6"}}},
        {"one of two ends deleted", {{end(0, 0, 1), "3"}, {end(0, 0, 2), "4"}, {end(0, 0, 1), ""}},
         {{L::SumCell(0, 0), "4"}, {sNet, "4"}}},
        {"an end deleted and typed anew", {{end(0, 0, 1), "3"}, {end(0, 0, 1), ""}, {end(0, 0, 1), "2"}},
         {{L::SumCell(0, 0), "2"}, {sNet, "2"}}},
        {"a typed 0 deleted", {{end(0, 0, 1), "3"}, {end(0, 1, 1), "0"}, {end(0, 1, 1), ""}},
         {{L::SumCell(0, 1), ""}, {sNet, "3"}}},
        {"a penalty end deleted", {{end(0, 0, 1), "3"}, {end(0, 2, 4), "9"}, {end(0, 2, 4), ""}},
         {{L::SumCell(0, 2), ""}, {sNet, "3"}}},
        {"the opponent's minus end deleted",
         {{end(0, 0, 1), "2"}, {end(1, 0, 1), "4"}, {end(1, 1, 6), "1"}, {end(1, 1, 6), ""}},
         {{L::SumCell(1, 1), ""}, {oNet, "4"}, {sNet, "2"}}},
        {"the only value of a side deleted", {{end(1, 0, 3), "2"}, {end(1, 0, 3), ""}},
         {{L::SumCell(1, 0), ""}, {oNet, ""}}},
        {"a typed sum deleted", {{L::SumCell(0, 0), "20"}, {L::SumCell(0, 1), "5"}, {L::SumCell(0, 1), ""}},
         {{L::SumCell(0, 0), "20"}, {sNet, "20"}}},
        {"the last typed sum deleted", {{L::SumCell(0, 2), "7"}, {L::SumCell(0, 2), ""}}, {{sNet, ""}}},
        {"an end deleted under a typed sum", {{end(0, 0, 1), "3"}, {L::SumCell(0, 0), "10"}, {end(0, 0, 1), ""}},
         {{L::SumCell(0, 0), ""}, {sNet, ""}}},
        {"a net value deleted stays empty", {{end(0, 0, 1), "3"}, {sNet, ""}}, {{sNet, ""}, {L::SumCell(0, 0), "3"}}},
        {"a net value deleted and typed anew", {{sNet, "7"}, {sNet, ""}, {sNet, "5"}}, {{sNet, "5"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGleitorViewData v;
        CBahnkartenLogic card(v);
        // Rows whose sum, and sides whose net value, were typed since their
        // ends (and sums) last changed.
        std::set<int> typedSums, typedNets;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            card.OnCellUpdate(step.cell, step.text);
            // The opponent's cells are numbered from their side base upwards, after all of the
            // starter's.
            const int side = step.cell >= L::SideBase(L::kOpponentNet) ? 1 : 0;
            switch (L::KindOf(step.cell)) {
            case L::CellKind::ScoreEnd:
            case L::CellKind::PenaltyEnd:
                // Six ends to a row, counted from the side's base: offsets 0 to 5 are row 0, 6 to
                // 11 row 1 and 12 to 17 row 2.
                typedSums.erase(L::SumCell(side, (step.cell - L::SideBase(step.cell)) / 6));
                typedNets.erase(side);
                break;
            case L::CellKind::RowSum:
            case L::CellKind::PenaltySum:
                typedSums.insert(step.cell);
                // A typed sum replaces only its own row's sum, but the net value is worked out
                // from it, so an earlier typed net value no longer holds.
                typedNets.erase(side);
                break;
            default:
                // Only net cells get here, as the steps type into no other kind.
                typedNets.insert(side);
                break;
            }
            // Both sides are checked after every step, so a change that spills over to the other
            // side shows as well.
            for (int s = 0; s < 2; ++s) {
                for (int row = 0; row < 3; ++row) {
                    if (typedSums.count(L::SumCell(s, row)))
                        continue;
                    int sum = 0;
                    // Tells a row without any end, whose sum must be empty, from a row whose ends
                    // add up to 0, whose sum must be "0".
                    bool any = false;
                    for (int e = 1; e <= 6; ++e) {
                        const std::string& text = card.Cell(L::EndCell(s, row, e));
                        sum += text.empty() ? 0 : std::atoi(text.c_str());
                        any = any || !text.empty();
                    }
                    EXPECT_EQ(card.Cell(L::SumCell(s, row)), any ? std::to_string(sum) : "")
                        << "step " << i << ", side " << s << ", row " << row;
                }
                if (typedNets.count(s))
                    continue;
                // Read from the sums shown, not from the ends, so that typed sums count too. An
                // empty sum counts 0 here, as atoi gives 0 for empty text.
                const std::string& plus = card.Cell(L::SumCell(s, 0));
                const std::string& minus = card.Cell(L::SumCell(s, 1));
                const std::string& penalty = card.Cell(L::SumCell(s, 2));
                const bool none = plus.empty() && minus.empty() && penalty.empty();
                const int net = std::atoi(plus.c_str()) - std::atoi(minus.c_str()) - std::atoi(penalty.c_str());
                EXPECT_EQ(card.Cell(s ? oNet : sNet), none ? "" : std::to_string(net)) << "step " << i << ", side " << s;
            }
        }
        // Fixed texts, which also cover the typed sums and net values that the loop above passes
        // over.
        for (const Step& shown : c.shown)
            EXPECT_EQ(card.Cell(shown.cell), shown.text) << "cell " << shown.cell;
        card.ClearScoreCells();
        for (int cell = 1; cell < L::kCellCount; ++cell)
            EXPECT_EQ(card.Cell(cell), "") << "cleared, cell " << cell;
    }
}

TEST_F(CellRulesTest, FullRowsSumUp)
{
    for (int end = 1; end <= 6; ++end) {
        type(L::EndCell(0, 0, end), "4");
        type(L::EndCell(1, 2, end), "9");
    }
    EXPECT_EQ(at(plusSum), "24");
    EXPECT_EQ(at(L::kStarterNet), "24");
    EXPECT_EQ(at(L::SumCell(1, 2)), "54");
    // Penalties alone make a net value: the empty plus and minus sums count 0, so 6 x 9 = 54 gives
    // -54.
    EXPECT_EQ(at(L::kOpponentNet), "-54");
}

TEST_F(CellRulesTest, TypedSums)
{
    struct Case {
        int cell;
        std::string typed;
        std::string kept;
    };
    // A plus sum may be 54, what six ends of 9 would give, but not 55; a penalty sum takes 60. A
    // minus sign is accepted and a plus sign is not, and a letter empties the whole cell.
    const Case cases[] = {
        {L::SumCell(0, 0), "55", ""}, {L::SumCell(0, 0), "54", "54"}, {L::SumCell(0, 1), "-3", "-3"},
        {L::SumCell(0, 2), "60", "60"}, {L::SumCell(0, 0), "3a", ""}, {L::SumCell(0, 2), "3a", ""},
        {L::SumCell(1, 1), "+3", ""},
    };
    for (const Case& c : cases) {
        CGleitorViewData v;
        CBahnkartenLogic fresh(v);
        fresh.OnCellUpdate(c.cell, c.typed);
        EXPECT_EQ(fresh.Cell(c.cell), c.kept) << c.typed;
    }

    // A typed sum gives the side's net value at once.
    type(plusSum, "20");
    type(minusSum, "5");
    type(penaltySum, "3");
    // 20 - 5 - 3 = 12.
    EXPECT_EQ(at(L::kStarterNet), "12");
    // A computed net value is not checked by the net cell's rule.
    type(plusSum, "50");
    type(minusSum, "-10");
    type(penaltySum, "0");
    // 50 - (-10) - 0 = 60, more than could be typed into the net cell itself.
    EXPECT_EQ(at(L::kStarterNet), "60");
}

TEST_F(CellRulesTest, TypedNetValuesStayWithinFiftyFourTogether)
{
    type(L::kStarterNet, "55");
    EXPECT_EQ(at(L::kStarterNet), "");
    type(L::kStarterNet, "-3");
    EXPECT_EQ(at(L::kStarterNet), "-3");
    // A lone minus is kept, being the start of a negative number.
    type(L::kStarterNet, "-");
    EXPECT_EQ(at(L::kStarterNet), "-");
    type(L::kStarterNet, "+5");
    EXPECT_EQ(at(L::kStarterNet), "");

    type(L::kOpponentNet, "30");
    // 30 + 30 = 60 is over 54, so the cell typed last is emptied and the other side keeps its
    // value. The 24 below just fits: 30 + 24 = 54.
    type(L::kStarterNet, "30");
    EXPECT_EQ(at(L::kStarterNet), "");
    EXPECT_EQ(at(L::kOpponentNet), "30");
    type(L::kStarterNet, "24");
    EXPECT_EQ(at(L::kStarterNet), "24");
}

TEST_F(CellRulesTest, ClearingKeepsPresetNetValuesOnly)
{
    type(L::EndCell(0, 0, 1), "3");
    type(L::EndCell(1, 1, 1), "2");
    logic.m_bNetPreset = true;
    // The ends above gave net values of 3 and -2. Typing 0 and 6 over them makes it show if
    // clearing worked the net values out again instead of leaving them.
    type(L::kStarterNet, "0");
    type(L::kOpponentNet, "6");
    logic.ClearScoreCells();
    for (int cell = 1; cell < L::kCellCount; ++cell) {
        // Numbers of kind None within the range are not cells this test has a rule for.
        if (cell == L::kStarterNet || cell == L::kOpponentNet || L::KindOf(cell) == L::CellKind::None)
            continue;
        EXPECT_EQ(at(cell), "") << cell;
    }
    EXPECT_EQ(at(L::kStarterNet), "0");
    EXPECT_EQ(at(L::kOpponentNet), "6");

    // The same values go once the flag is off, so the flag alone kept them.
    logic.m_bNetPreset = false;
    logic.ClearScoreCells();
    EXPECT_EQ(at(L::kStarterNet), "");
    EXPECT_EQ(at(L::kOpponentNet), "");
}

} // namespace
