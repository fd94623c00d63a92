/*
 * Draws a table on a print page in two stages: first the frame with its headings, fills and rules,
 * then the cell texts as the caller hands them in. Printing the table brings the layout into
 * device units, attaches a painter to it and has that draw the frame; cell calls return at once
 * while no painter is attached. Both stages compute positions from the same layout through the
 * same helpers, so the texts land in the cells already drawn. Drawing also writes to the layout:
 * column widths and the table's bottom edge can change.
 */
#include "printing/printtable.h"

#include "printing/formatargs.h"
#include "printing/printlayout.h"

#include <algorithm>

// A new layout lists no rows for rules, since -1 ends the RuleRows list. The 25 columns are only a
// start: PrintTable enlarges ColumnInfo when TableColumns asks for more.
PrintTableLayout::PrintTableLayout()
    : ColumnInfo(25)
    , RuleRows(40, -1)
{
}

PrintTableLayout::~PrintTableLayout() = default;

namespace {

int Whole(double value)
{
    return TruncateToInt(value);
}

} // namespace

// --- Geometry -------------------------------------------------------------------

int CPrintTablePainter::Columns() const
{
    // Callers use the result as the bound for indexing ColumnInfo, so a negative TableColumns
    // counts as 0 and one beyond the vector stops at its size.
    return std::clamp(m_table.TableColumns, 0, static_cast<int>(m_table.ColumnInfo.size()));
}

int CPrintTablePainter::RowHeight(int kind) const
{
    const bool anisotropic = m_page->State().dc->mapMode() == plat::MapMode::Anisotropic;
    const double text = anisotropic ? m_table.PointSize : m_table.PointSize / 72.0 * m_page->DpiY();
    if (kind == 1)
        return Whole(text * 1.5) * m_table.LinesPerRow;
    return Whole(text * (m_table.HeadingLines == 1 ? 1.5 : 1.0));
}

// Zero when HeadingLines is 0, which PrintTable sets for tables without headings; the body rows
// then begin at TableTop itself.
int CPrintTablePainter::Band() const
{
    return RowHeight(2) * m_table.HeadingLines;
}

int CPrintTablePainter::ColumnWidth(int column) const
{
    return Whole(m_table.ColumnInfo[static_cast<std::size_t>(column)].ColumnWidth);
}

// Adds up widths that were truncated one by one, just as DrawHeadings moves its edge along.
// Truncating the sum instead could put cells a unit or more away from their headings.
int CPrintTablePainter::ColumnLeft(int column) const
{
    int x = Whole(m_table.TableLeft);
    for (int c = 0; c < column; ++c)
        x += ColumnWidth(c);
    return x;
}

int CPrintTablePainter::RowTop(int row) const
{
    return Whole(m_table.TableTop) + Band() + RowHeight(1) * row;
}

// --- The frame ---------------------------------------------------------------------

void CPrintTablePainter::DrawAll()
{
    m_page->PushState();
    const int columns = Columns();
    // The division drops the remainder: 1000 units over 3 columns give 333 each, and DrawHeadings
    // adds the missing unit to the last column. The test for columns also keeps the division from
    // zero.
    if (m_table.EqualWidths == 1 && columns > 0) {
        const int width = Whole(m_table.TableRight - m_table.TableLeft) / columns;
        for (int c = 0; c < columns; ++c)
            m_table.ColumnInfo[static_cast<std::size_t>(c)].ColumnWidth = width;
    }
    // Headings come first because they may change the last column's width, which the fills and
    // column rules then read.
    DrawHeadings();
    DrawOuterBorder();
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < m_table.TableRows; ++r)
            FillCell(r, c);
    }
    // The rules lie over every fill. Drawn once after the fills, they give
    // the picture of drawing them again after each cell.
    if (m_table.RowRules && m_table.ColumnRules && !m_table.PlainList && columns > 0 && m_table.TableRows > 0) {
        DrawRowRules();
        DrawColumnRules();
    }
    m_page->PopState();
}

void CPrintTablePainter::DrawHeadings()
{
    if (m_table.NoHeadings == 1)
        return;
    PrintState& state = m_page->State();
    // The heading size affects only the letters. The band's height still follows the table's
    // PointSize, and -1 keeps that size for the headings as well.
    state.pointSize = m_table.PointSize;
    const int band = Band();
    if (m_table.HeadingPointSize != -1)
        state.pointSize = m_table.HeadingPointSize;

    const int top = Whole(m_table.TableTop);
    const int left = Whole(m_table.TableLeft);
    const int right = Whole(m_table.TableRight);
    m_page->BoxDev(top, left, top + band, right, m_table.LineWidth, 0, 0);

    const int columns = Columns();
    if (columns == 0)
        return;
    // The last column takes up whatever separates the columns' sum from the table's right edge.
    // With left 100, right 1100 and three columns of 333, the sum is 1099 and the last column
    // becomes 334. Columns that overrun the edge give a negative difference and narrow it.
    int sum = left;
    for (int c = 0; c < columns; ++c)
        sum += ColumnWidth(c);
    m_table.ColumnInfo[static_cast<std::size_t>(columns - 1)].ColumnWidth += right - sum;

    plat::DrawSurface* dc = state.dc;
    int edge = left;
    for (int c = 0; c < columns; ++c) {
        const PrintTableColumn& column = m_table.ColumnInfo[static_cast<std::size_t>(c)];
        const int columnRight = edge + ColumnWidth(c);
        state.text = column.ColumnHeading.empty() ? "Col " + std::to_string(c + 1) : column.ColumnHeading;
        state.left = edge;
        state.top = top;
        state.right = columnRight;
        state.bottom = top + band;
        state.textFlags = PT_VCENTER | PT_CENTER | PT_BOXED | PT_BOLD;
        // Mode and colour are put back after each heading, so what one heading sets does not reach
        // the next or the cells. Over a fill the background must be transparent, or the text would
        // blot the fill out around its letters.
        const plat::BkMode oldBk = dc->bkMode();
        const plat::Colour oldColour = dc->textColour();
        if (m_table.HeadingFill != 0)
            dc->setBkMode(plat::BkMode::Transparent);
        if (m_table.HeadingFill > 2)
            dc->setTextColour(plat::kWhite);
        state.fillFlags = static_cast<unsigned>(m_table.HeadingFill);
        // A column without width shows no heading; one too long for its
        // column is set smaller on one line before it is cut.
        if (columnRight > edge) {
            const plat::FittedText fitted =
                m_page->FitLine(static_cast<int>(state.textFlags), state.pointSize, columnRight - edge, state.text, {});
            m_page->DrawFitted(state, fitted);
            m_page->SetNextColumn(state.lastRight);
        }
        dc->setBkMode(oldBk);
        dc->setTextColour(oldColour);
        edge = columnRight;
    }
}

// TableBottom is set even when no border is drawn, because PrintTable hands it back to the caller.
// With top 300, a band of 62 and ten rows of 62 it becomes 982.
void CPrintTablePainter::DrawOuterBorder()
{
    const int top = Whole(m_table.TableTop);
    const int bottom = top + Band() + RowHeight(1) * m_table.TableRows;
    m_table.TableBottom = bottom;
    if (m_table.OuterBorder && !m_table.PlainList)
        m_page->BoxDev(top, Whole(m_table.TableLeft), bottom, Whole(m_table.TableRight), m_table.LineWidth, 0, 0);
}

// Cells are filled only in a table with both row and column rules that is not a plain list. The
// pushed state keeps the cell's rectangle and fill from leaking into later drawing.
void CPrintTablePainter::FillCell(int row, int column)
{
    if (!(m_table.RowRules && m_table.ColumnRules) || m_table.PlainList)
        return;
    if (column < 0 || column >= Columns())
        return;
    m_page->PushState();
    PrintState& state = m_page->State();
    state.left = ColumnLeft(column);
    state.right = state.left + ColumnWidth(column);
    state.top = RowTop(row);
    state.bottom = state.top + RowHeight(1);
    state.fillFlags = static_cast<unsigned>(m_table.ColumnInfo[static_cast<std::size_t>(column)].ColumnFill);
    m_page->Primitives().FillRect(state);
    m_page->PopState();
}

void CPrintTablePainter::DrawRowRules()
{
    if (!m_table.RowRules || m_table.PlainList)
        return;
    const int top = Whole(m_table.TableTop);
    const int r = RowHeight(1);
    // With headings the first possible rule lies on the band's lower edge. Without them that place
    // would be the table's own top edge, so the rules start one row further down.
    const int first = m_table.NoHeadings != 1 ? top + Band() : top + r;
    const int left = Whole(m_table.TableLeft);
    const int right = Whole(m_table.TableRight);
    int counter = 0;
    for (int j = 0; j < m_table.TableRows; ++j) {
        bool rule = true;
        // The list takes precedence over RuleEvery, and entries behind the first -1 are not looked
        // at. With RuleEvery at 3 the counter picks j = 2, 5, 8; with neither setting each row
        // gets its rule.
        if (m_table.RuleAfterListedRows) {
            rule = false;
            for (int listed : m_table.RuleRows) {
                if (listed == -1)
                    break;
                if (listed == j) {
                    rule = true;
                    break;
                }
            }
        } else if (m_table.RuleEvery > 0) {
            rule = ++counter == m_table.RuleEvery;
            if (rule)
                counter = 0;
        }
        if (rule) {
            const int y = first + r * j;
            m_page->LineDev(y, left, y, right, m_table.LineWidth, 0);
        }
    }
}

void CPrintTablePainter::DrawColumnRules()
{
    if (!m_table.ColumnRules || m_table.PlainList)
        return;
    PrintState& state = m_page->State();
    const int top = Whole(m_table.TableTop) + Band();
    const int bottom = top + RowHeight(1) * m_table.TableRows;
    // Only the edges between two columns are drawn, so n columns give n - 1 lines; the outer sides
    // belong to the border. The lines begin below the heading band.
    for (int c = 0; c + 1 < Columns(); ++c) {
        const int x = ColumnLeft(c + 1);
        state.top = top;
        state.bottom = bottom;
        state.left = x;
        state.right = x;
        m_page->Primitives().Line(state, m_table.LineWidth);
    }
}

// --- Cell texts ---------------------------------------------------------------------

void CPrintTablePainter::DrawCellText(const std::string& text, int row, int column, int pointSize, int flags,
                                      int inset, const CellFit& fit)
{
    PrintState& state = m_page->State();
    const int left = ColumnLeft(column);
    const int top = RowTop(row);
    // The inset comes off both sides: a column at 100 that is 50 wide leaves 102 to 148 with an
    // inset of 2. At that inset a column 4 wide or less has no room left.
    state.left = left + inset;
    state.right = left + ColumnWidth(column) - inset;
    state.top = top + inset;
    state.bottom = top + RowHeight(1) - inset;
    if (flags != kPrintKeep)
        state.textFlags = static_cast<unsigned>(flags);
    const bool clipped = !(state.textFlags & PT_NOCLIP);
    // A column without room shows nothing of its cells.
    if (clipped && state.right <= state.left)
        return;
    const int fill = m_table.ColumnInfo[static_cast<std::size_t>(column)].ColumnFill;
    state.fillFlags = static_cast<unsigned>(fill);
    plat::DrawSurface* dc = state.dc;
    const plat::BkMode oldBk = dc->bkMode();
    const plat::Colour oldColour = dc->textColour();
    if (fill > 2)
        dc->setTextColour(plat::kWhite);
    if (fill != 0)
        dc->setBkMode(plat::BkMode::Transparent);
    state.text = text;
    state.pointSize = pointSize;
    // Fitting works on one line within a limit, so text over several lines, or text allowed to run
    // out of its cell, goes straight to DrawText.
    if (clipped && (state.textFlags & PT_SINGLELINE))
        DrawFittedCell(state, fit);
    else
        m_page->Primitives().DrawText(state, m_page->LineSpacing());
    m_page->SetNextColumn(state.lastRight);
    dc->setBkMode(oldBk);
    dc->setTextColour(oldColour);
}

// A cell's line that its width cannot hold at the size asked for is fitted
// by the rule of every printed text. The blanks a left-aligned text begins
// with stay its indent.
void CPrintTablePainter::DrawFittedCell(PrintState& state, const CellFit& fit)
{
    const int flags = static_cast<int>(state.textFlags);
    const int size = state.pointSize;
    const std::string text = state.text;
    plat::TextField field;
    field.kind = fit.kind;
    plat::FittedText fitted = m_page->FitLine(flags, size, state.right - state.left, text, field, fit.endWhenCut);
    const bool asItStands = fitted.lines.size() == 1 && fitted.lines.front() == text;
    const std::size_t lead = text.find_first_not_of(' ');
    // The indent is treated apart only if the whole text did not fit unchanged. A lead of 0 means
    // there is no indent, npos means nothing but blanks, and centred or right-aligned text does
    // not start at the left edge.
    if (!asItStands && lead != 0 && lead != std::string::npos && !(flags & (PT_CENTER | PT_RIGHT))) {
        // For "  Total" the left edge moves by two blanks measured at the full size, and only
        // "Total" is fitted into the rest. A smaller font therefore does not shrink the indent,
        // and the line still starts below its neighbours.
        state.left += m_page->TextWidthDev(flags, size, text.substr(0, lead));
        fitted = m_page->FitLine(flags, size, state.right - state.left, text.substr(lead), field, fit.endWhenCut);
    }
    m_page->DrawFitted(state, fitted);
}

// Rows from TableRows on are ignored. A size below 1 means the table's own, and a larger one is
// cut back to it in a table with row rules unless AllowLargerCellFont permits it.
void CPrintTablePainter::CellText(const std::string& text, int row, int column, int pointSize, int flags,
                                  const CellFit& fit)
{
    if (row >= m_table.TableRows)
        return;
    if (pointSize < 1)
        pointSize = m_table.PointSize;
    else if (pointSize > m_table.PointSize && m_table.AllowLargerCellFont == 0 && m_table.RowRules == 1 &&
             !m_table.PlainList)
        pointSize = m_table.PointSize;
    // The keep value has to be replaced by the real flags before more bits are added; combined
    // with them it would no longer be recognised in DrawCellText.
    if (flags == kPrintKeep)
        flags = static_cast<int>(m_page->State().textFlags);
    if (m_table.LinesPerRow == 1)
        flags |= PT_VCENTER | PT_SINGLELINE;
    DrawCellText(text, row, column, pointSize, flags, 2, fit);
}

// Unlike CellText, this sets no limit on the row, takes any size from 1 up and adds no flags of
// its own.
void CPrintTablePainter::ListCellText(const std::string& text, int row, int column, int pointSize, int flags,
                                      const CellFit& fit)
{
    if (!m_table.PlainList)
        return;
    if (pointSize < 1)
        pointSize = m_table.PointSize;
    DrawCellText(text, row, column, pointSize, flags, 1, fit);
}

// --- The page's operations ------------------------------------------------------------

void CPrintLayout::PrintTable(PrintTableLayout& table)
{
    const PrintState saved = m_state;
    if (table.NoHeadings == 1)
        table.HeadingLines = 0;
    if (table.TableColumns > static_cast<int>(table.ColumnInfo.size()))
        table.ColumnInfo.resize(static_cast<std::size_t>(table.TableColumns));
    // The flag stops a layout that is printed again from being converted twice. The widths loop
    // may run to TableColumns because ColumnInfo was enlarged just before.
    if (table.InInches && !table.m_inDeviceUnits) {
        table.TableTop = ToDeviceUnits(table.TableTop, Axis::Down);
        table.TableBottom = ToDeviceUnits(table.TableBottom, Axis::Down);
        table.TableLeft = ToDeviceUnits(table.TableLeft, Axis::Across);
        table.TableRight = ToDeviceUnits(table.TableRight, Axis::Across);
        for (int c = 0; c < table.TableColumns; ++c) {
            double& width = table.ColumnInfo[static_cast<std::size_t>(c)].ColumnWidth;
            width = ToDeviceUnits(width, Axis::Across);
        }
        table.m_inDeviceUnits = true;
    }
    // A table reaching beyond this margin is not drawn and gets no new painter.
    if (SetRightMarginDev(0) < table.TableRight)
        return;
    table.Painter = std::make_unique<CPrintTablePainter>(table, *this);
    table.Painter->DrawAll();
    // Only the bottom edge goes back to inches, so the caller can place what follows the table;
    // the other edges and the widths stay in device units. A further printing computes the bottom
    // anew.
    if (table.InInches)
        table.TableBottom = ToInches(TruncateToInt(table.TableBottom), Axis::Down);
    m_state = saved;
}

void CPrintLayout::PrintTableCell(PrintTableLayout& table, int row, int column, int pointSize, int flags,
                                  const char* format, ...)
{
    if (!table.Painter)
        return;
    PRINT_FORMAT_ARGS(text, format);
    PrintTableCellText(table, row, column, pointSize, flags, text);
}

void CPrintLayout::PrintTableCellText(PrintTableLayout& table, int row, int column, int pointSize, int flags,
                                      std::string_view text, plat::FitKind kind, std::string_view endWhenCut)
{
    if (!table.Painter)
        return;
    CPrintTablePainter& painter = *table.Painter;
    // The painter lives on in the layout, so each call points it at the page that is to receive
    // this cell.
    painter.SetPage(*this);
    // The painter's column helpers index ColumnInfo unchecked, so a column out of range must be
    // turned away here.
    if (column < 0 || column >= painter.Columns())
        return;
    const CPrintTablePainter::CellFit fit{kind, endWhenCut};
    PushState();
    if (table.PlainList)
        painter.ListCellText(std::string(text), row, column, pointSize, flags, fit);
    else
        painter.CellText(std::string(text), row, column, pointSize, flags, fit);
    // Must be read before PopState, which brings back the state from before the cell.
    m_nextColumn = m_state.lastRight;
    PopState();
}
