#include "platform/filewriter.h"
#include "platform/foldercopy.h"
#include "platform/paths.h"

#include "support/fixtures.h"

#include <algorithm>
#include <cerrno>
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

TEST_F(AtomicWriter, FailuresNameThePathInTheProgramsCodePage)
{
    // "Durchgänge" with the a-umlaut as its one code-page byte.
    const std::string folderName = "Durchg\xE4nge_Liga";
    ASSERT_TRUE(plat::createFolders(path(folderName)));
    const std::string file = path(folderName + "/Durchgang_Liga_1_1.dat");
    for (auto step : {plat::WriteStep::CreateTemp, plat::WriteStep::Write, plat::WriteStep::Flush,
                      plat::WriteStep::Rename}) {
        plat::setWriteFaultForTesting(step);
        const auto r = plat::writeFileAtomic(file, "x");
        plat::setWriteFaultForTesting(plat::WriteStep::None);
        ASSERT_FALSE(r.ok);
        EXPECT_NE(r.error.find(path(folderName)), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find("Durchg\xC3\xA4nge"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(plat::systemErrorText(EIO)), std::string::npos) << r.error;
    }
}

TEST_F(AtomicWriter, TheFolderIsSyncedAfterTheRename)
{
    ASSERT_TRUE(plat::createFolders(path("sub")));
    std::vector<std::string> log;
    plat::setDurabilityLogForTesting(&log);
    ASSERT_TRUE(plat::writeFileAtomic(path("sub/a.dat"), "a").ok);
    plat::setDurabilityLogForTesting(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"flush " + path("sub/a.dat"), "rename " + path("sub/a.dat"),
                                             "sync " + path("sub")}));
}

TEST_F(AtomicWriter, AFolderCopyLeavesLinksAndSpecialFilesOut)
{
    writeFile("from/a.dat", "a");
    writeFile("from/sub/b.dat", "b");
    writeFile("elsewhere/secret", "s");
    namespace fs = std::filesystem;
    fs::create_directory_symlink(plat::fsPath(path("elsewhere")), plat::fsPath(path("from/link")));
    fs::create_symlink(plat::fsPath(path("elsewhere/secret")), plat::fsPath(path("from/sub/file-link")));
    ASSERT_EQ(::mkfifo(plat::fsPath(path("from/pipe")).c_str(), 0600), 0);
    ::chmod(plat::fsPath(path("from/a.dat")).c_str(), 0640);
    ASSERT_TRUE(plat::createFolders(path("to")));

    const plat::FolderCopy copy = plat::copyFolderContents(path("from"), path("to"));
    ASSERT_TRUE(copy.ok) << copy.error;
    EXPECT_EQ(readFile("to/a.dat"), "a");
    EXPECT_EQ(readFile("to/sub/b.dat"), "b");
    struct stat st {};
    ASSERT_EQ(::stat(plat::fsPath(path("to/a.dat")).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    for (const char* left : {"to/link", "to/sub/file-link", "to/pipe"})
        EXPECT_FALSE(plat::nameTaken(path(left))) << left;
    std::vector<std::string> leftOut = copy.leftOut;
    std::sort(leftOut.begin(), leftOut.end());
    EXPECT_EQ(leftOut, (std::vector<std::string>{path("from/link"), path("from/pipe"), path("from/sub/file-link")}));

    // A copy that fails says where and why.
    ASSERT_TRUE(plat::createFolders(path("to2")));
    plat::setCopyFaultForTesting(1);
    const plat::FolderCopy failed = plat::copyFolderContents(path("from"), path("to2"));
    plat::setCopyFaultForTesting(0);
    EXPECT_FALSE(failed.ok);
    EXPECT_NE(failed.error.find(path("to2")), std::string::npos) << failed.error;
    EXPECT_NE(failed.error.find(plat::systemErrorText(ENOSPC)), std::string::npos) << failed.error;
}
