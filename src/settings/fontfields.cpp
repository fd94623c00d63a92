/*
 * Converts one font between the nine texts of the settings file, the members and the font dialog,
 * keeping the same order of values for reading and writing.
 */
#include "settings/fontfields.h"

#include "event/columnsorter.h"
#include "settings/cipheredsettings.h"

namespace settings {

void FontFields::SetStandardFont()
{
    m_strFaceName = "Arial";
    m_nSize = 140;
    m_bBold = m_bItalic = m_bStrikeOut = m_bUnderline = false;
    m_nRed = m_nGreen = m_nBlue = 0;
}

void FontFields::ReadFont(const std::vector<std::string>& v)
{
    // Too short a list changes nothing, so a font set before by SetStandardFont stays whole;
    // values after the ninth are ignored.
    if (v.size() < 9)
        return;
    m_strFaceName = v[0];
    m_nSize = ReadCellInteger(v[1]);
    m_bBold = IsFlagSet(v[2]);
    m_bItalic = IsFlagSet(v[3]);
    m_bStrikeOut = IsFlagSet(v[4]);
    m_bUnderline = IsFlagSet(v[5]);
    m_nRed = ReadCellInteger(v[6]);
    m_nGreen = ReadCellInteger(v[7]);
    m_nBlue = ReadCellInteger(v[8]);
}

std::vector<std::string> FontFields::FontValues(int red, int green, int blue) const
{
    // Order and count must match the indexes in ReadFont.
    return {m_strFaceName,
            std::to_string(m_nSize),
            FlagText(m_bBold),
            FlagText(m_bItalic),
            FlagText(m_bStrikeOut),
            FlagText(m_bUnderline),
            std::to_string(red),
            std::to_string(green),
            std::to_string(blue)};
}

plat::FontChoice FontFields::DialogFont() const
{
    plat::FontChoice font;
    font.face = m_strFaceName;
    // Integer division drops the tenths: 145 becomes 140. The colour masks below keep the lowest
    // eight bits, so 300 becomes 44.
    font.sizeTenths = m_nSize / 10 * 10;
    font.weight = m_bBold ? 700 : 400;
    font.italic = m_bItalic;
    font.strikeOut = m_bStrikeOut;
    font.underline = m_bUnderline;
    font.red = m_nRed & 0xFF;
    font.green = m_nGreen & 0xFF;
    font.blue = m_nBlue & 0xFF;
    return font;
}

void FontFields::TakeDialogFont(const plat::FontChoice& chosen)
{
    m_strFaceName = chosen.face;
    m_nSize = chosen.sizeTenths;
    m_bBold = chosen.weight == 700;
    m_bItalic = chosen.italic;
    m_bStrikeOut = chosen.strikeOut;
    m_bUnderline = chosen.underline;
}

} // namespace settings
