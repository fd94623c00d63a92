#include "platform/reportlistmodel.h"

#include "platform/text.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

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
    // The program's sort-mark bitmap; its light grey is the caption's face
    // and lets the caption show through.
    static const QImage mark = [] {
        QImage image = QImage(QStringLiteral(":/bitmaps/156.png")).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == qRgb(192, 192, 192))
                    image.setPixel(x, y, qRgba(0, 0, 0, 0));
        return image;
    }();
    return QPixmap::fromImage(mark);
}

void ReportListModel::aboutToChangeColumns()
{
    emitChangedCells();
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
    emitChangedCells();
    beginInsertRows(QModelIndex(), first, first + count - 1);
}

void ReportListModel::rowsInserted(int, int)
{
    endInsertRows();
}

void ReportListModel::aboutToRemoveRows(int first, int count)
{
    emitChangedCells();
    beginRemoveRows(QModelIndex(), first, first + count - 1);
}

void ReportListModel::rowsRemoved(int, int)
{
    endRemoveRows();
}

void ReportListModel::cellChanged(int row, int column)
{
    // Building the standings again changes cells by the hundred, and a view
    // does work for every change it hears of: it hears of them together,
    // before the window paints them and before the rows change.
    if (m_changedBottom < m_changedTop) {
        m_changedTop = m_changedBottom = row;
        m_changedLeft = m_changedRight = column;
    } else {
        m_changedTop = std::min(m_changedTop, row);
        m_changedBottom = std::max(m_changedBottom, row);
        m_changedLeft = std::min(m_changedLeft, column);
        m_changedRight = std::max(m_changedRight, column);
    }
    if (m_changedPosted)
        return;
    m_changedPosted = true;
    // A repaint is posted below the normal priority: this comes first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_changedPosted = false;
            emitChangedCells();
        },
        Qt::QueuedConnection);
}

void ReportListModel::emitChangedCells()
{
    if (m_changedBottom < m_changedTop)
        return;
    const int bottom = std::min(m_changedBottom, rowCount() - 1);
    const int right = std::min(m_changedRight, columnCount() - 1);
    const int top = m_changedTop;
    const int left = m_changedLeft;
    m_changedBottom = -1;
    if (top <= bottom && left <= right)
        emit dataChanged(index(top, left), index(bottom, right));
}

void ReportListModel::aboutToReorderRows()
{
    emitChangedCells();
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
    m_changedBottom = -1;
    beginResetModel();
    m_list = nullptr;
    endResetModel();
}

QSize ReportListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (m_height < 0 || m_heightFont != option.font) {
        m_height = rowHeight(option.font);
        m_heightFont = option.font;
    }
    size.setHeight(std::max(size.height(), m_height));
    return size;
}

int ReportListDelegate::rowHeight(const QFont& font)
{
    const QFontMetrics fm(font);
    // The ink of the code page's tallest and deepest letters can reach past
    // the font's own ascent and descent.
    const QRect ink = fm.boundingRect(QString::fromUtf8("ÄÖÜÅÉÂÇÑgjpqyÿ|"));
    const int above = std::max(fm.ascent(), -ink.top());
    const int below = std::max(fm.descent(), ink.bottom() + 1);
    const int padding = 2;
    return std::max(fm.lineSpacing(), above + below) + 2 * padding;
}

ReportListView::ReportListView(ReportList* list, QWidget* parent)
    : QTreeView(parent)
    , m_model(new ReportListModel(list, this))
{
    setModel(m_model);
    setItemDelegate(new ReportListDelegate(this));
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
        if (column < 0 || column >= m_model->columnCount())
            return;
        // A width the program sets is laid out afresh; a caption or sort mark
        // that changes leaves a width the user dragged as it is.
        if (listWidth(header()->sectionSize(column)) != m_model->list()->GetColumnWidth(column))
            m_userSized.remove(column);
        resizeColumn(column);
    });
    // The tree view repaints a column that changed its width only after the
    // window painted, and so paints the list twice; here it is repainted with
    // the rest.
    disconnect(header(), SIGNAL(sectionResized(int, int, int)), this, SLOT(columnResized(int, int, int)));
    connect(header(), &QHeaderView::sectionResized, this, [this](int column) {
        const int x = columnViewportPosition(column);
        const QRect shown = viewport()->rect();
        viewport()->update(isRightToLeft() ? QRect(0, 0, x + columnWidth(column), shown.height())
                                           : QRect(x, 0, shown.width() - x, shown.height()));
        layOutBeforePaint();
    });
    connect(header(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (m_syncing || !m_model->list())
            return;
        m_userSized.insert(column);
        m_model->list()->SetColumnWidth(column, listWidth(size));
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ReportListView::syncSelectionToList);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &ReportListView::syncSelectionToList);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &ReportListView::syncSelectionFromList);
    // Qt lays out the rows of a list that changed as it paints them, and what
    // that layout changes (the scroll bar coming or going, the captions
    // growing taller with the sort mark) has the whole list painted once
    // more. Laid out before the window paints, the list is painted once.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_model, signal, this, &ReportListView::layOutBeforePaint);
    connect(m_model, &QAbstractItemModel::modelReset, this, &ReportListView::layOutBeforePaint);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &ReportListView::layOutBeforePaint);
    connect(m_model, &QAbstractItemModel::headerDataChanged, this, &ReportListView::layOutBeforePaint);
    applyWidths();
}

void ReportListView::layOutBeforePaint()
{
    if (m_layoutPosted)
        return;
    m_layoutPosted = true;
    // A repaint is posted below the normal priority: this comes first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_layoutPosted = false;
            executeDelayedItemsLayout();
            updateGeometries();
        },
        Qt::QueuedConnection);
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

void ReportListView::changeEvent(QEvent* event)
{
    QTreeView::changeEvent(event);
    if (event->type() == QEvent::StyleChange)
        m_captionWidths.clear();
    if (event->type() == QEvent::FontChange)
        applyWidths();
}

double ReportListView::widthScale() const
{
    // Measured once per font: every column laid out asks for it, and setting
    // up a mode inserts columns one by one, each laying out all of them.
    const QFont& current = font();
    if (!m_scale || m_scaleFont != current) {
        static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
        const double average = QFontMetricsF(current).horizontalAdvance(letters) / letters.size();
        m_scale = average > 0 ? average / kLayoutFontCharWidth : 1.0;
        m_scaleFont = current;
    }
    return *m_scale;
}

int ReportListView::shownWidth(int listWidth) const
{
    return listWidth <= 0 ? 0 : std::max(1, static_cast<int>(std::lround(listWidth * widthScale())));
}

int ReportListView::listWidth(int shownWidth) const
{
    return shownWidth <= 0 ? 0 : std::max(1, static_cast<int>(std::lround(shownWidth / widthScale())));
}

int ReportListView::laidOutWidth(int column) const
{
    const int width = shownWidth(m_model->list()->GetColumnWidth(column));
    if (width == 0 || m_userSized.contains(column))
        return width;
    // A column meant to be seen holds its caption (and sort mark) whole.
    return std::max(width, captionWidth(column));
}

int ReportListView::captionWidth(int column) const
{
    // The header measures a caption by laying its text out. Every column is
    // laid out again after each column inserted or deleted, so the widths are
    // kept per caption (and sort mark) while the header's font and style stay.
    const QHeaderView* head = header();
    if (m_captionFont != head->font() || m_captionStyle != head->style() || m_captionWidths.size() > 512) {
        m_captionWidths.clear();
        m_captionFont = head->font();
        m_captionStyle = head->style();
    }
    ReportList* list = m_model->list();
    // The caption's own bytes: most captions fit in a string without a heap
    // block, which matters when this runs for every column again and again.
    std::string key(1, list->HasSortMark(column) ? '1' : '0');
    key += list->GetColumnCaption(column);
    if (const auto it = m_captionWidths.find(key); it != m_captionWidths.end())
        return it->second;
    const int width = head->sectionSizeHint(column);
    m_captionWidths.emplace(std::move(key), width);
    return width;
}

void ReportListView::resizeColumn(int column)
{
    const int current = header()->sectionSize(column);
    if (m_userSized.contains(column) && listWidth(current) == m_model->list()->GetColumnWidth(column))
        return; // as dragged
    const int width = laidOutWidth(column);
    if (current == width)
        return;
    const bool syncing = m_syncing;
    m_syncing = true;
    header()->resizeSection(column, width);
    m_syncing = syncing;
}

void ReportListView::applyWidths()
{
    if (!m_model->list())
        return;
    m_userSized.clear();
    for (int c = 0; c < m_model->columnCount(); ++c)
        resizeColumn(c);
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
