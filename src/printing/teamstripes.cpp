// Team stripes, blank team stripes and game-result sheets: one grid painter
// (DrawSheet) and one paging unit (LayOutSheetPage) serve all six printouts,
// for the computed round robin and for schedules read from XML.
#include "printing/lanecardprint.h"

#include "controls/columnsorter.h"
#include "core/inifile.h"
#include "core/language.h"
#include "core/stringcipher.h"
#include "printing/printlayout.h"
#include "results/heatfiles.h"
#include "results/teamrow.h"
#include "view/viewdata.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPen = 3;
constexpr int kLeft = PT_PLAIN;            // 0x20
constexpr int kBold = PT_PLAIN | PT_BOLD;  // 0x21
constexpr int kCentre = PT_CENTER;         // 0x80
constexpr int kCentreBold = PT_CENTER | PT_BOLD;
constexpr const char* kSection = "Drucken_Mannschaft_Bahnkarten";

// Rows summed from band heights keep the place the table gives them.
double at(double inches)
{
    return std::round(inches * 1e6) / 1e6;
}

// Every text prints as it stands: no format codes, no "%" or "~" taken up.
double text(CPrintLayout& page, double row, double column, int flags, int size, const std::string& s)
{
    double r = at(row);
    double c = at(column);
    page.ConvertPoint(r, c);
    const int next = page.PrintExDev(static_cast<int>(r), static_cast<int>(c), flags, size, "%s", s.c_str());
    return page.ToInches(next, CPrintLayout::Axis::Down);
}

void rule(CPrintLayout& page, double row1, double col1, double row2, double col2)
{
    page.Line(at(row1), at(col1), at(row2), at(col2), kPen, PL_SOLID);
}

void pauseBand(CPrintLayout& page, double top, const CLaneCardPrint::StripeMetrics& m, const std::string& pause)
{
    const double row = top + m.strike;
    rule(page, row, 0.4, row, 3.0);
    rule(page, row, 3.1, row, 5.2);
    rule(page, row, 5.3, row, 7.4);
    rule(page, row, 7.4, row, 7.8);
    text(page, top + m.text, 1.9, kLeft, m.cellSize, pause);
}

bool startsWithMinus(const std::string& s)
{
    return !s.empty() && s[0] == '-';
}

// A team row of the list: the last row whose start number is `number`.
struct TeamRow {
    bool found = false;
    std::string number, name, points, lost, stock, quotient, status;
};

TeamRow findTeam(const plat::ReportList& list, int number)
{
    TeamRow team;
    if (const std::optional<int> row = standings::TeamRowOf(list, number)) {
        team.found = true;
        team.number = list.GetItemText(*row, 1);
        team.name = list.GetItemText(*row, 2);
        team.points = list.GetItemText(*row, 4);
        team.lost = list.GetItemText(*row, 5);
        team.stock = list.GetItemText(*row, 6);
        team.quotient = list.GetItemText(*row, 7);
        team.status = list.GetItemText(*row, 9);
    }
    return team;
}

} // namespace

CLaneCardPrint::StripeMetrics CLaneCardPrint::ReadStripeMetrics() const
{
    StripeMetrics m;
    if (m_cbLineHeight == "0.3")
        m = {0.3, 0.06, 0.16, 0};
    else if (m_cbLineHeight == "0.4")
        m = {0.4, 0.12, 0.22, 0};
    else if (m_cbLineHeight == "0.5")
        m = {0.5, 0.2, 0.3, 0};
    m.cellSize = ReadCellInteger(m_cbFontSize);
    return m;
}

int CLaneCardPrint::SheetHeatCount(bool schedule)
{
    if (schedule) {
        HeatCounter() = 1;
        LoadScheduleXml();
        return std::max(0, m_nScheduleHeatCount);
    }
    const int teams = PairingTeamCount();
    return PairingFits(teams) ? std::max(0, teams) : 0;
}

CLaneCardPrint::TeamHeat CLaneCardPrint::LookUpTeamInHeat(int team, bool schedule)
{
    TeamHeat heat;
    const auto& P = m_PairingTable;
    if (schedule) {
        LoadScheduleXml();
        // The table holds 127 games: a schedule with more lanes is read that far.
        const int lanes = std::min<int>(m_nScheduleLanes, kMaxPairingLanes);
        for (int k = 0; k < 2 * lanes; ++k) {
            if (P[static_cast<size_t>(k)] != team)
                continue;
            const int even = k - k % 2;
            const int own = P[static_cast<size_t>(k)];
            const int other = k % 2 == 0 ? P[static_cast<size_t>(k + 1)] : P[static_cast<size_t>(k - 1)];
            if (own != other)
                heat.games.push_back({k / 2 + 1, P[static_cast<size_t>(even)], other});
        }
        // A heat pauses only the teams it lists (an empty first entry: none).
        if (lanes > 0 && m_PauseTable[0] > 0)
            heat.pause = std::find(m_PauseTable.begin(), m_PauseTable.end(), team) != m_PauseTable.end();
        return heat;
    }
    // The computed pairing: a team without a game in the heat pauses there,
    // whatever order the list is in.
    const int teams = PairingTeamCount();
    if (!FillPairingForHeat() || teams < 2) {
        heat.pause = true;
        return heat;
    }
    return TeamInPairing(P, teams, team);
}

CLaneCardPrint::TeamHeat CLaneCardPrint::TeamInPairing(const ::PairingTable& P, int teams, int team)
{
    TeamHeat heat;
    const int lanes = std::min(teams / 2, kMaxPairingLanes);
    for (int lane = 0; lane < lanes; ++lane) {
        const int a = P[static_cast<size_t>(2 * lane)];
        const int b = P[static_cast<size_t>(2 * lane + 1)];
        if (a == b || (a != team && b != team))
            continue;
        heat.games.push_back({lane + 1, a, a == team ? b : a});
    }
    heat.pause = heat.games.empty();
    return heat;
}

// ------------------------------------------------------------ the grid painter

double CLaneCardPrint::DrawSheet(CPrintLayout& page, SheetKind kind, bool schedule, int index,
                                 const SheetPlace& place, const StripeMetrics& m)
{
    CIniTextFile language(4);
    lang::loadLanguageFile(language, m_view.m_languageName);
    auto word = [&](const char* key) { return language.GetValue(kSection, key, ""); };
    const plat::ReportList& list = m_view.m_list;
    const bool results = kind == SheetKind::Results;
    const double h = m.band;
    const double o = place.origin;

    // The team: a list row (stripes), a number (blank stripes) or a start
    // number looked up in the list (result sheets).
    int team = index + 1;
    std::string teamLine;
    TeamRow row;
    if (kind == SheetKind::Stripes) {
        team = ReadCellInteger(list.GetItemText(index, 1));
        teamLine = list.GetItemText(index, 1) + ":  " + list.GetItemText(index, 2);
    } else if (kind == SheetKind::BlankStripes) {
        teamLine = std::to_string(team) + ":  ";
    } else {
        // A start number without a row shows nothing of the team looked up before.
        row = findTeam(list, team);
        m_strTeamPoints = row.points;
        m_strTeamLostPoints = row.lost;
        m_strTeamStockPoints = row.stock;
        m_strTeamQuotient = row.quotient;
        m_strTeamStatus = row.status;
        m_bRowHasStatus = !row.status.empty();
        teamLine = std::to_string(team) + ":  " + row.name;
        if (!row.status.empty())
            teamLine += " (" + row.status + " )";
    }

    text(page, o + 0.1, 0.0, kCentre, 15, m_view.m_Veranstaltungsart);
    text(page, o + 0.3, 0.0, kCentre, 15, m_view.m_Datum);
    text(page, o + 0.6, 0.0, kCentre, 15, word(results ? "Ergebnisse_1_Spiele" : "Mannschaftsstreifen"));
    text(page, o + (place.twoPerPage ? 0.9 : 1.1), 0.0, kLeft, 15, teamLine);
    const double headRow = o + (place.twoPerPage ? 1.0 : 1.2);
    text(page, headRow, 3.5, kLeft, 10, word("gew_stockpunkte"));
    const double below = text(page, headRow, 5.7, kLeft, 10, word("verl_stockpunkte"));
    const double T = place.second ? below : o + (place.twoPerPage ? 1.2 : 1.4);

    const int heats = SheetHeatCount(schedule);
    const double B = T + (heats + 1) * h;

    // The three blocks of the heading band and the heat bands, the points
    // block one band lower, down to the totals row.
    for (int b = 0; b <= heats + 1; ++b) {
        const double y = T + b * h;
        rule(page, y, 0.0, y, 3.0);
        rule(page, y, 3.1, y, 5.2);
        rule(page, y, 5.3, y, 7.4);
    }
    for (const double c : {0.0, 0.4, 0.8, 1.1, 3.0, 3.1, 3.4, 3.7, 4.0, 4.3, 4.6, 4.9, 5.2, 5.3, 5.6, 5.9, 6.2, 6.5,
                           6.8, 7.1, 7.4})
        rule(page, T, c, B, c);
    for (int b = 1; b <= heats + 2; ++b)
        rule(page, T + b * h, 7.4, T + b * h, 7.8);
    rule(page, T + h, 7.4, T + (heats + 2) * h, 7.4);
    rule(page, T + h, 7.8, T + (heats + 2) * h, 7.8);

    const double head = T + m.text;
    text(page, head, 0.05, kLeft, m.cellSize, word("Spiel"));
    text(page, head, 0.45, kLeft, m.cellSize, word("Bahn"));
    text(page, head, 0.85, kLeft, m.cellSize, word("Ans"));
    text(page, head, 1.9, kLeft, m.cellSize, word("Gegner"));
    for (const double left : {3.1, 5.3}) {
        for (int end = 1; end <= 6; ++end)
            text(page, head, left + 0.1 + 0.3 * (end - 1), kLeft, 10, " " + std::to_string(end));
        text(page, head, left + 1.9, kBold, 10, "S");
    }
    text(page, head, 7.5, kBold, results ? 8 : m.cellSize, word("Pkt"));

    // The heats, each in its band.
    const std::string pause = word("Pause");
    const int teams = schedule ? 0 : PairingTeamCount();
    for (int d = 1; d <= heats; ++d) {
        const double y = T + d * h;
        const double row = y + m.text;
        text(page, row, 0.1, kLeft, m.cellSize, " " + std::to_string(d));
        HeatCounter() = d;
        const TeamHeat heat = LookUpTeamInHeat(team, schedule);
        bool opponentShown = false;
        for (const HeatGame& game : heat.games) {
            std::string opponent;
            int opponentSize = m.cellSize;
            if (kind == SheetKind::BlankStripes) {
                opponent = "(" + std::to_string(game.opponent) + ")";
                if (!place.twoPerPage)
                    opponentSize = 9;
            } else {
                const TeamRow other = findTeam(list, game.opponent);
                if (results)
                    m_bRowHasStatus = other.found && !other.status.empty();
                if (other.found)
                    opponent = results && !other.status.empty() ? other.number + "   (" + other.status + ")"
                                                                : other.name + "   (" + other.number + ")";
            }
            if (!opponent.empty()) {
                text(page, row, 1.2, kLeft, opponentSize, opponent);
                opponentShown = true;
            }
            text(page, row, 0.9, kLeft, m.cellSize, std::to_string(game.starter));
            text(page, row, 0.6, kLeft, m.cellSize, std::to_string(game.lane));
            if (results)
                ReadRoundResults(page, d, std::to_string(team), y, static_cast<float>(m.text), m.cellSize);
        }
        // Two teams: a game against a start number the list lacks is no game.
        const bool twoTeamPause = !schedule && teams == 2 && !heat.games.empty() && !opponentShown;
        if (heat.pause || twoTeamPause)
            pauseBand(page, y, m, pause);
    }
    HeatCounter() = heats + 1;

    if (!results) {
        for (int b = 1; b <= heats + 1; ++b)
            text(page, T + b * h + m.text, 7.5, kLeft, 10, "  :  ");
        text(page, B + m.text, 6.5, kBold, m.cellSize, word("Gesamt_Punkte"));
        if (place.closingRule)
            rule(page, B + 0.9, 0.0, B + 0.9, 7.8);
        return at(B + 1.0);
    }

    text(page, B + m.text, 6.5, kBold, m.cellSize, word("Gesamt_Punkte"));
    const std::string total = m_strTeamPoints.empty() && m_strTeamLostPoints.empty()
                                  ? std::string("0:0")
                                  : m_strTeamPoints + ":" + m_strTeamLostPoints;
    text(page, B + m.text, 7.5, kLeft, 10, total);
    text(page, B + 0.2, 0.0, kCentreBold, 10, word("Stockpunkte"));
    text(page, B + 0.4, 0.0, kCentre, 11, m_strTeamStockPoints);
    text(page, B + 0.6, 0.0, kCentreBold, 10, language.GetValue("ID_VER_MANNSCHAFTEN1", "Spalte7", ""));
    const double last = text(page, B + 0.8, 0.0, kCentre, 11, m_strTeamQuotient);
    if (place.closingRule)
        rule(page, last + 0.1, 0.0, last + 0.1, 7.8);
    return at(last + 0.2);
}

// ------------------------------------------------------------ the paging unit

void CLaneCardPrint::LayOutSheetPage(CPrintLayout& page, SheetKind kind, bool twoPerPage, bool schedule)
{
    const StripeMetrics m = ReadStripeMetrics();
    const int count = kind == SheetKind::BlankStripes ? std::max(0, ReadCellInteger(m_state.m_cbTeamCount))
                                                      : m_view.m_list.GetItemCount();
    const int current = std::max(1, m_view.m_currentPage);
    const int first = twoPerPage ? 2 * current - 2 : current - 1;
    m_view.m_lastPage = current;
    if (first >= count)
        return;
    SheetPlace place;
    place.twoPerPage = twoPerPage;
    place.closingRule = !twoPerPage || m_chkCutLine;
    const double next = DrawSheet(page, kind, schedule, first, place, m);
    StripeCounter = first + 1;
    if (!twoPerPage || first + 1 >= count)
        return;
    place.origin = next;
    place.second = true;
    DrawSheet(page, kind, schedule, first + 1, place, m);
    StripeCounter = first + 2;
}

void CLaneCardPrint::PrintTeamStripes1PerPage(CPrintLayout& page, int)
{
    LayOutSheetPage(page, SheetKind::Stripes, false, false);
}
void CLaneCardPrint::PrintTeamStripes2PerPage(CPrintLayout& page, int)
{
    LayOutSheetPage(page, SheetKind::Stripes, true, false);
}
void CLaneCardPrint::PrintGameResults1PerPage(CPrintLayout& page, int)
{
    LayOutSheetPage(page, SheetKind::Results, false, false);
}
void CLaneCardPrint::PrintGameResults2PerPage(CPrintLayout& page, int)
{
    LayOutSheetPage(page, SheetKind::Results, true, false);
}
void CLaneCardPrint::PrintBlankTeamStripes1PerPage(CPrintLayout& page, int)
{
    LayOutSheetPage(page, SheetKind::BlankStripes, false, false);
}
void CLaneCardPrint::PrintBlankTeamStripes2PerPage(CPrintLayout& page, int)
{
    LayOutSheetPage(page, SheetKind::BlankStripes, true, false);
}
void CLaneCardPrint::PrintScheduleTeamStripes1PerPage(CPrintLayout& page, int)
{
    LayOutSheetPage(page, SheetKind::Stripes, false, true);
}
void CLaneCardPrint::PrintScheduleTeamStripes2PerPage(CPrintLayout& page, int)
{
    LayOutSheetPage(page, SheetKind::Stripes, true, true);
}
void CLaneCardPrint::PrintScheduleGameResults1PerPage(CPrintLayout& page, int)
{
    LayOutSheetPage(page, SheetKind::Results, false, true);
}
void CLaneCardPrint::PrintScheduleGameResults2PerPage(CPrintLayout& page, int)
{
    LayOutSheetPage(page, SheetKind::Results, true, true);
}
void CLaneCardPrint::PrintScheduleBlankTeamStripes1PerPage(CPrintLayout& page, int)
{
    LayOutSheetPage(page, SheetKind::BlankStripes, false, true);
}
void CLaneCardPrint::PrintScheduleBlankTeamStripes2PerPage(CPrintLayout& page, int)
{
    LayOutSheetPage(page, SheetKind::BlankStripes, true, true);
}

// ------------------------------------------------------- stored game results

void CLaneCardPrint::ReadRoundResults(CPrintLayout& page, int heat, std::string startNumber, double rowTop,
                                      float offset, int pointSize)
{
    const int round = ReadCellInteger(m_cbRunde);
    // Event kind and date become folder names: a name that is no harmless
    // path component reads nothing.
    const auto rel = heatfile::HeatFileName(m_view.m_Veranstaltungsart, m_view.m_Datum, IsFinalInGroups(), heat, round);
    if (!rel)
        return;
    CIniTextFile file(4);
    if (!file.LoadPathReadOnly(heatfile::PathBesideEvent(m_view.m_eventFilePath, *rel), true))
        return;
    const int sections = std::min(file.GetSectionCount(), m_view.m_list.GetItemCount());
    for (int s = 1; s <= sections; ++s) {
        std::string section;
        std::vector<std::string> keys;
        if (!ini::SectionKeys(file, s, section, keys))
            continue;
        // Position p counts back from the section's last key; a short
        // section reads its missing positions as empty.
        auto value = [&](int p) {
            if (p < 1 || static_cast<size_t>(p) > keys.size())
                return std::string();
            return m_view.m_cipher.Decrypt(file.GetValue(section, keys[keys.size() - static_cast<size_t>(p)], ""));
        };
        int own = 0; // 0: the starting team's side (base 0), 23: the opponent's
        if (value(46) == startNumber)
            own = 0;
        else if (value(23) == startNumber)
            own = 23;
        else
            continue;
        const int other = 23 - own;
        const bool starterPrinted = own == 0;
        auto end = [&](int base, int k) {
            std::string cell = value(46 - base - k);
            if (cell.empty())
                cell = "---";
            const std::string minus = value(40 - base - k);
            const std::string penalty = value(34 - base - k);
            const bool recompute = !minus.empty() || (starterPrinted && base == 0 && k == 1 && !penalty.empty());
            if (recompute)
                cell = std::to_string(ReadCellInteger(cell) - ReadCellInteger(minus) - ReadCellInteger(penalty));
            return cell;
        };
        const std::string ownTotal = value(24 - own);
        const std::string otherTotal = value(24 - other);
        const int a = ReadCellInteger(ownTotal);
        const int b = ReadCellInteger(otherTotal);
        auto points = [](int x, int y) { return std::to_string(x) + " : " + std::to_string(y); };
        std::string gamePoints;
        if (a > b)
            gamePoints = points(m_view.m_pointsWin, m_view.m_pointsLoss);
        else if (a < b)
            gamePoints = points(m_view.m_pointsLoss, m_view.m_pointsWin);
        else if (m_bRowHasStatus || !m_strTeamStatus.empty())
            gamePoints = points(m_view.m_pointsLoss, m_view.m_pointsLoss);
        else if (startsWithMinus(ownTotal) && startsWithMinus(otherTotal))
            gamePoints = " - : -";
        else
            gamePoints = points(m_view.m_pointsDraw, m_view.m_pointsDraw);

        const double row = rowTop + static_cast<double>(offset);
        for (int k = 1; k <= 6; ++k)
            text(page, row, 3.2 + 0.3 * (k - 1), kLeft, pointSize, end(own, k));
        text(page, row, 5.0, kBold, pointSize, ownTotal);
        for (int k = 1; k <= 6; ++k)
            text(page, row, 5.4 + 0.3 * (k - 1), kLeft, pointSize, end(other, k));
        text(page, row, 7.2, kBold, pointSize, otherTotal);
        text(page, row, 7.5, kLeft, pointSize, gamePoints);
        return;
    }
}
