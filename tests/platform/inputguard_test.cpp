/*
 * Checks that work held for a window is finished before user input reaches it, that other events
 * leave it held, and that a finish runs at most once. The tests send events straight to a widget
 * and write both the finish and the arriving events into one log, so the order of entries is what
 * is judged. Held work belongs to a QObject and ends by input, by finishHeldWork, by
 * releaseHeldWork or with its owner.
 */
#include "platform/inputguard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Logs every event of the kinds the table sends as it reaches the window.
class Window : public QWidget {
public:
    std::vector<std::string>* log = nullptr;

protected:
    bool event(QEvent* e) override
    {
        // Logged before the base class handles the event, so an entry marks arrival. Without a log
        // nothing is recorded.
        if (log)
            log->push_back("event " + std::to_string(static_cast<int>(e->type())));
        return QWidget::event(e);
    }
};

struct Input {
    const char* name;
    // Makes a fresh event for each send, since handling changes an event's accepted state.
    std::function<std::unique_ptr<QEvent>()> make;
};

std::vector<Input> userInput()
{
    // Static because the drag event keeps only a pointer to the mime data, which must still exist
    // after this function has returned.
    static QMimeData mime;
    const QPointF at(5, 5);
    return {
        {"mouse press",
         [at] {
             return std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton,
                                                  Qt::NoModifier);
         }},
        {"double click",
         [at] {
             return std::make_unique<QMouseEvent>(QEvent::MouseButtonDblClick, at, at, Qt::LeftButton,
                                                  Qt::LeftButton, Qt::NoModifier);
         }},
        {"key", [] { return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier); }},
        {"shortcut",
         [] { return std::make_unique<QKeyEvent>(QEvent::ShortcutOverride, Qt::Key_S, Qt::ControlModifier); }},
        {"wheel",
         [at] {
             return std::make_unique<QWheelEvent>(at, at, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                                                  Qt::NoScrollPhase, false);
         }},
        {"a drag entering",
         [] {
             return std::make_unique<QDragEnterEvent>(QPoint(5, 5), Qt::CopyAction, &mime, Qt::NoButton,
                                                      Qt::NoModifier);
         }},
        {"close", [] { return std::make_unique<QCloseEvent>(); }},
    };
}

TEST(InputGuard, EveryKindOfInputFindsTheWorkHeldDone)
{
    for (const Input& input : userInput()) {
        SCOPED_TRACE(input.name);
        std::vector<std::string> log;
        Window window;
        window.setAcceptDrops(true);
        window.show();
        // Set only after show(), whose own events would otherwise stand in front of "finish" in
        // the log.
        window.log = &log;
        plat::holdUntilInput(&window, [&log] { log.push_back("finish"); });
        std::unique_ptr<QEvent> e = input.make();
        // The expected last entry. A mouse press, type 2 in Qt, must leave "finish" first and
        // "event 2" last.
        const std::string delivered = "event " + std::to_string(static_cast<int>(e->type()));
        QCoreApplication::sendEvent(&window, e.get());
        // (A key is offered as a shortcut first.)
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log.front(), "finish");
        EXPECT_EQ(log.back(), delivered);
        EXPECT_FALSE(plat::isWorkHeld(&window));
    }
}

TEST(InputGuard, WhatIsNoInputLeavesTheWorkHeld)
{
    std::vector<std::string> log;
    Window window;
    window.log = &log;
    int finished = 0;
    plat::holdUntilInput(&window, [&finished] { ++finished; });
    const QPointF at(5, 5);
    QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QPaintEvent paint(QRect(0, 0, 5, 5));
    QEvent timer(QEvent::Timer);
    // The menu asked for by a press, whose command may have left the work.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    // Sent one after the other with the same work held, so a single one taken for input would
    // raise the count to 1.
    for (QEvent* e : std::initializer_list<QEvent*>{&move, &paint, &timer, &menu})
        QCoreApplication::sendEvent(&window, e);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(plat::isWorkHeld(&window));

    // Work that ended by itself is not run again.
    plat::releaseHeldWork(&window);
    // A key does count as input, so a count still at 0 shows that the release dropped the finish
    // without running it.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &key);
    EXPECT_EQ(finished, 0);
}

TEST(InputGuard, AFinishRunsOnceAndTheInputOfItsOwnBoxesComesThrough)
{
    std::vector<std::string> log;
    Window box;
    box.log = &log;
    auto owner = std::make_unique<QObject>();
    int finished = 0;
    // The finish asks the user: its box takes a key while it runs.
    plat::holdUntilInput(owner.get(), [&] {
        // The key is sent while the finish is still running. Were the work still held at that
        // point, the key would start the finish again and the count would pass 1; the box's log
        // shows that the key was not swallowed either.
        ++finished;
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(&box, &key);
    });
    EXPECT_TRUE(plat::finishHeldWork());
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(log.empty());
    EXPECT_FALSE(plat::finishHeldWork());

    // Nothing of an owner that is gone runs.
    plat::holdUntilInput(owner.get(), [&finished] { ++finished; });
    // The owner goes while its work is held. The lambda must be dropped with it, so the count
    // stays at the 1 of the first finish.
    owner.reset();
    EXPECT_FALSE(plat::finishHeldWork());
    EXPECT_EQ(finished, 1);
}

} // namespace
