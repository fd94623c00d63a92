#include "platform/filewriter.h"

#include "platform/paths.h"
#include "platform/text.h"

#include <QString>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {
WriteStep g_fault = WriteStep::None;
std::vector<std::string>* g_durabilityLog = nullptr;

WriteResult failure(const std::string& what, int err)
{
    WriteResult r;
    r.ok = false;
    r.error = what + (err ? ": " + systemErrorText(err) : std::string());
    return r;
}
} // namespace

void setWriteFaultForTesting(WriteStep step)
{
    g_fault = step;
}

void setDurabilityLogForTesting(std::vector<std::string>* log)
{
    g_durabilityLog = log;
}

void logDurableStep(std::string_view step, std::string_view path)
{
    if (g_durabilityLog)
        g_durabilityLog->push_back(std::string(step) + " " + std::string(path));
}

std::string systemErrorText(int err)
{
    // strerror speaks the user's locale, whose texts are UTF-8 here.
    return fromQString(QString::fromLocal8Bit(std::strerror(err)));
}

void syncFolder(std::string_view folder)
{
    const std::string name = folder.empty() ? std::string(".") : std::string(folder);
    const int fd = ::open(fsPath(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
    logDurableStep("sync", name);
}

WriteResult writeFileAtomic(std::string_view path, std::string_view data)
{
    const std::string target = fsPath(path).string();
    if (target.empty())
        return failure("empty file name", 0);

    std::string folder = folderOf(std::string(path));
    if (folder.empty())
        folder = ".";
    std::string tmpl = fsPath(folder).string() + "/.velmora-XXXXXX";

    if (g_fault == WriteStep::CreateTemp)
        return failure("cannot create a temporary file in " + folder, EIO);
    const int fd = mkstemp(tmpl.data());
    if (fd < 0)
        return failure("cannot create a temporary file in " + folder, errno);

    auto abandon = [&](const std::string& what, int err) {
        ::close(fd);
        ::unlink(tmpl.c_str());
        return failure(what, err);
    };

    // Keep the mode of the file we replace; a new file gets the usual 0666 & ~umask.
    struct stat st {};
    mode_t mode;
    if (::stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);

    const std::string shown(path);
    if (g_fault == WriteStep::Write)
        return abandon("cannot write " + shown, EIO);
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return abandon("cannot write " + shown, errno);
        }
        done += static_cast<size_t>(n);
    }

    if (g_fault == WriteStep::Flush)
        return abandon("cannot flush " + shown, EIO);
    if (::fsync(fd) != 0)
        return abandon("cannot flush " + shown, errno);
    logDurableStep("flush", shown);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmpl.c_str());
        return failure("cannot close " + shown, err);
    }

    if (g_fault == WriteStep::Rename) {
        ::unlink(tmpl.c_str());
        return failure("cannot replace " + shown, EIO);
    }
    if (::rename(tmpl.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmpl.c_str());
        return failure("cannot replace " + shown, err);
    }
    logDurableStep("rename", shown);
    // The new name lives in the folder: without syncing it the rename may
    // not survive a power loss.
    syncFolder(folder);
    WriteResult ok;
    ok.ok = true;
    return ok;
}

std::optional<std::string> readFile(std::string_view path)
{
    std::error_code ec;
    if (std::filesystem::is_directory(fsPath(path), ec))
        return std::nullopt;
    std::ifstream in(fsPath(path), std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return data;
}

} // namespace plat
