/*
 * Shows the schedule choice as a dialog and hands each user action to the inherited
 * CBesSpielplanLogic. The constructor builds the widgets without texts; InitDialog, run by
 * DoModal, fills in the texts and shows the current state. A click on a radio button changes the
 * logic first and then calls UpdateData, which rewrites the list, the radio buttons and the state
 * of OK from m_entries, m_selected, m_kind and OkEnabled. OK passes the list's current index to
 * the logic once more before it closes the dialog.
 */
#include "entry/besspielplan.h"

#include "controls/controlid.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

CBesSpielplan::CBesSpielplan(CGleitorViewData& view, QWidget* parent)
    : QDialog(parent)
    , CBesSpielplanLogic(view)
{
    SetOwner(this);
    BuildControls();
}

CBesSpielplan::~CBesSpielplan() = default;

void CBesSpielplan::BuildControls()
{
    auto* column = new QVBoxLayout(this);
    const int radioIds[] = {1316, 1317, 1318};
    for (size_t k = 0; k < 3; ++k) {
        m_radio[k] = new QRadioButton(this);
        SetDlgCtrlID(m_radio[k], radioIds[k]);
        column->addWidget(m_radio[k]);
        // The loop index doubles as the Kind value, here and in KindButton, so the radio buttons
        // must stand in the order of the enum. The lambda copies it, as k is gone when a click
        // arrives.
        const Kind kind = static_cast<Kind>(k);
        connect(m_radio[k], &QRadioButton::clicked, this, [this, kind] {
            OnChooseKind(kind);
            UpdateData();
        });
    }
    column->addSpacing(6);
    m_comboModus = new QComboBox(this);
    SetDlgCtrlID(m_comboModus, 1054);
    m_comboModus->setMinimumContentsLength(48);
    m_comboModus->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    column->addWidget(m_comboModus);
    connect(m_comboModus, &QComboBox::activated, this, [this](int index) { OnSelectEntry(index); });

    column->addSpacing(10);
    auto* buttons = new QHBoxLayout;
    m_btnOK = new QPushButton(this);
    SetDlgCtrlID(m_btnOK, 1);
    m_btnCancel = new QPushButton(this);
    SetDlgCtrlID(m_btnCancel, 2);
    m_btnOK->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);
    column->addLayout(buttons);

    connect(m_btnOK, &QPushButton::clicked, this, [this] {
        // The entry the list shows, however it was chosen.
        OnSelectEntry(m_comboModus->currentIndex());
        OnButtonOk();
        accept();
    });
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CBesSpielplan::InitDialog()
{
    OnInitDialog();
    const Texts& texts = GetTexts();
    setWindowTitle(plat::toQString(texts.caption));
    for (size_t k = 0; k < 3; ++k)
        m_radio[k]->setText(plat::toQString(texts.kinds[k]));
    m_btnOK->setText(plat::toQString(texts.ok));
    m_btnCancel->setText(plat::toQString(texts.cancel));
    UpdateData();
    adjustSize();
}

int CBesSpielplan::DoModal()
{
    InitDialog();
    return exec() == QDialog::Accepted ? plat::IDOK : plat::IDCANCEL;
}

void CBesSpielplan::UpdateData()
{
    const QSignalBlocker blocker(m_comboModus);
    m_comboModus->clear();
    for (const std::string& entry : m_entries)
        m_comboModus->addItem(plat::toQString(entry));
    m_comboModus->setCurrentIndex(m_selected);
    // One kind at a time; none checked until the user chooses.
    for (size_t k = 0; k < 3; ++k) {
        // Qt ignores unchecking the checked button of an auto-exclusive group, so the exclusivity
        // is lifted for the change. With m_kind at 1 only the middle button ends checked.
        m_radio[k]->setAutoExclusive(false);
        m_radio[k]->setChecked(static_cast<int>(k) == m_kind);
        m_radio[k]->setAutoExclusive(true);
    }
    m_btnOK->setEnabled(OkEnabled());
}
