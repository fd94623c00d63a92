#pragma once
// What the standings printouts share beyond the page frame of the view:
// which list rows a page shows, the rank marks of the target lists, the
// lines under their tables and the ruled tables whose rows go on from page
// to page.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CGleitorViewData;
class CPageFlow;
class CPrintLayout;
class PrintContext;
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
double PrintPortraitTargetHead(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page);

// Club, kind, lanes (when given), place and date, each centred in 16 pt one
// tenth of an inch below the line before; returns the row below them.
double PrintEventLines(const CGleitorViewData& view, CPrintLayout& page, double row);

// A ruled table in inches: 10-pt rows of one line with 2-unit rules, the
// outer border, row and column rules and one heading row without fill.
void SetUpRuledTable(PrintTableLayout& table, int columns, int rows, double top, double left, double right);

// A ruled table whose rows go through a page flow: its heading band stands
// below the head of every page the rows reach, and each row is a table of
// its own, so that a page holds as many as fit.
struct FlowColumn {
    double width = 0.0;
    // None: the column keeps a new one's values (no width, no heading).
    std::optional<std::string> heading;
};
struct FlowTable {
    std::vector<FlowColumn> columns;
    int tableColumns = 0; // those after `columns` keep a new one's values
    double left = 0.0;
    double right = 0.0;
};
// The table from `top`: its heading band alone (`rows` 0), or `rows` body
// rows without it. The last column takes up what the others leave to the
// right edge before anything is drawn, so that rows drawn apart from the
// band keep its columns.
void SetUpFlowTable(PrintTableLayout& table, const FlowTable& spec, int rows, double top);
// Where a table drawn from `top` ends, in inches that the page turns back
// into the same device unit: rows one below the other lose nothing to the
// truncation of each.
double TableEnd(const CPrintLayout& page, const PrintTableLayout& table, double top);
// Fills row 0 of `table`, drawn on `page`, with the cells of row `row`.
using TableRowCells = std::function<void(CPrintLayout& page, PrintTableLayout& table, int row)>;
// Rows 0 to `rows` - 1 into `flow` below the table's heading band, at most
// `perPage` a page (0: as many as fit); the block ends with them.
void PlaceTableRows(CPageFlow& flow, const FlowTable& spec, int rows, int perPage, const TableRowCells& cells);

// Under a target list's table, whose bottom is `bottom`: the promotion and
// relegation notes, then the officials (one below the other with the time,
// or side by side). Returns the row below them.
double PrintTargetFooterLines(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page,
                              double bottom);

} // namespace standingsprint
