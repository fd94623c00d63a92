/*
 * Shows the window for choosing one, two or three names a page on payment receipts, and keeps the
 * choice in the state that printing reads. CreateAndInit builds the controls on the first call,
 * loads the texts and enables the group that fits the event. A click then runs through OnCheck to
 * CPaymentBoxes::Click, which changes the state, and ShowBoxes copies the result back to the check
 * boxes and the two print buttons.
 */
#include "entry/zahlungsbestaetigung.h"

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
// The ids of the six boxes, target group first.
constexpr std::array<int, CPaymentBoxes::kBoxes> kBoxIds{1057, 1058, 1059, 1060, 1061, 1062};

} // namespace

// The box's old value is read before its group is cleared, so a second click leaves the group
// empty. With box 4 checked, a click on 5 clears 3 to 5 and then checks 5; boxes 0 to 2 stay
// untouched.
bool CPaymentBoxes::Click(int box)
{
    if (box < 0 || box >= kBoxes || !Enabled(box))
        return false;
    auto& checked = m_state.m_chkNamesPerPage;
    const int group = box < 3 ? 0 : 3;
    const bool now = !checked[static_cast<size_t>(box)];
    for (int i = group; i < group + 3; ++i)
        checked[static_cast<size_t>(i)] = false;
    checked[static_cast<size_t>(box)] = now;
    m_printEnabled = true;
    return true;
}

CZahlungsbestaetigung::CZahlungsbestaetigung(CGleitorViewData& view, Handlers handlers, QWidget* parent)
    : CPrintSlotDialog(view, &CGleitorViewData::m_pPaymentDlg, std::move(handlers), parent)
{
}

void CZahlungsbestaetigung::BuildControls()
{
    auto* outer = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    m_targetGroup = withId(new QGroupBox(this), 1064);
    m_teamGroup = withId(new QGroupBox(this), 1063);
    for (QGroupBox* group : {m_targetGroup, m_teamGroup}) {
        auto* layout = new QVBoxLayout(group);
        const int first = group == m_targetGroup ? 0 : 3;
        for (int i = first; i < first + 3; ++i) {
            auto* check = withId(new QCheckBox(group), kBoxIds[static_cast<size_t>(i)]);
            m_checks[static_cast<size_t>(i)] = check;
            layout->addWidget(check);
            // The rules decide the state; the box only shows it.
            connect(check, &QCheckBox::clicked, this, [this, i] { OnCheck(i); });
        }
        groups->addWidget(group);
    }
    outer->addLayout(groups);

    AddButtonRow(outer, 1056);
}

bool CZahlungsbestaetigung::CreateAndInit()
{
    // Later calls keep the controls, as building them again would connect new boxes beside the old
    // ones.
    if (!m_targetGroup)
        BuildControls();
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, m_view.m_languageName);
    auto text = [&texts](const char* key) { return plat::toQString(texts.GetValue(kSection, key, "")); };
    m_targetGroup->setTitle(text("DlgText_Zahlungsbestaetigung_Ziel"));
    m_teamGroup->setTitle(text("Art"));
    static constexpr std::array<const char*, 3> kBoxKeys{"1_Name", "2_Namen", "3_Namen"};
    // i % 3 gives both groups the same texts: boxes 1 and 4 take "2_Namen".
    for (int i = 0; i < CPaymentBoxes::kBoxes; ++i)
        m_checks[static_cast<size_t>(i)]->setText(text(kBoxKeys[static_cast<size_t>(i % 3)]));
    SetButtonTexts(texts);

    m_boxes.SetTargetEvent(m_view.m_modeTarget1 || m_view.m_modeTarget2);
    for (int i = 0; i < CPaymentBoxes::kBoxes; ++i)
        m_checks[static_cast<size_t>(i)]->setEnabled(m_boxes.Enabled(i));
    ShowBoxes();
    show();
    return true;
}

void CZahlungsbestaetigung::ShowBoxes()
{
    // setChecked does not emit clicked, so this refresh cannot lead back into OnCheck.
    for (int i = 0; i < CPaymentBoxes::kBoxes; ++i)
        m_checks[static_cast<size_t>(i)]->setChecked(m_boxes.Checked(i));
    m_printButton->setEnabled(m_boxes.PrintEnabled());
    m_previewButton->setEnabled(m_boxes.PrintEnabled());
}

void CZahlungsbestaetigung::OnCheck(int box)
{
    // Qt has already toggled the box by now; ShowBoxes overwrites that with the state kept by the
    // rules.
    m_boxes.Click(box);
    ShowBoxes();
}
