#pragma once
// Ruled tables on a page, in two steps: fill a PrintTableLayout and draw its
// frame with CPrintLayout::PrintTable (heading band with one boxed caption a
// column, outer border, cell fills, rules); then print each cell's text with
// CPrintLayout::PrintTableCell by row and column number, and go on below
// TableBottom.
//
// Geometry in device units: a body row is R = PointSize / 72 in * dpi down
// * 1.5 (truncated) * LinesPerRow high; a heading line is H = PointSize / 72
// in * dpi * 1.5 (one heading line) or * 1.0 (several); the heading band is H
// * HeadingLines (none with NoHeadings). Column c starts where column c - 1
// ends (truncated widths), the first at TableLeft; the last column takes up
// what the widths leave to TableRight, or gives back what they take beyond it.
//
// After PrintTable the positions and widths of the description are in device
// units (TableBottom back in inches when InInches is set), which
// PrintTableCell relies on; printing the description again draws the same
// frame again.

#include "platform/textfit.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CPrintLayout;
class CPrintTablePainter;
struct PrintState;

struct PrintTableColumn {
    double ColumnWidth = 0.0;
    std::string ColumnHeading; // empty: "Col n", n counted from 1
    int ColumnFill = 0;        // fill flags of the column's cells

    void Set(double width, std::string_view heading, int fill)
    {
        ColumnWidth = width;
        ColumnHeading = heading;
        ColumnFill = fill;
    }
};

struct PrintTableLayout {
    PrintTableLayout();
    ~PrintTableLayout();
    PrintTableLayout(const PrintTableLayout&) = delete;
    PrintTableLayout& operator=(const PrintTableLayout&) = delete;

    int AllowLargerCellFont = 0; // 0: cells of a table with row rules print at most PointSize
    int RuleEvery = 0;           // 0: a rule at every row; n: at every n-th row
    int RuleAfterListedRows = 0; // rules only at the rows in RuleRows
    int InInches = 0;            // positions and widths in inches (else device units)
    int EqualWidths = 1;         // every column the table's width / TableColumns
    int HeadingFill = 0;
    int PointSize = 10;
    int HeadingPointSize = -1; // -1: PointSize
    int LineWidth = 1;         // pen width of border, heading band and rules, device units
    int TableColumns = 2;
    int TableRows = 2;
    int OuterBorder = 1;
    int ColumnRules = 1;
    int RowRules = 1;
    int PlainList = 0; // no border, rules or fills; cells placed as list cells
    int NoHeadings = 0;
    int HeadingLines = 1;
    int LinesPerRow = 1;
    double TableTop = 0.0;
    double TableLeft = 0.0;
    double TableRight = 0.0;
    double TableBottom = 0.0; // written by PrintTable
    // 25 columns to begin with; PrintTable adds more when TableColumns asks for them.
    std::vector<PrintTableColumn> ColumnInfo;
    std::unique_ptr<CPrintTablePainter> Painter; // of the last printing
    // The rows ruled with RuleAfterListedRows, ended by -1 or by the list's end.
    std::vector<int> RuleRows;

private:
    friend class CPrintLayout;
    bool m_inDeviceUnits = false;
};

// Draws a description on a page. Made by CPrintLayout::PrintTable, owned by
// the description.
class CPrintTablePainter {
public:
    CPrintTablePainter(PrintTableLayout& table, CPrintLayout& page)
        : m_table(table)
        , m_page(&page)
    {
    }
    void SetPage(CPrintLayout& page) { m_page = &page; }

    // How a cell's text that does not fit its cell is fitted (see
    // CPrintLayout::PrintInCell): a name or a value, and what shows after a
    // cut name.
    struct CellFit {
        plat::FitKind kind = plat::FitKind::Name;
        std::string_view endWhenCut;
    };

    // Equal widths, then headings, border, cell fills and, over all fills,
    // the rules.
    void DrawAll();
    void CellText(const std::string& text, int row, int column, int pointSize, int flags, const CellFit& fit);
    void ListCellText(const std::string& text, int row, int column, int pointSize, int flags,
                      const CellFit& fit);
    void DrawHeadings();
    void DrawOuterBorder();
    void DrawRowRules();
    void DrawColumnRules();
    int RowHeight(int kind) const; // 1: a body row (R), else a heading line (H)
    void FillCell(int row, int column);

    int Columns() const;

private:
    int Band() const;
    int ColumnLeft(int column) const;
    int ColumnWidth(int column) const;
    int RowTop(int row) const;
    void DrawCellText(const std::string& text, int row, int column, int pointSize, int flags, int inset,
                      const CellFit& fit);
    void DrawFittedCell(PrintState& state, const CellFit& fit);

    PrintTableLayout& m_table;
    CPrintLayout* m_page;
};
