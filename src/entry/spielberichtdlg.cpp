/*
 * Builds the referee's match report form in code and moves its entries between the widgets and the
 * dialog's members. The controls carry numeric ids, by which captions are set, first from built-in
 * German texts and then from the language file. DoModal prepares the fields through OnInitDialog
 * and runs the dialog; accept stores the entries and may refuse to close when the short report
 * does not fit. UpdateData is the one place where widgets and members are paired, in both
 * directions.
 */
#include "entry/spielberichtdlg.h"

#include "controls/controlid.h"
#include "controls/datefield.h"
#include "core/inifile.h"
#include "core/language.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kSection = "Spielbericht eingeben";
constexpr const char* kButtonSection = "Mannschaftsstartkarte eingeben";

// The text fields in the order of m_texts.
enum Field {
    Organiser,
    Executor,
    Report1, // .. Report4
    // The offsets reserve room for numbered rows: Report1 is 2, so the report lines take 2 to 5,
    // the clubs 6 to 8, the players 9 to 11, and OffenderName is 12. Code adds the row to the
    // first name of a group, so the groups must stay contiguous.
    AbsentClub1 = Report1 + 4,
    AbsentPlayer1 = AbsentClub1 + 3,
    OffenderName = AbsentPlayer1 + 3,
    OffenderAddress,
    OffenceKind,
    PermitNumber,
    FieldCount
};
// The position is the Field value, not the order on screen: index 9, AbsentPlayer1, has id 1199. A
// new field needs its id at the same position here and a pointer in UpdateData.
constexpr std::array<int, FieldCount> kFieldIds = {1200, 1221, 1194, 1195, 1196, 1197, 1198, 1207,
                                                   1208, 1199, 1205, 1209, 1211, 1216, 1220, 1224};
// The dates: rows 1 to 3 of the absent players, then the offender's.
constexpr std::array<int, 4> kDateIds = {1201, 1206, 1210, 1212};

// Labels and group boxes with their template texts and language keys.
struct Caption {
    int id;
    const char* text; // UTF-8
    const char* key;
};
// The table is used twice: BuildControls applies the texts and LoadTexts replaces them by key.
// Each id must match the one given to a control in BuildControls, or the caption finds no widget.
constexpr Caption kCaptions[] = {
    {1217, "Veranstalter", "Static_Veranstalter"},
    {1218, "Durchführer", "Static_Durchfuehrer"},
    {1191, "1. Kurzbericht", "Static_Kurzbericht"},
    {1192, "2. Nicht angetretene Startberechtigte", "Static_Nicht_angetretene_Startberechtigte"},
    {1202, "Name des Vereins", "Static_Vereinsname"},
    {1203, "Name des Spielers", "Static_Spielername"},
    {1204, "Geburtsdatum", "Static_Geburtsdatum"},
    {1193, "3. Verstösse", "Static_Verstoesse"},
    {1213, "Vor- und Zuname (oder Verein)", "Static_Vor_Zuname"},
    {1214, "Geburtsdatum", "Static_Geburtsdatum_Verstoss_Spieler"},
    {1215, "Adresse", "Static_Adresse"},
    {1219, "Art des Verstosses", "Static_Art_Verstoss"},
    {1222, "4. Turnierbewilligungsnummer", "Static_BewilligungsNr"},
    {1223, "Nummer", "Static_BewilligungsNr_Nummer"},
    {1190, "Anzeige im Spielbericht", "Static_Anzeige"},
};

// Group boxes, labels and buttons have no common setter for their text, hence the three casts. A
// null widget fails all of them and nothing happens.
void setCaption(QWidget* widget, const QString& text)
{
    if (auto* box = qobject_cast<QGroupBox*>(widget))
        box->setTitle(text);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
}

} // namespace

CSpielberichtDlg::CSpielberichtDlg(QWidget* parent)
    : QDialog(parent)
{
    // The birth dates start unset: a date no one typed is printed as none.
    setWindowTitle(QStringLiteral("Spielbericht Schiedsrichter"));
    BuildControls();
}

void CSpielberichtDlg::BuildControls()
{
    // Labels and groups are created without text; the loop over kCaptions near the end of this
    // method fills them in by id.
    auto label = [](int id, QWidget* parent) {
        auto* l = new QLabel(parent);
        SetDlgCtrlID(l, id);
        return l;
    };
    auto group = [this](int id) {
        auto* g = new QGroupBox(this);
        SetDlgCtrlID(g, id);
        return g;
    };
    for (int i = 0; i < FieldCount; ++i) {
        m_texts[i] = new QLineEdit(this);
        SetDlgCtrlID(m_texts[i], kFieldIds[i]);
    }
    // Dates 0 to 2 belong to the rows of absent players, date 3 to the offender.
    for (size_t i = 0; i < m_dates.size(); ++i) {
        m_dates[i] = new CDateField(this);
        SetDlgCtrlID(m_dates[i], kDateIds[i]);
        m_dates[i]->setCalendarPopup(true);
        // A birth date may be unknown: the report then prints none.
        m_dates[i]->AllowNoDate();
    }

    // Left: organiser, executor, the short report and the offence.
    auto* left = new QVBoxLayout;
    left->addWidget(label(1217, this));
    left->addWidget(m_texts[Organiser]);
    left->addWidget(label(1218, this));
    left->addWidget(m_texts[Executor]);
    QGroupBox* report = group(1191);
    auto* reportLayout = new QVBoxLayout(report);
    for (int i = 0; i < 4; ++i) {
        m_texts[Report1 + i]->setParent(report);
        reportLayout->addWidget(m_texts[Report1 + i]);
    }
    left->addWidget(report);
    QGroupBox* offence = group(1193);
    auto* offenceLayout = new QGridLayout(offence);
    offenceLayout->setColumnStretch(0, 1);
    offenceLayout->addWidget(label(1213, offence), 0, 0);
    offenceLayout->addWidget(label(1214, offence), 0, 1);
    m_texts[OffenderName]->setParent(offence);
    m_dates[3]->setParent(offence);
    offenceLayout->addWidget(m_texts[OffenderName], 1, 0);
    offenceLayout->addWidget(m_dates[3], 1, 1);
    offenceLayout->addWidget(label(1215, offence), 2, 0);
    m_texts[OffenderAddress]->setParent(offence);
    offenceLayout->addWidget(m_texts[OffenderAddress], 3, 0);
    offenceLayout->addWidget(label(1219, offence), 4, 0);
    m_texts[OffenceKind]->setParent(offence);
    offenceLayout->addWidget(m_texts[OffenceKind], 5, 0);
    left->addWidget(offence);
    left->addStretch(1);

    // Right: the entitled players who did not start, the permit number and the buttons.
    auto* right = new QVBoxLayout;
    QGroupBox* absent = group(1192);
    auto* absentLayout = new QGridLayout(absent);
    absentLayout->setColumnStretch(0, 1);
    absentLayout->setColumnStretch(1, 1);
    absentLayout->addWidget(label(1202, absent), 0, 0);
    absentLayout->addWidget(label(1203, absent), 0, 1);
    absentLayout->addWidget(label(1204, absent), 0, 2);
    for (int row = 0; row < 3; ++row) {
        // One row of the table: club, player and birth date with the same row number. Grid row 0
        // holds the headings, so entry row 0 goes into grid row 1.
        QWidget* cells[] = {m_texts[AbsentClub1 + row], m_texts[AbsentPlayer1 + row], m_dates[row]};
        for (int column = 0; column < 3; ++column) {
            cells[column]->setParent(absent);
            absentLayout->addWidget(cells[column], row + 1, column);
        }
    }
    right->addWidget(absent);
    QGroupBox* permit = group(1222);
    auto* permitLayout = new QGridLayout(permit);
    permitLayout->addWidget(label(1223, permit), 0, 0);
    m_texts[PermitNumber]->setParent(permit);
    permitLayout->addWidget(m_texts[PermitNumber], 1, 0);
    // Its caption comes from kCaptions like those of the labels, under id 1190.
    m_showPermit = new QCheckBox(permit);
    SetDlgCtrlID(m_showPermit, 1190);
    permitLayout->addWidget(m_showPermit, 1, 1);
    right->addWidget(permit);
    right->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    // LoadTexts finds the two buttons by the ids 1 and 2. They are not in kCaptions because their
    // texts come from another section.
    SetDlgCtrlID(ok, 1);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    SetDlgCtrlID(cancel, 2);
    // Keeps Enter with OK even when the focus is on this button.
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    right->addLayout(buttons);

    auto* columns = new QHBoxLayout(this);
    columns->addLayout(left, 1);
    columns->addSpacing(12);
    columns->addLayout(right, 1);

    // Has to come after all controls exist, since each one is looked up in the dialog by its id.
    for (const Caption& caption : kCaptions)
        setCaption(FindDlgItem(this, caption.id), QString::fromUtf8(caption.text));
    for (QLineEdit* text : m_texts)
        text->setMinimumWidth(120);
    // Covers fields 0 to 5, the organiser, the executor and the four report lines, and replaces
    // the 120 just set with 380.
    for (int i = Organiser; i < Report1 + 4; ++i)
        m_texts[i]->setMinimumWidth(380);
    // Enter on the default button takes this way too, so the length check in accept applies to it
    // as well.
    connect(ok, &QPushButton::clicked, this, &CSpielberichtDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CSpielberichtDlg::reject);
}

void CSpielberichtDlg::LoadTexts()
{
    CIniTextFile texts(4);
    const std::string language = lang::readLanguageName(texts, lang::SysFileMode::CreateAndKeep);
    // Without the language file the template's own texts stay.
    if (!lang::loadLanguageFileOrReport(texts, language, false, this))
        return;
    // The default is empty: once the file is read, a key missing from it blanks the caption
    // instead of keeping the built-in text.
    auto text = [&texts](const char* section, const char* key) {
        return plat::toQString(texts.GetValue(section, key, ""));
    };
    setWindowTitle(text(kSection, "DlgText"));
    for (const Caption& caption : kCaptions)
        setCaption(FindDlgItem(this, caption.id), text(kSection, caption.key));
    // These two captions are taken from the section of the start-card dialog.
    setCaption(FindDlgItem(this, 2), text(kButtonSection, "Button_Cancel"));
    setCaption(FindDlgItem(this, 1), text(kButtonSection, "Button_OK"));
    SetDateFieldTexts(this, texts);
}

void CSpielberichtDlg::OnInitDialog()
{
    UpdateData(false);
    LoadTexts();
    // The presets replace both members unconditionally, even when empty. A caller that wants a
    // name shown must set the preset, because a value put straight into m_organiser is lost here.
    // The second UpdateData is needed to bring the presets into the fields.
    m_executor = m_presetExecutor;
    m_organiser = m_presetOrganiser;
    UpdateData(false);
}

int CSpielberichtDlg::DoModal()
{
    OnInitDialog();
    // Only a completed accept yields Accepted; closing the dialog in another way counts as Cancel.
    return exec() == QDialog::Accepted ? plat::IDOK : plat::IDCANCEL;
}

void CSpielberichtDlg::UpdateData(bool saveAndValidate)
{
    // Pointers to the members in the order of Field, so that one loop serves both directions. An
    // entry left out would stay null and be dereferenced below.
    std::array<std::string*, FieldCount> members{};
    members[Organiser] = &m_organiser;
    members[Executor] = &m_executor;
    for (int i = 0; i < 4; ++i)
        members[Report1 + i] = &m_shortReport[i];
    for (int i = 0; i < 3; ++i) {
        members[AbsentClub1 + i] = &m_absentClub[i];
        members[AbsentPlayer1 + i] = &m_absentPlayer[i];
    }
    members[OffenderName] = &m_offenderName;
    members[OffenderAddress] = &m_offenderAddress;
    members[OffenceKind] = &m_offenceKind;
    members[PermitNumber] = &m_permitNumber;
    // Same order as m_dates: three absent players, then the offender.
    std::array<QDate*, 4> dates = {&m_absentBirthDate[0], &m_absentBirthDate[1], &m_absentBirthDate[2],
                                   &m_offenderBirthDate};

    for (int i = 0; i < FieldCount; ++i) {
        // True reads the widgets into the members, false shows the members in the widgets. Nothing
        // is validated here; the only check is in accept.
        if (saveAndValidate)
            *members[i] = plat::fromQString(m_texts[i]->text());
        else
            m_texts[i]->setText(plat::toQString(*members[i]));
    }
    for (size_t i = 0; i < dates.size(); ++i) {
        if (saveAndValidate)
            *dates[i] = m_dates[i]->TypedDate();
        else
            m_dates[i]->ShowDate(*dates[i]);
    }
    // The member is a number, and only 1 ticks the box. A 2 would be shown unticked and come back
    // as 0.
    if (saveAndValidate)
        m_showPermitNumber = m_showPermit->isChecked() ? 1 : 0;
    else
        m_showPermit->setChecked(m_showPermitNumber == 1);
}

void CSpielberichtDlg::accept()
{
    // Stored first, because the check reads m_shortReport. After a refusal followed by Cancel the
    // members therefore hold the typed entries, and only DoModal's result tells the caller to
    // ignore them.
    UpdateData(true);
    // The check is optional: without a function set, a report of any length is accepted.
    if (m_shortReportFits && !m_shortReportFits(m_shortReport)) {
        CIniTextFile texts(4);
        lang::loadLanguageFile(texts, lang::readLanguageName());
        plat::messageBox(texts.GetValue(kSection, "msg_Kurzbericht_zu_lang", ""),
                         lang::captionText(texts, lang::Caption::Information),
                         plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
        // Leaves without calling QDialog::accept, so the dialog stays open with the entries in
        // place to be shortened.
        return;
    }
    QDialog::accept();
}
