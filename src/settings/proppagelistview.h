#pragma once
// The settings sheet's third page: the font and text colour of the main
// list, whether the list shows them, and whether every confirmation of the
// sheet sets them back to the standard font. The page only shows and loads
// its values; the font page's writer stores them.

#include "controls/propertysheet.h"
#include "settings/fontfields.h"

#include <string>
#include <vector>

class CHoverButton;
class QCheckBox;

class CPropPageListView : public CPropertyPage, public settings::FontFields {
    Q_OBJECT
public:
    CPropPageListView();
    ~CPropPageListView() override;

    bool OnInitDialog() override;
    // The list font from the settings file's 6th section (eleven keys); with
    // fewer sections or no file the standard font, the boxes as they are.
    void LoadSettings();
    // The font button: the font dialog, started from the stored font.
    void OnFont();
    // The eleven values in the settings file's key order.
    std::vector<std::string> Values() const;

    std::string m_strLanguage;

    QCheckBox* m_checkShowInList = nullptr;
    QCheckBox* m_checkUseDefaults = nullptr;
    CHoverButton* m_btnFont = nullptr;
};
