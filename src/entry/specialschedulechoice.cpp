/*
 * Reads a kind's mode list from XML, turns each schedule into a display line, and stores the
 * chosen one in the view. OnInitDialog comes first, because it loads the words the lines are built
 * from; OnChooseKind then fills the list and OnButtonOk takes the schedule's name back out of the
 * chosen line. The bracketed part of that line is therefore data as well as display.
 */
#include "entry/specialschedulechoice.h"

#include "core/dataxmlfile.h"
#include "core/language.h"
#include "event/viewdata.h"
#include "platform/paths.h"


namespace schedulemodes {

std::vector<ModeListEntry> ReadModeList(const std::string& path)
{
    std::vector<ModeListEntry> entries;
    if (!plat::fileExists(path))
        return entries;
    DataXmlFile file("SPIELPLAN", "");
    if (!file.Load(path, true))
        return entries;
    // The cast keeps the low 16 bits: 65542 becomes 6 and -1 becomes 65535.
    auto value = [](const XmlItem& art, const char* name) {
        return static_cast<std::uint16_t>(art.GetItemInt(name));
    };
    for (const XmlItem* art = file.m_root.GetItemConst("ART"); art; art = art->GetNextSibling()) {
        ModeListEntry entry;
        entry.teams = value(*art, "MANNSCHAFTEN");
        entry.heats = value(*art, "DURCHGAENGE");
        entry.pauses = value(*art, "PAUSE");
        entry.lanes = value(*art, "BAHNEN");
        entries.push_back(entry);
    }
    return entries;
}

// The words must not contain '[', because OnButtonOk cuts the name at the first one in the line.
std::string FormatEntry(const ModeListEntry& entry, const EntryWords& words)
{
    // "%d %s - %d %s - %d %s - %d %s [%d-%d-%d-%d]"
    const std::string teams = std::to_string(entry.teams);
    const std::string heats = std::to_string(entry.heats);
    const std::string lanes = std::to_string(entry.lanes);
    const std::string pauses = std::to_string(entry.pauses);
    // Lanes come before pauses, in the text and in the brackets alike. This order makes up the
    // stored name, so changing it changes what the view receives.
    return teams + " " + words.teams + " - " + heats + " " + words.heats + " - " + lanes + " " + words.lanes +
           " - " + pauses + " " + words.pauses + " [" + teams + "-" + heats + "-" + lanes + "-" + pauses + "]";
}

} // namespace schedulemodes

namespace {

constexpr const char* kSection = "BESONDERER_SPIELPLAN";

} // namespace

const char* CBesSpielplanLogic::KindWord(Kind kind)
{
    switch (kind) {
    case Gerade0Pausen:
        return "besgerade0Pausen";
    case Gerade2Pausen:
        return "besgerade2Pausen";
    case BesondererSpielplan:
        return "besondererSpielplan";
    case NoKind:
        break;
    }
    return "";
}

const char* CBesSpielplanLogic::ModeListFile(Kind kind)
{
    switch (kind) {
    case Gerade0Pausen:
        return "Spielplan/Modus_gerade_ohne_pause.xml";
    case Gerade2Pausen:
        return "Spielplan/Modus_gerade_2_pausen.xml";
    case BesondererSpielplan:
        return "Spielplan/Modus_besonderer_Spielplan.xml";
    case NoKind:
        break;
    }
    return "";
}

CBesSpielplanLogic::CBesSpielplanLogic(CGleitorViewData& view)
    : m_view(view)
{
}

void CBesSpielplanLogic::OnInitDialog()
{
    m_kind = NoKind;
    m_entries.clear();
    m_selected = -1;
    OpenLanguageFile();
}

bool CBesSpielplanLogic::OpenLanguageFile()
{
    // On failure the method leaves before any assignment, so the texts and words keep what they
    // held.
    if (!lang::loadLanguageFileOrReport(m_languageFile, m_view.m_languageName, false, m_owner))
        return false;
    // The default is empty, so once the file is read, a key it lacks blanks the text instead of
    // keeping the German one.
    auto text = [this](const char* section, const char* key) { return m_languageFile.GetValue(section, key, ""); };
    m_texts.caption = text(kSection, "DlgText");
    m_texts.kinds = {text(kSection, "GeraderSpiegel0Pausen"), text(kSection, "GeraderSpiegel2Pausen"),
                     text(kSection, "BesondererSpielplan")};
    m_texts.ok = text("VEREIN_ANLEGEN", "Button_Uebernehmen");
    m_texts.cancel = text("VEREIN_ANLEGEN", "Button_Schliessen");
    m_words.teams = text(kSection, "Mannschaften");
    m_words.heats = text(kSection, "Durchgaenge");
    m_words.lanes = text(kSection, "Bahnen");
    m_words.pauses = text(kSection, "Pause");
    return true;
}

void CBesSpielplanLogic::OnChooseKind(Kind kind)
{
    // Returns before anything is reset, so the previous kind and its list stay.
    if (kind == NoKind)
        return;
    const std::string folder = plat::programFolder();
    // The lookup ignores case, for file systems that tell "Spielplan" from "spielplan". If nothing
    // is found, the plain path is kept and ReadModeList returns no entries for it.
    const auto found = plat::findFileNoCase(folder, ModeListFile(kind));
    m_strModeListPath = found ? *found : plat::joinPath(folder, ModeListFile(kind));
    m_kind = kind;
    m_entries.clear();
    // The lines are built with the words held at this moment; words loaded later do not change a
    // list already filled.
    for (const schedulemodes::ModeListEntry& entry : schedulemodes::ReadModeList(m_strModeListPath))
        m_entries.push_back(schedulemodes::FormatEntry(entry, m_words));
    // The first entry is preselected, so OkEnabled is true as soon as the list has one.
    m_selected = m_entries.empty() ? -1 : 0;
}

void CBesSpielplanLogic::OnSelectEntry(int index)
{
    // An index outside the list leaves the selection as it was.
    if (index >= 0 && index < static_cast<int>(m_entries.size()))
        m_selected = index;
}

void CBesSpielplanLogic::OnButtonOk()
{
    // Relies on OkEnabled having been asked. With nothing selected there is no bracket,
    // m_specialScheduleName keeps its old value and the mode ends in a bare "_".
    const std::string entry = m_selected >= 0 ? m_entries[static_cast<size_t>(m_selected)] : std::string();
    std::string name;
    const size_t bracket = entry.find('[');
    if (bracket != std::string::npos) {
        // "[6-5-3-2]" loses its brackets and becomes "6-5-3-2".
        for (char c : entry.substr(bracket))
            if (c != '[' && c != ']')
                name += c;
        m_view.m_specialScheduleName = name;
    }
    // The kind word goes in front, as in "besgerade0Pausen_6-5-3-2".
    m_view.m_specialScheduleMode = std::string(KindWord(m_kind)) + "_" + name;
}
