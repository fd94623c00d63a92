#pragma once
// The list-view base of the main view: a report list over the event's cells
// with a sort header, two stable single-column sorts that rankings chain, and
// the ranking that a left click on a column caption starts.

#include "controls/sortarrowheader.h"
#include "core/inifile.h"

#include <QWidget>

class CGleitorViewData;

namespace plat {
class ReportListView;
}

class CMultiColumnSortListView : public QWidget {
    Q_OBJECT
public:
    // Extended list styles, as the layouts set them.
    enum ExtendedStyle : unsigned {
        LVS_EX_GRIDLINES = 0x1,
        LVS_EX_FULLROWSELECT = 0x20,
        LVS_EX_TWOCLICKACTIVATE = 0x80,
        LVS_EX_REGIONAL = 0x200,
    };

    explicit CMultiColumnSortListView(QWidget* parent = nullptr);
    ~CMultiColumnSortListView() override;

    // Creates the report list over the event's list and attaches the sort
    // header to it. The event's data must be fully constructed.
    bool OnCreate(CGleitorViewData& data);

    int GetColumnCount() const;

    // Removes every sort mark, orders the rows by the column read as a real
    // number, larger first, and marks the column.
    void SortColumnDescending(int column);
    // Removes every sort mark and orders the rows by the column read as an
    // integer, smaller first.
    void SortColumnAscending(int column);

    // Loads the active language file into m_listLanguageFile; false, after
    // the missing-file message, when it cannot be read.
    bool OpenLanguageFile();

    // A click on caption `column` with mouse button `button` (0 left, 1
    // right, 2 middle). Only a left click on a list with rows ranks.
    void OnHeaderItemClick(int column, int button);

    plat::ReportListView* GetListView() const { return m_listView; }
    CSortArrowHeader& GetSortHeader() { return m_sortHeader; }

    unsigned GetExtendedStyle() const { return m_extendedStyle; }
    void SetExtendedStyle(unsigned style);
    void AddExtendedStyle(unsigned style) { SetExtendedStyle(m_extendedStyle | style); }

protected:
    CIniTextFile m_listLanguageFile{4};
    CSortArrowHeader m_sortHeader;
    plat::ReportListView* m_listView = nullptr;

private:
    CGleitorViewData* m_data = nullptr;
    unsigned m_extendedStyle = 0;
};
