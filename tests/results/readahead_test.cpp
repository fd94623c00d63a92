#include "results/readahead.h"

#include "core/inifile.h"
#include "core/stringcipher.h"
#include "platform/paths.h"
#include "results/heatfiles.h"

#include "support/enciphered.h"
#include "support/fixtures.h"

#include <algorithm>
#include <filesystem>

namespace {

class ReadAheadTest : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        CIniTextFile::ForgetKnownFiles();
        event = path("ev/liga.dat");
        plat::createFolders(plat::folderOf(heatPath(1)));
    }
    void TearDown() override
    {
        cipherengine::SetEngineForTesting(nullptr);
        CIniTextFile::ForgetKnownFiles();
        ProgramFolderTest::TearDown();
    }
    std::string heatPath(int heat) const
    {
        return heatfile::PathBesideEvent(event, *heatfile::HeatFileName("Liga", "12.10.2024", false, heat, 1));
    }
    // A heat file of `sections` lanes of `keys` enciphered values each.
    void heatFile(int heat, int sections, int keys)
    {
        std::string text;
        for (int s = 1; s <= sections; ++s) {
            text += "[" + cipher.Encrypt("Bahn_" + std::to_string(s)) + "]\r\n";
            for (int k = 0; k < keys; ++k)
                text += "k" + std::to_string(k) + "=" + cipher.Encrypt(std::to_string(s * 7 + k % 5)) + "\r\n";
        }
        writeFile(heatPath(heat).substr(folder().size() + 1), text);
    }
    // Every value of the file deciphered; how many the cipher was asked.
    int decipherAll(const std::string& file)
    {
        CIniTextFile f(4);
        EXPECT_TRUE(f.LoadPathReadOnly(file, true));
        std::vector<CIniTextFile::WantedValue> wanted;
        for (int s = 1; s <= f.GetSectionCount(); ++s)
            for (int k = 0; k < f.GetKeyCount(f.SectionNameAt(s)); ++k)
                wanted.push_back({&f, f.SectionNameAt(s), k});
        const int before = engine.decrypted;
        CIniTextFile::DecipherValues(wanted, cipher);
        return engine.decrypted - before;
    }

    std::string event;
    const CStringCipher cipher;
    testsupport::CountingEngine engine;
};

} // namespace

// A heat file far larger than the program writes is read in steps of a
// bounded size; afterwards every value of every heat file is known, and a
// file that is gone by then is passed over.
TEST_F(ReadAheadTest, EveryValueIsKnownAfterStepsOfBoundedSize)
{
    heatFile(1, 3, 1200);
    heatFile(2, 4, 46);
    heatFile(3, 4, 46);
    cipherengine::SetEngineForTesting(&engine);
    heatfile::ReadAhead ahead;
    ahead.Start(event, "Liga", "12.10.2024", false);
    ASSERT_TRUE(ahead.Pending());
    ASSERT_TRUE(std::filesystem::remove(plat::fsPath(heatPath(3))));
    int steps = 0, largest = 0;
    for (bool more = true; more; ++steps) {
        const int before = engine.decrypted;
        more = ahead.Step(cipher);
        largest = std::max(largest, engine.decrypted - before);
    }
    EXPECT_FALSE(ahead.Pending());
    EXPECT_LE(largest, 512);
    EXPECT_GE(steps, 12); // three for the games, eight for the big file whole, one for the other
    EXPECT_EQ(decipherAll(heatPath(1)), 0);
    EXPECT_EQ(decipherAll(heatPath(2)), 0);
    EXPECT_FALSE(ahead.Step(cipher));
}

// Stopped (another event shown), nothing more is read.
TEST_F(ReadAheadTest, StoppedItReadsNothingMore)
{
    heatFile(1, 4, 46);
    cipherengine::SetEngineForTesting(&engine);
    heatfile::ReadAhead ahead;
    ahead.Start(event, "Liga", "12.10.2024", false);
    ahead.Stop();
    EXPECT_FALSE(ahead.Pending());
    EXPECT_FALSE(ahead.Step(cipher));
    EXPECT_EQ(engine.decrypted, 0);
}

// The games of the team a status change marks are read by the team its
// number names: "05" is the team the heat files hold as "5".
TEST_F(ReadAheadTest, TheMarkedTeamsGamesAreFoundByTheValueOfItsNumber)
{
    // A lane of 46 values: the two start numbers at 0 and 23, the rest by lane.
    auto lane = [this](int number, int starter, int opponent) {
        std::string text = "[" + cipher.Encrypt("Bahn_" + std::to_string(number)) + "]\r\n";
        for (int k = 0; k < heatfile::kRecordSize; ++k) {
            const std::string value = k == 0 ? std::to_string(starter)
                                      : k == 23 ? std::to_string(opponent)
                                                : std::to_string(number * 10 + k % 7);
            text += "k" + std::to_string(k) + "=" + cipher.Encrypt(value) + "\r\n";
        }
        return text;
    };
    writeFile(heatPath(1).substr(folder().size() + 1), lane(1, 5, 2) + lane(2, 3, 4));
    writeFile(heatPath(2).substr(folder().size() + 1), lane(1, 1, 3) + lane(2, 4, 5));
    cipherengine::SetEngineForTesting(&engine);
    heatfile::ReadAhead ahead;
    ahead.Start(event, "Liga", "12.10.2024", false, nullptr, false);
    ahead.AddTeamGames("05");
    while (ahead.Step(cipher)) {
    }
    // Every value of one section, and how many the cipher was asked.
    auto decipherSection = [this](int heat, int section) {
        CIniTextFile f(4);
        EXPECT_TRUE(f.LoadPathReadOnly(heatPath(heat), true));
        std::vector<CIniTextFile::WantedValue> wanted;
        for (int k = 0; k < f.GetKeyCount(f.SectionNameAt(section)); ++k)
            wanted.push_back({&f, f.SectionNameAt(section), k});
        const int before = engine.decrypted;
        CIniTextFile::DecipherValues(wanted, cipher);
        return engine.decrypted - before;
    };
    EXPECT_EQ(decipherSection(1, 1), 0);
    EXPECT_EQ(decipherSection(2, 2), 0);
    // Of the other games, their numbers and nets only.
    EXPECT_EQ(decipherSection(1, 2), heatfile::kRecordSize - 4);
}
