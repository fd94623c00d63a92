/*
 * Shows a view's target scores in a modeless window and lets the user change them, one participant
 * at a time. A single base class builds the window for one or two heats from a table of control
 * numbers and text keys, which is all the two concrete dialogs supply. The score handling is left
 * to the logic object: a handler copies the fields into it, calls one of its methods and copies
 * the result back. CreateAndInit must run first, because the controls do not exist before it.
 * Closing by button, by Escape or by the logic's own decision goes through one guarded path, after
 * which the dialog must not be touched.
 */
#include "entry/zielschiessendlg.h"

#include "controls/controlid.h"
#include "controls/editfields.h"
#include "controls/grouptitle.h"
#include "controls/slotdialog.h"
#include "core/inifile.h"
#include "core/language.h"
#include "entry/updownbuttons.h"
#include "event/viewdata.h"
#include "platform/text.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Makes a lane field (44 pixels, digits only) or, with readOnly, a result field (56 pixels) that
// Tab and the mouse pass over because it takes no focus. The field belongs to the parent widget.
QLineEdit* numberField(QWidget* parent, int id, bool readOnly)
{
    auto* edit = withId(new QLineEdit(parent), id);
    edit->setAlignment(Qt::AlignCenter);
    edit->setFixedWidth(readOnly ? 56 : 44);
    if (readOnly) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
    } else {
        // The pattern also accepts an empty field, so a lane can be cleared, but no sign, blank or
        // decimal point can be typed. It sets no upper limit on the number. The validator is owned
        // by the field and goes with it.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    }
    return edit;
}

} // namespace

// ---------------------------------------------------------------- the two dialogs

CZielschiessen1Dlg::CZielschiessen1Dlg(CGleitorViewData& view, CloseHandler closeHandler, QWidget* parent)
    : CTargetEntryDlg(view,
                      Layout{
                          .heats = 1,
                          .startNumber = 1005,
                          .spin = 1002,
                          .startNumberLabel = 1052,
                          .name = 1290,
                          .nameLabel = 1038,
                          .lanes = {{{1001, 1003, 1004, 1008}, {0, 0, 0, 0}}},
                          .sums = {1009, 0},
                          .sumLabels = {1040, 0},
                          .groups = {1010, 0},
                          .total = 0,
                          .totalLabel = 0,
                          .next = 1011,
                          .back = 1013,
                          .del = 1012,
                          .startNumberText = "Text1",
                          .nameText = "Text2",
                          .groupTexts = {"Text10", nullptr},
                          .sumTexts = {"Text7", nullptr},
                          .totalText = nullptr,
                          .cancelText = "Text8",
                          .nextText = "Text9",
                          .backText = "Text11",
                          .deleteText = "Text12",
                      },
                      std::move(closeHandler), parent)
{
}

// Fills both entries of each per-heat array and the total's numbers, which the one-heat layout
// leaves at 0 or null. Control numbers are unique only within one dialog: 1012 and 1013 are lanes
// of the second heat here, but the delete and back buttons of the one-heat dialog. A lookup by
// number must therefore start from the right dialog.
CZielschiessen2Dlg::CZielschiessen2Dlg(CGleitorViewData& view, CloseHandler closeHandler, QWidget* parent)
    : CTargetEntryDlg(view,
                      Layout{
                          .heats = 2,
                          .startNumber = 1026,
                          .spin = 1034,
                          .startNumberLabel = 1039,
                          .name = 1291,
                          .nameLabel = 1038,
                          .lanes = {{{1028, 1029, 1030, 1031}, {1006, 1012, 1013, 1014}}},
                          .sums = {1032, 1015},
                          .sumLabels = {1041, 1042},
                          .groups = {1010, 1016},
                          .total = 1035,
                          .totalLabel = 1040,
                          .next = 1033,
                          .back = 1037,
                          .del = 1036,
                          .startNumberText = "Text1",
                          .nameText = "Text2",
                          .groupTexts = {"Text3", "Text5"},
                          .sumTexts = {"Text4", "Text6"},
                          .totalText = "Text9",
                          .cancelText = "Text7",
                          .nextText = "Text8",
                          .backText = "Text10",
                          .deleteText = "Text11",
                      },
                      std::move(closeHandler), parent)
{
}

// ---------------------------------------------------------------- shared

CTargetEntryDlg::CTargetEntryDlg(CGleitorViewData& view, const Layout& layout, CloseHandler closeHandler,
                                 QWidget* parent)
    : QDialog(parent)
    , m_view(view)
    , m_layout(layout)
    , m_closeHandler(std::move(closeHandler))
    , m_logic(view, layout.heats)
    , m_follower(this, [this] { FollowShownRow(); })
{
    setModal(false);
    // A status set from the row menu shows at once.
    m_logic.m_shownRowChanged = [this] { m_follower.Ask(); };
}

// Creates the controls, lays them out and connects them, in that order. It may run only once per
// dialog, which m_created in CreateAndInit ensures; a second run would add a second set of
// children. Captions stay empty here, apart from "OK" and the lane numbers, until SetTexts fills
// them.
void CTargetEntryDlg::BuildControls()
{
    // Every control is a direct child of the dialog, found by its number;
    // the group boxes are frames laid under the controls they enclose.
    const Layout& l = m_layout;
    auto* outer = new QVBoxLayout(this);

    m_startNumberLabel = withId(new QLabel(this), l.startNumberLabel);
    m_startNumber = withId(new QLineEdit(this), l.startNumber);
    m_startNumber->setAlignment(Qt::AlignCenter);
    m_startNumber->setFixedWidth(60);
    m_startNumber->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_startNumber));
    m_spin = withId(new CUpDownButtons(m_startNumber, this), l.spin);
    m_nameLabel = withId(new QLabel(this), l.nameLabel);
    m_name = withId(new CAutoCompleteCombo(this), l.name);
    m_name->setMinimumWidth(260);

    auto* top = new QGridLayout;
    auto* startRow = new QHBoxLayout;
    startRow->setSpacing(0);
    startRow->addWidget(m_startNumber);
    startRow->addWidget(m_spin);
    startRow->addStretch(1);
    top->addWidget(m_startNumberLabel, 0, 0);
    top->addLayout(startRow, 0, 1);
    top->addWidget(m_nameLabel, 1, 0);
    top->addWidget(m_name, 1, 1);
    top->setColumnStretch(1, 1);
    outer->addLayout(top);

    // The heats, each in its group box (laid under its controls), with the
    // total of both beside them.
    auto* heats = new QGridLayout;
    // Columns 0 and 2 are the left and right margins inside a group's frame, column 1 holds the
    // fields, and column 3 separates the frames from the total in column 4.
    heats->setColumnMinimumWidth(0, 10);
    heats->setColumnMinimumWidth(2, 10);
    heats->setColumnMinimumWidth(3, 10);
    // Each heat takes three grid rows: title room, fields, bottom margin. Heat 0 uses rows 0 to 2
    // and heat 1 rows 3 to 5, so the fields stand in rows 1 and 4. The total's span of 6 rows
    // below depends on this count.
    for (int heat = 0; heat < l.heats; ++heat) {
        const int top = heat * 3;
        m_groups[heat] = withId(new QGroupBox(this), l.groups[heat]);
        m_groups[heat]->setAlignment(Qt::AlignHCenter);
        heats->setRowMinimumHeight(top, std::max(20, GroupTitleRoom(this))); // room for the group's title
        heats->setRowMinimumHeight(top + 2, 8);
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        auto addColumn = [row](QLabel* label, QLineEdit* field) {
            label->setAlignment(Qt::AlignCenter);
            auto* column = new QVBoxLayout;
            column->setSpacing(2);
            column->addWidget(label);
            column->addWidget(field);
            row->addLayout(column);
        };
        // Lanes count from 0 in the arrays and in OnChangeLane, but from 1 in the labels the user
        // sees.
        for (int lane = 0; lane < 4; ++lane) {
            m_lanes[heat][lane] = numberField(this, l.lanes[heat][lane], false);
            addColumn(new QLabel(QString::number(lane + 1), this), m_lanes[heat][lane]);
        }
        m_sumLabels[heat] = withId(new QLabel(this), l.sumLabels[heat]);
        m_sums[heat] = numberField(this, l.sums[heat], true);
        addColumn(m_sumLabels[heat], m_sums[heat]);
        heats->addLayout(row, top + 1, 1);
        heats->addWidget(m_groups[heat], top, 0, 3, 3);
        // The frame is a sibling of the fields and covers the same grid cells. At the bottom of
        // the stacking order it cannot hide them or take their mouse clicks.
        m_groups[heat]->lower();
    }
    // With one heat m_total and m_totalLabel stay null, so code that uses them has to test them
    // first.
    if (l.heats == 2) {
        m_totalLabel = withId(new QLabel(this), l.totalLabel);
        m_totalLabel->setAlignment(Qt::AlignCenter);
        m_total = numberField(this, l.total, true);
        auto* total = new QVBoxLayout;
        total->addStretch(1);
        total->addWidget(m_totalLabel);
        total->addWidget(m_total, 0, Qt::AlignHCenter);
        total->addStretch(1);
        heats->addLayout(total, 0, 4, 6, 1);
    }
    outer->addLayout(heats);

    m_ok = withId(new QPushButton(QStringLiteral("OK"), this), 1);
    m_next = withId(new QPushButton(this), l.next);
    m_back = withId(new QPushButton(this), l.back);
    m_cancel = withId(new QPushButton(this), 2);
    m_delete = withId(new QPushButton(this), l.del);
    // An auto-default button would become the default as soon as it had the focus, and Enter would
    // then press it instead of m_next.
    for (QPushButton* b : {m_ok, m_next, m_back, m_cancel, m_delete})
        b->setAutoDefault(false);
    // Enter goes on to the next participant.
    m_next->setDefault(true);

    auto* deleteRow = new QHBoxLayout;
    deleteRow->addStretch(1);
    deleteRow->addWidget(m_delete);
    deleteRow->addStretch(1);
    outer->addLayout(deleteRow);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_cancel, m_back, m_next, m_ok})
        buttons->addWidget(b);
    outer->addLayout(buttons);

    // textChanged also fires when the program sets a text, not just on typing. UpdateData(false)
    // therefore has to write the fields without running these handlers, or each write would start
    // another round through the logic.
    for (int heat = 0; heat < l.heats; ++heat)
        for (int lane = 0; lane < 4; ++lane)
            connect(m_lanes[heat][lane], &QLineEdit::textChanged, this,
                    [this, heat, lane] { OnChangeLane(heat, lane); });
    connect(m_startNumber, &QLineEdit::textChanged, this, [this] { OnChangeStartNumber(); });
    connect(m_spin, &CUpDownButtons::stepped, this, [this](int delta) { OnDeltaPosStartNumber(delta); });
    connect(m_name, &CAutoCompleteCombo::editChanged, this, [this] { OnEditChangeName(); });
    connect(m_next, &QPushButton::clicked, this, [this] { Run(&CTargetEntryLogic::OnNext); });
    connect(m_back, &QPushButton::clicked, this, [this] { Run(&CTargetEntryLogic::OnBack); });
    connect(m_ok, &QPushButton::clicked, this, [this] { Run(&CTargetEntryLogic::OnOK); });
    connect(m_delete, &QPushButton::clicked, this, [this] { Run(&CTargetEntryLogic::OnDelete); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { OnCancel(); });

    // This has to come after the last control is made, since a child added later would not be
    // watched. findChildren searches all levels, so the edit line inside the name combo is
    // included, and that is where the name is typed.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

// Needs the controls from BuildControls. A key missing from the section gives an empty caption.
// The loop stops at the layout's number of heats, so the null keys of the one-heat layout are
// never looked up.
void CTargetEntryDlg::SetTexts(const CIniTextFile& texts)
{
    const char* section = CTargetEntryLogic::Section(m_layout.heats);
    auto text = [&texts, section](const char* key) { return plat::toQString(texts.GetValue(section, key, "")); };
    setWindowTitle(text("DlgText"));
    m_startNumberLabel->setText(text(m_layout.startNumberText));
    m_nameLabel->setText(text(m_layout.nameText));
    for (int heat = 0; heat < m_layout.heats; ++heat) {
        m_groups[heat]->setTitle(text(m_layout.groupTexts[heat]));
        m_sumLabels[heat]->setText(text(m_layout.sumTexts[heat]));
    }
    if (m_totalLabel)
        m_totalLabel->setText(text(m_layout.totalText));
    m_cancel->setText(text(m_layout.cancelText));
    m_next->setText(text(m_layout.nextText));
    m_back->setText(text(m_layout.backText));
    m_delete->setText(text(m_layout.deleteText));
}

// The order matters: the controls must exist before SetTexts, and Fill must have run before the
// edit mode is asked for and the values are shown. The window appears last, already filled.
bool CTargetEntryDlg::CreateAndInit()
{
    if (!m_created) {
        BuildControls();
        m_created = true;
    }
    // The dialog's own texts follow the language chosen at start.
    CIniTextFile texts(4);
    lang::loadLanguageFileOrReport(texts, lang::readLanguageName(), false, this);
    SetTexts(texts);
    m_logic.Fill(texts);
    // Only rows being edited can be walked back through or deleted.
    m_delete->setEnabled(m_logic.IsEditMode());
    m_back->setEnabled(m_logic.IsEditMode());
    UpdateData(false);
    show();
    return true;
}

// Saving takes only what the user can type. The sums and the total are results of the logic and
// travel one way, from the members to the fields.
void CTargetEntryDlg::UpdateData(bool saveAndValidate)
{
    CTargetEntryLogic& l = m_logic;
    if (saveAndValidate) {
        l.m_startNumber = plat::fromQString(m_startNumber->text());
        l.m_participantName = m_name->Text();
        for (int heat = 0; heat < m_layout.heats; ++heat)
            for (int lane = 0; lane < 4; ++lane)
                l.m_laneScore[heat][lane] = plat::fromQString(m_lanes[heat][lane]->text());
        return;
    }
    // The name list is refilled only when the logic has raised its revision, not on every
    // keystroke in a lane. The stored revision starts at -1.
    if (m_shownItemsRevision != l.m_itemsRevision) {
        const QSignalBlocker blocker(m_name);
        m_name->SetItems(l.m_nameItems);
        m_shownItemsRevision = l.m_itemsRevision;
    }
    syncFieldText(m_startNumber, l.m_startNumber);
    {
        // The combo and its edit line are separate objects that each send signals, and a blocker
        // silences just one of them. Without both, setting the name could reach OnEditChangeName
        // and be completed as if it had been typed. The name is set after the items, so a refill
        // cannot leave a different text standing.
        const QSignalBlocker blocker(m_name);
        const QSignalBlocker editBlocker(m_name->lineEdit());
        m_name->SetText(l.m_participantName);
    }
    for (int heat = 0; heat < m_layout.heats; ++heat) {
        for (int lane = 0; lane < 4; ++lane)
            syncFieldText(m_lanes[heat][lane], l.m_laneScore[heat][lane]);
        syncFieldText(m_sums[heat], std::to_string(l.m_heatSum[heat]));
    }
    if (m_total)
        syncFieldText(m_total, std::to_string(l.m_totalSum));
    // A request for the focus counts once. If the flag stayed set, the next update, for instance
    // after a digit typed in a lane, would pull the cursor back to the name.
    if (l.m_focusName) {
        // The next participant, or the next change, begins with the name.
        m_name->setFocus();
        m_name->lineEdit()->selectAll();
        l.m_focusName = false;
    }
    // Handled second, so the start number gets the focus if both requests are set.
    if (l.m_focusStartNumber) {
        m_startNumber->setFocus();
        m_startNumber->selectAll();
        l.m_focusStartNumber = false;
    }
}

// Saves the fields first, so that the logic compares the row with what has been typed so far and
// the write-back does not restore older values.
void CTargetEntryDlg::FollowShownRow()
{
    // A request can still arrive while the dialog is closing or before its controls exist; the
    // fields may not be used in either case.
    if (m_closing || !m_created)
        return;
    UpdateData(true);
    m_logic.FollowShownRow();
    UpdateData(false);
}

void CTargetEntryDlg::OnChangeLane(int heat, int lane)
{
    UpdateData(true);
    m_logic.OnChangeLane(heat, lane);
    UpdateData(false);
}

void CTargetEntryDlg::OnChangeStartNumber()
{
    UpdateData(true);
    m_logic.OnChangeStartNumber();
    UpdateData(false);
}

void CTargetEntryDlg::OnDeltaPosStartNumber(int delta)
{
    UpdateData(true);
    m_logic.OnDeltaPosStartNumber(delta);
    UpdateData(false);
}

// Completes the name only if the last key recorded by eventFilter allows it. The logic is not told
// here: it receives the name with the next UpdateData(true).
void CTargetEntryDlg::OnEditChangeName()
{
    if (m_keyWatch.AutoComplete())
        m_name->CompleteComboText();
}

// Common path of the four buttons that the logic answers; the handler is passed as a pointer to
// its method. On Close the fields are not written again, since the close handler may already have
// disposed of the dialog.
void CTargetEntryDlg::Run(CTargetEntryLogic::Result (CTargetEntryLogic::*handler)())
{
    UpdateData(true);
    if ((m_logic.*handler)() == CTargetEntryLogic::Result::Close) {
        CloseThroughView();
        return; // the dialog may be gone
    }
    UpdateData(false);
}

void CTargetEntryDlg::OnCancel()
{
    CloseThroughView();
}

// QDialog calls this for Escape and the title bar's close button. The base version is not called,
// so these take the same way out as the cancel button and the view hears of it.
void CTargetEntryDlg::reject()
{
    OnCancel();
}

// m_closing is set before the handler runs and is never reset, so a second close request arriving
// meanwhile does nothing and the view is told once. Callers must return straight afterwards
// without using a member.
void CTargetEntryDlg::CloseThroughView()
{
    if (m_closing)
        return;
    m_closing = true;
    // The view keeps one slot per kind of dialog, and the number of heats decides which of them
    // this dialog occupies.
    EndSlotDialog(this, m_closeHandler, m_layout.heats == 2 ? m_view.m_pTarget2Dlg : m_view.m_pTarget1Dlg);
}

// Only listens: the key is noted before the field handles it, so it is already known when the
// field reports its changed text to OnEditChangeName. The event then goes on as usual.
bool CTargetEntryDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        m_keyWatch.KeyPressed(key->key(), key->modifiers());
    }
    return QDialog::eventFilter(watched, event);
}
