#include "platform/filewriter.h"
#include "platform/filerights.h"
#include "platform/killpoint.h"

#include "platform/parallel.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <QString>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <zlib.h>

namespace plat {

namespace {
WriteStep g_fault = WriteStep::None;
std::atomic<int> g_renameStop{0};
std::atomic<int> g_renamesSeen{0};
std::atomic<int> g_renamesUncounted{0};
std::string g_refusedName;
int g_refusedError = EPERM;
std::string g_removeRefused;
bool g_refusedAtOpen = false;
std::vector<std::string> g_refusedPlaces;
int g_refusedPlacesError = EPERM;
std::vector<std::string>* g_durabilityLog = nullptr;
std::function<void(std::string_view, std::string_view)> g_durableStepWatch;

// The temporary files of the writes under way in this process, by file:
// the clean-up of leftovers never takes one of them, and a temporary file is
// made only while no clean-up runs.
std::mutex g_temporaryFiles;
std::map<std::pair<dev_t, ino_t>, int> g_liveTemporaryFiles;

std::optional<std::pair<dev_t, ino_t>> fileOf(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    return std::pair{st.st_dev, st.st_ino};
}

void holdTemporaryFile(int fd)
{
    if (const auto file = fileOf(fd))
        ++g_liveTemporaryFiles[*file];
}

void releaseTemporaryFile(int fd)
{
    const auto file = fileOf(fd);
    if (!file)
        return;
    std::lock_guard lock(g_temporaryFiles);
    const auto it = g_liveTemporaryFiles.find(*file);
    if (it != g_liveTemporaryFiles.end() && --it->second == 0)
        g_liveTemporaryFiles.erase(it);
}

// ".velmora-" and the six letters and digits mkstemp puts in place of "XXXXXX".
bool isTemporaryName(std::string_view name)
{
    constexpr std::string_view prefix = ".velmora-";
    if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix)
        return false;
    for (char c : name.substr(prefix.size()))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

using Kind = WriteFailure::Kind;

WriteResult failure(Kind kind, std::string path, int err)
{
    WriteResult r;
    r.ok = false;
    r.failure = {kind, std::move(path), err};
    return r;
}

// The file a write of `native` lands in: a link is followed to the file it
// names (made when missing), so that the link stays and that file changes,
// as editors do. Nothing, errno set, when the links go round.
std::optional<std::string> followLinks(std::string native)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(native.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return native;
        std::string target(st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 4097, '\0');
        const ssize_t n = ::readlink(native.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<size_t>(n) >= target.size()) {
            if (n >= 0)
                errno = ENAMETOOLONG;
            return std::nullopt;
        }
        target.resize(static_cast<size_t>(n));
        if (target.front() != '/') {
            const size_t slash = native.rfind('/');
            target.insert(0, slash == std::string::npos ? std::string() : native.substr(0, slash + 1));
        }
        native = std::move(target);
    }
    errno = ELOOP;
    return std::nullopt;
}

std::string nativeFolderOf(const std::string& native)
{
    const size_t slash = native.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : native.substr(0, slash);
}
} // namespace

std::string fileWrittenFor(std::string_view path)
{
    const std::string native = nativePath(path);
    const std::optional<std::string> followed = followLinks(native);
    if (!followed || *followed == native)
        return std::string(path);
    return fromFsPath(std::filesystem::path(*followed));
}

void setWriteFaultForTesting(WriteStep step)
{
    g_fault = step;
}

void setRenameStopForTesting(int nth)
{
    g_renamesSeen = 0;
    g_renameStop = nth;
}

void setFileRefusedForTesting(std::string name, int error, bool atOpen)
{
    g_refusedName = std::move(name);
    g_refusedError = error;
    g_refusedAtOpen = atOpen;
}

void setRemoveRefusedForTesting(std::string name)
{
    g_removeRefused = std::move(name);
}

void setPlacesRefusedForTesting(std::vector<std::string> paths, int error)
{
    for (std::string& path : paths)
        path = normalizeSeparators(path);
    g_refusedPlaces = std::move(paths);
    g_refusedPlacesError = error;
}

int placeRefusedForTesting(std::string_view path)
{
    if (g_refusedPlaces.empty())
        return 0;
    const std::string place = normalizeSeparators(path);
    return std::find(g_refusedPlaces.begin(), g_refusedPlaces.end(), place) != g_refusedPlaces.end()
               ? g_refusedPlacesError
               : 0;
}

int refusedForTesting(std::string_view path, bool opening)
{
    if (const int refused = placeRefusedForTesting(path))
        return refused;
    if (g_refusedName.empty() || (opening && !g_refusedAtOpen))
        return 0;
    const std::string_view name = path.substr(path.find_last_of("/\\") + 1);
    return name == g_refusedName && name.size() < path.size() ? g_refusedError : 0;
}

bool renameStopsForTesting()
{
    return g_renameStop > 0 && g_renamesUncounted == 0 && ++g_renamesSeen >= g_renameStop;
}

RenamesUncountedForTesting::RenamesUncountedForTesting()
{
    ++g_renamesUncounted;
}

RenamesUncountedForTesting::~RenamesUncountedForTesting()
{
    --g_renamesUncounted;
}

int openRegularFile(std::string_view path, int flags, unsigned mode)
{
    if (flags & (O_WRONLY | O_RDWR)) {
        if (const int refused = refusedForTesting(path, true)) {
            errno = refused;
            return -1;
        }
        // A folder the test seam refuses takes no new file.
        const int folderRefused = flags & O_CREAT ? placeRefusedForTesting(folderOf(path)) : 0;
        if (folderRefused && entryKind(path) == EntryKind::Missing) {
            errno = folderRefused;
            return -1;
        }
    }
    if (flags & O_CREAT)
        mode = modeToMake(path, mode);
    // Not blocking: a named pipe would wait for a writer at the open.
    const bool changes = flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC);
    if (changes)
        killPoint(path);
    const int fd = ::open(nativePath(path).c_str(), flags | O_CLOEXEC | O_NONBLOCK, static_cast<mode_t>(mode));
    if (changes)
        killPoint(path);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = st.st_mode == 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = err;
        return -1;
    }
    if (!(flags & O_NONBLOCK))
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

WriteResult removeFile(std::string_view path, bool mustStand)
{
    const bool missing = entryKind(path) == EntryKind::Missing;
    int refused = missing ? 0 : refusedForTesting(path, true);
    // A folder the test seam refuses gives up no name either.
    if (!refused && !missing)
        refused = placeRefusedForTesting(folderOf(path));
    if (!refused && !g_removeRefused.empty() && !missing && path.ends_with("/" + g_removeRefused))
        refused = EPERM;
    std::error_code ec;
    if (refused) {
        ec = std::error_code(refused, std::generic_category());
    } else {
        killPoint(path);
        if (!std::filesystem::remove(fsPath(path), ec) && !ec && mustStand)
            ec = std::error_code(ENOENT, std::generic_category());
        killPoint(path);
    }
    if (ec)
        return {false, {WriteFailure::Kind::Remove, std::string(path), ec.value()}};
    syncFolder(folderOf(path));
    return {true, {}};
}

void removeLeftoverTemporaryFiles(std::string_view folder)
{
    const std::string name = folder.empty() ? std::string(".") : nativePath(folder);
    std::lock_guard lock(g_temporaryFiles);
    DIR* dir = ::opendir(name.c_str());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryName(entry->d_name))
            continue;
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || g_liveTemporaryFiles.count({st.st_dev, st.st_ino}))
            continue;
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A write of another process holds its file locked to the end.
        struct stat opened {};
        if (::fstat(fd, &opened) == 0 && opened.st_dev == st.st_dev && opened.st_ino == st.st_ino
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            const std::string leftover = name + "/" + entry->d_name;
            killPoint(leftover);
            ::unlinkat(dirFd, entry->d_name, 0);
            killPoint(leftover);
        }
        ::close(fd);
    }
    ::closedir(dir);
}

void setDurabilityLogForTesting(std::vector<std::string>* log)
{
    g_durabilityLog = log;
}

void logDurableStep(std::string_view step, std::string_view path)
{
    if (g_durabilityLog)
        g_durabilityLog->push_back(std::string(step) + " " + std::string(path));
    if (g_durableStepWatch)
        g_durableStepWatch(step, path);
}

void setDurableStepWatchForTesting(std::function<void(std::string_view step, std::string_view path)> watch)
{
    g_durableStepWatch = std::move(watch);
}

std::string contentChecksum(std::string_view bytes)
{
    uLong crc = ::crc32(0L, Z_NULL, 0);
    // In pieces: crc32 takes a length of 32 bits.
    for (size_t at = 0; at < bytes.size();) {
        const size_t piece = std::min<size_t>(bytes.size() - at, 1u << 30);
        crc = ::crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + at), static_cast<uInt>(piece));
        at += piece;
    }
    char text[9];
    std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(crc & 0xffffffffUL));
    return text;
}

std::string systemErrorText(int err)
{
    // strerror speaks the user's locale, whose texts are UTF-8 here.
    return fromQString(QString::fromLocal8Bit(std::strerror(err)));
}

void syncFolder(std::string_view folder)
{
    const std::string name = folder.empty() ? std::string(".") : std::string(folder);
    const int fd = ::open(nativePath(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
    logDurableStep("sync", name);
}

namespace {

FileStamp stampOf(const struct stat& st)
{
    FileStamp s;
    s.device = static_cast<unsigned long long>(st.st_dev);
    s.inode = static_cast<unsigned long long>(st.st_ino);
    s.size = static_cast<long long>(st.st_size);
    s.mtimeSeconds = static_cast<long long>(st.st_mtim.tv_sec);
    s.mtimeNanoseconds = static_cast<long long>(st.st_mtim.tv_nsec);
    s.ctimeSeconds = static_cast<long long>(st.st_ctim.tv_sec);
    s.ctimeNanoseconds = static_cast<long long>(st.st_ctim.tv_nsec);
    return s;
}

} // namespace

std::optional<FileStamp> fileStamp(std::string_view path)
{
    struct stat st {};
    if (::stat(nativePath(path).c_str(), &st) != 0)
        return std::nullopt;
    return stampOf(st);
}

std::optional<FileStamp> fileStampOf(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    return stampOf(st);
}

long long fileClockNow()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

bool stampMayHideChange(const FileStamp& stamp, long long takenAt)
{
    // A FAT file system keeps modification times in steps of two seconds;
    // the others in finer steps of the kernel's clock. A file written again
    // after the stamp was taken gets a time no more than a step below that
    // moment, so a time older than that by more than a step tells it apart.
    constexpr long long kCoarsestStep = 2000000000LL;
    const long long modified = stamp.mtimeSeconds * 1000000000LL + stamp.mtimeNanoseconds;
    return modified >= takenAt - kCoarsestStep;
}

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

void AtomicFileWriter::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_temp.empty()) {
        killPoint(m_temp);
        ::unlink(m_temp.c_str());
        killPoint(m_temp);
    }
    if (m_lockFd >= 0) {
        releaseTemporaryFile(m_lockFd);
        ::close(m_lockFd);
    }
    m_fd = -1;
    m_lockFd = -1;
    m_temp.clear();
}

WriteResult AtomicFileWriter::aim(std::string_view path)
{
    m_shown = std::string(path);
    m_target = nativePath(path);
    m_folder = folderOf(m_shown);
    if (m_folder.empty())
        m_folder = ".";
    m_nativeFolder = nativePath(m_folder);
    m_targetShown = m_shown;
    if (m_target.empty())
        return failure(Kind::NoName, {}, 0);
    const std::optional<std::string> target = followLinks(m_target);
    if (!target)
        return failure(Kind::Replace, m_shown, errno);
    if (*target != m_target) {
        // The temporary file goes beside the file the link names, so that
        // the rename stays on its file system.
        m_target = *target;
        m_nativeFolder = nativeFolderOf(m_target);
        m_folder = fromFsPath(std::filesystem::path(m_nativeFolder));
        m_targetShown = fromFsPath(std::filesystem::path(m_target));
    }
    struct stat st {};
    if (::stat(m_target.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return failure(Kind::NotRegular, m_shown, S_ISDIR(st.st_mode) ? EISDIR : 0);
    if (const WriteFailure refused = writeRefusedByRights(m_shown); refused.failed())
        return failure(refused.kind, m_shown, refused.error);
    WriteResult ok;
    ok.ok = true;
    return ok;
}

bool AtomicFileWriter::openAsLinkTo(std::string_view path, std::string_view existing)
{
    discard();
    if (!aim(path) || g_fault == WriteStep::CreateTemp || placeRefusedForTesting(m_folder))
        return false;
    const std::string from = nativePath(existing);
    // A link, or a file with a name elsewhere too, is copied by its content:
    // the copy must not be another name of a file outside.
    struct stat st {};
    if (::lstat(from.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1)
        return false;
    // A free name of the temporary kind: made, given up, taken by the link.
    std::lock_guard lock(g_temporaryFiles);
    killPoint(m_target);
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string tmpl = m_nativeFolder + "/.velmora-XXXXXX";
        const int fd = mkstemp(tmpl.data());
        if (fd < 0)
            return false;
        ::close(fd);
        ::unlink(tmpl.c_str());
        if (::link(from.c_str(), tmpl.c_str()) == 0) {
            killPoint(m_target);
            m_temp = tmpl;
            // The lock is on the file the link names; any lock on it keeps
            // other processes' clean-up away (a second one may be refused).
            m_lockFd = ::open(tmpl.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (m_lockFd >= 0) {
                ::flock(m_lockFd, LOCK_EX | LOCK_NB);
                holdTemporaryFile(m_lockFd);
            }
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

WriteResult AtomicFileWriter::open(std::string_view path)
{
    discard();
    if (WriteResult r = aim(path); !r)
        return r;
    std::string tmpl = m_nativeFolder + "/.velmora-XXXXXX";

    // Named by the file it is made beside (through a link: the file the
    // link names); where none stands yet, that file cannot be made.
    const auto refusedTemp = [this](int err) {
        struct stat target {};
        const bool stands = ::lstat(m_target.c_str(), &target) == 0;
        return failure(stands ? Kind::TemporaryFile : Kind::Create, m_targetShown, err);
    };
    if (g_fault == WriteStep::CreateTemp)
        return failure(Kind::TemporaryFile, m_targetShown, EIO);
    // A folder the test seam refuses takes no temporary file.
    if (const int refused = placeRefusedForTesting(m_folder))
        return refusedTemp(refused);
    {
        std::lock_guard lock(g_temporaryFiles);
        killPoint(m_target);
        const int fd = mkstemp(tmpl.data());
        killPoint(m_target);
        if (fd < 0)
            return refusedTemp(errno);
        m_fd = fd;
        m_temp = tmpl;
        // Locked as long as the write lasts: a clean-up in another process
        // sees that it is no leftover.
        ::flock(fd, LOCK_EX | LOCK_NB);
        m_lockFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (m_lockFd >= 0)
            holdTemporaryFile(m_lockFd);
    }
    const int fd = m_fd;

    // Keep the mode of the file we replace; a new file gets the usual 0666 & ~umask.
    // In the user's own folder neither keeps a right for others: a file
    // written there before by an older version loses them on its next write.
    struct stat st {};
    mode_t mode;
    if (::stat(m_target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, static_cast<mode_t>(modeToMake(m_targetShown, mode)));
    WriteResult ok;
    ok.ok = true;
    return ok;
}

WriteResult AtomicFileWriter::write(std::string_view data)
{
    if (m_fd < 0)
        return failure(Kind::Write, m_shown, EBADF);
    auto abandon = [&](int err) {
        discard();
        return failure(Kind::Write, m_shown, err);
    };
    if (g_fault == WriteStep::Write)
        return abandon(EIO);
    killPoint(m_target);
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(m_fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return abandon(errno);
        }
        done += static_cast<size_t>(n);
    }
    killPoint(m_target);
    WriteResult ok;
    ok.ok = true;
    return ok;
}

void AtomicFileWriter::startFlush()
{
    if (m_fd >= 0)
        ::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

WriteResult AtomicFileWriter::flush()
{
    auto abandon = [&](int err) {
        discard();
        return failure(Kind::Flush, m_shown, err);
    };
    if (m_temp.empty())
        return failure(Kind::Flush, m_shown, EBADF);
    WriteResult ok;
    ok.ok = true;
    if (m_fd < 0) {
        // A link to a file already on disk: nothing of its own to flush.
        if (g_fault == WriteStep::Flush)
            return abandon(EIO);
        m_written.reset();
        return ok;
    }
    if (g_fault == WriteStep::Flush)
        return abandon(EIO);
    if (::fsync(m_fd) != 0)
        return abandon(errno);
    m_written = fileStampOf(m_fd);
    const int fd = m_fd;
    m_fd = -1;
    // A close that fails tells of a write the flush did not see through.
    if (::close(fd) != 0)
        return abandon(errno);
    return ok;
}

WriteResult AtomicFileWriter::rename()
{
    auto abandon = [&](int err) {
        discard();
        return failure(Kind::Replace, m_shown, err);
    };
    if (m_fd >= 0 || m_temp.empty())
        return failure(Kind::Replace, m_shown, EBADF);
    if (g_fault == WriteStep::Rename || renameStopsForTesting())
        return abandon(EIO);
    if (const int refused = refusedForTesting(m_target, false))
        return abandon(refused);
    killPoint(m_target);
    const bool renamed = ::rename(m_temp.c_str(), m_target.c_str()) == 0;
    killPoint(m_target);
    if (!renamed)
        return abandon(errno);
    m_temp.clear();
    if (m_lockFd >= 0) {
        releaseTemporaryFile(m_lockFd);
        ::close(m_lockFd);
        m_lockFd = -1;
    }
    logDurableStep("rename", m_shown);
    WriteResult ok;
    ok.ok = true;
    // The stamp after the rename (which changes the file's times), as long
    // as the name still leads to the file written.
    if (const auto now = fileStamp(m_shown); now && m_written && now->device == m_written->device
                                              && now->inode == m_written->inode)
        ok.stamp = now;
    return ok;
}

WriteResult AtomicFileWriter::commit()
{
    if (m_fd < 0)
        return failure(Kind::Flush, m_shown, EBADF);
    if (WriteResult r = flush(); !r)
        return r;
    logDurableStep("flush", m_shown);
    WriteResult renamed = rename();
    if (!renamed)
        return renamed;
    // The new name lives in the folder: without syncing it the rename may
    // not survive a power loss.
    syncFolder(m_folder);
    return renamed;
}

namespace {

// The errno with which the user's rights (the immutable flag and a
// read-only file system refuse root too), or the test seam, refuse `mode`
// on `path`; 0 when they grant it.
int rightsRefuse(std::string_view path, int mode)
{
    if (const int refused = refusedForTesting(path, true))
        return refused;
    const std::string native = nativePath(path);
    return native.empty() || ::faccessat(AT_FDCWD, native.c_str(), mode, AT_EACCESS) == 0 ? 0 : errno;
}

} // namespace

WriteFailure writeRefusedByRights(std::string_view path, RightsAsked asked)
{
    const EntryKind kind = entryKind(path);
    if (kind != EntryKind::Missing) {
        if (const int refused = refusedForTesting(path, true))
            return {Kind::Open, std::string(path), refused};
        // Only what the rights say: a file gone meanwhile is no refusal.
        if (const int refused = rightsRefuse(path, W_OK); refused == EACCES || refused == EPERM || refused == EROFS)
            return {Kind::Open, std::string(path), refused};
    }
    // The test seam stands for a folder that will not take the file too.
    if (const int refused = kind == EntryKind::Missing ? refusedForTesting(path, true) : 0)
        return {Kind::Create, std::string(path), refused};
    if (asked == RightsAsked::File)
        return {};
    if (kind == EntryKind::Folder) {
        if (const int refused = rightsRefuse(path, W_OK | X_OK))
            return {Kind::Create, std::string(path), refused};
        return {};
    }
    const Kind refusedAs = kind == EntryKind::Missing ? Kind::Create : Kind::TemporaryFile;
    std::string folder = folderOf(path);
    if (folder.empty())
        folder = ".";
    if (asked == RightsAsked::FileAndFoldersMade) {
        while (entryKind(folder) == EntryKind::Missing) {
            std::string up = folderOf(folder);
            if (up.empty() || up == folder)
                break;
            folder = std::move(up);
        }
    }
    if (const int refused = rightsRefuse(folder, W_OK | X_OK))
        return {refusedAs, std::string(path), refused};
    return {};
}

WriteResult writeFileAtomic(std::string_view path, std::string_view data)
{
    // No name is no folder to tidy either (it would be the current one).
    if (path.empty())
        return failure(Kind::NoName, {}, 0);
    removeLeftoverTemporaryFiles(folderOf(path));
    AtomicFileWriter writer;
    if (WriteResult r = writer.open(path); !r)
        return r;
    if (WriteResult r = writer.write(data); !r)
        return r;
    return writer.commit();
}

struct AtomicWriteBatch::Entry {
    std::string path;
    // What the file is to hold: data (or what `make` makes), or the file at
    // `linkFrom` as it is on disk.
    std::shared_ptr<const std::string> data;
    std::function<std::string()> make;
    std::string linkFrom;
    std::string copyOf; // of a copy: the path it copies
    bool isWrite = false;
    bool replaced = false; // a later Write of the same path took its place
    std::function<void(const WriteResult&)> written;
    std::unique_ptr<AtomicFileWriter> file;
};

void FolderNames::add(std::string_view name)
{
    m_lower.insert(toLowerCp1252(name));
}

FolderNames::Run FolderNames::beginningWith(std::string_view lowerPrefix) const
{
    // In order, the names beginning with the prefix stand together from the
    // first name not below it.
    const auto first = m_lower.lower_bound(lowerPrefix);
    auto last = first;
    while (last != m_lower.end() && std::string_view(*last).starts_with(lowerPrefix))
        ++last;
    return {first, last};
}

struct AtomicWriteBatch::Folder {
    std::string key;
    FolderNames names;
    std::size_t entriesSeen = 0; // the entries whose names are in `names`
};

AtomicWriteBatch::AtomicWriteBatch() = default;

AtomicWriteBatch::~AtomicWriteBatch() = default;

const FolderNames& AtomicWriteBatch::NamesIn(std::string_view folder)
{
    const std::string key = folder.empty() ? std::string(".") : std::string(folder);
    auto scanned = std::find_if(m_names.begin(), m_names.end(), [&](const Folder& f) { return f.key == key; });
    if (scanned == m_names.end()) {
        Folder f;
        f.key = key;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(fsPath(key), ec))
            f.names.add(fromFsPath(entry.path().filename()));
        m_names.push_back(std::move(f));
        scanned = m_names.end() - 1;
    }
    // The files given since the last look.
    for (; scanned->entriesSeen < m_entries.size(); ++scanned->entriesSeen) {
        const Entry& entry = m_entries[scanned->entriesSeen];
        std::string entryFolder = folderOf(entry.path);
        if (entryFolder.empty())
            entryFolder = ".";
        if (entryFolder == key)
            scanned->names.add(fileNameOf(entry.path));
    }
    return scanned->names;
}

void AtomicWriteBatch::Write(std::string_view path, std::string data, std::function<void(const WriteResult&)> written)
{
    auto shared = std::make_shared<const std::string>(std::move(data));
    Write(path, [shared] { return *shared; }, std::move(written));
    m_entries.back().data = std::move(shared);
    m_entries.back().make = {};
}

void AtomicWriteBatch::Write(std::string_view path, std::function<std::string()> make,
                             std::function<void(const WriteResult&)> written)
{
    for (Entry& entry : m_entries)
        if (entry.isWrite && entry.path == path)
            entry.replaced = true;
    Entry entry;
    entry.path = std::string(path);
    entry.make = std::move(make);
    entry.isWrite = true;
    entry.written = std::move(written);
    m_entries.push_back(std::move(entry));
}

void AtomicWriteBatch::Copy(std::string_view path, std::string_view copyPath)
{
    Entry entry;
    entry.path = std::string(copyPath);
    entry.copyOf = std::string(path);
    for (const Entry& e : m_entries) {
        if (e.isWrite && !e.replaced && e.path == path) {
            entry.data = e.data;
            entry.make = e.make;
        }
    }
    if (!entry.data && !entry.make)
        entry.linkFrom = std::string(path);
    m_entries.push_back(std::move(entry));
}

namespace {

// A file of the batch written aside, on its way to the disk.
WriteResult stage(AtomicFileWriter& file, const std::string& path, const std::string* data, const std::string& linkFrom)
{
    std::optional<std::string> old;
    if (!data) {
        // Another name of the file on disk; where the file system keeps no
        // second name for a file, a copy of it.
        if (!file.openAsLinkTo(path, linkFrom)) {
            old = readFile(linkFrom);
            if (!old)
                return failure(Kind::ReadSource, linkFrom, errno);
            data = &*old;
        }
    }
    if (data) {
        if (WriteResult r = file.open(path); !r)
            return r;
        if (WriteResult r = file.write(*data); !r)
            return r;
        file.startFlush();
    }
    WriteResult ok;
    ok.ok = true;
    return ok;
}

} // namespace

std::vector<std::string> AtomicWriteBatch::Commit(const std::function<bool()>& beforeRenames)
{
    m_failures.clear();
    std::vector<Entry*> live;
    std::vector<std::string> written;
    for (Entry& entry : m_entries) {
        if (entry.replaced)
            continue;
        live.push_back(&entry);
        if (const std::string folder = folderOf(entry.path);
            std::find(written.begin(), written.end(), folder) == written.end())
            written.push_back(folder);
    }
    // What a write killed before left in these folders goes first.
    for (const std::string& folder : written)
        removeLeftoverTemporaryFiles(folder);
    // Every file written aside and made durable, all of them together,
    // before any name changes.
    std::vector<WriteResult> staged(live.size());
    parallelFor(live.size(), [&](std::size_t i) {
        Entry& entry = *live[i];
        entry.file = std::make_unique<AtomicFileWriter>();
        std::string made;
        if (entry.make && !entry.data)
            made = entry.make();
        staged[i] = stage(*entry.file, entry.path, entry.data ? entry.data.get() : entry.make ? &made : nullptr,
                          entry.linkFrom);
    });
    // Every write is under way before the first flush waits for its own.
    parallelFor(live.size(), [&](std::size_t i) {
        if (staged[i])
            staged[i] = live[i]->file->flush();
    });
    std::vector<std::string> failed;
    std::vector<std::string> folders;
    std::vector<WriteResult> results(live.size());
    const bool anyStaged = std::any_of(staged.begin(), staged.end(), [](const WriteResult& r) { return r.ok; });
    const bool allStaged = std::all_of(staged.begin(), staged.end(), [](const WriteResult& r) { return r.ok; });
    const bool renaming = (!m_whole || allStaged) && (!anyStaged || !beforeRenames || beforeRenames());
    for (std::size_t i = 0; i < live.size(); ++i) {
        Entry& entry = *live[i];
        WriteResult result = staged[i];
        if (!result)
            m_failures.push_back({entry.path, result.failure});
        if (result && !renaming) {
            entry.file->discard();
            result = failure(Kind::HeldBack, entry.path, 0);
        }
        if (result) {
            logDurableStep("flush", entry.path);
            result = entry.file->rename();
            if (!result)
                m_failures.push_back({entry.path, result.failure});
        }
        if (result) {
            if (std::find(folders.begin(), folders.end(), entry.file->folder()) == folders.end())
                folders.push_back(entry.file->folder());
        } else if (entry.isWrite) {
            failed.push_back(entry.path);
        }
        results[i] = std::move(result);
    }
    // The new names live in their folders: each folder synced once.
    for (const std::string& folder : folders)
        syncFolder(folder);
    // A copy of a file whose new content did not take its place holds what
    // the file still holds, or what it never held: it goes again, so that a
    // write that changed nothing leaves nothing new behind.
    // (A program stopped by the test seam removes nothing any more.)
    const bool stopped = g_renameStop > 0 && g_renamesSeen >= g_renameStop;
    for (std::size_t i = 0; i < live.size() && !failed.empty() && !stopped; ++i) {
        if (live[i]->isWrite || !results[i])
            continue;
        const auto write = std::find_if(live.begin(), live.end(), [&](const Entry* e) {
            return e->isWrite && e->path == live[i]->copyOf;
        });
        if (write == live.end() || results[static_cast<std::size_t>(write - live.begin())])
            continue;
        if (const WriteResult removed = removeFile(live[i]->path); !removed)
            m_failures.push_back({live[i]->path, removed.failure});
    }
    for (std::size_t i = 0; i < live.size(); ++i)
        if (live[i]->written)
            live[i]->written(results[i]);
    m_entries.clear();
    m_names.clear();
    return failed;
}

namespace {

// The whole file; with `kind`, nothing of a file larger than its kind.
std::optional<std::string> readWhole(std::string_view path, std::optional<FileKind> kind)
{
    const int fd = openRegularFile(path, O_RDONLY);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || (kind && refuseIfTooLarge(fd, path, *kind))) {
        const int err = st.st_mode == 0 ? errno : EFBIG;
        ::close(fd);
        errno = err;
        return std::nullopt;
    }
    // In one piece of the size the file system gives, grown when the file
    // grew meanwhile.
    std::string data(st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 4096, '\0');
    size_t filled = 0;
    for (;;) {
        if (filled == data.size())
            data.resize(data.size() * 2);
        const ssize_t n = ::read(fd, data.data() + filled, data.size() - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            errno = err;
            return std::nullopt;
        }
        if (n == 0)
            break;
        filled += static_cast<size_t>(n);
    }
    ::close(fd);
    data.resize(filled);
    return data;
}

} // namespace

std::optional<std::string> readFile(std::string_view path)
{
    return readWhole(path, std::nullopt);
}

std::optional<std::string> readFile(std::string_view path, FileKind kind)
{
    return readWhole(path, kind);
}

std::optional<std::string> readEndedNote(std::string_view path, FileKind kind)
{
    if (entryKind(path) != EntryKind::File)
        return std::nullopt;
    std::optional<std::string> bytes = readWhole(path, kind);
    if (!bytes || !bytes->ends_with('\n'))
        return std::nullopt;
    return bytes;
}

} // namespace plat
