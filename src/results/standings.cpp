/*
 * Turns game results into the points, lost points, stock points, difference and quotient of a
 * ranking list. GameRule gathers what team statuses, given-back games and deleted sides mean for a
 * game; addCounted asks it about each game and passes the sides that count to ApplyResult, which
 * updates the rows. RebuildTeams resets rows, adds the heats and then deducts penalties, in that
 * order, while AddGames adds to what the rows already hold. AddDifference shifts totals by the gap
 * between two other lists. Finals tables have their own columns and use FindFinalsRows and
 * ApplyFinalGame. Totals live only as cell text, so updates parse, compute and write back.
 */
#include "results/standings.h"

#include "core/inifile.h"
#include "core/language.h"
#include "event/columnsorter.h"
#include "event/startnumber.h"
#include "event/viewdata.h"
#include "platform/numbertext.h"
#include "platform/reportlist.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace standings {

namespace {

std::string number(int value)
{
    return std::to_string(value);
}

// Three decimals when one to three characters stand before the point.
std::string keepThreeDecimals(std::string text)
{
    const auto point = text.find('.');
    // Keeps the point and three digits after it: in "12.345678" the point is at 2, so the length
    // becomes 6 and "12.345" remains. The text must have at least three decimals, or resize would
    // pad it with null characters; sixDecimals provides them.
    if (point != std::string::npos && point >= 1 && point <= 3)
        text.resize(point + 4);
    return text;
}

std::string sixDecimals(double x)
{
    return plat::formatFixed(x, 6);
}

std::string pairText(int a, int b)
{
    return number(a) + " : " + number(b);
}

} // namespace

// Reads back what pairText writes: "17 : 9" gives 17 and 9. The halves go to ReadCellInteger with
// the blanks beside the colon. Text without a colon counts wholly for the opponent, so "12" gives
// 0 and 12.
void SplitPair(const std::string& text, int& own, int& opp)
{
    const auto colon = text.find(':');
    if (colon == std::string::npos) {
        own = 0;
        opp = ReadCellInteger(text);
    } else {
        own = ReadCellInteger(std::string_view(text).substr(0, colon));
        opp = ReadCellInteger(std::string_view(text).substr(colon + 1));
    }
}

// Looks at the score alone; statuses such as absent play no part here, unlike in ResultOf.
int OutcomePoints(int own, int opp, const Points& points)
{
    return own > opp ? points.win : (own < opp ? points.loss : points.draw);
}

long double RoundQuotient(double x, int digits)
{
    long double p = 1;
    for (int i = 0; i < digits; ++i)
        p *= 10;
    const long double v = x;
    // Adds half a step away from zero but does not drop the digits behind it; the cut in
    // FormatQuotient does that. With three digits, 1.2346 becomes 1.2351 and is then cut to 1.235.
    return v >= 0 ? (v * p + 0.5L) / p : (v * p - 0.5L) / p;
}

std::string FormatQuotient(double x)
{
    return keepThreeDecimals(sixDecimals(static_cast<double>(RoundQuotient(x, 3))));
}

// Cuts without rounding, so 1.2346 shows as 1.234 where FormatQuotient shows 1.235. Mixing the two
// styles in one list would give equal quotients different texts.
std::string FormatQuotientCut(double x)
{
    return keepThreeDecimals(sixDecimals(x));
}

double QuotientOf(double plus, double minus)
{
    // Avoids a division by zero: 0 : 0 gives 0, and any other score against 0 gives the fixed
    // value 100.
    if (minus == 0)
        return plus == 0 ? 0.0 : 100.0;
    return plus / minus;
}

Points PointsOf(const CGleitorViewData& view)
{
    return Points{view.m_pointsWin, view.m_pointsDraw, view.m_pointsLoss};
}

Status StatusTexts::StatusOf(std::string_view cell) const
{
    // Has to come first, because an empty cell would otherwise match a status text that is itself
    // empty.
    if (cell.empty())
        return Status::None;
    auto among = [cell](const std::string& d, const std::string& a, const std::string& e) {
        return cell == d ? Status::Disqualified : cell == a ? Status::Absent : cell == e ? Status::Excused : Status::None;
    };
    // The chosen language goes before the others, so a word that means different things in two
    // languages is read as the chosen one means it.
    if (const Status chosen = among(disqualified, absent, excused); chosen != Status::None)
        return chosen;
    for (const auto& [d, a, e] : everyLanguage)
        if (const Status other = among(d, a, e); other != Status::None)
            return other;
    return Status::None;
}

bool StatusTexts::IsAny(std::string_view cell) const
{
    return StatusOf(cell) != Status::None;
}

bool StatusTexts::IsAbsent(std::string_view cell) const
{
    return StatusOf(cell) == Status::Absent;
}

// Absent is not among these: games of an absent team still go through ResultOf and can be won or
// lost.
bool StatusTexts::LeavesGameOut(std::string_view cell) const
{
    const Status status = StatusOf(cell);
    return status == Status::Disqualified || status == Status::Excused;
}

namespace {

// The order disqualified, absent, excused is relied on wherever the array is unpacked, here in
// ReadStatusTexts and in StatusOf.
std::array<std::string, 3> statusTextsOf(const CIniTextFile& language)
{
    return {language.GetValue("KONTEXT", "Disqualifizieren", ""), language.GetValue("KONTEXT", "Nicht_Angetreten", ""),
            language.GetValue("KONTEXT", "Entschuldigt", "")};
}

} // namespace

StatusTexts ReadStatusTexts(const CIniTextFile& language)
{
    auto [disqualified, absent, excused] = statusTextsOf(language);
    StatusTexts texts{std::move(disqualified), std::move(absent), std::move(excused)};
    // The other languages are kept too, so a status written into a list under another language is
    // still recognised. A language file that does not load is skipped.
    for (const std::string& name : lang::listLanguages(true)) {
        CIniTextFile other(4);
        if (lang::loadLanguageFile(other, name))
            texts.everyLanguage.push_back(statusTextsOf(other));
    }
    return texts;
}

StatusTexts LoadStatusTexts(const std::string& languageName)
{
    CIniTextFile language(4);
    lang::loadLanguageFile(language, languageName);
    return ReadStatusTexts(language);
}

// Disqualified and excused become the same flag; from here on the rules cannot tell them apart.
// With no status both flags stay false.
Standing Standing::Of(Status status)
{
    return Standing{status == Status::Disqualified || status == Status::Excused, status == Status::Absent};
}

// Judges the game from the side of `self`; the other side needs its own call with the arguments
// swapped. The order of the tests matters: a side that leaves the game out overrides the score,
// and the score overrides absence. Absence decides only a tie: at 0 : 0 an absent team gets
// AbsentDraw and its present opponent Won. If both are absent, both get AbsentDraw.
Result ResultOf(int own, int opp, const Standing& self, const Standing& other)
{
    if (self.leavesGameOut || other.leavesGameOut)
        return Result::LeftOut;
    if (own > opp)
        return Result::Won;
    if (own < opp)
        return Result::Lost;
    if (self.absent)
        return Result::AbsentDraw;
    return other.absent ? Result::Won : Result::Drawn;
}

// Books one game on one row. With `sign` 1 it is added, with -1 the same values take it off again,
// provided that score, result and points are those it was added with and no sum was held at the
// int limit.
void ApplyResult(plat::ReportList& list, int row, int own, int opp, Result result, int sign, const Points& points,
                 QuotientStyle style)
{
    int won = 0, lost = 0;
    switch (result) {
    case Result::Won:
        won = points.win;
        lost = points.loss;
        break;
    case Result::Lost:
        won = points.loss;
        // Lost points mirror the opponent's gain: with 2 for a win and 0 for a loss, the loser
        // gets 0 points and 2 lost points.
        lost = points.win;
        break;
    case Result::Drawn:
        won = points.draw;
        lost = points.draw;
        break;
    case Result::LeftOut:
    case Result::AbsentDraw:
        // Nothing is written at all, so the score does not enter the stock points either.
        return;
    }

    // Sums in a wider type, held within an int: files may hold any number.
    auto add = [](int a, long long b) { return SaturateInt(a + b); };
    list.SetItemText(row, kColPoints,
                     number(add(ReadCellInteger(list.GetItemText(row, kColPoints)), static_cast<long long>(sign) * won)));
    list.SetItemText(row, kColLostPoints, number(add(ReadCellInteger(list.GetItemText(row, kColLostPoints)),
                                                     static_cast<long long>(sign) * lost)));

    int plus = 0, minus = 0;
    // The stock points are the source for the two columns after them: difference and quotient are
    // worked out from the new pair, not adjusted. From 20 : 10, a game of 7 : 9 gives 27 : 19,
    // difference 8 and quotient 1.421.
    SplitPair(list.GetItemText(row, kColStockPoints), plus, minus);
    plus = add(plus, static_cast<long long>(sign) * own);
    minus = add(minus, static_cast<long long>(sign) * opp);
    list.SetItemText(row, kColStockPoints, pairText(plus, minus));
    list.SetItemText(row, kColDifference, number(add(plus, -static_cast<long long>(minus))));
    const double quotient = QuotientOf(plus, minus);
    list.SetItemText(row, kColQuotient,
                     style == QuotientStyle::Cut ? FormatQuotientCut(quotient) : FormatQuotient(quotient));
}

// Knows only absence. Both sides are taken as not leaving the game out, so a caller has to sort
// out disqualified and excused teams beforehand.
void ApplyGame(plat::ReportList& list, int row, int own, int opp, bool selfAbsent, bool otherAbsent, int sign,
               const Points& points, QuotientStyle style)
{
    ApplyResult(list, row, own, opp, ResultOf(own, opp, Standing{false, selfAbsent}, Standing{false, otherAbsent}),
                sign, points, style);
}

GameRule::GameRule(const plat::ReportList& list, const StatusTexts& status, const std::vector<KeptOut>& keptOut,
                     const std::vector<DeletedSide>& deleted)
{
    // A team's status counts from any of its rows.
    for (int r = 0; r < list.GetItemCount(); ++r) {
        const int team = startnumber::TeamOf(list.GetItemText(r, kColStartNumber));
        // Team 0 stands for a row without a usable number; storing it would give all such rows one
        // common status.
        if (team == 0)
            continue;
        const Standing row = Standing::Of(status.StatusOf(list.GetItemText(r, kColStatus)));
        Standing& standing = m_standing[team];
        // Flags are only ever switched on, so a later row of the team without a status cannot
        // clear them.
        standing.leavesGameOut = standing.leavesGameOut || row.leavesGameOut;
        standing.absent = standing.absent || row.absent;
    }
    for (const KeptOut& k : keptOut)
        m_gaveBack[{k.heat, k.position}].push_back(k.team);
    // If a side is listed twice, the last entry decides.
    for (const DeletedSide& d : deleted)
        m_deleted[{d.heat, d.position, d.starter}] = d.status;
}

void GameRule::LeaveGamesOut(std::string_view number)
{
    // Adds to the status read from the list and lasts as long as this GameRule; the list itself is
    // not changed.
    if (const int team = startnumber::TeamOf(number))
        m_standing[team].leavesGameOut = true;
}

Standing GameRule::StandingOf(std::string_view number) const
{
    const auto it = m_standing.find(startnumber::TeamOf(number));
    // A team without an entry plays under the normal rules. That includes number 0, which is never
    // stored.
    return it == m_standing.end() ? Standing{} : it->second;
}

// Judges both sides of a game. The result points into `game` for the start numbers, so it must not
// outlive it.
GameRule::Game GameRule::Of(size_t heat, const heatfile::GameValues& game) const
{
    Game counted;
    const auto gaveBack = m_gaveBack.find({heat, game.position});
    for (const int s : {0, 1}) {
        Side& side = counted.sides[static_cast<size_t>(s)];
        side.number = s == 0 ? &game.starterNumber : &game.opponentNumber;
        side.team = startnumber::TeamOf(*side.number);
        side.net = ReadCellInteger(s == 0 ? game.starterNet : game.opponentNet);
        // A deleted side takes its status from the deletion entry, not from the list, where its
        // row may be gone or changed.
        if (const auto deleted = m_deleted.find({heat, game.position, s == 0}); deleted != m_deleted.end()) {
            side.deleted = true;
            side.standing = Standing::Of(deleted->second);
        } else {
            side.standing = StandingOf(*side.number);
        }
        // Holds for this team at this heat and position only. Team 0 is kept out, so an empty side
        // cannot match an entry without a number.
        side.gaveBack = gaveBack != m_gaveBack.end() && side.team != 0
                        && std::find(gaveBack->second.begin(), gaveBack->second.end(), side.team)
                               != gaveBack->second.end();
    }
    return counted;
}

// The rules are uneven on purpose of scope: a side that leaves the game out removes it for both,
// while a deleted or given-back side loses it alone and its opponent still counts.
bool GameRule::Game::CountsFor(int s) const
{
    const Side& side = sides[static_cast<size_t>(s)];
    return !sides[0].standing.leavesGameOut && !sides[1].standing.leavesGameOut && !side.deleted && !side.gaveBack;
}

Result GameRule::Game::ResultFor(int s) const
{
    const Side& self = sides[static_cast<size_t>(s)];
    const Side& other = sides[static_cast<size_t>(1 - s)];
    return ResultOf(self.net, other.net, self.standing, other.standing);
}

// Judges the game as if the opponent had not turned up: a tie becomes a win for a present team,
// while a decided score stays as it is. The opponent's other flag is kept, so a left-out game
// remains left out.
Result GameRule::Game::ResultAgainstAbsent(int s) const
{
    const Side& self = sides[static_cast<size_t>(s)];
    const Side& other = sides[static_cast<size_t>(1 - s)];
    return ResultOf(self.net, other.net, self.standing, Standing{other.standing.leavesGameOut, true});
}

// A deleted side belongs to nobody, even if its number is still in the game.
bool GameRule::Game::IsTeams(int s, std::string_view number) const
{
    const Side& side = sides[static_cast<size_t>(s)];
    return !side.deleted && startnumber::Same(*side.number, number);
}

// Gives 0 for the starter, 1 for the opponent and -1 for neither; the starter wins if both carry
// the number.
int GameRule::Game::SideOf(std::string_view number) const
{
    return IsTeams(0, number) ? 0 : IsTeams(1, number) ? 1 : -1;
}

namespace {

// Adds the games of heat `heat` as `count` counts them: each side to the
// rows of its team (every one, or the first), the starting team's first
// where one row is both.
void addCounted(plat::ReportList& list, const GameRule& count, size_t heat,
                const std::vector<heatfile::GameValues>& games, const Points& points, RowMatch match,
                QuotientStyle style, const std::function<bool(int row)>& include)
{
    // The rows by the team their start number names, found through an index
    // rather than by a walk down the list for every game, top to bottom.
    // They do not change while the games are added.
    std::unordered_map<int, std::vector<int>> rowsOf;
    const int rows = list.GetItemCount();
    for (int r = 0; r < rows; ++r)
        if (const int team = startnumber::TeamOf(list.GetItemText(r, kColStartNumber)))
            rowsOf[team].push_back(r);
    for (const heatfile::GameValues& values : games) {
        const GameRule::Game game = count.Of(heat, values);
        for (const int s : {0, 1}) {
            if (!game.CountsFor(s))
                continue;
            const GameRule::Side& side = game.sides[static_cast<size_t>(s)];
            const auto found = rowsOf.find(side.team);
            // Also catches team 0, which never enters the index, and teams that are no longer
            // listed.
            if (found == rowsOf.end())
                continue;
            const Result result = game.ResultFor(s);
            for (const int r : found->second) {
                // A row that is passed over does not use up FirstOnly: the game goes to the first
                // row that `include` accepts.
                if (include && !include(r))
                    continue;
                ApplyResult(list, r, side.net, game.sides[static_cast<size_t>(1 - s)].net, result, 1, points, style);
                if (match == RowMatch::FirstOnly)
                    break;
            }
        }
    }
}

} // namespace

void AddGames(plat::ReportList& list, const std::vector<heatfile::GameValues>& games, const StatusTexts& status,
              const Points& points, RowMatch match, QuotientStyle style, const std::function<bool(int row)>& include)
{
    // No given-back or deleted sides are handed over, so the heat number 0 selects nothing.
    // Calling this twice with the same games counts them twice.
    addCounted(list, GameRule(list, status), 0, games, points, match, style, include);
}

namespace {

void resetRow(plat::ReportList& list, int r, const StatusTexts& status, const std::string& quotient)
{
    // The status cell itself is left alone. A row with a status starts at -10000, which lasts only
    // until a game is applied, as ApplyResult works out the difference afresh.
    const bool none = !status.IsAny(list.GetItemText(r, kColStatus));
    list.SetItemText(r, kColPoints, "0");
    list.SetItemText(r, kColLostPoints, "0");
    list.SetItemText(r, kColStockPoints, "0 : 0");
    list.SetItemText(r, kColQuotient, quotient);
    list.SetItemText(r, kColDifference, none ? "0" : "-10000");
}

} // namespace

// The set may contain 0 from a side without a number; RebuildTeams tests for that separately.
std::set<int> TeamsOf(const std::vector<heatfile::GameValues>& games)
{
    std::set<int> teams;
    for (const heatfile::GameValues& game : games) {
        teams.insert(startnumber::TeamOf(game.starterNumber));
        teams.insert(startnumber::TeamOf(game.opponentNumber));
    }
    return teams;
}

// Builds the chosen rows from nothing and returns one flag per row telling which were rebuilt. The
// index of a heat in `heats` is also the heat number looked up in the given-back and deleted
// entries, so heats must not be left out or reordered.
std::vector<bool> RebuildTeams(plat::ReportList& list, const std::vector<std::vector<heatfile::GameValues>>& heats,
                               const std::set<int>& teams, const Rebuild& rule,
                               const std::function<void(plat::ReportList&, int row)>& takeOffAgain)
{
    // The statuses as they stand before any row is reset.
    GameRule count(list, rule.status, rule.keptOut, rule.deleted);
    if (!rule.gamesLeftOut.empty())
        count.LeaveGamesOut(rule.gamesLeftOut);
    std::vector<bool> rebuilt(static_cast<size_t>(list.GetItemCount()), false);
    for (int r = 0; r < list.GetItemCount(); ++r) {
        const std::string& state = list.GetItemText(r, kColStatus);
        // Disqualified and excused rows keep the totals they have.
        if (rule.status.LeavesGameOut(state))
            continue;
        // A row without a number is built like any other where every row
        // without a status is: it gets no games.
        const bool anyRow = rule.rowsWithoutStatus && !rule.status.IsAny(state);
        const int team = startnumber::TeamOf(list.GetItemText(r, kColStartNumber));
        if (!anyRow && (team == 0 || !teams.count(team)))
            continue;
        rebuilt[static_cast<size_t>(r)] = true;
        resetRow(list, r, rule.status, rule.zeroQuotient);
    }
    // Keeps games away from rows that were not reset; there they would be added on top of totals
    // that already contain them.
    const auto include = [&rebuilt](int row) { return rebuilt[static_cast<size_t>(row)]; };
    for (size_t h = 0; h < heats.size(); ++h)
        addCounted(list, count, h, heats[h], rule.points, rule.match, rule.style, include);
    for (int r = 0; r < list.GetItemCount(); ++r) {
        if (!rebuilt[static_cast<size_t>(r)])
            continue;
        // Comes after the games because the reset wiped the points and with them any earlier
        // deduction. Each rebuilt row is deducted once, then the caller's own correction follows.
        DeductPenalty(list, r);
        if (takeOffAgain)
            takeOffAgain(list, r);
    }
    return rebuilt;
}

// Carries over cell texts; the new columns get empty headings. Indexes agree with `from` only if
// `to` starts out empty, as rows and columns are inserted, not replaced.
void CopyCells(const plat::ReportList& from, plat::ReportList& to)
{
    for (int c = 0; c < from.GetColumnCount(); ++c)
        to.InsertColumn(c, "");
    for (int r = 0; r < from.GetItemCount(); ++r) {
        to.InsertItem(r, "");
        const std::vector<std::string>& cells = from.GetRow(r).cells;
        for (int c = 0; c < static_cast<int>(cells.size()); ++c)
            to.SetItemText(r, c, cells[static_cast<size_t>(c)]);
    }
}

// Moves each flagged row by `more` minus `less`: 10 points with 6 in `more` and 4 in `less` become
// 12. Rows are matched by index, so all lists and the flags need the same row order. A null `more`
// reads as empty cells.
void AddDifference(plat::ReportList& list, const std::vector<bool>& rows, const plat::ReportList* more,
                   const plat::ReportList& less)
{
    auto cell = [](const plat::ReportList* l, int r, int c) { return l ? l->GetItemText(r, c) : std::string(); };
    auto add = [](const std::string& now, const std::string& plus, const std::string& minus) {
        return SaturateInt(static_cast<long long>(ReadCellInteger(now)) + ReadCellInteger(plus)
                           - ReadCellInteger(minus));
    };
    for (int r = 0; r < list.GetItemCount(); ++r) {
        if (!rows[static_cast<size_t>(r)])
            continue;
        for (int c : {kColPoints, kColLostPoints, kColDifference})
            list.SetItemText(r, c, number(add(list.GetItemText(r, c), cell(more, r, c), less.GetItemText(r, c))));
        int plus = 0, minus = 0, morePlus = 0, moreMinus = 0, lessPlus = 0, lessMinus = 0;
        SplitPair(list.GetItemText(r, kColStockPoints), plus, minus);
        SplitPair(cell(more, r, kColStockPoints), morePlus, moreMinus);
        SplitPair(less.GetItemText(r, kColStockPoints), lessPlus, lessMinus);
        // An unchanged pair keeps its stock points and quotient text exactly as they stand,
        // including how the quotient was rounded.
        if (morePlus == lessPlus && moreMinus == lessMinus)
            continue;
        plus = SaturateInt(static_cast<long long>(plus) + morePlus - lessPlus);
        minus = SaturateInt(static_cast<long long>(minus) + moreMinus - lessMinus);
        list.SetItemText(r, kColStockPoints, pairText(plus, minus));
        list.SetItemText(r, kColQuotient, FormatQuotientCut(QuotientOf(plus, minus)));
    }
}

// Each call deducts again, so it belongs once after the points are rebuilt. The result tells
// whether the penalty cell held anything; points may drop below zero.
bool DeductPenalty(plat::ReportList& list, int row, int pointsColumn, int penaltyColumn)
{
    const std::string penalty = list.GetItemText(row, penaltyColumn);
    if (penalty.empty())
        return false;
    list.SetItemText(row, pointsColumn,
                     number(SaturateInt(static_cast<long long>(ReadCellInteger(list.GetItemText(row, pointsColumn)))
                                        - ReadCellInteger(penalty))));
    return true;
}

FinalsColumns FinalsLayout(int columnCount)
{
    if (columnCount == 11)
        return FinalsColumns{4, 5, 6, 7, 8, 2};
    // The -1 says that there is no second result column, and the columns after it move up by one.
    return FinalsColumns{4, -1, 5, 6, 7, 1};
}

// Rows come in pairs, the starter on the even row and the opponent on the odd row below. The two
// are searched independently and the first match stays; a side not found remains negative.
FinalsRows FindFinalsRows(const plat::ReportList& list, int starter, int opponent)
{
    FinalsRows found;
    const int rows = list.GetItemCount();
    for (int j = 0; j < rows; j += 2) {
        if (found.starter < 0 && startnumber::Names(list.GetItemText(j, kColStartNumber), starter))
            found.starter = j;
        // With an odd number of rows the last one has no partner to read.
        if (found.opponent < 0 && j + 1 < rows
            && startnumber::Names(list.GetItemText(j + 1, kColStartNumber), opponent))
            found.opponent = j + 1;
    }
    return found;
}

void ApplyFinalGame(plat::ReportList& list, int row, int heat, int own, int opp, const FinalsColumns& columns,
                    const Points& points)
{
    // A second game has no place in the one-game layout.
    if (heat == 2 && columns.result2 < 0)
        return;
    // Points are added to what stands there, while the result cell below is replaced.
    list.SetItemText(row, columns.points,
                     number(SaturateInt(static_cast<long long>(ReadCellInteger(list.GetItemText(row, columns.points)))
                                        + OutcomePoints(own, opp, points))));
    // Difference and quotient cover every game of the pair that is stored:
    // game 1 keyed again after game 2 leaves the totals of both.
    const int otherColumn = heat == 2 ? columns.result1 : columns.result2;
    // With 17 : 9 in game 1 and 10 : 12 in game 2, the totals are 27 : 21, the difference 6 and
    // the quotient 1.286.
    int ownTotal = own, oppTotal = opp;
    if (otherColumn >= 0) {
        int ownOther = 0, oppOther = 0;
        SplitPair(list.GetItemText(row, otherColumn), ownOther, oppOther);
        ownTotal = SaturateInt(static_cast<long long>(ownTotal) + ownOther);
        oppTotal = SaturateInt(static_cast<long long>(oppTotal) + oppOther);
    }
    list.SetItemText(row, heat == 2 ? columns.result2 : columns.result1, pairText(own, opp));
    list.SetItemText(row, columns.difference, number(SaturateInt(static_cast<long long>(ownTotal) - oppTotal)));
    list.SetItemText(row, columns.quotient, FormatQuotient(QuotientOf(ownTotal, oppTotal)));
}

} // namespace standings
