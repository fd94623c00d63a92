#include "view/columnlayouts.h"

#include "core/inifile.h"

namespace layouts {

using plat::Align;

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
        const std::string caption = c.captionKey ? texts.GetValue(section, c.captionKey, "") : c.fixedCaption;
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
    return ColumnKey(column - games - 5 + 7);
}

} // namespace layouts
