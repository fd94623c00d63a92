/*
 * Checks a popup menu with a caption on top that is drawn as a colour gradient or a plain block.
 * The caption is an action of the menu like the commands, but a disabled one with its own widget,
 * so it takes part in the menu's layout without being choosable. One test clicks through an open
 * menu, one paints the caption into an image and reads pixels back, and one compares the measured
 * size with the font's metrics.
 */
#include "controls/captionedpopupmenu.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWidgetAction>
#include <gtest/gtest.h>

namespace {

// Draws on white with an empty text, so a pixel that is still white was not painted and no letter
// can disturb the colours read back.
QImage drawCaption(const QColor& start, const QColor& end, bool gradient)
{
    QImage image(120, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    CCaptionedPopupMenu::DrawCaption(p, image.rect(), QString(), QFont(), 20, start, end, Qt::black, gradient);
    return image;
}

// Allows 3 steps per channel, because a gradient's end pixels need not hit the end colours
// exactly.
bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 && std::abs(a.blue() - b.blue()) <= 3;
}

} // namespace

TEST(CaptionedPopupMenu, CaptionStandsAboveTheCommandsAndCannotBeChosen)
{
    CCaptionedPopupMenu menu;
    QAction* disqualify = menu.addAction(QStringLiteral("Disqualifizieren"));
    disqualify->setData(32801);
    menu.addAction(QStringLiteral("Entschuldigt"))->setData(32803);
    menu.SetGradientEndColor(QColor(0, 255, 255));
    // Added after both commands, yet it must come out as the first action. The byte \xE4 is a
    // Windows-1252 "ä" and has to arrive as that letter.
    menu.AddCaption("Status \xE4ndern");

    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0], menu.CaptionAction());
    EXPECT_FALSE(actions[0]->isEnabled());
    // The caption carries no command number; data that was never set reads as 0.
    EXPECT_EQ(actions[0]->data().toInt(), 0);
    EXPECT_EQ(actions[0]->text(), QString::fromUtf8("Status ändern"));
    EXPECT_EQ(actions[1], disqualify);

    // Clicking the caption chooses nothing and keeps the menu open; the
    // commands still work.
    QSignalSpy triggered(&menu, &QMenu::triggered);
    // popup() returns at once, whereas exec() would block the test before it could click.
    menu.popup(QPoint(100, 100));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QWidget* caption = static_cast<QWidgetAction*>(menu.CaptionAction())->defaultWidget();
    ASSERT_TRUE(caption->isVisible());
    // The caption's top plus its height is the top of the first command, so there is no gap
    // between them.
    EXPECT_EQ(menu.actionGeometry(menu.CaptionAction()).top(), menu.actionGeometry(actions[1]).top() -
                                                                   menu.actionGeometry(menu.CaptionAction()).height());
    QTest::mouseClick(caption, Qt::LeftButton, {}, caption->rect().center());
    EXPECT_EQ(triggered.count(), 0);
    EXPECT_TRUE(menu.isVisible());
    // The command has no widget of its own, so the click goes to the menu at that action's
    // position.
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(disqualify).center());
    ASSERT_EQ(triggered.count(), 1);
    EXPECT_EQ(triggered.at(0).at(0).value<QAction*>(), disqualify);
}

TEST(CaptionedPopupMenu, CaptionIsAGradientOrAPlainBlock)
{
    const QColor start(0, 0, 128), cyan(0, 255, 255);
    QImage image = drawCaption(start, cyan, true);
    EXPECT_TRUE(near(QColor(image.pixel(0, 5)), start));
    // Column 118 is the last one painted in an image 120 wide, so the end colour must be reached
    // there.
    EXPECT_TRUE(near(QColor(image.pixel(118, 5)), cyan));
    EXPECT_EQ(QColor(image.pixel(119, 5)), QColor(Qt::white)); // the last column stays out
    // Halfway across, green has risen from 0 to about 255 * 60 / 119 = 128, well inside the limits
    // of 100 and 160.
    EXPECT_GT(QColor(image.pixel(60, 5)).green(), 100);
    EXPECT_LT(QColor(image.pixel(60, 5)).green(), 160);

    // Same colours, or no gradients to be had: one block of the start colour.
    for (const QImage& plain : {drawCaption(start, start, true), drawCaption(start, cyan, false)})
        for (int x : {0, 60, 119})
            EXPECT_EQ(QColor(plain.pixel(x, 19)), start) << x;
}

TEST(CaptionedPopupMenu, CaptionSizeFollowsTheText)
{
    CCaptionedPopupMenu menu;
    menu.AddCaption("Kontext");
    // Measures with the menu's own caption font, which is bold; metrics of another font would give
    // a different width.
    const QFontMetrics fm(menu.GetCaptionFont());
    const QSize size = menu.MeasureCaption();
    EXPECT_EQ(size.width(), fm.horizontalAdvance(QStringLiteral("Kontext")) + menu.CheckMarkWidth() + 10);
    EXPECT_EQ(size.height(), fm.height() + 2);
    EXPECT_TRUE(menu.GetCaptionFont().bold());
}
