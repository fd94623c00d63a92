/*
 * Draws lane cards onto print pages and prepares the run that leads to them. PrepareRun must
 * succeed first: it turns the dialog's choices into FirstHeat and LanesPerHeat and builds the game
 * lists that the chosen layout needs. A page function then derives its games from the page number,
 * looks up the teams and passes them to DrawLargeCard or DrawSmallCard. Round-robin games come
 * from the pairing table, refilled for the heat in HeatCounter, or from GameList at four a page; a
 * final in pairs takes neighbouring rows of the team list. Stripes and game results are handed on
 * to layouts of their own.
 */
#include "printing/lanecardprint.h"

#include "core/inifile.h"
#include "core/language.h"
#include "event/columnsorter.h"
#include "event/viewdata.h"
#include "platform/ui.h"
#include "printing/lanecardcells.h"
#include "printing/printlayout.h"
#include "results/schedulexml.h"
#include "results/teamrow.h"

#include <algorithm>

namespace {

constexpr int kPen = 3;
constexpr int kLeft = PT_PLAIN;
constexpr int kRight = PT_RIGHT;
constexpr int kCentre = PT_CENTER;

using lanecards::cellEnd;

// A card's halves: the starting team's texts stand on the left, the
// opponent's on the right, each up to the middle of the gap between the two
// tables; the signature lines under the tables reach to the next one.
constexpr double kLeftHalfEnd = 3.85;
// The left table ends at 3.4 and the right one starts at 4.4, so the middle is 3.9, and the two
// halves keep 0.05 clear on either side of it.
constexpr double kRightHalfStart = 3.95;
// This makes 4.37, just before the right-hand signature text that starts at 4.4.
constexpr double kSignatureEnd = cellEnd(4.4);

// Serves the lane line too: the label "Bahn" and the number 3 give "Bahn:  3".
std::string heatLine(const std::string& label, int number)
{
    return label + ":  " + std::to_string(number);
}

// An end table with its top at `top` and rows `step` apart: a heading row
// and three rows across the label column (0.3), six end columns (0.4) and
// the sum column (0.7), with one more cell under the sum column. The right
// table's row rules run from its right edge; on the large card its left
// edge comes first.
void drawTable(CPrintLayout& page, double top, double step, double left, bool rightTable, bool leftEdgeFirst)
{
    // Five rules bound the four rows. On a large card alone on its page the table's top is 4.7, so
    // with rows of 0.4 it ends at 6.3 and the extra sum cell at 6.7.
    const double bottom = top + 4 * step;
    const double sumBottom = top + 5 * step;
    auto line = [&](double r1, double c1, double r2, double c2) { page.RuleAt(r1, left + c1, r2, left + c2, kPen); };
    if (leftEdgeFirst)
        line(top, 0.0, bottom, 0.0);
    for (int i = 0; i <= 4; ++i) {
        const double row = top + i * step;
        if (rightTable)
            line(row, 3.4, row, 0.0);
        else
            line(row, 0.0, row, 3.4);
    }
    line(sumBottom, 2.7, sumBottom, 3.4);
    for (const double column : {0.0, 0.3, 0.7, 1.1, 1.5, 1.9, 2.3}) {
        // This edge was already drawn before the row rules.
        if (leftEdgeFirst && column == 0.0)
            continue;
        line(top, column, bottom, column);
    }
    // The two rules beside the sum column run one row further down than the others, to enclose the
    // extra cell.
    line(top, 2.7, sumBottom, 2.7);
    line(top, 3.4, sumBottom, 3.4);
}

// Its labels: "+", "-", "S" down the label column, the end numbers and the
// sum's heading in the heading row, each `shift` below its rule and in its
// cell.
void drawTableLabels(CPrintLayout& page, double top, double step, double shift, double left, int size, int sumSize,
                     const std::string& sum)
{
    page.PrintInCell(top + step + shift, left + 0.1, left + cellEnd(0.3), kLeft, size, "+");
    page.PrintInCell(top + 2 * step + shift, left + 0.1, left + cellEnd(0.3), kLeft, size, "-");
    page.PrintInCell(top + 3 * step + shift, left + 0.1, left + cellEnd(0.3), kLeft, size, "S");
    // An end's text starts 0.1 inside its column: end 1 at 0.4 in the column from 0.3 to 0.7,
    // bounded at 0.67, and end 6 at 2.4, bounded at 2.67.
    for (int end = 1; end <= 6; ++end)
        page.PrintInCell(top + shift, left + 0.4 * end, left + cellEnd(0.4 * end + 0.3), kLeft, size,
                         " " + std::to_string(end), kPrintValue);
    page.PrintInCell(top + shift, left + 2.8, left + cellEnd(3.4), kLeft, sumSize, sum);
}

} // namespace

CLaneCardPrint::CLaneCardPrint(const CGleitorViewData& view)
    : m_view(view)
{
    // Two equal entries mean a lane without a game, so a zeroed table holds no games.
    m_PairingTable.fill(0);
    m_PauseTable.fill(-2);
}

// ------------------------------------------------------------------- modes

bool CLaneCardPrint::IsXmlSchedule() const
{
    // A final takes precedence: with both modes set, the layouts do not treat the event as an XML
    // schedule.
    return m_view.m_modeSpecialSchedule && !m_view.m_modeFinals;
}

bool CLaneCardPrint::IsFinalInGroups() const
{
    return m_view.m_modeFinals && (m_view.m_finals3 || m_view.m_finals4);
}

// Blank stripes are paired for as many teams as the dialog's box says, whatever the list holds.
int CLaneCardPrint::PairingTeamCount() const
{
    if (m_view.m_printBlankTeamStripes)
        return ReadCellInteger(m_state.m_cbTeamCount);
    return m_view.m_list.GetItemCount();
}

// Two teams share a lane and the division drops an odd one, so 7 teams use 3 lanes; a final with
// m_finals3 set divides by three, so 9 rows also make 3. Blank stripes are tested first and so win
// over the schedule and the finals. The result can be 0, which PlaceGame turns down.
int CLaneCardPrint::ComputeLanesPerHeat() const
{
    const int rows = m_view.m_list.GetItemCount();
    if (m_view.m_printBlankTeamStripes)
        return std::max(0, ReadCellInteger(m_state.m_cbTeamCount)) / 2;
    if (IsXmlSchedule())
        return m_view.m_scheduleLaneCount;
    if (m_view.m_modeFinals && m_view.m_finals3)
        return rows / 3;
    return rows / 2;
}

bool CLaneCardPrint::ListHasTeams() const
{
    // The name in the first row stands for the whole list; later rows are not looked at.
    return !m_view.m_list.GetItemText(0, 2).empty();
}

// ----------------------------------------------------- Drucken, Seitenansicht

void CLaneCardPrint::ResetStepping()
{
    // Rewinds the position within a run but leaves FirstHeat and LanesPerHeat alone, as PrepareRun
    // sets those.
    HeatCounter() = 1;
    LaneCounter = 1;
    PairingIndex = 0;
    m_lastPage = 0;
}

// Checks the range and the team count before it builds anything. FirstHeat is read before
// PrepareGameTables runs, because the round-robin lists are built from it. On false the caller
// must not start the run.
bool CLaneCardPrint::PrepareRun(QWidget* owner)
{
    StartJob();
    LanesPerHeat = ComputeLanesPerHeat();
    FirstHeat = ReadCellInteger(m_state.m_cbVon);
    const int lastHeat = ReadCellInteger(m_state.m_cbBis);
    // Equal limits are fine and choose a single heat.
    if (lastHeat < FirstHeat) {
        CIniTextFile texts(4);
        lang::loadLanguageFile(texts, m_view.m_languageName);
        lang::showMessage(texts, 42, lang::Caption::Information, plat::MB_OK | plat::MB_ICONEXCLAMATION, owner);
        return false;
    }
    // The computed pairing fills a table of fixed size, for whatever is printed.
    if (!m_view.m_modeFinals && !IsXmlSchedule() &&
        !AcceptPairingTeamCount(PairingTeamCount(), m_view.m_languageName, owner))
        return false;
    PrepareGameTables();
    return true;
}

// Builds no more than the chosen layout reads. Finals in groups and XML schedules at two or four a
// page use m_GameStrings, and the round robin at four a page uses GameList; both are emptied
// first, so that no game of an earlier run is left over. The round robin at one or two a page
// needs no list, as it computes its pairing heat by heat.
void CLaneCardPrint::PrepareGameTables()
{
    if (IsFinalInGroups()) {
        m_GameStrings.fill(std::string());
        LoadFinalScheduleXml();
        return;
    }
    if ((m_state.m_chk2PerPage || m_state.m_chk4PerPage) && IsXmlSchedule()) {
        m_GameStrings.fill(std::string());
        LoadScheduleXmlForPrint();
        return;
    }
    if (m_state.m_chk4PerPage && !m_view.m_modeSpecialSchedule && !m_view.m_modeFinals) {
        GameList.clear();
        const int n = m_view.m_list.GetItemCount();
        // As many heats as teams, for odd and even counts alike; ComputedHeatShown sets the same
        // limit.
        m_nScheduleHeatCount = n;
        if (n % 2 != 0)
            BuildGameListOdd(n);
        else
            BuildGameListEven(n);
    }
}

// ------------------------------------------------------------------ pairing

bool CLaneCardPrint::FillPairingForHeat()
{
    // Pairs the heat that HeatCounter() holds, so the caller sets the counter first. On false the
    // table was not filled for this heat and must not be read.
    const int teams = PairingTeamCount();
    if (!PairingFits(teams))
        return false;
    if (HeatCounter() == 1)
        ComputeFirstRoundLanes();
    else
        ComputeRoundPairing();
    return true;
}

// Without the leading :: the name would find this member instead of the free function.
void CLaneCardPrint::ComputeFirstRoundLanes()
{
    ::ComputeFirstRoundLanes(m_PairingTable, PairingTeamCount());
}

void CLaneCardPrint::ComputeRoundPairing()
{
    ::ComputeRoundPairing(m_PairingTable, PairingTeamCount(), HeatCounter());
}

// Passes on the chosen first and last heat, so the list is built for that range. The four-a-page
// layout reads it from entry 0 on page 1.
void CLaneCardPrint::BuildGameListOdd(int teams)
{
    ::BuildGameListOdd(GameList, teams, FirstHeat, ReadCellInteger(m_state.m_cbBis));
}

void CLaneCardPrint::BuildGameListEven(int teams)
{
    ::BuildGameListEven(GameList, teams, FirstHeat, ReadCellInteger(m_state.m_cbBis));
}

bool CLaneCardPrint::PlaceGame(int index, int& heat, int& lane) const
{
    // No lane, no card: the heats cannot be counted out in lanes.
    if (LanesPerHeat <= 0 || index < 0)
        return false;
    // `index` counts games from 0 across the heats: with FirstHeat 2 and 4 lanes a heat, index 5
    // falls in heat 3 on lane 2.
    heat = FirstHeat + index / LanesPerHeat;
    lane = index % LanesPerHeat + 1;
    return true;
}

// Turns a page number, counted from 1, into the place of its game in the pairing table, or -1 when
// there is none. A lane takes two entries, so lane 3 starts at index 4. A page number below 1 is
// read as page 1.
int CLaneCardPrint::NextLaneIndex(int number)
{
    StepScratch = std::max(1, number) - 1;
    int heat = 0;
    int lane = 0;
    if (!PlaceGame(StepScratch, heat, lane))
        return -1;
    // The counters are set before the lane is checked against the table, so they hold this page's
    // heat and lane even when -1 is returned for a lane beyond it.
    HeatCounter() = heat;
    LaneCounter = lane;
    if (lane > kMaxPairingLanes)
        return -1;
    return 2 * (lane - 1);
}

// A computed round robin has heats 1 to the number of teams, and "bis" matters where it is lower:
// with 8 teams, "bis" 5 shows heat 5 but not heat 6, and "bis" 20 still ends at heat 8.
bool CLaneCardPrint::ComputedHeatShown(int heat) const
{
    const int teams = PairingTeamCount();
    const int lastHeat = ReadCellInteger(m_state.m_cbBis);
    if (heat < 1 || heat > teams)
        return false;
    return lastHeat >= teams || heat <= lastHeat;
}

// -------------------------------------------------------------- card texts

CLaneCardPrint::CardTexts CLaneCardPrint::ReadCardTexts(bool onePerPage) const
{
    // The language file is loaded anew on each call, so layouts with several cards fetch the texts
    // once, before their loop. Of all the texts the heat label alone depends on the layout.
    CIniTextFile language(4);
    lang::loadLanguageFile(language, m_view.m_languageName);
    CardTexts t;
    t.event = m_view.m_Veranstaltungsart;
    t.date = m_view.m_Datum;
    t.heat = onePerPage ? language.GetValue("Mannschaft_Durchgang_Header", "zeile1", "")
                        : language.GetValue("Bahnkarten eingeben", "Header_Durchgang", "");
    t.lane = language.GetValue("Bahnkarten eingeben", "Header_Bahn", "");
    t.starter = language.GetValue("Bahnkarten eingeben", "Header_Anspiel", "");
    t.opponent = language.GetValue("Bahnkarten eingeben", "Header_Gegner", "");
    t.number = language.GetValue("Open_INI_Teilnehmerliste", "Spalte1", "");
    t.sum = language.GetValue("Open_INI_1_Gang", "Spalte8", "");
    t.signature = language.GetValue("Drucken_Mannschaft_Bahnkarten", "Unterschrift", "");
    t.referee = language.GetValue("Drucken_Mannschaft_Bahnkarten", "Bahnrichter", "");
    return t;
}

// A number that is not in the list leaves its texts empty, and the card is still drawn with the
// rest.
CLaneCardPrint::CardTeams CLaneCardPrint::LookUpTeams(int starter, int opponent) const
{
    CardTeams teams;
    const plat::ReportList& list = m_view.m_list;
    if (const std::optional<int> row = standings::TeamRowOf(list, starter)) {
        teams.numberA = list.GetItemText(*row, 1);
        teams.nameA = list.GetItemText(*row, 2);
    }
    // A row of both numbers is the starting team's only.
    if (const std::optional<int> row = opponent != starter ? standings::TeamRowOf(list, opponent) : std::nullopt) {
        teams.numberB = list.GetItemText(*row, 1);
        teams.nameB = list.GetItemText(*row, 2);
    }
    return teams;
}

// Pair 1 takes rows 0 and 1, pair 3 takes rows 4 and 5. The callers make sure beforehand that both
// rows exist.
CLaneCardPrint::CardTeams CLaneCardPrint::FinalPair(int pair) const
{
    const plat::ReportList& list = m_view.m_list;
    CardTeams teams;
    teams.numberA = list.GetItemText(2 * pair - 2, 1);
    teams.nameA = list.GetItemText(2 * pair - 2, 2);
    teams.numberB = list.GetItemText(2 * pair - 1, 1);
    teams.nameB = list.GetItemText(2 * pair - 1, 2);
    return teams;
}

// Reads heat, lane, starter and opponent separated by semicolons: "2;3;5;8" is heat 2 on lane 3
// with team 5 starting against team 8. A shorter text fills the fields it has and leaves the
// others at their initial values.
CLaneCardPrint::Game CLaneCardPrint::ParseGame(const std::string& s)
{
    Game game;
    int* fields[] = {&game.heat, &game.lane, &game.starter, &game.opponent};
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        // The fourth field has no end to look for: it takes the rest of the text.
        const size_t end = i < 3 ? s.find(';', start) : std::string::npos;
        *fields[i] = ReadCellInteger(std::string_view(s).substr(start, end == std::string::npos ? std::string::npos
                                                                                                 : end - start));
        if (end == std::string::npos)
            break;
        game.hasSeparator = true;
        start = end + 1;
    }
    return game;
}

// -------------------------------------------------------------------- cards

double CLaneCardPrint::DrawLargeCard(CPrintLayout& page, double top, double refereeRow, const CardTexts& t,
                                     std::optional<int> heat, int lane, const CardTeams& teams)
{
    // The two trailing spaces hold the right-aligned name a little off the page edge.
    const std::string nameB = teams.nameB + "  ";
    const double edge = page.SetRightMargin(0);
    page.PrintInCell(top, 0.0, edge, kCentre, 15, t.event);                                             // E1
    page.PrintInCell(top + 0.2, 0.0, edge, kCentre, 15, t.date, kPrintValue);                                // E2
    // Finals in pairs pass no heat. The line is then left out and nothing moves up, since the rows
    // are measured from `top`.
    if (heat)
        page.PrintInCell(top + 0.6, 0.0, edge, kCentre, 15, heatLine(t.heat, *heat), kPrintValue);           // E3
    page.PrintInCell(top + 0.7, 0.0, kLeftHalfEnd, kLeft, 15, heatLine(t.lane, lane), kPrintValue);          // E4
    page.PrintInCell(top + 1.0, 0.0, kLeftHalfEnd, kLeft, 15,
                     t.starter + " " + t.number + ":  " + teams.numberA, kPrintValue);                        // E5
    page.PrintInCell(top + 1.3, 0.0, kLeftHalfEnd, kLeft, 15, teams.nameA);                             // E6
    page.PrintInCell(top + 1.0, kRightHalfStart, edge, kRight, 15,
                     t.opponent + " " + t.number + ":  " + teams.numberB + "  ", kPrintValue);                // E7
    page.PrintInCell(top + 1.3, kRightHalfStart, edge, kRight, 15, nameB);                              // E8
    // Measured from the card's top, the table ends at 3.2 and the sum cell at 3.6, so the
    // signature rule at 3.7 just clears both.
    const double table = top + 1.6;
    drawTable(page, table, 0.4, 0.0, false, false);                                               // E9
    drawTableLabels(page, table, 0.4, 0.1, 0.0, 15, 14, t.sum);                                   // E10
    page.RuleAt(top + 3.7, 0.0, top + 3.7, 2.5, kPen);                                      // E11
    // The signatures cross over: the opponent signs under the starting team's table, and the
    // starting team under the opponent's.
    page.PrintInCell(top + 3.8, 0.0, kSignatureEnd, kLeft, 13, t.signature + " " + nameB);
    drawTable(page, table, 0.4, 4.4, true, true);                                                 // E12
    drawTableLabels(page, table, 0.4, 0.1, 4.4, 15, 14, t.sum);                                   // E13
    page.RuleAt(top + 3.7, 4.4, top + 3.7, 6.9, kPen);                                      // E14
    page.PrintInCell(top + 3.8, 4.4, edge, kLeft, 13, t.signature + " " + teams.nameA);
    page.RuleAt(top + refereeRow, 2.4, top + refereeRow, 5.4, kPen);                        // E15
    // The caller takes this result as the lower end of the card and places the cut line from it.
    return page.PrintInCell(top + refereeRow + 0.1, 0.0, edge, kCentre, 13, t.referee + " ");
}

// The large card's arrangement in font size 9 with rows of 0.25, without the referee's line. From
// the card's top the table ends at 2.0 and the sum cell at 2.25, level with the signature rule.
// The result is the row from which the next card on the page is placed.
double CLaneCardPrint::DrawSmallCard(CPrintLayout& page, double top, const CardTexts& t, std::optional<int> heat,
                                     int lane, const CardTeams& teams, bool cutLine)
{
    const std::string nameB = teams.nameB + "  ";
    const double edge = page.SetRightMargin(0);
    page.PrintInCell(top, 0.0, edge, kCentre, 9, t.event);
    page.PrintInCell(top + 0.2, 0.0, edge, kCentre, 9, t.date, kPrintValue);
    if (heat)
        page.PrintInCell(top + 0.4, 0.0, edge, kCentre, 9, heatLine(t.heat, *heat), kPrintValue);
    page.PrintInCell(top + 0.5, 0.0, kLeftHalfEnd, kLeft, 9, heatLine(t.lane, lane), kPrintValue);
    page.PrintInCell(top + 0.65, 0.0, kLeftHalfEnd, kLeft, 9, t.starter + " " + t.number + ":  " + teams.numberA,
                     kPrintValue);
    page.PrintInCell(top + 0.8, 0.0, kLeftHalfEnd, kLeft, 9, teams.nameA);
    page.PrintInCell(top + 0.65, kRightHalfStart, edge, kRight, 9,
                     t.opponent + " " + t.number + ":  " + teams.numberB + "  ", kPrintValue);
    page.PrintInCell(top + 0.8, kRightHalfStart, edge, kRight, 9, nameB);
    const double table = top + 1.0;
    drawTable(page, table, 0.25, 0.0, false, false);
    drawTableLabels(page, table, 0.25, 0.05, 0.0, 9, 9, t.sum);
    page.RuleAt(table + 1.25, 0.0, table + 1.25, 2.5, kPen);
    page.PrintInCell(table + 1.3, 0.0, kSignatureEnd, kLeft, 9, t.signature + " " + nameB);
    drawTable(page, table, 0.25, 4.4, true, false);
    drawTableLabels(page, table, 0.25, 0.05, 4.4, 9, 9, t.sum);
    page.RuleAt(table + 1.25, 4.4, table + 1.25, 6.9, kPen);
    const double below = page.PrintInCell(table + 1.3, 4.4, edge, kLeft, 9, t.signature + " " + teams.nameA);
    // The callers start the next card 0.1 below the returned row, so the line lies midway between
    // the two cards. Drawing it does not change the result.
    if (cutLine)
        DrawCutLine(page, below + 0.05);
    return below;
}

void CLaneCardPrint::DrawCutLine(CPrintLayout& page, double row)
{
    // 7.8 is the right edge of the right-hand table, 4.4 + 3.4, so the line spans the full card.
    page.RuleAt(row, 0.0, row, 7.8, kPen);
}

// ------------------------------------------------------ other printouts

std::optional<CLaneCardPrint::SheetKind> CLaneCardPrint::ChosenSheetKind() const
{
    // One printout a page: team stripes, game results, then blank stripes.
    const bool teams = ListHasTeams();
    if (teams && m_view.m_printTeamStripes)
        return SheetKind::Stripes;
    if (teams && m_view.m_printGameResults)
        return SheetKind::Results;
    // Blank stripes carry no team names, so they are chosen even when the list has no teams.
    if (m_view.m_printBlankTeamStripes)
        return SheetKind::BlankStripes;
    return std::nullopt;
}

// Picks one of twelve layouts by sheet kind, by computed or scheduled pairing, and by one or two a
// page. Without a sheet kind the page stays empty.
void CLaneCardPrint::DispatchOtherPrintout(const PrintContext& context, CPrintLayout& page, int number,
                                           bool twoPerPage, bool schedule)
{
    const std::optional<SheetKind> kind = ChosenSheetKind();
    using Layouter = void (CLaneCardPrint::*)(const PrintContext&, CPrintLayout&, int);
    Layouter chosen = nullptr;
    if (kind == SheetKind::Stripes)
        chosen = schedule ? (twoPerPage ? &CLaneCardPrint::PrintScheduleTeamStripes2PerPage
                                        : &CLaneCardPrint::PrintScheduleTeamStripes1PerPage)
                          : (twoPerPage ? &CLaneCardPrint::PrintTeamStripes2PerPage
                                        : &CLaneCardPrint::PrintTeamStripes1PerPage);
    else if (kind == SheetKind::Results)
        chosen = schedule ? (twoPerPage ? &CLaneCardPrint::PrintScheduleGameResults2PerPage
                                        : &CLaneCardPrint::PrintScheduleGameResults1PerPage)
                          : (twoPerPage ? &CLaneCardPrint::PrintGameResults2PerPage
                                        : &CLaneCardPrint::PrintGameResults1PerPage);
    else if (kind == SheetKind::BlankStripes)
        chosen = schedule ? (twoPerPage ? &CLaneCardPrint::PrintScheduleBlankTeamStripes2PerPage
                                        : &CLaneCardPrint::PrintScheduleBlankTeamStripes1PerPage)
                          : (twoPerPage ? &CLaneCardPrint::PrintBlankTeamStripes2PerPage
                                        : &CLaneCardPrint::PrintBlankTeamStripes1PerPage);
    if (chosen)
        (this->*chosen)(context, page, number);
}

// ------------------------------------------------- computed round robin

void CLaneCardPrint::PrintLaneCards1PerPage(const PrintContext& context, CPrintLayout& page, int number)
{
    // With no teams in the list, or another printout chosen, the page is not a lane card.
    if (!ListHasTeams() || !m_view.m_printLaneCards) {
        DispatchOtherPrintout(context, page, number, false, false);
        return;
    }
    const int page1 = number;
    // This call also sets HeatCounter and LaneCounter to the page's game, so it must come before
    // the two reads below.
    PairingIndex = NextLaneIndex(number);
    const int lane = LaneCounter;
    const int heat = HeatCounter();
    m_lastPage = page1;
    if (PairingIndex < 0)
        return;
    // Moved on before the remaining exits, so the counters advance even when the page stays empty.
    LaneCounter = lane + 1;
    LaneAfterLastPage = LaneCounter;
    // The table is filled only for a heat that is to be shown; past the last chosen heat the page
    // stays empty.
    if (!ComputedHeatShown(heat) || !FillPairingForHeat())
        return;
    // A lane's two teams stand side by side in the table, the starting team first.
    const int starter = m_PairingTable[static_cast<size_t>(PairingIndex)];
    const int opponent = m_PairingTable[static_cast<size_t>(PairingIndex + 1)];
    if (starter == opponent)
        return; // a lane without a game leaves its page empty
    DrawLargeCard(page, 3.1, 4.3, ReadCardTexts(true), heat, lane, LookUpTeams(starter, opponent));
}

void CLaneCardPrint::PrintLaneCards2PerPage(const PrintContext& context, CPrintLayout& page, int number)
{
    if (!ListHasTeams() || !m_view.m_printLaneCards) {
        DispatchOtherPrintout(context, page, number, true, false);
        return;
    }
    const int current = std::max(1, number);
    m_lastPage = current;
    const CardTexts texts = ReadCardTexts(false);
    for (int half = 0; half < 2; ++half) {
        int heat = 0;
        int lane = 0;
        // Games are counted from 0, so page 2 holds games 2 and 3. With 3 lanes and FirstHeat 1
        // these are heat 1 lane 3 and heat 2 lane 1: the halves can belong to different heats,
        // which is why the table is filled again for each half.
        if (!PlaceGame(2 * (current - 1) + half, heat, lane))
            return;
        // Must be set before FillPairingForHeat, which reads the heat from this counter.
        HeatCounter() = heat;
        LaneCounter = lane + 1;
        LaneAfterLastPage = LaneCounter;
        // The games end with the last heat chosen; the half stays empty.
        if (!ComputedHeatShown(heat) || lane > kMaxPairingLanes || !FillPairingForHeat())
            return;
        PairingIndex = 2 * (lane - 1);
        const int starter = m_PairingTable[static_cast<size_t>(PairingIndex)];
        const int opponent = m_PairingTable[static_cast<size_t>(PairingIndex + 1)];
        // A lane without a game leaves its half blank, and the other half is still tried.
        if (starter == opponent)
            continue;
        const double top = half == 0 ? 0.1 : 6.0;
        const double below = DrawLargeCard(page, top, 4.2, texts, heat, lane, LookUpTeams(starter, opponent));
        // The upper line has a fixed place between the halves, as the lower card starts at 6.0;
        // the second line is measured from where the lower card ended.
        if (m_chkCutLine)
            DrawCutLine(page, half == 0 ? 5.7 : below + 0.9);
    }
}

void CLaneCardPrint::PrintLaneCards4PerPage(const PrintContext&, CPrintLayout& page, int number)
{
    const int current = std::max(1, number);
    // Set before the exit below, so the index points to this page's first game even when nothing
    // is drawn.
    PairingIndex = 4 * (current - 1);
    if (!ListHasTeams() || !m_view.m_printLaneCards)
        return;
    const CardTexts texts = ReadCardTexts(false);
    double below = 0.0; // an empty slot leaves it: the next card starts 0.1 below
    for (int slot = 0; slot < 4; ++slot) {
        // Page 3 reads entries 8 to 11. An entry past the end of the list becomes a default Game
        // instead of being read.
        const size_t entry = static_cast<size_t>(4 * (current - 1) + slot);
        const Game game = entry < GameList.size() ? ParseGame(GameList[entry]) : Game{};
        PairingIndex = static_cast<int>(entry);
        if (!game.played())
            continue; // takes its slot, but no room on the page
        // Cards are stacked by where the one before really ended, not at fixed rows.
        below = DrawSmallCard(page, slot == 0 ? 0.0 : below + 0.1, texts, game.heat, game.lane,
                              LookUpTeams(game.starter, game.opponent), m_chkCutLine);
    }
    m_lastPage = current;
}

// ------------------------------------------------------- the final in pairs

void CLaneCardPrint::PrintFinalLaneCards1PerPage(const PrintContext&, CPrintLayout& page, int number)
{
    if (!ListHasTeams() || !m_view.m_printLaneCards)
        return;
    // One pair a page, so the page number is also the number of the pair and of its lane.
    const int pair = std::max(1, number);
    m_lastPage = pair;
    // The list row of the pair's first team: pair 3 starts at row 4.
    PairingIndex = 2 * pair - 2;
    LaneCounter = pair + 1;
    LaneAfterLastPage = LaneCounter;
    // A pair needs both rows: the last row of an odd final plays no game.
    if (pair > m_view.m_list.GetItemCount() / 2)
        return;
    // No heat is passed, so the card leaves out that line.
    DrawLargeCard(page, 3.1, 4.3, ReadCardTexts(true), std::nullopt, pair, FinalPair(pair));
}

void CLaneCardPrint::PrintFinalLaneCards2PerPage(const PrintContext&, CPrintLayout& page, int number)
{
    if (!ListHasTeams() || !m_view.m_printLaneCards)
        return;
    const int current = std::max(1, number);
    m_lastPage = current;
    const CardTexts texts = ReadCardTexts(false);
    for (int half = 0; half < 2; ++half) {
        // Page 2 holds pairs 3 and 4.
        const int pair = 2 * current - 1 + half;
        PairingIndex = 2 * pair - 2;
        LaneCounter = pair + 1;
        LaneAfterLastPage = LaneCounter;
        // Pairs follow one another without gaps, so the first one past the end also ends the page:
        // 7 rows make 3 pairs, and page 2 gets a single card.
        if (pair > m_view.m_list.GetItemCount() / 2)
            return;
        const double below = DrawLargeCard(page, half == 0 ? 0.1 : 6.0, 4.2, texts, std::nullopt, pair, FinalPair(pair));
        if (m_chkCutLine)
            DrawCutLine(page, half == 0 ? 5.7 : below + 0.9);
    }
}

void CLaneCardPrint::PrintFinalLaneCards4PerPage(const PrintContext&, CPrintLayout& page, int number)
{
    if (!ListHasTeams() || !m_view.m_printLaneCards)
        return;
    const int current = std::max(1, number);
    m_lastPage = current;
    const CardTexts texts = ReadCardTexts(false);
    double below = 0.0;
    for (int slot = 0; slot < 4; ++slot) {
        // Page 2 holds pairs 5 to 8.
        const int pair = 4 * current - 3 + slot;
        PairingIndex = 2 * pair - 2;
        LaneCounter = pair + 1;
        // Counts a full page whatever is drawn: on page 1 it is 5 from the first slot on, while
        // the layouts of one and two a page store the lane after the pair just reached.
        LaneAfterLastPage = 4 * current - 3 + 4;
        if (pair > m_view.m_list.GetItemCount() / 2)
            return;
        below = DrawSmallCard(page, slot == 0 ? 0.0 : below + 0.1, texts, std::nullopt, pair, FinalPair(pair),
                              m_chkCutLine);
    }
}
