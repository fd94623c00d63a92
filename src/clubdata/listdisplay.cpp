// The list's font and text colour, kept in an enciphered settings file, and
// the tooltip of the row under the mouse.
#include "clubdata/clubfields.h"
#include "clubdata/datenmanagerlogic.h"

#include "core/language.h"
#include "event/columnsorter.h"
#include "platform/ui.h"
#include "settings/cipheredsettings.h"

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
    // Names are enciphered anew on every write: the file is read by position.
    const settings::SectionsRead read = settings::ReadSections(kFontFile, {{1, kFontKeyCount}});
    if (!read.opened) {
        m_listFont = ListFont();
        return;
    }
    if (!read.values.empty() && read.values[0])
        m_listFont.ReadFont(*read.values[0]);
}

bool CDatenManagerLogic::SaveListFontSettings()
{
    const unsigned colour = m_listFont.colour;
    const std::vector<std::string> values = m_listFont.FontValues(
        static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF), static_cast<int>((colour >> 16) & 0xFF));
    const plat::WriteFailure failure = settings::ReplaceFirstSection(
        kFontFile, m_cipher, kFontSection, {std::begin(kFontKeys), std::end(kFontKeys)}, values);
    if (!failure.failed())
        return true;
    ShowError(SaveFailureText(clubdata::kManagerSection, "Schrift_nicht_gespeichert", failure));
    return false;
}

void CDatenManagerLogic::OnListFont()
{
    if (!m_initialised)
        return;
    LoadListFontSettings();
    if (const std::optional<plat::FontChoice> chosen = plat::fontDialog(m_listFont.DialogFont(), m_owner)) {
        m_listFont.colour = static_cast<unsigned>(chosen->red & 0xFF) |
                            static_cast<unsigned>(chosen->green & 0xFF) << 8 |
                            static_cast<unsigned>(chosen->blue & 0xFF) << 16;
        m_listFont.TakeDialogFont(*chosen);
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
