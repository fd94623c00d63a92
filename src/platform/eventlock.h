#pragma once
// Holding an event, so that one copy of the program writes it. The event's
// files are held through small lock files beside them ("<name>.lock"): a
// kernel lock (flock) on an open lock file says the event is held, and it
// ends with the process that took it, however that process ends, so a
// crashed or killed copy blocks nothing. What a lock file holds (who, on
// which machine, which process, since when) is only for the message that
// tells another copy who has the event. Each open of a lock file is a lock of
// its own, so two views of one process exclude each other as two processes do.
//
// A lock file that cannot be made or locked (a folder without write rights,
// a file system without locks) holds nothing and refuses nothing.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// Who holds a lock file, as its holder wrote it in.
struct LockHolder {
    std::string user;    // Windows-1252
    std::string machine; // Windows-1252
    long long process = 0;
    long long since = 0; // seconds since 1970 (UTC)
};

// A lock file that someone else holds.
struct LockRefusal {
    std::string lockPath;
    // What the lock file says of its holder; nothing where it says nothing
    // readable (its holder may be writing it just now).
    std::optional<LockHolder> holder;
};

// The lock files one event holds. Locks move from one event to the next
// without a moment in which neither holds them: Prepare takes the next
// event's locks while the shown one keeps its own, Commit lets go of those
// the next one does not hold too, DropPrepared gives the next ones up.
class EventLock {
public:
    EventLock();
    ~EventLock();
    EventLock(const EventLock&) = delete;
    EventLock& operator=(const EventLock&) = delete;

    // Takes the lock files `lockPaths` for the event about to be shown,
    // keeping every lock held now. When another holds one of them, nothing
    // changes and the refusal says which and who.
    std::optional<LockRefusal> Prepare(const std::vector<std::string>& lockPaths);
    bool HasPrepared() const;
    // The prepared locks, and those Added since the Prepare, are the ones
    // held from now on; the others are let go.
    void Commit();
    // Gives the prepared locks up (those held anyway stay held).
    void DropPrepared();
    // Takes `lockPaths` in addition to what is held or prepared.
    std::optional<LockRefusal> Add(const std::vector<std::string>& lockPaths);
    // Lets go of every lock, prepared or held.
    void ReleaseAll();

private:
    struct File;
    struct Entry {
        std::shared_ptr<File> file;
        bool addedWhilePrepared = false;
    };
    // The lock held or prepared that `match` picks.
    std::shared_ptr<File> FindOwn(const std::function<bool(const File&)>& match) const;
    std::optional<LockRefusal> Take(const std::vector<std::string>& lockPaths,
                                    std::vector<std::shared_ptr<File>>& taken) const;

    std::vector<Entry> m_held;
    std::vector<std::shared_ptr<File>> m_prepared;
    bool m_preparing = false;
};

} // namespace plat
