#pragma once
// The column layouts of the list: those that the event-mode commands build,
// those that the event-file loaders build (the same tables), and the caption
// keys by which a language change relabels the columns in the list.

#include "platform/reportlist.h"

#include <string>
#include <vector>

class CIniTextFile;

namespace layouts {

struct ColumnSpec {
    const char* captionKey; // key of the layout's section; null for a fixed caption
    const char* fixedCaption;
    int width;
    plat::Align align;
};

// Team competition (groups A and B): 11 columns, section "ID_VER_MANNSCHAFTEN1".
const std::vector<ColumnSpec>& TeamColumns();
// Target shooting with 1 heat: 10 columns; with 2 heats: 17. The lane columns
// carry the fixed captions "1" to "4".
const std::vector<ColumnSpec>& Target1Columns();
const std::vector<ColumnSpec>& Target2Columns();
// Finals in groups of 3 or 4: the team columns with "Spalte_Finale_um_Platz"
// first (100 pixels).
const std::vector<ColumnSpec>& FinalsGroupColumns();
// The same list as the finals set-up builds it: the team columns with the
// rank's own caption, 100 pixels wide.
const std::vector<ColumnSpec>& FinalsGroupSetUpColumns();
// Finals in pairs with `games` result columns (0 to 2): rank, start number,
// club and country, one result per game, the points and the team columns
// from "Quotient" on.
std::vector<ColumnSpec> FinalsPairColumns(int games);

inline constexpr const char* kTeamSection = "ID_VER_MANNSCHAFTEN1";
inline constexpr const char* kTeamGroupBSection = "ID_VER_MANNSCHAFTEN2";
inline constexpr const char* kTarget1Section = "ID_VER_ZIELSCHIESSEN_1_DURCHGANG";
inline constexpr const char* kTarget2Section = "ID_VER_ZIELSCHIESSEN_2_DURCHGAENGE";

// Where the captions come from: as the layout names them (the lanes' fixed
// "1" to "4" included), or every column's from "Spalte<index>", as an event
// file's loader of target shooting takes them.
enum class Captions { AsLaidOut, KeyedByIndex };

// Appends the columns with their captions from `section` (empty when
// missing); returns how many were appended.
int InsertColumns(plat::ReportList& list, const std::vector<ColumnSpec>& columns, const CIniTextFile& texts,
                  const char* section, Captions captions = Captions::AsLaidOut);

// "Spalte<column>".
std::string ColumnKey(int column);
// The caption key of column `column` of a finals list: in groups of 3 or 4
// the team columns with "Spalte_Finale_um_Platz" first; in pairs one result
// column per game ("Spalte_Finale_1_Gang", "Spalte_Finale_2_Gang"), then
// "Spalte_Finale_Gesamtpunkte" and the team keys "Spalte7" to "Spalte10" for
// quotient, difference, status and penalty points.
std::string FinalsCaptionKey(int column, int columnCount, bool groups);

// The caption of a special schedule "teams-heats-lanes-pauses": each number
// with its word of section "BESONDERER_SPIELPLAN"; a number without its "-"
// stays 0.
std::string SpecialScheduleCaption(const CIniTextFile& texts, const std::string& scheduleName);

} // namespace layouts
