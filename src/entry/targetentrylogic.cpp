#include "entry/targetentrylogic.h"

#include "entry/entrytexts.h"
#include "entry/histories.h"
#include "event/columnsorter.h"
#include "event/viewdata.h"
#include "eventfile/teamplayerfile.h"
#include "results/ranking.h"

#include <algorithm>
#include <climits>

namespace {

// The list's columns: rank, start number, name, one not saved, then per heat
// its four lanes and its sum (with two heats a column not saved between the
// heats), the total of both heats, the status.
constexpr int kRankColumn = 0;
constexpr int kStartNumberColumn = 1;
constexpr int kNameColumn = 2;
constexpr int kTotalColumn = 15;

int laneColumn(int heat, int lane)
{
    return 4 + 6 * heat + lane;
}

int sumColumn(int heat)
{
    return 8 + 6 * heat;
}

int number(const std::string& text)
{
    return TeamPlayerFile::TextNumber(text);
}

} // namespace

CTargetEntryLogic::CTargetEntryLogic(CGleitorViewData& view, int heats)
    : m_view(view)
    , m_list(view.m_pList)
    , m_heats(heats == 2 ? 2 : 1)
{
    for (auto& heat : m_laneScore)
        heat.fill("0");
    m_list->AddObserver(this);
}

CTargetEntryLogic::~CTargetEntryLogic()
{
    if (m_list)
        m_list->RemoveObserver(this);
}

const char* CTargetEntryLogic::Section(int heats)
{
    return heats == 2 ? "Zielschiessen 2" : "Zielschiessen 1";
}

// ---------------------------------------------------------------- filling

void CTargetEntryLogic::Fill(const CIniTextFile& texts)
{
    // Without the key, or with a value that would refuse every score, the
    // highest score stays 60.
    const std::string limit = texts.GetValue(Section(m_heats), "Hoechster_Wert", "");
    if (number(limit) >= 1)
        m_maxLaneScore = number(limit);

    FillNameList();

    m_filledFor = m_view.m_eventSerial;
    m_editMode = m_view.m_saveOnDialogClose;
    const int count = m_list->GetItemCount();
    if (!m_editMode) {
        m_view.m_rowCount = count;
        m_startNumber = std::to_string(count + 1);
        return;
    }
    const int row = m_view.m_activatedRow;
    if (row >= 0 && row < count) {
        LoadRow(row);
    } else {
        m_shownRow = 0;
        m_goneAt = std::clamp(row, 0, count);
    }
}

int CTargetEntryLogic::ShownRow() const
{
    if (!m_list || m_shownRow == 0)
        return -1;
    return m_list->FindItemData(m_shownRow);
}

bool CTargetEntryLogic::EventStillFits() const
{
    // Another event of the same mode fits no better: the values typed are a
    // participant of the one the dialog was filled from.
    if (m_list && m_view.m_eventSerial == m_filledFor && (m_heats == 1 ? m_view.m_modeTarget1 : m_view.m_modeTarget2))
        return true;
    const CEntryTexts t(m_view.m_languageName);
    t.show(t.get(Section(m_heats), "Andere_Veranstaltung"), lang::Caption::Warnung,
           plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return false;
}

// ---------------------------------------------------------------- rows

void CTargetEntryLogic::LoadRow(int row)
{
    m_rankText = m_list->GetItemText(row, kRankColumn);
    m_startNumber = m_list->GetItemText(row, kStartNumberColumn);
    m_participantName = m_list->GetItemText(row, kNameColumn);
    // The sums are shown as they stand, not computed from the lanes.
    for (int heat = 0; heat < m_heats; ++heat) {
        for (int lane = 0; lane < 4; ++lane)
            m_laneScore[heat][lane] = m_list->GetItemText(row, laneColumn(heat, lane));
        m_heatSum[heat] = number(m_list->GetItemText(row, sumColumn(heat)));
    }
    if (m_heats == 2)
        m_totalSum = number(m_list->GetItemText(row, kTotalColumn));
    m_shownRow = m_list->MarkRow(row);
    m_view.m_activatedRow = row;
}

bool CTargetEntryLogic::WriteRow(int row)
{
    // The sums written are those of the lanes written; the status column
    // (and the columns that are not saved) keep their texts.
    RecomputeSums();
    m_list->SetItemText(row, kStartNumberColumn, m_startNumber);
    m_list->SetItemText(row, kNameColumn, m_participantName);
    bool scoresChanged = false;
    auto setScore = [&](int column, const std::string& text) {
        scoresChanged = scoresChanged || m_list->GetItemText(row, column) != text;
        m_list->SetItemText(row, column, text);
    };
    for (int heat = 0; heat < m_heats; ++heat) {
        for (int lane = 0; lane < 4; ++lane)
            setScore(laneColumn(heat, lane), m_laneScore[heat][lane]);
        setScore(sumColumn(heat), std::to_string(m_heatSum[heat]));
    }
    if (m_heats == 2)
        setScore(kTotalColumn, std::to_string(m_totalSum));
    return scoresChanged;
}

int CTargetEntryLogic::RankFollowing(int row)
{
    // The participant at `row` is found again by its item data once the
    // ranking has moved the rows.
    const std::intptr_t mark = m_list->MarkRow(row);
    ranking::RankList(m_view);
    const int moved = mark != 0 ? m_list->FindItemData(mark) : -1;
    return moved >= 0 ? moved : row;
}

void CTargetEntryLogic::AppendRow()
{
    // At the list's end as it is now, whatever rows the view deleted
    // meanwhile, and the cells are set on the row that was inserted.
    const int count = m_list->GetItemCount();
    const int row = m_list->InsertItem(count, std::to_string(count + 1));
    WriteRow(row);
    m_view.m_rowCount = m_list->GetItemCount();
    ranking::RankList(m_view);
}

void CTargetEntryLogic::ClearParticipant()
{
    m_startNumber = std::to_string(m_view.m_rowCount + 1);
    m_participantName.clear();
    for (auto& heat : m_laneScore)
        heat.fill("0");
    m_heatSum.fill(0);
    m_totalSum = 0;
}

void CTargetEntryLogic::RecomputeHeatSum(int heat)
{
    long long sum = 0;
    for (const auto& lane : m_laneScore[heat])
        sum += number(lane);
    m_heatSum[heat] = SaturateInt(sum);
    if (m_heats == 2)
        m_totalSum = SaturateInt(static_cast<long long>(m_heatSum[0]) + m_heatSum[1]);
}

void CTargetEntryLogic::RecomputeSums()
{
    for (int heat = 0; heat < m_heats; ++heat)
        RecomputeHeatSum(heat);
}

// ---------------------------------------------------------------- fields

void CTargetEntryLogic::OnChangeLane(int heat, int lane)
{
    if (heat < 0 || heat >= m_heats || lane < 0 || lane > 3)
        return;
    std::string& score = m_laneScore[heat][lane];
    const int value = number(score);
    if (value < 0 || value > m_maxLaneScore) {
        const CEntryTexts t(m_view.m_languageName);
        t.show(t.msg(value < 0 ? 48 : 49), lang::Caption::Information, plat::MB_OK | plat::MB_ICONEXCLAMATION);
        score.clear();
    }
    RecomputeHeatSum(heat);
}

void CTargetEntryLogic::CheckStartNumber() const
{
    // A warning only: the number may still be used, and it stays as typed.
    // Every row counts, the one shown too.
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
        if (m_list->GetItemText(row, kStartNumberColumn) == m_startNumber) {
            const CEntryTexts t(m_view.m_languageName);
            t.show(t.msg(23), lang::Caption::Warnung, plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION);
            return;
        }
    }
}

void CTargetEntryLogic::OnChangeStartNumber()
{
    if (m_list)
        CheckStartNumber();
}

void CTargetEntryLogic::OnDeltaPosStartNumber(int delta)
{
    // Stepping never goes below 0.
    const int n = number(m_startNumber);
    if (delta == -1) {
        if (n >= 0 && n < INT_MAX)
            m_startNumber = std::to_string(n + 1);
    } else if (n > 0) {
        m_startNumber = std::to_string(n - 1);
    }
    OnChangeStartNumber();
}

// ---------------------------------------------------------------- buttons

CTargetEntryLogic::Result CTargetEntryLogic::OnOK()
{
    return Step(Command::OK);
}

CTargetEntryLogic::Result CTargetEntryLogic::OnNext()
{
    return Step(Command::Next);
}

CTargetEntryLogic::Result CTargetEntryLogic::OnBack()
{
    // Only rows being edited are walked back through.
    return m_editMode ? Step(Command::Back) : Result::Stay;
}

CTargetEntryLogic::Result CTargetEntryLogic::Step(Command command)
{
    // Another event in the view: there is nothing left that these values
    // belong to.
    if (!EventStillFits())
        return Result::Close;
    if (command != Command::OK)
        FillNameList();

    const int row = ShownRow();
    if (m_editMode && row < 0) {
        // The row shown was deleted: no other row takes its values. Browsing
        // goes on from where it stood.
        if (command == Command::OK)
            return Result::Close;
        return ShowRowOrClose(command == Command::Next ? m_goneAt : m_goneAt - 1);
    }

    if (m_participantName.empty()) {
        const CEntryTexts t(m_view.m_languageName);
        t.show(t.msg(43), lang::Caption::Warnung, plat::MB_OK | plat::MB_ICONEXCLAMATION);
        m_focusName = true;
        return Result::Stay;
    }

    if (!m_editMode) {
        AppendRow();
        AddNameToHistory();
        if (command == Command::OK)
            return Result::Close;
        ClearParticipant();
        m_focusName = true;
        return Result::Stay;
    }

    // The place is left to the ranking: the text loaded with the row may be
    // out of date by now.
    const bool scoresChanged = WriteRow(row);
    AddNameToHistory();
    int next = command == Command::Next ? row + 1 : row - 1;
    // The walk goes on with the participant who stood next to this one.
    if (scoresChanged)
        next = RankFollowing(next);
    if (command == Command::OK)
        return Result::Close;
    m_view.m_activatedRow = next;
    return ShowRowOrClose(next);
}

CTargetEntryLogic::Result CTargetEntryLogic::ShowRowOrClose(int row)
{
    // Past the last row or before the first the walk ends.
    if (row < 0 || row >= m_list->GetItemCount())
        return Result::Close;
    LoadRow(row);
    AddNameToHistory();
    m_focusName = true;
    return Result::Stay;
}

CTargetEntryLogic::Result CTargetEntryLogic::OnDelete()
{
    if (!m_editMode)
        return Result::Stay;
    if (!EventStillFits())
        return Result::Close;
    const int row = ShownRow();
    if (row < 0)
        return Result::Stay;
    const CEntryTexts t(m_view.m_languageName);
    const char* section = m_view.m_modeTeam ? "Message_Mannschaft_Kontext" : "Message_Zielschiessen_Kontext";
    if (t.show(t.get(section, "Meldung1") + "\n" + t.get(section, "Meldung2"), lang::Caption::Information,
               plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION)
        == plat::IDCANCEL)
        return Result::Stay;
    // The participant shown goes, whatever row the list has selected, and the
    // one that moves into its place is shown (the one before after the last).
    m_list->DeleteItem(row);
    m_view.m_rowCount = m_list->GetItemCount();
    return ShowRowOrClose(RankFollowing(std::min(row, m_list->GetItemCount() - 1)));
}

// ---------------------------------------------------------------- name history

void CTargetEntryLogic::FillNameList()
{
    // Read afresh each time, so every name stands in the list once.
    m_nameItems.clear();
    ++m_itemsRevision;
    history::CHistoryFile file;
    if (file.OpenForReading(history::kPlayerFile))
        for (const auto& name : file.List(history::kPlayerList))
            history::InsertSorted(m_nameItems, name);
    for (const auto& name : m_namesNotKept)
        Offer(name);
}

void CTargetEntryLogic::Offer(const std::string& name)
{
    if (std::find(m_nameItems.begin(), m_nameItems.end(), name) == m_nameItems.end())
        history::InsertSorted(m_nameItems, name);
}

void CTargetEntryLogic::AddNameToHistory()
{
    if (m_participantName.empty())
        return;
    history::CHistoryFile file;
    if (!file.OpenForAdding(history::kPlayerFile))
        return;
    const auto added = file.Add(history::kPlayerList, m_participantName, history::EmptyValue::Skipped);
    if (added.empty())
        return;
    // Offered at once, even when the file could not keep it.
    for (const auto& name : added)
        Offer(name);
    ++m_itemsRevision;
    if (!file.Save()) {
        for (const auto& name : added)
            if (std::find(m_namesNotKept.begin(), m_namesNotKept.end(), name) == m_namesNotKept.end())
                m_namesNotKept.push_back(name);
        history::ReportNotSaved(m_view.m_languageName, Section(m_heats), file.File());
    }
}

// ---------------------------------------------------------------- following the row shown

void CTargetEntryLogic::rowsInserted(int first, int count)
{
    if (m_shownRow == 0 && first < m_goneAt)
        m_goneAt += count;
}

void CTargetEntryLogic::aboutToRemoveRows(int first, int count)
{
    if (m_shownRow == 0) {
        if (first < m_goneAt)
            m_goneAt = std::max(first, m_goneAt - count);
        return;
    }
    for (int row = first; row < first + count; ++row) {
        if (m_list->GetItemData(row) == m_shownRow) {
            m_shownRow = 0;
            m_goneAt = first;
            return;
        }
    }
}

void CTargetEntryLogic::listDestroyed()
{
    m_list = nullptr;
    m_shownRow = 0;
}
