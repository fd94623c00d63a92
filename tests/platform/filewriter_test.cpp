#include "platform/filewriter.h"
#include "platform/paths.h"

#include "support/fixtures.h"

#include <filesystem>
#include <sys/stat.h>

class AtomicWriter : public testsupport::ProgramFolderTest {};

TEST_F(AtomicWriter, WritesAndReplacesWholeFiles)
{
    const std::string file = path("event.dat");
    ASSERT_TRUE(plat::writeFileAtomic(file, "first\r\n").ok);
    EXPECT_EQ(readFile("event.dat"), "first\r\n");
    ASSERT_TRUE(plat::writeFileAtomic(file, std::string("a\0b", 3)).ok);
    EXPECT_EQ(readFile("event.dat"), std::string("a\0b", 3));
    // No temporary file is left behind.
    int count = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(plat::fsPath(folder())))
        ++count;
    EXPECT_EQ(count, 1);
}

TEST_F(AtomicWriter, KeepsTheModeOfTheReplacedFile)
{
    const std::string file = path("mode.ini");
    ASSERT_TRUE(plat::writeFileAtomic(file, "a").ok);
    ::chmod(plat::fsPath(file).c_str(), 0640);
    ASSERT_TRUE(plat::writeFileAtomic(file, "b").ok);
    struct stat st {};
    ASSERT_EQ(::stat(plat::fsPath(file).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(AtomicWriter, FailureLeavesTheOldFileAndIsReported)
{
    // A path whose folder is a file cannot be written, even by root.
    writeFile("blocker", "i am a file");
    const auto r = plat::writeFileAtomic(path("blocker/inner.dat"), "new");
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(readFile("blocker"), "i am a file");

    // The target is a folder: rename fails, the folder stays.
    ASSERT_TRUE(plat::createFolders(path("adir/sub")));
    EXPECT_FALSE(plat::writeFileAtomic(path("adir"), "x").ok);
    EXPECT_TRUE(plat::folderExists(path("adir/sub")));
}

TEST_F(AtomicWriter, InjectedFailuresAtEveryStepKeepTheOldFile)
{
    const std::string file = path("keep.dat");
    ASSERT_TRUE(plat::writeFileAtomic(file, "old").ok);
    for (auto step : {plat::WriteStep::CreateTemp, plat::WriteStep::Write, plat::WriteStep::Flush,
                      plat::WriteStep::Rename}) {
        plat::setWriteFaultForTesting(step);
        EXPECT_FALSE(plat::writeFileAtomic(file, "new").ok);
        plat::setWriteFaultForTesting(plat::WriteStep::None);
        EXPECT_EQ(readFile("keep.dat"), "old");
    }
    int count = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(plat::fsPath(folder())))
        ++count;
    EXPECT_EQ(count, 1);
}

TEST_F(AtomicWriter, ReadFileOfMissingOrFolderGivesNothing)
{
    EXPECT_FALSE(plat::readFile(path("missing")));
    ASSERT_TRUE(plat::createFolders(path("d")));
    EXPECT_FALSE(plat::readFile(path("d")));
}
