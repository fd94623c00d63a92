#pragma once
// Whether a file's own rights refuse a write, where its folder would still
// let a new file take its name (the rename the writers make).

#include "platform/filewriter.h"

#include <string_view>

namespace plat {

// The file at `path` (links followed) refuses to be written by its own
// rights: read-only for this user, immutable, or on a read-only file system
// (Kind::Open with the system's error). Nothing when it may be written or
// is not there. The writers refuse such a file instead of replacing it.
WriteFailure writeRefusedByRights(std::string_view path);

} // namespace plat
