/*
 * Shows a font button and two check boxes for the main list and keeps the chosen font in the
 * inherited font fields. OnInitDialog sets the texts and loads the stored values; OnFont changes
 * the fields only, and nothing here writes to the file. Values() hands the current state to
 * whoever stores it, so the fields and boxes must be up to date by then.
 */
#include "settings/proppagelistview.h"

#include "controls/controlid.h"
#include "controls/hoverbutton.h"
#include "core/language.h"
#include "platform/ui.h"
#include "settings/settingsfile.h"
#include "settings/settingsui.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {
constexpr const char* kSection = "EIGENSCHAFTEN";
}

CPropPageListView::CPropPageListView()
{
    m_btnFont = new CHoverButton(this);
    settings::SizePickerButton(*m_btnFont);
    m_checkShowInList = new QCheckBox(this);
    m_checkUseDefaults = new QCheckBox(this);
    SetDlgCtrlID(m_btnFont, 1227);
    SetDlgCtrlID(m_checkShowInList, 1311);
    SetDlgCtrlID(m_checkUseDefaults, 1312);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_btnFont);
    layout->addSpacing(12);
    layout->addWidget(m_checkShowInList);
    layout->addWidget(m_checkUseDefaults);
    layout->addStretch(1);

    connect(m_btnFont, &QPushButton::clicked, this, &CPropPageListView::OnFont);
}

CPropPageListView::~CPropPageListView() = default;

bool CPropPageListView::OnInitDialog()
{
    CIniTextFile texts(4);
    // m_strLanguage must be set before the page is first shown, as the texts are loaded only here.
    lang::loadLanguageFile(texts, m_strLanguage, true);
    m_checkShowInList->setText(settings::LanguageText(texts, kSection, "ListView_Anzeige_in_Liste"));
    m_checkUseDefaults->setText(settings::LanguageText(texts, kSection, "ListView_Standardeinstellungen"));
    settings::PreparePickerButton(*m_btnFont, texts);
    LoadSettings();
    return true;
}

void CPropPageListView::LoadSettings()
{
    const settingsfile::SectionRead read = settingsfile::ReadSection(settingsfile::kListView);
    if (!read.opened || read.sectionCount < settingsfile::kListView) {
        SetStandardFont();
        return;
    }
    // The section exists but does not hold its exact number of keys: font and boxes stay as they
    // are.
    if (!read.values)
        return;
    ReadFont(*read.values);
    // Entries 0 to 8 are the font and its colour, so the two flags follow at 9 and 10.
    m_checkShowInList->setChecked(settings::IsFlagSet((*read.values)[9]));
    m_checkUseDefaults->setChecked(settings::IsFlagSet((*read.values)[10]));
}

void CPropPageListView::OnFont()
{
    // The dialog starts from the stored font; the two boxes keep what the
    // user set on the page.
    const bool showInList = m_checkShowInList->isChecked();
    const bool useDefaults = m_checkUseDefaults->isChecked();
    LoadSettings();
    m_checkShowInList->setChecked(showInList);
    m_checkUseDefaults->setChecked(useDefaults);

    const std::optional<plat::FontChoice> chosen = plat::fontDialog(DialogFont(), this);
    if (!chosen)
        return;
    TakeDialogFont(*chosen);
    // Values() takes the colour from these three fields, so the chosen one has to be put here.
    m_nRed = chosen->red;
    m_nGreen = chosen->green;
    m_nBlue = chosen->blue;
}

std::vector<std::string> CPropPageListView::Values() const
{
    // The order must match the eleven keys of the list section: nine font values, then the list
    // flag, then the defaults flag.
    std::vector<std::string> values = FontValues(m_nRed, m_nGreen, m_nBlue);
    values.push_back(settings::FlagText(m_checkShowInList->isChecked()));
    values.push_back(settings::FlagText(m_checkUseDefaults->isChecked()));
    return values;
}
