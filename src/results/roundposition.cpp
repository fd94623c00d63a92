#include "core/inifile.h"
#include "event/columnsorter.h"
#include "event/viewdata.h"
#include "platform/paths.h"
#include "results/heatfiles.h"
#include "results/lanecardresults.h"

bool CLaneCardResults::HeatFileExists(int heat, int round, bool finals) const
{
    const auto rel = heatfile::HeatFileName(m_view.m_Veranstaltungsart, m_view.m_Datum, finals, heat, round);
    CIniTextFile probe(4);
    return rel && probe.LoadPathReadOnly(heatfile::PathBesideEvent(m_view.m_eventFilePath, *rel), true);
}

std::string CLaneCardResults::RoundPositionPath() const
{
    const bool finals = m_view.RoundPositionPlace() != heatfile::PositionPlace::Group;
    const auto rel = heatfile::RoundPositionFileName(m_view.m_Veranstaltungsart, m_view.m_Datum, finals);
    return rel ? heatfile::PathBesideEvent(m_view.m_eventFilePath, *rel) : std::string();
}

bool CLaneCardResults::WriteRoundPosition(const std::string& heatText, const std::string& roundText)
{
    if (m_bNurAnzeige)
        return true;
    // Beside the mode's heat files: finals, in pairs too, in the finals folder.
    const bool finals = m_view.RoundPositionPlace() != heatfile::PositionPlace::Group;
    CIniTextFile file(4);
    const std::string path = RoundPositionPath();
    const bool existed = !path.empty() && plat::fileExists(path);
    // What the file held before is not read: it is written anew whole (the
    // file as the program knows it lends the texts that stay the same).
    CIniTextFile previous(4);
    const bool known = existed && previous.LoadPathKnown(path, true);
    // A heat folder that is missing records no position, without a word.
    if (path.empty() || !plat::folderExists(plat::folderOf(path)))
        return true;
    // Nothing is opened or made before the write: a position file or folder
    // that may not be written is told by the writer, and leaves nothing.
    file.StartAnew(path, true);

    const CStringCipher& cipher = m_view.m_cipher;
    const int heat = ReadCellInteger(heatText), round = ReadCellInteger(roundText);
    const int startHeat = ReadCellInteger(m_strStartDurchgang), startRound = ReadCellInteger(m_strStartRunde);

    std::string heatValue = heatText, roundValue = roundText;
    if (round <= startRound && !(heat == startHeat && round == startRound)) {
        // Moved back to an earlier heat or round: keep the furthest position
        // whose heat file is there. The heat files of the mode's own folder
        // tell, the finals folder in the finals modes.
        if (HeatFileExists(startHeat, startRound, finals)) {
            heatValue = m_strStartDurchgang;
            roundValue = m_strStartRunde;
        } else {
            const int earlierHeat = startHeat == 1 ? startHeat : startHeat - 1;
            heatValue = std::to_string(earlierHeat);
            if (HeatFileExists(earlierHeat, startRound, finals))
                roundValue = m_strStartRunde;
            else
                roundValue = std::to_string(startRound == 1 ? startRound : startRound - 1);
        }
    }
    file.SetEnciphered({{"Durchgang_Runde", {{"Durchgang", heatValue}, {"Runde", roundValue}}}}, cipher,
                       known ? &previous : nullptr);
    file.Save(false);
    if (!file.LastSaveFailed())
        return true;
    // The position on disk stays as it was.
    const plat::WriteFailure failure = file.LastSaveFailure();
    file.Clear();
    ReportError("Position_nicht_gespeichert", path + "\n" + heatfile::WriteFailureLine(m_view.m_languageName, failure));
    return false;
}
