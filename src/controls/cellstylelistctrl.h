#pragma once
// A report list in which every cell can carry its own text colour,
// background colour and font style. The styles are kept beside the list's
// cells, one record per cell, keyed by the row's item data so that they
// follow their row when the rows are reordered; the caller's own item data
// is kept in the row's record.

#include "platform/reportlistmodel.h"

#include <QColor>
#include <QFont>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CCellStyleListCtrl : public plat::ReportListView, private plat::ReportListObserver {
    Q_OBJECT
public:
    // Column formats and extended styles, as the dialogs pass them.
    enum : int { LVCFMT_LEFT = 0, LVCFMT_RIGHT = 1, LVCFMT_CENTER = 2 };
    enum : unsigned { LVS_EX_GRIDLINES = 0x1, LVS_EX_FULLROWSELECT = 0x20 };

    // The style word of a cell.
    enum : unsigned {
        StyleBold = 0x1,
        StyleItalic = 0x2,
        StyleUnderline = 0x4,
        StyleStrikeOut = 0x8,
        StyleTextColor = 0x10, // the cell's own text colour applies
        StyleBkColor = 0x20,   // the cell's own background colour applies
    };

    struct CellStyle {
        std::intptr_t userData = 0; // the caller's item data (row records only)
        int hasUserData = 0;
        unsigned flags = 0;
        int fontFlag = 0; // any of the font bits is set
        QColor textColor = QColor(0, 0, 0);
        QColor bkColor = QColor(0, 0, 0);
    };

    // What one cell is painted with.
    struct CellLook {
        QColor text;
        QColor background;
        QFont font;
    };

    explicit CCellStyleListCtrl(QWidget* parent = nullptr);
    ~CCellStyleListCtrl() override;

    // Returns the new column's index, or -1. Every existing row gets an
    // empty record for the new column.
    int InsertColumn(int column, const std::string& heading, int format = LVCFMT_LEFT, int width = -1,
                     int subItem = -1);
    // Appends when `item` lies beyond the last row; -1 for a negative index.
    int InsertItem(int item, const std::string& text);
    int InsertItem(int item, const std::string& text, std::intptr_t data);
    bool DeleteItem(int item);
    bool DeleteAllItems();
    int GetItemCount() const;
    int GetColumnCount() const;
    bool SetItemText(int item, int subItem, const std::string& text);
    std::string GetItemText(int item, int subItem) const;
    std::intptr_t GetItemData(int item) const;
    bool SetItemData(int item, std::intptr_t data);

    // The colour shows only while the cell's style word holds StyleTextColor.
    void SetItemTextColor(int item, int subItem, const QColor& color, bool redraw = true);
    // Replaces the cell's style word.
    void SetItemFontStyle(int item, int subItem, unsigned style, bool redraw = true);
    const CellStyle* GetCellStyle(int item, int subItem) const;

    unsigned SetExtendedStyle(unsigned style); // returns the previous style
    unsigned GetExtendedStyle() const { return m_extendedStyle; }

    // Colours and font of a cell as it is painted; a selected row shows the
    // highlight colours in every cell, the cells' fonts kept.
    CellLook ResolveCell(int item, int subItem, bool selected, const QFont& listFont) const;

private:
    struct RowRecord {
        std::vector<CellStyle> cells; // column 0 first; cells[0] is the row record
    };

    RowRecord* record(int item);
    const RowRecord* record(int item) const;
    CellStyle* cell(int item, int subItem);
    void redrawRow(int item);

    void aboutToRemoveRows(int first, int count) override;

    std::unique_ptr<plat::ReportList> m_ownList;
    std::unordered_map<std::intptr_t, RowRecord> m_records;
    std::intptr_t m_nextKey = 1;
    unsigned m_extendedStyle = 0;
    QColor m_highlight;
    QColor m_highlightText;
};
