// Changes not saved yet: what counts as one, and the question the commands
// that replace the event ask before they do.
#include "view_fixture.h"

#include "entry/bahnkartenlogic.h"
#include "entry/teamentrylogic.h"
#include "eventfile/eventfiles.h"
#include "platform/commands.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/ui.h"

using viewtest::ViewTest;

namespace {

class Unsaved : public ViewTest {
protected:
    // A team event of kind "Liga" with a file and three teams, as saved.
    void savedTeamEvent()
    {
        view->SetupTeamGroupA();
        view->m_Veranstaltungsart = "Liga";
        view->m_Datum = "12.10.2024";
        plat::createFolders(path("ev"));
        view->m_eventFilePath = path("ev/liga.dat");
        for (int n = 1; n <= 3; ++n)
            addTeam("Verein " + std::to_string(n));
        ASSERT_TRUE(eventfile::OnFileSave(*view));
        ui().reset();
    }
    // A team typed into the team entry dialog and stored with OK.
    void addTeam(const std::string& club)
    {
        CTeamEntryLogic entry(*view);
        entry.Fill();
        entry.m_strVereinsname = club;
        entry.OnOK();
    }
    bool run(int command) { return view->GetCommandMap().Run(command); }
    std::string question() { return text("Veranstaltungsdatei", "Aenderungen_speichern"); }
    bool asked(size_t message = 0)
    {
        return ui().messages.size() > message && ui().messages[message].text.rfind(question(), 0) == 0;
    }
};

} // namespace

TEST_F(Unsaved, WhatChangesTheEventAndWhatLeavesItAsSaved)
{
    EXPECT_FALSE(eventfile::IsEventModified(*view));
    // A mode chosen for an empty list loses nothing.
    view->SetupTeamGroupA();
    EXPECT_FALSE(eventfile::IsEventModified(*view));
    savedTeamEvent();
    EXPECT_FALSE(eventfile::IsEventModified(*view));

    // Each change, and what makes it saved again.
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"a team added", [this] { addTeam("ESV"); }},
        {"a penalty", [this] { select(0); view->OnRowSmallPenalty(); }},
        {"a row marked not present, deduction cancelled",
         [this] {
             select(1);
             ui().answers = {plat::IDCANCEL};
             view->OnRowNotPresent();
         }},
        {"the date of the header", [this] { view->m_Datum = "13.10.2024"; }},
        {"a row deleted",
         [this] {
             select(0);
             view->OnRowDelete();
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_TRUE(eventfile::IsEventModified(*view));
        ASSERT_TRUE(eventfile::OnFileSave(*view));
        EXPECT_FALSE(eventfile::IsEventModified(*view));
    }

    // Changed back by hand, the event is as saved.
    const std::string club = cell(0, 2);
    view->m_list.SetItemText(0, 2, "anders");
    EXPECT_TRUE(eventfile::IsEventModified(*view));
    view->m_list.SetItemText(0, 2, club);
    EXPECT_FALSE(eventfile::IsEventModified(*view));

    // Loaded: as its file holds it.
    addTeam("ESV 2");
    {
        // Read as another copy reads it once this one let go of it.
        view->m_eventLock.ReleaseAll();
        CGleitorView other;
        ASSERT_TRUE(eventfile::OpenEventFile(other, path("ev/liga.dat")));
        EXPECT_FALSE(eventfile::IsEventModified(other));
    }
    // New: nothing to lose.
    view->OnNewEvent();
    EXPECT_FALSE(eventfile::IsEventModified(*view));
}

TEST_F(Unsaved, LaneCardOkSavesTheEventItselfAndLeavesNothingToSave)
{
    savedTeamEvent();
    addTeam("Verein 4");
    ASSERT_TRUE(eventfile::OnFileSave(*view));
    CBahnkartenLogic cards(*view);
    ASSERT_TRUE(cards.OnInitDialog());
    for (int lane = 1; lane <= 2; ++lane) {
        cards.OnCellUpdate(CBahnkartenLogic::kStarterNet, "9");
        cards.OnCellUpdate(CBahnkartenLogic::kOpponentNet, "4");
        if (lane == 1)
            cards.OnWeiter();
    }
    cards.OnButtonOk();
    ASSERT_EQ(cards.m_end, CBahnkartenLogic::End::Accepted);
    EXPECT_EQ(cell(0, 4), "2"); // the standings changed, and are saved
    EXPECT_FALSE(eventfile::IsEventModified(*view));
}

TEST_F(Unsaved, NewOpenAndARecentFileAskBeforeTheChangesAreLost)
{
    savedTeamEvent();
    // Another event to open, and a recent-file entry naming it.
    {
        CGleitorView other;
        other.SetupTeamGroupA();
        other.m_list.InsertItem(0, "1");
        other.m_eventFilePath = path("ev/anders.dat");
        ASSERT_TRUE(eventfile::OnFileSave(other));
    }
    frame.recent[0] = path("ev/anders.dat");

    struct Case {
        const char* name;
        int command;
    };
    for (const Case c : {Case{"New", cmd::FileNew}, Case{"Open", cmd::FileOpen},
                         Case{"a recent file", cmd::RecentFile1}, Case{"the group switch", cmd::SwitchGroups},
                         Case{"target shooting", cmd::Target1Heat}}) {
        SCOPED_TRACE(c.name);
        addTeam("ESV");
        ASSERT_EQ(view->m_list.GetItemCount(), 4);

        // Cancel: nothing happens, the team stays.
        ui().reset();
        ui().answers = {plat::IDCANCEL};
        run(c.command);
        EXPECT_TRUE(asked());
        EXPECT_EQ(ui().messages.size(), 1u);
        EXPECT_TRUE(ui().fileRequests.empty());
        EXPECT_EQ(view->m_list.GetItemCount(), 4);
        EXPECT_TRUE(eventfile::IsEventModified(*view));

        // Yes: saved as Save saves, then the command goes on.
        ui().reset();
        ui().answers = {plat::IDYES};
        ui().fileAnswers = {path("ev/anders.dat")};
        run(c.command);
        EXPECT_TRUE(asked());
        EXPECT_NE(view->m_eventFilePath, path("ev/liga.dat"));
        CGleitorView reread;
        ASSERT_TRUE(eventfile::OpenEventFile(reread, path("ev/liga.dat")));
        EXPECT_EQ(reread.m_list.GetItemCount(), 4);
        reread.m_eventLock.ReleaseAll(); // read as by a copy that ended since

        // Back to the event, and the team typed again; No drops it.
        ASSERT_TRUE(eventfile::OpenEventFile(*view, path("ev/liga.dat")));
        view->m_eventFilePath = path("ev/liga.dat");
        view->m_groupAFilePath.clear();
        view->m_groupBFilePath.clear();
        select(3);
        view->OnRowDelete();
        ASSERT_TRUE(eventfile::OnFileSave(*view));
        addTeam("ESV");
        ui().reset();
        ui().answers = {plat::IDNO};
        ui().fileAnswers = {path("ev/anders.dat")};
        run(c.command);
        EXPECT_TRUE(asked());
        EXPECT_NE(view->m_list.GetItemCount(), 4);
        ASSERT_TRUE(eventfile::OpenEventFile(reread, path("ev/liga.dat")));
        EXPECT_EQ(reread.m_list.GetItemCount(), 3);
        reread.m_eventLock.ReleaseAll();

        ASSERT_TRUE(eventfile::OpenEventFile(*view, path("ev/liga.dat")));
        view->m_eventFilePath = path("ev/liga.dat");
    }

    // Nothing changed: no question. Nor for a mode that keeps the rows or an
    // empty recent-file entry.
    ui().reset();
    view->SetupTeamGroupA();
    view->m_list.InsertItem(0, "1");
    run(cmd::TeamGroupA);
    frame.recent[1].clear();
    run(cmd::RecentFile2);
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(view->m_list.GetItemCount(), 4);
    ASSERT_TRUE(eventfile::OnFileSave(*view));
    ui().reset();
    ui().fileAnswers = {std::nullopt};
    run(cmd::FileOpen);
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(Unsaved, ASaveThatFailsStopsTheCommand)
{
    savedTeamEvent();
    addTeam("ESV");
    // The file cannot be written, as in a folder the user may not write to.
    plat::setWriteFaultForTesting(plat::WriteStep::CreateTemp);
    ui().answers = {plat::IDYES};
    run(cmd::FileNew);
    plat::setWriteFaultForTesting(plat::WriteStep::None);
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_TRUE(asked());
    EXPECT_EQ(ui().messages[1].caption, text("MESSAGE_BOX", "Titel_Fehler"));
    EXPECT_EQ(view->m_list.GetItemCount(), 4);
    EXPECT_EQ(view->m_eventFilePath, path("ev/liga.dat"));
    EXPECT_TRUE(eventfile::IsEventModified(*view));

    // An event without a file whose name the user does not give: no save, no New.
    view->m_eventFilePath.clear();
    ui().reset();
    ui().answers = {plat::IDYES, plat::IDCANCEL}; // save; then the default name declined
    run(cmd::FileNew);
    EXPECT_EQ(view->m_list.GetItemCount(), 4);
    EXPECT_EQ(ui().fileRequests.size(), 1u); // Save As offered, and cancelled
}
