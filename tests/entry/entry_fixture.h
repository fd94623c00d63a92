#pragma once
// A team event in a temporary program folder: the shipped language files, an
// empty "Sonstiges", the event file's folder "Liga" and a view whose list has
// the eleven team columns.

#include "event/viewdata.h"

#include "support/fixtures.h"

#include "support/enciphered.h"

#include <string>
#include <utility>
#include <vector>

namespace entrytest {

using Row = std::vector<std::string>;

using testsupport::PlainSection;
// Every section of an enciphered key file, names, keys and values deciphered.
std::vector<PlainSection> decipherFile(const std::string& path);

class TeamEntryTest : public testsupport::ProgramFolderTest {
protected:
    static constexpr const char* kKind = "Mannschaftsbewerb";
    static constexpr const char* kDate = "12.01.2025";
    static constexpr const char* kPlayerFolder = "Liga/Spieler_Mannschaftsbewerb_12.01.2025";

    void SetUp() override;

    // Teams 1..n: rank and start number i, club "Verein i", country "A",
    // and standings that differ per row.
    void addTeams(int count);
    Row row(int index) const;
    std::vector<Row> rows() const;
    // Opens the dialog on `index` of the saved event "Liga/liga.dat", as the
    // row activation does (the player folder exists already).
    void activateRow(int index, bool makePlayerFolder = true);
    // The player file of a team, relative to the program folder.
    static std::string playerFile(const std::string& club, int number);
    // Writes a player file whose only section holds `values` under keys
    // named `keys` (enciphered like the real file).
    void writePlayerFile(const std::string& rel, const std::vector<std::string>& keys,
                         const std::vector<std::string>& values);

    CGleitorViewData view;
};

} // namespace entrytest
