/*
 * Passes once over the name, counting finished numbers and the digits of the current one.
 */
#include "results/schedulename.h"

#include <cstddef>

bool IsValidScheduleName(std::string_view name)
{
    constexpr std::size_t kMaxDigits = 5;
    int numbers = 0;
    std::size_t digits = 0;
    for (const char c : name) {
        if (c >= '0' && c <= '9') {
            if (++digits > kMaxDigits)
                return false;
        } else if (c == '-' && digits > 0 && numbers < 3) {
            ++numbers;
            digits = 0;
        } else {
            return false;
        }
    }
    // No dash closes the last number, so "8-7-4-" fails with digits 0.
    return numbers == 3 && digits > 0;
}
