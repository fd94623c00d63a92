#pragma once
// The settings sheet's first page: three place ranges of the team standings
// printout, each with the print font and colour of the teams placed in it,
// and whether the printout uses them. The page also writes the settings
// file for all three pages: a font button stores its range's font at once,
// and OK stores the place ranges, the points and the list font.
//
// The page keeps one working font: a font button loads its range's stored
// font into it, lets the user change it and stores it back.

#include "controls/propertysheet.h"
#include "settings/fontfields.h"

#include <QColor>
#include <array>
#include <string>

class CGleitorViewData;
class CHoverButton;
class CPropPageListView;
class CPropPagePoints;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class CPropPageFont : public CPropertyPage, public settings::FontFields {
    Q_OBJECT
public:
    CPropPageFont(CGleitorViewData& view, CPropPagePoints* pointsPage, CPropPageListView* listPage);
    ~CPropPageFont() override;

    bool OnInitDialog() override;
    // OK: shows the points and list pages so that both are written, resets
    // the list font when the list page asks for the standard font, and
    // writes the place ranges with the other two pages' values.
    bool OnApply() override;

    // Section `n` of the settings file into the page: 1 the place ranges and
    // the printout box, 2 to 4 the working font. No file: the working font
    // becomes "Arial", 14 pt, plain, black.
    void LoadSettings(int n);
    // Writes section `n` from the page, then the points and the list font of
    // the pages that have been shown. A failure is reported in a box.
    void SaveSettings(int n);

    void OnFontRange1() { OnFontRange(1); }
    void OnFontRange2() { OnFontRange(2); }
    void OnFontRange3() { OnFontRange(3); }

    // The combo boxes' texts into the members (true) or back (false).
    void UpdateData(bool save);

    CGleitorViewData* m_pView = nullptr;
    CPropPagePoints* m_pPointsPage = nullptr;
    CPropPageListView* m_pListPage = nullptr;

    std::string m_strRange1From, m_strRange1To, m_strRange2From, m_strRange2To, m_strRange3From, m_strRange3To;
    QColor m_color{0, 0, 0}; // the colour last chosen in the font dialog

    // From, to of ranges 1, 2, 3.
    std::array<QComboBox*, 6> m_comboRange{};
    std::array<QLineEdit*, 3> m_sampleRange{};
    std::array<CHoverButton*, 3> m_btnFontRange{};
    QCheckBox* m_checkShowInPrintout = nullptr;
    // "von", "Platz", "bis", "Platz" of each range.
    std::array<std::array<QLabel*, 4>, 3> m_labels{};

private:
    void OnFontRange(int range);
    std::array<std::string*, 6> rangeTexts();
};
