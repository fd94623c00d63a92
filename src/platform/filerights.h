#pragma once
// The one answer to "may this file be written (replaced, or made)", asked
// before anything is written: by the writers for the file's own rights, and
// by a command that must know before it changes anything.

#include "platform/filewriter.h"

#include <string>
#include <string_view>
#include <vector>

namespace plat {

// What is asked of the place at `path`.
enum class RightsAsked {
    // The file's own rights only: what the writers ask before they write (a
    // refused folder is told by the writer's own call there).
    File,
    // Also whether its folder takes what a write makes there: the temporary
    // file the new version is written to beside a file that stands, or the
    // new file where none stands.
    FileAndFolder,
    // The same, where the missing folders on the way are made first: the
    // nearest folder above that stands must take them.
    FileAndFoldersMade,
};

// Whether a write of `path` (links followed) is refused by rights, and why,
// with the system's error (errno of the check itself; a test seam of
// setFileRefusedForTesting with `atOpen` stands for it):
// - a file that stands whose own rights refuse a write: read-only for this
//   user, immutable, or on a read-only file system (Kind::Open). A folder at
//   `path` is asked the same of itself. The writers refuse such a file
//   instead of replacing it, though its folder would let a new file take
//   its name;
// - with a folder asked: a file that stands whose folder will not take the
//   temporary file (Kind::TemporaryFile); a file not there that cannot be
//   made, its folder refusing or missing (Kind::Create); a folder at `path`
//   that will not take a new file (Kind::Create).
// Nothing when it may be written. Rights only: a full disk or a name too
// long are told by the write itself.
WriteFailure writeRefusedByRights(std::string_view path, RightsAsked asked = RightsAsked::File);

// Test seam: while set, the places at `paths` (whole paths, as the program
// names them) are refused as the immutable flag refuses them, with `error`:
// a file's opening for writing, making, replacing and removal, and a
// folder's names (no file or folder made, replaced or removed in it).
// Unlike setFileRefusedForTesting, which refuses every file of a name, it
// leaves a place of the same name elsewhere alone. Empty resets.
void setPlacesRefusedForTesting(std::vector<std::string> paths, int error = EPERM);
// Whether that seam refuses the place `path` itself, and with which error (0: not).
int placeRefusedForTesting(std::string_view path);

} // namespace plat
