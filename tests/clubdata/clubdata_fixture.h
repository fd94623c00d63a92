#pragma once
// A program folder with the shipped German texts, a manager that has started
// up in it, and the club-data files written and read back in plain text.

#include "clubdata/datenmanagerlogic.h"

#include "support/fixtures.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace clubtest {

using Record = std::vector<std::pair<std::string, std::string>>; // field, plain value
using PlainRecord = std::map<std::string, std::string>;

class ClubDataTest : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override;

    // A started manager; the messages of its start-up are forgotten.
    std::unique_ptr<CDatenManagerLogic> open();

    // Texts of the shipped German file as the program reads them.
    std::string text(const std::string& section, const std::string& key) const;
    std::string msg(int number) const;
    std::string caption(const char* key) const;
    // Changes the German language file in the program folder; a ";" in
    // `value` stands in the line as typed by hand.
    void setText(const std::string& section, const std::string& key, const std::string& value);
    void removeText(const std::string& section, const std::string& key);

    // Writes "Sonstiges\<file>" with one "TASK" per record, values enciphered.
    void writeRecords(const std::string& file, const std::vector<Record>& records);
    // Every "TASK" of the file with its fields deciphered; `loaded` says whether it loaded.
    std::vector<PlainRecord> readRecords(const std::string& file, bool* loaded = nullptr) const;
    std::string sonstiges(const std::string& file) const { return path("Sonstiges/" + file); }

    // The texts of the list's rows, column by column.
    static std::vector<std::vector<std::string>> rows(const CDatenManagerLogic& dlg);
    static std::vector<std::string> column(const CDatenManagerLogic& dlg, int column);
    // Appends a row holding these cells.
    static int addRow(CDatenManagerLogic& dlg, const std::vector<std::string>& cells);

    // Runs a tree command by the keys of its parent and item.
    static void tree(CDatenManagerLogic& dlg, const char* top, const char* item);
    // The member list shown in full from the member file (its boxes answered).
    void showMembers(CDatenManagerLogic& dlg);
    void showClubs(CDatenManagerLogic& dlg);
};

// A member record of the fixed fields that matter here.
Record member(const std::string& nachname, const std::string& vorname, const std::string& gebDat,
              const Record& more = {});

} // namespace clubtest
