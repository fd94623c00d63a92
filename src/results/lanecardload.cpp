// Showing stored cards, taking a heat out of the standings before it is
// entered again, and the pairing of schedule heats: the lane-card dialog's
// operations beside the card writers.
#include "core/inifile.h"
#include "core/language.h"
#include "event/columnsorter.h"
#include "event/viewdata.h"
#include "eventfile/lanecardwriters.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "results/deductions.h"
#include "results/lanecardresults.h"
#include "results/ranking.h"
#include "results/schedulexml.h"
#include "results/standings.h"
#include "results/statuswalk.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace {

// True for the cells of single ends: 1 to 18 for the starting team and 24 to 41 for the opponent.
// Totals and nets fall outside, so index 18 is an end cell and 19, the plus total, is not.
bool isEndCell(int index)
{
    return (index >= heatfile::kStarterPlusEnd1 && index < heatfile::kStarterPlusTotal) ||
           (index >= heatfile::kOpponentPlusEnd1 && index < heatfile::kOpponentPlusEnd1 + 18);
}

// The two net results, 22 and 45. They are told apart from the totals because ClearScoreCells may
// have to keep them.
bool isNetCell(int index)
{
    return index == heatfile::kStarterNet || index == heatfile::kOpponentNet;
}

bool isStartNumber(int index)
{
    return index == heatfile::kStarterNumber || index == heatfile::kOpponentNumber;
}

} // namespace

// Empties the card for another lane but leaves the start numbers at 0 and 23, so the pairing stays
// in view. With m_netEntry the two nets stay as well.
void CLaneCardResults::ClearScoreCells()
{
    for (int i = 0; i < heatfile::kRecordSize; ++i) {
        if (isStartNumber(i) || (isNetCell(i) && m_netEntry))
            continue;
        m_card[static_cast<size_t>(i)].clear();
    }
}

// Builds the sentence from two language texts with the lane number between them, so both texts
// have to read correctly around a number.
void CLaneCardResults::ReportNoCard(int lane)
{
    CIniTextFile language(4);
    lang::loadLanguageFile(language, m_view.m_languageName);
    plat::messageBox(lang::messageText(language, 12) + " " + std::to_string(lane) + " " +
                         lang::messageText(language, 13),
                     lang::captionText(language, lang::Caption::Fehler), plat::MB_OK | plat::MB_ICONERROR, m_owner);
}

// Chooses the header for LoadCard. A special schedule, or finals in groups of three or four, takes
// the schedule header; other finals take none, and the rest take the plain card header. The group
// flags count only while m_modeFinals is set.
CLaneCardResults::Header CLaneCardResults::CardHeader() const
{
    if (m_view.m_modeSpecialSchedule || (m_view.m_modeFinals && (m_view.m_finals3 || m_view.m_finals4)))
        return Header::ScheduleCard;
    return m_view.m_modeFinals ? Header::None : Header::Card;
}

CLaneCardResults::CardShown CLaneCardResults::LoadCard()
{
    return ShowCard(m_view.m_modeFinals, CardHeader());
}

// Reads from the finals folder whatever m_modeFinals says, unlike LoadCard, which lets that mode
// pick the folder.
CLaneCardResults::CardShown CLaneCardResults::LoadFinalCard()
{
    return ShowCard(true, (m_view.m_finals3 || m_view.m_finals4) ? Header::ScheduleCard : Header::FinalCard);
}

// Replaces the content of m_IniFile with the heat file of m_nDurchgang and the current round, then
// copies lane m_nBahn into m_card. Unsaved changes are written first. The outcome comes back in
// CardShown: notStored when that save failed, found when a card was read whole, neither when the
// card is missing or damaged.
CLaneCardResults::CardShown CLaneCardResults::ShowCard(bool finalsFolder, Header header)
{
    CardShown shown;
    // Opening the next file writes the card stored before; when that fails the
    // card typed in would be gone, so the dialog stays with it.
    if (!m_IniFile.FilePath().empty() && m_IniFile.IsChanged()) {
        m_IniFile.Save(false);
        if (m_IniFile.LastSaveFailed()) {
            ReportError("Karte_nicht_gespeichert",
                        m_IniFile.FilePath() + "\n"
                            + heatfile::WriteFailureLine(m_view.m_languageName, m_IniFile.LastSaveFailure()));
            // Leaves before the load, so m_IniFile still holds the unsaved card and m_card is
            // unchanged; the header in the result is not set either.
            shown.notStored = true;
            return shown;
        }
    }

    shown.header = header;
    // Without a usable folder name there is no value here, and m_IniFile is cleared below so that
    // no earlier heat's sections remain in it.
    const auto rel = heatfile::HeatFileName(m_view.m_Veranstaltungsart, m_view.m_Datum, finalsFolder, m_nDurchgang,
                                            m_view.m_currentRound);
    bool open = false;
    // Showing writes nothing: a heat file that may only be read (another
    // user's, a read-only medium) shows its cards all the same.
    if (rel)
        open = m_IniFile.LoadPathReadOnly(heatfile::PathBesideEvent(m_view.m_eventFilePath, *rel), true);
    else
        m_IniFile.Clear();

    heatfile::LaneCardRecord stored;
    // A file that did not open and a file with fewer sections than m_nBahn both count as Missing.
    // Only a section that is there can turn out Damaged, and the two cases get different messages.
    const heatfile::CardState state = open && SectionCount() >= m_nBahn
                                          ? heatfile::ReadCard(m_IniFile, m_view.m_cipher, m_nBahn, stored)
                                          : heatfile::CardState::Missing;
    if (state != heatfile::CardState::Read) {
        if (state == heatfile::CardState::Damaged) {
            heatfile::DamagedCards damaged;
            damaged.Add(m_nDurchgang, m_view.m_currentRound, m_nBahn);
            damaged.Report(m_view.m_languageName, m_owner);
        } else {
            ReportNoCard(m_nBahn);
        }
        ClearScoreCells();
        // Two teams share a lane, so the list gives the last lane: with 12 teams, lane 6 disables
        // the next step and lane 5 does not.
        shown.disableNext = m_nBahn >= m_view.m_list.GetItemCount() / 2;
        return shown;
    }

    // Cleared before copying, because empty end values are skipped below and would otherwise leave
    // the previous card's figures standing.
    ClearScoreCells();
    for (int i = 0; i < heatfile::kRecordSize; ++i) {
        const std::string& value = stored[static_cast<size_t>(i)];
        if (isStartNumber(i) || (isEndCell(i) && value.empty()))
            continue;
        // Nets are overwritten here even with m_netEntry, since ClearScoreCells may just have kept
        // the old ones. The start numbers of the file are not taken over.
        m_card[static_cast<size_t>(i)] = value;
    }
    shown.found = true;
    return shown;
}

// Expects m_IniFile to hold the heat being taken out, because the teams to rebuild are read from
// it. The order is fixed: rebuild those teams, rank the list, then save, so that the saved event
// has the new ranks. The result is that of the save.
bool CLaneCardResults::RemoveHeatFromStandings()
{
    // Finals in groups save as they rank, and then again.
    const SaveTroubleOnce once(m_view);
    const bool finalsGroups = m_view.m_finals3 || m_view.m_finals4;
    // The teams of the heat taken out; the others' games stay as they are.
    const std::set<int> teams = standings::TeamsOf(heatfile::ReadGames(m_IniFile, m_view.m_cipher));
    const auto shown = heatfile::HeatFileName(m_view.m_Veranstaltungsart, m_view.m_Datum, finalsGroups,
                                              m_nDurchgang, m_view.m_currentRound);
    // The heat's file can still stand in the folder, so its path is passed on; otherwise its games
    // would be counted straight back in.
    RebuildStandings(teams, shown ? heatfile::PathBesideEvent(m_view.m_eventFilePath, *shown) : std::string());

    ranking::RankList(m_view);
    if (!m_view.m_modeFinals)
        return eventfile::SaveTeamEventForLaneCard(m_view);
    if (finalsGroups)
        return eventfile::SaveFinalsEventForLaneCard(m_view);
    // Finals that are not in groups are not saved by this method itself, so there is no failure to
    // return.
    return true;
}

// Recomputes the rows of `teams` from the stored heat files instead of subtracting one heat from
// them. The file at `leftOut` is skipped along with those in m_heatsNotCounted; an empty `leftOut`
// skips nothing more.
void CLaneCardResults::RebuildStandings(const std::set<int>& teams, const std::string& leftOut)
{
    const bool finalsGroups = m_view.m_finals3 || m_view.m_finals4;
    standings::Rebuild rule;
    rule.status = standings::LoadStatusTexts(m_view.m_languageName);
    rule.points = standings::PointsOf(m_view);
    rule.zeroQuotient = standings::FormatQuotient(0.0);

    // Every stored game counts, as for every other command, but the heats
    // this run has entered: their games are not in the standings yet.
    std::vector<std::string> notCounted = m_heatsNotCounted;
    // Added to a local copy, so m_heatsNotCounted itself does not change. The list is then not
    // empty, which also skips KeepDeductionsToWins below: that step needs every stored game.
    if (!leftOut.empty())
        notCounted.push_back(leftOut);
    const statuswalk::StoredGames stored =
        statuswalk::ReadStoredGames(m_view, statuswalk::CountedHeats(m_view), false, notCounted);
    rule.keptOut = stored.keptOut;
    rule.deleted = stored.deleted;
    heatfile::DamagedCards damaged;
    stored.NameDamaged(m_view, damaged);
    deductions::Record deducted = deductions::Record::Load(m_view, finalsGroups);
    // Every stored game read: what a game stored anew as lost took off goes.
    // The rows of the opponents concerned are among every row built then.
    if (notCounted.empty() && stored.unread.empty())
        rule.rowsWithoutStatus = statuswalk::KeepDeductionsToWins(
            m_view, finalsGroups, statuswalk::CountedGames{stored.games, stored.keptOut, stored.deleted}, rule.status,
            deducted);
    // Has to come after KeepDeductionsToWins, which works on `deducted` and fills
    // rule.rowsWithoutStatus; both go into the rebuild here.
    standings::RebuildTeams(m_view.m_list, stored.games, teams, rule, deducted.TakingOffAgain(rule.status, rule.style));
    damaged.Report(m_view.m_languageName, m_owner);
}

// For finals with a result column per game. It blanks the result of heat m_nDurchgang in the rows
// that played it, resets difference and quotient, and sums the points again from the other heat's
// file. Like RemoveHeatFromStandings, it reads the heat from m_IniFile.
bool CLaneCardResults::RemoveFinalHeatFromStandings()
{
    plat::ReportList& list = m_view.m_list;
    const standings::FinalsColumns columns = standings::FinalsLayout(m_view.m_teamColumnCount);
    // The columns up to difference + 2 must exist: with difference at 7, the list needs 10
    // columns. Heat 2 also needs its result column. Otherwise no row is touched and the event is
    // only saved.
    if (list.GetColumnCount() < columns.difference + 3 || (m_nDurchgang == 2 && columns.result2 < 0)) {
        return eventfile::SaveFinalsEventForLaneCard(m_view);
    }

    // The rows that played in the heat taken out.
    std::map<int, int> points; // row -> points of the games left
    heatfile::DamagedCards damaged;
    std::vector<int> lanes;
    for (const heatfile::GameValues& game : heatfile::ReadGames(m_IniFile, m_view.m_cipher, &lanes)) {
        const standings::FinalsRows rows = standings::FindFinalsRows(list, ReadCellInteger(game.starterNumber),
                                                                     ReadCellInteger(game.opponentNumber));
        for (int row : {rows.starter, rows.opponent})
            if (row >= 0)
                points[row] = 0;
    }
    damaged.Add(m_nDurchgang, m_view.m_currentRound, lanes);
    // The vector is used again for the other heat. If that file does not load, lanes left in it
    // would be reported under the wrong heat.
    lanes.clear();

    for (const auto& [row, unused] : points) {
        (void)unused;
        if (m_nDurchgang == 1) {
            list.SetItemText(row, columns.result1, "");
            list.SetItemText(row, columns.difference, "0");
            list.SetItemText(row, columns.quotient, standings::FormatQuotient(0.0));
        } else {
            // Back to what game 1 alone says.
            int own = 0, opp = 0;
            // With a first result of 20 to 12, the difference goes back to 8 and the quotient to
            // that of 20 and 12. The subtraction runs in long long, so extreme values are limited
            // and do not overflow.
            standings::SplitPair(list.GetItemText(row, columns.result1), own, opp);
            list.SetItemText(row, columns.result2, "");
            list.SetItemText(row, columns.difference, std::to_string(SaturateInt(static_cast<long long>(own) - opp)));
            list.SetItemText(row, columns.quotient, standings::FormatQuotient(standings::QuotientOf(own, opp)));
        }
    }

    // The points are a sum over the games: summed again over the other heat
    // with the points of now, so a change of the settings cannot leave a
    // wrong sum behind; the row's penalty stays taken off.
    const standings::Points settings = standings::PointsOf(m_view);
    const int otherHeat = m_nDurchgang == 1 ? 2 : 1;
    const auto rel = heatfile::HeatFileName(m_view.m_Veranstaltungsart, m_view.m_Datum, true, otherHeat,
                                            m_view.m_currentRound);
    CIniTextFile other(4);
    // If the other heat has no result column, no usable name or no file that loads, the sums stay
    // 0 and the rows are still written below.
    if ((otherHeat == 1 || columns.result2 >= 0) && rel &&
        other.LoadPathReadOnly(heatfile::PathBesideEvent(m_view.m_eventFilePath, *rel), true)) {
        for (const heatfile::GameValues& game : heatfile::ReadGames(other, m_view.m_cipher, &lanes)) {
            const int starterNet = ReadCellInteger(game.starterNet);
            const int opponentNet = ReadCellInteger(game.opponentNet);
            const standings::FinalsRows rows = standings::FindFinalsRows(
                list, ReadCellInteger(game.starterNumber), ReadCellInteger(game.opponentNumber));
            // The other heat may hold teams that did not play in the one taken out; their rows are
            // not in the map and keep their points. Own net comes first: for 14 to 9 the starter
            // is rated on (14, 9), the opponent on (9, 14).
            if (auto it = points.find(rows.starter); it != points.end())
                it->second = SaturateInt(static_cast<long long>(it->second)
                                         + standings::OutcomePoints(starterNet, opponentNet, settings));
            if (auto it = points.find(rows.opponent); it != points.end())
                it->second = SaturateInt(static_cast<long long>(it->second)
                                         + standings::OutcomePoints(opponentNet, starterNet, settings));
        }
    }
    for (const auto& [row, sum] : points) {
        // The bare sum must be in the cell first, because DeductPenalty then works on that cell.
        list.SetItemText(row, columns.points, std::to_string(sum));
        standings::DeductPenalty(list, row, columns.points, standings::FinalsPenaltyColumn(columns));
    }
    damaged.Add(otherHeat, m_view.m_currentRound, lanes);
    damaged.Report(m_view.m_languageName, m_owner);

    return eventfile::SaveFinalsEventForLaneCard(m_view);
}

// Counterpart of RemoveFinalHeatFromStandings with the same column check, but working from games
// the caller passes. It neither reads a file nor saves the event, and games whose teams are not in
// the list change nothing.
void CLaneCardResults::AddFinalHeatBack(const std::vector<heatfile::GameValues>& games, int heat)
{
    plat::ReportList& list = m_view.m_list;
    const standings::FinalsColumns columns = standings::FinalsLayout(m_view.m_teamColumnCount);
    if (list.GetColumnCount() < columns.difference + 3 || (heat == 2 && columns.result2 < 0))
        return;
    const standings::Points points = standings::PointsOf(m_view);
    for (const heatfile::GameValues& game : games) {
        const int starterNet = ReadCellInteger(game.starterNet);
        const int opponentNet = ReadCellInteger(game.opponentNet);
        const standings::FinalsRows rows = standings::FindFinalsRows(list, ReadCellInteger(game.starterNumber),
                                                                     ReadCellInteger(game.opponentNumber));
        // Game 1 coming back after game 2 was played counts with it.
        if (rows.starter >= 0)
            standings::ApplyFinalGame(list, rows.starter, heat, starterNet, opponentNet, columns, points);
        if (rows.opponent >= 0)
            standings::ApplyFinalGame(list, rows.opponent, heat, opponentNet, starterNet, columns, points);
    }
}

// Read means that a schedule file was found and handed to ParseScheduleXml. Whether it held
// anything for this heat shows in the members that method fills.
CLaneCardResults::ScheduleLoad CLaneCardResults::LoadScheduleXml()
{
    const int groupSize = schedule::FinalsGroupSize(m_view);
    const schedule::FileChoice choice = schedule::ChooseFile(m_view.m_specialScheduleMode,
                                                             m_view.m_specialScheduleName, groupSize == 3,
                                                             groupSize == 4);
    if (choice.kind == schedule::FileChoice::Kind::Refused)
        return ScheduleLoad::Refused;
    if (choice.kind == schedule::FileChoice::Kind::None || !plat::fileExists(choice.path))
        return ScheduleLoad::NoFile;
    ParseScheduleXml(choice.path);
    return ScheduleLoad::Read;
}

bool CLaneCardResults::ParseScheduleXml(const std::string& path)
{
    // Set to 0 before reading, so a file that does not load leaves no heat count from an earlier
    // schedule. The method returns true in that case too.
    m_nAnzahlDurchgaenge = 0;
    const int groupSize = schedule::FinalsGroupSize(m_view);
    const schedule::HeatGames read = schedule::ReadHeat(path, m_view.m_list.GetItemCount(), groupSize, m_nDurchgang);
    if (!read.loaded)
        return true;
    // Without a matching variant the lane count keeps its previous value.
    if (read.variantFound)
        m_nAnzahlBahnen = read.lanes;
    m_nAnzahlDurchgaenge = read.heatCount;
    size_t k = 0;
    for (const auto& [starter, opponent] : read.games) {
        // Games lie flat as pairs: the first at 0 and 1, the second at 2 and 3. Both places must
        // fit, so an array of 6 takes three games and further ones are dropped. Places after the
        // last game are not touched.
        if (k + 1 >= m_aPairing.size())
            break;
        m_aPairing[k] = starter;
        m_aPairing[k + 1] = opponent;
        k += 2;
    }
    return true;
}
