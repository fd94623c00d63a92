/*
 * Builds the club form's controls, fills them for a new or an edited club, and gathers them into a
 * ClubForm when the user takes the entry over. The constructor creates and arranges the controls,
 * and OnInitDialog then sets captions and starting values. OnTakeOver passes the result of Form()
 * to the logic object, whose answer decides whether the dialog stays as it is, is emptied for
 * another club, or closes. Fields are addressed by list column throughout; columns 5 and 6 are the
 * salutation and title boxes of the base class, so their slots in m_edits stay null.
 */
#include "clubdata/newentrydlg.h"

#include "clubdata/clubfields.h"
#include "clubdata/datenmanagerlogic.h"
#include "controls/controlid.h"
#include "controls/hoverbutton.h"
#include "controls/picturectrl.h"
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

constexpr const char* kSection = "VEREIN_ANLEGEN";

// Control id and text key of one team check box. An entry's index in kTeams is also its index in
// m_teams and in ClubForm::teams, so moving an entry would put ticks into another team's column.
struct TeamSpec {
    int id;
    const char* key;
};
// In the order of the list columns 15 to 21.
constexpr TeamSpec kTeams[kClubTeamCount] = {
    {2035, "Static_Mixed"},    {2036, "Static_Damen"},  {2037, "Static_Herren"}, {2038, "Static_Senioren"},
    {2050, "Static_Junioren"}, {2039, "Static_Jugend"}, {2040, "Static_Schueler"},
};
// On screen Jugend stands before Junioren.
constexpr int kScreenOrder[kClubTeamCount] = {teamMixed,  teamDamen,     teamHerren,  teamSenioren,
                                              teamJugend, teamJunioren, teamSchueler};

} // namespace

// The base class has already made m_anrede, m_titel and m_picture, so they are only placed here.
// AddText is given a key without a section; OnInitDialog names the section later through SetTexts.
CNewEntry::CNewEntry(CDatenManagerLogic& owner, QWidget* parent)
    : CClubDataEntryDialog(owner, parent)
    , m_logic(owner)
{
    // Files the new edit under its list column, which lets OnInitDialog, Form and ClearFields run
    // over m_edits by index. Nothing is filed for 5 and 6, which is why those loops test each
    // pointer.
    auto edit = [this](int column, int id) {
        m_edits[column] = withId(new QLineEdit(this), id);
        return m_edits[column];
    };
    auto label = [this](int id, const char* key) {
        auto* l = withId(new QLabel(this), id);
        AddText(l, key);
        return l;
    };
    auto group = [this](int id, const char* key) {
        auto* g = withId(new QGroupBox(this), id);
        AddText(g, key);
        return g;
    };

    // Club name.
    QGroupBox* nameGroup = group(2143, "Static_Vereinsname");
    auto* nameLayout = new QVBoxLayout(nameGroup);
    nameLayout->addWidget(edit(0, 2006));

    // Club data: Bezirk, number, Verband and Land in one row.
    QGroupBox* dataGroup = group(2144, "Static_Vereinsdaten");
    auto* dataLayout = new QGridLayout(dataGroup);
    // Each entry takes two grid columns, the label at c and the edit at c + 1, so the four fields
    // fill columns 0 to 7. Only the edit columns stretch when the dialog widens.
    const struct {
        int column, editId, labelId;
        const char* key;
    } data[] = {{1, 2007, 2148, "Static_Bezirk"},
                {2, 2008, 2149, "Static_VereinsNr"},
                {3, 2009, 2150, "Static_Verband"},
                {4, 2010, 2151, "Static_Land"}};
    int c = 0;
    for (const auto& d : data) {
        dataLayout->addWidget(label(d.labelId, d.key), 0, c);
        dataLayout->addWidget(edit(d.column, d.editId), 0, c + 1);
        dataLayout->setColumnStretch(c + 1, 1);
        c += 2;
    }

    // Contact person: two columns of labelled fields.
    QGroupBox* contactGroup = group(2145, "Static_Ansprechpartner");
    auto* contact = new QGridLayout(contactGroup);
    const struct {
        int column, editId, labelId;
        const char* key;
    } fields[] = {{5, 1055, 2160, "Static_Anrede"},  {6, 1056, 2161, "Static_Titel"},
                  {7, 2011, 2152, "Static_Nachname"}, {8, 2012, 2153, "Static_Vorname"},
                  {9, 2013, 2154, "Static_Plz"},      {10, 2014, 2155, "Static_Ort"},
                  {11, 2015, 2156, "Static_Strasse"}, {12, 2016, 2157, "Static_Telefon"},
                  {13, 2017, 2158, "Static_eMail"},   {14, 2018, 2159, "Static_Internet"}};
    int r = 0;
    c = 0;
    for (const auto& f : fields) {
        // The casts give the branches of the conditional one common type, since the two boxes and
        // the edit are different widget classes.
        QWidget* field = f.column == 5 ? static_cast<QWidget*>(m_anrede)
                         : f.column == 6 ? static_cast<QWidget*>(m_titel)
                                         : edit(f.column, f.editId);
        contact->addWidget(label(f.labelId, f.key), r, c);
        contact->addWidget(field, r, c + 1);
        // The label column alternates between 0 and 2, and the row advances after every second
        // field: Anrede lands at row 0, column 0, Titel at row 0, column 2, and Nachname at row 1,
        // column 0. The ten fields make five rows.
        c = c == 0 ? 2 : 0;
        if (c == 0)
            ++r;
    }
    contact->setColumnStretch(1, 1);
    contact->setColumnStretch(3, 1);
    contact->setColumnMinimumWidth(1, 180);
    contact->setColumnMinimumWidth(3, 180);

    // Teams.
    QGroupBox* teamGroup = group(2146, "Static_Mannschaften");
    auto* teams = new QVBoxLayout(teamGroup);
    // The boxes are created in column order, so index t matches the form, and then added to the
    // layout in screen order.
    for (int t = 0; t < kClubTeamCount; ++t)
        m_teams[t] = withId(new QCheckBox(teamGroup), kTeams[t].id);
    for (int t : kScreenOrder)
        teams->addWidget(m_teams[t]);
    m_allTeams = withId(new QCheckBox(teamGroup), 2042);
    teams->addWidget(m_allTeams);
    teams->addStretch(1);
    // The signal is clicked, not toggled, because setChecked does not emit clicked. OnInitDialog
    // can therefore untick this box after loading the teams without wiping their ticks.
    connect(m_allTeams, &QCheckBox::clicked, this, &CNewEntry::OnAllTeams);

    // Logo.
    QGroupBox* logoGroup = group(2147, "Static_Logo_von_Verein");
    auto* logo = new QHBoxLayout(logoGroup);
    SetDlgCtrlID(m_picture, 2082);
    m_picture->setFixedSize(120, 120);
    m_logoButton = withId(new CHoverButton(logoGroup), 2083);
    m_logoButton->setFixedSize(32, 32);
    logo->addWidget(m_picture);
    logo->addWidget(m_logoButton, 0, Qt::AlignBottom);
    connect(m_logoButton, &QPushButton::clicked, this, &CNewEntry::OnChooseLogo);

    // No text key goes with this button, because OnInitDialog picks its caption by mode. As the
    // default button it answers Enter; the close button gives up autoDefault so that it does not
    // take over that role when it gets the focus.
    m_takeOverButton = withId(new QPushButton(this), 2041);
    m_takeOverButton->setDefault(true);
    m_closeButton = withId(new QPushButton(this), plat::IDCANCEL);
    m_closeButton->setAutoDefault(false);
    AddText(m_closeButton, "Button_Schliessen");
    connect(m_takeOverButton, &QPushButton::clicked, this, &CNewEntry::OnTakeOver);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);

    for (int t = 0; t < kClubTeamCount; ++t)
        AddText(m_teams[t], kTeams[t].key);
    AddText(m_allTeams, "Static_Alle");

    auto* left = new QVBoxLayout;
    left->addWidget(nameGroup);
    left->addWidget(dataGroup);
    left->addWidget(contactGroup);
    auto* right = new QVBoxLayout;
    right->addWidget(teamGroup, 1);
    right->addWidget(logoGroup);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_closeButton);
    buttons->addWidget(m_takeOverButton);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    // Tab follows the fields from the club name on; the salutation and title
    // boxes were made first, by the shared base.
    std::vector<QWidget*> order;
    for (int column = 0; column < static_cast<int>(m_edits.size()); ++column)
        order.push_back(column == 5 ? static_cast<QWidget*>(m_anrede)
                        : column == 6 ? static_cast<QWidget*>(m_titel)
                                      : m_edits[static_cast<std::size_t>(column)]);
    for (int t : kScreenOrder)
        order.push_back(m_teams[t]);
    order.insert(order.end(), {m_allTeams, m_logoButton, m_closeButton, m_takeOverButton});
    // setTabOrder links two widgets at a time, so the pairs have to run from front to back, each
    // hanging the next widget onto the one just placed.
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    WatchKeys();
}

CNewEntry::~CNewEntry() = default;

// Resets the salutation, title and logo first, then overwrites them in edit mode. For a new club
// the form's values are not copied into the controls, and only the title and the button caption
// are set.
void CNewEntry::OnInitDialog()
{
    SetTexts(kSection);
    m_logoButton->SetIcon(2149);
    m_logoButton->SetFlat(true);
    m_logoButton->SetTooltipText(m_owner.Text("MAIL", "Button_Oeffnen"));
    LoadSalutationLists();
    m_anrede->SetText("");
    m_titel->SetText("");
    SetLogoPath("");

    const ClubForm form = m_logic.InitialForm();
    if (m_logic.IsEditMode()) {
        // This loop passes over columns 5 and 6, whose texts go into the two boxes just after it.
        for (int c = 0; c < static_cast<int>(m_edits.size()); ++c)
            if (m_edits[c])
                m_edits[c]->setText(plat::toQString(form.fields[c]));
        m_anrede->SetText(form.fields[5]);
        m_titel->SetText(form.fields[6]);
        for (int t = 0; t < kClubTeamCount; ++t)
            m_teams[t]->setChecked(form.teams[t]);
        SetLogoPath(form.logoPath);
        setWindowTitle(plat::toQString(m_owner.Text(kSection, "DlgText_Bearbeiten")));
        m_takeOverButton->setText(plat::toQString(m_owner.Text(kSection, "Button_Uebernehmen")));
    } else {
        setWindowTitle(plat::toQString(m_owner.Text(kSection, "DlgText_Neu")));
        m_takeOverButton->setText(plat::toQString(m_owner.Text("MITGLIED_ANLEGEN", "Button_Hinzufuegen")));
    }
    m_allTeams->setChecked(false);
    m_edits[0]->setFocus();
}

// Takes the texts as typed, without trimming or checking; required fields are tested in
// CNewEntryLogic::TakeOver. The "all teams" box is not part of the form.
ClubForm CNewEntry::Form() const
{
    ClubForm form;
    for (int c = 0; c < static_cast<int>(m_edits.size()); ++c)
        if (m_edits[c])
            form.fields[c] = plat::fromQString(m_edits[c]->text());
    form.fields[5] = m_anrede->Text();
    form.fields[6] = m_titel->Text();
    for (int t = 0; t < kClubTeamCount; ++t)
        form.teams[t] = m_teams[t]->isChecked();
    form.logoPath = m_logoPath;
    return form;
}

// A refused form keeps its contents so the user can complete it. After an append the dialog stays
// open, emptied for the next club; after a replacement it closes, as the edited row has been dealt
// with.
void CNewEntry::OnTakeOver()
{
    switch (m_logic.TakeOver(Form())) {
    case CNewEntryLogic::TakeOverResult::Refused:
        break;
    case CNewEntryLogic::TakeOverResult::Appended:
        ClearFields();
        break;
    case CNewEntryLogic::TakeOverResult::Replaced:
        reject(); // ends as Cancel does
        break;
    }
}

// The logo is cleared through SetLogoPath, so the stored path and the picture go together. The
// focus returns to the club name, ready for the next entry.
void CNewEntry::ClearFields()
{
    for (QLineEdit* edit : m_edits)
        if (edit)
            edit->clear();
    m_anrede->SetText("");
    m_titel->SetText("");
    for (QCheckBox* box : m_teams)
        box->setChecked(false);
    m_allTeams->setChecked(false);
    SetLogoPath("");
    m_edits[0]->setFocus();
}

// The link runs one way: changing a single team afterwards leaves the "all teams" box as it is.
void CNewEntry::OnAllTeams()
{
    for (QCheckBox* box : m_teams)
        box->setChecked(m_allTeams->isChecked());
}

void CNewEntry::OnChooseLogo()
{
    // Cancel takes the logo away.
    SetLogoPath(ChooseBitmapFile());
}

// The one place that assigns m_logoPath, which keeps the path returned by Form in step with the
// path given to the picture. An empty path means no logo.
void CNewEntry::SetLogoPath(const std::string& path)
{
    m_logoPath = path;
    ShowPictureFile(path);
}
