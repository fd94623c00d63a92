#include "platform/parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sched.h>
#include <thread>
#include <vector>

namespace plat {

namespace {

// The threads are made on first use and live as long as the process: a call
// only wakes them.
class Pool {
public:
    explicit Pool(std::size_t threads)
    {
        for (std::size_t i = 0; i < threads; ++i)
            std::thread([this] { Work(); }).detach();
        m_threads = threads;
    }

    std::size_t Threads() const { return m_threads; }

    // False when another call holds the pool.
    bool Run(std::size_t count, const std::function<void(std::size_t)>& task, std::size_t helpers)
    {
        std::unique_lock busy(m_busy, std::try_to_lock);
        if (!busy.owns_lock())
            return false;
        {
            std::lock_guard lock(m_mutex);
            m_task = &task;
            m_count = count;
            m_next.store(0);
            m_wanted = std::min(helpers, m_threads);
            m_joined = 0;
            m_left = 0;
            ++m_generation;
        }
        m_wake.notify_all();
        Take();
        // Every helper that joined must have left before the task goes away.
        std::unique_lock lock(m_mutex);
        m_wanted = 0;
        m_done.wait(lock, [this] { return m_left == m_joined; });
        m_task = nullptr;
        return true;
    }

private:
    void Take()
    {
        for (std::size_t i = m_next.fetch_add(1); i < m_count; i = m_next.fetch_add(1))
            (*m_task)(i);
    }

    void Work()
    {
        std::size_t seen = 0;
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_generation != seen && m_joined < m_wanted; });
            seen = m_generation;
            ++m_joined;
            lock.unlock();
            Take();
            lock.lock();
            ++m_left;
            m_done.notify_all();
        }
    }

    std::mutex m_busy;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    const std::function<void(std::size_t)>* m_task = nullptr;
    std::size_t m_count = 0;
    std::atomic<std::size_t> m_next{0};
    std::size_t m_wanted = 0;
    std::size_t m_joined = 0;
    std::size_t m_left = 0;
    std::size_t m_generation = 0;
    std::size_t m_threads = 0;
};

std::atomic<std::size_t> g_testWidth{0};

// The cores the process may run on (fewer than the machine's when it is
// bound to some), counted once: asking the system costs a file read.
std::size_t cores()
{
    static const std::size_t n = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        const int allowed = ::sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 0;
        const unsigned n = allowed > 0 ? static_cast<unsigned>(allowed) : std::thread::hardware_concurrency();
        return std::clamp<std::size_t>(n, 1, 32);
    }();
    return n;
}

Pool& pool()
{
    // Never destroyed: its threads may still wait when the program ends.
    static Pool* const p = new Pool(cores() - 1);
    return *p;
}

} // namespace

std::size_t parallelWidth()
{
    const std::size_t width = g_testWidth.load();
    return width ? std::min(width, cores()) : cores();
}

void setParallelWidthForTesting(std::size_t width)
{
    g_testWidth.store(width);
}

void parallelFor(std::size_t count, const std::function<void(std::size_t)>& task)
{
    const std::size_t width = parallelWidth();
    if (count > 1 && width > 1 && pool().Run(count, task, std::min(width, count) - 1))
        return;
    for (std::size_t i = 0; i < count; ++i)
        task(i);
}

} // namespace plat
