#pragma once
// Work a command must finish before it goes on (a whole file read and
// deciphered, a large file written) runs on a thread of its own while the
// UI thread keeps painting the windows, the wait cursor over them. The
// user's input meanwhile waits and is delivered after the work; no window
// closes under it.

#include <functional>

namespace plat {

// The wait cursor over every window of the program while the guard lives.
// Without an application of windows (or off the UI thread) it does nothing.
// The step times mark when it shows ("wait cursor") and goes ("wait cursor
// gone"), outermost guard only.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_set = false;
};

// Runs `work` on a thread of its own and returns when it is done. Meanwhile
// the UI thread handles every event but the user's input, which is held for
// after, and a window's close, which is refused; the wait cursor shows.
// `work` must not touch widgets nor show anything. Off the UI thread, or
// without an application, it runs here and now.
void runWhilePainting(const std::function<void()>& work);

// Whether a runWhilePainting waits for its work (work that would compete
// with it, such as reading ahead, waits in turn).
bool workRunning();

} // namespace plat
