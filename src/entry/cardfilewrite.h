#pragma once
// A heat file written with a card, made durable while the dialog goes on:
// the file is written aside at once (what fails there fails at once), and
// a thread of its own flushes it, renames it over the old file and syncs
// the folder. Until then the old file stays on disk whole, so the heat file
// is always the old or the new one, never a part of either.

#include "platform/filewriter.h"
#include "platform/writequeue.h"

#include <functional>
#include <future>
#include <string>

class CardFileWrite {
public:
    CardFileWrite() = default;
    ~CardFileWrite();
    CardFileWrite(const CardFileWrite&) = delete;
    CardFileWrite& operator=(const CardFileWrite&) = delete;

    // Writes `bytes` beside `path` and starts making them durable; `done`
    // is called on the writing thread once that ended, either way. A write
    // still on its way is finished first. A failure to write aside is
    // returned (nothing is then on its way).
    plat::WriteResult Start(const std::string& path, const std::string& bytes, std::function<void()> done = {});
    bool Pending() const { return m_outcome.valid(); }
    const std::string& Path() const { return m_path; }
    // Waits until the write on its way ended: its outcome (ok when none was
    // on its way).
    plat::WriteResult Finish();

    // Test seam: while held, a write started stays on its way (written
    // aside, the old file in place) until released.
    static void HoldWritesForTesting(bool hold);

private:
    std::string m_path;
    std::future<plat::WriteResult> m_outcome;
    // The thread the writes run on, one after another.
    plat::WriteQueue m_thread;
};
