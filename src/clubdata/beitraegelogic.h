#pragma once
// What the fee dialog does without its window: the grid of members and the
// years of the fee range, loaded from the fee file and the member list; the
// amount entered for the marked members; saving the grid; the change mark of
// the title; the column sort; the tooltip text.
//
// Years the fee file holds outside the range stay with their member's row,
// out of sight, and are written back with it.

#include "clubdata/clock.h"
#include "core/xmlplains.h"
#include "platform/reportlist.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CDatenManagerLogic;
namespace clubdata {
struct RowsToFill;
}
class XmlItem;
class QWidget;

class CMitgliedsBeitraegeLogic {
public:
    CMitgliedsBeitraegeLogic(CDatenManagerLogic& owner, clubdata::Clock clock = clubdata::SystemClock());
    ~CMitgliedsBeitraegeLogic();
    CMitgliedsBeitraegeLogic(const CMitgliedsBeitraegeLogic&) = delete;
    CMitgliedsBeitraegeLogic& operator=(const CMitgliedsBeitraegeLogic&) = delete;

    // Fills the boxes, builds the grid and loads it.
    void OnInitDialog();

    std::string PlainTitle() const;
    const std::string& WindowText() const { return m_windowText; }
    bool IsTitleMarked() const;

    // The boxes: their lists and the texts of their edit fields.
    std::vector<std::string> m_amountItems;
    std::vector<std::string> m_yearItems;
    std::string m_amountText;
    std::string m_yearText;

    void BuildGridColumns();
    void FillGridRows();
    // False when no path could be built. With a window, the grid shows its
    // names at once and the fees whose values are not known yet follow in
    // steps while the window waits; every command, and any input, fills
    // what is left first.
    bool LoadFees();
    // One step; false when nothing is left.
    bool StepGridFill();
    // The rest at once; false when nothing was left.
    bool FinishGridFill();
    // The amount of the amount box into the chosen year's cell of a row.
    void ApplyFee(int row);
    // Button "Übernehmen": every selected row, or the message that none is.
    void OnApply();
    // Writes the grid; false (after a message) when it could not, the mark
    // then stays.
    bool SaveFees();
    // The question before closing; false when the dialog must stay open
    // (the save it asked for failed).
    bool ConfirmSaveFees();
    void OnGridColumnClick(int column);
    // The row under the mouse, and the tooltip for it.
    void OnGridHotTrack(int row) { m_hotRow = row; }
    int HotRow() const { return m_hotRow; }
    std::string BuildTooltipHtml() const;
    // "Drucken" needs a row to print.
    bool IsPrintEnabled() const { return m_grid.GetItemCount() > 0; }

    plat::ReportList m_grid;
    // The captions the print setup chose for the fee list, in their order.
    std::vector<std::string> m_printColumns;
    // The window message boxes belong to (none in tests).
    QWidget* m_window = nullptr;

private:
    // The fees of a row of the file into its cells, and what the row keeps.
    void FillRowFees(int row, const XmlItem& task);
    void CancelGridFill();
    std::shared_ptr<clubdata::RowsToFill> m_gridFill;

    void SetWindowText(const std::string& text) { m_windowText = text; }
    int AppendRow(const std::string& nachname, const std::string& vorname, const std::string& gebDat);

    CDatenManagerLogic& m_owner;
    clubdata::Clock m_clock;
    std::vector<int> m_years;
    // The field names of those years in a fee record.
    std::vector<std::string> m_yearFields;
    std::string m_windowText;
    int m_hotRow = -1;
    // Per row (by its item data) the fees of years outside the range: field, value.
    std::map<std::intptr_t, std::vector<std::pair<std::string, std::string>>> m_otherYears;
    // Per row every field as the fee file holds it: a value written back
    // unchanged keeps its text.
    std::map<std::intptr_t, std::vector<xmlplains::StoredField>> m_storedFields;
    std::intptr_t m_nextRow = 1;
};
