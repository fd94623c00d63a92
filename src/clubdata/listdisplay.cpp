// The list's font and text colour, kept in an enciphered settings file, and
// the tooltip of the row under the mouse.
#include "clubdata/datenmanagerlogic.h"

#include "core/language.h"
#include "event/columnsorter.h"
#include "platform/ui.h"
#include "results/heatfiles.h"

#include <cstdio>

namespace {

constexpr const char* kFontFile = "Sonstiges\\Schrift_Vereinsdaten.ini";
constexpr const char* kFontSection = "Schrift_Vereinsdaten";
// The nine keys in the order they are written and read back.
constexpr const char* kFontKeys[] = {"Facename", "Size",     "Bold",       "Italic",   "Strikeout",
                                     "Underline", "ColorRot", "ColorGruen", "ColorBlau"};
constexpr std::size_t kFontKeyCount = std::size(kFontKeys);
// Longer cell texts are cut for the tooltip, so that its tables stay narrow.
constexpr std::size_t kLongestTooltipValue = 30;

} // namespace

void CDatenManagerLogic::ApplyListFont()
{
    LoadListFontSettings();
    if (m_hooks.applyListFont)
        m_hooks.applyListFont();
}

void CDatenManagerLogic::LoadListFontSettings()
{
    CIniTextFile file(4);
    if (!file.Load(kFontFile, false, false, true, false)) {
        m_listFont = ListFont();
        return;
    }
    // Names are enciphered anew on every write: the file is read by position.
    std::string section;
    std::vector<std::string> keys;
    if (!heatfile::SectionKeys(file, 1, section, keys) || keys.size() != kFontKeyCount)
        return;
    std::vector<std::string> v;
    for (const std::string& key : keys)
        v.push_back(m_cipher.Decrypt(file.GetValue(section, key, "")));
    auto flag = [](const std::string& value) { return ReadCellInteger(value) == 1; };
    m_listFont.face = v[0];
    m_listFont.size = ReadCellInteger(v[1]);
    m_listFont.bold = flag(v[2]) ? 1 : 0;
    m_listFont.italic = flag(v[3]);
    m_listFont.strikeOut = flag(v[4]);
    m_listFont.underline = flag(v[5]);
    m_listFont.red = ReadCellInteger(v[6]);
    m_listFont.green = ReadCellInteger(v[7]);
    m_listFont.blue = ReadCellInteger(v[8]);
}

bool CDatenManagerLogic::SaveListFontSettings()
{
    auto fail = [this] {
        ShowError(Message(24) + "\n" + kFontFile + "\n" + Message(37) + "\n" + Message(33));
        return false;
    };
    CIniTextFile file(4);
    if (!file.Load(kFontFile, false, true, true, false))
        return fail();

    std::string section;
    std::vector<std::string> keys;
    if (heatfile::SectionKeys(file, 1, section, keys)) {
        for (const std::string& key : keys)
            file.DeleteKey(section, key);
    } else {
        section = m_cipher.Encrypt(kFontSection);
    }
    const unsigned colour = m_listFont.colour;
    const std::string values[kFontKeyCount] = {
        m_listFont.face,
        std::to_string(m_listFont.size),
        std::to_string(m_listFont.bold),
        std::to_string(m_listFont.italic ? 1 : 0),
        std::to_string(m_listFont.strikeOut ? 1 : 0),
        std::to_string(m_listFont.underline ? 1 : 0),
        std::to_string(colour & 0xFF),
        std::to_string((colour >> 8) & 0xFF),
        std::to_string((colour >> 16) & 0xFF),
    };
    for (std::size_t i = 0; i < kFontKeyCount; ++i)
        file.SetValue(section, m_cipher.Encrypt(kFontKeys[i]), m_cipher.Encrypt(values[i]));
    file.Save(false);
    if (file.LastSaveFailed())
        return fail();
    return true;
}

void CDatenManagerLogic::OnListFont()
{
    if (!m_initialised)
        return;
    LoadListFontSettings();
    plat::FontChoice initial;
    initial.face = m_listFont.face;
    // The dialog offers whole points.
    initial.sizeTenths = m_listFont.size / 10 * 10;
    initial.weight = m_listFont.bold == 1 ? 700 : 400;
    initial.italic = m_listFont.italic;
    initial.strikeOut = m_listFont.strikeOut;
    initial.underline = m_listFont.underline;
    initial.red = m_listFont.red & 0xFF;
    initial.green = m_listFont.green & 0xFF;
    initial.blue = m_listFont.blue & 0xFF;
    if (const std::optional<plat::FontChoice> chosen = plat::fontDialog(initial, m_owner)) {
        m_listFont.colour = static_cast<unsigned>(chosen->red & 0xFF) |
                            static_cast<unsigned>(chosen->green & 0xFF) << 8 |
                            static_cast<unsigned>(chosen->blue & 0xFF) << 16;
        m_listFont.face = chosen->face;
        m_listFont.size = chosen->sizeTenths;
        m_listFont.bold = chosen->weight == 700 ? 1 : 0;
        m_listFont.italic = chosen->italic;
        m_listFont.strikeOut = chosen->strikeOut;
        m_listFont.underline = chosen->underline;
        SaveListFontSettings();
    }
    // Read back from the file: a save that failed shows the old font again.
    ApplyListFont();
}

// --- Row tooltip

std::string CDatenManagerLogic::ShortenTooltipValue(std::string text)
{
    for (char& c : text)
        if (c == '<')
            c = '?';
    if (text.size() > kLongestTooltipValue)
        text = text.substr(0, kLongestTooltipValue - 4) + " ...";
    return text;
}

std::string CDatenManagerLogic::FormatTooltipRow(const std::string& caption, const std::string& value)
{
    return "<tr><td width=70 bgcolor=buttonface>" + caption + "</td><td width=130 bgcolor=window>" +
           ShortenTooltipValue(value) + "</td></tr>";
}

std::string CDatenManagerLogic::BuildRowTooltip() const
{
    return BuildTooltipTable(m_list, m_tooltipRow);
}

std::string CDatenManagerLogic::BuildTooltipTable(const plat::ReportList& list, int row)
{
    const int n = list.GetColumnCount();
    auto rows = [&](int from, int to) {
        std::string text;
        for (int c = from; c < to; ++c)
            text += FormatTooltipRow(list.GetColumnCaption(c), list.GetItemText(row, c));
        return text;
    };
    return "<table><tr><td><font color=darkblue></font><table border=1>" + rows(0, n / 2) +
           "</table></td><td><font color=darkblue></font><table border=1>" + rows(n / 2, n) +
           "</table></td></tr></table>";
}
