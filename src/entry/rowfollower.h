#pragma once
// Has an entry window show its row again once a change behind it is over: a
// ranking changes many cells one by one, and the window looks once, after
// the last of them, from the event loop.

#include <QObject>
#include <functional>

class CRowFollower {
public:
    // `follow` runs in the context of `window`, and not once it is gone.
    CRowFollower(QObject* window, std::function<void()> follow)
        : m_window(window)
        , m_follow(std::move(follow))
    {
    }

    // Asked on every change; however often it is asked meanwhile, the
    // follow runs once.
    void Ask()
    {
        if (m_pending)
            return;
        m_pending = true;
        QMetaObject::invokeMethod(
            m_window,
            [this] {
                m_pending = false;
                m_follow();
            },
            Qt::QueuedConnection);
    }

private:
    QObject* m_window;
    std::function<void()> m_follow;
    bool m_pending = false;
};
