/*
 * Fills a placeholder page with two fixed texts that do not depend on the chosen language, and
 * offers a sheet class that passes its arguments straight on to its base.
 */
#include "settings/proppagetable.h"

#include <QLabel>
#include <QVBoxLayout>

CPropPageTable::CPropPageTable()
    : CPropertyPage("Tabelle")
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Folgt noch !!!"), this));
    layout->addWidget(new QLabel(QStringLiteral("Coming soon !!!"), this));
    layout->addStretch(1);
}

CPropPageTable::~CPropPageTable() = default;

void CPropPageTable::OnCommand()
{
    SetModified(true);
}

CPropSheetEinst::CPropSheetEinst(const std::string& caption, QWidget* parent, int selectPage)
    : CMyPropertySheet(caption, parent, selectPage)
{
}

CPropSheetEinst::~CPropSheetEinst() = default;
