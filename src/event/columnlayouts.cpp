/*
 * Supplies the column tables of the result list and turns them into list columns with captions in
 * the chosen language. The finals tables are derived from the team table, so a change there
 * reaches them too. InsertColumns puts a table into a list, while FinalsCaptionKey works backwards
 * from a column's position to its text key, so that captions can be replaced later. Position and
 * key number belong together, which makes the order of the entries part of the contract.
 */
#include "event/columnlayouts.h"

#include "core/inifile.h"
#include "event/columnsorter.h"

#include <algorithm>
#include <cstdio>

namespace layouts {

using plat::Align;

// Entry n carries the key "Spalte<n>", and FinalsPairColumns copies everything from entry 7 on, so
// an entry inserted earlier would shift its result. Column 7 has width 0: it exists and holds data
// but takes no room. The table is built at the first call and the reference stays valid
// afterwards.
const std::vector<ColumnSpec>& TeamColumns()
{
    static const std::vector<ColumnSpec> columns = {
        {"Spalte0", nullptr, 50, Align::Left},    {"Spalte1", nullptr, 80, Align::Center},
        {"Spalte2", nullptr, 250, Align::Left},   {"Spalte3", nullptr, 80, Align::Center},
        {"Spalte4", nullptr, 80, Align::Center},  {"Spalte5", nullptr, 80, Align::Center},
        {"Spalte6", nullptr, 100, Align::Center}, {"Spalte7", nullptr, 0, Align::Center},
        {"Spalte8", nullptr, 100, Align::Center}, {"Spalte9", nullptr, 100, Align::Center},
        {"Spalte10", nullptr, 80, Align::Center},
    };
    return columns;
}

// The lanes at positions 4 to 7 have no key, yet they count as positions: the next key is
// "Spalte8". Captions keyed by index therefore agree with the named ones.
const std::vector<ColumnSpec>& Target1Columns()
{
    static const std::vector<ColumnSpec> columns = {
        {"Spalte0", nullptr, 50, Align::Left},    {"Spalte1", nullptr, 80, Align::Center},
        {"Spalte2", nullptr, 220, Align::Left},   {"Spalte3", nullptr, 90, Align::Center},
        {nullptr, "1", 50, Align::Center},        {nullptr, "2", 50, Align::Center},
        {nullptr, "3", 50, Align::Center},        {nullptr, "4", 50, Align::Center},
        {"Spalte8", nullptr, 120, Align::Center}, {"Spalte9", nullptr, 100, Align::Center},
    };
    return columns;
}

// Lanes stand at positions 4 to 7 for the first heat and 10 to 13 for the second, again counted in
// the key numbers.
const std::vector<ColumnSpec>& Target2Columns()
{
    static const std::vector<ColumnSpec> columns = {
        {"Spalte0", nullptr, 50, Align::Left},     {"Spalte1", nullptr, 80, Align::Center},
        {"Spalte2", nullptr, 220, Align::Left},    {"Spalte3", nullptr, 80, Align::Center},
        {nullptr, "1", 40, Align::Center},         {nullptr, "2", 40, Align::Center},
        {nullptr, "3", 40, Align::Center},         {nullptr, "4", 40, Align::Center},
        {"Spalte8", nullptr, 60, Align::Center},   {"Spalte9", nullptr, 80, Align::Center},
        {nullptr, "1", 40, Align::Center},         {nullptr, "2", 40, Align::Center},
        {nullptr, "3", 40, Align::Center},         {nullptr, "4", 40, Align::Center},
        {"Spalte14", nullptr, 60, Align::Center},  {"Spalte15", nullptr, 120, Align::Center},
        {"Spalte16", nullptr, 100, Align::Center},
    };
    return columns;
}

const std::vector<ColumnSpec>& FinalsGroupColumns()
{
    // Works on a copy, so the team table keeps its own first column.
    static const std::vector<ColumnSpec> columns = [] {
        std::vector<ColumnSpec> team = TeamColumns();
        team[0] = {"Spalte_Finale_um_Platz", nullptr, 100, Align::Left};
        return team;
    }();
    return columns;
}

// Differs from the team table only in the first column's width, 100 instead of 50; the caption key
// remains "Spalte0".
const std::vector<ColumnSpec>& FinalsGroupSetUpColumns()
{
    static const std::vector<ColumnSpec> columns = [] {
        std::vector<ColumnSpec> team = TeamColumns();
        team[0].width = 100;
        return team;
    }();
    return columns;
}

// Returned by value because the table depends on games. It has 9 columns without a game, 10 with
// one and 11 with two; a negative number counts as 0 and more than two as 2.
std::vector<ColumnSpec> FinalsPairColumns(int games)
{
    std::vector<ColumnSpec> columns = {
        {"Spalte_Finale_um_Platz", nullptr, 100, Align::Center},
        {"Spalte1", nullptr, 80, Align::Center},
        {"Spalte2", nullptr, 250, Align::Left},
        {"Spalte3", nullptr, 80, Align::Center},
    };
    if (games > 0)
        columns.push_back({"Spalte_Finale_1_Gang", nullptr, 80, Align::Center});
    if (games > 1)
        columns.push_back({"Spalte_Finale_2_Gang", nullptr, 80, Align::Center});
    columns.push_back({"Spalte_Finale_Gesamtpunkte", nullptr, 100, Align::Center});
    // Quotient, Differenz, Status and Strafpunkte as in the team layout.
    const std::vector<ColumnSpec>& team = TeamColumns();
    columns.insert(columns.end(), team.begin() + 7, team.end());
    return columns;
}

// Columns go behind those already in the list, but the index for keyed captions starts at 0 on
// each call. A spec without a captionKey needs a fixedCaption, since a null one cannot become a
// string.
int InsertColumns(plat::ReportList& list, const std::vector<ColumnSpec>& columns, const CIniTextFile& texts,
                  const char* section, Captions captions)
{
    int index = 0;
    for (const ColumnSpec& c : columns) {
        std::string caption;
        if (captions == Captions::KeyedByIndex)
            caption = texts.GetValue(section, ColumnKey(index), "");
        else
            caption = c.captionKey ? texts.GetValue(section, c.captionKey, "") : c.fixedCaption;
        list.InsertColumn(list.GetColumnCount(), caption, c.align, c.width);
        ++index;
    }
    return index;
}

std::string ColumnKey(int column)
{
    return "Spalte" + std::to_string(column);
}

// For pairs the number of games follows from the column count: 11 columns give 2 games, so column
// 5 is "Spalte_Finale_2_Gang"; 10 columns give 1, and column 5 is "Spalte_Finale_Gesamtpunkte".
// Groups ignore the count. A column outside the table gets the plain "Spalte<column>".
std::string FinalsCaptionKey(int column, int columnCount, bool groups)
{
    // Pairs: the nine fixed columns and one result column per game.
    const std::vector<ColumnSpec> columns =
        groups ? FinalsGroupColumns() : FinalsPairColumns(std::clamp(columnCount - 9, 0, 2));
    if (column >= 0 && column < static_cast<int>(columns.size()))
        return columns[static_cast<size_t>(column)].captionKey;
    return ColumnKey(column);
}

std::string SpecialScheduleCaption(const CIniTextFile& texts, const std::string& scheduleName)
{
    int numbers[4] = {0, 0, 0, 0};
    std::string rest = scheduleName;
    // Cuts one number off the front per round. "8-2-4-1" gives 8, 2 and 4, and the third round
    // also takes the remaining 1. "8-2" gives 8 alone: no dash follows the 2, so the loop ends and
    // the other three stay 0.
    for (int i = 0; i < 3; ++i) {
        const size_t dash = rest.find('-');
        if (dash == std::string::npos)
            break;
        numbers[i] = ReadCellInteger(rest.substr(0, dash));
        rest.erase(0, dash + 1);
        if (i == 2)
            numbers[3] = ReadCellInteger(rest);
    }
    const char* section = "BESONDERER_SPIELPLAN";
    char caption[1024];
    // A caption longer than the buffer is cut at 1023 characters.
    std::snprintf(caption, sizeof caption, "%d %s - %d %s - %d %s - %d %s", numbers[0],
                  texts.GetValue(section, "Mannschaften", "").c_str(), numbers[1],
                  texts.GetValue(section, "Durchgaenge", "").c_str(), numbers[2],
                  texts.GetValue(section, "Bahnen", "").c_str(), numbers[3],
                  texts.GetValue(section, "Pause", "").c_str());
    return caption;
}

} // namespace layouts
