/*
 * Makes a folder and tells the user the outcome in a box. The error code left by the creation
 * decides both whether a box appears and which cause it names.
 */
#include "core/folderbox.h"

#include "core/inifile.h"
#include "core/language.h"
#include "platform/paths.h"
#include "platform/ui.h"

#include <string>

namespace lang {

bool isAccessError(const std::error_code& ec)
{
    // Comparing with std::errc matches by meaning, so a system error code fits too. A read-only
    // file system counts as missing access.
    return ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted
           || ec == std::errc::read_only_file_system;
}

bool makeFolderOrReport(std::string_view languageName, std::string_view path, std::string_view shownPath)
{
    std::error_code ec;
    const bool created = plat::createFolder(path, ec);
    if (!created && !ec)
        return true; // it is there already
    CIniTextFile texts(4);
    loadLanguageFile(texts, languageName);
    const std::string head = messageText(texts, 30) + "\n" + std::string(shownPath) + "\n";
    if (created) {
        plat::messageBox(head + messageText(texts, 31), captionText(texts, Caption::Information),
                         plat::MB_OK | plat::MB_ICONINFORMATION);
        return true;
    }
    // Access is tested first; whatever fits neither test, such as a full disk, gets 35.
    const int reason = isAccessError(ec) ? 33 : ec == std::errc::no_such_file_or_directory ? 34 : 35;
    plat::messageBox(head + messageText(texts, 32) + "\n" + messageText(texts, reason),
                     captionText(texts, Caption::Fehler), plat::MB_OK | plat::MB_ICONSTOP);
    return false;
}

} // namespace lang
