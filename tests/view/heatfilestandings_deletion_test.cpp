// Rows deleted: every heat played stays in the standings, a deleted team's
// games keep the status it had, and a new team under its number plays only
// its own games.
#include "heatfilestandings_fixture.h"

#include "platform/filewriter.h"
#include "platform/paths.h"
#include "results/statusnote.h"
#include "support/enciphered.h"
#include "support/scripted_ui.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using heatfilestandings::HeatFileStandings;
using heatfilestandings::countedRows;
using heatfilestandings::kCommandNames;
using heatfilestandings::kHeatFolder;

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

} // namespace
