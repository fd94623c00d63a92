#include "event/viewdata.h"

#include "event/heatfolder.h"
#include "platform/filewriter.h"
#include "platform/paths.h"

#include <algorithm>
#include <filesystem>
#include <tuple>

CGleitorViewData::CGleitorViewData()
{
    m_pairing.fill(-1);
    // A fresh event has nothing to lose: until the first mark its saved
    // state stays empty, which compares as a fresh event's.
}

void CGleitorViewData::EventReplaced()
{
    ++m_eventSerial;
    // The next event has reached no heat yet, as one without a round
    // position file: its lane cards start at heat 1 of round 1. Open reads
    // the position of the event it opens after this.
    m_currentHeat = 0;
    m_currentRound = 0;
    OnEventReplaced();
    // Only now: the view's last step of the former event (a status change
    // still in steps) may have saved it, and that save settled its part.
    m_waiting = {};
    // The event that goes is finished with; one that took no locks of its
    // own (New, a mode that empties the list, the finals) holds nothing yet.
    if (!m_eventLock.HasPrepared())
        m_eventLock.ReleaseAll();
}

plat::WriteResult CGleitorViewData::StatusChangeSaved()
{
    if (m_waiting.statusChangeNote.empty())
        return {true, {}};
    // A note that stays (a read-only folder) tells the next Open that only
    // the note was left.
    const plat::WriteResult removed = plat::removeFile(m_waiting.statusChangeNote);
    m_waiting.statusChangeNote.clear();
    m_waiting.statusChangeFilesLeft.reset();
    return removed;
}

void CGleitorViewData::EventSaved(const std::string& savedPath)
{
    // The event holds the status change now: it needs finishing no more.
    StatusChangeSaved();
    OnEventSaved(savedPath);
}

bool CGleitorViewData::TellEventWriteFailure(const std::string& path)
{
    if (!m_saveTroubleTold)
        return true;
    std::vector<std::string>& told = m_saveTroubleTold->eventFiles;
    if (std::find(told.begin(), told.end(), path) != told.end())
        return false;
    told.push_back(path);
    return true;
}

bool CGleitorViewData::TellStatusChangeLeft()
{
    if (!m_saveTroubleTold)
        return true;
    return !std::exchange(m_saveTroubleTold->statusChange, true);
}

std::string CGleitorViewData::UnchangedKey(const char* key) const
{
    return EventSavedInCommand() ? std::string(key) + "_Abschluss" : std::string(key);
}

void CGleitorViewData::QuestionAnswered()
{
    if (m_saveTroubleTold)
        m_saveTroubleTold->eventFiles.clear();
}

SaveTroubleOnce::SaveTroubleOnce(CGleitorViewData& view, CGleitorViewData::SaveTroubleTold* told)
    : m_view(view)
{
    if (m_view.m_saveTroubleTold)
        return;
    m_began = true;
    m_view.m_saveTroubleTold = told ? told : &m_told;
}

SaveTroubleOnce::~SaveTroubleOnce()
{
    if (m_began)
        m_view.m_saveTroubleTold = nullptr;
}

heatfile::PositionPlace CGleitorViewData::RoundPositionPlace() const
{
    if (!m_modeFinals)
        return heatfile::PositionPlace::Group;
    return m_finals3 || m_finals4 ? heatfile::PositionPlace::Finals : heatfile::PositionPlace::FinalsInPairs;
}

std::pair<int, int> CGleitorViewData::RoundStateAt(const std::string& eventPath) const
{
    int heat = 0, round = 0;
    switch (heatfile::ReadRoundPosition(eventPath, m_Veranstaltungsart, m_Datum, RoundPositionPlace(), m_cipher, heat,
                                        round)) {
    case heatfile::PositionState::NoFile:
        return {0, 0};
    case heatfile::PositionState::Empty:
        // The position stays as it was.
        return {m_currentHeat, m_currentRound};
    case heatfile::PositionState::Read:
        break;
    }
    return {heat, round};
}

void CGleitorViewData::ReadRoundState(std::string eventPath)
{
    std::tie(m_currentHeat, m_currentRound) = RoundStateAt(eventPath);
}
