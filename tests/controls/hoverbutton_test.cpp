/*
 * Checks a button that is drawn flat until the mouse is over it, along with its icon copies,
 * clicks, focus and tooltip. Mouse events are built by hand and delivered with sendEvent, which
 * returns after the button has handled them, so hover state and pixels can be read at once. The
 * shared dialog places the button between two edit fields, which the focus test needs.
 */
#include "controls/hoverbutton.h"

#include <QApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void enter(CHoverButton& b)
{
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&b, &e);
}

// A move names no button as its cause but reports the left one as held, which is how a drag looks
// to the button it passes over.
void moveWithLeftButton(CHoverButton& b)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&b, &e);
}

void send(CHoverButton& b, QEvent::Type type)
{
    QEvent e(type);
    QApplication::sendEvent(&b, &e);
}

// The dialog comes first because the children are built with its address; it also deletes them.
// The order of creation gives the tab order: edit, button, after.
struct Dialog {
    QDialog dialog;
    QLineEdit* edit = new QLineEdit(&dialog);
    CHoverButton* button = new CHoverButton(&dialog);
    QLineEdit* after = new QLineEdit(&dialog);
    Dialog()
    {
        edit->setGeometry(10, 10, 100, 24);
        button->setGeometry(120, 10, 80, 24);
        button->setText(QStringLiteral("Datei"));
        after->setGeometry(210, 10, 100, 24);
        button->SetIcon(2149, 0);
        button->SetFlat(true, true);
        // The literal is split because a hex escape would otherwise take in the following f's as
        // digits. The byte 0xD6 is Ö in Latin-1, and the tooltip test expects it converted.
        button->SetTooltipText("\xD6" "ffnen", true);
        dialog.show();
        dialog.activateWindow();
        // An ASSERT macro cannot be used in a constructor, as it returns from the function.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
};

} // namespace

TEST(HoverButton, FlatUntilTheMouseIsOverIt)
{
    Dialog d;
    CHoverButton& b = *d.button;
    const QRgb face = b.palette().color(QPalette::Button).rgb();
    QImage shot = b.grab().toImage();
    EXPECT_EQ(shot.pixel(0, 0), face);

    enter(b);
    EXPECT_TRUE(b.IsHovered());
    shot = b.grab().toImage();
    // Hovered, the button has a raised edge: light at the top left, dark at the bottom right.
    // Flat, the corner pixel is plain button face.
    EXPECT_EQ(shot.pixel(0, 0), b.palette().color(QPalette::Light).rgb());
    EXPECT_EQ(shot.pixel(b.width() - 1, b.height() - 1), b.palette().color(QPalette::Dark).rgb());

    send(b, QEvent::Leave);
    EXPECT_FALSE(b.IsHovered());
    enter(b);
    send(b, QEvent::WindowDeactivate);
    EXPECT_FALSE(b.IsHovered());
    EXPECT_EQ(b.grab().toImage().pixel(0, 0), face);

    // A drag begun elsewhere does not light it up; a button with the normal
    // look does not track the mouse at all.
    moveWithLeftButton(b);
    EXPECT_FALSE(b.IsHovered());
    b.SetFlat(false, true);
    enter(b);
    EXPECT_FALSE(b.IsHovered());
}

TEST(HoverButton, OneIconForEveryStateAndCopiesForTheNormalState)
{
    Dialog d;
    CHoverButton& b = *d.button;
    ASSERT_FALSE(b.CurrentIcon().isNull());
    const QImage normal = b.CurrentIcon();
    enter(b);
    EXPECT_EQ(b.CurrentIcon(), normal);

    // With IconGrey the normal state shows a grey copy and the hovered state the original. The
    // call returns 0 on success; the unknown id below returns 1 and leaves the button without an
    // icon.
    EXPECT_EQ(b.SetIcon(2149, CHoverButton::IconGrey), 0);
    send(b, QEvent::Leave);
    const QImage grey = b.CurrentIcon();
    enter(b);
    EXPECT_EQ(b.CurrentIcon(), normal);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb g = grey.pixel(x, y);
            EXPECT_TRUE(qRed(g) == qGreen(g) && qGreen(g) == qBlue(g));
        }

    EXPECT_EQ(b.SetIcon(4711, 0), 1);
    EXPECT_TRUE(b.CurrentIcon().isNull());

    QImage sample(2, 1, QImage::Format_ARGB32);
    sample.setPixel(0, 0, qRgb(0, 0, 0));
    sample.setPixel(1, 0, qRgb(200, 100, 40));
    EXPECT_EQ(CHoverButton::GreyCopy(sample).pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(CHoverButton::GreyCopy(sample).pixel(1, 0), qRgb(123, 123, 123)); // 59.8 + 58.7 + 4.56
    // Each channel is cut to three quarters: 200, 100, 40 become 150, 75, 30.
    EXPECT_EQ(CHoverButton::DarkerCopy(sample).pixel(1, 0), qRgb(150, 75, 30));
}

TEST(HoverButton, ClicksAndDoubleClicksReachTheParent)
{
    Dialog d;
    QSignalSpy clicked(d.button, &QPushButton::clicked);
    QTest::mouseClick(d.button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    // A double click arrives as press, release, double click, release.
    const QPoint at = d.button->rect().center();
    QTest::mousePress(d.button, Qt::LeftButton, {}, at);
    QTest::mouseRelease(d.button, Qt::LeftButton, {}, at);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, d.button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(d.button, &dbl);
    QTest::mouseRelease(d.button, Qt::LeftButton, {}, at);
    // One click from the single press, one from the first half of the double click and one from
    // its second half, where the double click event counts as a press.
    EXPECT_EQ(clicked.count(), 3);
}

TEST(HoverButton, DisablingEndsTheHoverAndLeavesAnotherControlsFocus)
{
    Dialog d;
    CHoverButton& b = *d.button;
    d.edit->setFocus();
    enter(b);
    b.setEnabled(false);
    EXPECT_FALSE(b.IsHovered());
    EXPECT_EQ(QApplication::focusWidget(), d.edit);

    // A focused button hands the focus on to the next control.
    b.setEnabled(true);
    b.setFocus();
    b.setEnabled(false);
    // The focus goes forward in the tab order, not back to the field that had it before.
    EXPECT_EQ(QApplication::focusWidget(), d.after);

    // Disabled, the caption shows in two shades.
    auto shades = [&b] {
        const QImage shot = b.grab().toImage();
        const QRgb light = b.palette().color(QPalette::Light).rgb();
        const QRgb dark = b.palette().color(QPalette::Dark).rgb();
        std::pair<int, int> n{0, 0};
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 20; x < shot.width(); ++x) {
                n.first += shot.pixel(x, y) == light;
                n.second += shot.pixel(x, y) == dark;
            }
        return n;
    };
    const auto disabled = shades();
    EXPECT_GT(disabled.first, 0);
    EXPECT_GT(disabled.second, 5);
    b.setEnabled(true);
    EXPECT_EQ(shades().first, 0);
}

TEST(HoverButton, Tooltip)
{
    Dialog d;
    CHoverButton& b = *d.button;
    EXPECT_EQ(b.toolTip(), QString::fromUtf8("Öffnen"));
    EXPECT_TRUE(b.IsTooltipActive());
    // The cast picks the overload for C strings. A null text changes nothing, so the false passed
    // with it has no effect and the tooltip stays active.
    b.SetTooltipText(static_cast<const char*>(nullptr), false);
    EXPECT_EQ(b.toolTip(), QString::fromUtf8("Öffnen"));
    EXPECT_TRUE(b.IsTooltipActive());
    // A long text is wrapped in markup with a fixed width of 400. The text is stored even though
    // the tooltip is switched off.
    b.SetTooltipText(std::string(200, 'x'), false);
    EXPECT_TRUE(b.toolTip().contains(QStringLiteral("width=\"400\"")));
    EXPECT_FALSE(b.IsTooltipActive());
}
