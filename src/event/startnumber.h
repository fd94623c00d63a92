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
// The team `text` names: its value when above 0, else 0 (none).
int TeamOf(std::string_view text);
// Whether two start numbers name one team.
bool Same(std::string_view a, std::string_view b);
// Whether `text` names team `team` (above 0).
bool Names(std::string_view text, int team);
// How a typed start number is stored: its digits without leading zeros
// ("012" gives "12", "000" gives "0"); a text that is not all digits as its
// value, an empty one stays empty.
std::string Plain(std::string_view typed);

} // namespace startnumber
