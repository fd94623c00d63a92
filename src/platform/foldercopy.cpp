/*
 * Copies a folder's content into another folder, and makes, holds and clears away the staging
 * folders such a copy can be built in. copyFolderContents opens both roots and hands them to
 * Copier, which walks the source depth first through open descriptors and keeps the first failure
 * in its result. A StagingFolder owns a freshly made folder through an flock on its descriptor,
 * and removeLeftoverStagingFolders takes that same lock before deleting, so a held folder is
 * passed over. Nothing is undone on failure: what was copied so far stays in the target until the
 * caller removes it.
 */
#include "platform/foldercopy.h"

#include "platform/filewriter.h"
#include "platform/killpoint.h"
#include "platform/paths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

// 0 turns the fault off. With 3, the first two files of a copy go through and the third stops it
// with ENOSPC; the count starts anew with each Copier.
int g_copyFault = 0;

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

// Entries are reached by name relative to an open folder, so renaming a parent meanwhile does not
// divert the copy; the shown paths serve for messages, logs and kill points. Each level keeps its
// descriptors open until its subtree is done, so a deep tree costs two per level.
class Copier {
public:
    FolderCopy result;
    // The copy's own root: when the target lies inside the source it is met
    // on the way and must not be copied into itself.
    dev_t rootDevice = 0;
    ino_t rootInode = 0;
    // The modes copied, less what the user's own folder gives no one else.
    mode_t kept = 07777;

    bool copyFolder(int from, int to, const std::string& fromShown, const std::string& toShown)
    {
        std::vector<std::string> names;
        if (!listNames(from, names))
            return fail(WriteFailure::Kind::ReadSource, fromShown, errno);
        for (const std::string& name : names) {
            const std::string fromItem = joinPath(fromShown, fromFsPath(name));
            const std::string toItem = joinPath(toShown, fromFsPath(name));
            struct stat st {};
            if (::fstatat(from, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                return fail(WriteFailure::Kind::ReadSource, fromItem, errno);
            if (S_ISDIR(st.st_mode)) {
                if (st.st_dev == rootDevice && st.st_ino == rootInode)
                    continue;
                if (!copySubfolder(from, to, name, st.st_mode & kept, fromItem, toItem))
                    return false;
            } else if (S_ISREG(st.st_mode)) {
                if (!copyFile(from, to, name, st.st_mode & kept, fromItem, toItem))
                    return false;
            } else {
                // A link could lead anywhere (a link to "/" would copy the
                // disk); devices, pipes and sockets are no event data.
                result.leftOut.push_back(fromItem);
            }
        }
        // Synced after the entries are in, since a file's own fsync does not promise that its name
        // in the folder is durable. Subfolders were synced by their own call before this point.
        if (::fsync(to) != 0)
            return fail(WriteFailure::Kind::Flush, toShown, errno);
        logDurableStep("sync", toShown);
        return true;
    }

private:
    int m_files = 0;

    bool fail(WriteFailure::Kind kind, const std::string& path, int err)
    {
        result.ok = false;
        result.failure = {kind, path, err};
        return false;
    }

    // Works on a duplicate because closedir closes the descriptor it was given, while the caller
    // still needs `folder` for fstatat and openat. The duplicate shares its read position with the
    // original, hence the rewind. On false, errno tells the reason.
    static bool listNames(int folder, std::vector<std::string>& names)
    {
        const int copy = ::dup(folder);
        if (copy < 0)
            return false;
        DIR* dir = ::fdopendir(copy);
        if (!dir) {
            ::close(copy);
            return false;
        }
        ::rewinddir(dir);
        // readdir returns null both at the end and on an error; only errno tells them apart, so it
        // must be 0 beforehand. It is saved before closedir, which may change it.
        errno = 0;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        const int err = errno;
        ::closedir(dir);
        errno = err;
        return err == 0;
    }

    // The folder is made 0700 and gets its real mode only once filled: a source folder of mode
    // 0555 would otherwise refuse the very entries being copied into it. A name already present in
    // the target fails with EEXIST; nothing is merged.
    bool copySubfolder(int from, int to, const std::string& name, mode_t mode, const std::string& fromItem,
                       const std::string& toItem)
    {
        const Fd source(::openat(from, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (source.fd < 0)
            return fail(WriteFailure::Kind::ReadSource, fromItem, errno);
        killPoint(toItem);
        const bool made = ::mkdirat(to, name.c_str(), 0700) == 0;
        killPoint(toItem);
        if (!made)
            return fail(WriteFailure::Kind::Create, toItem, errno);
        const Fd target(::openat(to, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (target.fd < 0)
            return fail(WriteFailure::Kind::Create, toItem, errno);
        if (!copyFolder(source.fd, target.fd, fromItem, toItem))
            return false;
        ::fchmod(target.fd, mode);
        return true;
    }

    // O_EXCL makes an existing target file an error, never overwritten, and 0600 keeps the content
    // private until the final mode is set. O_NOFOLLOW refuses a link that took the name since
    // copyFolder looked at it.
    bool copyFile(int from, int to, const std::string& name, mode_t mode, const std::string& fromItem,
                  const std::string& toItem)
    {
        ++m_files;
        const Fd source(::openat(from, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (source.fd < 0)
            return fail(WriteFailure::Kind::ReadSource, fromItem, errno);
        killPoint(toItem);
        const Fd target(::openat(to, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        killPoint(toItem);
        if (target.fd < 0)
            return fail(WriteFailure::Kind::Create, toItem, errno);
        // Checked after the target was made, so the simulated full disk leaves an empty file
        // behind.
        if (g_copyFault > 0 && m_files >= g_copyFault)
            return fail(WriteFailure::Kind::Write, toItem, ENOSPC);
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(source.fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return fail(WriteFailure::Kind::ReadSource, fromItem, errno);
            }
            if (n == 0)
                break;
            // write may take less than asked: of 65536 bytes it may accept 40000, and the next
            // round offers the remaining 25536 from that offset.
            ssize_t done = 0;
            while (done < n) {
                const ssize_t w = ::write(target.fd, buffer + done, static_cast<size_t>(n - done));
                if (w < 0) {
                    if (errno == EINTR)
                        continue;
                    return fail(WriteFailure::Kind::Write, toItem, errno);
                }
                done += w;
            }
        }
        killPoint(toItem);
        ::fchmod(target.fd, mode);
        if (::fsync(target.fd) != 0)
            return fail(WriteFailure::Kind::Flush, toItem, errno);
        logDurableStep("flush", toItem);
        return true;
    }
};

constexpr std::string_view kStagingPrefix = ".velmora-copy-";

// The name mkdtemp gives a staging folder: the prefix and six letters or digits.
bool isStagingName(std::string_view name)
{
    if (name.size() != kStagingPrefix.size() + 6 || !name.starts_with(kStagingPrefix))
        return false;
    for (char c : name.substr(kStagingPrefix.size()))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

std::string nativeFolder(std::string_view parent)
{
    return fsPath(parent.empty() ? std::string_view(".") : parent).string();
}

} // namespace

// The pattern is built anew each round because mkdtemp overwrites its X's. When mkdtemp fails, its
// errno is left for the caller; after eight folders that could not be locked it is EEXIST. In both
// cases no path is set.
StagingFolder::StagingFolder(std::string_view parent)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string pattern = nativeFolder(parent) + "/" + std::string(kStagingPrefix) + "XXXXXX";
        const std::string shown = joinPath(parent, kStagingPrefix);
        killPoint(shown);
        if (!::mkdtemp(pattern.data()))
            return;
        killPoint(shown);
        // A clean-up that came between the making and the lock took it (or
        // holds it to take it): another name.
        const int fd = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_fd = fd;
            m_path = fromFsPath(pattern);
            return;
        }
        if (fd >= 0)
            ::close(fd);
    }
    errno = EEXIST;
}

// The source gives up its descriptor, so that only one object closes it and the lock lasts across
// the move.
StagingFolder::StagingFolder(StagingFolder&& other) noexcept
    : m_path(std::move(other.m_path))
    , m_fd(other.m_fd)
{
    other.m_fd = -1;
    other.m_path.clear();
}

StagingFolder& StagingFolder::operator=(StagingFolder&& other) noexcept
{
    if (this != &other) {
        Release();
        m_path = std::move(other.m_path);
        m_fd = other.m_fd;
        other.m_fd = -1;
        other.m_path.clear();
    }
    return *this;
}

StagingFolder::~StagingFolder()
{
    Release();
}

// Closing the descriptor drops the lock but leaves the folder on disk. If it still has its staging
// name, a later clean-up may take it.
void StagingFolder::Release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

void StagingFolder::Remove()
{
    // Still held while it goes, so that no clean-up meets it half removed.
    if (m_fd >= 0)
        removeTree(m_path);
    Release();
}

// Names are gathered first, so that nothing is deleted while the folder is being read. dirFd
// belongs to `dir`, which therefore stays open until the last name is handled.
void removeLeftoverStagingFolders(std::string_view folder)
{
    const std::string native = nativeFolder(folder);
    DIR* dir = ::opendir(native.c_str());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir))
        if (isStagingName(entry->d_name))
            names.push_back(entry->d_name);
    for (const std::string& name : names) {
        struct stat st {};
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode))
            continue;
        const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A copy under way holds its folder to the end.
        struct stat opened {};
        // Device and inode are compared because the name may have passed to another folder between
        // fstatat and openat. LOCK_NB skips a held folder instead of waiting for its copy to end.
        if (::fstat(fd, &opened) == 0 && opened.st_dev == st.st_dev && opened.st_ino == st.st_ino
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            removeTree(joinPath(folder, name));
        }
        ::close(fd);
    }
    ::closedir(dir);
}

bool isRealFolder(std::string_view path)
{
    return entryKind(path) == EntryKind::Folder;
}

// Anything but Missing counts as taken, a link or device included.
bool nameTaken(std::string_view path)
{
    return entryKind(path) != EntryKind::Missing;
}

// `to` must exist already, and neither path may itself be a link, as O_NOFOLLOW refuses it.
FolderCopy copyFolderContents(std::string_view from, std::string_view to)
{
    Copier copier;
    const std::string fromShown(from);
    const std::string toShown(to);
    const Fd source(::open(fsPath(from).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (source.fd < 0) {
        copier.result.failure = {WriteFailure::Kind::ReadSource, fromShown, errno};
        return copier.result;
    }
    const Fd target(::open(fsPath(to).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (target.fd < 0) {
        copier.result.failure = {WriteFailure::Kind::Open, toShown, errno};
        return copier.result;
    }
    struct stat root {};
    if (::fstat(target.fd, &root) == 0) {
        copier.rootDevice = root.st_dev;
        copier.rootInode = root.st_ino;
    }
    // Only the owner's bits survive here: a file of 0644 is copied as 0600, a folder of 0755 as
    // 0700.
    if (inUsersOwnFolder(to))
        copier.kept = S_IRWXU;
    // Set before the walk, because Copier only ever clears it, through fail().
    copier.result.ok = true;
    if (!copier.copyFolder(source.fd, target.fd, fromShown, toShown))
        return copier.result;
    // The root's mode comes last for the same reason as a subfolder's: a source without write
    // permission would block its own copy.
    struct stat st {};
    if (::fstat(source.fd, &st) == 0)
        ::fchmod(target.fd, st.st_mode & copier.kept);
    return copier.result;
}

// Errors are dropped, so a caller that must know whether the tree is gone has to look for itself.
void removeTree(std::string_view path)
{
    // remove_all takes a link away as a link and never follows it.
    std::error_code ec;
    killPoint(path);
    std::filesystem::remove_all(fsPath(path), ec);
    killPoint(path);
}

bool movePath(std::string_view from, std::string_view to)
{
    killPoint(from);
    killPoint(to);
    const bool moved = std::rename(fsPath(from).c_str(), fsPath(to).c_str()) == 0;
    // Saved so that the kill points after the rename cannot change the errno the caller reads on
    // false.
    const int error = errno;
    killPoint(from);
    killPoint(to);
    errno = error;
    return moved;
}

void setCopyFaultForTesting(int nthFile)
{
    g_copyFault = nthFile;
}

} // namespace plat
