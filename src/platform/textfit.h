#pragma once
// How a printed text fits its field: the one rule every printout and PDF
// document follows, whatever it draws with. A text that does not fit is
// wrapped over the lines its field has, then set smaller, down to 6 pt,
// before anything is cut; a value (a number, date, amount, score, place, a
// remark or an address line) is never cut but set smaller until it is
// whole; a name that still does not fit at 6 pt is cut with a visible "…"
// (0x85), and a cut never drops a digit: the number that tells two teams
// of one club apart stays.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The ellipsis in Windows-1252.
inline constexpr char kEllipsis = '\x85';

enum class FitKind {
    Name,  // cut with "…" when 6 pt cannot hold it
    Value, // never cut
};

struct TextField {
    double width = 0;     // of a line, in the measure's unit
    double size = 10;     // the size chosen, in points
    double minSize = 6;   // a name is cut, not set smaller than this
    double step = 0.5;    // how much smaller each try is
    FitKind kind = FitKind::Name;
    // Kept whole after the text, on its last line (a start number such as
    // " (5)", a pass number): a cut falls before it.
    std::string end;
    // The lines the field holds at a size; none given: one line. A field
    // with more lines takes the text wrapped at blanks; typed line breaks
    // are blanks.
    std::function<int(double size)> lines;
};

struct FittedText {
    double size = 0;                // the size to set it at
    std::vector<std::string> lines; // at least one
    bool cut = false;               // the last line ends in "…" (before `end`)
};

// The width of a text at a size, in the field's unit.
using TextMeasure = std::function<double(double size, std::string_view text)>;

FittedText FitText(std::string_view text, const TextField& field, const TextMeasure& measure);

} // namespace plat
