/*
 * Opens shared libraries from the program folder with dlopen and turns the encryption plug-in's
 * exports into a checked function table. loadEncryptionInterface goes through
 * loadProgramFolderLibrary and librarySymbol and gives nullptr at the first step that fails. It
 * passes no error string, so its caller cannot tell which step that was.
 */
#include "platform/plugin.h"

#include "platform/paths.h"

#include <dlfcn.h>

namespace plat {

void* loadProgramFolderLibrary(std::string_view fileName, std::string* error)
{
    auto fail = [&](std::string why) -> void* {
        if (error)
            *error = std::move(why);
        return nullptr;
    };
    // A separator or ".." in the name could lead joinPath out of the folder.
    if (!isSafePathComponent(fileName))
        return fail("not a file name: " + std::string(fileName));
    const std::string folder = programFolder();
    if (folder.empty())
        return fail("no program folder");
    const std::filesystem::path path = fsPath(joinPath(folder, fileName));
    // An absolute path keeps dlopen from searching anywhere else.
    if (!path.is_absolute())
        return fail("the program folder is not an absolute path");
    if (!fileExists(fromFsPath(path)))
        return fail("missing: " + fromFsPath(path));
    // RTLD_NOW makes an unresolved function fail here instead of at its first call.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror clears its message once read, so it is asked a single time.
        const char* why = ::dlerror();
        return fail(why ? why : "cannot load " + fromFsPath(path));
    }
    return handle;
}

void* librarySymbol(void* library, const char* name)
{
    return library ? ::dlsym(library, name) : nullptr;
}

const VelmoraEncryptionInterface* loadEncryptionInterface()
{
    void* lib = loadProgramFolderLibrary(kEncryptionPluginFile);
    if (!lib)
        return nullptr;
    const auto create = reinterpret_cast<CreateEncryptionInterfaceFn>(librarySymbol(lib, "CreateEncryptionInterface"));
    // Optional, unlike create: a library without this export skips the version check.
    const auto version = reinterpret_cast<GetInterfaceVersionFn>(librarySymbol(lib, "GetInterfaceVersion"));
    if (!create)
        return nullptr;
    // A library built for another layout of the table must not be called through this one.
    if (version && version() != kEncryptionInterfaceVersion)
        return nullptr;
    const VelmoraEncryptionInterface* iface = create();
    if (!iface || !iface->Encrypt || !iface->Decrypt || !iface->FreeBuffer)
        return nullptr;
    return iface;
}

} // namespace plat
