#include "platform/filewriter.h"

#include "platform/paths.h"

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

WriteResult failure(const std::string& what, int err)
{
    WriteResult r;
    r.ok = false;
    r.error = what + (err ? std::string(": ") + std::strerror(err) : std::string());
    return r;
}
} // namespace

void setWriteFaultForTesting(WriteStep step)
{
    g_fault = step;
}

WriteResult writeFileAtomic(std::string_view path, std::string_view data)
{
    const std::string target = fsPath(path).string();
    if (target.empty())
        return failure("empty file name", 0);

    std::string folder = fsPath(folderOf(std::string(path))).string();
    if (folder.empty())
        folder = ".";
    std::string tmpl = folder + "/.velmora-XXXXXX";

    if (g_fault == WriteStep::CreateTemp)
        return failure("cannot create a temporary file", EIO);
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

    if (g_fault == WriteStep::Write)
        return abandon("cannot write", EIO);
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return abandon("cannot write", errno);
        }
        done += static_cast<size_t>(n);
    }

    if (g_fault == WriteStep::Flush)
        return abandon("cannot flush", EIO);
    if (::fsync(fd) != 0)
        return abandon("cannot flush", errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmpl.c_str());
        return failure("cannot close", err);
    }

    if (g_fault == WriteStep::Rename) {
        ::unlink(tmpl.c_str());
        return failure("cannot replace the file", EIO);
    }
    if (::rename(tmpl.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmpl.c_str());
        return failure("cannot replace " + target, err);
    }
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
