// The page frame: header and footer pictures, the rule and credit line, the
// event title, the officials and the time line.
#include "standings_fixture.h"

#include "platform/paths.h"
#include "printing/printcontext.h"
#include "printing/standings/pageframe.h"
#include "printing/standings/printouts.h"
#include "settings/picturesettings.h"
#include "support/bmpbuilder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace standingstest;

namespace {

// Draws parts of the frame onto a recorded surface and compares places in device units. dev()
// turns inches into those units, 600 to the inch, and the printing functions give back the next
// free row in inches. Pictures count 100 pixels to the inch, so one of 800 by 150 is expected to
// be 8.0 by 1.5 inches.
class PageFrame : public StandingsTest {
protected:
    // A picture of the given size in the program folder; its full path.
    std::string picture(const std::string& name, int width, int height)
    {
        // One flat colour will do, since the tests look at the rectangle a picture is drawn into
        // and not at its content.
        writeFile(name, testsupport::solidBmp(width, height, 0x3060A0));
        return path(name);
    }
    // Sets the path and the flag together. Some tests change one of them alone afterwards to see
    // which of the two decides.
    void show(int slot, const std::string& file)
    {
        view.m_sponsorPaths[static_cast<size_t>(slot)] = file;
        view.m_sponsorShow[static_cast<size_t>(slot)] = true;
    }
    // What a texts's credit line reads: the program's name.
    static bool isCredit(const Text& text) { return text.text.rfind("Velmora", 0) == 0; }
};

TEST_F(PageFrame, AHeaderPictureStandsAtItsOwnSizeWithTheRuleAndTheCreditLineUnderIt)
{
    // 800 by 150 pixels give 8.0 by 1.5 inches, and the rule is then expected at 1.5, the
    // picture's lower edge.
    show(CGleitorViewData::AssocHeader, picture("lev.bmp", 800, 150));
    view.m_viewWindowRight = 1280;
    double next = 0;
    draw([&](CPrintLayout& page) { next = standings::PrintHeaderPicture(PrintContext(view), page); });

    ASSERT_EQ(surface->images().size(), 1u);
    EXPECT_EQ(surface->images()[0].rect, (plat::DrawRect{0, 0, dev(8.0), dev(1.5)}));
    // The rule reaches the view's right edge, 1280 pixels taken as 12 inches.
    ASSERT_EQ(surface->lines().size(), 1u);
    const auto rule = surface->lines()[0];
    EXPECT_EQ(rule.points.front(), QPoint(0, dev(1.5)));
    EXPECT_EQ(rule.points.back(), QPoint(dev(12.0), dev(1.5)));
    EXPECT_EQ(rule.pen.width, 3);

    const auto texts = surface->texts();
    ASSERT_FALSE(texts.empty());
    // The credit line is the first text drawn. Its top at 1.55 is the picture's height of 1.5 plus
    // a gap of 0.05 inch.
    const Text& credit = texts.front();
    EXPECT_TRUE(isCredit(credit)) << credit.text;
    EXPECT_EQ(credit.rect.top, dev(1.55));
    EXPECT_EQ(credit.font.height, height(8));
    EXPECT_FALSE(credit.bold());
    // Then a blank 8-pt line 0.1 inch below the credit line.
    EXPECT_NEAR(next, (dev(1.55) + height(8) + dev(0.1) + height(8)) / 600.0, 1.5 / 600);
}

TEST_F(PageFrame, TheAssociationsPictureComesFirstAndTheFlagsAloneChoose)
{
    const std::string lev = picture("lev.bmp", 200, 100);
    const std::string club = picture("club.bmp", 300, 50);
    // Both flags are on, so the single image found shows that one picture is chosen and the two
    // are not drawn together. Its 2.0 by 1.0 inches fit lev.bmp, not the 3.0 by 0.5 of club.bmp.
    show(CGleitorViewData::AssocHeader, lev);
    show(CGleitorViewData::ClubHeader, club);
    draw([&](CPrintLayout& page) { standings::PrintHeaderPicture(PrintContext(view), page); });
    ASSERT_EQ(surface->images().size(), 1u);
    EXPECT_EQ(surface->images()[0].rect, (plat::DrawRect{0, 0, dev(2.0), dev(1.0)}));

    // The association's picture chosen but unreadable: no picture, and the
    // club's is not tried; the rule and the credit line stay.
    view.m_sponsorPaths[CGleitorViewData::AssocHeader] = path("missing.bmp");
    double next = 0;
    draw([&](CPrintLayout& page) { next = standings::PrintHeaderPicture(PrintContext(view), page); });
    EXPECT_TRUE(surface->images().empty());
    ASSERT_EQ(surface->lines().size(), 1u);
    // Without a picture the height above the rule is 0, so the rule moves to the top edge and the
    // credit line to 0.05 inch.
    EXPECT_EQ(surface->lines()[0].points.front().y(), 0);
    EXPECT_EQ(surface->texts().front().rect.top, dev(0.05));
    EXPECT_GT(next, 0.05);

    // Only the club's flag: the club's picture.
    view.m_sponsorShow[CGleitorViewData::AssocHeader] = false;
    // The association's path still names the missing file here. With its flag off, that path no
    // longer matters.
    draw([&](CPrintLayout& page) { standings::PrintHeaderPicture(PrintContext(view), page); });
    ASSERT_EQ(surface->images().size(), 1u);
    EXPECT_EQ(surface->images()[0].rect, (plat::DrawRect{0, 0, dev(3.0), dev(0.5)}));

    // No flag: nothing at all, and the row stays at the top.
    view.m_sponsorShow.fill(false);
    draw([&](CPrintLayout& page) { next = standings::PrintHeaderPicture(PrintContext(view), page); });
    // ops() holds everything drawn, so this rules out the rule and the credit line as well as a
    // picture.
    EXPECT_TRUE(surface->ops().empty());
    EXPECT_EQ(next, 0.0);
}

TEST_F(PageFrame, ThePicturesAndTheMarginComeFromTheSettingsFileWhenReadAndStayUntilTheNextReading)
{
    const std::string club = picture("club.bmp", 300, 50);
    const std::string foot = picture("foot.bmp", 200, 40);
    // Eleven fields: five pairs of a path and a flag, then the top margin. The third pair is the
    // club's header and the fourth the club's footer.
    writeEnciphered("Sonstiges/Landesverband_Sponsoren_neu.ini",
                    {{"", "0", "", "0", club, "1", foot, "1", "", "0", "0.5"}});
    // Nothing read yet: no pictures.
    draw([&](CPrintLayout& page) {
        // The file exists already, but the printing functions go by the view alone, and nothing
        // has been applied to it.
        standings::PrintHeaderPicture(PrintContext(view), page);
        standings::PrintFooterPicture(PrintContext(view), page);
    });
    EXPECT_TRUE(surface->images().empty());

    picturesettings::ApplyToView(picturesettings::Read(), view);
    EXPECT_DOUBLE_EQ(view.m_topMargin, 0.5);
    draw([&](CPrintLayout& page) {
        standings::PrintHeaderPicture(PrintContext(view), page);
        standings::PrintFooterPicture(PrintContext(view), page);
    });
    ASSERT_EQ(surface->images().size(), 2u);
    EXPECT_EQ(surface->images()[0].rect, (plat::DrawRect{0, 0, dev(3.0), dev(0.5)}));
    // The footer is 200 by 40 pixels, so 0.4 inch high. Its lower edge lies at 11.4, which puts
    // its top at 11.0.
    EXPECT_EQ(surface->images()[1].rect, (plat::DrawRect{0, dev(11.0), dev(2.0), dev(11.4)}));

    // A file of another shape turns the pictures off; a missing one changes nothing.
    writeEnciphered("Sonstiges/Landesverband_Sponsoren_neu.ini", {{"", "0", "", "0", club, "1", foot, "1", "", "0"}});
    // The record just written has ten fields, without the margin. All five flags go off, but the
    // paths stay, as the two checks below show.
    picturesettings::ApplyToView(picturesettings::Read(), view);
    EXPECT_EQ(view.m_sponsorShow, (std::array<bool, 5>{}));
    EXPECT_EQ(view.m_sponsorPaths[CGleitorViewData::ClubHeader], club);
    // Switched on by hand, so that a reading that reset the flags would be noticed after the file
    // is gone.
    view.m_sponsorShow[CGleitorViewData::ClubHeader] = true;
    std::filesystem::remove(plat::fsPath(path("Sonstiges/Landesverband_Sponsoren_neu.ini")));
    picturesettings::ApplyToView(picturesettings::Read(), view);
    EXPECT_TRUE(view.m_sponsorShow[CGleitorViewData::ClubHeader]);
}

TEST_F(PageFrame, AStoredMarginBelow0OrWithoutRoomIsTakenAsTheNearestThatFits)
{
    // A letterhead 1.5 in high: 11.0 - 1.5 - 3.5 = 6.0 in at most.
    const std::string head = picture("head.bmp", 800, 150);
    // stored is the text in the file, taken the margin in inches the view ends up with, and cut
    // whether the view reports that the stored value was changed.
    struct Case {
        const char* stored;
        double taken;
        bool cut;
    };
    // -1,0 is raised to 0 and 12,5 lowered to 6.0, both reported as cut. 6.0 is exactly the limit
    // and passes unreported. Comma and point both work as the decimal sign. Text that is no number
    // gives 0 without a report.
    for (const Case& c : {Case{"-1,0", 0.0, true}, Case{"12,5", 6.0, true}, Case{"6.0", 6.0, false},
                          Case{"2,5", 2.5, false}, Case{"abc", 0.0, false}}) {
        SCOPED_TRACE(c.stored);
        writeEnciphered("Sonstiges/Landesverband_Sponsoren_neu.ini",
                        {{head, "1", "", "0", "", "0", "", "0", "", "0", c.stored}});
        picturesettings::ApplyToView(picturesettings::Read(), view);
        EXPECT_NEAR(view.m_topMargin, c.taken, 1e-6);
        EXPECT_EQ(view.m_topMarginCut, c.cut);
    }

    // Taken so, a list begins below the credit line, and its rows stay on
    // the paper and go on to further pages.
    view.m_VeranstaltungsVerein = "EV Seeblick";
    makeTargetList(30, 1);
    // The two values that get changed, one for each end of the range, are now followed through to
    // a printed list.
    for (const char* stored : {"-1,0", "12,5"}) {
        SCOPED_TRACE(stored);
        writeEnciphered("Sonstiges/Landesverband_Sponsoren_neu.ini",
                        {{head, "1", "", "0", "", "0", "", "0", "", "0", stored}});
        picturesettings::ApplyToView(picturesettings::Read(), view);
        int pages = 0;
        // The page count is taken inside a draw because TargetListPages needs a layout to work
        // with. The number it returns sets how many pages the loop below prints.
        draw([&](CPrintLayout& page) { pages = standings::TargetListPages(view, PrintContext(view), page, 1, false); });
        int names = 0;
        for (int page = 1; page <= pages; ++page) {
            draw(
                [this](CPrintLayout& p) {
                    // The lambda captures just this, so the page number comes from the fixture's
                    // pageNumber and not from the loop variable.
                    standings::PrintTargetOneHeatResults(view, PrintContext(view), p, pageNumber);
                },
                page);
            int creditBottom = 0;
            // The credit line's lower edge is remembered for the check after the loop. The other
            // texts must end by 11.0 inches, and the participants' names are counted over all
            // pages.
            for (const Text& t : surface->texts()) {
                if (isCredit(t))
                    creditBottom = t.layout.bottom;
                EXPECT_LE(t.layout.bottom, dev(11.0)) << t.text << " on page " << page;
                names += t.text.rfind(" Name", 0) == 0 ? 1 : 0;
            }
            // The club's name opens the event title, so the title must start at or below the
            // credit line on each page, even with the margin stored as -1,0.
            EXPECT_GE(only("EV Seeblick").rect.top, creditBottom) << "page " << page;
        }
        // 30 participants went in. A smaller count would mean that rows were lost between pages, a
        // larger one that some were printed twice.
        EXPECT_EQ(names, 30);
        // 30 pages would mean one row a page, which is what a margin leaving hardly any room would
        // lead to.
        EXPECT_LT(pages, 30);
    }
}

TEST_F(PageFrame, FooterPicturesStandOnTheBottomEdge)
{
    // 500 by 60 pixels are 5.0 by 0.6 inches. Upright, the lower edge is at 11.40 and so the top
    // at 10.80.
    show(CGleitorViewData::ClubFooter, picture("foot.bmp", 500, 60));
    draw([&](CPrintLayout& page) { standings::PrintFooterPicture(PrintContext(view), page); });
    ASSERT_EQ(surface->images().size(), 1u);
    EXPECT_EQ(surface->images()[0].rect, (plat::DrawRect{0, dev(10.80), dev(5.0), dev(11.40)}));

    draw([&](CPrintLayout& page) { standings::PrintFooterPictureLandscape(PrintContext(view), page); }, 1, true);
    ASSERT_EQ(surface->images().size(), 1u);
    // In landscape the lower edge is at 8.0, so the top is at 7.40, and the picture starts 2.0
    // inches from the left. Its size stays the same.
    EXPECT_EQ(surface->images()[0].rect, (plat::DrawRect{dev(2.0), dev(7.40), dev(7.0), dev(8.0)}));
}

TEST_F(PageFrame, ALandscapeHeaderFillsItsBoxAndGivesThePicturesHeight)
{
    show(CGleitorViewData::AssocHeader, picture("wide.bmp", 400, 150));
    double next = 0;
    draw([&](CPrintLayout& page) { next = standings::PrintHeaderPictureLandscape(PrintContext(view), page); }, 1, true);
    ASSERT_EQ(surface->images().size(), 1u);
    // The picture is drawn 1.0 inch high although its 150 pixels make 1.5. The returned row still
    // follows the pixels, so text below starts at 1.5 and not at the drawn edge.
    EXPECT_EQ(surface->images()[0].rect, (plat::DrawRect{0, 0, dev(4.0), dev(1.0)}));
    // Unlike the upright header, this one draws no rule.
    EXPECT_TRUE(surface->lines().empty());
    EXPECT_DOUBLE_EQ(next, 1.5);
}

TEST_F(PageFrame, TheTimeLineShowsTheHourAsItIsAndMinutesAndSecondsWithTwoDigits)
{
    const std::string label = german("Mannschaft_Durchgang_Footer", "Time");
    // Stops here if the label is missing from the language file; with an empty label the
    // comparisons below would prove little.
    ASSERT_FALSE(label.empty());
    struct Case {
        CGleitorViewData::PrintTime time;
        std::string expected;
    };
    for (const Case& c : {Case{{9, 5, 7}, label + ":  9:05:07"}, Case{{14, 30, 59}, label + ":  14:30:59"},
                          Case{{0, 0, 0}, label + ":  0:00:00"}, Case{{23, 10, 9}, label + ":  23:10:09"}}) {
        // A fixed clock replaces the real one, so the expected text does not depend on when the
        // test runs. c is captured by reference, which holds because the clock is asked within the
        // same pass of the loop.
        view.m_printClock = [&c] { return c.time; };
        EXPECT_EQ(standings::PrintTimeLine(view, label), c.expected);
    }
}

TEST_F(PageFrame, TheOfficialsStandOneBelowTheOtherWithTheTimeOrSideBySideWithout)
{
    view.m_Wettbewerbsleiter = "Anna Berger";
    // The percent sign must come out unchanged. It would be lost or garbled if the name were ever
    // used as a printf format.
    view.m_Spielleiter = "Karl 100% Huber";
    view.m_Wettkampfauswertung = "Eva Lang";
    view.m_printClock = [] { return CGleitorViewData::PrintTime{14, 30, 59}; };
    const std::string manager = german("Mannschaft_Durchgang_Footer", "Competition_Manager");
    const std::string referee = german("Mannschaft_Durchgang_Footer", "Referee");
    const std::string valuation = german("Mannschaft_Durchgang_Footer", "Competition_Valuation");
    const std::string time = german("Mannschaft_Durchgang_Footer", "Time");

    draw([&](CPrintLayout& page) {
        // 5.0 is the row in inches at which the block begins and 12 the type size in points,
        // checked below as height(12).
        standings::PrintOfficialsBlock(view, PrintContext(view), page, 5.0, 12);
    });
    std::vector<std::string> lines;
    int row = 0;
    for (const Text& t : surface->texts()) {
        // Blank lines are drawn as a single space and are left out of the comparison.
        if (t.text == " ")
            continue;
        lines.push_back(t.text);
        EXPECT_EQ(t.rect.left, dev(0.1));
        // row holds the top of the line before, so each line must stand lower than the last, in
        // the order the list below gives.
        EXPECT_GT(t.rect.top, row);
        EXPECT_EQ(t.font.height, height(12));
        row = t.rect.top;
    }
    EXPECT_EQ(lines, (std::vector<std::string>{manager + ": Anna Berger", referee + ": Karl 100% Huber",
                                               valuation + ": Eva Lang", time + ":  14:30:59"}));

    // The same view and the same officials; this flag alone changes the layout.
    view.m_refereeStacked = false;
    draw([&](CPrintLayout& page) {
        standings::PrintOfficialsBlock(view, PrintContext(view), page, 5.0, 12);
    });
    // Side by side the label is a text of its own, without the colon and name that follow it when
    // stacked, so it can be looked up by itself.
    const Text left = only(manager);
    const Text centre = only(referee);
    const Text right = only(valuation);
    EXPECT_EQ(left.rect.top, centre.rect.top);
    EXPECT_EQ(left.rect.top, right.rect.top);
    EXPECT_FALSE(left.format & plat::DT_CENTER);
    EXPECT_TRUE(centre.format & plat::DT_CENTER);
    EXPECT_TRUE(right.format & plat::DT_RIGHT);
    // The name stands under its label: one line of 12-point type plus 0.2 inch lower, with one
    // device unit allowed for rounding.
    EXPECT_NEAR(only("Anna Berger").rect.top, right.rect.top + height(12) + dev(0.2), 1);
    EXPECT_TRUE(only("Eva Lang").format & plat::DT_RIGHT);
    for (const Text& t : surface->texts())
        EXPECT_EQ(t.text.find(time), std::string::npos) << "no time line side by side";
}

TEST_F(PageFrame, TheTitleBlockLeavesOutAnEmptyLaneFacility)
{
    view.m_VeranstaltungsVerein = "EV Seeblick";
    view.m_Veranstaltungsart = "Liga";
    view.m_Veranstaltungsort = "Seeblick";
    view.m_Datum = "12.10.2024";
    view.m_Bahnanlage = "Halle 2";
    draw([&](CPrintLayout& page) { standings::PrintEventTitleBlock(view, page, 1.0, 14); });
    std::vector<std::string> lines;
    for (const Text& t : surface->texts()) {
        if (t.text == " ")
            continue;
        lines.push_back(t.text);
        // The whole title is bold, italic and centred over the full 8.0 inches of the upright
        // page, whatever the length of a line.
        EXPECT_TRUE(t.bold() && t.font.italic) << t.text;
        EXPECT_TRUE(t.format & plat::DT_CENTER);
        EXPECT_EQ(t.rect.left, 0);
        EXPECT_EQ(t.rect.right, dev(8.0));
        EXPECT_EQ(t.font.height, height(14));
    }
    // The lane facility stands in brackets on its own line, and place and date share the last one.
    EXPECT_EQ(lines, (std::vector<std::string>{"EV Seeblick", "Liga", "( Halle 2 )", "Seeblick - 12.10.2024"}));
    // Starts at the row passed in, 1.0, and takes 0.5 inch for the line at 14 points.
    EXPECT_EQ(only("EV Seeblick").rect, (plat::DrawRect{0, dev(1.0), dev(8.0), dev(1.5)}));

    view.m_Bahnanlage.clear();
    draw([&](CPrintLayout& page) { standings::PrintEventTitleBlock(view, page, 1.0, 14); });
    // An empty facility would leave "(  )" if the brackets were printed regardless, so the line
    // has to go as a whole while the one after it stays.
    EXPECT_FALSE(drawn("(  )"));
    EXPECT_TRUE(drawn("Seeblick - 12.10.2024"));
}

} // namespace
