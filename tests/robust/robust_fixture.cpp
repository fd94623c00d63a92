#include "robust_fixture.h"

#include "core/inifile.h"
#include "platform/filewriter.h"
#include "platform/paths.h"

#include <filesystem>

namespace robusttest {

namespace fs = std::filesystem;

void RobustTest::SetUp()
{
    ProgramFolderTest::SetUp();
    // The shipped files go to the temporary folder first and move below "prog".
    copyShippedResources();
    plat::createFolders(path("prog"));
    for (const char* sub : {"Sprachen", "Sonstiges", "Spielplan", "Startkarten"}) {
        std::error_code ec;
        fs::rename(plat::fsPath(path(sub)), plat::fsPath(path(std::string("prog/") + sub)), ec);
    }
    plat::setProgramFolder(path("prog"));
    writeProg("languageSys.dat", "[choosen]\r\nlanguage=deutsch\r\n");
    plat::createFolders(prog(kGroupFolder));
    plat::createFolders(prog(kFinalsFolder));

    // Bait: a heat file, a round position, a schedule and an event file
    // outside, each of which would show when read.
    writeFile("outside/bait.txt", "bait");
    writeFile("outside/Durchgang_Liga_1_1.dat", heatFile({card(1, 2, 4711, 0)}));
    writeFile("outside/Durchgang_Runde.dat", positionFile("7", "3"));
    writeFile("outside/8-7-4-0.xml", "<SPIELPLAN><ART MANNSCHAFTEN=\"4\" BAHNEN=\"9\"/></SPIELPLAN>");
}

void RobustTest::TearDown()
{
    ProgramFolderTest::TearDown();
}

std::string RobustTest::prog(const std::string& rel) const
{
    return path("prog/" + rel);
}

void RobustTest::writeProg(const std::string& rel, const std::string& bytes)
{
    writeFile("prog/" + rel, bytes);
}

std::string RobustTest::readProg(const std::string& rel) const
{
    return readFile("prog/" + rel);
}

bool RobustTest::existsProg(const std::string& rel) const
{
    return exists("prog/" + rel);
}

std::string RobustTest::enciphered(const std::vector<PlainSection>& sections) const
{
    std::string text;
    for (const PlainSection& section : sections) {
        text += "[" + cipher.Encrypt(section.name) + "]\r\n";
        for (const auto& [key, value] : section.entries)
            text += cipher.Encrypt(key) + "=" + cipher.Encrypt(value) + "\r\n";
    }
    return text;
}

std::vector<std::vector<std::string>> RobustTest::decipher(const std::string& rel) const
{
    std::vector<std::vector<std::string>> out;
    CIniTextFile file(4);
    if (!file.LoadPathReadOnly(prog(rel), false))
        return out;
    std::vector<std::string> names;
    file.GetSectionNames(names);
    for (size_t s = 1; s < names.size(); ++s) {
        std::vector<std::string> keys;
        file.GetKeys(names[s], keys);
        std::vector<std::string> values;
        for (const auto& key : keys)
            values.push_back(cipher.Decrypt(file.GetValue(names[s], key, "")));
        out.push_back(values);
    }
    return out;
}

std::string RobustTest::teamEventFile(const std::string& kind, const std::string& date, int teams,
                                      const std::string& type) const
{
    PlainSection header{"Veranstaltungstyp", {{"Typ", type}, {"Veranstaltungsart", kind}, {"Datum", date}}};
    for (int i = 3; i < 19; ++i)
        header.entries.emplace_back("K" + std::to_string(i), "");
    std::vector<PlainSection> sections{header};
    for (int t = 1; t <= teams; ++t) {
        PlainSection row{"Mannschaft_" + std::to_string(t), {}};
        const std::string cells[] = {std::to_string(t), std::to_string(t), "Verein " + std::to_string(t), "D",
                                     "4",               "2",               "20 : 10",                     "2.000",
                                     "10",              "",                "0"};
        for (const std::string& c : cells)
            row.entries.emplace_back("k", c);
        sections.push_back(row);
    }
    return enciphered(sections);
}

heatfile::LaneCardRecord RobustTest::card(int starter, int opponent, int starterNet, int opponentNet)
{
    heatfile::LaneCardRecord r;
    r.fill("1");
    r[heatfile::kStarterNumber] = std::to_string(starter);
    r[heatfile::kOpponentNumber] = std::to_string(opponent);
    r[heatfile::kStarterNet] = std::to_string(starterNet);
    r[heatfile::kOpponentNet] = std::to_string(opponentNet);
    return r;
}

std::string RobustTest::heatFile(const std::vector<heatfile::LaneCardRecord>& cards) const
{
    std::vector<PlainSection> sections;
    for (size_t lane = 0; lane < cards.size(); ++lane) {
        PlainSection s{"Bahn_" + std::to_string(lane + 1), {}};
        for (size_t i = 0; i < cards[lane].size(); ++i)
            s.entries.emplace_back(heatfile::kRecordKeys[i], cards[lane][i]);
        sections.push_back(s);
    }
    return enciphered(sections);
}

std::string RobustTest::positionFile(const std::string& heat, const std::string& round) const
{
    return enciphered({{"Durchgang_Runde", {{"Durchgang", heat}, {"Runde", round}}}});
}

void RobustTest::makeTeamEvent(CGleitorViewData& view, int teams) const
{
    view.m_languageName = "deutsch";
    view.m_Veranstaltungsart = kKind;
    view.m_Datum = kDate;
    view.m_eventFilePath = prog(kEventFile);
    view.m_modeTeam = true;
    view.m_groupA = true;
    const char* captions[] = {"Rang",        "Startnummer", "Verein",    "Land",   "Punkte",     "Verl.Punkte",
                              "Stockpunkte", "Quotient",    "Differenz", "Status", "Strafpunkte"};
    for (int c = 0; c < 11; ++c)
        view.m_list.InsertColumn(c, captions[c]);
    for (int t = 1; t <= teams; ++t) {
        const int r = view.m_list.InsertItem(t - 1, std::to_string(t));
        view.m_list.SetItemText(r, 1, std::to_string(t));
        view.m_list.SetItemText(r, 2, "Verein " + std::to_string(t));
    }
    view.m_rowCount = teams;
    view.m_teamColumnCount = 11;
    view.m_currentRound = 1;
}

std::map<std::string, std::string> RobustTest::outside() const
{
    std::map<std::string, std::string> seen;
    const fs::path base = plat::fsPath(root());
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(base, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path rel = it->path().lexically_relative(base);
        if (*rel.begin() == "prog" || *rel.begin() == ".settings") {
            it.disable_recursion_pending();
            continue;
        }
        seen[rel.string()] = it->is_directory(ec) ? "<folder>" : plat::readFile(plat::fromFsPath(it->path())).value_or("?");
    }
    return seen;
}

} // namespace robusttest
