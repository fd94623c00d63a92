/*
 * Supplies the shared parts of the standings lists: page slices, rank marks, head and footer
 * lines, and ruled tables that run over several pages. The head and footer helpers take a row in
 * inches and pass on the row where the next one begins, so a caller chains them down the page.
 * PlaceTableRows drives the flowing tables: it hands the page flow a heading and one callback per
 * row, and SetUpFlowTable gives both the same column edges. RankMarks is the one part that carries
 * state from row to row.
 */
#include "printing/standings/standingsprint.h"

#include "event/columnsorter.h"
#include "event/viewdata.h"
#include "printing/pageflow.h"
#include "printing/printcontext.h"
#include "printing/printlayout.h"
#include "printing/printtable.h"
#include "printing/standings/pageframe.h"

#include <algorithm>
#include <numeric>

namespace standingsprint {

// The mode stays set on the page's device context, so one call ahead of the first text serves the
// texts that follow.
void DrawTextsTransparent(CPrintLayout& page)
{
    page.State().dc->setBkMode(plat::BkMode::Transparent);
}

// With 45 rows at 20 a page, page 3 starts at row 40 and gets 5 rows; page 4 would start at 60 and
// stays empty. The product is formed in long long so that a high page number cannot overflow int
// before it is compared with `rows`.
PageRows RowsOfPage(int rows, int perPage, int page)
{
    PageRows slice;
    if (perPage < 1 || page < 1)
        return slice;
    const long long first = static_cast<long long>(page - 1) * perPage;
    if (first >= rows)
        return slice;
    slice.first = static_cast<int>(first);
    slice.count = std::min(perPage, rows - slice.first);
    return slice;
}

RankMarks::RankMarks(const CGleitorViewData& view)
    : m_promotionFrom(ReadCellInteger(view.m_Aufsteiger_Platz))
    , m_promotionTo(ReadCellInteger(view.m_Aufsteiger_Platz_2))
    , m_relegationFrom(ReadCellInteger(view.m_Absteiger_Platz))
    , m_relegationTo(ReadCellInteger(view.m_Absteiger_Platz_2))
    , m_promotionMark(view.m_Aufsteiger_Symbol)
    , m_relegationMark(view.m_Absteiger_Symbol)
{
}

// Call it once per row in list order, because a match can move the start of a range for the next
// call.
std::string RankMarks::Next(std::string_view rankText)
{
    const int promotionSpan = m_promotionTo - m_promotionFrom;
    const int relegationSpan = m_relegationTo - m_relegationFrom;
    const int rank = ReadCellInteger(rankText);
    // Unmarked ranks get as many blanks as a one- or two-character mark takes.
    const size_t width = m_promotionMark.size();
    // The blanks follow the size of the promotion mark: when that is two characters, the
    // relegation mark gets a leading blank.
    std::string mark;
    if (rank == m_promotionFrom || rank == m_promotionTo)
        mark = m_promotionMark;
    else if (rank == m_relegationFrom || rank == m_relegationTo)
        mark = (width == 2 ? " " : "") + m_relegationMark;
    else if (width == 2)
        mark = "  ";
    else if (width == 1)
        mark = " ";
    // For places 1 to 4 the start moves to 2 and then 3, where the span is 1 and it stops; 3 still
    // matches as the start and 4 as the end.
    if (promotionSpan > 1 && rank == m_promotionFrom)
        ++m_promotionFrom;
    if (relegationSpan > 1 && rank == m_relegationFrom)
        ++m_relegationFrom;
    return mark;
}

double PrintPortraitTargetHead(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page)
{
    double row = standings::PrintHeaderPicture(context, page) + context.topMargin;
    row = page.Print(row, 0.0, " ");
    row = PrintEventLines(event, page, row);
    return page.PrintEx(row, 0.0, PT_CENTER, 10, "%s", " ");
}

double PrintEventLines(const CGleitorViewData& view, CPrintLayout& page, double row)
{
    auto line = [&page](double at, const std::string& text) {
        return page.PrintEx(at, 0.0, PT_CENTER, 16, "%s", text.c_str());
    };
    row = line(row + 0.1, view.m_VeranstaltungsVerein);
    row = line(row + 0.1, view.m_Veranstaltungsart);
    // Without lanes the line is left out entirely, and place and date move up.
    if (!view.m_Bahnanlage.empty())
        row = line(row + 0.1, "( " + view.m_Bahnanlage + " )");
    return line(row + 0.1, view.m_Veranstaltungsort + " - " + view.m_Datum);
}

void SetUpRuledTable(PrintTableLayout& table, int columns, int rows, double top, double left, double right)
{
    table.InInches = 1;
    table.EqualWidths = 0;
    table.HeadingFill = 0;
    table.PointSize = 10;
    table.LineWidth = 2;
    table.TableColumns = columns;
    table.TableRows = rows;
    table.OuterBorder = 1;
    table.ColumnRules = 1;
    table.RowRules = 1;
    table.HeadingLines = 1;
    table.LinesPerRow = 1;
    table.TableTop = top;
    table.TableLeft = left;
    table.TableRight = right;
}

void SetUpFlowTable(PrintTableLayout& table, const FlowTable& spec, int rows, double top)
{
    SetUpRuledTable(table, spec.tableColumns, rows, top, spec.left, spec.right);
    table.NoHeadings = rows > 0 ? 1 : 0;
    if (static_cast<int>(table.ColumnInfo.size()) < spec.tableColumns)
        table.ColumnInfo.resize(static_cast<size_t>(spec.tableColumns));
    // `spec.columns` must not hold more entries than `tableColumns`, since ColumnInfo is only sure
    // to reach that size.
    for (size_t c = 0; c < spec.columns.size(); ++c) {
        const FlowColumn& column = spec.columns[c];
        if (column.heading)
            table.ColumnInfo[c].Set(column.width, *column.heading, 0);
    }
    if (spec.tableColumns < 1)
        return;
    const auto begin = table.ColumnInfo.begin();
    const double used = std::accumulate(begin, begin + spec.tableColumns, 0.0,
                                        [](double sum, const PrintTableColumn& c) { return sum + c.ColumnWidth; });
    // Widths 0.8 and 3.0 between 1.7 and 6.3 leave 0.8 over, so the last column becomes 3.8. A
    // negative remainder narrows it instead.
    table.ColumnInfo[static_cast<size_t>(spec.tableColumns - 1)].ColumnWidth += spec.right - spec.left - used;
}

double TableEnd(const CPrintLayout& page, const PrintTableLayout& table, double top)
{
    // Without a painter nothing was drawn, so the table takes no height.
    if (!table.Painter)
        return top;
    // The extra half unit keeps a rounding error from truncating the position to the unit above.
    return table.TableBottom + page.ToInches(1, CPrintLayout::Axis::Down) / 2;
}

void PlaceTableRows(CPageFlow& flow, const FlowTable& spec, int rows, int perPage, const TableRowCells& cells)
{
    flow.SetHeading([&spec](CPrintLayout& on, double top) {
        PrintTableLayout band;
        SetUpFlowTable(band, spec, 0, top);
        on.PrintTable(band);
        return TableEnd(on, band, top);
    });
    int onPage = 0;
    int pageOfRow = 0;
    for (int row = 0; row < rows; ++row) {
        if (perPage > 0 && onPage == perPage)
            flow.BreakPage();
        // The flow may draw a row more than once, so `cells` must give the same result for the
        // same row.
        flow.Place([&spec, &cells, row](CPrintLayout& on, double top) {
            PrintTableLayout table;
            SetUpFlowTable(table, spec, 1, top);
            on.PrintTable(table);
            if (!table.Painter)
                return top;
            cells(on, table, row);
            return TableEnd(on, table, top);
        });
        // Placing a row can itself start a new page, so the count restarts only after comparing
        // the page number, and this row then counts as the first there.
        if (flow.Pages() != pageOfRow) {
            pageOfRow = flow.Pages();
            onPage = 0;
        }
        ++onPage;
    }
    // The heading refers to the caller's `spec`, so it must not stay in the flow after this block.
    flow.SetHeading({});
}

double PrintTargetFooterLines(const CGleitorViewData& view, const PrintContext& context, CPrintLayout& page,
                              double bottom)
{
    // Each line stays on its row: the next one stands 0.2 in below it.
    const double right = page.SetRightMargin(0);
    auto line = [&page, right](double row, double column, int flags, const std::string& text) {
        return page.PrintInCell(row, column, right, flags, 10, text);
    };
    // Both notes have fixed rows, and the officials start at 0.4 even when a note is missing.
    if (!view.m_Aufsteiger_Eingabe.empty())
        line(bottom + 0.05, 0.5, PT_PLAIN, view.m_Aufsteiger_Eingabe);
    if (!view.m_Absteiger_Eingabe.empty())
        line(bottom + 0.2, 0.5, PT_PLAIN, view.m_Absteiger_Eingabe);

    auto label = [&context](const char* key) { return context.Text("Mannschaft_Durchgang_Footer", key); };
    const std::string manager = label("Competition_Manager");
    const std::string referee = label("Referee");
    const std::string valuation = label("Competition_Valuation");
    if (view.m_refereeStacked) {
        line(bottom + 0.4, 0.5, PT_PLAIN, manager + ": " + view.m_Wettbewerbsleiter);
        line(bottom + 0.6, 0.5, PT_PLAIN, referee + ": " + view.m_Spielleiter);
        line(bottom + 0.8, 0.5, PT_PLAIN, valuation + ": " + view.m_Wettkampfauswertung);
        return line(bottom + 1.0, 0.5, PT_PLAIN, standings::PrintTimeLine(view, label("Time")));
    }
    const double names = standings::PrintSideBySide(page, bottom + 0.4, 0.0, 10, manager, referee, valuation) + 0.2;
    return standings::PrintSideBySide(page, names, 0.0, 10, view.m_Wettbewerbsleiter, view.m_Spielleiter,
                                      view.m_Wettkampfauswertung);
}

} // namespace standingsprint
