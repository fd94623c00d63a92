#pragma once
// The removal of one file, told as the writer tells a write that failed.

#include "platform/filewriter.h"

#include <string>
#include <string_view>

namespace plat {

// Removes the file at `path`; nothing there is no failure. What failed,
// with the path and the system's error number.
WriteResult removeFile(std::string_view path);

// Test seam: while set, removeFile of a file named `name` fails (EPERM), as
// for an immutable file, and the file stays. Empty resets.
void setRemoveRefusedForTesting(std::string name);

} // namespace plat
