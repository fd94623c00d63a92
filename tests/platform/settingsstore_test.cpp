#include "platform/settingsstore.h"
#include "platform/paths.h"

#include "support/fixtures.h"

using plat::RegRoot;
using plat::SettingsStore;

class Store : public testsupport::ProgramFolderTest {};

TEST_F(Store, KeysValuesAndTheirAbsence)
{
    EXPECT_FALSE(SettingsStore::keyExists(RegRoot::ClassesRoot, "Velmora\\Version"));
    EXPECT_FALSE(SettingsStore::readString(RegRoot::ClassesRoot, "Velmora\\Version", "User"));

    ASSERT_TRUE(SettingsStore::createKey(RegRoot::ClassesRoot, "Velmora\\Version"));
    EXPECT_TRUE(SettingsStore::keyExists(RegRoot::ClassesRoot, "Velmora"));
    EXPECT_TRUE(SettingsStore::keyExists(RegRoot::ClassesRoot, "\\Velmora\\Version"));
    EXPECT_FALSE(SettingsStore::readString(RegRoot::ClassesRoot, "Velmora\\Version", "User"));

    ASSERT_TRUE(SettingsStore::writeString(RegRoot::ClassesRoot, "Velmora\\Version", "User", ""));
    EXPECT_EQ(SettingsStore::readString(RegRoot::ClassesRoot, "Velmora\\Version", "User"), "");
    ASSERT_TRUE(SettingsStore::writeString(RegRoot::ClassesRoot, "Velmora\\Version", "Passwd", "A\x80\xE4"));
    EXPECT_EQ(SettingsStore::readString(RegRoot::ClassesRoot, "Velmora\\Version", "Passwd"), "A\x80\xE4");

    // Roots are separate, and a value right under the root has an empty key path.
    EXPECT_FALSE(SettingsStore::keyExists(RegRoot::CurrentUser, "Velmora"));
    ASSERT_TRUE(SettingsStore::writeString(RegRoot::CurrentUser, "", "Top", "1"));
    EXPECT_EQ(SettingsStore::readString(RegRoot::CurrentUser, "", "Top"), "1");

    ASSERT_TRUE(SettingsStore::deleteValue(RegRoot::ClassesRoot, "Velmora\\Version", "User"));
    EXPECT_FALSE(SettingsStore::readString(RegRoot::ClassesRoot, "Velmora\\Version", "User"));
}

TEST_F(Store, UnwritableStoreIsReported)
{
    writeFile("blocked", "a file where the folder should be");
    plat::setSettingsFolder(path("blocked"));
    EXPECT_FALSE(SettingsStore::writeString(RegRoot::CurrentUser, "K", "V", "x"));
    EXPECT_FALSE(SettingsStore::createKey(RegRoot::CurrentUser, "K"));
}
