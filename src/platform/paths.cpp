#include "platform/paths.h"

#include "platform/filewriter.h"
#include "platform/settingsstore.h"
#include "platform/text.h"

#include <QCoreApplication>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {
std::optional<std::string>& programFolderOverride()
{
    static std::optional<std::string> folder;
    return folder;
}
} // namespace

std::string programFolder()
{
    if (programFolderOverride())
        return *programFolderOverride();
    if (QCoreApplication::instance())
        return fromQString(QCoreApplication::applicationDirPath());
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return fromFsPath(exe.parent_path());
}

void setProgramFolder(const std::string& folder)
{
    if (folder.empty())
        programFolderOverride().reset();
    else
        programFolderOverride() = normalizeSeparators(folder);
}

namespace {

bool standsThere(const std::string& path)
{
    struct stat st {};
    return ::stat(nativePath(path).c_str(), &st) == 0;
}

bool mayWrite(const std::string& path, int mode)
{
    // The rights of the running user; the immutable flag and a read-only
    // file system refuse root too.
    return ::faccessat(AT_FDCWD, nativePath(path).c_str(), mode, AT_EACCESS) == 0;
}

// Whether the user can write `path` in the program folder: a file there is
// replaced through a temporary file beside it, so its folder must take
// one; what is not there yet is made in the nearest folder above it that is.
bool canWriteInProgramFolder(const std::string& path)
{
    struct stat st {};
    if (::stat(nativePath(path).c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return mayWrite(path, W_OK | X_OK);
        if (!mayWrite(path, W_OK))
            return false;
    }
    std::string folder = folderOf(path);
    while (!folder.empty() && !standsThere(folder)) {
        std::string up = folderOf(folder);
        if (up == folder)
            return false;
        folder = std::move(up);
    }
    return !folder.empty() && mayWrite(folder, W_OK | X_OK);
}

} // namespace

std::string programFileToRead(std::string_view rel)
{
    const std::string folder = settingsFolder();
    if (!folder.empty()) {
        std::string user = joinPath(folder, rel);
        if (standsThere(user))
            return user;
    }
    return joinPath(programFolder(), rel);
}

std::string programFileToWrite(std::string_view rel)
{
    const std::string folder = settingsFolder();
    std::string own = joinPath(programFolder(), rel);
    if (folder.empty())
        return own;
    std::string user = joinPath(folder, rel);
    if (standsThere(user) || !canWriteInProgramFolder(own)) {
        if (!standsThere(user)) {
            if (entryKind(own) == EntryKind::Folder) {
                createFolders(user);
            } else {
                createFolders(folderOf(user));
                if (entryKind(own) == EntryKind::File)
                    if (const std::optional<std::string> bytes = readFile(own))
                        writeFileAtomic(user, *bytes);
            }
        }
        return user;
    }
    return own;
}

namespace {

// Most paths are already in the form: no backslash, no doubled slash, no
// slash at the end.
bool isNormalized(std::string_view path)
{
    return path.find('\\') == std::string_view::npos && path.find("//") == std::string_view::npos
           && (path.size() <= 1 || path.back() != '/');
}

} // namespace

std::string normalizeSeparators(std::string_view path)
{
    if (isNormalized(path))
        return std::string(path);
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (!out.empty() && out.back() == '/')
                continue;
            out.push_back('/');
        } else {
            out.push_back(c);
        }
    }
    if (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

std::string joinPath(std::string_view base, std::string_view rel)
{
    // A base and a name already in form (nearly all) are joined without a copy first.
    std::string baseInForm, relInForm;
    if (!isNormalized(base))
        base = baseInForm = normalizeSeparators(base);
    if (!isNormalized(rel))
        rel = relInForm = normalizeSeparators(rel);
    if (base.empty())
        return std::string(rel);
    if (rel.empty())
        return std::string(base);
    if (rel.front() == '/')
        rel.remove_prefix(1);
    std::string joined;
    joined.reserve(base.size() + 1 + rel.size());
    joined.append(base);
    if (joined.back() != '/')
        joined.push_back('/');
    joined.append(rel);
    return joined;
}

std::string folderOf(std::string_view path)
{
    const auto pos = path.find_last_of("/\\");
    if (pos == std::string_view::npos)
        return {};
    if (pos == 0)
        return "/";
    return std::string(path.substr(0, pos));
}

std::string fileNameOf(std::string_view path)
{
    const auto pos = path.find_last_of("/\\");
    return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

std::filesystem::path fsPath(std::string_view cp1252Path)
{
    return std::filesystem::path(nativePath(cp1252Path));
}

std::string nativePath(std::string_view cp1252Path)
{
    return isNormalized(cp1252Path) ? cp1252ToUtf8(cp1252Path) : cp1252ToUtf8(normalizeSeparators(cp1252Path));
}

std::string fromFsPath(const std::filesystem::path& path)
{
    return utf8ToCp1252(path.string());
}

bool fileExists(std::string_view path)
{
    struct stat st {};
    return ::stat(nativePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

EntryKind entryKind(std::string_view path)
{
    struct stat st {};
    if (::lstat(nativePath(path).c_str(), &st) != 0)
        return EntryKind::Missing;
    if (S_ISREG(st.st_mode))
        return EntryKind::File;
    return S_ISDIR(st.st_mode) ? EntryKind::Folder : EntryKind::Other;
}

bool folderExists(std::string_view path)
{
    std::error_code ec;
    return std::filesystem::is_directory(fsPath(path), ec);
}

bool createFolders(std::string_view path, int* error)
{
    // Nearly always there already.
    struct stat st {};
    if (::stat(nativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return true;
    std::error_code ec;
    const auto p = fsPath(path);
    std::filesystem::create_directories(p, ec);
    const std::error_code made = ec;
    if (std::filesystem::is_directory(p, ec))
        return true;
    if (error)
        *error = made ? made.value() : (ec ? ec.value() : ENOTDIR);
    return false;
}

namespace {
std::error_code g_createFolderFault;
}

bool createFolder(std::string_view path, std::error_code& ec)
{
    ec.clear();
    if (g_createFolderFault) {
        ec = g_createFolderFault;
        return false;
    }
    if (std::filesystem::create_directory(fsPath(path), ec))
        return true;
    if (ec == std::errc::file_exists)
        ec.clear();
    return false;
}

void setCreateFolderFaultForTesting(std::error_code fault)
{
    g_createFolderFault = fault;
}

std::optional<std::string> findFileNoCase(std::string_view folder, std::string_view rel)
{
    std::string current = normalizeSeparators(folder);
    const std::string r = normalizeSeparators(rel);
    size_t start = 0;
    while (start <= r.size()) {
        size_t end = r.find('/', start);
        if (end == std::string::npos)
            end = r.size();
        const std::string part = r.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        const std::string exact = joinPath(current, part);
        std::error_code ec;
        if (std::filesystem::exists(fsPath(exact), ec)) {
            current = exact;
            continue;
        }
        std::optional<std::string> match;
        for (const auto& entry : std::filesystem::directory_iterator(fsPath(current), ec)) {
            const std::string name = fromFsPath(entry.path().filename());
            if (toLowerCp1252(name) == toLowerCp1252(part)) {
                match = joinPath(current, name);
                break;
            }
        }
        if (!match)
            return std::nullopt;
        current = *match;
    }
    return current;
}

bool isSafePathComponent(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\')
            return false;
    }
    // NAME_MAX counts the bytes of the UTF-8 name on disk.
    return cp1252ToUtf8(name).size() <= 255;
}

} // namespace plat
