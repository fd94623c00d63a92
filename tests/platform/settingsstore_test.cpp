/*
 * Drives SettingsStore through its static calls: keys and values are created, read, overwritten
 * and deleted, singly and in batches. An absent value reads as an empty optional, which the tests
 * keep apart from a stored empty string. Two tests point the settings folder at a plain file to
 * make writes fail, and do so last because later writes in the same test would fail too. The last
 * test reads the INI file itself, since the store's own lookups ignore letter case and cannot show
 * which spelling was kept.
 */
#include "platform/settingsstore.h"
#include "platform/paths.h"

#include "support/fixtures.h"

#include <QSettings>

using plat::RegRoot;
using plat::SettingsStore;

class Store : public testsupport::ProgramFolderTest {};

TEST_F(Store, KeysValuesAndTheirAbsence)
{
    EXPECT_FALSE(SettingsStore::keyExists(RegRoot::ClassesRoot, "Velmora\\Version"));
    EXPECT_FALSE(SettingsStore::readString(RegRoot::ClassesRoot, "Velmora\\Version", "User"));

    ASSERT_TRUE(SettingsStore::createKey(RegRoot::ClassesRoot, "Velmora\\Version"));
    // Creating a nested key makes its parent exist as well, and a leading backslash in a path
    // makes no difference.
    EXPECT_TRUE(SettingsStore::keyExists(RegRoot::ClassesRoot, "Velmora"));
    EXPECT_TRUE(SettingsStore::keyExists(RegRoot::ClassesRoot, "\\Velmora\\Version"));
    EXPECT_FALSE(SettingsStore::readString(RegRoot::ClassesRoot, "Velmora\\Version", "User"));

    ASSERT_TRUE(SettingsStore::writeString(RegRoot::ClassesRoot, "Velmora\\Version", "User", ""));
    // Comparing the optional with "" holds only if a value is present, so this also proves that
    // the empty string was stored.
    EXPECT_EQ(SettingsStore::readString(RegRoot::ClassesRoot, "Velmora\\Version", "User"), "");
    // The bytes 0x80 and 0xE4 are not valid UTF-8 here, so they come back unchanged only if the
    // store converts or escapes them on the way to the file and back.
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
    // Nothing can be created beneath a regular file, whatever rights the user running the test
    // has.
    writeFile("blocked", "a file where the folder should be");
    plat::setSettingsFolder(path("blocked"));
    EXPECT_FALSE(SettingsStore::writeString(RegRoot::CurrentUser, "K", "V", "x"));
    EXPECT_FALSE(SettingsStore::createKey(RegRoot::CurrentUser, "K"));
}

TEST_F(Store, SeveralValuesOfAKeyAtOnce)
{
    // File2 and File4 stay unset, so the batch below meets four cases: File1 is deleted, File2
    // added, File3 overwritten and File4 deleted though absent.
    ASSERT_TRUE(SettingsStore::writeString(RegRoot::CurrentUser, "Velmora\\Recent", "File1", "a.dat"));
    ASSERT_TRUE(SettingsStore::writeString(RegRoot::CurrentUser, "Velmora\\Recent", "File3", "c.dat"));

    // Names and the key match without regard to letter case, as one by one.
    ASSERT_TRUE(SettingsStore::writeValues(RegRoot::CurrentUser, "velmora\\RECENT",
                                           {{"file1", std::nullopt}, {"File2", "b.dat"}, {"FILE3", "d.dat"},
                                            {"File4", std::nullopt}}));
    // The results come in the order of the names asked for, with an empty optional in the place of
    // each absent one.
    const std::vector<std::optional<std::string>> read =
        SettingsStore::readStrings(RegRoot::CurrentUser, "Velmora\\Recent", {"File1", "file2", "File3", "File4"});
    EXPECT_EQ(read, (std::vector<std::optional<std::string>>{std::nullopt, "b.dat", "d.dat", std::nullopt}));
    EXPECT_EQ(SettingsStore::readString(RegRoot::CurrentUser, "Velmora\\Recent", "File3"), "d.dat");
    EXPECT_TRUE(SettingsStore::keyExists(RegRoot::CurrentUser, "Velmora\\Recent"));

    // Deleting only what is not there leaves no key behind.
    ASSERT_TRUE(SettingsStore::writeValues(RegRoot::ClassesRoot, "K", {{"V", std::nullopt}}));
    EXPECT_FALSE(SettingsStore::keyExists(RegRoot::ClassesRoot, "K"));

    writeFile("blocked", "a file where the folder should be");
    plat::setSettingsFolder(path("blocked"));
    EXPECT_FALSE(SettingsStore::writeValues(RegRoot::CurrentUser, "K", {{"V", "x"}}));
}

TEST_F(Store, OneCallMatchesTheNamesItWroteOrDeletedItself)
{
    // Set and set again under another spelling: one value.
    ASSERT_TRUE(SettingsStore::writeValues(RegRoot::CurrentUser, "K", {{"New", "1"}, {"NEW", "2"}}));
    // Deleted, then set under another spelling: the new spelling.
    ASSERT_TRUE(SettingsStore::writeString(RegRoot::CurrentUser, "K", "Old", "1"));
    ASSERT_TRUE(SettingsStore::writeValues(RegRoot::CurrentUser, "K", {{"Old", std::nullopt}, {"oLD", "2"}}));

    // The expected list also holds a ".key" entry, which the test did not write as a value. "New"
    // keeps its first spelling but has the second value, 2.
    QSettings ini(QString::fromStdString(plat::settingsFolder() + "/HKEY_CURRENT_USER.ini"), QSettings::IniFormat);
    ini.beginGroup("K");
    EXPECT_EQ(ini.childKeys(), (QStringList{".key", "New", "oLD"}));
    EXPECT_EQ(ini.value("New").toString(), "2");
    EXPECT_EQ(ini.value("oLD").toString(), "2");
}
