#include "event/viewdata.h"

#include "platform/filewriter.h"
#include "platform/paths.h"

#include <filesystem>

CGleitorViewData::CGleitorViewData()
{
    m_pairing.fill(-1);
    // A fresh event has nothing to lose: until the first mark its saved
    // state stays empty, which compares as a fresh event's.
}

void CGleitorViewData::EventReplaced()
{
    ++m_eventSerial;
    m_statusChangeNote.clear();
    OnEventReplaced();
}

void CGleitorViewData::StatusChangeSaved()
{
    if (m_statusChangeNote.empty())
        return;
    std::error_code ec;
    std::filesystem::remove(plat::fsPath(m_statusChangeNote), ec);
    plat::syncFolder(plat::folderOf(m_statusChangeNote));
    m_statusChangeNote.clear();
}
