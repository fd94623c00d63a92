// The settings store's values as the program reads them: the recent-file
// list (read, shown in the File menu, extended, written and read again), the
// cipher's passphrase override (a value enciphered under it deciphers again),
// the layout program's start text and a string value of the club-data
// manager's kind.
//
// Byte 0 chooses the store file the rest becomes: 0 the current user's (the
// recent files, the passphrase, the start text), 1 the classes root (the
// string values), 2 the local machine's, which nothing reads (3 as 0). Only
// what reads the chosen file runs; with 2 everything runs on empty stores.
#include "app/recentfilelist.h"
#include "core/regvaluestring.h"
#include "core/stringcipher.h"
#include "fuzz_support.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"

#include <QCoreApplication>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kFiles[] = {"HKEY_CURRENT_USER.ini", "HKEY_CLASSES_ROOT.ini", "HKEY_LOCAL_MACHINE.ini"};

// Qt keeps a parsed store file until its size or time changes: each input's
// file gets a time of its own, so that it is read afresh. Written in place:
// only this process uses the folder.
void writeStore(int file, const std::string& bytes)
{
    static long long tick = 1000000000;
    static const std::string folder = [] {
        plat::createFolders(plat::settingsFolder());
        return plat::fsPath(plat::settingsFolder()).string();
    }();
    const std::string path = folder + "/" + kFiles[file];
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    fuzzsupport::check(fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()),
                       "the store file is written");
    const timespec times[2] = {{++tick, 0}, {tick, 0}};
    ::futimens(fd, times);
    ::close(fd);
}

// The recent files as the File menu shows them; a file opened is put first,
// and a list read again starts with it. Whatever passphrase the store holds,
// what it enciphers deciphers again.
void currentUser()
{
    CRecentFileList recent("Software\\Velmora\\Velmora\\Recent File List", "File%d", 4, 30);
    recent.ReadList();
    for (int i = 0; i < recent.GetSize(); ++i)
        (void)recent.GetDisplayName(i);
    const std::string opened = fuzzsupport::path("ev/Turnier \xE4.dat");
    const bool stored = recent.Add(opened);
    CRecentFileList again("Software\\Velmora\\Velmora\\Recent File List", "File%d", 4, 30);
    again.ReadList();
    if (stored)
        fuzzsupport::check(again[0] == opened, "the file opened last comes first");
    recent.Remove(0);

    CStringCipher::ReloadPassphrase();
    const CStringCipher cipher;
    const std::string text = "Mannschaft \xE4\xF6\xFC 1";
    fuzzsupport::check(cipher.Decrypt(cipher.Encrypt(text)) == text, "a value deciphers under the stored passphrase");
    CStringCipher::ReloadPassphrase();

    (void)plat::SettingsStore::readString(plat::RegRoot::CurrentUser, "Software\\Velmora\\Layout", "StartText");
}

// A string value of the club-data manager's kind, read, written, read again.
void classesRoot()
{
    CRegValueString value("Software\\Velmora\\RURuvovUzudava\\User", "kein Name");
    (void)value.Read();
    if (value.SetValue("Anna") == CRegValueString::Success) {
        CRegValueString reread("Software\\Velmora\\RURuvovUzudava\\User", "kein Name");
        fuzzsupport::check(reread.Read() == "Anna", "a value written reads back");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::beginInput();
    if (size == 0)
        return 0;
    const int which = data[0] % 4 == 3 ? 0 : data[0] % 4;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    // The files read in this input: the chosen one holds the rest, the
    // others are empty.
    for (int i = 0; i < 2; ++i)
        if (which == i || which == 2)
            writeStore(i, which == i ? bytes : std::string());
    if (which == 2)
        writeStore(2, bytes);

    if (which != 1)
        currentUser();
    if (which != 0)
        classesRoot();
    return 0;
}
