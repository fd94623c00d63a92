// Files and records that may not be written or cannot be read: a command
// changes all or nothing and says why.
#include "heatfilestandings_fixture.h"

#include "event/columnsorter.h"
#include "eventfile/eventfiles.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "results/deductions.h"
#include "results/deletedteams.h"
#include "results/heatfiles.h"
#include "results/tournamentabort.h"
#include "support/enciphered.h"
#include "support/refusedplace.h"
#include "support/scripted_ui.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using heatfilestandings::HeatFileStandings;
using heatfilestandings::countedRows;
using heatfilestandings::kHeatFolder;

TEST_F(HeatFileStandings, ADeletionThatCannotBeRecordedKeepsTheRowAndTheEventFile)
{
    // Team 3 disqualified after heats 1 to 3, its row deleted while a folder
    // stands in the place of the record of deleted teams: the row stays,
    // the event file is as it was, and the message names the folder as no
    // file of the event's. Opened again, with team 5 excused, no row counts a
    // game against team 3 or team 5.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 3);
    onTeam(Command::Disqualify, "3");
    const std::string record = kHeatFolder + "/Geloeschte_Mannschaften.dat";
    plat::createFolders(path(record));
    const auto eventBefore = plat::readFile(path("ev/liga.dat"));
    ASSERT_TRUE(eventBefore);
    ui().reset();
    select(rowOf("3"));
    ui().answers.push_back(plat::IDOK);
    view->OnRowDelete();
    EXPECT_GE(rowOf("3"), 0);
    EXPECT_TRUE(plat::readFile(path("ev/liga.dat")) == eventBefore) << "the event file was written";
    ASSERT_EQ(ui().messages.size(), 2u); // the question, then why not
    EXPECT_EQ(ui().messages[1].text.rfind(text("Auswertung", "Keine_eigene_Datei") + "\n", 0), 0u)
        << ui().messages[1].text;
    EXPECT_NE(ui().messages[1].text.find(path(record)), std::string::npos) << ui().messages[1].text;

    // Opened again, the folder is named; while it stands, no status
    // command counts without the record. Gone, team 5 is excused.
    ui().reset();
    openAgainWithoutSaving();
    const std::string named = text("Auswertung", "Keine_eigene_Datei") + "\n" + path(record);
    EXPECT_TRUE(std::any_of(ui().messages.begin(), ui().messages.end(),
                            [&](const auto& m) { return m.text == named; }));
    std::filesystem::remove_all(plat::fsPath(path(record)));
    onTeam(Command::Excuse, "5");
    expectBuiltFromHeatFiles(*view, "team 5 excused");
    // Every game a row counts adds two to its points and lost points.
    for (int r = 0; r < view->m_list.GetItemCount(); ++r) {
        const std::string team = cell(r, 1);
        if (team == "3" || team == "5")
            continue;
        int games = 0;
        for (const CountedGame& game : countedGames(*view))
            for (int side = 0; side < 2; ++side)
                if (game.numbers[side] == team && game.numbers[1 - side] != "3" && game.numbers[1 - side] != "5")
                    ++games;
        EXPECT_EQ(ReadCellInteger(cell(r, 4)) + ReadCellInteger(cell(r, 5)), 2 * games) << "team " << team;
    }
}

TEST_F(HeatFileStandings, ARecordOfDeletedTeamsCutShortIsNamedAndNeverWrittenAnew)
{
    // Team 3 disqualified and deleted; then its record beside the heat files
    // is cut short by its last line. Deleting team 4 adds nothing to it and
    // loses nothing of it: the row stays, the record stays as it is, and the
    // message says why. Opened again, the record is named.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 3);
    onTeam(Command::Disqualify, "3");
    deleteRow("3");
    const std::string record = kHeatFolder + "/Geloeschte_Mannschaften.dat";
    std::string cut = *plat::readFile(path(record));
    cut.resize(cut.rfind("\r\n", cut.size() - 3) + 2);
    ASSERT_TRUE(plat::writeFileAtomic(path(record), cut));
    const auto eventBefore = plat::readFile(path("ev/liga.dat"));

    ui().reset();
    select(rowOf("4"));
    ui().answers.push_back(plat::IDOK);
    view->OnRowDelete();
    EXPECT_GE(rowOf("4"), 0);
    EXPECT_TRUE(plat::readFile(path(record)) == cut) << "the record was written anew";
    EXPECT_TRUE(plat::readFile(path("ev/liga.dat")) == eventBefore) << "the event file was written";
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(ui().messages[1].text.rfind(text("KONTEXT", "Loeschen_nicht_vermerkt"), 0), 0u) << ui().messages[1].text;
    const std::string notWhole = text("Schreibfehler", "Nicht_ganz_gelesen");
    EXPECT_NE(ui().messages[1].text.find(notWhole.substr(notWhole.find("%1") + 2, 20)), std::string::npos)
        << ui().messages[1].text;
    EXPECT_NE(ui().messages[1].text.find(path(record)), std::string::npos) << ui().messages[1].text;

    ui().reset();
    openAgainWithoutSaving();
    bool named = false;
    for (const auto& m : ui().messages)
        named = named
                || (m.text.rfind(text("Auswertung", "Vermerk_beschaedigt"), 0) == 0
                    && m.text.find(path(record)) != std::string::npos);
    EXPECT_TRUE(named);
}

TEST_F(HeatFileStandings, ADeletionWhoseSaveFailsKeepsTheRow)
{
    // Team 3 disqualified; deleting its row cannot save the event (its
    // record written first). The row stays as the event file holds it, the
    // record is put back (no deleted team recorded), and its games still
    // count for nobody.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 3);
    onTeam(Command::Disqualify, "3");
    const int row = rowOf("3");
    const std::vector<std::string> cells = view->m_list.GetRow(row).cells;
    select(row);
    ui().answers.push_back(plat::IDOK);
    plat::setFileRefusedForTesting("liga.dat");
    view->OnRowDelete();
    plat::setFileRefusedForTesting("");
    ASSERT_EQ(rowOf("3"), row);
    EXPECT_EQ(view->m_list.GetRow(row).cells, cells);
    EXPECT_FALSE(eventfile::IsEventModified(*view));
    EXPECT_FALSE(plat::fileExists(path(kHeatFolder + "/Geloeschte_Mannschaften.dat")));
    onTeam(Command::Excuse, "1");
    expectBuiltFromHeatFiles(*view, "team 1 excused");
}

TEST_F(HeatFileStandings, ADeletionAfterAStatusChangeThatCouldNotBeSavedChangesNothing)
{
    // As the window runs it: the status change in steps. Team 2 did not
    // appear; then the event file cannot be written (read only): team 1
    // excused waits to be saved. Deleting team 3 (which beat team 2) then
    // cannot save the event either: the row stays, both records are as they
    // were, and the message says the row was not deleted, not that a change
    // will be finished later. The deletion comes after the steps of the
    // change, or in their midst (it finishes the change first, which tells
    // of itself before the deletion's question).
    std::vector<std::string> excused; // team 3's row once team 1 is excused
    for (const bool stepped : {true, false}) {
        SCOPED_TRACE(stepped ? "after the steps" : "while the steps run");
        Nets nets = newEvent(4);
        keyHeats(nets, 1, 3);
        onTeam(Command::NotPresent, "2");
        const std::string deductionsRecord = path(kHeatFolder + "/Abzug_Nicht_Angetreten.dat");
        const std::string deletedRecord = path(kHeatFolder + "/Geloeschte_Mannschaften.dat");
        view->SetStatusChangeInSteps(true);
        plat::setFileRefusedForTesting("liga.dat", EACCES, true);
        onTeam(Command::Excuse, "1");
        while (stepped && view->StepStatusChange()) {
        }
        const auto deductionsBefore = plat::readFile(deductionsRecord);
        ASSERT_TRUE(deductionsBefore);
        const int row = rowOf("3");
        const std::vector<std::string> cells = view->m_list.GetRow(row).cells;
        ui().reset();
        select(row);
        ui().answers.push_back(plat::IDOK);
        view->OnRowDelete();
        plat::setFileRefusedForTesting("");
        ASSERT_EQ(rowOf("3"), row);
        EXPECT_EQ(view->m_list.GetRow(row).cells, stepped ? cells : excused);
        excused = cells;
        EXPECT_TRUE(plat::readFile(deductionsRecord) == deductionsBefore) << "the deductions record changed";
        EXPECT_FALSE(plat::fileExists(deletedRecord));
        bool asked = false, notDeleted = false;
        for (const auto& m : ui().messages) {
            asked = asked || m.text.find(text("Message_Mannschaft_Kontext", "Meldung1")) != std::string::npos;
            if (asked) {
                EXPECT_EQ(m.text.find(text("Auswertung", "Status_Veranstaltung_nicht_gespeichert")), std::string::npos)
                    << m.text;
            }
            notDeleted = notDeleted
                         || (asked && m.text.find(text("KONTEXT", "Loeschen_nicht_gespeichert")) != std::string::npos);
        }
        EXPECT_TRUE(notDeleted);
        view->SetStatusChangeInSteps(false);
    }
}

TEST_F(HeatFileStandings, ADeletionWhoseRecordsCannotBeWrittenChangesNothingAndTellsTheSystemsReason)
{
    // Team 2 did not appear, and team 4 was deleted before (so both records
    // stand). Deleting a team that beat team 2 writes the record of deleted
    // teams, then the deductions record, then saves the event. Whichever
    // write is refused, the row stays, the event file is as it was, every
    // record is as it was or is named with the cause it could not be put
    // back for, and the message names the refused write with the system's
    // reason: a record that stands whole is never called damaged.
    const std::string deductionsRel = kHeatFolder + "/Abzug_Nicht_Angetreten.dat";
    const std::string deletedRel = kHeatFolder + "/Geloeschte_Mannschaften.dat";
    enum class Block { Folder, Open, RenameStop };
    struct Case {
        const char* name;
        std::string blocked; // the record refused
        Block how;
        int error;
        const char* section;
        const char* key;       // the message begins with its text
        bool deletedPutBack;   // the record of deleted teams is as it was
    };
    const std::vector<Case> cases = {
        {"deductions record immutable", deductionsRel, Block::Open, EPERM, "KONTEXT", "Loeschen_Abzug_nicht_vermerkt",
         true},
        {"deductions record read only", deductionsRel, Block::Open, EACCES, "KONTEXT",
         "Loeschen_Abzug_nicht_vermerkt", true},
        {"a folder in the deductions record's place", deductionsRel, Block::Folder, 0, "Auswertung",
         "Keine_eigene_Datei", true},
        {"record of deleted teams on a write-protected card", deletedRel, Block::Open, EROFS, "KONTEXT",
         "Loeschen_nicht_vermerkt", true},
        {"deductions record not written, nor the other put back", deductionsRel, Block::RenameStop, EIO, "KONTEXT",
         "Loeschen_Abzug_nicht_vermerkt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 3);
        onTeam(Command::Disqualify, "4");
        deleteRow("4");
        onTeam(Command::NotPresent, "2");
        const deductions::Record record = deductions::Record::Load(*view, false);
        ASSERT_EQ(record.Teams().size(), 1u);
        ASSERT_FALSE(record.Teams()[0].games.empty()) << "nobody beat team 2";
        const std::string team = record.Teams()[0].games[0].opponent;
        const auto eventBefore = plat::readFile(path("ev/liga.dat"));
        const auto deductionsBefore = plat::readFile(path(deductionsRel));
        const auto deletedBefore = plat::readFile(path(deletedRel));
        ASSERT_TRUE(eventBefore && deductionsBefore && deletedBefore);
        const int row = rowOf(team);
        const std::vector<std::string> cells = view->m_list.GetRow(row).cells;
        if (c.how == Block::Folder) {
            std::filesystem::remove(plat::fsPath(path(c.blocked)));
            plat::createFolders(path(c.blocked));
        } else if (c.how == Block::Open) {
            plat::setFileRefusedForTesting(plat::fileNameOf(c.blocked), c.error, true);
        } else {
            // After the first record: the second, and the put-back.
            plat::setRenameStopForTesting(2);
        }
        ui().reset();
        select(row);
        ui().answers.push_back(plat::IDOK);
        view->OnRowDelete();
        plat::setFileRefusedForTesting("");
        plat::setRenameStopForTesting(0);

        ASSERT_EQ(rowOf(team), row);
        EXPECT_EQ(view->m_list.GetRow(row).cells, cells);
        EXPECT_TRUE(plat::readFile(path("ev/liga.dat")) == eventBefore) << "the event file was written";
        if (c.how != Block::Folder) {
            EXPECT_TRUE(plat::readFile(path(deductionsRel)) == deductionsBefore) << "the deductions record changed";
        }
        EXPECT_EQ(plat::readFile(path(deletedRel)) == deletedBefore, c.deletedPutBack);
        ASSERT_EQ(ui().messages.size(), 2u); // the question, then why not
        const std::string& told = ui().messages[1].text;
        EXPECT_EQ(told.rfind(text(c.section, c.key), 0), 0u) << told;
        EXPECT_NE(told.find(path(c.blocked)), std::string::npos) << told;
        if (c.error != 0) {
            EXPECT_NE(told.find(plat::systemErrorText(c.error)), std::string::npos) << told;
        }
        EXPECT_EQ(told.find("nicht ganz lesen"), std::string::npos) << told;
        // A put-back that failed is told with its own cause.
        const bool putBackTold = told.find(text("KONTEXT", "Loeschen_nicht_zurueckgesetzt")) != std::string::npos;
        EXPECT_EQ(putBackTold, !c.deletedPutBack) << told;
        if (!c.deletedPutBack) {
            EXPECT_NE(told.find(path(deletedRel)), std::string::npos) << told;
        }
        std::filesystem::remove_all(plat::fsPath(path(c.blocked)));
    }
}

TEST_F(HeatFileStandings, ARowCommandKeepsWhatItChangesBesideTheEventFirst)
{
    // "Nicht angetreten" for team 2, team 2 readmitted after it, team 2
    // disqualified or excused, and team 2's deletion keep what they change
    // beside the event before they write.
    // Where that note cannot be written, nothing changes (the rows, the
    // event file, the records) and the user hears why. Where the command
    // saved the event and its records but could not remove its note, the
    // next Open puts the event file and the records back as they were
    // before the command (as after a program ended there) and says which.
    struct Case {
        const char* name;
        std::function<void()> command;
        bool absentBefore;
        const char* refusedSection;
        const char* refusedKey;
        std::string toldAtOpen;
    };
    const std::string reset = "\n" + text("Aenderung", "Zurueckgesetzt");
    const std::vector<Case> cases = {
        {"not present", [&] { onTeam(Command::NotPresent, "2"); }, false, "KONTEXT", "Abzug_nicht_vermerkt",
         text("Aenderung", "Nicht_Angetreten") + "\n2 Verein 2" + reset},
        {"readmitted", [&] { onTeam(Command::Readmit, "2"); }, true, "KONTEXT", "Wieder_Aufnehmen_nicht_vermerkt",
         text("Aenderung", "Wieder_Aufnehmen") + "\n2 Verein 2" + reset},
        {"disqualified", [&] { onTeam(Command::Disqualify, "2"); }, false, "Auswertung", "Status_nicht_geaendert",
         text("Aenderung", "Disqualifizieren") + "\n2 Verein 2" + reset},
        {"excused", [&] { onTeam(Command::Excuse, "2"); }, false, "Auswertung", "Status_nicht_geaendert",
         text("Aenderung", "Entschuldigt") + "\n2 Verein 2" + reset},
        {"deleted",
         [&] {
             select(rowOf("2"));
             ui().answers.push_back(plat::IDOK);
             view->OnRowDelete();
         },
         true, "KONTEXT", "Loeschen_nicht_vermerkt",
         text("Aenderung", "Loeschen") + "\n2 Verein 2\n" + text("Aenderung", "Loeschen_zurueckgesetzt")},
    };
    const std::string note = "liga.dat.Aenderung";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 3);
        if (c.absentBefore)
            onTeam(Command::NotPresent, "2");
        const auto rows = shownRows();
        const auto files = filesOfEvent();

        ui().reset();
        plat::setFileRefusedForTesting(note, EPERM, false);
        c.command();
        plat::setFileRefusedForTesting("");
        EXPECT_EQ(shownRows(), rows);
        EXPECT_EQ(filesOfEvent(), files);
        ASSERT_FALSE(ui().messages.empty());
        const std::string& told = ui().messages.back().text;
        EXPECT_EQ(told.rfind(text(c.refusedSection, c.refusedKey), 0), 0u) << told;
        EXPECT_NE(told.find(plat::systemErrorText(EPERM)), std::string::npos) << told;

        plat::setRemoveRefusedForTesting(note);
        c.command();
        plat::setRemoveRefusedForTesting("");
        ASSERT_TRUE(plat::readFile(path("ev/" + note)));
        ASSERT_FALSE(filesOfEvent() == files);
        ui().reset();
        openAgainWithoutSaving();
        EXPECT_TRUE(std::any_of(ui().messages.begin(), ui().messages.end(),
                                [&](const auto& m) { return m.text == c.toldAtOpen; }));
        EXPECT_EQ(shownRows(), rows);
        // The numbered copies the saves made of the event file and the heat
        // files before them stay: they hold what stands again.
        auto withoutCopies = [](auto all) {
            std::erase_if(all, [](const auto& file) {
                const std::string& name = file.first;
                return name.size() > 4 && name[name.size() - 4] == '.'
                       && name.find_first_not_of("0123456789", name.size() - 3) == std::string::npos;
            });
            return all;
        };
        EXPECT_EQ(withoutCopies(filesOfEvent()), withoutCopies(files));
        expectBuiltFromHeatFiles(*view, "opened again");
    }
}

TEST_F(HeatFileStandings, AReadmissionWhoseDeductionsRecordCannotBeWrittenSaysSo)
{
    // Team 2 did not appear; readmitted while its deductions record cannot
    // be opened for writing (an immutable file, a read-only file): the event
    // is saved, and the message says the lifting could not be recorded,
    // with the system's reason, not that the record cannot be read whole.
    // On a write-protected card the event cannot be saved either: the record
    // waits for the save, and the user hears that too. The save that comes
    // then records it beside the file it writes: after "Speichern unter" in
    // another folder the new event's record, while the former event, whose
    // file still holds team 2 not present, keeps its record as it was;
    // beside the former file, which would share that record, it is refused.
    // A save whose record then cannot be written tells it once.
    enum class Then { Save, SaveAs, SaveAsBeside, SaveWithTheRecordRefused };
    struct Case {
        const char* refused;
        int error;
        bool saved;
        const char* key; // the last message begins with its text
        Then then = Then::Save;
    };
    const std::vector<Case> cases = {
        {"Abzug_Nicht_Angetreten.dat", EPERM, true, "Abzug_nicht_aufgehoben"},
        {"Abzug_Nicht_Angetreten.dat", EACCES, true, "Abzug_nicht_aufgehoben"},
        {"liga.dat", EROFS, false, "Abzug_Aufhebung_wartet"},
        {"liga.dat", EROFS, false, "Abzug_Aufhebung_wartet", Then::SaveAs},
        {"liga.dat", EROFS, false, "Abzug_Aufhebung_wartet", Then::SaveAsBeside},
        {"liga.dat", EROFS, false, "Abzug_Aufhebung_wartet", Then::SaveWithTheRecordRefused},
    };
    const char* const thens[] = {"then saved", "then saved as", "then saved as beside it",
                                 "then saved, the record refused"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.refused) + " " + std::to_string(c.error) + ", " + thens[static_cast<int>(c.then)]);
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 3);
        onTeam(Command::NotPresent, "2");
        const std::string record = path(kHeatFolder + "/Abzug_Nicht_Angetreten.dat");
        const auto before = plat::readFile(record);
        ui().reset();
        plat::setFileRefusedForTesting(c.refused, c.error, true);
        onTeam(Command::Readmit, "2");
        plat::setFileRefusedForTesting("");
        EXPECT_EQ(eventfile::IsEventModified(*view), !c.saved);
        EXPECT_TRUE(plat::readFile(record) == before);
        ASSERT_EQ(ui().messages.size(), c.saved ? 1u : 2u) << ui().messages.front().text;
        const std::string& told = ui().messages.back().text;
        EXPECT_EQ(told.rfind(text("KONTEXT", c.key), 0), 0u) << told;
        EXPECT_NE(told.find(record), std::string::npos) << told;
        if (c.saved) {
            EXPECT_NE(told.find(plat::systemErrorText(c.error)), std::string::npos) << told;
        }
        EXPECT_EQ(told.find("nicht ganz lesen"), std::string::npos) << told;
        if (c.saved)
            continue;
        ui().reset();
        switch (c.then) {
        case Then::Save:
            // As promised, the next save that succeeds records the lifting.
            ASSERT_TRUE(eventfile::OnFileSave(*view));
            EXPECT_TRUE(ui().messages.empty());
            EXPECT_TRUE(testsupport::decipherValues(record).empty()) << "team 2 still taken off";
            break;
        case Then::SaveAs: {
            ASSERT_TRUE(plat::createFolders(path("other")));
            ui().fileAnswers = {path("other/liga.dat")};
            ASSERT_TRUE(eventfile::SaveEventAs(*view));
            EXPECT_TRUE(testsupport::decipherValues(path("other/Durchg\xE4nge_Liga_12.10.2024/Abzug_Nicht_Angetreten.dat"))
                            .empty())
                << "team 2 still taken off in the new event";
            EXPECT_TRUE(plat::readFile(record) == before) << "the former event's record changed";
            // Teams 3 (10 : 4) and 4 (8 : 7) beat team 2. With team 5
            // excused, team 3's loss to it (6 : 8) counts for nobody, and
            // team 4 lost 6 : 11 to team 1. Taken off: 2 points and 6 stock
            // points each, in the former event only.
            const std::pair<const char*, std::pair<const char*, const char*>> events[] = {
                {"ev/liga.dat", {"0|0|4 : 4|0", "0|2|8 : 18|-10"}},
                {"other/liga.dat", {"2|0|10 : 4|6", "2|2|14 : 18|-4"}},
            };
            for (const auto& [file, teams] : events) {
                SCOPED_TRACE(file);
                view = std::make_unique<CGleitorView>();
                view->OnInitialUpdate();
                view->m_languageName = "deutsch";
                ui().fileAnswers = {path(file)};
                eventfile::OnOpenEvent(*view);
                ASSERT_EQ(view->m_eventFilePath, path(file));
                onTeam(Command::Excuse, "5");
                EXPECT_EQ(countedRows(*view).at("3"), teams.first);
                EXPECT_EQ(countedRows(*view).at("4"), teams.second);
            }
            break;
        }
        case Then::SaveAsBeside: {
            ui().fileAnswers = {path("ev/pokal.dat")};
            // Nothing is held while the refusal stands: a program ended at
            // that box leaves nothing of pokal.dat behind.
            bool heldMeanwhile = true;
            ui().whileShown = [&] { heldMeanwhile = exists("ev/pokal.dat.lock"); };
            EXPECT_FALSE(eventfile::SaveEventAs(*view));
            ui().whileShown = nullptr;
            EXPECT_FALSE(heldMeanwhile);
            ASSERT_EQ(ui().messages.size(), 1u);
            EXPECT_EQ(ui().messages[0].text.rfind(text("Aenderung", "Speichern_unter_Abzug_offen"), 0), 0u)
                << ui().messages[0].text;
            EXPECT_FALSE(exists("ev/pokal.dat"));
            EXPECT_TRUE(plat::readFile(record) == before) << "the former event's record changed";
            EXPECT_TRUE(eventfile::IsEventModified(*view));
            // The former event as saved: team 2 not present, its games
            // taken off team 3 and team 4 (figures as above).
            view = std::make_unique<CGleitorView>();
            view->OnInitialUpdate();
            view->m_languageName = "deutsch";
            ui().fileAnswers = {path("ev/liga.dat")};
            eventfile::OnOpenEvent(*view);
            ASSERT_EQ(view->m_eventFilePath, path("ev/liga.dat"));
            onTeam(Command::Excuse, "5");
            EXPECT_EQ(countedRows(*view).at("3"), "0|0|4 : 4|0");
            EXPECT_EQ(countedRows(*view).at("4"), "0|2|8 : 18|-10");
            break;
        }
        case Then::SaveWithTheRecordRefused:
            plat::setFileRefusedForTesting(deductions::kFileName, EPERM, true);
            onTeam(Command::Excuse, "5");
            plat::setFileRefusedForTesting("");
            EXPECT_FALSE(eventfile::IsEventModified(*view));
            EXPECT_EQ(std::count_if(ui().messages.begin(), ui().messages.end(),
                                    [&](const auto& m) {
                                        return m.text.rfind(text("KONTEXT", "Abzug_nicht_aufgehoben"), 0) == 0;
                                    }),
                      1);
            break;
        }
    }
}

// A status change told as having changed nothing leaves nothing new beside
// the heat files: the numbered copy made before a heat file that then could
// not be replaced goes again.
TEST_F(HeatFileStandings, AStatusChangeRefusedAtAHeatFilesReplaceLeavesNoCopyBehind)
{
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 1);
    const std::string heat = heatFile(1, 1);
    const auto stored = plat::readFile(heat);
    const std::vector<std::string> names = testsupport::namesInFolder(path(kHeatFolder));
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < view->m_list.GetItemCount(); ++r)
        rows.push_back(view->m_list.GetRow(r).cells);
    ui().reset();
    plat::setFileRefusedForTesting(plat::fileNameOf(heat), EPERM);
    onTeam(Command::Disqualify, "1");
    plat::setFileRefusedForTesting("");
    ASSERT_EQ(ui().messages.size(), 1u);
    const std::string& told = ui().messages[0].text;
    EXPECT_NE(told.find(heat), std::string::npos) << told;
    EXPECT_NE(told.find(plat::systemErrorText(EPERM)), std::string::npos) << told;
    EXPECT_EQ(testsupport::namesInFolder(path(kHeatFolder)), names);
    EXPECT_TRUE(plat::readFile(heat) == stored);
    for (int r = 0; r < view->m_list.GetItemCount(); ++r)
        EXPECT_EQ(view->m_list.GetRow(r).cells, rows[static_cast<size_t>(r)]) << "row " << r;

    // Given again once the file may be replaced, the change makes the first
    // copy, holding what the file held.
    onTeam(Command::Disqualify, "1");
    std::vector<std::string> copies;
    for (const std::string& name : testsupport::namesInFolder(path(kHeatFolder)))
        if (name.starts_with(plat::fileNameOf(heat) + "."))
            copies.push_back(name);
    EXPECT_EQ(copies, std::vector<std::string>{plat::fileNameOf(heat) + ".001"});
    EXPECT_TRUE(plat::readFile(heat + ".001") == stored);
}

TEST_F(HeatFileStandings, NotPresentWhoseRecordCannotBeWrittenChangesNothing)
{
    // Team 2 did not appear, after heats 1 to 3: the teams that beat it have
    // its games taken off, and that is recorded beside the heat files. Where
    // the record cannot be made (the heat folder immutable, its making
    // refused) or, standing with team 4's section, cannot be opened for
    // writing or replaced, nothing changes: every row, ranks too, every file
    // beside the event and in its heat folder as it was, no new one; the
    // message names the record with the system's reason, as one not there
    // ("anlegen") or one that stands. With no heat yet the row is marked
    // before the question: refused, it goes back unmarked.
    const std::string record = kHeatFolder + "/Abzug_Nicht_Angetreten.dat";
    struct Case {
        const char* name;
        bool recordStands;
        std::string refused; // by the name seam
        int error;
        bool atOpen;
        const char* kind; // of section "Schreibfehler"
        bool heats = true; // heats 1 to 3 keyed, else no heat folder yet
        const char* place = nullptr; // a folder nobody may write
    };
    const std::vector<Case> cases = {
        {"the heat folder immutable", false, "Durchg\xE4nge_Liga_12.10.2024", EPERM, true, "Anlegen"},
        {"its making refused", false, "Abzug_Nicht_Angetreten.dat", EACCES, true, "Anlegen"},
        {"read only", true, "Abzug_Nicht_Angetreten.dat", EACCES, true, "Oeffnen"},
        {"immutable, refused at its replace", true, "Abzug_Nicht_Angetreten.dat", EPERM, false, "Ersetzen"},
        // The heat folder made for it goes again.
        {"no heat yet, refused where it takes its name", false, "Abzug_Nicht_Angetreten.dat", EIO, false, "Anlegen",
         false},
        // Refused by rights before anything is recorded.
        {"no heat yet, its making refused", false, "Abzug_Nicht_Angetreten.dat", EACCES, true, "Anlegen", false},
        {"no heat yet, the event's folder immutable", false, "", EPERM, true, "Anlegen", false, "ev"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Nets nets = newEvent(5);
        if (c.heats)
            keyHeats(nets, 1, 3);
        if (c.recordStands)
            onTeam(Command::NotPresent, "4");
        ASSERT_EQ(plat::fileExists(path(record)), c.recordStands);
        const auto rows = shownRows();
        const auto files = filesOfEvent();
        ui().reset();
        {
            std::optional<testsupport::RefusedPlace> place;
            if (c.place)
                place.emplace(path(c.place));
            plat::setFileRefusedForTesting(c.refused, c.error, c.atOpen);
            onTeam(Command::NotPresent, "2");
            plat::setFileRefusedForTesting("");
        }
        EXPECT_EQ(shownRows(), rows);
        EXPECT_EQ(filesOfEvent(), files);
        EXPECT_FALSE(eventfile::IsEventModified(*view));
        ASSERT_EQ(ui().messages.size(), 2u); // the question, then why not
        const std::string& told = ui().messages[1].text;
        EXPECT_EQ(told.rfind(text("KONTEXT", "Abzug_nicht_vermerkt"), 0), 0u) << told;
        EXPECT_NE(told.find(failureText(c.kind, path(record), c.error)), std::string::npos) << told;
        // Opened again, nothing of it counts.
        openAgainWithoutSaving();
        EXPECT_EQ(cell(rowOf("2"), 9), "");
        expectBuiltFromHeatFiles(*view, "opened again");
    }
}

TEST_F(HeatFileStandings, ARecordThatCannotBeReadIsNamedAtOpenAndEveryCommandCountingFromItRefuses)
{
    // Team 4 did not appear and team 5 was excused after heats 1 to 3; team 3
    // was disqualified and deleted: both records beside the heat files
    // stand. Then a folder stands in the place of one, or one may not be
    // read. Open names it. Disqualifying or excusing team 1, marking team 2
    // not present, readmitting team 5 and the abort would count without what
    // it holds: each refuses before it changes anything (every row, ranks
    // too, every file as it was, no new one) and names the record.
    const std::string deductionsRel = kHeatFolder + "/Abzug_Nicht_Angetreten.dat";
    const std::string deletedRel = kHeatFolder + "/Geloeschte_Mannschaften.dat";
    const std::string takenBackRel = kHeatFolder + "/Abbruch_Zurueckgenommen.dat";
    struct Case {
        const char* name;
        std::string record;
        bool folder;          // else it may not be read
        bool aborted = false; // the tournament aborted first (its record counts only then)
    };
    const std::vector<Case> cases = {
        {"a folder in the deductions record's place", deductionsRel, true},
        {"a folder in the place of the record of deleted teams", deletedRel, true},
        {"the deductions record may not be read", deductionsRel, false},
        {"the record of deleted teams may not be read", deletedRel, false},
        {"the tournament aborted, the record of games taken back may not be read", takenBackRel, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 3);
        onTeam(Command::NotPresent, "4");
        onTeam(Command::Excuse, "5");
        onTeam(Command::Disqualify, "3");
        deleteRow("3");
        ASSERT_TRUE(plat::fileExists(path(deductionsRel)) && plat::fileExists(path(deletedRel)));
        if (c.aborted) {
            ui().answers.push_back(plat::IDOK);
            tournament::OnTournamentAbort(*view);
            ASSERT_TRUE(aborted());
            ASSERT_TRUE(plat::fileExists(path(takenBackRel)));
        }
        if (c.folder) {
            std::filesystem::remove(plat::fsPath(path(c.record)));
            plat::createFolders(path(c.record));
        } else {
            heatfile::setRecordUnreadableForTesting(plat::fileNameOf(c.record), EACCES);
        }
        const std::string named = c.folder ? text("Auswertung", "Keine_eigene_Datei") + "\n" + path(c.record)
                                           : text("Auswertung", "Vermerk_unlesbar") + "\n"
                                                 + failureText("Nicht_lesbar", path(c.record), EACCES);
        auto toldOnce = [&] {
            return std::count_if(ui().messages.begin(), ui().messages.end(),
                                 [&](const auto& m) { return m.text == named; });
        };
        ui().reset();
        openAgainWithoutSaving();
        EXPECT_EQ(toldOnce(), 1) << "at Open";
        const auto rows = shownRows();
        const auto files = filesOfEvent();
        std::vector<std::pair<const char*, std::function<void()>>> commands = {
            {"disqualified", [&] { onTeam(Command::Disqualify, "1"); }},
            {"excused", [&] { onTeam(Command::Excuse, "1"); }},
            {"not present", [&] { onTeam(Command::NotPresent, "2"); }},
            {"readmitted", [&] { onTeam(Command::Readmit, "5"); }},
        };
        if (!c.aborted)
            commands.emplace_back("the abort", [&] { tournament::OnTournamentAbort(*view); });
        for (const auto& [what, command] : commands) {
            SCOPED_TRACE(what);
            ui().reset();
            command();
            EXPECT_EQ(shownRows(), rows);
            EXPECT_EQ(filesOfEvent(), files);
            EXPECT_EQ(toldOnce(), 1);
            EXPECT_EQ(aborted(), c.aborted);
        }
        heatfile::setRecordUnreadableForTesting("");
    }
}

TEST_F(HeatFileStandings, AnOpenThatCannotReadARecordCountsNothingAndLeavesItForALaterOpen)
{
    // Five teams, heats 1 to 3 keyed, team 4 did not appear (team 1 beat it
    // 11 : 6 in heat 1: 2 points and 6 stock points are taken off team 1).
    // Then the program ends with something left for the next Open: lanes of
    // heat 4 stored (3 - 1, a draw 8 : 8), heat 4 keyed while the event
    // could not be saved, team 5's disqualification stopped among its heat
    // files, or team 5's deletion stopped after its record by an earlier
    // build (this one puts a stopped deletion back at Open). With the
    // deductions record unreadable, Open counts nothing, changes no file,
    // and says what waits; a save meanwhile is refused only while a status
    // change waits. Readable again, Open finishes it once, with the
    // deduction, and a further Open counts nothing more.
    const std::string deductionsRel = kHeatFolder + "/Abzug_Nicht_Angetreten.dat";
    enum class Left { StoppedMidHeat, KeyedUnsaved, StatusChange, Deletion };
    struct Case {
        const char* name;
        Left left;
        bool folder; // a folder in the record's place, else it may not be read
        std::string waits;         // the line of what waits
        std::string finished;      // the message of the Open that finishes it
        std::string teamOneBefore; // as the event file holds it: points|lost|stock|difference
        std::string teamOneAfter;
    };
    const std::string heat4 = "\nDurchgang 4, Runde 1";
    const std::string team5 = " 5 Verein 5";
    const std::vector<Case> cases = {
        // 11:6 won, 5:10 lost, 5:4 won, 8:8 drawn; 2 and 6 taken off.
        {"lanes of heat 4 stored, the record may not be read", Left::StoppedMidHeat, false, heat4,
         text("Auswertung", "Eingabe_nicht_beendet") + heat4, "2|2|15 : 20|-5", "3|3|23 : 28|-5"},
        {"lanes of heat 4 stored, a folder in the record's place", Left::StoppedMidHeat, true, heat4,
         text("Auswertung", "Eingabe_nicht_beendet") + heat4, "2|2|15 : 20|-5", "3|3|23 : 28|-5"},
        {"heat 4 keyed while the event could not be saved", Left::KeyedUnsaved, false, heat4,
         text("Auswertung", "Eingabe_nicht_beendet") + heat4, "2|2|15 : 20|-5", "3|3|23 : 28|-5"},
        // The game against team 5 counts for nobody once it is disqualified.
        {"team 5's disqualification stopped", Left::StatusChange, false,
         "\n" + text("Auswertung", "Zaehlen_wartet_Statusaenderung") + team5,
         text("Auswertung", "Statusaenderung_Dateien_beendet") + "\n5 Verein 5", "2|2|15 : 20|-5",
         "0|2|10 : 16|-6"},
        // Deleted without a status, team 5's games count as they did.
        {"team 5's deletion stopped", Left::Deletion, false, "\n" + text("Auswertung", "Zaehlen_wartet_Loeschen") + team5,
         text("Auswertung", "Loeschen_beendet") + "\n5 Verein 5", "2|2|15 : 20|-5", "2|2|15 : 20|-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 3);
        onTeam(Command::NotPresent, "4");
        const auto saved = countedRows(*view);
        ASSERT_EQ(saved.at("1"), c.teamOneBefore);
        switch (c.left) {
        case Left::StoppedMidHeat:
            storeLanesOfNextHeat(nets, 0);
            break;
        case Left::KeyedUnsaved:
            plat::setFileRefusedForTesting("liga.dat");
            keyHeats(nets, 4, 4);
            plat::setFileRefusedForTesting("");
            break;
        case Left::StatusChange:
            // The renames stop after the note and heat 2's copy and file.
            plat::setRenameStopForTesting(4);
            onTeam(Command::Disqualify, "5");
            plat::setRenameStopForTesting(0);
            ASSERT_TRUE(view->m_waiting.statusChangeFilesLeft);
            break;
        case Left::Deletion:
            deleted.push_back(deletionOf("5"));
            leaveEarlierBuildsDeletion("5");
            break;
        }
        const auto bytes = plat::readFile(path(deductionsRel));
        ASSERT_TRUE(bytes);
        if (c.folder) {
            std::filesystem::remove(plat::fsPath(path(deductionsRel)));
            plat::createFolders(path(deductionsRel));
        } else {
            heatfile::setRecordUnreadableForTesting(plat::fileNameOf(deductionsRel), EACCES);
        }
        const auto files = filesOfEvent();
        ui().reset();
        openAgainWithoutSaving();
        EXPECT_EQ(countedRows(*view), saved);
        EXPECT_EQ(filesOfEvent(), files);
        EXPECT_TRUE(std::any_of(ui().messages.begin(), ui().messages.end(), [&](const auto& m) {
            return m.text == text("Auswertung", "Zaehlen_wartet_auf_Vermerk") + c.waits;
        })) << ui().messages.back().text;
        // A save meanwhile: the event file holds no status its heat files
        // lack; what else waits is found again, whatever was saved.
        const bool saves = eventfile::OnFileSave(*view);
        EXPECT_EQ(saves, c.left != Left::StatusChange);
        if (!saves) {
            EXPECT_EQ(filesOfEvent(), files);
        }

        if (c.folder) {
            std::filesystem::remove_all(plat::fsPath(path(deductionsRel)));
            writeFile(deductionsRel, *bytes);
        }
        heatfile::setRecordUnreadableForTesting("");
        ui().reset();
        openAgainWithoutSaving();
        EXPECT_TRUE(std::any_of(ui().messages.begin(), ui().messages.end(),
                                [&](const auto& m) { return m.text == c.finished; }))
            << (ui().messages.empty() ? std::string("no message") : ui().messages.back().text);
        EXPECT_EQ(countedRows(*view).at("1"), c.teamOneAfter);
        EXPECT_EQ(rowOf("5") >= 0, c.left != Left::Deletion);
        expectBuiltFromHeatFiles(*view, "opened with the record readable");
        expectRecordsHoldTheWins(*view, "opened with the record readable");
        const auto counted = countedRows(*view);
        ui().reset();
        openAgainWithoutSaving();
        EXPECT_EQ(countedRows(*view), counted);
        EXPECT_FALSE(std::any_of(ui().messages.begin(), ui().messages.end(),
                                 [&](const auto& m) { return m.text == c.finished; }));
    }
}

TEST_F(HeatFileStandings, AStatusChangeAnOpenLeftWaitingIsFinishedByALaterSave)
{
    // Five teams, heats 1 to 3 keyed, team 4 did not appear; team 5's
    // disqualification stopped among its heat files. The Open after it
    // cannot read the deductions record: the change waits, team 5's row
    // unmarked. The record readable again, a save finishes it: team 5 is
    // disqualified and team 1 counts 11 : 6 won (2 and 6 taken off) and
    // 5 : 10 lost, its 5 : 4 against team 5 no more. Where that save is
    // refused (the event file, or a heat file the change still writes), the
    // row keeps the status its heat files hold, and a later save or Open
    // finishes the change.
    const std::string deductionsRel = kHeatFolder + "/Abzug_Nicht_Angetreten.dat";
    const std::string disqualified = text("KONTEXT", "Disqualifizieren");
    enum class Refused { Nothing, EventFile, HeatFile };
    const struct {
        const char* what;
        Refused refused;
    } cases[] = {
        {"saved", Refused::Nothing},
        {"the event file refused", Refused::EventFile},
        {"a heat file refused", Refused::HeatFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 3);
        onTeam(Command::NotPresent, "4");
        ASSERT_EQ(countedRows(*view).at("1"), "2|2|15 : 20|-5");
        // The renames stop after the note and heat 2's copy and file.
        plat::setRenameStopForTesting(4);
        onTeam(Command::Disqualify, "5");
        plat::setRenameStopForTesting(0);
        heatfile::setRecordUnreadableForTesting(plat::fileNameOf(deductionsRel), EACCES);
        openAgainWithoutSaving();
        heatfile::setRecordUnreadableForTesting("");
        ASSERT_TRUE(view->m_waiting.statusChangeFilesLeft);
        ASSERT_EQ(cell(rowOf("5"), 9), "");
        ASSERT_EQ(countedRows(*view).at("1"), "2|2|15 : 20|-5");

        ui().reset();
        if (c.refused == Refused::EventFile)
            plat::setFileRefusedForTesting("liga.dat");
        if (c.refused == Refused::HeatFile)
            plat::setFileRefusedForTesting("Durchgang_Liga_3_1.dat");
        const bool saved = eventfile::OnFileSave(*view);
        plat::setFileRefusedForTesting("");
        EXPECT_EQ(saved, c.refused == Refused::Nothing);
        EXPECT_EQ(cell(rowOf("5"), 9), disqualified);
        EXPECT_EQ(view->m_waiting.statusChangeFilesLeft.has_value(), c.refused == Refused::HeatFile);
        if (c.refused == Refused::HeatFile) {
            ASSERT_TRUE(eventfile::OnFileSave(*view));
            EXPECT_FALSE(view->m_waiting.statusChangeFilesLeft);
        }
        EXPECT_EQ(countedRows(*view).at("1"), "0|2|10 : 16|-6");
        expectBuiltFromHeatFiles(*view, "saved");
        expectRecordsHoldTheWins(*view, "saved");

        openAgainWithoutSaving();
        EXPECT_EQ(cell(rowOf("5"), 9), disqualified);
        EXPECT_EQ(countedRows(*view).at("1"), "0|2|10 : 16|-6");
        EXPECT_FALSE(eventfile::IsEventModified(*view));
        expectBuiltFromHeatFiles(*view, "opened again");
    }
}

TEST_F(HeatFileStandings, ADeletionAndAStatusChangeLeftMidwayAreEachSettledAtTheNextOpen)
{
    // Team 5's disqualification wrote every heat file, but the event could
    // not be saved; then team 1's deletion wrote its record and either
    // could neither save the event nor put the record back, or saved the
    // event (which settles the status change) and could not remove its own
    // note. The program ends. The next Open puts the deletion back and
    // finishes the disqualification, each told: the status change's note
    // went back with the deletion.
    for (const bool saved : {false, true}) {
    SCOPED_TRACE(saved ? "saved, its note left" : "not saved, the record left");
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 3);
    plat::setFileRefusedForTesting("liga.dat");
    onTeam(Command::Disqualify, "5");
    plat::setFileRefusedForTesting("");
    ASSERT_FALSE(view->m_waiting.statusChangeFilesLeft);
    ASSERT_FALSE(view->m_waiting.statusChangeNote.empty());
    if (saved) {
        plat::setRemoveRefusedForTesting("liga.dat.Aenderung");
    } else {
        plat::setFileRefusedForTesting("liga.dat", EPERM, false);
        plat::setRemoveRefusedForTesting(deletedteams::kFileName);
    }
    select(rowOf("1"));
    ui().answers.push_back(plat::IDOK);
    view->OnRowDelete();
    plat::setFileRefusedForTesting("");
    plat::setRemoveRefusedForTesting("");
    ASSERT_EQ(rowOf("1") >= 0, !saved);
    ASSERT_TRUE(plat::readFile(path(kHeatFolder + "/Geloeschte_Mannschaften.dat")));
    ASSERT_TRUE(plat::readFile(path("ev/liga.dat.Aenderung")));

    ui().reset();
    openAgainWithoutSaving();
    auto told = [&](const std::string& text) {
        return std::any_of(ui().messages.begin(), ui().messages.end(), [&](const auto& m) { return m.text == text; });
    };
    EXPECT_TRUE(told(text("Aenderung", "Loeschen") + "\n1 Verein 1\n" + text("Aenderung", "Loeschen_zurueckgesetzt")));
    EXPECT_TRUE(told(text("Auswertung", "Statusaenderung_beendet") + "\n5 Verein 5"));
    EXPECT_GE(rowOf("1"), 0);
    EXPECT_FALSE(plat::readFile(path(kHeatFolder + "/Geloeschte_Mannschaften.dat")));
    EXPECT_EQ(cell(rowOf("5"), 9), text("KONTEXT", "Disqualifizieren"));
    EXPECT_FALSE(eventfile::IsEventModified(*view));
    expectBuiltFromHeatFiles(*view, "opened again");
    // Team 2 lost 4 : 10 to team 3, won 10 : 5 against team 1 and lost
    // 7 : 8 to team 4; its game against team 5 counts for nobody.
    EXPECT_EQ(countedRows(*view).at("2"), "2|4|21 : 23|-2");
    }
}

TEST_F(HeatFileStandings, AStatusChangeTheFormerFileDoesNotHoldStaysWithItAtSaveAs)
{
    // Team 5's disqualification wrote every heat file but ev/liga.dat could
    // not be saved (or its renames stopped part-way, which Save As finishes
    // and saves first; or a save refused once more after that). Then Save
    // As: beside it (the heat folder shared), into another folder (the heat
    // folder carried along) or onto it. The new event holds the change and
    // opens without a word; a former file that does not hold it finishes it
    // at its next Open, told. Both count as the heat files give them.
    struct Case {
        const char* name;
        bool filesLeft;
        bool refusedAgain;
        std::string target;
    };
    const Case cases[] = {
        {"every file written; beside it", false, false, "ev/pokal.dat"},
        {"every file written, refused again; beside it", false, true, "ev/pokal.dat"},
        {"every file written; another folder", false, false, "other/liga.dat"},
        {"every file written; its own file", false, false, "ev/liga.dat"},
        {"files left; beside it", true, false, "ev/pokal.dat"},
        {"files left, refused at the save that finished them; beside it", true, true, "ev/pokal.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heatFolder = kHeatFolder;
        std::filesystem::remove_all(plat::fsPath(path("other")));
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 3);
        if (c.filesLeft)
            plat::setRenameStopForTesting(4);
        else
            plat::setFileRefusedForTesting("liga.dat");
        onTeam(Command::Disqualify, "5");
        plat::setRenameStopForTesting(0);
        plat::setFileRefusedForTesting("");
        ASSERT_EQ(view->m_waiting.statusChangeFilesLeft.has_value(), c.filesLeft);
        if (c.refusedAgain) {
            plat::setFileRefusedForTesting("liga.dat");
            EXPECT_FALSE(eventfile::OnFileSave(*view));
            plat::setFileRefusedForTesting("");
            ASSERT_FALSE(view->m_waiting.statusChangeFilesLeft);
        }
        const bool formerHoldsIt = c.filesLeft && !c.refusedAgain;
        ui().reset();
        ASSERT_TRUE(plat::createFolders(path("other")));
        ui().fileAnswers = {path(c.target)};
        ASSERT_TRUE(eventfile::SaveEventAs(*view));
        EXPECT_TRUE(ui().messages.empty()) << ui().messages.front().text;
        const auto rows = countedRows(*view);
        // Heats 1 to 3: 1-4 11 : 6, 1-2 5 : 10, 1-5 5 : 4, 2-3 4 : 10,
        // 3-5 6 : 8, 2-4 7 : 8. Team 5 disqualified: its games count for
        // nobody, team 1 keeps two (was 4|2|21 : 20), team 3 one.
        EXPECT_EQ(rows.at("1"), "2|2|16 : 16|0");
        EXPECT_EQ(rows.at("3"), "2|0|10 : 4|6");
        std::vector<std::string> files = {c.target};
        if (c.target != "ev/liga.dat")
            files.push_back("ev/liga.dat");
        for (const std::string& file : files) {
            SCOPED_TRACE(file);
            heatFolder = file.starts_with("other/") ? "other" + kHeatFolder.substr(2) : kHeatFolder;
            view = std::make_unique<CGleitorView>();
            view->OnInitialUpdate();
            view->m_languageName = "deutsch";
            ui().reset();
            ui().fileAnswers = {path(file)};
            eventfile::OnOpenEvent(*view);
            ASSERT_EQ(view->m_eventFilePath, path(file));
            if (file == c.target || formerHoldsIt) {
                EXPECT_TRUE(ui().messages.empty()) << ui().messages.front().text;
            } else {
                EXPECT_EQ(ui().messages.size(), 1u);
                EXPECT_TRUE(!ui().messages.empty()
                            && ui().messages.front().text
                                   == text("Auswertung", "Statusaenderung_beendet") + "\n5 Verein 5")
                    << "not told";
            }
            EXPECT_EQ(countedRows(*view), rows);
            expectBuiltFromHeatFiles(*view, file);
        }
    }
}

TEST_F(HeatFileStandings, AStatusChangeUndoneLeavesTheScreenAsItWas)
{
    // The list sorted by club, the ranks stale after a penalty; then team 2's
    // disqualification cannot write a heat file (read only) and is undone:
    // every row stands where it stood, its rank as shown before.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 3);
    select(rowOf("3"));
    view->OnRowBigPenalty();
    std::vector<plat::ReportRow> byClub;
    for (int r = view->m_list.GetItemCount(); r-- > 0;)
        byClub.push_back(view->m_list.GetRow(r));
    for (int r = 0; r < static_cast<int>(byClub.size()); ++r)
        for (size_t c = 0; c < byClub[static_cast<size_t>(r)].cells.size(); ++c)
            view->m_list.SetItemText(r, static_cast<int>(c), byClub[static_cast<size_t>(r)].cells[c]);
    const auto rows = shownRows();
    const auto files = filesOfEvent();
    ui().reset();
    plat::setFileRefusedForTesting("Durchgang_Liga_1_1.dat", EACCES, true);
    onTeam(Command::Disqualify, "2");
    plat::setFileRefusedForTesting("");
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text.rfind(text("Auswertung", "Status_nicht_geaendert"), 0), 0u)
        << ui().messages[0].text;
    EXPECT_EQ(shownRows(), rows);
    EXPECT_EQ(filesOfEvent(), files);
}

TEST_F(HeatFileStandings, ADeletionWhoseEventCannotBeSavedTellsEachRecordOnce)
{
    // Team 4 was disqualified and deleted, so the record of deleted teams
    // stands; with team 2 not present, deleting a team that beat it writes
    // that record and the deductions record, else the first alone; then the
    // event cannot be saved (refused at its replace, or a stop at a rename
    // that the put-backs meet too). The row stays, and each record written
    // is told once: as it was before, or not put back with its cause, in the
    // singular for one and the plural for two. Where no team was deleted
    // before, putting the record back is its removal: one that is refused
    // is told as not put back. Opened again, the row and the records agree:
    // put back, the row stands; not put back, they hold the deletion, and
    // the Open finishes it and says so.
    const std::string deductionsRel = kHeatFolder + "/Abzug_Nicht_Angetreten.dat";
    const std::string deletedRel = kHeatFolder + "/Geloeschte_Mannschaften.dat";
    const char* const keys[] = {"Loeschen_zurueckgesetzt", "Loeschen_zurueckgesetzt_mehrere",
                                "Loeschen_nicht_zurueckgesetzt", "Loeschen_nicht_zurueckgesetzt_mehrere"};
    struct Case {
        const char* name;
        bool absent; // team 2 not present: both records are written
        int renameStop;
        const char* key;
        bool deletedBefore = true; // team 4 deleted first
        bool removalRefused = false;
    };
    const std::vector<Case> cases = {
        {"one record, put back", false, 0, keys[0]},
        {"two records, put back", true, 0, keys[1]},
        // The renames: each record, then the event's save.
        {"one record, not put back", false, 2, keys[2]},
        {"two records, neither put back", true, 3, keys[3]},
        {"one record new, its removal refused", false, 0, keys[2], false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 3);
        if (c.deletedBefore) {
            onTeam(Command::Disqualify, "4");
            deleteRow("4");
        }
        std::string team = "1";
        if (c.absent) {
            onTeam(Command::NotPresent, "2");
            const deductions::Record record = deductions::Record::Load(*view, false);
            ASSERT_FALSE(record.Teams().empty() || record.Teams()[0].games.empty()) << "nobody beat team 2";
            team = record.Teams()[0].games[0].opponent;
        }
        const int row = rowOf(team);
        const auto rows = shownRows();
        const auto deductionsBefore = plat::readFile(path(deductionsRel));
        const auto deletedBefore = plat::readFile(path(deletedRel));
        ui().reset();
        select(row);
        if (c.renameStop)
            plat::setRenameStopForTesting(c.renameStop);
        else
            plat::setFileRefusedForTesting("liga.dat", EPERM, false);
        if (c.removalRefused)
            plat::setRemoveRefusedForTesting(deletedteams::kFileName);
        view->OnRowDelete();
        plat::setRenameStopForTesting(0);
        plat::setFileRefusedForTesting("");
        plat::setRemoveRefusedForTesting("");
        EXPECT_EQ(shownRows(), rows);
        const bool putBack = !c.renameStop && !c.removalRefused;
        if (putBack) {
            EXPECT_TRUE(plat::readFile(path(deductionsRel)) == deductionsBefore);
            EXPECT_TRUE(plat::readFile(path(deletedRel)) == deletedBefore);
        }
        ASSERT_EQ(ui().messages.size(), 3u); // the question, the save that failed, then what became of the records
        const std::string& told = ui().messages[2].text;
        EXPECT_EQ(told.rfind(text("KONTEXT", "Loeschen_nicht_gespeichert") + "\n", 0), 0u) << told;
        for (const char* key : keys)
            EXPECT_EQ(told.find(text("KONTEXT", key)) != std::string::npos, key == c.key) << key << "\n" << told;
        EXPECT_NE(told.find(path(deletedRel)), std::string::npos) << told;
        EXPECT_EQ(told.find(path(deductionsRel)) != std::string::npos, c.absent) << told;
        if (c.renameStop) {
            EXPECT_NE(told.find(plat::systemErrorText(EIO)), std::string::npos) << told;
        }
        if (c.removalRefused) {
            EXPECT_NE(told.find(plat::systemErrorText(EPERM)), std::string::npos) << told;
        }

        // The program ends here. What could not be put back then, the next
        // Open puts back, and says so: the row stays with its games.
        ui().reset();
        openAgainWithoutSaving();
        EXPECT_GE(rowOf(team), 0);
        EXPECT_EQ(shownRows(), rows);
        EXPECT_TRUE(plat::readFile(path(deductionsRel)) == deductionsBefore);
        EXPECT_TRUE(plat::readFile(path(deletedRel)) == deletedBefore);
        const std::string putBackAtOpen = text("Aenderung", "Loeschen") + "\n" + team + " Verein " + team + "\n"
                                          + text("Aenderung", "Loeschen_zurueckgesetzt");
        auto toldText = [&](const std::string& said) {
            return std::any_of(ui().messages.begin(), ui().messages.end(),
                               [&](const auto& m) { return m.text == said; });
        };
        EXPECT_EQ(toldText(putBackAtOpen), !putBack);
        EXPECT_FALSE(toldText(text("Auswertung", "Loeschen_beendet") + "\n" + team + " Verein " + team));
        expectBuiltFromHeatFiles(*view, "opened again");
        expectRecordsHoldTheWins(*view, "opened again");
    }
}

TEST_F(HeatFileStandings, ADeletionAfterAWaitingChangeSavedFirstSaysSo)
{
    // Team 1's disqualification could not replace one heat file: it waits,
    // and the event is not saved. Deleting team 3 while its record cannot be
    // written finishes the change first and saves the event with it; the
    // row stays, and the message says the event holds the change that
    // waited, not that it stays as it was.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 3);
    plat::setFileRefusedForTesting("Durchgang_Liga_3_1.dat", EPERM, false);
    onTeam(Command::Disqualify, "1");
    plat::setFileRefusedForTesting("");
    ASSERT_TRUE(view->m_waiting.statusChangeFilesLeft.has_value());
    const auto event = plat::readFile(path("ev/liga.dat"));
    ui().reset();
    select(rowOf("3"));
    plat::setFileRefusedForTesting("Geloeschte_Mannschaften.dat", EACCES, true);
    view->OnRowDelete();
    plat::setFileRefusedForTesting("");
    EXPECT_GE(rowOf("3"), 0);
    EXPECT_FALSE(view->m_waiting.statusChangeFilesLeft.has_value());
    EXPECT_FALSE(plat::readFile(path("ev/liga.dat")) == event) << "the change that waited was not saved";
    ASSERT_FALSE(ui().messages.empty());
    const std::string& told = ui().messages.back().text;
    EXPECT_EQ(told.rfind(text("KONTEXT", "Loeschen_nicht_vermerkt_Abschluss"), 0), 0u) << told;
}

} // namespace
