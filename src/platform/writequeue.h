#pragma once
// Writes the window need not wait for (a settings file synced to the disk
// can take a tenth of a second on a busy machine): they run one after
// another, in the order posted, on a thread of their own. The destructor
// waits for the last of them.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace plat {

class WriteQueue {
public:
    WriteQueue() = default;
    ~WriteQueue();
    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;

    // `write` must not throw, nor touch widgets.
    void Post(std::function<void()> write);
    // Returns once every write posted before has run.
    void Wait();

private:
    void Work();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_writes;
    bool m_running = false; // a write taken off the queue is running
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace plat
