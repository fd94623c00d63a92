/*
 * Checks that a report list paints each cell by its own style record and that the record stays
 * with its cell when rows and columns move. The fixture builds a small list and grabs its
 * viewport; the painting tests count pixels of an exact colour inside a cell's rectangle. The
 * other tests do without pixels: they ask ResolveCell for a cell's look, or read the record back
 * with GetCellStyle after inserting, sorting and deleting. Colours and flag bits are set
 * separately, and a cell needs the flag to leave the list's colours.
 */
#include "controls/cellstylelistctrl.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Ctrl = CCellStyleListCtrl;

// Counts the pixels in rect whose RGB equals colour exactly, ignoring alpha. QRect's right() and
// bottom() name the last pixel inside, hence the <=. Blended pixels at smoothed glyph edges do not
// match, so the tests set a lower limit for text instead of a precise count.
int countColour(const QImage& image, const QRect& rect, QColor colour)
{
    int n = 0;
    for (int y = std::max(0, rect.top()); y <= std::min(image.height() - 1, rect.bottom()); ++y)
        for (int x = std::max(0, rect.left()); x <= std::min(image.width() - 1, rect.right()); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour.rgb() & 0xFFFFFF))
                ++n;
    return n;
}

// Three columns, rows "a", "b", "c"; the list's own text colour is navy so
// that black (a colour never set) can be told from it.
struct ListFixture {
    Ctrl list;
    ListFixture()
    {
        QPalette pal = list.palette();
        pal.setColor(QPalette::Text, QColor(0, 0, 128));
        list.setPalette(pal);
        list.resize(400, 200);
        list.InsertColumn(0, "Bahn", Ctrl::LVCFMT_LEFT, 100);
        list.InsertColumn(1, "Verein", Ctrl::LVCFMT_LEFT, 150);
        list.InsertColumn(2, "Ergebnis", Ctrl::LVCFMT_CENTER, 100);
        for (const char* t : {"a", "b", "c"}) {
            const int r = list.InsertItem(list.GetItemCount(), t);
            list.SetItemText(r, 1, "WWWWWWWW");
            list.SetItemText(r, 2, "HHHHHHHH");
        }
    }
    // Grabs the viewport without the header, so the image shares its origin with the rectangles
    // that cellRect gets from visualRect.
    QImage shot()
    {
        list.show();
        return list.viewport()->grab().toImage();
    }
    QRect cellRect(int row, int column) { return list.visualRect(list.reportModel()->index(row, column)); }
};

const QColor red(255, 0, 0);
const QColor navy(0, 0, 128);
const QColor black(0, 0, 0);

} // namespace

TEST(CellStyleListCtrl, CellsShowTheirOwnTextColourOnlyWithTheColourFlag)
{
    ListFixture f;
    f.list.SetItemTextColor(0, 1, red, true);
    f.list.SetItemFontStyle(0, 1, Ctrl::StyleTextColor, true);
    f.list.SetItemTextColor(1, 1, red, true); // colour set, flag missing
    f.list.SetItemFontStyle(2, 1, Ctrl::StyleTextColor, true); // flag set, colour never set

    const QImage image = f.shot();
    EXPECT_GT(countColour(image, f.cellRect(0, 1), red), 10);
    EXPECT_EQ(countColour(image, f.cellRect(0, 1), navy), 0);

    EXPECT_EQ(countColour(image, f.cellRect(1, 1), red), 0);
    EXPECT_GT(countColour(image, f.cellRect(1, 1), navy), 10);

    // The flag alone is enough to leave the list's navy; a colour that was never set shows as
    // black.
    EXPECT_GT(countColour(image, f.cellRect(2, 1), black), 10);
    EXPECT_EQ(countColour(image, f.cellRect(2, 1), navy), 0);

    // The other cells keep the list's colours.
    EXPECT_GT(countColour(image, f.cellRect(0, 2), navy), 10);
}

TEST(CellStyleListCtrl, ASelectedRowShowsTheHighlightInEveryCell)
{
    ListFixture f;
    f.list.SetItemTextColor(0, 1, red, true);
    f.list.SetItemFontStyle(0, 1, Ctrl::StyleTextColor | Ctrl::StyleBkColor, true);
    const QColor highlight = f.list.palette().color(QPalette::Active, QPalette::Highlight);

    f.list.show();
    QTest::mouseClick(f.list.viewport(), Qt::LeftButton, {}, f.cellRect(0, 0).center());
    EXPECT_TRUE(f.list.list()->IsSelected(0));
    QImage image = f.shot();
    // Selection outranks the cell's own colours: both flags are set, yet no red may remain. The
    // limit of 100 below suits a filled background, the limit of 10 elsewhere suits glyph strokes.
    EXPECT_EQ(countColour(image, f.cellRect(0, 1), red), 0);
    EXPECT_GT(countColour(image, f.cellRect(0, 1), highlight), 100);
    EXPECT_GT(countColour(image, f.cellRect(0, 2), highlight), 100);

    // Once the selection moves on, the cell shows its own colours again:
    // red text on the background colour that was never set (black).
    QTest::mouseClick(f.list.viewport(), Qt::LeftButton, {}, f.cellRect(1, 2).center());
    EXPECT_FALSE(f.list.list()->IsSelected(0));
    image = f.shot();
    EXPECT_GT(countColour(image, f.cellRect(0, 1), red), 10);
    EXPECT_GT(countColour(image, f.cellRect(0, 1), black), 100);
    EXPECT_GT(countColour(image, f.cellRect(1, 2), highlight), 100);
}

TEST(CellStyleListCtrl, FontBitsMakeTheCellsFont)
{
    ListFixture f;
    QFont listFont(QStringLiteral("DejaVu Sans"));
    listFont.setPixelSize(20);

    f.list.SetItemTextColor(1, 2, red, false);
    f.list.SetItemFontStyle(1, 2, Ctrl::StyleTextColor | Ctrl::StyleBold, false);
    Ctrl::CellLook look = f.list.ResolveCell(1, 2, false, listFont);
    EXPECT_EQ(look.text, red);
    EXPECT_EQ(look.font.weight(), QFont::Bold);
    EXPECT_EQ(look.font.pixelSize(), 20);

    // The new flags replace the old set. StyleBold is not named here, so the font equals the
    // list's again, while the colour stored earlier stays in use.
    f.list.SetItemFontStyle(1, 2, Ctrl::StyleTextColor, false);
    look = f.list.ResolveCell(1, 2, false, listFont);
    EXPECT_EQ(look.font, listFont);
    EXPECT_EQ(look.text, red);

    f.list.SetItemFontStyle(1, 0, Ctrl::StyleItalic | Ctrl::StyleUnderline | Ctrl::StyleStrikeOut, false);
    // With true the cell is resolved as selected: the text colour comes from the highlight
    // palette, but the font bits still apply.
    look = f.list.ResolveCell(1, 0, true, listFont);
    EXPECT_TRUE(look.font.italic());
    EXPECT_TRUE(look.font.underline());
    EXPECT_TRUE(look.font.strikeOut());
    EXPECT_EQ(look.font.weight(), QFont::Normal);
    EXPECT_EQ(look.text, f.list.palette().color(QPalette::Active, QPalette::HighlightedText));
}

TEST(CellStyleListCtrl, RecordsFollowRowsAndColumns)
{
    ListFixture f;
    // A column inserted after the rows takes colours at once.
    EXPECT_EQ(f.list.InsertColumn(7, "Status", Ctrl::LVCFMT_LEFT, 80), 3);
    f.list.SetItemTextColor(2, 3, red, false);
    ASSERT_NE(f.list.GetCellStyle(2, 3), nullptr);
    EXPECT_EQ(f.list.GetCellStyle(2, 3)->textColor, red);

    // Styles ride with their row through a reorder.
    f.list.SetItemFontStyle(0, 1, Ctrl::StyleTextColor, false);
    // Comparing b with a sorts downwards, so a, b, c becomes c, b, a. Row a's record moves from
    // index 0 to 2, and the red set in row 2 turns up in row 0.
    f.list.list()->SortRows([](const plat::ReportRow& a, const plat::ReportRow& b) {
        return b.cells[0].compare(a.cells[0]);
    });
    ASSERT_EQ(f.list.GetItemText(2, 0), "a");
    EXPECT_EQ(f.list.GetCellStyle(2, 1)->flags, Ctrl::StyleTextColor);
    EXPECT_EQ(f.list.GetCellStyle(0, 1)->flags, 0u);
    EXPECT_EQ(f.list.GetCellStyle(0, 3)->textColor, red);

    // A new first column pushes the styles right along with the texts.
    f.list.SetItemFontStyle(1, 0, Ctrl::StyleBold, false);
    EXPECT_EQ(f.list.InsertColumn(0, "Neu"), 0);
    EXPECT_EQ(f.list.GetItemText(1, 1), "b");
    EXPECT_EQ(f.list.GetCellStyle(1, 1)->flags, Ctrl::StyleBold);
    EXPECT_EQ(f.list.GetCellStyle(1, 0)->flags, 0u);
    EXPECT_EQ(f.list.GetCellStyle(2, 2)->flags, Ctrl::StyleTextColor);

    // Deleting rows drops their records; out-of-range cells have none.
    EXPECT_TRUE(f.list.DeleteItem(0));
    EXPECT_EQ(f.list.GetItemText(0, 1), "b");
    EXPECT_EQ(f.list.GetCellStyle(0, 1)->flags, Ctrl::StyleBold);
    // Row 0 exists but column 9 does not; in the next line the row is missing. Both give a null
    // pointer, so callers must test the result.
    EXPECT_EQ(f.list.GetCellStyle(0, 9), nullptr);
    EXPECT_EQ(f.list.GetCellStyle(5, 0), nullptr);
    f.list.SetItemTextColor(5, 0, red, true); // ignored
}

TEST(CellStyleListCtrl, InsertItemKeepsTheCallersItemData)
{
    ListFixture f;
    // A position past the end appends and returns the index used; a negative one is refused with
    // -1.
    EXPECT_EQ(f.list.InsertItem(99, "d", 4711), 3);
    EXPECT_EQ(f.list.InsertItem(-1, "x"), -1);
    EXPECT_EQ(f.list.GetItemData(3), 4711);
    EXPECT_EQ(f.list.GetCellStyle(3, 0)->hasUserData, 1);
    EXPECT_EQ(f.list.GetItemData(0), 0);
    EXPECT_TRUE(f.list.SetItemData(0, 12));
    // The new first column shifts the cell records, yet the row values must still be found.
    EXPECT_EQ(f.list.InsertColumn(0, "Neu"), 0);
    EXPECT_EQ(f.list.GetItemData(0), 12);
    EXPECT_EQ(f.list.GetItemData(3), 4711);
}
