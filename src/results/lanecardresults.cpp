#include "results/lanecardresults.h"

#include "core/inifile.h"
#include "core/language.h"
#include "event/columnsorter.h"
#include "event/viewdata.h"
#include "eventfile/lanecardwriters.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "results/cardnote.h"
#include "results/ranking.h"
#include "results/standings.h"

#include <cerrno>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

CLaneCardResults::CLaneCardResults(CGleitorViewData& view, CIniTextFile& iniFile)
    : m_view(view)
    , m_IniFile(iniFile)
{
}

std::string CLaneCardResults::CardValue(int index) const
{
    if (index == heatfile::kStarterNumber)
        return std::to_string(m_nStartnummerAnspieler);
    if (index == heatfile::kOpponentNumber)
        return std::to_string(m_nStartnummerGegner);
    return m_card[static_cast<size_t>(index)];
}

bool CLaneCardResults::OpenHeatFile(bool finals)
{
    const auto rel = heatfile::HeatFileName(m_view.m_Veranstaltungsart, m_view.m_Datum, finals, m_nDurchgang,
                                            m_view.m_currentRound);
    if (!rel) {
        // The file held so far goes back to disk as any other open would do.
        m_IniFile.Save(false);
        m_IniFile.Clear();
        return false;
    }
    // A heat folder or file that is a link has no path: nothing is written through it.
    return m_IniFile.LoadPath(heatfile::PathBesideEvent(m_view.m_eventFilePath, *rel), true, true, true, false);
}

int CLaneCardResults::SectionCount() const
{
    return m_IniFile.GetSectionCount();
}

bool CLaneCardResults::AppendCardSection()
{
    return AppendCardSection(false);
}

bool CLaneCardResults::AppendCardSection(bool heatFileOpen)
{
    if (m_bNurAnzeige)
        return false;
    const bool finals = m_view.m_modeFinals;
    const auto rel = heatfile::HeatFileName(m_view.m_Veranstaltungsart, m_view.m_Datum, finals, m_nDurchgang,
                                            m_view.m_currentRound);
    if (!rel) {
        OpenHeatFile(finals);
        heatfile::ReportUnsafeEventName(m_view.m_Veranstaltungsart, m_view.m_Datum, m_view.m_languageName);
        return false;
    }
    if (!heatFileOpen && !OpenHeatFile(finals)) {
        const int openError = errno;
        // One that leads elsewhere is named as such.
        if (const auto refused = heatfile::RefusedPath(m_view.m_eventFilePath, *rel)) {
            heatfile::ReportRefused(m_view.m_languageName, {*refused}, m_owner);
            return false;
        }
        // The failed open left the key file empty, so the texts come from a file of our own.
        CIniTextFile language(4);
        lang::loadLanguageFile(language, m_view.m_languageName);
        const std::string shown = heatfile::DisplayPath(m_view.m_eventFilePath, *rel);
        const std::string heatPath = heatfile::PathBesideEvent(m_view.m_eventFilePath, *rel);
        plat::WriteFailure failure = ini::LoadFailure(heatPath, openError);
        // A file not there yet was to be made, not opened.
        if (failure.kind == plat::WriteFailure::Kind::Open && plat::entryKind(heatPath) == plat::EntryKind::Missing)
            failure.kind = plat::WriteFailure::Kind::Create;
        // The folder and the length of the path only where they can be why.
        std::string text = lang::messageText(language, 19) + "\n" + lang::messageText(language, 20) + "\n" + shown;
        if (openError == ENOENT || openError == ENAMETOOLONG)
            text += " (" + std::to_string(shown.size()) + " " + lang::messageText(language, 21) + "\n"
                    + lang::messageText(language, 22);
        text += "\n" + lang::writeFailureText(language, failure);
        plat::messageBox(text, lang::captionText(language, lang::Caption::Fehler),
                         plat::MB_OK | plat::MB_ICONERROR, m_owner);
        return false;
    }

    // One enciphered section name for all 46 keys: the first key appends the
    // section at the end, the others land in it.
    WriteCardKeys("Bahn_" + std::to_string(m_nBahn), {});
    return true;
}

void CLaneCardResults::WriteCardKeys(const std::string& plainName, const std::string& storedName)
{
    CIniTextFile::PlainSection section{plainName, {}, storedName};
    for (int i = 0; i < heatfile::kRecordSize; ++i)
        section.entries.emplace_back(heatfile::kRecordKeys[static_cast<size_t>(i)], CardValue(i));
    m_IniFile.SetEnciphered({section}, m_view.m_cipher);
}

bool CLaneCardResults::RewriteCardSection()
{
    if (m_bNurAnzeige)
        return false;
    std::string section;
    std::vector<std::string> keys;
    if (m_nBahn > m_IniFile.GetSectionCount() || !ini::SectionKeys(m_IniFile, m_nBahn, section, keys))
        return false;
    // Every value is written afresh, which also mends values that no longer
    // decipher. A section too short for a record, or whose keys would not
    // each lead to their own line, is a damaged card: the new card replaces
    // it in its place.
    std::set<std::string> distinct;
    const size_t first = keys.size() >= static_cast<size_t>(heatfile::kRecordSize)
                             ? keys.size() - heatfile::kRecordSize
                             : 0;
    for (size_t i = first; i < keys.size(); ++i)
        distinct.insert(plat::toLowerAscii(keys[i]));
    if (distinct.size() < static_cast<size_t>(heatfile::kRecordSize)) {
        m_IniFile.EmptySection(section);
        WriteCardKeys({}, section);
        return true;
    }
    // A value the card holds as it was stored keeps its enciphered text.
    std::vector<std::string> values;
    std::vector<std::pair<std::string_view, std::string_view>> entries;
    for (int i = 0; i < heatfile::kRecordSize; ++i)
        values.push_back(CardValue(i));
    for (int i = 0; i < heatfile::kRecordSize; ++i)
        entries.emplace_back(keys[first + static_cast<size_t>(i)], values[static_cast<size_t>(i)]);
    m_IniFile.SetPlainValues(section, entries, m_view.m_cipher);
    return true;
}

void CLaneCardResults::ReportDamaged(const std::vector<int>& lanes)
{
    heatfile::DamagedCards damaged;
    damaged.Add(m_nDurchgang, m_view.m_currentRound, lanes);
    damaged.Report(m_view.m_languageName, m_owner);
}

void CLaneCardResults::ReportError(const char* key, const std::string& detail)
{
    heatfile::ReportError(m_view.m_languageName, key, detail.empty() ? std::vector<std::string>{}
                                                                       : std::vector<std::string>{detail},
                          m_owner);
}

bool CLaneCardResults::CheckCard(const std::string& bannerTitle, Outcome& outcome) const
{
    outcome = Outcome{};
    CIniTextFile language(4);
    lang::loadLanguageFile(language, m_view.m_languageName);
    const std::string noGame = language.GetValue("Drucken_Mannschaft_Bahnkarten", "kein_spiel", "");
    if (plat::toUpperCp1252(bannerTitle) != plat::toUpperCp1252(noGame)) {
        const unsigned flags = plat::MB_OK | plat::MB_ICONERROR;
        if (m_card[heatfile::kStarterNet].empty()) {
            lang::showMessage(language, 39, lang::Caption::Fehler, flags, m_owner);
            outcome.focus = Focus::StarterNet;
            return false;
        }
        if (m_card[heatfile::kOpponentNet].empty()) {
            lang::showMessage(language, 40, lang::Caption::Fehler, flags, m_owner);
            outcome.focus = Focus::OpponentNet;
            return false;
        }
    }
    return true;
}

bool CLaneCardResults::CheckAndStoreCard(const std::string& bannerTitle, bool finalsFolder, Outcome& outcome)
{
    if (!CheckCard(bannerTitle, outcome))
        return false;

    m_view.m_currentHeat = m_nDurchgang;
    // Opened just now, unchanged: the append need not read it again.
    const bool open = OpenHeatFile(finalsFolder) && finalsFolder == m_view.m_modeFinals;
    bool reported = false, stored = false;
    if (SectionCount() < m_nBahn) {
        stored = AppendCardSection(open);
        reported = !stored;
    } else {
        // A section too short for a card is not rewritten.
        stored = RewriteCardSection();
    }

    // The card typed in must not be lost: when it is not in the file, or the
    // file cannot be written, the dialog stays open with it.
    if (!stored || SectionCount() < m_nBahn) {
        if (!reported)
            ReportError("Karte_nicht_gespeichert", m_IniFile.FilePath());
        return false;
    }
    return WriteCard();
}

bool CLaneCardResults::WriteCard()
{
    const plat::WriteResult written = cardnote::SaveCard(m_IniFile, {m_nDurchgang, m_view.m_currentRound, m_nBahn});
    if (!written) {
        // A heat file its opening made for this card holds nothing: a card
        // not stored leaves no file behind. (The key file writes it anew
        // with the card once a write succeeds.)
        const std::string& path = m_IniFile.FilePath();
        std::error_code ec;
        if (m_IniFile.MadeByLoad() && std::filesystem::file_size(plat::fsPath(path), ec) == 0 && !ec)
            plat::removeFile(path);
        ReportError("Karte_nicht_gespeichert",
                    m_IniFile.FilePath() + "\n" + heatfile::WriteFailureLine(m_view.m_languageName, written.failure));
        return false;
    }
    return true;
}

std::string CLaneCardResults::ReopenLanguageFile()
{
    if (!lang::loadLanguageFileOrReport(m_IniFile, m_view.m_languageName, false, m_owner))
        return {};
    return m_IniFile.GetValue("Open_INI_Mannschaft", "HeaderDefault_Durchgang", "") + "  " +
           std::to_string(m_nDurchgang);
}

CLaneCardResults::Outcome CLaneCardResults::AddHeatToStandings(const std::string& bannerTitle, bool rowsHoldLanes)
{
    // Finals in groups save as they rank, and then again.
    const SaveTroubleOnce once(m_view);
    Outcome outcome;
    const bool finalsGroups = m_view.m_finals3 || m_view.m_finals4;
    if (!CheckAndStoreCard(bannerTitle, finalsGroups, outcome))
        return outcome;

    std::vector<int> damaged;
    const std::vector<heatfile::GameValues> games = heatfile::ReadGames(m_IniFile, m_view.m_cipher, &damaged);
    if (rowsHoldLanes) {
        // Some rows count lanes of the heat already: its teams are built
        // again from every stored game, the heat whole among them.
        std::erase(m_heatsNotCounted, m_IniFile.FilePath());
        RebuildStandings(standings::TeamsOf(games), std::string());
    } else {
        standings::AddGames(m_view.m_list, games, standings::LoadStatusTexts(m_view.m_languageName),
                            standings::PointsOf(m_view), standings::RowMatch::Every,
                            standings::QuotientStyle::Rounded);
        ReportDamaged(damaged);
    }

    ranking::RankList(m_view);
    if (finalsGroups)
        eventfile::SaveFinalsEventForLaneCard(m_view);
    else
        eventfile::SaveTeamEventForLaneCard(m_view);
    outcome.headerText = ReopenLanguageFile();
    outcome.close = true;
    return outcome;
}

CLaneCardResults::Outcome CLaneCardResults::AddFinalHeatToStandings(const std::string& bannerTitle)
{
    Outcome outcome;
    if (!CheckAndStoreCard(bannerTitle, true, outcome))
        return outcome;

    plat::ReportList& list = m_view.m_list;
    const standings::FinalsColumns columns = standings::FinalsLayout(m_view.m_teamColumnCount);
    // A list without the result columns of its layout would get results in
    // its Status and penalty cells; it is left as it is.
    if (list.GetColumnCount() >= columns.difference + 3) {
        const standings::Points points = standings::PointsOf(m_view);
        std::vector<int> damaged;
        for (const heatfile::GameValues& game : heatfile::ReadGames(m_IniFile, m_view.m_cipher, &damaged)) {
            const int starterNet = ReadCellInteger(game.starterNet);
            const int opponentNet = ReadCellInteger(game.opponentNet);
            const standings::FinalsRows rows = standings::FindFinalsRows(
                list, ReadCellInteger(game.starterNumber), ReadCellInteger(game.opponentNumber));
            if (rows.starter >= 0)
                standings::ApplyFinalGame(list, rows.starter, m_nDurchgang, starterNet, opponentNet, columns, points);
            if (rows.opponent >= 0)
                standings::ApplyFinalGame(list, rows.opponent, m_nDurchgang, opponentNet, starterNet, columns, points);
        }
        ReportDamaged(damaged);
    }

    eventfile::SaveFinalsEventForLaneCard(m_view);
    outcome.headerText = ReopenLanguageFile();
    outcome.close = true;
    return outcome;
}
