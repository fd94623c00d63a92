// Rows deleted: every heat played stays in the standings, a deleted team's
// games keep the status it had, and a new team under its number plays only
// its own games.
#include "heatfilestandings_fixture.h"

#include "eventfile/eventfiles.h"
#include "platform/filelimits.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "results/deductions.h"
#include "results/deletedteams.h"
#include "results/heatfiles.h"
#include "results/statusnote.h"
#include "support/enciphered.h"
#include "support/scripted_ui.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <unistd.h>

namespace {

using heatfilestandings::HeatFileStandings;
using heatfilestandings::countedRows;
using heatfilestandings::kCommandNames;
using heatfilestandings::kHeatFolder;

// A deletion the program stopped in, and what the next Open makes of it.
class StoppedDeletion : public HeatFileStandings {
protected:
    std::string notePath() { return path(kHeatFolder + "/" + statusnote::kDeletionFileName); }

    // As an earlier build left a deletion stopped after its record.
    void stopDeletion(const std::string& team)
    {
        deleted.push_back(deletionOf(team));
        leaveEarlierBuildsDeletion(team);
    }

    // Team 5's deletion stopped after its record, then an Open that cannot
    // read that record: the deletion waits for a later Open.
    void leaveDeletionWaiting()
    {
        stopDeletion("5");
        heatfile::setRecordUnreadableForTesting(deletedteams::kFileName, EACCES);
        ui().reset();
        openAgainWithoutSaving();
        heatfile::setRecordUnreadableForTesting("");
    }

    // Five teams, heats 1 to 3 keyed, team 5's deletion waiting so; then
    // nothing told yet.
    void threeHeatsWithDeletionWaiting()
    {
        keyHeats(newEvent(5), 1, 3);
        leaveDeletionWaiting();
        ASSERT_GE(rowOf("5"), 0);
        ui().reset();
    }

    bool told(const std::string& message)
    {
        return std::any_of(ui().messages.begin(), ui().messages.end(),
                           [&](const auto& m) { return m.text == message; });
    }
    bool toldStarting(const std::string& start)
    {
        return std::any_of(ui().messages.begin(), ui().messages.end(),
                           [&](const auto& m) { return m.text.rfind(start, 0) == 0; });
    }
    bool noteLeft() { return plat::entryKind(notePath()) != plat::EntryKind::Missing; }

    // Team 2's deletion with `refused` kept from being removed (until the
    // caller lifts it), its save refused unless `saved`.
    void deleteTeam2Refused(const std::string& refused, bool saved)
    {
        plat::setRemoveRefusedForTesting(refused);
        if (!saved)
            plat::setFileRefusedForTesting("liga.dat", EPERM, false);
        ui().reset();
        select(rowOf("2"));
        ui().answers.push_back(plat::IDOK);
        view->OnRowDelete();
        plat::setFileRefusedForTesting("");
    }
};

TEST_F(HeatFileStandings, ADeletedRowLeavesEveryHeatPlayedInTheStandings)
{
    // Five teams: five heats, one team pausing in each.
    constexpr int kTeams = 5;
    keyHeats(newEvent(kTeams), 1, kTeams);
    ASSERT_EQ(view->m_currentHeat, kTeams);
    expectBuiltFromHeatFiles(*view, "keyed");

    // Team 5's row deleted: four rows, and still five heats played.
    select(rowOf("5"));
    ui().answers.push_back(plat::IDOK);
    view->OnRowDelete();
    ASSERT_EQ(rowOf("5"), -1);
    onTeam(Command::Disqualify, "2");
    expectBuiltFromHeatFiles(*view, "team 2 disqualified");
    // Team 2's games are 0 : 0 in every heat, the last one too.
    int zeroed = 0;
    for (int heat = 1; heat <= kTeams; ++heat) {
        for (const std::vector<std::string>& values : testsupport::decipherValues(heatFile(heat, 1))) {
            ASSERT_EQ(values.size(), 46u);
            if (values[0] != "2" && values[23] != "2")
                continue;
            EXPECT_EQ(values[22] + " : " + values[45], "0 : 0") << "heat " << heat;
            ++zeroed;
        }
    }
    EXPECT_EQ(zeroed, kTeams - 1);
    saveAndOpenAgain();
    expectBuiltFromHeatFiles(*view, "opened again");
}

TEST_F(HeatFileStandings, ADeletedTeamsStatusStaysWithItsGames)
{
    // Five teams, heats 1 to 3 keyed; team 3 disqualified, excused, marked
    // not present or left without a status, then its row deleted. Every
    // other row stays as it was; after team 1's status changes they are as
    // the same change leaves them in the same event without the deletion;
    // after heat 1 keyed again, and after save and Open, as the heat files
    // give them.
    using C = Command;
    struct Case {
        const char* name;
        std::optional<C> status;
    };
    const Case cases[] = {{"disqualified", C::Disqualify},
                          {"excused", C::Excuse},
                          {"not present", C::NotPresent},
                          {"without a status", std::nullopt}};
    for (const Case& c : cases) {
        for (const C later : {C::Excuse, C::NotPresent}) {
            SCOPED_TRACE(std::string("team 3 ") + c.name + ", deleted; team 1 " + kCommandNames[static_cast<int>(later)]);
            auto play = [&](bool deleting) {
                Nets nets = newEvent(5);
                keyHeats(nets, 1, 3);
                if (c.status)
                    onTeam(*c.status, "3");
                if (deleting) {
                    const auto before = otherRows("3");
                    deleteRow("3");
                    EXPECT_EQ(otherRows("3"), before);
                    expectBuiltFromHeatFiles(*view, "deleted");
                }
                onTeam(later, "1");
                return nets;
            };
            play(false);
            const auto withoutDeletion = otherRows("3");
            Nets nets = play(true);
            EXPECT_EQ(otherRows("3"), withoutDeletion);
            expectBuiltFromHeatFiles(*view, "team 1's status changed");
            expectRecordsHoldTheWins(*view, "team 1's status changed");

            keyHeats(nets, 1, 1, true);
            keyedAgain(1, 1);
            expectBuiltFromHeatFiles(*view, "heat 1 keyed again");
            saveAndOpenAgain();
            expectBuiltFromHeatFiles(*view, "opened again");
            if (HasFailure())
                return;
        }
    }
}

TEST_F(HeatFileStandings, ATeamEnteredUnderADeletedTeamsNumberPlaysOnlyItsOwnGames)
{
    // Team 5 disqualified (or without a status) after heats 1 and 2, its row
    // deleted; a new team entered under number 5 plays heats 3 and 4. Its
    // row counts those games only; the deleted team's games count as they
    // did while its row was there, also once another team's status or the
    // new team's is changed (the deleted team's games stay as stored), and
    // after save and Open.
    using C = Command;
    struct Case {
        const char* name;
        std::optional<C> deletedStatus;
        C later;
        const char* on;
    };
    const Case cases[] = {
        {"deleted disqualified; team 1 excused", C::Disqualify, C::Excuse, "1"},
        {"deleted without a status; team 1 excused", std::nullopt, C::Excuse, "1"},
        {"deleted without a status; the new team disqualified", std::nullopt, C::Disqualify, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 2);
        if (c.deletedStatus)
            onTeam(*c.deletedStatus, "5");
        deleteRow("5");
        enterTeam("5");
        keyHeats(nets, 3, 4);
        expectBuiltFromHeatFiles(*view, "heats 3 and 4 keyed");
        const auto heat1 = testsupport::decipherValues(heatFile(1, 1));
        const auto heat2 = testsupport::decipherValues(heatFile(2, 1));
        onTeam(c.later, c.on);
        expectBuiltFromHeatFiles(*view, "then");
        if (std::string(c.on) == "5") {
            EXPECT_EQ(testsupport::decipherValues(heatFile(1, 1)), heat1);
            EXPECT_EQ(testsupport::decipherValues(heatFile(2, 1)), heat2);
        }
        // The new team has played heats 3 and 4 but where it paused, not the
        // old team's games against teams 1 to 4.
        int played = 0;
        for (const CountedGame& game : countedGames(*view))
            for (int side = 0; side < 2; ++side)
                if (game.numbers[side] == "5" && !game.deletedSide[side]) {
                    EXPECT_GE(game.heat, 3);
                    ++played;
                }
        EXPECT_GT(played, 0);
        saveAndOpenAgain();
        expectBuiltFromHeatFiles(*view, "opened again");
        if (HasFailure())
            return;
    }
}

TEST_F(HeatFileStandings, ADrawAgainstATeamDeletedWhileNotPresentCountsAsWon)
{
    // Team 5 drew a game, did not appear and its row was deleted: the draw
    // still counts as a win for its opponent, as it did while the row was
    // there, when another team's status changes and after save and Open.
    Nets nets = newEvent(5);
    int opponent = 0;
    for (int heat = 1; heat <= 3 && opponent == 0; ++heat)
        for (const auto& [a, b] : pairing(5, heat))
            if (a != b && (a == 5 || b == 5))
                opponent = a == 5 ? b : a;
    ASSERT_NE(opponent, 0);
    nets[{opponent, 5}] = {6, 6};
    keyHeats(nets, 1, 3);
    onTeam(Command::NotPresent, "5");
    deleteRow("5");
    onTeam(Command::Excuse, opponent == 1 ? "2" : "1");
    expectBuiltFromHeatFiles(*view, "another team excused");
    saveAndOpenAgain();
    expectBuiltFromHeatFiles(*view, "opened again");
}

TEST_F(HeatFileStandings, AHeatKeyedAgainCountsADeletedTeamsOtherGamesAsTheyCounted)
{
    // Team 3 disqualified after heats 1 to 3 and its row deleted; then the
    // heat it sat out keyed again. The teams of that heat met it in the
    // other heats: while the heat is out of the rows, and once it is in
    // again, the deleted team's games count for none of them.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 3);
    int pause = 0;
    for (int heat = 1; heat <= 3 && pause == 0; ++heat) {
        const auto games = pairing(5, heat);
        if (std::none_of(games.begin(), games.end(),
                         [](const auto& g) { return g.first != g.second && (g.first == 3 || g.second == 3); }))
            pause = heat;
    }
    ASSERT_NE(pause, 0);
    onTeam(Command::Disqualify, "3");
    deleteRow("3");
    CBahnkartenLogic logic(*view);
    ASSERT_TRUE(logic.OnInitDialog());
    ui().answers.push_back(plat::IDOK);
    logic.OnSelchangeDurchgang(pause - 1);
    ASSERT_TRUE(testsupport::decipherValues(heatFile(pause, 1)).empty());
    expectBuiltFromHeatFiles(*view, "heat " + std::to_string(pause) + " taken out");
    keyLanes(logic, nets);
    expectBuiltFromHeatFiles(*view, "heat " + std::to_string(pause) + " keyed again");
}

TEST_F(HeatFileStandings, ADeletedTeamsGamesOfAnotherRoundStayWhenAHeatIsKeyedAgain)
{
    // Five teams, round 1 keyed whole and heats 1 and 2 of round 2; a team
    // of heat 1 disqualified and its row deleted. Heat 1 of round 2 keyed
    // again holds none of its games any more; its game of heat 1 of round 1
    // still counts for nobody.
    constexpr int kTeams = 5;
    Nets nets = newEvent(kTeams);
    keyHeats(nets, 1, kTeams);
    keyRoundTwo(nets, 1, 2);
    ASSERT_FALSE(HasFailure());
    // The team deleted, and a team that did not meet it in heat 1.
    std::pair<int, int> game;
    for (const auto& [a, b] : pairing(kTeams, 1))
        if (a != b && game.first == 0)
            game = {a, b};
    int free = 1;
    while (free == game.first || free == game.second)
        ++free;
    const std::string team = std::to_string(game.first), other = std::to_string(free);
    onTeam(Command::Disqualify, team);
    deleteRow(team);
    keyHeats(nets, 1, 1, true);
    keyedAgain(2, 1);
    ASSERT_EQ(view->m_currentRound, 2);
    onTeam(Command::Excuse, other);
    expectBuiltFromHeatFiles(*view, "team " + other + " excused");
    saveAndOpenAgain();
    expectBuiltFromHeatFiles(*view, "opened again");
}

TEST_F(HeatFileStandings, ADeletionStoppedBeforeItsRecordsLeavesTheRowAndSaysSo)
{
    // The program stopped after the deletion of team 2 noted itself and
    // before it wrote its record: the team's games are still its own. The
    // next Open keeps the row as the event file holds it, takes the note
    // away, changes nothing else and says the deletion did not begin.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 3);
    const auto rows = countedRows(*view);
    const auto files = filesOfEvent();
    const std::string note = path(kHeatFolder + "/Loeschung.ini");
    ASSERT_TRUE(statusnote::Write(note, {"liga.dat", "2", "Loeschen", statusnote::EventFileDigest(path("ev/liga.dat"))}));
    ui().reset();
    openAgainWithoutSaving();
    EXPECT_TRUE(std::any_of(ui().messages.begin(), ui().messages.end(), [&](const auto& m) {
        return m.text == text("Auswertung", "Loeschen_nicht_begonnen") + "\n2 Verein 2";
    }));
    EXPECT_GE(rowOf("2"), 0);
    EXPECT_EQ(countedRows(*view), rows);
    EXPECT_EQ(filesOfEvent(), files);
}

// Five teams, heats 1 to 3 keyed (heat 1: 1-4 11 : 6, 2-3 4 : 10; heat 2:
// 1-2 5 : 10, 3-5 6 : 8; heat 3: 1-5 5 : 4, 2-4 7 : 8).

TEST_F(StoppedDeletion, ADeletionStoppedAfterItsRecordIsFinishedWhateverWasSavedSince)
{
    // Team 5's deletion (no status) wrote its record and stopped before the
    // event's save. Then its note records an event file saved over since,
    // or there is none (the earlier program writes none). Open deletes the
    // row as the record holds it and says so; team 5's games count as they
    // did: team 1 won 11 : 6, lost 5 : 10 and won 5 : 4 against team 5,
    // team 3 won 10 : 4 and lost 6 : 8 against team 5.
    enum class Note { SavedPast, None };
    for (const Note left : {Note::SavedPast, Note::None}) {
        SCOPED_TRACE(left == Note::SavedPast ? "the note records an earlier event file" : "no note");
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 3);
        stopDeletion("5");
        if (left == Note::SavedPast)
            ASSERT_TRUE(statusnote::Write(notePath(), {"liga.dat", "5", statusnote::kDeletionKey,
                                                     statusnote::EventFileDigest(heatFile(1, 1))}));
        else
            ASSERT_TRUE(statusnote::Remove(notePath()));
        const auto event = plat::readFile(path("ev/liga.dat"));
        ui().reset();
        openAgainWithoutSaving();
        EXPECT_TRUE(told(text("Auswertung", "Loeschen_beendet") + "\n5 Verein 5"));
        EXPECT_EQ(rowOf("5"), -1);
        EXPECT_EQ(countedRows(*view).at("1"), "4|2|21 : 20|1");
        EXPECT_EQ(countedRows(*view).at("3"), "2|2|16 : 12|4");
        EXPECT_FALSE(noteLeft());
        EXPECT_FALSE(plat::readFile(path("ev/liga.dat")) == event) << "not saved";
        expectBuiltFromHeatFiles(*view, "opened");
        // Finished once: the next Open finds nothing to do.
        ui().reset();
        openAgainWithoutSaving();
        EXPECT_TRUE(ui().messages.empty()) << ui().messages.front().text;
        EXPECT_EQ(rowOf("5"), -1);
        if (HasFailure())
            return;
    }
}

TEST_F(StoppedDeletion, ANoteNotReadWholeIsToldAndFinishedOnceItReads)
{
    // Team 1's deletion stopped after its record, then its note spoiled: the
    // next Open names it and changes nothing, the row, the record and what
    // stands at the note's place as they were. Once the note reads again,
    // the next Open finishes the deletion.
    struct Case {
        const char* name;
        bool withoutRootOnly;
        std::function<void(const std::string& note, const std::string& bytes)> spoil;
    };
    auto write = [](std::function<std::string(const std::string&)> spoiled) {
        return [spoiled](const std::string& note, const std::string& bytes) {
            ASSERT_TRUE(plat::writeFileAtomic(note, spoiled(bytes)));
        };
    };
    const Case cases[] = {
        // Its digest line cut before "=": it would pass for a note of the
        // earlier program, which records none.
        {"cut within its digest's key", false,
         write([](const std::string& b) { return b.substr(0, b.find("Pruefsumme") + 5); })},
        {"empty", false, write([](const std::string&) { return std::string(); })},
        {"a byte changed", false,
         write([](std::string b) {
             b[b.find("Loeschen") + 2] = 'x';
             return b;
         })},
        {"larger than any", false,
         write([](const std::string&) {
             return std::string(static_cast<size_t>(plat::maxFileSize(plat::FileKind::KeyFile)) + 1, '\n');
         })},
        {"a folder in its place", false,
         [](const std::string& note, const std::string&) {
             std::filesystem::remove(plat::fsPath(note));
             ASSERT_TRUE(plat::createFolders(note));
         }},
        {"a link in its place", false,
         [](const std::string& note, const std::string& bytes) {
             ASSERT_TRUE(plat::writeFileAtomic(note + ".kept", bytes));
             std::filesystem::remove(plat::fsPath(note));
             std::filesystem::create_symlink(plat::fsPath(note + ".kept"), plat::fsPath(note));
         }},
        {"no right to read it", true,
         [](const std::string& note, const std::string&) { ASSERT_TRUE(testsupport::setMode(note, 0)); }},
    };
    const std::string record = path(kHeatFolder + "/" + deletedteams::kFileName);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.withoutRootOnly && ::geteuid() == 0)
            continue;
        deleted.clear();
        keyHeats(newEvent(5), 1, 3);
        stopDeletion("1");
        const std::string note = notePath();
        const std::string bytes = *plat::readFile(note);
        const auto rows = countedRows(*view);
        const auto recorded = plat::readFile(record);
        c.spoil(note, bytes);
        const auto files = filesOfEvent();
        const std::vector<std::string> told = toldAtOpenAgain();
        EXPECT_EQ(told, std::vector<std::string>{text("Auswertung", "Loeschen_Notiz_beschaedigt") + "\n" + note});
        EXPECT_GE(rowOf("1"), 0);
        EXPECT_EQ(countedRows(*view), rows);
        EXPECT_EQ(filesOfEvent(), files);

        if (plat::entryKind(note) == plat::EntryKind::File) {
            ASSERT_TRUE(testsupport::setMode(note, 0644));
        }
        std::filesystem::remove_all(plat::fsPath(note));
        ASSERT_TRUE(plat::writeFileAtomic(note, bytes));
        ui().reset();
        openAgainWithoutSaving();
        EXPECT_TRUE(toldStarting(text("Auswertung", "Loeschen_beendet") + "\n1 "));
        EXPECT_LT(rowOf("1"), 0);
        EXPECT_EQ(plat::entryKind(note), plat::EntryKind::Missing);
        EXPECT_TRUE(plat::readFile(record) == recorded);
        expectBuiltFromHeatFiles(*view, "read again");
    }
}

TEST_F(StoppedDeletion, ADeletionLeftForALaterOpenIsFinishedBeforeTheLaneCardsPairTheTeams)
{
    // Team 5's deletion waits for a later Open (its record could not be
    // read); the record reads again, and the lane-card window is opened:
    // the deletion goes first, as that Open would finish it, so the
    // window pairs the four teams left and no game of team 5 is keyed
    // after it was deleted. Team 1 keeps 4|2|21 : 20 (11 : 6, 5 : 10 and
    // 5 : 4 against team 5 count as they did).
    ASSERT_NO_FATAL_FAILURE(threeHeatsWithDeletionWaiting());
    CBahnkartenLogic logic(*view);
    ASSERT_TRUE(logic.OnInitDialog());
    EXPECT_TRUE(told(text("Auswertung", "Loeschen_beendet") + "\n5 Verein 5"));
    EXPECT_EQ(rowOf("5"), -1);
    EXPECT_EQ(view->m_list.GetItemCount(), 4);
    EXPECT_EQ(countedRows(*view).at("1"), "4|2|21 : 20|1");
    EXPECT_FALSE(eventfile::IsEventModified(*view));
    expectBuiltFromHeatFiles(*view, "the window opened");
    logic.OnButtonCancel();
}

TEST_F(StoppedDeletion, ADeletionStoppedBeforeTheDeductionsRecordIsFinishedWithIt)
{
    // Team 4 did not appear: team 1's win 11 : 6 over it is taken off (2
    // points, 6 stock points). Team 1's deletion wrote the record of deleted
    // teams and stopped before the deductions record. Where Open can write
    // that record, the row goes, the deduction for team 1's game with it,
    // and team 2 keeps 4 : 10 lost, 10 : 5 won against team 1 and 7 : 8
    // lost. Where it cannot, nothing is deleted or written, the note stays,
    // and the user hears why; the next Open that can finishes it.
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "the deductions record refused" : "the deductions record written");
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 3);
        onTeam(Command::NotPresent, "4");
        auto deductionAgainst = [&](const std::string& team) {
            const deductions::Record record = deductions::Record::Load(*view, false);
            for (const deductions::AbsentTeam& absent : record.Teams())
                for (const deductions::Deduction& game : absent.games)
                    if (game.opponent == team)
                        return true;
            return false;
        };
        ASSERT_TRUE(deductionAgainst("1"));
        stopDeletion("1");
        ASSERT_TRUE(deductionAgainst("1"));
        if (refused) {
            const auto files = filesOfEvent();
            ui().reset();
            plat::setFileRefusedForTesting(deductions::kFileName, EPERM, false);
            openAgainWithoutSaving();
            plat::setFileRefusedForTesting("");
            EXPECT_GE(rowOf("1"), 0);
            EXPECT_EQ(filesOfEvent(), files);
            ASSERT_FALSE(ui().messages.empty());
            const std::string& said = ui().messages.back().text;
            EXPECT_EQ(said.rfind(text("Auswertung", "Loeschen_Abzug_wartet") + "\n1 Verein 1\n", 0), 0u) << said;
            EXPECT_NE(said.find(plat::systemErrorText(EPERM)), std::string::npos) << said;
            EXPECT_FALSE(told(text("Auswertung", "Loeschen_beendet") + "\n1 Verein 1"));
        }
        ui().reset();
        openAgainWithoutSaving();
        EXPECT_TRUE(told(text("Auswertung", "Loeschen_beendet") + "\n1 Verein 1"));
        EXPECT_EQ(rowOf("1"), -1);
        EXPECT_FALSE(deductionAgainst("1"));
        EXPECT_FALSE(noteLeft());
        EXPECT_EQ(countedRows(*view).at("2"), "2|4|21 : 23|-2");
        expectBuiltFromHeatFiles(*view, "opened");
        expectRecordsHoldTheWins(*view, "opened");
        if (HasFailure())
            return;
    }
}

TEST_F(StoppedDeletion, ANoteThatCannotBeWrittenAgainAtASaveIsTold)
{
    // Team 5's deletion stopped after its record; Open cannot read that
    // record and leaves the deletion waiting. A save meanwhile cannot write
    // the note again for the file it saved: told. The next Open that reads
    // the record finishes the deletion all the same.
    ASSERT_NO_FATAL_FAILURE(threeHeatsWithDeletionWaiting());
    plat::setFileRefusedForTesting(statusnote::kDeletionFileName, EPERM, false);
    EXPECT_TRUE(eventfile::OnFileSave(*view));
    plat::setFileRefusedForTesting("");
    EXPECT_TRUE(toldStarting(text("Auswertung", "Loeschen_Notiz_nicht_geschrieben") + "\n5\n"))
        << (ui().messages.empty() ? std::string("no message") : ui().messages.back().text);
    ui().reset();
    openAgainWithoutSaving();
    EXPECT_TRUE(told(text("Auswertung", "Loeschen_beendet") + "\n5 Verein 5"));
    EXPECT_EQ(rowOf("5"), -1);
    EXPECT_EQ(countedRows(*view).at("1"), "4|2|21 : 20|1");
}

TEST_F(StoppedDeletion, ADeletionLeavesNoNoteOnceSavedOrPutBack)
{
    // Team 2's deletion saved, or put back whole after the event's save was
    // refused: no note is left. A note the event was saved past (its team
    // held by no record) goes at the next Open without a word, and the row
    // stays.
    enum class Case { Saved, PutBack, SavedPast };
    const std::pair<Case, const char*> cases[] = {
        {Case::Saved, "saved"}, {Case::PutBack, "put back"}, {Case::SavedPast, "a note saved past"}};
    for (const auto& [c, name] : cases) {
        SCOPED_TRACE(name);
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 3);
        const auto rows = countedRows(*view);
        switch (c) {
        case Case::Saved:
            deleteRow("2");
            break;
        case Case::PutBack:
            select(rowOf("2"));
            ui().answers.push_back(plat::IDOK);
            plat::setFileRefusedForTesting("liga.dat", EPERM, false);
            view->OnRowDelete();
            plat::setFileRefusedForTesting("");
            EXPECT_EQ(countedRows(*view), rows);
            break;
        case Case::SavedPast:
            ASSERT_TRUE(statusnote::Write(notePath(), {"liga.dat", "2", statusnote::kDeletionKey,
                                                     statusnote::EventFileDigest(heatFile(1, 1))}));
            ui().reset();
            openAgainWithoutSaving();
            EXPECT_TRUE(ui().messages.empty()) << ui().messages.front().text;
            EXPECT_EQ(countedRows(*view), rows);
            break;
        }
        EXPECT_FALSE(noteLeft());
    }
}

TEST_F(StoppedDeletion, ANoteLeftAfterItsSaveDeletesNoNewTeamUnderThatNumber)
{
    // Team 5's deletion saved by an earlier build, which could not remove
    // its note. A new team entered under number 5 (no game yet) stays
    // through the next Open, and nothing is told finished.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 3);
    deleteRow("5");
    ASSERT_TRUE(statusnote::Write(notePath(), {"liga.dat", "5", statusnote::kDeletionKey,
                                             statusnote::EventFileDigest(path("ev/liga.dat"))}));
    enterTeam("5");
    const auto rows = countedRows(*view);
    ASSERT_EQ(rows.at("5"), "0|0|0 : 0|");
    ui().reset();
    openAgainWithoutSaving();
    EXPECT_EQ(countedRows(*view), rows);
    EXPECT_EQ(cell(rowOf("5"), 2), "Verein Neu");
    EXPECT_FALSE(told(text("Auswertung", "Loeschen_beendet") + "\n5 Verein Neu"));
}

TEST_F(StoppedDeletion, AnOpenThatCannotSaveTheFinishedDeletionKeepsItsNote)
{
    // Team 5's deletion stopped after its record; the Open that finishes it
    // cannot save the event: it does not say it is finished, and the note
    // stays. The next Open finishes it.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 3);
    stopDeletion("5");
    const auto event = plat::readFile(path("ev/liga.dat"));
    ui().reset();
    plat::setFileRefusedForTesting("liga.dat", EPERM, false);
    openAgainWithoutSaving();
    plat::setFileRefusedForTesting("");
    EXPECT_FALSE(told(text("Auswertung", "Loeschen_beendet") + "\n5 Verein 5"));
    EXPECT_TRUE(noteLeft());
    EXPECT_TRUE(plat::readFile(path("ev/liga.dat")) == event);
    ui().reset();
    openAgainWithoutSaving();
    EXPECT_TRUE(told(text("Auswertung", "Loeschen_beendet") + "\n5 Verein 5"));
    EXPECT_FALSE(noteLeft());
}

TEST_F(StoppedDeletion, AnotherEventsDeletionStaysItsOwn)
{
    // The deletion note of another event that keeps its heat files in the
    // same folder is left alone: team 2's row stays, nothing is told.
    {
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 3);
        const std::string other = "pokal.dat";
        ASSERT_TRUE(statusnote::Write(notePath(), {other, "2", statusnote::kDeletionKey,
                                                 statusnote::EventFileDigest(path("ev/liga.dat"))}));
        const auto note = plat::readFile(notePath());
        const auto rows = countedRows(*view);
        ui().reset();
        openAgainWithoutSaving();
        EXPECT_TRUE(ui().messages.empty()) << ui().messages.front().text;
        EXPECT_EQ(countedRows(*view), rows);
        EXPECT_TRUE(plat::readFile(notePath()) == note);
    }
    // A deletion left waiting for a later Open (its record unreadable) is
    // never noted beside another event opened meanwhile and saved.
    Nets nets = newEvent(5);
    ligaEvent(5, "ev2");
    ASSERT_TRUE(eventfile::OnFileSave(*view));
    keyHeats(nets, 1, 1);
    const std::string otherNote = path("ev2/" + kHeatFolder.substr(3) + "/" + statusnote::kDeletionFileName);
    ASSERT_TRUE(plat::entryKind(plat::folderOf(otherNote)) == plat::EntryKind::Folder);
    nets = newEvent(5);
    keyHeats(nets, 1, 3);
    leaveDeletionWaiting();
    ASSERT_TRUE(told(text("Auswertung", "Zaehlen_wartet_auf_Vermerk") + "\n"
                     + text("Auswertung", "Zaehlen_wartet_Loeschen") + " 5 Verein 5"));
    ui().fileAnswers.push_back(path("ev2/liga.dat"));
    eventfile::OnOpenEvent(*view);
    ASSERT_EQ(view->m_eventFilePath, path("ev2/liga.dat"));
    EXPECT_TRUE(eventfile::OnFileSave(*view));
    EXPECT_EQ(plat::entryKind(otherNote), plat::EntryKind::Missing);
}

TEST_F(StoppedDeletion, ASaveWhileADeletionsNoteStaysSettlesItFirstOrIsRefused)
{
    // Team 2's deletion leaves its note beside the event: saved, with a
    // note that cannot be removed (told), or taken back after its save was
    // refused, with its record that cannot be removed. The next Open would
    // put back what the note names over any later save. So the Save after
    // a penalty for team 4 first removes the note, or puts the record back,
    // and is refused (told, nothing written) while that cannot be done;
    // then it saves, and the next Open puts nothing back.
    const std::string note = "liga.dat.Aenderung";
    struct Case {
        const char* name;
        bool deleted;         // the deletion ended
        std::string refused;  // what cannot be removed
        const char* key;      // of section "Aenderung": why the save is refused
    };
    const Case cases[] = {
        {"ended, its note left", true, note, "Notiz_bleibt_nicht_gespeichert"},
        {"taken back, its record left", false, deletedteams::kFileName, "Zuruecksetzen_offen_nicht_gespeichert"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 3);
        const auto recordBefore = plat::readFile(path(kHeatFolder + "/" + deletedteams::kFileName));
        deleteTeam2Refused(c.refused, c.deleted);
        ASSERT_EQ(rowOf("2") < 0, c.deleted);
        ASSERT_TRUE(plat::readFile(path("ev/" + note)));
        if (c.deleted) {
            EXPECT_TRUE(toldStarting(text("Aenderung", "Notiz_nicht_entfernt") + "\n"));
        }
        select(rowOf("4"));
        view->OnRowSmallPenalty();
        const auto rows = shownRows();
        const auto saved = plat::readFile(path("ev/liga.dat"));
        ui().reset();
        EXPECT_FALSE(eventfile::OnFileSave(*view));
        EXPECT_TRUE(toldStarting(text("Aenderung", c.key) + "\n" + path("ev/liga.dat") + "\n"))
            << (ui().messages.empty() ? std::string("no message") : ui().messages.back().text);
        EXPECT_TRUE(plat::readFile(path("ev/liga.dat")) == saved);
        plat::setRemoveRefusedForTesting("");

        EXPECT_TRUE(eventfile::OnFileSave(*view));
        for (const auto& entry : std::filesystem::directory_iterator(plat::fsPath(path("ev"))))
            EXPECT_FALSE(entry.path().filename().string().starts_with(note)) << entry.path();
        if (!c.deleted) {
            EXPECT_TRUE(plat::readFile(path(kHeatFolder + "/" + deletedteams::kFileName)) == recordBefore);
        }
        ui().reset();
        openAgainWithoutSaving();
        EXPECT_TRUE(ui().messages.empty()) << ui().messages.front().text;
        EXPECT_EQ(shownRows(), rows);
        expectBuiltFromHeatFiles(*view, "opened again");
    }
}

TEST_F(StoppedDeletion, SaveAsSettlesTheNoteLeftBesideTheFormerFileFirst)
{
    // Team 2's deletion leaves its note beside ev/liga.dat, as above; then
    // Save As, beside it (the heat folder shared) or into another folder
    // (the heat folder carried along). The note goes first, or the record
    // goes back first, so neither event's next Open takes back or finishes
    // a deletion against what the user was told: each opens without a word,
    // its rows as saved and as its heat files give them. Where that still
    // cannot be done, the new event is still whole: it takes the record
    // along as it was before the deletion, and a file it would share as it
    // stands refuses Save As (told).
    const std::string note = "liga.dat.Aenderung";
    const std::string record = kHeatFolder + "/" + deletedteams::kFileName;
    struct Case {
        const char* name;
        bool deleted;
        std::string refused;
        const char* target;
        bool stillRefused = false; // at Save As
    };
    const Case cases[] = {
        {"ended, its note left; beside it", true, "ev/" + note, "ev/pokal.dat"},
        {"ended, its note left; another folder", true, "ev/" + note, "other/liga.dat"},
        {"taken back, its record left; beside it", false, record, "ev/pokal.dat"},
        {"taken back, its record left; another folder", false, record, "other/liga.dat"},
        {"ended, its note still left; beside it", true, "ev/" + note, "ev/pokal.dat", true},
        {"taken back, its record still left; another folder", false, record, "other/liga.dat", true},
        {"taken back, its record still left; beside it", false, record, "ev/pokal.dat", true},
    };
    auto openAt = [&](const std::string& file) {
        view = std::make_unique<CGleitorView>();
        view->OnInitialUpdate();
        view->m_languageName = "deutsch";
        ui().reset();
        ui().fileAnswers.push_back(path(file));
        eventfile::OnOpenEvent(*view);
        EXPECT_EQ(view->m_eventFilePath, path(file));
        EXPECT_TRUE(ui().messages.empty()) << file << ": " << ui().messages.front().text;
        expectBuiltFromHeatFiles(*view, file);
        return shownRows();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(plat::fsPath(path("other")));
        std::filesystem::remove(plat::fsPath(path("ev/pokal.dat")));
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 3);
        const auto recordBefore = plat::readFile(path(record));
        deleteTeam2Refused(c.refused, c.deleted);
        if (!c.stillRefused)
            plat::setRemoveRefusedForTesting("");
        ASSERT_EQ(rowOf("2") < 0, c.deleted);
        ASSERT_TRUE(plat::readFile(path("ev/" + note)));
        const auto rows = shownRows();

        ASSERT_TRUE(plat::createFolders(path("other")));
        ui().reset();
        ui().fileAnswers = {path(c.target)};
        const bool refusedAs = c.stillRefused && !c.deleted && std::string(c.target) == "ev/pokal.dat";
        EXPECT_EQ(eventfile::SaveEventAs(*view), !refusedAs);
        plat::setRemoveRefusedForTesting("");
        if (refusedAs) {
            EXPECT_TRUE(toldStarting(text("Aenderung", "Speichern_unter_Zuruecksetzen_offen") + "\n" + path(record)))
                << (ui().messages.empty() ? std::string("no message") : ui().messages.back().text);
            EXPECT_EQ(plat::entryKind(path("ev/pokal.dat")), plat::EntryKind::Missing);
            EXPECT_EQ(view->m_eventFilePath, path("ev/liga.dat"));
            continue;
        }
        EXPECT_TRUE(ui().messages.empty()) << ui().messages.front().text;
        EXPECT_EQ(openAt(c.target), rows);
        if (c.stillRefused) {
            // The former file keeps its note, and the record its team there.
            EXPECT_TRUE(plat::readFile(path("ev/" + note)));
            if (!c.deleted) {
                EXPECT_FALSE(plat::readFile(path(record)) == recordBefore);
            }
            continue;
        }
        for (const auto& entry : std::filesystem::directory_iterator(plat::fsPath(path("ev"))))
            EXPECT_FALSE(entry.path().filename().string().starts_with(note)) << entry.path();
        EXPECT_EQ(openAt("ev/liga.dat"), rows);
    }
}

TEST_F(StoppedDeletion, AnotherEventOpenedBesideCountsNoRecordOfADeletionTakenBack)
{
    // ev/pokal.dat is saved beside ev/liga.dat (the heat folder shared).
    // In ev/liga.dat team 2's deletion cannot be saved and is taken back,
    // told, but its record of deleted teams cannot go back yet. Then
    // ev/pokal.dat is opened in the same window, the record writable again:
    // the record goes back first, as ev/liga.dat's next Open would put it
    // back, so ev/pokal.dat keeps team 2 and opens without a word, and so
    // does ev/liga.dat afterwards, each as last saved.
    const std::string record = kHeatFolder + "/" + deletedteams::kFileName;
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 3);
    ui().reset();
    ui().fileAnswers = {path("ev/pokal.dat")};
    ASSERT_TRUE(eventfile::SaveEventAs(*view));
    const auto pokalRows = shownRows();
    ui().reset();
    ui().fileAnswers = {path("ev/liga.dat")};
    eventfile::OnOpenEvent(*view);
    ASSERT_EQ(view->m_eventFilePath, path("ev/liga.dat"));
    deleteTeam2Refused(record, false);
    plat::setRemoveRefusedForTesting("");
    ASSERT_GE(rowOf("2"), 0);
    ASSERT_TRUE(plat::readFile(path(record)));
    const auto ligaRows = shownRows();

    ui().reset();
    ui().fileAnswers = {path("ev/pokal.dat")};
    eventfile::OnOpenEvent(*view);
    ASSERT_EQ(view->m_eventFilePath, path("ev/pokal.dat"));
    EXPECT_TRUE(ui().messages.empty()) << ui().messages.front().text;
    EXPECT_EQ(shownRows(), pokalRows);
    expectBuiltFromHeatFiles(*view, "ev/pokal.dat");
    EXPECT_EQ(plat::entryKind(path(record)), plat::EntryKind::Missing);
    EXPECT_EQ(plat::entryKind(path("ev/liga.dat.Aenderung")), plat::EntryKind::Missing);

    ui().reset();
    openAgainWithoutSaving();
    EXPECT_TRUE(ui().messages.empty()) << ui().messages.front().text;
    EXPECT_EQ(shownRows(), ligaRows);
    expectBuiltFromHeatFiles(*view, "ev/liga.dat");
}

TEST_F(StoppedDeletion, ADeletionWhoseNoteCannotBeWrittenWritesNoRecord)
{
    // The note of team 2's deletion (what it changes, beside the event
    // file) cannot be written: nothing is deleted or recorded, and the user
    // hears why.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 3);
    const auto rows = countedRows(*view);
    const auto files = filesOfEvent();
    ui().reset();
    select(rowOf("2"));
    ui().answers.push_back(plat::IDOK);
    plat::setFileRefusedForTesting("liga.dat.Aenderung", EPERM, false);
    view->OnRowDelete();
    plat::setFileRefusedForTesting("");
    EXPECT_EQ(countedRows(*view), rows);
    EXPECT_EQ(filesOfEvent(), files);
    EXPECT_TRUE(toldStarting(text("KONTEXT", "Loeschen_nicht_vermerkt") + "\n"))
        << (ui().messages.empty() ? std::string("no message") : ui().messages.back().text);
}

} // namespace
