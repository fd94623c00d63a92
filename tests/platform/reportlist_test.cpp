#include "platform/reportlist.h"
#include "platform/reportlistmodel.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <gtest/gtest.h>

using plat::ReportList;

namespace {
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
    list.InsertColumn(1, "Startnummer");
    EXPECT_EQ(list.GetColumnCount(), 3);
    EXPECT_EQ(list.GetItemText(0, 2), "SV A");
    EXPECT_EQ(list.GetItemText(0, 1), "");
    EXPECT_TRUE(list.DeleteColumn(0));
    EXPECT_EQ(list.GetColumnCaption(0), "Startnummer");
    EXPECT_EQ(list.GetItemText(1, 1), "SV B");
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
    for (int r = 0; r < list.GetItemCount(); ++r)
        list.SetItemData(r, 100 + r);
    list.SortRows([](const plat::ReportRow& a, const plat::ReportRow& b) {
        return a.cells[0].compare(b.cells[0]) < 0 ? -1 : (a.cells[0] == b.cells[0] ? 0 : 1);
    });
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
    plat::ReportListView view(&list);
    auto* model = view.reportModel();
    list.InsertColumn(0, "Platz", plat::Align::Right, 50);
    list.InsertColumn(1, "Verein", plat::Align::Left, 120);
    fill(list, {{"1", "M\xFC" "nchen"}});
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->columnCount(), 2);
    EXPECT_EQ(model->data(model->index(0, 1)).toString(), QString::fromUtf8("M\xC3\xBCnchen"));
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Platz"));
    EXPECT_EQ(view.header()->sectionSize(1), 120);

    list.SetSortMark(1, true);
    EXPECT_TRUE(model->headerData(1, Qt::Horizontal, Qt::DecorationRole).isValid());
    EXPECT_FALSE(model->headerData(0, Qt::Horizontal, Qt::DecorationRole).isValid());

    view.selectionModel()->select(model->index(0, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_TRUE(list.IsSelected(0));
    EXPECT_EQ(list.GetSelectionMark(), 0);

    list.DeleteAllItems();
    EXPECT_EQ(model->rowCount(), 0);
}

TEST(ReportListTable, ModelSurvivesTheListGoingFirst)
{
    auto list = std::make_unique<ReportList>();
    plat::ReportListModel model(list.get());
    list->InsertColumn(0, "A");
    list.reset();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}
