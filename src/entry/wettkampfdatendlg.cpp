/*
 * Shows the header data of an event in combo boxes, date and time fields and line edits, and
 * carries them to and from m_logic, which checks and stores them. CreateAndInit builds the
 * controls once, sets the texts, has the logic fill its fields and copies these into the controls
 * with UpdateData(false). OK goes the other way with UpdateData(true) before it asks the logic to
 * store. Key presses seen by eventFilter go to m_keyWatch, which is asked at each text change
 * whether to complete it. A successful OK, Cancel and reject end in CloseThroughView.
 */
#include "entry/wettkampfdatendlg.h"

#include "controls/controlid.h"
#include "controls/datefield.h"
#include "controls/editfields.h"
#include "controls/numberfield.h"
#include "controls/resourceimages.h"
#include "controls/slotdialog.h"
#include "core/inifile.h"
#include "core/language.h"
#include "event/viewdata.h"
#include "platform/text.h"

#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr const char* kSection = "Wettkampfdaten eingeben";

// Sets the text without editChanged reaching the dialog. Both the combo and its line edit are
// blocked, since either can signal a change; otherwise text set by the program would be checked
// and completed as if it had been typed.
void setComboText(CAutoCompleteCombo* combo, const std::string& text)
{
    const QSignalBlocker blocker(combo);
    const QSignalBlocker editBlocker(combo->lineEdit());
    combo->SetText(text);
}

contestdata::Date toDate(const QDate& date)
{
    return {date.day(), date.month(), date.year()};
}

} // namespace

CWettkampfdatenDlg::CWettkampfdatenDlg(CGleitorViewData& view, CloseHandler closeHandler, QWidget* parent)
    : QDialog(parent)
    , m_view(view)
    , m_closeHandler(std::move(closeHandler))
    , m_logic(view)
{
    setModal(false);
}

void CWettkampfdatenDlg::BuildControls()
{
    auto* outer = new QVBoxLayout(this);

    m_picture = withId(new QLabel(this), 1013);
    m_picture->setFrameShape(QFrame::Box);
    m_picture->setPixmap(QPixmap::fromImage(ResourceBitmap(144)));
    m_picture->setAlignment(Qt::AlignCenter);
    outer->addWidget(m_picture, 0, Qt::AlignHCenter);

    m_group = withId(new QGroupBox(this), 1014);
    auto* grid = new QGridLayout(m_group);
    grid->setColumnStretch(1, 1);
    const std::array<int, 11> labelIds = {1043, 1345, 1044, 1045, 1046, 1052, 1047, 1048, 1049, 1050, 1051};
    // Index i stands for the same entry in labelIds, in the fields array below and in the keys of
    // SetTexts. A new entry has to go to the same place in all three, or a label stands beside the
    // wrong control.
    for (size_t i = 0; i < labelIds.size(); ++i)
        m_labels[i] = withId(new QLabel(m_group), labelIds[i]);

    m_eventKindField = withId(new CAutoCompleteCombo(m_group), 1015);
    m_groupField = withId(new CAutoCompleteCombo(m_group), 1018);
    // The day first, as the program writes dates everywhere; a date or time
    // typed over the field lands as typed.
    m_eventDateField = withId(new CDateField(m_group), 1016);
    m_eventDateField->setCalendarPopup(true);
    m_eventDateField->setAlignment(Qt::AlignRight);
    m_startTimeField = withId(new CDateField(m_group, CDateField::Kind::Time), 1017);
    m_startTimeField->setAlignment(Qt::AlignRight);
    m_placeField = withId(new CAutoCompleteCombo(m_group), 1020);
    m_clubField = withId(new CAutoCompleteCombo(m_group), 1025);
    m_laneTypeField = withId(new CAutoCompleteCombo(m_group), 1019);
    m_competitionLeaderField = withId(new QLineEdit(m_group), 1021);
    m_refereeField = withId(new QLineEdit(m_group), 1022);
    m_evaluationField = withId(new QLineEdit(m_group), 1023);
    m_entryFeeField = withId(new CAutoCompleteCombo(m_group), 1024);
    AcceptNumbers(m_entryFeeField, NumberKind::Amount);
    m_eventKindField->setMinimumWidth(230);
    m_groupField->setMinimumWidth(150);
    m_placeField->setMinimumWidth(210);
    m_clubField->setMinimumWidth(210);
    m_laneTypeField->setMinimumWidth(210);
    m_entryFeeField->setMinimumWidth(100);

    QWidget* fields[] = {m_eventKindField, m_groupField,  m_eventDateField,         m_startTimeField,
                         m_placeField,     m_clubField,   m_laneTypeField,          m_competitionLeaderField,
                         m_refereeField,   m_evaluationField, m_entryFeeField};
    int row = 0;
    for (size_t i = 0; i < labelIds.size(); ++i) {
        // The line takes a grid row of its own, so row is counted apart from i: entry 6 stands in
        // row 6, the line in row 7 and entry 7 in row 8.
        if (i == 7) {
            // The line between the place's data and the people's.
            auto* line = new QFrame(m_group);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            grid->addWidget(line, row++, 0, 1, 3);
        }
        grid->addWidget(m_labels[i], row, 0);
        // The wide fields also take the third column; the others leave it free.
        const bool wide = fields[i] == m_eventKindField || fields[i] == m_competitionLeaderField
                          || fields[i] == m_refereeField || fields[i] == m_evaluationField;
        grid->addWidget(fields[i], row, 1, 1, wide ? 2 : 1, Qt::AlignLeft);
        ++row;
    }
    for (QLineEdit* edit : {m_competitionLeaderField, m_refereeField, m_evaluationField})
        edit->setMinimumWidth(230);
    outer->addWidget(m_group);

    m_ok = withId(new QPushButton(QString::fromUtf8("Übernehmen"), this), 1);
    m_cancel = withId(new QPushButton(QStringLiteral("Abbrechen"), this), 2);
    m_ok->setDefault(true);
    m_cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addStretch(2);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    outer->addLayout(buttons);

    // Kind and group become part of folder and file names, so their text is checked for forbidden
    // characters at each change. The four boxes connected below are only completed.
    connect(m_eventKindField, &CAutoCompleteCombo::editChanged, this, [this] { OnEditChangeName(m_eventKindField); });
    connect(m_groupField, &CAutoCompleteCombo::editChanged, this, [this] { OnEditChangeName(m_groupField); });
    for (CAutoCompleteCombo* field : {m_laneTypeField, m_entryFeeField, m_placeField, m_clubField})
        connect(field, &CAutoCompleteCombo::editChanged, this, [this, field] { OnEditChange(field); });
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOkButton(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { OnCancel(); });

    // Has to come after all controls are made, since findChildren returns just those that exist
    // now. It searches at all depths, so the line edits inside the combo boxes are watched as
    // well, and these are where the keys arrive.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void CWettkampfdatenDlg::SetTexts()
{
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, m_view.m_languageName);
    auto text = [&texts](const char* key) { return plat::toQString(texts.GetValue(kSection, key, "")); };
    setWindowTitle(text("DlgText"));
    m_group->setTitle(text("Text12"));
    const std::array<const char*, 11> keys = {"Text1", "Text14", "Text2", "Text3", "Text4", "Text13",
                                              "Text5", "Text6",  "Text7", "Text8", "Text9"};
    for (size_t i = 0; i < keys.size(); ++i)
        m_labels[i]->setText(text(keys[i]));
    m_ok->setText(text("Text10"));
    m_cancel->setText(text("Text11"));
    SetDateFieldTexts(this, texts);
}

bool CWettkampfdatenDlg::CreateAndInit()
{
    // A repeated call keeps the controls, but sets the texts again and fills the fields anew from
    // the view.
    if (!m_created) {
        BuildControls();
        m_created = true;
    }
    SetTexts();
    // Date and time come from one reading of the clock, so they belong together even around
    // midnight. The logic uses them where the event has no readable date or start time.
    const QDateTime now = QDateTime::currentDateTime();
    m_logic.Fill(toDate(now.date()), {now.time().hour(), now.time().minute(), now.time().second()});
    UpdateData(false);
    show();
    return true;
}

// Only copies: checks are left to the logic and to the edit handlers. The direction true returns
// early, so the code after it is the way from the fields to the controls.
void CWettkampfdatenDlg::UpdateData(bool saveAndValidate)
{
    CWettkampfdatenLogic& l = m_logic;
    if (saveAndValidate) {
        l.m_eventKind = m_eventKindField->Text();
        l.m_groupName = m_groupField->Text();
        l.m_eventDate = toDate(m_eventDateField->TypedDate());
        const QTime time = m_startTimeField->TypedTime();
        l.m_startTime = {time.hour(), time.minute(), time.second()};
        l.m_place = m_placeField->Text();
        l.m_clubName = m_clubField->Text();
        l.m_laneType = m_laneTypeField->Text();
        l.m_competitionLeader = plat::fromQString(m_competitionLeaderField->text());
        l.m_referee = plat::fromQString(m_refereeField->text());
        l.m_evaluation = plat::fromQString(m_evaluationField->text());
        l.m_entryFee = m_entryFeeField->Text();
        return;
    }
    // The lists go into the boxes only if the logic has renewed them since the last time. The
    // revision shown is noted after all six are set.
    if (m_shownItemsRevision != l.m_itemsRevision) {
        const std::pair<CAutoCompleteCombo*, const std::vector<std::string>*> lists[] = {
            {m_eventKindField, &l.m_kindItems}, {m_groupField, &l.m_groupItems},
            {m_laneTypeField, &l.m_laneTypeItems}, {m_placeField, &l.m_placeItems},
            {m_clubField, &l.m_clubItems},        {m_entryFeeField, &l.m_feeItems}};
        for (const auto& [field, items] : lists) {
            const QSignalBlocker blocker(field);
            field->SetItems(*items);
        }
        m_shownItemsRevision = l.m_itemsRevision;
    }
    setComboText(m_eventKindField, l.m_eventKind);
    setComboText(m_groupField, l.m_groupName);
    {
        // The date and time are set by the program here, so their change signals are held back, as
        // for the combo boxes.
        const QSignalBlocker blocker(m_eventDateField);
        m_eventDateField->setDate(QDate(l.m_eventDate.year, l.m_eventDate.month, l.m_eventDate.day));
    }
    {
        const QSignalBlocker blocker(m_startTimeField);
        m_startTimeField->setTime(QTime(l.m_startTime.hour, l.m_startTime.minute, l.m_startTime.second));
    }
    setComboText(m_placeField, l.m_place);
    setComboText(m_clubField, l.m_clubName);
    setComboText(m_laneTypeField, l.m_laneType);
    syncFieldText(m_competitionLeaderField, l.m_competitionLeader);
    syncFieldText(m_refereeField, l.m_referee);
    syncFieldText(m_evaluationField, l.m_evaluation);
    setComboText(m_entryFeeField, l.m_entryFee);
}

void CWettkampfdatenDlg::OnEditChangeName(CAutoCompleteCombo* field)
{
    // A refused name clears the whole field, not just the last character. The clearing is silent,
    // so this handler is not entered again, and nothing is completed after it.
    if (!m_logic.CheckTypedName(field->Text())) {
        setComboText(field, "");
        return;
    }
    OnEditChange(field);
}

void CWettkampfdatenDlg::OnEditChange(CAutoCompleteCombo* field)
{
    // Completion depends on the last key pressed, which eventFilter has handed to m_keyWatch
    // before the text changed.
    if (m_keyWatch.AutoComplete())
        field->CompleteComboText();
}

void CWettkampfdatenDlg::OnOkButton()
{
    if (m_closing)
        return;
    // The logic sees only its own fields, so the controls must be read first. If it answers Stay,
    // the controls are left as they are and the user can go on from what was typed.
    UpdateData(true);
    if (m_logic.OnOk() == CWettkampfdatenLogic::Result::Close)
        CloseThroughView(); // the dialog may be gone
}

void CWettkampfdatenDlg::OnCancel()
{
    CloseThroughView();
}

// QDialog calls this for Escape and the close box. Its own version would just hide the window,
// whereas here the view's slot has to be dealt with too.
void CWettkampfdatenDlg::reject()
{
    OnCancel();
}

void CWettkampfdatenDlg::CloseThroughView()
{
    if (m_closing)
        return;
    // Set before the dialog is ended, so that a second close request arriving meanwhile returns at
    // once. It is not reset in this class: a dialog object closes once.
    m_closing = true;
    EndSlotDialog(this, m_closeHandler, m_view.m_pContestDataDlg);
}

// Notes the key and lets the event pass. A filter runs before the control gets the event, so the
// key is known by the time the text changes.
bool CWettkampfdatenDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        m_keyWatch.KeyPressed(key->key(), key->modifiers());
    }
    return QDialog::eventFilter(watched, event);
}
