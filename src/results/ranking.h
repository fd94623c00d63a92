#pragma once
// The single-column sorts that rankings chain (least significant key first,
// each sort stable), the sort mark, and the places in column 0; and the
// ranking of the event's list by its mode.

class CGleitorViewData;

namespace plat {
class ReportList;
}

namespace ranking {

// Removes the sort mark from every column.
void ClearSortMarks(plat::ReportList& list);
// The one sort mark, on `column`.
void ShowSortMark(plat::ReportList& list, int column);
// Orders all rows by the column read as a real number, larger first, and
// shows the sort mark on it.
void SortColumnDescending(plat::ReportList& list, int column);
// Orders all rows by the column read as an integer, smaller first, and
// removes every sort mark.
void SortColumnAscending(plat::ReportList& list, int column);
// Column 0 of every row gets its position, counted from 1.
void Renumber(plat::ReportList& list);
// Exchanges the texts of every column of two rows, and their item data; the
// selection stays where it was.
void ExchangeRows(plat::ReportList& list, int a, int b);

// The Sort command and the ranking after every change of the standings:
// orders the rows for the event mode and writes the places into column 0.
// In the finals modes it then saves the event. Finals pairs that change
// places are noted first (their heat files change with the rows): in the
// change of the command that runs on the event, else in one of their own.
void RankList(CGleitorViewData& view);
// Orders rows end - count .. end - 1 (one finals group) by Punkte, then
// Quotient, then Differenz, highest first.
void RankRowBlock(CGleitorViewData& view, int end, int count);
// Decides finals pair `pair` (from 1) tied on points from the ends of its
// game in the finals heat file of `heat`, round 1: 0 when the first row
// (the starting team) wins, 1 when the second does, -1 when the game is
// undecided or cannot be read.
int DecideFinalsPair(const CGleitorViewData& view, int pair, int heat);
// Puts the second row of each finals pair first when it ranks higher,
// exchanging the pair's sides in its finals heat files (of heat 1, and of
// heat 2 too with `games` 2) before the rows.
void RankFinalPairs(CGleitorViewData& view, int games);
enum class PairSwap {
    Swapped, // the sides of the pair's game changed places and the file was saved
    NoGame,  // no heat file, or no game of that pair in it: nothing to keep in step
    Failed,  // the game is there but could not be rewritten
};
PairSwap SwapPairInHeatFile(const CGleitorViewData& view, int pair, int heat);
// A left click on caption `column` of a list with rows. The mode flags and
// the column count tell the layout; captions never do, for they change
// with the language. Finals pairs are saved afterwards.
void RankOnCaptionClick(CGleitorViewData& view, int column);

} // namespace ranking
