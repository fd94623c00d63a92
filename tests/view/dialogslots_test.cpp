// The input commands and the modeless dialog slots.
#include "view_fixture.h"

#include "controls/controlid.h"
#include "entry/mannschafteneingebendlg.h"
#include "eventfile/eventfiles.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPointer>
#include <map>
#include <set>

using viewtest::ViewTest;
using Kind = CGleitorView::ViewDialog;

class DialogSlots : public ViewTest {
protected:
    // Dialogs made through the view's seam: counted, and failing on request.
    void countDialogs()
    {
        view->SetSlotDialogFactory([this](Kind kind) {
            ++made[kind];
            auto* dialog = new QDialog(view.get());
            QObject::connect(dialog, &QObject::destroyed, [this, kind] { ++destroyed[kind]; });
            const bool fail = failing.count(kind) > 0;
            const bool closesItself = closingItself.count(kind) > 0;
            return CGleitorView::SlotDialog{dialog, [this, fail, closesItself] {
                                                if (closesItself)
                                                    view->CloseTeamEntryDialog();
                                                return !fail;
                                            }};
        });
    }

    std::map<Kind, int> made;
    std::map<Kind, int> destroyed;
    std::set<Kind> failing;
    std::set<Kind> closingItself;
};

TEST_F(DialogSlots, ACommandOpensItsDialogOnceUntilItCloses)
{
    view->SetupTeamGroupA();
    view->OnInputTeams();
    auto* first = qobject_cast<CMannschaftenEingebenDlg*>(view->m_pTeamEntryDlg);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    view->OnInputTeams();
    EXPECT_EQ(view->m_pTeamEntryDlg, first);

    // The dialog closes itself through the view, which forgets it.
    const QPointer<QWidget> alive(first);
    first->reject();
    EXPECT_EQ(view->m_pTeamEntryDlg, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    view->OnInputTeams();
    EXPECT_NE(view->m_pTeamEntryDlg, nullptr);
}

TEST_F(DialogSlots, EveryModelessCommandFillsItsOwnSlotOnce)
{
    countDialogs();
    view->SetupTeamGroupA();
    struct Case {
        const char* name;
        std::function<void()> command;
        DialogSlot* slot;
        Kind kind;
    };
    const std::vector<Case> cases = {
        {"teams", [this] { view->OnInputTeams(); }, &view->m_pTeamEntryDlg, Kind::TeamEntry},
        {"contest data", [this] { view->OnContestData(); }, &view->m_pContestDataDlg, Kind::ContestData},
        {"payment", [this] { view->OnPrintPaymentConfirmation(); }, &view->m_pPaymentDlg, Kind::Payment},
        {"participants", [this] { view->OnPrintParticipantList(); }, &view->m_pParticipantListDlg,
         Kind::ParticipantList},
        {"schedule", [this] { view->OnPrintSchedule(); }, &view->m_pParticipantListDlg, Kind::ParticipantList},
        {"lane cards", [this] { view->OnPrintLaneCards(); }, &view->m_pLaneCardPrintDlg, Kind::LaneCardPrint},
        {"stripes", [this] { view->OnPrintTeamStripes(); }, &view->m_pLaneCardPrintDlg, Kind::LaneCardPrint},
    };
    for (const Case& c : cases) {
        c.command();
        c.command();
        EXPECT_NE(*c.slot, nullptr) << c.name;
        EXPECT_EQ(made[c.kind], 1) << c.name;
    }
    // One print dialog serves all four printouts; the first command chose it.
    EXPECT_TRUE(view->m_printLaneCards);
    EXPECT_FALSE(view->m_printTeamStripes);

    view->m_modeTarget = view->m_modeTarget2 = true;
    view->OnInputTargetNames();
    view->OnInputTargetNames();
    EXPECT_EQ(view->m_pTarget1Dlg, nullptr);
    EXPECT_NE(view->m_pTarget2Dlg, nullptr);
    EXPECT_EQ(made[Kind::Target2Names], 1);

    // Closing the program destroys each open dialog once, and saves nothing.
    view->m_saveOnDialogClose = true;
    view->m_eventFilePath = path("ziel.dat");
    view.reset();
    for (Kind kind : {Kind::TeamEntry, Kind::ContestData, Kind::Payment, Kind::ParticipantList,
                      Kind::LaneCardPrint, Kind::Target2Names})
        EXPECT_EQ(destroyed[kind], 1) << static_cast<int>(kind);
    EXPECT_FALSE(exists("ziel.dat"));
}

TEST_F(DialogSlots, ANamesDialogOpenedFromARowSavesWhenItCloses)
{
    countDialogs();
    view->SetupTarget1Event();
    addRows({"1"});
    view->m_eventFilePath = path("ziel.dat");

    // From the menu: no save.
    view->OnInputTargetNames();
    view->CloseTarget1NamesDialog();
    EXPECT_FALSE(exists("ziel.dat"));

    // From a row: one save, then the flag is spent.
    view->m_saveOnDialogClose = true;
    view->OnInputTargetNames();
    view->CloseTarget1NamesDialog();
    EXPECT_TRUE(exists("ziel.dat"));
    EXPECT_FALSE(view->m_saveOnDialogClose);

    // Closing an empty slot does nothing at all.
    view->m_saveOnDialogClose = true;
    view->CloseTarget1NamesDialog();
    EXPECT_TRUE(view->m_saveOnDialogClose);
    // The team entry forgets the flag without saving.
    view->CloseTeamEntryDialog();
    EXPECT_TRUE(view->m_saveOnDialogClose);
    view->SetupTeamGroupA();
    view->OnInputTeams();
    view->CloseTeamEntryDialog();
    EXPECT_FALSE(view->m_saveOnDialogClose);
}

TEST_F(DialogSlots, NewAndOpenCloseTheCompetitionDataOfTheEventShownBefore)
{
    auto field = [this](int id) {
        auto* combo = qobject_cast<QComboBox*>(FindDlgItem(view->m_pContestDataDlg, id));
        return combo ? plat::fromQString(combo->currentText()) : std::string("<none>");
    };
    view->SetupTeamGroupA();
    addRows({"1", "2"});
    view->m_Veranstaltungsort = "Au";
    view->m_eventFilePath = path("liga.dat");
    ASSERT_TRUE(eventfile::OnFileSave(*view));

    view->OnContestData();
    const QPointer<QWidget> former(view->m_pContestDataDlg);
    ASSERT_FALSE(former.isNull());
    EXPECT_EQ(field(1020), "Au");

    // New: the former event's window goes, and the one that opens shows the
    // new event's header.
    view->OnNewEvent();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(former.isNull());
    ASSERT_NE(view->m_pContestDataDlg, nullptr);
    EXPECT_EQ(field(1020), "");

    // Open: the window of the event that was shown goes.
    ui().fileAnswers = {path("liga.dat")};
    eventfile::OnOpenEvent(*view);
    EXPECT_EQ(view->m_Veranstaltungsort, "Au");
    EXPECT_EQ(view->m_pContestDataDlg, nullptr);
}

// Every window of the slots was filled from the event shown; once another
// takes its place none of them may write into it or print it.
TEST_F(DialogSlots, EveryWindowOfTheFormerEventClosesWhenAnotherIsShown)
{
    countDialogs();
    view->SetupTeamGroupA();
    addRows({"7"});
    view->m_eventFilePath = path("pokal.dat");
    ASSERT_TRUE(eventfile::OnFileSave(*view));
    const std::string other = readFile("pokal.dat");
    addRows({"8"});
    view->m_eventFilePath = path("liga.dat");
    ASSERT_TRUE(eventfile::OnFileSave(*view));
    const std::string saved = readFile("liga.dat");
    view->SetModalRunner([this](Kind kind) {
        if (kind != Kind::SpecialScheduleChoice)
            return static_cast<int>(plat::IDCANCEL);
        view->m_specialScheduleMode = "besgerade0Pausen_2-1-1-0";
        view->m_specialScheduleName = "2-1-1-0";
        return static_cast<int>(plat::IDOK);
    });

    struct Case {
        const char* name;
        std::function<void()> replace;
    };
    const std::vector<Case> cases = {
        {"New", [this] { view->OnNewEvent(); }},
        {"Open",
         [this] {
             ui().fileAnswers = {path("pokal.dat")};
             eventfile::OnOpenEvent(*view);
         }},
        {"another layout", [this] { view->SetupTarget2Event(); }},
        {"special schedule", [this] { view->OnSpecialSchedule(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The team event again, and every slot filled: the names windows of
        // both target modes as well, opened from a row.
        ui().fileAnswers = {path("liga.dat")};
        eventfile::OnOpenEvent(*view);
        ASSERT_EQ(view->m_list.GetItemCount(), 2);
        view->OnInputTeams();
        view->OnContestData();
        view->OnPrintPaymentConfirmation();
        view->OnPrintParticipantList();
        view->OnPrintLaneCards();
        view->m_modeTarget1 = view->m_modeTarget2 = true;
        view->OnInputTargetNames();
        view->m_modeTarget1 = view->m_modeTarget2 = false;
        view->m_saveOnDialogClose = true;
        DialogSlot* filled[] = {&view->m_pTeamEntryDlg,   &view->m_pTarget1Dlg,       &view->m_pTarget2Dlg,
                               &view->m_pContestDataDlg, &view->m_pPaymentDlg,       &view->m_pLaneCardPrintDlg,
                               &view->m_pParticipantListDlg};
        std::vector<QPointer<QWidget>> former;
        for (DialogSlot* slot : filled) {
            ASSERT_NE(*slot, nullptr);
            former.emplace_back(*slot);
        }

        c.replace();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (size_t i = 0; i < former.size(); ++i)
            EXPECT_TRUE(former[i].isNull()) << i;
        for (DialogSlot* slot : filled) {
            if (slot != &view->m_pContestDataDlg) {
                EXPECT_EQ(*slot, nullptr);
            }
        }
        // New opens the competition data of the new event.
        EXPECT_EQ(view->m_pContestDataDlg != nullptr, std::string(c.name) == "New");
        view->CloseContestDataDialog();
        // Nothing was saved on the way, into neither file, and a later
        // command opens no row.
        EXPECT_FALSE(view->m_saveOnDialogClose);
        EXPECT_EQ(readFile("liga.dat"), saved);
        EXPECT_EQ(readFile("pokal.dat"), other);
    }
}

// The mode of a new event, and the mode command on the layout shown, keep
// the event and its windows; a mode that lays the list out anew ends them.
TEST_F(DialogSlots, AModeThatKeepsTheEventKeepsItsWindows)
{
    countDialogs();
    for (const int heats : {0, 1}) {
        SCOPED_TRACE(heats);
        const auto setUp = [this, heats] { heats == 0 ? view->SetupTeamGroupA() : view->SetupTarget1Event(); };
        view->OnNewEvent();
        const QPointer<QWidget> contestData(view->m_pContestDataDlg);
        ASSERT_FALSE(contestData.isNull());
        setUp();
        heats == 0 ? view->OnInputTeams() : view->OnInputTargetNames();
        DialogSlot& entrySlot = heats == 0 ? view->m_pTeamEntryDlg : view->m_pTarget1Dlg;
        const QPointer<QWidget> entry(entrySlot);
        ASSERT_FALSE(entry.isNull());
        addRows({"1", "2"});
        setUp();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(view->m_pContestDataDlg, contestData.data());
        EXPECT_EQ(entrySlot, entry.data());

        heats == 0 ? view->SetupTarget1Event() : view->SetupTeamGroupA();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(contestData.isNull());
        EXPECT_TRUE(entry.isNull());
        EXPECT_EQ(entrySlot, nullptr);
    }
}

// A dialog whose window could not be made held its slot for good: its
// command never opened a dialog again until the program was restarted.
TEST_F(DialogSlots, ADialogThatFailsToBeCreatedLeavesItsSlotEmpty)
{
    countDialogs();
    failing = {Kind::ContestData, Kind::TeamEntry};
    closingItself = {Kind::TeamEntry};
    view->SetupTeamGroupA();

    view->OnContestData();
    EXPECT_EQ(view->m_pContestDataDlg, nullptr);
    view->OnContestData();
    EXPECT_EQ(made[Kind::ContestData], 2);

    // One that already closed itself is not dropped a second time.
    view->OnInputTeams();
    EXPECT_EQ(view->m_pTeamEntryDlg, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(destroyed[Kind::ContestData], 2);
    EXPECT_EQ(destroyed[Kind::TeamEntry], 1);

    failing.clear();
    view->OnContestData();
    EXPECT_NE(view->m_pContestDataDlg, nullptr);
}

TEST_F(DialogSlots, LaneCardsRunModallyUnlessTheTournamentWasAborted)
{
    int runs = 0;
    view->SetModalRunner([&runs](Kind kind) {
        runs += kind == Kind::LaneCards;
        return 0;
    });
    view->SetupTeamGroupA();
    addRows({"1", "2"});
    view->OnInputLaneCards();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(ui().messages.empty());

    writeFile("Durchg\xE4nge_Mannschaftsbewerb_/Turnierabbruch.ini", "");
    view->OnInputLaneCards();
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, text("Meldung_Fehler_Veranstaltung", "msgFehler62") + "\n");
    EXPECT_EQ(ui().messages[0].caption, text("MESSAGE_BOX", "Titel_Information"));
    EXPECT_EQ(ui().messages[0].flags, plat::MB_OK | plat::MB_ICONEXCLAMATION);

    // The marker counts beside the event file once there is one.
    view->m_eventFilePath = path("ev/liga.dat");
    view->OnInputLaneCards();
    EXPECT_EQ(runs, 2);
}

TEST_F(DialogSlots, CompetitionDataLeavesTheStartBannerForGood)
{
    countDialogs();
    EXPECT_TRUE(view->m_noModeYet);
    view->OnContestData();
    EXPECT_FALSE(view->m_noModeYet);
    view->m_teamLoaded = view->m_target1Loaded = view->m_target2Loaded = true;
    view->OnContestData();
    EXPECT_FALSE(view->m_teamLoaded);
    EXPECT_FALSE(view->m_target1Loaded);
    EXPECT_TRUE(view->m_target2Loaded);
    EXPECT_EQ(made[Kind::ContestData], 1);
}
