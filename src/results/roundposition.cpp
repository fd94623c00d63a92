#include "controls/columnsorter.h"
#include "core/inifile.h"
#include "results/heatfiles.h"
#include "view/viewdata.h"

void CGleitorViewData::ReadRoundState(std::string eventPath)
{
    // Finals in pairs keep their position beside the group heats.
    const bool finalsGroups = m_modeFinals && (m_finals3 || m_finals4);
    const auto rel = heatfile::RoundPositionFileName(m_Veranstaltungsart, m_Datum, finalsGroups);
    CIniTextFile file(4);
    if (!rel || !file.LoadPath(heatfile::PathBesideEvent(eventPath, *rel), false, false, false, false)) {
        m_currentHeat = 0;
        m_currentRound = 0;
        return;
    }
    std::string section;
    std::vector<std::string> keys;
    // No section, or one too short to hold both values: the position stays as it was.
    if (!heatfile::SectionKeys(file, 1, section, keys) || keys.size() < 2)
        return;
    const size_t n = keys.size();
    m_currentHeat = ReadCellInteger(m_cipher.Decrypt(file.GetValue(section, keys[n - 2], "")));
    m_currentRound = ReadCellInteger(m_cipher.Decrypt(file.GetValue(section, keys[n - 1], "")));
}
