/*
 * Lays out a print window with two check boxes, one of them hidden, and lets printing start only
 * after the visible one is clicked. CreateAndInit builds the controls, fills in the texts of the
 * current language and shows the window with both buttons disabled. A click then runs
 * OnCheckOneList, which enables them and records the choice in m_state.
 */
#include "entry/teilnehmerlistedlg.h"

#include "controls/controlid.h"
#include "controls/slotdialog.h"
#include "core/inifile.h"
#include "core/language.h"
#include "event/viewdata.h"
#include "platform/text.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kSection = "Drucken_Mannschaft_Bahnkarten";

} // namespace

CTeilnehmerlisteDlg::CTeilnehmerlisteDlg(CGleitorViewData& view, Handlers handlers, QWidget* parent)
    : CPrintSlotDialog(view, &CGleitorViewData::m_pParticipantListDlg, std::move(handlers), parent)
{
}

void CTeilnehmerlisteDlg::BuildControls()
{
    auto* outer = new QVBoxLayout(this);
    m_listGroup = withId(new QGroupBox(this), 1107);
    auto* groupLayout = new QVBoxLayout(m_listGroup);
    m_oneListCheck = withId(new QCheckBox(m_listGroup), 1108);
    m_twoListsCheck = withId(new QCheckBox(m_listGroup), 1109);
    m_twoListsCheck->hide();
    groupLayout->addWidget(m_oneListCheck);
    auto* groupRow = new QHBoxLayout;
    groupRow->addStretch(1);
    groupRow->addWidget(m_listGroup);
    groupRow->addStretch(1);
    outer->addLayout(groupRow);
    connect(m_oneListCheck, &QCheckBox::clicked, this, [this] { OnCheckOneList(); });

    AddButtonRow(outer, 1066);
}

bool CTeilnehmerlisteDlg::OneListPerPage() const
{
    return m_oneListCheck && m_oneListCheck->isChecked();
}

bool CTeilnehmerlisteDlg::CreateAndInit()
{
    // The group box also marks that the controls exist, so another call renews the texts without
    // laying out a second set.
    if (!m_listGroup)
        BuildControls();
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, m_view.m_languageName);
    auto text = [&texts](const char* key) { return plat::toQString(texts.GetValue(kSection, key, "")); };
    m_listGroup->setTitle(text(m_state.m_bSchedule ? "DlgText_Spielplan_" : "DlgText_Teilnehmerliste"));
    m_oneListCheck->setText(text("1_Liste"));
    m_twoListsCheck->setText(text("2_Listen"));
    SetButtonTexts(texts);
    m_printButton->setEnabled(false);
    m_previewButton->setEnabled(false);
    show();
    return true;
}

void CTeilnehmerlisteDlg::OnCheckOneList()
{
    m_printButton->setEnabled(true);
    m_previewButton->setEnabled(true);
    // Qt has toggled the box before clicked arrives, so a second click would clear it. setChecked
    // puts the mark back and emits no clicked, so the handler does not call itself.
    m_oneListCheck->setChecked(true);
    m_twoListsCheck->setChecked(false);
    m_state.m_chk1ListPerPage = true;
}
