#pragma once
// The font a settings page works on (face, size in tenths of a point,
// styles, text colour) as the settings file stores it in nine values, and
// as the font-and-colour dialog shows it.

#include "platform/ui.h"

#include <string>
#include <vector>

namespace settings {

class FontFields {
public:
    // "Arial", 14 pt, plain, black.
    void SetStandardFont();
    // Face, size, bold, italic, strike-out, underline, red, green, blue.
    void ReadFont(const std::vector<std::string>& values);
    // The same nine values, with the colour given.
    std::vector<std::string> FontValues(int red, int green, int blue) const;
    // What the font dialog starts from: the size in whole points, bold as
    // weight 700, the colour taken modulo 256.
    plat::FontChoice DialogFont() const;
    // The dialog's face, size and styles; bold only at weight 700. The
    // colour is the caller's to take.
    void TakeDialogFont(const plat::FontChoice& chosen);

    std::string m_strFaceName;
    int m_nSize = 14; // tenths of a point
    bool m_bBold = false;
    bool m_bItalic = false;
    bool m_bStrikeOut = false;
    bool m_bUnderline = false;
    int m_nRed = 0;
    int m_nGreen = 0;
    int m_nBlue = 0;
};

} // namespace settings
