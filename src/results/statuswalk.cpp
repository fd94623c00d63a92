// A disqualified or excused team's games count for nothing: they are set to
// "0" in every heat file and the standings are rebuilt from the files.
#include "controls/columnsorter.h"
#include "core/inifile.h"
#include "core/language.h"
#include "eventfile/eventfilesupport.h"
#include "platform/ui.h"
#include "results/deductions.h"
#include "results/heatfiles.h"
#include "results/schedulexml.h"
#include "results/standings.h"
#include "view/viewdata.h"

#include <set>

namespace {

// Every value of both sides set to "0" except the start numbers: net values
// always, the other values where something was stored.
void zeroGame(CIniTextFile& file, const CStringCipher& cipher, int position)
{
    std::string section;
    std::vector<std::string> keys;
    if (!ini::SectionKeys(file, position, section, keys) || keys.size() < heatfile::kRecordSize)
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

// The heat files in which the team's games could not be zeroed.
void reportNotWritten(const std::string& languageName, const std::vector<std::string>& paths)
{
    CIniTextFile language(4);
    lang::loadLanguageFile(language, languageName);
    std::string text = language.GetValue("Auswertung", "Status_nicht_gespeichert", "");
    for (const std::string& path : paths)
        text += "\n" + path;
    plat::messageBox(text, lang::captionText(language, lang::Caption::Fehler), plat::MB_OK | plat::MB_ICONERROR,
                     eventfile::messageOwner());
}

} // namespace

void CGleitorViewData::RecomputeStandings()
{
    if (m_languageFile.GetSectionCount() == 0)
        return;
    standings::AddGames(m_list, heatfile::ReadGames(m_languageFile, m_cipher),
                        standings::LoadStatusTexts(m_languageName),
                        standings::PointsOf(*this), standings::RowMatch::FirstOnly, standings::QuotientStyle::Cut);
    RankList();
}

bool CGleitorViewData::ApplyStatusToHeatFiles()
{
    const standings::StatusTexts status = standings::LoadStatusTexts(m_languageName);
    const int marked = m_list.GetSelectionMark();
    if (marked < 0 || marked >= m_list.GetItemCount())
        return false;
    if (!status.IsAny(m_list.GetItemText(marked, standings::kColStatus)))
        return false;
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
        return false;

    // Event kind and date that name no heat folder reach no heat file: the
    // standings stay as they are rather than being rebuilt from nothing.
    if (!heatfile::HeatFolderName(m_Veranstaltungsart, m_Datum, finalsGroups)) {
        heatfile::ReportUnsafeEventName(m_Veranstaltungsart, m_Datum, m_languageName);
        return false;
    }

    // Rounds 1 to the current one, heats 1 to `heats`, in that order; only the
    // files that are there are visited, for the current round comes from the
    // round position file and may lie far beyond the rounds played.
    const standings::Points points = standings::PointsOf(*this);
    std::vector<std::string> notWritten;
    heatfile::DamagedCards damaged;
    std::vector<std::vector<heatfile::GameValues>> stored;
    // The teams that played the marked one: their games change, no other's.
    std::set<int> opponents;
    for (const auto& [round, heat] : heatfile::StoredHeats(m_eventFilePath, m_Veranstaltungsart, m_Datum, finalsGroups)) {
        if (round > m_currentRound || heat > heats)
            continue;
        const auto rel = heatfile::HeatFileName(m_Veranstaltungsart, m_Datum, finalsGroups, heat, round);
        if (!rel)
            continue;
        const std::string path = heatfile::PathBesideEvent(m_eventFilePath, *rel);
        // A file of our own: the view's key file keeps the language file.
        CIniTextFile file(4);
        if (!file.LoadPath(path, false, false, true, false))
            continue;
        // Each value is deciphered once; the zeroed games are changed in
        // memory as in the file. The standings take the games as they are on
        // disk: when a change cannot be written, as they were before it.
        std::vector<int> lanes;
        std::vector<heatfile::GameValues> games = heatfile::ReadGames(file, m_cipher, &lanes);
        damaged.Add(heat, round, lanes);
        std::vector<heatfile::GameValues> onDisk = games;
        for (heatfile::GameValues& game : games) {
            if (game.starterNumber != number && game.opponentNumber != number)
                continue;
            opponents.insert(ReadCellInteger(game.starterNumber == number ? game.opponentNumber : game.starterNumber));
            zeroGame(file, m_cipher, game.position);
            game.starterNet = "0";
            game.opponentNet = "0";
            // The old values stay in the numbered copy.
            file.Save(true);
            if (file.LastSaveFailed()) {
                notWritten.push_back(path);
                games = onDisk;
                break;
            }
            onDisk = games;
        }
        stored.push_back(std::move(games));
    }

    // The marked team's games count for nobody now, so nothing is taken off
    // for it any more: its opponents are built again without it. (A record
    // that keeps it takes nothing off while the team has this status.)
    deductions::Record deducted = deductions::Record::Load(*this, finalsGroups);
    if (deducted.Forget(number))
        deducted.Save(*this, finalsGroups);
    standings::Rebuild rule{status, points, standings::RowMatch::FirstOnly, standings::QuotientStyle::Cut, "0"};
    standings::RebuildTeams(m_list, stored, opponents, rule, deducted);
    RankList();
    if (!notWritten.empty())
        reportNotWritten(m_languageName, notWritten);
    damaged.Report(m_languageName, eventfile::messageOwner());
    return true;
}
