// The fee file follows the member list: records carried over by member,
// renames followed, new members added, and no fee lost when a step fails.
#include "clubdata_fixture.h"

#include "clubdata/feefiles.h"
#include "platform/filewriter.h"
#include "platform/paths.h"

#include <gmock/gmock.h>

using namespace clubtest;

namespace {

const char* kFees = "RURuvovUzudava_Beitraege.xml";
const char* kWork = "RURuvovUzudava_Beitraege_new.xml";
const std::string kEuro = "\x80  ";

class FeeSync : public ClubDataTest {
protected:
    void SetUp() override
    {
        ClubDataTest::SetUp();
        setText("BEITRAG", "Jahr_von", "3");
        setText("BEITRAG", "Jahr_bis", "5");
    }
    void TearDown() override
    {
        clubdata::setFeeFileFaultForTesting(clubdata::FeeFileStep::None);
        ClubDataTest::TearDown();
    }

    // The records of the fee file as "Nachname/Vorname/Geb.Datum" and their years.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& r : readRecords(kFees))
            out.push_back(r.at("Nachname") + "/" + r.at("Vorname") + "/" + r.at("Geb.Datum"));
        return out;
    }

    // Members on file and shown in full; the fees as given.
    std::unique_ptr<CDatenManagerLogic> membersWithFees(const std::vector<Record>& members,
                                                        const std::vector<Record>& fees)
    {
        writeRecords("RURuvovUzudava_Mitglieder.xml", members);
        writeRecords(kFees, fees);
        auto dlg = open();
        showMembers(*dlg);
        return dlg;
    }

    void rename(CDatenManagerLogic& dlg, int row, const std::string& nachname)
    {
        dlg.m_list.SetItemText(row, 2, nachname);
        dlg.MarkUnsaved();
    }
};

Record fee(const std::string& n, const std::string& v, const std::string& g, const Record& years = {})
{
    Record r = {{"Nachname", n}, {"Vorname", v}, {"Geb.Datum", g}};
    r.insert(r.end(), years.begin(), years.end());
    return r;
}

} // namespace

TEST_F(FeeSync, RecordsFollowTheirMembersAndNewMembersGetOne)
{
    writeRecords(kFees, {fee("Huber", "Anna", "01.01.1970", {{"Year2001", kEuro + "10.-"}, {"Year2003", kEuro + "20.-"}}),
                         fee("Maier", "Max", ""), fee("Alt", "Otto", "")});
    auto dlg = open();
    dlg->BuildMemberColumns();
    dlg->m_memberListLoaded = true;
    addRow(*dlg, {"", "", "HUBER", "Anna", "", "", "", "01.01.1970"});
    addRow(*dlg, {"", "", "Maier", "Max"});
    addRow(*dlg, {"", "", "Neu", "Nina"});
    ASSERT_TRUE(dlg->SyncFeesFile());
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(names(), (std::vector<std::string>{"HUBER/Anna/01.01.1970", "Maier/Max/", "Neu/Nina/"}));
    const auto records = readRecords(kFees);
    // Both fees stay, the one before the range too; every year of the range is there.
    EXPECT_EQ(records[0].at("Year2001"), kEuro + "10.-");
    EXPECT_EQ(records[0].at("Year2003"), kEuro + "20.-");
    EXPECT_EQ(records[0].at("Year2005"), "");
    EXPECT_EQ(records[2], (PlainRecord{{"Nachname", "Neu"}, {"Vorname", "Nina"}, {"Geb.Datum", ""},
                                       {"Year2003", ""}, {"Year2004", ""}, {"Year2005", ""}}));
    EXPECT_FALSE(exists("Sonstiges/" + std::string(kWork)));

    setText("BEITRAG", "Jahr_bis", "6");
    auto wider = open();
    wider->BuildMemberColumns();
    wider->m_memberListLoaded = true;
    addRow(*wider, {"", "", "Maier", "Max"});
    ASSERT_TRUE(wider->SyncFeesFile());
    EXPECT_EQ(readRecords(kFees)[0].at("Year2006"), "");
}

TEST_F(FeeSync, NoFeeFileIsNeverCreated)
{
    auto dlg = membersWithFees({member("Huber", "Anna", "")}, {});
    std::filesystem::remove(plat::fsPath(sonstiges(kFees)));
    rename(*dlg, 0, "Hofer");
    dlg->OnSaveList();
    EXPECT_FALSE(exists(std::string("Sonstiges/") + kFees));
}

TEST_F(FeeSync, EveryRenameIsFollowedNotOnlyTheLastEdit)
{
    auto dlg = membersWithFees({member("Huber", "Anna", "01.01.1970"), member("Maier", "Max", "")},
                               {fee("Huber", "Anna", "01.01.1970", {{"Year2003", kEuro + "20.-"}}),
                                fee("Maier", "Max", "", {{"Year2004", kEuro + "30.-"}})});
    dlg->m_list.SetItemText(0, 2, "Hofer");
    dlg->m_list.SetItemText(1, 2, "Mayr");
    // A sort in between moves the rows, not their members.
    dlg->OnColumnClick(2);
    EXPECT_EQ(column(*dlg, 2), (std::vector<std::string>{"Mayr", "Hofer"}));
    dlg->OnSaveList();
    const auto records = readRecords(kFees);
    ASSERT_EQ(records.size(), 2u);
    // The records keep the fee file's order, each under its member's new name.
    EXPECT_EQ(names(), (std::vector<std::string>{"Hofer/Anna/01.01.1970", "Mayr/Max/"}));
    EXPECT_EQ(records[0].at("Year2003"), kEuro + "20.-");
    EXPECT_EQ(records[1].at("Year2004"), kEuro + "30.-");
}

TEST_F(FeeSync, AMemberAddedAfterADeletionGetsARecord)
{
    auto dlg = membersWithFees({member("Huber", "Anna", ""), member("Maier", "Max", "")},
                               {fee("Huber", "Anna", ""), fee("Maier", "Max", "")});
    dlg->m_list.SetSelected(0, true);
    dlg->m_list.SetSelectionMark(0);
    dlg->OnDelete();
    addRow(*dlg, {"Frau", "", "Neu", "Nina"});
    ui().reset();
    dlg->OnSaveList();
    EXPECT_EQ(names(), (std::vector<std::string>{"Maier/Max/", "Neu/Nina/"}));
}

TEST_F(FeeSync, ARenameSavedWithoutItsFeesIsFollowedAfterAReload)
{
    auto dlg = membersWithFees({member("Huber", "Anna", "")}, {fee("Huber", "Anna", "", {{"Year2003", "x"}})});
    rename(*dlg, 0, "Hofer");
    clubdata::setFeeFileFaultForTesting(clubdata::FeeFileStep::RenameToWork);
    dlg->OnSaveList();
    clubdata::setFeeFileFaultForTesting(clubdata::FeeFileStep::None);
    EXPECT_EQ(names(), std::vector<std::string>{"Huber/Anna/"});
    // The member file has the new name; the reload must still know the old one.
    ASSERT_TRUE(dlg->OnKeyDown(Qt::Key_L, true, CDatenManagerLogic::Focus::List));
    ASSERT_TRUE(dlg->SyncFeesFile());
    ASSERT_EQ(readRecords(kFees).size(), 1u);
    EXPECT_EQ(names(), std::vector<std::string>{"Hofer/Anna/"});
    EXPECT_EQ(readRecords(kFees)[0].at("Year2003"), "x");
}

TEST_F(FeeSync, AStepThatFailsIsReportedAndLosesNoFee)
{
    const std::vector<Record> fees = {fee("Huber", "Anna", "", {{"Year2003", "x"}})};
    struct Case {
        const char* name;
        clubdata::FeeFileStep step;
        plat::WriteStep write;
        const char* key;
    };
    const Case cases[] = {
        {"rename", clubdata::FeeFileStep::RenameToWork, plat::WriteStep::None, "Abgleich_Umbenennen_fehlgeschlagen"},
        {"save", clubdata::FeeFileStep::None, plat::WriteStep::Rename, "Abgleich_Speichern_fehlgeschlagen"},
    };
    for (const Case& c : cases) {
        auto dlg = membersWithFees({member("Hofer", "Anna", "")}, fees);
        const std::string before = readFile(std::string("Sonstiges/") + kFees);
        clubdata::setFeeFileFaultForTesting(c.step);
        plat::setWriteFaultForTesting(c.write);
        EXPECT_FALSE(dlg->SyncFeesFile()) << c.name;
        plat::setWriteFaultForTesting(plat::WriteStep::None);
        clubdata::setFeeFileFaultForTesting(clubdata::FeeFileStep::None);
        ASSERT_EQ(ui().messages.size(), 1u) << c.name;
        EXPECT_THAT(ui().messages[0].text, testing::StartsWith(text("BEITRAG", c.key))) << c.name;
        EXPECT_EQ(readFile(std::string("Sonstiges/") + kFees), before) << c.name;
        EXPECT_FALSE(exists(std::string("Sonstiges/") + kWork)) << c.name;
    }

    // A fee file that does not load is never deleted: it comes back unread.
    auto dlg = membersWithFees({member("Huber", "Anna", "")}, {});
    writeFile(std::string("Sonstiges/") + kFees, "kaputt");
    EXPECT_FALSE(dlg->SyncFeesFile());
    EXPECT_EQ(readFile(std::string("Sonstiges/") + kFees), "kaputt");
    EXPECT_THAT(ui().messages.back().text, testing::StartsWith(text("BEITRAG", "Abgleich_nicht_lesbar")));

    // A work file that cannot be deleted is said, and put aside next time.
    ui().reset();
    writeRecords(kFees, fees);
    clubdata::setFeeFileFaultForTesting(clubdata::FeeFileStep::DeleteWork);
    EXPECT_TRUE(dlg->SyncFeesFile());
    clubdata::setFeeFileFaultForTesting(clubdata::FeeFileStep::None);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_THAT(ui().messages[0].text, testing::StartsWith(text("BEITRAG", "Abgleich_Loeschen_fehlgeschlagen")));
    ASSERT_TRUE(exists(std::string("Sonstiges/") + kWork));
    ui().reset();
    EXPECT_TRUE(dlg->SyncFeesFile());
    EXPECT_TRUE(exists(std::string("Sonstiges/") + kWork + ".001"));
    EXPECT_THAT(ui().messages[0].text, testing::StartsWith(text("BEITRAG", "Arbeitsdatei_beiseite")));
    EXPECT_EQ(names(), std::vector<std::string>{"Huber/Anna/"});
}

TEST_F(FeeSync, AWorkFileLeftWithoutItsFeeFileBecomesTheFeeFile)
{
    auto dlg = membersWithFees({member("Huber", "Anna", "")}, {fee("Huber", "Anna", "", {{"Year2004", "y"}})});
    std::filesystem::rename(plat::fsPath(sonstiges(kFees)), plat::fsPath(sonstiges(kWork)));
    EXPECT_TRUE(dlg->SyncFeesFile());
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(readRecords(kFees)[0].at("Year2004"), "y");
    EXPECT_FALSE(exists(std::string("Sonstiges/") + kWork));
}

TEST_F(FeeSync, ACutFeeFileIsNeitherShortenedNorDeleted)
{
    // The fee file as the program writes it, for three members.
    auto dlg = membersWithFees({member("Huber", "Anna", ""), member("Maier", "Max", ""), member("Moser", "Eva", "")},
                               {fee("Huber", "Anna", "", {{"Year2003", "a"}}), fee("Maier", "Max", "", {{"Year2003", "b"}}),
                                fee("Moser", "Eva", "", {{"Year2003", "c"}})});
    ASSERT_TRUE(dlg->SyncFeesFile());
    const std::string whole = readFile(std::string("Sonstiges/") + kFees);
    std::size_t afterSecond = 0;
    for (int line = 0; line < 4; ++line)
        afterSecond = whole.find("\r\n", afterSecond) + 2;
    const std::size_t afterRoot = whole.find("<RURUVOVUZUDAVA>\r\n") + 18;

    for (const std::string& cut : {whole.substr(0, afterSecond), whole.substr(0, afterRoot)}) {
        writeFile(std::string("Sonstiges/") + kFees, cut);
        ui().reset();
        // Saving the member list brings the fees along: not from this file.
        rename(*dlg, 0, "Huber");
        dlg->OnSaveList();
        ASSERT_GE(ui().messages.size(), 1u) << cut;
        EXPECT_EQ(ui().messages[0].text, text("BEITRAG", "Abgleich_nicht_lesbar") + "\n" + sonstiges(kFees));
        EXPECT_EQ(readFile(std::string("Sonstiges/") + kFees), cut);
        EXPECT_FALSE(exists(std::string("Sonstiges/") + kWork));

        // Nor does the fee window open on it.
        int feeDialogs = 0;
        dlg->m_hooks.runFeeDialog = [&] { ++feeDialogs; };
        tree(*dlg, "Mitglieder", "Mitgliedsbeitraege");
        EXPECT_EQ(feeDialogs, 0);
        EXPECT_EQ(readFile(std::string("Sonstiges/") + kFees), cut);
    }
}
