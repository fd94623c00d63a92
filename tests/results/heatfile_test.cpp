#include "results/deductions.h"
#include "results/deletedteams.h"
#include "results/lanecardresults.h"
#include "results/takenback.h"
#include "results_fixture.h"

#include "platform/filewriter.h"
#include "platform/paths.h"

#include <cerrno>
#include <filesystem>
#include <functional>

using resultstest::kFinalsFolder;
using resultstest::kGroupFolder;

namespace {

class HeatFileTest : public resultstest::ResultsTest {
protected:
    void SetUp() override
    {
        ResultsTest::SetUp();
        view.m_currentRound = 1;
        card.m_nDurchgang = 2;
    }

    // What the dialog's lane commands do: open the heat file, append the
    // lane's section when it has none, else rewrite it; then write the file.
    void store(int lane, const heatfile::LaneCardRecord& values)
    {
        card.m_nBahn = lane;
        card.m_card = values;
        card.m_nStartnummerAnspieler = std::stoi(values[heatfile::kStarterNumber]);
        card.m_nStartnummerGegner = std::stoi(values[heatfile::kOpponentNumber]);
        card.OpenHeatFile(view.m_modeFinals);
        if (card.SectionCount() < lane)
            card.AppendCardSection();
        else
            card.RewriteCardSection();
        dialogFile.Save(false);
    }

    std::vector<std::string> values(const heatfile::LaneCardRecord& r)
    {
        return std::vector<std::string>(r.begin(), r.end());
    }

    CIniTextFile dialogFile{4};
    CLaneCardResults card{view, dialogFile};
    const std::string heat2 = kGroupFolder + "/Durchgang_Liga_2_1.dat";
};

} // namespace

TEST_F(HeatFileTest, ALaneIsOneSectionOfTheFortySixKeysInRecordOrder)
{
    const auto lane1 = record(1, 6, "13", "5");
    store(1, lane1);

    const auto keys = decipherKeys(heat2);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0], std::vector<std::string>(heatfile::kRecordKeys.begin(), heatfile::kRecordKeys.end()));
    EXPECT_EQ(decipher(heat2)[0], values(lane1));

    // Every name and value is hex; an empty cell is stored as a non-empty cipher text.
    const std::string raw = readFile(heat2);
    EXPECT_EQ(raw.find("Kehre"), std::string::npos);
    EXPECT_EQ(raw.find("=\r\n"), std::string::npos);
}

TEST_F(HeatFileTest, StoringALaneAgainRewritesItsSectionOnly)
{
    store(1, record(1, 6, "13", "5"));
    store(2, record(5, 2, "7", "7"));
    store(3, record(3, 4, "9", "2"));
    const auto again = record(5, 2, "8", "6");
    store(2, again);

    const auto sections = decipher(heat2);
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0], values(record(1, 6, "13", "5")));
    EXPECT_EQ(sections[1], values(again));
    EXPECT_EQ(sections[2], values(record(3, 4, "9", "2")));

    // No section for lane 5 yet: a rewrite writes nothing.
    card.OpenHeatFile(false);
    card.m_nBahn = 5;
    EXPECT_FALSE(card.RewriteCardSection());
    EXPECT_FALSE(dialogFile.IsChanged());
}

TEST_F(HeatFileTest, AppendingForALaneThatHasItsSectionAddsAnother)
{
    store(1, record(1, 6, "13", "5"));
    card.OpenHeatFile(false);
    card.m_nBahn = 1;
    card.AppendCardSection();
    dialogFile.Save(false);
    EXPECT_EQ(decipher(heat2).size(), 2u);
}

TEST_F(HeatFileTest, ALaneWithoutAGameStoresZeroStartNumbers)
{
    auto empty = heatfile::LaneCardRecord{};
    empty[heatfile::kStarterNumber] = "0";
    empty[heatfile::kOpponentNumber] = "0";
    store(1, empty);
    EXPECT_EQ(decipher(heat2)[0], values(empty));
}

TEST_F(HeatFileTest, FinalsHeatsGoToTheFinalsFolder)
{
    view.m_modeFinals = true;
    view.m_finals4 = true;
    card.m_nDurchgang = 1;
    store(1, record(1, 2, "3", "4"));
    EXPECT_TRUE(exists(kFinalsFolder + "/Durchgang_Liga_1_1.dat"));
    EXPECT_FALSE(exists(kGroupFolder + "/Durchgang_Liga_1_1.dat"));
}

TEST_F(HeatFileTest, AViewedHeatIsNeverWritten)
{
    store(1, record(1, 6, "13", "5"));
    const std::string before = readFile(heat2);
    card.m_bNurAnzeige = true;
    store(1, record(1, 6, "1", "1"));
    store(2, record(5, 2, "1", "1"));
    EXPECT_EQ(readFile(heat2), before);
}

TEST_F(HeatFileTest, AMissingHeatFolderIsReportedWithThePathAndItsLength)
{
    std::filesystem::remove_all(plat::fsPath(path(kGroupFolder)));
    card.m_nBahn = 1;
    EXPECT_FALSE(card.AppendCardSection());
    EXPECT_EQ(dialogFile.FilePath(), "");
    EXPECT_FALSE(exists(heat2));

    ASSERT_EQ(ui().messages.size(), 1u);
    const std::string shown = path(heat2);
    EXPECT_EQ(ui().messages[0].text, "Die Datei konnte nicht gespeichert werden!\n"
                                     "Sie l\xE4sst sich weder \xF6" "ffnen noch anlegen.\n" +
                                         shown + " (" + std::to_string(shown.size()) + " Zeichen)\n"
                                         "Bitte pr\xFC" "fen Sie, ob ihr Ordner vorhanden ist und der Pfad "
                                         "h\xF6" "chstens 260 Zeichen lang ist.\n" + shown
                                         + " l\xE4sst sich nicht zum Schreiben \xF6" "ffnen: " + plat::systemErrorText(ENOENT));
    EXPECT_EQ(ui().messages[0].caption, "Fehler");
    EXPECT_EQ(ui().messages[0].flags, plat::MB_OK | plat::MB_ICONERROR);
}

TEST_F(HeatFileTest, EventKindAndDateMustMakeOneFolderName)
{
    // Taken as it stands, this kind would put the heat file at
    // "<program folder>/out_2_1.dat", outside the event folder.
    plat::createFolders(path("ev/Durchg\xE4nge_a"));
    plat::createFolders(path("out_12.10.2024/Durchgang_a"));
    view.m_Veranstaltungsart = "a/../../out";
    store(1, record(1, 6, "13", "5"));
    EXPECT_FALSE(exists("out_2_1.dat"));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_NE(ui().messages[0].text.find("kein g\xFCltiger Datei- oder Ordnername"), std::string::npos);
    EXPECT_NE(ui().messages[0].text.find("a/../../out_12.10.2024"), std::string::npos);
}

TEST_F(HeatFileTest, ARecordBesideTheHeatFilesNotReadWholeIsNeverWrittenAnew)
{
    // Each record kept beside the heat files, written whole, then cut short:
    // inside its last value, or by its last line. Read so, it is damaged and
    // counts as far as it goes; a save refuses to write it anew from that
    // (what was recorded beyond would be lost), and the file stays.
    struct Record {
        const char* name;
        std::function<void()> write;
        std::function<bool()> damaged;
        std::function<plat::WriteResult()> saveAgain;
    };
    const std::vector<Record> records = {
        {deductions::kFileName,
         [&] {
             deductions::Record r;
             r.Add({"5", {{"1", 2}, {"3", 2}}});
             r.Add({"4", {{"2", 2}}});
             ASSERT_TRUE(r.Save(view, false));
         },
         [&] { return deductions::Record::Load(view, false).Damaged(); },
         [&] {
             deductions::Record r = deductions::Record::Load(view, false);
             r.Forget("5");
             return r.Save(view, false);
         }},
        {deletedteams::kFileName,
         [&] {
             deletedteams::Record r;
             r.Add({"3", "Disqualifizieren", false, {{1, 1, 2}, {1, 2, 1}}});
             r.Add({"6", "", false, {{1, 3, 2}}});
             ASSERT_TRUE(r.Save(view, false));
         },
         [&] { return deletedteams::Record::Load(view, false).Damaged(); },
         [&] {
             deletedteams::Record r = deletedteams::Record::Load(view, false);
             r.Add({"4", "Entschuldigt", false, {{1, 1, 1}}});
             return r.Save(view, false);
         }},
        {tournament::kTakenBackFileName,
         [&] {
             tournament::TakenBack r;
             r.SetAbortedAt(1, 3);
             r.Add("2", {1, 3, 1});
             r.Add("2", {1, 2, 2});
             ASSERT_TRUE(r.Save(view));
         },
         [&] { return tournament::TakenBack::Load(view).Damaged(); },
         [&] { return tournament::TakenBack::Load(view).Save(view); }},
    };
    for (const Record& record : records) {
        const std::string rel = kGroupFolder + "/" + record.name;
        record.write();
        const std::string whole = *plat::readFile(path(rel));
        EXPECT_FALSE(record.damaged()) << record.name;
        const std::string lastLineCut = whole.substr(0, whole.rfind("\r\n", whole.size() - 3) + 2);
        for (const std::string& cut : {whole.substr(0, whole.size() - 5), lastLineCut}) {
            SCOPED_TRACE(std::string(record.name) + ", " + std::to_string(whole.size() - cut.size())
                         + " bytes cut off");
            ASSERT_TRUE(plat::writeFileAtomic(path(rel), cut));
            EXPECT_TRUE(record.damaged());
            const plat::WriteResult saved = record.saveAgain();
            EXPECT_FALSE(saved.ok);
            EXPECT_EQ(saved.failure.kind, plat::WriteFailure::Kind::NotReadWhole);
            EXPECT_EQ(saved.failure.path, path(rel));
            EXPECT_TRUE(plat::readFile(path(rel)) == cut) << "written anew";
        }
    }
}

TEST_F(HeatFileTest, ARecordWriteThatFailsLeavesNoFileWhereThereWasNone)
{
    deductions::Record record;
    record.Add({"5", {{"1", 2}}});
    plat::setRenameStopForTesting(1);
    const plat::WriteResult saved = record.Save(view, false);
    plat::setRenameStopForTesting(0);
    const std::string rel = kGroupFolder + "/" + deductions::kFileName;
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.failure.path, path(rel));
    EXPECT_EQ(plat::entryKind(path(rel)), plat::EntryKind::Missing);
}
