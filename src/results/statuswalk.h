#pragma once
// A disqualified or excused team's games count for nothing: they are set to
// "0" in every heat file and the standings are rebuilt from the files.
#include "event/viewdata.h"
#include "results/deductions.h"
#include "results/heatfiles.h"
#include "results/standings.h"
#include "results/takenback.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace heatfile {
class DamagedCards;
}
namespace changenote {
class Change;
}

namespace statuswalk {

// The heats every command that counts games visits, the status change and
// the rebuilds and the deduction of the row menu alike: every heat stored
// in every round, whatever round or heat the lane-card window shows or last
// wrote, and however many rows are left. Once the tournament is aborted, no
// heat after the one it was aborted at, as the abort recorded it. None in
// finals in pairs, nor where a schedule gives no heats.
class HeatRange {
public:
    bool Empty() const { return m_none; }
    bool Holds(int round, int heat) const;
    // Whether it ends at a heat the abort counts up to.
    bool Bounded() const { return m_last.has_value(); }

private:
    friend HeatRange CountedHeats(CGleitorViewData&, const std::optional<tournament::AbortPoint>&);
    bool m_none = true;
    std::optional<std::pair<int, int>> m_last; // round and heat
};
// `upTo`: the heat the abort being evaluated counts up to, in place of the
// one an abort before it recorded.
HeatRange CountedHeats(CGleitorViewData& event, const std::optional<tournament::AbortPoint>& upTo = std::nullopt);

// The heat files a rebuild counts (those `range` holds, less `leftOut`,
// heat files whose games are not in the standings), read: each with its
// place and games, and the games the abort keeps out for a team. Only the
// files that are there are visited. `toWrite`: loaded to be written where
// they may be (the others are read all the same). What stands there and
// cannot be read is named in `unread`.
struct StoredGames {
    struct File {
        std::string path;
        std::unique_ptr<CIniTextFile> file;
        int heat = 0, round = 0;
    };
    std::vector<File> files;
    std::vector<std::vector<heatfile::GameValues>> games; // by file
    std::vector<std::vector<int>> damaged;                 // damaged sections by file
    std::vector<std::string> unread;
    std::vector<standings::KeptOut> keptOut;
    // The sides whose team's row was deleted, with the status it had then.
    std::vector<standings::DeletedSide> deleted;

    // The damaged cards of the files, and the lanes a finished heat's file lacks.
    void NameDamaged(const CGleitorViewData& event, heatfile::DamagedCards& damaged) const;
};
StoredGames ReadStoredGames(CGleitorViewData& event, const HeatRange& range, bool toWrite = false,
                            const std::vector<std::string>& leftOut = {});

// How the games `games` of heat `heat` of round `round`, read alone (the
// printouts), count with the statuses of the event's rows now: the games
// the abort took back and the sides of teams deleted since kept apart as
// for every rebuild. They are heat 0 of it.
standings::GameRule CountOneHeat(const CGleitorViewData& event, int round, int heat,
                                  const std::vector<heatfile::GameValues>& games,
                                  const standings::StatusTexts& status);

// The games a rebuild counted: those of each heat file read, in order, the
// games the tournament abort took back from one of their teams, and the
// sides of teams whose rows were deleted since.
struct CountedGames {
    std::vector<std::vector<heatfile::GameValues>> heats;
    std::vector<standings::KeptOut> keptOut;
    std::vector<standings::DeletedSide> deleted;
    // How each of them counts with the statuses of `list`'s rows now.
    standings::GameRule Rule(const plat::ReportList& list, const standings::StatusTexts& status) const;
};

// How many of the games `count` counts each team won against each team,
// as against a team that did not appear (a draw is won): what a game taken
// off for that team stands for.
deductions::Wins WinsAgainst(const CountedGames& counted, const standings::GameRule& rule);
// The record of games taken off for teams that did not appear, kept to the
// games `counted` still counts won with the event's statuses
// (deductions::Record::KeepToWins) and written when that changed it (with
// `write`; else the caller writes it). True when it changed.
bool KeepDeductionsToWins(const CGleitorViewData& event, bool finalsGroups, const CountedGames& counted,
                          const standings::StatusTexts& status, deductions::Record& record, bool write = true);

// The records beside the event's heat files that the standings go by and
// that stand there but cannot be read whole (cut short or damaged), as
// messages show them: they count as far as they are read, and no command
// writes them anew from that. Those not read at all are left to
// RecordsRefused.
std::vector<std::string> DamagedRecords(const CGleitorViewData& event);

// A record beside the heat files that a command reads, and writes where it
// names the text that tells it cannot be written (section and key, then
// the system's reason).
struct RecordUse {
    heatfile::RecordFile place;
    const char* section = nullptr;
    const char* key = nullptr;
};
// The one check a command makes before its first change: every record the
// standings are counted from, and each of `uses`, can be read (what cannot
// is named as heatfile::ReportRefusedRecords names it), and each of `uses`
// that names a text can be written by rights, its heat folder made where
// it is missing (told with that text and the reason). True where any
// cannot: the command then changes nothing.
bool RecordsRefused(const CGleitorViewData& event, QWidget* owner, const std::vector<RecordUse>& uses = {});

// The files the event's next save settles beside it: the note of a status
// change that waits for it, the entry notes waiting, the deductions record
// where lifted deductions wait, the note of a deletion left for a later
// Open. A command that saves keeps them with its own files
// (changenote::Change), so that a program ended after its save puts them
// back with the event file they belong to.
std::vector<std::string> FilesTheSaveSettles(const CGleitorViewData& event);

// What became of a status change in the heat files.
enum class Outcome {
    NotWalked,  // no status at the mark, no heat to visit, or a heat folder refused
    Done,       // every heat file holds the change
    Undone,     // none does: the marked row holds its former cells, no note is left
    Unfinished, // some do and some not yet: the note stays to finish it
};
struct WalkResult {
    Outcome outcome = Outcome::NotWalked;
    int filesWritten = 0; // heat files this walk put in place
    // Whether the event is saved after it: not when the change was undone
    // or some heat files still lack it (the user was told).
    bool SavesEvent() const { return outcome != Outcome::Undone && outcome != Outcome::Unfinished; }
};

struct WalkOptions {
    // The marked row's cells before its mark: an undone change puts them
    // back (unknown: its status cell is emptied).
    std::vector<std::string> formerRow;
    // A change begun before is finished: a heat file that holds it already
    // is neither written again nor copied.
    bool finishing = false;
    // Finishing a change whose team no row shows with its status any more
    // (deleted, given another start number or readmitted since): the games
    // of the start number the change recorded are zeroed all the same, and
    // count for nobody in the standings built again. No row is marked.
    std::optional<CGleitorViewData::StatusChangeLeft> teamWithoutRow = std::nullopt;
    // The change of the command (not one being finished): begun once every
    // heat file is written aside, before the first takes its name, it keeps
    // those files, the status note, the deductions record and the event
    // file. The caller saves the event, keeping what that save settles
    // (FilesTheSaveSettles) first, and finishes it.
    changenote::Change* change = nullptr;
};

// The status commands (disqualified, excused) call this once the row at
// the selection mark carries its status. Every game of that team in the
// heat files that count (CountedHeats) gets "0" for both sides'
// values (net values always, the others where not empty), each change
// saved behind a numbered backup. Every row without a status, and the
// rows of the teams that played it, are built again from the heat files
// and keep what lives in the list alone (penalties, games taken off for
// absent teams); the rows of other teams with a status keep every cell.
// Then the list is ranked. Finals in pairs visit no
// file. A heat folder that is no folder of the event's own is refused,
// with every row kept. So is a heat file that cannot be read whole (no
// regular file there, too large, a card cut short): it may hold games of
// the team, and none of the files changes (the change undone and told; one
// being finished waits as one whose files could not all be written).
//
// The heat files change together or not at all: a note of the change is
// left in the heat folder (results/statusnote.h) once every file is
// written aside, before the first of them takes its name. Where a file
// cannot be written aside (or the note), none changes, the change is
// undone and the user told why. Where some files took their names and
// others could not, the note stays (m_waiting.statusChangeNote, with
// m_waiting.statusChangeFilesLeft) and the user is told that the change is
// finished at the next save or Open; until then the event is not saved.
WalkResult ApplyStatusToHeatFiles(CGleitorViewData& event, const WalkOptions& options = {});
// A status set or lifted without a walk (a team not present, a team
// readmitted) changes how the games with its team count: every row without
// a status, and the rows of the teams that played the team at `row`, are
// built again from the heat files as the walk of a status change builds
// them (penalties and the games taken off for absent teams taken off again);
// the caller ranks the list. `formerStatus` is what the row's status cell held
// before. Damaged cards go to `damaged` when given, else the user is told
// of them; heat files that cannot be read are named, and what they gave
// each row is kept. Nothing is built where no heat file is to be visited.
// The games counted go to `counted` when given. With `kept`, the record of
// games taken off is kept to the games counted there and not written: the
// caller writes it (it is left as it is where nothing is built).
void RebuildAfterStatus(CGleitorViewData& event, int row, const std::string& formerStatus,
                        heatfile::DamagedCards* damaged = nullptr, CountedGames* counted = nullptr,
                        deductions::Record* kept = nullptr);
// Every row without a status built again from the heat files as above (no
// row's status changed); the caller ranks the list.
void RebuildAll(CGleitorViewData& event);
// Adds every game of the heat file m_languageFile holds to the standings
// (only the upper row of a start number; cut quotients) and ranks. Does
// nothing when the file holds no section.
void RecomputeStandings(CGleitorViewData& event);

// Makes a few of the enciphered "0"s the next status change of `event`
// writes, to be called while the program waits; false once enough are made.
bool MakeZerosAhead(const CGleitorViewData& event);
// Drops the "0"s made ahead (tests).
void ForgetZerosMadeAhead();

} // namespace statuswalk
