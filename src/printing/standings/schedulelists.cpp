// Before the event: the schedule, a ruled table of heats by lanes naming the
// two start numbers of every game, and the participant list, twenty rows a
// page. Both are portrait and read the list as it stands.
#include "event/viewdata.h"
#include "printing/printlayout.h"
#include "printing/printtable.h"
#include "printing/standings/standingsprint.h"
#include "results/pairing.h"
#include "results/schedulexml.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kCardSection = "Drucken_Mannschaft_Bahnkarten";
constexpr const char* kListSection = "Open_INI_Teilnehmerliste";
constexpr int kParticipantRowsPerPage = 20;
// Lanes on the first page, and on each further one once the second page
// could no longer hold all the rest.
constexpr int kLanesPerPage = 11;
constexpr int kLanesOnSecondPageAtMost = 12;
constexpr double kColumnWidth = 0.6;

// Header picture, club, kind, lanes, place and date, then the title (a key
// of the language file, loaded first). Returns the row below the title.
double PrintListHead(CGleitorViewData& view, CPrintLayout& page, const char* titleSection, const char* titleKey)
{
    view.LoadPrintLanguage();
    standingsprint::DrawTextsTransparent(page);
    double y = view.PrintHeaderPicture(page);
    y = page.Print(y, 0.0, " ");
    y = standingsprint::PrintEventLines(view, page, y);
    const std::string title = view.m_languageFile.GetValue(titleSection, titleKey, "");
    return page.PrintEx(y + 0.2, 0.0, PT_BOLD | PT_CENTER, 17, "%s", title.c_str());
}

} // namespace

int CGleitorViewData::ScheduleLanes()
{
    if (!m_modeSpecialSchedule)
        return m_list.GetItemCount() / 2;
    schedule::LoadIntoView(*this);
    return m_scheduleLaneCount;
}

int CGleitorViewData::SchedulePageCount(int lanes)
{
    if (lanes <= kLanesPerPage)
        return 1;
    if (lanes - kLanesPerPage <= kLanesOnSecondPageAtMost)
        return 2;
    return 1 + (lanes - 1) / kLanesPerPage;
}

CGleitorViewData::LaneSpan CGleitorViewData::ScheduleLanesOfPage(int lanes, int page)
{
    LaneSpan span;
    if (page < 1)
        return span;
    if (page == 1) {
        span.first = 1;
        span.last = std::min(lanes, kLanesPerPage);
        return span;
    }
    // Up to 23 lanes the second page takes all the rest; wider, every page
    // from the second on takes eleven, so that its table fits the paper.
    span.first = kLanesPerPage * (page - 1) + 1;
    if (page == 2 && lanes - kLanesPerPage <= kLanesOnSecondPageAtMost)
        span.last = lanes;
    else
        span.last = std::min(lanes, kLanesPerPage * page);
    return span;
}

void CGleitorViewData::PrintSchedule(CPrintLayout& page, int /*pageCount*/)
{
    const int teams = m_list.GetItemCount();
    const double below = PrintListHead(*this, page, kCardSection, "DlgText_Spielplan_");
    const std::string heatHeading = m_languageFile.GetValue("Mannschaft_Durchgang_Header", "zeile3", "");
    const std::string laneWord = m_languageFile.GetValue(kCardSection, "Bahn", "");
    const std::string noGame = m_languageFile.GetValue(kCardSection, "kein_spiel", "");

    // A special schedule names its own lanes and heats; the round robin has
    // as many heats as teams.
    const int lanes = ScheduleLanes();
    const int heats = m_modeSpecialSchedule ? m_scheduleHeatCount : teams;
    const LaneSpan span = ScheduleLanesOfPage(lanes, m_currentPage);
    const int laneColumns = std::max(0, span.last - span.first + 1);
    if (laneColumns == 0) {
        PrintFooterPicture(page);
        return;
    }
    // The first page of eleven lanes or more, and every later one, in 8 pt.
    const int cellSize = m_currentPage == 1 && lanes <= 10 ? 10 : 8;

    PrintTableLayout table;
    standingsprint::SetUpRuledTable(table, laneColumns + 1, heats, below + 0.2, 0.0, (laneColumns + 1) * kColumnWidth);
    table.ColumnInfo[0].Set(kColumnWidth, heatHeading, 0);
    for (int c = 1; c <= laneColumns; ++c)
        table.ColumnInfo[static_cast<size_t>(c)].Set(kColumnWidth, laneWord + " " + std::to_string(span.first + c - 1),
                                                     0);
    page.PrintTable(table);

    for (int h = 1; h <= heats; ++h) {
        const int* pairs = nullptr;
        size_t pairCount = 0;
        PairingTable computed;
        if (m_modeSpecialSchedule) {
            m_scheduleHeat = h;
            schedule::LoadIntoView(*this);
            pairs = m_schedulePairs.data();
            pairCount = m_schedulePairs.size();
        } else {
            // Always the list's teams, whatever count the lane-card print
            // dialog holds; that dialog's own table stays as it is.
            computed.fill(-1);
            ComputeRoundPairing(computed, teams, h);
            pairs = computed.data();
            pairCount = computed.size();
        }
        for (int lane = span.first; lane <= span.last; ++lane) {
            const size_t k = 2 * static_cast<size_t>(lane - 1);
            std::string text = noGame;
            if (k + 1 < pairCount) {
                const std::string s = std::to_string(pairs[k]);
                const std::string o = std::to_string(pairs[k + 1]);
                if (s != o)
                    text = s + " : " + o;
            }
            page.PrintTableCell(table, h - 1, lane - span.first + 1, cellSize, PT_CENTER, "%s", text.c_str());
        }
        page.PrintTableCell(table, h - 1, 0, 10, PT_CENTER, "%d", h);
    }
    PrintFooterPicture(page);
}

void CGleitorViewData::PrintParticipantList(CPrintLayout& page, int /*pageCount*/)
{
    const double below = PrintListHead(*this, page, kListSection, "Spalte0");
    // Every page its own twenty rows, however long the list.
    const auto rows = standingsprint::RowsOfPage(m_list.GetItemCount(), kParticipantRowsPerPage, m_currentPage);
    if (rows.count > 0) {
        const bool team = m_modeTeam;
        PrintTableLayout table;
        standingsprint::SetUpRuledTable(table, team ? 3 : 2, rows.count, below + 0.5, 1.7, 6.3);
        auto heading = [this](const char* key) { return m_languageFile.GetValue(kListSection, key, ""); };
        table.ColumnInfo[0].Set(0.8, heading("Spalte1"), 0);
        table.ColumnInfo[1].Set(3.0, heading("Spalte2"), 0);
        if (team)
            table.ColumnInfo[2].Set(2.2, heading("Spalte3"), 0);
        page.PrintTable(table);
        for (int r = 0; r < rows.count; ++r) {
            const int i = rows.first + r;
            auto cell = [&](int column, int flags, const std::string& text) {
                page.PrintTableCell(table, r, column, 10, flags, "%s", text.c_str());
            };
            cell(0, PT_CENTER, m_list.GetItemText(i, 1));
            cell(1, PT_PLAIN, " " + m_list.GetItemText(i, 2));
            if (team)
                cell(2, PT_CENTER, m_list.GetItemText(i, 3));
        }
    }
    PrintFooterPicture(page);
}
