#include "eventfile/eventfolders.h"

#include "eventfile/eventfilesupport.h"
#include "platform/paths.h"
#include "view/viewdata.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace eventfile {

namespace {

bool sameFolder(const std::string& a, const std::string& b)
{
    std::error_code ec;
    if (fs::equivalent(plat::fsPath(a), plat::fsPath(b), ec))
        return true;
    return plat::fsPath(a).lexically_normal() == plat::fsPath(b).lexically_normal();
}

// Copies `from` to a fresh folder beside `to` first, then puts it in place,
// so a copy that fails half-way leaves `to` as it was.
bool copyFolder(const std::string& from, const std::string& to)
{
    const fs::path target = plat::fsPath(to);
    fs::path staging = target;
    staging += ".kopie";
    fs::path former = target;
    former += ".alt";

    std::error_code ec;
    fs::remove_all(staging, ec);
    fs::copy(plat::fsPath(from), staging, fs::copy_options::recursive, ec);
    if (ec) {
        fs::remove_all(staging, ec);
        return false;
    }
    const bool replacing = fs::exists(target, ec);
    if (replacing) {
        fs::remove_all(former, ec);
        fs::rename(target, former, ec);
        if (ec) {
            fs::remove_all(staging, ec);
            return false;
        }
    }
    fs::rename(staging, target, ec);
    if (ec) {
        if (replacing)
            fs::rename(former, target, ec);
        fs::remove_all(staging, ec);
        return false;
    }
    if (replacing)
        fs::remove_all(former, ec);
    return true;
}

} // namespace

std::string eventFolderOf(const std::string& eventFilePath)
{
    if (eventFilePath.empty())
        return plat::programFolder();
    const std::string folder = plat::folderOf(eventFilePath);
    return folder.empty() ? plat::programFolder() : folder;
}

std::vector<std::string> eventFolderNames(const CGleitorViewData& view)
{
    const std::string suffix = view.m_Veranstaltungsart + "_" + view.m_Datum;
    return {"Durchg\xE4nge_" + suffix, "Durchg\xE4nge_Finale_" + suffix, "Spieler_" + suffix};
}

void carryEventFolders(const CGleitorViewData& view, const std::string& from, const std::string& to)
{
    if (sameFolder(from, to))
        return;
    const std::vector<std::string> names = eventFolderNames(view);
    for (const std::string& name : names) {
        if (!plat::isSafePathComponent(name)) {
            reportUnsafeName(view.m_languageName, name);
            return;
        }
    }
    for (const std::string& name : names) {
        const std::string source = plat::joinPath(from, name);
        if (!plat::folderExists(source))
            continue;
        const std::string target = plat::joinPath(to, name);
        if ((plat::folderExists(target) || plat::fileExists(target)) && !askReplaceFolder(view.m_languageName, target))
            continue;
        if (!copyFolder(source, target))
            reportCopyFailure(view.m_languageName, target);
    }
}

} // namespace eventfile
