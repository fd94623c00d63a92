#include "event/startnumber.h"

#include "event/columnsorter.h"

#include <algorithm>

namespace startnumber {

int ValueOf(std::string_view text)
{
    return ReadCellInteger(text);
}

std::string Digits(std::string_view text)
{
    // Read as ValueOf reads: blanks, then a sign, then the digits.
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
    if (negative || end == i)
        return {};
    return std::string(text.substr(i, end - i));
}

int TeamOf(std::string_view text)
{
    const std::string digits = Digits(text);
    // Within an int: at most ten digits, and no more than its largest value.
    if (digits.empty() || digits.size() > 10 || (digits.size() == 10 && digits > "2147483647"))
        return 0;
    return std::stoi(digits);
}

bool Same(std::string_view a, std::string_view b)
{
    const std::string digits = Digits(a);
    return !digits.empty() && digits == Digits(b);
}

bool Names(std::string_view text, int team)
{
    return team > 0 && Digits(text) == std::to_string(team);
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
