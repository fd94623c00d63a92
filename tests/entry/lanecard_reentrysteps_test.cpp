// A heat entered again, taken out of the standings in steps while the dialog
// waits, leaves every cell, file and message as taking it out at once does,
// whatever the user does next and however far the steps have come.

#include "lanecard_fixture.h"

#include "core/inifile.h"
#include "entry/bahnkartendlg.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "support/enciphered.h"
#include "support/scripted_ui.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

namespace lanecardtest {
namespace {

namespace fs = std::filesystem;

class ReentryStepsTest : public LaneCardTest {
protected:
    // Six teams, heats 1 to 3 keyed and in the standings; team 6 did not
    // appear, team 3 has penalty points, and heat 2 holds a card that no
    // longer deciphers (the rebuild tells of it).
    void SetUp() override
    {
        LaneCardTest::SetUp();
        makeTeamList(6);
        keyLanesAndOk(*open(), {{"10", "4"}, {"7", "7"}, {"3", "9"}});
        keyLanesAndOk(*open(), {{"5", "6"}, {"8", "2"}, {"4", "4"}});
        keyLanesAndOk(*open(), {{"12", "0"}, {"6", "6"}, {"1", "2"}});
        view.m_list.SetItemText(rowOf(6), 9, "Nicht angetreten");
        view.m_list.SetItemText(rowOf(3), 10, "2");
        CIniTextFile heat2(4);
        ASSERT_TRUE(heat2.LoadPath(path(heatFile(2)), false, false, true, false));
        const std::string lane3(heat2.SectionNameAt(3));
        std::vector<std::string> keys;
        heat2.GetKeys(lane3, keys);
        heat2.SetValue(lane3, keys[heatfile::kStarterNet], "0A1B");
        heat2.Save(false);

        keepEvent();
    }

    // What a run leaves: every cell, every file of the event deciphered,
    // every message.
    struct Outcome {
        std::vector<std::vector<std::string>> cells;
        std::map<std::string, std::vector<std::vector<std::string>>> files;
        std::vector<std::string> messages;
        bool operator==(const Outcome&) const = default;
    };

    void TearDown() override
    {
        plat::setWriteFaultForTesting(plat::WriteStep::None);
        plat::setFileRefusedForTesting("");
        LaneCardTest::TearDown();
    }

    // From the stored state: heat 1 chosen and entered again (with the event
    // file refused from then on where `unwritable`), `steps` idle steps taken
    // (-1: without steps, at once; 1000: every one), then `next`.
    Outcome run(int steps, const std::function<void(CBahnkartenLogic&)>& next, bool unwritable = false)
    {
        restoreEvent();
        view.m_currentRound = 1;
        ui().reset();

        auto logic = std::make_unique<CBahnkartenLogic>(view);
        logic->SetRemovalInSteps(steps >= 0);
        logic->OnInitDialog();
        ui().answers = {plat::IDOK};
        if (unwritable)
            plat::setFileRefusedForTesting("x.dat");
        logic->OnSelchangeDurchgang(0);
        for (int i = 0; i < steps && logic->StepRemoval(); ++i) {
        }
        if (steps >= 0 && steps < 1000) {
            EXPECT_TRUE(logic->RemovalPending()) << "the steps ended before the command";
        }
        next(*logic);
        EXPECT_FALSE(logic->RemovalPending()) << steps << " steps";
        logic.reset();
        plat::setFileRefusedForTesting("");
        return outcome();
    }

    Outcome outcome()
    {
        Outcome out;
        for (int r = 0; r < view.m_list.GetItemCount(); ++r)
            out.cells.push_back(view.m_list.GetRow(r).cells);
        for (const auto& entry : fs::recursive_directory_iterator(plat::fsPath(path("ev")))) {
            if (entry.is_regular_file())
                out.files[entry.path().filename().string()] = testsupport::decipherValues(plat::fromFsPath(entry.path()));
        }
        for (const auto& m : ui().messages)
            out.messages.push_back(m.caption + ": " + m.text);
        return out;
    }
};

TEST_F(ReentryStepsTest, EveryCommandFindsWhatTheHeatTakenOutAtOnceLeaves)
{
    const std::vector<std::pair<const char*, std::function<void(CBahnkartenLogic&)>>> commands = {
        {"nothing, the dialog waits", [](CBahnkartenLogic& l) {
             while (l.StepRemoval()) {
             }
         }},
        {"weiter", [](CBahnkartenLogic& l) { typeNets(l, "9", "3"); l.OnWeiter(); }},
        {"Cancel", [](CBahnkartenLogic& l) { l.OnButtonCancel(); }},
        {"every lane and OK", [](CBahnkartenLogic& l) { keyLanesAndOk(l, {{"2", "1"}, {"4", "4"}, {"0", "6"}}); }},
        {"heat 3 chosen and only viewed",
         [this](CBahnkartenLogic& l) {
             // The question may follow the message about the damaged card,
             // which comes when the heat taken out is finished.
             ui().answers = {plat::IDCANCEL, plat::IDCANCEL};
             l.OnSelchangeDurchgang(2);
         }},
        {"a round typed", [](CBahnkartenLogic& l) { l.m_strRunde = "2"; l.OnEditchangeRunde(); }},
    };
    for (const auto& [name, next] : commands) {
        // Without steps the command comes after the heat was taken out.
        const Outcome atOnce = run(-1, next);
        for (const int steps : {0, 1, 2, 1000}) {
            SCOPED_TRACE(name);
            const Outcome stepped = run(steps, next);
            EXPECT_EQ(stepped.cells, atOnce.cells) << name << ", " << steps << " steps";
            EXPECT_EQ(stepped.files, atOnce.files) << name << ", " << steps << " steps";
            EXPECT_EQ(stepped.messages, atOnce.messages) << name << ", " << steps << " steps";
        }
    }
}

TEST_F(ReentryStepsTest, AMessageOfTheDialogsStepsAnsweredMeanwhileEndsAsAtOnce)
{
    // The dialog takes the heat out in its idle steps. Each message box of a
    // step (the card that does not decipher; the event that cannot be
    // saved without the heat) is answered by a key, while the box's own loop
    // runs the idle steps posted before it.
    for (const bool unwritable : {false, true}) {
        SCOPED_TRACE(unwritable ? "the event not saved" : "the files written");
        const Outcome atOnce = run(-1, [](CBahnkartenLogic&) {}, unwritable);
        restoreEvent();
        view.m_currentRound = 1;
        ui().reset();
        {
            CBahnkartenDlg dlg(view);
            ASSERT_TRUE(dlg.InitDialog());
            dlg.show();
            ui().answers = {plat::IDOK};
            ui().whileShown = testsupport::answerAsAUser;
            if (unwritable)
                plat::setFileRefusedForTesting("x.dat");
            emit dlg.HeatCombo()->activated(0);
            ASSERT_TRUE(dlg.RemovalPending());
            for (int i = 0; i < 200 && dlg.RemovalPending(); ++i)
                QCoreApplication::processEvents();
            EXPECT_FALSE(dlg.RemovalPending());
            // Not saved without the heat, the heat is only shown: its first
            // card in the fields, as the logic holds it, and "Ergebnisse".
            if (unwritable) {
                EXPECT_TRUE(dlg.m_bReadOnly);
                EXPECT_FALSE(dlg.Cell(CBahnkartenLogic::kStarterNet).empty());
                for (const int cell : {CBahnkartenLogic::kStarterNet, CBahnkartenLogic::kOpponentNet})
                    EXPECT_EQ(dlg.CellEdit(cell)->text().toStdString(), dlg.Cell(cell));
                EXPECT_TRUE(dlg.ErgebnisseButton()->isEnabled());
            }
        }
        // As the run at once: the dialog's files are let go while the fault lasts.
        plat::setFileRefusedForTesting("");
        const Outcome stepped = outcome();
        EXPECT_EQ(stepped.cells, atOnce.cells);
        EXPECT_EQ(stepped.files, atOnce.files);
        EXPECT_EQ(stepped.messages, atOnce.messages);
        EXPECT_GE(stepped.messages.size(), unwritable ? 3u : 1u);
    }
}

TEST_F(ReentryStepsTest, UntilTheStepsEndTheHeatStaysCountedAndWhole)
{
    // A program that ends meanwhile leaves the heat as it was, in the
    // standings and on disk, so nothing is counted without its cards.
    const std::string heat1 = readFile(heatFile(1));
    const std::string event = readFile("ev/x.dat");
    auto logic = std::make_unique<CBahnkartenLogic>(view);
    logic->SetRemovalInSteps(true);
    logic->OnInitDialog();
    ui().answers = {plat::IDOK};
    logic->OnSelchangeDurchgang(0);
    ASSERT_TRUE(logic->StepRemoval());
    EXPECT_EQ(readFile(heatFile(1)), heat1);
    EXPECT_EQ(readFile("ev/x.dat"), event);
    EXPECT_EQ(logic->m_nBahn, 1);

    while (logic->StepRemoval()) {
    }
    EXPECT_TRUE(decipher(heatFile(1)).empty());
    EXPECT_NE(readFile("ev/x.dat"), event);
}

} // namespace
} // namespace lanecardtest
