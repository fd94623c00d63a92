#include "platform/paths.h"

#include "platform/filewriter.h"
#include "platform/settingsstore.h"

#include "support/fixtures.h"
#include "support/refusedplace.h"

#include <gtest/gtest.h>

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
