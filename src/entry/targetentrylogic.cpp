#include "entry/targetentrylogic.h"

#include "entry/entrytexts.h"
#include "entry/histories.h"
#include "event/columnsorter.h"
#include "event/startnumber.h"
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

// The columns the window shows, in the order of ShownFields: start number,
// name, per heat its four lanes and its sum, the total of two heats.
std::vector<int> shownColumns(int heats)
{
    std::vector<int> columns{kStartNumberColumn, kNameColumn};
    for (int heat = 0; heat < heats; ++heat) {
        for (int lane = 0; lane < 4; ++lane)
            columns.push_back(laneColumn(heat, lane));
        columns.push_back(sumColumn(heat));
    }
    if (heats == 2)
        columns.push_back(kTotalColumn);
    return columns;
}

// Where ShownFields and the columns shown hold a lane, a heat's sum and the
// total.
size_t laneIndex(int heat, int lane)
{
    return static_cast<size_t>(2 + 5 * heat + lane);
}

size_t sumIndex(int heat)
{
    return laneIndex(heat, 4);
}

constexpr size_t kTotalIndex = 12;

} // namespace

CTargetEntryLogic::CTargetEntryLogic(CGleitorViewData& view, int heats)
    : m_view(view)
    , m_heats(heats == 2 ? 2 : 1)
    , m_shown(*view.m_pList, shownColumns(m_heats))
{
    for (auto& heat : m_laneScore)
        heat.fill("0");
    m_shown.m_changed = [this] {
        if (m_editMode && m_shownRowChanged)
            m_shownRowChanged();
    };
}

CTargetEntryLogic::~CTargetEntryLogic() = default;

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
    const int count = List()->GetItemCount();
    if (!m_editMode) {
        m_view.m_rowCount = count;
        m_startNumber = ProposeStartNumber();
        return;
    }
    const int row = m_view.m_activatedRow;
    if (row >= 0 && row < count)
        LoadRow(row);
    else
        m_shown.LoseAt(std::clamp(row, 0, count));
}

bool CTargetEntryLogic::EventStillFits() const
{
    // Another event of the same mode fits no better: the values typed are a
    // participant of the one the dialog was filled from.
    if (List() && m_view.m_eventSerial == m_filledFor && (m_heats == 1 ? m_view.m_modeTarget1 : m_view.m_modeTarget2))
        return true;
    const CEntryTexts t(m_view.m_languageName);
    t.show(t.get(Section(m_heats), "Andere_Veranstaltung"), lang::Caption::Warnung,
           plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return false;
}

// ---------------------------------------------------------------- rows

void CTargetEntryLogic::LoadRow(int row)
{
    m_rankText = List()->GetItemText(row, kRankColumn);
    m_shown.Take(row);
    const auto fields = ShownFields();
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i])
            *fields[i] = m_shown.AsShown(i);
    // The sums are shown as they stand, not computed from the lanes.
    FollowWithSums({false, false});
    m_view.m_activatedRow = row;
}

std::vector<std::string*> CTargetEntryLogic::ShownFields()
{
    std::vector<std::string*> fields{&m_startNumber, &m_participantName};
    for (int heat = 0; heat < m_heats; ++heat) {
        for (auto& lane : m_laneScore[heat])
            fields.push_back(&lane);
        fields.push_back(nullptr);
    }
    if (m_heats == 2)
        fields.push_back(nullptr);
    return fields;
}

bool CTargetEntryLogic::HeatTyped(int heat) const
{
    if (heat >= m_heats)
        return false;
    for (int lane = 0; lane < 4; ++lane)
        if (m_shown.Typed(laneIndex(heat, lane), m_laneScore[heat][lane]))
            return true;
    return false;
}

void CTargetEntryLogic::FollowWithSums(const std::array<bool, 2>& typed)
{
    m_shown.Follow(ShownFields());
    for (int heat = 0; heat < m_heats; ++heat)
        m_heatSum[heat] = typed[heat] ? m_heatSum[heat] : number(m_shown.AsShown(sumIndex(heat)));
    for (int heat = 0; heat < m_heats; ++heat)
        if (typed[heat])
            RecomputeHeatSum(heat);
    if (m_heats == 2 && !typed[0] && !typed[1])
        m_totalSum = number(m_shown.AsShown(kTotalIndex));
}

void CTargetEntryLogic::FollowShownRow()
{
    if (m_editMode && ShownRow() >= 0)
        FollowWithSums({HeatTyped(0), HeatTyped(1)});
}

bool CTargetEntryLogic::WriteRow(int row)
{
    // A new row gets every value; a row being edited only those typed into,
    // and the sum of a heat only when one of its lanes was typed. The
    // status column (and the columns that are not saved) keep their texts.
    std::array<bool, 2> write{true, m_heats == 2};
    if (m_editMode) {
        write = {HeatTyped(0), HeatTyped(1)};
        FollowWithSums(write);
    } else {
        RecomputeSums();
    }
    List()->SetItemText(row, kStartNumberColumn, m_startNumber);
    List()->SetItemText(row, kNameColumn, m_participantName);
    bool scoresChanged = false;
    auto setScore = [&](int column, const std::string& text) {
        scoresChanged = scoresChanged || List()->GetItemText(row, column) != text;
        List()->SetItemText(row, column, text);
    };
    for (int heat = 0; heat < m_heats; ++heat) {
        if (!write[heat])
            continue;
        for (int lane = 0; lane < 4; ++lane)
            setScore(laneColumn(heat, lane), m_laneScore[heat][lane]);
        setScore(sumColumn(heat), std::to_string(m_heatSum[heat]));
    }
    if (m_heats == 2 && (write[0] || write[1]))
        setScore(kTotalColumn, std::to_string(m_totalSum));
    return scoresChanged;
}

int CTargetEntryLogic::RankFollowing(int row)
{
    // The participant at `row` is found again by its item data once the
    // ranking has moved the rows.
    const std::intptr_t mark = List()->MarkRow(row);
    ranking::RankList(m_view);
    const int moved = mark != 0 ? List()->FindItemData(mark) : -1;
    return moved >= 0 ? moved : row;
}

void CTargetEntryLogic::AppendRow()
{
    // At the list's end as it is now, whatever rows the view deleted
    // meanwhile, and the cells are set on the row that was inserted.
    const int count = List()->GetItemCount();
    const int row = List()->InsertItem(count, std::to_string(count + 1));
    WriteRow(row);
    m_view.m_rowCount = List()->GetItemCount();
    ranking::RankList(m_view);
}

void CTargetEntryLogic::ClearParticipant()
{
    m_startNumber = ProposeStartNumber();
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

int CTargetEntryLogic::RowWithStartNumber(const std::string& number, int except) const
{
    for (int row = 0; row < List()->GetItemCount(); ++row)
        if (row != except && startnumber::Same(List()->GetItemText(row, kStartNumberColumn), number))
            return row;
    return -1;
}

std::string CTargetEntryLogic::ProposeStartNumber() const
{
    // The one after the rows counted, or the next that no row holds: after
    // a delete the count may be a number taken.
    for (long long n = static_cast<long long>(m_view.m_rowCount) + 1;; ++n)
        if (std::string number = std::to_string(n); RowWithStartNumber(number) < 0)
            return number;
}

void CTargetEntryLogic::WarnStartNumberTaken() const
{
    const CEntryTexts t(m_view.m_languageName);
    t.show(t.msg(23), lang::Caption::Warnung, plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION);
}

void CTargetEntryLogic::CheckStartNumber() const
{
    // A warning only: the number stays as typed, and the store refuses it.
    // Every row counts, the one shown too.
    if (RowWithStartNumber(m_startNumber) >= 0)
        WarnStartNumberTaken();
}

bool CTargetEntryLogic::AcceptStartNumber(int ownRow)
{
    // Not typed since the row showed it: the row's own number is written
    // back as the row holds it then, whatever an event file written before
    // holds there ("05", or none).
    if (ownRow >= 0
        && (!m_shown.Typed(0, m_startNumber) || List()->GetItemText(ownRow, kStartNumberColumn) == m_startNumber))
        return true;
    // Two participants with one number ("05" beside "5" too) would be one
    // on every card and list that names them by it.
    if (RowWithStartNumber(m_startNumber, ownRow) >= 0) {
        WarnStartNumberTaken();
        m_focusStartNumber = true;
        return false;
    }
    m_startNumber = startnumber::Plain(m_startNumber);
    return true;
}

void CTargetEntryLogic::ReportShownRowGone() const
{
    const CEntryTexts t(m_view.m_languageName);
    t.show(t.get(Section(m_heats), "Nicht_mehr_in_Liste"), lang::Caption::Warnung,
           plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

void CTargetEntryLogic::OnChangeStartNumber()
{
    if (List())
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
        // The row shown was deleted behind the window: no other row takes
        // its values, and the user hears so. Browsing goes on from where it
        // stood.
        ReportShownRowGone();
        if (command == Command::OK)
            return Result::Close;
        return ShowRowOrClose(command == Command::Next ? m_shown.GoneAt() : m_shown.GoneAt() - 1);
    }

    if (m_participantName.empty()) {
        const CEntryTexts t(m_view.m_languageName);
        t.show(t.msg(43), lang::Caption::Warnung, plat::MB_OK | plat::MB_ICONEXCLAMATION);
        m_focusName = true;
        return Result::Stay;
    }
    if (!AcceptStartNumber(m_editMode ? row : -1))
        return Result::Stay;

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
    if (row < 0 || row >= List()->GetItemCount())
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
    // No question about a participant that is no longer there to delete.
    const int row = ShownRow();
    if (row < 0) {
        ReportShownRowGone();
        return Result::Stay;
    }
    const CEntryTexts t(m_view.m_languageName);
    const char* section = m_view.m_modeTeam ? "Message_Mannschaft_Kontext" : "Message_Zielschiessen_Kontext";
    if (t.show(t.get(section, "Meldung1") + "\n" + t.get(section, "Meldung2"), lang::Caption::Information,
               plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION)
        == plat::IDCANCEL)
        return Result::Stay;
    // The participant shown goes, whatever row the list has selected, and the
    // one that moves into its place is shown (the one before after the last).
    List()->DeleteItem(row);
    m_view.m_rowCount = List()->GetItemCount();
    return ShowRowOrClose(RankFollowing(std::min(row, List()->GetItemCount() - 1)));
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
    // One that cannot be opened to be written keeps nothing, as one whose
    // save failed: the name is offered all the same, and the user told.
    if (!file.OpenForAdding(history::kPlayerFile)) {
        if (std::find(m_nameItems.begin(), m_nameItems.end(), m_participantName) == m_nameItems.end()) {
            Offer(m_participantName);
            ++m_itemsRevision;
            if (std::find(m_namesNotKept.begin(), m_namesNotKept.end(), m_participantName) == m_namesNotKept.end())
                m_namesNotKept.push_back(m_participantName);
        }
        history::ReportNotSaved(m_view.m_languageName, Section(m_heats), file);
        return;
    }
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
        history::ReportNotSaved(m_view.m_languageName, Section(m_heats), file);
    }
}
