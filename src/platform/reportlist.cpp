/*
 * Keeps a table of text cells in memory and tells registered observers about changes to its
 * columns, rows, cells and selection. Structural edits run in a fixed order: check or clamp the
 * index, send the "about to" notice, change the vectors, send the "done" notice. A Qt model turns
 * such pairs into its begin and end calls, so a rejected index has to return before the first
 * notice. Each row holds exactly one cell per column, and the cell accessors rely on this when
 * they index without a further check. The selection mark is a row number, so inserts, deletes and
 * sorts have to adjust it.
 */
#include "platform/reportlist.h"

#include <algorithm>

namespace plat {

ReportList::~ReportList()
{
    // Sent while the columns and rows still exist, so an observer can read the list one last time
    // before it drops its pointer.
    notify([](ReportListObserver* o) { o->listDestroyed(); });
}

int ReportList::InsertColumn(int index, const std::string& caption, Align align, int width)
{
    // The column count itself is a legal index and means append: with 3 columns, 99 becomes 3 and
    // -5 becomes 0.
    index = std::clamp(index, 0, GetColumnCount());
    notify([](ReportListObserver* o) { o->aboutToChangeColumns(); });
    m_columns.insert(m_columns.begin() + index, ReportColumn{caption, width, align, false});
    // Existing rows get an empty cell at the same position, which keeps their cells in step with
    // the columns.
    for (auto& row : m_rows)
        row.cells.insert(row.cells.begin() + index, std::string());
    notify([](ReportListObserver* o) { o->columnsChanged(); });
    return index;
}

bool ReportList::DeleteColumn(int index)
{
    if (!validColumn(index))
        return false;
    notify([](ReportListObserver* o) { o->aboutToChangeColumns(); });
    m_columns.erase(m_columns.begin() + index);
    for (auto& row : m_rows)
        row.cells.erase(row.cells.begin() + index);
    notify([](ReportListObserver* o) { o->columnsChanged(); });
    return true;
}

const ReportColumn& ReportList::GetColumn(int index) const
{
    // Stands in for a column that does not exist, so the getters built on this one yield an empty
    // caption, width 0 and no sort mark.
    static const ReportColumn none;
    return validColumn(index) ? m_columns[static_cast<size_t>(index)] : none;
}

std::string ReportList::GetColumnCaption(int index) const
{
    return GetColumn(index).caption;
}

bool ReportList::SetColumnCaption(int index, const std::string& caption)
{
    if (!validColumn(index))
        return false;
    m_columns[static_cast<size_t>(index)].caption = caption;
    notify([index](ReportListObserver* o) { o->columnChanged(index); });
    return true;
}

int ReportList::GetColumnWidth(int index) const
{
    return GetColumn(index).width;
}

bool ReportList::SetColumnWidth(int index, int width)
{
    if (!validColumn(index))
        return false;
    m_columns[static_cast<size_t>(index)].width = width;
    notify([index](ReportListObserver* o) { o->columnChanged(index); });
    return true;
}

bool ReportList::SetSortMark(int index, bool on)
{
    if (!validColumn(index))
        return false;
    m_columns[static_cast<size_t>(index)].sortMark = on;
    notify([index](ReportListObserver* o) { o->columnChanged(index); });
    return true;
}

bool ReportList::HasSortMark(int index) const
{
    return GetColumn(index).sortMark;
}

int ReportList::InsertItem(int index, const std::string& text)
{
    index = std::clamp(index, 0, GetItemCount());
    // Carries the clamped index, and goes out while the row count is still the old one.
    notify([index](ReportListObserver* o) { o->aboutToInsertRows(index, 1); });
    ReportRow row;
    row.cells.resize(m_columns.size());
    // Without columns there is no cell to hold the text, and it is dropped.
    if (!row.cells.empty())
        row.cells[0] = text;
    m_rows.insert(m_rows.begin() + index, std::move(row));
    // A mark at or below the new row moves down with its row: mark 2 becomes 3 on an insert at 2,
    // but stays 2 on an insert at 3. No mark (-1) stays -1, since the index is at least 0.
    if (m_selectionMark >= index)
        ++m_selectionMark;
    notify([index](ReportListObserver* o) { o->rowsInserted(index, 1); });
    return index;
}

bool ReportList::DeleteItem(int row)
{
    if (!validRow(row))
        return false;
    notify([row](ReportListObserver* o) { o->aboutToRemoveRows(row, 1); });
    m_rows.erase(m_rows.begin() + row);
    // With the mark on row 4, deleting row 4 clears it and deleting row 2 makes it 3.
    if (m_selectionMark == row)
        m_selectionMark = -1;
    else if (m_selectionMark > row)
        --m_selectionMark;
    notify([row](ReportListObserver* o) { o->rowsRemoved(row, 1); });
    return true;
}

bool ReportList::DeleteAllItems()
{
    // An empty list sends no notices: a count of 0 would give the Qt model a range ending at row
    // -1.
    if (m_rows.empty()) {
        m_selectionMark = -1;
        return true;
    }
    // Taken before the clear, because the closing notice needs the old count too.
    const int n = GetItemCount();
    notify([n](ReportListObserver* o) { o->aboutToRemoveRows(0, n); });
    m_rows.clear();
    m_selectionMark = -1;
    notify([n](ReportListObserver* o) { o->rowsRemoved(0, n); });
    return true;
}

std::string ReportList::GetItemText(int row, int column) const
{
    if (!validRow(row) || !validColumn(column))
        return {};
    return m_rows[static_cast<size_t>(row)].cells[static_cast<size_t>(column)];
}

bool ReportList::SetItemText(int row, int column, const std::string& text)
{
    if (!validRow(row) || !validColumn(column))
        return false;
    m_rows[static_cast<size_t>(row)].cells[static_cast<size_t>(column)] = text;
    notify([row, column](ReportListObserver* o) { o->cellChanged(row, column); });
    return true;
}

std::intptr_t ReportList::GetItemData(int row) const
{
    return validRow(row) ? m_rows[static_cast<size_t>(row)].data : 0;
}

// Sends no notice, so an observer does not learn of a changed item data.
bool ReportList::SetItemData(int row, std::intptr_t data)
{
    if (!validRow(row))
        return false;
    m_rows[static_cast<size_t>(row)].data = data;
    return true;
}

// May replace the row's item data: a value shared with another row, or 0, gives way to a fresh
// number.
std::intptr_t ReportList::MarkRow(int row)
{
    if (!validRow(row))
        return 0;
    auto holders = [this](std::intptr_t data) {
        return std::count_if(m_rows.begin(), m_rows.end(), [data](const ReportRow& r) { return r.data == data; });
    };
    const std::intptr_t own = m_rows[static_cast<size_t>(row)].data;
    if (own != 0 && holders(own) == 1)
        return own;
    // One counter serves all lists, and numbers already used as item data in this list are
    // skipped: if the next is 5 and some row holds 5, the row gets 6.
    static std::intptr_t next = 0;
    std::intptr_t mark = 0;
    do
        mark = ++next;
    while (mark == 0 || holders(mark) != 0);
    m_rows[static_cast<size_t>(row)].data = mark;
    return mark;
}

int ReportList::FindItemData(std::intptr_t data) const
{
    for (size_t r = 0; r < m_rows.size(); ++r)
        if (m_rows[r].data == data)
            return static_cast<int>(r);
    return -1;
}

const ReportRow& ReportList::GetRow(int row) const
{
    static const ReportRow none;
    return validRow(row) ? m_rows[static_cast<size_t>(row)] : none;
}

// An invalid row clears the mark. The notice goes out even when the mark stays the same, unlike in
// SetSelected.
int ReportList::SetSelectionMark(int row)
{
    const int previous = m_selectionMark;
    m_selectionMark = validRow(row) ? row : -1;
    notify([](ReportListObserver* o) { o->selectionChanged(); });
    return previous;
}

bool ReportList::IsSelected(int row) const
{
    return validRow(row) && m_rows[static_cast<size_t>(row)].selected;
}

// Changes this row's flag alone; other selected rows and the selection mark stay as they are.
bool ReportList::SetSelected(int row, bool selected)
{
    if (!validRow(row))
        return false;
    if (m_rows[static_cast<size_t>(row)].selected != selected) {
        m_rows[static_cast<size_t>(row)].selected = selected;
        notify([](ReportListObserver* o) { o->selectionChanged(); });
    }
    return true;
}

int ReportList::GetFirstSelected() const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_rows[static_cast<size_t>(i)].selected)
            return i;
    return -1;
}

void ReportList::SortItems(const std::function<int(std::intptr_t, std::intptr_t)>& compare)
{
    SortRows([&compare](const ReportRow& a, const ReportRow& b) { return compare(a.data, b.data); });
}

void ReportList::SortRows(const std::function<int(const ReportRow&, const ReportRow&)>& compare)
{
    if (m_rows.size() < 2)
        return;
    notify([](ReportListObserver* o) { o->aboutToReorderRows(); });
    // The selection mark follows its row.
    std::vector<std::pair<ReportRow, bool>> tagged;
    tagged.reserve(m_rows.size());
    // The rows are moved out, so until they are put back the list holds emptied ones. The
    // comparator must work from its arguments and not read cells through the list.
    for (size_t i = 0; i < m_rows.size(); ++i)
        tagged.emplace_back(std::move(m_rows[i]), static_cast<int>(i) == m_selectionMark);
    std::stable_sort(tagged.begin(), tagged.end(),
                     [&compare](const auto& a, const auto& b) { return compare(a.first, b.first) < 0; });
    m_selectionMark = -1;
    // The flag shows where the marked row landed: item data 3, 1, 2 with mark 0 sorts to 1, 2, 3
    // with mark 2.
    for (size_t i = 0; i < tagged.size(); ++i) {
        m_rows[i] = std::move(tagged[i].first);
        if (tagged[i].second)
            m_selectionMark = static_cast<int>(i);
    }
    notify([](ReportListObserver* o) { o->rowsReordered(); });
}

// The list does not own its observers. Adding one twice has no effect, so it hears each notice
// once.
void ReportList::AddObserver(ReportListObserver* observer)
{
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void ReportList::RemoveObserver(ReportListObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

} // namespace plat
