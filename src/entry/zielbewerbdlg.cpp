/*
 * Runs the modal dialog that collects the data of a target competition sheet: numbers, date, name,
 * club, competition, place and a range of start numbers. DoModal first calls OnInitDialog, which
 * takes proposals from the view's list and header, then loads the language texts and the history
 * lists. The member variables hold the values between the steps, and UpdateData moves them to the
 * fields or back. OK and print both read the fields, extend the history files and accept the
 * dialog; they differ in the view's m_pdfPrintOnly flag, by which the view can tell them apart.
 */
#include "entry/zielbewerbdlg.h"

#include "controls/controlid.h"
#include "controls/datefield.h"
#include "controls/editfields.h"
#include "controls/numberfield.h"
#include "core/inifile.h"
#include "core/language.h"
#include "entry/histories.h"
#include "event/viewdata.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr const char* kSection = "Zielbewerb eingeben";

// The labels with their template texts and language keys.
struct Label {
    int id;
    const char* text; // UTF-8
    const char* key;
};
// BuildControls creates a label for each entry and places it by its id, and LoadTexts finds it
// again by the same id. An entry added here therefore also needs a place in the grid, and its id
// must belong to a QLabel, because LoadTexts casts without a check.
constexpr Label kLabels[] = {
    {1293, "Start - Nr.:", "Static_StartNr"},
    {1302, "Bahn - Nr.:", "Static_BahnNr"},
    {1294, "Datum:", "Static_Datum"},
    {1300, "Name:", "Static_Name"},
    {1298, "Verein:", "Static_Verein"},
    {1297, "Wettbewerb:", "Static_Wettbewerb"},
    {1299, "Ort:", "Static_Ort"},
    {1303, "von Startnummer:", "Static_von_StartNr"},
    {1304, "bis Startnummer:", "Static_bis_StartNr"},
};

// A history file that cannot be opened gives an empty list without a message, so the field simply
// offers nothing to choose.
std::vector<std::string> sortedHistory(const char* fileName, const char* list)
{
    history::CHistoryFile file;
    std::vector<std::string> items;
    if (file.OpenForReading(fileName))
        for (const auto& value : file.List(list))
            history::InsertSorted(items, value);
    return items;
}

} // namespace

// Builds the proposal from the view without touching a widget. An empty list leaves the whole
// proposal empty, header values included, and OnInitDialog recognises this by the empty
// rangeItems. The name and club need a selected row as well, while the date, competition and place
// need only a list with rows.
CTargetSheetProposal ProposeTargetSheet(const CGleitorViewData& view)
{
    CTargetSheetProposal proposal;
    const plat::ReportList& list = view.m_list;
    const int rows = list.GetItemCount();
    if (rows > 0) {
        // The range starts at 0 and includes the row count: three rows offer 0, 1, 2 and 3.
        for (int n = 0; n <= rows; ++n)
            proposal.rangeItems.push_back(std::to_string(n));
        bool selected = false;
        for (int row = 0; row < rows && !selected; ++row)
            selected = list.IsSelected(row);
        // The selection mark is read only once some row is known to be selected; without a
        // selection the start number, name and club stay empty.
        if (selected) {
            const int row = list.GetSelectionMark();
            proposal.startNumber = list.GetItemText(row, 1);
            const std::string cell = list.GetItemText(row, 2);
            const size_t open = cell.find('(');
            // The cell holds the name and, in parentheses, the club. For "Name(Verein)" open is 4,
            // so the name is "Name", and the rest "Verein)" loses its last character to give
            // "Verein". Without a parenthesis open is npos, substr takes the whole cell as the
            // name and the club stays empty.
            proposal.participantName = cell.substr(0, open);
            if (open != std::string::npos) {
                const std::string club = cell.substr(open + 1);
                proposal.clubName = club.substr(0, club.empty() ? 0 : club.size() - 1);
            }
        }
        proposal.sheetDate = datefield::ReadDate(view.m_Datum);
        proposal.competition = view.m_Veranstaltungsart;
        proposal.place = view.m_Veranstaltungsort;
    }
    return proposal;
}

// Today's date is the starting value and remains when the proposal brings no date.
CZielbewerbDlg::CZielbewerbDlg(CGleitorViewData& view, QWidget* parent)
    : QDialog(parent)
    , m_sheetDate(QDate::currentDate())
    , m_view(view)
{
    setWindowTitle(QStringLiteral("Zielbewerb"));
    BuildControls();
}

void CZielbewerbDlg::BuildControls()
{
    // The labels must exist before the layout code below, which fetches them by id through the
    // label helper.
    for (const Label& label : kLabels)
        withId(new QLabel(QString::fromUtf8(label.text), this), label.id);
    auto label = [this](int id) { return FindDlgItem(this, id); };

    m_startNumberField = editCombo(this, 1295);
    m_laneNumberField = editCombo(this, 1301);
    m_dateField = withId(new CDateField(this), 1296);
    m_dateField->setCalendarPopup(true);
    m_nameField = withId(new CAutoCompleteCombo(this), 1290);
    m_clubField = withId(new CAutoCompleteCombo(this), 1308);
    m_competitionField = withId(new CAutoCompleteCombo(this), 1309);
    m_placeField = withId(new CAutoCompleteCombo(this), 1310);
    m_fromField = editCombo(this, 1305);
    m_toField = editCombo(this, 1306);
    for (QComboBox* small : {m_startNumberField, m_laneNumberField, m_fromField, m_toField}) {
        small->setMinimumWidth(70);
        AcceptNumbers(small, NumberKind::Whole);
    }
    for (QComboBox* wide : {static_cast<QComboBox*>(m_nameField), static_cast<QComboBox*>(m_clubField),
                            static_cast<QComboBox*>(m_competitionField), static_cast<QComboBox*>(m_placeField)})
        wide->setMinimumWidth(240);

    auto* grid = new QGridLayout;
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(label(1293));
    numbers->addWidget(m_startNumberField);
    numbers->addStretch(1);
    numbers->addWidget(label(1302));
    numbers->addWidget(m_laneNumberField);
    int row = 0;
    grid->addLayout(numbers, row++, 0, 1, 2);
    grid->addWidget(label(1294), row, 0);
    grid->addWidget(m_dateField, row++, 1, Qt::AlignLeft);
    const std::pair<int, QWidget*> fields[] = {
        {1300, m_nameField}, {1298, m_clubField}, {1297, m_competitionField}, {1299, m_placeField}};
    for (const auto& [labelId, field] : fields) {
        grid->addWidget(label(labelId), row, 0);
        grid->addWidget(field, row++, 1);
    }
    grid->addWidget(label(1303), row, 0);
    grid->addWidget(m_fromField, row++, 1, Qt::AlignLeft);
    grid->addWidget(label(1304), row, 0);
    grid->addWidget(m_toField, row++, 1, Qt::AlignLeft);

    m_ok = withId(new QPushButton(QStringLiteral("OK"), this), 1);
    m_print = withId(new QPushButton(QStringLiteral("Drucken"), this), 1292);
    m_cancel = withId(new QPushButton(QStringLiteral("Abbrechen"), this), 2);
    m_ok->setDefault(true);
    // Without this a push button in a dialog becomes the default one when it gets the focus, and
    // Enter would then print or cancel instead of confirming with OK.
    m_print->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_print);
    buttons->addWidget(m_cancel);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addSpacing(8);
    outer->addLayout(buttons);

    // Completion depends on the last key recorded by eventFilter, so m_keyWatch can hold it back
    // while the user edits.
    for (CAutoCompleteCombo* field : {m_nameField, m_clubField, m_competitionField, m_placeField})
        connect(field, &CAutoCompleteCombo::editChanged, this, [this, field] {
            if (m_keyWatch.AutoComplete())
                field->CompleteComboText();
        });
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOkButton(); });
    connect(m_print, &QPushButton::clicked, this, [this] { OnPrintButton(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // This has to come after all controls are created, since findChildren sees only those that
    // exist. It searches recursively and so also reaches the line edits inside the combo boxes,
    // where the typing arrives.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void CZielbewerbDlg::LoadTexts()
{
    CIniTextFile texts(4);
    const std::string language = lang::readLanguageName(texts, lang::SysFileMode::CreateAndKeep);
    // Without the language file the template's own texts stay.
    if (!lang::loadLanguageFileOrReport(texts, language, false, this))
        return;
    auto text = [&texts](const char* key) { return plat::toQString(texts.GetValue(kSection, key, "")); };
    setWindowTitle(text("DlgText"));
    for (const Label& label : kLabels)
        static_cast<QLabel*>(FindDlgItem(this, label.id))->setText(text(label.key));
    m_ok->setText(text("Button_OK"));
    m_print->setText(text("Button_Drucken"));
    m_cancel->setText(text("Button_Cancel"));
    SetDateFieldTexts(this, texts);
}

void CZielbewerbDlg::FillLists()
{
    m_nameField->SetItems(sortedHistory(history::kPlayerFile, history::kPlayerList));
    m_clubField->SetItems(sortedHistory(history::kTeamFile, history::kClubList));
    m_competitionField->SetItems(sortedHistory(history::kCompetitionFile, history::kKindList));
    m_placeField->SetItems(sortedHistory(history::kCompetitionFile, history::kPlaceList));
}

// The order matters: the members are shown first, then the proposal replaces them and is shown by
// a second UpdateData. Resetting m_pdfPrintOnly here means that cancelling leaves it false, even
// if the previous dialog was ended with print.
void CZielbewerbDlg::OnInitDialog()
{
    UpdateData(false);
    m_view.m_pdfPrintOnly = false;
    const CTargetSheetProposal proposal = ProposeTargetSheet(m_view);
    if (!proposal.rangeItems.empty()) {
        for (QComboBox* range : {m_fromField, m_toField}) {
            const QSignalBlocker blocker(range);
            // Clearing an editable combo box also clears its text, and the first item added
            // becomes the current one. The text is therefore saved and put back, with the box's
            // signals blocked meanwhile.
            const QString text = range->currentText();
            range->clear();
            for (const auto& item : proposal.rangeItems)
                range->addItem(plat::toQString(item));
            range->setEditText(text);
        }
        m_startNumber = proposal.startNumber;
        m_participantName = proposal.participantName;
        m_clubName = proposal.clubName;
        if (proposal.sheetDate)
            m_sheetDate = *proposal.sheetDate;
        m_competition = proposal.competition;
        m_place = proposal.place;
        UpdateData(false);
    }
    LoadTexts();
    FillLists();
}

int CZielbewerbDlg::DoModal()
{
    OnInitDialog();
    return exec() == QDialog::Accepted ? plat::IDOK : plat::IDCANCEL;
}

// True copies the fields to the members, false the members to the fields. Despite the parameter's
// name nothing is checked here, and a copy to the members cannot fail or stop the caller.
void CZielbewerbDlg::UpdateData(bool saveAndValidate)
{
    if (saveAndValidate) {
        m_startNumber = comboText(m_startNumberField);
        m_laneNumber = comboText(m_laneNumberField);
        m_participantName = m_nameField->Text();
        m_clubName = m_clubField->Text();
        m_competition = m_competitionField->Text();
        m_place = m_placeField->Text();
        m_sheetDate = m_dateField->TypedDate();
        m_fromStartNumber = comboText(m_fromField);
        m_toStartNumber = comboText(m_toField);
        return;
    }
    setComboText(m_startNumberField, m_startNumber);
    setComboText(m_laneNumberField, m_laneNumber);
    setComboText(m_nameField, m_participantName);
    setComboText(m_clubField, m_clubName);
    setComboText(m_competitionField, m_competition);
    setComboText(m_placeField, m_place);
    m_dateField->setDate(m_sheetDate);
    setComboText(m_fromField, m_fromStartNumber);
    setComboText(m_toField, m_toStartNumber);
}

void CZielbewerbDlg::AddToHistories()
{
    using history::EmptyValue;
    // Handles one history file with all its lists, so a file is opened and saved once. If every
    // value is empty the file is not opened at all. With an empty competition and the place "Ort",
    // it is opened, the empty value is skipped and only the place is added. A failure is reported
    // and ends the work on this file; the next ones are still tried.
    auto add = [this](const char* fileName, const std::vector<std::pair<const char*, std::string>>& entries) {
        bool any = false;
        for (const auto& entry : entries)
            any = any || !entry.second.empty();
        if (!any)
            return;
        history::CHistoryFile file;
        if (!file.OpenForAdding(fileName)) {
            history::ReportNotSaved(m_view.m_languageName, kSection, file);
            return;
        }
        for (const auto& [list, value] : entries)
            file.Add(list, value, EmptyValue::Skipped);
        if (!file.Save())
            history::ReportNotSaved(m_view.m_languageName, kSection, file);
    };
    add(history::kPlayerFile, {{history::kPlayerList, m_participantName}});
    add(history::kTeamFile, {{history::kClubList, m_clubName}});
    add(history::kCompetitionFile, {{history::kKindList, m_competition}, {history::kPlaceList, m_place}});
}

void CZielbewerbDlg::OnOkButton()
{
    // The members must be refreshed before AddToHistories reads them. A history that could not be
    // saved does not keep the dialog open.
    UpdateData(true);
    AddToHistories();
    accept();
}

void CZielbewerbDlg::OnPrintButton()
{
    // Set before the shared OK path, because that path ends by accepting the dialog.
    m_view.m_pdfPrintOnly = true;
    OnOkButton();
}

// A filter sees the key before the watched widget does, so m_keyWatch is up to date when the text
// change triggers editChanged. The key is only noted here and goes on through the base class.
bool CZielbewerbDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        m_keyWatch.KeyPressed(key->key(), key->modifiers());
    }
    return QDialog::eventFilter(watched, event);
}
