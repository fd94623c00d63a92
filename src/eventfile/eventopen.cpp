// Open: choosing an event file and handing it to the loader of its type.
#include "core/language.h"
#include "event/eventframe.h"
#include "event/viewdata.h"
#include "eventfile/changenote.h"
#include "eventfile/eventfilecodec.h"
#include "eventfile/eventfiles.h"
#include "eventfile/eventfilesupport.h"
#include "eventfile/eventfolders.h"
#include "eventfile/eventhold.h"
#include "platform/filewriter.h"
#include "platform/foldercopy.h"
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

void eventfile::OnOpenEvent(CGleitorViewData& view)
{
    // The group switch starts afresh after any Open, a cancelled one too.
    view.m_groupAFilePath.clear();
    view.m_groupBFilePath.clear();

    plat::FileDialogRequest request;
    request.save = false;
    request.filter = "DAT Files (*.dat)|*.dat||";
    const auto chosen = plat::fileDialog(request, messageOwner());
    if (!chosen || chosen->empty())
        return;

    const std::string formerPath = view.m_eventFilePath;
    const bool formerOpenByPath = view.m_openByPath;
    view.m_eventFilePath = *chosen;
    view.m_openByPath = true;
    if (!eventfile::OpenEventFile(view, *chosen)) {
        // The event shown stays, with its own file.
        view.m_eventFilePath = formerPath;
        view.m_openByPath = formerOpenByPath;
        return;
    }
    view.ReadRoundState(view.m_eventFilePath);
    mainframe::AddToRecentFileList(view.m_eventFilePath);
}

namespace {

bool openEventFile(CGleitorViewData& view, const std::string& path, bool putBackLeft);

} // namespace

bool eventfile::OpenEventFile(CGleitorViewData& view, std::string path)
{
    return openEventFile(view, path, true);
}

namespace {

bool openEventFile(CGleitorViewData& view, const std::string& path, bool putBackLeft)
{
    // Read only and checked before anything of the event shown is given up:
    // a file that cannot be read or holds no known event changes nothing.
    std::optional<std::string> bytes = plat::readFile(path, plat::FileKind::EventFile);
    if (!bytes) {
        // Too large to be an event file: said so, with its size.
        if (!lang::reportRefusedFiles(messageOwner(), path))
            reportOpenFailure(view.m_languageName, path);
        return false;
    }
    const bool lastLineEnded = !bytes->empty() && bytes->back() == '\n';
    CIniTextFile file(4);
    file.LoadBytesReadOnly(path, std::move(*bytes), true);
    const std::string type = readEventType(file, view.m_cipher).value_or(std::string());
    const Loader loader = loaderFor(type);
    if (loader == Loader::None) {
        reportUnknownType(view.m_languageName, path);
        return false;
    }
    // A file cut short would open as a smaller event and be saved so.
    if (isCutShort(file, lastLineEnded, kindOf(loader), view.m_cipher)) {
        reportCutFile(view.m_languageName, path);
        return false;
    }
    // So would one damaged inside, with values in other columns.
    if (const auto damage = findDamage(file, kindOf(loader), view.m_cipher)) {
        reportDamagedFile(view.m_languageName, path, *damage);
        return false;
    }

    // Another copy that holds the event keeps it: nothing here changes.
    const EventFileContent head = readEventContent(file, view.m_cipher, {1, 3});
    const std::vector<std::string>* header = head.header();
    auto headerValue = [header](size_t i) { return header && header->size() > i ? (*header)[i] : std::string(); };
    if (!PrepareEventHold(view, path, headerValue(1), headerValue(2)))
        return false;
    // A command the program ended in left its note: held by no other copy,
    // every file it names is put back as it was, and the event is read
    // again as it stood before the command.
    if (putBackLeft && plat::entryKind(changenote::NotePath(path)) != plat::EntryKind::Missing) {
        std::optional<changenote::Left> left;
        {
            PreparedHold held(view);
            left = changenote::PutBackLeft(path);
        }
        if (!left)
            return openEventFile(view, path, false);
        changenote::ReportPutBack(view.m_languageName, path, *left);
        // Half put back, the event would open as neither. One the command
        // made there (a Save As to a new place) is gone again, as told.
        if (!left->failures.empty() || plat::entryKind(path) == plat::EntryKind::Missing)
            return false;
        return openEventFile(view, path, false);
    }
    PreparedHold hold(view);
    changenote::RemoveStrayCopies(path);

    // The windows of the event shown end before anything of it goes.
    view.EventReplaced();
    view.m_modeTeam = true;
    view.m_modeTarget = false;
    view.m_modeFinals = false;
    view.m_finals3 = false;
    view.m_finals4 = false;
    if (view.m_pList->GetItemCount() > 0) {
        view.m_pList->DeleteAllItems();
        view.m_rowCount = 0;
    }
    while (view.m_pList->GetColumnCount() > 0)
        view.m_pList->DeleteColumn(0);
    view.m_teamColumnsShown = false;

    view.m_openByPath = true;
    // The loader reads the event from what was checked here.
    struct HandOver {
        const CIniTextFile*& slot;
        ~HandOver() { slot = nullptr; }
    } handOver{view.m_openedEventFile};
    view.m_openedEventFile = &file;
    switch (loader) {
    case Loader::SpecialSchedule:
        view.m_specialScheduleMode = type;
        if (const auto underscore = type.find('_'); underscore != std::string::npos) {
            std::string name = type.substr(underscore);
            std::erase(name, '_');
            view.m_specialScheduleName = name;
        }
        eventfile::LoadSpecialScheduleEvent(view, path, false);
        break;
    case Loader::Team:
        eventfile::LoadTeamEvent(view, path, true);
        break;
    case Loader::Target1:
        eventfile::LoadTarget1Event(view, path, false);
        break;
    case Loader::Target2:
        eventfile::LoadTarget2Event(view, path, false);
        break;
    case Loader::FinalsPairs:
        view.m_finals3 = false;
        view.m_finals4 = false;
        eventfile::LoadFinalsEvent(view, path, false);
        break;
    case Loader::FinalsGroups3:
        view.m_finals3 = true;
        view.m_finals4 = false;
        eventfile::LoadFinalsGroupsEvent(view, path, false);
        break;
    case Loader::FinalsGroups4:
        view.m_finals4 = true;
        view.m_finals3 = false;
        eventfile::LoadFinalsGroupsEvent(view, path, false);
        break;
    case Loader::None:
        break;
    }
    // The event shown is the one opened (its callers say so too, some only
    // afterwards): what follows works on its folders.
    view.m_eventFilePath = path;
    // What a program stopped while writing left in the event's folders goes.
    const std::string folder = eventFolderOf(path);
    plat::removeLeftoverTemporaryFiles(folder);
    plat::removeLeftoverStagingFolders(folder);
    for (const std::string& name : eventFolderNames(view)) {
        const std::string sub = plat::joinPath(folder, name);
        if (plat::isSafePathComponent(name) && plat::entryKind(sub) == plat::EntryKind::Folder)
            plat::removeLeftoverTemporaryFiles(sub);
    }
    hold.Commit();
    view.OnEventOpened(path);
    return true;
}

} // namespace
