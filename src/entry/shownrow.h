#pragma once
// The list row an entry window shows. The row is found by its item data
// wherever the list moves it (rows inserted, deleted, sorted or exchanged by
// a ranking), and the texts of the columns the window shows are kept as the
// window took them, so that a store writes back only what was typed: a field
// that still holds what the row showed takes what the row holds now.
//
// When the row goes from the list, the place where it stood is kept, so that
// browsing can go on from there.

#include "platform/reportlist.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CShownRow : private plat::ReportListObserver {
public:
    // `columns` are the list columns the window shows, in the order of the
    // fields that Follow takes.
    CShownRow(plat::ReportList& list, std::vector<int> columns);
    ~CShownRow() override;
    CShownRow(const CShownRow&) = delete;
    CShownRow& operator=(const CShownRow&) = delete;

    // Null once the list is gone.
    plat::ReportList* List() const { return m_list; }

    // Shows the row at `row` from now on and takes its columns as shown.
    void Take(int row);
    // No row is shown; browsing goes on from `at` as if the row shown had
    // stood there.
    void LoseAt(int at);

    // The row shown; -1 when none is shown or it is gone from the list.
    int Row() const;
    // A row was shown and is no longer in the list.
    bool Gone() const { return m_mark == 0 && m_goneAt >= 0; }
    // Where the row shown stood when it went.
    int GoneAt() const { return m_goneAt; }

    // The text of the i-th column as the window last took it.
    const std::string& AsShown(size_t i) const { return m_asShown[i]; }
    // Whether `field`, shown for the i-th column, was typed into since.
    bool Typed(size_t i, const std::string& field) const { return field != m_asShown[i]; }
    // Each field (one for each column, nullptr for a column the caller
    // follows itself) that was not typed into takes what the row holds now,
    // and the row's texts count as shown. Nothing while no row is shown.
    void Follow(const std::vector<std::string*>& fields);

    // Called whenever a cell of the columns shown may have changed behind
    // the window; a ranking changes many cells one by one, so the window
    // looks at its row once the change is over.
    std::function<void()> m_changed;

private:
    void rowsInserted(int first, int count) override;
    void aboutToRemoveRows(int first, int count) override;
    void cellChanged(int row, int column) override;
    void listDestroyed() override;

    plat::ReportList* m_list;
    const std::vector<int> m_columns;
    // The item data of the row shown; 0 while none is shown.
    std::intptr_t m_mark = 0;
    // Where the row shown stood once it went; -1 while a row is shown or
    // none ever was.
    int m_goneAt = -1;
    std::vector<std::string> m_asShown;
};
