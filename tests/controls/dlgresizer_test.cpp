/*
 * Checks how controls are moved and stretched when their dialog changes size. The layout tests
 * call the static rules, Reposition and ResolveAuto, with plain rectangles. The others run a
 * resizer on a real dialog: anchors are registered by control id, Setup takes the dialog with its
 * starting layout, and Relayout places the controls after a change of size. The remaining tests
 * cover the size grip, the limit on rules and the painting of the background around the controls.
 */
#include "controls/dlgresizer.h"

#include "controls/controlid.h"

#include <QDialog>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using R = CDlgResizer;

// Repositions control after a 300 x 200 client area grew by dw and dh. With h or v false that
// direction counts as unchanged, although the client rectangle passed in has still grown.
QRectF grow(const QRectF& control, unsigned flags, double dw, double dh, bool h = true, bool v = true)
{
    R::Change c;
    c.horizontal = h && dw != 0;
    c.vertical = v && dh != 0;
    c.dw = dw;
    c.dh = dh;
    return R::Reposition(control, flags, QRectF(0, 0, 300 + dw, 200 + dh), c);
}

QWidget* child(QDialog& dialog, int id, const QRect& rect)
{
    auto* w = new QPushButton(&dialog);
    w->setGeometry(rect);
    SetDlgCtrlID(w, id);
    return w;
}

} // namespace

TEST(DlgResizerLayout, AnchorsAndDocking)
{
    const QRectF c(100, 50, 40, 20); // in a 300 x 200 client area
    struct Case {
        const char* what;
        unsigned flags;
        QRectF expected;
    };
    // The client becomes 320 x 210. As the labels show, 0x10 and 0x20 tie to top and bottom, 0x40
    // and 0x80 to left and right; both of a pair stretch, neither moves by half the change. Thus
    // 0xE0 adds 20 to the width and 10 to y. The rules 0x200 and 0x400 leave x at 100 even without
    // a horizontal anchor, while 0x800 alone still moves y by half, from 50 to 55.
    const Case cases[] = {
        {"stretch both ways", 0xF0, QRectF(100, 50, 60, 30)},
        {"left and bottom", 0x60, QRectF(100, 60, 40, 20)},
        {"move with the bottom, stretch with the right", 0xE0, QRectF(100, 60, 60, 20)},
        {"top and left stay", 0x50, c},
        {"no flags: half the change", 0x00, QRectF(110, 55, 40, 20)},
        {"right only", 0x90, QRectF(120, 50, 40, 20)},
        {"fill", 0x0F, QRectF(0, 0, 320, 210)},
        {"dock top keeps the height", 0x01 | 0x10, QRectF(0, 0, 320, 20)},
        {"dock bottom", 0x02, QRectF(0, 190, 320, 20)},
        {"dock left keeps the width", 0x04, QRectF(0, 0, 40, 210)},
        {"dock right", 0x08, QRectF(280, 0, 40, 210)},
        {"left edge, keeping the width", 0x800, QRectF(0, 55, 40, 20)},
        {"left edge, moving with the bottom", 0x800 | 0x20, QRectF(0, 60, 40, 20)},
        {"right edge to the client's", 0x1000 | 0x10, QRectF(100, 50, 220, 20)},
        {"top to the client's top", 0x200, QRectF(100, 0, 40, 70)},
        {"bottom to the client's bottom", 0x400, QRectF(100, 50, 40, 160)},
    };
    for (const auto& k : cases)
        EXPECT_EQ(grow(c, k.flags, 20, 10), k.expected) << k.what;

    // Docked controls stay exactly on their edges, whatever the vertical
    // anchors say.
    EXPECT_EQ(grow(c, 0x0F, 20, 10), QRectF(0, 0, 320, 210));
    EXPECT_EQ(grow(c, 0x01, 20, 10), QRectF(0, 0, 320, 20));
    EXPECT_EQ(grow(c, 0x02 | 0x10, 20, 10), QRectF(0, 190, 320, 20));
    // Unmoved directions leave the control alone.
    EXPECT_EQ(grow(c, 0x00, 20, 10, false, true), QRectF(100, 55, 40, 20));
}

TEST(DlgResizerLayout, AutomaticAnchorsByPosition)
{
    // A control that starts before the middle is tied to the left or top, and one that ends at or
    // after it to the right or bottom; both together stretch. A width of 139 from x = 10 ends at
    // 149 and stays left, 140 ends at 150 and adds the right anchor.
    const QSizeF client(300, 200); // middle at (150, 100)
    EXPECT_EQ(R::ResolveAuto(QRectF(10, 10, 50, 20), client), 0x50u);
    EXPECT_EQ(R::ResolveAuto(QRectF(200, 150, 50, 20), client), 0xA0u);
    EXPECT_EQ(R::ResolveAuto(QRectF(10, 10, 280, 180), client), 0xF0u);
    EXPECT_EQ(R::ResolveAuto(QRectF(10, 10, 139, 89), client), 0x50u); // ends just before the middle
    EXPECT_EQ(R::ResolveAuto(QRectF(10, 10, 140, 89), client), 0xD0u);
    EXPECT_EQ(R::ResolveAuto(QRectF(150, 100, 10, 10), client), 0xA0u);
}

TEST(DlgResizer, ControlsFollowTheDialog)
{
    QDialog dialog;
    dialog.resize(300, 200);
    QWidget* list = child(dialog, 1001, QRect(10, 10, 280, 150));
    QWidget* button = child(dialog, 1002, QRect(10, 170, 80, 20));
    QWidget* centred = child(dialog, 1003, QRect(110, 170, 80, 20));
    QWidget* automatic = child(dialog, 1004, QRect(220, 170, 70, 20));
    QWidget* other = child(dialog, 0, QRect(5, 5, 3, 3));

    R resizer;
    EXPECT_TRUE(resizer.SetAnchor(1001, 0xF0));
    EXPECT_TRUE(resizer.SetAnchor(1002, 0x60));
    EXPECT_TRUE(resizer.SetAnchor(1003, 0x00));
    EXPECT_TRUE(resizer.SetAnchor(1004, 0x100));
    EXPECT_TRUE(resizer.SetAnchor(4711, 0xF0)); // no such control: ignored
    // Id 0 sets the default rule, which keeps the control without an id of its own in place at the
    // top left.
    EXPECT_TRUE(resizer.SetAnchor(0, 0x50));
    resizer.Setup(&dialog, R::SetupSizeGrip);
    ASSERT_NE(resizer.SizeGrip(), nullptr);
    EXPECT_GE(resizer.FindChild(other), 0);
    EXPECT_GE(resizer.FindChild(resizer.SizeGrip()), 0);
    EXPECT_EQ(resizer.FindChild(&dialog), -1);

    // The dialog grows by 100 x 60. The centred control moves by half of that, from (110, 170) to
    // (160, 200). The automatic one starts beyond the middle both ways, so it moves by the full
    // amount.
    dialog.resize(400, 260);
    resizer.Relayout();
    EXPECT_EQ(list->geometry(), QRect(10, 10, 380, 210));
    EXPECT_EQ(button->geometry(), QRect(10, 230, 80, 20));
    EXPECT_EQ(centred->geometry(), QRect(160, 200, 80, 20));
    EXPECT_EQ(automatic->geometry(), QRect(320, 230, 70, 20));
    EXPECT_EQ(other->geometry(), QRect(5, 5, 3, 3));
    const QRect grip = resizer.SizeGrip()->geometry();
    EXPECT_EQ(grip.right(), 399);
    EXPECT_EQ(grip.bottom(), 259);

    // Single pixels add up: two steps of one move a centred control by one.
    dialog.resize(401, 260);
    // Half of 101 is 50.5, so the exact position is 160.5 and shows as 160; at 402 it is 161. The
    // fraction must not be lost between layouts, or the way back below would not end at the
    // starting geometry.
    resizer.Relayout();
    EXPECT_EQ(centred->x(), 160);
    dialog.resize(402, 260);
    resizer.Relayout();
    EXPECT_EQ(centred->x(), 161);
    for (int w : {401, 400, 301, 300}) {
        dialog.resize(w, w == 300 || w == 301 ? 200 : 260);
        resizer.Relayout();
    }
    EXPECT_EQ(centred->geometry(), QRect(110, 170, 80, 20));
    EXPECT_EQ(list->geometry(), QRect(10, 10, 280, 150));
}

TEST(DlgResizer, MaximisingHidesTheSizeGrip)
{
    QDialog dialog;
    dialog.resize(300, 200);
    R resizer;
    resizer.Setup(&dialog, R::SetupSizeGrip);
    // isVisible() is true only if the parent is visible too, so the dialog must be shown before
    // the grip is tested.
    dialog.show();
    ASSERT_TRUE(resizer.SizeGrip()->isVisible());
    dialog.setWindowState(Qt::WindowMaximized);
    resizer.Relayout(QRect(0, 0, 800, 600));
    EXPECT_FALSE(resizer.SizeGrip()->isVisible());
    dialog.setWindowState(Qt::WindowNoState);
    resizer.Relayout(QRect(0, 0, 300, 200));
    EXPECT_TRUE(resizer.SizeGrip()->isVisible());
}

TEST(DlgResizer, RulesAreLimited)
{
    R resizer;
    for (int i = 1; i <= R::kMaxEntries; ++i)
        ASSERT_TRUE(resizer.SetAnchor(i, 0xF0)) << i;
    // The id must be one the loop has not used, as the call has to ask for a new entry.
    EXPECT_FALSE(resizer.SetAnchor(257, 0xF0));
    EXPECT_TRUE(resizer.SetAnchor(0, 0xF0)); // the default rule is not an entry
    EXPECT_EQ(resizer.GetEntryCount(), R::kMaxEntries);
}

TEST(DlgResizer, EraseBackgroundLeavesOutTheControls)
{
    QDialog dialog;
    dialog.resize(100, 60);
    child(dialog, 1, QRect(10, 10, 20, 20));
    child(dialog, 2, QRect(50, 10, 20, 20));
    R resizer;
    resizer.SetAnchor(2, 0x50 | R::PaintOver);
    resizer.SetBackgroundColor(QColor(0, 0, 255));
    EXPECT_FALSE(resizer.EraseBackground(nullptr));
    resizer.Setup(&dialog, 0);
    dialog.show();

    QImage image(100, 60, QImage::Format_RGB32);
    // White marks what was left out: the first control's area stays white, while the PaintOver
    // control's area is filled like the background.
    image.fill(Qt::white);
    QPainter p(&image);
    EXPECT_TRUE(resizer.EraseBackground(&p));
    p.end();
    EXPECT_EQ(QColor(image.pixel(5, 5)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(image.pixel(20, 20)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(60, 20)), QColor(0, 0, 255));
}
