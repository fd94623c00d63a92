#pragma once
// A page and a sheet class that nothing builds: the "Tabelle" page, which
// only announces that it is still to come, and the settings sheet as a class
// of its own (the settings command uses CMyPropertySheet itself).

#include "controls/propertysheet.h"

class CPropPageTable : public CPropertyPage {
    Q_OBJECT
public:
    CPropPageTable();
    ~CPropPageTable() override;

    // Any command of the page's controls marks the page changed.
    void OnCommand();
};

class CPropSheetEinst : public CMyPropertySheet {
    Q_OBJECT
public:
    CPropSheetEinst(const std::string& caption, QWidget* parent = nullptr, int selectPage = 0);
    ~CPropSheetEinst() override;
};
