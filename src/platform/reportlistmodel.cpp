#include "platform/reportlistmodel.h"

#include "platform/text.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>

namespace plat {

ReportListModel::ReportListModel(ReportList* list, QObject* parent)
    : QAbstractTableModel(parent)
    , m_list(list)
{
    if (m_list)
        m_list->AddObserver(this);
}

ReportListModel::~ReportListModel()
{
    if (m_list)
        m_list->RemoveObserver(this);
}

int ReportListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_list ? 0 : m_list->GetItemCount();
}

int ReportListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_list ? 0 : m_list->GetColumnCount();
}

namespace {
Qt::Alignment qtAlign(Align a)
{
    switch (a) {
    case Align::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}
} // namespace

QVariant ReportListModel::data(const QModelIndex& index, int role) const
{
    if (!m_list || !index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return toQString(m_list->GetItemText(index.row(), index.column()));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(qtAlign(m_list->GetColumn(index.column()).align));
    default:
        return {};
    }
}

QVariant ReportListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!m_list || orientation != Qt::Horizontal)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return toQString(m_list->GetColumnCaption(section));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(qtAlign(m_list->GetColumn(section).align));
    case Qt::DecorationRole:
        if (m_list->HasSortMark(section))
            return sortMarkPixmap();
        return {};
    default:
        return {};
    }
}

QPixmap ReportListModel::sortMarkPixmap()
{
    // G dark grey, W white, '.' the face colour.
    static const char* rows[9] = {"GGGGGGGGG", "G.......W", ".G.....W.", ".G.....W.", "..G...W..",
                                  "..G...W..", "...G.W...", "...G.W...", "....G...."};
    QImage image(9, 9, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            if (rows[y][x] == 'G')
                image.setPixel(x, y, qRgb(128, 128, 128));
            else if (rows[y][x] == 'W')
                image.setPixel(x, y, qRgb(255, 255, 255));
        }
    return QPixmap::fromImage(image);
}

void ReportListModel::aboutToChangeColumns()
{
    beginResetModel();
}

void ReportListModel::columnsChanged()
{
    endResetModel();
    emit columnLayoutChanged();
}

void ReportListModel::columnChanged(int column)
{
    emit headerDataChanged(Qt::Horizontal, column, column);
    emit columnWidthChanged(column);
}

void ReportListModel::aboutToInsertRows(int first, int count)
{
    beginInsertRows(QModelIndex(), first, first + count - 1);
}

void ReportListModel::rowsInserted(int, int)
{
    endInsertRows();
}

void ReportListModel::aboutToRemoveRows(int first, int count)
{
    beginRemoveRows(QModelIndex(), first, first + count - 1);
}

void ReportListModel::rowsRemoved(int, int)
{
    endRemoveRows();
}

void ReportListModel::cellChanged(int row, int column)
{
    const QModelIndex i = index(row, column);
    emit dataChanged(i, i);
}

void ReportListModel::aboutToReorderRows()
{
    emit layoutAboutToBeChanged();
}

void ReportListModel::rowsReordered()
{
    // Rows carry no persistent identity the list exposes; views re-read all.
    const QModelIndexList persistent = persistentIndexList();
    for (const QModelIndex& i : persistent)
        changePersistentIndex(i, QModelIndex());
    emit layoutChanged();
}

void ReportListModel::listDestroyed()
{
    beginResetModel();
    m_list = nullptr;
    endResetModel();
}

ReportListView::ReportListView(ReportList* list, QWidget* parent)
    : QTreeView(parent)
    , m_model(new ReportListModel(list, this))
{
    setModel(m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
    header()->viewport()->installEventFilter(this);

    connect(m_model, &ReportListModel::columnLayoutChanged, this, &ReportListView::applyWidths);
    connect(m_model, &ReportListModel::columnWidthChanged, this, [this](int column) {
        if (column >= 0 && column < m_model->columnCount())
            header()->resizeSection(column, m_model->list()->GetColumnWidth(column));
    });
    connect(header(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (!m_syncing && m_model->list())
            m_model->list()->SetColumnWidth(column, size);
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ReportListView::syncSelectionToList);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &ReportListView::syncSelectionToList);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &ReportListView::syncSelectionFromList);
    applyWidths();
}

bool ReportListView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == header()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        const int column = header()->logicalIndexAt(me->position().toPoint());
        if (column >= 0) {
            int button = 0;
            if (me->button() == Qt::RightButton)
                button = 1;
            else if (me->button() == Qt::MiddleButton)
                button = 2;
            emit headerClicked(column, button);
        }
    }
    return QTreeView::eventFilter(watched, event);
}

void ReportListView::applyWidths()
{
    if (!m_model->list())
        return;
    m_syncing = true;
    for (int c = 0; c < m_model->columnCount(); ++c)
        header()->resizeSection(c, m_model->list()->GetColumnWidth(c));
    m_syncing = false;
}

void ReportListView::syncSelectionToList()
{
    ReportList* list = m_model->list();
    if (m_syncing || !list)
        return;
    m_syncing = true;
    const QModelIndexList rows = selectionModel()->selectedRows();
    for (int r = 0; r < list->GetItemCount(); ++r)
        list->SetSelected(r, false);
    for (const QModelIndex& i : rows)
        list->SetSelected(i.row(), true);
    // The selection mark is the row the user selected last: the current one
    // when it is selected, as with several rows selected by Ctrl or Shift.
    const QModelIndex current = selectionModel()->currentIndex();
    if (current.isValid() && selectionModel()->isRowSelected(current.row(), QModelIndex()))
        list->SetSelectionMark(current.row());
    else if (!rows.isEmpty())
        list->SetSelectionMark(rows.first().row());
    m_syncing = false;
}

void ReportListView::syncSelectionFromList()
{
    ReportList* list = m_model->list();
    if (m_syncing || !list)
        return;
    m_syncing = true;
    selectionModel()->clearSelection();
    for (int r = 0; r < list->GetItemCount(); ++r)
        if (list->IsSelected(r))
            selectionModel()->select(m_model->index(r, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    m_syncing = false;
}

} // namespace plat
