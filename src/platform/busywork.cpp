/*
 * Keeps the windows painting while a slow job runs on a second thread. The calling UI thread sits
 * in a local event loop, with the wait cursor set and close and quit events filtered out, until
 * the worker posts the loop's quit. Off the UI thread the job runs directly in the caller.
 */
#include "platform/busywork.h"

#include "platform/steptimes.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QThread>

#include <atomic>
#include <thread>

namespace plat {

namespace {

bool onUiThread()
{
    // Null while no application object exists, which counts as not being on the UI thread.
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Refuses to close any window while work runs: the command that waits for
// it still works on what the window shows.
class CloseRefuser : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Close && event->type() != QEvent::Quit)
            return false;
        event->ignore();
        // True ends the delivery here, so the window's own close handling does not run.
        return true;
    }
};

// A counter, not a flag: an event handled inside the loop may start another run. Only the UI
// thread changes it.
int g_running = 0;

} // namespace

WaitCursor::WaitCursor()
{
    if (!onUiThread() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    const QCursor* before = QGuiApplication::overrideCursor();
    if (!before || before->shape() != Qt::WaitCursor)
        markStep("wait cursor");
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_set = true;
}

WaitCursor::~WaitCursor()
{
    if (!m_set)
        return;
    QGuiApplication::restoreOverrideCursor();
    const QCursor* after = QGuiApplication::overrideCursor();
    if (!after || after->shape() != Qt::WaitCursor)
        markStep("wait cursor gone");
}

void runWhilePainting(const std::function<void()>& work)
{
    if (!onUiThread()) {
        work();
        return;
    }
    WaitCursor cursor;
    CloseRefuser refuser;
    QCoreApplication::instance()->installEventFilter(&refuser);
    ++g_running;
    QEventLoop loop;
    std::thread worker([&] {
        work();
        // Queued to the loop: delivered inside its run however early it comes.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The worker must be joined before its std::thread object is destroyed.
    worker.join();
    --g_running;
    QCoreApplication::instance()->removeEventFilter(&refuser);
}

bool workRunning()
{
    return g_running > 0;
}

} // namespace plat
