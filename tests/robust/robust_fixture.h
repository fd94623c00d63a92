#pragma once
// Files that come from anywhere. The program folder is "<tmp>/prog" (with the
// shipped language files and schedules), the event lies in "<tmp>/prog/ev",
// and "<tmp>/outside" beside the program folder holds bait files that nothing
// of the event may read, change or delete.

#include "core/stringcipher.h"
#include "event/viewdata.h"
#include "results/heatfiles.h"
#include "support/fixtures.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace robusttest {

inline const std::string kKind = "Liga";
inline const std::string kDate = "1.1.2024";
// Below the program folder.
inline const std::string kEventFile = "ev/x.dat";
inline const std::string kGroupFolder = "ev/Durchg\xE4nge_Liga_1.1.2024";
inline const std::string kFinalsFolder = "ev/Durchg\xE4nge_Finale_Liga_1.1.2024";

using Entries = std::vector<std::pair<std::string, std::string>>;
struct PlainSection {
    std::string name;
    Entries entries;
};

class RobustTest : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Below the program folder.
    std::string prog(const std::string& rel) const;
    void writeProg(const std::string& rel, const std::string& bytes);
    std::string readProg(const std::string& rel) const;
    bool existsProg(const std::string& rel) const;

    // A key file whose section names, keys and values are enciphered as the
    // program's writers do it.
    std::string enciphered(const std::vector<PlainSection>& sections) const;
    // Every named section's values, deciphered.
    std::vector<std::vector<std::string>> decipher(const std::string& rel) const;

    // An event file of a team competition: the 19 header keys (kind and date
    // as given) and one row per team (start numbers 1..teams).
    std::string teamEventFile(const std::string& kind, const std::string& date, int teams,
                              const std::string& type = "Mannschaftsschiessen") const;

    // A lane card: start numbers and net values, other values "1".
    static heatfile::LaneCardRecord card(int starter, int opponent, int starterNet, int opponentNet);
    // A heat file holding the cards.
    std::string heatFile(const std::vector<heatfile::LaneCardRecord>& cards) const;
    // The round position file.
    std::string positionFile(const std::string& heat, const std::string& round) const;

    // The view of a team event at kEventFile with `teams` teams, as Open leaves it.
    void makeTeamEvent(CGleitorViewData& view, int teams) const;

    // Everything below the temporary folder but outside the program folder:
    // path -> content ("<folder>" for folders).
    std::map<std::string, std::string> outside() const;

    std::string root() const { return folder(); }

    CStringCipher cipher;
};

} // namespace robusttest
