#pragma once
// Shows a ReportList in Qt item views. The list stays the one place that
// holds the data: the model only reads it and follows its notifications.

#include "platform/reportlist.h"

#include <QAbstractTableModel>
#include <QTreeView>

namespace plat {

class ReportListModel : public QAbstractTableModel, public ReportListObserver {
    Q_OBJECT
public:
    explicit ReportListModel(ReportList* list, QObject* parent = nullptr);
    ~ReportListModel() override;

    ReportList* list() const { return m_list; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The picture of the sort mark: a downward triangle, 9 by 9 pixels.
    static QPixmap sortMarkPixmap();

signals:
    void columnLayoutChanged();
    void columnWidthChanged(int column);

private:
    void aboutToChangeColumns() override;
    void columnsChanged() override;
    void columnChanged(int column) override;
    void aboutToInsertRows(int first, int count) override;
    void rowsInserted(int first, int count) override;
    void aboutToRemoveRows(int first, int count) override;
    void rowsRemoved(int first, int count) override;
    void cellChanged(int row, int column) override;
    void aboutToReorderRows() override;
    void rowsReordered() override;
    void listDestroyed() override;

    ReportList* m_list;
};

// A report-style list widget over a ReportList: column widths follow the
// list, the selection is written back into it, and caption clicks are
// reported with the mouse button (0 left, 1 right, 2 middle).
class ReportListView : public QTreeView {
    Q_OBJECT
public:
    explicit ReportListView(ReportList* list, QWidget* parent = nullptr);
    ReportList* list() const { return m_model->list(); }
    ReportListModel* reportModel() const { return m_model; }

signals:
    void headerClicked(int column, int button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyWidths();
    void syncSelectionToList();
    void syncSelectionFromList();

    ReportListModel* m_model;
    bool m_syncing = false;
};

} // namespace plat
