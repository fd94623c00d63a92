// Before the event: the schedule, a ruled table of heats by lanes naming the
// two start numbers of every game, and the participant list, at most twenty
// rows a page. Both are portrait and read the list as it stands; their rows
// go on to further pages where the pictures leave less room, each page with
// the head and the table's headings.
#include "event/viewdata.h"
#include "printing/pageflow.h"
#include "printing/printcontext.h"
#include "printing/printlayout.h"
#include "printing/printtable.h"
#include "printing/standings/pageframe.h"
#include "printing/standings/printouts.h"
#include "printing/standings/standingsprint.h"
#include "results/pairing.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* kCardSection = "Drucken_Mannschaft_Bahnkarten";
constexpr const char* kListSection = "Open_INI_Teilnehmerliste";
constexpr int kParticipantRowsPerPage = 20;
// Lanes in the first table, and in each further one once the second could
// no longer hold all the rest.
constexpr int kLanesPerPage = 11;
constexpr int kLanesOnSecondPageAtMost = 12;
constexpr double kColumnWidth = 0.6;

// Header picture, club, kind, lanes, place and date, then the title (a key
// of the language file, loaded before). Returns the row below the title.
double PrintListHead(const CGleitorViewData& view, const PrintContext& context, CPrintLayout& page,
                     const char* titleSection, const char* titleKey)
{
    double y = standings::PrintHeaderPicture(context, page);
    y = page.Print(y, 0.0, " ");
    y = standingsprint::PrintEventLines(view, page, y);
    const std::string title = context.Text(titleSection, titleKey);
    return page.PrintEx(y + 0.2, 0.0, PT_BOLD | PT_CENTER, 17, "%s", title.c_str());
}

int LayOutSchedule(const CGleitorViewData& v, const PrintContext& context, CPrintLayout& page, int pageToDraw);
int LayOutParticipantList(const CGleitorViewData& v, const PrintContext& context, CPrintLayout& page, int pageToDraw);

} // namespace

namespace standings {

int ScheduleLanes(const CGleitorViewData& event, const PrintContext& context)
{
    return event.m_modeSpecialSchedule ? context.scheduleLanes : event.m_list.GetItemCount() / 2;
}

int ScheduleLaneSpans(int lanes)
{
    if (lanes <= kLanesPerPage)
        return 1;
    if (lanes - kLanesPerPage <= kLanesOnSecondPageAtMost)
        return 2;
    return 1 + (lanes - 1) / kLanesPerPage;
}

LaneSpan ScheduleLanesOfSpan(int lanes, int number)
{
    LaneSpan span;
    if (number < 1)
        return span;
    if (number == 1) {
        span.first = 1;
        span.last = std::min(lanes, kLanesPerPage);
        return span;
    }
    // Up to 23 lanes the second table takes all the rest; wider, every
    // table from the second on takes eleven, so that it fits the paper.
    span.first = kLanesPerPage * (number - 1) + 1;
    if (number == 2 && lanes - kLanesPerPage <= kLanesOnSecondPageAtMost)
        span.last = lanes;
    else
        span.last = std::min(lanes, kLanesPerPage * number);
    return span;
}

void PrintSchedule(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page, int number)
{
    LayOutSchedule(event, context, page, number);
}

int SchedulePages(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& paper)
{
    return LayOutSchedule(event, context, paper, 0);
}

void PrintParticipantList(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page, int number)
{
    LayOutParticipantList(event, context, page, number);
}

int ParticipantListPages(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& paper)
{
    return LayOutParticipantList(event, context, paper, 0);
}

} // namespace standings

namespace {

int LayOutSchedule(const CGleitorViewData& v, const PrintContext& context, CPrintLayout& page, int pageToDraw)
{
    standingsprint::DrawTextsTransparent(page);
    const int teams = v.m_list.GetItemCount();
    const std::string heatHeading = context.Text("Mannschaft_Durchgang_Header", "zeile3");
    const std::string laneWord = context.Text(kCardSection, "Bahn");
    const std::string noGame = context.Text(kCardSection, "kein_spiel");

    // A special schedule names its own lanes and heats; the round robin has
    // as many heats as teams.
    const int lanes = standings::ScheduleLanes(v, context);
    const int heats = std::max(0, v.m_modeSpecialSchedule ? context.scheduleHeats : teams);
    // The games of every heat, read once: a heat's row may be drawn more
    // than once while the pages are laid out.
    std::vector<std::vector<int>> pairs(static_cast<size_t>(heats));
    for (int h = 1; h <= heats; ++h) {
        std::vector<int>& heat = pairs[static_cast<size_t>(h - 1)];
        if (v.m_modeSpecialSchedule) {
            heat = context.ScheduleGames(h);
        } else {
            // Always the list's teams, whatever count the lane-card print
            // dialog holds; that dialog's own table stays as it is.
            PairingTable computed;
            computed.fill(-1);
            ComputeRoundPairing(computed, teams, h);
            heat.assign(computed.begin(), computed.end());
        }
    }
    // Eleven lanes or more in 8 pt, in every table.
    const int cellSize = lanes <= 10 ? 10 : 8;

    CPageFlow flow(page, pageToDraw, standings::FooterPictureTop(context, page), [&](CPrintLayout& on, double) {
        return PrintListHead(v, context, on, kCardSection, "DlgText_Spielplan_") + 0.2;
    });
    // A table for each span of lanes, beginning on a page of its own; its
    // heats go on to further pages as the paper needs.
    const int spans = standings::ScheduleLaneSpans(lanes);
    for (int s = 1; s <= spans; ++s) {
        const standings::LaneSpan span = standings::ScheduleLanesOfSpan(lanes, s);
        const int laneColumns = span.last - span.first + 1;
        if (laneColumns < 1)
            continue;
        standingsprint::FlowTable table;
        table.columns.push_back({kColumnWidth, heatHeading});
        for (int lane = span.first; lane <= span.last; ++lane)
            table.columns.push_back({kColumnWidth, laneWord + " " + std::to_string(lane)});
        table.tableColumns = laneColumns + 1;
        table.left = 0.0;
        table.right = (laneColumns + 1) * kColumnWidth;
        flow.BreakPage();
        standingsprint::PlaceTableRows(flow, table, heats, 0, [&](CPrintLayout& on, PrintTableLayout& cells, int row) {
            const std::vector<int>& heat = pairs[static_cast<size_t>(row)];
            for (int lane = span.first; lane <= span.last; ++lane) {
                const size_t k = 2 * static_cast<size_t>(lane - 1);
                const int column = lane - span.first + 1;
                if (k + 1 < heat.size() && heat[k] != heat[k + 1])
                    on.PrintTableCellText(cells, 0, column, cellSize, PT_CENTER,
                                          std::to_string(heat[k]) + " : " + std::to_string(heat[k + 1]),
                                          kPrintValue);
                else
                    on.PrintTableCellText(cells, 0, column, cellSize, PT_CENTER, noGame);
            }
            on.PrintTableCellText(cells, 0, 0, 10, PT_CENTER, std::to_string(row + 1), kPrintValue);
        });
    }
    if (flow.Drawn())
        standings::PrintFooterPicture(context, page);
    return flow.Pages();
}

int LayOutParticipantList(const CGleitorViewData& v, const PrintContext& context, CPrintLayout& page, int pageToDraw)
{
    standingsprint::DrawTextsTransparent(page);
    const bool team = v.m_modeTeam;
    auto heading = [&context](const char* key) { return context.Text(kListSection, key); };
    standingsprint::FlowTable table;
    table.columns = {{0.8, heading("Spalte1")}, {3.0, heading("Spalte2")}};
    if (team)
        table.columns.push_back({2.2, heading("Spalte3")});
    table.tableColumns = team ? 3 : 2;
    table.left = 1.7;
    table.right = 6.3;

    CPageFlow flow(page, pageToDraw, standings::FooterPictureTop(context, page), [&](CPrintLayout& on, double) {
        return PrintListHead(v, context, on, kListSection, "Spalte0") + 0.5;
    });
    standingsprint::PlaceTableRows(flow, table, v.m_list.GetItemCount(), kParticipantRowsPerPage,
                                   [&v, team](CPrintLayout& on, PrintTableLayout& cells, int row) {
                                       auto cell = [&](int column, int flags, const std::string& text,
                                                       plat::FitKind kind) {
                                           on.PrintTableCellText(cells, 0, column, 10, flags, text, kind);
                                       };
                                       cell(0, PT_CENTER, v.m_list.GetItemText(row, 1), kPrintValue);
                                       cell(1, PT_PLAIN, " " + v.m_list.GetItemText(row, 2), plat::FitKind::Name);
                                       if (team)
                                           cell(2, PT_CENTER, v.m_list.GetItemText(row, 3), plat::FitKind::Name);
                                   });
    if (flow.Drawn())
        standings::PrintFooterPicture(context, page);
    return flow.Pages();
}

} // namespace
