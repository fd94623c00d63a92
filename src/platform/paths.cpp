/*
 * Decides where the program reads and writes its own files, and holds the path helpers this rests
 * on. Paths travel as Windows-1252 text and become UTF-8 names through nativePath or fsPath when
 * the system is called. The write folder is either the program folder or the user's; it is chosen
 * on first use, cached under a lock and chosen anew after setProgramFolder. Reads prefer a file in
 * the write folder to the installed one, and prepareProgramFile copies the installed file there
 * before its first change.
 */
#include "platform/paths.h"

#include "platform/filerights.h"
#include "platform/filewriter.h"
#include "platform/killpoint.h"
#include "platform/settingsstore.h"
#include "platform/text.h"

#include <QCoreApplication>
#include <cerrno>
#include <mutex>
#include <system_error>
#include <vector>

#include <sys/stat.h>

namespace plat {

namespace {
std::optional<std::string>& programFolderOverride()
{
    static std::optional<std::string> folder;
    return folder;
}
} // namespace

// A folder that was set wins, then Qt's answer. The link in /proc serves calls made before a
// QCoreApplication exists; the result is empty if it cannot be read.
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
    // The cached write folder was derived from the old program folder, so it is dropped once the
    // new value stands.
    decideWriteFolderAnew();
}

namespace {

// Follows links, unlike entryKind: a link whose target is gone counts as not there.
bool standsThere(const std::string& path)
{
    struct stat st {};
    return ::stat(nativePath(path).c_str(), &st) == 0;
}

// Whether this user may make and replace files in `folder` (the writers
// put a temporary file beside the one they replace) and, where `allFiles`,
// replace each of its files by their own rights too.
bool canWriteIn(const std::string& folder, bool allFiles)
{
    if (writeRefusedByRights(folder, RightsAsked::FileAndFolder).failed())
        return false;
    if (!allFiles)
        return true;
    std::error_code ec;
    // Looks only at the files directly in the folder; folders inside it are not entered.
    for (const auto& entry : std::filesystem::directory_iterator(fsPath(folder), ec)) {
        std::error_code typeError;
        if (entry.is_regular_file(typeError) && writeRefusedByRights(fromFsPath(entry.path())).failed())
            return false;
    }
    return true;
}

// What the program keeps beside itself; one of them in the user's folder
// means the user has kept things there before.
constexpr const char* kKeptBesideProgram[] = {"languageSys.dat", "Sonstiges", "Dokumente"};

// A user's folder that already holds something is taken first, even where the program folder could
// be written, so that what was kept there stays in use.
std::string decideWriteFolder()
{
    const std::string program = programFolder();
    const std::string user = settingsFolder();
    if (user.empty() || user == program)
        return program;
    for (const char* kept : kKeptBesideProgram)
        if (entryKind(joinPath(user, kept)) != EntryKind::Missing)
            return user;
    // The program folder takes "languageSys.dat" and "Dokumente"; every
    // file of "Sonstiges" may be written.
    const std::string sonstiges = joinPath(program, "Sonstiges");
    // A missing "Sonstiges" is no obstacle. One that stands must allow each file in it to be
    // replaced, or the user's folder is taken.
    if (!program.empty() && canWriteIn(program, false)
        && !writeRefusedByRights(joinPath(program, "languageSys.dat")).failed()
        && (entryKind(sonstiges) != EntryKind::Folder || canWriteIn(sonstiges, true)))
        return program;
    // Made now, so that a file named without a folder (a new event's) can
    // be written there; what cannot be made is told by the write.
    createFolders(user);
    return user;
}

// Held while decideWriteFolder runs, and not recursive: nothing called from there may ask
// writeFolder() or writesBesideProgram(), or the thread would lock itself out. modeToMake, reached
// through createFolders, therefore goes by settingsFolder().
std::mutex g_writeFolderLock;
std::optional<std::string> g_writeFolder;

} // namespace

void decideWriteFolderAnew()
{
    std::lock_guard lock(g_writeFolderLock);
    g_writeFolder.reset();
}

std::string writeFolder()
{
    std::lock_guard lock(g_writeFolderLock);
    if (!g_writeFolder)
        g_writeFolder = decideWriteFolder();
    return *g_writeFolder;
}

bool writesBesideProgram()
{
    return writeFolder() == programFolder();
}

namespace {

// Absolute, with the links of what stands resolved, so that a link to the
// user's folder (a ~/.config kept elsewhere) is met as the folder itself.
std::filesystem::path resolved(std::string_view path)
{
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(fsPath(path), ec);
    if (ec)
        return fsPath(path).lexically_normal();
    // The path need not exist yet: the part that stands is resolved and the rest is only tidied as
    // text.
    std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : canonical;
}

} // namespace

// Compares part by part and not as text, so "/home/u/app2" is not inside "/home/u/app". The folder
// itself counts as inside.
bool inUsersOwnFolder(std::string_view path)
{
    const std::string user = settingsFolder();
    if (user.empty() || path.empty())
        return false;
    const std::filesystem::path own = resolved(user);
    const std::filesystem::path asked = resolved(path);
    auto a = asked.begin();
    for (auto o = own.begin(); o != own.end(); ++o, ++a) {
        // A trailing separator leaves an empty last part.
        if (o->empty() && std::next(o) == own.end())
            return true;
        if (a == asked.end() || *a != *o)
            return false;
    }
    return true;
}

// In the user's own folder the rights of group and others are cut: 0777 becomes 0700 and 0666
// becomes 0600. Elsewhere the usual mode is kept.
unsigned modeToMake(std::string_view path, unsigned usual)
{
    return inUsersOwnFolder(path) ? usual & S_IRWXU : usual;
}

std::string programFileToRead(std::string_view rel)
{
    if (!writesBesideProgram()) {
        std::string user = joinPath(writeFolder(), rel);
        if (standsThere(user))
            return user;
    }
    // Returned without a look whether it stands, so a file missing in both places shows when the
    // caller opens it.
    return joinPath(programFolder(), rel);
}

std::string programFileToWrite(std::string_view rel)
{
    return joinPath(writeFolder(), rel);
}

WriteFailure prepareProgramFolder(std::string_view rel)
{
    const std::string folder = programFileToWrite(rel);
    int error = 0;
    if (!createFolders(folder, &error))
        return {WriteFailure::Kind::Create, folder, error};
    return {};
}

WriteFailure prepareProgramFile(std::string_view rel)
{
    const std::string target = programFileToWrite(rel);
    // A file already there is left alone, so the installed one does not overwrite the user's
    // changes.
    if (standsThere(target))
        return {};
    int error = 0;
    const std::string folder = folderOf(target);
    if (!createFolders(folder, &error))
        return {WriteFailure::Kind::Create, folder, error};
    // Target and installed file are the same path here, so there is nothing to copy.
    if (writesBesideProgram())
        return {};
    const std::string installed = joinPath(programFolder(), rel);
    // Having nothing installed to start from is no failure: the folder is ready for a new file.
    if (entryKind(installed) != EntryKind::File)
        return {};
    // The first write starts from what was read.
    errno = 0;
    // With errno cleared before the read, a failure that sets no code is reported as 0 and not
    // with a stale one.
    const std::optional<std::string> bytes = readFile(installed);
    if (!bytes)
        return {WriteFailure::Kind::ReadSource, installed, errno};
    if (const WriteResult written = writeFileAtomic(target, *bytes); !written)
        return written.failure;
    return {};
}

namespace {

// Most paths are already in the form: no backslash, no doubled slash, no
// slash at the end.
bool isNormalized(std::string_view path)
{
    // The size check exempts the root "/", which is in form although it ends in a slash.
    return path.find('\\') == std::string_view::npos && path.find("//") == std::string_view::npos
           && (path.size() <= 1 || path.back() != '/');
}

} // namespace

std::string normalizeSeparators(std::string_view path)
{
    if (isNormalized(path))
        return std::string(path);
    // Runs of either separator become one slash and a last one goes: "a//b/" becomes "a/b", while
    // "/" stays.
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
    // The view then points into the string declared above, which has to live until the join is
    // done.
    if (!isNormalized(base))
        base = baseInForm = normalizeSeparators(base);
    if (!isNormalized(rel))
        rel = relInForm = normalizeSeparators(rel);
    if (base.empty())
        return std::string(rel);
    if (rel.empty())
        return std::string(base);
    // A leading slash does not make the second path absolute: "/a" and "/b" give "/a/b", where
    // std::filesystem would give "/b".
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

// "a/b.txt" gives "a", "b.txt" gives an empty string and "/b" gives "/". The root is its own
// folder, so a loop that climbs must stop when the result no longer changes.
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

// Looks at the entry itself: a link is Other even when it leads to a file, and a link that leads
// nowhere is not Missing.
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
    // A folder the test seam refuses takes no new folder.
    std::string standing(path);
    // Climbs to the nearest entry that stands: for "/a/b/c" with only "/a" there, it ends at "/a".
    for (std::string up = folderOf(standing); entryKind(standing) == EntryKind::Missing && !up.empty() && up != standing;
         up = folderOf(standing))
        standing = std::move(up);
    if (const int refused = placeRefusedForTesting(standing)) {
        if (error)
            *error = refused;
        return false;
    }
    // Each level made by itself, for its mode: a folder already there
    // keeps its own.
    std::vector<std::string> missing;
    // Gathered from the deepest level up and made in reverse: with "/a" there, "/a/b/c" and "/a/b"
    // are listed, and "/a/b" is made first.
    for (std::string at = normalizeSeparators(path); !at.empty() && entryKind(at) == EntryKind::Missing;) {
        missing.push_back(at);
        std::string up = folderOf(at);
        if (up == at)
            break;
        at = std::move(up);
    }
    int made = 0;
    for (auto level = missing.rbegin(); level != missing.rend() && !made; ++level) {
        killPoint(*level);
        // EEXIST is no error: someone else may have made the level since it was found missing.
        if (::mkdir(nativePath(*level).c_str(), modeToMake(*level, 0777)) != 0 && errno != EEXIST)
            made = errno;
        killPoint(*level);
    }
    std::error_code ec;
    if (std::filesystem::is_directory(fsPath(path), ec))
        return true;
    // The mkdir error comes first, then that of the last look. ENOTDIR is left for a path where
    // something other than a folder stands.
    if (error)
        *error = made ? made : (ec ? ec.value() : ENOTDIR);
    return false;
}

namespace {
std::error_code g_createFolderFault;
}

// Three outcomes: true when the folder was made, false with a clear `ec` when the name was already
// taken, by a folder or anything else, and false with `ec` set on a failure.
bool createFolder(std::string_view path, std::error_code& ec)
{
    ec.clear();
    if (g_createFolderFault) {
        ec = g_createFolderFault;
        return false;
    }
    killPoint(path);
    const bool made = ::mkdir(nativePath(path).c_str(), modeToMake(path, 0777)) == 0;
    const int error = errno;
    killPoint(path);
    if (made)
        return true;
    if (error != EEXIST)
        ec = std::error_code(error, std::generic_category());
    return false;
}

void setCreateFolderFaultForTesting(std::error_code fault)
{
    g_createFolderFault = fault;
}

// Walks `rel` part by part and returns the path as spelled on disk. An empty `rel` gives the
// folder back without a look at the disk.
std::optional<std::string> findFileNoCase(std::string_view folder, std::string_view rel)
{
    std::string current = normalizeSeparators(folder);
    const std::string r = normalizeSeparators(rel);
    size_t start = 0;
    // For "ab/c" the parts start at 0 and 3, then start is 5, past the size of 4, and the loop
    // ends.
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
        // The exact spelling wins where names differ only in case, and spares listing the folder.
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

// The length is taken after conversion: 130 umlauts are 130 bytes in Windows-1252 but 260 in
// UTF-8, so such a name is refused.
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
