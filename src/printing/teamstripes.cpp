// Team stripes, blank team stripes and game-result sheets: one layout
// (SheetLayout) serves all six printouts, for the computed round robin and
// for schedules read from XML.
#include "printing/lanecardprint.h"

#include "core/inifile.h"
#include "core/language.h"
#include "core/stringcipher.h"
#include "event/columnsorter.h"
#include "event/viewdata.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "printing/lanecardcells.h"
#include "printing/pageflow.h"
#include "printing/printlayout.h"
#include "results/heatfiles.h"
#include "results/standings.h"
#include "results/teamrow.h"

#include <algorithm>
#include <map>

namespace {

constexpr int kPen = 3;
constexpr int kLeft = PT_PLAIN;            // 0x20
constexpr int kBold = PT_PLAIN | PT_BOLD;  // 0x21
constexpr int kCentre = PT_CENTER;         // 0x80
constexpr int kCentreBold = PT_CENTER | PT_BOLD;
constexpr const char* kSection = "Drucken_Mannschaft_Bahnkarten";

using lanecards::cellEnd;
// The opponent's cell, and the team line above the grid, which ends where
// the heading of the stock points begins.
constexpr double kOpponentColumn = 1.2;
constexpr double kOpponentEnd = cellEnd(3.0);
constexpr double kTeamLineEnd = 3.45;
// The result cells of a band: the ends and totals of both teams, the points.
constexpr double kResultsLeft = 3.1;
constexpr double kResultsRight = 7.8;

void pauseBand(CPrintLayout& page, double top, const CLaneCardPrint::StripeMetrics& m, const std::string& pause)
{
    const double row = top + m.strike;
    page.RuleAt(row, 0.4, row, 3.0, kPen);
    page.RuleAt(row, 3.1, row, 5.2, kPen);
    page.RuleAt(row, 5.3, row, 7.4, kPen);
    page.RuleAt(row, 7.4, row, 7.8, kPen);
    page.PrintInCell(top + m.text, 1.9, kOpponentEnd, kLeft, m.cellSize, pause);
}

// The opponent: its name (or number) and, in brackets, its number (or
// status), which still show when a long name is cut.
void opponentCell(CPrintLayout& page, double row, int size, const std::string& name, const std::string& bracket)
{
    page.PrintInCell(row, kOpponentColumn, kOpponentEnd, kLeft, size, name, bracket);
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

// Its status is the status cell where that holds a status text of some
// language, as the standings take it; any other text is none.
TeamRow findTeam(const plat::ReportList& list, int number, const standings::StatusTexts& statuses)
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
        const std::string& status = list.GetItemText(*row, standings::kColStatus);
        if (statuses.IsAny(status))
            team.status = status;
    }
    return team;
}

} // namespace

// The heat files a print job reads: each loaded and its games found by team
// once, for all the sheets that show it. A file is looked at again on each
// page, and read afresh when it changed since.
struct CLaneCardPrint::JobHeat {
    CIniTextFile file{4};
    heatfile::FileState state = heatfile::FileState::Missing;
    bool indexed = false; // `games` holds the file's games by team
    std::optional<plat::FileStamp> stamp;
    long long takenAt = 0;
    heatfile::GamesByTeam games;
    int checkedOnPage = -1;
};

struct CLaneCardPrint::JobHeats {
    std::map<std::string, JobHeat> heats; // by path
    int page = 0;                         // counts the pages drawn
    // The heats the round position records as finished, once read.
    std::optional<heatfile::FinishedHeats> finished;
};

void CLaneCardPrint::DropJobHeats::operator()(JobHeats* heats) const
{
    delete heats;
}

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

// ------------------------------------------------------------ the layout

// A sheet is its titles, a grid of bands (the heading band, one band a heat,
// the totals row) and, on result sheets, the totals below the grid. Its bands
// flow down the page; a band that would reach below the paper's foot goes on
// to a further page, below the sheet's titles and heading band again. Only
// the grid decides where a page breaks: what a band shows of the team stands
// in the band and is drawn on the page shown only, so every sheet of a
// printout takes the same number of pages and a page number alone tells its
// sheet. Two sheets share a page when both fit on it whole; otherwise every
// sheet has pages of its own.
class CLaneCardPrint::SheetLayout {
public:
    SheetLayout(CLaneCardPrint& print, SheetKind kind, bool twoPerPage, bool schedule)
        : m_print(print)
        , m_view(print.m_view)
        , m_kind(kind)
        , m_twoPerPage(twoPerPage)
        , m_schedule(schedule)
        , m_m(print.ReadStripeMetrics())
        , m_language(4)
    {
        lang::loadLanguageFile(m_language, m_view.m_languageName);
        // A drawn game scores as the standings count it.
        if (kind == SheetKind::Results)
            m_statuses = standings::ReadStatusTexts(m_language);
        m_heats = print.SheetHeatCount(schedule);
        m_teams = schedule ? 0 : print.PairingTeamCount();
    }

    // The pages that `sheets` sheets take on paper like `paper`, which stays blank.
    int Pages(CPrintLayout& paper, int sheets)
    {
        if (sheets <= 0)
            return 0;
        SetFoot(paper);
        if (m_twoPerPage && PairsFit(paper))
            return sheets / 2 + sheets % 2;
        return sheets * PagesOfOne(paper);
    }

    // Page `number` (from 1) of the printout of `sheets` sheets.
    void DrawPage(CPrintLayout& page, int number, int sheets)
    {
        SetFoot(page);
        if (m_twoPerPage && PairsFit(page)) {
            const int first = 2 * (number - 1);
            if (first < sheets) {
                const int second = first + 1 < sheets ? first + 1 : -1;
                Lay(page, 1, first, second);
                m_print.StripeCounter = second >= 0 ? first + 2 : first + 1;
            }
        } else {
            const int pages = PagesOfOne(page);
            const int index = (number - 1) / pages;
            if (index < sheets) {
                Lay(page, (number - 1) % pages + 1, index, -1);
                m_print.StripeCounter = index + 1;
            }
        }
        m_print.HeatCounter() = m_heats + 1;
    }

private:
    enum class Place { Single, Upper, Lower };
    struct Sheet {
        int team = 0;     // start number, or the blank stripe's number
        std::string line; // start number and name
        std::string status; // " (status )" after the name, kept whole when a long name is cut
        bool drawn = false; // its team is looked up: a page of it is drawn
    };
    struct Span {
        double top, bottom;
    };

    std::string Word(const char* key) const { return m_language.GetValue(kSection, key, ""); }
    void SetFoot(const CPrintLayout& page) { m_foot = page.ToInches(page.State().bottom, CPrintLayout::Axis::Down); }

    bool PairsFit(CPrintLayout& paper) { return Lay(paper, 0, 0, 1) == 1; }
    int PagesOfOne(CPrintLayout& paper) { return std::max(1, Lay(paper, 0, 0, -1)); }

    // Sheet `first`, and `second` below it unless it is -1, laid out on pages
    // like `page`, drawing page `pageToDraw` of them (0: none); returns the
    // pages they take.
    int Lay(CPrintLayout& page, int pageToDraw, int first, int second)
    {
        const bool drawing = pageToDraw > 0;
        const Place place = m_twoPerPage ? Place::Upper : Place::Single;
        const Sheet upper = Begin(first, drawing);
        CPageFlow flow(page, pageToDraw, m_foot,
                       [&](CPrintLayout& on, double) { return Titles(on, &on == &page, upper, 0.0, place); });
        const double next = LayGrid(flow, page, upper);
        if (second >= 0) {
            // Its team is looked up once the sheet above is placed.
            const Sheet lower = Begin(second, drawing);
            flow.Place([&](CPrintLayout& on, double) { return Titles(on, &on == &page, lower, next, Place::Lower); });
            LayGrid(flow, page, lower);
        }
        return flow.Pages();
    }

    // The team of sheet `index`; result sheets also take its values for the
    // totals. Nothing of it is needed while pages are only counted.
    Sheet Begin(int index, bool drawing)
    {
        Sheet sheet;
        sheet.team = index + 1;
        if (!drawing)
            return sheet;
        sheet.drawn = true;
        const plat::ReportList& list = m_view.m_list;
        if (m_kind == SheetKind::Stripes) {
            sheet.team = ReadCellInteger(list.GetItemText(index, 1));
            sheet.line = list.GetItemText(index, 1) + ":  " + list.GetItemText(index, 2);
        } else if (m_kind == SheetKind::BlankStripes) {
            sheet.line = std::to_string(sheet.team) + ":  ";
        } else {
            // A start number without a row shows nothing of the team looked up before.
            const TeamRow row = findTeam(list, sheet.team, m_statuses);
            m_print.m_strTeamPoints = row.points;
            m_print.m_strTeamLostPoints = row.lost;
            m_print.m_strTeamStockPoints = row.stock;
            m_print.m_strTeamQuotient = row.quotient;
            m_print.m_strTeamStatus = row.status;
            m_print.m_bRowHasStatus = !row.status.empty();
            sheet.line = std::to_string(sheet.team) + ":  " + row.name;
            if (!row.status.empty())
                sheet.status = " (" + row.status + " )";
            // What its rows show, read together before the rows are laid out.
            m_print.ReadSheetResults(std::to_string(sheet.team), m_heats);
        }
        return sheet;
    }

    // The titles from `origin`; returns the grid's top.
    double Titles(CPrintLayout& on, bool shown, const Sheet& sheet, double origin, Place place) const
    {
        const bool single = place == Place::Single;
        const double edge = on.SetRightMargin(0);
        on.PrintInCell(origin + 0.1, 0.0, edge, kCentre, 15, m_view.m_Veranstaltungsart);
        on.PrintInCell(origin + 0.3, 0.0, edge, kCentre, 15, m_view.m_Datum, kPrintValue);
        on.PrintInCell(origin + 0.6, 0.0, edge, kCentre, 15,
                       Word(m_kind == SheetKind::Results ? "Ergebnisse_1_Spiele" : "Mannschaftsstreifen"));
        if (shown)
            on.PrintInCell(origin + (single ? 1.1 : 0.9), 0.0, kTeamLineEnd, kLeft, 15, sheet.line, sheet.status);
        const double headRow = origin + (single ? 1.2 : 1.0);
        on.PrintInCell(headRow, 3.5, 5.65, kLeft, 10, Word("gew_stockpunkte"));
        const double below = on.PrintAt(headRow, 5.7, kLeft, 10, Word("verl_stockpunkte"));
        return place == Place::Lower ? below : origin + (single ? 1.4 : 1.2);
    }

    // The grid into the flow below the titles: the heading band, repeated on
    // every page the grid goes on to, the heats and the totals row, the
    // rules down the blocks on each page. Returns the row the next sheet
    // starts from.
    double LayGrid(CPageFlow& flow, CPrintLayout& page, const Sheet& sheet)
    {
        const bool closingRule = !m_twoPerPage || m_print.m_chkCutLine;
        m_merged.clear();
        m_gamesMissing = false;
        flow.SetHeading([this](CPrintLayout& on, double top) { return Heading(on, top); },
                        [this, closingRule](CPrintLayout& on, double top, double bottom, bool ends) {
                            Frame(on, top, bottom, ends, closingRule);
                        });
        for (int heat = 1; heat <= m_heats; ++heat)
            flow.Place([&, heat](CPrintLayout& on, double top) { return Band(on, &on == &page, sheet, heat, top); });
        double next = 0.0;
        flow.Place([&](CPrintLayout& on, double top) { return Totals(on, &on == &page, top, closingRule, next); });
        flow.SetHeading({});
        return next;
    }

    // The heading band: its rules across the three blocks (and the points
    // block's first cell) and the column headings.
    double Heading(CPrintLayout& on, double top) const
    {
        const double h = m_m.band;
        for (const double y : {top, top + h}) {
            on.RuleAt(y, 0.0, y, 3.0, kPen);
            on.RuleAt(y, 3.1, y, 5.2, kPen);
            on.RuleAt(y, 5.3, y, 7.4, kPen);
        }
        on.RuleAt(top + h, 7.4, top + h, 7.8, kPen);
        const double row = top + m_m.text;
        const int size = m_m.cellSize;
        on.PrintInCell(row, 0.05, cellEnd(0.4), kLeft, size, Word("Spiel"));
        on.PrintInCell(row, 0.45, cellEnd(0.8), kLeft, size, Word("Bahn"));
        on.PrintInCell(row, 0.85, cellEnd(1.1), kLeft, size, Word("Ans"));
        on.PrintInCell(row, 1.9, kOpponentEnd, kLeft, size, Word("Gegner"));
        for (const double left : {3.1, 5.3}) {
            for (int end = 1; end <= 6; ++end)
                on.PrintInCell(row, left + 0.1 + 0.3 * (end - 1), cellEnd(left + 0.3 * end), kLeft, 10,
                               " " + std::to_string(end), kPrintValue);
            on.PrintInCell(row, left + 1.9, cellEnd(left + 2.1), kBold, 10, "S");
        }
        on.PrintInCell(row, 7.5, cellEnd(7.8), kBold, m_kind == SheetKind::Results ? 8 : size, Word("Pkt"));
        return CPrintLayout::Snap(top + h);
    }

    // The rules down the blocks, from the heading band's top to the last
    // heat on the page; the points block's from its first cell, down to the
    // totals row where the grid ends.
    void Frame(CPrintLayout& on, double top, double bottom, bool ends, bool closingRule) const
    {
        const double h = m_m.band;
        const double gridBottom = ends ? bottom - h : bottom;
        for (const double c : {0.0, 0.4, 0.8, 1.1, 3.0, 3.1, 3.4, 3.7, 4.0, 4.3, 4.6, 4.9, 5.2, 5.3, 5.6, 5.9, 6.2,
                               6.5, 6.8, 7.1, 7.4})
            RuleDown(on, c, top, gridBottom);
        RuleDown(on, 7.4, top + h, bottom);
        on.RuleAt(top + h, 7.8, bottom, 7.8, kPen);
        // Nothing stands below the stripe's closing rule: it moves no band.
        if (ends && closingRule && m_kind != SheetKind::Results)
            on.RuleAt(gridBottom + 0.9, 0.0, gridBottom + 0.9, 7.8, kPen);
    }

    // A rule down column `c`; within the result cells it leaves out the
    // bands that say their game is missing, so that the text reads whole.
    void RuleDown(CPrintLayout& on, double c, double top, double bottom) const
    {
        if (c > kResultsLeft && c < kResultsRight) {
            for (const Span& merged : m_merged) {
                if (merged.bottom <= top || merged.top >= bottom)
                    continue;
                if (merged.top > top)
                    on.RuleAt(top, c, merged.top, c, kPen);
                top = merged.bottom;
            }
        }
        if (bottom > top)
            on.RuleAt(top, c, bottom, c, kPen);
    }

    // In place of the stored values of heat `heat`: its game is missing,
    // and why, across the band's result cells.
    void MissingGameNotice(CPrintLayout& on, int heat, double top, GameMissing why)
    {
        const std::string text = m_language.GetValue("Bahnkarten eingeben", "StaticDurchgang", "") + " " +
                                 std::to_string(heat) + ": " +
                                 Word(why == GameMissing::FileUnreadable ? "Spiel_fehlt_Datei" : "Spiel_fehlt_Karte") +
                                 " " + m_print.StoredHeatName(heat);
        on.PrintInCell(top + m_m.text, kResultsLeft + 0.1, cellEnd(kResultsRight), kLeft, m_m.cellSize, text);
        m_merged.push_back({top, top + m_m.band});
    }

    // The band of heat `heat` with its top at `top`: the game of the sheet's
    // team, or its pause, on the page shown.
    double Band(CPrintLayout& on, bool shown, const Sheet& sheet, int heat, double top)
    {
        const double h = m_m.band;
        const double bottom = top + h;
        on.RuleAt(bottom, 0.0, bottom, 3.0, kPen);
        on.RuleAt(bottom, 3.1, bottom, 5.2, kPen);
        on.RuleAt(bottom, 5.3, bottom, 7.4, kPen);
        on.RuleAt(bottom, 7.4, bottom, 7.8, kPen);
        const double row = top + m_m.text;
        on.PrintInCell(row, 0.1, cellEnd(0.4), kLeft, m_m.cellSize, " " + std::to_string(heat), kPrintValue);
        const bool results = m_kind == SheetKind::Results;
        if (!results)
            on.PrintInCell(row, 7.5, cellEnd(7.8), kLeft, 10, "  :  ", kPrintValue);
        if (!shown) {
            // Said under the totals, which may stand on this sheet's page shown.
            if (results && sheet.drawn && !m_gamesMissing) {
                m_print.HeatCounter() = heat;
                for (const HeatGame& game : m_print.LookUpTeamInHeat(sheet.team, m_schedule).games)
                    m_gamesMissing |= m_print.MissingGame(heat, std::to_string(sheet.team), game.lane) !=
                                      GameMissing::No;
            }
            return CPrintLayout::Snap(bottom);
        }

        m_print.HeatCounter() = heat;
        const TeamHeat found = m_print.LookUpTeamInHeat(sheet.team, m_schedule);
        bool opponentShown = false;
        for (const HeatGame& game : found.games) {
            std::string opponent;
            std::string bracket;
            int opponentSize = m_m.cellSize;
            if (m_kind == SheetKind::BlankStripes) {
                bracket = "(" + std::to_string(game.opponent) + ")";
                if (!m_twoPerPage)
                    opponentSize = 9;
            } else {
                const TeamRow other = findTeam(m_view.m_list, game.opponent, m_statuses);
                if (results)
                    m_print.m_bRowHasStatus = other.found && !other.status.empty();
                if (other.found) {
                    const bool status = results && !other.status.empty();
                    opponent = status ? other.number : other.name;
                    bracket = "   (" + (status ? other.status : other.number) + ")";
                }
            }
            if (!bracket.empty()) {
                opponentCell(on, row, opponentSize, opponent, bracket);
                opponentShown = true;
            }
            on.PrintInCell(row, 0.9, cellEnd(1.1), kLeft, m_m.cellSize, std::to_string(game.starter), kPrintValue);
            on.PrintInCell(row, 0.6, cellEnd(0.8), kLeft, m_m.cellSize, std::to_string(game.lane), kPrintValue);
            if (!results)
                continue;
            const GameMissing missing = m_print.MissingGame(heat, std::to_string(sheet.team), game.lane);
            if (missing == GameMissing::No) {
                m_print.ReadRoundResults(on, heat, std::to_string(sheet.team), top, static_cast<float>(m_m.text),
                                         m_m.cellSize);
            } else {
                MissingGameNotice(on, heat, top, missing);
                m_gamesMissing = true;
            }
        }
        // Two teams: a game against a start number the list lacks is no game.
        const bool twoTeamPause = !m_schedule && m_teams == 2 && !found.games.empty() && !opponentShown;
        if (found.pause || twoTeamPause)
            pauseBand(on, top, m_m, Word("Pause"));
        return CPrintLayout::Snap(bottom);
    }

    // The totals row with its top at `top`, and below the grid of a result
    // sheet the team's stock points and quotient. Returns the grid's bottom;
    // `next` receives the row the next sheet starts from.
    double Totals(CPrintLayout& on, bool shown, double top, bool closingRule, double& next) const
    {
        const double h = m_m.band;
        const double row = top + m_m.text;
        on.RuleAt(top + h, 7.4, top + h, 7.8, kPen);
        if (m_kind != SheetKind::Results) {
            on.PrintInCell(row, 7.5, cellEnd(7.8), kLeft, 10, "  :  ", kPrintValue);
            on.PrintInCell(row, 6.5, cellEnd(7.4), kBold, m_m.cellSize, Word("Gesamt_Punkte"));
            next = CPrintLayout::Snap(top + 1.0);
            return CPrintLayout::Snap(top + h);
        }
        // The team's values weigh as much wherever they are left out.
        const std::string& points = m_print.m_strTeamPoints;
        const std::string& lost = m_print.m_strTeamLostPoints;
        const std::string total = !shown || (points.empty() && lost.empty()) ? std::string("0:0") : points + ":" + lost;
        on.PrintInCell(row, 6.5, cellEnd(7.4), kBold, m_m.cellSize, Word("Gesamt_Punkte"));
        on.PrintInCell(row, 7.5, cellEnd(7.8), kLeft, 10, total, kPrintValue);
        // The totals are the team's in the list, whatever the rows above lack;
        // left of the centred stock points, which share this row at 0.5.
        if (shown && m_gamesMissing)
            on.PrintInCell(row, 0.1, cellEnd(3.0), kLeft, m_m.cellSize, Word("Summen_wie_Tabelle"));
        on.PrintAt(top + 0.2, 0.0, kCentreBold, 10, Word("Stockpunkte"));
        on.PrintAt(top + 0.4, 0.0, kCentre, 11, shown ? m_print.m_strTeamStockPoints : std::string("0"));
        on.PrintAt(top + 0.6, 0.0, kCentreBold, 10, m_language.GetValue("ID_VER_MANNSCHAFTEN1", "Spalte7", ""));
        const double last = on.PrintAt(top + 0.8, 0.0, kCentre, 11, shown ? m_print.m_strTeamQuotient : std::string("0"));
        if (closingRule)
            on.RuleAt(last + 0.1, 0.0, last + 0.1, 7.8, kPen);
        next = CPrintLayout::Snap(last + 0.2);
        return CPrintLayout::Snap(top + h);
    }

    CLaneCardPrint& m_print;
    const CGleitorViewData& m_view;
    SheetKind m_kind;
    bool m_twoPerPage;
    bool m_schedule;
    StripeMetrics m_m;
    CIniTextFile m_language;
    standings::StatusTexts m_statuses; // result sheets only
    int m_heats = 0;
    int m_teams = 0;
    double m_foot = 0.0;
    // Of the sheet being laid out: the bands on the page shown that say
    // their game is missing, and whether any of its games is.
    std::vector<Span> m_merged;
    bool m_gamesMissing = false;
};

int CLaneCardPrint::SheetPages(CPrintLayout& paper, int sheets, bool twoPerPage)
{
    const std::optional<SheetKind> kind = ChosenSheetKind();
    if (!kind)
        return ILaneCardPrintDialog::SheetPages(paper, sheets, twoPerPage);
    SheetLayout layout(*this, *kind, twoPerPage, IsXmlSchedule());
    return layout.Pages(paper, sheets);
}

void CLaneCardPrint::LayOutSheetPage(CPrintLayout& page, int number, SheetKind kind, bool twoPerPage, bool schedule)
{
    const int count = kind == SheetKind::BlankStripes ? std::max(0, ReadCellInteger(m_state.m_cbTeamCount))
                                                      : m_view.m_list.GetItemCount();
    const int current = std::max(1, number);
    m_lastPage = current;
    if (m_jobHeats)
        ++m_jobHeats->page;
    if (count == 0)
        return;
    SheetLayout layout(*this, kind, twoPerPage, schedule);
    layout.DrawPage(page, current, count);
}

void CLaneCardPrint::PrintTeamStripes1PerPage(const PrintContext&, CPrintLayout& page, int number)
{
    LayOutSheetPage(page, number, SheetKind::Stripes, false, false);
}
void CLaneCardPrint::PrintTeamStripes2PerPage(const PrintContext&, CPrintLayout& page, int number)
{
    LayOutSheetPage(page, number, SheetKind::Stripes, true, false);
}
void CLaneCardPrint::PrintGameResults1PerPage(const PrintContext&, CPrintLayout& page, int number)
{
    LayOutSheetPage(page, number, SheetKind::Results, false, false);
}
void CLaneCardPrint::PrintGameResults2PerPage(const PrintContext&, CPrintLayout& page, int number)
{
    LayOutSheetPage(page, number, SheetKind::Results, true, false);
}
void CLaneCardPrint::PrintBlankTeamStripes1PerPage(const PrintContext&, CPrintLayout& page, int number)
{
    LayOutSheetPage(page, number, SheetKind::BlankStripes, false, false);
}
void CLaneCardPrint::PrintBlankTeamStripes2PerPage(const PrintContext&, CPrintLayout& page, int number)
{
    LayOutSheetPage(page, number, SheetKind::BlankStripes, true, false);
}
void CLaneCardPrint::PrintScheduleTeamStripes1PerPage(const PrintContext&, CPrintLayout& page, int number)
{
    LayOutSheetPage(page, number, SheetKind::Stripes, false, true);
}
void CLaneCardPrint::PrintScheduleTeamStripes2PerPage(const PrintContext&, CPrintLayout& page, int number)
{
    LayOutSheetPage(page, number, SheetKind::Stripes, true, true);
}
void CLaneCardPrint::PrintScheduleGameResults1PerPage(const PrintContext&, CPrintLayout& page, int number)
{
    LayOutSheetPage(page, number, SheetKind::Results, false, true);
}
void CLaneCardPrint::PrintScheduleGameResults2PerPage(const PrintContext&, CPrintLayout& page, int number)
{
    LayOutSheetPage(page, number, SheetKind::Results, true, true);
}
void CLaneCardPrint::PrintScheduleBlankTeamStripes1PerPage(const PrintContext&, CPrintLayout& page, int number)
{
    LayOutSheetPage(page, number, SheetKind::BlankStripes, false, true);
}
void CLaneCardPrint::PrintScheduleBlankTeamStripes2PerPage(const PrintContext&, CPrintLayout& page, int number)
{
    LayOutSheetPage(page, number, SheetKind::BlankStripes, true, true);
}

// ------------------------------------------------------- stored game results

void CLaneCardPrint::StartJob()
{
    m_jobHeats.reset(new JobHeats);
}

CLaneCardPrint::JobHeat* CLaneCardPrint::StoredHeat(int heat)
{
    // Event kind and date become folder names: a name that is no harmless
    // path component reads nothing.
    const auto rel = heatfile::HeatFileName(m_view.m_Veranstaltungsart, m_view.m_Datum, IsFinalInGroups(), heat,
                                            ReadCellInteger(m_cbRunde));
    if (!rel)
        return nullptr;
    const std::string path = heatfile::PathBesideEvent(m_view.m_eventFilePath, *rel);
    if (!m_jobHeats)
        StartJob();
    JobHeat& stored = m_jobHeats->heats[path];
    if (stored.checkedOnPage == m_jobHeats->page)
        return &stored;
    stored.checkedOnPage = m_jobHeats->page;
    // Unchanged since it was read: its stamp is the same, and old enough to
    // show a later change.
    const long long now = plat::fileClockNow();
    const std::optional<plat::FileStamp> stamp = plat::fileStamp(path);
    const bool same = stored.takenAt != 0 && stamp == stored.stamp
                      && (!stamp || !plat::stampMayHideChange(*stamp, stored.takenAt));
    stored.takenAt = now;
    if (!same) {
        stored.stamp = stamp;
        stored.state = heatfile::LoadForPrint(stored.file, m_view.m_eventFilePath, *rel);
        stored.indexed = false;
    }
    return &stored;
}

CLaneCardPrint::JobHeat* CLaneCardPrint::ReadHeat(int heat)
{
    JobHeat* stored = StoredHeat(heat);
    return stored && stored->state == heatfile::FileState::Read ? stored : nullptr;
}

std::string CLaneCardPrint::StoredHeatName(int heat) const
{
    const auto rel = heatfile::HeatFileName(m_view.m_Veranstaltungsart, m_view.m_Datum, IsFinalInGroups(), heat,
                                            ReadCellInteger(m_cbRunde));
    return rel ? plat::fileNameOf(*rel) : std::string();
}

namespace {

// What the result row shows of a game (position p counted back from the
// section's last key): the ends of both teams, 28 to 45 and 5 to 22, and
// their net values, 24 and 1.
void wantShownValues(const CIniTextFile& file, const heatfile::GamesByTeam::Place& game,
                     std::vector<CIniTextFile::WantedValue>& wanted)
{
    for (int p = 1; p <= std::min(game.keys, heatfile::kRecordSize); ++p)
        if (p == 1 || p == 24 || (p >= 5 && p <= 22) || (p >= 28 && p <= 45))
            wanted.push_back({&file, game.section, game.keys - p});
}

} // namespace

void CLaneCardPrint::ReadSheetResults(const std::string& startNumber, int heats)
{
    std::vector<JobHeat*> stored;
    for (int heat = 1; heat <= heats; ++heat)
        if (JobHeat* h = ReadHeat(heat))
            stored.push_back(h);
    // First the games of every file not looked at yet, then the team's,
    // each time all of them together.
    std::vector<CIniTextFile::WantedValue> wanted;
    const int sections = m_view.m_list.GetItemCount();
    for (const JobHeat* h : stored)
        if (!h->indexed)
            heatfile::GamesByTeam::WantNumbers(h->file, sections, wanted);
    CIniTextFile::DecipherValues(wanted, m_view.m_cipher);
    wanted.clear();
    for (JobHeat* h : stored) {
        if (!h->indexed) {
            h->games.Build(h->file, m_view.m_cipher, sections);
            h->indexed = true;
        }
        if (const heatfile::GamesByTeam::Place* game = h->games.Find(startNumber))
            wantShownValues(h->file, *game, wanted);
    }
    CIniTextFile::DecipherValues(wanted, m_view.m_cipher);
}

CLaneCardPrint::GameMissing CLaneCardPrint::MissingGame(int heat, const std::string& startNumber, int lane)
{
    JobHeat* stored = StoredHeat(heat);
    if (!stored || stored->state == heatfile::FileState::Missing)
        return GameMissing::No;
    if (stored->state == heatfile::FileState::Unreadable)
        return GameMissing::FileUnreadable;
    const int sections = m_view.m_list.GetItemCount();
    if (!stored->indexed) {
        stored->games.Build(stored->file, m_view.m_cipher, sections);
        stored->indexed = true;
    }
    const CIniTextFile& file = stored->file;
    if (const heatfile::GamesByTeam::Place* game = stored->games.Find(startNumber)) {
        // Its card holds a whole record whose shown values are the cipher's own.
        if (game->keys < heatfile::kRecordSize)
            return GameMissing::CardDamaged;
        std::vector<CIniTextFile::WantedValue> wanted;
        wantShownValues(file, *game, wanted);
        CIniTextFile::DecipherValues(wanted, m_view.m_cipher);
        for (const CIniTextFile::WantedValue& w : wanted)
            if (!file.DecipherValueAt(w.section, w.index, m_view.m_cipher).ok)
                return GameMissing::CardDamaged;
        return GameMissing::No;
    }
    // Not found: its lane's card does not decipher, or a finished heat's
    // file was cut before it.
    if (lane < 1)
        return GameMissing::No;
    if (lane <= file.GetSectionCount()) {
        bool damaged = false;
        heatfile::ReadGame(file, m_view.m_cipher, lane, &damaged);
        return damaged ? GameMissing::CardDamaged : GameMissing::No;
    }
    if (!m_jobHeats->finished)
        m_jobHeats->finished = heatfile::FinishedHeats::Of(m_view);
    const std::vector<int> cut = m_jobHeats->finished->MissingLanes(file, heat, ReadCellInteger(m_cbRunde));
    return std::find(cut.begin(), cut.end(), lane) != cut.end() ? GameMissing::CardDamaged : GameMissing::No;
}

void CLaneCardPrint::ReadRoundResults(CPrintLayout& page, int heat, std::string startNumber, double rowTop,
                                      float offset, int pointSize)
{
    JobHeat* stored = ReadHeat(heat);
    if (!stored)
        return;
    if (!stored->indexed) {
        stored->games.Build(stored->file, m_view.m_cipher, m_view.m_list.GetItemCount());
        stored->indexed = true;
    }
    const heatfile::GamesByTeam::Place* game = stored->games.Find(startNumber);
    if (!game)
        return;
    const CIniTextFile& file = stored->file;
    const std::string_view section = game->section;
    const int keys = game->keys;
    // Position p counts back from the section's last key; a short section
    // reads its missing positions as empty.
    std::vector<CIniTextFile::WantedValue> wanted;
    wantShownValues(file, *game, wanted);
    CIniTextFile::DecipherValues(wanted, m_view.m_cipher);
    auto value = [&](int p) {
        if (p < 1 || p > keys)
            return std::string();
        return file.DecipherValueAt(section, keys - p, m_view.m_cipher).text;
    };
    const int own = game->starter ? 0 : 23; // the side whose ends are printed first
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
        page.PrintInCell(row, 3.2 + 0.3 * (k - 1), cellEnd(3.4 + 0.3 * (k - 1)), kLeft, pointSize, end(own, k),
                         kPrintValue);
    page.PrintInCell(row, 5.0, cellEnd(5.2), kBold, pointSize, ownTotal, kPrintValue);
    for (int k = 1; k <= 6; ++k)
        page.PrintInCell(row, 5.4 + 0.3 * (k - 1), cellEnd(5.6 + 0.3 * (k - 1)), kLeft, pointSize, end(other, k),
                         kPrintValue);
    page.PrintInCell(row, 7.2, cellEnd(7.4), kBold, pointSize, otherTotal, kPrintValue);
    page.PrintInCell(row, 7.5, cellEnd(7.8), kLeft, pointSize, gamePoints, kPrintValue);
}
