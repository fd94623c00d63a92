#pragma once
// The games taken off the opponents of a team that did not appear. They live
// only in the list's cells, so they are written down beside the heat files
// ("Abzug_Nicht_Angetreten.dat" in the event's heat folder): the standings
// built again from the heat files take them off once more, and a team's games
// are taken off only once. Like the heat files, every section name, key and
// value is enciphered on its own; it is read by its keys: one section per
// team, its start number ("Startnummer") first, then each opponent
// ("Gegner") with the points taken off ("Punkte").

#include "results/heatfiles.h"

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

class CGleitorViewData;

namespace plat {
class ReportList;
}

namespace standings {
struct StatusTexts;
enum class QuotientStyle;
} // namespace standings

namespace deductions {

// What one game against the absent team took off its opponent: the points,
// and always 6 off the plus stock points and the difference.
constexpr int kStockPoints = 6;

struct Deduction {
    std::string opponent; // start number as the list shows it
    int points = 0;
};

// How many games the games counted give won to each team against each
// team: by (the losing side's team, whether that side is a team deleted
// since, the winner's team).
using Wins = std::map<std::tuple<int, bool, int>, int>;

struct AbsentTeam {
    std::string number;
    std::vector<Deduction> games;
    // The team's row was deleted while it was marked not present (the
    // record of deleted teams says so): what was taken off for it stays
    // taken off, whatever team has its start number since. Such sections
    // come first among those of one start number.
    bool deleted = false;
};

class Record {
public:
    // The record of the event's heat folder (the finals folder for finals in
    // groups); empty when there is none, as far as it could be read where it
    // cannot be read whole (Damaged: also a section whose keys are not those
    // Save writes).
    static Record Load(const CGleitorViewData& view, bool finalsGroups);
    // Writes it back whole. Fails, the file as it was, where the event kind
    // and date name no heat folder, the file cannot be written, or it was
    // read damaged: what it holds beyond what was read is not written over.
    plat::WriteResult Save(const CGleitorViewData& view, bool finalsGroups) const;
    bool Damaged() const { return m_damaged; }

    // Whether the games of the team with that start number were taken off
    // (not those of a team deleted before under it).
    bool Has(const std::string& absent) const;
    // The team's games were taken off (`games` may be empty: none was found).
    void Add(AbsentTeam team);
    // The team's games count for nobody any more: what was taken off for it
    // is no longer to be taken off again (what was for a team deleted before
    // under its start number stays).
    bool Forget(const std::string& absent);
    const std::vector<AbsentTeam>& Teams() const { return m_teams; }
    // The team `opponent` names is gone (its row deleted): what was taken
    // off it for its wins goes, in every section. True when any went.
    bool ForgetOpponent(const std::string& opponent);

    // Whether what was taken off for the team `absent` is still taken off:
    // while a row of it is marked not present, or no row shows it any more;
    // for a team deleted while marked so, always. Readmitted, disqualified
    // or excused, it takes nothing off anyone.
    static bool StillTakenOff(const plat::ReportList& list, const AbsentTeam& absent,
                              const standings::StatusTexts& status);
    // Forgets every team whose games are taken off no more (StillTakenOff):
    // readmitted, disqualified or excused. True when it forgot any.
    bool ForgetLifted(const plat::ReportList& list, const standings::StatusTexts& status);
    // A game taken off stays taken off only while the games count it won:
    // of the entries of a team's opponent, at most as many stay as `wins`
    // holds against the absent team (a section of a team deleted while not
    // present: against that deleted team); a game stored anew as lost takes
    // nothing off any more. The entries of an opponent whose every row
    // carries a status take nothing off now and stay as they are. True
    // when any went.
    bool KeepToWins(const Wins& wins, const plat::ReportList& list, const standings::StatusTexts& status);
    // One game of `opponent` against `absent` no longer counts (the
    // tournament abort took it back): its entry goes, and what it took off
    // goes to `points`. Only an entry still taken off goes, of a section of
    // the team deleted before under that number (`deletedTeam`) or else of
    // the team of now. False when there is none.
    bool TakeBackOne(const plat::ReportList& list, const standings::StatusTexts& status, const std::string& absent,
                     bool deletedTeam, const std::string& opponent, int& points);

    // Takes off `row` again what was taken off its team for the absent teams
    // still taken off (StillTakenOff). True when the row changed.
    bool TakeOffAgain(plat::ReportList& list, int row, const standings::StatusTexts& status,
                      standings::QuotientStyle style) const;
    // TakeOffAgain for each row a rebuild builds (standings::RebuildTeams);
    // the record must outlive it.
    std::function<void(plat::ReportList&, int)> TakingOffAgain(const standings::StatusTexts& status,
                                                                standings::QuotientStyle style) const;

private:
    std::vector<AbsentTeam> m_teams;
    bool m_damaged = false;
};

// Takes one game against an absent team off `row`: `points`, and 6 off the
// plus stock points (the quotient follows) and the difference.
void TakeOffGame(plat::ReportList& list, int row, int points, standings::QuotientStyle style);
// What TakeOffGame took off `row`, given back.
void GiveBackGame(plat::ReportList& list, int row, int points, standings::QuotientStyle style);

// "<heat folder>/Abzug_Nicht_Angetreten.dat".
inline constexpr const char* kFileName = "Abzug_Nicht_Angetreten.dat";
// Where the record of the event's heat folder lies (heatfile::RecordFile).
heatfile::RecordFile RecordPlace(const CGleitorViewData& view, bool finalsGroups);
// Tells the user that the record could not be written (`failure`, with its
// path): what was taken off ("Abzug_nicht_vermerkt"), or that it is no
// longer ("Abzug_nicht_aufgehoben").
void ReportNotRecorded(const CGleitorViewData& view, const plat::WriteFailure& failure,
                       const char* key = "Abzug_nicht_vermerkt");

} // namespace deductions
