// A disqualified or excused team's games count for nothing: they are set to
// "0" in every heat file and the standings are rebuilt from the files.
#include "controls/columnsorter.h"
#include "core/inifile.h"
#include "core/language.h"
#include "results/heatfiles.h"
#include "results/schedulexml.h"
#include "results/standings.h"
#include "view/viewdata.h"

namespace {

standings::StatusTexts readStatusTexts(const std::string& languageName)
{
    CIniTextFile language(4);
    lang::loadLanguageFile(language, languageName);
    return standings::ReadStatusTexts(language);
}

// Every value of both sides set to "0" except the start numbers: net values
// always, the other values where something was stored.
void zeroGame(CIniTextFile& file, const CStringCipher& cipher, int position)
{
    std::string section;
    std::vector<std::string> keys;
    if (!heatfile::SectionKeys(file, position, section, keys) || keys.size() < heatfile::kRecordSize)
        return;
    const size_t first = keys.size() - heatfile::kRecordSize;
    for (int i = 0; i < heatfile::kRecordSize; ++i) {
        if (i == heatfile::kStarterNumber || i == heatfile::kOpponentNumber)
            continue;
        const std::string& key = keys[first + static_cast<size_t>(i)];
        const bool net = i == heatfile::kStarterNet || i == heatfile::kOpponentNet;
        if (net || !cipher.Decrypt(file.GetValue(section, key, "")).empty())
            file.SetValue(section, key, cipher.Encrypt("0"));
    }
}

} // namespace

std::string CGleitorViewData::FormatQuotient(double value)
{
    return standings::FormatQuotientCut(value);
}

void CGleitorViewData::RecomputeStandings()
{
    if (m_languageFile.GetSectionCount() == 0)
        return;
    standings::AddGames(m_list, heatfile::ReadGames(m_languageFile, m_cipher), readStatusTexts(m_languageName),
                        standings::PointsOf(*this), standings::RowMatch::FirstOnly, standings::QuotientStyle::Cut);
    RankList();
}

void CGleitorViewData::ApplyStatusToHeatFiles()
{
    const standings::StatusTexts status = readStatusTexts(m_languageName);
    const int marked = m_list.GetSelectionMark();
    if (marked < 0 || marked >= m_list.GetItemCount())
        return;
    if (!status.IsAny(m_list.GetItemText(marked, standings::kColStatus)))
        return;
    // Taken once: the rankings during the walk move the rows.
    const std::string number = m_list.GetItemText(marked, standings::kColStartNumber);

    const bool finalsGroups = m_modeFinals && (m_finals3 || m_finals4);
    int heats = 0;
    if (m_modeSpecialSchedule || finalsGroups) {
        if (m_scheduleHeatCount == 0)
            schedule::LoadIntoView(*this);
        heats = m_scheduleHeatCount;
    } else if (!m_modeFinals) {
        heats = m_list.GetItemCount();
    }
    if (heats <= 0)
        return;

    // The rows of absent teams are rebuilt as well: games they won or lost
    // count for them, and would count twice on top of their old sums.
    standings::ResetForRebuild(m_list, status, "0");

    const standings::Points points = standings::PointsOf(*this);
    for (int round = 1; round <= m_currentRound; ++round) {
        for (int heat = 1; heat <= heats; ++heat) {
            const auto rel = heatfile::HeatFileName(m_Veranstaltungsart, m_Datum, finalsGroups, heat, round);
            if (!rel)
                return;
            // A file of our own: the view's key file keeps the language file.
            CIniTextFile file(4);
            if (!file.LoadPath(heatfile::PathBesideEvent(m_eventFilePath, *rel), false, false, true, false))
                continue;
            // Each value is deciphered once; the zeroed games are changed in
            // memory as in the file.
            std::vector<heatfile::GameValues> games = heatfile::ReadGames(file, m_cipher);
            for (heatfile::GameValues& game : games) {
                if (game.starterNumber != number && game.opponentNumber != number)
                    continue;
                zeroGame(file, m_cipher, game.position);
                game.starterNet = "0";
                game.opponentNet = "0";
                // The old values stay in the numbered copy.
                file.Save(true);
            }
            if (file.GetSectionCount() > 0) {
                standings::AddGames(m_list, games, status, points, standings::RowMatch::FirstOnly,
                                    standings::QuotientStyle::Cut);
                RankList();
            }
        }
    }
}
