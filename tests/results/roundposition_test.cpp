#include "results/deletedteams.h"
#include "results/lanecardresults.h"
#include "results_fixture.h"

#include "core/inifile.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"
#include "support/refusedplace.h"

#include <cerrno>
#include <filesystem>
#include <optional>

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

TEST_F(RoundPositionTest, FinalsReadTheFinalsFolderAndPairsSavedEarlierTheGroupFolder)
{
    const std::string finalsPosition = kFinalsFolder + "/Durchgang_Runde.dat";
    writeEnciphered(kGroupFolder + "/Durchgang_Runde.dat", {{"2", "1"}});
    view.m_modeFinals = true;
    // Finals in pairs whose position stands beside the group heats only.
    view.ReadRoundState(view.m_eventFilePath);
    EXPECT_EQ(view.m_currentHeat, 2);
    view.m_finals4 = true;
    view.ReadRoundState(view.m_eventFilePath);
    EXPECT_EQ(view.m_currentHeat, 0);

    writeEnciphered(finalsPosition, {{"4", "1"}});
    for (const bool groups : {true, false}) {
        view.m_finals4 = groups;
        view.m_currentHeat = 9;
        view.ReadRoundState(view.m_eventFilePath);
        EXPECT_EQ(view.m_currentHeat, 4) << groups;
    }
    // A position file of the finals that holds no position is theirs all the
    // same: the group's is not taken for it.
    writeFile(finalsPosition, "");
    view.ReadRoundState(view.m_eventFilePath);
    EXPECT_EQ(view.m_currentHeat, 4);
}

// An event without a file (or named without a folder) keeps its heat folder
// where its file will be saved: beside the program where this user may
// write there, else in the user's own folder, where the program folder's
// (an administrator's event of that kind and date) is none of its own.
TEST_F(RoundPositionTest, AnEventWithoutAFileKeepsItsHeatFolderWhereTheProgramWrites)
{
    const std::string folderName = "Durchg\xE4nge_Liga_12.10.2024";
    const std::string position = folderName + "/Durchgang_Runde.dat";
    const std::string heat = folderName + "/Durchgang_Liga_1_1.dat";
    writeEnciphered(position, {{"6", "2"}});
    for (const bool programWritable : {true, false}) {
        std::optional<testsupport::ProgramFolderRefused> refused;
        if (!programWritable)
            refused.emplace(folder());
        const std::string own = programWritable ? folder() : plat::settingsFolder();
        ASSERT_EQ(plat::writeFolder(), own);
        for (const char* eventPath : {"", "mannschaft-12.10.2024.dat"}) {
            SCOPED_TRACE(std::string(programWritable ? "beside the program, \"" : "in the user's folder, \"")
                         + eventPath + "\"");
            view.m_eventFilePath = eventPath;
            view.ReadRoundState(eventPath);
            EXPECT_EQ(view.m_currentHeat, programWritable ? 6 : 0);
            EXPECT_EQ(heatfile::PathBesideEvent(eventPath, heat), plat::joinPath(own, heat));
            // Messages name the folder where the user would not know it.
            EXPECT_EQ(heatfile::DisplayPath(eventPath, heat), programWritable ? heat : plat::joinPath(own, heat));
            const heatfile::RecordFile record(view, false, deletedteams::kFileName);
            EXPECT_EQ(record.Path(), plat::joinPath(own, folderName + "/" + deletedteams::kFileName));
        }
        if (!programWritable) {
            plat::createFolders(plat::joinPath(own, folderName));
            ASSERT_TRUE(plat::writeFileAtomic(plat::joinPath(own, position), readFile(position)));
            view.ReadRoundState("");
            EXPECT_EQ(view.m_currentHeat, 6);
        }
    }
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

namespace {

class RoundPositionWriteTest : public ResultsTest {
protected:
    void SetUp() override
    {
        ResultsTest::SetUp();
        makeTeamList(8);
    }

    // OK in a dialog that started at heat `h0`, round `r0` and now shows `h`, `r`.
    std::vector<std::string> ok(const std::string& h0, const std::string& r0, const std::string& h,
                                const std::string& r)
    {
        card.m_strStartDurchgang = h0;
        card.m_strStartRunde = r0;
        card.WriteRoundPosition(h, r);
        const auto sections = decipher(kGroupFolder + "/Durchgang_Runde.dat");
        return sections.empty() ? std::vector<std::string>{} : sections.back();
    }

    void heatFile(int heat, int round)
    {
        writeFile(kGroupFolder + "/Durchgang_Liga_" + std::to_string(heat) + "_" + std::to_string(round) + ".dat",
                  "");
    }

    CIniTextFile dialogFile{4};
    CLaneCardResults card{view, dialogFile};
    using Values = std::vector<std::string>;
};

} // namespace

TEST_F(RoundPositionWriteTest, RecordsTheCombosWhenGoingOnOrStaying)
{
    EXPECT_EQ(ok("3", "1", "3", "1"), (Values{"3", "1"}));
    EXPECT_EQ(ok("3", "1", "1", "2"), (Values{"1", "2"}));
    EXPECT_EQ(decipherKeys(kGroupFolder + "/Durchgang_Runde.dat"),
              (std::vector<std::vector<std::string>>{{"Durchgang", "Runde"}}));

    view.ReadRoundState(view.m_eventFilePath);
    EXPECT_EQ(view.m_currentHeat, 1);
    EXPECT_EQ(view.m_currentRound, 2);
}

TEST_F(RoundPositionWriteTest, GoingBackKeepsTheFurthestHeatThatWasEntered)
{
    // Neither heat 3 nor heat 2 of round 1 has a file: heat 2, round 1.
    EXPECT_EQ(ok("3", "1", "1", "1"), (Values{"2", "1"}));
    heatFile(2, 1);
    EXPECT_EQ(ok("3", "1", "1", "1"), (Values{"2", "1"}));
    heatFile(3, 1);
    EXPECT_EQ(ok("3", "1", "1", "1"), (Values{"3", "1"}));
    // Back from heat 1 of round 2 without its file: heat 1 of round 1.
    EXPECT_EQ(ok("1", "2", "1", "1"), (Values{"1", "1"}));
    heatFile(1, 2);
    EXPECT_EQ(ok("1", "2", "1", "1"), (Values{"1", "2"}));
}

TEST_F(RoundPositionWriteTest, AViewedHeatOrAMissingFolderRecordsNothing)
{
    ok("3", "1", "3", "1");
    const std::string before = readFile(kGroupFolder + "/Durchgang_Runde.dat");
    card.m_bNurAnzeige = true;
    ok("4", "1", "4", "1");
    EXPECT_EQ(readFile(kGroupFolder + "/Durchgang_Runde.dat"), before);

    card.m_bNurAnzeige = false;
    view.m_Datum = "13.10.2024";
    ok("4", "1", "4", "1");
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(RoundPositionWriteTest, APositionFileThatMayNotBeWrittenIsToldAndStays)
{
    const std::string file = kGroupFolder + "/Durchgang_Runde.dat";
    ok("3", "1", "3", "1");
    const std::string before = readFile(file);
    ui().reset();
    {
        testsupport::RefusedPlace locked(path(file));
        card.m_strStartDurchgang = "4";
        card.m_strStartRunde = "1";
        EXPECT_FALSE(card.WriteRoundPosition("4", "1"));
    }
    EXPECT_EQ(readFile(file), before);
    CIniTextFile german(4);
    german.LoadPathReadOnly(path("Sprachen/deutsch.dll"), false);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, german.GetValue("Auswertung", "Position_nicht_gespeichert", "") + "\n" + path(file)
                                         + "\n" + failureLine("Oeffnen", file, EPERM));
}

// Mended: the position file was made empty by its opening before the write
// (and removed again after a failed one), and one that could not be made was
// told as one that could not be opened for writing.
TEST_F(RoundPositionWriteTest, APositionThatCannotBeWrittenIsToldByWhatFailedAndLeavesNothing)
{
    const std::string file = kGroupFolder + "/Durchgang_Runde.dat";
    struct Case {
        const char* name;
        bool stands;
        bool atOpen;
        int error;
        const char* key;
    };
    const Case cases[] = {
        {"not there, may not be made", false, true, EACCES, "Anlegen"},
        {"there, may not be written", true, true, EROFS, "Oeffnen"},
        {"there, may not be replaced", true, false, EPERM, "Ersetzen"},
    };
    CIniTextFile german(4);
    german.LoadPathReadOnly(path("Sprachen/deutsch.dll"), false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ok("3", "1", "3", "1");
        if (!c.stands)
            std::filesystem::remove(plat::fsPath(path(file)));
        const std::vector<std::string> names = testsupport::namesInFolder(path(kGroupFolder));
        const std::optional<std::string> before = plat::readFile(path(file));
        ui().reset();
        plat::setFileRefusedForTesting("Durchgang_Runde.dat", c.error, c.atOpen);
        card.m_strStartDurchgang = "4";
        card.m_strStartRunde = "1";
        EXPECT_FALSE(card.WriteRoundPosition("4", "1"));
        plat::setFileRefusedForTesting("");
        EXPECT_TRUE(plat::readFile(path(file)) == before);
        EXPECT_EQ(testsupport::namesInFolder(path(kGroupFolder)), names);
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text, german.GetValue("Auswertung", "Position_nicht_gespeichert", "") + "\n"
                                             + path(file) + "\n" + failureLine(c.key, file, c.error));
    }
}

TEST_F(RoundPositionWriteTest, FinalsRecordInTheFinalsFolderInPairsToo)
{
    view.m_modeFinals = true;
    ok("2", "1", "2", "1");
    EXPECT_EQ(decipher(kFinalsFolder + "/Durchgang_Runde.dat"), (std::vector<Values>{{"2", "1"}}));
    view.m_finals3 = true;
    ok("1", "1", "1", "1");
    EXPECT_EQ(decipher(kFinalsFolder + "/Durchgang_Runde.dat"), (std::vector<Values>{{"1", "1"}}));
    EXPECT_FALSE(exists(kGroupFolder + "/Durchgang_Runde.dat"));
}
