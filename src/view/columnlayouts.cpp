/*
 * Holds the column tables of the team and target events and turns column numbers into the language
 * keys of their captions. InsertColumns appends a table to a list; later relabelling goes by
 * index, through ColumnKey or, for the finals, FinalsCaptionKey. An entry's position in its table
 * is therefore the column index that cells are written by, and the table's size serves to
 * recognise the layout in a list.
 */
#include "view/columnlayouts.h"

#include "controls/columnsorter.h"
#include "core/inifile.h"

#include <cstdio>

namespace layouts {

using plat::Align;

const std::vector<ColumnSpec>& TeamColumns()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Column 7 has width 0 but still takes an index, which the columns after it depend on.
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

const std::vector<ColumnSpec>& Target2Columns()
{
    // The fixed captions 1 to 4 come twice, at columns 4 to 7 and 10 to 13, which makes 17 columns
    // in all.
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

void InsertColumns(plat::ReportList& list, const std::vector<ColumnSpec>& columns, const CIniTextFile& texts,
                   const char* section)
{
    for (const ColumnSpec& c : columns) {
        // Each entry needs a key or a fixed caption; with both null the string would be built from
        // a null pointer.
        const std::string caption = c.captionKey ? texts.GetValue(section, c.captionKey, "") : c.fixedCaption;
        // Inserting at the current count appends, so indices match the table only when the list
        // had no columns before.
        list.InsertColumn(list.GetColumnCount(), caption, c.align, c.width);
    }
}

std::string ColumnKey(int column)
{
    return "Spalte" + std::to_string(column);
}

std::string FinalsCaptionKey(int column, int columnCount, bool groups)
{
    if (column == 0)
        return "Spalte_Finale_um_Platz";
    if (groups || column < 4)
        return ColumnKey(column);
    // Pairs: the nine fixed columns and one result column per game.
    const int games = columnCount > 9 ? columnCount - 9 : 0;
    if (column < 4 + games)
        return "Spalte_Finale_" + std::to_string(column - 3) + "_Gang";
    if (column == 4 + games)
        return "Spalte_Finale_Gesamtpunkte";
    // Skips the game columns and the total, then goes on at Spalte7. With 11 columns there are 2
    // games: columns 4 and 5 are games, 6 is the total and 7 gives 7 - 2 - 5 + 7 = 7. With 10
    // columns there is 1 game, and column 6 gives Spalte7.
    return ColumnKey(column - games - 5 + 7);
}

std::string SpecialScheduleCaption(const CIniTextFile& texts, const std::string& scheduleName)
{
    int numbers[4] = {0, 0, 0, 0};
    std::string rest = scheduleName;
    // Cuts one number off the front per dash; the fourth is what remains after the third dash.
    // "8-7-4-1" gives 8, 7, 4 and 1, while "8-7" stops after the 8 and leaves the others 0.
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
    std::snprintf(caption, sizeof caption, "%d %s - %d %s - %d %s - %d %s", numbers[0],
                  texts.GetValue(section, "Mannschaften", "").c_str(), numbers[1],
                  texts.GetValue(section, "Durchgaenge", "").c_str(), numbers[2],
                  texts.GetValue(section, "Bahnen", "").c_str(), numbers[3],
                  texts.GetValue(section, "Pause", "").c_str());
    return caption;
}

} // namespace layouts
