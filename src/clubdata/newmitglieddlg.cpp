/*
 * Builds the member window, carries values between its widgets and a MemberForm, and hands that
 * form to CNewMitgliedLogic for the checks and the list. The constructor only creates and arranges
 * the widgets; OnInitDialog has to follow, because it loads the texts and lists and then shows the
 * first form. SetForm writes the widgets and Form reads them back, so a new field needs a line in
 * both. Dates take a detour through m_dates: a picker cannot hold a stored text that is no date,
 * so the array, not the picker, is what Form reads.
 */
#include "clubdata/newmitglieddlg.h"

#include "clubdata/datenmanagerlogic.h"
#include "controls/controlid.h"
#include "controls/datefield.h"
#include "controls/hoverbutton.h"
#include "controls/picturectrl.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The language section for this window's texts; only the edit mode's button caption and the photo
// tooltip are taken from others.
constexpr const char* kSection = "MITGLIED_ANLEGEN";

} // namespace

CNewMitglied::CNewMitglied(CDatenManagerLogic& owner, QWidget* parent, clubdata::Clock clock)
    : CClubDataEntryDialog(owner, parent)
    , m_logic(owner, std::move(clock))
{
    auto label = [this](int id, const char* key) {
        auto* l = withId(new QLabel(this), id);
        AddText(l, key);
        return l;
    };
    auto edit = [this](int id) { return withId(new QLineEdit(this), id); };
    auto box = [this](int id, const char* key) {
        auto* b = withId(new QCheckBox(this), id);
        AddText(b, key);
        // setChecked does not raise clicked, so this runs for the user's own clicks. SetForm
        // therefore has to call UpdateEnabling itself.
        connect(b, &QCheckBox::clicked, this, &CNewMitglied::UpdateEnabling);
        return b;
    };

    m_nachname = edit(2011);
    m_vorname = edit(2012);
    m_plz = edit(2013);
    m_ort = edit(2014);
    m_strasse = edit(2015);
    m_sektion = withId(new QComboBox(this), 1054);
    // Editable with NoInsert: a section that is not in the list can be typed and is taken over,
    // but Enter does not add it to the list.
    m_sektion->setEditable(true);
    m_sektion->setInsertPolicy(QComboBox::NoInsert);
    m_funktion = edit(2019);
    m_passnummer = edit(2017);
    m_telefon = edit(2016);
    m_handy = edit(2078);
    m_email = edit(2079);

    // In the order of DateIndex, not by number: the committee date comes second and has 2124. The
    // index i also selects the entry in m_dates, so both orders must stay the same.
    const int pickerIds[kDateCount] = {2120, 2124, 2121, 2122, 2123};
    for (int i = 0; i < kDateCount; ++i) {
        auto* picker = withId(new CDateField(this), pickerIds[i]);
        picker->setCalendarPopup(true);
        m_pickers[i] = picker;
        // A date the user sets replaces a stored text the picker could not show.
        connect(picker, &QDateTimeEdit::dateChanged, this, [this, i](const QDate& date) {
            // Set drops the kept text, so from now on the row gets the picked date. The special
            // text goes too, or the picker would still show the old text at its minimum date.
            // ShowDate blocks this signal while it fills the picker.
            m_dates[i].Set(date);
            m_pickers[i]->setSpecialValueText(QString());
        });
    }
    m_gebUnknown = box(2142, "Static_nicht_bekannt");
    m_ausschussJa = box(1344, "Static_ja");
    m_eintrittUnknown = box(2143, "Static_nicht_bekannt");
    m_austrittUse = box(2141, "Static_Verwenden");
    m_wiedereintrittUse = box(2144, "Static_Verwenden");

    auto* grid = new QGridLayout;
    int row = 0;
    // Puts label, field and an optional check box into three neighbouring columns of the current
    // row. The left block starts at column 0, the right one at column 4, and column 3 is the gap.
    // row is captured by reference, so each ++row below moves both blocks down together.
    auto add = [&](int column, int labelId, const char* key, QWidget* field, QWidget* extra = nullptr) {
        grid->addWidget(label(labelId, key), row, column);
        grid->addWidget(field, row, column + 1);
        if (extra)
            grid->addWidget(extra, row, column + 2);
    };
    // Left: name and address, birth date, section, committee.
    add(0, 2159, "Static_Anrede", m_anrede);
    add(4, 2161, "Static_Eintritt", m_pickers[dateEintritt], m_eintrittUnknown);
    ++row;
    add(0, 2168, "Static_Titel", m_titel);
    add(4, 2162, "Static_Austritt", m_pickers[dateAustritt], m_austrittUse);
    ++row;
    add(0, 2152, "Static_Nachname", m_nachname);
    add(4, 2166, "Static_Wiedereintritt", m_pickers[dateWiedereintritt], m_wiedereintrittUse);
    ++row;
    add(0, 2153, "Static_Vorname", m_vorname);
    add(4, 2164, "Static_PassNr", m_passnummer);
    ++row;
    add(0, 2154, "Static_Plz", m_plz);
    add(4, 2157, "Static_Telefon", m_telefon);
    ++row;
    add(0, 2155, "Static_Ort", m_ort);
    add(4, 2163, "Static_Handy", m_handy);
    ++row;
    add(0, 2156, "Static_Strasse", m_strasse);
    add(4, 2158, "Static_eMail", m_email);
    ++row;
    // This is row 7. From here the right block stays empty, which leaves rows 7 to 10 free for the
    // photo group.
    add(0, 2160, "Static_Geb_Datum", m_pickers[dateGeb], m_gebUnknown);
    ++row;
    add(0, 2167, "Static_Sektion", m_sektion);
    ++row;
    add(0, 2165, "Static_Ausschussmitglied", m_pickers[dateAusschuss], m_ausschussJa);
    ++row;
    add(0, 2169, "Static_Ausschussfunktion", m_funktion);
    grid->setColumnMinimumWidth(1, 200);
    grid->setColumnMinimumWidth(5, 110);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(3, 16);

    // Photo and note under the right column.
    auto* photoGroup = withId(new QGroupBox(this), 2087);
    AddText(photoGroup, "Static_Foto_von_Mitglied");
    auto* photo = new QHBoxLayout(photoGroup);
    // The picture control belongs to the base class, so it is moved into the group here instead of
    // being created.
    m_picture->setParent(photoGroup);
    SetDlgCtrlID(m_picture, 2088);
    m_picture->setFixedSize(100, 120);
    m_photoButton = withId(new CHoverButton(photoGroup), 2045);
    m_photoButton->setFixedSize(32, 32);
    photo->addWidget(m_picture);
    photo->addWidget(m_photoButton, 0, Qt::AlignBottom);
    photo->addStretch(1);
    connect(m_photoButton, &QPushButton::clicked, this, &CNewMitglied::OnChoosePhoto);

    auto* noteGroup = withId(new QGroupBox(this), 2089);
    AddText(noteGroup, "Static_Notiz");
    auto* note = new QVBoxLayout(noteGroup);
    m_bemerkung = withId(new QPlainTextEdit(noteGroup), 2018);
    // Otherwise Tab would put a tab character into the note and the keyboard could not leave the
    // field with it.
    m_bemerkung->setTabChangesFocus(true);
    m_bemerkung->setMinimumHeight(60);
    note->addWidget(m_bemerkung);
    // Four rows from row 7 end at row 10, the committee function; the note follows in row 11
    // across columns 0 to 6. Adding or removing a row above means changing these numbers too.
    grid->addWidget(photoGroup, 7, 4, 4, 3);
    grid->addWidget(noteGroup, 11, 0, 1, 7);

    m_addButton = withId(new QPushButton(this), 2080);
    m_addButton->setDefault(true);
    m_closeButton = withId(new QPushButton(this), plat::IDCANCEL);
    // Without this the close button would become the default while it has the focus, and Enter
    // would close the window instead of adding the member.
    m_closeButton->setAutoDefault(false);
    AddText(m_closeButton, "Button_Schliessen");
    connect(m_addButton, &QPushButton::clicked, this, &CNewMitglied::OnAdd);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_closeButton);
    buttons->addWidget(m_addButton);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    WatchKeys();
}

CNewMitglied::~CNewMitglied() = default;

// Call it after the constructor and before the dialog runs. The lists are filled before SetForm:
// adding items to an empty combo box selects the first one, which would overwrite the member's
// section in the edit line.
void CNewMitglied::OnInitDialog()
{
    SetTexts(kSection);
    SetDateFieldTexts(this, m_owner.m_language);
    m_sektion->clear();
    QStringList sections;
    for (const std::string& s : m_logic.Sections())
        sections << plat::toQString(s);
    // Sorted for display only; the row stores the section's text, not its position, so the order
    // may change freely.
    sections.sort(Qt::CaseInsensitive);
    m_sektion->addItems(sections);
    LoadSalutationLists();
    m_photoButton->SetIcon(2149);
    m_photoButton->SetFlat(true);
    m_photoButton->SetTooltipText(m_owner.Text("MAIL", "Button_Oeffnen"));

    SetForm(m_logic.InitialForm());
    if (m_logic.IsEditMode()) {
        setWindowTitle(plat::toQString(m_owner.Text(kSection, "DlgText_Bearbeiten")));
        m_addButton->setText(plat::toQString(m_owner.Text("VEREIN_ANLEGEN", "Button_Uebernehmen")));
    } else {
        setWindowTitle(plat::toQString(m_owner.Text(kSection, "DlgText_Neu")));
        m_addButton->setText(plat::toQString(m_owner.Text(kSection, "Button_Hinzufuegen")));
    }
    m_anrede->setFocus();
}

// Shows one date and records it in m_dates. A stored "1985", for instance, is no full date: the
// picker displays it as special text, Form returns it as kept text, and the row gets "1985" back
// unless the user picks a date.
void CNewMitglied::ShowDate(int index, const MemberDate& date)
{
    CDateField* picker = m_pickers[index];
    // setDate would otherwise run the constructor's dateChanged handler, which empties the special
    // text just set.
    const QSignalBlocker block(picker);
    if (date.keptText.empty()) {
        picker->setSpecialValueText(QString());
        picker->setDate(date.date);
    } else {
        // A stored text that is no date is shown as it stands.
        picker->setSpecialValueText(plat::toQString(date.keptText));
        // Qt shows the special value text only while the picker stands at its minimum date. That
        // minimum is never taken for the member's date, since m_dates gets the original entry
        // below.
        picker->setDate(picker->minimumDate());
    }
    m_dates[index] = date;
}

void CNewMitglied::SetForm(const MemberForm& f)
{
    m_anrede->SetText(f.anrede);
    m_titel->SetText(f.titel);
    const std::pair<QLineEdit*, const std::string*> edits[] = {
        {m_nachname, &f.nachname}, {m_vorname, &f.vorname}, {m_plz, &f.plz},         {m_ort, &f.ort},
        {m_strasse, &f.strasse},   {m_funktion, &f.funktion}, {m_passnummer, &f.passnummer},
        {m_telefon, &f.telefon},   {m_handy, &f.handy},     {m_email, &f.email},
    };
    for (const auto& [edit, text] : edits)
        edit->setText(plat::toQString(*text));
    // Sets the text instead of looking for a list entry, so a section missing from the language
    // file still appears as stored.
    m_sektion->setEditText(plat::toQString(f.sektion));
    m_bemerkung->setPlainText(plat::toQString(f.bemerkung));
    ShowDate(dateGeb, f.gebDat);
    ShowDate(dateAusschuss, f.ausschuss);
    ShowDate(dateEintritt, f.eintritt);
    ShowDate(dateAustritt, f.austritt);
    ShowDate(dateWiedereintritt, f.wiedereintritt);
    m_gebUnknown->setChecked(f.gebDatUnknown);
    m_eintrittUnknown->setChecked(f.eintrittUnknown);
    m_ausschussJa->setChecked(f.ausschussJa);
    m_austrittUse->setChecked(f.austrittUse);
    m_wiedereintrittUse->setChecked(f.wiedereintrittUse);
    SetPhotoPath(f.foto);
    // Comes after all setChecked calls, because the enabling is worked out from the boxes as they
    // now stand.
    UpdateEnabling();
}

// Reads every field, disabled ones included. Whether a date counts is decided later by its check
// box, in RowTexts.
MemberForm CNewMitglied::Form() const
{
    MemberForm f;
    f.anrede = m_anrede->Text();
    f.titel = m_titel->Text();
    f.nachname = plat::fromQString(m_nachname->text());
    f.vorname = plat::fromQString(m_vorname->text());
    f.plz = plat::fromQString(m_plz->text());
    f.ort = plat::fromQString(m_ort->text());
    f.strasse = plat::fromQString(m_strasse->text());
    f.sektion = plat::fromQString(m_sektion->currentText());
    f.funktion = plat::fromQString(m_funktion->text());
    f.passnummer = plat::fromQString(m_passnummer->text());
    f.telefon = plat::fromQString(m_telefon->text());
    f.handy = plat::fromQString(m_handy->text());
    f.email = plat::fromQString(m_email->text());
    f.foto = m_photoPath;
    f.bemerkung = plat::fromQString(m_bemerkung->toPlainText());
    // Taken from m_dates and not from the pickers, which would return their minimum date for a
    // kept text.
    f.gebDat = m_dates[dateGeb];
    f.ausschuss = m_dates[dateAusschuss];
    f.eintritt = m_dates[dateEintritt];
    f.austritt = m_dates[dateAustritt];
    f.wiedereintritt = m_dates[dateWiedereintritt];
    f.gebDatUnknown = m_gebUnknown->isChecked();
    f.eintrittUnknown = m_eintrittUnknown->isChecked();
    f.ausschussJa = m_ausschussJa->isChecked();
    f.austrittUse = m_austrittUse->isChecked();
    f.wiedereintrittUse = m_wiedereintrittUse->isChecked();
    return f;
}

// Reads the whole form and asks MemberForm for the rules, so they stay in one place. The committee
// box governs two fields, the date and the function.
void CNewMitglied::UpdateEnabling()
{
    const MemberForm f = Form();
    m_pickers[dateGeb]->setEnabled(f.GebDatEnabled());
    m_pickers[dateEintritt]->setEnabled(f.EintrittEnabled());
    m_pickers[dateAusschuss]->setEnabled(f.AusschussEnabled());
    m_funktion->setEnabled(f.AusschussEnabled());
    m_pickers[dateAustritt]->setEnabled(f.AustrittEnabled());
    m_pickers[dateWiedereintritt]->setEnabled(f.WiedereintrittEnabled());
}

// Takes the form over and then acts on the result. The pickers have to finish first, because Form
// reads m_dates, which only changes through their dateChanged signal.
void CNewMitglied::OnAdd()
{
    // A date still being typed lands first.
    for (CDateField* picker : m_pickers)
        picker->FinishTyping();
    const auto result = m_logic.TakeOver(Form());
    // A refused form stays on screen as typed, so the user can fill in what is missing.
    if (result == CNewMitgliedLogic::TakeOverResult::Refused)
        return;
    if (result == CNewMitgliedLogic::TakeOverResult::Appended)
        ClearFields();
    // A salutation or title just added is offered at once.
    LoadSalutationLists();
    // The row is already in the manager's list at this point, so the dialog's result does not tell
    // whether anything was changed.
    if (result == CNewMitgliedLogic::TakeOverResult::Replaced)
        reject(); // ends as Cancel does
}

void CNewMitglied::ClearFields()
{
    SetForm(m_logic.EmptyForm());
    m_sektion->setEditText(QString());
    m_anrede->setFocus();
}

void CNewMitglied::OnChoosePhoto()
{
    SetPhotoPath(ChooseBitmapFile());
}

// Keeps the path and the picture together. No widget holds the path and Form takes it from
// m_photoPath, so a photo must be set through here.
void CNewMitglied::SetPhotoPath(const std::string& path)
{
    m_photoPath = path;
    ShowPictureFile(path);
}
