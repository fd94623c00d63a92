/*
 * Makes a place refuse writing for a scope, by the immutable flag where it can be set and
 * otherwise by a list of places handed to the platform layer.
 */
#include "support/refusedplace.h"

#include "platform/filerights.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"

#include <algorithm>
#include <vector>

namespace testsupport {

namespace {
// The places refused through the seam, one entry for each RefusedPlace
// alive: the seam holds them all at once.
std::vector<std::string> g_seamPlaces;

const std::string& withSettingsFolderMade(const std::string& programFolder)
{
    // Must happen before m_place is built: once the program folder is refused, a settings folder
    // inside it could no longer be created.
    plat::createFolders(plat::settingsFolder());
    return programFolder;
}
} // namespace

RefusedPlace::RefusedPlace(const std::string& path)
    : m_flag(std::make_unique<ImmutableFlag>(path))
{
    if (m_flag->active())
        return;
    m_flag.reset();
    m_path = plat::normalizeSeparators(path);
    g_seamPlaces.push_back(m_path);
    plat::setPlacesRefusedForTesting(g_seamPlaces);
    plat::decideWriteFolderAnew();
}

RefusedPlace::~RefusedPlace()
{
    if (m_flag)
        return;
    // Removes one entry only, so another RefusedPlace alive for the same path keeps its own.
    g_seamPlaces.erase(std::find(g_seamPlaces.begin(), g_seamPlaces.end(), m_path));
    plat::setPlacesRefusedForTesting(g_seamPlaces);
    plat::decideWriteFolderAnew();
}

ProgramFolderRefused::ProgramFolderRefused(const std::string& programFolder)
    : m_place(withSettingsFolderMade(programFolder))
{
}

} // namespace testsupport
