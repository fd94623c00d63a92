#include "platform/paths.h"

#include "platform/filewriter.h"
#include "platform/settingsstore.h"

#include "support/fixtures.h"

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

// What the program keeps beside itself goes to the user's settings folder
// where the user cannot write the program folder, and stays there.
TEST_F(PathsOnDisk, AFileTheUserCannotWriteBesideTheProgramIsKeptInTheUsersSettingsFolder)
{
    const std::string user = plat::settingsFolder();
    writeFile("Sonstiges/a.ini", "installed");
    writeFile("languageSys.dat", "x");
    plat::createFolders(path("Ablage"));
    EXPECT_EQ(plat::programFileToWrite("languageSys.dat"), path("languageSys.dat"));
    EXPECT_EQ(plat::programFileToWrite("Sonstiges\\a.ini"), path("Sonstiges/a.ini"));
    EXPECT_EQ(plat::programFileToWrite("Sonstiges/b.ini"), path("Sonstiges/b.ini"));
    EXPECT_EQ(plat::programFileToWrite("Neu/c.ini"), path("Neu/c.ini"));
    EXPECT_FALSE(plat::folderExists(user));
    {
        testsupport::ImmutableFlag sonstiges(path("Sonstiges"));
        testsupport::ImmutableFlag ablage(path("Ablage"));
        if (!sonstiges.active() || !ablage.active())
            GTEST_SKIP() << "no immutable flag here";
        const std::string copy = plat::joinPath(user, "Sonstiges/a.ini");
        EXPECT_EQ(plat::programFileToRead("Sonstiges/a.ini"), path("Sonstiges/a.ini"));
        // The copy starts from what the program folder holds.
        EXPECT_EQ(plat::programFileToWrite("Sonstiges/a.ini"), copy);
        EXPECT_EQ(plat::readFile(copy), "installed");
        EXPECT_EQ(plat::programFileToRead("Sonstiges/a.ini"), copy);
        // A file not there yet, in a folder not there yet, and a folder.
        EXPECT_EQ(plat::programFileToWrite("Sonstiges/b.ini"), plat::joinPath(user, "Sonstiges/b.ini"));
        EXPECT_FALSE(plat::fileExists(plat::joinPath(user, "Sonstiges/b.ini")));
        EXPECT_EQ(plat::programFileToRead("Sonstiges/b.ini"), path("Sonstiges/b.ini"));
        EXPECT_EQ(plat::programFileToWrite("Sonstiges/Neu/c.ini"), plat::joinPath(user, "Sonstiges/Neu/c.ini"));
        EXPECT_EQ(plat::programFileToWrite("Ablage"), plat::joinPath(user, "Ablage"));
        EXPECT_TRUE(plat::folderExists(plat::joinPath(user, "Ablage")));
        // What can be written stays where it is.
        EXPECT_EQ(plat::programFileToWrite("languageSys.dat"), path("languageSys.dat"));
    }
    // Writable again: the user's copy stays the one read and written.
    EXPECT_EQ(plat::programFileToWrite("Sonstiges/a.ini"), plat::joinPath(user, "Sonstiges/a.ini"));
    EXPECT_EQ(plat::programFileToRead("Ablage"), plat::joinPath(user, "Ablage"));
    EXPECT_EQ(plat::programFileToWrite("Sonstiges/b.ini"), path("Sonstiges/b.ini"));
    EXPECT_EQ(readFile("Sonstiges/a.ini"), "installed");
}
