#include "results_fixture.h"

#include "platform/paths.h"

using resultstest::kFinalsFolder;
using resultstest::kGroupFolder;
using resultstest::ResultsTest;

using RoundPositionTest = ResultsTest;

TEST_F(RoundPositionTest, ReadsTheLastTwoKeysOfTheFirstSection)
{
    writeEnciphered(kGroupFolder + "/Durchgang_Runde.dat", {{"7", "3", "2"}});
    view.ReadRoundState(view.m_eventFilePath);
    EXPECT_EQ(view.m_currentHeat, 3);
    EXPECT_EQ(view.m_currentRound, 2);
}

TEST_F(RoundPositionTest, MissingFileGivesZeroAndAnEmptyOneKeepsThePosition)
{
    view.m_currentHeat = 5;
    view.m_currentRound = 2;
    view.ReadRoundState(view.m_eventFilePath);
    EXPECT_EQ(view.m_currentHeat, 0);
    EXPECT_EQ(view.m_currentRound, 0);

    view.m_currentHeat = 5;
    view.m_currentRound = 2;
    writeFile(kGroupFolder + "/Durchgang_Runde.dat", "");
    view.ReadRoundState(view.m_eventFilePath);
    EXPECT_EQ(view.m_currentHeat, 5);
    EXPECT_EQ(view.m_currentRound, 2);

    // A section too short for both values is no position either.
    writeEnciphered(kGroupFolder + "/Durchgang_Runde.dat", {{"4"}});
    view.ReadRoundState(view.m_eventFilePath);
    EXPECT_EQ(view.m_currentHeat, 5);

    writeEnciphered(kGroupFolder + "/Durchgang_Runde.dat", {{"x", "1"}});
    view.ReadRoundState(view.m_eventFilePath);
    EXPECT_EQ(view.m_currentHeat, 0);
    EXPECT_EQ(view.m_currentRound, 1);
}

TEST_F(RoundPositionTest, FinalsInGroupsReadTheFinalsFolderAndPairsTheGroupFolder)
{
    writeEnciphered(kGroupFolder + "/Durchgang_Runde.dat", {{"2", "1"}});
    writeEnciphered(kFinalsFolder + "/Durchgang_Runde.dat", {{"4", "1"}});
    view.m_modeFinals = true;
    view.ReadRoundState(view.m_eventFilePath);
    EXPECT_EQ(view.m_currentHeat, 2);
    view.m_finals4 = true;
    view.ReadRoundState(view.m_eventFilePath);
    EXPECT_EQ(view.m_currentHeat, 4);
}

TEST_F(RoundPositionTest, EmptyEventPathReadsBesideTheProgram)
{
    writeEnciphered("Durchg\xE4nge_Liga_12.10.2024/Durchgang_Runde.dat", {{"6", "2"}});
    view.ReadRoundState("");
    EXPECT_EQ(view.m_currentHeat, 6);
    EXPECT_EQ(view.m_currentRound, 2);
}

TEST_F(RoundPositionTest, AnEventKindThatIsNoFolderNameReadsNothing)
{
    // Taken as it stands, this kind would lead out of the event folder to
    // "<program folder>/pos_12.10.2024/Durchgang_Runde.dat".
    plat::createFolders(path("ev/Durchg\xE4nge_a"));
    writeEnciphered("pos_12.10.2024/Durchgang_Runde.dat", {{"6", "2"}});
    view.m_Veranstaltungsart = "a/../../pos";
    view.m_currentHeat = 9;
    view.ReadRoundState(view.m_eventFilePath);
    EXPECT_EQ(view.m_currentHeat, 0);
    EXPECT_EQ(view.m_currentRound, 0);
}
