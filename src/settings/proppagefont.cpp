/*
 * Builds a page of three place ranges, each with a font button and a colour sample, and moves its
 * values between the widgets, the members and the settings file. OnInitDialog fills the page
 * through LoadSettings, and a font button runs OnFontRange, which loads one range's font, opens
 * the dialog and saves the result. The three ranges share one set of font fields, so a range's
 * font has to be loaded before it is shown or edited. OnApply ends in SaveSettings, which also
 * collects the values of the other two pages.
 */
#include "settings/proppagefont.h"

#include "controls/controlid.h"
#include "controls/hoverbutton.h"
#include "controls/numberfield.h"
#include "core/language.h"
#include "event/viewdata.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "settings/proppagelistview.h"
#include "settings/proppagepoints.h"
#include "settings/settingsfile.h"
#include "settings/settingsui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

constexpr const char* kSection = "EIGENSCHAFTEN";
constexpr const char* kLabelKeys[4] = {"Schrift_Text_von", "Schrift_Text_Platz", "Schrift_Text_bis",
                                       "Schrift_Text_Platz2"};

// Control ids of one row. They follow no regular step from row to row, so they are listed here
// instead of being calculated; the labels stand in the order of kLabelKeys.
struct RangeIds {
    int labels[4]; // von, Platz, bis, Platz
    int from, to, sample, button;
};
constexpr RangeIds kRangeIds[3] = {
    {{1166, 1167, 1168, 1169}, 1170, 1171, 1178, 1173},
    {{1176, 1179, 1177, 1175}, 1172, 1174, 1181, 1180},
    {{1185, 1187, 1186, 1184}, 1182, 1183, 1189, 1188},
};

} // namespace

CPropPageFont::CPropPageFont(CGleitorViewData& view, CPropPagePoints* pointsPage, CPropPageListView* listPage)
    : m_pView(&view)
    , m_pPointsPage(pointsPage)
    , m_pListPage(listPage)
{
    auto* grid = new QGridLayout(this);
    for (int r = 0; r < 3; ++r) {
        const RangeIds& ids = kRangeIds[r];
        for (int l = 0; l < 4; ++l) {
            m_labels[r][l] = new QLabel(this);
            SetDlgCtrlID(m_labels[r][l], ids.labels[l]);
        }
        // References into the member array, so the widgets created below land in it. Row r owns
        // entries 2r and 2r + 1: the second range (r = 1) has its combo boxes at 2 and 3.
        QComboBox*& from = m_comboRange[static_cast<size_t>(2 * r)];
        QComboBox*& to = m_comboRange[static_cast<size_t>(2 * r + 1)];
        for (QComboBox** combo : {&from, &to}) {
            *combo = new QComboBox(this);
            (*combo)->setEditable(true);
            (*combo)->setInsertPolicy(QComboBox::NoInsert);
            (*combo)->setMinimumContentsLength(3);
            AcceptNumbers(*combo, NumberKind::Whole);
            connect(*combo, &QComboBox::editTextChanged, this, [this] { SetModified(true); });
        }
        SetDlgCtrlID(from, ids.from);
        SetDlgCtrlID(to, ids.to);

        QLineEdit*& sample = m_sampleRange[static_cast<size_t>(r)];
        sample = new QLineEdit(this);
        sample->setReadOnly(true);
        // The field only shows a colour, so it is kept out of the tab order.
        sample->setFocusPolicy(Qt::NoFocus);
        sample->setFixedSize(26, 22);
        settings::SetBackground(*sample, 0, 0, 0);
        SetDlgCtrlID(sample, ids.sample);

        CHoverButton*& button = m_btnFontRange[static_cast<size_t>(r)];
        button = new CHoverButton(this);
        settings::SizePickerButton(*button);
        SetDlgCtrlID(button, ids.button);
        // r is captured by value because the click comes long after the loop has ended. Ranges
        // count from 1 in OnFontRange, hence r + 1.
        connect(button, &QPushButton::clicked, this, [this, r] {
            SetModified(true);
            OnFontRange(r + 1);
        });

        int c = 0;
        grid->addWidget(m_labels[r][0], r, c++);
        grid->addWidget(m_labels[r][1], r, c++);
        grid->addWidget(from, r, c++);
        grid->addWidget(m_labels[r][2], r, c++);
        grid->addWidget(m_labels[r][3], r, c++);
        grid->addWidget(to, r, c++);
        grid->addWidget(sample, r, c++);
        grid->addWidget(button, r, c++);
    }
    m_checkShowInPrintout = new QCheckBox(this);
    SetDlgCtrlID(m_checkShowInPrintout, 1190);
    connect(m_checkShowInPrintout, &QCheckBox::toggled, this, [this] { SetModified(true); });
    grid->setRowMinimumHeight(3, 10);
    // The box spans the eight columns filled above, below the empty row 3 that serves as a gap.
    // Column 8 and row 5 hold nothing and take up the spare space.
    grid->addWidget(m_checkShowInPrintout, 4, 0, 1, 8);
    grid->setColumnStretch(8, 1);
    grid->setRowStretch(5, 1);
}

CPropPageFont::~CPropPageFont() = default;

// The order matches m_comboRange and the first six values of the place range section, so one index
// serves all three. A change of order here has to be made there too.
std::array<std::string*, 6> CPropPageFont::rangeTexts()
{
    return {&m_strRange1From, &m_strRange1To, &m_strRange2From, &m_strRange2To, &m_strRange3From, &m_strRange3To};
}

void CPropPageFont::UpdateData(bool save)
{
    const auto texts = rangeTexts();
    for (size_t i = 0; i < texts.size(); ++i) {
        if (save) {
            *texts[i] = plat::fromQString(m_comboRange[i]->currentText());
        } else {
            // Filling in a text from code must not count as an edit: editTextChanged would
            // otherwise mark the page as modified.
            const QSignalBlocker block(m_comboRange[i]);
            m_comboRange[i]->setEditText(plat::toQString(*texts[i]));
        }
    }
}

bool CPropPageFont::OnInitDialog()
{
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, m_pView->m_languageName, true);
    for (auto& row : m_labels)
        for (int l = 0; l < 4; ++l)
            row[static_cast<size_t>(l)]->setText(settings::LanguageText(texts, kSection, kLabelKeys[l]));
    m_checkShowInPrintout->setText(settings::LanguageText(texts, "LEV_Sponsoren", "Static_Anzeige"));
    for (CHoverButton* button : m_btnFontRange)
        settings::PreparePickerButton(*button, texts);

    // Each sample shows its range's stored colour; the working font keeps none.
    for (int k = 1; k <= 3; ++k) {
        // Range k is stored in section k + 1, so ranges 1 to 3 come from sections 2 to 4. Each
        // pass overwrites the same font fields, which is why the sample is coloured before the
        // next load.
        LoadSettings(k + 1);
        settings::SetBackground(*m_sampleRange[static_cast<size_t>(k - 1)], m_nRed, m_nGreen, m_nBlue);
        m_nRed = m_nGreen = m_nBlue = 0;
    }
    LoadSettings(settingsfile::kPlaceRanges);

    // The stored places, or 1 to 6; the lists offer the places of the teams in the list.
    const auto members = rangeTexts();
    const int rows = m_pView->m_list.GetItemCount();
    for (size_t i = 0; i < m_comboRange.size(); ++i) {
        QComboBox* combo = m_comboRange[i];
        const QSignalBlocker block(combo);
        combo->clear();
        for (int place = 1; place <= rows; ++place)
            combo->addItem(QString::number(place));
        // An editable box selects the first item added to it; this clears that choice before the
        // text is set. The text need not be in the list, so a stored place beyond the number of
        // teams still shows.
        combo->setCurrentIndex(-1);
        // An empty member falls back to its index plus one: the first box shows 1, the last (i =
        // 5) shows 6. Only the box gets this text; the member stays empty until UpdateData(true).
        const std::string shown = members[i]->empty() ? std::to_string(i + 1) : *members[i];
        combo->setEditText(plat::toQString(shown));
    }
    return true;
}

void CPropPageFont::LoadSettings(int n)
{
    const settingsfile::SectionRead read = settingsfile::ReadSection(n);
    if (!read.opened) {
        SetStandardFont();
        return;
    }
    // When the file opens but the section lacks its exact number of keys, there are no values and
    // the members stay as they were.
    if (read.values) {
        const std::vector<std::string>& v = *read.values;
        if (n == settingsfile::kPlaceRanges) {
            const auto members = rangeTexts();
            for (size_t i = 0; i < members.size(); ++i)
                *members[i] = v[i];
            m_checkShowInPrintout->setChecked(settings::IsFlagSet(v[6]));
        } else {
            ReadFont(v);
        }
    }
    // Runs for font sections as well and replaces the texts in the boxes with the members. Callers
    // that want to keep typed places must call UpdateData(true) first.
    UpdateData(false);
}

void CPropPageFont::SaveSettings(int n)
{
    if (n < settingsfile::kPlaceRanges || n > settingsfile::kFontRange3)
        return;
    std::vector<settingsfile::SectionWrite> writes;
    const std::string printout = settings::FlagText(m_checkShowInPrintout->isChecked());
    if (n == settingsfile::kPlaceRanges) {
        UpdateData(true);
        writes.push_back({n,
                          {m_strRange1From, m_strRange1To, m_strRange2From, m_strRange2To, m_strRange3From,
                           m_strRange3To, printout}});
    } else {
        // The colour comes from m_color, not from the loaded m_nRed, m_nGreen and m_nBlue. The
        // printout flag follows as the tenth value, to match the ten keys of a font section.
        std::vector<std::string> font = FontValues(m_color.red(), m_color.green(), m_color.blue());
        font.push_back(printout);
        writes.push_back({n, std::move(font)});
    }
    // The other pages only once they have been shown: before that they hold
    // nothing that was loaded or typed.
    if (m_pPointsPage && m_pPointsPage->HasWindow())
        writes.push_back({settingsfile::kPoints, m_pPointsPage->Values()});
    if (m_pListPage && m_pListPage->HasWindow())
        writes.push_back({settingsfile::kListView, m_pListPage->Values()});

    plat::WriteFailure failure;
    if (settingsfile::Write(writes, &failure) != settings::WriteOutcome::Written)
        settings::ReportWriteFailure(m_pView->m_languageName, settingsfile::kFileName, 33, true, failure, this);
}

void CPropPageFont::OnFontRange(int range)
{
    // Saves the typed places to the members, because LoadSettings writes the members back into the
    // boxes.
    UpdateData(true);
    // For range 2 this loads section 3; the sample below is then entry 1 and the save goes to
    // section 3 again.
    LoadSettings(range + 1);

    const std::optional<plat::FontChoice> chosen = plat::fontDialog(DialogFont(), this);
    // On cancel nothing is written and the sample keeps its colour.
    if (!chosen)
        return;
    // The colour chosen is stored; the one loaded stays in m_nRed, m_nGreen, m_nBlue.
    m_color = QColor(chosen->red & 0xFF, chosen->green & 0xFF, chosen->blue & 0xFF);
    TakeDialogFont(*chosen);
    settings::SetBackground(*m_sampleRange[static_cast<size_t>(range - 1)], m_color.red(), m_color.green(),
                            m_color.blue());
    SaveSettings(range + 1);
}

bool CPropPageFont::OnApply()
{
    // Showing a page builds it and loads its values, so both are written.
    CMyPropertySheet* sheet = m_pView->m_pPropertySheet ? m_pView->m_pPropertySheet : GetSheet();
    if (sheet) {
        // Remembered so that the user ends up on the same page after the other two have been
        // shown.
        const int active = sheet->GetActiveIndex();
        sheet->SetActivePage(1);
        sheet->SetActivePage(2);
        sheet->SetActivePage(active);
    }
    // Has to come before SaveSettings, which reads the list page's font through Values().
    if (m_pListPage && m_pListPage->HasWindow() && m_pListPage->m_checkUseDefaults->isChecked())
        m_pListPage->SetStandardFont();
    SaveSettings(settingsfile::kPlaceRanges);
    return true;
}
