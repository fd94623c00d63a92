#include "results/teamrow.h"

#include <gtest/gtest.h>

#include <vector>

TEST(TeamRowOf, TheLastRowOfAStartNumberIsTheTeam)
{
    plat::ReportList list;
    list.InsertColumn(0, "Rang");
    list.InsertColumn(1, "Startnummer");
    // Start numbers as typed: leading blanks and text after the digits.
    const std::vector<std::string> numbers = {"1", "2", " 3", "02", "4x", "", "3"};
    for (size_t i = 0; i < numbers.size(); ++i) {
        const int row = list.InsertItem(static_cast<int>(i), "");
        list.SetItemText(row, 1, numbers[i]);
    }
    // 0 is the free side of a lane: no row is that team, not even one
    // without a number.
    const std::vector<std::pair<int, std::optional<int>>> cases = {
        {1, 0}, {2, 3}, {3, 6}, {4, 4}, {0, std::nullopt}, {5, std::nullopt}, {-2, std::nullopt},
    };
    for (const auto& [number, row] : cases)
        EXPECT_EQ(standings::TeamRowOf(list, number), row) << number;
    EXPECT_EQ(standings::TeamRowOf(plat::ReportList(), 0), std::nullopt);
}
