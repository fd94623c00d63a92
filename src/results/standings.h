#pragma once
// The standings of one game in a team's row: game points, lost points, stock
// points, quotient and difference as cell texts, and the quotient's text.
// Removing a heat applies the same rule with sign -1.

#include "results/heatfiles.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

class CGleitorViewData;
class CIniTextFile;

namespace plat {
class ReportList;
}

namespace standings {

// Team rows (team competition, special schedules, finals in groups).
constexpr int kColRank = 0;
constexpr int kColStartNumber = 1;
constexpr int kColPoints = 4;
constexpr int kColLostPoints = 5;
constexpr int kColStockPoints = 6;
constexpr int kColQuotient = 7;
constexpr int kColDifference = 8;
constexpr int kColStatus = 9;
constexpr int kColPenalty = 10;

// x moved by half a unit of the d-th decimal away from zero; nothing is cut.
long double RoundQuotient(double x, int digits);
// The lane-card dialog's quotient text: rounded to three decimals when one to
// three characters precede the point, else the six decimals of "%f".
std::string FormatQuotient(double x);
// The view's quotient text: the same, but cut without rounding (2/3 gives 0.666).
std::string FormatQuotientCut(double x);
// plus / minus; 100 when only minus is 0, 0 when both are.
double QuotientOf(double plus, double minus);

struct Points {
    int win = 2;
    int draw = 1;
    int loss = 0;
};
Points PointsOf(const CGleitorViewData& view);

// The status a row's status cell carries.
enum class Status { None, Disqualified, Absent, Excused };

// The three status texts of section "KONTEXT". A status command writes the
// text of the language chosen; the row keeps it when another language is
// chosen later, so a cell carries a status when it is not empty and equals
// the text of that status in any language file, the chosen one's first.
struct StatusTexts {
    std::string disqualified; // "Disqualifizieren"
    std::string absent;       // "Nicht_Angetreten"
    std::string excused;      // "Entschuldigt"
    // Disqualified, absent and excused as every language file in
    // "Sprachen" words them.
    std::vector<std::array<std::string, 3>> everyLanguage = {};

    Status StatusOf(std::string_view cell) const;
    bool IsAny(std::string_view cell) const;
    bool IsAbsent(std::string_view cell) const;
    // Disqualified or excused: such a team's games count for neither side.
    bool LeavesGameOut(std::string_view cell) const;
};
// The chosen language's texts from `language`, and every language file's.
StatusTexts ReadStatusTexts(const CIniTextFile& language);
// The same with the language file of that name; a missing file gives empty texts.
StatusTexts LoadStatusTexts(const std::string& languageName);

// Which quotient text a writer makes: the lane-card dialog rounds, the
// view (status changes, tournament abort) cuts.
enum class QuotientStyle { Rounded, Cut };

// How a side of a game stands by its team's status: a disqualified or
// excused team's games count for neither side, a team that did not appear
// plays them as absent.
struct Standing {
    bool leavesGameOut = false;
    bool absent = false;
    static Standing Of(Status status);
};

// What one game is for one side of it, as the standings count it: won,
// drawn or lost; left out (either side's status leaves the game out); or,
// for a team that did not appear, a draw, which is nothing for it.
enum class Result { Won, Drawn, Lost, LeftOut, AbsentDraw };
// The one rule of who won: the higher net value wins; a draw against a team
// that did not appear is won, a draw of a team that did not appear is
// nothing for it (AbsentDraw); nothing at all when either side's status
// leaves the game out (LeftOut).
Result ResultOf(int own, int opp, const Standing& self, const Standing& other);

// Adds (sign +1) or takes out (sign -1) one game of result `result` in
// `row`: `own` is this team's net value, `opp` the opponent's; LeftOut and
// AbsentDraw leave the row alone.
void ApplyResult(plat::ReportList& list, int row, int own, int opp, Result result, int sign, const Points& points,
                 QuotientStyle style = QuotientStyle::Rounded);
// The same with the result ResultOf gives sides that are absent or not.
void ApplyGame(plat::ReportList& list, int row, int own, int opp, bool selfAbsent, bool otherAbsent, int sign,
               const Points& points, QuotientStyle style = QuotientStyle::Rounded);

// The points of one outcome: own above opp wins, equal draws, below loses.
int OutcomePoints(int own, int opp, const Points& points);

// How the rows of a game's teams are found: every row with the start
// number (the lane-card dialog), or only the first of each side from the top
// (the view's rebuild).
enum class RowMatch { Every, FirstOnly };

// A game one team gave back at the tournament abort: it counts for the
// other side only. `heat` indexes the heats counted, `position` is the
// game's section, `team` the start number's team.
struct KeptOut {
    size_t heat = 0;
    int position = 0;
    int team = 0;
};
// A side of a game whose team's row was deleted: it keeps the status the
// team had then, and no row gets the game for it (a team entered later
// under that start number plays only the games keyed after).
struct DeletedSide {
    size_t heat = 0;
    int position = 0;
    bool starter = true;
    Status status = Status::None;
};

// Whether a stored game counts for a side and who won it: the one rule
// every command that counts games goes by (the rebuilds, the deduction for
// a team that did not appear and what stays of it, the deletion of a row,
// the status walk, the lane-card window and the abort). A side stands as
// the rows of its team stand (a status in any of them counts), or, where
// its team's row was deleted since, as the status recorded with it.
class GameRule {
public:
    // The standings of the rows of `list` as they are now; `keptOut` and
    // `deleted` index the heats counted.
    GameRule(const plat::ReportList& list, const StatusTexts& status, const std::vector<KeptOut>& keptOut = {},
              const std::vector<DeletedSide>& deleted = {});

    struct Side {
        const std::string* number = nullptr; // as stored (in the values Of was given)
        int team = 0;                        // the team it names (event/startnumber.h); 0: none
        int net = 0;
        bool deleted = false;  // its team's row was deleted since: no row's side
        bool gaveBack = false; // its team gave the game back at the abort
        Standing standing;
    };
    struct Game {
        std::array<Side, 2> sides; // the starting team, the opponent
        // Whether the game counts for side `s`'s rows: no status leaves it
        // out, and that side is a row's team that did not give it back.
        bool CountsFor(int s) const;
        // What it is for side `s` (ResultOf).
        Result ResultFor(int s) const;
        // What it is for side `s` were the other side's team one that did
        // not appear: what a game taken off for such a team stands for.
        Result ResultAgainstAbsent(int s) const;
        // Whether side `s` is the team `number` names, not one deleted since.
        bool IsTeams(int s, std::string_view number) const;
        // The side of that team, or -1 (the starting team's where both are).
        int SideOf(std::string_view number) const;
    };
    // The game `game` of heat `heat` among those counted. Its sides'
    // `number` point into `game`, which must outlive what this gives.
    Game Of(size_t heat, const heatfile::GameValues& game) const;
    // How the rows of the team `number` names stand.
    Standing StandingOf(std::string_view number) const;
    // The games of the team `number` names count for nobody, though no row
    // shows a status that says so (a change finished after its row went);
    // a side of a team deleted before under that number keeps its own.
    void LeaveGamesOut(std::string_view number);

private:
    std::unordered_map<int, Standing> m_standing;
    std::map<std::pair<size_t, int>, std::vector<int>> m_gaveBack;
    std::map<std::tuple<size_t, int, bool>, Status> m_deleted;
};

// Adds the games of one heat file to the team rows, each side's rows found
// by the team their start number names (event/startnumber.h), each game as
// GameRule counts it with the rows' statuses. With `include`, only the rows
// it accepts are found and changed.
void AddGames(plat::ReportList& list, const std::vector<heatfile::GameValues>& games, const StatusTexts& status,
              const Points& points, RowMatch match, QuotientStyle style,
              const std::function<bool(int row)>& include = {});

// The start numbers of the teams that play in `games`, as rows are matched.
std::set<int> TeamsOf(const std::vector<heatfile::GameValues>& games);

// What a rebuild from the heat files needs besides the games.
struct Rebuild {
    StatusTexts status;
    Points points;
    RowMatch match = RowMatch::Every;
    QuotientStyle style = QuotientStyle::Rounded;
    // The quotient text of a row that starts from nothing.
    std::string zeroQuotient;
    // A start number whose games count for nobody though no row shows its
    // status (its row is gone); empty for none.
    std::string gamesLeftOut = {};
    // Every row without a status is built too, besides the rows of `teams`.
    bool rowsWithoutStatus = false;
    // The games given back at the abort, and the sides of teams deleted
    // since, among the heats rebuilt (GameRule).
    std::vector<KeptOut> keptOut = {};
    std::vector<DeletedSide> deleted = {};
};

// The standings of the teams in `teams` (start numbers; with
// `rule.rowsWithoutStatus` every row without a status as well) summed again
// from `heats`, every heat in the standings, with the statuses and points of
// now, each game as GameRule counts it; then the penalty points are taken
// off again, and `takeOffAgain` takes off each row built what else lives in
// the list alone (the games taken off for teams that did not appear). Every
// other row keeps every cell, and so do the rows of disqualified and excused
// teams. Returns which rows were built again.
std::vector<bool> RebuildTeams(plat::ReportList& list, const std::vector<std::vector<heatfile::GameValues>>& heats,
                               const std::set<int>& teams, const Rebuild& rule,
                               const std::function<void(plat::ReportList&, int row)>& takeOffAgain = {});

// A list of `from`'s columns and cells, to compute on aside.
void CopyCells(const plat::ReportList& from, plat::ReportList& to);
// Adds to each row `rows` marks what `more` holds beyond `less` in the same
// row (none: nothing): points, lost points, difference and stock points,
// the quotient following them, cut.
void AddDifference(plat::ReportList& list, const std::vector<bool>& rows, const plat::ReportList* more,
                   const plat::ReportList& less);

// Penalty points are taken off Punkte when they are given and stand in
// Strafpunkte. Points summed again from the heat files lack them, so they are
// taken off `row` once more (false when it has none).
bool DeductPenalty(plat::ReportList& list, int row, int pointsColumn = kColPoints, int penaltyColumn = kColPenalty);

// Finals in pairs: where a layout keeps its results.
struct FinalsColumns {
    int result1 = 4;
    int result2 = -1; // only with two games per pair
    int points = 5;
    int quotient = 6;
    int difference = 7;
    int games = 1;
};
// Eleven columns hold two games per pair; any other count one.
FinalsColumns FinalsLayout(int columnCount);
// Strafpunkte of a finals-pair row: two columns after Differenz.
inline int FinalsPenaltyColumn(const FinalsColumns& columns)
{
    return columns.difference + 2;
}

// "own : opp" split at the first colon, each read as an integer; a text
// without a colon gives 0 and the whole text.
void SplitPair(const std::string& text, int& own, int& opp);

// Where the games of a finals heat file land: for each game the first even
// row holding its starting team and the first odd row holding its opponent
// (-1 when not found).
struct FinalsRows {
    int starter = -1;
    int opponent = -1;
};
FinalsRows FindFinalsRows(const plat::ReportList& list, int starter, int opponent);

// Adds the game of `heat` (1 or 2) to a finals-pair row: result text, points,
// and difference and quotient over this game and the pair's other game when
// that one's result stands (game 1 keyed again after game 2 counts both).
void ApplyFinalGame(plat::ReportList& list, int row, int heat, int own, int opp, const FinalsColumns& columns,
                    const Points& points);

} // namespace standings
