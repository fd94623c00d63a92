#pragma once
// The header of a report list: it shows the sort mark (always the same
// downward triangle) in the caption of the column that a ranking ordered last.
// The mark lives in the list's columns, so the list's views draw it.

namespace plat {
class ReportList;
}

class CSortArrowHeader {
public:
    CSortArrowHeader() = default;
    CSortArrowHeader(const CSortArrowHeader&) = delete;
    CSortArrowHeader& operator=(const CSortArrowHeader&) = delete;

    // The list whose header this is; null detaches.
    void Attach(plat::ReportList* list) { m_list = list; }
    plat::ReportList* GetList() const { return m_list; }

    // Shows the mark on `column`; the flag does not change the picture.
    // Nonzero when the column exists.
    int SetSortArrow(int column, bool ascending);
    // Removes the mark from `column`; -1 (no column) does nothing.
    void ClearSortArrow(int column);
    // Removes the mark from every column; captions and widths stay.
    void ClearSortArrows();

private:
    plat::ReportList* m_list = nullptr;
};
