#pragma once
// Making one folder that the program needs beside its data, with the boxes
// the user sees: "msgFehler30", the folder, "msgFehler31" when it was made;
// nothing when it is there already; "msgFehler30", the folder, "msgFehler32"
// and the cause ("msgFehler33" access, "msgFehler34" path, "msgFehler35"
// other) when it cannot be made.

#include <string_view>
#include <system_error>

namespace lang {

// Whether `ec` says that the user may not write there.
bool isAccessError(const std::error_code& ec);

// Makes the folder at `path` (one level) and reports as above in the
// language `languageName`, naming the folder as `shownPath`. False only when
// the folder could not be made.
bool makeFolderOrReport(std::string_view languageName, std::string_view path, std::string_view shownPath);

} // namespace lang
