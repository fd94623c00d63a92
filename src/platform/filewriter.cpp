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
    const int fd = ::open(nativePath(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
    logDurableStep("sync", name);
}

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

void AtomicFileWriter::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_temp.empty())
        ::unlink(m_temp.c_str());
    m_fd = -1;
    m_temp.clear();
}

WriteResult AtomicFileWriter::open(std::string_view path)
{
    discard();
    m_shown = std::string(path);
    m_target = nativePath(path);
    if (m_target.empty())
        return failure("empty file name", 0);

    m_folder = folderOf(std::string(path));
    if (m_folder.empty())
        m_folder = ".";
    std::string tmpl = nativePath(m_folder) + "/.velmora-XXXXXX";

    if (g_fault == WriteStep::CreateTemp)
        return failure("cannot create a temporary file in " + m_folder, EIO);
    const int fd = mkstemp(tmpl.data());
    if (fd < 0)
        return failure("cannot create a temporary file in " + m_folder, errno);
    m_fd = fd;
    m_temp = tmpl;

    // Keep the mode of the file we replace; a new file gets the usual 0666 & ~umask.
    struct stat st {};
    mode_t mode;
    if (::stat(m_target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    WriteResult ok;
    ok.ok = true;
    return ok;
}

WriteResult AtomicFileWriter::write(std::string_view data)
{
    if (m_fd < 0)
        return failure("cannot write " + m_shown, EBADF);
    auto abandon = [&](int err) {
        discard();
        return failure("cannot write " + m_shown, err);
    };
    if (g_fault == WriteStep::Write)
        return abandon(EIO);
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(m_fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return abandon(errno);
        }
        done += static_cast<size_t>(n);
    }
    WriteResult ok;
    ok.ok = true;
    return ok;
}

WriteResult AtomicFileWriter::commit()
{
    if (m_fd < 0)
        return failure("cannot flush " + m_shown, EBADF);
    auto abandon = [&](const std::string& what, int err) {
        discard();
        return failure(what, err);
    };
    if (g_fault == WriteStep::Flush)
        return abandon("cannot flush " + m_shown, EIO);
    if (::fsync(m_fd) != 0)
        return abandon("cannot flush " + m_shown, errno);
    logDurableStep("flush", m_shown);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return abandon("cannot close " + m_shown, errno);

    if (g_fault == WriteStep::Rename)
        return abandon("cannot replace " + m_shown, EIO);
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0)
        return abandon("cannot replace " + m_shown, errno);
    m_temp.clear();
    logDurableStep("rename", m_shown);
    // The new name lives in the folder: without syncing it the rename may
    // not survive a power loss.
    syncFolder(m_folder);
    WriteResult ok;
    ok.ok = true;
    return ok;
}

WriteResult writeFileAtomic(std::string_view path, std::string_view data)
{
    AtomicFileWriter writer;
    if (WriteResult r = writer.open(path); !r)
        return r;
    if (WriteResult r = writer.write(data); !r)
        return r;
    return writer.commit();
}

std::optional<std::string> readFile(std::string_view path)
{
    const int fd = ::open(nativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    // In one piece of the size the file system gives, grown when the file
    // grew meanwhile or tells no size.
    std::string data(S_ISREG(st.st_mode) && st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 4096, '\0');
    size_t filled = 0;
    for (;;) {
        if (filled == data.size())
            data.resize(data.size() * 2);
        const ssize_t n = ::read(fd, data.data() + filled, data.size() - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        filled += static_cast<size_t>(n);
    }
    ::close(fd);
    data.resize(filled);
    return data;
}

} // namespace plat
