/*
 * Follows one list row by its item data while an entry window shows it, and keeps a snapshot of
 * the shown texts to tell typed fields from untouched ones. Take sets both, Row turns the mark
 * into the current index, and the observer callbacks keep the place of a row that has gone.
 */
#include "entry/shownrow.h"

#include <algorithm>

CShownRow::CShownRow(plat::ReportList& list, std::vector<int> columns)
    : m_list(&list)
    , m_columns(std::move(columns))
    , m_asShown(m_columns.size())
{
    m_list->AddObserver(this);
}

CShownRow::~CShownRow()
{
    // The pointer is null once listDestroyed has run, so a list that died first is not called.
    if (m_list)
        m_list->RemoveObserver(this);
}

void CShownRow::Take(int row)
{
    if (!m_list)
        return;
    m_mark = m_list->MarkRow(row);
    m_goneAt = -1;
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_asShown[i] = m_list->GetItemText(row, m_columns[i]);
}

void CShownRow::LoseAt(int at)
{
    m_mark = 0;
    m_goneAt = std::max(at, 0);
}

int CShownRow::Row() const
{
    if (!m_list || m_mark == 0)
        return -1;
    return m_list->FindItemData(m_mark);
}

void CShownRow::Follow(const std::vector<std::string*>& fields)
{
    const int row = Row();
    if (row < 0)
        return;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const std::string now = m_list->GetItemText(row, m_columns[i]);
        // Shown "A", now "B" in the list: a field still at "A" becomes "B", a typed "X" stays. The
        // snapshot becomes "B" either way.
        if (i < fields.size() && fields[i] && *fields[i] == m_asShown[i])
            *fields[i] = now;
        m_asShown[i] = now;
    }
}

void CShownRow::rowsInserted(int first, int count)
{
    if (Gone() && m_goneAt > first)
        m_goneAt += count;
}

void CShownRow::aboutToRemoveRows(int first, int count)
{
    if (m_mark == 0) {
        // Rows removed above move the place up, but not past the gap: place 7 with three rows
        // removed from 5 gives max(5, 4) = 5.
        if (Gone() && m_goneAt > first)
            m_goneAt = std::max(first, m_goneAt - count);
        return;
    }
    // The rows are still in the list at this call, so the mark can still be looked up.
    const int shown = Row();
    if (shown >= first && shown < first + count) {
        m_mark = 0;
        m_goneAt = first;
    }
}

void CShownRow::cellChanged(int /*row*/, int column)
{
    // Told for every cell of those columns: during an exchange of rows the
    // row shown holds its own texts again only at the end.
    if (m_mark != 0 && m_changed && std::find(m_columns.begin(), m_columns.end(), column) != m_columns.end())
        m_changed();
}

void CShownRow::listDestroyed()
{
    m_list = nullptr;
    m_mark = 0;
    m_goneAt = -1;
}
