#pragma once
// An event "<tmp>/ev/x.dat" of kind "Liga" on "12.10.2024" with the shipped
// language files, and helpers that read heat files back by deciphering.

#include "core/inifile.h"
#include "core/stringcipher.h"
#include "event/viewdata.h"
#include "results/heatfiles.h"
#include "support/fixtures.h"

#include <string>
#include <vector>

namespace resultstest {

inline const std::string kGroupFolder = "ev/Durchg\xE4nge_Liga_12.10.2024";
inline const std::string kFinalsFolder = "ev/Durchg\xE4nge_Finale_Liga_12.10.2024";

class ResultsTest : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override;

    // The deciphered values of every named section of a file below the
    // program folder, section by section in file order.
    std::vector<std::vector<std::string>> decipher(const std::string& rel) const;
    // The same for the key names.
    std::vector<std::vector<std::string>> decipherKeys(const std::string& rel) const;
    // Writes a key file whose names and values are enciphered, one section
    // per entry (the section's plain name is not kept: nothing reads it).
    void writeEnciphered(const std::string& rel, const std::vector<std::vector<std::string>>& sections);

    // A lane-card record of 46 values: start numbers, the six plus values of
    // each side as given (missing ones empty), net values; other cells "x<i>".
    static heatfile::LaneCardRecord record(int starter, int opponent, const std::string& starterNet,
                                           const std::string& opponentNet,
                                           const std::vector<std::string>& starterPlus = {},
                                           const std::vector<std::string>& opponentPlus = {});
    // Writes the heat file of `heat` and `round` (group or finals folder)
    // holding one section per record, in order.
    void writeHeat(int heat, int round, const std::vector<heatfile::LaneCardRecord>& games, bool finals = false);
    // The round position file of the group folder.
    void writePosition(int heat, int round);

    // Finds the row of a start number.
    int rowOf(int startNumber) const;

    // A team list of `rows` rows with start numbers 1..rows and the 11 team columns.
    void makeTeamList(int rows);
    std::string cell(int row, int column) const { return view.m_list.GetItemText(row, column); }
    // A finals-in-pairs list of `rows` rows (start numbers 1..rows) with one
    // or two games per pair.
    void makePairList(int rows, int games);
    // Columns 4..8 of a team row joined by ", ".
    std::string standings(int row) const;
    // The line a failed write of `rel` shows in German: the words of key
    // `key` of "Schreibfehler" with the file's path, and the system's reason.
    std::string failureLine(const char* key, const std::string& rel, int error) const;

    CGleitorViewData view;
    CStringCipher cipher;
};

} // namespace resultstest
