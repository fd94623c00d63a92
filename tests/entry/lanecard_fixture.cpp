/*
 * Builds the event that the lane-card tests work on and gives them the steps of a user at the
 * dialog. SetUp and the list makers fill the shared view, open() puts a new logic on that view,
 * and the keying helpers type into it and press OK. Other helpers go round the dialog: they write
 * heat files directly, or decipher them and add up the games, so that standings can be checked
 * against what is on disk.
 */
#include "lanecard_fixture.h"
#include "support/enciphered.h"

#include "core/inifile.h"
#include "core/language.h"
#include "platform/paths.h"
#include "results/heatfiles.h"

#include <filesystem>

namespace lanecardtest {

// Only the event's path is set here; x.dat itself is not written. The list stays empty until a
// test calls makeTeamList or makePairList.
void LaneCardTest::SetUp()
{
    ProgramFolderTest::SetUp();
    copyShippedResources();
    chooseLanguage("deutsch");
    view.m_languageName = "deutsch";
    view.m_Veranstaltungsart = "Liga";
    view.m_Datum = "12.10.2024";
    view.m_eventFilePath = path("ev/x.dat");
    view.m_modeTeam = true;
    view.m_groupA = true;
    view.m_modeTeamLayout = true;
    plat::createFolders(path("ev"));
    ui().reset();
}

void LaneCardTest::makeTeamList(int rows)
{
    std::vector<int> numbers;
    for (int i = 1; i <= rows; ++i)
        numbers.push_back(i);
    makeTeamList(numbers);
}

// Expects a list without columns or rows. The rank follows the position, not the start number: {7,
// 3} gives rank 1 to team 7 and rank 2 to team 3.
void LaneCardTest::makeTeamList(const std::vector<int>& startNumbers)
{
    plat::ReportList& list = view.m_list;
    const char* captions[] = {"Rang",     "Startnummer", "Verein",    "Land",   "Punkte",     "Verl.Punkte",
                              "Stockpunkte", "Quotient", "Differenz", "Status", "Strafpunkte"};
    for (int c = 0; c < 11; ++c)
        list.InsertColumn(c, captions[c]);
    for (size_t i = 0; i < startNumbers.size(); ++i) {
        const int r = list.InsertItem(static_cast<int>(i), std::to_string(i + 1));
        const std::string n = std::to_string(startNumbers[i]);
        const std::vector<std::string> cells = {n, "Club " + n, "AT", "0", "0", "0 : 0", "0.000", "", "", ""};
        for (size_t c = 0; c < cells.size(); ++c)
            list.SetItemText(r, static_cast<int>(c) + 1, cells[c]);
    }
    view.m_rowCount = list.GetItemCount();
    view.m_teamColumnCount = 11;
}

// Also expects an empty list. A second game adds a result column and moves the later ones right:
// Punkte is column 5 with one game and 6 with two. Only rank and start number are filled in.
void LaneCardTest::makePairList(int rows, int games)
{
    plat::ReportList& list = view.m_list;
    std::vector<std::string> captions = {"Rang", "Startnummer", "Verein", "Land", "Ergebnis_1_Gang"};
    if (games == 2)
        captions.push_back("Ergebnis_2_Gang");
    for (const char* caption : {"Punkte", "Quotient", "Differenz", "Status", "Strafpunkte"})
        captions.push_back(caption);
    for (size_t c = 0; c < captions.size(); ++c)
        list.InsertColumn(static_cast<int>(c), captions[c]);
    for (int r = 0; r < rows; ++r) {
        list.InsertItem(r, std::to_string(r + 1));
        list.SetItemText(r, 1, std::to_string(r + 1));
    }
    view.m_rowCount = rows;
    view.m_teamColumnCount = list.GetColumnCount();
    // Replaces the group flags from SetUp, so that the view counts as finals; m_modeTeamLayout
    // stays set.
    view.m_modeTeam = false;
    view.m_groupA = false;
    view.m_modeFinals = true;
}

// Compares the whole text of column 1 and returns -1 if no row matches, so callers should ask for
// a team that is in the list.
int LaneCardTest::rowOf(int startNumber) const
{
    for (int r = 0; r < view.m_list.GetItemCount(); ++r)
        if (view.m_list.GetItemText(r, 1) == std::to_string(startNumber))
            return r;
    return -1;
}

// Goes by position, not caption. A fresh team list gives "0, 0, 0 : 0, 0.000, " with an empty
// difference at the end; in a two-game pair list the same columns start with the two game results.
std::string LaneCardTest::standingsOf(int startNumber) const
{
    const int r = rowOf(startNumber);
    std::string out;
    for (int c = 4; c <= 8; ++c)
        out += (c > 4 ? ", " : "") + cell(r, c);
    return out;
}

// OnInitDialog may ask questions or even end the dialog, so a test queues its answers before this
// call and checks m_end after it.
std::unique_ptr<CBahnkartenLogic> LaneCardTest::open()
{
    auto logic = std::make_unique<CBahnkartenLogic>(view);
    logic->OnInitDialog();
    return logic;
}

void LaneCardTest::typeNets(CBahnkartenLogic& logic, const std::string& starter, const std::string& opponent)
{
    logic.OnCellUpdate(CBahnkartenLogic::kStarterNet, starter);
    logic.OnCellUpdate(CBahnkartenLogic::kOpponentNet, opponent);
}

// The logic must stand on lane 1, as nets[i] goes to lane i + 1. Two pairs mean one OnWeiter and
// then OK; there is no move after the last lane.
void LaneCardTest::keyLanesAndOk(CBahnkartenLogic& logic,
                                 const std::vector<std::pair<std::string, std::string>>& nets)
{
    for (size_t i = 0; i < nets.size(); ++i) {
        typeNets(logic, nets[i].first, nets[i].second);
        if (i + 1 < nets.size())
            logic.OnWeiter();
    }
    logic.OnButtonOk();
}

std::vector<std::vector<std::string>> LaneCardTest::decipher(const std::string& rel) const
{
    return testsupport::decipherValues(path(rel));
}

void LaneCardTest::writeHeatWithCards(int heat, int lanes, int round)
{
    plat::createFolders(path(kGroupFolder));
    CIniTextFile file(4);
    file.LoadPath(path(heatFile(heat, round)), false, true, true, false);
    for (int lane = 1; lane <= lanes; ++lane) {
        // Section name, keys and values are all enciphered. Lane 3 gets start numbers 5 and 6;
        // fields other than the numbers and nets hold an enciphered empty text.
        const std::string section = cipher.Encrypt("Bahn_" + std::to_string(lane));
        for (int k = 0; k < heatfile::kRecordSize; ++k) {
            std::string value;
            if (k == heatfile::kStarterNumber)
                value = std::to_string(2 * lane - 1);
            else if (k == heatfile::kOpponentNumber)
                value = std::to_string(2 * lane);
            else if (k == heatfile::kStarterNet)
                value = "10";
            else if (k == heatfile::kOpponentNet)
                value = "4";
            file.SetValue(section, cipher.Encrypt(heatfile::kRecordKeys[static_cast<size_t>(k)]),
                          cipher.Encrypt(value));
        }
    }
    file.Save(false);
}

// A heat listed twice is counted twice. The default leftOut of 0 excludes no real team, since
// start numbers begin at 1.
std::map<int, LaneCardTest::GameSums> LaneCardTest::sumsOfHeatFiles(const std::vector<std::pair<int, int>>& heats,
                                                                     int leftOut) const
{
    std::map<int, GameSums> sums;
    for (const auto& [heat, round] : heats) {
        for (const auto& game : decipher(heatFile(heat, round))) {
            const int teams[2] = {std::stoi(game[heatfile::kStarterNumber]),
                                  std::stoi(game[heatfile::kOpponentNumber])};
            // A lane without a game stores no start numbers.
            if (teams[0] == 0 || teams[0] == leftOut || teams[1] == leftOut)
                continue;
            // Read only after the skip above, because a lane without a game may have empty nets
            // and std::stoi throws on empty text.
            const int nets[2] = {std::stoi(game[heatfile::kStarterNet]), std::stoi(game[heatfile::kOpponentNet])};
            for (int side = 0; side < 2; ++side) {
                // The first game creates the entry with zeros, so a team that never played is
                // missing from the map. A 10 : 4 game gives the starter 2 points and the opponent
                // 2 lost points.
                GameSums& s = sums[teams[side]];
                const int own = nets[side], opp = nets[1 - side];
                s.points += own > opp ? 2 : own == opp ? 1 : 0;
                s.lost += own < opp ? 2 : own == opp ? 1 : 0;
                s.plus += own;
                s.minus += opp;
            }
        }
    }
    return sums;
}

bool LaneCardTest::messageShown(const std::string& part)
{
    for (const auto& m : ui().messages)
        if (m.text.find(part) != std::string::npos)
            return true;
    return false;
}

std::string LaneCardTest::msg(int number) const
{
    CIniTextFile language(4);
    lang::loadLanguageFile(language, "deutsch");
    return lang::messageText(language, number);
}

std::string LaneCardTest::text(const char* section, const char* key) const
{
    CIniTextFile language(4);
    lang::loadLanguageFile(language, "deutsch");
    return language.GetValue(section, key, "");
}

// Keeps the list's rows and the ev folder only; the flags and other fields of the view are not
// kept. A second call replaces the first copy.
void LaneCardTest::keepEvent()
{
    m_keptRows.clear();
    for (int r = 0; r < view.m_list.GetItemCount(); ++r)
        m_keptRows.push_back(view.m_list.GetRow(r));
    std::filesystem::remove_all(plat::fsPath(path("saved")));
    std::filesystem::copy(plat::fsPath(path("ev")), plat::fsPath(path("saved")),
                          std::filesystem::copy_options::recursive);
}

void LaneCardTest::restoreEvent()
{
    // Removed first so that files written since keepEvent disappear, and because the copy would
    // fail on files that already exist.
    std::filesystem::remove_all(plat::fsPath(path("ev")));
    std::filesystem::copy(plat::fsPath(path("saved")), plat::fsPath(path("ev")),
                          std::filesystem::copy_options::recursive);
    // Writes texts back by position, which also undoes a sort. Rows are neither added nor removed,
    // so the list must still have as many as when it was kept.
    for (int r = 0; r < static_cast<int>(m_keptRows.size()); ++r) {
        const auto& cells = m_keptRows[static_cast<size_t>(r)].cells;
        for (int c = 0; c < static_cast<int>(cells.size()); ++c)
            view.m_list.SetItemText(r, c, cells[static_cast<size_t>(c)]);
    }
}

} // namespace lanecardtest
