/*
 * Counts points on paths below a configured folder and can end the process at a chosen one. The
 * environment is read into one Setup on first use and stays fixed from then on. A point passes the
 * hold and the folder filter, takes its number from an atomic counter, updates the count file if
 * there is one, and is then compared with the number to kill at.
 */
#include "platform/killpoint.h"

#include "platform/paths.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <unistd.h>

namespace plat {

namespace {

struct Setup {
    bool armed = false;
    long at = 0; // 0: only counted
    std::string folder;
    std::string countFile;
};

const Setup& setup()
{
    static const Setup s = [] {
        Setup r;
        const char* folder = std::getenv("VELMORA_KILL_FOLDER");
        const char* at = std::getenv("VELMORA_KILL_AT");
        const char* count = std::getenv("VELMORA_KILL_COUNT");
        // A folder alone arms nothing: a position or a count file must come with it. An empty
        // variable counts as unset.
        if (!folder || !*folder || ((!at || !*at) && (!count || !*count)))
            return r;
        r.folder = normalizeSeparators(folder);
        while (r.folder.size() > 1 && r.folder.back() == '/')
            r.folder.pop_back();
        r.at = at ? std::strtol(at, nullptr, 10) : 0;
        r.countFile = count ? count : "";
        r.armed = true;
        return r;
    }();
    return s;
}

std::atomic<bool> g_held{false};
std::atomic<long> g_reached{0};
std::mutex g_countFile;

bool below(const std::string& folder, const std::string& path)
{
    // The slash check keeps "/tmp/ab" from counting as below "/tmp/a". The folder itself does not
    // count either.
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0
           && path[folder.size()] == '/';
}

void writeCount(const std::string& file, long n)
{
    // Not through the file writer: its own calls would be points again.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const std::string text = std::to_string(n) + "\n";
    const ssize_t written = ::write(fd, text.data(), text.size());
    (void)written;
    ::close(fd);
}

} // namespace

namespace killpoints {

bool armed()
{
    return setup().armed;
}

void reached(std::string_view path)
{
    const Setup& s = setup();
    if (g_held)
        return;
    // The caller reads errno of the call this point stands beside.
    const int err = errno;
    const std::string given = normalizeSeparators(path);
    if (!below(s.folder, given) && !below(s.folder, nativePath(given)))
        return;
    const long n = ++g_reached;
    if (!s.countFile.empty()) {
        // The total is loaded again under the lock, so with several threads the last writer leaves
        // the newest number, not its own older one.
        std::lock_guard lock(g_countFile);
        writeCount(s.countFile, g_reached.load());
    }
    // Numbers start at 1, so a position of 0 never matches.
    if (n == s.at) {
        std::fprintf(stderr, "kill point %ld: %s\n", n, given.c_str());
        std::fflush(stderr);
        std::raise(SIGKILL);
    }
    errno = err;
}

} // namespace killpoints

void holdKillPointsForTesting(bool held)
{
    g_held = held;
}

} // namespace plat
