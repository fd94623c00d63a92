/*
 * Puts a report list over the event's rows and turns caption clicks into rankings. OnCreate has to
 * run first: until then there is no event, the column count is 0 and sorts and clicks do nothing.
 * The sorts work on the event's own list, which the widget merely points to, so the event must
 * outlive it.
 */
#include "view/multicolumnsortlistview.h"

#include "core/language.h"
#include "event/columnsorter.h"
#include "event/viewdata.h"
#include "platform/reportlistmodel.h"
#include "results/ranking.h"

#include <QVBoxLayout>

CMultiColumnSortListView::CMultiColumnSortListView(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

CMultiColumnSortListView::~CMultiColumnSortListView() = default;

bool CMultiColumnSortListView::OnCreate(CGleitorViewData& data)
{
    // A second call changes nothing and keeps the first event.
    if (m_listView)
        return false;
    m_data = &data;
    m_listView = new plat::ReportListView(data.m_pList, this);
    layout()->addWidget(m_listView);
    m_sortHeader.Attach(data.m_pList);
    connect(m_listView, &plat::ReportListView::headerClicked, this,
            [this](int column, int button) { OnHeaderItemClick(column, button); });
    // Applies a style that was set before the list existed and could only be stored then.
    SetExtendedStyle(m_extendedStyle);
    return true;
}

int CMultiColumnSortListView::GetColumnCount() const
{
    return m_data ? m_data->m_pList->GetColumnCount() : 0;
}

void CMultiColumnSortListView::SortColumnDescending(int column)
{
    if (!m_data)
        return;
    m_sortHeader.ClearSortArrows();
    {
        CColumnSorter sorter(*m_data->m_pList, column, false);
        sorter.SortDescending();
    }
    // Set after ClearSortArrows, so this column alone carries a mark.
    m_sortHeader.SetSortArrow(column, false);
}

void CMultiColumnSortListView::SortColumnAscending(int column)
{
    if (!m_data)
        return;
    m_sortHeader.ClearSortArrows();
    CColumnSorter sorter(*m_data->m_pList, column, false);
    sorter.SortAscending();
}

bool CMultiColumnSortListView::OpenLanguageFile()
{
    m_listLanguageFile.Clear();
    const std::string name = lang::readLanguageName(m_listLanguageFile, lang::SysFileMode::ReadOnlyNoCase);
    return lang::loadLanguageFileOrReport(m_listLanguageFile, name, false, this);
}

void CMultiColumnSortListView::OnHeaderItemClick(int column, int button)
{
    if (!m_data || m_data->m_pList->GetItemCount() == 0)
        return;
    // Comes before the button test, so a right or middle click on a list with rows also loads the
    // language file and can bring up its message.
    if (!OpenLanguageFile())
        return;
    if (button != 0)
        return;
    // The list's layout is told by the event's mode flags: captions change
    // with the language and must never decide how rows are ranked.
    ranking::RankOnCaptionClick(*m_data, column);
}

void CMultiColumnSortListView::SetExtendedStyle(unsigned style)
{
    m_extendedStyle = style;
    // Only the full-row bit acts here: 0x21 selects whole rows, 0x1 single cells; other bits are
    // just stored.
    if (m_listView)
        m_listView->setSelectionBehavior((style & LVS_EX_FULLROWSELECT) ? QAbstractItemView::SelectRows
                                                                         : QAbstractItemView::SelectItems);
}
