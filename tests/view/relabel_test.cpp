// Captions, title and banners after a language change.
#include "view_fixture.h"

#include "core/language.h"
#include "event/columnlayouts.h"

using viewtest::ViewTest;

// Checks what the relabel methods of the view write after a language change: column captions,
// window title, banner and header. A test puts the view into a mode, through a setup method or by
// setting flags and columns itself, calls switchTo, and then runs the relabel method of that mode.
// Expected captions come from the language texts by section and key, or stand as literals. The
// order matters, because the relabel call has to run with the new language already chosen.
class Relabel : public ViewTest {
protected:
    // Sets the language in two places, through the fixture and in the view's own m_languageName,
    // and relabels nothing itself.
    void switchTo(const std::string& language)
    {
        chooseLanguage(language);
        view->m_languageName = language;
    }
};

TEST_F(Relabel, TargetLanesTakeTheNewLanguagesCaptions)
{
    view->SetupTarget1Event();
    ASSERT_EQ(view->m_list.GetColumnCaption(4), "1");
    // Kept to show that relabelling replaces the caption and leaves the column's width alone.
    const int widthBefore = view->m_list.GetColumnWidth(2);
    switchTo("englisch");
    // Zeroed after the switch, so that the one kill expected below comes from the relabel call
    // alone.
    frame.timerKills = 0;
    view->RelabelTarget1Columns();

    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(view->m_list.GetColumnCaption(c),
                  text("ID_VER_ZIELSCHIESSEN_1_DURCHGANG", "Spalte" + std::to_string(c), "englisch"));
    // A literal, because the loop above would also pass if both sides were empty.
    EXPECT_EQ(view->m_list.GetColumnCaption(8), "Total");
    EXPECT_EQ(view->m_list.GetColumnWidth(2), widthBefore);
    EXPECT_EQ(view->m_languageName, "englisch");
    EXPECT_EQ(frame.titles.back(), "Velmora - Ice Stock Tournament Manager");
    EXPECT_EQ(frame.timerKills, 1);
    EXPECT_EQ(frame.banner.GetText(), "Target competition");
    EXPECT_EQ(frame.header.GetText(), "Target competition with 1 heat");

    // A language file without the lane keys leaves the lanes without captions.
    std::string english = readFile("Sprachen/englisch.dll");
    const std::string lane = "Spalte5=2\r\n";
    // The search starts at the section heading, so an equal line in an earlier section stays. If
    // the line is not found, erase throws and the test fails instead of passing on an unchanged
    // file.
    english.erase(english.find(lane, english.find("[ID_VER_ZIELSCHIESSEN_1_DURCHGANG]")), lane.size());
    writeFile("Sprachen/englisch.dll", english);
    view->RelabelTarget1Columns();
    // Column 5 loses the caption the first relabel gave it, so a missing key empties a caption and
    // does not keep the old one.
    EXPECT_EQ(view->m_list.GetColumnCaption(5), "");
    EXPECT_EQ(view->m_list.GetColumnCaption(4), "1");
}

TEST_F(Relabel, TeamHeaderBarFollowsGroupAndLoadedEvent)
{
    view->SetupTeamGroupA();
    switchTo("englisch");
    view->RelabelTeamColumns();
    EXPECT_EQ(view->m_list.GetColumnCaption(2), "Club");
    EXPECT_EQ(frame.header.GetText(), "Team competition, group A");

    // An event read from its file shows the loaded text, group A or not.
    view->m_teamLoaded = true;
    view->RelabelTeamColumns();
    EXPECT_EQ(frame.header.GetText(), "Team competition from a file");

    // Neither group nor loaded: the lower bar keeps its text.
    view->m_groupA = false;
    view->m_teamLoaded = false;
    // A German text while English is chosen: it can only survive if the call does not write the
    // header at all.
    frame.header.SetText("Durchgang 2");
    view->RelabelTeamColumns();
    EXPECT_EQ(frame.header.GetText(), "Durchgang 2");
}

TEST_F(Relabel, WithoutColumnsOnlyTitleAndBarsChange)
{
    switchTo("englisch");
    // Only the mode flag is set and no setup method runs, so the list has no columns; relabelling
    // must not insert any.
    view->m_modeTarget2 = true;
    view->RelabelTarget2Columns();
    EXPECT_EQ(view->m_list.GetColumnCount(), 0);
    EXPECT_EQ(frame.banner.GetText(), "Target competition");
    EXPECT_EQ(frame.header.GetText(), "Target competition with 2 heats");
}

TEST_F(Relabel, SpecialScheduleTitleNamesTheSchedule)
{
    view->SetupTeamGroupA();
    view->m_modeSpecialSchedule = true;
    // The parts stand for teams, heats, lanes and breaks, in that order.
    view->m_specialScheduleName = "12-11-6-0";
    switchTo("englisch");
    view->RelabelSpecialScheduleColumns();
    EXPECT_EQ(frame.titles.back(), "Velmora - Ice Stock Tournament Manager   12 teams - 11 heats - 6 lanes - 0 break");
    EXPECT_EQ(frame.header.GetText(), "Team competition along a special schedule");

    // Too few parts give zeros, not an error. The 7, with no dash after it, is not shown as heats
    // either.
    view->m_specialScheduleName = "8-7";
    EXPECT_EQ(view->FormatSpecialScheduleCaption(), "8 teams - 0 heats - 0 lanes - 0 break");
}

// The finals captions follow the finals layout that is in the list. Writing
// the pairs' captions into a list of groups put the text that marks finals
// in pairs over the groups' points.
TEST_F(Relabel, FinalsCaptionsFollowTheLayoutInTheList)
{
    struct Case {
        const char* name;
        int columns;
        bool groupsOf3;
        std::vector<std::string> keys;
    };
    // The first two layouts both have 11 columns, so the count cannot tell them apart; m_finals3
    // does. Among pairs the count decides: with 10 columns the second game's caption is gone, the
    // total moves from column 6 to 5, and Spalte7 lands in column 6.
    const std::vector<Case> cases = {
        {"groups of 3", 11, true,
         {"Spalte_Finale_um_Platz", "Spalte1", "Spalte2", "Spalte3", "Spalte4", "Spalte5", "Spalte6", "Spalte7",
          "Spalte8", "Spalte9", "Spalte10"}},
        {"pairs, two games", 11, false,
         {"Spalte_Finale_um_Platz", "Spalte1", "Spalte2", "Spalte3", "Spalte_Finale_1_Gang", "Spalte_Finale_2_Gang",
          "Spalte_Finale_Gesamtpunkte", "Spalte7", "Spalte8", "Spalte9", "Spalte10"}},
        {"pairs, one game", 10, false,
         {"Spalte_Finale_um_Platz", "Spalte1", "Spalte2", "Spalte3", "Spalte_Finale_1_Gang",
          "Spalte_Finale_Gesamtpunkte", "Spalte7", "Spalte8", "Spalte9", "Spalte10"}},
    };
    switchTo("englisch");
    for (const Case& c : cases) {
        while (view->m_list.GetColumnCount() > 0)
            view->m_list.DeleteColumn(0);
        // The placeholder makes a column that relabelling skips show up in the comparison.
        for (int i = 0; i < c.columns; ++i)
            view->m_list.InsertColumn(i, "alt");
        view->m_modeFinals = true;
        view->m_finals3 = c.groupsOf3;
        view->RelabelFinalsColumns();
        std::vector<std::string> expected;
        for (const std::string& key : c.keys)
            expected.push_back(text("ID_VER_MANNSCHAFTEN1", key, "englisch"));
        // Comparing whole vectors also catches a changed number of columns.
        EXPECT_EQ(captions(), expected) << c.name;
        EXPECT_EQ(frame.header.GetText(), "Finals") << c.name;
    }
}
