#pragma once
// A saved team event "<tmp>/ev/x.dat" of kind "Liga" on "12.10.2024" with the
// shipped language files, a team list, and the lane-card logic to drive.

#include "core/stringcipher.h"
#include "entry/bahnkartenlogic.h"
#include "event/viewdata.h"
#include "support/fixtures.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lanecardtest {

inline const std::string kGroupFolder = "ev/Durchg\xE4nge_Liga_12.10.2024";

inline std::string heatFile(int heat, int round = 1)
{
    return kGroupFolder + "/Durchgang_Liga_" + std::to_string(heat) + "_" + std::to_string(round) + ".dat";
}

// The logic with the schedule reader replaced by fixed numbers.
class ScheduleLogic : public CBahnkartenLogic {
public:
    using CBahnkartenLogic::CBahnkartenLogic;
    int heats = 0;
    int lanes = 0;

protected:
    void LoadScheduleXml() override
    {
        m_nScheduleDurchgaenge = heats;
        m_nScheduleBahnen = lanes;
    }
};

class LaneCardTest : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override;

    // `rows` teams with start numbers 1..rows (or the numbers given), clubs
    // "Club <n>" and the 11 team columns with empty standings.
    void makeTeamList(int rows);
    void makeTeamList(const std::vector<int>& startNumbers);
    // A finals-in-pairs list of `rows` teams with start numbers 1..rows, with
    // the result columns of `games` (1 or 2) games per pair.
    void makePairList(int rows, int games);
    int rowOf(int startNumber) const;
    std::string cell(int row, int column) const { return view.m_list.GetItemText(row, column); }
    // Columns 4..8 of the team with that start number, joined by ", ".
    std::string standingsOf(int startNumber) const;

    // A fresh logic as the dialog would have it, already set up.
    std::unique_ptr<CBahnkartenLogic> open();
    // Types the two net values by hand.
    static void typeNets(CBahnkartenLogic& logic, const std::string& starter, const std::string& opponent);
    // Types a whole card into the logic and OKs or moves on, as the user does.
    static void keyLanesAndOk(CBahnkartenLogic& logic, const std::vector<std::pair<std::string, std::string>>& nets);

    // The deciphered values of every section of a file below the program folder.
    std::vector<std::vector<std::string>> decipher(const std::string& rel) const;
    // Stores a heat file of `lanes` cards, start numbers 1 and 2, 3 and 4 ...,
    // net values 10 and 4.
    void writeHeatWithCards(int heat, int lanes, int round = 1);
    // What the games stored in the heat files of `heats` (heat, round) give
    // each team that played (points 2, 1 and 0): lanes without a game, and
    // the games of `leftOut` (a disqualified team, say), count for nobody.
    struct GameSums {
        int points = 0, lost = 0, plus = 0, minus = 0;
    };
    std::map<int, GameSums> sumsOfHeatFiles(const std::vector<std::pair<int, int>>& heats, int leftOut = 0) const;
    bool messageShown(const std::string& part);
    // The event as it stands kept aside ("saved") with the list's rows, and
    // put back, for runs of commands from one state.
    void keepEvent();
    void restoreEvent();
    // Message "msgFehler<number>" of the German language file.
    std::string msg(int number) const;
    // A text of the German language file.
    std::string text(const char* section, const char* key) const;

    CGleitorViewData view;
    CStringCipher cipher;
    std::vector<plat::ReportRow> m_keptRows;
};

} // namespace lanecardtest
