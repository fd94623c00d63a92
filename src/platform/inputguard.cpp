#include "platform/inputguard.h"

#include "platform/steptimes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <utility>
#include <vector>

namespace plat {

namespace {

struct Held {
    QPointer<QObject> owner;
    const QObject* key = nullptr;
    std::function<void()> finish;
};

// The events by which a user starts anything. Releases and moves are left
// out: a press or key comes first. So is the context-menu event, which
// follows the press or key that asked for the menu, and would finish work
// that a command of the menu the press opened has just left.
bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::DragEnter: // before anything can be dropped
    case QEvent::Drop:
    case QEvent::Close:
    case QEvent::Quit:
    case QEvent::FileOpen:
        return true;
    default:
        return false;
    }
}

class Guard : public QObject {
public:
    std::vector<Held> held;
    bool installed = false;

    void Install()
    {
        if (installed || !QCoreApplication::instance())
            return;
        QCoreApplication::instance()->installEventFilter(this);
        installed = true;
    }
    // No filter on every event of the program while nothing is held.
    void UninstallWhenEmpty()
    {
        if (!installed || !held.empty() || !QCoreApplication::instance())
            return;
        QCoreApplication::instance()->removeEventFilter(this);
        installed = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!held.empty() && isUserInput(event->type())) {
            // The press counts from its arrival, the held work in its time.
            markInput(event);
            finishHeldWork();
        }
        return QObject::eventFilter(watched, event);
    }
};

Guard& guard()
{
    static Guard* instance = new Guard;
    return *instance;
}

} // namespace

void holdUntilInput(QObject* owner, std::function<void()> finish)
{
    Guard& g = guard();
    releaseHeldWork(owner);
    g.held.push_back({owner, owner, std::move(finish)});
    g.Install();
}

void releaseHeldWork(QObject* owner)
{
    Guard& g = guard();
    std::erase_if(g.held, [owner](const Held& h) { return h.key == owner; });
    g.UninstallWhenEmpty();
}

bool isWorkHeld(const QObject* owner)
{
    for (const Held& h : guard().held)
        if (h.key == owner)
            return true;
    return false;
}

bool finishHeldWork()
{
    Guard& g = guard();
    bool ran = false;
    while (!g.held.empty()) {
        Held next = std::move(g.held.front());
        g.held.erase(g.held.begin());
        g.UninstallWhenEmpty();
        if (next.owner && next.finish) {
            next.finish();
            ran = true;
        }
    }
    return ran;
}

} // namespace plat
