#pragma once
// A file or folder that nobody may write, for users with root and without.

#include "support/fixtures.h"

#include <memory>
#include <string>

namespace testsupport {

// For its scope, nobody may write the file or folder `path` (Windows-1252)
// in the temporary folder, nor make a name in the folder: the immutable flag
// where it can be set, and where it cannot (a user without root) the test
// seam plat::setPlacesRefusedForTesting, which refuses that one place with
// the flag's error, EPERM. Either way the program decides anew where it
// writes, as with ImmutableFlag.
class RefusedPlace {
public:
    explicit RefusedPlace(const std::string& path);
    ~RefusedPlace();
    RefusedPlace(const RefusedPlace&) = delete;
    RefusedPlace& operator=(const RefusedPlace&) = delete;

private:
    std::unique_ptr<ImmutableFlag> m_flag;
    std::string m_path; // refused through the seam
};

// For its scope, a program folder this user may not write, as an
// administrator's install leaves it (a RefusedPlace), with the user's
// settings folder made first: it lies inside the temporary program folder.
class ProgramFolderRefused {
public:
    explicit ProgramFolderRefused(const std::string& programFolder);

private:
    RefusedPlace m_place;
};

} // namespace testsupport
