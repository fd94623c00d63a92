#include "fuzz_support.h"

#include "fuzz_cipher.h"

#include "core/inifile.h"
#include "core/stringcipher.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fuzzsupport {

namespace fs = std::filesystem;

namespace {

std::string g_folder;
std::string g_root; // the temporary folder holding the program folder and the settings

void removeRoot()
{
    if (g_root.empty())
        return;
    std::error_code ec;
    fs::remove_all(g_root, ec);
}

} // namespace

void QuietUi::reset()
{
    answers.clear();
    fileAnswers.clear();
    messageCount = 0;
}

int QuietUi::messageBox(QWidget*, const std::string&, const std::string&, unsigned flags)
{
    ++messageCount;
    if (!answers.empty()) {
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    switch (flags & 0xF) {
    case plat::MB_YESNO:
    case plat::MB_YESNOCANCEL:
        return plat::IDNO;
    case plat::MB_OKCANCEL:
    case plat::MB_RETRYCANCEL:
        return plat::IDCANCEL;
    default:
        return plat::IDOK;
    }
}

std::optional<std::string> QuietUi::fileDialog(QWidget*, const plat::FileDialogRequest&)
{
    if (fileAnswers.empty())
        return std::nullopt;
    std::string answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

bool QuietUi::startProcess(const plat::ProcessRequest&)
{
    return false;
}

bool QuietUi::printDialog(QWidget*, QPrinter&, const plat::PrintDialogRequest&)
{
    return false;
}

QuietUi& ui()
{
    static QuietUi handler;
    return handler;
}

void beginInput()
{
    ui().reset();
    newCipherInput();
    // Nothing known of one input's files carries into the next: each input
    // runs as it would alone.
    CIniTextFile::ForgetKnownFiles();
}

void init()
{
    if (!g_folder.empty())
        return;
    // Qt wants an application object for a few of its services; one without
    // a window system will do.
    static int argc = 1;
    static char name[] = "velmora-fuzz";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        static QCoreApplication app(argc, argv);

    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/velmora-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    g_root = pattern;
    std::atexit(removeRoot);

    g_folder = plat::fromFsPath(fs::path(g_root) / "prog");
    std::error_code ec;
    fs::create_directories(plat::fsPath(g_folder), ec);
    for (const char* sub : {"Sprachen", "Spielplan"}) {
        const fs::path from = fs::path(VELMORA_BUILT_PROGRAM_DIR) / sub;
        fs::copy(from, plat::fsPath(g_folder) / sub, fs::copy_options::recursive, ec);
        if (ec) {
            std::fprintf(stderr, "cannot copy %s: %s\n", from.c_str(), ec.message().c_str());
            std::abort();
        }
    }
    plat::setProgramFolder(g_folder);
    plat::setSettingsFolder(plat::fromFsPath(fs::path(g_root) / "settings"));
    plat::setUiHandler(&ui());
    useFastCipher();
    writeFile("languageSys.dat", "[choosen]\r\nlanguage=deutsch\r\n");
}

const std::string& programFolder()
{
    return g_folder;
}

std::string path(std::string_view rel)
{
    return plat::joinPath(g_folder, rel);
}

void writeFile(std::string_view rel, std::string_view bytes)
{
    // Put in place under a new name and renamed, as the program's writer does
    // (a file read before is then a new file), but without its flushes: this
    // is the target's set-up, not what it fuzzes.
    const std::string p = path(rel);
    const fs::path target = plat::fsPath(p);
    const fs::path temp = target.parent_path() / ".fuzz-input";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 && errno == ENOENT) {
        // Up to the nearest folder that is there, then the missing ones down
        // from it (the program folder always is: no calls for the folders above).
        const std::string folder = target.parent_path().native();
        size_t end = folder.size();
        while (::mkdir(folder.substr(0, end).c_str(), 0777) != 0 && errno == ENOENT) {
            const size_t slash = folder.rfind('/', end - 1);
            if (slash == 0 || slash == std::string::npos)
                break;
            end = slash;
        }
        while (end < folder.size()) {
            end = std::min(folder.find('/', end + 1), folder.size());
            ::mkdir(folder.substr(0, end).c_str(), 0777);
        }
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    }
    bool ok = fd >= 0;
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        ok = n > 0;
        done += ok ? static_cast<size_t>(n) : 0;
    }
    if (fd >= 0)
        ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
        std::fprintf(stderr, "cannot write %s\n", p.c_str());
        std::abort();
    }
}

namespace {

// Removes everything in the open folder `dir`. Read with getdents64 into a
// buffer of its own: a directory stream allocates 32 KB for every folder,
// which under the sanitizer cost more than the removal.
void emptyFolder(int dir)
{
    alignas(8) char buffer[4096];
    for (;;) {
        const long n = ::syscall(SYS_getdents64, dir, buffer, sizeof buffer);
        if (n <= 0)
            return;
        bool removed = false;
        for (long at = 0; at < n;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            at += entry->d_reclen;
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                continue;
            if (entry->d_type != DT_DIR && ::unlinkat(dir, name, 0) == 0) {
                removed = true;
                continue;
            }
            const int sub = ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0) {
                emptyFolder(sub);
                ::close(sub);
            }
            removed = ::unlinkat(dir, name, AT_REMOVEDIR) == 0 || removed;
        }
        // Entries removed while reading: read the folder from its start again.
        if (removed)
            ::lseek(dir, 0, SEEK_SET);
    }
}

} // namespace

void removeAll(std::string_view rel)
{
    const std::string p = path(rel);
    const fs::path target = plat::fsPath(p);
    const int dir = ::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) {
        std::error_code ec;
        fs::remove_all(target, ec);
        return;
    }
    emptyFolder(dir);
    ::close(dir);
    ::rmdir(target.c_str());
}

std::string encipherKeyFile(std::string_view plain)
{
    // Straight into the output: the targets encipher thousands of lines.
    // A short line grows to some 160 bytes of hex, a long one to about twice its size.
    const size_t lines = static_cast<size_t>(std::count(plain.begin(), plain.end(), '\n')) + 1;
    std::string out;
    out.reserve(lines * 176 + plain.size() * 2);
    size_t pos = 0;
    while (pos < plain.size()) {
        size_t end = plain.find('\n', pos);
        if (end == std::string_view::npos)
            end = plain.size();
        std::string_view line = plain.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            out += '[';
            appendEnciphered(line.substr(1, line.size() - 2), out);
            out += "]\r\n";
            continue;
        }
        const size_t eq = line.find('=');
        appendEnciphered(line.substr(0, eq), out);
        out += '=';
        appendEnciphered(eq == std::string_view::npos ? std::string_view() : line.substr(eq + 1), out);
        out += "\r\n";
    }
    return out;
}

void check(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
}

} // namespace fuzzsupport
