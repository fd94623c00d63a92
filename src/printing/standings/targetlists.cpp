// The result lists of a target competition: one heat (25 participants to a
// portrait page), two heats (20 to a landscape page) and the association's
// short list of the two-heat competition (20 to a portrait page). The rows
// are printed as the list holds them, neither sorted nor filtered. A page
// holds fewer rows where the letterhead or the footer picture leaves less
// room, and the rest go on to further pages.
#include "event/viewdata.h"
#include "printing/pageflow.h"
#include "printing/printcontext.h"
#include "printing/printlayout.h"
#include "printing/printtable.h"
#include "printing/standings/pageframe.h"
#include "printing/standings/printouts.h"
#include "printing/standings/standingsprint.h"

#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr int kOneHeatRowsPerPage = 25;
constexpr int kTwoHeatsRowsPerPage = 20;
constexpr const char* kOneHeatSection = "Open_INI_1_Gang";
constexpr const char* kTwoHeatsSection = "Open_INI_2_Gang";

// A column of a table: its width in inches and the key of its heading; an
// empty key gives a blank heading, none leaves the column as a new one is.
struct ColumnSpec {
    double width;
    const char* headingKey;
};

// A list's ruled table of 10-pt rows with 2-unit rules: its columns (the
// headings from `section` of the language file), how many it counts and
// where it stands across the page.
struct TableSpec {
    const char* section = "";
    std::vector<ColumnSpec> columns;
    int tableColumns = 0;
    double left = 0.0;
    double right = 0.0;
};

// The table with its headings read: an empty key gives a blank heading,
// none leaves the column as a new one is.
standingsprint::FlowTable WithHeadings(const TableSpec& spec, const CIniTextFile& texts)
{
    standingsprint::FlowTable table;
    for (const ColumnSpec& column : spec.columns) {
        standingsprint::FlowColumn flowColumn{column.width, std::nullopt};
        if (column.headingKey)
            flowColumn.heading = *column.headingKey ? texts.GetValue(spec.section, column.headingKey, "") : " ";
        table.columns.push_back(std::move(flowColumn));
    }
    table.tableColumns = spec.tableColumns;
    table.left = spec.left;
    table.right = spec.right;
    return table;
}

// A cell of the row: a value (a place, start number, score or sum) is set
// smaller until it is whole, a name or status cut visibly only below 6 pt.
void Cell(CPrintLayout& page, PrintTableLayout& table, int column, int pointSize, int flags, const std::string& text,
          plat::FitKind kind = kPrintValue)
{
    page.PrintTableCellText(table, 0, column, pointSize, flags, text, kind);
}

// Where a list puts what every row shows: the start number (-1: not shown)
// and the status, which stands in place of the scores.
struct RowCells {
    int startNumberCell = -1;
    int statusListColumn = 0;
    int statusCell = 0;
    int statusPointSize = 10;
};

// The name of a row; a list without a start number column shows the start
// number after a name it must cut, so that two names cut alike differ.
void NameCell(CPrintLayout& page, PrintTableLayout& table, const RowCells& where, const std::string& name,
              const std::string& startNumber)
{
    const std::string numberWhenCut = where.startNumberCell < 0 ? " (" + startNumber + ")" : std::string();
    page.PrintTableCellText(table, 0, 1, 10, PT_PLAIN, " " + name, plat::FitKind::Name, numberWhenCut);
}

// What a list is made of: the head of every page, which returns the row the
// table begins on; the table; the cells of a row; the most rows a page takes.
struct TargetList {
    std::function<double(const PrintContext&, CPrintLayout&)> head;
    TableSpec table;
    RowCells cells;
    // Table row 0 of `table` with the scores of list row `row`.
    std::function<void(CPrintLayout&, PrintTableLayout&, int row)> scores;
    int rowsPerPage = 0;
    bool landscape = false;
};

// Lays the list out on pages like `page`, drawing page `pageToDraw` (0:
// none); returns the pages it takes. Every page shows the head and the
// table's heading band, then as many rows as fit up to the list's number a
// page; the notes and the officials follow the last row.
int LayOutTargetList(const CGleitorViewData& view, const PrintContext& context, CPrintLayout& page, int pageToDraw,
                     const TargetList& list)
{
    standingsprint::DrawTextsTransparent(page);
    const CIniTextFile& texts = context.texts;
    const int rows = view.m_list.GetItemCount();

    // The marks run through the list in its order, whatever page a row is on.
    standingsprint::RankMarks marks(view);
    std::vector<std::string> ranks;
    for (int row = 0; row < rows; ++row) {
        const std::string rank = view.m_list.GetItemText(row, 0);
        ranks.push_back(marks.Next(rank) + rank);
    }

    CPageFlow flow(page, pageToDraw, standings::FooterPictureTop(context, page, list.landscape),
                   [&list, &context](CPrintLayout& on, double) { return list.head(context, on); });
    const standingsprint::FlowTable table = WithHeadings(list.table, texts);
    standingsprint::PlaceTableRows(
        flow, table, rows, list.rowsPerPage, [&](CPrintLayout& on, PrintTableLayout& cells, int row) {
            auto cell = [&view, row](int column) { return view.m_list.GetItemText(row, column); };
            const RowCells& where = list.cells;
            Cell(on, cells, 0, 10, PT_BOLD | PT_CENTER, ranks[static_cast<size_t>(row)]);
            NameCell(on, cells, where, cell(2), cell(1));
            if (where.startNumberCell >= 0)
                Cell(on, cells, where.startNumberCell, 10, PT_CENTER, cell(1));
            const std::string status = cell(where.statusListColumn);
            if (status.empty())
                list.scores(on, cells, row);
            else
                Cell(on, cells, where.statusCell, where.statusPointSize, PT_BOLD | PT_CENTER, status,
                     plat::FitKind::Name);
        });
    flow.Place([&view, &context](CPrintLayout& on, double bottom) {
        return standingsprint::PrintTargetFooterLines(view, context, on, bottom);
    });
    if (flow.Drawn()) {
        if (list.landscape)
            standings::PrintFooterPictureLandscape(context, page);
        else
            standings::PrintFooterPicture(context, page);
    }
    return flow.Pages();
}

// The one-heat list: rank, name, start number, an empty column without
// room, the four lanes and the sum.
TargetList OneHeatList(const CGleitorViewData& view)
{
    TargetList list;
    list.head = [&view](const PrintContext& context, CPrintLayout& on) {
        const double y = standingsprint::PrintPortraitTargetHead(view, context, on);
        const std::string title = context.Text(kOneHeatSection, "Spalte3");
        return on.PrintEx(y + 0.1, 5.2, PT_BOLD | PT_PLAIN, 14, "%s", title.c_str()) + 0.1;
    };
    // The fourth column has neither width nor heading: it takes no room.
    list.table.section = kOneHeatSection;
    list.table.columns = {{0.5, "Spalte0"}, {3.0, "Spalte2"}, {0.7, "Spalte1"}, {0.0, nullptr}, {0.5, "Spalte4"},
                          {0.5, "Spalte5"}, {0.5, "Spalte6"}, {0.5, "Spalte7"}, {1.2, "Spalte8"}};
    list.table.tableColumns = 9;
    list.table.left = 0.5;
    list.table.right = 7.7;
    list.cells = {2, 9, 8, 9};
    list.scores = [&view](CPrintLayout& on, PrintTableLayout& table, int row) {
        for (int c = 3; c <= 7; ++c)
            Cell(on, table, c, 10, PT_CENTER, view.m_list.GetItemText(row, c));
        Cell(on, table, 8, 10, PT_BOLD | PT_CENTER, view.m_list.GetItemText(row, 8));
    };
    list.rowsPerPage = kOneHeatRowsPerPage;
    list.landscape = false;
    return list;
}

// The 16 columns of the two-heat list: rank, name, start number, an empty
// column without room, the four lanes and the sum of heat 1, a narrow gap
// with a blank heading, the four lanes and the sum of heat 2, the total.
TargetList TwoHeatsList(const CGleitorViewData& view)
{
    TargetList list;
    list.head = [&view](const PrintContext& context, CPrintLayout& on) {
        // The head stands at fixed rows, whatever the picture's height.
        standings::PrintHeaderPictureLandscape(context, on);
        auto headLine = [&on](double row, const std::string& text) {
            on.PrintEx(row, 0.0, PT_CENTER, 16, "%s", text.c_str());
        };
        const std::string placeLine = view.m_Veranstaltungsort + " - " + view.m_Datum;
        headLine(0.1, view.m_VeranstaltungsVerein);
        headLine(0.3, view.m_Veranstaltungsart);
        if (view.m_Bahnanlage.empty()) {
            headLine(0.5, placeLine);
        } else {
            headLine(0.5, "( " + view.m_Bahnanlage + " )");
            headLine(0.7, placeLine);
        }
        auto title = [&context](const char* key) { return context.Text(kTwoHeatsSection, key); };
        on.PrintEx(1.0, 4.7, PT_BOLD | PT_PLAIN, 14, "%s", title("Spalte3").c_str());
        return on.PrintEx(1.0, 7.3, PT_BOLD | PT_PLAIN, 14, "%s", title("Spalte9").c_str()) + 0.1;
    };
    list.table.section = kTwoHeatsSection;
    list.table.columns = {{0.5, "Spalte0"},  {2.5, "Spalte2"},  {0.7, "Spalte1"},  {0.0, nullptr},    {0.5, "Spalte4"},
                          {0.5, "Spalte5"},  {0.5, "Spalte6"},  {0.5, "Spalte7"},  {0.5, "Spalte8"},  {0.1, ""},
                          {0.5, "Spalte10"}, {0.5, "Spalte11"}, {0.5, "Spalte12"}, {0.5, "Spalte13"}, {0.5, "Spalte14"},
                          {1.5, "Spalte15"}};
    list.table.tableColumns = 16;
    list.table.left = 0.5;
    list.table.right = 10.5;
    list.cells = {2, 16, 15, 10};
    list.scores = [&view](CPrintLayout& on, PrintTableLayout& table, int row) {
        // The sums and the total bold, the lanes plain.
        for (int c = 3; c <= 15; ++c) {
            const int flags = c == 8 || c == 14 || c == 15 ? PT_BOLD | PT_CENTER : PT_CENTER;
            Cell(on, table, c, 10, flags, view.m_list.GetItemText(row, c));
        }
    };
    list.rowsPerPage = kTwoHeatsRowsPerPage;
    list.landscape = true;
    return list;
}

// The association's short list: rank, name, the sums of both heats and the
// total; columns 5 to 8 are counted but keep no width and no heading.
TargetList AssociationList(const CGleitorViewData& view)
{
    TargetList list;
    list.head = [&view](const PrintContext& context, CPrintLayout& on) {
        return standingsprint::PrintPortraitTargetHead(view, context, on) + 0.1;
    };
    list.table.section = kTwoHeatsSection;
    list.table.columns = {{0.5, "Spalte0"}, {3.0, "Spalte2"}, {1.0, "Spalte3"}, {1.0, "Spalte9"}, {1.0, "Spalte15"}};
    list.table.tableColumns = 9;
    list.table.left = 0.5;
    list.table.right = 7.0;
    list.cells = {-1, 16, 4, 9};
    list.scores = [&view](CPrintLayout& on, PrintTableLayout& table, int row) {
        Cell(on, table, 2, 10, PT_CENTER, view.m_list.GetItemText(row, 8));
        Cell(on, table, 3, 10, PT_CENTER, view.m_list.GetItemText(row, 14));
        Cell(on, table, 4, 10, PT_BOLD | PT_CENTER, view.m_list.GetItemText(row, 15));
    };
    list.rowsPerPage = kTwoHeatsRowsPerPage;
    list.landscape = false;
    return list;
}

int LayOut(const CGleitorViewData& view, const PrintContext& context, CPrintLayout& page, int pageToDraw, int heats,
           bool associationList)
{
    if (heats == 1)
        return view.m_modeTarget1 ? LayOutTargetList(view, context, page, pageToDraw, OneHeatList(view)) : 1;
    if (!view.m_modeTarget2)
        return 1;
    return LayOutTargetList(view, context, page, pageToDraw,
                            associationList ? AssociationList(view) : TwoHeatsList(view));
}

} // namespace

namespace standings {

void PrintTargetOneHeatResults(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page,
                               int number)
{
    LayOut(event, context, page, number, 1, false);
}

void PrintTargetTwoHeatsResults(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page,
                                int number)
{
    LayOut(event, context, page, number, 2, false);
}

void PrintTargetAssociationResults(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page,
                                   int number)
{
    LayOut(event, context, page, number, 2, true);
}

int TargetListPages(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& paper, int heats,
                    bool associationList)
{
    return LayOut(event, context, paper, 0, heats, associationList);
}

} // namespace standings
