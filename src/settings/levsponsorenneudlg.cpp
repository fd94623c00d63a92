/*
 * Lets the user choose five pictures, which of them show in printouts, and a top margin, and keeps
 * these in the picture settings file. One picture index, 0 to 4, runs through the id table, the
 * widget arrays and picturesettings::Values, so they must all keep the same order. Chosen paths
 * live in the string members, while the flags and the margin live in the widgets until
 * ChosenValues collects everything. Opening loads the texts, sets defaults and then reads the
 * file. OK checks the margin, writes the file and reads it back, which also refreshes the view.
 */
#include "settings/levsponsorenneudlg.h"

#include "controls/controlid.h"
#include "controls/hoverbutton.h"
#include "controls/picturectrl.h"
#include "core/language.h"
#include "event/viewdata.h"
#include "platform/numbertext.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "settings/cipheredsettings.h"
#include "settings/picturesettings.h"
#include "settings/settingsui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kSection = "LEV_Sponsoren_Neu";
constexpr const char* kBmpFilter = "BMP Files (*.bmp)|*.bmp||";

// Per picture: frame, placeholder (preview), button, show box, frame title and its key.
struct PictureIds {
    int group, preview, button, box;
    const char* title;
    const char* titleKey;
};
// The row number is the picture index. The titles stand only until SetTexts replaces them with the
// language file's text under titleKey.
constexpr PictureIds kIds[5] = {
    {1327, 1328, 1329, 1190, "Landesverband Kopfzeile", "Static_LEV_Kopfzeile"},
    {1330, 1331, 1332, 1191, "Landesverband Fusszeile", "Static_LEV_Fusszeile"},
    {1333, 1334, 1335, 1192, "Verein Kopfzeile", "Static_VEREIN_Kopfzeile"},
    {1336, 1337, 1338, 1193, "Verein Fusszeile", "Static_VEREIN_Fusszeile"},
    {1339, 1340, 1341, 1194, "Landesverband pdf Dokumente", "Static_LEV_pdf"},
};

} // namespace

// Builds the widgets with built-in texts, which remain when the language file cannot be loaded. No
// settings are read here; OnInitDialog does that.
CLEVSponsorenNeuDlg::CLEVSponsorenNeuDlg(CGleitorViewData& view, QWidget* parent)
    : QDialog(parent)
    , m_pView(&view)
{
    setWindowTitle(QStringLiteral("Landesverband/Sponsoren bzw. Vereinskopf/Sponsoren einstellen"));

    // Addresses of the named members, in the order of kIds, let one loop create all five frames
    // and still fill each member: row 2 fills m_previewClubHeader, m_btnClubHeader and
    // m_checkShowClubHeader.
    CPictureCtrl** previewMembers[5] = {&m_previewAssocHeader, &m_previewAssocFooter, &m_previewClubHeader,
                                        &m_previewClubFooter, &m_previewAssocPdf};
    CHoverButton** buttonMembers[5] = {&m_btnAssocHeader, &m_btnAssocFooter, &m_btnClubHeader, &m_btnClubFooter,
                                       &m_btnAssocPdf};
    QCheckBox** boxMembers[5] = {&m_checkShowAssocHeader, &m_checkShowAssocFooter, &m_checkShowClubHeader,
                                 &m_checkShowClubFooter, &m_checkShowAssocPdf};
    for (int i = 0; i < 5; ++i) {
        const PictureIds& ids = kIds[i];
        auto* group = new QGroupBox(QString::fromLatin1(ids.title), this);
        SetDlgCtrlID(group, ids.group);
        m_groups[static_cast<size_t>(i)] = group;

        auto* preview = new CPictureCtrl(group);
        preview->setFrameShape(QFrame::Box);
        preview->setMinimumHeight(76);
        preview->SetMode(CPictureCtrl::ModeFitInside);
        SetDlgCtrlID(preview, ids.preview);
        *previewMembers[i] = preview;

        auto* button = new CHoverButton(group);
        settings::SizePickerButton(*button);
        SetDlgCtrlID(button, ids.button);
        *buttonMembers[i] = button;
        // The index is captured by value because i no longer exists when the button is clicked.
        connect(button, &QPushButton::clicked, this, [this, i] { OnBrowse(i); });

        auto* box = new QCheckBox(QStringLiteral("Anzeige in Ausdruck"), group);
        SetDlgCtrlID(box, ids.box);
        *boxMembers[i] = box;

        auto* row = new QHBoxLayout;
        row->addWidget(button);
        row->addSpacing(16);
        row->addWidget(box);
        row->addStretch(1);
        auto* layout = new QVBoxLayout(group);
        layout->addWidget(preview, 1);
        layout->addLayout(row);
    }
    // The PDF picture's flag is kept, but nobody chooses it.
    m_checkShowAssocPdf->hide();

    // Connected to clicked, not toggled, because setChecked does not emit clicked. With toggled,
    // checking the association's box while the club's is on would clear the club's, whose handler
    // would then clear the association's too, leaving both off.
    connect(m_checkShowAssocHeader, &QCheckBox::clicked, this, &CLEVSponsorenNeuDlg::OnClickedShowAssocHeader);
    connect(m_checkShowAssocFooter, &QCheckBox::clicked, this, &CLEVSponsorenNeuDlg::OnClickedShowAssocFooter);
    connect(m_checkShowClubHeader, &QCheckBox::clicked, this, &CLEVSponsorenNeuDlg::OnClickedShowClubHeader);
    connect(m_checkShowClubFooter, &QCheckBox::clicked, this, &CLEVSponsorenNeuDlg::OnClickedShowClubFooter);

    auto* marginGroup = new QGroupBox(QStringLiteral("Vereinskopf auf Blätter vorhanden"), this);
    SetDlgCtrlID(marginGroup, 1342);
    m_groups[5] = marginGroup;
    m_labelTopMargin = new QLabel(QStringLiteral("Beginn oberer Rand:"), marginGroup);
    SetDlgCtrlID(m_labelTopMargin, 1343);
    m_comboTopMargin = new QComboBox(marginGroup);
    m_comboTopMargin->setEditable(true);
    // Enter in the edit field must not add the typed text to the list of tenths.
    m_comboTopMargin->setInsertPolicy(QComboBox::NoInsert);
    m_comboTopMargin->setMinimumContentsLength(5);
    SetDlgCtrlID(m_comboTopMargin, 1054);
    auto* marginLayout = new QVBoxLayout(marginGroup);
    marginLayout->addWidget(m_labelTopMargin);
    marginLayout->addWidget(m_comboTopMargin, 0, Qt::AlignLeft);
    marginLayout->addStretch(1);

    m_btnOk = new QPushButton(QStringLiteral("OK"), this);
    m_btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetDlgCtrlID(m_btnOk, 1);
    SetDlgCtrlID(m_btnCancel, 2);
    m_btnOk->setDefault(true);
    connect(m_btnOk, &QPushButton::clicked, this, &CLEVSponsorenNeuDlg::OnClickedOk);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Header pictures and the side frames above, footer pictures across.
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_groups[0], 0, 0);
    grid->addWidget(m_groups[4], 0, 1);
    grid->addWidget(m_groups[1], 1, 0, 1, 2);
    grid->addWidget(m_groups[2], 2, 0);
    grid->addWidget(m_groups[5], 2, 1);
    grid->addWidget(m_groups[3], 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    grid->addLayout(buttons, 4, 0, 1, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);
    resize(790, 580);
}

CLEVSponsorenNeuDlg::~CLEVSponsorenNeuDlg() = default;

// Hands out pointers to the dialog's own strings, so callers can replace a path through them as
// well as read it.
std::array<std::string*, 5> CLEVSponsorenNeuDlg::paths()
{
    return {&m_strAssocHeaderPicture, &m_strAssocFooterPicture, &m_strClubHeaderPicture, &m_strClubFooterPicture,
            &m_strAssocPdfPicture};
}

std::array<CPictureCtrl*, 5> CLEVSponsorenNeuDlg::previews() const
{
    return {m_previewAssocHeader, m_previewAssocFooter, m_previewClubHeader, m_previewClubFooter,
            m_previewAssocPdf};
}

std::array<QCheckBox*, 5> CLEVSponsorenNeuDlg::showBoxes() const
{
    return {m_checkShowAssocHeader, m_checkShowAssocFooter, m_checkShowClubHeader, m_checkShowClubFooter,
            m_checkShowAssocPdf};
}

int CLEVSponsorenNeuDlg::DoModal()
{
    // Runs before exec so that the window first appears with its texts and settings filled in.
    OnInitDialog();
    return exec() == QDialog::Accepted ? plat::IDOK : plat::IDCANCEL;
}

bool CLEVSponsorenNeuDlg::OnInitDialog()
{
    SetTexts();
    // These defaults must come before LoadSettings, which overwrites them with what it reads and
    // leaves them alone when the file cannot be opened.
    m_checkShowAssocPdf->setChecked(true);
    // Keeps the list from doubling when the same dialog object is run a second time.
    m_comboTopMargin->clear();
    // Counting whole tenths avoids adding up rounding errors: 0 to 30 gives the 31 entries 0.0 to
    // 3.0. Larger margins can still be typed, as the box is editable.
    for (int tenth = 0; tenth <= 30; ++tenth)
        m_comboTopMargin->addItem(plat::toQString(plat::formatFixed(tenth / 10.0, 1)));
    m_comboTopMargin->setEditText(QStringLiteral("0.0"));
    LoadSettings();
    return true;
}

void CLEVSponsorenNeuDlg::SetTexts()
{
    CIniTextFile texts(4);
    // Without the language file the constructor's texts stay, and the picker buttons are not
    // prepared.
    if (!lang::loadLanguageFileOrReport(texts, m_pView->m_languageName, false, this))
        return;
    auto text = [&texts](const char* key) { return settings::LanguageText(texts, kSection, key); };
    setWindowTitle(text("DlgText"));
    for (int i = 0; i < 5; ++i)
        m_groups[static_cast<size_t>(i)]->setTitle(text(kIds[i].titleKey));
    // This text comes from another section than the rest, and one text serves all five boxes.
    const QString show = settings::LanguageText(texts, "LEV_Sponsoren", "Static_Anzeige");
    for (QCheckBox* box : showBoxes())
        box->setText(show);
    m_labelTopMargin->setText(text("Static_Oberer_Rand"));
    m_groups[5]->setTitle(text("Static_Vereinskopf_Blatt"));
    m_btnOk->setText(text("Button_OK"));
    m_btnCancel->setText(text("Button_Cancel"));
    for (CHoverButton* button : {m_btnAssocHeader, m_btnAssocFooter, m_btnClubHeader, m_btnClubFooter, m_btnAssocPdf})
        settings::PreparePickerButton(*button, texts);
}

void CLEVSponsorenNeuDlg::showPreview(int picture)
{
    CPictureCtrl* preview = previews()[static_cast<size_t>(picture)];
    preview->LoadFromFile(*paths()[static_cast<size_t>(picture)]);
    preview->SetMode(CPictureCtrl::ModeFitInside);
}

// Takes over the file in three degrees. If it was not opened, neither the dialog nor the view
// changes. If it was opened without usable values, paths and margin stay but all boxes are
// cleared. With values, everything is replaced.
void CLEVSponsorenNeuDlg::LoadSettings()
{
    const picturesettings::Reading reading = picturesettings::Read();
    if (!reading.opened)
        return;
    if (reading.values) {
        for (size_t i = 0; i < picturesettings::kPictureCount; ++i)
            *paths()[i] = reading.values->paths[i];
        m_strTopMargin = reading.values->topMargin;
        m_comboTopMargin->setEditText(plat::toQString(m_strTopMargin));
    }
    for (int i = 0; i < 5; ++i)
        showPreview(i);
    const auto boxes = showBoxes();
    // FlagSet is false for every picture when the values are missing, so this also clears the PDF
    // box that OnInitDialog had checked.
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setChecked(reading.FlagSet(i));
    // Hands the view the same reading the dialog shows, so merely opening the dialog already
    // refreshes the view.
    picturesettings::ApplyToView(reading, *m_pView);
}

// TopMarginFits and SaveSettings both take their values from here, so what is checked is what gets
// written.
picturesettings::Values CLEVSponsorenNeuDlg::ChosenValues() const
{
    picturesettings::Values values;
    const auto boxes = showBoxes();
    // Repeats the order of paths(), which cannot be called from a const method.
    const std::array<const std::string*, 5> chosen = {&m_strAssocHeaderPicture, &m_strAssocFooterPicture,
                                                      &m_strClubHeaderPicture, &m_strClubFooterPicture,
                                                      &m_strAssocPdfPicture};
    for (size_t i = 0; i < picturesettings::kPictureCount; ++i) {
        values.paths[i] = *chosen[i];
        values.flags[i] = settings::FlagText(boxes[i]->isChecked());
    }
    // The margin comes from the edit field; m_strTopMargin holds only the text last read from the
    // file.
    values.topMargin = plat::fromQString(m_comboTopMargin->currentText());
    return values;
}

bool CLEVSponsorenNeuDlg::SaveSettings()
{
    const picturesettings::Values values = ChosenValues();
    plat::WriteFailure failure;
    // On failure the reload below is skipped, because it could replace the user's choices with the
    // file's contents.
    if (picturesettings::Write(values, &failure) != settings::WriteOutcome::Written) {
        settings::ReportWriteFailure(m_pView->m_languageName, picturesettings::kFileName, 37, false, failure, this);
        return false;
    }
    LoadSettings();
    return true;
}

// The new path stays in the dialog's member and preview; the file and the view get it only through
// SaveSettings.
void CLEVSponsorenNeuDlg::OnBrowse(int picture)
{
    plat::FileDialogRequest request;
    request.filter = kBmpFilter;
    // Cancel gives the empty path: it is how a picture is taken out.
    *paths()[static_cast<size_t>(picture)] = plat::fileDialog(request, this).value_or(std::string());
    showPreview(picture);
}

// One box of each pair at most: the association's or the club's picture.
void CLEVSponsorenNeuDlg::OnClickedShowAssocHeader()
{
    // Clears the partner on each click, also when this box was just unchecked, so both boxes of a
    // pair may be off.
    m_checkShowClubHeader->setChecked(false);
}

void CLEVSponsorenNeuDlg::OnClickedShowAssocFooter()
{
    m_checkShowClubFooter->setChecked(false);
}

void CLEVSponsorenNeuDlg::OnClickedShowClubHeader()
{
    m_checkShowAssocHeader->setChecked(false);
}

void CLEVSponsorenNeuDlg::OnClickedShowClubFooter()
{
    m_checkShowAssocFooter->setChecked(false);
}

// The limit depends on the pictures and boxes as they stand now, not on the saved file. If the
// largest margin is 5.2, then "5.2" passes, while "5.3" is refused with a message that ends in
// 5.2.
bool CLEVSponsorenNeuDlg::TopMarginFits()
{
    const picturesettings::Values values = ChosenValues();
    const double largest = picturesettings::LargestTopMargin(values);
    // A text that is no number is no margin: 0 inches.
    const double margin = settings::DecimalValue(values.topMargin);
    // The small allowance keeps a margin equal to the limit from failing through binary rounding
    // of the decimals.
    if (margin >= 0.0 && margin <= largest + 1e-9)
        return true;
    // Loaded again because SetTexts keeps its copy of the texts only while it runs.
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, m_pView->m_languageName);
    std::string message;
    if (margin < 0.0) {
        // It would move the printout up over the header picture.
        message = texts.GetValue(kSection, "Meldung_Oberer_Rand_Negativ", "");
    } else {
        message = texts.GetValue(kSection, "Meldung_Oberer_Rand", "") + " " + plat::formatFixed(largest, 1);
    }
    plat::messageBox(message, lang::captionText(texts, lang::Caption::Warnung), plat::MB_OK | plat::MB_ICONWARNING,
                     this);
    // Puts the user back at the margin with its text selected, so that typing replaces the refused
    // value.
    m_comboTopMargin->setFocus();
    if (QLineEdit* edit = m_comboTopMargin->lineEdit())
        edit->selectAll();
    return false;
}

void CLEVSponsorenNeuDlg::OnClickedOk()
{
    // The order matters: a margin that does not fit stops before anything is written, and the
    // dialog closes only when both steps succeed.
    if (TopMarginFits() && SaveSettings())
        accept();
}
