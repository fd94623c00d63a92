#include "results/lanecardresults.h"
#include "results/schedulexml.h"
#include "results_fixture.h"

#include "platform/paths.h"

#include <cstdio>
#include <filesystem>

namespace {

// Two variants for 8 teams (4 lanes) and one for 6. Heat 2 of the first
// lists lanes 1, 2, 5 and 3; the second variant writes its values as child
// elements instead of attributes.
const char* kSchedule = R"(<?xml version="1.0" encoding="windows-1252"?>
<SPIELPLAN>
  <ART MANNSCHAFTEN="8" PAUSE="0" BAHNEN="4">
    <DURCHGANG DURCHGANG="1">
      <BAHN BAHN="1" ANSPIELER="1" GEGNER="8"/>
      <BAHN BAHN="2" ANSPIELER="2" GEGNER="7"/>
    </DURCHGANG>
    <DURCHGANG DURCHGANG="2">
      <BAHN BAHN="1" ANSPIELER="3" GEGNER="4"/>
      <BAHN BAHN="2" ANSPIELER="5" GEGNER="6"/>
      <BAHN BAHN="5" ANSPIELER="7" GEGNER="8"/>
      <BAHN BAHN="3" ANSPIELER="1" GEGNER="2"/>
    </DURCHGANG>
  </ART>
  <ART MANNSCHAFTEN="6" PAUSE="0" BAHNEN="3">
    <DURCHGANG DURCHGANG="1"><BAHN BAHN="1" ANSPIELER="6" GEGNER="5"/></DURCHGANG>
  </ART>
  <ART>
    <MANNSCHAFTEN>8</MANNSCHAFTEN>
    <BAHNEN>2</BAHNEN>
    <DURCHGANG>
      <DURCHGANG>2</DURCHGANG>
      <BAHN><BAHN>1</BAHN><ANSPIELER>11</ANSPIELER><GEGNER>12</GEGNER></BAHN>
    </DURCHGANG>
  </ART>
</SPIELPLAN>
)";

class ScheduleTest : public resultstest::ResultsTest {
protected:
    void SetUp() override
    {
        ResultsTest::SetUp();
        writeFile("Spielplan/besgerade2Pausen/8-8-4-2.xml", kSchedule);
        view.m_specialScheduleMode = "besgerade2Pausen_8-8-4-2";
        view.m_specialScheduleName = "8-8-4-2";
        view.m_modeSpecialSchedule = true;
    }

    CIniTextFile dialogFile{4};
    CLaneCardResults card{view, dialogFile};
};

using Pairs = std::vector<std::pair<std::uint16_t, std::uint16_t>>;

using ShippedScheduleTest = resultstest::ResultsTest;

// A heat's games: some game for `expectGames`, at most one per lane, every
// team (1..teams) at most once; a lane without a game names 0 twice.
bool teamsPlayOnce(const Pairs& games, int teams, int lanes, bool expectGames)
{
    if (games.size() > static_cast<size_t>(lanes) || games.empty() == expectGames)
        return false;
    std::vector<int> seen(static_cast<size_t>(teams) + 1, 0);
    for (const auto& [a, b] : games) {
        if (a == 0 && b == 0)
            continue;
        if (a < 1 || a > teams || b < 1 || b > teams || a == b || seen[a]++ || seen[b]++)
            return false;
    }
    return true;
}

} // namespace

TEST_F(ScheduleTest, TheModeChoosesTheFile)
{
    using K = schedule::FileChoice::Kind;
    struct Case {
        const char* mode;
        const char* name;
        bool finals3, finals4;
        K kind;
        const char* file; // below the program folder
    };
    const std::vector<Case> cases = {
        {"besgerade2Pausen_8-8-4-2", "8-8-4-2", false, false, K::File, "Spielplan/besgerade2Pausen/8-8-4-2.xml"},
        {"besgerade0Pausen_8-7-4-0", "8-7-4-0", false, false, K::File, "Spielplan/besgerade0Pausen/8-7-4-0.xml"},
        {"besondererSpielplan_besgerade0Pausen", "10-9-5-0", false, false, K::File,
         "Spielplan/besondererSpielplan/10-9-5-0.xml"},
        {"", "", true, false, K::File, "Spielplan/Finale/3_Mannschaften_Finale.xml"},
        // The mode text of a special schedule played before stays in the view.
        {"besondererSpielplan_10-9-5-0", "10-9-5-0", true, false, K::File,
         "Spielplan/Finale/3_Mannschaften_Finale.xml"},
        {"Mannschaftsschiessen", "8-7-4-0", false, true, K::File, "Spielplan/Finale/4_Mannschaften_Finale.xml"},
        {"Mannschaftsschiessen", "8-7-4-0", false, false, K::None, ""},
    };
    for (const Case& c : cases) {
        const auto choice = schedule::ChooseFile(c.mode, c.name, c.finals3, c.finals4);
        EXPECT_EQ(choice.kind, c.kind) << c.mode;
        EXPECT_EQ(choice.path, c.kind == K::File ? path(c.file) : "") << c.mode;
    }

    // A name that is not four numbers joined by "-" builds no path at all.
    for (const char* name : {"", "8-8-4", "8-8-4-2-1", "../../x", "8-8-4-2/../../x", "a-b-c-d", "8-8-4-2.xml",
                             "8--8-4", "-8-8-4", "123456-1-1-1", "8-8-4-2 ", "8-8-4-\\2"}) {
        const auto choice = schedule::ChooseFile("besondererSpielplan_x", name, false, false);
        EXPECT_EQ(choice.kind, K::Refused) << name;
        EXPECT_EQ(choice.path, "") << name;
    }
    EXPECT_EQ(schedule::ChooseFile("besondererSpielplan_", "65535-1-0-12345", false, false).kind, K::File);
}

TEST_F(ScheduleTest, AHeatTakesItsGamesUpToTheLaneCount)
{
    const std::string file = path("Spielplan/besgerade2Pausen/8-8-4-2.xml");
    // Heat 2 for 8 teams: lanes 1 and 2 of the first variant (the game on
    // lane 5 ends the heat), then the second variant's game.
    auto read = schedule::ReadHeat(file, 8, 0, 2);
    EXPECT_TRUE(read.loaded);
    EXPECT_TRUE(read.variantFound);
    EXPECT_EQ(read.games, (Pairs{{3, 4}, {5, 6}, {11, 12}}));
    EXPECT_EQ(read.heatCount, 3); // two heats of the first variant, one of the other
    EXPECT_EQ(read.lanes, 2);     // the variant taken last

    read = schedule::ReadHeat(file, 6, 0, 1);
    EXPECT_EQ(read.games, (Pairs{{6, 5}}));
    EXPECT_EQ(read.heatCount, 1);

    read = schedule::ReadHeat(file, 7, 0, 1);
    EXPECT_TRUE(read.loaded);
    EXPECT_FALSE(read.variantFound);
    EXPECT_EQ(read.heatCount, 0);

    // Finals in groups: every variant applies, the lanes follow from the rows.
    read = schedule::ReadHeat(file, 9, 3, 2);
    EXPECT_EQ(read.lanes, 3);
    EXPECT_EQ(read.games, (Pairs{{3, 4}, {5, 6}, {11, 12}}));
    EXPECT_EQ(read.heatCount, 4);

    writeFile("other.xml", "<ANDERES><ART MANNSCHAFTEN=\"8\"/></ANDERES>");
    EXPECT_FALSE(schedule::ReadHeat(path("other.xml"), 8, 0, 1).loaded);
    EXPECT_FALSE(schedule::ReadHeat(path("missing.xml"), 8, 0, 1).loaded);
}

TEST_F(ScheduleTest, AScheduleIsReadAgainWhenItsFileChanged)
{
    const char* rel = "Spielplan/besgerade2Pausen/8-8-4-2.xml";
    std::string changed = kSchedule;
    const std::string game = R"(ANSPIELER="6" GEGNER="5")";
    changed.replace(changed.find(game), game.size(), R"(ANSPIELER="4" GEGNER="3")");

    EXPECT_EQ(schedule::ReadHeat(path(rel), 6, 0, 1).games, (Pairs{{6, 5}}));
    // The same size and place, other games; then the first bytes again.
    writeFile(rel, changed);
    EXPECT_EQ(schedule::ReadHeat(path(rel), 6, 0, 1).games, (Pairs{{4, 3}}));
    writeFile(rel, kSchedule);
    EXPECT_EQ(schedule::ReadHeat(path(rel), 6, 0, 1).games, (Pairs{{6, 5}}));
    std::filesystem::remove(plat::fsPath(path(rel)));
    EXPECT_FALSE(schedule::ReadHeat(path(rel), 6, 0, 1).loaded);
}

TEST_F(ScheduleTest, TheLaneCardDialogsPairingComesFromTheFile)
{
    makeTeamList(8);
    card.m_aPairing.fill(-1);
    card.m_nDurchgang = 2;
    EXPECT_EQ(card.LoadScheduleXml(), CLaneCardResults::ScheduleLoad::Read);
    EXPECT_EQ(std::vector<int>(card.m_aPairing.begin(), card.m_aPairing.begin() + 8),
              (std::vector<int>{3, 4, 5, 6, 11, 12, -1, -1}));
    EXPECT_EQ(card.m_nAnzahlBahnen, 2);
    EXPECT_EQ(card.m_nAnzahlDurchgaenge, 3);

    // A heat the schedule does not have: the table stays, the counts are the variant's.
    card.m_nDurchgang = 9;
    card.LoadScheduleXml();
    EXPECT_EQ(card.m_aPairing[0], 3);
    EXPECT_EQ(card.m_nAnzahlDurchgaenge, 3);

    // No variant for this many teams: nothing but the heat count changes.
    view.m_list.DeleteItem(0);
    card.m_nAnzahlBahnen = 7;
    card.LoadScheduleXml();
    EXPECT_EQ(card.m_nAnzahlDurchgaenge, 0);
    EXPECT_EQ(card.m_nAnzahlBahnen, 7);
    EXPECT_EQ(card.m_aPairing[0], 3);

    // A file that is not there, and a name that is refused, change nothing.
    card.m_nAnzahlDurchgaenge = 5;
    view.m_specialScheduleName = "8-8-4-3";
    EXPECT_EQ(card.LoadScheduleXml(), CLaneCardResults::ScheduleLoad::NoFile);
    view.m_specialScheduleName = "../besgerade2Pausen/8-8-4-2";
    EXPECT_EQ(card.LoadScheduleXml(), CLaneCardResults::ScheduleLoad::Refused);
    EXPECT_EQ(card.m_nAnzahlDurchgaenge, 5);
}

TEST_F(ScheduleTest, FinalsInGroupsReadTheirOwnFileAfterASpecialSchedule)
{
    // The special schedule of the fixture was the event before: its mode text
    // and name stay in the view, and its file has a variant for six teams.
    writeFile("Spielplan/Finale/3_Mannschaften_Finale.xml",
              "<SPIELPLAN><ART><DURCHGANG DURCHGANG=\"1\"><BAHN BAHN=\"1\" ANSPIELER=\"1\" GEGNER=\"2\"/>"
              "</DURCHGANG><DURCHGANG DURCHGANG=\"2\"/></ART></SPIELPLAN>");
    makeTeamList(6);
    view.m_modeTeam = false;
    view.m_modeSpecialSchedule = false;
    view.m_modeFinals = true;
    view.m_finals3 = true;

    card.m_nDurchgang = 1;
    EXPECT_EQ(card.LoadScheduleXml(), CLaneCardResults::ScheduleLoad::Read);
    EXPECT_EQ(card.m_aPairing[0], 1);
    EXPECT_EQ(card.m_aPairing[1], 2);
    EXPECT_EQ(card.m_nAnzahlBahnen, 2);
    EXPECT_EQ(card.m_nAnzahlDurchgaenge, 2);

    view.m_scheduleHeat = 1;
    EXPECT_TRUE(schedule::LoadIntoView(view));
    EXPECT_EQ(view.m_scheduleHeatCount, 2);
    EXPECT_EQ(view.m_schedulePairs[0], 1);

    // Back in the special schedule, finals flags left behind decide nothing.
    view.m_modeFinals = false;
    view.m_modeSpecialSchedule = true;
    EXPECT_TRUE(schedule::LoadIntoView(view));
    EXPECT_EQ(view.m_scheduleHeatCount, 1);
    EXPECT_EQ(view.m_schedulePairs[0], 6);
}

TEST_F(ScheduleTest, NothingIsWrittenBeyondThePairingTable)
{
    std::string xml = "<SPIELPLAN><ART MANNSCHAFTEN=\"2\" BAHNEN=\"300\"><DURCHGANG DURCHGANG=\"1\">";
    for (int lane = 1; lane <= 200; ++lane)
        xml += "<BAHN BAHN=\"" + std::to_string(lane) + "\" ANSPIELER=\"" + std::to_string(lane) + "\" GEGNER=\"1\"/>";
    writeFile("Spielplan/besgerade2Pausen/2-1-200-0.xml", xml + "</DURCHGANG></ART></SPIELPLAN>");
    view.m_specialScheduleName = "2-1-200-0";
    makeTeamList(2);
    card.m_nDurchgang = 1;
    card.LoadScheduleXml();
    EXPECT_EQ(card.m_aPairing[252], 127);
    EXPECT_EQ(card.m_aPairing[253], 1);
    EXPECT_EQ(card.m_aPairing[254], 0); // the table's last entry belongs to no game

    view.m_scheduleHeat = 1;
    EXPECT_TRUE(schedule::LoadIntoView(view));
    EXPECT_EQ(view.m_schedulePairs[254], 128);
    EXPECT_EQ(view.m_schedulePairs[255], 1);
}

TEST_F(ScheduleTest, TheViewsLaneCountIsAnUnsigned16BitNumber)
{
    writeFile("Spielplan/besgerade2Pausen/2-1-9-0.xml",
              "<SPIELPLAN><ART MANNSCHAFTEN=\"2\" BAHNEN=\"-1\"><DURCHGANG DURCHGANG=\"1\">"
              "<BAHN BAHN=\"1\" ANSPIELER=\"1\" GEGNER=\"2\"/></DURCHGANG></ART></SPIELPLAN>");
    view.m_specialScheduleName = "2-1-9-0";
    makeTeamList(2);
    view.m_scheduleHeat = 1;
    EXPECT_TRUE(schedule::LoadIntoView(view));
    EXPECT_EQ(view.m_scheduleLaneCount, 65535);
    EXPECT_EQ(view.m_schedulePairs[0], 1);
}

TEST_F(ScheduleTest, TheViewsReaderSetsCountsAndTheGamesOfItsHeat)
{
    makeTeamList(8);
    view.m_scheduleHeat = 1;
    view.m_schedulePairs.fill(7);
    EXPECT_TRUE(schedule::LoadIntoView(view));
    EXPECT_EQ(view.m_scheduleHeatCount, 3);
    EXPECT_EQ(view.m_scheduleLaneCount, 2);
    EXPECT_EQ(std::vector<int>(view.m_schedulePairs.begin(), view.m_schedulePairs.begin() + 6),
              (std::vector<int>{1, 8, 2, 7, -2, -2}));

    view.m_specialScheduleName = "8-8-4-3";
    view.m_scheduleHeatCount = 4;
    EXPECT_FALSE(schedule::LoadIntoView(view));
    EXPECT_EQ(view.m_scheduleHeatCount, 4);
}

TEST_F(ShippedScheduleTest, EveryShippedScheduleReadsAsItsNameSays)
{
    int files = 0;
    for (const char* kind : {"besgerade0Pausen", "besgerade2Pausen", "besondererSpielplan"}) {
        const auto folder = plat::fsPath(path(std::string("Spielplan/") + kind));
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = plat::fromFsPath(entry.path().stem());
            int teams = 0, heats = 0, lanes = 0;
            ASSERT_EQ(std::sscanf(name.c_str(), "%d-%d-%d", &teams, &heats, &lanes), 3) << name;
            const auto choice = schedule::ChooseFile(std::string(kind) + "_" + name, name, false, false);
            ASSERT_EQ(choice.kind, schedule::FileChoice::Kind::File) << name;
            for (int heat = 1; heat <= heats + 1; ++heat) {
                const auto read = schedule::ReadHeat(choice.path, teams, 0, heat);
                ASSERT_TRUE(read.variantFound) << name;
                EXPECT_EQ(read.heatCount, heats) << name;
                EXPECT_EQ(read.lanes, lanes) << name;
                EXPECT_TRUE(teamsPlayOnce(read.games, teams, lanes, heat <= heats)) << name << " heat " << heat;
            }
            ++files;
        }
    }
    EXPECT_GT(files, 0);

    // Finals in groups: every group of 3 (of 4) plays on one lane (two lanes) per heat.
    for (int size : {3, 4}) {
        const auto choice = schedule::ChooseFile("", "", size == 3, size == 4);
        for (int groups : {1, 2, 5}) {
            const int rows = size * groups;
            for (int heat = 1; heat <= 3; ++heat) {
                const auto read = schedule::ReadHeat(choice.path, rows, size, heat);
                ASSERT_TRUE(read.variantFound) << size;
                EXPECT_EQ(read.heatCount, 3) << size;
                EXPECT_TRUE(teamsPlayOnce(read.games, rows, read.lanes, true)) << size << "/" << rows << "/" << heat;
            }
        }
    }
}
