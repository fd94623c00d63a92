// The view's command table: every menu command reaches a handler, the
// update handlers enable and check items from the event's state, and every
// enabled command does something a user can see.
#include "view_fixture.h"

#include "app/menuresource.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <map>
#include <sstream>
#include <functional>
#include <set>

using viewtest::ViewTest;

namespace {

// Checks the view's command map from three sides: which ids have a handler, what the update
// handlers enable and check in a given event state, and whether running a command leaves a trace.
// The ids come from the menu resource plus a few listed by hand. The state tables build a new view
// for each case, set its mode flags and rows, and then query or run commands on it. For the effect
// check, a text fingerprint of list, menu state, frame and files is taken before and after a
// command, while scripted runners and a timer keep dialogs from blocking.
void collectIds(const std::vector<MenuResourceItem>& items, std::set<int>& ids)
{
    for (const MenuResourceItem& item : items) {
        if (item.id)
            ids.insert(item.id);
        collectIds(item.items, ids);
    }
}

// The menu's commands, the recent files beyond the first, the row menu's and
// the direct print.
std::set<int> offeredCommandIds()
{
    std::set<int> ids;
    collectIds(MainMenuResource(), ids);
    // Walks the ids numerically, so RecentFile2 to RecentFile4 must stay consecutive.
    for (int id = cmd::RecentFile2; id <= cmd::RecentFile4; ++id)
        ids.insert(id);
    for (int id : {cmd::RowDisqualify, cmd::RowNotPresent, cmd::RowExcused, cmd::RowReadmit, cmd::RowDelete,
                   cmd::RowSmallPenalty, cmd::RowBigPenalty, cmd::RowLiftSmallPenalty, cmd::RowLiftBigPenalty,
                   cmd::FilePrintDirect})
        ids.insert(id);
    return ids;
}

// A snapshot of the windows on screen. CommandEffects::run takes one before and one after a
// command, and the difference is what the command opened.
std::set<QWidget*> visibleWindows()
{
    std::set<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            out.insert(w);
    return out;
}

} // namespace

class CommandTable : public ViewTest {};

// Compares in both directions: an id outside the list below must have a handler in the view, and
// an id in the list must have none. Moving a command between view and frame therefore means
// editing the list too.
TEST_F(CommandTable, EveryMenuCommandOfTheViewHasItsHandler)
{
    const std::set<int> ids = offeredCommandIds();
    // The frame's and the application's own, and the edit items nobody handles.
    const std::set<int> elsewhere = {cmd::FilePrintSetup, cmd::AppExit,     cmd::EditUndo,     cmd::EditCut,
                                     cmd::EditCopy,       cmd::EditPaste,   cmd::ViewToolbar,  cmd::ViewStatusBar,
                                     cmd::HelpTopics,     cmd::AppAbout,    cmd::LanguageFirst};
    for (int id : ids)
        EXPECT_EQ(view->GetCommandMap().HasHandler(id), elsewhere.count(id) == 0) << id;
}

TEST_F(CommandTable, CommandsRunTheirHandlersAndDisabledOnesDoNot)
{
    CommandRouter router;
    router.SetViewCommands(&view->GetCommandMap());
    EXPECT_TRUE(router.Execute(cmd::Target2Heats));
    EXPECT_EQ(view->m_list.GetColumnCount(), 17);
    // A disabled command makes Execute return false, and the flag checked next shows that its
    // handler did not run either.
    EXPECT_FALSE(router.Execute(cmd::TeamGroupB));
    EXPECT_FALSE(view->m_groupB);
    EXPECT_TRUE(router.Execute(cmd::TeamGroupA));
    EXPECT_EQ(view->m_list.GetColumnCount(), 11);

    // Sort ranks the team list by points.
    addRows({"1", "2"});
    // Gives the second row 2 points in column 4, so after sorting team 2 stands above team 1.
    // Column 1 then reads "2,1", while the ranks in column 0 are numbered afresh from the top as
    // "1,2".
    view->m_list.SetItemText(1, 4, "2");
    EXPECT_TRUE(router.Execute(cmd::Sort));
    EXPECT_EQ(column(1), "2,1");
    EXPECT_EQ(column(0), "1,2");

    // This command relies on the rows added above: in a team event without rows its update handler
    // disables it, and Execute would return false.
    EXPECT_TRUE(router.Execute(cmd::HideQuotient));
    EXPECT_TRUE(view->m_hideQuotient);
    EXPECT_FALSE(view->m_showQuotient);
    EXPECT_TRUE(router.Execute(cmd::RefereeSideBySide));
    EXPECT_FALSE(view->m_refereeStacked);
    EXPECT_TRUE(router.Execute(cmd::ShowGameResults));
    EXPECT_TRUE(view->m_showGameResults);
}

TEST_F(CommandTable, UpdateHandlersFollowTheEventsState)
{
    using namespace cmd;
    // Each id here must have an update handler, or the ASSERT below ends the test. TeamGroupB and
    // the DataSave and DataLoad commands appear in no state's enabled set, so they are checked to
    // stay disabled throughout.
    const std::vector<int> updated = {
        InputTeams, InputTargetNames, InputLaneCards, TeamGroupB, DataSaveTeam, DataSaveTarget1, DataSaveTarget2,
        DataLoadTeam, DataLoadTarget1, DataLoadTarget2, SwitchGroups, TournamentAbort, ResetTournament,
        PdfCertificates, Sort, PromotionRelegation, PrintPaymentConfirmation, PrintParticipantList, PrintSchedule,
        PrintLaneCards, PrintTeamStripes, PrintGameResults, PrintBlankTeamStripes, PrintAssociationResults,
        ShowQuotient, HideQuotient, ShowGameResults, HideGameResults, RefereeStacked, RefereeSideBySide};
    const std::set<int> teamWithRows = {InputTeams, InputLaneCards, SwitchGroups, ResetTournament, PdfCertificates,
                                        Sort, PromotionRelegation, PrintPaymentConfirmation, PrintParticipantList,
                                        PrintSchedule, PrintLaneCards, PrintTeamStripes, PrintGameResults,
                                        PrintBlankTeamStripes, ShowQuotient, HideQuotient, ShowGameResults,
                                        HideGameResults, RefereeStacked, RefereeSideBySide};
    // Takes the set by value, so the shared base set stays as it is for the other states.
    auto with = [](std::set<int> s, std::initializer_list<int> more) {
        s.insert(more);
        return s;
    };
    const std::set<int> targetWithRows = {InputTargetNames, SwitchGroups, ResetTournament, PdfCertificates, Sort,
                                          PromotionRelegation, PrintPaymentConfirmation, PrintParticipantList,
                                          PrintBlankTeamStripes, RefereeStacked, RefereeSideBySide};
    // Inserts empty rows from index 0, which suits a list that a setup call has just laid out.
    auto rows = [this](int n) {
        for (int i = 0; i < n; ++i)
            view->m_list.InsertItem(i, "");
    };
    // Finals borrow the team layout: group A is set up first, and then the mode flags are switched
    // over by hand. The order matters, because the setup call puts the view into team mode.
    auto finals = [this](bool groupsOf3) {
        view->SetupTeamGroupA();
        view->m_modeTeam = view->m_groupA = false;
        view->m_modeFinals = true;
        view->m_finals3 = groupsOf3;
    };

    // One row of the table. An updated id missing from enabled must be disabled, and one missing
    // from checked must carry no check mark, so both sets have to be complete.
    struct State {
        const char* name;
        std::function<void()> setup;
        std::set<int> enabled;
        std::set<int> checked;
    };
    const std::vector<State> states = {
        {"no mode", [] {}, {SwitchGroups, PrintBlankTeamStripes}, {}},
        {"team without rows", [this] { view->SetupTeamGroupA(); }, {InputTeams, SwitchGroups, PrintBlankTeamStripes},
         {}},
        {"team, heat 1 of 3 teams",
         [&] {
             view->SetupTeamGroupA();
             rows(3);
             // In heat 1 TournamentAbort is expected to be disabled; the next state, with the same
             // three teams in heat 2, expects it enabled.
             view->m_currentHeat = 1;
         },
         teamWithRows, {ShowQuotient, ShowGameResults, RefereeStacked}},
        {"team, heat 2 of 3 teams, other settings",
         [&] {
             view->SetupTeamGroupA();
             rows(3);
             view->m_currentHeat = 2;
             view->OnHideQuotient();
             view->OnHideGameResults();
             view->OnRefereeSideBySide();
         },
         with(teamWithRows, {TournamentAbort}), {HideQuotient, HideGameResults, RefereeSideBySide}},
        {"special schedule of 7 heats, heat 4 of 8 teams",
         [&] {
             view->SetupTeamGroupA();
             rows(8);
             view->m_modeSpecialSchedule = true;
             view->m_scheduleHeatCount = 7;
             view->m_currentHeat = 4;
         },
         with(teamWithRows, {TournamentAbort}), {ShowQuotient, ShowGameResults, RefereeStacked}},
        {"target, 1 heat",
         [&] {
             view->SetupTarget1Event();
             rows(2);
             // A late heat, yet TournamentAbort is still missing from the expected set: in a
             // target event the heat number does not enable it.
             view->m_currentHeat = 5;
         },
         targetWithRows, {RefereeStacked}},
        {"target, 2 heats",
         [&] {
             view->SetupTarget2Event();
             rows(2);
         },
         with(targetWithRows, {PrintAssociationResults}), {RefereeStacked}},
        {"finals in pairs",
         [&] {
             finals(false);
             rows(4);
         },
         {InputLaneCards, SwitchGroups, ResetTournament, PdfCertificates, Sort, PrintLaneCards, PrintBlankTeamStripes,
          ShowQuotient, HideQuotient, ShowGameResults, HideGameResults, RefereeStacked, RefereeSideBySide},
         {ShowQuotient, ShowGameResults, RefereeStacked}},
        {"finals in groups of 3 without rows", [&] { finals(true); }, {SwitchGroups, PrintTeamStripes}, {}},
    };

    for (const State& state : states) {
        // A new view for each state, so that mode flags, rows and display choices from the
        // previous one cannot leak into the next. The setup lambdas reach the view through the
        // fixture's member and so act on the new one.
        view = std::make_unique<CGleitorView>();
        view->OnInitialUpdate();
        state.setup();
        for (int id : updated) {
            CCmdUI ui(id);
            ASSERT_TRUE(view->GetCommandMap().RunUpdate(ui)) << id;
            EXPECT_EQ(ui.IsEnabled(), state.enabled.count(id) > 0) << state.name << ": " << id;
            EXPECT_EQ(ui.GetCheck() != 0, state.checked.count(id) > 0) << state.name << ": " << id;
        }
        // The commands without an update handler are always offered.
        for (int id : {ContestData, TeamGroupA, Target1Heat, Target2Heats, FileNew, FileSave})
            EXPECT_FALSE(view->GetCommandMap().HasUpdateHandler(id)) << id;
    }
}

// Every command the view offers does something a user can see: it opens a
// window or a box, asks for a file, prints, starts a program, writes a file
// or changes the list or the menu's state.
class CommandEffects : public ViewTest {
protected:
    // What a user could tell apart before and after a command.
    std::string fingerprint(const std::set<int>& ids)
    {
        // Everything goes into one string, so run can detect a change with a single comparison.
        std::ostringstream out;
        const plat::ReportList& list = view->m_list;
        out << "cols " << list.GetColumnCount() << " rows " << list.GetItemCount() << "\n";
        for (int c = 0; c < list.GetColumnCount(); ++c)
            out << list.GetColumnCaption(c) << "|";
        out << "\n";
        for (int r = 0; r < list.GetItemCount(); ++r) {
            for (int c = 0; c < list.GetColumnCount(); ++c)
                out << list.GetItemText(r, c) << "|";
            out << "\n";
        }
        // Ids without an update handler add nothing here. The others contribute their enabled and
        // check state, which is how a command that merely moves a check mark still counts as a
        // change.
        for (int id : ids) {
            CCmdUI ui(id);
            if (view->GetCommandMap().RunUpdate(ui))
                out << id << ":" << ui.IsEnabled() << ui.GetCheck() << " ";
        }
        out << "\ntitles " << frame.titles.size() << " banner " << frame.banner.GetText() << " header "
            << frame.header.GetText() << "\n";
        QDirIterator files(QString::fromStdString(path("")), QDir::Files | QDir::Hidden,
                           QDirIterator::Subdirectories);
        // The directory iterator promises no order, so the lines are sorted through a set;
        // otherwise the same files could give two different fingerprints.
        std::set<std::string> listing;
        while (files.hasNext()) {
            const QFileInfo info(files.next());
            // Size alone would miss a file rewritten with the same length; the modification time
            // in milliseconds brings that out.
            listing.insert(info.filePath().toStdString() + " " + std::to_string(info.size()) + " " +
                           std::to_string(info.lastModified().toMSecsSinceEpoch()));
        }
        for (const std::string& line : listing)
            out << line << "\n";
        return out.str();
    }

    // Runs the command as the menu does; what it showed or asked for is
    // recorded, every window it left open is closed again.
    struct Outcome {
        // Stays false when the update handler disabled the command; the caller then skips the
        // state instead of counting it as idle.
        bool ran = false;
        bool visible = false; // a box, a window, a file, print or font dialog, a program
        bool changed = false; // the list, the menus' state or the program folder
    };
    Outcome run(int id, const std::set<int>& ids)
    {
        Outcome outcome;
        CCmdUI ui(id);
        // RunUpdate returns false for a command without an update handler, and such a command goes
        // on to be run.
        if (view->GetCommandMap().RunUpdate(ui) && !ui.IsEnabled())
            return outcome;
        int dialogs = 0;
        // Counts the request and answers as if the user had cancelled, so no modal loop starts.
        // Both runners capture this call's local counter and remain installed afterwards, so each
        // call needs a view of its own, as the test below provides.
        view->SetModalRunner([&](CGleitorView::ViewDialog) {
            ++dialogs;
            return plat::IDCANCEL;
        });
        view->SetPopupMenuRunner([&](QMenu&, const QPoint&) -> QAction* {
            ++dialogs;
            return nullptr;
        });
        // A window run modally without the view's runner is closed as soon
        // as it shows.
        QTimer closer;
        // The timer can fire only while the handler spins an event loop, which is what a modal
        // window does. It repeats, so a second window opened after the first is closed on a later
        // tick. The reject() after close() also ends a dialog that ignores the close event.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++dialogs;
                modal->close();
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
            }
        });
        closer.start(10);
        const std::set<QWidget*> before = visibleWindows();
        const std::string was = fingerprint(ids);
        // Drops what the setup and the update handlers may have recorded, so that only the
        // command's own requests count below.
        ui_().reset();
        outcome.ran = view->GetCommandMap().Run(id);
        closer.stop();
        const std::set<QWidget*> after = visibleWindows();
        // Modeless windows are caught here: whatever is visible now but was not before counts as
        // opened by the command and is closed.
        for (QWidget* w : after)
            if (!before.count(w)) {
                ++dialogs;
                w->close();
            }
        const auto& s = ui_();
        outcome.visible = dialogs > 0 || !s.messages.empty() || !s.fileRequests.empty() || !s.processes.empty() ||
                          !s.printRequests.empty() || !s.printJobs.empty() || !s.fontRequests.empty();
        // Taken after the new windows were closed, so a change made by closing them counts as
        // well.
        outcome.changed = fingerprint(ids) != was;
        return outcome;
    }
    // Inside run the local CCmdUI named ui hides the fixture's ui(), hence this second name.
    testsupport::ScriptedUi& ui_() { return ui(); }
};

TEST_F(CommandEffects, EveryEnabledCommandDoesSomething)
{
    const std::set<int> ids = offeredCommandIds();
    // Only ids with a handler in the view can be run through its command map; the rest are left
    // out.
    std::set<int> viewIds;
    for (int id : ids)
        if (view->GetCommandMap().HasHandler(id))
            viewIds.insert(id);

    auto rows = [this](int n) {
        std::vector<std::string> numbers;
        for (int i = 1; i <= n; ++i)
            numbers.push_back(std::to_string(i));
        addRows(numbers);
        for (int r = 0; r < n; ++r)
            view->m_list.SetItemText(r, 2, "Team " + std::to_string(r + 1));
        // Selects the first row, so commands that work on a selected row have one.
        select(0);
    };
    const std::vector<std::pair<const char*, std::function<void()>>> states = {
        {"no event", [] {}},
        {"team, heat 1",
         [&] {
             view->SetupTeamGroupA();
             rows(4);
             view->m_currentHeat = 1;
         }},
        {"team, heat 3",
         [&] {
             view->SetupTeamGroupA();
             rows(4);
             // The later heat is needed for TournamentAbort, which heat 1 leaves disabled; without
             // this state the last loop would report it as never enabled.
             view->m_currentHeat = 3;
         }},
        {"target, 1 heat",
         [&] {
             view->SetupTarget1Event();
             rows(3);
         }},
        {"target, 2 heats",
         [&] {
             view->SetupTarget2Event();
             rows(3);
         }},
        {"finals in pairs",
         [&] {
             view->SetupTeamGroupA();
             view->m_modeTeam = view->m_groupA = false;
             view->m_modeFinals = true;
             rows(4);
         }},
    };

    // Where doing nothing is right: the choice is made already, the rows
    // stand in order already, there is no row or no event, or the row menu
    // does not offer the command.
    const std::set<int> rowCommands = {cmd::RowDisqualify, cmd::RowNotPresent, cmd::RowExcused, cmd::RowReadmit,
                                       cmd::RowDelete, cmd::RowSmallPenalty, cmd::RowBigPenalty,
                                       cmd::RowLiftSmallPenalty, cmd::RowLiftBigPenalty};
    const std::set<int> penalties = {cmd::RowSmallPenalty, cmd::RowBigPenalty, cmd::RowLiftSmallPenalty,
                                     cmd::RowLiftBigPenalty};
    auto rightlyIdle = [&](int id, const std::string& state) {
        // Returns at once, so without an event the excuses further down do not apply: apart from
        // the row commands and FileSave, whatever runs must show an effect.
        if (state == "no event")
            return rowCommands.count(id) > 0 || id == cmd::FileSave;
        // The row menu offers penalties to teams only.
        if (state.rfind("target", 0) == 0 && penalties.count(id))
            return true;
        // A new view already has these three choices set, so selecting them again changes nothing.
        if (id == cmd::ShowQuotient || id == cmd::ShowGameResults || id == cmd::RefereeStacked)
            return true;
        return id == cmd::Sort;
    };
    // Offered nowhere: their update handlers keep them disabled for good.
    const std::set<int> alwaysDisabled = {cmd::TeamGroupB,    cmd::DataSaveTeam,    cmd::DataSaveTarget1,
                                          cmd::DataSaveTarget2, cmd::DataLoadTeam,  cmd::DataLoadTarget1,
                                          cmd::DataLoadTarget2};

    // Collected over all states first, so a command idle in several of them gives one failure that
    // names each state.
    std::map<int, std::vector<std::string>> idle; // command: the states where it did nothing
    std::set<int> offered;
    for (int id : viewIds) {
        for (const auto& [name, setup] : states) {
            view = std::make_unique<CGleitorView>();
            view->OnInitialUpdate();
            setup();
            // Recent files that are gone: opening one says so.
            frame.recent = {path("weg1.tur"), path("weg2.tur"), path("weg3.tur"), path("weg4.tur")};
            const Outcome outcome = run(id, viewIds);
            if (!outcome.ran)
                continue;
            offered.insert(id);
            if (!outcome.visible && !outcome.changed && !rightlyIdle(id, name))
                idle[id].push_back(name);
        }
    }
    for (const auto& [id, names] : idle) {
        std::string where;
        for (const std::string& n : names)
            where += " [" + n + "]";
        ADD_FAILURE() << "command " << id << " did nothing in:" << where;
    }
    // Exactly one of the two must hold. A command that is neither offered nor listed went untried,
    // and a listed one that was offered no longer belongs in alwaysDisabled; both fail.
    for (int id : viewIds)
        EXPECT_NE(offered.count(id) > 0, alwaysDisabled.count(id) > 0) << "command " << id << (offered.count(id) ? " is offered" : " was never enabled here, so it went untried");
}
