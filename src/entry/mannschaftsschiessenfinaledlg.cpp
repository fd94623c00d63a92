/*
 * Shows the finals set-up as a modal window and passes the user's actions to CFinalsSetupLogic, a
 * base class whose fields are read here directly. The constructor only builds the widgets;
 * InitDialog brings in texts and contents, so it has to run before the window is used. From then
 * on a widget signal calls a handler of the logic, which works on the shared fields, and
 * UpdateData copies those back into the widgets. OnOk first reads both boxes and then lets the
 * logic decide whether the window closes.
 */
#include "entry/mannschaftsschiessenfinaledlg.h"

#include "controls/controlid.h"
#include "controls/editfields.h"
#include "controls/hoverbutton.h"
#include "controls/numberfield.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

QComboBox* makeBox(QWidget* parent, int id)
{
    auto* box = editCombo(parent, id);
    box->setMinimumContentsLength(4);
    AcceptNumbers(box, NumberKind::Whole);
    return box;
}

} // namespace

CMannschaftsschiessenFinaleDlg::CMannschaftsschiessenFinaleDlg(CGleitorViewData& view, QWidget* parent)
    : QDialog(parent)
    , CFinalsSetupLogic(view)
{
    SetOwner(this);
    BuildControls();
}

CMannschaftsschiessenFinaleDlg::~CMannschaftsschiessenFinaleDlg() = default;

void CMannschaftsschiessenFinaleDlg::BuildControls()
{
    m_staticAnzahl = withId(new QLabel(this), 1145);
    m_comboAnzahl = makeBox(this, 1146);
    m_staticSpiele = withId(new QLabel(this), 1153);
    m_comboSpiele = makeBox(this, 1154);

    // The ids of one group do not run in step, hence one table per kind of control with the group
    // as index: group 2 gets label 1157, field 1155 and picker 1156.
    const int labelIds[] = {1147, 1148, 1157, 1160};
    const int fieldIds[] = {1149, 1150, 1155, 1158};
    const int pickerIds[] = {1151, 1152, 1156, 1159};
    for (size_t g = 0; g < 4; ++g) {
        m_staticGruppe[g] = withId(new QLabel(this), labelIds[g]);
        m_editGruppe[g] = withId(new QLineEdit(this), fieldIds[g]);
        m_editGruppe[g]->setReadOnly(true);
        m_editGruppe[g]->setMinimumWidth(320);
        m_btnOpen[g] = withId(new CHoverButton(this), pickerIds[g]);
        m_btnOpen[g]->setFixedSize(30, 24);
        m_staticGruppe[g]->setBuddy(m_editGruppe[g]);
    }
    m_btnOK = withId(new QPushButton(this), 1);
    m_btnCancel = withId(new QPushButton(this), 2);
    m_btnOK->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(8);
    grid->setColumnStretch(1, 1);

    auto* boxes = new QHBoxLayout;
    boxes->addWidget(m_staticAnzahl);
    boxes->addWidget(m_comboAnzahl);
    boxes->addSpacing(24);
    boxes->addWidget(m_staticSpiele);
    boxes->addWidget(m_comboSpiele);
    boxes->addStretch(1);
    grid->addLayout(boxes, 0, 0, 1, 3);
    grid->setRowMinimumHeight(1, 6);
    // Rows 1 and 6 are only spacing, so group g sits in row 2 + g: groups 0 to 3 fill rows 2 to 5,
    // and the buttons follow in row 7.
    for (int g = 0; g < 4; ++g) {
        grid->addWidget(m_staticGruppe[g], 2 + g, 0);
        grid->addWidget(m_editGruppe[g], 2 + g, 1);
        grid->addWidget(m_btnOpen[g], 2 + g, 2);
    }
    grid->setRowMinimumHeight(6, 10);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnCancel);
    buttons->addStretch(1);
    buttons->addWidget(m_btnOK);
    grid->addLayout(buttons, 7, 0, 1, 3);

    for (int g = 0; g < 4; ++g)
        connect(m_btnOpen[g], &QPushButton::clicked, this, [this, g] {
            OnOpen(static_cast<Group>(g));
            UpdateData();
        });
    // textEdited and activated report the user's own input, not setEditText or setCurrentIndex, so
    // UpdateData can rewrite the boxes from these handlers without setting them off again.
    connect(m_comboAnzahl->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { OnCbnEditchangeAnzahl(plat::fromQString(text)); });
    connect(m_comboAnzahl, &QComboBox::activated, this, [this](int index) {
        OnCbnSelchangeAnzahl(index);
        UpdateData();
    });
    connect(m_comboSpiele->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        OnCbnEditchangeSpiele(plat::fromQString(text));
        UpdateData();
    });
    connect(m_comboSpiele, &QComboBox::activated, this, [this](int index) {
        OnCbnSelchangeSpiele(index);
        UpdateData();
    });
    connect(m_btnOK, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CMannschaftsschiessenFinaleDlg::ApplyTexts()
{
    const Texts& texts = GetTexts();
    setWindowTitle(plat::toQString(texts.caption));
    m_staticAnzahl->setText(plat::toQString(texts.count));
    m_staticSpiele->setText(plat::toQString(texts.games));
    for (size_t g = 0; g < 4; ++g) {
        m_staticGruppe[g]->setText(plat::toQString(texts.group[g]));
        if (!texts.pickerIcons)
            continue;
        m_btnOpen[g]->SetIcon(2149, 0);
        m_btnOpen[g]->SetFlat(true, true);
        m_btnOpen[g]->SetTooltipText(texts.pickerTooltip, true);
    }
    m_btnCancel->setText(plat::toQString(texts.cancel));
    m_btnOK->setText(plat::toQString(texts.ok));
}

// OnInitDialog has to come before the two calls that read the logic's texts and fields. adjustSize
// comes last because the texts decide how much room the window needs.
void CMannschaftsschiessenFinaleDlg::InitDialog()
{
    OnInitDialog();
    ApplyTexts();
    UpdateData();
    adjustSize();
}

int CMannschaftsschiessenFinaleDlg::DoModal()
{
    InitDialog();
    return exec() == QDialog::Accepted ? plat::IDOK : plat::IDCANCEL;
}

// Compares before it writes, so a box the user is typing in keeps its cursor and selection as long
// as its text already equals the logic's field.
void CMannschaftsschiessenFinaleDlg::UpdateData()
{
    auto setText = [](QLineEdit* edit, const std::string& text) {
        const QString q = plat::toQString(text);
        if (edit->text() != q) {
            // setText leaves the cursor at the end, which scrolls a long path to its tail;
            // position 0 shows its beginning again.
            edit->setText(q);
            edit->setCursorPosition(0);
        }
    };
    {
        const QSignalBlocker count(m_comboAnzahl);
        const QSignalBlocker countEdit(m_comboAnzahl->lineEdit());
        // m_countListShown starts at -1 and then holds the revision last filled in, so the list is
        // rebuilt only when the logic's number has changed. clear and the first addItem also alter
        // the edit text, which is why the text is set after the list.
        if (m_countListShown != m_countListRevision) {
            m_comboAnzahl->clear();
            for (const std::string& entry : m_countEntries)
                m_comboAnzahl->addItem(plat::toQString(entry));
            m_countListShown = m_countListRevision;
        }
        if (m_comboAnzahl->currentText() != plat::toQString(m_strAnzahl))
            m_comboAnzahl->setEditText(plat::toQString(m_strAnzahl));
    }
    {
        const QSignalBlocker games(m_comboSpiele);
        const QSignalBlocker gamesEdit(m_comboSpiele->lineEdit());
        if (m_comboSpiele->count() != static_cast<int>(m_gamesEntries.size())) {
            m_comboSpiele->clear();
            for (const std::string& entry : m_gamesEntries)
                m_comboSpiele->addItem(plat::toQString(entry));
        }
        if (m_comboSpiele->currentText() != plat::toQString(m_strSpiele))
            m_comboSpiele->setEditText(plat::toQString(m_strSpiele));
    }
    for (size_t g = 0; g < 4; ++g) {
        setText(m_editGruppe[g], m_pathField[g]);
        m_btnOpen[g]->setEnabled(m_pickerEnabled[g]);
    }
    m_comboAnzahl->setEnabled(m_boxesEnabled);
    m_comboSpiele->setEnabled(m_boxesEnabled);
    m_btnOK->setEnabled(m_okEnabled);
}

void CMannschaftsschiessenFinaleDlg::OnOk()
{
    // Data exchange: the boxes' texts as they stand, however they got there.
    m_strAnzahl = plat::fromQString(m_comboAnzahl->currentText());
    m_strSpiele = plat::fromQString(m_comboSpiele->currentText());
    // A refused OK leaves the window open, and UpdateData then shows the fields as the logic left
    // them. accept is what makes DoModal return plat::IDOK.
    if (OnBnClickedOk()) {
        accept();
        return;
    }
    UpdateData();
}
