#include "entry/bahnkartenlogic.h"
#include "event/viewdata.h"

#include <gtest/gtest.h>

namespace {

using L = CBahnkartenLogic;

class CellRulesTest : public ::testing::Test {
protected:
    void type(int cell, const std::string& text) { logic.OnCellUpdate(cell, text); }
    const std::string& at(int cell) const { return logic.Cell(cell); }

    CGleitorViewData view;
    CBahnkartenLogic logic{view};
    const int plusSum = L::SumCell(0, 0);
    const int minusSum = L::SumCell(0, 1);
    const int penaltySum = L::SumCell(0, 2);
};

TEST_F(CellRulesTest, AnEndCellKeepsItsRowSumAndNetValueUpToDate)
{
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
    EXPECT_EQ(at(L::kStarterNet), "-7");

    // The opponent's cells write the opponent's sums.
    type(L::EndCell(1, 0, 6), "4");
    EXPECT_EQ(at(L::SumCell(1, 0)), "4");
    EXPECT_EQ(at(L::kOpponentNet), "4");
}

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
    EXPECT_EQ(at(plusSum), "2");
    EXPECT_EQ(at(L::kStarterNet), "2");
}

TEST_F(CellRulesTest, DeletingACharacterRecomputesNothing)
{
    type(L::EndCell(0, 0, 1), "3");
    type(L::EndCell(0, 0, 1), "");
    EXPECT_EQ(at(plusSum), "3");
    EXPECT_EQ(at(L::kStarterNet), "3");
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
    EXPECT_EQ(at(L::kOpponentNet), "-54");
}

TEST_F(CellRulesTest, TypedSums)
{
    struct Case {
        int cell;
        std::string typed;
        std::string kept;
    };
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
    EXPECT_EQ(at(L::kStarterNet), "12");
    // A computed net value is not checked by the net cell's rule.
    type(plusSum, "50");
    type(minusSum, "-10");
    type(penaltySum, "0");
    EXPECT_EQ(at(L::kStarterNet), "60");
}

TEST_F(CellRulesTest, TypedNetValuesStayWithinFiftyFourTogether)
{
    type(L::kStarterNet, "55");
    EXPECT_EQ(at(L::kStarterNet), "");
    type(L::kStarterNet, "-3");
    EXPECT_EQ(at(L::kStarterNet), "-3");
    type(L::kStarterNet, "-");
    EXPECT_EQ(at(L::kStarterNet), "-");
    type(L::kStarterNet, "+5");
    EXPECT_EQ(at(L::kStarterNet), "");

    type(L::kOpponentNet, "30");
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
    type(L::kStarterNet, "0");
    type(L::kOpponentNet, "6");
    logic.ClearScoreCells();
    for (int cell = 1; cell < L::kCellCount; ++cell) {
        if (cell == L::kStarterNet || cell == L::kOpponentNet || L::KindOf(cell) == L::CellKind::None)
            continue;
        EXPECT_EQ(at(cell), "") << cell;
    }
    EXPECT_EQ(at(L::kStarterNet), "0");
    EXPECT_EQ(at(L::kOpponentNet), "6");

    logic.m_bNetPreset = false;
    logic.ClearScoreCells();
    EXPECT_EQ(at(L::kStarterNet), "");
    EXPECT_EQ(at(L::kOpponentNet), "");
}

} // namespace
