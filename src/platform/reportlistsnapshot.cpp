/*
 * Copies every row and sort mark out of a list on construction and writes them back later, cell by
 * cell, through the list's own setters.
 */
#include "platform/reportlistsnapshot.h"

namespace plat {

ReportListSnapshot::ReportListSnapshot(const ReportList& list)
{
    for (int r = 0; r < list.GetItemCount(); ++r)
        m_rows.push_back(list.GetRow(r));
    for (int c = 0; c < list.GetColumnCount(); ++c)
        m_marks.push_back(list.HasSortMark(c));
}

void ReportListSnapshot::Restore(ReportList& list) const
{
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const int row = static_cast<int>(r);
        // Writes only as many cells as the row held when copied; text in further columns stays.
        for (size_t c = 0; c < m_rows[r].cells.size(); ++c)
            list.SetItemText(row, static_cast<int>(c), m_rows[r].cells[c]);
        list.SetItemData(row, m_rows[r].data);
        list.SetSelected(row, m_rows[r].selected);
    }
    for (size_t c = 0; c < m_marks.size(); ++c)
        list.SetSortMark(static_cast<int>(c), m_marks[c]);
}

} // namespace plat
