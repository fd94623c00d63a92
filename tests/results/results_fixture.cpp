/*
 * Builds the event that the results tests run on and gives them both directions of file access:
 * heat and position files are written enciphered, then read back by deciphering. Setup must come
 * first, since it creates the two heat folders and fills the view's event path, kind and date. The
 * list builders then put rows and mode flags into that same view, and the row and cell helpers
 * read them back.
 */
#include "results_fixture.h"
#include "support/enciphered.h"

#include "core/inifile.h"
#include "platform/filewriter.h"
#include "platform/paths.h"

namespace resultstest {

// The base setup runs first because the later steps work inside the program folder. No event file
// is written at "ev/x.dat", only the folders beside it.
void ResultsTest::SetUp()
{
    ProgramFolderTest::SetUp();
    copyShippedResources();
    chooseLanguage("deutsch");
    view.m_languageName = "deutsch";
    view.m_Veranstaltungsart = "Liga";
    view.m_Datum = "12.10.2024";
    view.m_eventFilePath = path("ev/x.dat");
    plat::createFolders(path(kGroupFolder));
    plat::createFolders(path(kFinalsFolder));
}

std::vector<std::vector<std::string>> ResultsTest::decipher(const std::string& rel) const
{
    return testsupport::decipherValues(path(rel));
}

std::vector<std::vector<std::string>> ResultsTest::decipherKeys(const std::string& rel) const
{
    std::vector<std::vector<std::string>> out;
    for (const auto& section : testsupport::decipherFile(path(rel)))
        out.push_back(section.keys());
    return out;
}

// Every cell first gets a filler naming its index, so a value read from the wrong cell shows where
// it came from.
heatfile::LaneCardRecord ResultsTest::record(int starter, int opponent, const std::string& starterNet,
                                             const std::string& opponentNet,
                                             const std::vector<std::string>& starterPlus,
                                             const std::vector<std::string>& opponentPlus)
{
    heatfile::LaneCardRecord r;
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = "x" + std::to_string(i);
    // Plus values go to cells 1 to 6 and 24 to 29. With starterPlus {"3"}, cell 1 is "3" and cells
    // 2 to 6 are empty; entries past the sixth are ignored.
    for (size_t e = 0; e < 6; ++e) {
        r[1 + e] = e < starterPlus.size() ? starterPlus[e] : "";
        r[24 + e] = e < opponentPlus.size() ? opponentPlus[e] : "";
    }
    r[heatfile::kStarterNumber] = std::to_string(starter);
    r[heatfile::kOpponentNumber] = std::to_string(opponent);
    r[heatfile::kStarterNet] = starterNet;
    r[heatfile::kOpponentNet] = opponentNet;
    return r;
}

// Compares text, so a cell "05" is not found for 5. Gives -1 when no row matches.
int ResultsTest::rowOf(int startNumber) const
{
    for (int r = 0; r < view.m_list.GetItemCount(); ++r) {
        if (view.m_list.GetItemText(r, 1) == std::to_string(startNumber))
            return r;
    }
    return -1;
}

// A second game moves "Punkte" from column 5 to 6 and makes 11 columns instead of 10.
void ResultsTest::makePairList(int rows, int games)
{
    std::vector<std::string> captions = {"Rang", "Startnummer", "Verein", "Land", "Ergebnis_1_Gang"};
    if (games == 2)
        captions.push_back("Ergebnis_2_Gang");
    for (const char* c : {"Punkte", "Quotient", "Differenz", "Status", "Strafpunkte"})
        captions.push_back(c);
    for (size_t c = 0; c < captions.size(); ++c)
        view.m_list.InsertColumn(static_cast<int>(c), captions[c]);
    for (int r = 0; r < rows; ++r) {
        view.m_list.InsertItem(r, "");
        view.m_list.SetItemText(r, 1, std::to_string(r + 1));
    }
    view.m_rowCount = rows;
    view.m_modeFinals = true;
    view.m_teamColumnCount = static_cast<int>(captions.size());
}

// All sections share one plain name and all keys another, so values can be told apart only by
// their position.
void ResultsTest::writeEnciphered(const std::string& rel, const std::vector<std::vector<std::string>>& sections)
{
    std::string text;
    for (const auto& values : sections) {
        text += "[" + cipher.Encrypt("Bahn") + "]\r\n";
        for (const auto& value : values)
            text += cipher.Encrypt("k") + "=" + cipher.Encrypt(value) + "\r\n";
    }
    writeFile(rel, text);
}

void ResultsTest::writeHeat(int heat, int round, const std::vector<heatfile::LaneCardRecord>& games, bool finals)
{
    std::vector<std::vector<std::string>> sections;
    for (const auto& game : games)
        sections.emplace_back(game.begin(), game.end());
    // Heat 1 of round 2 becomes "Durchgang_Liga_1_2.dat". The kind is fixed here and does not
    // follow a change to the view.
    writeEnciphered((finals ? kFinalsFolder : kGroupFolder) + "/Durchgang_Liga_" + std::to_string(heat) + "_" +
                        std::to_string(round) + ".dat",
                    sections);
}

void ResultsTest::writePosition(int heat, int round)
{
    // Heat comes before round, as the reader takes the last two keys in that order.
    writeEnciphered(kGroupFolder + "/Durchgang_Runde.dat", {{std::to_string(heat), std::to_string(round)}});
}

void ResultsTest::makeTeamList(int rows)
{
    const char* captions[] = {"Rang",     "Startnummer", "Verein", "Land",   "Punkte",     "Verl.Punkte",
                              "Stockpunkte", "Quotient", "Differenz", "Status", "Strafpunkte"};
    for (int c = 0; c < 11; ++c)
        view.m_list.InsertColumn(c, captions[c]);
    for (int r = 0; r < rows; ++r) {
        view.m_list.InsertItem(r, "");
        view.m_list.SetItemText(r, 1, std::to_string(r + 1));
        view.m_list.SetItemText(r, 2, "Verein " + std::to_string(r + 1));
    }
    view.m_rowCount = rows;
    view.m_modeTeam = true;
    view.m_teamColumnCount = 11;
}

std::string ResultsTest::failureLine(const char* key, const std::string& rel, int error) const
{
    CIniTextFile german(4);
    german.LoadPathReadOnly(path("Sprachen/deutsch.dll"), false);
    std::string line = german.GetValue("Schreibfehler", key, "");
    // The text must contain "%1"; otherwise find gives npos and replace throws std::out_of_range.
    return line.replace(line.find("%1"), 2, path(rel)) + ": " + plat::systemErrorText(error);
}

std::string ResultsTest::standings(int row) const
{
    // In a team list these columns run from "Punkte" to "Differenz".
    std::string out;
    for (int c = 4; c <= 8; ++c) {
        if (c > 4)
            out += ", ";
        out += cell(row, c);
    }
    return out;
}

} // namespace resultstest
