/*
 * Collects the data of a team's start card in a modal window, with starting values from the view,
 * the stored lists and the member file. BuildControls creates the controls under their ids, by
 * which SetLanguageTexts finds labels and group boxes again. DoModal runs OnInitDialog before
 * exec, as the window has no lists or language texts until then. While it is open the input lives
 * in the controls; OK moves it into the fields with UpdateData(true). A surname picked or
 * completed fills first name, pass number and birth date from m_MemberList, and the key watch fed
 * by eventFilter decides whether typed text is completed.
 */
#include "entry/mannschaftsstartkartedlg.h"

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
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

constexpr const char* kSection = "Mannschaftsstartkarte eingeben";
constexpr const char* kPrintSection = "Drucken_Mannschaft_Bahnkarten";

// Controls that take a language text, with their template texts.
struct Text {
    int id;
    const char* text; // UTF-8
    const char* key;
};
// Ids 1237 to 1242 must stay in one run, since BuildControls reaches the six row labels as 1237 +
// r.
constexpr Text kLabels[] = {
    {1229, "Start - Nr.:", "Static_StartNr"},
    {1230, "Datum:", "Static_Datum"},
    {1231, "Wettbewerb:", "Static_Wettbewerb"},
    {1232, "Ort:", "Static_Ort"},
    {1233, "Verein:", "Static_Verein"},
    {1234, "Verband:", "Static_Verband"},
    {1235, "Mannschaftsbezeichnung:", "Static_Mannschaftsbezeichnung"},
    {1236, "Eintragungen des Schiedsrichters:", "Static_Eintragungen_Schiri"},
    {1259, "Name", "Static_Name"},
    {1266, "Vorname", "Static_Vorname"},
    {1273, "Spielerpass-Nr.", "Static_SpielerpassNr"},
    {1297, "Geburtsdatum", "Static_Geburtsdatum"},
    {1275, "Strafen", "Static_Strafen"},
    {1276, "Bussgeld", "Static_Bussgeld"},
    {1237, "Mannschaftsführer(in):", "Static_Mannschaftsfuehrer"},
    {1238, "Ersatz Mannschaftsführer(in):", "Static_Ersatz_Mannschaftsfuehrer"},
    {1239, "Spieler(in):", "Static_Spieler1"},
    {1240, "Spieler(in):", "Static_Spieler2"},
    {1241, "Spieler(in):", "Static_Spieler3"},
    {1242, "Spieler(in):", "Static_Spieler4"},
    {1243, "Bemerkungen, Verletzungen, einbehaltene Spielerpässe etc.", "Static_Bemerkungen"},
    {1290, "Grund der nicht Vorlage des Spielerpasses", "Static_Grund_Spielerpass"},
};

// The index 0 to 5 is the player row in all six tables. Some of the id runs have gaps, so they
// cannot be counted up from the first id: row 1 has birth date 1292 after 1289 and penalty 1279
// after 1277.
constexpr int kSurnameIds[6] = {1253, 1254, 1255, 1256, 1257, 1258};
constexpr int kFirstNameIds[6] = {1260, 1261, 1262, 1263, 1264, 1265};
constexpr int kPassIds[6] = {1267, 1268, 1269, 1270, 1271, 1272};
constexpr int kBirthIds[6] = {1289, 1292, 1293, 1294, 1295, 1296};
constexpr int kPenaltyIds[6] = {1277, 1279, 1281, 1282, 1283, 1284};
constexpr int kFineIds[6] = {1278, 1280, 1285, 1286, 1287, 1288};

CDateField* dateEdit(QWidget* parent, int id)
{
    auto* date = withId(new CDateField(parent), id);
    date->setCalendarPopup(true);
    return date;
}

CDateField* birthDateEdit(QWidget* parent, int id)
{
    // A birth date may be unknown: the card then prints none.
    auto* date = dateEdit(parent, id);
    date->AllowNoDate();
    return date;
}

// Swaps the list but keeps what the box shows. clear empties the edit text and the first addItem
// selects that item, so the index goes back to -1 and the saved text is written last. The box's
// signals stay blocked so that no handler takes the change for input.
void setItems(QComboBox* combo, const std::vector<std::string>& items)
{
    const QSignalBlocker blocker(combo);
    const QString text = combo->currentText();
    combo->clear();
    for (const auto& item : items)
        combo->addItem(plat::toQString(item));
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

} // namespace

CMannschaftsstartkarteDlg::CMannschaftsstartkarteDlg(CGleitorViewData& view, QWidget* parent)
    : QDialog(parent)
    , m_dtDatum(QDate::currentDate())
    , m_view(view)
{
    setWindowTitle(QStringLiteral("Mannschaftsstartkarte Vorderseite"));
    BuildControls();
}

void CMannschaftsstartkarteDlg::BuildControls()
{
    // The labels have to exist first, because the layout code below fetches them by id.
    for (const Text& label : kLabels)
        withId(new QLabel(QString::fromUtf8(label.text), this), label.id);
    auto label = [this](int id) { return FindDlgItem(this, id); };

    // Event data
    auto* eventBox = withId(new QGroupBox(QStringLiteral("Daten zum Bewerb"), this), 1252);
    m_startNr = editCombo(this, 1228, 70);
    AcceptNumbers(m_startNr, NumberKind::Whole);
    m_datum = dateEdit(this, 1245);
    m_wettbewerb = withId(new CAutoCompleteCombo(this), 1244);
    m_ort = withId(new CAutoCompleteCombo(this), 1246);
    m_verein = editCombo(this, 1247, 200);
    m_verband = withId(new CAutoCompleteCombo(this), 1248);
    m_mannschaft = editCombo(this, 1249, 200);
    for (QComboBox* wide : {static_cast<QComboBox*>(m_wettbewerb), static_cast<QComboBox*>(m_ort),
                            static_cast<QComboBox*>(m_verband)})
        wide->setMinimumWidth(200);
    m_schiri = withId(new QTextEdit(this), 1250);
    // Pasted formatting is dropped, which fits the plain text that UpdateData reads. Tab moves on
    // to the next control instead of entering a tab character.
    m_schiri->setAcceptRichText(false);
    m_schiri->setTabChangesFocus(true);
    m_schiri->setFixedHeight(48);

    auto* eventGrid = new QGridLayout(eventBox);
    eventGrid->addWidget(label(1229), 0, 0);
    eventGrid->addWidget(m_startNr, 0, 1, Qt::AlignLeft);
    eventGrid->addWidget(label(1230), 0, 2);
    eventGrid->addWidget(m_datum, 0, 3, Qt::AlignLeft);
    eventGrid->addWidget(label(1231), 1, 0);
    eventGrid->addWidget(m_wettbewerb, 1, 1);
    eventGrid->addWidget(label(1232), 1, 2);
    eventGrid->addWidget(m_ort, 1, 3);
    eventGrid->addWidget(label(1233), 2, 0);
    eventGrid->addWidget(m_verein, 2, 1);
    eventGrid->addWidget(label(1234), 2, 2);
    eventGrid->addWidget(m_verband, 2, 3);
    eventGrid->addWidget(label(1235), 3, 0);
    eventGrid->addWidget(m_mannschaft, 3, 1);
    eventGrid->addWidget(label(1236), 4, 0, 1, 4);
    eventGrid->addWidget(m_schiri, 5, 0, 1, 4);
    eventGrid->setColumnStretch(1, 1);
    eventGrid->setColumnStretch(3, 1);

    // Players
    auto* playerBox = withId(new QGroupBox(QStringLiteral("Spieler der Mannschaft"), this), 1251);
    auto* playerGrid = new QGridLayout(playerBox);
    const int headings[] = {1259, 1266, 1273, 1297, 1275, 1276};
    for (int c = 0; c < 6; ++c)
        playerGrid->addWidget(label(headings[c]), 0, c + 1);
    // Grid row 0 holds the headings, so player row r goes to grid row r + 1: r = 0 puts label 1237
    // in row 1, r = 5 puts label 1242 in row 6. The remarks follow from row 7 on.
    for (int r = 0; r < 6; ++r) {
        const size_t i = static_cast<size_t>(r);
        m_surname[i] = withId(new CAutoCompleteCombo(this), kSurnameIds[r]);
        m_surname[i]->setMinimumWidth(130);
        m_firstName[i] = editCombo(this, kFirstNameIds[r], 110);
        m_passNr[i] = editCombo(this, kPassIds[r], 90);
        m_birth[i] = birthDateEdit(this, kBirthIds[r]);
        m_penalty[i] = editCombo(this, kPenaltyIds[r], 110);
        m_fine[i] = editCombo(this, kFineIds[r], 90);
        AcceptNumbers(m_fine[i], NumberKind::Amount);
        playerGrid->addWidget(label(1237 + r), r + 1, 0);
        playerGrid->addWidget(m_surname[i], r + 1, 1);
        playerGrid->addWidget(m_firstName[i], r + 1, 2);
        playerGrid->addWidget(m_passNr[i], r + 1, 3);
        playerGrid->addWidget(m_birth[i], r + 1, 4);
        playerGrid->addWidget(m_penalty[i], r + 1, 5);
        playerGrid->addWidget(m_fine[i], r + 1, 6);
        // Typing may have to complete the name before the row can be filled, while a pick from the
        // list is already a full entry and fills it directly. r is captured by value because the
        // connections outlive the loop.
        connect(m_surname[i], &CAutoCompleteCombo::editChanged, this, [this, r] { OnSurnameEdited(r); });
        connect(m_surname[i], qOverload<int>(&QComboBox::activated), this, [this, r] { FillPlayerRow(r); });
    }
    m_bemerkungen = withId(new QTextEdit(this), 1274);
    m_bemerkungen->setAcceptRichText(false);
    m_bemerkungen->setTabChangesFocus(true);
    m_bemerkungen->setFixedHeight(56);
    m_grund = withId(new QLineEdit(this), 1291);
    playerGrid->addWidget(label(1243), 7, 0, 1, 7);
    playerGrid->addWidget(m_bemerkungen, 8, 0, 1, 7);
    playerGrid->addWidget(label(1290), 9, 0, 1, 2);
    playerGrid->addWidget(m_grund, 9, 2, 1, 5);

    // Document settings and buttons
    auto* settingsBox = withId(new QGroupBox(QStringLiteral("Einstellungen"), this), 1346);
    withId(new QLabel(QStringLiteral("Schriftgrösse:"), this), 1347);
    m_schriftgroesse = editCombo(this, 1054, 60);
    AcceptNumbers(m_schriftgroesse, NumberKind::Whole, 3);
    auto* settingsRow = new QHBoxLayout(settingsBox);
    settingsRow->addWidget(label(1347));
    settingsRow->addWidget(m_schriftgroesse);
    settingsRow->addStretch(1);

    m_ok = withId(new QPushButton(QStringLiteral("OK"), this), 1);
    m_cancel = withId(new QPushButton(QStringLiteral("Cancel"), this), 2);
    m_ok->setDefault(true);
    // A focused button with auto default would take Enter for itself; without it Enter still means
    // OK.
    m_cancel->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(settingsBox);
    bottom->addStretch(1);
    bottom->addWidget(m_ok, 0, Qt::AlignBottom);
    bottom->addWidget(m_cancel, 0, Qt::AlignBottom);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(eventBox);
    outer->addWidget(playerBox);
    outer->addLayout(bottom);

    for (CAutoCompleteCombo* field : {m_wettbewerb, m_ort, m_verband})
        connect(field, &CAutoCompleteCombo::editChanged, this, [this, field] {
            if (m_keyWatch.AutoComplete())
                field->CompleteComboText();
        });
    connect(m_ok, &QPushButton::clicked, this, [this] { OnBnClickedOk(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Has to stay behind the creation of the last control: findChildren returns what exists now,
    // including the line edits inside the combo boxes, and the keys of a child made later would
    // not reach the key watch.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

// Replaces the template texts, so the controls must be in place. The results of the lookups are
// cast and used without a check, so each id named here or in kLabels must have been created as
// that type of widget.
void CMannschaftsstartkarteDlg::SetLanguageTexts()
{
    CIniTextFile texts(4);
    const std::string language = lang::readLanguageName(texts, lang::SysFileMode::CreateAndKeep);
    // Without the language file every text is empty.
    lang::loadLanguageFileOrReport(texts, language, false, this);
    auto text = [&texts](const char* section, const char* key) {
        return plat::toQString(texts.GetValue(section, key, ""));
    };
    setWindowTitle(text(kSection, "DlgText"));
    for (const Text& label : kLabels)
        static_cast<QLabel*>(FindDlgItem(this, label.id))->setText(text(kSection, label.key));
    static_cast<QGroupBox*>(FindDlgItem(this, 1252))->setTitle(text(kSection, "Static_Box_Daten_Bewerb"));
    static_cast<QGroupBox*>(FindDlgItem(this, 1251))->setTitle(text(kSection, "Static_Box_Spieler_Mannschaft"));
    static_cast<QGroupBox*>(FindDlgItem(this, 1346))->setTitle(text(kPrintSection, "Einstellungen_Drucken"));
    static_cast<QLabel*>(FindDlgItem(this, 1347))->setText(text(kPrintSection, "Schriftgroesse"));
    m_ok->setText(text(kSection, "Button_OK"));
    m_cancel->setText(text(kSection, "Button_Cancel"));
    SetDateFieldTexts(this, texts);
}

// FineItems must return at least one entry, because front is read from it. setItems keeps the old
// text, so the first entry is set explicitly and each row starts with it.
void CMannschaftsstartkarteDlg::FillFineLists()
{
    const std::vector<std::string> fines = startcard::FineItems();
    for (QComboBox* fine : m_fine) {
        setItems(fine, fines);
        setComboText(fine, fines.front());
    }
}

// The fields go into the controls before the lists are filled, and setItems leaves those texts
// standing. The fines and the font size 10 are set in the boxes after the last UpdateData(false),
// so the fields do not have them yet: they arrive with UpdateData(true), and another
// UpdateData(false) before that would overwrite them.
void CMannschaftsstartkarteDlg::OnInitDialog()
{
    UpdateData(false);
    m_view.m_pdfPrintOnly = false;
    const plat::ReportList& list = *m_view.m_pList;
    // With rows in the list, columns 1 and 2 of the marked row supply start number and club. With
    // none, the view's date, event and place are not taken over either.
    if (list.GetItemCount() > 0) {
        const int mark = list.GetSelectionMark();
        m_strStartNr = list.GetItemText(mark, 1);
        m_strVerein = list.GetItemText(mark, 2);
        // A view date that names no day leaves today's.
        if (const auto date = datefield::ReadDate(m_view.m_Datum))
            m_dtDatum = *date;
        m_strWettbewerb = m_view.m_Veranstaltungsart;
        m_strOrt = m_view.m_Veranstaltungsort;
        UpdateData(false);
    }
    SetLanguageTexts();
    FillFineLists();
    setItems(m_schriftgroesse, startcard::FontSizeItems());
    setComboText(m_schriftgroesse, "10");

    const startcard::CompetitionLists lists = startcard::ReadCompetitionLists();
    m_wettbewerb->SetItems(lists.kinds);
    m_ort->SetItems(lists.places);
    m_strVerband = startcard::ReadAssociationName();
    // An empty association name gives an empty list instead of one blank entry.
    m_verband->SetItems(m_strVerband.empty() ? std::vector<std::string>{} : std::vector<std::string>{m_strVerband});
    setComboText(m_verband, m_strVerband);

    m_MemberList = startcard::LoadMemberList(startcard::MemberFilePath());
    std::vector<std::string> surnames;
    // One surname per member in the same order, repeated names included, because FillPlayerRow
    // uses the box's index as the index into m_MemberList. Sorting or thinning out the surnames
    // here would put another member's pass number into the row.
    for (const auto& member : m_MemberList)
        surnames.push_back(member.m_strNachname);
    for (CAutoCompleteCombo* box : m_surname)
        box->SetItems(surnames);
}

int CMannschaftsstartkarteDlg::DoModal()
{
    OnInitDialog();
    return exec() == QDialog::Accepted ? plat::IDOK : plat::IDCANCEL;
}

// True copies controls to fields and returns; false copies fields to controls. A new field needs
// its line in both halves, or its value is lost in one direction.
void CMannschaftsstartkarteDlg::UpdateData(bool saveAndValidate)
{
    if (saveAndValidate) {
        m_strStartNr = comboText(m_startNr);
        m_dtDatum = m_datum->TypedDate();
        m_strWettbewerb = m_wettbewerb->Text();
        m_strOrt = m_ort->Text();
        m_strVerein = comboText(m_verein);
        m_strVerband = m_verband->Text();
        m_strMannschaftsbezeichnung = comboText(m_mannschaft);
        m_strEintragungenSchiri = plat::fromQString(m_schiri->toPlainText());
        for (size_t r = 0; r < 6; ++r) {
            startcard::PlayerRow& row = m_rows[r];
            row.surname = m_surname[r]->Text();
            row.firstName = comboText(m_firstName[r]);
            row.passNumber = comboText(m_passNr[r]);
            row.birthDate = m_birth[r]->TypedDate();
            row.penalty = comboText(m_penalty[r]);
            row.fine = comboText(m_fine[r]);
        }
        m_strBemerkungen = plat::fromQString(m_bemerkungen->toPlainText());
        m_strGrundSpielerpass = plat::fromQString(m_grund->text());
        m_strSchriftgroesse = comboText(m_schriftgroesse);
        return;
    }
    setComboText(m_startNr, m_strStartNr);
    m_datum->setDate(m_dtDatum);
    setComboText(m_wettbewerb, m_strWettbewerb);
    setComboText(m_ort, m_strOrt);
    setComboText(m_verein, m_strVerein);
    setComboText(m_verband, m_strVerband);
    setComboText(m_mannschaft, m_strMannschaftsbezeichnung);
    m_schiri->setPlainText(plat::toQString(m_strEintragungenSchiri));
    for (size_t r = 0; r < 6; ++r) {
        const startcard::PlayerRow& row = m_rows[r];
        setComboText(m_surname[r], row.surname);
        setComboText(m_firstName[r], row.firstName);
        setComboText(m_passNr[r], row.passNumber);
        // Birth dates go through ShowDate, because a row may hold the invalid QDate that stands
        // for no date; the event date's control was not set up for that.
        m_birth[r]->ShowDate(row.birthDate);
        setComboText(m_penalty[r], row.penalty);
        setComboText(m_fine[r], row.fine);
    }
    m_bemerkungen->setPlainText(plat::toQString(m_strBemerkungen));
    m_grund->setText(plat::toQString(m_strGrundSpielerpass));
    setComboText(m_schriftgroesse, m_strSchriftgroesse);
}

// Completes the surname and fills the row, but the filling is left out when the edit was inside
// the text. With "Mei" just typed, length and end are both 3 and the row is filled; with the
// cursor behind the second letter of "Meier", end is 2 against 5 and the other columns stay as
// they are.
void CMannschaftsstartkarteDlg::OnSurnameEdited(int row)
{
    if (!m_keyWatch.AutoComplete())
        return;
    CAutoCompleteCombo* box = SurnameBox(row);
    QLineEdit* edit = box->lineEdit();
    // Both numbers are taken before CompleteComboText, which can change text and selection. A
    // selection counts up to its end, so a selected tail is still writing at the end.
    const int length = static_cast<int>(edit->text().size());
    const int end = edit->hasSelectedText()
                        ? edit->selectionStart() + static_cast<int>(edit->selectedText().size())
                        : edit->cursorPosition();
    box->CompleteComboText();
    if (end >= length)
        FillPlayerRow(row);
}

void CMannschaftsstartkarteDlg::FillPlayerRow(int row)
{
    const size_t r = static_cast<size_t>(row);
    // The member whose entry the box shows, also as typed in other letter
    // case or offered after the typed beginning; none while its text is no
    // entry.
    CAutoCompleteCombo* box = m_surname[r];
    // Typing can leave the index on an entry chosen earlier, so the index counts only while that
    // entry equals the text apart from letter case: "meier" passes for "Meier", "Meie" does not
    // and is treated as no member.
    int index = box->currentIndex();
    if (index >= 0 && box->itemText(index).compare(box->lineEdit()->text(), Qt::CaseInsensitive) != 0)
        index = -1;
    // Clears just the columns that come from the member list; penalty and fine are the user's own
    // input and stay.
    if (index < 0) {
        setComboText(m_firstName[r], "");
        setComboText(m_passNr[r], "");
        SetBirthDate("", row, false);
        return;
    }
    if (m_MemberList.empty() || static_cast<size_t>(index) >= m_MemberList.size())
        return;
    const startcard::CSpielerDaten& member = m_MemberList[static_cast<size_t>(index)];
    setComboText(m_firstName[r], member.m_strVorname);
    setComboText(m_passNr[r], member.m_strPassnummer);
    SetBirthDate(member.m_strGebDat, row, true);
}

void CMannschaftsstartkarteDlg::SetBirthDate(const std::string& text, int row, bool member)
{
    CDateField* picker = m_birth[static_cast<size_t>(row)];
    // The invalid QDate shows the field without a date, which birthDateEdit allowed for these
    // fields.
    if (!member) {
        picker->ShowDate(QDate());
        return;
    }
    if (const auto date = datefield::ReadDate(text))
        picker->setDate(*date);
}

// UpdateData(true) has to come first, as everything after it works on the fields and not on the
// controls. notSaved is handed to both save calls to report a history file that was not stored;
// neither call keeps the dialog from closing.
void CMannschaftsstartkarteDlg::OnBnClickedOk()
{
    UpdateData(true);
    const auto notSaved = [this](const history::CHistoryFile& file) {
        history::ReportNotSaved(m_view.m_languageName, kSection, file);
    };
    startcard::SavePlayerNames(m_rows, notSaved);
    startcard::SaveCompetitionLists(m_strWettbewerb, m_strOrt, notSaved);
    // Runs after the saving, so SavePlayerNames gets the fines as they were entered. The completed
    // form goes into the fields only, not back into the boxes.
    for (auto& row : m_rows)
        row.fine = startcard::CompleteFine(row.fine);
    accept();
}

// An event filter sees a key before the widget does, so m_keyWatch already knows it when the
// editChanged that follows asks whether to complete. The key is only noted and still goes on to
// the widget.
bool CMannschaftsstartkarteDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        m_keyWatch.KeyPressed(key->key(), key->modifiers());
    }
    return QDialog::eventFilter(watched, event);
}
