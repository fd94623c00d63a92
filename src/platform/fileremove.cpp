/*
 * Deletes a file by its path and turns the system's error code into a WriteResult; a name set
 * beforehand makes it fail with the disk untouched.
 */
#include "platform/fileremove.h"

#include "platform/paths.h"

#include <filesystem>
#include <system_error>

namespace plat {

namespace {
std::string g_removeRefused;
} // namespace

void setRemoveRefusedForTesting(std::string name)
{
    g_removeRefused = std::move(name);
}

WriteResult removeFile(std::string_view path)
{
    std::error_code ec;
    // The added slash makes the whole last name count: "a.txt" refuses "d/a.txt", but neither
    // "d/ba.txt" nor a bare "a.txt".
    if (!g_removeRefused.empty() && path.ends_with("/" + g_removeRefused))
        ec = std::make_error_code(std::errc::operation_not_permitted);
    else
        std::filesystem::remove(fsPath(path), ec);
    if (ec)
        return {false, {WriteFailure::Kind::Remove, std::string(path), ec.value()}};
    return {true, {}};
}

} // namespace plat
