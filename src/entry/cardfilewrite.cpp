/*
 * Splits a file write in two: Start opens and writes on the caller's thread, then posts the commit
 * to m_thread, whose result comes back through a promise that Finish waits on. At most one write
 * is on its way, since Start calls Finish before it opens the next file; the destructor waits in
 * the same way.
 */
#include "entry/cardfilewrite.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

std::mutex g_holdMutex;
std::condition_variable g_released;
bool g_held = false;

void waitWhileHeld()
{
    std::unique_lock lock(g_holdMutex);
    g_released.wait(lock, [] { return !g_held; });
}

} // namespace

void CardFileWrite::HoldWritesForTesting(bool hold)
{
    {
        std::lock_guard lock(g_holdMutex);
        g_held = hold;
    }
    g_released.notify_all();
}

CardFileWrite::~CardFileWrite()
{
    Finish();
}

plat::WriteResult CardFileWrite::Start(const std::string& path, const std::string& bytes, std::function<void()> done)
{
    if (const plat::WriteResult previous = Finish(); !previous)
        return previous;
    auto writer = std::make_shared<plat::AtomicFileWriter>();
    if (plat::WriteResult opened = writer->open(path); !opened)
        return opened;
    if (plat::WriteResult written = writer->write(bytes); !written)
        return written;
    writer->startFlush();
    m_path = path;
    auto outcome = std::make_shared<std::promise<plat::WriteResult>>();
    m_outcome = outcome->get_future();
    m_thread.Post([writer, outcome, done = std::move(done)] {
        waitWhileHeld();
        // Set before done runs, so a Finish that follows from done need not wait.
        outcome->set_value(writer->commit());
        if (done)
            done();
    });
    plat::WriteResult started;
    started.ok = true;
    return started;
}

plat::WriteResult CardFileWrite::Finish()
{
    if (!m_outcome.valid()) {
        plat::WriteResult none;
        none.ok = true;
        return none;
    }
    // get() empties the future, so Pending turns false and a second Finish reports ok.
    return m_outcome.get();
}
