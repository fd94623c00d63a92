#include "event/startnumber.h"

#include "event/columnsorter.h"

#include <algorithm>

namespace startnumber {

int ValueOf(std::string_view text)
{
    return ReadCellInteger(text);
}

int TeamOf(std::string_view text)
{
    const int value = ValueOf(text);
    return value > 0 ? value : 0;
}

bool Same(std::string_view a, std::string_view b)
{
    const int team = TeamOf(a);
    return team != 0 && team == TeamOf(b);
}

bool Names(std::string_view text, int team)
{
    return team > 0 && TeamOf(text) == team;
}

std::string Plain(std::string_view typed)
{
    if (typed.empty())
        return {};
    // Digits are kept as digits: a number too long for a value stays whole.
    if (std::all_of(typed.begin(), typed.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        const size_t first = std::min(typed.find_first_not_of('0'), typed.size() - 1);
        return std::string(typed.substr(first));
    }
    return std::to_string(ValueOf(typed));
}

} // namespace startnumber
