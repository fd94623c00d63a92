/*
 * Checks the size of open files against a limit for their kind and keeps the refused ones until
 * they are collected. A refusal goes through noteRefusedFile into the pending list, postReport
 * queues one call of the reporter on the application's thread, and takeRefusedFiles empties the
 * list. One mutex guards all the shared state.
 */
#include "platform/filelimits.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <mutex>
#include <set>
#include <sys/stat.h>
#include <tuple>

namespace plat {

namespace {

constexpr long long KiB = 1024;
constexpr long long MiB = 1024 * KiB;

std::mutex g_mutex;
std::vector<RefusedFile> g_pending;
// Every refusal noted in this run, so that each is told once.
std::set<std::tuple<int, std::string, long long>> g_noted;
std::function<void()> g_reporter;
bool g_reportPosted = false;

void postReport()
{
    // Under g_mutex.
    if (!g_reporter || g_reportPosted || g_pending.empty())
        return;
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object nothing is posted; the refusals stay pending until a later new
    // refusal or setRefusedFileReporter tries again.
    if (!app)
        return;
    g_reportPosted = true;
    QMetaObject::invokeMethod(
        app,
        [] {
            std::function<void()> reporter;
            {
                std::lock_guard lock(g_mutex);
                // Cleared before the reporter runs, so a refusal noted meanwhile posts another
                // call. The reporter is copied here and called after the lock ends, because
                // takeRefusedFiles locks the same non-recursive mutex.
                g_reportPosted = false;
                reporter = g_reporter;
            }
            if (reporter)
                reporter();
        },
        Qt::QueuedConnection);
}

} // namespace

long long maxFileSize(FileKind kind)
{
    switch (kind) {
    case FileKind::HeatFile:
        return 8 * MiB;
    case FileKind::RoundPosition:
        return 64 * KiB;
    case FileKind::EventFile:
        return 64 * MiB;
    case FileKind::LanguageFile:
        return 4 * MiB;
    case FileKind::KeyFile:
        return 64 * MiB;
    case FileKind::Schedule:
        return 8 * MiB;
    case FileKind::ClubData:
        return 128 * MiB;
    case FileKind::SettingsStore:
        return 1 * MiB;
    case FileKind::Picture:
        return 256 * MiB + 64 * KiB;
    }
    return 0;
}

bool refuseIfTooLarge(int fd, std::string_view path, FileKind kind)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    const long long limit = maxFileSize(kind);
    // A size equal to the limit passes: for RoundPosition 65536 bytes are accepted, 65537 refused.
    if (static_cast<long long>(st.st_size) <= limit)
        return false;
    noteRefusedFile({RefusedFile::Reason::TooLarge, std::string(path), static_cast<long long>(st.st_size), limit});
    return true;
}

void noteRefusedFile(RefusedFile refused)
{
    std::lock_guard lock(g_mutex);
    // The size is part of the key, so a file refused at 9 MiB and later at 10 MiB is noted twice.
    // Taking the pending files leaves g_noted alone, so a repeat at the same size stays silent.
    if (!g_noted.emplace(static_cast<int>(refused.reason), refused.path, refused.size).second)
        return;
    g_pending.push_back(std::move(refused));
    postReport();
}

std::vector<RefusedFile> takeRefusedFiles(std::optional<std::string_view> path)
{
    std::lock_guard lock(g_mutex);
    std::vector<RefusedFile> taken;
    std::vector<RefusedFile> kept;
    for (RefusedFile& r : g_pending)
        (!path || r.path == *path ? taken : kept).push_back(std::move(r));
    g_pending = std::move(kept);
    return taken;
}

void setRefusedFileReporter(std::function<void()> reporter)
{
    std::lock_guard lock(g_mutex);
    g_reporter = std::move(reporter);
    postReport();
}

} // namespace plat
