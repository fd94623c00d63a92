#pragma once
// The single-column sorts that rankings chain (least significant key first,
// each sort stable), the sort mark, and the places in column 0.

namespace plat {
class ReportList;
}

namespace ranking {

// Removes the sort mark from every column.
void ClearSortMarks(plat::ReportList& list);
// The one sort mark, on `column`.
void ShowSortMark(plat::ReportList& list, int column);
// Orders all rows by the column read as a real number, larger first, and
// shows the sort mark on it.
void SortColumnDescending(plat::ReportList& list, int column);
// Orders all rows by the column read as an integer, smaller first, and
// removes every sort mark.
void SortColumnAscending(plat::ReportList& list, int column);
// Column 0 of every row gets its position, counted from 1.
void Renumber(plat::ReportList& list);
// Exchanges the texts of every column of two rows; the rows' item data stay.
void ExchangeRows(plat::ReportList& list, int a, int b);

} // namespace ranking
