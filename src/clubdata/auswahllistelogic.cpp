#include "clubdata/auswahllistelogic.h"

#include "clubdata/datenmanagerlogic.h"
#include "core/inifile.h"
#include "core/language.h"
#include "event/columnsorter.h"
#include "platform/ui.h"
#include "results/heatfiles.h"
#include "settings/cipheredsettings.h"

#include <algorithm>

namespace {

constexpr const char* kSection = "Schriftart_ZT_Daten_Manager";
// The ten keys in the order they are written and read back by position.
constexpr const char* kKeys[] = {"Facename", "Size",     "Bold",       "Italic",    "Strikeout",
                                 "Underline", "ColorRot", "ColorGruen", "ColorBlau", "AnzahlZeilen"};
constexpr std::size_t kKeyCount = std::size(kKeys);
constexpr std::size_t kLinesPosition = 9;

} // namespace

CAuswahlListeZTLogic::CAuswahlListeZTLogic(CDatenManagerLogic& main, const plat::ReportList& source,
                                           std::vector<std::string>& printColumns)
    : m_main(main)
    , m_source(source)
    , m_printColumns(printColumns)
{
}

void CAuswahlListeZTLogic::OnInitDialog()
{
    m_possible.clear();
    m_displayed.clear();
    for (int c = 0; c < m_source.GetColumnCount(); ++c)
        m_possible.push_back({m_source.GetColumnCaption(c).substr(0, 255), false});
    // Landscape at every opening, until the user picks portrait.
    OnLandscape();
    LoadPrintFontSettings();
}

void CAuswahlListeZTLogic::Move(std::vector<Entry>& from, std::vector<Entry>& to, bool selectedOnly)
{
    std::vector<Entry> moved;
    for (const Entry& e : from)
        if (!selectedOnly || e.selected)
            moved.push_back({e.text, false});
    if (moved.empty())
        return;
    // Before the target's first selected entry, else at its end.
    const auto at = std::find_if(to.begin(), to.end(), [](const Entry& e) { return e.selected; });
    to.insert(at, moved.begin(), moved.end());
    std::erase_if(from, [selectedOnly](const Entry& e) { return !selectedOnly || e.selected; });
}

void CAuswahlListeZTLogic::MoveFirstSelected(bool fromPossible)
{
    std::vector<Entry>& from = fromPossible ? m_possible : m_displayed;
    std::vector<Entry>& to = fromPossible ? m_displayed : m_possible;
    const auto first = std::find_if(from.begin(), from.end(), [](const Entry& e) { return e.selected; });
    if (first == from.end())
        return;
    const Entry entry{first->text, false};
    from.erase(first);
    const auto at = std::find_if(to.begin(), to.end(), [](const Entry& e) { return e.selected; });
    to.insert(at, entry);
}

void CAuswahlListeZTLogic::OnPortrait()
{
    m_portraitChecked = true;
    m_landscapeChecked = false;
    m_main.m_portrait = true;
}

void CAuswahlListeZTLogic::OnLandscape()
{
    m_portraitChecked = false;
    m_landscapeChecked = true;
    m_main.m_portrait = false;
}

bool CAuswahlListeZTLogic::CheckLines()
{
    if (ReadCellInteger(m_linesText) != 0)
        return true;
    plat::messageBox(m_main.Message(102) + " \"" + m_linesText + "\" " + m_main.Message(103),
                     m_main.Text(lang::kCaptionSection, "Titel_Information"),
                     plat::MB_OK | plat::MB_ICONEXCLAMATION, m_main.m_owner);
    return false;
}

bool CAuswahlListeZTLogic::OnOk()
{
    if (!CheckLines())
        return false;
    m_printColumns.clear();
    for (const Entry& e : m_displayed)
        m_printColumns.push_back(e.text);
    SaveLinesPerPage();
    return true;
}

void CAuswahlListeZTLogic::OnChooseFont()
{
    if (!CheckLines())
        return;
    plat::FontChoice initial;
    initial.face = m_faceName;
    initial.sizeTenths = m_sizeTenths / 10 * 10;
    initial.weight = m_bold == 1 ? 700 : 400;
    initial.italic = m_italic == 1;
    initial.strikeOut = m_strikeOut == 1;
    initial.underline = m_underline == 1;
    initial.red = m_red & 0xFF;
    initial.green = m_green & 0xFF;
    initial.blue = m_blue & 0xFF;
    const std::optional<plat::FontChoice> chosen = plat::fontDialog(initial, m_main.m_owner);
    if (!chosen)
        return;
    m_faceName = chosen->face;
    m_sizeTenths = chosen->sizeTenths;
    m_bold = chosen->weight == 700 ? 1 : 0;
    m_italic = chosen->italic ? 1 : 0;
    m_strikeOut = chosen->strikeOut ? 1 : 0;
    m_underline = chosen->underline ? 1 : 0;
    m_red = chosen->red & 0xFF;
    m_green = chosen->green & 0xFF;
    m_blue = chosen->blue & 0xFF;
    SavePrintFontSettings();
}

void CAuswahlListeZTLogic::LoadPrintFontSettings()
{
    m_faceName = "Arial";
    m_sizeTenths = 100;
    m_bold = m_italic = m_strikeOut = m_underline = 0;
    m_red = m_green = m_blue = 0;
    m_linesPerPage = 20;
    m_linesText.clear();

    // Names are enciphered anew on every write: the record is read by position.
    const settings::SectionsRead read = settings::ReadSections(kSettingsFile, {{1, kKeyCount}});
    if (!read.opened || read.values.empty() || !read.values[0])
        return;
    const std::vector<std::string>& v = *read.values[0];
    auto flag = [](const std::string& value) { return settings::IsFlagSet(value) ? 1 : 0; };
    m_faceName = v[0];
    m_sizeTenths = ReadCellInteger(v[1]);
    m_bold = flag(v[2]);
    m_italic = flag(v[3]);
    m_strikeOut = flag(v[4]);
    m_underline = flag(v[5]);
    m_red = ReadCellInteger(v[6]);
    m_green = ReadCellInteger(v[7]);
    m_blue = ReadCellInteger(v[8]);
    m_linesPerPage = ReadCellInteger(v[kLinesPosition]);
    m_linesText = v[kLinesPosition];
}

void CAuswahlListeZTLogic::ReportSaveFailure()
{
    plat::messageBox(m_main.Message(24) + "\n" + kSettingsFile + "\n" + m_main.Message(37) + "\n" + m_main.Message(33),
                     m_main.Text(lang::kCaptionSection, "Titel_Fehler"), plat::MB_OK | plat::MB_ICONSTOP,
                     m_main.m_owner);
}

bool CAuswahlListeZTLogic::SavePrintFontSettings()
{
    CIniTextFile file(4);
    auto fail = [this] {
        ReportSaveFailure();
        return false;
    };
    if (!file.Load(kSettingsFile, false, true, true, false))
        return fail();
    std::string section;
    std::vector<std::string> keys;
    if (heatfile::SectionKeys(file, 1, section, keys)) {
        for (const std::string& key : keys)
            file.DeleteKey(section, key);
    } else {
        section = m_main.m_cipher.Encrypt(kSection);
    }
    const std::string values[kKeyCount] = {
        m_faceName,
        std::to_string(m_sizeTenths),
        std::to_string(m_bold),
        std::to_string(m_italic),
        std::to_string(m_strikeOut),
        std::to_string(m_underline),
        std::to_string(m_red),
        std::to_string(m_green),
        std::to_string(m_blue),
        m_linesText,
    };
    for (std::size_t i = 0; i < kKeyCount; ++i)
        file.SetValue(section, m_main.m_cipher.Encrypt(kKeys[i]), m_main.m_cipher.Encrypt(values[i]));
    file.Save(false);
    if (file.LastSaveFailed())
        return fail();
    return true;
}

void CAuswahlListeZTLogic::SaveLinesPerPage()
{
    CIniTextFile file(4);
    // Only an existing file is updated: the font button makes it.
    if (!file.Load(kSettingsFile, false, false, true, false))
        return;
    std::string section;
    std::vector<std::string> keys;
    if (!heatfile::SectionKeys(file, 1, section, keys) || keys.size() != kKeyCount) {
        // No whole record to take the lines into: the record is written
        // whole, so that the writer can read it by position.
        SavePrintFontSettings();
        return;
    }
    file.DeleteKey(section, keys[kLinesPosition]);
    file.SetValue(section, m_main.m_cipher.Encrypt(kKeys[kLinesPosition]), m_main.m_cipher.Encrypt(m_linesText));
    file.Save(false);
    if (file.LastSaveFailed())
        ReportSaveFailure();
}
