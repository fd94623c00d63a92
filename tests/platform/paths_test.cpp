#include "platform/paths.h"

#include "platform/eventlock.h"
#include "platform/filewriter.h"
#include "platform/foldercopy.h"
#include "platform/settingsstore.h"

#include "support/fixtures.h"
#include "support/refusedplace.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

TEST(Paths, JoinAcceptsBothSeparators)
{
    EXPECT_EQ(plat::joinPath("/opt/v", "Sprachen\\deutsch.dll"), "/opt/v/Sprachen/deutsch.dll");
    EXPECT_EQ(plat::joinPath("/opt/v/", "\\Spielplan/Finale\\a.xml"), "/opt/v/Spielplan/Finale/a.xml");
    EXPECT_EQ(plat::joinPath("", "a\\b"), "a/b");
    EXPECT_EQ(plat::joinPath("C:\\x", "y"), "C:/x/y");
    EXPECT_EQ(plat::folderOf("/a/b\\c.dat"), "/a/b");
    EXPECT_EQ(plat::fileNameOf("/a/b\\c.dat"), "c.dat");
    EXPECT_EQ(plat::folderOf("c.dat"), "");
}

TEST(Paths, SeparatorsMadeOneSlashEach)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},           {"/", "/"},           {"//", "/"},         {"a", "a"},
        {"a/b", "a/b"},     {"/a/b/", "/a/b"},    {"a//b", "a/b"},     {"a\\b", "a/b"},
        {"\\a\\", "/a"}, {"a\\/\\b", "a/b"}, {"/opt/v/x.dat", "/opt/v/x.dat"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(plat::normalizeSeparators(path), expected) << path;
}

TEST(Paths, SanitiserRefusesWhatCouldLeaveTheFolder)
{
    struct Case {
        std::string name;
        bool safe;
    };
    const Case cases[] = {
        {"Liga", true},
        {"12.10.2024", true},
        {"SV M\xFC" "nchen", true},
        {"...", true},
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"a\\b", false},
        {"/etc", false},
        {"tab\tname", false},
        {std::string("nul\0x", 5), false},
        {"line\nbreak", false},
        {std::string(300, 'x'), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::isSafePathComponent(c.name), c.safe) << c.name;
}

class PathsOnDisk : public testsupport::ProgramFolderTest {};

TEST_F(PathsOnDisk, ProgramFolderAndCaseInsensitiveLookup)
{
    EXPECT_EQ(plat::programFolder(), folder());
    writeFile("Spielplan/Finale/Gruppe3.xml", "x");
    writeFile("Durchg\xE4nge_Liga/a.dat", "y");

    EXPECT_EQ(plat::findFileNoCase(folder(), "spielplan\\FINALE\\gruppe3.XML"),
              path("Spielplan/Finale/Gruppe3.xml"));
    EXPECT_EQ(plat::findFileNoCase(folder(), "DURCHG\xC4NGE_LIGA/A.DAT"), path("Durchg\xE4nge_Liga/a.dat"));
    EXPECT_FALSE(plat::findFileNoCase(folder(), "Spielplan/missing.xml"));
    // A name with "ä" is stored on disk in UTF-8.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder()) / "Durchg\xC3\xA4nge_Liga" / "a.dat"));
}

// Where the program writes is decided once a start: beside itself where the
// user can write its folder and "Sonstiges" and keeps nothing of it in a
// folder of the user's own; else the user's settings folder, which it keeps
// from then on. Reading makes no copy; the first write starts from the
// program folder's file.
TEST_F(PathsOnDisk, TheProgramWritesBesideItselfOrWhollyInTheUsersOwnFolder)
{
    const std::string user = plat::settingsFolder();
    writeFile("Sonstiges/a.ini", "installed");
    writeFile("languageSys.dat", "x");
    EXPECT_TRUE(plat::writesBesideProgram());
    EXPECT_EQ(plat::programFileToWrite("languageSys.dat"), path("languageSys.dat"));
    EXPECT_EQ(plat::programFileToWrite("Sonstiges\\a.ini"), path("Sonstiges/a.ini"));
    EXPECT_FALSE(plat::prepareProgramFile("Sonstiges/Neu/c.ini").failed());
    EXPECT_TRUE(plat::folderExists(path("Sonstiges/Neu")));
    EXPECT_FALSE(plat::folderExists(user));
    {
        testsupport::RefusedPlace sonstiges(path("Sonstiges"));
        EXPECT_EQ(plat::writeFolder(), user);
        const std::string copy = plat::joinPath(user, "Sonstiges/a.ini");
        EXPECT_EQ(plat::programFileToRead("Sonstiges/a.ini"), path("Sonstiges/a.ini"));
        EXPECT_EQ(plat::programFileToWrite("Sonstiges/a.ini"), copy);
        // Everything beside the program goes there, languageSys.dat too.
        EXPECT_EQ(plat::programFileToWrite("languageSys.dat"), plat::joinPath(user, "languageSys.dat"));
        EXPECT_FALSE(plat::fileExists(copy));
        EXPECT_FALSE(plat::folderExists(plat::joinPath(user, "Sonstiges")));
        // The first write starts from what the program folder holds.
        EXPECT_FALSE(plat::prepareProgramFile("Sonstiges/a.ini").failed());
        EXPECT_EQ(plat::readFile(copy), "installed");
        EXPECT_EQ(plat::programFileToRead("Sonstiges/a.ini"), copy);
        // A file not there yet, in a folder not there yet, and a folder.
        EXPECT_FALSE(plat::prepareProgramFile("Sonstiges/Neu/c.ini").failed());
        EXPECT_TRUE(plat::folderExists(plat::joinPath(user, "Sonstiges/Neu")));
        EXPECT_FALSE(plat::fileExists(plat::joinPath(user, "Sonstiges/Neu/c.ini")));
        EXPECT_EQ(plat::programFileToRead("Sonstiges/b.ini"), path("Sonstiges/b.ini"));
        EXPECT_FALSE(plat::prepareProgramFolder("Ablage").failed());
        EXPECT_TRUE(plat::folderExists(plat::joinPath(user, "Ablage")));
    }
    // Writable again: what the user keeps stays the one read and written.
    EXPECT_EQ(plat::writeFolder(), user);
    EXPECT_EQ(plat::programFileToRead("Sonstiges/a.ini"), plat::joinPath(user, "Sonstiges/a.ini"));
    EXPECT_EQ(plat::programFileToWrite("Sonstiges/b.ini"), plat::joinPath(user, "Sonstiges/b.ini"));
    EXPECT_EQ(readFile("Sonstiges/a.ini"), "installed");
}

// What decides: the program folder, "Sonstiges" and each of its files by its
// own rights; and whether the user keeps something of the program already.
TEST_F(PathsOnDisk, WhereTheProgramWritesIsDecidedByTheFoldersAndFilesItKeepsBesideItself)
{
    writeFile("Sonstiges/a.ini", "installed");
    writeFile("languageSys.dat", "x");
    const std::string user = plat::settingsFolder();
    struct Case {
        const char* what;
        std::string locked;   // refused to everybody ("": none)
        std::string userHas;  // made in the user's folder first ("": nothing)
        bool beside;
    };
    const std::vector<Case> cases = {
        {"all writable", "", "", true},
        {"the program folder locked", folder(), "", false},
        {"an installed file locked", path("Sonstiges/a.ini"), "", false},
        {"languageSys.dat locked", path("languageSys.dat"), "", false},
        {"the user keeps documents", "", "Dokumente", false},
        {"the user keeps settings files", "", "Sonstiges", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(plat::fsPath(user));
        if (!c.userHas.empty()) {
            ASSERT_TRUE(plat::createFolders(plat::joinPath(user, c.userHas)));
        }
        std::optional<testsupport::RefusedPlace> refused;
        if (!c.locked.empty())
            refused.emplace(c.locked);
        plat::decideWriteFolderAnew();
        EXPECT_EQ(plat::writesBesideProgram(), c.beside);
        EXPECT_EQ(plat::writeFolder(), c.beside ? folder() : user);
    }
}

// A copy or folder that cannot be made in the user's folder is told with its
// path and the system's reason, and nothing is made.
TEST_F(PathsOnDisk, ACopyThatCannotBeMadeIsToldWithItsPathAndReason)
{
    writeFile("Sonstiges/a.ini", "installed");
    const std::string user = plat::settingsFolder();
    ASSERT_TRUE(plat::createFolders(user));
    testsupport::RefusedPlace sonstiges(path("Sonstiges"));
    testsupport::RefusedPlace own(user);
    ASSERT_EQ(plat::writeFolder(), user);
    const plat::WriteFailure copy = plat::prepareProgramFile("Sonstiges/a.ini");
    EXPECT_EQ(copy.kind, plat::WriteFailure::Kind::Create);
    EXPECT_EQ(copy.path, plat::joinPath(user, "Sonstiges"));
    EXPECT_EQ(copy.error, EPERM);
    const plat::WriteFailure documents = plat::prepareProgramFolder("Dokumente");
    EXPECT_EQ(documents.kind, plat::WriteFailure::Kind::Create);
    EXPECT_EQ(documents.error, EPERM);
    EXPECT_TRUE(std::filesystem::is_empty(plat::fsPath(user)));
    EXPECT_EQ(readFile("Sonstiges/a.ini"), "installed");
}

namespace {

// The usual umask of a desktop session for the test's time, so that the
// modes outside the user's folder are known.
class UsualUmask {
public:
    UsualUmask() : m_before(::umask(022)) {}
    ~UsualUmask() { ::umask(m_before); }

private:
    mode_t m_before;
};

unsigned modeOf(const std::string& path)
{
    struct stat st {};
    if (::lstat(plat::fsPath(path).c_str(), &st) != 0)
        return 01000000; // no mode the table asks for
    return st.st_mode & 07777;
}

} // namespace

// The user's folder holds member lists and login data: what the program makes
// there is no one else's, folders 0700 and files 0600, while an event's
// folder elsewhere is shared as the umask gives it. One row a thing made.
TEST_F(PathsOnDisk, WhatTheProgramMakesInTheUsersFolderIsTheUsersAlone)
{
    const UsualUmask umask;
    const std::string user = plat::settingsFolder();
    const std::string shared = path("Vereinsordner");
    const auto own = [&user](std::string_view rel) { return plat::joinPath(user, rel); };
    writeFile("Vorlage/Durchgang_1.dat", "card");
    testsupport::setMode(path("Vorlage"), 0755);
    testsupport::setMode(path("Vorlage/Durchgang_1.dat"), 0644);
    plat::EventLock lock;

    struct Case {
        const char* what;
        std::function<void()> make;
        std::string made;
        unsigned mode;
    };
    const std::vector<Case> cases = {
        {"the settings store, though the program folder may be written",
         [&] {
             ASSERT_TRUE(plat::writesBesideProgram());
             ASSERT_TRUE(plat::SettingsStore::writeString(plat::RegRoot::CurrentUser, "Software\\Velmora", "Passwort",
                                                          "geheim"));
         },
         own("HKEY_CURRENT_USER.ini"), 0600},
        {"the user's folder, made for it", [] {}, user, 0700},
        {"a folder below it", [&] { ASSERT_TRUE(plat::createFolders(own("Sonstiges/Neu"))); }, own("Sonstiges"), 0700},
        {"a folder below that", [] {}, own("Sonstiges/Neu"), 0700},
        {"one folder level", [&] { std::error_code ec; ASSERT_TRUE(plat::createFolder(own("Dokumente"), ec)); },
         own("Dokumente"), 0700},
        {"a file written", [&] { ASSERT_TRUE(plat::writeFileAtomic(own("Sonstiges/Spieler.ini"), "x").ok); },
         own("Sonstiges/Spieler.ini"), 0600},
        {"a file an earlier version left open to others",
         [&] {
             testsupport::setMode(own("Sonstiges/Spieler.ini"), 0644);
             ASSERT_TRUE(plat::writeFileAtomic(own("Sonstiges/Spieler.ini"), "y").ok);
         },
         own("Sonstiges/Spieler.ini"), 0600},
        {"a file made by its opening",
         [&] {
             const int fd = plat::openRegularFile(own("Sonstiges/Neu.ini"), O_RDWR | O_CREAT);
             ASSERT_GE(fd, 0);
             ::close(fd);
         },
         own("Sonstiges/Neu.ini"), 0600},
        {"a lock file", [&] { ASSERT_FALSE(lock.Add({own("Liga.vel.lock")})); }, own("Liga.vel.lock"), 0600},
        {"a folder copied in",
         [&] {
             ASSERT_TRUE(plat::createFolders(own("Kopie")));
             ASSERT_TRUE(plat::copyFolderContents(path("Vorlage"), own("Kopie")).ok);
         },
         own("Kopie"), 0700},
        {"a file copied in", [] {}, own("Kopie/Durchgang_1.dat"), 0600},
        // An event's folder elsewhere: what the umask gives, and a lock any
        // user of the folder may hold.
        {"a shared event folder", [&] { ASSERT_TRUE(plat::createFolders(plat::joinPath(shared, "Durchgaenge"))); },
         plat::joinPath(shared, "Durchgaenge"), 0755},
        {"an event file saved there",
         [&] { ASSERT_TRUE(plat::writeFileAtomic(plat::joinPath(shared, "Liga.vel"), "x").ok); },
         plat::joinPath(shared, "Liga.vel"), 0644},
        {"its lock", [&] { ASSERT_FALSE(lock.Add({plat::joinPath(shared, "Liga.vel.lock")})); },
         plat::joinPath(shared, "Liga.vel.lock"), 0666},
        {"an event folder copied there",
         [&] { ASSERT_TRUE(plat::copyFolderContents(path("Vorlage"), plat::joinPath(shared, "Durchgaenge")).ok); },
         plat::joinPath(shared, "Durchgaenge/Durchgang_1.dat"), 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        EXPECT_EQ(modeOf(c.made), c.mode) << std::oct << modeOf(c.made);
    }
}

// A folder the user made himself keeps the mode he gave it; what the program
// makes in it is still his alone.
TEST_F(PathsOnDisk, AUsersOwnFolderMadeByHimKeepsItsMode)
{
    const UsualUmask umask;
    const std::string user = plat::settingsFolder();
    ASSERT_EQ(::mkdir(plat::fsPath(user).c_str(), 0755), 0);
    ASSERT_TRUE(plat::createFolders(plat::joinPath(user, "Sonstiges")));
    ASSERT_TRUE(plat::writeFileAtomic(plat::joinPath(user, "Sonstiges/Mannschaften.ini"), "x").ok);
    ASSERT_TRUE(plat::SettingsStore::writeString(plat::RegRoot::CurrentUser, "Software", "a", "b"));
    EXPECT_EQ(modeOf(user), 0755u);
    EXPECT_EQ(modeOf(plat::joinPath(user, "Sonstiges")), 0700u);
    EXPECT_EQ(modeOf(plat::joinPath(user, "Sonstiges/Mannschaften.ini")), 0600u);
    EXPECT_EQ(modeOf(plat::joinPath(user, "HKEY_CURRENT_USER.ini")), 0600u);
}

// Only the user's folder itself and what lies below it count as his: not a
// folder beside it whose name begins alike, and a link into it counts as
// the place it leads to.
TEST_F(PathsOnDisk, TheUsersFolderIsTheFolderAndWhatLiesBelowIt)
{
    const std::string user = plat::settingsFolder();
    ASSERT_TRUE(plat::createFolders(user));
    std::filesystem::create_directory_symlink(plat::fsPath(user), plat::fsPath(path("Verweis")));
    const std::pair<std::string, bool> cases[] = {
        {user, true},
        {user + "/", true},
        {plat::joinPath(user, "Sonstiges/a.ini"), true},
        {plat::joinPath(user, "Neu/Neuer/b.ini"), true},
        {path("Verweis/Sonstiges/a.ini"), true},
        {user + "x/a.ini", false},
        {plat::folderOf(user), false},
        {path("Liga.vel"), false},
        {"", false},
    };
    for (const auto& [asked, own] : cases)
        EXPECT_EQ(plat::inUsersOwnFolder(asked), own) << asked;
}
