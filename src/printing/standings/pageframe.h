#pragma once
// The frame every standings and list printout shares: the association's or
// the club's header and footer picture, the rule and credit line under the
// header, the event title and the officials with the time of printing. The
// pictures are the job's (PrintContext): the association's where its flag
// is set, else the club's where its flag is.

#include "eventfile/teamplayerfile.h"

#include <string>

class CGleitorViewData;
class CPrintLayout;
class PrintContext;

namespace standings {

// The portrait header picture with the rule and the credit line under it;
// returns the row below them, 0.0 without a picture.
double PrintHeaderPicture(const PrintContext& context, CPrintLayout& page);
// The program's name and version in 8 pt from `row`, and a blank line;
// returns the row below them.
double PrintCreditLine(CPrintLayout& page, double row);
// The landscape header picture in a box of 4.0 x 1.0 inches; returns the
// picture's own height in inches, 0.0 without a picture.
double PrintHeaderPictureLandscape(const PrintContext& context, CPrintLayout& page);
void PrintFooterPicture(const PrintContext& context, CPrintLayout& page);
void PrintFooterPictureLandscape(const PrintContext& context, CPrintLayout& page);
// Where the footer picture begins (inches), portrait or landscape: what
// runs down the page ends above it; the page's bottom when there is none.
double FooterPictureTop(const PrintContext& context, const CPrintLayout& page, bool landscape = false);
// The event's club, kind, lanes and place with date, centred in
// `pointSize`; returns the row below them.
double PrintEventTitleBlock(const CGleitorViewData& event, CPrintLayout& page, double row, int pointSize);
// The three officials (one below the other with the time, or side by
// side) in `pointSize` (0 keeps the page's size), labelled in the job's
// language.
double PrintOfficialsBlock(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page,
                           double row, int pointSize);
// Three texts on one row from column `left` to the right margin: the first
// at the left, the second centred, the third at the right, each in its third
// of the width and cut at its edges, so that long names keep apart. Returns
// the row below them.
double PrintSideBySide(CPrintLayout& page, double row, double left, int pointSize, const std::string& first,
                       const std::string& second, const std::string& third);
// A team's players below `row`: a blank line `lead` inches further down, the
// players' label from 0.7 to `nameColumn`, and from there to 7.0 either all
// names on one line with their pass numbers in brackets (wrapping within its
// box, which takes the lines below that it needs) or one line a player, each
// next one a blank line `gap` inches further down than the line before.
// Returns the row of the last line; `row` when no player has a name.
double PrintPlayers(CPrintLayout& page, double row, double lead, double nameColumn, int pointSize, double gap,
                    bool sideBySide, const TeamPlayerFile::Players& players, const std::string& playersLabel,
                    const std::string& passLabel);
// "<label>:  9:05:07" at the moment of drawing (the event's clock).
std::string PrintTimeLine(const CGleitorViewData& event, const std::string& label);

} // namespace standings
