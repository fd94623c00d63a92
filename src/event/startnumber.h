#pragma once
// A team is found by the value of its start number, as the heat files and
// the pairings hold it: the value of the text's leading digits, so "05" and
// "5" are one team. 0 stands for no team there (the free side of a lane), so
// a start number without digits, or of 0, names no team and finds none.

#include <string>
#include <string_view>

namespace startnumber {

// The value of the leading digits (blanks and a sign skipped); 0 for none.
int ValueOf(std::string_view text);
// The team a start number names, as its digits without leading zeros
// ("05" gives "5"); empty for none (no digits, 0, or below 0). Numbers too
// long for an integer keep every digit, so no two of them fall together.
std::string Digits(std::string_view text);
// The team `text` names as a value: above 0, else 0 (none). A number too
// long for an integer gives 0 too: the pairings number teams from 1 to the
// row count, so no heat file gives it a game.
int TeamOf(std::string_view text);
// Whether two start numbers name one team: equal digits, not a capped value.
bool Same(std::string_view a, std::string_view b);
// Whether `text` names team `team` (above 0).
bool Names(std::string_view text, int team);
// How a typed start number is stored: its digits without leading zeros
// ("012" gives "12", "000" gives "0"); a text that is not all digits as its
// value, an empty one stays empty.
std::string Plain(std::string_view typed);

} // namespace startnumber
