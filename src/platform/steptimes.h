#pragma once
// Where the window's own path spends its time: with VELMORA_TIMES set in the
// environment, each mark prints to stderr the milliseconds since the last
// key or mouse button pressed (markInput), and the app logs its presses and
// repaints. Unset, a mark costs the test of one flag.

namespace plat {

namespace steptimes_detail {
extern const bool on;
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

// A key or button pressed: the marks after it count from here.
void markInput(const char* what, const char* detail = nullptr);

} // namespace plat
