// The games taken off for teams that did not appear follow the mark, the
// team deleted since and the heats keyed again.
#include "heatfilestandings_fixture.h"

#include "eventfile/eventfiles.h"
#include "platform/filewriter.h"
#include "results/deductions.h"
#include "support/enciphered.h"
#include "support/scripted_ui.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

namespace {

using heatfilestandings::HeatFileStandings;
using heatfilestandings::kHeatFolder;

TEST_F(HeatFileStandings, WhatIsTakenOffForATeamFollowsItsMark)
{
    // Team 2 did not appear and its games were taken off. Readmitted, its
    // record forgets it, also when its row is deleted later; when the record
    // could not be written then, it takes nothing off the readmitted team's
    // opponents. Deleted while still marked, its record stays taken off.
    enum class Then { Readmitted, ReadmittedRecordNotWritten, ReadmittedThenDeleted, DeletedMarked };
    const char* const names[] = {"readmitted", "readmitted, the record not written", "readmitted, then deleted",
                                 "deleted while marked"};
    for (const Then then : {Then::Readmitted, Then::ReadmittedRecordNotWritten, Then::ReadmittedThenDeleted,
                            Then::DeletedMarked}) {
        SCOPED_TRACE(names[static_cast<int>(then)]);
        Nets nets = newEvent(5);
        keyHeats(nets, 1, 3);
        onTeam(Command::NotPresent, "2");
        const auto record = testsupport::decipherValues(path(kHeatFolder + "/Abzug_Nicht_Angetreten.dat"));
        ASSERT_EQ(record.size(), 1u);
        ASSERT_GT(record[0].size(), 1u); // some of its games were lost to it
        auto recordNamesTwo = [&] {
            for (const auto& team : testsupport::decipherValues(path(kHeatFolder + "/Abzug_Nicht_Angetreten.dat")))
                if (!team.empty() && team[0] == "2")
                    return true;
            return false;
        };
        switch (then) {
        case Then::Readmitted:
        case Then::ReadmittedThenDeleted:
            onTeam(Command::Readmit, "2");
            EXPECT_FALSE(recordNamesTwo());
            if (then == Then::ReadmittedThenDeleted)
                deleteRow("2");
            break;
        case Then::ReadmittedRecordNotWritten: {
            // The event saved, the record's write stopped.
            bool left = false;
            for (int stop = 1; stop < 6 && !left; ++stop) {
                if (stop > 1) {
                    nets = newEvent(5);
                    keyHeats(nets, 1, 3);
                    onTeam(Command::NotPresent, "2");
                }
                ui().reset();
                plat::setRenameStopForTesting(stop);
                onTeam(Command::Readmit, "2");
                plat::setRenameStopForTesting(0);
                left = !eventfile::IsEventModified(*view) && recordNamesTwo();
            }
            ASSERT_TRUE(left);
            break;
        }
        case Then::DeletedMarked:
            deleteRow("2");
            EXPECT_TRUE(recordNamesTwo());
            break;
        }
        onTeam(Command::Excuse, "5");
        expectBuiltFromHeatFiles(*view, "team 5 excused");
        saveAndOpenAgain();
        expectBuiltFromHeatFiles(*view, "opened again");
    }
}

TEST_F(HeatFileStandings, ANewTeamUnderTheNumberOfATeamDeletedWithoutAMarkTakesNothingOff)
{
    // Team 2 did not appear and was readmitted; its section of the record
    // stayed (the lifting could not be written). Its row deleted without a
    // mark, that section is no deleted team's: a new team entered under
    // number 2, marked not present and readmitted, takes nothing off.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 3);
    const std::string record = kHeatFolder + "/Abzug_Nicht_Angetreten.dat";
    onTeam(Command::NotPresent, "2");
    const std::string kept = readFile(record);
    ASSERT_GT(testsupport::decipherValues(path(record)).at(0).size(), 1u);
    onTeam(Command::Readmit, "2");
    writeFile(record, kept);
    deleteRow("2");
    enterTeam("2");
    onTeam(Command::NotPresent, "2");
    onTeam(Command::Readmit, "2");
    expectBuiltFromHeatFiles(*view, "the new team readmitted");
    saveAndOpenAgain();
    expectBuiltFromHeatFiles(*view, "opened again");
}

TEST_F(HeatFileStandings, WhatWasTakenOffForADeletedTeamWhoseHeatsWereKeyedAgainFollowsTheNewTeam)
{
    // Team 5 did not appear (the wins against it were taken off) and its
    // row was deleted; a new team entered under number 5, and heats 1 and 2,
    // every game of the deleted team, keyed again. No game is the deleted
    // team's any more: what was taken off for it is taken off only while a
    // team of number 5 is marked not present.
    Nets nets = newEvent(5);
    for (int team = 1; team < 5; ++team)
        nets[{team, 5}] = {9, 2};
    keyHeats(nets, 1, 2);
    onTeam(Command::NotPresent, "5");
    ASSERT_GT(testsupport::decipherValues(path(kHeatFolder + "/Abzug_Nicht_Angetreten.dat")).at(0).size(), 1u);
    deleteRow("5");
    enterTeam("5");
    keyHeats(nets, 1, 2, true);
    keyedAgain(1, 1);
    keyedAgain(1, 2);
    expectBuiltFromHeatFiles(*view, "heats 1 and 2 keyed again");
    onTeam(Command::Excuse, "1");
    expectBuiltFromHeatFiles(*view, "team 1 excused");
    saveAndOpenAgain();
    expectBuiltFromHeatFiles(*view, "opened again");
}

TEST_F(HeatFileStandings, WhatWasTakenOffADeletedTeamIsTakenOffNoNewTeamUnderItsNumber)
{
    // Team 1 beat a team that then did not appear: that win is taken off
    // team 1. Team 1's row deleted, what was taken off it goes with it, and
    // a new team entered under number 1 has nothing taken off, whatever
    // command comes next.
    Nets nets = newEvent(5);
    std::string beaten;
    for (int heat = 1; heat <= 3 && beaten.empty(); ++heat)
        for (const auto& [a, b] : pairing(5, heat))
            if (a == 1 || b == 1) {
                const int other = a == 1 ? b : a;
                nets[{1, other}] = {9, 2};
                beaten = std::to_string(other);
            }
    ASSERT_FALSE(beaten.empty());
    keyHeats(nets, 1, 3);
    onTeam(Command::NotPresent, beaten);
    auto entriesOfTeamOne = [&] {
        int entries = 0;
        for (const auto& section : testsupport::decipherValues(path(kHeatFolder + "/Abzug_Nicht_Angetreten.dat")))
            for (size_t k = 1; k + 1 < section.size(); k += 2)
                entries += section[k] == "1" ? 1 : 0;
        return entries;
    };
    ASSERT_EQ(entriesOfTeamOne(), 1);
    deleteRow("1");
    EXPECT_EQ(entriesOfTeamOne(), 0);
    enterTeam("1");
    expectBuiltFromHeatFiles(*view, "a new team 1");
    keyHeats(nets, 4, 5);
    expectBuiltFromHeatFiles(*view, "heats 4 and 5 keyed");
    onTeam(Command::Excuse, beaten == "2" ? "3" : "2");
    expectBuiltFromHeatFiles(*view, "another team excused");
    saveAndOpenAgain();
    expectBuiltFromHeatFiles(*view, "opened again");
}

TEST_F(HeatFileStandings, AWinOverANewTeamUnderADeletedTeamsNumberKeyedAgainAsLostTakesNothingOff)
{
    // Team 5 disqualified after round 1 (its games 0 : 0), its row deleted,
    // a new team entered under number 5. In round 2 team 1 beats it, the new
    // team does not appear, and that win is taken off team 1. Keyed again as
    // lost, nothing stays taken off: the 0 : 0 against the deleted team
    // counts for nobody and is no win over the new one.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 5);
    onTeam(Command::Disqualify, "5");
    deleteRow("5");
    enterTeam("5");
    nets[{1, 5}] = {9, 3};
    keyRoundTwo(nets, 1, 5);
    onTeam(Command::NotPresent, "5");
    auto takenOffTeamOne = [&] {
        int entries = 0;
        for (const auto& section : testsupport::decipherValues(path(kHeatFolder + "/Abzug_Nicht_Angetreten.dat")))
            for (size_t k = 1; !section.empty() && section[0] == "5" && k + 1 < section.size(); k += 2)
                entries += section[k] == "1" ? 1 : 0;
        return entries;
    };
    ASSERT_EQ(takenOffTeamOne(), 1);

    int heat = 0;
    for (int h = 1; h <= 5 && heat == 0; ++h)
        for (const auto& [a, b] : pairing(5, h))
            if ((a == 1 && b == 5) || (a == 5 && b == 1))
                heat = h;
    ASSERT_NE(heat, 0);
    nets[{1, 5}] = {3, 9};
    keyHeats(nets, heat, heat, true);
    keyedAgain(2, heat);
    EXPECT_EQ(takenOffTeamOne(), 0);
    expectBuiltFromHeatFiles(*view, "keyed again as lost");
    saveAndOpenAgain();
    EXPECT_EQ(takenOffTeamOne(), 0);
    expectBuiltFromHeatFiles(*view, "opened again");
}

TEST_F(HeatFileStandings, AWinKeyedAgainAsLostTakesNothingOffAnyMore)
{
    // Team 5's opponent of heat 2 beat it; team 5 did not appear, so that
    // win was taken off. Heat 2 keyed again with the game lost: nothing is
    // taken off for it any more, now, after another team's status change,
    // and after save and Open. Keyed again as won, it stays taken off.
    for (const bool lostNow : {true, false}) {
        SCOPED_TRACE(lostNow ? "keyed again as lost" : "keyed again as won");
        Nets nets = newEvent(5);
        int opponent = 0;
        for (const auto& [a, b] : pairing(5, 2))
            if (a == 5 || b == 5)
                opponent = a == 5 ? b : a;
        ASSERT_NE(opponent, 0);
        const std::pair<int, int> game{std::min(opponent, 5), std::max(opponent, 5)};
        nets[game] = game.first == 5 ? std::pair(2, 9) : std::pair(9, 2);
        keyHeats(nets, 1, 3);
        onTeam(Command::NotPresent, "5");
        expectRecordsHoldTheWins(*view, "not present");
        if (lostNow)
            nets[game] = {nets[game].second, nets[game].first};
        keyHeats(nets, 2, 2, true);
        expectBuiltFromHeatFiles(*view, "heat 2 keyed again");
        expectRecordsHoldTheWins(*view, "heat 2 keyed again");
        // A team with nothing taken off for it.
        std::set<std::string> recorded{"5"};
        for (const auto& section : recordsTakenOff(*view))
            for (size_t k = 1; k < section.size(); k += 2)
                recorded.insert(section[k]);
        std::string other = "1";
        while (recorded.count(other))
            other = std::to_string(std::stoi(other) + 1);
        onTeam(Command::Excuse, other);
        expectBuiltFromHeatFiles(*view, "another team excused");
        expectRecordsHoldTheWins(*view, "another team excused");
        saveAndOpenAgain();
        expectBuiltFromHeatFiles(*view, "opened again");
    }
}

TEST_F(HeatFileStandings, AWinTakenOffStaysTakenOffThroughTheWinnersDisqualificationAndReadmission)
{
    // Team 2 did not appear; a team that beat it is disqualified (its games
    // count for nobody, nor is anything taken off it, and they stay 0 : 0)
    // and readmitted: its 0 : 0 against team 2 counts as won again, and so
    // what was taken off for it is taken off again.
    Nets nets = newEvent(5);
    keyHeats(nets, 1, 3);
    onTeam(Command::NotPresent, "2");
    const deductions::Record record = deductions::Record::Load(*view, false);
    ASSERT_EQ(record.Teams().size(), 1u);
    ASSERT_FALSE(record.Teams()[0].games.empty()) << "nobody beat team 2";
    const std::string team = record.Teams()[0].games[0].opponent;
    onTeam(Command::Disqualify, team);
    expectRecordsHoldOnlyWins(*view, "disqualified");
    onTeam(Command::Readmit, team);
    expectBuiltFromHeatFiles(*view, "readmitted");
    expectRecordsHoldTheWins(*view, "readmitted");
}

} // namespace
