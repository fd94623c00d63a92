#include "platform/filerights.h"
#include "platform/filewriter.h"
#include "platform/foldercopy.h"
#include "platform/paths.h"

#include "support/fixtures.h"
#include "support/refusedplace.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

class AtomicWriter : public testsupport::ProgramFolderTest {
protected:
    // A file put there without the writer, as a stopped program leaves it.
    void plant(const std::string& rel, const std::string& bytes)
    {
        plat::createFolders(plat::folderOf(path(rel)));
        std::ofstream(plat::fsPath(path(rel)), std::ios::binary) << bytes;
    }
};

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
    testsupport::setMode(file, 0640);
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
    EXPECT_EQ(r.failure.kind, plat::WriteFailure::Kind::Create);
    EXPECT_EQ(r.failure.path, path("blocker/inner.dat"));
    EXPECT_EQ(r.failure.error, ENOTDIR);
    EXPECT_EQ(readFile("blocker"), "i am a file");

    // The target is a folder: rename fails, the folder stays.
    ASSERT_TRUE(plat::createFolders(path("adir/sub")));
    EXPECT_FALSE(plat::writeFileAtomic(path("adir"), "x").ok);
    EXPECT_TRUE(plat::folderExists(path("adir/sub")));
}

TEST_F(AtomicWriter, AFileThatMayNotBeWrittenIsNotReplacedThoughItsFolderMayBe)
{
    // The folder would take the new file under the old name; the file's own
    // rights say no, and nothing is made beside it.
    writeFile("locked.xml", "old");
    plat::WriteResult written;
    {
        testsupport::RefusedPlace locked(path("locked.xml"));
        written = plat::writeFileAtomic(path("locked.xml"), "new");
    }
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.failure.kind, plat::WriteFailure::Kind::Open);
    EXPECT_EQ(written.failure.path, path("locked.xml"));
    EXPECT_EQ(written.failure.error, EPERM);
    EXPECT_EQ(readFile("locked.xml"), "old");
    EXPECT_EQ(testsupport::namesInFolder(folder()), (std::vector<std::string>{"locked.xml"}));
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

TEST_F(AtomicWriter, OnlyRegularFilesAreReadAndNothingWaitsForAPipe)
{
    // A device behind a link would be read without end, a named pipe would
    // wait for a writer at the open; a link to a regular file is read.
    namespace fs = std::filesystem;
    ASSERT_TRUE(plat::createFolders(path("d")));
    ASSERT_EQ(::mkfifo(plat::nativePath(path("pipe")).c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", plat::fsPath(path("zero")));
    writeFile("real", "content");
    fs::create_symlink(plat::fsPath(path("real")), plat::fsPath(path("link")));
    for (const char* name : {"missing", "d", "pipe", "zero"}) {
        EXPECT_FALSE(plat::readFile(path(name))) << name;
        EXPECT_LT(plat::openRegularFile(path(name), O_RDWR), 0) << name;
    }
    EXPECT_EQ(plat::readFile(path("link")), "content");
    EXPECT_EQ(plat::entryKind(path("link")), plat::EntryKind::Other);
    EXPECT_EQ(plat::entryKind(path("real")), plat::EntryKind::File);
    EXPECT_EQ(plat::entryKind(path("d")), plat::EntryKind::Folder);
}

TEST_F(AtomicWriter, ALinkIsWrittenThroughAndWhatIsNoRegularFileIsRefused)
{
    namespace fs = std::filesystem;
    auto isLink = [this](const std::string& rel) { return fs::is_symlink(plat::fsPath(path(rel))); };
    ASSERT_TRUE(plat::createFolders(path("aussen")));
    ASSERT_TRUE(plat::createFolders(path("h")));
    writeFile("aussen/real.dat", "old");
    testsupport::setMode(path("aussen/real.dat"), 0640);
    // Relative links count from their own folder; a chain is followed to its end.
    fs::create_symlink("../aussen/real.dat", plat::fsPath(path("h/link.dat")));
    fs::create_symlink("link.dat", plat::fsPath(path("h/chain.dat")));
    fs::create_symlink(plat::fsPath(path("aussen/new.dat")), plat::fsPath(path("h/dangling.dat")));

    ASSERT_TRUE(plat::writeFileAtomic(path("h/link.dat"), "through").ok);
    EXPECT_TRUE(isLink("h/link.dat"));
    EXPECT_EQ(readFile("aussen/real.dat"), "through");
    struct stat st {};
    ASSERT_EQ(::stat(plat::fsPath(path("aussen/real.dat")).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    ASSERT_TRUE(plat::writeFileAtomic(path("h/chain.dat"), "chained").ok);
    EXPECT_TRUE(isLink("h/chain.dat") && isLink("h/link.dat"));
    EXPECT_EQ(readFile("aussen/real.dat"), "chained");
    // A link to a file not there yet makes that file.
    ASSERT_TRUE(plat::writeFileAtomic(path("h/dangling.dat"), "made").ok);
    EXPECT_TRUE(isLink("h/dangling.dat"));
    EXPECT_EQ(readFile("aussen/new.dat"), "made");

    // Refused, and left as they were.
    ASSERT_EQ(::mkfifo(plat::nativePath(path("h/pipe")).c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", plat::fsPath(path("h/zero")));
    fs::create_symlink("loop2", plat::fsPath(path("h/loop1")));
    fs::create_symlink("loop1", plat::fsPath(path("h/loop2")));
    ASSERT_TRUE(plat::createFolders(path("h/folder/inner")));
    using Kind = plat::WriteFailure::Kind;
    const struct {
        const char* name;
        fs::file_type kind;
        Kind failure;
        int error;
    } refused[] = {
        {"h/pipe", fs::file_type::fifo, Kind::NotRegular, 0},
        {"h/zero", fs::file_type::symlink, Kind::NotRegular, 0},
        {"h/loop1", fs::file_type::symlink, Kind::Replace, ELOOP},
        {"h/folder", fs::file_type::directory, Kind::NotRegular, EISDIR},
    };
    for (const auto& c : refused) {
        const plat::WriteResult r = plat::writeFileAtomic(path(c.name), "x");
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.failure.kind, c.failure) << c.name;
        EXPECT_EQ(r.failure.path, path(c.name)) << c.name;
        EXPECT_EQ(r.failure.error, c.error) << c.name;
        EXPECT_EQ(fs::symlink_status(plat::fsPath(path(c.name))).type(), c.kind) << c.name;
    }
    EXPECT_TRUE(plat::folderExists(path("h/folder/inner")));
    std::set<std::string> names;
    for (const char* folderName : {"h", "aussen"})
        for (const auto& e : fs::directory_iterator(plat::fsPath(path(folderName))))
            names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"link.dat", "chain.dat", "dangling.dat", "pipe", "zero", "loop1", "loop2",
                                            "folder", "real.dat", "new.dat"}));
}

TEST_F(AtomicWriter, ABatchCopyOfALinkOrOfAFileNamedElsewhereIsACopy)
{
    // The copy shares nothing with the file outside: not a link to it, nor
    // another name of it.
    namespace fs = std::filesystem;
    ASSERT_TRUE(plat::createFolders(path("aussen")));
    writeFile("aussen/real.dat", "old");
    writeFile("aussen/named.dat", "named");
    ASSERT_TRUE(plat::createFolders(path("h")));
    fs::create_symlink(plat::fsPath(path("aussen/real.dat")), plat::fsPath(path("h/link.dat")));
    fs::create_hard_link(plat::fsPath(path("aussen/named.dat")), plat::fsPath(path("h/hard.dat")));
    writeFile("h/own.dat", "own");
    {
        plat::AtomicWriteBatch batch;
        batch.Copy(path("h/link.dat"), path("h/link.dat.001"));
        batch.Write(path("h/link.dat"), "new");
        batch.Copy(path("h/hard.dat"), path("h/hard.dat.001"));
        batch.Copy(path("h/own.dat"), path("h/own.dat.001"));
        EXPECT_TRUE(batch.Commit().empty());
    }
    EXPECT_TRUE(fs::is_symlink(plat::fsPath(path("h/link.dat"))));
    EXPECT_EQ(readFile("aussen/real.dat"), "new");
    auto names = [this](const std::string& rel) {
        struct stat st {};
        return ::lstat(plat::fsPath(path(rel)).c_str(), &st) == 0 && S_ISREG(st.st_mode) ? st.st_nlink : 0;
    };
    EXPECT_EQ(readFile("h/link.dat.001"), "old");
    EXPECT_EQ(names("h/link.dat.001"), 1u);
    EXPECT_EQ(readFile("h/hard.dat.001"), "named");
    EXPECT_EQ(names("h/hard.dat.001"), 1u);
    EXPECT_EQ(names("aussen/named.dat"), 2u);
    // A file of the program's own is still put under its copy's name without copying.
    EXPECT_EQ(readFile("h/own.dat.001"), "own");
    EXPECT_EQ(names("h/own.dat.001"), 2u);
}

TEST_F(AtomicWriter, TheNextWriteOfAFolderRemovesOnlyTheWritersLeftovers)
{
    namespace fs = std::filesystem;
    // Left by a write that was killed: files of the writer's own names.
    plant("h/.velmora-aB3dE9", "copy of a heat file");
    plant("h/.velmora-Zz0000", "");
    // Not the writer's: other names, a folder and a link of such a name, a
    // file set aside by Save As, a file another process still writes.
    plant("h/.velmora-aside-aB3dE9", "set aside");
    plant("h/velmora-aB3dE9", "user file");
    plant("h/.velmora-aB3dE", "user file");
    ASSERT_TRUE(plat::createFolders(path("h/.velmora-fOlDeR")));
    writeFile("elsewhere", "x");
    fs::create_symlink(plat::fsPath(path("elsewhere")), plat::fsPath(path("h/.velmora-LiNk00")));
    plant("h/.velmora-HeLd00", "written by another process");
    const int held = ::open(plat::nativePath(path("h/.velmora-HeLd00")).c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // A write of this process under way in the same folder.
    plat::AtomicFileWriter ongoing;
    ASSERT_TRUE(ongoing.open(path("h/b.dat")).ok);
    ASSERT_TRUE(ongoing.write("b").ok);

    ASSERT_TRUE(plat::writeFileAtomic(path("h/a.dat"), "a").ok);
    ::close(held);
    EXPECT_TRUE(ongoing.commit().ok);
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(plat::fsPath(path("h"))))
        names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"a.dat", "b.dat", ".velmora-aside-aB3dE9", "velmora-aB3dE9",
                                            ".velmora-aB3dE", ".velmora-fOlDeR", ".velmora-LiNk00",
                                            ".velmora-HeLd00"}));
    EXPECT_EQ(readFile("elsewhere"), "x");

    // A batch clears the folders it writes as well.
    plant("h/.velmora-aB3dE9", "again");
    plat::AtomicWriteBatch batch;
    batch.Write(path("h/a.dat"), "a2");
    batch.Commit();
    EXPECT_FALSE(exists("h/.velmora-aB3dE9"));

    // No name is no folder: the current one keeps what is in it.
    plant("h/.velmora-aB3dE9", "left");
    const fs::path current = fs::current_path();
    fs::current_path(plat::fsPath(path("h")));
    EXPECT_FALSE(plat::writeFileAtomic("", "x").ok);
    fs::current_path(current);
    EXPECT_TRUE(exists("h/.velmora-aB3dE9"));
}

TEST_F(AtomicWriter, OnlyStagingFoldersNobodyHoldsAreTakenAsLeftovers)
{
    namespace fs = std::filesystem;
    // Left by a copy that was stopped: staging folders, full or empty.
    plant("h/.velmora-copy-aB3dE9/sub/a.dat", "copied");
    ASSERT_TRUE(plat::createFolders(path("h/.velmora-copy-Zz0000")));
    // Not leftovers: a file, a link and a folder set aside by those names, a
    // name one letter short, the writer's temporary name on a folder, and
    // staging folders held by a copy under way, here and elsewhere.
    plant("h/.velmora-copy-FiLe00", "user file");
    writeFile("elsewhere/keep.dat", "x");
    fs::create_directory_symlink(plat::fsPath(path("elsewhere")), plat::fsPath(path("h/.velmora-copy-LiNk00")));
    plant("h/.velmora-aside-aB3dE9/mine.dat", "set aside");
    plant("h/.velmora-copy-aB3dE/mine.dat", "user folder");
    plant("h/.velmora-aB3dE9/mine.dat", "user folder");
    const plat::StagingFolder ongoing(path("h"));
    ASSERT_TRUE(ongoing.made());
    EXPECT_TRUE(plat::fileNameOf(ongoing.path()).starts_with(".velmora-copy-")) << ongoing.path();
    plant("h/.velmora-copy-HeLd00/a.dat", "copied by another process");
    const int held = ::open(plat::nativePath(path("h/.velmora-copy-HeLd00")).c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    plat::removeLeftoverStagingFolders(path("h"));
    ::close(held);
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(plat::fsPath(path("h"))))
        names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{".velmora-copy-FiLe00", ".velmora-copy-LiNk00", ".velmora-aside-aB3dE9",
                                            ".velmora-copy-aB3dE", ".velmora-aB3dE9",
                                            plat::fileNameOf(ongoing.path()), ".velmora-copy-HeLd00"}));
    EXPECT_EQ(readFile("elsewhere/keep.dat"), "x");
    EXPECT_EQ(readFile("h/.velmora-copy-HeLd00/a.dat"), "copied by another process");
}

TEST_F(AtomicWriter, ABatchRunsTheStepBeforeItsRenamesAndStopsWhenItFails)
{
    writeFile("a.dat", "a0");
    writeFile("b.dat", "b0");
    for (const bool allowed : {false, true}) {
        plat::AtomicWriteBatch batch;
        batch.Copy(path("a.dat"), path("a.dat.001"));
        batch.Write(path("a.dat"), "a1");
        batch.Write(path("b.dat"), "b1");
        int calls = 0;
        const std::vector<std::string> failed = batch.Commit([&] {
            ++calls;
            // Every file is written aside by now, none in place yet.
            EXPECT_EQ(readFile("a.dat"), "a0");
            EXPECT_EQ(readFile("b.dat"), "b0");
            return allowed;
        });
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(failed.size(), allowed ? 0u : 2u);
        EXPECT_EQ(readFile("a.dat"), allowed ? "a1" : "a0");
        EXPECT_EQ(readFile("b.dat"), allowed ? "b1" : "b0");
        EXPECT_EQ(exists("a.dat.001"), allowed);
    }
    int count = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(plat::fsPath(folder())))
        ++count;
    EXPECT_EQ(count, 3);

    // Nothing to rename: the step does not run.
    plat::AtomicWriteBatch none;
    bool ran = false;
    none.Commit([&] { return ran = true; });
    EXPECT_FALSE(ran);
}

TEST_F(AtomicWriter, ABatchWholeOrNothingChangesNoFileWhenOneCannotBeWrittenAside)
{
    // One file of the batch in a folder that is not there: with the batch
    // whole or nothing, the other keeps its content and no step runs; as
    // before, without it, the other is put in place. The failure names its path.
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "whole or nothing" : "each by itself");
        writeFile("a.dat", "a0");
        plat::AtomicWriteBatch batch;
        batch.SetWholeOrNothing(whole);
        batch.Copy(path("a.dat"), path("a.dat.001"));
        batch.Write(path("a.dat"), "a1");
        batch.Write(path("missing/b.dat"), "b1");
        bool ran = false;
        batch.Commit([&] { return ran = true; });
        EXPECT_EQ(ran, !whole);
        EXPECT_EQ(readFile("a.dat"), whole ? "a0" : "a1");
        EXPECT_EQ(exists("a.dat.001"), !whole);
        ASSERT_EQ(batch.Failures().size(), 1u);
        EXPECT_EQ(batch.Failures()[0].path, path("missing/b.dat"));
        // Not there, it cannot be made.
        EXPECT_EQ(batch.Failures()[0].failure.kind, plat::WriteFailure::Kind::Create);
        EXPECT_EQ(batch.Failures()[0].failure.path, path("missing/b.dat"));
        EXPECT_EQ(batch.Failures()[0].failure.error, ENOENT);
        std::filesystem::remove(plat::fsPath(path("a.dat.001")));
    }
}

TEST_F(AtomicWriter, FailuresNameThePathInTheProgramsCodePage)
{
    // "Durchgänge" with the a-umlaut as its one code-page byte.
    const std::string folderName = "Durchg\xE4nge_Liga";
    ASSERT_TRUE(plat::createFolders(path(folderName)));
    const std::string file = path(folderName + "/Durchgang_Liga_1_1.dat");
    using Kind = plat::WriteFailure::Kind;
    for (auto [step, kind] : {std::pair{plat::WriteStep::CreateTemp, Kind::TemporaryFile},
                              std::pair{plat::WriteStep::Write, Kind::Write},
                              std::pair{plat::WriteStep::Flush, Kind::Flush},
                              std::pair{plat::WriteStep::Rename, Kind::Replace}}) {
        plat::setWriteFaultForTesting(step);
        const auto r = plat::writeFileAtomic(file, "x");
        plat::setWriteFaultForTesting(plat::WriteStep::None);
        ASSERT_FALSE(r.ok);
        EXPECT_EQ(r.failure.kind, kind);
        EXPECT_EQ(r.failure.path, file);
        EXPECT_EQ(r.failure.error, EIO);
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
    testsupport::setMode(path("from/a.dat"), 0640);
    ASSERT_TRUE(plat::createFolders(path("to")));

    const plat::FolderCopy copy = plat::copyFolderContents(path("from"), path("to"));
    ASSERT_TRUE(copy.ok) << copy.failure.path;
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
    EXPECT_EQ(failed.failure.kind, plat::WriteFailure::Kind::Write);
    EXPECT_TRUE(failed.failure.path.starts_with(path("to2") + "/")) << failed.failure.path;
    EXPECT_EQ(failed.failure.error, ENOSPC);
}

TEST_F(AtomicWriter, ABatchPutsItsFilesInPlaceTogetherInTheOrderGiven)
{
    writeFile("h/a.dat", "a0");
    writeFile("h/b.dat", "b0");
    ASSERT_TRUE(plat::createFolders(path("g")));
    std::vector<std::string> log;
    std::vector<std::string> told;
    {
        plat::AtomicWriteBatch batch;
        // Copies hold what the path holds at that point of the batch: the
        // file on disk first, then the data given before.
        batch.Copy(path("h/a.dat"), path("h/a.dat.001"));
        batch.Write(path("h/a.dat"), "a1", [&](const plat::WriteResult& r) { told.push_back("a1 " + std::to_string(r.ok)); });
        batch.Copy(path("h/a.dat"), path("h/a.dat.002"));
        batch.Write(path("h/a.dat"), [] { return std::string("a2"); },
                    [&](const plat::WriteResult& r) { told.push_back("a2 " + std::to_string(r.ok)); });
        batch.Write(path("h/b.dat"), "b1");
        batch.Write(path("g/c.dat"), "c1");
        const plat::FolderNames::Names& names = batch.NamesIn(path("h")).all();
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
                  (std::set<std::string>{"a.dat", "b.dat", "a.dat.001", "a.dat.002"}));
        // Nothing is on disk before Commit.
        EXPECT_EQ(readFile("h/a.dat"), "a0");
        EXPECT_FALSE(exists("h/a.dat.001"));
        plat::setDurabilityLogForTesting(&log);
        EXPECT_TRUE(batch.Commit().empty());
        plat::setDurabilityLogForTesting(nullptr);
    }
    EXPECT_EQ(readFile("h/a.dat.001"), "a0");
    EXPECT_EQ(readFile("h/a.dat.002"), "a1");
    EXPECT_EQ(readFile("h/a.dat"), "a2");
    EXPECT_EQ(readFile("h/b.dat"), "b1");
    EXPECT_EQ(readFile("g/c.dat"), "c1");
    // Only the last write of a path is told its outcome.
    EXPECT_EQ(told, (std::vector<std::string>{"a2 1"}));
    // Everything made durable, then renamed in order, then each folder synced once.
    const std::vector<std::string> files = {path("h/a.dat.001"), path("h/a.dat.002"), path("h/a.dat"),
                                            path("h/b.dat"), path("g/c.dat")};
    ASSERT_EQ(log.size(), 2 * files.size() + 2);
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(log[2 * i], "flush " + files[i]);
        EXPECT_EQ(log[2 * i + 1], "rename " + files[i]);
    }
    EXPECT_EQ(log[2 * files.size()], "sync " + path("h"));
    EXPECT_EQ(log[2 * files.size() + 1], "sync " + path("g"));
    // No temporary file is left behind.
    int count = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(plat::fsPath(path("h"))))
        ++count;
    EXPECT_EQ(count, 4);
}

TEST_F(AtomicWriter, AFileOfABatchThatCannotBeWrittenKeepsItsOldContent)
{
    writeFile("keep.dat", "old");
    for (auto step : {plat::WriteStep::CreateTemp, plat::WriteStep::Write, plat::WriteStep::Flush,
                      plat::WriteStep::Rename}) {
        std::optional<plat::WriteResult> told;
        plat::AtomicWriteBatch batch;
        batch.Copy(path("keep.dat"), path("keep.dat.001"));
        batch.Write(path("keep.dat"), "new", [&](const plat::WriteResult& r) { told = r; });
        plat::setWriteFaultForTesting(step);
        const std::vector<std::string> failed = batch.Commit();
        plat::setWriteFaultForTesting(plat::WriteStep::None);
        EXPECT_EQ(failed, (std::vector<std::string>{path("keep.dat")})) << static_cast<int>(step);
        ASSERT_TRUE(told.has_value());
        EXPECT_FALSE(told->ok);
        EXPECT_EQ(told->failure.path, path("keep.dat"));
        EXPECT_EQ(told->failure.error, EIO);
        EXPECT_EQ(readFile("keep.dat"), "old");
        // A write that changed nothing leaves no copy behind.
        EXPECT_FALSE(exists("keep.dat.001")) << static_cast<int>(step);
    }
    // A batch let go without Commit writes nothing.
    {
        plat::AtomicWriteBatch batch;
        batch.Write(path("keep.dat"), "new");
    }
    EXPECT_EQ(readFile("keep.dat"), "old");
    int count = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(plat::fsPath(folder())))
        ++count;
    EXPECT_EQ(count, 1);
}

// Mended: a copy made before a file whose replace was then refused stayed
// beside it, new, though the write was told as having changed nothing.
TEST_F(AtomicWriter, ACopyMadeBeforeAFileThatDidNotTakeItsPlaceGoesAgain)
{
    using Kind = plat::WriteFailure::Kind;
    struct Case {
        const char* name;
        std::string removeRefused; // the copy may not be removed either
    };
    for (const Case& c : {Case{"removed", ""}, Case{"its removal refused", "a.dat.001"}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(plat::fsPath(path("h")));
        writeFile("h/a.dat", "a0");
        writeFile("h/b.dat", "b0");
        plat::AtomicWriteBatch batch;
        for (const char* name : {"h/a.dat", "h/b.dat"}) {
            batch.Copy(path(name), path(std::string(name) + ".001"));
            batch.Write(path(name), std::string(name) + "1");
        }
        plat::setFileRefusedForTesting("a.dat", EPERM);
        plat::setRemoveRefusedForTesting(c.removeRefused);
        EXPECT_EQ(batch.Commit(), (std::vector<std::string>{path("h/a.dat")}));
        plat::setFileRefusedForTesting("");
        plat::setRemoveRefusedForTesting("");
        EXPECT_EQ(readFile("h/a.dat"), "a0");
        EXPECT_EQ(readFile("h/b.dat"), "h/b.dat1");
        EXPECT_EQ(readFile("h/b.dat.001"), "b0") << "the copy of a file put in place stays";
        const bool kept = !c.removeRefused.empty();
        EXPECT_EQ(exists("h/a.dat.001"), kept);
        ASSERT_EQ(batch.Failures().size(), kept ? 2u : 1u);
        EXPECT_EQ(batch.Failures()[0].failure.kind, Kind::Replace);
        if (kept) {
            EXPECT_EQ(batch.Failures()[1].path, path("h/a.dat.001"));
            EXPECT_EQ(batch.Failures()[1].failure.kind, Kind::Remove);
            EXPECT_EQ(batch.Failures()[1].failure.error, EPERM);
        }
    }
}

TEST_F(AtomicWriter, RemovingAFileThatIsNotThereFailsOnlyWhereItMustStand)
{
    const auto missing = plat::removeFile(path("gone.dat"));
    EXPECT_TRUE(missing.ok);
    const auto mustStand = plat::removeFile(path("gone.dat"), true);
    EXPECT_FALSE(mustStand.ok);
    EXPECT_EQ(mustStand.failure.kind, plat::WriteFailure::Kind::Remove);
    EXPECT_EQ(mustStand.failure.path, path("gone.dat"));
    EXPECT_EQ(mustStand.failure.error, ENOENT);
    writeFile("there.dat", "x");
    EXPECT_TRUE(plat::removeFile(path("there.dat"), true).ok);
    EXPECT_FALSE(exists("there.dat"));
}

// One answer to whether a file may be written: its own rights, and with its
// folder asked, whether the folder takes the temporary file beside a file
// that stands or the new file where none stands. The seam stands for the
// rights of the place it names.
TEST_F(AtomicWriter, WhetherAFileMayBeWrittenIsToldWithTheKindAndTheReason)
{
    using Kind = plat::WriteFailure::Kind;
    using Asked = plat::RightsAsked;
    writeFile("f/there.dat", "x");
    ASSERT_TRUE(plat::createFolders(path("f/sub")));
    struct Case {
        const char* name;
        std::string rel;     // asked of
        std::string refused; // the name the seam refuses
        Asked asked;
        Kind kind; // None: may be written
        int error;
    };
    const Case cases[] = {
        {"a file that stands, its own rights", "f/there.dat", "there.dat", Asked::File, Kind::Open, EACCES},
        {"a file that stands, its folder not asked", "f/there.dat", "f", Asked::File, Kind::None, 0},
        {"a file that stands, its folder refuses", "f/there.dat", "f", Asked::FileAndFolder, Kind::TemporaryFile,
         EACCES},
        {"a file not there that may not be made", "f/new.dat", "new.dat", Asked::File, Kind::Create, EACCES},
        {"a file not there, its folder refuses", "f/new.dat", "f", Asked::FileAndFolder, Kind::Create, EACCES},
        {"a file not there, its folder not there", "f/none/new.dat", "", Asked::FileAndFolder, Kind::Create, ENOENT},
        {"its folder made in one that takes it", "f/none/new.dat", "", Asked::FileAndFoldersMade, Kind::None, 0},
        {"its folder made in one that refuses", "f/none/new.dat", "f", Asked::FileAndFoldersMade, Kind::Create,
         EACCES},
        {"a folder that refuses a new file", "f/sub", "sub", Asked::FileAndFolder, Kind::Open, EACCES},
        {"a folder that takes one", "f/sub", "", Asked::FileAndFolder, Kind::None, 0},
        {"everything allowed", "f/there.dat", "", Asked::FileAndFolder, Kind::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::setFileRefusedForTesting(c.refused, c.error, true);
        const plat::WriteFailure refused = plat::writeRefusedByRights(path(c.rel), c.asked);
        plat::setFileRefusedForTesting("");
        EXPECT_EQ(refused.kind, c.kind);
        EXPECT_EQ(refused.error, c.error);
        if (c.kind != Kind::None) {
            EXPECT_EQ(refused.path, path(c.rel));
        }
    }
    // The rights themselves: an immutable file, and a file in an immutable folder.
    {
        testsupport::ImmutableFlag locked(path("f/there.dat"));
        if (!locked.active())
            GTEST_SKIP() << "the immutable flag cannot be set here";
        const plat::WriteFailure refused = plat::writeRefusedByRights(path("f/there.dat"));
        EXPECT_EQ(refused.kind, Kind::Open);
        EXPECT_EQ(refused.error, EPERM);
    }
    testsupport::ImmutableFlag locked(path("f"));
    for (const auto& [rel, kind] : {std::pair{"f/there.dat", Kind::TemporaryFile}, std::pair{"f/new.dat", Kind::Create}}) {
        EXPECT_TRUE(plat::writeRefusedByRights(path(rel)).kind == Kind::None) << rel;
        const plat::WriteFailure refused = plat::writeRefusedByRights(path(rel), Asked::FileAndFolder);
        EXPECT_EQ(refused.kind, kind) << rel;
        EXPECT_EQ(refused.error, EPERM) << rel;
        // The writer says the same of the file not there.
        if (kind == Kind::Create) {
            const plat::WriteResult written = plat::writeFileAtomic(path(rel), "new");
            EXPECT_EQ(written.failure.kind, Kind::Create);
            EXPECT_EQ(written.failure.error, EPERM);
        }
    }
}

// The seam that stands for the immutable flag where it cannot be set: a
// place refused by its whole path is refused as the flag refuses it, a
// refused folder neither takes nor gives up a name, and a place of the same
// name elsewhere stays writable.
TEST_F(AtomicWriter, APlaceTheSeamRefusesIsRefusedAsTheFlagRefusesIt)
{
    using Kind = plat::WriteFailure::Kind;
    writeFile("a/there.dat", "old");
    writeFile("b/there.dat", "old");
    writeFile("elsewhere/a/there.dat", "old");
    plat::setPlacesRefusedForTesting({path("a/there.dat"), path("b")});
    const struct {
        const char* rel;
        Kind kind; // None: written
    } writes[] = {
        {"a/there.dat", Kind::Open},
        {"b/there.dat", Kind::TemporaryFile},
        {"b/new.dat", Kind::Create},
        {"a/new.dat", Kind::None},
        {"elsewhere/a/there.dat", Kind::None},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.rel);
        const plat::WriteResult written = plat::writeFileAtomic(path(w.rel), "new");
        EXPECT_EQ(written.failure.kind, w.kind);
        EXPECT_EQ(written.failure.error, w.kind == Kind::None ? 0 : EPERM);
        EXPECT_EQ(plat::writeRefusedByRights(path(w.rel), plat::RightsAsked::FileAndFolder).kind, w.kind);
    }
    int error = 0;
    EXPECT_FALSE(plat::createFolders(path("b/new/deeper"), &error));
    EXPECT_EQ(error, EPERM);
    EXPECT_EQ(plat::openRegularFile(path("b/note"), O_WRONLY | O_CREAT), -1);
    EXPECT_EQ(errno, EPERM);
    for (const char* rel : {"a/there.dat", "b/there.dat"})
        EXPECT_EQ(plat::removeFile(path(rel)).failure.error, EPERM) << rel;
    EXPECT_EQ(testsupport::namesInFolder(path("b")), std::vector<std::string>{"there.dat"});
    EXPECT_EQ(readFile("a/there.dat"), "old");
    plat::setPlacesRefusedForTesting({});
    EXPECT_TRUE(plat::writeFileAtomic(path("b/new.dat"), "new").ok);
    EXPECT_TRUE(plat::createFolders(path("b/new/deeper")));
}

TEST_F(AtomicWriter, AWrittenFileIsToldWithItsStampAndAStampShowsAChange)
{
    std::optional<plat::WriteResult> told;
    plat::AtomicWriteBatch batch;
    batch.Write(path("s.dat"), "one", [&](const plat::WriteResult& r) { told = r; });
    batch.Commit();
    ASSERT_TRUE(told && told->ok && told->stamp);
    EXPECT_EQ(*told->stamp, *plat::fileStamp(path("s.dat")));
    EXPECT_EQ(told->stamp->size, 3);
    // Just written: its times cannot yet show a change within their resolution.
    EXPECT_TRUE(plat::stampMayHideChange(*told->stamp, plat::fileClockNow()));
    EXPECT_FALSE(plat::stampMayHideChange(*told->stamp, plat::fileClockNow() + 3000000000LL));
    writeFile("s.dat", "two");
    EXPECT_NE(*plat::fileStamp(path("s.dat")), *told->stamp);
}
