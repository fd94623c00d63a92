/*
 * Runs posted functions one at a time on a worker thread that the first Post starts. m_mutex
 * guards the queue and both flags; the worker and Wait sleep on the same condition variable, each
 * with its own predicate.
 */
#include "platform/writequeue.h"

namespace plat {

WriteQueue::~WriteQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void WriteQueue::Post(std::function<void()> write)
{
    {
        std::lock_guard lock(m_mutex);
        m_writes.push_back(std::move(write));
        // The thread starts with the first write: most runs post none.
        if (!m_thread.joinable())
            m_thread = std::thread([this] { Work(); });
    }
    m_changed.notify_all();
}

void WriteQueue::Wait()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_writes.empty() && !m_running; });
}

void WriteQueue::Work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_writes.empty() || m_stopping; });
        // Stopping, the writes still queued run first.
        if (m_writes.empty())
            return;
        std::function<void()> write = std::move(m_writes.front());
        m_writes.pop_front();
        // Set before the lock is released, so that Wait does not return on an empty queue while
        // its last write still runs.
        m_running = true;
        lock.unlock();
        write();
        lock.lock();
        m_running = false;
        m_changed.notify_all();
    }
}

} // namespace plat
