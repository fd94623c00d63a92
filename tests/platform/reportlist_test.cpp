/*
 * Exercises a list table of rows and columns by itself, then through the Qt model and view laid
 * over it. Changes are made on the list, and the tests read them back from the list, from the
 * model's data and signals, or from the view's header, row geometry and painted pixels. Selecting
 * a row or resizing a header section goes the other way, from the view into the list. Cell changes
 * reach the views late, through the event loop, so tests that watch signals or paints must run
 * pending events before they look.
 */
#include "platform/reportlist.h"
#include "platform/reportlistmodel.h"

#include <QFontMetrics>
#include <QCoreApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>
#include <string>

using plat::ReportList;

namespace {
// Appends the rows after those already there. Each row needs at least one cell, because the first
// one creates the item. The columns must be inserted beforehand: SetItemText refuses a column that
// does not exist, and its result is not looked at here.
void fill(ReportList& list, const std::vector<std::vector<std::string>>& rows)
{
    for (const auto& r : rows) {
        const int i = list.InsertItem(list.GetItemCount(), r[0]);
        for (size_t c = 1; c < r.size(); ++c)
            list.SetItemText(i, static_cast<int>(c), r[c]);
    }
}
std::vector<std::string> column(const ReportList& list, int c)
{
    std::vector<std::string> out;
    for (int r = 0; r < list.GetItemCount(); ++r)
        out.push_back(list.GetItemText(r, c));
    return out;
}
} // namespace

TEST(ReportListTable, ColumnsAndCells)
{
    ReportList list;
    EXPECT_EQ(list.InsertColumn(0, "Platz", plat::Align::Center, 40), 0);
    EXPECT_EQ(list.InsertColumn(5, "Verein", plat::Align::Left, 200), 1); // clamped
    fill(list, {{"1", "SV A"}, {"2", "SV B"}});
    // A column put in the middle moves the cells to its right along with their captions: "SV A"
    // goes from column 1 to column 2, and the new column 1 reads as empty in the rows that already
    // exist.
    list.InsertColumn(1, "Startnummer");
    EXPECT_EQ(list.GetColumnCount(), 3);
    EXPECT_EQ(list.GetItemText(0, 2), "SV A");
    EXPECT_EQ(list.GetItemText(0, 1), "");
    EXPECT_TRUE(list.DeleteColumn(0));
    EXPECT_EQ(list.GetColumnCaption(0), "Startnummer");
    EXPECT_EQ(list.GetItemText(1, 1), "SV B");
    // Out-of-range reads give an empty text, while out-of-range writes and deletes return false;
    // neither adds a row or column.
    EXPECT_EQ(list.GetItemText(5, 0), "");
    EXPECT_EQ(list.GetItemText(0, 9), "");
    EXPECT_FALSE(list.SetItemText(0, 9, "x"));
    EXPECT_FALSE(list.DeleteColumn(7));
}

TEST(ReportListTable, SelectionMarkFollowsInsertsAndDeletes)
{
    ReportList list;
    list.InsertColumn(0, "A");
    fill(list, {{"a"}, {"b"}, {"c"}});
    // The mark belongs to the row "b", not to the number 1. A row inserted ahead moves it to 2,
    // deleting that row brings it back to 1, and deleting "b" itself leaves -1, no mark.
    list.SetSelectionMark(1);
    list.InsertItem(0, "z");
    EXPECT_EQ(list.GetSelectionMark(), 2);
    list.DeleteItem(0);
    EXPECT_EQ(list.GetSelectionMark(), 1);
    list.DeleteItem(1);
    EXPECT_EQ(list.GetSelectionMark(), -1);
}

TEST(ReportListTable, SortIsStableAndKeepsItemData)
{
    ReportList list;
    list.InsertColumn(0, "key");
    list.InsertColumn(1, "name");
    fill(list, {{"2", "a"}, {"1", "b"}, {"2", "c"}, {"1", "d"}, {"2", "e"}, {"0", "f"}});
    // The item data records where each row started, so it shows after the sort that the data
    // travelled with its row: "f" started at 5 and comes first with 105, "a" started at 0 and
    // lands in row 3 with 100.
    for (int r = 0; r < list.GetItemCount(); ++r)
        list.SetItemData(r, 100 + r);
    list.SortRows([](const plat::ReportRow& a, const plat::ReportRow& b) {
        return a.cells[0].compare(b.cells[0]) < 0 ? -1 : (a.cells[0] == b.cells[0] ? 0 : 1);
    });
    // Rows with equal keys keep their earlier order: b before d for key 1, and a, c, e for key 2.
    EXPECT_EQ(column(list, 1), (std::vector<std::string>{"f", "b", "d", "a", "c", "e"}));
    EXPECT_EQ(list.GetItemData(0), 105);
    EXPECT_EQ(list.GetItemData(3), 100);

    // Item-data comparator: all equal keeps the order.
    list.SortItems([](std::intptr_t, std::intptr_t) { return 0; });
    EXPECT_EQ(column(list, 1), (std::vector<std::string>{"f", "b", "d", "a", "c", "e"}));
}

TEST(ReportListTable, ModelAndViewFollowTheList)
{
    ReportList list;
    // The view is attached while the list is still empty, so the columns and rows below can reach
    // it only by the list announcing its changes.
    plat::ReportListView view(&list);
    auto* model = view.reportModel();
    list.InsertColumn(0, "Platz", plat::Align::Right, 50);
    list.InsertColumn(1, "Verein", plat::Align::Left, 120);
    fill(list, {{"1", "M\xFC" "nchen"}});
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->columnCount(), 2);
    // The list holds one byte, 0xFC, for the ü; the model turns it into Unicode on the way out.
    EXPECT_EQ(model->data(model->index(0, 1)).toString(), QString::fromUtf8("M\xC3\xBCnchen"));
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Platz"));
    EXPECT_EQ(view.header()->sectionSize(1), view.shownWidth(120));

    list.SetSortMark(1, true);
    EXPECT_TRUE(model->headerData(1, Qt::Horizontal, Qt::DecorationRole).isValid());
    EXPECT_FALSE(model->headerData(0, Qt::Horizontal, Qt::DecorationRole).isValid());

    // Selecting in the view must write back to the list, both the row's selected state and the
    // selection mark.
    view.selectionModel()->select(model->index(0, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_TRUE(list.IsSelected(0));
    EXPECT_EQ(list.GetSelectionMark(), 0);

    list.DeleteAllItems();
    EXPECT_EQ(model->rowCount(), 0);
}

// The model is given a plain pointer to a list it does not own. Once the list is destroyed the
// model must answer as an empty table: the column count falls from 1 to 0 instead of being read
// through the dead pointer.
TEST(ReportListTable, ModelSurvivesTheListGoingFirst)
{
    auto list = std::make_unique<ReportList>();
    plat::ReportListModel model(list.get());
    list->InsertColumn(0, "A");
    list.reset();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

TEST(ReportListView, WidthsAreScaledByTheFontAndHiddenColumnsStayHidden)
{
    for (const QFont& font : {QFont(), QFont(QStringLiteral("Liberation Sans"), 14), [] {
             QFont f(QStringLiteral("Arial"));
             f.setPixelSize(14);
             return f;
         }()}) {
        ReportList list;
        plat::ReportListView view(&list);
        view.setFont(font);
        list.InsertColumn(0, "Rang", plat::Align::Left, 50);
        // A width of 0 is how a layout hides a column; it must remain 0 at whatever scale the font
        // gives.
        list.InsertColumn(1, "Quotient", plat::Align::Center, 0);
        list.InsertColumn(2, "Verein", plat::Align::Left, 250);

        // The scale is the ratio of this font's average letter to the layouts' 6 pixels.
        const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
        const double scale = QFontMetricsF(view.font()).horizontalAdvance(letters) / 52.0 / 6.0;
        EXPECT_NEAR(view.widthScale(), scale, 1e-9) << font.toString().toStdString();
        // Header sections are whole pixels, hence the tolerance of half a pixel. With letters
        // averaging 7.5 pixels the scale is 1.25, and 250 becomes 312.5, which may be shown as 312
        // or 313.
        EXPECT_NEAR(view.header()->sectionSize(2), 250 * scale, 0.5) << font.toString().toStdString();
        EXPECT_NEAR(view.header()->sectionSize(0), 50 * scale, 0.5);
        EXPECT_EQ(view.header()->sectionSize(1), 0);
        // The list keeps the layout's widths.
        EXPECT_EQ(list.GetColumnWidth(2), 250);
        EXPECT_EQ(list.GetColumnWidth(1), 0);

        // A width set by the program is scaled; one dragged by the user is
        // stored back unscaled, and stays as dragged.
        list.SetColumnWidth(0, 80);
        EXPECT_EQ(view.header()->sectionSize(0), view.shownWidth(80));
        // Resizing the section takes the place of a user's drag. The stored width must not be
        // scaled again and applied to the header: at a scale of 2, 333 halves to 166.5, and a
        // rounded value would come back as 332 or 334, so the column would jump under the mouse.
        view.header()->resizeSection(2, 333);
        EXPECT_EQ(view.header()->sectionSize(2), 333);
        EXPECT_EQ(list.GetColumnWidth(2), view.listWidth(333));
        // Dragging a hidden column open must store a width above 0, or the list would still count
        // it as hidden.
        view.header()->resizeSection(1, 40);
        EXPECT_EQ(list.GetColumnWidth(1), view.listWidth(40));
        EXPECT_GT(list.GetColumnWidth(1), 0);
    }
}

TEST(ReportListView, ARowHoldsTheDotsOfCapitalUmlautsAndTheDescenders)
{
    QFont small;
    small.setPixelSize(11);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(14); // the list font the settings give by default
    for (const QFont& font : {QFont(), small, arial, QFont(QStringLiteral("DejaVu Serif"), 16)}) {
        ReportList list;
        plat::ReportListView view(&list);
        view.setFont(font);
        list.InsertColumn(0, "Verein", plat::Align::Left, 200);
        fill(list, {{"\xD6sterreich \xDC\xC4"}, {"Gmunden gjpqy"}});
        view.resize(300, 200);
        view.show();

        // Text is centred in its row as a cell draws it; the ink of "ÖÜÄ" and
        // of "gjpqy" must lie inside the row.
        const QFontMetrics fm(view.font());
        for (int row : {0, 1}) {
            const QRect cell = view.visualRect(view.reportModel()->index(row, 0));
            // Centres a line of the font's height in the cell, then goes down by the ascent. In a
            // cell 20 high at top 0, with a font height of 16 and an ascent of 13, the baseline is
            // 0 + 2 + 13 = 15.
            const int baseline = cell.top() + (cell.height() - fm.height()) / 2 + fm.ascent();
            // The ink rectangle is relative to the baseline, so its top is negative for letters
            // that rise above it. With a baseline of 15, ink from -13 to 3 covers 2 to 18 and fits
            // a cell whose bottom is 19.
            const QRect ink = fm.boundingRect(view.reportModel()->data(view.reportModel()->index(row, 0)).toString());
            EXPECT_GE(baseline + ink.top(), cell.top()) << font.toString().toStdString() << " row " << row;
            EXPECT_LE(baseline + ink.bottom(), cell.bottom()) << font.toString().toStdString() << " row " << row;
            EXPECT_GE(cell.height(), fm.lineSpacing());
        }
    }
}

namespace {
// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false passes the event on; true would swallow it, and the widget would be
        // counted as painted without being drawn.
        return false;
    }
    int paints = 0;
};

void settle()
{
    // Posted events, zero timers and the repaints they ask for.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}
} // namespace

// What a change of the list does to the rows' layout (the scroll bar coming
// or going, the captions taller with the sort mark, columns wider) is done
// before the window paints: the list is painted once, and as a list made
// afresh over the same rows paints it.
TEST(ReportListView, AChangedListIsPaintedOnceAndAsAFreshListShowsIt)
{
    // The change runs on a list already shown and settled. Where it calls settle() itself, what
    // comes before is preparation, and only the steps after it are still waiting when the paints
    // are counted.
    struct Case {
        const char* what;
        std::function<void(ReportList&)> change;
    };
    auto rows = [](ReportList& list, int count) {
        for (int i = 0; i < count; ++i) {
            const int r = list.InsertItem(list.GetItemCount(), std::to_string(i + 1));
            list.SetItemText(r, 1, "Verein " + std::to_string(count - i));
            list.SetItemText(r, 2, std::to_string(i * 7 % 13));
        }
    };
    const Case cases[] = {
        {"rows filling more than the view (an event opened)", [&](ReportList& list) { rows(list, 40); }},
        {"rows ranked, the sort mark set and a column widened",
         [&](ReportList& list) {
             rows(list, 40);
             settle();
             list.SetSortMark(2, true);
             list.SetColumnWidth(0, 60);
             // Higher points come first. The points i * 7 % 13 repeat after 13 rows, so there are
             // ties: rows 11, 24 and 37 share 12. Row 9, the first with 11, therefore ends up as
             // row 3 and is the one renamed below.
             list.SortRows([](const plat::ReportRow& a, const plat::ReportRow& b) {
                 return std::stoi(b.cells[2]) - std::stoi(a.cells[2]);
             });
             list.SetItemText(3, 1, "Disqualifiziert");
         }},
        {"every cell of the rows changed, the first row's over and over (the standings built again)",
         [&](ReportList& list) {
             rows(list, 40);
             settle();
             // 20 passes over 40 rows of 3 cells make 2400 changes, which must still end in a
             // single paint.
             for (int pass = 0; pass < 20; ++pass)
                 for (int r = 0; r < list.GetItemCount(); ++r)
                     for (int col = 0; col < 3; ++col)
                         list.SetItemText(r, col, std::to_string((r + pass) * (col + 3) % 97));
         }},
        {"every row gone, and the scroll bar with them",
         [&](ReportList& list) {
             rows(list, 40);
             settle();
             list.DeleteAllItems();
             rows(list, 3);
         }},
    };
    for (const Case& c : cases) {
        ReportList list;
        list.InsertColumn(0, "Rang", plat::Align::Right, 30);
        list.InsertColumn(1, "Verein", plat::Align::Left, 120);
        list.InsertColumn(2, "Punkte", plat::Align::Center, 40);
        plat::ReportListView view(&list);
        view.resize(400, 300);
        view.show();
        settle();
        // A scrolling view draws its rows on the viewport, so the filter goes there and not on the
        // view itself.
        PaintCounter counter(view.viewport());
        c.change(list);
        // The last change of the case is painted once.
        counter.paints = 0;
        settle();
        EXPECT_EQ(counter.paints, 1) << c.what;

        plat::ReportListView fresh(&list);
        fresh.resize(400, 300);
        fresh.show();
        settle();
        // Counting paints would not notice a single paint with an outdated layout. Both views have
        // the same size and list, so a differing pixel means the changed view kept something from
        // before.
        EXPECT_EQ(view.grab().toImage(), fresh.grab().toImage()) << c.what;
    }
}

// The views hear of the cells changed together, before the window paints and
// before the rows change, where the changed cells still are where they were.
TEST(ReportListView, ChangedCellsAreToldTogetherBeforeTheRowsChange)
{
    ReportList list;
    list.InsertColumn(0, "Rang");
    list.InsertColumn(1, "Verein");
    list.InsertColumn(2, "Punkte");
    fill(list, {{"1", "A", "4"}, {"2", "B", "2"}, {"3", "C", "0"}, {"4", "D", "0"}});
    plat::ReportListModel model(&list);
    QStringList heard;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&](const QModelIndex& a, const QModelIndex& b) {
        heard << QStringLiteral("cells %1,%2-%3,%4 %5")
                     .arg(a.row())
                     .arg(a.column())
                     .arg(b.row())
                     .arg(b.column())
                     .arg(model.data(b).toString()); // the cell is where it was
    });
    QObject::connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved,
                     [&](const QModelIndex&, int first, int) { heard << QStringLiteral("remove %1").arg(first); });
    QObject::connect(&model, &QAbstractItemModel::layoutAboutToBeChanged, [&] { heard << QStringLiteral("sort"); });

    for (int pass = 0; pass < 50; ++pass) {
        list.SetItemText(1, 2, std::to_string(pass));
        list.SetItemText(2, 1, "E");
    }
    EXPECT_TRUE(heard.isEmpty());
    QCoreApplication::processEvents();
    // A hundred changes arrive as one range, the smallest rectangle around cells 1,2 and 2,1. Its
    // last corner, 2,2, was not changed itself, so its text is still the "0" it was filled with.
    EXPECT_EQ(heard, QStringList{QStringLiteral("cells 1,1-2,2 0")});

    heard.clear();
    list.SetItemText(3, 2, "9");
    // The waiting change to row 3 has to be told before this removal, since afterwards that row is
    // number 2 and the signal would point at the wrong cell. The sort below forces out the change
    // to row 0 in the same way.
    list.DeleteItem(0);
    list.SetItemText(0, 0, "x");
    list.SortRows([](const plat::ReportRow& a, const plat::ReportRow& b) { return a.cells[1] < b.cells[1] ? 1 : -1; });
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, (QStringList{QStringLiteral("cells 3,2-3,2 9"), QStringLiteral("remove 0"),
                                  QStringLiteral("cells 0,0-0,0 x"), QStringLiteral("sort")}));

    // Cells changed and then gone with their rows are told as far as rows remain.
    heard.clear();
    list.SetItemText(2, 2, "7");
    list.SetItemText(0, 0, "y");
    QCoreApplication::processEvents();
    // Three rows remain, and the two changed cells are opposite corners, so the range spans the
    // whole table.
    EXPECT_EQ(heard, QStringList{QStringLiteral("cells 0,0-2,2 7")});
}

TEST(ReportListView, TheRowHeightFollowsTheFont)
{
    ReportList list;
    list.InsertColumn(0, "Verein", plat::Align::Left, 200);
    fill(list, {{"\xD6sterreich"}});
    plat::ReportListView view(&list);
    QFont big = view.font();
    big.setPixelSize(30);
    QFont small = view.font();
    small.setPixelSize(9);
    // Sizes are visited again after others, so a height remembered from an earlier font would show
    // up as a mismatch.
    for (const QFont& font : {view.font(), big, small, view.font(), big}) {
        view.setFont(font);
        QStyleOptionViewItem option;
        option.initFrom(&view);
        option.font = font;
        const QSize hint = view.itemDelegate()->sizeHint(option, view.reportModel()->index(0, 0));
        // The delegate's own row height acts as a minimum: where Qt's standard delegate asks for
        // more, the larger value wins.
        EXPECT_EQ(hint.height(), std::max(plat::ReportListDelegate::rowHeight(font),
                                          QStyledItemDelegate().sizeHint(option, view.reportModel()->index(0, 0)).height()))
            << font.pixelSize();
    }
}
