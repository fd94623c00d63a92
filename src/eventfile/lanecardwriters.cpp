/*
 * Both entry points only pick an event kind; the shared helper checks the list, settles the file
 * name and hands the options to the common writer.
 */
#include "eventfile/lanecardwriters.h"

#include "event/viewdata.h"
#include "eventfile/eventfiles.h"
#include "eventfile/eventfilesupport.h"

namespace eventfile {

namespace {

bool saveForLaneCard(CGleitorViewData& view, EventKind kind)
{
    if (view.m_pList->GetItemText(0, 0).empty())
        return false;
    // An event without a file may ask the user here, and declining the offered name leads into
    // Save As. An empty name ends the save.
    const std::string name = eventfile::BuildEventFileName(view);
    if (name.empty())
        return false;
    WriteOptions options;
    options.kind = kind;
    // The list itself: m_rowCount is not kept up to date when a row is deleted.
    options.rowCount = view.m_pList->GetItemCount();
    options.pairsColumnCount = view.m_teamColumnCount;
    const CStringCipher cipher;
    return writeEventOrReport(view, name, options, false, cipher);
}

} // namespace

bool SaveTeamEventForLaneCard(CGleitorViewData& view)
{
    return saveForLaneCard(view, view.m_modeSpecialSchedule ? EventKind::SpecialSchedule : EventKind::Team);
}

bool SaveFinalsEventForLaneCard(CGleitorViewData& view)
{
    // Pairs is what remains when neither group flag is set; with both set, groups of 3 win.
    EventKind kind = EventKind::FinalsPairs;
    if (view.m_finals3)
        kind = EventKind::FinalsGroups3;
    else if (view.m_finals4)
        kind = EventKind::FinalsGroups4;
    return saveForLaneCard(view, kind);
}

} // namespace eventfile
