#pragma once
// Shows a ReportList in Qt item views. The list stays the one place that
// holds the data: the model only reads it and follows its notifications.

#include "platform/reportlist.h"

#include <QAbstractTableModel>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <optional>
#include <string>
#include <unordered_map>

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

    // The picture of the sort mark: a downward triangle, 9 by 9 pixels
    // (the program's bitmap 156).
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
    // Tells the views of the cells changed since the last time, at once.
    void emitChangedCells();

    ReportList* m_list;
    // The cells changed and not yet told, as one range; none while the
    // bottom row is below the top one.
    int m_changedTop = 0;
    int m_changedBottom = -1;
    int m_changedLeft = 0;
    int m_changedRight = -1;
    bool m_changedPosted = false;
};

// The item delegate of every report list: a row is as high as the font's
// tallest marks need (the dots of capital umlauts, accents, descenders), with
// a little room above and below. Lists that paint their cells themselves
// derive their delegate from this one.
class ReportListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The height of a row of text in `font`.
    static int rowHeight(const QFont& font);

private:
    // rowHeight() of m_heightFont: the tree view asks for the size of every
    // cell of the first row each time one of them changes.
    mutable QFont m_heightFont;
    mutable int m_height = -1;
};

// A report-style list widget over a ReportList: column widths follow the
// list, the selection is written back into it, and caption clicks are
// reported with the mouse button (0 left, 1 right, 2 middle).
//
// The list keeps its columns' widths as the layouts give them: pixels of the
// Windows dialog font. On screen each width is scaled by how much wider this
// list's font is than that one (its average character width), so a layout
// keeps its proportions at any font, and a column is never narrower than its
// caption; a width of 0 (a hidden column) stays 0. A column the user drags
// keeps the width dragged, stored back into the list unscaled.
class ReportListView : public QTreeView {
    Q_OBJECT
public:
    explicit ReportListView(ReportList* list, QWidget* parent = nullptr);
    ReportList* list() const { return m_model->list(); }
    ReportListModel* reportModel() const { return m_model; }

    // Shown width per list width, from the list's font.
    double widthScale() const;
    int shownWidth(int listWidth) const;
    int listWidth(int shownWidth) const;

    // The average character width of the Windows dialog font the layouts'
    // widths were made for (its horizontal dialog base unit), in pixels.
    static constexpr double kLayoutFontCharWidth = 6.0;

signals:
    void headerClicked(int column, int button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The width a column is shown with.
    int laidOutWidth(int column) const;
    // The width the header needs for the column's caption and sort mark.
    int captionWidth(int column) const;
    void resizeColumn(int column);
    void applyWidths();
    void syncSelectionToList();
    void syncSelectionFromList();
    // Lays the rows out before the window paints them (see the constructor).
    void layOutBeforePaint();

    ReportListModel* m_model;
    bool m_syncing = false;
    bool m_layoutPosted = false;
    // Columns the user has dragged since the layout was set.
    QSet<int> m_userSized;
    // widthScale() of m_scaleFont.
    mutable std::optional<double> m_scale;
    mutable QFont m_scaleFont;
    // captionWidth() per sort mark and caption, for m_captionFont and m_captionStyle.
    mutable std::unordered_map<std::string, int> m_captionWidths;
    mutable QFont m_captionFont;
    mutable const QStyle* m_captionStyle = nullptr;
};

} // namespace plat
