// The frame as the logic beneath the view sees it (event/eventframe.h): the
// main frame registered for the view is the event's frame too, and what the
// lane cards, the loaders and the club-data manager ask of it reaches the
// frame's bars and its active view.
#include "view_fixture.h"

#include "controls/gradientbar.h"
#include "event/eventframe.h"
#include "view/gleitorview.h"

#include <gtest/gtest.h>

namespace viewtest {
namespace {

class FrameWithView : public FrameStandIn {
public:
    CGleitorView* active = nullptr;
    CGleitorView* GetActiveView() override { return active; }
};

class FrameSeam : public ViewTest {};

TEST_F(FrameSeam, TheEventsFrameIsTheMainFrameWithItsBarsAndView)
{
    EXPECT_EQ(EventFrame(), &frame);

    FrameWithView main;
    main.active = view.get();
    SetMainFrameAccess(&main);
    EXPECT_EQ(EventFrame(), &main);
    EXPECT_EQ(EventFrame()->GetActiveEvent(), static_cast<CGleitorViewData*>(view.get()));

    // The lane cards' OK: the heat, centred in the header bar.
    main.header.SetTextFormat(CGradientBar::Left);
    mainframe::SetHeaderBarCentred();
    mainframe::SetHeaderBarText("Durchgang  1");
    EXPECT_EQ(main.header.GetTextFormat(), CGradientBar::Centred);
    EXPECT_EQ(main.header.GetText(), "Durchgang  1");

    // A loader: the banner is the event's for good, the header line left-aligned.
    main.banner.SetFontName("Arial");
    mainframe::ShowEventBanner("Mannschaftsbewerb");
    mainframe::ShowHeaderLine("Mannschaftsbewerb aus einer Datei");
    EXPECT_EQ(main.timerKills, 1);
    EXPECT_EQ(main.banner.GetText(), "Mannschaftsbewerb");
    EXPECT_EQ(main.banner.GetFontName(), "Charlesworth");
    EXPECT_EQ(main.header.GetTextFormat(), CGradientBar::Left);
    EXPECT_EQ(main.header.GetText(), "Mannschaftsbewerb aus einer Datei");
    mainframe::SetTitle("Velmora");
    EXPECT_EQ(main.titles, std::vector<std::string>{"Velmora"});

    SetMainFrameAccess(nullptr);
    EXPECT_EQ(EventFrame(), nullptr);
    EXPECT_EQ(mainframe::MessageOwner(), nullptr);
    // Without a frame nothing is shown, and nothing fails.
    mainframe::SetHeaderBarText("Durchgang  2");
    mainframe::ShowEventBanner("Zielbewerb");
    EXPECT_EQ(main.header.GetText(), "Mannschaftsbewerb aus einer Datei");
    EXPECT_EQ(main.timerKills, 1);
}

} // namespace
} // namespace viewtest
