/*
 * Draws the frame parts of a printout onto a CPrintLayout, with rows and columns in inches.
 * Nothing is kept between calls: the blocks that are given a row return the one to go on from, so
 * a caller chains them down the page. The header and footer functions all take their picture from
 * chosenPicture, and wherever a picture's size counts it comes from pictureSize. FooterPictureTop
 * only measures, so a caller can learn where its rows must end without drawing the footer.
 * PrintOfficialsBlock rests on PrintSideBySide or on PrintTimeLine, depending on the event's
 * layout flag.
 */
#include "printing/standings/pageframe.h"

#include "controls/bmpfile.h"
#include "event/viewdata.h"
#include "printing/printcontext.h"
#include "printing/printlayout.h"

#include <QTime>
#include <algorithm>
#include <cstdio>

#ifndef VELMORA_VERSION
#define VELMORA_VERSION "0.1"
#endif

namespace {

// The two literals are joined by the compiler, so VELMORA_VERSION must be a quoted string when the
// build defines it.
constexpr const char* kCreditLine = "Velmora " VELMORA_VERSION;
constexpr const char* kFooterSection = "Mannschaft_Durchgang_Footer";

// The picture the show flags choose: the association's before the club's.
// The flags alone decide: a chosen picture that cannot be read is not
// replaced by the other one.
const std::string* chosenPicture(const PrintContext& context, int association, int club)
{
    if (context.showPicture[static_cast<size_t>(association)])
        return &context.pictures[static_cast<size_t>(association)];
    if (context.showPicture[static_cast<size_t>(club)])
        return &context.pictures[static_cast<size_t>(club)];
    // Null means that neither flag is set; every caller tests for it. Otherwise the pointer leads
    // into the context and is good only as long as that lives.
    return nullptr;
}

// A picture's size in pixels, 100 to the inch on paper; 0 x 0 when the file
// cannot be read. Read as the page draws it, so a picture cut short keeps its
// size.
QSize pictureSize(const std::string& path)
{
    const QImage image = LoadBmpFile(path, BmpReadRules::Printing());
    return image.isNull() ? QSize(0, 0) : image.size();
}

// These serve as indices into both showPicture and pictures, so the two arrays must keep the same
// order.
constexpr int kAssocHeader = CGleitorViewData::AssocHeader;
constexpr int kAssocFooter = CGleitorViewData::AssocFooter;
constexpr int kClubHeader = CGleitorViewData::ClubHeader;
constexpr int kClubFooter = CGleitorViewData::ClubFooter;

} // namespace

namespace standings {

double PrintHeaderPicture(const PrintContext& context, CPrintLayout& page)
{
    const std::string* path = chosenPicture(context, kAssocHeader, kClubHeader);
    if (!path)
        return 0.0;
    const QSize size = pictureSize(*path);
    // A picture of 800 x 150 pixels takes the box from 0.0 to 1.5 down and 0.0 to 8.0 across, with
    // the rule at 1.5. One that cannot be read has height 0: the rule and the credit line then
    // move up to the top of the page.
    const double height = size.height() / 100.0;
    page.PrintBitmap(0.0, 0.0, height, size.width() / 100.0, *path);
    // The rule reaches as far as the view's window does on screen.
    page.Line(height, 0.0, height, context.ruleRight / 100, 3, PL_SOLID);
    return PrintCreditLine(page, height);
}

double PrintCreditLine(CPrintLayout& page, double row)
{
    const double next = page.PrintEx(row + 0.05, 0.0, PT_PLAIN, 8, "%s", kCreditLine);
    return page.Print(next + 0.1, 0.0, " ");
}

double PrintHeaderPictureLandscape(const PrintContext& context, CPrintLayout& page)
{
    const std::string* path = chosenPicture(context, kAssocHeader, kClubHeader);
    if (!path)
        return 0.0;
    // Fitted into a fixed box, whatever its size; the row is its own height.
    page.PrintBitmap(0.0, 0.0, 1.0, 4.0, *path);
    return pictureSize(*path).height() / 100.0;
}

void PrintFooterPicture(const PrintContext& context, CPrintLayout& page)
{
    const std::string* path = chosenPicture(context, kAssocFooter, kClubFooter);
    if (!path)
        return;
    const QSize size = pictureSize(*path);
    // The bottom edge is fixed at 11.40 and the picture grows upwards from it: 140 pixels of
    // height begin at (1140 - 140) / 100 = 10.0.
    page.PrintBitmap((1140 - size.height()) / 100.0, 0.0, 11.40, size.width() / 100.0, *path);
}

double FooterPictureTop(const PrintContext& context, const CPrintLayout& page, bool landscape)
{
    const double bottom = page.ToInches(page.State().bottom, CPrintLayout::Axis::Down);
    const std::string* path = chosenPicture(context, kAssocFooter, kClubFooter);
    if (!path)
        return bottom;
    const QSize size = pictureSize(*path);
    // These must stay equal to the bottom edges used in PrintFooterPicture and
    // PrintFooterPictureLandscape, or the row returned no longer matches the picture drawn.
    const int pictureBottom = landscape ? 800 : 1140;
    // On short paper the page's bottom may come first: a picture beginning at 10.0 gives 10.0 with
    // the bottom at 11.0, but 9.5 with the bottom at 9.5. An unreadable picture takes no room, so
    // the bottom itself holds.
    return size.height() > 0 ? std::min(bottom, (pictureBottom - size.height()) / 100.0) : bottom;
}

void PrintFooterPictureLandscape(const PrintContext& context, CPrintLayout& page)
{
    const std::string* path = chosenPicture(context, kAssocFooter, kClubFooter);
    if (!path)
        return;
    const QSize size = pictureSize(*path);
    // Shifted 2.0 inches to the right, so the width is added to that: 400 pixels reach from 2.0 to
    // 6.0.
    page.PrintBitmap((800 - size.height()) / 100.0, 2.0, 8.00, 2.0 + size.width() / 100.0, *path);
}

double PrintEventTitleBlock(const CGleitorViewData& event, CPrintLayout& page, double row, int pointSize)
{
    constexpr int kFlags = PT_CENTER | PT_BOLD | PT_ITALIC;
    // The space is printed for the row it returns. The title lines step down by these blanks, not
    // by the rows PrintInCell returns.
    auto blank = [&page](double at) { return page.Print(at, 0.0, " "); };
    page.PrintInCell(row, 0.0, 8.0, kFlags, pointSize, event.m_VeranstaltungsVerein);
    row = blank(row + 0.1);
    page.PrintInCell(row, 0.0, 8.0, kFlags, pointSize, event.m_Veranstaltungsart);
    row = blank(row + 0.1);
    // Without lanes the line goes together with its blank, so that neither empty brackets nor a
    // gap is left.
    if (!event.m_Bahnanlage.empty()) {
        page.PrintInCell(row, 0.0, 8.0, kFlags, pointSize, "( " + event.m_Bahnanlage + " )");
        row = blank(row + 0.1);
    }
    // The date whole after the place, however long the place's name.
    page.PrintInCell(row, 0.0, 8.0, kFlags, pointSize, event.m_Veranstaltungsort, " - " + event.m_Datum);
    for (int i = 0; i < 3; ++i)
        row = blank(row);
    return row;
}

double PrintOfficialsBlock(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page,
                           double row, int pointSize)
{
    auto label = [&context](const char* key) { return context.Text(kFooterSection, key); };
    const std::string manager = label("Competition_Manager");
    const std::string referee = label("Referee");
    const std::string valuation = label("Competition_Valuation");

    row = page.Print(row - 0.05, 0.0, " ");
    if (event.m_refereeStacked) {
        // The text goes in as an argument of "%s", so a percent sign in a name or label is not
        // taken for a format.
        row = page.PrintEx(row, 0.1, PT_PLAIN, pointSize, "%s", (manager + ": " + event.m_Wettbewerbsleiter).c_str());
        row = page.PrintEx(row, 0.1, PT_PLAIN, pointSize, "%s", (referee + ": " + event.m_Spielleiter).c_str());
        row = page.PrintEx(row, 0.1, PT_PLAIN, pointSize, "%s",
                           (valuation + ": " + event.m_Wettkampfauswertung).c_str());
        return page.PrintEx(row, 0.1, PT_PLAIN, pointSize, "%s", PrintTimeLine(event, label("Time")).c_str());
    }
    // Labels and names are two calls with the same left edge and the same order of officials; that
    // alone puts each name under its label. The time is printed only in the stacked form.
    row = PrintSideBySide(page, row, 0.1, pointSize, manager, referee, valuation) + 0.2;
    return PrintSideBySide(page, row, 0.1, pointSize, event.m_Wettbewerbsleiter, event.m_Spielleiter,
                           event.m_Wettkampfauswertung);
}

double PrintSideBySide(CPrintLayout& page, double row, double left, int pointSize, const std::string& first,
                       const std::string& second, const std::string& third)
{
    const double right = page.SetRightMargin(0);
    // With left 0.1 and right 7.9 a third is 2.6 wide: the cells are 0.1 to 2.7, 2.7 to 5.3 and
    // 5.3 to 7.9.
    const double width = (right - left) / 3;
    const double a = page.PrintInCell(row, left, left + width, PT_PLAIN, pointSize, first);
    const double b = page.PrintInCell(row, left + width, right - width, PT_CENTER, pointSize, second);
    // The largest of the three rows counts, so that what follows clears every cell.
    return std::max({a, b, page.PrintInCell(row, right - width, right, PT_RIGHT, pointSize, third)});
}

double PrintPlayers(CPrintLayout& page, double row, double lead, double nameColumn, int pointSize, double gap,
                    bool sideBySide, const TeamPlayerFile::Players& players, const std::string& playersLabel,
                    const std::string& passLabel)
{
    auto name = [&players](int n) { return players[static_cast<size_t>(n)]; };
    // Names stand at 0 to 4 and pass numbers at 5 to 9 in the same order: the player at 2 has his
    // pass number at 7.
    auto pass = [&players](int n) { return players[static_cast<size_t>(n) + 5]; };
    auto blank = [&page](double at) { return page.Print(at, 0.0, " "); };
    bool anyName = false;
    for (int n = 0; n < 5; ++n)
        anyName = anyName || !name(n).empty();
    // Left before the lead is added, so a team without names takes no space and shows no label.
    if (!anyName)
        return row;

    row = blank(row + lead);
    page.PrintInCell(row, 0.7, nameColumn, PT_PLAIN, pointSize, playersLabel);
    if (sideBySide) {
        std::string line = name(0);
        if (!pass(0).empty())
            line += " (" + pass(0) + ")";
        for (int n = 1; n < 5; ++n) {
            // Skipped together with the comma: "A" with pass 11, an empty name and "C" without a
            // pass give "A (11), C".
            if (name(n).empty())
                continue;
            line += ", " + name(n);
            if (!pass(n).empty())
                line += " (" + pass(n) + ")";
        }
        // A long line wraps within its box, which takes the lines below that
        // it needs.
        const int lines = page.LineCount(nameColumn, 7.0, PT_PLAIN, pointSize, line);
        page.PrintInRect(row, nameColumn, row + 0.5 * lines, 7.0, PT_PLAIN, pointSize, line);
        // The row returned is that of the last line, hence one blank fewer than lines: three lines
        // give two blanks. A text of more than 80 bytes moves down at least one, even when it fits
        // on a single line.
        for (int more = std::max(line.size() > 80 ? 1 : 0, lines - 1); more > 0; --more)
            row = blank(row);
        return row;
    }
    // One line a player, its pass number kept when a long name is cut.
    auto player = [&](int n) {
        const std::string passText = pass(n).empty() ? "" : "     " + passLabel + "   " + pass(n);
        page.PrintInCell(row, nameColumn, 7.0, PT_PLAIN, pointSize, name(n), passText);
    };
    // Shares the row with the players' label, so it is drawn without a test for a name; the others
    // begin below it.
    player(0);
    for (int n = 1; n < 5; ++n) {
        // A player without a name takes no line, and the next one moves up.
        if (name(n).empty())
            continue;
        row = blank(row + gap);
        player(n);
    }
    return row;
}

std::string PrintTimeLine(const CGleitorViewData& event, const std::string& label)
{
    CGleitorViewData::PrintTime now;
    // The event's own clock goes first when one is set; otherwise the computer's local time is
    // taken.
    if (event.m_printClock) {
        now = event.m_printClock();
    } else {
        const QTime time = QTime::currentTime();
        now = {time.hour(), time.minute(), time.second()};
    }
    // The hour stands as it is, minutes and seconds with two digits.
    char clock[48];
    // The buffer holds even the longest values: three 32-bit numbers of 11 characters with the
    // other signs and the end mark make 39.
    std::snprintf(clock, sizeof clock, ":  %d:%02d:%02d", now.hour, now.minute, now.second);
    return label + clock;
}

} // namespace standings
