#pragma once
// Copying a folder the way Save As carries an event's folders to a new place:
// into a hidden staging folder beside the target, every file flushed, and
// never through a symbolic link.

#include "platform/filewriter.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// A new, empty staging folder with a unique hidden name of its own
// (".velmora-copy-" and six letters or digits) inside `parent`, held as long
// as this object lives: the clean-up of leftovers, in this process or
// another, passes over a folder that is held. Moved into place under
// another name, it is let go with Release().
class StagingFolder {
public:
    StagingFolder() = default;
    // Made and held; check made() (errno tells why not).
    explicit StagingFolder(std::string_view parent);
    ~StagingFolder();
    StagingFolder(StagingFolder&& other) noexcept;
    // Lets go of the folder held so far (it stays) and holds `other`'s.
    StagingFolder& operator=(StagingFolder&& other) noexcept;
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    bool made() const { return m_fd >= 0; }
    const std::string& path() const { return m_path; }
    // Lets the folder go without removing it.
    void Release();
    // Removes the folder with everything in it, then lets it go.
    void Remove();

private:
    std::string m_path;
    int m_fd = -1;
};

// Removes the staging folders that a program stopped during a copy left in
// `folder`: folders named as StagingFolder names them that nobody holds.
// Nothing else is touched: no file, no link, nor what a link leads to.
void removeLeftoverStagingFolders(std::string_view folder);

// Whether `path` is a folder itself, not a link to one.
bool isRealFolder(std::string_view path);
// Whether anything (a file, a folder, a link, even a broken one) has this name.
bool nameTaken(std::string_view path);

struct FolderCopy {
    bool ok = false;
    WriteFailure failure; // when !ok: what failed, where, and the system's error number
    // What was not copied because it is a symbolic link or neither a folder
    // nor a regular file: paths below the source (Windows-1252).
    std::vector<std::string> leftOut;
};

// Copies everything the folder `from` holds into the existing, empty folder
// `to`, which takes the mode of `from` (each folder and file its source's;
// in the user's own folder without any right for others). Links are never followed: a link is
// left out and named, as is anything that is not a folder or a regular file.
// Every file is flushed and every folder synced before the copy reports
// success. On failure `to` may hold a part of the copy: the caller removes it.
FolderCopy copyFolderContents(std::string_view from, std::string_view to);

// Removes `path` with everything in it, never following a link.
void removeTree(std::string_view path);
// Moves what stands at `from` (a folder, a file, a link as a link) to `to`
// in the same file system; false with errno set where it cannot.
bool movePath(std::string_view from, std::string_view to);

// Test seam: the copy fails at its n-th file (counted from 1), as on a full
// disk, until reset to 0.
void setCopyFaultForTesting(int nthFile);

} // namespace plat
