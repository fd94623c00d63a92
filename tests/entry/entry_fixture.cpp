/*
 * Prepares a team event inside the base fixture's program folder and gives the entry tests helpers
 * around it. The helpers share one view: SetUp gives its list eleven columns, addTeams fills them,
 * and activateRow sets the path and row a dialog starts from. Player files are written enciphered,
 * and decipherFile gives such files back as plain sections.
 */
#include "entry_fixture.h"

#include "core/inifile.h"
#include "core/stringcipher.h"
#include "platform/paths.h"

#include <filesystem>

namespace entrytest {

std::vector<PlainSection> decipherFile(const std::string& path)
{
    bool loaded = false;
    auto sections = testsupport::decipherFile(path, &loaded);
    EXPECT_TRUE(loaded) << path;
    return sections;
}

void TeamEntryTest::SetUp()
{
    ProgramFolderTest::SetUp();
    copyShippedResources();
    chooseLanguage("deutsch");
    plat::createFolders(path("Sonstiges"));
    plat::createFolders(path("Liga"));
    view.m_languageName = "deutsch";
    view.m_modeTeam = true;
    view.m_Veranstaltungsart = kKind;
    view.m_Datum = kDate;
    for (int c = 0; c < 11; ++c)
        view.m_list.InsertColumn(c, "Spalte" + std::to_string(c));
}

void TeamEntryTest::addTeams(int count)
{
    for (int i = 1; i <= count; ++i) {
        const int r = view.m_list.InsertItem(view.m_list.GetItemCount(), std::to_string(i));
        // Cell 0 repeats the rank inserted above, so the loop starts at column 1. Team 2 gets 4,
        // 2, "20 : 7", "1.500", "-1" and "Disqualifiziert" after its country.
        const Row cells = {std::to_string(i), std::to_string(i), "Verein " + std::to_string(i), "A",
                           std::to_string(2 * i), std::to_string(i), std::to_string(10 * i) + " : 7",
                           "1.500", std::to_string(i - 3), i == 2 ? "Disqualifiziert" : "", i == 3 ? "6" : ""};
        for (int c = 1; c < 11; ++c)
            view.m_list.SetItemText(r, c, cells[c]);
    }
    // Taken from the list rather than from count, so it stays right after a second call.
    view.m_rowCount = view.m_list.GetItemCount();
}

Row TeamEntryTest::row(int index) const
{
    return view.m_list.GetRow(index).cells;
}

std::vector<Row> TeamEntryTest::rows() const
{
    std::vector<Row> out;
    for (int r = 0; r < view.m_list.GetItemCount(); ++r)
        out.push_back(row(r));
    return out;
}

void TeamEntryTest::activateRow(int index, bool makePlayerFolder)
{
    view.m_eventFilePath = path("Liga/liga.dat");
    view.m_saveOnDialogClose = true;
    view.m_activatedRow = index;
    if (makePlayerFolder)
        plat::createFolders(path(kPlayerFolder));
}

std::string TeamEntryTest::playerFile(const std::string& club, int number)
{
    return std::string(kPlayerFolder) + "/" + club + "_" + std::to_string(number) + ".dat";
}

void TeamEntryTest::writePlayerFile(const std::string& rel, const std::vector<std::string>& keys,
                                    const std::vector<std::string>& values)
{
    const CStringCipher cipher;
    // Removed first so that no keys of an earlier call survive; a missing file is no error here.
    std::filesystem::remove(plat::fsPath(path(rel)));
    CIniTextFile file(4);
    ASSERT_TRUE(file.LoadPath(path(rel), false, true, false, false));
    const std::string section = cipher.Encrypt("Spieler_Mannschaft");
    // Keys and values are paired by index, so values needs at least as many entries as keys.
    for (size_t i = 0; i < keys.size(); ++i)
        file.SetValue(section, cipher.Encrypt(keys[i]), cipher.Encrypt(values[i]));
    file.Save(false);
    ASSERT_FALSE(file.LastSaveFailed());
}

} // namespace entrytest
