#pragma once
// "Sonstiges\Landesverband_Sponsoren_neu.ini": the association's and the
// club's header and footer pictures, the association's picture for the PDF
// start cards, a show flag for each, and the top margin of the printed lists.
// One enciphered section ("Landesverband") of eleven keys, taken by position:
//   0 path, 1 flag   the association's header picture
//   2 path, 3 flag   the association's footer picture
//   4 path, 5 flag   the club's header picture
//   6 path, 7 flag   the club's footer picture
//   8 path, 9 flag   the association's PDF picture
//   10               the top margin as typed (a number of inches)
// One reader serves the pictures dialog, the view's refresh before printing
// and the certificate settings; the dialog alone writes the file.

#include "settings/cipheredsettings.h"

#include <array>
#include <optional>
#include <string>

class CGleitorViewData;

namespace picturesettings {

inline constexpr const char* kFileName = "Sonstiges\\Landesverband_Sponsoren_neu.ini";
inline constexpr size_t kKeyCount = 11;
inline constexpr size_t kPictureCount = 5;

// The eleven values in plain text.
struct Values {
    std::array<std::string, kPictureCount> paths;
    std::array<std::string, kPictureCount> flags;
    std::string topMargin;
};

struct Reading {
    // The file could be read. Only then do its flags count: each set when
    // its text is 1, all cleared when the values were not read.
    bool opened = false;
    // The first named section held exactly eleven keys.
    std::optional<Values> values;

    bool FlagSet(size_t picture) const;
};

Reading Read();

// The view's picture settings from a reading: the paths and the margin (as
// the printouts take it) when the values were read, the flags whenever the
// file was opened; a file that was not opened changes nothing.
void ApplyToView(const Reading& reading, CGleitorViewData& view);

// The margin's number value, as the view keeps it: a point or a comma
// before the decimals.
float TopMarginValue(const std::string& text);

// The largest top margin, in tenths of an inch, that leaves room for a
// printout on the page with the pictures these values show: below the
// header picture 3.5 inches for the credit line, the event's title, the
// headings and a first row, above the footer picture (its bottom edge at
// 11.40 inches) or the foot of the paper (taken as 11.0 inches, which A4
// and Letter both reach).
// 0 when the pictures alone leave no room.
double LargestTopMargin(const Values& values);

// The margin the printouts take (inches): the stored one brought within 0
// and the largest that leaves room below the pictures these values show,
// so that an old file's margin moves nothing over the header picture nor
// below the paper. `cut` tells whether it had to be.
double TopMarginOnPaper(const Values& values, bool& cut);

// Empties the file and writes the one section anew.
settings::WriteOutcome Write(const Values& values, plat::WriteFailure* failure = nullptr);

} // namespace picturesettings
