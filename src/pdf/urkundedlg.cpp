/*
 * Runs a modal Qt dialog for the certificate settings and hands the result on as a plain
 * CertificateSettings. The constructor builds the controls; DoModal then fills in defaults, puts
 * the language's texts over the built-in ones and lays the stored settings over the defaults.
 * Colours, resolution and photo path are kept in members while the user works, whereas places,
 * ticks and margins stay in the controls until OK copies them. Settings() reads the members alone,
 * so it gives the full choice only after OK. Numeric control ids tie the building of the controls
 * to the setting of their texts.
 */
#include "pdf/urkundedlg.h"

#include "controls/controlid.h"
#include "controls/editfields.h"
#include "controls/hoverbutton.h"
#include "controls/numberfield.h"
#include "core/inifile.h"
#include "core/language.h"
#include "event/viewdata.h"
#include "eventfile/teamplayerfile.h"
#include "pdf/urkundefile.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "settings/cipheredsettings.h"
#include "settings/picturesettings.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace {

constexpr const char* kSection = "URKUNDE";
constexpr int kOpenFolderIcon = 2149;

// One chooser is shared by all dialogs of the process. It is returned by reference so that
// SetColourChooser can replace it, and an empty function tests false, which selects the standard
// dialog.
CUrkundeDlg::ColourChooser& colourChooser()
{
    static CUrkundeDlg::ColourChooser chooser;
    return chooser;
}

std::optional<QColor> chooseColour(const QColor& initial, QWidget* owner)
{
    if (colourChooser())
        return colourChooser()(initial, owner);
    const QColor chosen = QColorDialog::getColor(initial, owner);
    // QColorDialog signals Cancel with an invalid colour; it is turned into an empty optional here
    // so that callers handle both choosers alike.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

// A colour component as stored, kept to what a colour can be.
int colourComponent(const std::string& text)
{
    // QColor takes components from 0 to 255: a stored 300 becomes 255 and a stored -5 becomes 0.
    return std::clamp(TeamPlayerFile::TextNumber(text), 0, 255);
}

// Gives the form LoadSettings expects back: it ticks a box for the number 1 and clears it for any
// other.
std::string flag(const QCheckBox* box)
{
    return box->isChecked() ? "1" : "0";
}

} // namespace

// The view is kept by reference and must outlive the dialog. The title set here stays if SetTexts
// cannot load the language file.
CUrkundeDlg::CUrkundeDlg(CGleitorViewData& view, QWidget* parent)
    : QDialog(parent)
    , m_view(view)
{
    setWindowTitle(QStringLiteral("Einstellungen f\u00fcr Urkunde"));
    BuildControls();
}

// Takes effect for every dialog from the next colour choice on, and stays until it is replaced.
void CUrkundeDlg::SetColourChooser(ColourChooser chooser)
{
    colourChooser() = std::move(chooser);
}

// Runs once, from the constructor. The ids given here are those SetTexts looks up, and it casts
// the results without a check, so a changed id or control type must be changed there too. The
// controls are children of the dialog or of its group boxes, and Qt deletes them with it.
void CUrkundeDlg::BuildControls()
{
    auto label = [this](int id, const char* text) { return withId(new QLabel(QString::fromUtf8(text), this), id); };
    auto box = [this](int id, const char* text) { return withId(new QCheckBox(QString::fromUtf8(text), this), id); };

    // Places
    m_placeFrom = editCombo(this, 1351, 60);
    m_placeTo = editCombo(this, 1354, 60);
    auto* places = new QHBoxLayout;
    places->addStretch(1);
    places->addWidget(label(1349, "von"));
    places->addWidget(label(1350, "Platz"));
    places->addWidget(m_placeFrom);
    places->addSpacing(12);
    places->addWidget(label(1352, "bis"));
    places->addWidget(label(1353, "Platz"));
    places->addWidget(m_placeTo);
    places->addStretch(1);

    // Pictures and margins
    auto* pictures = withId(new QGroupBox(QStringLiteral("Landesverband / Verein / Sponsoren"), this), 1355);
    m_assocHeader = box(1190, "Landesverband Kopf");
    m_assocSponsors = box(1191, "Landesverband Sponsoren");
    m_clubHeader = box(1192, "Verein Kopf");
    m_clubSponsors = box(1193, "Verein Sponsoren");
    m_topMargin = editCombo(this, 1361, 60);
    m_bottomMargin = editCombo(this, 1368, 60);
    AcceptNumbers(m_topMargin, NumberKind::Decimal, 4);
    AcceptNumbers(m_bottomMargin, NumberKind::Decimal, 4);
    // The boxes were made as children of the dialog; adding them to a layout that belongs to the
    // group box makes them the group's children.
    auto* pictureGrid = new QGridLayout(pictures);
    pictureGrid->addWidget(m_assocHeader, 0, 0);
    pictureGrid->addWidget(m_clubHeader, 0, 1);
    pictureGrid->addWidget(label(1366, "oberer Rand"), 0, 2);
    pictureGrid->addWidget(m_topMargin, 0, 3);
    pictureGrid->addWidget(m_assocSponsors, 1, 0);
    pictureGrid->addWidget(m_clubSponsors, 1, 1);
    pictureGrid->addWidget(label(1367, "unterer Rand"), 1, 2);
    pictureGrid->addWidget(m_bottomMargin, 1, 3);

    // Players and wording
    m_players = box(1344, "Spielernamen");
    m_male = box(1363, "m\u00e4nnl.");
    m_female = box(1364, "weibl.");
    m_mixed = box(1365, "mixed");
    auto* wording = new QHBoxLayout;
    for (QCheckBox* b : {m_players, m_male, m_female, m_mixed})
        wording->addWidget(b);
    wording->addStretch(1);

    // Photo
    auto* photo = withId(new QGroupBox(this), 1356);
    // The index is the resolution's number in OnClickedResolution, so this order must match the
    // order of its member table.
    m_res[0] = box(1372, "800 x 600");
    m_res[1] = box(1373, "1024 x 768");
    m_res[2] = box(1374, "2048 x 1536");
    m_photoPath = withId(new QLineEdit(this), 1362);
    // Read-only because the path is also held in m_strPhotoPath, which typed text would not reach.
    m_photoPath->setReadOnly(true);
    m_photoPath->setMinimumWidth(320);
    m_browse = withId(new CHoverButton(this), 1357);
    m_browse->setFixedSize(34, 22);
    auto* photoGrid = new QGridLayout(photo);
    photoGrid->addWidget(label(1375, "Aufl\u00f6sung/Format:"), 0, 0, 1, 3);
    for (int i = 0; i < 3; ++i)
        photoGrid->addWidget(m_res[i], 1, i);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_photoPath, 1);
    pathRow->addWidget(m_browse);
    photoGrid->addLayout(pathRow, 2, 0, 1, 3);

    // Colours and points
    auto* backGroup = withId(new QGroupBox(QStringLiteral("Hintergrundfarbe"), this), 1359);
    m_background = box(1360, "ja");
    (new QHBoxLayout(backGroup))->addWidget(m_background);
    m_textColour = withId(new QPushButton(QStringLiteral("Schriftfarbe"), this), 1370);
    auto* pointsGroup = withId(new QGroupBox(QStringLiteral("Punkte und Quotient"), this), 1371);
    m_noPoints = box(1376, "nein");
    (new QHBoxLayout(pointsGroup))->addWidget(m_noPoints);
    auto* colours = new QHBoxLayout;
    colours->addWidget(backGroup);
    colours->addWidget(m_textColour, 0, Qt::AlignVCenter);
    colours->addWidget(pointsGroup);

    m_ok = withId(new QPushButton(QStringLiteral("OK"), this), 1);
    m_cancel = withId(new QPushButton(QStringLiteral("Cancel"), this), 2);
    m_ok->setDefault(true);
    // Push buttons in a QDialog are auto-default: without this, Enter would press Cancel while
    // Cancel has the focus.
    m_cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);

    // The rows made without a parent get their owner here: outer takes them over, and their
    // widgets with them.
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(places);
    outer->addWidget(pictures);
    outer->addLayout(wording);
    outer->addWidget(photo);
    outer->addLayout(colours);
    outer->addLayout(buttons);

    // The two boxes of a pair and the three wordings exclude each other.
    auto clears = [this](QCheckBox* clicked, std::vector<QCheckBox*> others) {
        connect(clicked, &QCheckBox::clicked, this, [others] {
            for (QCheckBox* other : others)
                other->setChecked(false);
        });
    };
    clears(m_assocHeader, {m_clubHeader});
    clears(m_clubHeader, {m_assocHeader});
    clears(m_assocSponsors, {m_clubSponsors});
    clears(m_clubSponsors, {m_assocSponsors});
    clears(m_male, {m_female, m_mixed});
    clears(m_female, {m_male, m_mixed});
    clears(m_mixed, {m_male, m_female});
    // The resolution boxes exclude each other too, but need a handler of their own because three
    // members must change with them.
    for (int i = 0; i < 3; ++i)
        connect(m_res[i], &QCheckBox::clicked, this, [this, i] { OnClickedResolution(i); });
    // textEdited reports what the user types and not text set by the program, so putting a
    // corrected place back does not start the check again.
    connect(m_placeFrom->lineEdit(), &QLineEdit::textEdited, this, [this] { OnEditChangePlaceFrom(); });
    connect(m_placeTo->lineEdit(), &QLineEdit::textEdited, this, [this] { OnEditChangePlaceTo(); });
    connect(m_browse, &QPushButton::clicked, this, [this] { OnBrowsePhoto(); });
    // Connected to clicked for a further reason: ticking this box from LoadSettings must not open
    // the colour dialog.
    connect(m_background, &QCheckBox::clicked, this, [this] { OnClickedBackgroundColour(); });
    connect(m_textColour, &QPushButton::clicked, this, [this] { OnClickedTextColour(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { OnClickedOk(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The controls are filled again on each run, so edits from an earlier run that were not saved give
// way to the defaults and the stored settings.
int CUrkundeDlg::DoModal()
{
    OnInitDialog();
    return exec() == QDialog::Accepted ? plat::IDOK : plat::IDCANCEL;
}

// Defaults come first and LoadSettings last, because a settings file that cannot be read leaves
// most controls untouched and they must hold something usable by then.
void CUrkundeDlg::OnInitDialog()
{
    const int rows = m_view.m_pList->GetItemCount();
    for (QComboBox* place : {m_placeFrom, m_placeTo}) {
        // Keeps the combo's own signals quiet while its list is emptied and filled again.
        const QSignalBlocker blocker(place);
        place->clear();
        for (int n = 1; n <= rows; ++n)
            place->addItem(QString::number(n));
    }
    setComboText(m_placeFrom, "1");
    // The range starts out as the whole list: with 12 rows it runs from 1 to 12.
    setComboText(m_placeTo, std::to_string(rows));
    SetTexts();
    // In the two target modes the mixed wording and the player names cannot be chosen.
    if (m_view.m_modeTarget1 || m_view.m_modeTarget2) {
        m_mixed->setEnabled(false);
        m_players->setEnabled(false);
    }
    for (QComboBox* margin : {m_topMargin, m_bottomMargin}) {
        const QSignalBlocker blocker(margin);
        margin->clear();
        // Offers 10, 20 and so on up to 100; the field is editable, so other values can be typed
        // or come from the settings file.
        for (int n = 10; n <= 100; n += 10)
            margin->addItem(QString::number(n));
        setComboText(margin, "10");
    }
    // Box and member are set together: the box is what SaveSettings writes, the member is what
    // Settings() returns.
    m_res[1]->setChecked(true);
    m_nRes1024x768 = 1;
    LoadSettings();
}

void CUrkundeDlg::SetTexts()
{
    CIniTextFile texts(4);
    // Without the language file the template's texts stay.
    if (!lang::loadLanguageFileOrReport(texts, m_view.m_languageName, false, this))
        return;
    auto text = [&texts](const char* section, const char* key) {
        return plat::toQString(texts.GetValue(section, key, ""));
    };
    setWindowTitle(text(kSection, "DlgText"));
    const std::pair<int, const char*> boxes[] = {
        {1190, "LV_Kopf"}, {1191, "LV_Sponsoren"}, {1192, "Verein_Kopf"}, {1193, "Verein_Sponsoren"},
        {1344, "Spielernamen"}, {1363, "maennl"}, {1364, "weibl"}, {1365, "mixed"},
        {1372, "800_600"}, {1373, "1024_768"}, {1374, "2048_1536"}, {1360, "Hintergrund_ja"},
        {1376, "Hintergrund_nein"}, {1, "Button_OK"}, {2, "Button_Cancel"}};
    // Check boxes and push buttons share QAbstractButton, so one table serves both. Each id must
    // exist as such a button, because the lookup's result is used unchecked; the labels and groups
    // below need the same care with their own types.
    for (const auto& [id, key] : boxes)
        static_cast<QAbstractButton*>(FindDlgItem(this, id))->setText(text(kSection, key));
    const std::pair<int, const char*> labels[] = {{1366, "oberer_Rand"}, {1367, "unterer_Rand"},
                                                  {1375, "Aufloesung"}};
    for (const auto& [id, key] : labels)
        static_cast<QLabel*>(FindDlgItem(this, id))->setText(text(kSection, key));
    // These four texts come from the section "Einstellungen", not from the dialog's own, which is
    // why they have a table to themselves.
    const std::pair<int, const char*> places[] = {
        {1349, "Text_von"}, {1350, "Text_Platz"}, {1352, "Text_bis"}, {1353, "Text_Platz2"}};
    for (const auto& [id, key] : places)
        static_cast<QLabel*>(FindDlgItem(this, id))->setText(text("Einstellungen", key));
    const std::pair<int, const char*> groups[] = {
        {1355, "LV_Verein_Sponsoren"}, {1356, "Foto"}, {1359, "Hintergrundfarbe"}, {1371, "Punkte_Quotient"}};
    for (const auto& [id, key] : groups)
        static_cast<QGroupBox*>(FindDlgItem(this, id))->setTitle(text(kSection, key));
    m_browse->SetIcon(kOpenFolderIcon, CHoverButton::IconNone);
    m_browse->SetFlat(true, true);
    m_browse->SetTooltipText(texts.GetValue("MAIL", "Button_Oeffnen", ""), true);
}

// Loads the texts anew for each message. Unlike SetTexts it does not look at the outcome of the
// load, so the message box appears in either case.
void CUrkundeDlg::ShowError(int number)
{
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, m_view.m_languageName);
    plat::messageBox(lang::messageText(texts, number), lang::captionText(texts, lang::Caption::Fehler),
                     plat::MB_OK | plat::MB_ICONSTOP, this);
}

// Runs on each edit, not on leaving the field, so a passing state counts as well. With 12 rows,
// typing "13" brings message 29 at once and puts the field back to "1" for the start or "12" for
// the end. One field is looked at alone, without regard to the other.
void CUrkundeDlg::CheckPlace(QComboBox* box, bool first)
{
    const int rows = m_view.m_pList->GetItemCount();
    // Digits alone: "3x" is no place.
    const std::optional<int> value = ReadWholeNumber(plat::fromQString(box->currentText()));
    if (value && *value >= 1 && *value <= rows)
        return;
    ShowError(29);
    setComboText(box, first ? "1" : std::to_string(rows));
}

void CUrkundeDlg::OnEditChangePlaceFrom()
{
    CheckPlace(m_placeFrom, true);
}

void CUrkundeDlg::OnEditChangePlaceTo()
{
    CheckPlace(m_placeTo, false);
}

void CUrkundeDlg::OnClickedResolution(int which)
{
    // Exactly one member ends up as 1: for which = 2 the three become 0, 0 and 1. The clicked box
    // is left alone because Qt has already changed it.
    int* members[3] = {&m_nRes800x600, &m_nRes1024x768, &m_nRes2048x1536};
    for (int i = 0; i < 3; ++i) {
        *members[i] = i == which ? 1 : 0;
        if (i != which)
            m_res[i]->setChecked(false);
    }
}

void CUrkundeDlg::OnBrowsePhoto()
{
    plat::FileDialogRequest request;
    request.filter = "JPG Files (*.jpg)|*.jpg|";
    // Cancel chooses no photo: the only way to remove one.
    m_strPhotoPath = plat::fileDialog(request, this).value_or("");
    // Path and field must change together: SaveSettings stores the field's text, while Settings()
    // returns the member.
    m_photoPath->setText(plat::toQString(m_strPhotoPath));
}

void CUrkundeDlg::OnClickedBackgroundColour()
{
    // The dialog opens on the current colour. The remainder brings values from 256 up back into
    // QColor's range, so 300 would become 44. Cancel does not keep the current colour but goes
    // back to white.
    const auto chosen = chooseColour(QColor(m_nBackRed % 256, m_nBackGreen % 256, m_nBackBlue % 256), this);
    if (!chosen) {
        m_nBackRed = m_nBackGreen = m_nBackBlue = 255;
        return;
    }
    m_nBackRed = chosen->red();
    m_nBackGreen = chosen->green();
    m_nBackBlue = chosen->blue();
}

void CUrkundeDlg::OnClickedTextColour()
{
    // Works like the background colour, except that Cancel goes back to black.
    const auto chosen = chooseColour(QColor(m_nTextRed % 256, m_nTextGreen % 256, m_nTextBlue % 256), this);
    if (!chosen) {
        m_nTextRed = m_nTextGreen = m_nTextBlue = 0;
        return;
    }
    m_nTextRed = chosen->red();
    m_nTextGreen = chosen->green();
    m_nTextBlue = chosen->blue();
}

void CUrkundeDlg::ReadPicturePaths()
{
    const picturesettings::Reading reading = picturesettings::Read();
    // Without readable picture settings the four paths keep what they held before.
    if (!reading.values)
        return;
    // The order of the stored paths is fixed: header and footer of the association, then header
    // and footer of the club.
    m_strAssocHeaderPicture = reading.values->paths[0];
    m_strAssocFooterPicture = reading.values->paths[1];
    m_strClubHeaderPicture = reading.values->paths[2];
    m_strClubFooterPicture = reading.values->paths[3];
}

// Copies into members what has been held in the controls alone. Colours, resolution and photo path
// are missing here because their handlers have already stored them. The members stay readable
// after the dialog has closed, so Settings() can be called then.
void CUrkundeDlg::OnClickedOk()
{
    ReadPicturePaths();
    m_bConfirmed = true;
    m_strPlaceFrom = plat::fromQString(m_placeFrom->currentText());
    m_strPlaceTo = plat::fromQString(m_placeTo->currentText());
    m_bAssocHeader = m_assocHeader->isChecked();
    m_bClubHeader = m_clubHeader->isChecked();
    m_bAssocSponsors = m_assocSponsors->isChecked();
    m_bClubSponsors = m_clubSponsors->isChecked();
    m_bPlayerNames = m_players->isChecked();
    m_bBackground = m_background->isChecked();
    m_bNoPointsQuotient = m_noPoints->isChecked();
    m_bMale = m_male->isChecked();
    m_bFemale = m_female->isChecked();
    m_bMixed = m_mixed->isChecked();
    // A margin counts only when a picture uses it: with "30" in the field and neither header
    // ticked, the member becomes 0. The file still gets the "30", because SaveSettings reads the
    // field, so the value is back the next time. The bottom margin depends on the sponsor pictures
    // in the same way.
    m_dTopMargin =
        m_bAssocHeader || m_bClubHeader ? settings::DecimalValue(plat::fromQString(m_topMargin->currentText())) : 0.0;
    m_dBottomMargin =
        m_bAssocSponsors || m_bClubSponsors ? settings::DecimalValue(plat::fromQString(m_bottomMargin->currentText())) : 0.0;
    SaveSettings();
    reject();
}

// Writes every value as text under the keys that LoadSettings reads; a new setting has to be added
// in both. Ticks, margins and photo path come from the controls, the colours from the members, as
// no control holds them.
void CUrkundeDlg::SaveSettings()
{
    using namespace urkundefile;
    Values v;
    v[LandesverbandKopf] = flag(m_assocHeader);
    v[LandesverbandSponsoren] = flag(m_assocSponsors);
    v[VereinKopf] = flag(m_clubHeader);
    v[VereinSponsoren] = flag(m_clubSponsors);
    v[ObererRand] = plat::fromQString(m_topMargin->currentText());
    v[UntererRand] = plat::fromQString(m_bottomMargin->currentText());
    v[Spielernamen] = flag(m_players);
    v[Maennl] = flag(m_male);
    v[Weibl] = flag(m_female);
    v[Mixed] = flag(m_mixed);
    v[PfadFoto] = plat::fromQString(m_photoPath->text());
    v[HintergrundJa] = flag(m_background);
    v[PunkteQuotientJa] = flag(m_noPoints);
    v[ColorRotSchrift] = std::to_string(m_nTextRed);
    v[ColorGruenSchrift] = std::to_string(m_nTextGreen);
    v[ColorBlauSchrift] = std::to_string(m_nTextBlue);
    v[ColorRot] = std::to_string(m_nBackRed);
    v[ColorGruen] = std::to_string(m_nBackGreen);
    v[ColorBlau] = std::to_string(m_nBackBlue);
    v[Res800x600] = flag(m_res[0]);
    v[Res1024x768] = flag(m_res[1]);
    v[Res2048x1536] = flag(m_res[2]);
    // A file that cannot be written keeps its old content; the certificates
    // are made with what was chosen all the same.
    plat::WriteFailure failure;
    if (Write(v, &failure) != settings::WriteOutcome::Written)
        settings::ReportWriteFailure(m_view.m_languageName, kFileName, 33, true, failure, this);
}

void CUrkundeDlg::LoadSettings()
{
    using namespace urkundefile;
    const Reading reading = Read();
    // There are three outcomes. A file that did not open resets the colours to white and black and
    // leaves the rest at its defaults. One that opened without giving values changes nothing.
    // Otherwise the stored values replace the defaults.
    if (!reading.opened) {
        m_nBackRed = m_nBackGreen = m_nBackBlue = 255;
        m_nTextRed = m_nTextGreen = m_nTextBlue = 0;
        return;
    }
    if (!reading.values)
        return;
    const Values& v = *reading.values;
    auto number = [&v](Key key) { return TeamPlayerFile::TextNumber(v[key]); };
    const std::pair<Key, QCheckBox*> boxes[] = {
        {LandesverbandKopf, m_assocHeader}, {LandesverbandSponsoren, m_assocSponsors}, {VereinKopf, m_clubHeader},
        {VereinSponsoren, m_clubSponsors}, {Spielernamen, m_players}, {Maennl, m_male}, {Weibl, m_female},
        {Mixed, m_mixed}, {HintergrundJa, m_background}, {Res800x600, m_res[0]}, {Res1024x768, m_res[1]},
        {Res2048x1536, m_res[2]}};
    // setChecked does not emit clicked, so neither the mutual exclusion nor the colour dialog is
    // set off; the ticks are taken as they were stored.
    for (const auto& [key, box] : boxes)
        box->setChecked(number(key) == 1);
    // The earlier layout has no points-and-quotient value: the box stays.
    if (!reading.earlierLayout)
        m_noPoints->setChecked(number(PunkteQuotientJa) == 1);
    // The boxes alone would not do: Settings() returns these members, and nothing copies the boxes
    // into them on OK.
    m_nRes800x600 = number(Res800x600);
    m_nRes1024x768 = number(Res1024x768);
    m_nRes2048x1536 = number(Res2048x1536);
    // The margins are taken over as text and need not be among the offered steps; they become
    // numbers on OK.
    setComboText(m_topMargin, v[ObererRand]);
    setComboText(m_bottomMargin, v[UntererRand]);
    m_strPhotoPath = v[PfadFoto];
    m_photoPath->setText(plat::toQString(m_strPhotoPath));
    // The colours are clamped, as the text in the file may hold any number and the colour handlers
    // build a QColor from these members.
    m_nTextRed = colourComponent(v[ColorRotSchrift]);
    m_nTextGreen = colourComponent(v[ColorGruenSchrift]);
    m_nTextBlue = colourComponent(v[ColorBlauSchrift]);
    m_nBackRed = colourComponent(v[ColorRot]);
    m_nBackGreen = colourComponent(v[ColorGruen]);
    m_nBackBlue = colourComponent(v[ColorBlau]);
}

// Reads no control. Before OK the places are empty, the ticks false and the margins 0, whatever
// the dialog shows, while colours, resolution and photo path are already current. A new setting
// needs a line here as well as in OnClickedOk or its own handler.
CertificateSettings CUrkundeDlg::Settings() const
{
    CertificateSettings s;
    s.placeFrom = m_strPlaceFrom;
    s.placeTo = m_strPlaceTo;
    s.assocHeaderPicture = m_strAssocHeaderPicture;
    s.assocFooterPicture = m_strAssocFooterPicture;
    s.clubHeaderPicture = m_strClubHeaderPicture;
    s.clubFooterPicture = m_strClubFooterPicture;
    s.backRed = m_nBackRed;
    s.backGreen = m_nBackGreen;
    s.backBlue = m_nBackBlue;
    s.textRed = m_nTextRed;
    s.textGreen = m_nTextGreen;
    s.textBlue = m_nTextBlue;
    s.res800x600 = m_nRes800x600;
    s.res1024x768 = m_nRes1024x768;
    s.res2048x1536 = m_nRes2048x1536;
    s.playerNames = m_bPlayerNames;
    s.background = m_bBackground;
    s.noPointsQuotient = m_bNoPointsQuotient;
    s.assocHeader = m_bAssocHeader;
    s.assocSponsors = m_bAssocSponsors;
    s.clubHeader = m_bClubHeader;
    s.clubSponsors = m_bClubSponsors;
    s.male = m_bMale;
    s.female = m_bFemale;
    s.mixed = m_bMixed;
    s.topMargin = m_dTopMargin;
    s.bottomMargin = m_dBottomMargin;
    s.photoPath = m_strPhotoPath;
    return s;
}
