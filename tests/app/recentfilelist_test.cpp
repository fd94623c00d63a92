// The recent-file names as the File menu shows them, and the list as the
// settings store keeps it.
#include "app/recentfilelist.h"

#include "platform/paths.h"
#include "platform/settingsstore.h"
#include "platform/writequeue.h"
#include "support/fixtures.h"

#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

class RecentFileNames : public testsupport::ProgramFolderTest {};

TEST_F(RecentFileNames, LongPathsGiveWayFromTheLeft)
{
    CRecentFileList empty("Software\\Test\\Recent File List", "File%d", 4, 30);
    EXPECT_EQ(empty.GetDisplayName(0), "");
    struct Case {
        const char* path;
        const char* shown;
    };
    const Case cases[] = {
        {"/home/verein/a.dat", "&1 /home/verein/a.dat"},
        {"/home/verein/turniere/2024/mannschaft.dat", "&1 /.../2024/mannschaft.dat"},
        {"/home/verein/turniere/eine_sehr_lange_veranstaltung.dat", "&1 eine_sehr_lange_veranstaltung.dat"},
        {"C:\\Turniere\\Verein\\Jahr\\Finale.dat", "&1 C:\\...\\Verein\\Jahr\\Finale.dat"},
        {"/home/Schuster & Co/x.dat", "&1 /home/Schuster && Co/x.dat"},
    };
    for (const Case& c : cases) {
        CRecentFileList one("Software\\Test\\Recent File List", "File%d", 4, 30);
        one.Add(c.path);
        EXPECT_EQ(one.GetDisplayName(0), c.shown) << c.path;
    }
}

TEST_F(RecentFileNames, TheStoreHoldsTheListAfterEveryAddAndIsNotWrittenWhenItHoldsItAlready)
{
    const std::string key = "Software\\Test\\Recent File List";
    const std::vector<std::string> entries = {"File1", "File2", "File3", "File4"};
    const std::string store = plat::joinPath(plat::settingsFolder(), "HKEY_CURRENT_USER.ini");
    auto inode = [&store] {
        struct stat st {};
        return ::stat(store.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    CRecentFileList list(key, "File%d", 4, 30);
    // What the store holds: the list, an empty place as no entry.
    auto expectStoreHoldsList = [&](const std::string& step) {
        const auto stored = plat::SettingsStore::readStrings(plat::RegRoot::CurrentUser, key, entries);
        for (int i = 0; i < 4; ++i) {
            const std::string& name = list[i];
            EXPECT_EQ(stored[static_cast<size_t>(i)], name.empty() ? std::nullopt : std::optional<std::string>(name))
                << step << ", File" << i + 1;
        }
    };
    ASSERT_TRUE(list.Add("/a.dat"));
    expectStoreHoldsList("a");
    const auto written = inode();
    ASSERT_NE(written, 0u);

    // The same event again: nothing to write.
    EXPECT_TRUE(list.Add("/a.dat"));
    expectStoreHoldsList("a again");
    EXPECT_EQ(inode(), written);

    // Another copy of the program wrote its own list meanwhile: it is written over.
    ASSERT_TRUE(plat::SettingsStore::writeValues(plat::RegRoot::CurrentUser, key,
                                                 {{"File1", "/b.dat"}, {"File2", "/a.dat"}}));
    EXPECT_TRUE(list.Add("/a.dat"));
    expectStoreHoldsList("a over another list");

    for (const char* path : {"/b.dat", "/c.dat", "/b.dat", "/d.dat", "/e.dat", "/d.dat"}) {
        EXPECT_TRUE(list.Add(path));
        expectStoreHoldsList(path);
    }
    // The store's entries gone: the list goes back in.
    ASSERT_TRUE(plat::SettingsStore::writeValues(plat::RegRoot::CurrentUser, key,
                                                 {{"File1", std::nullopt}, {"File2", std::nullopt}}));
    EXPECT_TRUE(list.Add("/d.dat"));
    expectStoreHoldsList("d after the entries went");
    EXPECT_EQ(list[0], "/d.dat");
    EXPECT_EQ(list[1], "/e.dat");
}

TEST_F(RecentFileNames, TwoOpensWithinOneQueuedWriteLeaveTheStoreInTheListsOrder)
{
    // The second Open puts the list back as the store still holds it while
    // the first Open's write waits: that write must not be the last one.
    const std::string key = "Software\\Test\\Recent File List";
    CRecentFileList list(key, "File%d", 4, 30);
    ASSERT_TRUE(list.Add("/a.dat"));
    ASSERT_TRUE(list.Add("/b.dat"));
    plat::WriteQueue queue;
    list.SetWriteRunner([&queue](std::function<void()> write) { queue.Post(std::move(write)); });
    std::promise<void> disk;
    queue.Post([ready = disk.get_future().share()] { ready.wait(); });
    EXPECT_TRUE(list.Add("/a.dat"));
    EXPECT_TRUE(list.Add("/b.dat"));
    disk.set_value();
    queue.Wait();
    EXPECT_EQ(plat::SettingsStore::readStrings(plat::RegRoot::CurrentUser, key, {"File1", "File2", "File3"}),
              (std::vector<std::optional<std::string>>{"/b.dat", "/a.dat", std::nullopt}));

    // Once the writes ran, the store is what counts again.
    ASSERT_TRUE(plat::SettingsStore::writeValues(plat::RegRoot::CurrentUser, key, {{"File1", "/c.dat"}}));
    EXPECT_TRUE(list.Add("/b.dat"));
    queue.Wait();
    EXPECT_EQ(plat::SettingsStore::readStrings(plat::RegRoot::CurrentUser, key, {"File1", "File2"}),
              (std::vector<std::optional<std::string>>{"/b.dat", "/a.dat"}));
}
