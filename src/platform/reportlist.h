#pragma once
// The report list: the table of text cells that holds the event. Columns have
// a caption, a width and an alignment; rows have one Windows-1252 text per
// column, an item-data value, and selection state. Sorts are stable. Views
// and other observers hear of every change.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plat {

enum class Align { Left, Right, Center };

struct ReportColumn {
    std::string caption;
    int width = 0;
    Align align = Align::Left;
    bool sortMark = false; // the header shows the sort mark on this column
};

struct ReportRow {
    std::vector<std::string> cells;
    std::intptr_t data = 0;
    bool selected = false;
};

class ReportListObserver {
public:
    virtual ~ReportListObserver() = default;
    virtual void aboutToChangeColumns() {}
    virtual void columnsChanged() {}
    virtual void columnChanged(int /*column*/) {}
    virtual void aboutToInsertRows(int /*first*/, int /*count*/) {}
    virtual void rowsInserted(int /*first*/, int /*count*/) {}
    virtual void aboutToRemoveRows(int /*first*/, int /*count*/) {}
    virtual void rowsRemoved(int /*first*/, int /*count*/) {}
    virtual void cellChanged(int /*row*/, int /*column*/) {}
    virtual void aboutToReorderRows() {}
    virtual void rowsReordered() {}
    virtual void selectionChanged() {}
    virtual void listDestroyed() {}
};

class ReportList {
public:
    ReportList() = default;
    ~ReportList();
    ReportList(const ReportList&) = delete;
    ReportList& operator=(const ReportList&) = delete;

    // Columns. InsertColumn clamps the index and returns where the column went.
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    int InsertColumn(int index, const std::string& caption, Align align = Align::Left, int width = 0);
    bool DeleteColumn(int index);
    const ReportColumn& GetColumn(int index) const;
    std::string GetColumnCaption(int index) const;
    bool SetColumnCaption(int index, const std::string& caption);
    int GetColumnWidth(int index) const;
    bool SetColumnWidth(int index, int width);
    bool SetSortMark(int index, bool on);
    bool HasSortMark(int index) const;

    // Rows. InsertItem clamps the index, sets column 0 and returns the row's index.
    int GetItemCount() const { return static_cast<int>(m_rows.size()); }
    int InsertItem(int index, const std::string& text);
    bool DeleteItem(int row);
    bool DeleteAllItems();
    std::string GetItemText(int row, int column) const; // "" when out of range
    bool SetItemText(int row, int column, const std::string& text);
    std::intptr_t GetItemData(int row) const;
    bool SetItemData(int row, std::intptr_t data);
    // Gives `row` an item data that no other row has (it keeps one it holds
    // alone), so that the row is found again wherever sorts, inserts and
    // deletes move it; 0 when there is no such row.
    std::intptr_t MarkRow(int row);
    // The first row whose item data is `data`, or -1.
    int FindItemData(std::intptr_t data) const;
    const ReportRow& GetRow(int row) const;

    // Selection: one selection mark (or -1) and a selected flag per row.
    int GetSelectionMark() const { return m_selectionMark; }
    int SetSelectionMark(int row); // returns the previous mark
    bool IsSelected(int row) const;
    bool SetSelected(int row, bool selected);
    int GetFirstSelected() const; // -1 when none

    // Stable sorts. The item-data comparator returns <0, 0, >0 like a list
    // control's compare function; rows that compare equal keep their order.
    void SortItems(const std::function<int(std::intptr_t, std::intptr_t)>& compare);
    void SortRows(const std::function<int(const ReportRow&, const ReportRow&)>& compare);

    void AddObserver(ReportListObserver* observer);
    void RemoveObserver(ReportListObserver* observer);

private:
    bool validRow(int row) const { return row >= 0 && row < GetItemCount(); }
    bool validColumn(int column) const { return column >= 0 && column < GetColumnCount(); }
    template <typename F> void notify(F f)
    {
        const auto copy = m_observers;
        for (auto* o : copy)
            f(o);
    }

    std::vector<ReportColumn> m_columns;
    std::vector<ReportRow> m_rows;
    int m_selectionMark = -1;
    std::vector<ReportListObserver*> m_observers;
};

} // namespace plat
