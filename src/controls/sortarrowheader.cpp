/*
 * Passes requests to show or remove the sort mark on to the attached report list; while none is
 * attached, they do nothing.
 */
#include "controls/sortarrowheader.h"

#include "platform/reportlist.h"

int CSortArrowHeader::SetSortArrow(int column, bool ascending)
{
    (void)ascending;
    return m_list && m_list->SetSortMark(column, true) ? 1 : 0;
}

void CSortArrowHeader::ClearSortArrow(int column)
{
    if (m_list && column != -1)
        m_list->SetSortMark(column, false);
}

void CSortArrowHeader::ClearSortArrows()
{
    if (!m_list)
        return;
    for (int c = 0; c < m_list->GetColumnCount(); ++c)
        ClearSortArrow(c);
}
