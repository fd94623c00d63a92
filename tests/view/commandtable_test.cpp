// The view's command table: every menu command reaches a handler, and the
// update handlers enable and check items from the event's state.
#include "view_fixture.h"

#include "app/menuresource.h"

#include <functional>
#include <set>

using viewtest::ViewTest;

namespace {

void collectIds(const std::vector<MenuResourceItem>& items, std::set<int>& ids)
{
    for (const MenuResourceItem& item : items) {
        if (item.id)
            ids.insert(item.id);
        collectIds(item.items, ids);
    }
}

} // namespace

class CommandTable : public ViewTest {};

TEST_F(CommandTable, EveryMenuCommandOfTheViewHasItsHandler)
{
    std::set<int> ids;
    collectIds(MainMenuResource(), ids);
    for (int id = cmd::RecentFile2; id <= cmd::RecentFile4; ++id)
        ids.insert(id);
    for (int id : {cmd::RowDisqualify, cmd::RowNotPresent, cmd::RowExcused, cmd::RowReadmit, cmd::RowDelete,
                   cmd::RowSmallPenalty, cmd::RowBigPenalty, cmd::RowLiftSmallPenalty, cmd::RowLiftBigPenalty,
                   cmd::FilePrintDirect})
        ids.insert(id);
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
    EXPECT_FALSE(router.Execute(cmd::TeamGroupB));
    EXPECT_FALSE(view->m_groupB);
    EXPECT_TRUE(router.Execute(cmd::TeamGroupA));
    EXPECT_EQ(view->m_list.GetColumnCount(), 11);

    // Sort ranks the team list by points.
    addRows({"1", "2"});
    view->m_list.SetItemText(1, 4, "2");
    EXPECT_TRUE(router.Execute(cmd::Sort));
    EXPECT_EQ(column(1), "2,1");
    EXPECT_EQ(column(0), "1,2");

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
    auto with = [](std::set<int> s, std::initializer_list<int> more) {
        s.insert(more);
        return s;
    };
    const std::set<int> targetWithRows = {InputTargetNames, SwitchGroups, ResetTournament, PdfCertificates, Sort,
                                          PromotionRelegation, PrintPaymentConfirmation, PrintParticipantList,
                                          PrintBlankTeamStripes, RefereeStacked, RefereeSideBySide};
    auto rows = [this](int n) {
        for (int i = 0; i < n; ++i)
            view->m_list.InsertItem(i, "");
    };
    auto finals = [this](bool groupsOf3) {
        view->SetupTeamGroupA();
        view->m_modeTeam = view->m_groupA = false;
        view->m_modeFinals = true;
        view->m_finals3 = groupsOf3;
    };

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
