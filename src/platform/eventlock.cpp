#include "platform/eventlock.h"

#include "platform/filewriter.h"
#include "platform/killpoint.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

// A lock file holds a few short lines; anything longer is no holder's.
constexpr size_t kLongestHolderText = 4096;

std::string userName()
{
    passwd entry {};
    passwd* found = nullptr;
    char buffer[1024];
    if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
        return found->pw_name;
    if (const char* user = std::getenv("USER"))
        return user;
    return std::to_string(::geteuid());
}

std::string machineName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

// The lines the holder writes (UTF-8, as the system gives the names).
std::string holderText()
{
    return "user=" + userName() + "\nmachine=" + machineName() + "\nprocess=" + std::to_string(::getpid())
           + "\nsince=" + std::to_string(static_cast<long long>(std::time(nullptr))) + "\n";
}

std::optional<LockHolder> parseHolder(std::string_view text)
{
    LockHolder holder;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string_view key = line.substr(0, eq);
        const std::string value(line.substr(eq + 1));
        if (key == "user")
            holder.user = utf8ToCp1252(value);
        else if (key == "machine")
            holder.machine = utf8ToCp1252(value);
        else if (key == "process")
            holder.process = std::atoll(value.c_str());
        else if (key == "since")
            holder.since = std::atoll(value.c_str());
    }
    if (holder.process <= 0)
        return std::nullopt;
    return holder;
}

std::optional<LockHolder> readHolder(int fd)
{
    std::string text(kLongestHolderText, '\0');
    const ssize_t n = ::pread(fd, text.data(), text.size(), 0);
    if (n <= 0)
        return std::nullopt;
    text.resize(static_cast<size_t>(n));
    return parseHolder(text);
}

} // namespace

struct EventLock::File {
    std::string path;   // Windows-1252, as given
    std::string native; // the file system's name
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;

    ~File()
    {
        // Removed while still locked, and only when the name is still this
        // file: whoever opens the name afterwards makes a fresh one.
        struct stat st {};
        if (::lstat(native.c_str(), &st) == 0 && st.st_dev == device && st.st_ino == inode) {
            killPoint(path);
            ::unlink(native.c_str());
            killPoint(path);
        }
        ::close(fd);
    }
};

EventLock::EventLock() = default;

EventLock::~EventLock()
{
    ReleaseAll();
}

std::shared_ptr<EventLock::File> EventLock::FindOwn(const std::function<bool(const File&)>& match) const
{
    for (const Entry& e : m_held)
        if (match(*e.file))
            return e.file;
    for (const auto& f : m_prepared)
        if (match(*f))
            return f;
    return nullptr;
}

std::optional<LockRefusal> EventLock::Take(const std::vector<std::string>& lockPaths,
                                           std::vector<std::shared_ptr<File>>& taken) const
{
    // The same file under another name, or taken for an earlier path of this call.
    auto ownFile = [this, &taken](const struct stat& st) -> std::shared_ptr<File> {
        auto same = [&st](const File& f) { return f.device == st.st_dev && f.inode == st.st_ino; };
        if (auto own = FindOwn(same))
            return own;
        for (const auto& f : taken)
            if (same(*f))
                return f;
        return nullptr;
    };

    for (const std::string& lockPath : lockPaths) {
        // Held already, and still under its name (a lock file removed under
        // its holder, its folder deleted, holds nothing).
        auto held = FindOwn([&lockPath](const File& f) {
            struct stat st {};
            return f.path == lockPath && ::lstat(f.native.c_str(), &st) == 0 && st.st_dev == f.device
                   && st.st_ino == f.inode;
        });
        if (held) {
            taken.push_back(held);
            continue;
        }
        const std::string native = nativePath(lockPath);
        // A holder letting go removes its file: a name opened just before
        // that is tried again.
        for (int attempt = 0; attempt < 8; ++attempt) {
            constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK;
            bool made = true;
            int fd = openRegularFile(lockPath, O_RDWR | O_CREAT | O_EXCL | kFlags, 0666);
            if (fd < 0 && errno == EEXIST) {
                made = false;
                fd = openRegularFile(lockPath, O_RDWR | kFlags);
                // Another user's lock file: a read-only open locks it as well.
                if (fd < 0 && errno == EACCES)
                    fd = openRegularFile(lockPath, O_RDONLY | kFlags);
            }
            if (fd < 0)
                break; // nowhere to lock (or no regular file): nothing held, nothing refused
            struct stat st {};
            if (::fstat(fd, &st) != 0) {
                ::close(fd);
                break;
            }
            if (made && !inUsersOwnFolder(lockPath)) {
                // Every user of the folder may hold it after this one; the
                // user's own folder is no one else's to hold.
                ::fchmod(fd, 0666);
            }
            if (auto own = ownFile(st)) {
                ::close(fd);
                taken.push_back(own);
                break;
            }
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                const int err = errno;
                if (err == EWOULDBLOCK) {
                    LockRefusal refusal{lockPath, readHolder(fd)};
                    ::close(fd);
                    return refusal;
                }
                ::close(fd);
                break; // a file system without locks
            }
            struct stat now {};
            if (::lstat(native.c_str(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino) {
                ::close(fd);
                continue;
            }
            const std::string text = holderText();
            killPoint(lockPath);
            if (::ftruncate(fd, 0) == 0) {
                const ssize_t written = ::pwrite(fd, text.data(), text.size(), 0);
                (void)written; // the text only names the holder in another copy's message
            }
            killPoint(lockPath);
            auto file = std::make_shared<File>();
            file->path = lockPath;
            file->native = native;
            file->fd = fd;
            file->device = st.st_dev;
            file->inode = st.st_ino;
            taken.push_back(std::move(file));
            break;
        }
    }
    return std::nullopt;
}

std::optional<LockRefusal> EventLock::Prepare(const std::vector<std::string>& lockPaths)
{
    std::vector<std::shared_ptr<File>> taken;
    if (auto refusal = Take(lockPaths, taken))
        return refusal;
    m_prepared = std::move(taken);
    m_preparing = true;
    return std::nullopt;
}

bool EventLock::HasPrepared() const
{
    return m_preparing;
}

void EventLock::Commit()
{
    std::vector<Entry> next;
    for (const auto& f : m_prepared)
        next.push_back({f, false});
    for (const Entry& e : m_held) {
        const bool there =
            std::any_of(next.begin(), next.end(), [&e](const Entry& n) { return n.file == e.file; });
        if (e.addedWhilePrepared && !there)
            next.push_back({e.file, false});
    }
    m_prepared.clear();
    m_preparing = false;
    m_held = std::move(next);
}

void EventLock::DropPrepared()
{
    m_prepared.clear();
    m_preparing = false;
    for (Entry& e : m_held)
        e.addedWhilePrepared = false;
}

std::optional<LockRefusal> EventLock::Add(const std::vector<std::string>& lockPaths)
{
    std::vector<std::shared_ptr<File>> taken;
    if (auto refusal = Take(lockPaths, taken))
        return refusal;
    for (auto& f : taken) {
        const bool held = std::any_of(m_held.begin(), m_held.end(), [&f](const Entry& e) { return e.file == f; });
        const bool prepared = std::find(m_prepared.begin(), m_prepared.end(), f) != m_prepared.end();
        if (!held && !prepared)
            m_held.push_back({std::move(f), m_preparing});
    }
    return std::nullopt;
}

void EventLock::ReleaseAll()
{
    m_prepared.clear();
    m_preparing = false;
    m_held.clear();
}

} // namespace plat
