/*
 * Shows and edits one team in a modeless Qt dialog; the decisions and the data stay in m_logic,
 * and the code here only carries values between it and the controls. CreateAndInit builds the
 * controls once, then sets texts, lets the logic fill itself and shows the result. A typical
 * handler runs in three steps: UpdateData(true) copies the controls into the logic, a logic method
 * acts, UpdateData(false) shows what came of it. m_exchanging keeps such a refresh from being
 * taken for typing. Closing goes through CloseThroughView, after which the dialog must not be
 * touched.
 */
#include "entry/mannschafteneingebendlg.h"

#include "controls/autocompletecombo.h"
#include "controls/controlid.h"
#include "controls/editfields.h"
#include "controls/grouptitle.h"
#include "controls/numberfield.h"
#include "controls/slotdialog.h"
#include "core/inifile.h"
#include "core/language.h"
#include "entry/updownbuttons.h"
#include "event/viewdata.h"
#include "platform/text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <algorithm>

namespace {

// Section of the language file that SetTexts reads. Keys are looked up with an empty default, so a
// section name that does not match the file leaves the captions blank.
constexpr const char* kSection = "Mannschaft eingeben";

} // namespace

CMannschaftenEingebenDlg::CMannschaftenEingebenDlg(CGleitorViewData& view, CloseHandler closeHandler,
                                                   QWidget* parent)
    : QDialog(parent)
    , m_view(view)
    , m_closeHandler(std::move(closeHandler))
    , m_logic(view)
    , m_follower(this, [this] { FollowShownRow(); })
{
    // The program stays usable while the dialog is open, so the row shown in the view can change
    // under it. The logic reports that through m_shownRowChanged, and the follower answers by
    // calling FollowShownRow.
    setModal(false);
    m_logic.m_shownRowChanged = [this] { m_follower.Ask(); };
}

CMannschaftenEingebenDlg::~CMannschaftenEingebenDlg() = default;

// Runs once per dialog, from CreateAndInit. The German captions given here stand only until
// SetTexts replaces them; the OK button is the exception and keeps its text.
void CMannschaftenEingebenDlg::BuildControls()
{
    // Every control is a direct child of the dialog, found by its number;
    // the group boxes are frames laid under the controls they enclose.
    auto* grid = new QGridLayout(this);
    // Six columns: 0 and 5 are narrow margins inside the group frames, 1 and 3 hold mostly labels,
    // 2 and 4 the fields, which take up extra width.
    grid->setColumnMinimumWidth(0, 8);
    grid->setColumnMinimumWidth(5, 8);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(4, 1);

    m_stStartnummer = withId(new QLabel(QStringLiteral("Static"), this), 1052);
    m_edStartnummer = withId(new QLineEdit(this), 1001);
    m_edStartnummer->setAlignment(Qt::AlignCenter);
    // Only digits can be typed, but the field may also be empty, so the logic has to cope with an
    // empty start number. The rank field below follows the same rule.
    m_edStartnummer->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_edStartnummer));
    m_spinStartnummer = withId(new CUpDownButtons(m_edStartnummer, this), 1002);
    auto* startRow = new QHBoxLayout;
    startRow->setSpacing(0);
    startRow->addWidget(m_edStartnummer);
    startRow->addWidget(m_spinStartnummer);
    m_stRang = withId(new QLabel(QStringLiteral("Rang:"), this), 1055);
    m_edRang = withId(new QLineEdit(this), 1003);
    m_edRang->setAlignment(Qt::AlignCenter);
    m_edRang->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_edRang));

    m_stLand = withId(new QLabel(QStringLiteral("Land:"), this), 1053);
    m_cbLand = withId(new CAutoCompleteCombo(this), 1025);
    m_stVereinsname = withId(new QLabel(QStringLiteral("Vereinsname:"), this), 1038);
    m_cbVereinsname = withId(new CAutoCompleteCombo(this), 1228);

    m_grpSpieler = withId(new QGroupBox(QStringLiteral("Spieler"), this), 1063);
    m_stMannschaftsfuehrer = withId(new QLabel(QString::fromUtf8("Mannschaftsführer:"), this), 1076);
    m_stPassnummer = withId(new QLabel(QStringLiteral("Passnummer:"), this), 1084);
    // Index i ties a player to his pass number, and index 0 is the team captain. The control
    // numbers run on without a gap: players 1229 to 1233, pass numbers 1234 to 1238, so a sixth
    // pair would collide.
    for (int i = 0; i < 5; ++i) {
        m_cbSpieler[i] = withId(new CAutoCompleteCombo(this), 1229 + i);
        m_cbPassNr[i] = withId(new CAutoCompleteCombo(this), 1234 + i);
    }

    m_grpAusdruck =
        withId(new QGroupBox(QStringLiteral("Anzahl der Mannschaften mit Spieler im Ausdruck"), this), 1064);
    m_stAnzahl = withId(new QLabel(QStringLiteral("Anzahl:"), this), 1165);
    m_cbAnzahl = editCombo(this, 1054);
    AcceptNumbers(m_cbAnzahl, NumberKind::Whole);
    m_chkUntereinander = withId(new QCheckBox(QStringLiteral("untereinander"), this), 1163);
    m_chkNebeneinander = withId(new QCheckBox(QStringLiteral("nebeneinander"), this), 1164);

    m_btnOK = withId(new QPushButton(QStringLiteral("OK"), this), 1);
    m_btnWeiter = withId(new QPushButton(QStringLiteral("Weiter >>"), this), 1000);
    m_btnZurueck = withId(new QPushButton(QString::fromUtf8("<< Zurück"), this), 1004);
    m_btnLoeschen = withId(new QPushButton(QString::fromUtf8("Löschen"), this), 1005);
    m_btnAbbrechen = withId(new QPushButton(QStringLiteral("Abbrechen"), this), 2);
    // Push buttons in a QDialog are auto-default, so Enter would press whichever one has the
    // focus. With that switched off, Enter goes to the default button, "Weiter".
    for (QPushButton* b : {m_btnOK, m_btnWeiter, m_btnZurueck, m_btnLoeschen, m_btnAbbrechen})
        b->setAutoDefault(false);
    m_btnWeiter->setDefault(true);

    int row = 0;
    grid->addWidget(m_stStartnummer, row, 1);
    grid->addLayout(startRow, row, 2);
    grid->addWidget(m_stRang, row, 3);
    grid->addWidget(m_edRang, row, 4);
    ++row;
    grid->addWidget(m_stLand, row, 1);
    grid->addWidget(m_cbLand, row, 2);
    ++row;
    grid->addWidget(m_stVereinsname, row, 1);
    grid->addWidget(m_cbVereinsname, row, 2, 1, 3);
    ++row;

    // The title of a group frame is drawn inside the grid area, so an otherwise empty row is kept
    // free for it, at least 16 pixels high.
    const int titleRoom = std::max(16, GroupTitleRoom(this));
    const int playersTop = row;
    grid->setRowMinimumHeight(row++, titleRoom);
    grid->addWidget(m_stMannschaftsfuehrer, row, 1, 1, 2);
    grid->addWidget(m_stPassnummer, row, 3, 1, 2);
    ++row;
    for (int i = 0; i < 5; ++i, ++row) {
        grid->addWidget(m_cbSpieler[i], row, 1, 1, 2);
        grid->addWidget(m_cbPassNr[i], row, 3, 1, 2);
    }
    grid->setRowMinimumHeight(row++, 6);
    // The frame spans from its title row to the gap below the last pair. Here playersTop is 3 and
    // row has reached 11, so it covers the 8 rows 3 to 10; a row added between them is included by
    // itself.
    grid->addWidget(m_grpSpieler, playersTop, 0, row - playersTop, 6);
    // The frame shares its cells with the controls, which are its siblings and not its children.
    // It has to lie beneath them, or it would cover them and take their mouse clicks.
    m_grpSpieler->lower();

    const int printTop = row;
    grid->setRowMinimumHeight(row++, titleRoom);
    grid->addWidget(m_stAnzahl, row, 1);
    grid->addWidget(m_cbAnzahl, row, 2);
    grid->addWidget(m_chkUntereinander, row, 3);
    grid->addWidget(m_chkNebeneinander, row, 4);
    ++row;
    grid->setRowMinimumHeight(row++, 6);
    grid->addWidget(m_grpAusdruck, printTop, 0, row - printTop, 6);
    m_grpAusdruck->lower();

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_btnZurueck, m_btnWeiter, m_btnLoeschen, m_btnOK, m_btnAbbrechen})
        buttons->addWidget(b);
    grid->addLayout(buttons, row, 0, 1, 6);

    // textEdited reports typing only, not setText, so the refresh at the end of a handler does not
    // set off the handler again.
    connect(m_edStartnummer, &QLineEdit::textEdited, this, [this] { OnUpdateStartnummer(); });
    connect(m_spinStartnummer, &CUpDownButtons::stepped, this, [this](int delta) { OnDeltaposStartnummer(delta); });
    connect(m_edRang, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_logic.OnChangeRang(plat::fromQString(text)); });
    connect(m_cbVereinsname, &CAutoCompleteCombo::editChanged, this, [this] { OnEditchangeVereinsname(); });
    for (int i = 0; i < 5; ++i) {
        // The lambdas below capture these pointers by value, since the locals end with each pass
        // of the loop.
        CAutoCompleteCombo* player = m_cbSpieler[i];
        CAutoCompleteCombo* pass = m_cbPassNr[i];
        connect(player, &CAutoCompleteCombo::editChanged, this, [this, player] { CompleteIfAllowed(player); });
        connect(pass, &CAutoCompleteCombo::editChanged, this, [this, pass] { CompleteIfAllowed(pass); });
    }
    // clicked comes from the user and not from setChecked, so the logic may change both check
    // boxes and the refresh can show them without a loop.
    connect(m_chkUntereinander, &QCheckBox::clicked, this, [this] {
        UpdateData(true);
        m_logic.OnUntereinander();
        UpdateData(false);
    });
    connect(m_chkNebeneinander, &QCheckBox::clicked, this, [this] {
        UpdateData(true);
        m_logic.OnNebeneinander();
        UpdateData(false);
    });
    connect(m_cbAnzahl, &QComboBox::activated, this, [this](int index) {
        UpdateData(true);
        m_logic.OnSelchangeAnzahl(index);
        UpdateData(false);
    });
    connect(m_cbAnzahl->lineEdit(), &QLineEdit::textEdited, this, [this] {
        UpdateData(true);
        m_logic.OnEditchangeAnzahl();
        UpdateData(false);
    });
    connect(m_btnWeiter, &QPushButton::clicked, this, [this] { RunStore(&CTeamEntryLogic::OnWeiter); });
    connect(m_btnZurueck, &QPushButton::clicked, this, [this] { RunStore(&CTeamEntryLogic::OnZurueck); });
    connect(m_btnOK, &QPushButton::clicked, this, [this] { RunStore(&CTeamEntryLogic::OnOK); });
    connect(m_btnLoeschen, &QPushButton::clicked, this, [this] {
        UpdateData(true);
        m_logic.OnLoeschen();
        UpdateData(false);
    });
    connect(m_btnAbbrechen, &QPushButton::clicked, this, [this] { OnCancel(); });

    // Key presses go to the focused child, not to the dialog, so each child is watched, including
    // the line edits inside the combo boxes. This has to stay last: a control created after it
    // would not be seen by eventFilter.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

// Runs at every CreateAndInit, not only when the controls are built, so a dialog shown again takes
// the view's current language.
void CMannschaftenEingebenDlg::SetTexts()
{
    // A missing language file leaves every text empty; nothing is reported.
    CIniTextFile file(4);
    lang::loadLanguageFile(file, m_view.m_languageName);
    auto text = [&file](const char* key) { return plat::toQString(file.GetValue(kSection, key, "")); };
    setWindowTitle(text("DlgText"));
    m_stStartnummer->setText(text("Text1"));
    m_stLand->setText(text("Text2"));
    m_stVereinsname->setText(text("Text3"));
    m_btnAbbrechen->setText(text("Text4"));
    m_btnWeiter->setText(text("Text5"));
    m_stMannschaftsfuehrer->setText(text("Text6"));
    m_grpSpieler->setTitle(text("Text7"));
    m_stPassnummer->setText(text("Text8"));
    m_btnZurueck->setText(text("Text9"));
    m_btnLoeschen->setText(text("Text10"));
    m_grpAusdruck->setTitle(text("Text11"));
    m_stAnzahl->setText(text("Text12"));
    m_chkUntereinander->setText(text("Text13"));
    m_chkNebeneinander->setText(text("Text14"));
    m_stRang->setText(text("Text15"));
}

void CMannschaftenEingebenDlg::ApplyMode()
{
    // In new-team mode only start number, country and club name are typed.
    const bool edit = m_logic.IsEditMode();
    // Disabling a group frame greys only the frame, because the fields laid over it are not its
    // children. Every field therefore has to be listed or switched off in the loop below.
    QWidget* editOnly[] = {m_btnLoeschen, m_btnZurueck, m_edRang, m_grpSpieler, m_stMannschaftsfuehrer,
                           m_stPassnummer, m_grpAusdruck, m_stAnzahl, m_chkUntereinander, m_chkNebeneinander,
                           m_cbAnzahl};
    for (QWidget* w : editOnly)
        w->setEnabled(edit);
    for (int i = 0; i < 5; ++i) {
        m_cbSpieler[i]->setEnabled(edit);
        m_cbPassNr[i]->setEnabled(edit);
    }
}

// Returns false when the logic has nothing to show and asks to close; the dialog may then already
// be gone, and the caller must not use it.
bool CMannschaftenEingebenDlg::CreateAndInit()
{
    // A second build would add a second set of controls and connections. FollowShownRow relies on
    // the same flag, as the control pointers mean nothing before.
    if (!m_created) {
        BuildControls();
        m_created = true;
    }
    SetTexts();
    const CTeamEntryLogic::Result result = m_logic.Fill();
    if (result == CTeamEntryLogic::Result::Close) {
        CloseThroughView();
        return false;
    }
    ApplyMode();
    UpdateData(false);
    show();
    return true;
}

// With true the controls are copied into the logic, with false the logic into the controls. A
// handler that skips the first step would have its refresh overwrite what the user has typed with
// older values.
void CMannschaftenEingebenDlg::UpdateData(bool saveAndValidate)
{
    m_exchanging = true;
    CTeamEntryLogic& l = m_logic;
    if (saveAndValidate) {
        l.m_strStartnummer = plat::fromQString(m_edStartnummer->text());
        l.m_strRang = plat::fromQString(m_edRang->text());
        l.m_strLand = m_cbLand->Text();
        l.m_strVereinsname = m_cbVereinsname->Text();
        for (int i = 0; i < 5; ++i) {
            l.m_strSpieler[i] = m_cbSpieler[i]->Text();
            l.m_strPassNr[i] = m_cbPassNr[i]->Text();
        }
        l.m_strAnzahl = plat::fromQString(m_cbAnzahl->currentText());
        l.m_bUntereinander = m_chkUntereinander->isChecked();
        l.m_bNebeneinander = m_chkNebeneinander->isChecked();
    } else {
        // The item lists are loaded again only when the logic has raised its revision, since this
        // runs after almost every keystroke.
        if (m_shownItemsRevision != l.m_itemsRevision) {
            m_cbLand->SetItems(l.m_countryItems);
            m_cbVereinsname->SetItems(l.m_clubItems);
            for (int i = 0; i < 5; ++i) {
                m_cbSpieler[i]->SetItems(l.m_playerItems);
                m_cbPassNr[i]->SetItems(l.m_passItems);
            }
            if (m_cbAnzahl->count() != static_cast<int>(l.m_anzahlItems.size())) {
                // clear() empties the edit text as well, and the first item added to an empty box
                // becomes its text, so the typed text is kept and put back.
                const QString text = m_cbAnzahl->currentText();
                m_cbAnzahl->clear();
                for (const auto& item : l.m_anzahlItems)
                    m_cbAnzahl->addItem(plat::toQString(item));
                m_cbAnzahl->setEditText(text);
            }
            m_shownItemsRevision = l.m_itemsRevision;
        }
        syncFieldText(m_edStartnummer, l.m_strStartnummer);
        syncFieldText(m_edRang, l.m_strRang);
        m_cbLand->SetText(l.m_strLand);
        m_cbVereinsname->SetText(l.m_strVereinsname);
        for (int i = 0; i < 5; ++i) {
            m_cbSpieler[i]->SetText(l.m_strSpieler[i]);
            m_cbPassNr[i]->SetText(l.m_strPassNr[i]);
        }
        syncComboText(m_cbAnzahl, l.m_strAnzahl);
        m_chkUntereinander->setChecked(l.m_bUntereinander);
        m_chkNebeneinander->setChecked(l.m_bNebeneinander);

        // A focus wish is met once and then reset to None; otherwise the next refresh, perhaps in
        // the middle of typing, would pull the cursor away again.
        switch (l.m_focus) {
        case CTeamEntryLogic::Focus::None:
            break;
        // In edit mode the cursor goes to the first player's box, in new-team mode to the club
        // name, as the player boxes are disabled there.
        case CTeamEntryLogic::Focus::Dialog:
            // The next team, or the next change, begins with the club name.
            (l.IsEditMode() ? static_cast<QWidget*>(m_cbSpieler[0]) : m_cbVereinsname)->setFocus();
            break;
        case CTeamEntryLogic::Focus::StartNumber:
            m_edStartnummer->setFocus();
            break;
        case CTeamEntryLogic::Focus::Captain:
            m_cbSpieler[0]->setFocus();
            break;
        }
        l.m_focus = CTeamEntryLogic::Focus::None;
    }
    m_exchanging = false;
}

// Called by the follower after the view's row has changed. The controls are read first, so that
// the logic has the latest typing before it moves to the other row. Nothing is done before the
// controls exist or once closing has begun.
void CMannschaftenEingebenDlg::FollowShownRow()
{
    if (m_closing || !m_created)
        return;
    UpdateData(true);
    m_logic.FollowShownRow();
    UpdateData(false);
}

void CMannschaftenEingebenDlg::OnUpdateStartnummer()
{
    if (m_exchanging)
        return;
    UpdateData(true);
    m_logic.OnUpdateStartnummer();
    UpdateData(false);
}

void CMannschaftenEingebenDlg::OnDeltaposStartnummer(int delta)
{
    UpdateData(true);
    m_logic.OnDeltaposStartnummer(delta);
    UpdateData(false);
}

void CMannschaftenEingebenDlg::OnEditchangeVereinsname()
{
    if (m_exchanging)
        return;
    UpdateData(true);
    m_logic.OnEditchangeVereinsname();
    UpdateData(false);
    // Completion comes last: the refresh would write the logic's text over it, and
    // CompleteIfAllowed does nothing while m_exchanging is set. RunStore reads the box again, so
    // the completed part is stored too.
    CompleteIfAllowed(m_cbVereinsname);
}

// Whether to complete depends on the last key, which eventFilter has noted before the field itself
// handled it and reported the change.
void CMannschaftenEingebenDlg::CompleteIfAllowed(CAutoCompleteCombo* combo)
{
    if (m_keyWatch.AutoComplete() && !m_exchanging)
        combo->CompleteComboText();
}

// Common path of "Weiter", "Zurück" and "OK": the logic's result alone decides in Finish whether
// the dialog closes or shows its new state.
void CMannschaftenEingebenDlg::RunStore(CTeamEntryLogic::Result (CTeamEntryLogic::*handler)())
{
    UpdateData(true);
    const CTeamEntryLogic::Result result = (m_logic.*handler)();
    Finish(result);
}

void CMannschaftenEingebenDlg::Finish(CTeamEntryLogic::Result result)
{
    if (result == CTeamEntryLogic::Result::Close) {
        CloseThroughView();
        return; // the dialog may be gone
    }
    UpdateData(false);
}

// Neither reads the controls nor runs a store handler before closing.
void CMannschaftenEingebenDlg::OnCancel()
{
    CloseThroughView();
}

// Qt calls this for Esc and for the window's close button. The base version would merely hide the
// window and bypass CloseThroughView.
void CMannschaftenEingebenDlg::reject()
{
    OnCancel();
}

void CMannschaftenEingebenDlg::CloseThroughView()
{
    // Closing can be asked for again while it is under way; only the first request is carried out.
    if (m_closing)
        return;
    m_closing = true;
    if (!m_closeHandler)
        m_view.m_saveOnDialogClose = false;
    // Must stay the last statement, because the dialog may no longer exist when it returns.
    EndSlotDialog(this, m_closeHandler, m_view.m_pTeamEntryDlg);
}

// Only takes note of the key and passes the event on, so the watched field still receives it.
bool CMannschaftenEingebenDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        m_keyWatch.KeyPressed(key->key(), key->modifiers());
    }
    return QDialog::eventFilter(watched, event);
}
