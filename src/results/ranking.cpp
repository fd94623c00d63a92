#include "results/ranking.h"

#include "core/inifile.h"
#include "core/language.h"
#include "event/columnsorter.h"
#include "event/eventframe.h"
#include "event/viewdata.h"
#include "eventfile/changenote.h"
#include "eventfile/eventfiles.h"
#include "eventfile/eventfilesupport.h"
#include "platform/paths.h"
#include "platform/reportlist.h"
#include "platform/reportlistsnapshot.h"
#include "platform/ui.h"
#include "results/heatfiles.h"
#include "results/standings.h"

#include <array>
#include <tuple>
#include <vector>

namespace ranking {

void ClearSortMarks(plat::ReportList& list)
{
    for (int c = 0; c < list.GetColumnCount(); ++c) {
        if (list.HasSortMark(c))
            list.SetSortMark(c, false);
    }
}

void ShowSortMark(plat::ReportList& list, int column)
{
    ClearSortMarks(list);
    list.SetSortMark(column, true);
}

void SortColumnDescending(plat::ReportList& list, int column)
{
    ClearSortMarks(list);
    CColumnSorter(list, column, false).SortDescending();
    list.SetSortMark(column, true);
}

void SortColumnAscending(plat::ReportList& list, int column)
{
    ClearSortMarks(list);
    CColumnSorter(list, column, false).SortAscending();
}

void Renumber(plat::ReportList& list)
{
    for (int r = 0; r < list.GetItemCount(); ++r)
        list.SetItemText(r, 0, std::to_string(r + 1));
}

void ExchangeRows(plat::ReportList& list, int a, int b)
{
    if (a == b)
        return;
    for (int c = 0; c < list.GetColumnCount(); ++c) {
        const std::string textA = list.GetItemText(a, c);
        list.SetItemText(a, c, list.GetItemText(b, c));
        list.SetItemText(b, c, textA);
    }
    // The item data goes with its team, so that a window showing one finds
    // it in its new place.
    const std::intptr_t dataA = list.GetItemData(a);
    list.SetItemData(a, list.GetItemData(b));
    list.SetItemData(b, dataA);
}

} // namespace ranking

namespace {

using standings::kColDifference;
using standings::kColPoints;
using standings::kColQuotient;

// Target lists: a row shares the place of the row above (and gets an empty
// place) when its sum and four lane values equal the row above's and it has
// no status. `topCompared` compares the top row with empty texts, so a top
// row of nothing but zeros shares with nobody and stays without a place;
// otherwise the top row is always "1".
void writeTargetPlaces(plat::ReportList& list, int sumColumn, int statusColumn, int firstLaneColumn,
                       bool topCompared)
{
    std::array<int, 5> previous{}; // sum, then lanes 1..4
    for (int r = 0; r < list.GetItemCount(); ++r) {
        std::array<int, 5> current{};
        current[0] = ReadCellInteger(list.GetItemText(r, sumColumn));
        for (int lane = 0; lane < 4; ++lane)
            current[static_cast<size_t>(lane + 1)] = ReadCellInteger(list.GetItemText(r, firstLaneColumn + lane));
        const bool compared = r > 0 || topCompared;
        const bool shares = compared && current == previous && list.GetItemText(r, statusColumn).empty();
        list.SetItemText(r, 0, shares ? std::string() : std::to_string(r + 1));
        previous = current;
    }
}

void rankTarget1(CGleitorViewData& view, bool topCompared)
{
    for (int column : {4, 5, 6, 7, 8})
        ranking::SortColumnDescending(view.m_list, column);
    writeTargetPlaces(view.m_list, 8, 9, 4, topCompared);
}

void rankTarget2(CGleitorViewData& view, bool topCompared)
{
    plat::ReportList& list = view.m_list;
    if (list.GetColumnCount() < 17)
        return;
    // Four invisible lane totals over both heats exist only while ranking.
    for (int k = 1; k <= 4; ++k)
        list.InsertColumn(16 + k, "tmp_bahn_" + std::to_string(k), plat::Align::Center, 0);
    for (int r = 0; r < list.GetItemCount(); ++r) {
        for (int k = 1; k <= 4; ++k) {
            const int total = SaturateInt(static_cast<long long>(ReadCellInteger(list.GetItemText(r, 3 + k)))
                                          + ReadCellInteger(list.GetItemText(r, 9 + k)));
            list.SetItemText(r, 16 + k, std::to_string(total));
        }
    }
    for (int column : {17, 18, 19, 20, 15})
        ranking::SortColumnDescending(list, column);
    writeTargetPlaces(list, 15, 16, 17, topCompared);
    for (int k = 0; k < 4; ++k)
        list.DeleteColumn(17);
}

void rankFinalGroups(CGleitorViewData& view)
{
    const int size = view.m_finals3 ? 3 : 4;
    for (int end = size; end <= view.m_list.GetItemCount(); end += size)
        ranking::RankRowBlock(view, end, size);
}

// Marks the loser of every pair tied on points, then orders the pairs and
// numbers the rows. False, with nothing ranked, when a pair has no result of
// its last game yet (marks written for earlier pairs stay).
bool decideAndRankPairs(CGleitorViewData& view)
{
    plat::ReportList& list = view.m_list;
    const standings::FinalsColumns columns = standings::FinalsLayout(list.GetColumnCount());
    const int lastResult = columns.games == 2 ? columns.result2 : columns.result1;
    // A last row without a partner plays no pair game; it keeps its place at the end.
    for (int first = 0; first + 1 < list.GetItemCount(); first += 2) {
        if (list.GetItemText(first, lastResult).empty())
            return false;
        if (list.GetItemText(first, columns.points) == list.GetItemText(first + 1, columns.points)) {
            const int winner = ranking::DecideFinalsPair(view, first / 2 + 1, columns.games);
            if (winner == 0)
                list.SetItemText(first + 1, columns.difference, "-1000");
            else if (winner == 1)
                list.SetItemText(first, columns.difference, "-1000");
        }
    }
    ranking::RankFinalPairs(view, columns.games);
    ranking::ShowSortMark(list, columns.points);
    ranking::Renumber(list);
    return true;
}

std::optional<std::string> finalsHeatFile(const CGleitorViewData& view, int heat)
{
    return heatfile::HeatFileName(view.m_Veranstaltungsart, view.m_Datum, true, heat, 1);
}

void reportPairNotExchanged(const CGleitorViewData& view, int heat)
{
    CIniTextFile language(4);
    lang::loadLanguageFile(language, view.m_languageName);
    std::string text = language.GetValue("Auswertung", "Paar_nicht_getauscht", "");
    if (const auto rel = finalsHeatFile(view, heat))
        text += "\n" + heatfile::DisplayPath(view.m_eventFilePath, *rel);
    plat::messageBox(text, lang::captionText(language, lang::Caption::Fehler), plat::MB_OK | plat::MB_ICONERROR,
                     mainframe::MessageOwner());
}

std::vector<std::string> finalsHeatPaths(const CGleitorViewData& view)
{
    std::vector<std::string> paths;
    for (int heat : {1, 2})
        if (const auto rel = finalsHeatFile(view, heat))
            paths.push_back(heatfile::PathBesideEvent(view.m_eventFilePath, *rel));
    return paths;
}

// The pairs ranked and the event saved as one command: the heat files
// whose sides change and the event file are kept first, so that a program
// ended before the save opens with the rows and the games as before. A
// save that fails takes both back. Inside a command that runs on the event
// (a status change, say), they are kept in that command's change, which
// puts them back with the rest of it.
void rankPairsAndSave(CGleitorViewData& view)
{
    if (changenote::Change* running = changenote::Change::RunningFor(view)) {
        if (const plat::WriteResult kept = running->Keep(finalsHeatPaths(view)); !kept) {
            eventfile::reportSaveFailure(view.m_languageName, view.m_eventFilePath, kept.failure);
            return;
        }
        if (decideAndRankPairs(view))
            eventfile::SaveEvent(view);
        return;
    }
    changenote::Change change;
    if (!view.m_eventFilePath.empty()) {
        if (const plat::WriteResult begun = change.Begin(view.m_eventFilePath, "Finalpaare", {}, finalsHeatPaths(view));
            !begun) {
            eventfile::reportSaveFailure(view.m_languageName, view.m_eventFilePath, begun.failure);
            return;
        }
    }
    const plat::ReportListSnapshot before(view.m_list);
    if (!decideAndRankPairs(view)) {
        change.Finish();
        return;
    }
    if (!eventfile::SaveEvent(view) && change.Active()) {
        before.Restore(view.m_list);
        change.PutBackOrLeave(view);
        return;
    }
    change.FinishAndTell(view, mainframe::MessageOwner());
}

} // namespace

void ranking::RankList(CGleitorViewData& view)
{
    if (view.m_list.GetItemCount() == 0)
        return;
    if (view.m_modeFinals && !view.m_finals3 && !view.m_finals4) {
        rankPairsAndSave(view);
    } else if (view.m_modeFinals) {
        rankFinalGroups(view);
        ranking::ShowSortMark(view.m_list, kColPoints);
        ranking::Renumber(view.m_list);
        eventfile::SaveEvent(view);
    } else if (view.m_modeTeam) {
        // Punkte decide, then Differenz, then Quotient.
        for (int column : {kColQuotient, kColDifference, kColPoints})
            ranking::SortColumnDescending(view.m_list, column);
        ranking::Renumber(view.m_list);
    } else if (view.m_modeTarget1) {
        rankTarget1(view, true);
    } else if (view.m_modeTarget2) {
        rankTarget2(view, true);
    }
}

void ranking::RankRowBlock(CGleitorViewData& view, int end, int count)
{
    const int first = end - count;
    if (view.m_list.GetItemCount() == 0 || count <= 0 || first < 0 || end > view.m_list.GetItemCount())
        return;
    auto key = [&view](int row) {
        return std::make_tuple(ReadCellInteger(view.m_list.GetItemText(row, kColPoints)),
                               ReadCellReal(view.m_list.GetItemText(row, kColQuotient)),
                               ReadCellInteger(view.m_list.GetItemText(row, kColDifference)));
    };
    // An exchange pass that leaves the block in ascending order, then reversed.
    for (int r = first; r < end; ++r) {
        for (int s = first; s < end; ++s) {
            if (key(r) < key(s))
                ranking::ExchangeRows(view.m_list, r, s);
        }
    }
    for (int top = first, bottom = end - 1; top < bottom; ++top, --bottom)
        ranking::ExchangeRows(view.m_list, top, bottom);
}

int ranking::DecideFinalsPair(const CGleitorViewData& view, int pair, int heat)
{
    const auto rel = finalsHeatFile(view, heat);
    CIniTextFile file(4);
    heatfile::LaneCardRecord game;
    if (!rel || !file.LoadPathReadOnly(heatfile::PathBesideEvent(view.m_eventFilePath, *rel), false) ||
        !heatfile::ReadRecord(file, view.m_cipher, pair, game))
        return -1;

    int starterEnds = 0, opponentEnds = 0;
    for (int end = 0; end < 6; ++end) {
        const std::string& a = game[static_cast<size_t>(heatfile::kStarterPlusEnd1 + end)];
        const std::string& b = game[static_cast<size_t>(heatfile::kOpponentPlusEnd1 + end)];
        starterEnds += !a.empty() && ReadCellInteger(a) > 0;
        opponentEnds += !b.empty() && ReadCellInteger(b) > 0;
    }
    if (starterEnds != opponentEnds)
        return starterEnds > opponentEnds ? 0 : 1;
    // The last end scored decides, compared as texts.
    for (int end = 5; end >= 0; --end) {
        const std::string& a = game[static_cast<size_t>(heatfile::kStarterPlusEnd1 + end)];
        const std::string& b = game[static_cast<size_t>(heatfile::kOpponentPlusEnd1 + end)];
        if (a != b)
            return a > b ? 0 : 1;
    }
    return -1;
}

ranking::PairSwap ranking::SwapPairInHeatFile(const CGleitorViewData& view, int pair, int heat)
{
    const auto rel = finalsHeatFile(view, heat);
    if (!rel)
        return PairSwap::NoGame;
    const std::string path = heatfile::PathBesideEvent(view.m_eventFilePath, *rel);
    CIniTextFile file(4);
    if (!file.LoadPath(path, false, false, false, false))
        return plat::fileExists(path) ? PairSwap::Failed : PairSwap::NoGame;

    std::string section;
    std::vector<std::string> keys;
    if (!ini::SectionKeys(file, pair, section, keys))
        return PairSwap::NoGame;
    heatfile::LaneCardRecord game;
    if (!heatfile::ReadRecord(file, view.m_cipher, pair, game))
        return PairSwap::Failed;
    const size_t first = keys.size() - heatfile::kRecordSize;
    for (int p = 0; p < heatfile::kRecordSize; ++p) {
        const int q = p < heatfile::kSideSize ? p + heatfile::kSideSize : p - heatfile::kSideSize;
        file.SetValue(section, keys[first + static_cast<size_t>(p)],
                      view.m_cipher.Encrypt(game[static_cast<size_t>(q)]));
    }
    file.Save(false);
    return file.LastSaveFailed() ? PairSwap::Failed : PairSwap::Swapped;
}

void ranking::RankFinalPairs(CGleitorViewData& view, int games)
{
    const standings::FinalsColumns columns = standings::FinalsLayout(view.m_list.GetColumnCount());
    auto key = [&view, &columns](int row) {
        return std::make_tuple(ReadCellInteger(view.m_list.GetItemText(row, columns.points)),
                               ReadCellReal(view.m_list.GetItemText(row, columns.quotient)),
                               ReadCellInteger(view.m_list.GetItemText(row, columns.difference)));
    };
    for (int pair = 1; 2 * pair - 1 < view.m_list.GetItemCount(); ++pair) {
        const int first = 2 * pair - 2, second = 2 * pair - 1;
        if (!(key(first) < key(second)))
            continue;
        // The first row must stay the starting team of the pair's games, so
        // the rows change places only once the heat files have.
        const PairSwap heat1 = ranking::SwapPairInHeatFile(view, pair, 1);
        if (heat1 == PairSwap::Failed) {
            reportPairNotExchanged(view, 1);
            continue;
        }
        if (games == 2 && ranking::SwapPairInHeatFile(view, pair, 2) == PairSwap::Failed) {
            if (heat1 == PairSwap::Swapped)
                ranking::SwapPairInHeatFile(view, pair, 1);
            reportPairNotExchanged(view, 2);
            continue;
        }
        ranking::ExchangeRows(view.m_list, first, second);
    }
}

void ranking::RankOnCaptionClick(CGleitorViewData& view, int column)
{
    if (view.m_list.GetItemCount() == 0)
        return;
    const int columns = view.m_list.GetColumnCount();
    if (view.m_modeFinals && !view.m_finals3 && !view.m_finals4) {
        if ((columns == 10 && column == 5) || (columns == 11 && column == 6)) {
            rankPairsAndSave(view);
        }
        return;
    }
    if (columns == 11 && (view.m_modeTeam || view.m_modeFinals)) {
        if (column == 1) {
            ranking::SortColumnAscending(view.m_list, 1);
            ranking::Renumber(view.m_list);
        } else if (column == kColPoints && view.m_modeFinals) {
            rankFinalGroups(view);
            ranking::ShowSortMark(view.m_list, kColPoints);
            ranking::Renumber(view.m_list);
        } else if (column == kColPoints) {
            // Here equal points go by Quotient before Differenz.
            for (int c : {kColDifference, kColQuotient, kColPoints})
                ranking::SortColumnDescending(view.m_list, c);
            ranking::Renumber(view.m_list);
        }
    } else if (columns == 10 && view.m_modeTarget1) {
        if (column == 1) {
            ranking::SortColumnAscending(view.m_list, 1);
            ranking::Renumber(view.m_list);
        } else if (column == 8) {
            rankTarget1(view, false);
        }
    } else if (columns == 17 && view.m_modeTarget2) {
        if (column == 1) {
            ranking::SortColumnAscending(view.m_list, 1);
            ranking::Renumber(view.m_list);
        } else if (column == 15) {
            rankTarget2(view, false);
        }
    }
}
