// The lane-card window: keying and keying again, OK and Cancel, entries
// stopped before OK, their notes, and the next Open counting them.
#include "heatfilestandings_fixture.h"

#include "event/columnsorter.h"
#include "eventfile/eventfiles.h"
#include "platform/filelimits.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "results/deductions.h"
#include "results/deletedteams.h"
#include "results/entrynote.h"
#include "support/enciphered.h"
#include "support/scripted_ui.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include <unistd.h>

namespace {

using heatfilestandings::HeatFileStandings;
using heatfilestandings::countedRows;
using heatfilestandings::kHeatFolder;

TEST_F(HeatFileStandings, LanesStoredBeforeAStopCountAtTheNextOpenAfterAnOpenWhoseSaveFailed)
{
    // Heats 1 to 3 keyed, lane 1 of heat 4 stored before the program
    // stopped (3 - 1, a draw 8 : 8). The Open that counts it cannot save the
    // event: the next Open counts it again, or a later save holds it. Either
    // way the rows hold every stored game (team 1: 11 : 6, 5 : 10 and 5 : 4
    // in heats 1 to 3, then the draw; it sits out heat 5), and the heat
    // stays held in part: once heat 5 is keyed, no Open calls heat 4's lane
    // 2, never stored, a damaged card.
    for (const bool savedLater : {false, true}) {
        SCOPED_TRACE(savedLater ? "saved later" : "opened again");
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 3);
        storeLanesOfNextHeat(nets, 0);
        ASSERT_EQ(testsupport::decipherValues(heatFile(4, 1)).size(), 1u);
        plat::setRenameStopForTesting(1);
        openAgainWithoutSaving();
        plat::setRenameStopForTesting(0);
        ASSERT_TRUE(eventfile::IsEventModified(*view));
        EXPECT_EQ(countedRows(*view).at("1"), "5|3|29 : 28|1");
        if (savedLater) {
            ASSERT_TRUE(eventfile::OnFileSave(*view));
        } else {
            openAgainWithoutSaving();
        }
        EXPECT_EQ(entrynote::StateOf(path(kHeatFolder), {4, 1}), entrynote::State::InPart);
        keyHeats(nets, 5, 5);
        for (int open = 1; open <= 2; ++open) {
            SCOPED_TRACE("opened again, " + std::to_string(open));
            ui().reset();
            openAgainWithoutSaving();
            for (const auto& m : ui().messages)
                EXPECT_EQ(m.text.find(text("Auswertung", "Karte_beschaedigt")), std::string::npos) << m.text;
            EXPECT_EQ(countedRows(*view).at("1"), "5|3|29 : 28|1");
            expectBuiltFromHeatFiles(*view, "opened again");
        }
    }
}

TEST_F(HeatFileStandings, AnOpenCountsAStoppedEntryOnceAndTakesNoOtherNameForANote)
{
    // Heats 1 to 3 keyed, lanes of heat 4 stored before the program stopped:
    // the next Open counts them and says so. A note of that entry left in
    // place (as where it could not be removed), and names that only look
    // like notes (a leading zero, a folder), bring back neither the message
    // nor a save at any later Open, and leave the heats they name finished.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 3);
    storeLanesOfNextHeat(nets, 0);
    const std::string stopped = text("Auswertung", "Eingabe_nicht_beendet");
    ASSERT_FALSE(stopped.empty());
    auto timesTold = [&] {
        return std::count_if(ui().messages.begin(), ui().messages.end(),
                             [&](const auto& m) { return m.text.rfind(stopped, 0) == 0; });
    };
    ui().reset();
    openAgainWithoutSaving();
    EXPECT_EQ(timesTold(), 1);
    expectBuiltFromHeatFiles(*view, "opened after the stop");

    for (const char* name : {"Eingabe_4_1.offen", "Eingabe_03_1.offen"})
        ASSERT_TRUE(plat::writeFileAtomic(path(kHeatFolder + "/" + name), ""));
    plat::createFolders(path(kHeatFolder + "/Eingabe_2_1.offen"));
    const auto event = plat::readFile(path("ev/liga.dat"));
    const std::vector<std::string> files = testsupport::namesInFolder(path("ev"));
    for (int open = 1; open <= 2; ++open) {
        SCOPED_TRACE("opened again, " + std::to_string(open));
        ui().reset();
        openAgainWithoutSaving();
        EXPECT_EQ(timesTold(), 0);
        EXPECT_TRUE(plat::readFile(path("ev/liga.dat")) == event) << "saved again";
        EXPECT_EQ(testsupport::namesInFolder(path("ev")), files);
        expectBuiltFromHeatFiles(*view, "opened again");
    }

    // Heats 2 and 3 stay finished: their files cut to the first lane, Open
    // names the lanes they lack.
    for (int heat : {2, 3}) {
        auto cards = testsupport::decipherValues(heatFile(heat, 1));
        ASSERT_EQ(cards.size(), 2u);
        cards.pop_back();
        writeEnciphered(kHeatFolder + "/Durchgang_Liga_" + std::to_string(heat) + "_1.dat", cards);
    }
    ui().reset();
    openAgainWithoutSaving();
    const std::string named =
        text("Auswertung", "Karte_beschaedigt") + "\nDurchgang 2, Runde 1, Bahn 2\nDurchgang 3, Runde 1, Bahn 2";
    EXPECT_TRUE(std::any_of(ui().messages.begin(), ui().messages.end(),
                            [&](const auto& m) { return m.text == named; }));
}

TEST_F(HeatFileStandings, AStoppedEntryWhoseHeatFileCannotBeReadKeepsItsNoteUntilItReads)
{
    // Lane 1 of heat 4 stored before the program stopped (a draw 8 : 8 for
    // team 1), then the heat's file no longer read: the Open counts nothing,
    // saves nothing and keeps the note. Once the file reads again, the next
    // Open counts the lane (team 1: 4|2|21 : 20 to 5|3|29 : 28).
    const std::string stopped = text("Auswertung", "Eingabe_nicht_beendet");
    auto toldStopped = [&] {
        return std::any_of(ui().messages.begin(), ui().messages.end(),
                           [&](const auto& m) { return m.text.rfind(stopped, 0) == 0; });
    };
    struct Case {
        const char* name;
        bool withoutRootOnly;
        std::function<void(const std::string& heat, const std::string& kept)> damage, repair;
    };
    auto putBack = [](const std::string& heat, const std::string& kept) {
        std::filesystem::remove_all(plat::fsPath(heat));
        std::filesystem::rename(plat::fsPath(kept), plat::fsPath(heat));
    };
    const Case cases[] = {
        {"a folder in its place", false,
         [](const std::string& heat, const std::string&) { ASSERT_TRUE(plat::createFolders(heat)); }, putBack},
        {"a link in its place", false,
         [](const std::string& heat, const std::string& kept) {
             std::filesystem::create_symlink(plat::fsPath(kept), plat::fsPath(heat));
         },
         putBack},
        {"larger than any heat file", false,
         [](const std::string& heat, const std::string& kept) {
             std::string bytes = *plat::readFile(kept);
             bytes.resize(static_cast<size_t>(plat::maxFileSize(plat::FileKind::HeatFile)) + 1, '\n');
             ASSERT_TRUE(plat::writeFileAtomic(heat, bytes));
         },
         putBack},
        {"no right to read it", true,
         [](const std::string& heat, const std::string& kept) {
             std::filesystem::copy_file(plat::fsPath(kept), plat::fsPath(heat));
             testsupport::setMode(heat, 0);
         },
         [](const std::string& heat, const std::string& kept) {
             testsupport::setMode(heat, 0644);
             std::filesystem::remove(plat::fsPath(kept));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.withoutRootOnly && ::geteuid() == 0)
            continue;
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 3);
        storeLanesOfNextHeat(nets, 0);
        const std::string heat4 = heatFile(4, 1), kept = heatFile(4, 1) + ".kept";
        std::filesystem::rename(plat::fsPath(heat4), plat::fsPath(kept));
        c.damage(heat4, kept);
        const auto event = plat::readFile(path("ev/liga.dat"));
        ui().reset();
        openAgainWithoutSaving();
        EXPECT_FALSE(toldStopped());
        EXPECT_EQ(countedRows(*view).at("1"), "4|2|21 : 20|1");
        EXPECT_FALSE(eventfile::IsEventModified(*view));
        EXPECT_TRUE(plat::readFile(path("ev/liga.dat")) == event) << "saved at Open";
        EXPECT_EQ(entrynote::StateOf(path(kHeatFolder), {4, 1}), entrynote::State::Entering);

        c.repair(heat4, kept);
        ui().reset();
        openAgainWithoutSaving();
        EXPECT_TRUE(toldStopped());
        EXPECT_EQ(countedRows(*view).at("1"), "5|3|29 : 28|1");
        EXPECT_EQ(entrynote::StateOf(path(kHeatFolder), {4, 1}), entrynote::State::InPart);
        expectBuiltFromHeatFiles(*view, "read again");
    }
}

TEST_F(HeatFileStandings, AnEntryNoteThatMayNotBeReadIsNamedAndWaitsForAnOpenThatReadsIt)
{
    // Lane 1 of heat 4 stored before the program stopped, then its note may
    // not be read: whose rows lack the cards is not known (another event's
    // beside it, perhaps). The Open names the note and changes nothing; once
    // it reads, the next Open counts the lane (team 1 from 4|2|21 : 20 to
    // 5|3|29 : 28).
    if (::geteuid() == 0)
        GTEST_SKIP() << "file rights bind only a user without root";
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 3);
    storeLanesOfNextHeat(nets, 0);
    const std::string note = path(kHeatFolder + "/Eingabe_4_1.offen");
    ASSERT_TRUE(testsupport::setMode(note, 0));
    const auto files = filesOfEvent();
    EXPECT_EQ(toldAtOpenAgain(), std::vector<std::string>{text("Auswertung", "Eingabe_Notiz_unlesbar") + "\n" + note});
    EXPECT_EQ(countedRows(*view).at("1"), "4|2|21 : 20|1");
    EXPECT_EQ(filesOfEvent(), files);

    ASSERT_TRUE(testsupport::setMode(note, 0644));
    ui().reset();
    openAgainWithoutSaving();
    EXPECT_EQ(countedRows(*view).at("1"), "5|3|29 : 28|1");
    EXPECT_EQ(entrynote::StateOf(path(kHeatFolder), {4, 1}), entrynote::State::InPart);
    expectBuiltFromHeatFiles(*view, "read again");
}

TEST_F(HeatFileStandings, ACardNoteWhoseHeatFileMayNotBeReadWaitsForAnOpenThatReadsIt)
{
    // A card of heat 3 was on its way into its file when the program
    // stopped, and the file may not be read now: whether the card is in it
    // is not known, so nothing is named and the note stays. Once the file
    // reads, the next Open names the card where the file lacks it.
    if (::geteuid() == 0)
        GTEST_SKIP() << "file rights bind only a user without root";
    const std::string notKept = text("Auswertung", "Karte_nicht_behalten") + "\nDurchgang 3, Runde 1, Bahn 2";
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "the file holds the card" : "the file lacks it");
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 3);
        const std::string heat3 = heatFile(3, 1);
        const std::string meant = held ? *plat::readFile(heat3) : std::string("another content");
        const std::string note = path(kHeatFolder + "/Bahnkarte_3_1_2_" + plat::contentChecksum(meant) + ".offen");
        ASSERT_TRUE(plat::writeFileAtomic(note, ""));
        const auto rows = countedRows(*view);
        ASSERT_TRUE(testsupport::setMode(heat3, 0));
        ui().reset();
        openAgainWithoutSaving();
        ASSERT_TRUE(testsupport::setMode(heat3, 0644));
        for (const auto& m : ui().messages)
            EXPECT_NE(m.text, notKept);
        EXPECT_TRUE(plat::fileExists(note));
        EXPECT_EQ(countedRows(*view), rows);

        EXPECT_EQ(toldAtOpenAgain(), held ? std::vector<std::string>{} : std::vector<std::string>{notKept});
        EXPECT_FALSE(plat::fileExists(note));
        EXPECT_EQ(countedRows(*view), rows);
    }
}

TEST_F(HeatFileStandings, AHeatFinishedWithOkWhoseNoteStayedIsNoStoppedEntryAtTheNextOpen)
{
    // Heat 3 keyed to its OK while its entry note cannot be removed: told at
    // OK as what it is then, the entry ended and its cards counted. The rows hold the heat, so the next Open says nothing, saves
    // nothing and leaves the rows as the event file holds them; the heat
    // holds every lane and is finished, without a note.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 2);
    const std::string note = path(kHeatFolder + "/Eingabe_3_1.offen");
    plat::setRemoveRefusedForTesting("Eingabe_3_1.offen");
    ui().reset();
    keyHeats(nets, 3, 3);
    plat::setRemoveRefusedForTesting("");
    std::vector<std::string> told;
    for (const auto& m : ui().messages)
        told.push_back(m.text);
    EXPECT_EQ(told, std::vector<std::string>{text("Bahnkarten eingeben", "Notiz_nicht_geaendert") + "\nDie Datei "
                                             + note + " l\xE4sst sich nicht l\xF6schen: "
                                             + plat::systemErrorText(EPERM)});
    ASSERT_EQ(entrynote::StateOf(path(kHeatFolder), {3, 1}), entrynote::State::Entering);
    const auto event = plat::readFile(path("ev/liga.dat"));
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < view->m_list.GetItemCount(); ++r)
        rows.push_back(view->m_list.GetRow(r).cells);

    ui().reset();
    openAgainWithoutSaving();
    for (const auto& m : ui().messages)
        ADD_FAILURE() << "told at Open: " << m.text;
    EXPECT_TRUE(plat::readFile(path("ev/liga.dat")) == event) << "saved at Open";
    for (int r = 0; r < view->m_list.GetItemCount(); ++r)
        EXPECT_EQ(view->m_list.GetRow(r).cells, rows.at(static_cast<size_t>(r))) << "row " << r;
    EXPECT_FALSE(eventfile::IsEventModified(*view));
    EXPECT_EQ(entrynote::StateOf(path(kHeatFolder), {3, 1}), entrynote::State::None);
    expectBuiltFromHeatFiles(*view, "opened again");
}

TEST_F(HeatFileStandings, ANoteOpenCannotRemoveOrMakeIsToldOnce)
{
    // Whether Open counts a stopped entry or nothing, a note it cannot
    // remove (refused) or make (a folder has its name) is told once, with
    // its path and the system's reason, after the count's own message.
    const std::string stopped = text("Auswertung", "Eingabe_nicht_beendet") + "\nDurchgang 4, Runde 1";
    const std::string notRemoved = text("Auswertung", "Notiz_nicht_entfernt") + "\nDie Datei ";
    const std::string notMade = text("Auswertung", "Notiz_nicht_angelegt") + "\n";
    ASSERT_NE(notMade, "\n");
    const std::string removal = " l\xE4sst sich nicht l\xF6schen: " + plat::systemErrorText(EPERM);
    const std::string making = " l\xE4sst sich nicht anlegen: " + plat::systemErrorText(EISDIR);
    const std::string entering4 = path(kHeatFolder + "/Eingabe_4_1.offen");
    const std::string inPart4 = path(kHeatFolder + "/Teilweise_4_1.offen");
    const std::string entering3 = path(kHeatFolder + "/Eingabe_3_1.offen");
    enum class Before { HeatsKeyed, LanesOfHeat4Stored, LanesOfHeat4Counted };
    const struct {
        const char* what;
        Before before;
        std::string leftNote; // made again by hand, as a note a removal left
        bool removalRefused;  // of the note of the stopped entry, or of the one left
        std::vector<std::string> told;
    } cases[] = {
        {"nothing counted, the note left after OK not removed", Before::HeatsKeyed, entering3, true,
         {notRemoved + entering3 + removal}},
        {"nothing counted, the part note not made", Before::LanesOfHeat4Counted, entering4, false,
         {notMade + inPart4 + making}},
        {"a stopped entry counted, its note not removed", Before::LanesOfHeat4Stored, "", true,
         {stopped, notRemoved + entering4 + removal}},
        {"a stopped entry counted, its part note not made", Before::LanesOfHeat4Stored, "", false,
         {stopped, notMade + inPart4 + making}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 3);
        if (c.before != Before::HeatsKeyed)
            storeLanesOfNextHeat(nets, 0);
        if (c.before == Before::LanesOfHeat4Counted) {
            openAgainWithoutSaving();
            ASSERT_EQ(entrynote::StateOf(path(kHeatFolder), {4, 1}), entrynote::State::InPart);
        }
        if (!c.leftNote.empty()) {
            ASSERT_TRUE(plat::writeFileAtomic(c.leftNote, ""));
        }
        if (c.removalRefused) {
            plat::setRemoveRefusedForTesting(plat::fileNameOf(c.leftNote.empty() ? entering4 : c.leftNote));
        } else {
            std::filesystem::remove(plat::fsPath(inPart4));
            ASSERT_TRUE(plat::createFolders(inPart4));
        }
        ui().reset();
        openAgainWithoutSaving();
        plat::setRemoveRefusedForTesting("");
        std::vector<std::string> told;
        for (const auto& m : ui().messages)
            told.push_back(m.text);
        EXPECT_EQ(told, c.told);
        expectBuiltFromHeatFiles(*view, "opened again");
    }
}

TEST_F(HeatFileStandings, LanesStoredBeforeAStopAreNoDamagedCards)
{
    // Heats 1 to 3 keyed, lanes of heat 4 stored before the program
    // stopped; after Open, heat 2 keyed again (the window starts past heat
    // 4, which holds cards, and the heat reached may come to rest on it).
    // The lanes never stored are no damaged cards, whatever command reads
    // the heat files, and the stored ones count for both of their teams.
    Nets nets = newEvent(6);
    keyHeats(nets, 1, 3);
    storeLanesOfNextHeat(nets, 0);
    openAgainWithoutSaving();
    const std::string damaged = text("Auswertung", "Karte_beschaedigt");
    ASSERT_FALSE(damaged.empty());
    auto noDamagedCard = [&](const std::string& when) {
        for (const auto& m : ui().messages)
            EXPECT_EQ(m.text.find(damaged), std::string::npos) << when << ": " << m.text;
        ui().reset();
    };
    noDamagedCard("opened again");
    for (auto& [pair, net] : nets)
        net = {net.second, net.first};
    keyHeats(nets, 2, 2, true);
    noDamagedCard("heat 2 keyed again");
    expectBuiltFromHeatFiles(*view, "heat 2 keyed again");
    onTeam(Command::Disqualify, "6");
    noDamagedCard("team 6 disqualified");
    expectBuiltFromHeatFiles(*view, "team 6 disqualified");
    saveAndOpenAgain();
    noDamagedCard("opened again");
    expectBuiltFromHeatFiles(*view, "opened again");
}

TEST_F(HeatFileStandings, AHeatKeyedWholeAfterAStopInItIsFinished)
{
    // Lanes of heat 4 stored before the program stopped: the Open that
    // counts them notes the heat as held in part. Keyed again whole with
    // OK, it is a finished heat again, a lane its file lacks a damaged card.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 3);
    storeLanesOfNextHeat(nets, 0);
    openAgainWithoutSaving();
    ASSERT_EQ(entrynote::StateOf(path(kHeatFolder), {4, 1}), entrynote::State::InPart);
    keyHeats(nets, 4, 4, true);
    EXPECT_EQ(entrynote::StateOf(path(kHeatFolder), {4, 1}), entrynote::State::None);
    expectBuiltFromHeatFiles(*view, "heat 4 keyed again");

    // Its file cut to its first lane: Open names the lane it lacks.
    auto cards = testsupport::decipherValues(heatFile(4, 1));
    ASSERT_EQ(cards.size(), 2u);
    cards.pop_back();
    writeEnciphered(kHeatFolder + "/Durchgang_Liga_4_1.dat", cards);
    ui().reset();
    openAgainWithoutSaving();
    const std::string named = text("Auswertung", "Karte_beschaedigt") + "\nDurchgang 4, Runde 1, Bahn 2";
    EXPECT_TRUE(std::any_of(ui().messages.begin(), ui().messages.end(),
                            [&](const auto& m) { return m.text == named; }));
}

TEST_F(HeatFileStandings, AHeatKeyedWhileTheEventCannotBeSavedCountsAtTheNextOpen)
{
    // Five teams; heat 3 keyed with OK while the event file cannot be
    // replaced (told). (Keyed again, it is only shown then: the save
    // without it at the question fails.) The program ends without a save: the next
    // Open counts heat 3 once, the rows are those shown after OK, and the
    // window goes on past heat 3 only with it counted. Another Open counts
    // nothing more. Where a save succeeds later, that save takes the heat's
    // note: its file cut to one lane afterwards is named at the next Open
    // as any finished heat's is.
    for (const bool again : {false}) {
        for (const bool savedLater : {false, true}) {
            SCOPED_TRACE(std::string(again ? "keyed again" : "keyed") + (savedLater ? ", saved later" : ""));
            Nets nets = newEvent(5);
            keyHeats(nets, 1, again ? 3 : 2);
            if (again)
                for (auto& [pair, net] : nets)
                    net = {net.second, net.first};
            plat::setFileRefusedForTesting("liga.dat");
            keyHeats(nets, 3, 3, again);
            plat::setFileRefusedForTesting("");
            ASSERT_TRUE(eventfile::IsEventModified(*view));
            ASSERT_EQ(entrynote::StateOf(path(kHeatFolder), {3, 1}), entrynote::State::Entering);
            const auto shown = countedRows(*view);
            expectBuiltFromHeatFiles(*view, "after OK");

            if (savedLater) {
                ASSERT_TRUE(eventfile::OnFileSave(*view));
                EXPECT_EQ(entrynote::StateOf(path(kHeatFolder), {3, 1}), entrynote::State::None);
                auto cards = testsupport::decipherValues(heatFile(3, 1));
                ASSERT_EQ(cards.size(), 2u);
                cards.pop_back();
                writeEnciphered(kHeatFolder + "/Durchgang_Liga_3_1.dat", cards);
                ui().reset();
                openAgainWithoutSaving();
                const std::string named = text("Auswertung", "Karte_beschaedigt") + "\nDurchgang 3, Runde 1, Bahn 2";
                EXPECT_TRUE(std::any_of(ui().messages.begin(), ui().messages.end(),
                                        [&](const auto& m) { return m.text == named; }));
                continue;
            }
            for (int open = 1; open <= 2; ++open) {
                SCOPED_TRACE("opened again, " + std::to_string(open));
                openAgainWithoutSaving();
                EXPECT_EQ(countedRows(*view), shown);
                expectBuiltFromHeatFiles(*view, "opened again");
            }
            EXPECT_EQ(entrynote::StateOf(path(kHeatFolder), {3, 1}), entrynote::State::None);
            CBahnkartenLogic logic(*view);
            ASSERT_TRUE(logic.OnInitDialog());
            EXPECT_EQ(logic.m_nDurchgang, 4);
            logic.OnButtonCancel();
        }
    }
}

TEST_F(HeatFileStandings, AStoppedEntryCountsInTheEventItWasKeyedInNotInAnotherBesideIt)
{
    // ev/liga.dat and ev/pokal.dat, saved beside each other after heats 1
    // to 3, share the heat folder: team 1 stands at 4|2|21 : 20 in both
    // (11 : 6, 5 : 10, 5 : 4). Heat 4 keyed in liga.dat while it cannot be
    // saved, then the program ends: liga.dat's rows lack heat 4, whose note
    // waits for them. Team 1 drew 8 : 8 with team 3 there: 5|3|29 : 28 once
    // counted. Each event named is opened in turn (the first also saved).
    // liga.dat saved as a file beside it before the end leaves the note to
    // liga.dat, which still lacks heat 4; so does pokal.dat keying heat 4
    // again, then "Abbrechen". liga.dat renamed outside the program leaves
    // a note that names no file beside it: the event opened takes it.
    struct Opened {
        std::string file;
        std::string team1;
        bool told;
    };
    struct Case {
        const char* name;
        bool earlierBuildsNote; // the note emptied, as an earlier build left it
        std::string keyedSavedAs; // liga.dat saved as this file after keying
        std::string saveAs;     // the first event opened saved as this file
        bool keyedAgainCancelled;        // ... or keying heat 4 again there, then Abbrechen
        std::vector<Opened> opened;
        std::string renamedOutside = {}; // liga.dat renamed to this after keying
    };
    const std::string without = "4|2|21 : 20|1", with = "5|3|29 : 28|1";
    const Case cases[] = {
        {"the other event opened and saved first", false, "", "", false,
         {{"ev/pokal.dat", without, false}, {"ev/liga.dat", with, true}, {"ev/liga.dat", with, false}}},
        {"an earlier build's note, taken by the event opened", true, "", "", false, {{"ev/pokal.dat", with, true}}},
        {"the other event saved as into another folder", false, "", "other/pokal.dat", false,
         {{"ev/pokal.dat", without, false}, {"other/pokal.dat", with, true}, {"ev/liga.dat", with, true}}},
        {"the keyed event saved as beside itself", false, "ev/liga2.dat", "", false,
         {{"ev/liga2.dat", with, false}, {"ev/liga.dat", with, true}, {"ev/liga2.dat", with, false}}},
        {"an earlier build's note, the keyed event saved as beside itself", true, "ev/liga2.dat", "", false,
         {{"ev/liga2.dat", with, false}, {"ev/liga.dat", with, true}, {"ev/liga2.dat", with, false}}},
        {"the other event keys the heat again, then Abbrechen", false, "", "", true,
         {{"ev/pokal.dat", without, false}, {"ev/liga.dat", with, true}}},
        {"the keyed event's file renamed outside the program", false, "", "", false,
         {{"ev/liga_neu.dat", with, true}, {"ev/liga_neu.dat", with, false}}, "ev/liga_neu.dat"},
    };
    const std::string stopped = text("Auswertung", "Eingabe_nicht_beendet") + "\nDurchgang 4, Runde 1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(plat::fsPath(path("other")));
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 3);
        ui().fileAnswers = {path("ev/pokal.dat")};
        ASSERT_TRUE(eventfile::SaveEventAs(*view));
        openAgainWithoutSaving();
        plat::setFileRefusedForTesting("liga.dat");
        keyHeats(nets, 4, 4);
        plat::setFileRefusedForTesting("");
        ASSERT_TRUE(eventfile::IsEventModified(*view));
        const std::string note = path(kHeatFolder + "/Eingabe_4_1.offen");
        ASSERT_EQ(entrynote::StateOf(path(kHeatFolder), {4, 1}), entrynote::State::Entering);
        if (c.earlierBuildsNote) {
            ASSERT_TRUE(plat::writeFileAtomic(note, ""));
        }
        if (!c.keyedSavedAs.empty()) {
            ui().fileAnswers = {path(c.keyedSavedAs)};
            ASSERT_TRUE(eventfile::SaveEventAs(*view));
        }
        if (!c.renamedOutside.empty()) {
            view.reset();
            std::filesystem::rename(plat::fsPath(path("ev/liga.dat")), plat::fsPath(path(c.renamedOutside)));
        }

        for (size_t i = 0; i < c.opened.size(); ++i) {
            const Opened& o = c.opened[i];
            SCOPED_TRACE(o.file);
            ui().reset();
            openAgainWithoutSaving(o.file);
            ASSERT_EQ(view->m_eventFilePath, path(o.file));
            EXPECT_EQ(countedRows(*view).at("1"), o.team1);
            EXPECT_EQ(std::count_if(ui().messages.begin(), ui().messages.end(),
                                    [&](const auto& m) { return m.text.rfind(stopped, 0) == 0; }),
                      o.told ? 1 : 0);
            if (o.team1 == with) {
                heatFolder = o.file.starts_with("other/") ? "other" + kHeatFolder.substr(2) : kHeatFolder;
                expectBuiltFromHeatFiles(*view, o.file);
                heatFolder = kHeatFolder;
            }
            if (i > 0)
                continue;
            if (c.keyedAgainCancelled) {
                CBahnkartenLogic logic(*view);
                ASSERT_TRUE(logic.OnInitDialog());
                ui().answers.push_back(plat::IDOK); // entered again
                logic.OnSelchangeDurchgang(3);
                ASSERT_EQ(logic.m_nDurchgang, 4);
                ASSERT_FALSE(logic.m_bReadOnly);
                logic.OnButtonCancel();
                ASSERT_EQ(logic.m_end, CBahnkartenLogic::End::Cancelled);
                EXPECT_EQ(countedRows(*view).at("1"), without);
            } else if (c.saveAs.empty()) {
                ASSERT_TRUE(eventfile::OnFileSave(*view));
            } else {
                ASSERT_TRUE(plat::createFolders(path("other")));
                ui().fileAnswers = {path(c.saveAs)};
                ASSERT_TRUE(eventfile::SaveEventAs(*view));
            }
        }
    }
}

TEST_F(HeatFileStandings, AnEntryNoteWaitsForTheFileItNamesWhileThatStandsBesideIt)
{
    // Heat 7's note names an event file of ev/ (a line break and an umlaut
    // are allowed in its name): liga.dat beside it does not take it while
    // that file stands; once it is gone, any event of the folder does.
    newEvent(5);
    const std::string folder = path(kHeatFolder);
    ASSERT_TRUE(plat::createFolders(folder));
    for (const std::string& name : {std::string("pokal.dat"), std::string("l\xE4\nx.dat")}) {
        SCOPED_TRACE(name);
        const std::string named = path("ev/" + name);
        ASSERT_TRUE(entrynote::SetState(folder, {7, 1}, entrynote::State::Entering, true, name));
        ASSERT_TRUE(plat::writeFileAtomic(named, "x"));
        EXPECT_TRUE(entrynote::WaitsFor(folder, {7, 1}, named));
        EXPECT_FALSE(entrynote::WaitsFor(folder, {7, 1}, path("ev/liga.dat")));
        ASSERT_TRUE(plat::removeFile(named));
        EXPECT_TRUE(entrynote::WaitsFor(folder, {7, 1}, path("ev/liga.dat")));
    }
}

TEST_F(HeatFileStandings, AStoredHeatKeyedAgainStaysOnDiskUntilItsRunEnds)
{
    // Five teams, heats 1 to 3 keyed: team 1 stands at 4|2|21 : 20. Heat 2
    // chosen again and answered: it leaves the rows (team 1 4|0|16 : 10)
    // and its file is emptied for the new cards. The program ends before
    // OK (nothing more written), or the save at the question is refused.
    // The stored cards are never lost: the heat opens as it stood, every
    // card counted, and Open says the new entry of heat 2 was not finished;
    // a refused save changes nothing and the heat is only shown. Heat 3
    // chosen again in the same window after that refusal, whose change was
    // left for the next save to put back, keeps its cards on disk as well.
    enum class End { AfterQuestion, AfterALane, SaveRefused, SaveRefusedThenAnotherHeat };
    for (const End end : {End::AfterQuestion, End::AfterALane, End::SaveRefused, End::SaveRefusedThenAnotherHeat}) {
        SCOPED_TRACE(static_cast<int>(end));
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 3);
        const auto rows = countedRows(*view);
        // Points, lost points, stock points; the difference follows.
        auto line = [](const std::string& counted) { return counted.substr(0, counted.rfind('|')); };
        ASSERT_EQ(line(rows.at("1")), "4|2|21 : 20");
        const auto heat2 = plat::readFile(heatFile(2, 1));
        ASSERT_TRUE(heat2 && !heat2->empty());
        const auto heat3 = plat::readFile(heatFile(3, 1));
        const auto files = filesOfEvent();
        const bool refused = end == End::SaveRefused || end == End::SaveRefusedThenAnotherHeat;
        int keyedAgain = 2;
        {
            CBahnkartenLogic logic(*view);
            ASSERT_TRUE(logic.OnInitDialog());
            if (refused)
                plat::setFileRefusedForTesting("liga.dat");
            // And the change's note cannot go: it is left for the next save
            // to put back.
            if (end == End::SaveRefusedThenAnotherHeat)
                plat::setRemoveRefusedForTesting("liga.dat.Aenderung");
            ui().answers.push_back(plat::IDOK); // entered again
            logic.OnSelchangeDurchgang(1);
            plat::setFileRefusedForTesting("");
            plat::setRemoveRefusedForTesting("");
            ASSERT_EQ(logic.m_nDurchgang, 2);
            if (refused) {
                // Shown as a heat only looked at: its first stored card and
                // "Ergebnisse", as "Abbrechen" at the question shows it.
                EXPECT_TRUE(logic.m_bReadOnly);
                EXPECT_TRUE(logic.m_buttons.ergebnisse);
                EXPECT_EQ(logic.m_nBahn, 1);
                EXPECT_FALSE(logic.Cell(CBahnkartenLogic::kStarterNet).empty());
                EXPECT_FALSE(logic.Cell(CBahnkartenLogic::kOpponentNet).empty());
                EXPECT_EQ(countedRows(*view), rows);
                EXPECT_EQ(plat::readFile(heatFile(2, 1)), heat2);
                if (end == End::SaveRefused) {
                    logic.OnButtonCancel();
                    EXPECT_EQ(filesOfEvent(), files);
                    continue;
                }
                ui().answers.push_back(plat::IDOK);
                logic.OnSelchangeDurchgang(2);
                ASSERT_EQ(logic.m_nDurchgang, 3);
                keyedAgain = 3;
            }
            ASSERT_FALSE(logic.m_bReadOnly);
            if (keyedAgain == 2)
                ASSERT_EQ(line(countedRows(*view).at("1")), "4|0|16 : 10");
            else
                ASSERT_NE(countedRows(*view), rows);
            if (end == End::AfterALane) {
                typeLane(logic, nets);
                logic.OnWeiter();
                ASSERT_EQ(logic.m_nBahn, 2);
            }
        } // ended: no Abbrechen, no OK
        ui().reset();
        openAgainWithoutSaving();
        EXPECT_EQ(countedRows(*view), rows);
        EXPECT_EQ(plat::readFile(heatFile(2, 1)), heat2);
        EXPECT_EQ(plat::readFile(heatFile(3, 1)), heat3);
        expectBuiltFromHeatFiles(*view, "opened again");
        const std::string told = text("Aenderung", "Neueingabe") + "\nDurchgang " + std::to_string(keyedAgain)
                                 + ", Runde 1\n"
                                 + text("Aenderung", "Zurueckgesetzt");
        EXPECT_TRUE(std::any_of(ui().messages.begin(), ui().messages.end(),
                                [&](const auto& m) { return m.text == told; }));
        // Put back once: the next Open finds the event as it was, the note
        // and its copies gone, and tells nothing.
        ui().reset();
        openAgainWithoutSaving();
        EXPECT_EQ(countedRows(*view), rows);
        EXPECT_TRUE(ui().messages.empty());
        EXPECT_EQ(filesOfEvent(), files);
    }
}

TEST_F(HeatFileStandings, AStoppedEntryOfDrawsCountsAtTheNextOpen)
{
    // Lanes of heat 4 stored before the program stopped, each a 0 : 0 draw:
    // they change the points alone, and the next Open counts them all the
    // same, and says so.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 3);
    Nets draws = nets;
    for (auto& [pair, net] : draws)
        net = {0, 0};
    storeLanesOfNextHeat(draws, 0);
    // A draw is worth 1 point and 1 lost point to each team that played.
    std::set<int> drew;
    for (const std::vector<std::string>& card : testsupport::decipherValues(heatFile(4, 1)))
        if (card.size() == 46 && ReadCellInteger(card[0]) != 0 && ReadCellInteger(card[23]) != 0)
            drew.insert({ReadCellInteger(card[0]), ReadCellInteger(card[23])});
    ASSERT_FALSE(drew.empty());
    std::map<std::string, std::pair<int, std::string>> before;
    for (int team = 1; team <= 5; ++team) {
        const int row = rowOf(std::to_string(team));
        before[std::to_string(team)] = {ReadCellInteger(cell(row, 4)), cell(row, 6)};
    }
    ui().reset();
    openAgainWithoutSaving();
    EXPECT_TRUE(std::any_of(ui().messages.begin(), ui().messages.end(), [&](const auto& m) {
        return m.text.rfind(text("Auswertung", "Eingabe_nicht_beendet") + "\nDurchgang 4, Runde 1", 0) == 0;
    }));
    for (int team = 1; team <= 5; ++team) {
        SCOPED_TRACE("team " + std::to_string(team));
        const int row = rowOf(std::to_string(team));
        const auto& [points, stock] = before.at(std::to_string(team));
        EXPECT_EQ(ReadCellInteger(cell(row, 4)), points + (drew.count(team) ? 1 : 0));
        EXPECT_EQ(cell(row, 6), stock);
    }
    expectBuiltFromHeatFiles(*view, "opened after the stop");
}

TEST_F(HeatFileStandings, AWaitingStatusChangeFinishedAtOkCountsEachLaneOfTheHeatOnce)
{
    // A team of heats 1 and 2 disqualified while heat 2's file cannot take
    // its name: the change waits (told). Then heat 3's lanes stored with
    // "Weiter" and OK, nothing refused: the change is finished first and
    // builds rows from every stored heat, heat 3's lanes among them; each
    // lane of heat 3 counts once, in the rows and in the event opened again.
    // So it does where the first OK is refused (a net left empty, or the
    // card that cannot be written after the change was finished) and OK
    // comes again; where "Abbrechen" follows, heat 3 counts not at all; and
    // where heat 2 is keyed anew, its old games are gone.
    enum class Then { Ok, EmptyNetThenOk, EmptyNetThenCancel, CardNotWrittenThenOk, CardNotWrittenThenCancel, KeyHeat2Again };
    struct Case {
        const char* name;
        Then then;
        std::string teamTwo; // points|lost|stock|difference, worked out by hand
    };
    // Team 3 is disqualified: its games (heat 1 against team 2) count for
    // nobody. Team 2 beat team 1 10 : 5 in heat 2 and lost to team 4 7 : 8
    // in heat 3; keyed anew, heat 2 is lost 5 : 10.
    const std::vector<Case> cases = {
        {"OK", Then::Ok, "2|2|17 : 13|4"},
        {"a net left empty, then OK", Then::EmptyNetThenOk, "2|2|17 : 13|4"},
        {"a net left empty, then Abbrechen", Then::EmptyNetThenCancel, "2|0|10 : 5|5"},
        {"the card not written, then OK", Then::CardNotWrittenThenOk, "2|2|17 : 13|4"},
        {"the card not written, then Abbrechen", Then::CardNotWrittenThenCancel, "2|0|10 : 5|5"},
        {"heat 2 keyed anew", Then::KeyHeat2Again, "0|2|5 : 10|-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 2);
        // The renames stop after the note, heat 1's copy and heat 1's file.
        int team = 0;
        for (int candidate = 5; candidate >= 1 && team == 0; --candidate) {
            auto plays = [&](int heat) {
                const auto games = pairing(5, heat);
                return std::any_of(games.begin(), games.end(), [&](const auto& g) {
                    return g.first != 0 && g.second != 0 && (g.first == candidate || g.second == candidate);
                });
            };
            if (plays(1) && plays(2))
                team = candidate;
        }
        ASSERT_EQ(team, 3);
        plat::setRenameStopForTesting(4);
        onTeam(Command::Disqualify, std::to_string(team));
        plat::setRenameStopForTesting(0);
        ASSERT_TRUE(view->m_waiting.statusChangeFilesLeft);
        if (c.then == Then::Ok) {
            keyHeats(nets, 3, 3);
        } else if (c.then == Then::KeyHeat2Again) {
            for (auto& [pair, net] : nets)
                net = {net.second, net.first};
            keyHeats(nets, 2, 2, true);
        } else {
            CBahnkartenLogic logic(*view);
            ASSERT_TRUE(logic.OnInitDialog());
            ASSERT_EQ(logic.m_nDurchgang, 3);
            storeLanes(logic, nets);
            const bool emptyNet = c.then == Then::EmptyNetThenOk || c.then == Then::EmptyNetThenCancel;
            if (emptyNet) {
                logic.OnCellUpdate(CBahnkartenLogic::kStarterNet, "5");
            } else {
                typeLane(logic, nets);
                plat::setFileRefusedForTesting("Durchgang_Liga_3_1.dat", EIO, false);
            }
            const auto before = countedRows(*view);
            logic.OnButtonOk();
            plat::setFileRefusedForTesting("");
            ASSERT_EQ(logic.m_end, CBahnkartenLogic::End::None);
            // The card refused, nothing changed: the change still waits.
            if (emptyNet) {
                EXPECT_EQ(countedRows(*view), before);
                EXPECT_TRUE(view->m_waiting.statusChangeFilesLeft);
            }
            if (c.then == Then::EmptyNetThenOk || c.then == Then::CardNotWrittenThenOk) {
                typeLane(logic, nets);
                logic.OnButtonOk();
                ASSERT_EQ(logic.m_end, CBahnkartenLogic::End::Accepted);
            } else {
                ui().answers.push_back(plat::IDYES); // the cards typed discarded
                logic.OnButtonCancel();
                ASSERT_EQ(logic.m_end, CBahnkartenLogic::End::Cancelled);
            }
        }
        expectBuiltFromHeatFiles(*view, "the window ended");
        EXPECT_EQ(countedRows(*view).at("2"), c.teamTwo);
        const auto shown = countedRows(*view);
        openAgainWithoutSaving();
        EXPECT_EQ(countedRows(*view), shown);
        expectBuiltFromHeatFiles(*view, "opened again");
    }
}

TEST_F(HeatFileStandings, AHeatKeyedAgainWhoseRecordCannotBeWrittenIsNotCounted)
{
    // Heat 1 keyed again after heats 1 and 2, with a record beside the heat
    // files that OK writes: the record of deleted teams (team 1 deleted and
    // a new team entered under its number), or that of games taken off for
    // a team that did not appear (team 2), which the heat counted anew keeps
    // to the wins. OK while that record cannot be written changes nothing:
    // rows, heat files, event file and record as before, the window open on
    // the last lane, told with the record's path and the system's reason.
    // Once the record takes it, OK counts the heat, and a later rebuild
    // gives every team its own games. So it is where the record is written
    // and the card then cannot be (its heat file refused where it takes its
    // name): the record is put back, and the card's failure told.
    const struct {
        const char* what;
        int teams;
        const char* record;
        const char* key;
        int error;
        bool atOpen;
        const char* refused = nullptr; // the file refused, where not the record
        const char* section = "Bahnkarten eingeben";
    } cases[] = {
        {"deleted teams, immutable", 4, deletedteams::kFileName, "Neu_eingegeben_nicht_vermerkt", EPERM, true},
        {"deleted teams, refused at its replace", 4, deletedteams::kFileName, "Neu_eingegeben_nicht_vermerkt", EIO,
         false},
        {"games taken off, immutable", 5, deductions::kFileName, "Neu_eingegeben_Abzug_nicht_vermerkt", EPERM, true},
        {"deleted teams written, the card not", 4, deletedteams::kFileName, "Karte_nicht_gespeichert", EIO, false,
         "Durchgang_Liga_1_1.dat", "Auswertung"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string record = path(kHeatFolder + "/" + c.record);
        const std::string refused = c.refused ? path(kHeatFolder + "/" + c.refused) : record;
        Nets nets = newEvent(c.teams);
        keyHeats(nets, 1, 2);
        if (std::string(c.record) == deletedteams::kFileName) {
            deleteRow("1");
            enterTeam("1");
        } else {
            onTeam(Command::NotPresent, "2");
        }
        CBahnkartenLogic logic(*view);
        ASSERT_TRUE(logic.OnInitDialog());
        ui().answers.push_back(plat::IDOK); // entered again
        logic.OnSelchangeDurchgang(0);
        ASSERT_EQ(logic.m_nDurchgang, 1);
        storeLanes(logic, nets);
        typeLane(logic, nets);

        const std::vector<std::string> files = testsupport::namesInFolder(path(kHeatFolder));
        const auto event = plat::readFile(path("ev/liga.dat"));
        const auto heat = plat::readFile(heatFile(1, 1));
        const auto recordBefore = plat::readFile(record);
        ASSERT_TRUE(recordBefore);
        std::vector<plat::ReportRow> rows;
        for (int r = 0; r < view->m_list.GetItemCount(); ++r)
            rows.push_back(view->m_list.GetRow(r));
        ui().reset();
        plat::setFileRefusedForTesting(plat::fileNameOf(refused), c.error, c.atOpen);
        logic.OnButtonOk();
        plat::setFileRefusedForTesting("");
        EXPECT_EQ(logic.m_end, CBahnkartenLogic::End::None);
        ASSERT_EQ(ui().messages.size(), 1u);
        const std::string& told = ui().messages[0].text;
        EXPECT_EQ(told.rfind(text(c.section, c.key) + "\n", 0), 0u) << told;
        EXPECT_NE(told.find(refused), std::string::npos) << told;
        EXPECT_NE(told.find(plat::systemErrorText(c.error)), std::string::npos) << told;
        for (int r = 0; r < view->m_list.GetItemCount(); ++r)
            EXPECT_EQ(view->m_list.GetRow(r).cells, rows.at(static_cast<size_t>(r)).cells) << "row " << r;
        EXPECT_TRUE(plat::readFile(path("ev/liga.dat")) == event) << "the event file changed";
        EXPECT_TRUE(plat::readFile(heatFile(1, 1)) == heat) << "the heat file changed";
        EXPECT_TRUE(plat::readFile(record) == recordBefore) << "the record changed";
        EXPECT_EQ(testsupport::namesInFolder(path(kHeatFolder)), files);

        logic.OnButtonOk();
        ASSERT_EQ(logic.m_end, CBahnkartenLogic::End::Accepted);
        keyedAgain(1, 1);
        expectBuiltFromHeatFiles(*view, "heat 1 keyed again");
        onTeam(Command::Excuse, "3");
        expectBuiltFromHeatFiles(*view, "team 3 excused");
    }
}

TEST_F(HeatFileStandings, AWaitingChangeWhoseRecordOrHeatFileCannotBeWrittenRefusesOk)
{
    // Team 4 did not appear (team 1's win over it is taken off), then team
    // 3's disqualification waits (heat 2's file could not take its name).
    // OK on heat 3 would finish the change and build rows again, keeping the
    // record of games taken off to the wins, and store the card in heat 3's
    // file. While that record or that heat file may not be written, OK
    // changes nothing: rows, files, the change still waiting, told with the
    // file's path and reason. Then OK counts each lane once.
    const struct {
        const char* what;
        std::string refused; // in the heat folder
        const char* section;
        const char* key;
    } cases[] = {
        {"the deductions record", deductions::kFileName, "Bahnkarten eingeben", "Neu_eingegeben_Abzug_nicht_vermerkt"},
        {"heat 3's file", "Durchgang_Liga_3_1.dat", "Auswertung", "Karte_nicht_gespeichert"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 2);
        onTeam(Command::NotPresent, "4");
        plat::setRenameStopForTesting(4);
        onTeam(Command::Disqualify, "3");
        plat::setRenameStopForTesting(0);
        ASSERT_TRUE(view->m_waiting.statusChangeFilesLeft);
        CBahnkartenLogic logic(*view);
        ASSERT_TRUE(logic.OnInitDialog());
        ASSERT_EQ(logic.m_nDurchgang, 3);
        storeLanes(logic, nets);
        typeLane(logic, nets);
        const auto rows = shownRows();
        const auto files = filesOfEvent();
        const std::string refused = path(kHeatFolder + "/" + c.refused);
        ui().reset();
        plat::setFileRefusedForTesting(c.refused, EPERM, true);
        logic.OnButtonOk();
        plat::setFileRefusedForTesting("");
        EXPECT_EQ(logic.m_end, CBahnkartenLogic::End::None);
        EXPECT_EQ(shownRows(), rows);
        EXPECT_EQ(filesOfEvent(), files);
        EXPECT_TRUE(view->m_waiting.statusChangeFilesLeft);
        ASSERT_EQ(ui().messages.size(), 1u);
        const std::string& told = ui().messages[0].text;
        EXPECT_EQ(told.rfind(text(c.section, c.key) + "\n", 0), 0u) << told;
        EXPECT_NE(told.find(refused), std::string::npos) << told;
        EXPECT_NE(told.find(plat::systemErrorText(EPERM)), std::string::npos) << told;

        logic.OnButtonOk();
        ASSERT_EQ(logic.m_end, CBahnkartenLogic::End::Accepted);
        EXPECT_FALSE(view->m_waiting.statusChangeFilesLeft);
        // Team 1: 11 : 6 against team 4 (2 and 6 taken off), 5 : 10 and,
        // in heat 3, 5 : 4 once.
        EXPECT_EQ(countedRows(*view).at("1"), "2|2|15 : 20|-5");
        expectBuiltFromHeatFiles(*view, "heat 3 keyed");
        expectRecordsHoldTheWins(*view, "heat 3 keyed");
    }
}

TEST_F(HeatFileStandings, TwoStoredHeatsKeyedAgainInOneWindowComeBackWithAbbrechen)
{
    // Heats 1 to 3 keyed. In one window heat 1 is chosen and keyed anew (its
    // games leave the standings), then heat 2 too; "Abbrechen" gives both
    // back: every row as it stood before the window, and saved so.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 3);
    const auto rows = countedRows(*view);
    CBahnkartenLogic logic(*view);
    ASSERT_TRUE(logic.OnInitDialog());
    for (const int heat : {1, 2}) {
        ui().answers.push_back(plat::IDOK); // entered again
        logic.OnSelchangeDurchgang(heat - 1);
        ASSERT_EQ(logic.m_nDurchgang, heat);
        ASSERT_FALSE(logic.m_bReadOnly);
    }
    logic.OnButtonCancel();
    ASSERT_EQ(logic.m_end, CBahnkartenLogic::End::Cancelled);
    EXPECT_EQ(countedRows(*view), rows);
    expectBuiltFromHeatFiles(*view, "both given back");
    openAgainWithoutSaving();
    EXPECT_EQ(countedRows(*view), rows);
}

TEST_F(HeatFileStandings, AFolderInTheDeductionsRecordsPlaceRefusesTheLaneCardOkAndKeyingAgain)
{
    // The rows are counted from the deductions record: with a folder in its
    // place, OK on heat 3 and keying heat 1 again change nothing, and the
    // folder is named. The heat keyed again is only shown.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 2);
    const std::string folder = path(kHeatFolder + "/Abzug_Nicht_Angetreten.dat");
    ASSERT_TRUE(plat::createFolders(folder));
    const auto event = plat::readFile(path("ev/liga.dat"));
    const auto heat1 = plat::readFile(heatFile(1, 1));
    const auto rows = countedRows(*view);
    auto toldFolder = [&] {
        return std::any_of(ui().messages.begin(), ui().messages.end(), [&](const auto& m) {
            return m.text.rfind(text("Auswertung", "Keine_eigene_Datei"), 0) == 0
                   && m.text.find(folder) != std::string::npos;
        });
    };
    {
        CBahnkartenLogic logic(*view);
        ASSERT_TRUE(logic.OnInitDialog());
        ASSERT_EQ(logic.m_nDurchgang, 3);
        storeLanes(logic, nets);
        typeLane(logic, nets);
        ui().reset();
        logic.OnButtonOk();
        EXPECT_EQ(logic.m_end, CBahnkartenLogic::End::None);
        EXPECT_TRUE(toldFolder());
        EXPECT_EQ(countedRows(*view), rows);
        EXPECT_TRUE(plat::readFile(path("ev/liga.dat")) == event) << "the event file changed";
        ui().answers.push_back(plat::IDYES); // the cards typed discarded
        logic.OnButtonCancel();
    }
    CBahnkartenLogic logic(*view);
    ASSERT_TRUE(logic.OnInitDialog());
    ui().reset();
    ui().answers.push_back(plat::IDOK); // entered again
    logic.OnSelchangeDurchgang(0);
    EXPECT_TRUE(toldFolder());
    EXPECT_TRUE(logic.m_bReadOnly);
    EXPECT_TRUE(plat::readFile(heatFile(1, 1)) == heat1) << "heat 1 emptied";
    EXPECT_EQ(countedRows(*view), rows);
    EXPECT_TRUE(plat::readFile(path("ev/liga.dat")) == event) << "the event file changed";
    logic.OnButtonCancel();
}

TEST_F(HeatFileStandings, AStoredHeatWhoseFileOrFolderMayNotBeWrittenIsOnlyShown)
{
    // Entering a stored heat again takes it out of the standings and saves
    // the event before its file is emptied. Where the file or its folder may
    // not be written (read only, a write-protected card), the heat is only
    // shown: the rows, the event file and the heat file stay as they were,
    // and the user hears why.
    const std::vector<std::pair<std::string, int>> cases = {
        {"Durchgang_Liga_2_1.dat", EACCES},
        {"Durchg\xE4nge_Liga_12.10.2024", EROFS},
    };
    for (const auto& [refused, error] : cases) {
        SCOPED_TRACE(refused);
        Nets nets = newEvent(6);
        keyHeats(nets, 1, 3);
        const auto event = plat::readFile(path("ev/liga.dat"));
        const auto heat = plat::readFile(heatFile(2, 1));
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < view->m_list.GetItemCount(); ++r)
            rows.push_back(view->m_list.GetRow(r).cells);
        {
            CBahnkartenLogic logic(*view);
            ASSERT_TRUE(logic.OnInitDialog());
            ui().reset();
            plat::setFileRefusedForTesting(refused, error, true);
            ui().answers.push_back(plat::IDOK); // enter it again
            logic.OnSelchangeDurchgang(1);
            plat::setFileRefusedForTesting("");
            EXPECT_TRUE(logic.m_bReadOnly);
            ASSERT_EQ(ui().messages.size(), 2u); // the question, then why not
            const std::string& told = ui().messages[1].text;
            EXPECT_EQ(told.rfind(text("Bahnkarten eingeben", "Leeren_nicht_moeglich"), 0), 0u) << told;
            EXPECT_NE(told.find(plat::systemErrorText(error)), std::string::npos) << told;
            logic.OnButtonCancel();
        }
        EXPECT_TRUE(plat::readFile(path("ev/liga.dat")) == event) << "the event file was written";
        EXPECT_TRUE(plat::readFile(heatFile(2, 1)) == heat) << "the heat file was written";
        for (int r = 0; r < view->m_list.GetItemCount(); ++r)
            EXPECT_EQ(view->m_list.GetRow(r).cells, rows[static_cast<size_t>(r)]) << "row " << r;
    }
}

} // namespace
