/*
 * Checks how cell text is read as a number and how CColumnSorter reorders a report list in place.
 * The sorting tests fill a small list, sort it by one column and read columns back. The key column
 * shows the resulting order, and the tags set at filling show which row went where.
 */
#include "event/columnsorter.h"

#include <gtest/gtest.h>

namespace {

// The tag is the row's index at filling and the item data is ten times that, so the fourth row
// carries "3" and 30 and rows with equal keys can still be told apart.
void fill(plat::ReportList& list, const std::vector<std::string>& cells)
{
    list.InsertColumn(0, "key");
    list.InsertColumn(1, "tag");
    for (size_t i = 0; i < cells.size(); ++i) {
        const int r = list.InsertItem(list.GetItemCount(), cells[i]);
        list.SetItemText(r, 1, std::to_string(i));
        list.SetItemData(r, static_cast<std::intptr_t>(i * 10));
    }
}

std::vector<std::string> col(const plat::ReportList& list, int c)
{
    std::vector<std::string> out;
    for (int r = 0; r < list.GetItemCount(); ++r)
        out.push_back(list.GetItemText(r, c));
    return out;
}

} // namespace

TEST(CellNumbers, ReadingRules)
{
    struct Case {
        const char* text;
        int integer;
        double real;
    };
    // Reading stops at the first character that does not fit: "1,5" gives 1 both ways, and "2e3"
    // gives 2 as an integer but 2000 as a real. D also marks an exponent, so "2D-1" is 0.2.
    const Case cases[] = {
        {"12abc", 12, 12},  {"1.5", 1, 1.5},     {"", 0, 0},        {"1.250", 1, 1.25},
        {"7:3", 7, 7},      {"  -3", -3, -3},    {"+4", 4, 4},      {"abc", 0, 0},
        {"2e3", 2, 2000},   {"2D-1", 2, 0.2},    {"1e", 1, 1},      {"-", 0, 0},
        {".5", 0, 0.5},     {"1,5", 1, 1},       {" 11", 11, 11},   {"02", 2, 2},
        {"-11000", -11000, -11000}, {"1.923", 1, 1.923},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadCellInteger(c.text), c.integer) << c.text;
        EXPECT_DOUBLE_EQ(ReadCellReal(c.text), c.real) << c.text;
    }
}

TEST(ColumnSorter, TextModeOrders)
{
    {
        plat::ReportList list;
        fill(list, {"10", "9.5", "", "abc", "-3"});
        CColumnSorter(list, 0, false).SortDescending();
        // Empty and "abc" both count as 0 and so tie, keeping the order they came in; the next
        // block has them the other way round.
        EXPECT_EQ(col(list, 0), (std::vector<std::string>{"10", "9.5", "", "abc", "-3"}));
    }
    {
        plat::ReportList list;
        fill(list, {"-3", "abc", "", "9.5", "10"});
        CColumnSorter(list, 0, false).SortDescending();
        EXPECT_EQ(col(list, 0), (std::vector<std::string>{"10", "9.5", "abc", "", "-3"}));
    }
    {
        plat::ReportList list;
        fill(list, {"2", " 11", "02"});
        CColumnSorter(list, 0, false).SortAscending();
        EXPECT_EQ(col(list, 0), (std::vector<std::string>{"2", "02", " 11"}));
    }
    {
        plat::ReportList list;
        fill(list, {"Bauer", "adler", "Zoll", "10", "9", "\xE4rger"});
        CColumnSorter(list, 0, false).Sort(true);
        // Sort compares text byte by byte, unlike SortDescending: "10" comes before "9", capitals
        // before small letters, and byte E4 last.
        EXPECT_EQ(col(list, 0), (std::vector<std::string>{"10", "9", "Bauer", "Zoll", "adler", "\xE4rger"}));
        CColumnSorter(list, 0, false).Sort(false);
        EXPECT_EQ(col(list, 0), (std::vector<std::string>{"\xE4rger", "adler", "Zoll", "Bauer", "9", "10"}));
    }
}

TEST(ColumnSorter, IntegerModeAndItemData)
{
    plat::ReportList list;
    fill(list, {"3", "1x", "3", "-2"});
    CColumnSorter(list, 0, true).Sort(true);
    EXPECT_EQ(col(list, 0), (std::vector<std::string>{"-2", "1x", "3", "3"}));
    EXPECT_EQ(col(list, 1), (std::vector<std::string>{"3", "1", "0", "2"}));
    for (int r = 0; r < list.GetItemCount(); ++r)
        EXPECT_EQ(list.GetItemData(r), std::stoi(list.GetItemText(r, 1)) * 10);
    CColumnSorter(list, 0, true).Sort(false);
    // The tied 3s keep tags 0 and 2 in that order, so descending is not the ascending result
    // reversed.
    EXPECT_EQ(col(list, 1), (std::vector<std::string>{"0", "2", "1", "3"}));

    plat::ReportList empty;
    CColumnSorter(empty, 0, false).SortDescending();
    CColumnSorter(list, 9, false).SortDescending(); // no such column: nothing happens
    EXPECT_EQ(col(list, 1), (std::vector<std::string>{"0", "2", "1", "3"}));
}
