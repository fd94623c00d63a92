/*
 * Keeps the state of the print setup and carries out its commands. Columns are known by caption:
 * OnInitDialog offers those of the source, the moves shift them between two lists, and OnOk writes
 * the displayed ones, in order, into the caller's vector. The orientation goes straight into
 * m_main, while font and lines share one stored record of ten values. OnOk has to store the lines
 * before it measures the columns, because the PDF writer reads that record.
 */
#include "clubdata/auswahllistelogic.h"

#include "clubdata/datenmanagerlogic.h"
#include "core/inifile.h"
#include "core/language.h"
#include "event/columnsorter.h"
#include "pdf/pdfausgabe.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "settings/cipheredsettings.h"

#include <algorithm>

namespace {

constexpr const char* kSection = "Schriftart_ZT_Daten_Manager";
constexpr const char* kDialogSection = "AUSWAHL_LISTE_DIALOG";
// The ten keys in the order they are written and read back by position.
constexpr const char* kKeys[] = {"Facename", "Size",     "Bold",       "Italic",    "Strikeout",
                                 "Underline", "ColorRot", "ColorGruen", "ColorBlau", "AnzahlZeilen"};
constexpr std::size_t kKeyCount = std::size(kKeys);
// Index of AnzahlZeilen, after the nine font values. Adding or moving a key in kKeys would shift
// what is read from records already stored.
constexpr std::size_t kLinesPosition = 9;

} // namespace

CAuswahlListeZTLogic::CAuswahlListeZTLogic(CDatenManagerLogic& main, const plat::ReportList& source,
                                           std::vector<std::string>& printColumns)
    : m_main(main)
    , m_source(source)
    , m_printColumns(printColumns)
{
}

// Each opening starts with all columns possible and none displayed; captions chosen earlier are
// not read back.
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

// Keeps the order of the moved entries. From A, B, C with B and C selected, to X, Y with Y
// selected: the source keeps A and the target becomes X, B, C, Y. The two vectors must be
// different ones.
void CAuswahlListeZTLogic::Move(std::vector<Entry>& from, std::vector<Entry>& to, bool selectedOnly)
{
    // Moved entries arrive unselected; otherwise the next move would insert in front of them.
    std::vector<Entry> moved;
    for (const Entry& e : from)
        if (!selectedOnly || e.selected)
            moved.push_back({e.text, false});
    if (moved.empty())
        return;
    // Before the target's first selected entry, else at its end.
    const auto at = std::find_if(to.begin(), to.end(), [](const Entry& e) { return e.selected; });
    to.insert(at, moved.begin(), moved.end());
    // This test has to match the one in the copying loop, or entries would be lost or stand in
    // both lists.
    std::erase_if(from, [selectedOnly](const Entry& e) { return !selectedOnly || e.selected; });
}

// Moves one entry even when several are selected, and does nothing when none is.
void CAuswahlListeZTLogic::MoveFirstSelected(bool fromPossible)
{
    std::vector<Entry>& from = fromPossible ? m_possible : m_displayed;
    std::vector<Entry>& to = fromPossible ? m_displayed : m_possible;
    const auto first = std::find_if(from.begin(), from.end(), [](const Entry& e) { return e.selected; });
    if (first == from.end())
        return;
    // Copied before the erase, which makes `first` invalid.
    const Entry entry{first->text, false};
    from.erase(first);
    const auto at = std::find_if(to.begin(), to.end(), [](const Entry& e) { return e.selected; });
    to.insert(at, entry);
}

// Takes effect in m_main at the click, without waiting for OK.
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

// Tests the text as typed, not m_linesPerPage, which holds the number from the last load.
bool CAuswahlListeZTLogic::CheckLines()
{
    if (ReadCellInteger(m_linesText) != 0)
        return true;
    plat::messageBox(m_main.Message(102) + " \"" + m_linesText + "\" " + m_main.Message(103),
                     m_main.Text(lang::kCaptionSection, "Titel_Information"),
                     plat::MB_OK | plat::MB_ICONEXCLAMATION, m_main.m_owner);
    return false;
}

// Columns and lines are already stored when the question about columns that do not fit appears.
// After a No, the next OK clears the vector and fills it anew, so nothing doubles.
bool CAuswahlListeZTLogic::OnOk()
{
    if (!CheckLines())
        return false;
    m_printColumns.clear();
    for (const Entry& e : m_displayed)
        m_printColumns.push_back(e.text);
    SaveLinesPerPage();
    return ColumnsFitOrPrintWithout();
}

bool CAuswahlListeZTLogic::ColumnsFitOrPrintWithout()
{
    // Measured by the writer as it will print: it reads the font and the
    // lines per page just stored.
    CPdfAusgabe writer(nullptr);
    writer.m_arrPrintColumns = m_printColumns;
    const std::vector<std::string> lost = writer.ColumnsThatDoNotFit(m_source, m_main.m_portrait);
    if (lost.empty())
        return true;
    // Captions A and B become "A, B".
    std::string names;
    for (const std::string& caption : lost)
        names += (names.empty() ? "" : ", ") + caption;
    return plat::messageBox(m_main.Text(kDialogSection, "Spalten_passen_nicht") + "\n" + names + "\n" +
                                m_main.Text(kDialogSection, "Spalten_Platz"),
                            m_main.Text(lang::kCaptionSection, "Titel_Frage"),
                            plat::MB_YESNO | plat::MB_ICONQUESTION, m_main.m_owner)
           == plat::IDYES;
}

settings::FontFields CAuswahlListeZTLogic::standardFont()
{
    settings::FontFields font;
    font.SetStandardFont();
    font.m_nSize = 100;
    return font;
}

// The lines are checked first because the record written below holds them together with the font.
// It is written at once, so a later Cancel does not take the font back.
void CAuswahlListeZTLogic::OnChooseFont()
{
    if (!CheckLines())
        return;
    const std::optional<plat::FontChoice> chosen = plat::fontDialog(m_font.DialogFont(), m_main.m_owner);
    if (!chosen)
        return;
    m_font.TakeDialogFont(*chosen);
    m_font.m_nRed = chosen->red & 0xFF;
    m_font.m_nGreen = chosen->green & 0xFF;
    m_font.m_nBlue = chosen->blue & 0xFF;
    SavePrintFontSettings();
}

void CAuswahlListeZTLogic::LoadPrintFontSettings()
{
    // Defaults come first, so the early return below leaves the standard font, 20 lines and an
    // empty lines text.
    m_font = standardFont();
    m_linesPerPage = 20;
    m_linesText.clear();

    // Names are enciphered anew on every write: the record is read by position.
    const settings::SectionsRead read = settings::ReadSections(kSettingsFile, {{1, kKeyCount}});
    if (!read.opened || read.values.empty() || !read.values[0])
        return;
    const std::vector<std::string>& v = *read.values[0];
    m_font.ReadFont(v);
    m_linesPerPage = ReadCellInteger(v[kLinesPosition]);
    m_linesText = v[kLinesPosition];
}

void CAuswahlListeZTLogic::ReportSaveFailure(const plat::WriteFailure& failure)
{
    plat::messageBox(m_main.SaveFailureText(kDialogSection, "Einstellungen_nicht_gespeichert", failure),
                     m_main.Text(lang::kCaptionSection, "Titel_Fehler"), plat::MB_OK | plat::MB_ICONSTOP,
                     m_main.m_owner);
}

bool CAuswahlListeZTLogic::SavePrintFontSettings()
{
    // The values must stand in the order of kKeys, so the lines text is added last, at position 9.
    std::vector<std::string> values = m_font.FontValues(m_font.m_nRed, m_font.m_nGreen, m_font.m_nBlue);
    values.push_back(m_linesText);
    const plat::WriteFailure failure = settings::ReplaceFirstSection(
        kSettingsFile, m_main.m_cipher, kSection, {std::begin(kKeys), std::end(kKeys)}, values);
    if (!failure.failed())
        return true;
    ReportSaveFailure(failure);
    return false;
}

// With a whole record in the file only the lines value is replaced, and the stored font stays as
// it is.
void CAuswahlListeZTLogic::SaveLinesPerPage()
{
    CIniTextFile file(4);
    // Without the file the lines typed would go nowhere and the list would
    // print its own 20: the whole record is written, with the font as shown.
    // Read where it stands; saved where this run writes (the user's copy
    // made by this save).
    if (!plat::fileExists(CIniTextFile::PathForName(kSettingsFile))
        || !file.Load(kSettingsFile, false, true, true, false)) {
        SavePrintFontSettings();
        return;
    }
    std::string section;
    std::vector<std::string> keys;
    if (!ini::SectionKeys(file, 1, section, keys) || keys.size() != kKeyCount) {
        // No whole record to take the lines into: the record is written
        // whole, so that the writer can read it by position.
        SavePrintFontSettings();
        return;
    }
    // The old key is removed by its stored name, because enciphering the name again gives a
    // different text. Left in place, it would make eleven keys, and the next save would fail the
    // count of ten.
    file.DeleteKey(section, keys[kLinesPosition]);
    file.SetValue(section, m_main.m_cipher.Encrypt(kKeys[kLinesPosition]), m_main.m_cipher.Encrypt(m_linesText));
    file.Save(false);
    if (file.LastSaveFailed())
        ReportSaveFailure(file.LastSaveFailure());
}
