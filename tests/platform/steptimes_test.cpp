// The window's own times (VELMORA_TIMES): a press counts from its arrival,
// also when work held until the next input runs first, and a window's
// paints are followed by the mark of their flush, its first paint too.
#include "platform/inputguard.h"
#include "platform/steptimes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class StepTimes : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::setStepTimesLogForTesting(&log);
        static bool watching = false;
        if (!watching)
            plat::watchWindowTimes(*qApp);
        watching = true;
    }
    void TearDown() override { plat::setStepTimesLogForTesting(nullptr); }

    std::vector<std::string> log;
};

TEST_F(StepTimes, AHeldPressIsMarkedBeforeTheHeldWorkAndOnceForAllItsEvents)
{
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QObject owner;
    plat::holdUntilInput(&owner, [] { plat::markStep("held work"); });
    log.clear();
    // The shortcut override comes first, then the key at the window, both
    // with the press's own time stamp.
    QKeyEvent shortcut(QEvent::ShortcutOverride, Qt::Key_Return, Qt::NoModifier);
    shortcut.setTimestamp(1000);
    QCoreApplication::sendEvent(&window, &shortcut);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    key.setTimestamp(1000);
    QCoreApplication::sendEvent(window.windowHandle(), &key);
    EXPECT_EQ(log, (std::vector<std::string>{"press Return", "held work"}));

    // The next press counts afresh.
    log.clear();
    QKeyEvent next(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    next.setTimestamp(1040);
    QCoreApplication::sendEvent(window.windowHandle(), &next);
    EXPECT_EQ(log, (std::vector<std::string>{"press Esc"}));
}

TEST_F(StepTimes, AWindowsFirstPaintIsFollowedByItsFlush)
{
    QWidget window;
    window.setObjectName("neu");
    window.resize(120, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return std::count(log.begin(), log.end(), "flushed QWidget") > 0; }));
    const auto firstPaint = std::find(log.begin(), log.end(), "paint QWidget in neu 120x80");
    const auto flushed = std::find(log.begin(), log.end(), "flushed QWidget");
    ASSERT_NE(firstPaint, log.end());
    EXPECT_LT(firstPaint, flushed);

    // A repaint asked for later is flushed after it is painted, and a flush
    // of nothing painted marks nothing.
    log.clear();
    window.update();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !log.empty() && log.back() == "flushed QWidget"; }));
    EXPECT_EQ(log.front(), "paint QWidget in neu 120x80");
    EXPECT_EQ(std::count(log.begin(), log.end(), "flushed QWidget"), 1);
}

} // namespace
