#include "core/regvaluestring.h"

#include "support/fixtures.h"

#include <QSettings>

using plat::RegRoot;
using plat::SettingsStore;

class RegValue : public testsupport::ProgramFolderTest {};

TEST_F(RegValue, MissingKeyGivesErrorMissingValueGivesDefault)
{
    CRegValueString v("Velmora\\Version\\User", "dflt");
    EXPECT_EQ(v.Read(), "ERROR");
    EXPECT_FALSE(v.IsRead());

    ASSERT_TRUE(SettingsStore::createKey(RegRoot::ClassesRoot, "Velmora\\Version"));
    EXPECT_EQ(v.Read(), "dflt");

    ASSERT_TRUE(SettingsStore::writeString(RegRoot::ClassesRoot, "Velmora\\Version", "User", ""));
    EXPECT_EQ(v.Read(), ""); // an empty stored string is not the default
    EXPECT_TRUE(v.IsRead());
}

TEST_F(RegValue, PathSplitting)
{
    CRegValueString top("\\\\Direct");
    EXPECT_EQ(top.KeyPath(), "");
    EXPECT_EQ(top.ValueName(), "Direct");
    EXPECT_EQ(top.Read(), ""); // the root always exists; missing value gives the default
    ASSERT_EQ(top.SetValue("x"), CRegValueString::Success);
    EXPECT_EQ(SettingsStore::readString(RegRoot::ClassesRoot, "", "Direct"), "x");

    CRegValueString deep("\\A\\B\\C\\Name");
    EXPECT_EQ(deep.KeyPath(), "A\\B\\C");
    EXPECT_EQ(deep.ValueName(), "Name");
}

TEST_F(RegValue, SetValueWritesOnlyOnChangeUnlessAlways)
{
    // Count writes by removing the value behind the object's back.
    CRegValueString once("K\\V");
    ASSERT_EQ(once.SetValue("a"), CRegValueString::Success);
    ASSERT_TRUE(SettingsStore::deleteValue(RegRoot::ClassesRoot, "K", "V"));
    ASSERT_EQ(once.SetValue("a"), CRegValueString::Success);
    EXPECT_FALSE(SettingsStore::readString(RegRoot::ClassesRoot, "K", "V")); // not written again

    CRegValueString always("K\\W", "", true);
    ASSERT_EQ(always.SetValue("a"), CRegValueString::Success);
    ASSERT_TRUE(SettingsStore::deleteValue(RegRoot::ClassesRoot, "K", "W"));
    ASSERT_EQ(always.SetValue("a"), CRegValueString::Success);
    EXPECT_EQ(SettingsStore::readString(RegRoot::ClassesRoot, "K", "W"), "a");
    EXPECT_EQ(always.Get(), "a");
}

TEST_F(RegValue, UnwritableStoreIsReported)
{
    writeFile("blocked", "x");
    plat::setSettingsFolder(path("blocked"));
    CRegValueString v("Velmora\\Version\\Passwd");
    EXPECT_NE(v.SetValue("secret"), CRegValueString::Success);
    EXPECT_FALSE(v.IsRead());
}
