/*
 * Lets the user edit the association's particulars, two logos and five sponsor pictures, and
 * stores them through associationfile. The constructor builds the controls with built-in German
 * captions; Create then loads the settings, blanks the preview, puts in the language file's
 * captions and shows the dialog without waiting for it to close. Texts go from the file to the
 * view, from there to the dialog's strings and by UpdateData to the edit fields. On OK they go
 * from the fields to the strings and the file, and LoadSettings reads them back into the view.
 */
#include "settings/levsponsordlg.h"

#include "controls/controlid.h"
#include "controls/hoverbutton.h"
#include "controls/picturectrl.h"
#include "core/language.h"
#include "event/viewdata.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "settings/associationfile.h"
#include "settings/settingsui.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kSection = "LEV_Sponsoren";
constexpr const char* kBmpFilter = "BMP Files (*.bmp)|*.bmp||";
constexpr int kBlankBitmap = 172;

struct LabelledField {
    int label, field;
    const char* text;
    const char* key;
};
// Read in step with m_editParticulars, so row 0 must stay the title. The umlauts are single bytes
// such as \xFC, which is why the texts pass through plat::toQString.
constexpr LabelledField kParticulars[5] = {
    {1111, 1116, "Titel", "Static_Titel"},
    {1112, 1117, "Gr\xFCndungsjahr", "Static_Gruendungsjahr"},
    {1113, 1118, "Homepage", "Static_Homepage"},
    {1114, 1119, "Zust\xE4ndigkeitsbereich", "Static_Zustaendigkeitsbereich"},
    {1115, 1120, "Anschrift", "Static_Anschrift"},
};
// Sponsors 1 to 5, then the left and the right logo; with their buttons.
constexpr LabelledField kPictureFields[7] = {
    {1127, 1122, "1. Sponsor", "Static_1_Sponsor"},
    {1126, 1124, "2. Sponsor", "Static_2_Sponsor"},
    {1128, 1129, "3. Sponsor", "Static_3_Sponsor"},
    {1131, 1132, "4. Sponsor", "Static_4_Sponsor"},
    {1134, 1135, "5. Sponsor", "Static_5_Sponsor"},
    {1137, 1138, "Logo von LEV/Verein", "Static_Logo_links"},
    {1146, 1142, "Logo von LEV/Verein", "Static_Logo_rechts"},
};
// Button i fills the field of kPictureFields[i]; the same index reaches OnPickPicture.
constexpr int kPictureButtons[7] = {1123, 1125, 1130, 1133, 1136, 1139, 1145};

} // namespace

CLEVSponsorDlg::CLEVSponsorDlg(CGleitorViewData& view, CloseHandler onClose, QWidget* parent)
    : QDialog(parent)
    , m_pView(&view)
    , m_onClose(std::move(onClose))
{
    setWindowTitle(QStringLiteral("Landesverband/Sponsoren einstellen"));

    auto makeField = [](QWidget* parent, const LabelledField& ids, QLabel*& label) {
        label = new QLabel(plat::toQString(ids.text), parent);
        SetDlgCtrlID(label, ids.label);
        auto* edit = new QLineEdit(parent);
        SetDlgCtrlID(edit, ids.field);
        return edit;
    };
    // The index is captured by value, so a click still knows its field after the loop has ended.
    // The button is also kept in m_btnPicture, where LoadTexts finds it.
    auto makeButton = [this](QWidget* parent, int index) {
        auto* button = new CHoverButton(parent);
        settings::SizePickerButton(*button);
        SetDlgCtrlID(button, kPictureButtons[index]);
        connect(button, &QPushButton::clicked, this, [this, index] { OnPickPicture(index); });
        m_btnPicture[static_cast<size_t>(index)] = button;
        return button;
    };

    m_groupAssociation = new QGroupBox(QStringLiteral("Landesverband/Sponsoren einstellen"), this);
    SetDlgCtrlID(m_groupAssociation, 1110);
    auto* association = new QGridLayout(m_groupAssociation);
    for (int i = 0; i < 5; ++i) {
        QLineEdit* edit = makeField(m_groupAssociation, kParticulars[i], m_labelParticulars[static_cast<size_t>(i)]);
        m_editParticulars[static_cast<size_t>(i)] = edit;
        settings::SetBackground(*edit, 1, 254, 254);
        association->addWidget(m_labelParticulars[static_cast<size_t>(i)], i, 0);
        association->addWidget(edit, i, 1);
    }
    m_editLogoLeft = makeField(m_groupAssociation, kPictureFields[5], m_labelLogoLeft);
    m_editLogoRight = makeField(m_groupAssociation, kPictureFields[6], m_labelLogoRight);
    // The five particulars take rows 0 to 4, so the logos get 5 and 6, and the loop leaves 7 for
    // the check box across all three columns.
    int row = 5;
    for (auto [label, edit, index] : {std::tuple{m_labelLogoLeft, m_editLogoLeft, 5},
                                      std::tuple{m_labelLogoRight, m_editLogoRight, 6}}) {
        settings::SetBackground(*edit, 1, 254, 254);
        association->addWidget(label, row, 0);
        association->addWidget(edit, row, 1);
        association->addWidget(makeButton(m_groupAssociation, index), row, 2);
        ++row;
    }
    m_checkShowAssociation = new QCheckBox(QStringLiteral("Anzeige in Ausdruck"), m_groupAssociation);
    SetDlgCtrlID(m_checkShowAssociation, 1140);
    association->addWidget(m_checkShowAssociation, row, 0, 1, 3);
    association->setColumnStretch(1, 1);

    m_groupSponsors = new QGroupBox(QStringLiteral("Sponsoren"), this);
    SetDlgCtrlID(m_groupSponsors, 1121);
    auto* sponsors = new QGridLayout(m_groupSponsors);
    for (int i = 0; i < 5; ++i) {
        QLineEdit* edit = makeField(m_groupSponsors, kPictureFields[i], m_labelSponsor[static_cast<size_t>(i)]);
        m_editSponsor[static_cast<size_t>(i)] = edit;
        settings::SetBackground(*edit, 255, 255, 0);
        sponsors->addWidget(m_labelSponsor[static_cast<size_t>(i)], i, 0);
        sponsors->addWidget(edit, i, 1);
        sponsors->addWidget(makeButton(m_groupSponsors, i), i, 2);
    }
    m_checkShowSponsors = new QCheckBox(QStringLiteral("Anzeige in Ausdruck"), m_groupSponsors);
    SetDlgCtrlID(m_checkShowSponsors, 1141);
    sponsors->addWidget(m_checkShowSponsors, 5, 0, 1, 3);
    sponsors->setColumnStretch(1, 1);

    m_checkPreview = new QCheckBox(QStringLiteral("Vorschau"), this);
    SetDlgCtrlID(m_checkPreview, 1143);
    m_picture = new CPictureCtrl(this);
    m_picture->setFrameShape(QFrame::Box);
    m_picture->setMinimumSize(160, 130);
    SetDlgCtrlID(m_picture, 1144);
    auto* preview = new QVBoxLayout;
    preview->addWidget(m_checkPreview);
    preview->addWidget(m_picture, 1);

    // The literal is split because b and e are hex digits: in one piece the escape would run on as
    // \xDCbe.
    m_btnOk = new QPushButton(plat::toQString("\xDC" "bernehmen"), this);
    m_btnCancel = new QPushButton(QStringLiteral("Schliessen"), this);
    SetDlgCtrlID(m_btnOk, 1);
    SetDlgCtrlID(m_btnCancel, 2);
    m_btnOk->setDefault(true);

    // Qt emits clicked for the user's click and not for setChecked, so filling the boxes in
    // LoadSettings does not run these handlers.
    connect(m_checkShowAssociation, &QCheckBox::clicked, this, &CLEVSponsorDlg::OnShowAssociation);
    connect(m_checkShowSponsors, &QCheckBox::clicked, this, &CLEVSponsorDlg::OnShowSponsors);
    connect(m_checkPreview, &QCheckBox::clicked, this, &CLEVSponsorDlg::OnPreview);
    connect(m_btnOk, &QPushButton::clicked, this, &CLEVSponsorDlg::OnButtonOk);
    connect(m_btnCancel, &QPushButton::clicked, this, &CLEVSponsorDlg::OnButtonCancel);

    auto* lower = new QHBoxLayout;
    lower->addWidget(m_groupSponsors, 2);
    lower->addLayout(preview, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_groupAssociation);
    layout->addLayout(lower);
    layout->addLayout(buttons);
}

CLEVSponsorDlg::~CLEVSponsorDlg() = default;

// Entry i here belongs to entry i of fields(): five particulars, left and right logo, five
// sponsors, 5 + 2 + 5 = 12. A change of order in one needs the same in the other, or UpdateData
// would mix up the texts. It differs from the file's order, where the show flag stands between the
// logos.
std::array<std::string*, 12> CLEVSponsorDlg::fieldTexts()
{
    return {&m_strTitle,      &m_strFoundingYear, &m_strHomepage,   &m_strArea,
            &m_strAddress,    &m_strLogoLeft,     &m_strLogoRight,  &m_strSponsor[0],
            &m_strSponsor[1], &m_strSponsor[2],   &m_strSponsor[3], &m_strSponsor[4]};
}

std::array<QLineEdit*, 12> CLEVSponsorDlg::fields() const
{
    return {m_editParticulars[0], m_editParticulars[1], m_editParticulars[2], m_editParticulars[3],
            m_editParticulars[4], m_editLogoLeft,       m_editLogoRight,       m_editSponsor[0],
            m_editSponsor[1],     m_editSponsor[2],     m_editSponsor[3],      m_editSponsor[4]};
}

// True copies the edit fields into the strings, false the strings into the fields, overwriting
// what was typed. The check boxes are not part of it.
void CLEVSponsorDlg::UpdateData(bool save)
{
    const auto texts = fieldTexts();
    const auto edits = fields();
    for (size_t i = 0; i < texts.size(); ++i) {
        if (save)
            *texts[i] = plat::fromQString(edits[i]->text());
        else
            edits[i]->setText(plat::toQString(*texts[i]));
    }
}

// The settings come before the captions, so they are in the fields even if the language file
// cannot be read. The result is true in either case; the end of the dialog is told through
// m_onClose.
bool CLEVSponsorDlg::Create()
{
    LoadSettings();
    showBlank();
    LoadTexts();
    show();
    return true;
}

void CLEVSponsorDlg::showBlank()
{
    m_picture->LoadBitmap(kBlankBitmap);
    m_picture->SetMode(CPictureCtrl::ModeFitInside);
}

void CLEVSponsorDlg::LoadTexts()
{
    CIniTextFile texts(4);
    // On failure the German captions from the constructor stay.
    if (!lang::loadLanguageFileOrReport(texts, m_pView->m_languageName, false, this))
        return;
    auto text = [&texts](const char* key) { return settings::LanguageText(texts, kSection, key); };
    setWindowTitle(text("DlgText"));
    m_groupAssociation->setTitle(text("Static_LEV"));
    for (size_t i = 0; i < 5; ++i)
        m_labelParticulars[i]->setText(text(kParticulars[i].key));
    m_labelLogoLeft->setText(text(kPictureFields[5].key));
    m_labelLogoRight->setText(text(kPictureFields[6].key));
    m_checkShowAssociation->setText(text("Static_Anzeige"));
    m_groupSponsors->setTitle(text("Static_Sponsor"));
    for (size_t i = 0; i < 5; ++i)
        m_labelSponsor[i]->setText(text(kPictureFields[i].key));
    m_checkShowSponsors->setText(text("Static_Anzeige"));
    m_checkPreview->setText(text("Static_Vorschau"));
    m_btnOk->setText(text("Button_OK"));
    m_btnCancel->setText(text("Button_Cancel"));
    for (CHoverButton* button : m_btnPicture)
        settings::PreparePickerButton(*button, texts);
}

void CLEVSponsorDlg::LoadSettings()
{
    const associationfile::Reading reading = associationfile::Read();
    // A file that cannot be opened leaves the view, the strings and the fields as they are.
    if (!reading.opened)
        return;
    CGleitorViewData& view = *m_pView;
    if (reading.association) {
        const std::vector<std::string>& v = *reading.association;
        // Read gives a section only with its full count, so v[0] to v[7] exist; index 6 is the
        // show flag, between the two logos.
        view.m_strAssocTitle = v[0];
        view.m_strAssocFoundingYear = v[1];
        view.m_strAssocHomepage = v[2];
        view.m_strAssocArea = v[3];
        view.m_strAssocAddress = v[4];
        view.m_strAssocLogoLeft = v[5];
        view.m_strAssocShowFlag = v[6];
        view.m_strAssocLogoRight = v[7];
    }
    // From here on the view is the source, whether or not the section was read: if it was turned
    // down, the values the view already held fill the dialog.
    view.m_bShowAssociation = settings::IsFlagSet(view.m_strAssocShowFlag);
    m_checkShowAssociation->setChecked(view.m_bShowAssociation);
    m_strTitle = view.m_strAssocTitle;
    m_strFoundingYear = view.m_strAssocFoundingYear;
    m_strHomepage = view.m_strAssocHomepage;
    m_strArea = view.m_strAssocArea;
    m_strAddress = view.m_strAssocAddress;
    m_strLogoLeft = view.m_strAssocLogoLeft;
    m_strLogoRight = view.m_strAssocLogoRight;

    // Unlike the other values this one is not kept in the view, so without the sponsor section the
    // preview box ends up unticked.
    std::string previewFlag;
    if (reading.sponsors) {
        const std::vector<std::string>& v = *reading.sponsors;
        for (size_t i = 0; i < 5; ++i)
            view.m_strAssocSponsorPaths[i] = v[i];
        view.m_strSponsorsShowFlag = v[5];
        previewFlag = v[6];
    }
    view.m_bShowSponsors = settings::IsFlagSet(view.m_strSponsorsShowFlag);
    m_checkShowSponsors->setChecked(view.m_bShowSponsors);
    m_checkPreview->setChecked(settings::IsFlagSet(previewFlag));
    m_strSponsor = view.m_strAssocSponsorPaths;
    UpdateData(false);
}

// Takes the texts from the strings, which UpdateData(true) must have filled, but the flags
// straight from the check boxes. The lists must follow the key order in associationfile.
bool CLEVSponsorDlg::SaveSettings()
{
    const std::vector<std::string> association = {
        m_strTitle,   m_strFoundingYear, m_strHomepage, m_strArea, m_strAddress, m_strLogoLeft,
        settings::FlagText(m_checkShowAssociation->isChecked()), m_strLogoRight};
    std::vector<std::string> sponsors(m_strSponsor.begin(), m_strSponsor.end());
    sponsors.push_back(settings::FlagText(m_checkShowSponsors->isChecked()));
    sponsors.push_back(settings::FlagText(m_checkPreview->isChecked()));
    plat::WriteFailure failure;
    if (associationfile::Write(association, sponsors, &failure) != settings::WriteOutcome::Written) {
        settings::ReportWriteFailure(m_pView->m_languageName, associationfile::kFileName, 37, false, failure, this);
        return false;
    }
    // The view gets the saved texts by this second reading; without it the view would keep the old
    // ones until the next load.
    LoadSettings();
    return true;
}

void CLEVSponsorDlg::ShowPreview(const std::string& path)
{
    m_picture->LoadFromFile(path);
    m_picture->SetMode(CPictureCtrl::ModeFitInside);
}

void CLEVSponsorDlg::OnPickPicture(int field)
{
    plat::FileDialogRequest request;
    request.filter = kBmpFilter;
    const std::optional<std::string> chosen = plat::fileDialog(request);
    if (!chosen)
        return;
    // 0 to 4 are the sponsors, 5 the left logo and 6 the right one, as in kPictureFields. Just the
    // edit field changes; the string follows when OK calls UpdateData.
    QLineEdit* edit = field < 5 ? m_editSponsor[static_cast<size_t>(field)] : field == 5 ? m_editLogoLeft
                                                                                          : m_editLogoRight;
    edit->setText(plat::toQString(*chosen));
    if (m_checkPreview->isChecked())
        ShowPreview(*chosen);
}

void CLEVSponsorDlg::OnShowAssociation()
{
    m_pView->m_bShowAssociation = m_checkShowAssociation->isChecked();
}

void CLEVSponsorDlg::OnShowSponsors()
{
    m_pView->m_bShowSponsors = m_checkShowSponsors->isChecked();
}

void CLEVSponsorDlg::OnPreview()
{
    // Unticking clears the picture; ticking shows nothing until the next picture is picked.
    if (!m_checkPreview->isChecked())
        showBlank();
}

void CLEVSponsorDlg::OnButtonOk()
{
    // Must come before SaveSettings, which writes the strings and does not look at the edit
    // fields.
    UpdateData(true);
    // A file that could not be written keeps the dialog open with the fields.
    if (!SaveSettings())
        return;
    finish();
}

void CLEVSponsorDlg::OnButtonCancel()
{
    finish();
}

// QDialog calls this for Escape and the window's close button; going through OnButtonCancel makes
// sure that m_onClose is called there too.
void CLEVSponsorDlg::reject()
{
    OnButtonCancel();
}

void CLEVSponsorDlg::finish()
{
    hide();
    if (m_onClose)
        m_onClose();
}
