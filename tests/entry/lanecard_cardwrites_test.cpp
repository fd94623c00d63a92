// A card stored by weiter is on disk, durable, before the next lane shows.
// A program stopped while the card was being written leaves the heat file
// whole, and the next Open names the card when it is not in it. A write that
// fails leaves the dialog on the card's lane, the card as typed.

#include "entry/bahnkartendlg.h"
#include "lanecard_fixture.h"

#include "eventfile/eventfiles.h"
#include "eventfile/lanecardwriters.h"
#include "platform/filewriter.h"
#include "platform/parallel.h"
#include "platform/paths.h"
#include "results/cardnote.h"
#include "results/entrynote.h"
#include "support/refusedplace.h"
#include "view/gleitorview.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>

namespace lanecardtest {
namespace {

namespace fs = std::filesystem;
using L = CBahnkartenLogic;

// In the program that is stopped: the parent's folder, and the step it stops at.
constexpr const char* kStopRun = "VELMORA_TEST_CARD_STOP_RUN";
constexpr const char* kStopAt = "VELMORA_TEST_CARD_STOP_AT";

class CardWritesTest : public LaneCardTest {
protected:
    void SetUp() override
    {
        LaneCardTest::SetUp();
        makeTeamList(6);
        ASSERT_TRUE(eventfile::SaveTeamEventForLaneCard(view));
        keepEvent();
    }
    void TearDown() override
    {
        cardnote::SetStepHookForTesting(nullptr);
        plat::setWriteFaultForTesting(plat::WriteStep::None);
        plat::setRenameStopForTesting(0);
        plat::setDurabilityLogForTesting(nullptr);
        LaneCardTest::TearDown();
    }

    using LaneCardTest::typeNets;
    static void typeNets(CBahnkartenDlg& dlg, const char* starter, const char* opponent)
    {
        QTest::keyClicks(dlg.CellEdit(L::kStarterNet), starter);
        QTest::keyClicks(dlg.CellEdit(L::kOpponentNet), opponent);
    }
    // The names in the heat folder that are no heat file, no folder of the
    // event's and no note of a heat's entry (those are looked at on their own).
    std::vector<std::string> strayNames() const
    {
        std::vector<std::string> names = testsupport::namesInFolder(path(kGroupFolder));
        std::erase_if(names, [](const std::string& name) {
            return name.starts_with("Durchgang_") || entrynote::IsNoteName(name);
        });
        return names;
    }
    entrynote::State heatOne() const { return entrynote::StateOf(path(kGroupFolder), {1, 1}); }
};

TEST_F(CardWritesTest, AProgramStoppedWhileWeiterStoresLeavesTheCardInItsFileOrNamedAtTheNextOpen)
{
    if (const QByteArray run = qgetenv(kStopRun); !run.isEmpty()) {
        // The program that is stopped: lane 1 stored, lane 2 typed, weiter.
        view.m_eventFilePath = run.toStdString() + "/ev/x.dat";
        // Its pool's threads would outlive nothing here; all on this one.
        plat::setParallelWidthForTesting(1);
        CBahnkartenDlg dlg(view);
        ASSERT_TRUE(dlg.InitDialog());
        dlg.show();
        typeNets(dlg, "8", "6");
        dlg.WeiterButton()->click();
        ASSERT_EQ(dlg.m_nBahn, 2);
        typeNets(dlg, "5", "3");
        const int at = qEnvironmentVariableIntValue(kStopAt);
        cardnote::SetStepHookForTesting([at](cardnote::Step step) {
            if (static_cast<int>(step) == at)
                std::raise(SIGKILL);
        });
        dlg.WeiterButton()->click();
        ASSERT_EQ(dlg.m_nBahn, 3);
        std::raise(SIGKILL);
    }

    struct Case {
        const char* name;
        int stopAt;
        bool kept;
    };
    const Case cases[] = {
        {"before the new heat file stands", static_cast<int>(cardnote::Step::NoteMade), false},
        {"once it stands, before its note goes", static_cast<int>(cardnote::Step::FileWritten), true},
        {"once weiter showed the next lane", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restoreEvent();
        EXPECT_EQ(testsupport::runThisTestProgram(
                      "CardWritesTest.AProgramStoppedWhileWeiterStoresLeavesTheCardInItsFileOrNamedAtTheNextOpen",
                      {{kStopRun, folder()}, {kStopAt, std::to_string(c.stopAt)}}),
                  -1);

        // The heat file is whole, with the card moved past; the card being
        // written is in it or not.
        const auto cards = decipher(heatFile(1));
        ASSERT_EQ(cards.size(), c.kept ? 2u : 1u);
        EXPECT_EQ(cards[0][heatfile::kStarterNet], "8");
        EXPECT_EQ(cards[0][heatfile::kOpponentNet], "6");
        if (c.kept) {
            EXPECT_EQ(cards[1][heatfile::kStarterNet], "5");
            EXPECT_EQ(cards[1][heatfile::kOpponentNet], "3");
        }

        // The heat was being entered: its cards are not in the standings.
        EXPECT_EQ(heatOne(), entrynote::State::Entering);

        // The next Open names a card not kept, and only that; the cards the
        // file holds count in the standings from now on (told).
        ui().reset();
        CGleitorView next;
        next.OnInitialUpdate();
        ASSERT_TRUE(eventfile::OpenEventFile(next, path("ev/x.dat")));
        std::vector<std::string> told;
        for (const auto& m : ui().messages)
            told.push_back(m.text);
        std::vector<std::string> expected;
        if (!c.kept)
            expected.push_back(
                "Das Programm wurde beendet, w\xE4hrend diese Bahnkarten gespeichert wurden. Sie stehen nicht in "
                "ihrer Durchgangsdatei. Bitte geben Sie sie noch einmal ein:\nDurchgang 1, Runde 1, Bahn 2");
        expected.push_back("Die gespeicherten Bahnkarten dieser Durchg\xE4nge z\xE4hlten in der Veranstaltungsdatei "
                           "noch nicht: Ihre Eingabe wurde nicht beendet, oder die Veranstaltung wurde danach nicht "
                           "gespeichert. Sie z\xE4hlen jetzt in der Tabelle:\nDurchgang 1, Runde 1");
        EXPECT_EQ(told, expected);
        // The starting team won every card stored (8 : 6, 5 : 3).
        for (const auto& card : cards) {
            for (int r = 0; r < next.m_list.GetItemCount(); ++r) {
                const std::string& number = next.m_list.GetItemText(r, 1);
                if (number == card[heatfile::kStarterNumber]) {
                    EXPECT_EQ(next.m_list.GetItemText(r, 4), "2") << number;
                }
                if (number == card[heatfile::kOpponentNumber]) {
                    EXPECT_EQ(next.m_list.GetItemText(r, 5), "2") << number;
                }
            }
        }
        // Told once: nothing is left for a later Open, neither note nor
        // temporary file; the heat holds some of its lanes only.
        EXPECT_TRUE(strayNames().empty()) << strayNames().front();
        EXPECT_EQ(heatOne(), entrynote::State::InPart);
    }
}

TEST_F(CardWritesTest, TheCardIsDurableBeforeTheNextLaneShows)
{
    CBahnkartenDlg dlg(view);
    ASSERT_TRUE(dlg.InitDialog());
    dlg.show();
    typeNets(dlg, "8", "6");
    std::vector<std::string> log;
    plat::setDurabilityLogForTesting(&log);
    dlg.WeiterButton()->click();
    plat::setDurabilityLogForTesting(nullptr);
    ASSERT_EQ(dlg.m_nBahn, 2);
    const std::string heat = heatfile::PathBesideEvent(view.m_eventFilePath,
                                                       *heatfile::HeatFileName("Liga", "12.10.2024", false, 1, 1));
    const std::vector<std::string> expected = {"flush " + heat, "rename " + heat, "sync " + plat::folderOf(heat)};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(strayNames().empty());
}

TEST_F(CardWritesTest, AWriteThatFailsAtAnyStepLeavesTheDialogOnTheCardsLaneAsTyped)
{
    struct Fault {
        const char* name;
        std::function<void()> set;
    };
    const Fault faults[] = {
        {"no temporary file", [] { plat::setWriteFaultForTesting(plat::WriteStep::CreateTemp); }},
        {"write", [] { plat::setWriteFaultForTesting(plat::WriteStep::Write); }},
        {"flush", [] { plat::setWriteFaultForTesting(plat::WriteStep::Flush); }},
        {"rename", [] { plat::setWriteFaultForTesting(plat::WriteStep::Rename); }},
        {"every rename from now", [] { plat::setRenameStopForTesting(1); }},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        restoreEvent();
        CBahnkartenDlg dlg(view);
        ASSERT_TRUE(dlg.InitDialog());
        dlg.show();
        typeNets(dlg, "8", "6");
        dlg.WeiterButton()->click();
        typeNets(dlg, "5", "3");
        const std::string before = readFile(heatFile(1));
        ui().reset();

        fault.set();
        dlg.WeiterButton()->click();
        plat::setWriteFaultForTesting(plat::WriteStep::None);
        plat::setRenameStopForTesting(0);

        // Said at once, and nothing moved on: no next lane was shown to be typed into.
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_TRUE(messageShown("Die Bahnkarte konnte nicht in die Durchgangsdatei geschrieben werden"));
        EXPECT_EQ(dlg.m_nBahn, 2);
        EXPECT_EQ(dlg.CellEdit(L::kStarterNet)->text(), "5");
        EXPECT_EQ(dlg.CellEdit(L::kOpponentNet)->text(), "3");
        EXPECT_TRUE(dlg.ZurueckButton()->isEnabled());
        EXPECT_EQ(readFile(heatFile(1)), before);
        EXPECT_TRUE(strayNames().empty()) << strayNames().front();

        // Once the disk takes it, weiter stores it.
        dlg.WeiterButton()->click();
        EXPECT_EQ(dlg.m_nBahn, 3);
        const auto cards = decipher(heatFile(1));
        ASSERT_EQ(cards.size(), 2u);
        EXPECT_EQ(cards[1][heatfile::kStarterNet], "5");
        EXPECT_EQ(cards[1][heatfile::kOpponentNet], "3");
    }
}

TEST_F(CardWritesTest, AHeatsFirstCardThatCannotBeWrittenLeavesNoHeatFileBehind)
{
    // The heat's first card cannot take its name: weiter on the first lane,
    // or OK on the only lane of a heat of two teams. The window stays on the
    // card as typed, and the heat holds no card: no heat file is left, not
    // even an empty one. Once the disk takes it, the card is stored.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK on the only lane" : "weiter on the first lane");
        restoreEvent();
        if (ok) {
            makeTeamList(2);
            ASSERT_TRUE(eventfile::SaveTeamEventForLaneCard(view));
        }
        auto logic = open();
        ASSERT_EQ(logic->m_nBahn, 1);
        typeNets(*logic, "8", "6");
        ui().reset();
        plat::setRenameStopForTesting(1);
        if (ok)
            logic->OnButtonOk();
        else
            logic->OnWeiter();
        plat::setRenameStopForTesting(0);
        EXPECT_TRUE(messageShown("Die Bahnkarte konnte nicht in die Durchgangsdatei geschrieben werden"));
        EXPECT_EQ(logic->m_end, L::End::None);
        EXPECT_EQ(logic->m_nBahn, 1);
        EXPECT_EQ(logic->Cell(L::kStarterNet), "8");
        EXPECT_FALSE(fs::exists(plat::fsPath(path(heatFile(1)))));
        if (ok)
            logic->OnButtonOk();
        else
            logic->OnWeiter();
        EXPECT_EQ(decipher(heatFile(1)).size(), 1u);
        if (!ok)
            logic->OnButtonCancel();
    }
}

TEST_F(CardWritesTest, AnOpenWhileACardIsBeingWrittenLeavesItsNoteAlone)
{
    // Another copy of the program opening the event meanwhile finds the
    // note locked: it neither names the card nor takes the note.
    auto logic = open();
    typeNets(*logic, "8", "6");
    std::optional<std::vector<cardnote::Card>> seen;
    std::vector<std::string> during;
    cardnote::SetStepHookForTesting([&](cardnote::Step step) {
        if (step != cardnote::Step::NoteMade)
            return;
        seen = cardnote::TakeNotes(view.m_eventFilePath, "Liga", "12.10.2024", false);
        during = strayNames();
    });
    logic->OnWeiter();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(seen->empty());
    ASSERT_EQ(during.size(), 1u);
    EXPECT_TRUE(cardnote::IsNoteName(during[0])) << during[0];
    EXPECT_TRUE(strayNames().empty());
    EXPECT_EQ(decipher(heatFile(1)).size(), 1u);
}

TEST_F(CardWritesTest, AnEntryNoteThatCannotBeWrittenIsToldWithItsPath)
{
    // The heat's note cannot be made (a folder holds its name): the user is
    // told as of a card's write, and the cards are stored all the same.
    const std::string note = kGroupFolder + "/Eingabe_1_1.offen";
    plat::createFolders(path(note));
    auto logic = open();
    EXPECT_TRUE(messageShown(text("Bahnkarten eingeben", "Notiz_nicht_geschrieben") + "\n"));
    EXPECT_TRUE(messageShown(path(note)));
    typeNets(*logic, "8", "6");
    logic->OnWeiter();
    EXPECT_EQ(decipher(heatFile(1)).size(), 1u);
}

TEST_F(CardWritesTest, AHeatFolderThatCannotBeWrittenPromisesNoCard)
{
    // The heat folder takes no new name (immutable): the note cannot be
    // made, and no card could be stored either, so neither is promised. The
    // first weiter names the heat file, not there yet, as one that cannot
    // be made, with the system's reason, and no hint at a missing folder or
    // a long path; the lane stays as typed.
    ASSERT_TRUE(plat::createFolders(path(kGroupFolder)));
    testsupport::RefusedPlace locked(path(kGroupFolder));
    auto logic = open();
    EXPECT_TRUE(messageShown(text("Bahnkarten eingeben", "Notiz_nicht_schreibbar") + "\n"));
    EXPECT_FALSE(messageShown(text("Bahnkarten eingeben", "Notiz_nicht_geschrieben")));
    ui().reset();
    typeNets(*logic, "8", "6");
    logic->OnWeiter();
    ASSERT_EQ(ui().messages.size(), 1u);
    const std::string& told = ui().messages[0].text;
    EXPECT_EQ(told.rfind(msg(19) + "\n" + msg(20) + "\n", 0), 0u) << told;
    EXPECT_NE(told.find(" l\xE4sst sich nicht anlegen: " + plat::systemErrorText(EPERM)), std::string::npos) << told;
    EXPECT_EQ(told.find(msg(22)), std::string::npos) << told;
    EXPECT_EQ(logic->m_nBahn, 1);
    EXPECT_EQ(logic->Cell(L::kStarterNet), "8");
}

TEST_F(CardWritesTest, ARunThatEndsTakesTheNotesOfTheHeatsItPassedThrough)
{
    // The window opens on heat 1 and is moved on to heat 3, which is keyed
    // and OK'd, or the run is left with "Abbrechen": no heat it only passed
    // through keeps a note of being entered.
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Abbrechen");
        restoreEvent();
        auto logic = open();
        ASSERT_EQ(logic->m_nDurchgang, 1);
        logic->OnSelchangeDurchgang(2);
        ASSERT_EQ(logic->m_nDurchgang, 3);
        if (ok) {
            keyLanesAndOk(*logic, {{"8", "6"}, {"5", "3"}, {"4", "4"}});
            ASSERT_EQ(logic->m_end, L::End::Accepted);
        } else {
            logic->OnButtonCancel();
            ASSERT_EQ(logic->m_end, L::End::Cancelled);
        }
        const entrynote::Notes notes = entrynote::Read(path(kGroupFolder));
        EXPECT_TRUE(notes.entering.empty() && notes.inPart.empty())
            << testsupport::namesInFolder(path(kGroupFolder)).size() << " names";
    }
}

} // namespace
} // namespace lanecardtest
