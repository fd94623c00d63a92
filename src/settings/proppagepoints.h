#pragma once
// The settings sheet's second page: the points for a win, a draw and a loss.
// The fields take any text; the font page's writer stores them as typed and
// the view reads the number each begins with.

#include "controls/propertysheet.h"

#include <string>
#include <vector>

class QLabel;
class QLineEdit;

class CPropPagePoints : public CPropertyPage {
    Q_OBJECT
public:
    CPropPagePoints();
    ~CPropPagePoints() override;

    // Texts from the language file, then the values from the settings file.
    bool OnInitDialog() override;
    // The three fields from the settings file: its 5th section with three
    // keys; "2", "1", "0" when the file, the section or its keys are not so.
    void LoadSettings();
    // The fields' texts in the settings file's key order.
    std::vector<std::string> Values() const;

    std::string m_strLanguage;
    QLabel* m_labelWin = nullptr;
    QLabel* m_labelDraw = nullptr;
    QLabel* m_labelLoss = nullptr;
    QLineEdit* m_editWin = nullptr;
    QLineEdit* m_editDraw = nullptr;
    QLineEdit* m_editLoss = nullptr;
};
