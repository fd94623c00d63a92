// The points at which a test ends the program: counted only below the
// folder named, before and after each change, and the process ended at the
// one asked for, with nothing put back.
#include "platform/filewriter.h"
#include "platform/killpoint.h"
#include "platform/paths.h"

#include "support/fixtures.h"

#include <cstdlib>
#include <string>

namespace {

class KillPoint : public testsupport::ProgramFolderTest {};

// The child: two writes and a removal, one write outside the folder named.
TEST_F(KillPoint, ChildWritesAndRemoves)
{
    const char* place = std::getenv("VELMORA_KILL_FOLDER");
    if (!place || !*place)
        GTEST_SKIP() << "run by KillPoint.CountsOnlyBelowTheFolderAndEndsAtTheOneAsked only";
    const std::string root = plat::folderOf(place);
    ASSERT_TRUE(plat::writeFileAtomic(root + "/out/b.txt", "elsewhere"));
    ASSERT_TRUE(plat::writeFileAtomic(std::string(place) + "/a.txt", "new"));
    ASSERT_TRUE(plat::removeFile(std::string(place) + "/c.txt"));
}

TEST_F(KillPoint, CountsOnlyBelowTheFolderAndEndsAtTheOneAsked)
{
    // The write of a.txt: temporary file made (points 1, 2), written (3,
    // 4), renamed over a.txt (5, 6); the removal of c.txt (7, 8).
    struct Case {
        const char* at;
        bool ended;
        const char* a; // what a.txt holds then
        bool cStays;
        bool temporaryLeft;
    };
    const Case cases[] = {
        {"", false, "new", false, false},  {"1", true, "old", true, false}, {"2", true, "old", true, true},
        {"5", true, "old", true, true},   {"6", true, "new", true, false}, {"7", true, "new", true, false},
        {"8", true, "new", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("at ") + c.at);
        const std::string root = path(std::string("run") + c.at);
        ASSERT_TRUE(plat::createFolders(root + "/in"));
        ASSERT_TRUE(plat::createFolders(root + "/out"));
        // The child's own temporary folders stay in this test's, also when it is ended.
        ASSERT_TRUE(plat::createFolders(root + "/tmp"));
        ASSERT_TRUE(plat::writeFileAtomic(root + "/in/a.txt", "old"));
        ASSERT_TRUE(plat::writeFileAtomic(root + "/in/c.txt", "c"));
        const int exit = testsupport::runThisTestProgram(
            "KillPoint.ChildWritesAndRemoves",
            {{"VELMORA_KILL_FOLDER", root + "/in"}, {"VELMORA_KILL_AT", c.at}, {"VELMORA_KILL_COUNT", root + "/count"},
             {"TMPDIR", root + "/tmp"}});
        EXPECT_EQ(exit, c.ended ? -1 : 0);
        EXPECT_EQ(plat::readFile(root + "/count").value_or(""), std::string(c.ended ? c.at : "8") + "\n");
        EXPECT_EQ(plat::readFile(root + "/in/a.txt").value_or(""), c.a);
        EXPECT_EQ(plat::fileExists(root + "/in/c.txt"), c.cStays);
        EXPECT_EQ(plat::readFile(root + "/out/b.txt").value_or(""), "elsewhere");
        bool temporary = false;
        for (const std::string& name : testsupport::namesInFolder(root + "/in"))
            temporary = temporary || name.starts_with(".velmora-");
        EXPECT_EQ(temporary, c.temporaryLeft);
    }
}

} // namespace
