// The event-mode commands: their layouts, titles and banners, how one layout
// replaces another, and New.
#include "view_fixture.h"

#include "core/inifile.h"
#include "entry/bahnkartenlogic.h"
#include "eventfile/eventfiles.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/reportlist.h"
#include "platform/reportlistmodel.h"

#include <QHeaderView>

#include <functional>

using viewtest::ViewTest;

namespace {

// The tests run the mode commands and New on a view and compare the list, flags, title, banner and
// header bar with the language file's texts. The table in modes() drives the loops: each entry
// holds the command to run and the sections and column count to expect, from which
// expectedCaptions works out the full header. Most loops build a new view for each case so that
// nothing carries over, while the tests on switching run two commands on the same view on purpose.
// The rule behind them is that rows and file path survive only when the same layout stays.
struct Mode {
    const char* name;
    std::function<void(CGleitorView&)> run;
    // Group B takes its column captions from group A's section but has a banner section of its
    // own, which is why the two are kept apart.
    const char* captionSection;
    const char* bannerSection;
    // The count also tells the layouts apart in the tests: 11 is a team event, 10 a target event
    // of one heat and 17 one of two.
    int columns;
};

// Other tests pick entries by index, 0 for group A and 3 for two heats, so the order must stay.
// The table is static, so references to its entries remain valid after the call.
const std::vector<Mode>& modes()
{
    static const std::vector<Mode> all = {
        {"group A", [](CGleitorView& v) { v.SetupTeamGroupA(); }, "ID_VER_MANNSCHAFTEN1", "ID_VER_MANNSCHAFTEN1", 11},
        {"group B", [](CGleitorView& v) { v.SetupTeamGroupB(); }, "ID_VER_MANNSCHAFTEN1", "ID_VER_MANNSCHAFTEN2", 11},
        {"target 1 heat", [](CGleitorView& v) { v.SetupTarget1Event(); }, "ID_VER_ZIELSCHIESSEN_1_DURCHGANG",
         "ID_VER_ZIELSCHIESSEN_1_DURCHGANG", 10},
        {"target 2 heats", [](CGleitorView& v) { v.SetupTarget2Event(); }, "ID_VER_ZIELSCHIESSEN_2_DURCHGAENGE",
         "ID_VER_ZIELSCHIESSEN_2_DURCHGAENGE", 17},
    };
    return all;
}

// Tells which columns are headed by a lane number instead of a text of the language file. The
// second heat's lanes sit six columns after the first's, at 10 to 13; team layouts have none.
bool isLane(const Mode& mode, int column)
{
    if (mode.columns == 10)
        return column >= 4 && column <= 7;
    if (mode.columns == 17)
        return (column >= 4 && column <= 7) || (column >= 10 && column <= 13);
    return false;
}

} // namespace

class EventModes : public ViewTest {
protected:
    // The captions the mode's layout must have, lanes "1" to "4".
    std::vector<std::string> expectedCaptions(const Mode& mode)
    {
        std::vector<std::string> out;
        int lane = 0;
        for (int c = 0; c < mode.columns; ++c) {
            // The counter runs over lanes, not columns. With 17 columns, column 10 is the fifth
            // lane, and 4 % 4 + 1 gives "1" again. The other captions keep their column's own
            // number, so the one after lane 4 is "Spalte8".
            if (isLane(mode, c))
                out.push_back(std::to_string(lane++ % 4 + 1));
            else
                out.push_back(text(mode.captionSection, "Spalte" + std::to_string(c)));
        }
        return out;
    }
};

TEST_F(EventModes, EachModeBuildsItsLayoutTitleAndBanner)
{
    for (const Mode& mode : modes()) {
        view = std::make_unique<CGleitorView>();
        view->OnInitialUpdate();
        // Set to zero after the view's start, so that the one kill expected below is the mode
        // command's own.
        frame.timerKills = 0;
        mode.run(*view);

        EXPECT_EQ(captions(), expectedCaptions(mode)) << mode.name;
        EXPECT_EQ(view->m_list.GetItemCount(), 0) << mode.name;
        EXPECT_EQ(view->GetExtendedStyle(), 0xA1u) << mode.name;
        EXPECT_FALSE(view->m_noModeYet) << mode.name;
        EXPECT_EQ(frame.timerKills, 1) << mode.name;
        EXPECT_EQ(frame.titles.back(), text("PROGRAM_HEADER", "MainHeader")) << mode.name;
        EXPECT_EQ(frame.banner.GetFontName(), "Charlesworth") << mode.name;
        EXPECT_EQ(frame.banner.GetText(), text(mode.bannerSection, "Header")) << mode.name;
        EXPECT_EQ(frame.header.GetTextFormat(), CGradientBar::Left) << mode.name;
        EXPECT_EQ(frame.header.GetText(), text(mode.bannerSection, "HeaderDefault")) << mode.name;
        // Without this check a key missing from the language file could pass unnoticed, as both
        // sides of the comparison above might be empty.
        EXPECT_NE(frame.header.GetText(), "") << mode.name;

        const bool team = mode.columns == 11;
        EXPECT_EQ(view->m_modeTeam, team) << mode.name;
        EXPECT_EQ(view->m_modeTeamLayout, team) << mode.name;
        EXPECT_EQ(view->m_modeTarget, !team) << mode.name;
        EXPECT_EQ(view->m_modeTarget1, mode.columns == 10) << mode.name;
        EXPECT_EQ(view->m_modeTarget2, mode.columns == 17) << mode.name;
        EXPECT_EQ(view->m_teamColumnsShown, team) << mode.name;
        // Each layout has its own counter, and the counters of the layouts not shown must read 0.
        EXPECT_EQ(view->m_teamColumnCount, team ? 11 : 0) << mode.name;
        EXPECT_EQ(view->m_targetColumnCount, team ? 0 : mode.columns) << mode.name;
        EXPECT_EQ(view->m_specialColumnCount, 0) << mode.name;
    }
    // The quotient column is there but hidden.
    view = std::make_unique<CGleitorView>();
    view->SetupTeamGroupA();
    // Width 0 is what hides the column; it still counts among the 11, so the columns behind it
    // keep their numbers.
    EXPECT_EQ(view->m_list.GetColumnWidth(7), 0);
    EXPECT_EQ(view->m_list.GetColumnWidth(2), 250);
    EXPECT_EQ(view->m_list.GetColumn(2).align, plat::Align::Left);
    EXPECT_EQ(view->m_list.GetColumn(1).align, plat::Align::Center);
}

TEST_F(EventModes, EveryCaptionFitsItsColumnAtTheDefaultFont)
{
    for (const char* language : {"deutsch", "englisch"}) {
        // The language is chosen before the view is built, because the mode command fills in the
        // captions from it.
        chooseLanguage(language);
        for (const Mode& mode : modes()) {
            view = std::make_unique<CGleitorView>();
            view->OnInitialUpdate();
            mode.run(*view);
            // The check uses the real Qt header, since only that knows how wide a caption is in
            // its font. A longer translation or a narrower column would show up here.
            QHeaderView* header = view->GetListView()->header();
            for (int c = 0; c < mode.columns; ++c) {
                const std::string caption = view->m_list.GetColumnCaption(c);
                if (view->m_list.GetColumnWidth(c) == 0) {
                    EXPECT_EQ(header->sectionSize(c), 0) << language << " " << caption; // hidden stays hidden
                    continue;
                }
                // The hint is the width the caption needs, and it must not exceed the width the
                // section has.
                EXPECT_LE(header->sectionSizeHint(c), header->sectionSize(c)) << language << " " << caption;
            }
        }
    }
}

TEST_F(EventModes, ASecondModeLeavesNoColumnOfTheFirst)
{
    for (const Mode& first : modes()) {
        // All 16 ordered pairs are run, a mode followed by itself included. Group A and group B
        // share the 11 team columns, so that switch counts as the same layout.
        for (const Mode& second : modes()) {
            view = std::make_unique<CGleitorView>();
            view->OnInitialUpdate();
            first.run(*view);
            addRows({"1", "2"});
            view->m_eventFilePath = path("ev/first.dat");
            second.run(*view);
            const std::string name = std::string(first.name) + " then " + second.name;
            EXPECT_EQ(captions(), expectedCaptions(second)) << name;
            // Rows stay only where the same layout stays.
            const bool same = first.columns == second.columns;
            EXPECT_EQ(view->m_list.GetItemCount(), same ? 2 : 0) << name;
            // The path goes together with the rows. An emptied list that kept the old path would
            // overwrite the first event at the next save.
            EXPECT_EQ(view->m_eventFilePath.empty(), !same) << name;
        }
    }
}

TEST_F(EventModes, LayoutsLeftByLoadersAndFinalsAreReplacedWhole)
{
    // The state that comes before the command is made by hand, with flags and columns that do not
    // fit together as they would after a mode command. The reference points into the static table
    // of modes().
    struct Case {
        const char* name;
        std::function<void(CGleitorView&)> before;
        const Mode& mode;
    };
    // A special schedule as its loader leaves it: team columns counted as the team layout's.
    auto specialScheduleLoaded = [](CGleitorView& v) {
        v.SetupTeamGroupA();
        v.m_modeSpecialSchedule = true;
        v.m_teamColumnsShown = false;
        v.m_specialColumnsShown = true;
        v.m_teamLoaded = true;
    };
    // A 1-heat event loaded after the 2-heat command: the 2-heat flag is still set.
    auto target1LoadedAfterTarget2 = [](CGleitorView& v) {
        v.SetupTarget2Event();
        // Deleting column 0 moves the others down, so the loop keeps taking the first until none
        // is left.
        while (v.m_list.GetColumnCount() > 0)
            v.m_list.DeleteColumn(0);
        for (int c = 0; c < 10; ++c)
            v.m_list.InsertColumn(c, "loaded");
        v.m_target1ColumnsShown = true;
        v.m_target2SetUp = false;
        // The count and the mode flags now speak of one heat, as do the ten columns just inserted.
        v.m_targetColumnCount = 10;
        v.m_modeTarget1 = true;
        v.m_modeTarget2 = false;
    };
    // Finals chosen from a team event and cancelled: the team columns and the finals flags.
    auto finalsCancelled = [](CGleitorView& v) {
        v.SetupTeamGroupA();
        v.m_modeFinals = true;
        v.m_modeTeam = false;
    };
    const std::vector<Case> cases = {
        {"group A after a loaded special schedule", specialScheduleLoaded, modes()[0]},
        {"2 heats after a loaded 1-heat event", target1LoadedAfterTarget2, modes()[3]},
        {"group A after cancelled finals", finalsCancelled, modes()[0]},
    };
    for (const Case& c : cases) {
        view = std::make_unique<CGleitorView>();
        view->OnInitialUpdate();
        c.before(*view);
        addRows({"1", "2", "3"});
        c.mode.run(*view);
        EXPECT_EQ(captions(), expectedCaptions(c.mode)) << c.name;
        // Two of the cases start with 11 columns and end with 11, yet their rows must go: an equal
        // column count alone does not make it the same layout.
        EXPECT_EQ(view->m_list.GetItemCount(), 0) << c.name;
    }
}

TEST_F(EventModes, TheSameModeAgainKeepsTheEventAndRefreshesTheTexts)
{
    view->SetupTeamGroupA();
    addRows({"7", "3"});
    view->m_eventFilePath = path("liga.dat");
    // A learnt group file is dropped even when the event itself stays, so that the group switch
    // asks again.
    view->m_groupAFilePath = "a.dat";
    frame.header.SetText("Durchgang 3");
    view->SetupTeamGroupA();
    EXPECT_EQ(column(1), "7,3");
    EXPECT_EQ(view->m_list.GetColumnCount(), 11);
    EXPECT_EQ(view->m_eventFilePath, path("liga.dat"));
    EXPECT_EQ(view->m_groupAFilePath, "");
    EXPECT_EQ(frame.header.GetText(), text("ID_VER_MANNSCHAFTEN1", "HeaderDefault"));

    // Changing from the team to the target layout empties the list. The row added afterwards then
    // has to survive the second call.
    view->SetupTarget1Event();
    addRows({"4"});
    view->SetupTarget1Event();
    EXPECT_EQ(column(1), "4");
}

// The emptied list of another heat count is a new event: a save must not go
// over the file of the event whose rows were just removed.
TEST_F(EventModes, SwitchingTheHeatCountForgetsTheOldEventsFile)
{
    view->SetupTarget1Event();
    addRows({"1", "2", "3"});
    view->m_eventFilePath = path("ziel.dat");
    view->SetupTarget2Event();
    EXPECT_EQ(view->m_list.GetItemCount(), 0);
    EXPECT_EQ(view->m_eventFilePath, "");

    // The other direction, from two heats back to one, is checked with a path of its own.
    view->m_eventFilePath = path("ziel2.dat");
    view->SetupTarget1Event();
    EXPECT_EQ(view->m_eventFilePath, "");
}

TEST_F(EventModes, NewEmptiesTheEventAndOpensTheCompetitionData)
{
    view->SetupTeamGroupA();
    addRows({"1", "2"});
    view->m_eventFilePath = path("liga.dat");
    view->m_Veranstaltungsart = "Liga";
    view->m_Bahnanlage = "Halle";
    view->m_Datum = "12.10.2024";
    // The byte 80 is the euro sign in Windows-1252. New puts the amount back to zero but leaves
    // the sign in place.
    view->m_Startgeld = "20,00  \x80";
    view->m_Aufsteiger_Platz = "1";
    view->m_Aufsteiger_Symbol = "+";
    view->m_finalsGroupFile[2] = "c.dat";
    view->m_pairing[3] = 7;

    view->OnNewEvent();
    EXPECT_EQ(view->m_list.GetColumnCount(), 0);
    EXPECT_EQ(view->m_list.GetItemCount(), 0);
    EXPECT_EQ(view->m_eventFilePath, "");
    EXPECT_FALSE(view->m_modeTeam);
    EXPECT_FALSE(view->m_groupA);
    // The kind of event and the rink are still there for the next event, while the date must be
    // entered anew.
    EXPECT_EQ(view->m_Veranstaltungsart, "Liga");
    EXPECT_EQ(view->m_Bahnanlage, "Halle");
    EXPECT_EQ(view->m_Datum, "");
    EXPECT_EQ(view->m_Startgeld, "00,00  \x80");
    EXPECT_EQ(view->m_Aufsteiger_Platz, "1");
    EXPECT_EQ(view->m_Aufsteiger_Symbol, "");
    EXPECT_EQ(view->m_finalsGroupFile[2], "");
    // An entry without a pairing reads -1, not 0.
    EXPECT_EQ(view->m_pairing[3], -1);
    // This differs from the 0xA1 that the mode commands set; with no layout the list has a style
    // of its own.
    EXPECT_EQ(view->GetExtendedStyle(), 0x200u);
    // New itself has opened the competition data; the test does not call for the dialog.
    EXPECT_NE(view->m_pContestDataDlg, nullptr);

    // A mode afterwards builds its columns afresh.
    view->SetupTeamGroupA();
    EXPECT_EQ(view->m_list.GetColumnCount(), 11);
}

// A new event has reached no heat: the round of the event shown before (as
// its round position file gave it at Open) is not the new one's.
TEST_F(EventModes, ANewEventsLaneCardsStartAtHeatOneOfRoundOne)
{
    ligaEvent(4);
    // Leaves the former event in heat 3 of round 2, so that a position carried over would show in
    // the checks below.
    view->m_currentRound = 2;
    view->m_currentHeat = 3;

    view->OnNewEvent();
    view->SetupTeamGroupA();
    addRows({"1", "2", "3", "4"});
    // Kind and date make up the name of the heat folder checked at the end. They are set after
    // New, which clears the date.
    view->m_Veranstaltungsart = "Pokal";
    view->m_Datum = "01.03.2025";
    view->m_eventFilePath = path("neu/pokal.dat");
    // The folder must exist before the save, as the new path points into it.
    plat::createFolders(path("neu"));
    ASSERT_TRUE(eventfile::OnFileSave(*view));

    CBahnkartenLogic logic(*view);
    ASSERT_TRUE(logic.OnInitDialog());
    EXPECT_EQ(logic.m_nDurchgang, 1);
    EXPECT_EQ(logic.m_strRunde, "1");
    Nets nets;
    // Gives each of the six pairs of four teams a result, 7 to 3, with the lower start number
    // first in the key.
    for (int a = 1; a <= 4; ++a)
        for (int b = a + 1; b <= 4; ++b)
            nets[{a, b}] = {7, 3};
    keyLanes(logic, nets);
    const std::string folder = "neu/Durchg\xE4nge_Pokal_01.03.2025/";
    EXPECT_TRUE(plat::fileExists(path(folder + "Durchgang_Pokal_1_1.dat")));
    // A round 2 left over from the former event would show in a file name ending in 2.
    EXPECT_FALSE(plat::fileExists(path(folder + "Durchgang_Pokal_1_2.dat")));
}

// The input menu is greyed after New: the banner and the header bar must not
// go on naming the former event and its heat.
TEST_F(EventModes, NewLeavesNoBannerOrHeadingOfTheFormerEvent)
{
    view->SetupTeamGroupA();
    // Makes sure that a banner is showing at all; otherwise the empty one after New would prove
    // nothing.
    ASSERT_EQ(frame.banner.GetText(), text("ID_VER_MANNSCHAFTEN1", "Header"));
    // The lane cards' OK: the heat, centred.
    frame.header.SetTextFormat(CGradientBar::Centred);
    frame.header.SetText("Durchgang  4");

    view->OnNewEvent();
    EXPECT_EQ(frame.banner.GetText(), "");
    // The header bar goes back to the program's general text, not to an empty line, and the
    // centring set for the heat is undone as well.
    EXPECT_EQ(frame.header.GetText(), text("HeaderText", "HeaderDefaultVoll"));
    EXPECT_NE(frame.header.GetText(), "");
    EXPECT_EQ(frame.header.GetTextFormat(), CGradientBar::Left);

    // The next mode shows its own again.
    view->SetupTarget1Event();
    // Emptying the banner must not switch it off for good: the next mode command has to fill it
    // again.
    EXPECT_EQ(frame.banner.GetText(), text("ID_VER_ZIELSCHIESSEN_1_DURCHGANG", "Header"));
}
