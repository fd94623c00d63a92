#pragma once
// What the standings printouts share beyond the page frame of the view:
// which list rows a page shows, the rank marks of the target lists and the
// lines under their tables.

#include <string>
#include <string_view>

class CGleitorViewData;
class CPrintLayout;
struct PrintTableLayout;

namespace standingsprint {

// Texts go on the paper without the white box behind them, so that lines
// set close together, and the descenders of a row over the players below it,
// do not cover each other.
void DrawTextsTransparent(CPrintLayout& page);

// The rows page `page` (from 1) of a list of `rows` rows shows, `perPage`
// to a page: from row `first` (from 0), `count` of them. Every page has its
// own rows, however long the list; a page past the end has none.
struct PageRows {
    int first = 0;
    int count = 0;
};
PageRows RowsOfPage(int rows, int perPage, int page);

// The promotion and relegation marks put before the ranks of a target list,
// row by row in list order: a range's first place moves on with each of its
// places met in order, so that places one after another through the range
// are all marked.
class RankMarks {
public:
    explicit RankMarks(const CGleitorViewData& view);
    // The mark for the next row's rank text (it is printed before the rank):
    // the promotion or relegation mark, or the blanks that keep unmarked ranks
    // in line with marked ones.
    std::string Next(std::string_view rankText);

private:
    int m_promotionFrom;
    int m_promotionTo;
    int m_relegationFrom;
    int m_relegationTo;
    std::string m_promotionMark;
    std::string m_relegationMark;
};

// The head of the portrait target lists: the header picture, the top margin
// and a blank line, then club, kind, lanes, place and date centred in 16 pt
// and a 10-pt spacer line. Returns the row below it.
double PrintPortraitTargetHead(CGleitorViewData& view, CPrintLayout& page);

// Club, kind, lanes (when given), place and date, each centred in 16 pt one
// tenth of an inch below the line before; returns the row below them.
double PrintEventLines(const CGleitorViewData& view, CPrintLayout& page, double row);

// A ruled table in inches: 10-pt rows of one line with 2-unit rules, the
// outer border, row and column rules and one heading row without fill.
void SetUpRuledTable(PrintTableLayout& table, int columns, int rows, double top, double left, double right);

// Under a target list's table, whose bottom is `bottom`: the promotion and
// relegation notes, then the officials (one below the other with the time,
// or side by side). Returns the row below them.
double PrintTargetFooterLines(CGleitorViewData& view, CPrintLayout& page, double bottom);

} // namespace standingsprint
