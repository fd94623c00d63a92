/*
 * Formats a double with std::to_chars, first in a small stack buffer and, if that is too short, in
 * a heap one.
 */
#include "platform/numbertext.h"

#include <array>
#include <charconv>
#include <vector>

namespace plat {

std::string formatFixed(double value, int decimals)
{
    // A negative precision would mean six digits to to_chars, as it does to printf.
    if (decimals < 0)
        decimals = 0;
    std::array<char, 64> small;
    auto [end, ec] = std::to_chars(small.data(), small.data() + small.size(), value, std::chars_format::fixed, decimals);
    if (ec == std::errc())
        return std::string(small.data(), end);
    // A large value: up to 309 digits before the point.
    std::vector<char> large(static_cast<size_t>(decimals) + 400);
    auto result = std::to_chars(large.data(), large.data() + large.size(), value, std::chars_format::fixed, decimals);
    return std::string(large.data(), result.ptr);
}

} // namespace plat
