// Open: choosing an event file and handing it to the loader of its type.
#include "event/eventframe.h"
#include "event/viewdata.h"
#include "eventfile/eventfilecodec.h"
#include "eventfile/eventfilesupport.h"
#include "eventfile/eventfolders.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/ui.h"

using namespace eventfile;

namespace {

enum class Loader { None, SpecialSchedule, Team, Target1, Target2, FinalsPairs, FinalsGroups3, FinalsGroups4 };

Loader loaderFor(const std::string& type)
{
    // Exact and case-sensitive; a special schedule's type is its mode text.
    if (type.find("bes") != std::string::npos)
        return Loader::SpecialSchedule;
    if (type == "Mannschaftsschiessen")
        return Loader::Team;
    if (type == "Zielschiessen_1_Gang")
        return Loader::Target1;
    if (type == "Zielschiessen_2_Gaenge")
        return Loader::Target2;
    if (type == "Mannschaftsschiessen_FINALE")
        return Loader::FinalsPairs;
    if (type == "Mannschaftsschiessen_FINALE_3_Gruppen")
        return Loader::FinalsGroups3;
    if (type == "Mannschaftsschiessen_FINALE_4_Gruppen")
        return Loader::FinalsGroups4;
    return Loader::None;
}

EventKind kindOf(Loader loader)
{
    switch (loader) {
    case Loader::SpecialSchedule:
        return EventKind::SpecialSchedule;
    case Loader::Target1:
        return EventKind::Target1;
    case Loader::Target2:
        return EventKind::Target2;
    case Loader::FinalsPairs:
        return EventKind::FinalsPairs;
    case Loader::FinalsGroups3:
        return EventKind::FinalsGroups3;
    case Loader::FinalsGroups4:
        return EventKind::FinalsGroups4;
    case Loader::Team:
    case Loader::None:
        break;
    }
    return EventKind::Team;
}

} // namespace

void CGleitorViewData::OnOpenEvent()
{
    // The group switch starts afresh after any Open, a cancelled one too.
    m_groupAFilePath.clear();
    m_groupBFilePath.clear();

    plat::FileDialogRequest request;
    request.save = false;
    request.filter = "DAT Files (*.dat)|*.dat||";
    const auto chosen = plat::fileDialog(request, messageOwner());
    if (!chosen || chosen->empty())
        return;

    const std::string formerPath = m_eventFilePath;
    const bool formerOpenByPath = m_openByPath;
    m_eventFilePath = *chosen;
    m_openByPath = true;
    if (!OpenEventFile(*chosen)) {
        // The event shown stays, with its own file.
        m_eventFilePath = formerPath;
        m_openByPath = formerOpenByPath;
        return;
    }
    ReadRoundState(m_eventFilePath);
    mainframe::AddToRecentFileList(m_eventFilePath);
}

bool CGleitorViewData::OpenEventFile(std::string path)
{
    // Read only and checked before anything of the event shown is given up:
    // a file that cannot be read or holds no known event changes nothing.
    std::optional<std::string> bytes = plat::readFile(path);
    if (!bytes) {
        reportOpenFailure(m_languageName, path);
        return false;
    }
    const bool lastLineEnded = !bytes->empty() && bytes->back() == '\n';
    CIniTextFile file(4);
    file.LoadBytesReadOnly(path, std::move(*bytes), true);
    const std::string type = readEventType(file, m_cipher).value_or(std::string());
    const Loader loader = loaderFor(type);
    if (loader == Loader::None) {
        reportUnknownType(m_languageName, path);
        return false;
    }
    // A file cut short would open as a smaller event and be saved so.
    if (isCutShort(file, lastLineEnded, kindOf(loader), m_cipher)) {
        reportCutFile(m_languageName, path);
        return false;
    }

    // The windows of the event shown end before anything of it goes.
    EventReplaced();
    m_modeTeam = true;
    m_modeTarget = false;
    m_modeFinals = false;
    m_finals3 = false;
    m_finals4 = false;
    if (m_pList->GetItemCount() > 0) {
        m_pList->DeleteAllItems();
        m_rowCount = 0;
    }
    while (m_pList->GetColumnCount() > 0)
        m_pList->DeleteColumn(0);
    m_teamColumnsShown = false;

    m_openByPath = true;
    // The loader reads the event from what was checked here.
    struct HandOver {
        const CIniTextFile*& slot;
        ~HandOver() { slot = nullptr; }
    } handOver{m_openedEventFile};
    m_openedEventFile = &file;
    switch (loader) {
    case Loader::SpecialSchedule:
        m_specialScheduleMode = type;
        if (const auto underscore = type.find('_'); underscore != std::string::npos) {
            std::string name = type.substr(underscore);
            std::erase(name, '_');
            m_specialScheduleName = name;
        }
        LoadSpecialScheduleEvent(path, false);
        break;
    case Loader::Team:
        LoadTeamEvent(path, true);
        break;
    case Loader::Target1:
        LoadTarget1Event(path, false);
        break;
    case Loader::Target2:
        LoadTarget2Event(path, false);
        break;
    case Loader::FinalsPairs:
        m_finals3 = false;
        m_finals4 = false;
        LoadFinalsEvent(path, false);
        break;
    case Loader::FinalsGroups3:
        m_finals3 = true;
        m_finals4 = false;
        LoadFinalsGroupsEvent(path, false);
        break;
    case Loader::FinalsGroups4:
        m_finals4 = true;
        m_finals3 = false;
        LoadFinalsGroupsEvent(path, false);
        break;
    case Loader::None:
        break;
    }
    // The event shown is the one opened (its callers say so too, some only
    // afterwards): what follows works on its folders.
    m_eventFilePath = path;
    // What a program stopped while writing left in the event's folders goes.
    const std::string folder = eventFolderOf(path);
    plat::removeLeftoverTemporaryFiles(folder);
    for (const std::string& name : eventFolderNames(*this)) {
        const std::string sub = plat::joinPath(folder, name);
        if (plat::isSafePathComponent(name) && plat::entryKind(sub) == plat::EntryKind::Folder)
            plat::removeLeftoverTemporaryFiles(sub);
    }
    OnEventOpened(path);
    return true;
}
