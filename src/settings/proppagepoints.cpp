/*
 * Shows three number fields for the points and passes their contents on as plain text, with no
 * conversion to numbers. The constructor creates the fields empty; OnInitDialog adds the labels
 * and loads the values, so Values() returns something meaningful only after that.
 */
#include "settings/proppagepoints.h"

#include "controls/controlid.h"
#include "controls/numberfield.h"
#include "core/language.h"
#include "platform/text.h"
#include "settings/settingsfile.h"
#include "settings/settingsui.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
constexpr const char* kSection = "EIGENSCHAFTEN";
}

CPropPagePoints::CPropPagePoints()
{
    auto* grid = new QGridLayout(this);
    // label and edit are references to the member pointers, so each call both creates the widgets
    // and stores them in the page.
    auto row = [&](int r, int labelId, int editId, QLabel*& label, QLineEdit*& edit) {
        label = new QLabel(this);
        edit = new QLineEdit(this);
        AcceptNumbers(edit, NumberKind::Signed, 3);
        // Room for four digits in the field's own font, plus 16 pixels for frame and margins.
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
        SetDlgCtrlID(label, labelId);
        SetDlgCtrlID(edit, editId);
        grid->addWidget(label, r, 0);
        grid->addWidget(edit, r, 1);
    };
    row(0, 1223, 1226, m_labelWin, m_editWin);
    row(1, 1224, 1227, m_labelDraw, m_editDraw);
    row(2, 1225, 1228, m_labelLoss, m_editLoss);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);
}

CPropPagePoints::~CPropPagePoints() = default;

bool CPropPagePoints::OnInitDialog()
{
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, m_strLanguage, true);
    m_labelWin->setText(settings::LanguageText(texts, kSection, "Punkte_Sieg"));
    m_labelDraw->setText(settings::LanguageText(texts, kSection, "Punkte_Unentschieden"));
    m_labelLoss->setText(settings::LanguageText(texts, kSection, "Punkte_Niederlage"));
    LoadSettings();
    return true;
}

void CPropPagePoints::LoadSettings()
{
    // A points section of another key count shows the standard points too:
    // empty fields would be stored as they are and read as 0 points.
    const settingsfile::SectionRead read = settingsfile::ReadSection(settingsfile::kPoints);
    // Either source yields exactly three entries, which the indexes 0 to 2 below rely on.
    const std::vector<std::string> values =
        read.values ? *read.values : settingsfile::NewFileValues(settingsfile::kPoints);
    m_editWin->setText(plat::toQString(values[0]));
    m_editDraw->setText(plat::toQString(values[1]));
    m_editLoss->setText(plat::toQString(values[2]));
}

std::vector<std::string> CPropPagePoints::Values() const
{
    // Win, draw, loss: the same order as the section's keys and as LoadSettings reads them. An
    // emptied field gives an empty string.
    return {plat::fromQString(m_editWin->text()), plat::fromQString(m_editDraw->text()),
            plat::fromQString(m_editLoss->text())};
}
