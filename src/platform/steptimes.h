#pragma once
// Where the window's own path spends its time: with VELMORA_TIMES set in the
// environment, each mark prints to stderr the milliseconds since the program
// started and since the last key or mouse button pressed. Unset, a mark
// costs the test of one flag.

#include <string>
#include <vector>

class QApplication;
class QEvent;

namespace plat {

namespace steptimes_detail {
extern bool on;
void print(const char* what, const char* detail);
} // namespace steptimes_detail

inline bool stepTimesOn()
{
    return steptimes_detail::on;
}

inline void markStep(const char* what, const char* detail = nullptr)
{
    if (steptimes_detail::on)
        steptimes_detail::print(what, detail);
}

// A press (a key, a button, any input that finishes held work) as it
// arrives, before anything runs for it: the marks after it count from here.
// The first event of a press starts the count; later events of the same
// press (its time stamp again: the key after its shortcut override, the
// button at the widget after the window) mark nothing.
void markInput(const QEvent* event);

// Marks every press, every widget painted, and every time a window's
// painted pixels were handed to the window system ("flushed", also the
// first paint of a window just shown); only while the marks are on.
void watchWindowTimes(QApplication& app);

// Test seam: while set, the marks go to `log` as "<what> <detail>" instead
// of the error output, and are on.
void setStepTimesLogForTesting(std::vector<std::string>* log);

} // namespace plat
