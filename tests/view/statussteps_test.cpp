// A team's disqualification or excuse left to idle steps ends with every
// cell, message, heat file, backup, note and saved event as the command
// walking the heat files at once, whether the steps end it or the user's
// next input or command does, however far the steps have come.
#include "view_fixture.h"

#include "controls/controlid.h"
#include "core/inifile.h"
#include "entry/bahnkartenlogic.h"
#include "eventfile/eventfiles.h"
#include "platform/commands.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/reportlistmodel.h"
#include "results/heatfiles.h"
#include "results/statusnote.h"
#include "results/statuswalk.h"
#include "support/enciphered.h"
#include "support/scripted_ui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <filesystem>
#include <functional>
#include <map>

using viewtest::ViewTest;

namespace {

namespace fs = std::filesystem;
using L = CBahnkartenLogic;

const std::string kHeatFolder = "ev/Durchg\xE4nge_Liga_12.10.2024";

class StatusSteps : public ViewTest {
protected:
    // Six teams, heats 1 to 3 keyed. Team 3 has a penalty of two, team 6 did
    // not appear (its games taken off, the deduction recorded), and heat 2
    // holds a card whose net value no longer deciphers.
    void SetUp() override
    {
        ViewTest::SetUp();
        ligaEvent(6);
        ASSERT_TRUE(eventfile::OnFileSave(*view));
        const std::vector<std::vector<std::pair<const char*, const char*>>> heats = {
            {{"10", "4"}, {"7", "7"}, {"3", "9"}}, {{"5", "6"}, {"8", "2"}, {"4", "4"}}, {{"12", "0"}, {"6", "6"}, {"1", "2"}}};
        for (const auto& nets : heats) {
            L logic(*view);
            ASSERT_TRUE(logic.OnInitDialog());
            for (size_t lane = 0; lane < nets.size(); ++lane) {
                logic.OnCellUpdate(L::kStarterNet, nets[lane].first);
                logic.OnCellUpdate(L::kOpponentNet, nets[lane].second);
                if (lane + 1 < nets.size())
                    logic.OnWeiter();
            }
            logic.OnButtonOk();
            ASSERT_EQ(logic.m_end, L::End::Accepted);
        }
        select(rowOf("3"));
        view->OnRowBigPenalty();
        select(rowOf("6"));
        ui().answers = {plat::IDOK};
        view->OnRowNotPresent();
        CIniTextFile heat2(4);
        ASSERT_TRUE(heat2.LoadPath(path(kHeatFolder + "/Durchgang_Liga_2_1.dat"), false, false, true, false));
        const std::string lane3(heat2.SectionNameAt(3));
        std::vector<std::string> keys;
        heat2.GetKeys(lane3, keys);
        heat2.SetValue(lane3, keys[heatfile::kStarterNet], "0A1B");
        heat2.Save(false);
        ASSERT_TRUE(eventfile::OnFileSave(*view));
        fs::copy(plat::fsPath(path("ev")), plat::fsPath(path("saved")), fs::copy_options::recursive);
        view->resize(900, 500);
    }

    void TearDown() override
    {
        liftWriteFaults();
        statuswalk::ForgetZerosMadeAhead();
        ViewTest::TearDown();
    }

    static void liftWriteFaults()
    {
        plat::setWriteFaultForTesting(plat::WriteStep::None);
        plat::setRenameStopForTesting(0);
    }

    // What meets the change once the event is open.
    enum class Fault {
        None,
        Heat3Folder,       // heat 3 a folder: its games are not read
        NothingWritten,    // no heat file can be written aside
        RenamesStop,       // the renames stop after the first heat file
        EventFileFolder,   // the event file a folder: the save fails
    };
    void meet(Fault fault)
    {
        auto folderFor = [this](const std::string& rel) {
            const fs::path file = plat::fsPath(path(rel));
            fs::remove(file);
            fs::create_directory(file);
        };
        switch (fault) {
        case Fault::None:
            break;
        case Fault::Heat3Folder:
            folderFor(kHeatFolder + "/Durchgang_Liga_3_1.dat");
            break;
        case Fault::NothingWritten:
            plat::setWriteFaultForTesting(plat::WriteStep::CreateTemp);
            break;
        case Fault::RenamesStop:
            // The note, heat 1's copy and heat 1.
            plat::setRenameStopForTesting(4);
            break;
        case Fault::EventFileFolder:
            folderFor("ev/liga.dat");
            break;
        }
    }
    // Each message box is answered by a key while the steps run.
    bool m_answerAsAUser = false;

    struct Outcome {
        std::vector<std::vector<std::string>> cells;
        std::map<std::string, std::vector<std::vector<std::string>>> files;
        std::vector<std::string> messages;
    };

    // The stored event opened as after a restart, `fault` met by the time
    // of the command, team 1 disqualified, `steps` steps taken (-1: without
    // steps), then `next`.
    Outcome run(int steps, Fault fault, const std::function<void()>& next, bool nextIsAnother = false)
    {
        liftWriteFaults();
        fs::remove_all(plat::fsPath(path("ev")));
        fs::copy(plat::fsPath(path("saved")), plat::fsPath(path("ev")), fs::copy_options::recursive);
        CIniTextFile::ForgetKnownFiles();
        statuswalk::ForgetZerosMadeAhead();
        view->SetStatusChangeInSteps(steps >= 0);
        view->show();
        EXPECT_TRUE(eventfile::OpenEventFile(*view, path("ev/liga.dat")));
        meet(fault);
        ui().reset();
        if (m_answerAsAUser)
            ui().whileShown = testsupport::answerAsAUser;
        select(rowOf("1"));
        view->OnRowDisqualify();
        for (int i = 0; i < steps; ++i)
            EXPECT_TRUE(view->StepStatusChange()) << "the steps ended before the follow-up";
        next();
        // Done by the follow-up; a change it gave itself may go on.
        if (!nextIsAnother) {
            EXPECT_FALSE(view->StatusChangePending()) << steps << " steps";
        }
        // A status change the follow-up gave ends as the program waits.
        while (view->StatusChangePending())
            QCoreApplication::processEvents();
        liftWriteFaults();

        Outcome out;
        for (int r = 0; r < view->m_list.GetItemCount(); ++r)
            out.cells.push_back(view->m_list.GetRow(r).cells);
        for (const auto& entry : fs::recursive_directory_iterator(plat::fsPath(path("ev"))))
            if (entry.is_regular_file())
                out.files[plat::fromFsPath(entry.path())] = testsupport::decipherValues(plat::fromFsPath(entry.path()));
        for (const auto& m : ui().messages)
            out.messages.push_back(m.caption + ": " + m.text);
        return out;
    }

    // The steps that return true, the last of them the walk: after them only
    // the save is left.
    int stepsBeforeTheSave(Fault fault)
    {
        int steps = 0;
        run(0, fault, [&] {
            while (view->StepStatusChange())
                ++steps;
        });
        return steps;
    }

    // A press of the right button on `row`, whose menu's choice is the small
    // penalty.
    void rowMenuPenalty(int row)
    {
        view->SetPopupMenuRunner([](QMenu& menu, const QPoint&) -> QAction* {
            for (QAction* action : menu.actions())
                if (CommandRouter::CommandOf(action) == cmd::RowSmallPenalty)
                    return action;
            return nullptr;
        });
        QWidget* viewport = view->GetListView()->viewport();
        const QPoint at = view->GetListView()->visualRect(view->GetListView()->model()->index(row, 2)).center();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(viewport->mapToGlobal(at)), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &press);
        view->SetPopupMenuRunner({});
    }
};

} // namespace

namespace {

// The program waits: the steps run as idle steps.
void waitForTheSteps()
{
    for (int i = 0; i < 200; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST_F(StatusSteps, EveryFollowUpFindsWhatTheWalkAtOnceLeaves)
{
    bool unwritable = false;
    const std::vector<std::pair<const char*, std::function<void()>>> followUps = {
        {"nothing, the program waits", waitForTheSteps},
        {"another status command", [this] {
             select(rowOf("2"));
             view->OnRowExcused();
         }},
        {"Save", [this] { view->GetCommandMap().Run(cmd::FileSave); }},
        {"Sort", [this] { view->GetCommandMap().Run(cmd::Sort); }},
        // On a row whose team stands there before team 1's change and after
        // it (team 4 on the second row; with heat 3 unreadable team 3 on the
        // fourth), so that the press meets that team whether steps ran or not.
        {"the row menu", [this, &unwritable] { rowMenuPenalty(unwritable ? 3 : 1); }},
        {"the window closed",
         [this] {
             QCloseEvent close;
             QCoreApplication::sendEvent(view.get(), &close);
         }},
        {"the event opened again",
         [this] {
             ui().fileAnswers = {path("ev/liga.dat")};
             view->GetCommandMap().Run(cmd::FileOpen);
         }},
        {"a button of the team entry window",
         [this] {
             view->OnInputTeams();
             auto* cancel = qobject_cast<QPushButton*>(FindDlgItem(view->m_pTeamEntryDlg, 2));
             ASSERT_NE(cancel, nullptr);
             QTest::mouseClick(cancel, Qt::LeftButton);
             view->CloseTeamEntryDialog();
         }},
    };
    for (const bool heat3Unwritable : {false, true}) {
        unwritable = heat3Unwritable;
        for (const auto& [name, next] : followUps) {
            SCOPED_TRACE(std::string(name) + (unwritable ? ", heat 3 unwritable" : ""));
            const bool another = std::string(name) == "another status command";
            const Fault fault = unwritable ? Fault::Heat3Folder : Fault::None;
            const Outcome atOnce = run(-1, fault, next, another);
            // Before the first step, while the games are read, while the
            // "0"s are made, and with the walk done and the save left.
            for (const int steps : {0, 2, 4, stepsBeforeTheSave(fault)}) {
                const Outcome stepped = run(steps, fault, next, another);
                EXPECT_EQ(stepped.cells, atOnce.cells) << steps << " steps";
                EXPECT_EQ(stepped.files, atOnce.files) << steps << " steps";
                EXPECT_EQ(stepped.messages, atOnce.messages) << steps << " steps";
            }
        }
    }
}

TEST_F(StatusSteps, AMessageOfAStepAnsweredMeanwhileEndsTheChangeAsAtOnce)
{
    // The key that answers a box of a step is input, which finishes the
    // work held for it while the step still stands in its walk; the box's
    // own loop runs the idle steps posted before. The change ends as the
    // walk at once ends it, whatever the walk or the save has to say.
    m_answerAsAUser = true;
    const struct {
        const char* name;
        Fault fault;
        const char* told; // the key of section "Auswertung", or none
    } cases[] = {
        {"a card that no longer deciphers", Fault::None, nullptr},
        {"heat 3 a folder", Fault::Heat3Folder, "Status_Dateien_nicht_ganz"},
        {"no heat file written", Fault::NothingWritten, "Status_nicht_geaendert"},
        {"the renames stopped half-way", Fault::RenamesStop, "Status_nicht_abgeschlossen"},
        {"the event file a folder", Fault::EventFileFolder, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome atOnce = run(-1, c.fault, waitForTheSteps);
        const Outcome stepped = run(0, c.fault, waitForTheSteps);
        EXPECT_EQ(stepped.cells, atOnce.cells);
        EXPECT_EQ(stepped.files, atOnce.files);
        EXPECT_EQ(stepped.messages, atOnce.messages);
        // The walk tells of the damaged card, and of the fault.
        EXPECT_GE(stepped.messages.size(), c.fault == Fault::EventFileFolder ? 2u : 1u);
        if (c.told) {
            bool told = false;
            for (const std::string& m : stepped.messages)
                told = told || m.find(text("Auswertung", c.told)) != std::string::npos;
            EXPECT_TRUE(told) << c.told;
        }
    }
}

TEST_F(StatusSteps, TheRowShowsItsMarkAtOnceTheHeatFilesChangeWithTheWalkAndTheEventWithTheLastStep)
{
    fs::copy(plat::fsPath(path("saved")), plat::fsPath(path("ev")),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    view->SetStatusChangeInSteps(true);
    ASSERT_TRUE(eventfile::OpenEventFile(*view, path("ev/liga.dat")));
    const std::string heat1 = readFile(kHeatFolder + "/Durchgang_Liga_1_1.dat");
    const std::string event = readFile("ev/liga.dat");
    select(rowOf("1"));
    view->OnRowDisqualify();
    EXPECT_EQ(cell(rowOf("1"), 9), text("KONTEXT", "Disqualifizieren"));
    EXPECT_TRUE(view->StatusChangePending());

    int steps = 0;
    bool walked = false;
    while (view->StepStatusChange()) {
        ++steps;
        // A program ended meanwhile leaves the event as it was; the heat
        // files change with the walk, the step before the last, and their
        // note finishes the change at the next Open.
        EXPECT_EQ(readFile("ev/liga.dat"), event);
        if (readFile(kHeatFolder + "/Durchgang_Liga_1_1.dat") != heat1) {
            EXPECT_FALSE(walked) << "the walk ran twice";
            walked = true;
            // The new standings are ranked: the disqualified team last.
            EXPECT_EQ(rowOf("1"), view->m_list.GetItemCount() - 1);
        }
    }
    EXPECT_TRUE(walked);
    EXPECT_GE(steps, 4) << "a step a heat file at least, and the walk";
    EXPECT_NE(readFile("ev/liga.dat"), event);
    EXPECT_TRUE(plat::fileExists(path(kHeatFolder + "/Durchgang_Liga_1_1.dat.001")));
}

TEST_F(StatusSteps, ACommandThatFinishesAWaitingChangeFirstAndThenFailsSaysWhatItSaved)
{
    // Team 1's disqualification has walked the heat files; its last step,
    // the event's save, is still to come. Then no status note can be
    // written or removed (a read-only folder). Excusing team 2 finishes the
    // first change, the event saved with it, and then fails at its own
    // note: the message says the event holds the change that waited, not
    // that it stays as it was.
    fs::copy(plat::fsPath(path("saved")), plat::fsPath(path("ev")),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    view->SetStatusChangeInSteps(true);
    ASSERT_TRUE(eventfile::OpenEventFile(*view, path("ev/liga.dat")));
    const std::string heat1 = readFile(kHeatFolder + "/Durchgang_Liga_1_1.dat");
    select(rowOf("1"));
    view->OnRowDisqualify();
    while (readFile(kHeatFolder + "/Durchgang_Liga_1_1.dat") == heat1)
        ASSERT_TRUE(view->StepStatusChange());
    ASSERT_TRUE(view->StatusChangePending());
    const std::string event = readFile("ev/liga.dat");

    view->SetStatusChangeInSteps(false);
    plat::setFileRefusedForTesting(statusnote::kFileName, EACCES, true);
    ui().reset();
    select(rowOf("2"));
    view->OnRowExcused();
    plat::setFileRefusedForTesting("");
    EXPECT_NE(readFile("ev/liga.dat"), event) << "the change that waited was not saved";
    EXPECT_EQ(cell(rowOf("1"), 9), text("KONTEXT", "Disqualifizieren"));
    EXPECT_EQ(cell(rowOf("2"), 9), "");
    bool toldSaved = false;
    for (const auto& m : ui().messages) {
        EXPECT_EQ(m.text.find(text("Auswertung", "Status_nicht_geaendert")), std::string::npos) << m.text;
        toldSaved = toldSaved
                    || m.text.rfind(text("Auswertung", "Status_nicht_geaendert_Abschluss"), 0) == 0;
    }
    EXPECT_TRUE(toldSaved);
}

TEST_F(StatusSteps, APressDuringTheStepsActsOnTheTeamItWasAimedAtOrOnNothing)
{
    // A right press, or a double click, on a row while the steps run: the
    // steps end first and rank the list anew. The press acts on the team the
    // row showed when it was pressed; where another team stands there now,
    // it acts on nothing and the new list is shown.
    auto teamsInRows = [this] {
        std::vector<std::string> teams;
        for (int r = 0; r < view->m_list.GetItemCount(); ++r)
            teams.push_back(cell(r, 1));
        return teams;
    };
    auto begin = [&] {
        fs::remove_all(plat::fsPath(path("ev")));
        fs::copy(plat::fsPath(path("saved")), plat::fsPath(path("ev")), fs::copy_options::recursive);
        view->SetStatusChangeInSteps(true);
        view->show();
        EXPECT_TRUE(eventfile::OpenEventFile(*view, path("ev/liga.dat")));
        view->FinishReadAhead();
        ui().reset();
        const std::vector<std::string> before = teamsInRows();
        // Teams 2 and 5 keep the two top rows; the others move.
        select(rowOf("3"));
        view->OnRowDisqualify();
        EXPECT_TRUE(view->StatusChangePending());
        return before;
    };
    QAbstractItemView* list = view->GetListView();
    auto rowCentre = [list](int row) { return list->visualRect(list->model()->index(row, 2)).center(); };

    std::string menuFor;
    view->SetPopupMenuRunner([&](QMenu&, const QPoint&) -> QAction* {
        menuFor = cell(view->m_list.GetSelectionMark(), 1);
        return nullptr;
    });
    // A press as the window system gives it reaches the window first, then
    // the list under it; one sent to the list itself skips the window. A
    // press read after the steps ranked the list, before it was painted
    // again, meant the list on the screen.
    enum class Press { AtTheList, ThroughTheWindow, AfterTheWalkBeforeThePaint };
    for (const Press way : {Press::AtTheList, Press::ThroughTheWindow, Press::AfterTheWalkBeforeThePaint}) {
        const bool throughWindow = way != Press::AtTheList;
        int kept = 0, taken = 0;
        for (int row = 0; row < 6; ++row) {
            SCOPED_TRACE("way " + std::to_string(static_cast<int>(way)) + ", a right press on row " +
                         std::to_string(row));
            const std::vector<std::string> before = begin();
            menuFor.clear();
            if (way == Press::AfterTheWalkBeforeThePaint) {
                while (teamsInRows() == before && view->StepStatusChange()) {
                }
                ASSERT_TRUE(view->StatusChangePending());
                ASSERT_NE(teamsInRows(), before);
            }
            if (throughWindow) {
                QWindow* window = list->window()->windowHandle();
                ASSERT_NE(window, nullptr);
                const QPoint at = list->viewport()->mapTo(list->window(), rowCentre(row));
                QTest::mousePress(window, Qt::RightButton, {}, at);
                QTest::mouseRelease(window, Qt::RightButton, {}, at);
            } else {
                QTest::mousePress(list->viewport(), Qt::RightButton, {}, rowCentre(row));
                QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, rowCentre(row));
            }
            EXPECT_FALSE(view->StatusChangePending());
            const bool sameTeam = teamsInRows()[static_cast<size_t>(row)] == before[static_cast<size_t>(row)];
            EXPECT_EQ(menuFor, sameTeam ? before[static_cast<size_t>(row)] : std::string());
            (sameTeam ? kept : taken)++;
        }
        // Both kinds of row were pressed.
        EXPECT_GT(kept, 0);
        EXPECT_GT(taken, 0);
    }
    view->SetPopupMenuRunner({});

    // A double click opens the team's window, or none where another team
    // took the row: its second press, which Qt follows by the double click,
    // goes with the first.
    quint64 time = 100000;
    auto mouse = [&](QEvent::Type type, const QPoint& at) {
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                          down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        event.setTimestamp(time += 50);
        QApplication::sendEvent(list->viewport(), &event);
    };
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE("a double click on row " + std::to_string(row));
        const std::vector<std::string> before = begin();
        time += 10000;
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
                                        QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
            mouse(type, rowCentre(row));
        EXPECT_FALSE(view->StatusChangePending());
        const bool sameTeam = teamsInRows()[static_cast<size_t>(row)] == before[static_cast<size_t>(row)];
        EXPECT_EQ(view->m_pTeamEntryDlg != nullptr, sameTeam);
        if (view->m_pTeamEntryDlg) {
            EXPECT_EQ(cell(view->m_activatedRow, 1), before[static_cast<size_t>(row)]);
        }
        view->CloseTeamEntryDialog();
    }
}

TEST_F(StatusSteps, AChangeLeftUnfinishedAsAnotherEventOpensStaysWithItsOwnEvent)
{
    // Team 1's disqualification is still in steps when another event is
    // opened; finished on its own event, its heat files stop half-way. What
    // waits of it belongs to that event: the other event, saved, keeps team
    // 1's games in every heat file.
    fs::remove_all(plat::fsPath(path("other")));
    fs::copy(plat::fsPath(path("saved")), plat::fsPath(path("other")), fs::copy_options::recursive);
    const std::string otherHeats = "other/Durchg\xE4nge_Liga_12.10.2024";
    std::map<std::string, std::string> before;
    for (const int heat : {1, 2, 3}) {
        const std::string rel = otherHeats + "/Durchgang_Liga_" + std::to_string(heat) + "_1.dat";
        before[rel] = readFile(rel);
    }
    run(0, Fault::RenamesStop, [this] {
        // The walk tells of the damaged card and of the heat files it could
        // not write; the changes are not saved, the other event replaces it.
        ui().answers = {plat::IDOK, plat::IDOK, plat::IDNO};
        ui().fileAnswers = {path("other/liga.dat")};
        view->GetCommandMap().Run(cmd::FileOpen);
    });
    ASSERT_EQ(view->m_eventFilePath, path("other/liga.dat"));
    EXPECT_EQ(cell(rowOf("1"), 9), "");
    ui().reset();
    view->GetCommandMap().Run(cmd::FileSave);
    for (const auto& [rel, content] : before)
        EXPECT_TRUE(readFile(rel) == content) << rel << " changed";
    EXPECT_EQ(cell(rowOf("1"), 9), "");
}
