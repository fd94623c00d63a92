/*
 * Checks how CRegValueString splits a backslash path into key and value name, reads and writes
 * that value in the settings store, and reports failure. The tests alternate between the object
 * and direct SettingsStore calls, so that one side changes the store and the other shows the
 * effect. The object remembers its value, which makes the order of reads, writes and outside
 * changes matter. Some tests write or inspect the store's ini file itself.
 */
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

    // Creating the key alone, still without a value, turns the answer from "ERROR" into the
    // default.
    ASSERT_TRUE(SettingsStore::createKey(RegRoot::ClassesRoot, "Velmora\\Version"));
    EXPECT_EQ(v.Read(), "dflt");

    ASSERT_TRUE(SettingsStore::writeString(RegRoot::ClassesRoot, "Velmora\\Version", "User", ""));
    EXPECT_EQ(v.Read(), ""); // an empty stored string is not the default
    EXPECT_TRUE(v.IsRead());
}

TEST_F(RegValue, PathSplitting)
{
    // Leading backslashes are dropped and the last remaining one divides key from value name, so
    // here the key is empty.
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
    // The object still remembers "a", takes the value as unchanged and so leaves the deleted entry
    // missing.
    ASSERT_EQ(once.SetValue("a"), CRegValueString::Success);
    EXPECT_FALSE(SettingsStore::readString(RegRoot::ClassesRoot, "K", "V")); // not written again

    // With the third argument true an unchanged value is written as well, which brings the deleted
    // entry back.
    CRegValueString always("K\\W", "", true);
    ASSERT_EQ(always.SetValue("a"), CRegValueString::Success);
    ASSERT_TRUE(SettingsStore::deleteValue(RegRoot::ClassesRoot, "K", "W"));
    ASSERT_EQ(always.SetValue("a"), CRegValueString::Success);
    EXPECT_EQ(SettingsStore::readString(RegRoot::ClassesRoot, "K", "W"), "a");
    EXPECT_EQ(always.Get(), "a");
}

TEST_F(RegValue, UnwritableStoreIsReported)
{
    // A plain file stands where the settings folder should be, so nothing can be created below it.
    writeFile("blocked", "x");
    plat::setSettingsFolder(path("blocked"));
    CRegValueString v("Velmora\\Version\\Passwd");
    EXPECT_EQ(v.SetValue("secret"), CRegValueString::KeyNotCreated);
    EXPECT_FALSE(v.IsRead());
}

TEST_F(RegValue, AStoreFileThatDoesNotReadCleanlyIsNotWrittenTo)
{
    const std::string store = ".settings/HKEY_CLASSES_ROOT.ini";
    writeFile(store, "[K]\n.key=true\nUser=old\n");
    CRegValueString v("K\\User", "", true);
    EXPECT_EQ(v.Get(), "old");

    // Changed behind the object's back, with a section line left open.
    writeFile(store, "[K]\n.key=true\nUser=old\n[Open\n");
    EXPECT_EQ(v.SetValue("new"), CRegValueString::KeyNotCreated);
    // Reading still finds the old value in the damaged file; only writing is refused.
    EXPECT_EQ(SettingsStore::readString(RegRoot::ClassesRoot, "K", "User"), "old");
}

TEST_F(RegValue, KeyAndValueNamesAreFoundWhateverTheirLetterCase)
{
    {
        // The reads below use objects of their own, so they see the store and not a remembered
        // value.
        CRegValueString stored("K\\Version\\User", "");
        ASSERT_EQ(stored.SetValue("anna"), CRegValueString::Success);
    }
    const struct {
        const char* path;
        const char* read;
    } cases[] = {
        {"k\\version\\user", "anna"}, {"K\\VERSION\\USER", "anna"}, {"\\k\\Version\\uSER", "anna"},
        {"K\\Version\\Users", "dflt"}, // another value: the default
        {"K\\Versio\\User", "ERROR"},  // another key
    };
    for (const auto& c : cases) {
        CRegValueString v(c.path, "dflt");
        EXPECT_EQ(v.Read(), c.read) << c.path;
    }

    // Written under another spelling, the value stays the one value, and the
    // names keep the spelling they were made with.
    CRegValueString other("k\\VERSION\\user", "");
    ASSERT_EQ(other.SetValue("bert"), CRegValueString::Success);
    EXPECT_EQ(CRegValueString("K\\Version\\User", "").Read(), "bert");
    EXPECT_TRUE(SettingsStore::keyExists(RegRoot::ClassesRoot, "k\\version"));
    ASSERT_TRUE(SettingsStore::deleteValue(RegRoot::ClassesRoot, "k\\version", "USER"));
    EXPECT_EQ(CRegValueString("K\\Version\\User", "dflt").Read(), "dflt");

    QSettings ini(QString::fromStdString(plat::settingsFolder() + "/HKEY_CLASSES_ROOT.ini"), QSettings::IniFormat);
    // A second spelling kept as a key of its own would show up here as another group.
    EXPECT_EQ(ini.childGroups(), QStringList{"K"});
    ini.beginGroup("K");
    EXPECT_EQ(ini.childGroups(), QStringList{"Version"});
}
