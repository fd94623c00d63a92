#include "event/startnumber.h"

#include "event/columnsorter.h"

#include <algorithm>

namespace startnumber {

int ValueOf(std::string_view text)
{
    return ReadCellInteger(text);
}

namespace {

// The digits of the team a start number names, within `text`: read as
// ValueOf reads (blanks, then a sign, then the digits), leading zeros
// passed over; empty for none. Nothing is copied: teams are looked up for
// every game of every heat.
std::string_view teamDigits(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'
                               || text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    while (i < text.size() && text[i] == '0')
        ++i;
    size_t end = i;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    if (negative)
        return {};
    return text.substr(i, end - i);
}

} // namespace

std::string Digits(std::string_view text)
{
    return std::string(teamDigits(text));
}

int TeamOf(std::string_view text)
{
    const std::string_view digits = teamDigits(text);
    // Within an int: at most ten digits, and no more than its largest value.
    if (digits.size() > 10)
        return 0;
    long long value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    return value <= 2147483647LL ? static_cast<int>(value) : 0;
}

bool Same(std::string_view a, std::string_view b)
{
    const std::string_view digits = teamDigits(a);
    return !digits.empty() && digits == teamDigits(b);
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
