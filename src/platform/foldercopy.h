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

// A new, empty folder with a unique hidden name (".velmora-XXXXXX") inside
// `parent`, as the file writer makes its temporary files; no user folder can
// have that name. nullopt when it cannot be made.
std::optional<std::string> makeHiddenFolder(std::string_view parent);

// A new, empty hidden file (".velmora-aside-XXXXXX", for moving a file aside).
std::optional<std::string> makeHiddenFile(std::string_view parent);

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

// Test seam: the copy fails at its n-th file (counted from 1), as on a full
// disk, until reset to 0.
void setCopyFaultForTesting(int nthFile);

} // namespace plat
