#pragma once
// Every row without a status holds what the heat files give it: each stored
// game counted by the standings' rules, less its penalty points and the
// points recorded as taken off for teams that did not appear. The status
// commands, readmission, keying and keying again keep it so, and so does
// the event saved and opened again. A start number without digits, or 0,
// names no team: nothing is counted, taken off or taken back against it.
//
// The fixture below works out the rows from the deciphered heat files and
// records alone, and drives the commands of the view and the lane-card
// window; the tests of suite HeatFileStandings share it.
#include "view_fixture.h"

#include "entry/bahnkartenlogic.h"
#include "results/standings.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace heatfilestandings {

inline const std::string kHeatFolder = "ev/Durchg\xE4nge_Liga_12.10.2024";

struct Sums {
    long long points = 0, lost = 0, plus = 0, minus = 0;
};

class HeatFileStandings : public viewtest::ViewTest {
protected:
    // The heat folder the rows are worked out from: after Save As into
    // another folder, the one carried along.
    std::string heatFolder = kHeatFolder;
    std::string heatFile(int heat, int round) const;

    bool aborted() const;

    // A team whose row the test deleted: its start number, the status it had,
    // and the games it had then (round, heat, lane), as the heat files held
    // them; a heat keyed anew since holds none of them.
    struct Deleted {
        std::string number;
        standings::Status status = standings::Status::None;
        std::set<std::tuple<int, int, int>> games;
        // Deleted while not present, with games taken off for it: a section
        // of the record of that is its own, whatever team has its number.
        bool deducted = false;
    };
    std::vector<Deleted> deleted;

    // Every heat stored, (round, heat), in order.
    std::vector<std::pair<int, int>> storedHeats() const;

    // One game that counts: every game stored in every round and heat, but
    // once aborted none after the heat the abort recorded.
    struct CountedGame {
        std::string numbers[2];
        int nets[2] = {0, 0};
        bool keptOut[2] = {false, false};          // that side gave it back at the abort
        const Deleted* deletedSide[2] = {nullptr, nullptr}; // that side is a team deleted since
        int round = 0, heat = 0, lane = 0;
    };
    std::vector<CountedGame> countedGames(const CGleitorView&) const;

    // Whether a row of the team `number` names has a status `test` accepts.
    static bool anyRow(const CGleitorView& v, const std::string& number,
                       const std::function<bool(const std::string&)>& test);
    static int firstRow(const CGleitorView& v, const std::string& number);
    // A section of the record of games taken off for teams that did not
    // appear (its start number, then opponent and points of each game), and
    // whose it is: a team deleted while not present owns the first section
    // of its number not owned yet; any other is the team's of that number.
    struct RecordSection {
        std::vector<std::string> values;
        const Deleted* deleted = nullptr;
    };
    std::vector<RecordSection> recordSections() const;
    // The sections still taken off: a deleted team's, and those of a team
    // still marked not present or without a row.
    std::vector<RecordSection> sectionsTakenOff(const CGleitorView& v) const;
    std::vector<std::vector<std::string>> recordsTakenOff(const CGleitorView& v) const;

    // Whether a side's status leaves the game out (disqualified, excused),
    // and whether it did not appear: a deleted team's side keeps the status
    // the team had.
    bool sideLeavesOut(const CGleitorView& v, const CountedGame& g, int side) const;
    bool sideAbsent(const CGleitorView& v, const CountedGame& g, int side) const;

    // What a rebuild of the whole list from the heat files gives each row
    // without a status, worked out here from the deciphered files alone.
    std::map<int, Sums> fromHeatFiles(const CGleitorView& v) const;

    // The wins counted against the team of a section: the games its
    // opponents without a status count as won against it (a draw against a
    // team that did not appear is won), by the opponent's team. A game
    // whose status leaves it out counts for nobody.
    std::multiset<int> winsAgainst(const CGleitorView& v, const std::vector<CountedGame>& games,
                                   const RecordSection& section) const;

    // A record takes off nothing the rows do not count as won: each entry of
    // a team still taken off stands for a win counted against that team by
    // an opponent without a status. (Games keyed after the mark are the
    // opponents' to keep, as the lane card's 6 : 0 says, and an opponent
    // with fewer points than a win had nothing taken off then.)
    void expectRecordsHoldOnlyWins(const CGleitorView& v, const std::string& when) const;

    // Each record of a team still marked not present holds exactly the
    // games its opponents without a status count as won against it (a draw
    // against it is a win), no more and no fewer.
    void expectRecordsHoldTheWins(const CGleitorView& v, const std::string& when) const;

    // Every row without a status of `v` as the heat files give it.
    void expectBuiltFromHeatFiles(const CGleitorView& v, const std::string& when) const;

    // The event saved, then opened again in a view of its own, which goes on.
    void saveAndOpenAgain();

    // A command on the row of `team`; not present is answered with OK, or
    // with Cancel.
    enum class Command { Disqualify, Excuse, NotPresent, Readmit, NotPresentCancelled };
    void onTeam(Command command, const std::string& team);

    // The deletion of `team` as an earlier build of the program left it
    // when it stopped after its record: the record holds the team, the
    // event file still its row, and beside the records that build's note
    // ("Loeschung.ini") instead of a change the next Open puts back. Made
    // by a deletion whose save and put-back are refused, its change's note
    // then taken away.
    void leaveEarlierBuildsDeletion(const std::string& team);

    // Lanes of the heat after the last one keyed stored with "Weiter", as a
    // program stopped before the heat's OK leaves them: up to the lane of
    // team `team`, or all but the last.
    void storeLanesOfNextHeat(const Nets& nets, int team);
    // Lanes of the heat the window shows stored with "Weiter": up to the
    // lane of team `team` (none: -1), or all but the last.
    void storeLanes(CBahnkartenLogic& logic, const Nets& nets, int team = -1);
    // The net values of the game on the lane the window shows typed in. A
    // lane the pairing leaves without a game takes nothing.
    static void typeLane(CBahnkartenLogic& logic, const Nets& nets);

    // A new event of `teams` teams in place of the last one, saved, and net
    // values for each of its games (also against the free side, 0, that a
    // lane shows once a row is deleted).
    Nets newEvent(int teams);
    // Those net values alone.
    static Nets netsFor(int teams);

    // Heats `from` to `to` of round 2 keyed through the window. Once round 1
    // is done the window offers its last heat again: it is only looked at,
    // and round 2 is chosen in the round box.
    void keyRoundTwo(const Nets& nets, int from, int to);

    // In round 2, the window chooses round 1: its heat holds cards and is
    // only looked at; then "Abbrechen".
    void lookAtRoundOneAndCancel();

    // In round 2, heat `heat` of round 1 keyed again through the window.
    void keyRoundOneAgain(const Nets& nets, int heat);

    // A heat keyed anew holds no game of a team deleted before.
    void keyedAgain(int round, int heat);

    // The row of `team` deleted ("Löschen", confirmed), its status and its
    // games as they stand noted for the test's own rebuild.
    void deleteRow(const std::string& team);
    // What deleting the row of `team` now records of it (its games empty
    // where it has none).
    Deleted deletionOf(const std::string& team) const;

    // A team entered through the team window under `number`, the event saved.
    void enterTeam(const std::string& number, const std::string& club = "Verein Neu");

    // The program stopped and started again: the event (or the event file
    // `file` names) opened as its file stands, nothing saved.
    void openAgainWithoutSaving(const std::string& file = "ev/liga.dat");
    // The same, no message shown before: the texts of those the Open shows, in order.
    std::vector<std::string> toldAtOpenAgain();

    // The cells of every row, by start number, but those of `except`.
    std::map<std::string, std::vector<std::string>> otherRows(const std::string& except) const;

    // Every row's cells, in the order shown, ranks too.
    std::vector<std::vector<std::string>> shownRows() const;
    // Every file beside the event and in its heat folder, with its bytes (a
    // folder in a file's place as "folder"), but the locks an Open takes: a
    // command that changes nothing leaves them all as they were, and no new
    // one.
    std::map<std::string, std::string> filesOfEvent() const;
    // A refused write as a message tells it: the text of `kind` in section
    // "Schreibfehler" with the path, then the system's reason.
    std::string failureText(const char* kind, const std::string& file, int error);

    // The games of heat `heat` of the computed round robin of `teams`.
    static std::vector<std::pair<int, int>> pairing(int teams, int heat);
};

inline const char* const kCommandNames[] = {"disqualified", "excused", "not present", "readmitted", "not present (Cancel)"};

// What the rows count of each team: points, lost points, stock points and
// their difference, by start number.
std::map<std::string, std::string> countedRows(const CGleitorView& v);

} // namespace heatfilestandings
