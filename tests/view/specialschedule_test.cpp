// The special-schedule command and the view's reader of schedule files.
#include "view_fixture.h"

#include "eventfile/eventfiles.h"
#include "platform/ui.h"

using viewtest::ViewTest;

namespace {

// Checks how a special schedule is chosen, refused, read from its XML file and kept with a saved
// event. The choice dialog is played by a runner that writes the name and the mode, kind_name,
// into the view and returns OK; OnSpecialSchedule then accepts or takes back what it finds there.
// The reader is tested apart from the command, on files built by this helper. Each inner list is
// one heat, numbered from 1, and each array is lane, starter and opponent; the ART line stays the
// same whatever heats are passed.
std::string scheduleFile(const std::vector<std::vector<std::array<int, 3>>>& heats)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<SPIELPLAN>\r\n"
                      "<ART MANNSCHAFTEN=\"8\" DURCHGAENGE=\"7\" BAHNEN=\"4\" PAUSE=\"0\">\r\n";
    for (size_t h = 0; h < heats.size(); ++h) {
        xml += "<DURCHGANG DURCHGANG=\"" + std::to_string(h + 1) + "\">\r\n";
        for (const auto& [lane, starter, opponent] : heats[h])
            xml += "<BAHN BAHN=\"" + std::to_string(lane) + "\" ANSPIELER=\"" + std::to_string(starter)
                   + "\" GEGNER=\"" + std::to_string(opponent) + "\"/>\r\n";
        xml += "</DURCHGANG>\r\n";
    }
    return xml + "</ART>\r\n</SPIELPLAN>\r\n";
}

} // namespace

class SpecialSchedule : public ViewTest {
protected:
    // The choice dialog's OK with the given kind and name.
    void choose(const std::string& kind, const std::string& name)
    {
        // Name and kind are captured by value because the runner is called after this method has
        // returned. It stays set, so later commands get the same choice.
        view->SetModalRunner([this, kind, name](CGleitorView::ViewDialog dialog) {
            EXPECT_EQ(dialog, CGleitorView::ViewDialog::SpecialScheduleChoice);
            view->m_specialScheduleName = name;
            view->m_specialScheduleMode = kind + "_" + name;
            return static_cast<int>(plat::IDOK);
        });
    }
};

TEST_F(SpecialSchedule, TheReaderTakesTheFileOfTheKindAndTheGamesUpToTheLaneCount)
{
    // Lane 5 lies past the lane count of 4 and stands before lane 3 on purpose: the reading ends
    // there, so lane 3's game 4 : 5 is not taken either.
    writeFile("Spielplan/besgerade0Pausen/8-7-4-0.xml",
              scheduleFile({{{1, 8, 1}, {2, 2, 7}, {5, 6, 3}, {3, 4, 5}}, {{1, 7, 4}}}));
    // Same name under the other kind, with other games and three heats, so that reading the wrong
    // folder shows in the pairs and in the heat count.
    writeFile("Spielplan/besgerade2Pausen/8-7-4-0.xml", scheduleFile({{{1, 1, 2}}, {}, {}}));
    addRows({"1", "2", "3", "4", "5", "6", "7", "8"});
    view->m_specialScheduleMode = "besgerade0Pausen_8-7-4-0";
    view->m_specialScheduleName = "8-7-4-0";
    view->m_scheduleHeat = 1;
    view->LoadSpecialSchedule();

    EXPECT_EQ(view->m_scheduleLaneCount, 4);
    // Counted from the heats in the file; its ART line says 7.
    EXPECT_EQ(view->m_scheduleHeatCount, 2);
    const std::vector<int> pairs(view->m_schedulePairs.begin(), view->m_schedulePairs.begin() + 6);
    // Heat 1 gives 8 : 1 and 2 : 7 as starter and opponent in turn; the places after them hold -2.
    EXPECT_EQ(pairs, (std::vector<int>{8, 1, 2, 7, -2, -2}));
}

TEST_F(SpecialSchedule, ChoosingAScheduleSetsItsModeColumnsAndTexts)
{
    choose("besgerade0Pausen", "8-7-4-0");
    view->OnSpecialSchedule();
    EXPECT_TRUE(view->m_modeTeam && view->m_modeSpecialSchedule && view->m_modeTeamLayout);
    EXPECT_TRUE(view->m_specialColumnsShown);
    EXPECT_EQ(view->m_specialColumnCount, 11);
    EXPECT_EQ(captions()[8], text("ID_VER_MANNSCHAFTEN1", "Spalte8"));
    EXPECT_EQ(frame.titles.back(), text("PROGRAM_HEADER", "MainHeader") + "   " + view->FormatSpecialScheduleCaption());
    EXPECT_EQ(frame.header.GetText(), text("ID_VER_MANNSCHAFTEN1", "HeaderDefault_bes_Spielplan"));
    EXPECT_GT(frame.timerKills, 0);

    // Chosen again while its columns are shown: the teams stay.
    addRows({"1", "2"});
    // Another kind and name, so the mode has to change while the rows stay.
    choose("besgerade2Pausen", "10-9-4-2");
    view->OnSpecialSchedule();
    EXPECT_EQ(column(1), "1,2");
    EXPECT_EQ(view->m_specialScheduleMode, "besgerade2Pausen_10-9-4-2");

    // Cancelled: nothing changes.
    view->SetModalRunner([](CGleitorView::ViewDialog) { return static_cast<int>(plat::IDCANCEL); });
    // Switched to a layout of 10 columns first, since a schedule set up despite the cancel would
    // show 11.
    view->SetupTarget1Event();
    view->OnSpecialSchedule();
    EXPECT_TRUE(view->m_modeTarget1);
    EXPECT_EQ(view->m_list.GetColumnCount(), 10);
}

TEST_F(SpecialSchedule, ANameThatIsNoScheduleNameIsRefused)
{
    choose("besgerade0Pausen", "8-7-4-0");
    view->OnSpecialSchedule();
    addRows({"1"});
    // A path leading out of the folder, three numbers instead of four, a valid name with a path
    // behind it, and no name at all.
    for (const char* name : {"../../Sonstiges/x", "8-7-4", "8-7-4-0/..", ""}) {
        SCOPED_TRACE(name);
        ui().reset();
        // The dialog has already put the bad name and another kind into the view when the command
        // refuses them, so both must go back to the accepted schedule.
        choose("besondererSpielplan", name);
        view->OnSpecialSchedule();
        EXPECT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(view->m_specialScheduleName, "8-7-4-0");
        EXPECT_EQ(view->m_specialScheduleMode, "besgerade0Pausen_8-7-4-0");
        EXPECT_EQ(column(1), "1");
    }
}

TEST_F(SpecialSchedule, ALoadedScheduleEventKeepsItsRowsAndColumns)
{
    choose("besgerade0Pausen", "8-7-4-0");
    view->OnSpecialSchedule();
    addRows({"1", "2"});
    view->m_list.SetItemText(0, 0, "1");
    view->m_list.SetItemText(1, 0, "2");
    view->m_eventFilePath = path("bes.dat");
    ASSERT_TRUE(eventfile::OnFileSave(*view));
    // Clears the schedule's layout from the view, so that what is checked below comes from the
    // opened file.
    view->SetupTarget1Event();
    ASSERT_TRUE(eventfile::OpenEventFile(*view, path("bes.dat")));
    view->m_eventFilePath = path("bes.dat");

    // The runner from the start still answers OK with the same schedule. The command must not set
    // the list up anew, which would lose the loaded teams and the file path.
    view->OnSpecialSchedule();
    EXPECT_EQ(view->m_list.GetColumnCount(), 11);
    EXPECT_EQ(column(1), "1,2");
    EXPECT_EQ(view->m_eventFilePath, path("bes.dat"));
    EXPECT_EQ(view->m_specialColumnCount, 11);
    EXPECT_EQ(view->m_teamColumnCount, 0);
}
