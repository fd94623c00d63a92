// The result lists of a target competition: one heat (25 participants to a
// portrait page), two heats (20 to a landscape page) and the association's
// short list of the two-heat competition (20 to a portrait page). The rows
// are printed as the list holds them, neither sorted nor filtered.
#include "event/viewdata.h"
#include "printing/printlayout.h"
#include "printing/printtable.h"
#include "printing/standings/standingsprint.h"

#include <functional>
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

// A ruled table of 10-pt rows with 2-unit rules, one heading row, the
// columns' headings from `section` of the language file.
void SetUpTable(PrintTableLayout& table, const CIniTextFile& texts, const char* section,
                const std::vector<ColumnSpec>& columns, int tableColumns, int rows, double top, double left,
                double right)
{
    standingsprint::SetUpRuledTable(table, tableColumns, rows, top, left, right);
    for (size_t c = 0; c < columns.size(); ++c) {
        const ColumnSpec& spec = columns[c];
        if (!spec.headingKey)
            continue; // keeps a new column's values: no width, no heading
        const std::string heading = *spec.headingKey ? texts.GetValue(section, spec.headingKey, "") : " ";
        table.ColumnInfo[c].Set(spec.width, heading, 0);
    }
}

void Cell(CPrintLayout& page, PrintTableLayout& table, int row, int column, int pointSize, int flags,
          const std::string& text)
{
    page.PrintTableCell(table, row, column, pointSize, flags, "%s", text.c_str());
}

// Where a list puts what every row shows: the start number (-1: not shown)
// and the status, which stands in place of the scores.
struct RowCells {
    int startNumberCell;
    int statusListColumn;
    int statusCell;
    int statusPointSize;
};

// The page's rows into the table: the rank with its mark, a blank and the
// name, the start number, and either the status or what `scores` prints
// (table row, list row).
void FillRows(CGleitorViewData& view, CPrintLayout& page, PrintTableLayout& table,
              const standingsprint::PageRows& rows, const RowCells& cells,
              const std::function<void(int, int)>& scores)
{
    standingsprint::RankMarks marks(view);
    for (int k = 0; k < rows.count; ++k) {
        const int row = rows.first + k;
        auto list = [&view, row](int column) { return view.m_list.GetItemText(row, column); };
        const std::string rank = list(0);
        Cell(page, table, k, 0, 10, PT_BOLD | PT_CENTER, marks.Next(rank) + rank);
        Cell(page, table, k, 1, 10, PT_PLAIN, " " + list(2));
        if (cells.startNumberCell >= 0)
            Cell(page, table, k, cells.startNumberCell, 10, PT_CENTER, list(1));
        const std::string status = list(cells.statusListColumn);
        if (status.empty())
            scores(k, row);
        else
            Cell(page, table, k, cells.statusCell, cells.statusPointSize, PT_BOLD | PT_CENTER, status);
    }
}

} // namespace

void CGleitorViewData::PrintTargetOneHeatResults(CPrintLayout& page, int /*pageCount*/)
{
    if (!m_modeTarget1)
        return;
    LoadPrintLanguage();
    standingsprint::DrawTextsTransparent(page);

    double y = standingsprint::PrintPortraitTargetHead(*this, page);
    y = page.PrintEx(y + 0.1, 5.2, PT_BOLD | PT_PLAIN, 14, "%s",
                     m_languageFile.GetValue(kOneHeatSection, "Spalte3", "").c_str());

    const auto rows = standingsprint::RowsOfPage(m_list.GetItemCount(), kOneHeatRowsPerPage, m_currentPage);
    PrintTableLayout table;
    // The fourth column has neither width nor heading: it takes no room.
    SetUpTable(table, m_languageFile, kOneHeatSection,
               {{0.5, "Spalte0"},
                {3.0, "Spalte2"},
                {0.7, "Spalte1"},
                {0.0, nullptr},
                {0.5, "Spalte4"},
                {0.5, "Spalte5"},
                {0.5, "Spalte6"},
                {0.5, "Spalte7"},
                {1.2, "Spalte8"}},
               9, rows.count, y + 0.1, 0.5, 7.7);
    page.PrintTable(table);

    FillRows(*this, page, table, rows, {2, 9, 8, 9}, [&](int k, int row) {
        for (int c = 3; c <= 7; ++c)
            Cell(page, table, k, c, 10, PT_CENTER, m_list.GetItemText(row, c));
        Cell(page, table, k, 8, 10, PT_BOLD | PT_CENTER, m_list.GetItemText(row, 8));
    });

    standingsprint::PrintTargetFooterLines(*this, page, table.TableBottom);
    PrintFooterPicture(page);
}

namespace {

// The 16 columns of the two-heat list: rank, name, start number, an empty
// column without room, the four lanes and the sum of heat 1, a narrow gap
// with a blank heading, the four lanes and the sum of heat 2, the total.
const std::vector<ColumnSpec>& TwoHeatsColumns()
{
    static const std::vector<ColumnSpec> columns = {
        {0.5, "Spalte0"},  {2.5, "Spalte2"},  {0.7, "Spalte1"},  {0.0, nullptr},    {0.5, "Spalte4"},
        {0.5, "Spalte5"},  {0.5, "Spalte6"},  {0.5, "Spalte7"},  {0.5, "Spalte8"},  {0.1, ""},
        {0.5, "Spalte10"}, {0.5, "Spalte11"}, {0.5, "Spalte12"}, {0.5, "Spalte13"}, {0.5, "Spalte14"},
        {1.5, "Spalte15"}};
    return columns;
}

// Cell flags of table columns 3 to 15: the sums and the total bold.
int TwoHeatsCellFlags(int column)
{
    return column == 8 || column == 14 || column == 15 ? PT_BOLD | PT_CENTER : PT_CENTER;
}

} // namespace

void CGleitorViewData::PrintTargetTwoHeatsResults(CPrintLayout& page, int /*pageCount*/)
{
    if (!m_modeTarget2)
        return;
    LoadPrintLanguage();
    standingsprint::DrawTextsTransparent(page);

    // The head stands at fixed rows, whatever the picture's height.
    PrintHeaderPictureLandscape(page);
    auto headLine = [&page](double row, const std::string& text) {
        page.PrintEx(row, 0.0, PT_CENTER, 16, "%s", text.c_str());
    };
    const std::string placeLine = m_Veranstaltungsort + " - " + m_Datum;
    headLine(0.1, m_VeranstaltungsVerein);
    headLine(0.3, m_Veranstaltungsart);
    if (m_Bahnanlage.empty()) {
        headLine(0.5, placeLine);
    } else {
        headLine(0.5, "( " + m_Bahnanlage + " )");
        headLine(0.7, placeLine);
    }
    page.PrintEx(1.0, 4.7, PT_BOLD | PT_PLAIN, 14, "%s",
                 m_languageFile.GetValue(kTwoHeatsSection, "Spalte3", "").c_str());
    const double base = page.PrintEx(1.0, 7.3, PT_BOLD | PT_PLAIN, 14, "%s",
                                     m_languageFile.GetValue(kTwoHeatsSection, "Spalte9", "").c_str());

    const auto rows = standingsprint::RowsOfPage(m_list.GetItemCount(), kTwoHeatsRowsPerPage, m_currentPage);
    PrintTableLayout table;
    SetUpTable(table, m_languageFile, kTwoHeatsSection, TwoHeatsColumns(), 16, rows.count, base + 0.1, 0.5, 10.5);
    page.PrintTable(table);

    FillRows(*this, page, table, rows, {2, 16, 15, 10}, [&](int k, int row) {
        for (int c = 3; c <= 15; ++c)
            Cell(page, table, k, c, 10, TwoHeatsCellFlags(c), m_list.GetItemText(row, c));
    });

    standingsprint::PrintTargetFooterLines(*this, page, table.TableBottom);
    PrintFooterPictureLandscape(page);
}

void CGleitorViewData::PrintTargetAssociationResults(CPrintLayout& page, int /*pageCount*/)
{
    if (!m_modeTarget2)
        return;
    LoadPrintLanguage();
    standingsprint::DrawTextsTransparent(page);

    double y = standingsprint::PrintPortraitTargetHead(*this, page);

    const auto rows = standingsprint::RowsOfPage(m_list.GetItemCount(), kTwoHeatsRowsPerPage, m_currentPage);
    PrintTableLayout table;
    // Columns 5 to 8 are counted but keep no width and no heading.
    SetUpTable(table, m_languageFile, kTwoHeatsSection,
               {{0.5, "Spalte0"}, {3.0, "Spalte2"}, {1.0, "Spalte3"}, {1.0, "Spalte9"}, {1.0, "Spalte15"}}, 9,
               rows.count, y + 0.1, 0.5, 7.0);
    page.PrintTable(table);

    FillRows(*this, page, table, rows, {-1, 16, 4, 9}, [&](int k, int row) {
        Cell(page, table, k, 2, 10, PT_CENTER, m_list.GetItemText(row, 8));
        Cell(page, table, k, 3, 10, PT_CENTER, m_list.GetItemText(row, 14));
        Cell(page, table, k, 4, 10, PT_BOLD | PT_CENTER, m_list.GetItemText(row, 15));
    });

    standingsprint::PrintTargetFooterLines(*this, page, table.TableBottom);
    PrintFooterPicture(page);
}
