#include "platform/inputguard.h"

#include "platform/steptimes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

#include <utility>
#include <vector>

namespace plat {

namespace {

struct Held {
    QPointer<QObject> owner;
    const QObject* key = nullptr;
    std::function<void()> finish;
    PressAim aim;
};

bool isPress(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
}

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

// The widget of `window` under `at` (window coordinates), `at` then in its
// own; none where the window shows no widget.
QWidget* widgetUnder(QWindow* window, QPointF& at)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() != window)
            continue;
        QWidget* child = top->childAt(at.toPoint());
        QWidget* hit = child ? child : top;
        at = hit->mapFrom(top, at);
        return hit;
    }
    return nullptr;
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
    // No filter on every event of the program while nothing is held (nor
    // the rest of a click dropped).
    void UninstallWhenEmpty()
    {
        if (!installed || !held.empty() || dropped || !QCoreApplication::instance())
            return;
        QCoreApplication::instance()->removeEventFilter(this);
        installed = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (held.empty()) {
            if (isPress(event->type()) && dropping(watched, *static_cast<QMouseEvent*>(event)))
                return true;
            return QObject::eventFilter(watched, event);
        }
        if (!isUserInput(event->type()))
            return QObject::eventFilter(watched, event);
        // A press that comes while work is held begins a click of its own.
        dropped = nullptr;
        // What the press meets now, before the work changes it.
        std::vector<std::function<bool()>> checks;
        if (isPress(event->type())) {
            QObject* receiver = watched;
            QPointF at = static_cast<QMouseEvent*>(event)->position();
            // The window system's press reaches the window before the widget
            // under it, and the work is done by then: aim at that widget.
            if (watched->isWindowType())
                receiver = widgetUnder(static_cast<QWindow*>(watched), at);
            for (const Held& h : held)
                if (h.owner && h.aim && receiver)
                    if (std::function<bool()> check = h.aim(receiver, at))
                        checks.push_back(std::move(check));
        }
        // The press counts from its arrival, the held work in its time.
        markInput(event);
        finishHeldWork();
        for (const std::function<bool()>& check : checks) {
            if (!check()) {
                // The filter stays (or comes back) for the rest of the click.
                dropped = watched;
                droppedAt = static_cast<QMouseEvent*>(event)->timestamp();
                Install();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The press dropped last: the rest of its click goes with it.
    QPointer<QObject> dropped;
    quint64 droppedAt = 0;

    bool dropping(QObject* watched, const QMouseEvent& press)
    {
        if (!dropped)
            return false;
        const auto interval = static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        if (dropped == watched && press.timestamp() >= droppedAt && press.timestamp() - droppedAt <= interval)
            return true;
        dropped = nullptr;
        UninstallWhenEmpty();
        return false;
    }
};

Guard& guard()
{
    static Guard* instance = new Guard;
    return *instance;
}

} // namespace

void holdUntilInput(QObject* owner, std::function<void()> finish, PressAim aim)
{
    Guard& g = guard();
    releaseHeldWork(owner);
    g.held.push_back({owner, owner, std::move(finish), std::move(aim)});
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
