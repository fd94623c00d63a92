/*
 * Prepares a program folder for each test and gives the tests short ways to work on the manager
 * and its files. SetUp() has to run before open(), and the view helpers take the manager that
 * open() returns. Texts are read from the language file itself, so expected messages follow its
 * wording. Records are written and read with the program's own cipher and XML classes, which lets
 * tests deal in plain values while the files hold encrypted ones. The helpers that open a view
 * clear the recorded messages, so a test counts only what it causes.
 */
#include "clubdata_fixture.h"

#include "clubdata/clubfields.h"
#include "core/dataxmlfile.h"
#include "core/inifile.h"
#include "core/stringcipher.h"

namespace clubtest {

void ClubDataTest::SetUp()
{
    ProgramFolderTest::SetUp();
    copyShippedResources();
    chooseLanguage("deutsch");
}

std::unique_ptr<CDatenManagerLogic> ClubDataTest::open()
{
    auto dlg = std::make_unique<CDatenManagerLogic>();
    // EXPECT is used because ASSERT works only in functions that return void; a failed start is
    // reported and the manager is still returned.
    EXPECT_TRUE(dlg->OnInitDialog());
    ui().reset();
    return dlg;
}

// Loads the file anew on each call, so changes by setText() and removeText() show at once. A
// missing key gives an empty string.
std::string ClubDataTest::text(const std::string& section, const std::string& key) const
{
    CIniTextFile file(4);
    file.LoadPathReadOnly(path("Sprachen/deutsch.dll"), false);
    return file.GetValue(section, key, "");
}

std::string ClubDataTest::msg(int number) const
{
    return text("Meldung_Fehler_Veranstaltung", "msgFehler" + std::to_string(number));
}

std::string ClubDataTest::caption(const char* key) const
{
    return text("MESSAGE_BOX", key);
}

// An ASSERT that fails in here ends this helper but not the test that called it.
void ClubDataTest::setText(const std::string& section, const std::string& key, const std::string& value)
{
    // A ";" goes into the line as a translator types it, starting a comment
    // there; the key file would write the value so that it reads back whole.
    const char* const marker = "\x01setText\x01";
    const bool byHand = value.find(';') != std::string::npos;
    CIniTextFile file(4);
    ASSERT_TRUE(file.LoadPath(path("Sprachen/deutsch.dll"), false, false, false, false));
    file.SetValue(section, key, byHand ? marker : value);
    file.Save(false);
    ASSERT_FALSE(file.LastSaveFailed());
    if (byHand) {
        std::string bytes = readFile("Sprachen/deutsch.dll");
        // Including the "=" and the line end makes sure the whole value is exchanged and the key
        // before it stays.
        const std::string line = "=" + std::string(marker) + "\r\n";
        const size_t at = bytes.find(line);
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at, line.size(), "=" + value + "\r\n");
        writeFile("Sprachen/deutsch.dll", bytes);
    }
}

void ClubDataTest::removeText(const std::string& section, const std::string& key)
{
    CIniTextFile file(4);
    ASSERT_TRUE(file.LoadPath(path("Sprachen/deutsch.dll"), false, false, false, false));
    file.DeleteKey(section, key);
    file.Save(false);
    ASSERT_FALSE(file.LastSaveFailed());
}

void ClubDataTest::writeRecords(const std::string& file, const std::vector<Record>& records)
{
    const CStringCipher cipher;
    CXmlFile xml(clubdata::kRootName);
    xml.SetDeclaration(clubdata::kDeclaration);
    for (const Record& record : records) {
        XmlItem* task = xml.AddItem("TASK", "");
        // Field names stay readable, only the values are encrypted. Fields are written in the
        // order of the record, and a name given twice is written twice.
        for (const auto& [field, value] : record)
            task->AddItem(field, cipher.Encrypt(value));
    }
    writeFile("Sonstiges/" + file, "");
    ASSERT_TRUE(xml.Save(sonstiges(file), CXmlFile::kAttributeLimit));
}

// The caller can pass a pointer to learn whether loading succeeded, since an empty result alone
// may also mean a file without records.
std::vector<PlainRecord> ClubDataTest::readRecords(const std::string& file, bool* loaded) const
{
    const CStringCipher cipher;
    DataXmlFile xml(clubdata::kRootName, "");
    const bool ok = xml.Load(sonstiges(file), true);
    if (loaded)
        *loaded = ok;
    std::vector<PlainRecord> out;
    for (const XmlItem* task = xml.m_root.GetItemConst("TASK"); task; task = task->GetNextSibling()) {
        PlainRecord record;
        XmlItem::Position pos = task->GetFirstChildPosition();
        while (pos) {
            const XmlItem* field = task->GetNextChild(pos);
            // If a record holds the same field twice, the later value replaces the earlier one.
            record[field->GetName()] = cipher.Decrypt(field->GetValue());
        }
        out.push_back(record);
    }
    return out;
}

std::vector<std::vector<std::string>> ClubDataTest::rows(const CDatenManagerLogic& dlg)
{
    std::vector<std::vector<std::string>> out;
    for (int r = 0; r < dlg.m_list.GetItemCount(); ++r)
        out.push_back(dlg.m_list.GetRow(r).cells);
    return out;
}

std::vector<std::string> ClubDataTest::column(const CDatenManagerLogic& dlg, int c)
{
    std::vector<std::string> out;
    for (int r = 0; r < dlg.m_list.GetItemCount(); ++r)
        out.push_back(dlg.m_list.GetItemText(r, c));
    return out;
}

// Writes straight into the list control at its end, past the manager's own functions, and returns
// the new row's index.
int ClubDataTest::addRow(CDatenManagerLogic& dlg, const std::vector<std::string>& cells)
{
    const int row = dlg.m_list.InsertItem(dlg.m_list.GetItemCount(), cells.empty() ? "" : cells[0]);
    for (std::size_t c = 1; c < cells.size(); ++c)
        dlg.m_list.SetItemText(row, static_cast<int>(c), cells[c]);
    return row;
}

void ClubDataTest::tree(CDatenManagerLogic& dlg, const char* top, const char* item)
{
    ASSERT_TRUE(dlg.SelectTreeItem(top, item)) << top << "/" << item;
    dlg.OnTreeActivate();
}

void ClubDataTest::showMembers(CDatenManagerLogic& dlg)
{
    tree(dlg, "Mitglieder", "Mitgliederliste");
    // A failure inside tree() returns only from tree(), so this check is what stops here when the
    // view did not open.
    ASSERT_TRUE(dlg.m_memberListLoaded);
    ui().reset();
}

void ClubDataTest::showClubs(CDatenManagerLogic& dlg)
{
    tree(dlg, "Vereine", "Uebersicht");
    ASSERT_TRUE(dlg.m_clubListLoaded);
    ui().reset();
}

// The extra fields are appended, not merged: passing another "Anrede" gives a record with two of
// them, "Herr" first.
Record member(const std::string& nachname, const std::string& vorname, const std::string& gebDat,
              const Record& more)
{
    Record record = {{"Anrede", "Herr"}, {"Nachname", nachname}, {"Vorname", vorname}, {"GebDat", gebDat}};
    record.insert(record.end(), more.begin(), more.end());
    return record;
}

} // namespace clubtest
