// The fee file follows the member list: records carried over by member,
// renames followed, new members added, namesakes kept apart, and no fee
// lost when a step fails.
#include "clubdata_fixture.h"

#include "clubdata/beitraegelogic.h"
#include "clubdata/feefiles.h"
#include "clubdata/newmitgliedlogic.h"
#include "platform/filewriter.h"
#include "platform/killpoint.h"
#include "platform/paths.h"
#include "support/refusedplace.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <cstdlib>
#include <functional>
#include <map>
#include <unistd.h>

using namespace clubtest;

namespace {

const char* kFees = "RURuvovUzudava_Beitraege.xml";
// The name the fee file is put aside under while a new one is written. After a sync that went
// through it should be gone; if it is found later, the tests below tell what becomes of it.
const char* kWork = "RURuvovUzudava_Beitraege_new.xml";
const std::string kEuro = "\x80  ";

// The range is 2003 to 2005 here, so a new fee record has three year fields and a fee of 2001 lies
// outside the grid. The helpers read the files back from disk, so the checks see what was saved
// and not what a dialog still holds in memory.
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
        // The fault is set outside the fixture object. A test that stops at a failed ASSERT may
        // not reach its own reset, so it is cleared here before the next test can meet it.
        clubdata::setFeeFileFaultForTesting(clubdata::FeeFileStep::None);
        ClubDataTest::TearDown();
    }

    // The records of the fee file as "Nachname/Vorname/Geb.Datum" and their years.
    std::vector<std::string> names() const
    {
        // Keeps the order of the file, so comparing the result checks the order of the records as
        // well as their names.
        std::vector<std::string> out;
        for (const auto& r : readRecords(kFees))
            out.push_back(r.at("Nachname") + "/" + r.at("Vorname") + "/" + r.at("Geb.Datum"));
        return out;
    }

    // Members on file and shown in full; the fees as given.
    std::unique_ptr<CDatenManagerLogic> membersWithFees(const std::vector<Record>& members,
                                                        const std::vector<Record>& fees)
    {
        // Both files are written before the dialog opens, so it loads exactly these. An empty list
        // of fees still writes a fee file, one without records; a test that wants no file removes
        // it afterwards.
        writeRecords("RURuvovUzudava_Mitglieder.xml", members);
        writeRecords(kFees, fees);
        auto dlg = open();
        showMembers(*dlg);
        return dlg;
    }

    // Changes the surname cell, column 2, directly in the list. The fee file keeps the old name
    // until the next sync, so the sync has to know which row the name belonged to.
    void rename(CDatenManagerLogic& dlg, int row, const std::string& nachname)
    {
        dlg.m_list.SetItemText(row, 2, nachname);
        dlg.MarkUnsaved();
    }

    // A member on file told apart by his phone number, with an address the
    // member dialog takes over.
    static Record withPhone(const std::string& n, const std::string& v, const std::string& g,
                            const std::string& telefon)
    {
        return member(n, v, g, {{"Plz", "5700"}, {"Ort", "Zell"}, {"Strasse", "Seeweg 1"}, {"Telefon", telefon}});
    }
    // The column of the phone number in the member list. Namesakes can agree in all their names
    // and dates, so this is what tells one row from the other after a sort.
    static constexpr int kTelefonColumn = 15;
    // Looks the row up anew each time, since sorts and deletions move the rows. If nobody has the
    // number the test is marked as failed and row 0 returned, so the caller goes on and may report
    // further failures that only follow from this one.
    static int rowOf(CDatenManagerLogic& dlg, const std::string& telefon)
    {
        for (int r = 0; r < dlg.m_list.GetItemCount(); ++r)
            if (dlg.m_list.GetItemText(r, kTelefonColumn) == telefon)
                return r;
        ADD_FAILURE() << "no member with " << telefon;
        return 0;
    }
    // The fee window opened from the tree, `inside` run on its grid.
    static void feeWindow(CDatenManagerLogic& dlg, const std::function<void(CMitgliedsBeitraegeLogic&)>& inside)
    {
        // Counts how often the hook ran. If the tree command refused to open the window, the
        // checks in `inside` would be skipped without a word, and the count of one at the end
        // catches that.
        int opened = 0;
        dlg.m_hooks.runFeeDialog = [&] {
            ++opened;
            CMitgliedsBeitraegeLogic fees(dlg, [] { return QDate(2005, 6, 1); });
            fees.OnInitDialog();
            inside(fees);
        };
        tree(dlg, "Mitglieder", "Mitgliedsbeitraege");
        // The hook refers to locals of this function, so it must not stay set after the return.
        dlg.m_hooks.runFeeDialog = nullptr;
        EXPECT_EQ(opened, 1);
    }

    // Whose fees are whose after a restart: the n-th member of a name in the
    // member file holds the n-th record of that name in the fee file. Each
    // member by his phone number, with his fees of 2003 and 2004; a record
    // no member holds by its names and place.
    std::map<std::string, std::string> holders() const
    {
        // The two files name the birth date differently, "Geb.Datum" for the fees and "GebDat" for
        // the members. The field is passed in so that both give the same key. Upper and lower case
        // count, so a record spelled differently from its member does not pair.
        auto names = [](const PlainRecord& r, const char* birth) {
            return r.at("Nachname") + "/" + r.at("Vorname") + "/" + r.at(birth);
        };
        // The records grouped by names and date, each group in the order of the file, since the
        // position within the group decides who holds a record.
        std::map<std::string, std::vector<PlainRecord>> records;
        for (const auto& r : readRecords(kFees))
            records[names(r, "Geb.Datum")].push_back(r);
        std::map<std::string, std::size_t> paired;
        std::map<std::string, std::string> out;
        for (const auto& m : readRecords("RURuvovUzudava_Mitglieder.xml")) {
            const std::string key = names(m, "GebDat");
            // The number before the increment: the first Huber/Hans in the member file gets 0 and
            // with it the first record of that name, the second gets 1. After the loop the entry
            // holds how many records of the name are taken.
            const std::size_t n = paired[key]++;
            const auto& ofName = records[key];
            // A member with fewer records than namesakes before him reads "none", which differs
            // from "|", a record that is there with both years empty.
            out[m.at("Telefon")] = n < ofName.size() ? ofName[n].at("Year2003") + "|" + ofName[n].at("Year2004") : "none";
        }
        // What remains in a group after its members took theirs. A name no member has starts at 0,
        // so all its records land here. Several leftovers of one name are joined in one entry, so
        // any surplus record makes the comparison fail.
        for (const auto& [key, ofName] : records)
            for (std::size_t n = paired[key]; n < ofName.size(); ++n)
                out["no member: " + key] += ofName[n].at("Year2003") + "|" + ofName[n].at("Year2004");
        return out;
    }

    // The records of the fee file as "Nachname/Vorname/Geb.Datum=" and the
    // one fee that tells its member.
    std::vector<std::string> owners() const
    {
        // Like names(), but with the fee of 2003 added, which the tests use as a tag for the
        // owner. Two namesakes whose records were swapped give the same names() but different
        // owners().
        std::vector<std::string> out;
        for (const auto& r : readRecords(kFees))
            out.push_back(r.at("Nachname") + "/" + r.at("Vorname") + "/" + r.at("Geb.Datum") + "=" + r.at("Year2003"));
        return out;
    }
};

// The member dialog over `row`, the form changed as given and taken over.
void editMember(CDatenManagerLogic& dlg, int row, const std::function<void(MemberForm&)>& change)
{
    // The edit works on the selected row, so the row is selected and marked here and taken out of
    // the selection at the end. Otherwise a later deletion in the same test could reach it as
    // well.
    dlg.m_list.SetSelected(row, true);
    dlg.m_list.SetSelectionMark(row);
    dlg.m_hooks.runMemberDialog = [&dlg, &change] {
        CNewMitgliedLogic edit(dlg);
        // The form starts with the member's present data, so `change` needs to touch only the
        // fields that are to differ.
        MemberForm form = edit.InitialForm();
        change(form);
        // An ASSERT leaves only this lambda and not the test, so the steps after
        // EditSelectedMember still run even when the form is refused.
        ASSERT_EQ(edit.TakeOver(form), CNewMitgliedLogic::TakeOverResult::Replaced);
    };
    dlg.EditSelectedMember();
    dlg.m_hooks.runMemberDialog = nullptr;
    dlg.m_list.SetSelected(row, false);
}

// A member added through the member dialog; no birth date unless given.
void addMember(CDatenManagerLogic& dlg, const std::string& nachname, const std::string& vorname,
               const std::string& gebDat = "", const std::string& telefon = "")
{
    // The tree item is selected first, the hook set next, and only OnTreeActivate then runs the
    // dialog. Without the hook in place before that call, the form below would not be filled in.
    ASSERT_TRUE(dlg.SelectTreeItem("Mitglieder", "Neu"));
    dlg.m_hooks.runMemberDialog = [&] {
        CNewMitgliedLogic add(dlg);
        MemberForm form = add.EmptyForm();
        form.nachname = nachname;
        form.vorname = vorname;
        // An empty date means the birth date is unknown. It is then not parsed at all, and only
        // the flag tells the form so.
        form.gebDatUnknown = gebDat.empty();
        if (!gebDat.empty())
            form.gebDat.Set(CNewMitgliedLogic::ParseStoredDate(gebDat));
        form.telefon = telefon;
        form.plz = "5700";
        form.ort = "Zell";
        form.strasse = "Seeweg 1";
        // The result must be Appended, so a form that replaced an existing namesake instead would
        // fail here and not only in the later checks.
        ASSERT_EQ(add.TakeOver(form), CNewMitgliedLogic::TakeOverResult::Appended);
    };
    dlg.OnTreeActivate();
    dlg.m_hooks.runMemberDialog = nullptr;
}

// The year fields are put behind the three name fields in the order given. Without years the
// result is a record that names a member and holds no fee.
Record fee(const std::string& n, const std::string& v, const std::string& g, const Record& years = {})
{
    Record r = {{"Nachname", n}, {"Vorname", v}, {"Geb.Datum", g}};
    r.insert(r.end(), years.begin(), years.end());
    return r;
}

} // namespace

TEST_F(FeeSync, RecordsFollowTheirMembersAndNewMembersGetOne)
{
    // Three cases in one file: a record with a fee before the range, one that matches its member
    // exactly, and one whose name no member has.
    writeRecords(kFees, {fee("Huber", "Anna", "01.01.1970", {{"Year2001", kEuro + "10.-"}, {"Year2003", kEuro + "20.-"}}),
                         fee("Maier", "Max", ""), fee("Alt", "Otto", "")});
    auto dlg = open();
    dlg->BuildMemberColumns();
    // The rows are added by hand and not read from a file, so the list has to be told that it
    // stands for the loaded member list before the sync follows it.
    dlg->m_memberListLoaded = true;
    // Only the case of the surname differs from the record. The record must be found all the same
    // and then take the member's spelling, as the names read back show. Column 2 is the surname, 3
    // the first name and 7 the birth date.
    addRow(*dlg, {"", "", "HUBER", "Anna", "", "", "", "01.01.1970"});
    addRow(*dlg, {"", "", "Maier", "Max"});
    addRow(*dlg, {"", "", "Neu", "Nina"});
    ASSERT_TRUE(dlg->SyncFeesFile());
    EXPECT_TRUE(ui().messages.empty());
    // The record of Alt is gone, since no member has that name and it held no fee, and Neu has one
    // of her own at the place she has in the list.
    EXPECT_EQ(names(), (std::vector<std::string>{"HUBER/Anna/01.01.1970", "Maier/Max/", "Neu/Nina/"}));
    const auto records = readRecords(kFees);
    // Both fees stay, the one before the range too; every year of the range is there.
    EXPECT_EQ(records[0].at("Year2001"), kEuro + "10.-");
    EXPECT_EQ(records[0].at("Year2003"), kEuro + "20.-");
    EXPECT_EQ(records[0].at("Year2005"), "");
    // Compares the record as a whole: the three names and the three years of the range, all empty,
    // and nothing more. A field too many would fail here as well.
    EXPECT_EQ(records[2], (PlainRecord{{"Nachname", "Neu"}, {"Vorname", "Nina"}, {"Geb.Datum", ""},
                                       {"Year2003", ""}, {"Year2004", ""}, {"Year2005", ""}}));
    EXPECT_FALSE(exists("Sonstiges/" + std::string(kWork)));

    // The range now ends in 2006. A record that was already on file must get the new year as an
    // empty field, not only records made from now on. Maier is the one member listed this time, so
    // his is record 0.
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
    // The helper wrote a fee file, so it is removed once the list is loaded. Neither the rename
    // nor the save that follows may bring one into being.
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
    // Two rows renamed before a single save. If only the last edited row were remembered, the
    // other member would look new and get an empty record in place of the fee.
    dlg->m_list.SetItemText(0, 2, "Hofer");
    dlg->m_list.SetItemText(1, 2, "Mayr");
    // A sort in between moves the rows, not their members.
    dlg->OnColumnClick(2);
    // The click sorts the surnames downwards, so both rows have changed places between the rename
    // and the save. A row number kept from before the sort would now point at the other member.
    EXPECT_EQ(column(*dlg, 2), (std::vector<std::string>{"Mayr", "Hofer"}));
    dlg->OnSaveList();
    const auto records = readRecords(kFees);
    ASSERT_EQ(records.size(), 2u);
    // The records take the member file's order, each under its member's new name.
    EXPECT_EQ(names(), (std::vector<std::string>{"Mayr/Max/", "Hofer/Anna/01.01.1970"}));
    // The fee of 2003 is still with the member who was Huber and the fee of 2004 with the one who
    // was Maier, though both the names and the order have changed.
    EXPECT_EQ(records[1].at("Year2003"), kEuro + "20.-");
    EXPECT_EQ(records[0].at("Year2004"), kEuro + "30.-");
}

TEST_F(FeeSync, AMemberAddedAfterADeletionGetsARecord)
{
    auto dlg = membersWithFees({member("Huber", "Anna", ""), member("Maier", "Max", "")},
                               {fee("Huber", "Anna", ""), fee("Maier", "Max", "")});
    dlg->m_list.SetSelected(0, true);
    dlg->m_list.SetSelectionMark(0);
    dlg->OnDelete();
    // One member removed and one added leaves two members beside two records. Equal counts
    // therefore do not mean that the fee file matches the list, and the names have to be compared.
    addRow(*dlg, {"Frau", "", "Neu", "Nina"});
    ui().reset();
    dlg->OnSaveList();
    EXPECT_EQ(names(), (std::vector<std::string>{"Maier/Max/", "Neu/Nina/"}));
}

TEST_F(FeeSync, ARenameSavedWithoutItsFeesIsFollowedAfterAReload)
{
    auto dlg = membersWithFees({member("Huber", "Anna", "")}, {fee("Huber", "Anna", "", {{"Year2003", "x"}})});
    rename(*dlg, 0, "Hofer");
    // Makes the sync fail at its first rename, so the save writes the member file with the new
    // name while the fee file keeps the old one.
    clubdata::setFeeFileFaultForTesting(clubdata::FeeFileStep::RenameToWork);
    dlg->OnSaveList();
    clubdata::setFeeFileFaultForTesting(clubdata::FeeFileStep::None);
    EXPECT_EQ(names(), std::vector<std::string>{"Huber/Anna/"});
    // The member file has the new name; the reload must still know the old one.
    ASSERT_TRUE(dlg->OnKeyDown(Qt::Key_L, true, CDatenManagerLogic::Focus::List));
    ASSERT_TRUE(dlg->SyncFeesFile());
    // One record, not two. A rename that was forgotten in the reload would show as a new, empty
    // record for Hofer.
    ASSERT_EQ(readRecords(kFees).size(), 1u);
    EXPECT_EQ(names(), std::vector<std::string>{"Hofer/Anna/"});
    EXPECT_EQ(readRecords(kFees)[0].at("Year2003"), "x");
}

// Goes through the steps of the sync and lets each fail in turn. Where the fees could not be
// brought along, the sync returns false and the fee file is as before. Where only the work file
// could not be cleared away, it returns true with a message.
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
        // The member is called Hofer and the record Huber, so the sync has something to write and
        // gets as far as the step that is made to fail.
        auto dlg = membersWithFees({member("Hofer", "Anna", "")}, fees);
        const std::string before = readFile(std::string("Sonstiges/") + kFees);
        // Both faults are set in each case, but one of them is None, so exactly one step fails:
        // putting the fee file aside, or giving the newly written file its name.
        clubdata::setFeeFileFaultForTesting(c.step);
        plat::setWriteFaultForTesting(c.write);
        EXPECT_FALSE(dlg->SyncFeesFile()) << c.name;
        plat::setWriteFaultForTesting(plat::WriteStep::None);
        clubdata::setFeeFileFaultForTesting(clubdata::FeeFileStep::None);
        ASSERT_EQ(ui().messages.size(), 1u) << c.name;
        EXPECT_THAT(ui().messages[0].text, testing::StartsWith(text("BEITRAG", c.key))) << c.name;
        // In the second case the fee file had already been put aside when the step failed, so
        // equal bytes here and no work file below mean that it was moved back to its own name.
        EXPECT_EQ(readFile(std::string("Sonstiges/") + kFees), before) << c.name;
        EXPECT_FALSE(exists(std::string("Sonstiges/") + kWork)) << c.name;
    }

    // A fee file that does not load is never deleted: it comes back unread.
    auto dlg = membersWithFees({member("Huber", "Anna", "")}, {});
    // Content that is no fee file at all. The sync must stop before it puts anything aside, since
    // a file made anew from the member list would hold no fees.
    writeFile(std::string("Sonstiges/") + kFees, "kaputt");
    EXPECT_FALSE(dlg->SyncFeesFile());
    EXPECT_EQ(readFile(std::string("Sonstiges/") + kFees), "kaputt");
    EXPECT_THAT(ui().messages.back().text, testing::StartsWith(text("BEITRAG", "Abgleich_nicht_lesbar")));

    // A work file that cannot be deleted is said, and put aside next time.
    ui().reset();
    writeRecords(kFees, fees);
    clubdata::setFeeFileFaultForTesting(clubdata::FeeFileStep::DeleteWork);
    // True in spite of the fault: the fees are in the new file by then, and only the old one could
    // not be deleted. The user is told, and the work file stays where it is.
    EXPECT_TRUE(dlg->SyncFeesFile());
    clubdata::setFeeFileFaultForTesting(clubdata::FeeFileStep::None);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_THAT(ui().messages[0].text, testing::StartsWith(text("BEITRAG", "Abgleich_Loeschen_fehlgeschlagen")));
    ASSERT_TRUE(exists(std::string("Sonstiges/") + kWork));
    ui().reset();
    // The leftover from before stands in the way of the work name, and a fee file stands beside
    // it. So the leftover is kept under the number .001 and not overwritten, and the user is told
    // where it went.
    EXPECT_TRUE(dlg->SyncFeesFile());
    EXPECT_TRUE(exists(std::string("Sonstiges/") + kWork + ".001"));
    EXPECT_THAT(ui().messages[0].text, testing::StartsWith(text("BEITRAG", "Arbeitsdatei_beiseite")));
    EXPECT_EQ(names(), std::vector<std::string>{"Huber/Anna/"});

    // Refused by the file system: said with its reason, the fees brought along all the same.
    ui().reset();
    rename(*dlg, 0, "Hofer");
    // Here the deletion itself is refused for this one name, so unlike the fault above the message
    // has a system error to give as its reason.
    plat::setRemoveRefusedForTesting(kWork);
    EXPECT_TRUE(dlg->SyncFeesFile());
    plat::setRemoveRefusedForTesting({});
    std::string line = text("Schreibfehler", "Loeschen");
    // Puts the path in place of the two characters "%1", so the expected text is built from the
    // same template the program uses and holds in whatever wording the text file has.
    line.replace(line.find("%1"), 2, sonstiges(kWork));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, text("BEITRAG", "Abgleich_Loeschen_fehlgeschlagen") + "\n" + line + ": "
                                         + plat::systemErrorText(EPERM));
    EXPECT_EQ(names(), std::vector<std::string>{"Hofer/Anna/"});
    EXPECT_TRUE(exists(std::string("Sonstiges/") + kWork));
}

TEST_F(FeeSync, TheFeeFileTakesItsNamesDurably)
{
    // Put aside, not replaced, put back: each rename made durable before the
    // next step counts on it, the last one too.
    auto dlg = membersWithFees({member("Hofer", "Anna", "")}, {fee("Huber", "Anna", "", {{"Year2003", "x"}})});
    std::vector<std::string> log;
    plat::setDurabilityLogForTesting(&log);
    // The new file is written but cannot take its name. That leads through all three stages: the
    // fee file put aside, the new one written, and the old one moved back.
    plat::setWriteFaultForTesting(plat::WriteStep::Rename);
    EXPECT_FALSE(dlg->SyncFeesFile());
    plat::setWriteFaultForTesting(plat::WriteStep::None);
    // The log is a local of this test, so the pointer to it is taken back before later file steps
    // can write to it.
    plat::setDurabilityLogForTesting(nullptr);
    const std::string synced = "sync " + plat::folderOf(sonstiges(kFees));
    // The folder is synced after the fee file was put aside, the new file's content is flushed,
    // and the folder is synced again after the old file was moved back. Without the last entry the
    // return to the old name might not outlast a power cut.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], synced);
    EXPECT_THAT(log[1], testing::StartsWith("flush "));
    EXPECT_EQ(log[2], synced);
    EXPECT_EQ(names(), std::vector<std::string>{"Huber/Anna/"});
}

TEST_F(FeeSync, AFeeFileThatMayNotBeWrittenIsNeitherPutAsideNorMadeAnew)
{
    // Its folder would let it be renamed and a new one take its name; its
    // own rights say no. (A fee file beside the program that the user may
    // not write is kept in the user's own copy: this is that copy.)
    auto dlg = membersWithFees({member("Hofer", "Anna", "")}, {fee("Huber", "Anna", "", {{"Year2003", "x"}})});
    // A copy in the user's own folder takes the place of the file beside the program. It gets the
    // same bytes, so the refusal is what decides the outcome and not a difference in content.
    const std::string file = std::string(".settings/Sonstiges/") + kFees;
    writeFile(file, readFile(std::string("Sonstiges/") + kFees));
    const std::string before = readFile(file);
    {
        // The refusal lasts to the end of this block, so the checks after it read the file with
        // its rights given back.
        testsupport::RefusedPlace locked(path(file));
        EXPECT_FALSE(dlg->SyncFeesFile());
    }
    std::string line = text("Schreibfehler", "Oeffnen");
    line.replace(line.find("%1"), 2, path(file));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, text("BEITRAG", "Abgleich_Speichern_fehlgeschlagen") + "\n" + line + ": "
                                         + plat::systemErrorText(EPERM));
    EXPECT_EQ(readFile(file), before);
    // No work file in either folder shows that the refusal was met before anything was renamed.
    EXPECT_FALSE(exists(std::string(".settings/Sonstiges/") + kWork));
    EXPECT_FALSE(exists(std::string("Sonstiges/") + kWork));
}

TEST_F(FeeSync, AWorkFileLeftWithoutItsFeeFileBecomesTheFeeFile)
{
    auto dlg = membersWithFees({member("Huber", "Anna", "")}, {fee("Huber", "Anna", "", {{"Year2004", "y"}})});
    // The state a run leaves when it ends after putting the fee file aside and before the new one
    // has its name: the fees exist only under the work name.
    std::filesystem::rename(plat::fsPath(sonstiges(kFees)), plat::fsPath(sonstiges(kWork)));
    EXPECT_TRUE(dlg->SyncFeesFile());
    // Taken back without a word to the user, since no fee was in doubt. The fee of 2004 read below
    // shows that the old content was used and not a file made from the member list.
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(readRecords(kFees)[0].at("Year2004"), "y");
    EXPECT_FALSE(exists(std::string("Sonstiges/") + kWork));
}

// On an install the user may only read, the lists, a search and the fee
// window read the files where they stand: nothing is made in the user's
// folder, and what the administrator adds afterwards is seen.
TEST_F(FeeSync, AnInstallTheUserMayOnlyReadIsReadWhereItStands)
{
    writeRecords("RURuvovUzudava_Vereine.xml", {{{"Vereinsname", "EC Nord"}}});
    writeRecords(kFees, {fee("Huber", "Anna", "", {{"Year2004", "x"}})});
    // The user's folder is there but empty. Only copies inside it would make it the place to read
    // from, so the check further down looks for the folder within it.
    std::filesystem::create_directory(plat::fsPath(path(".settings")));
    std::vector<Record> members;
    std::vector<std::string> listed;
    // The first round has one member and the second has two, with `listed` growing alongside. The
    // second round would fail if the first had left a copy for the user, because the copy would
    // not know the member added since.
    for (const char* nachname : {"Huber", "Maier"}) {
        // The administrator adds a member, and the fee file follows.
        members.push_back(member(nachname, "Anna", ""));
        listed.push_back(nachname);
        writeRecords("RURuvovUzudava_Mitglieder.xml", members);
        // The refusals of the round before ended with its loop body, so the administrator can
        // write here again. This is checked, because otherwise the sync below would not reach the
        // installed file.
        ASSERT_TRUE(plat::writesBesideProgram());
        auto admin = open();
        showMembers(*admin);
        ASSERT_TRUE(admin->SyncFeesFile());
        const std::string installed = readFile(std::string("Sonstiges/") + kFees);

        // From here to the end of the round the program folder and its Sonstiges may not be
        // written. This local also hides the fixture's function of the same name, so paths are
        // spelled out below it.
        testsupport::RefusedPlace sonstiges(path("Sonstiges"));
        testsupport::RefusedPlace program(folder());
        ASSERT_FALSE(plat::writesBesideProgram());
        auto dlg = open();
        showMembers(*dlg);
        EXPECT_EQ(column(*dlg, 2), listed) << nachname;
        dlg->SearchMembers(nachname);
        EXPECT_EQ(column(*dlg, 2), std::vector<std::string>{nachname});
        showMembers(*dlg);
        feeWindow(*dlg, [&](CMitgliedsBeitraegeLogic& fees) {
            std::vector<std::string> rows;
            for (int r = 0; r < fees.m_grid.GetItemCount(); ++r)
                rows.push_back(fees.m_grid.GetItemText(r, 0));
            EXPECT_EQ(rows, listed);
            // Column 4 is 2004. The fee comes from the installed file, which shows that opening
            // the window on a read-only install still reads the fees.
            EXPECT_EQ(fees.m_grid.GetItemText(0, 4), "x");
        });
        showClubs(*dlg);
        dlg->SearchClubs(CDatenManagerLogic::ClubSearchField::Vereinsname, "EC*");
        EXPECT_EQ(column(*dlg, 0), std::vector<std::string>{"EC Nord"});
        EXPECT_TRUE(ui().messages.empty());
        // Listing, searching and opening the fee window only read. A folder made here would be the
        // start of a copy that no longer follows the administrator's files.
        EXPECT_FALSE(exists(".settings/Sonstiges")) << nachname;
        EXPECT_EQ(readFile(std::string("Sonstiges/") + kFees), installed);
    }
}

// Once the user keeps copies of their own, the program writes there at each
// start, "Sonstiges" writable or not: a fee entered goes to the user's fee
// file, the member list and the fees brought along stay there, and the
// administrator's files stay byte for byte.
TEST_F(FeeSync, TheUsersFeesGoToTheUsersOwnFilesAndTheInstallStaysAsItIs)
{
    {
        auto admin = membersWithFees({member("Huber", "Anna", ""), member("Maier", "Max", "")},
                                     {fee("Huber", "Anna", "", {{"Year2003", "x"}}), fee("Maier", "Max", "")});
        // Brings the installed fee file into the form a sync gives it before its bytes are kept
        // for comparison, so a later difference can only come from the user's steps.
        ASSERT_TRUE(admin->SyncFeesFile());
    }
    const std::string installedMembers = readFile("Sonstiges/RURuvovUzudava_Mitglieder.xml");
    const std::string installedFees = readFile(std::string("Sonstiges/") + kFees);
    std::filesystem::create_directory(plat::fsPath(path(".settings")));
    // The record helper starts from the Sonstiges folder of the program, so the user's own folder
    // is reached by going up one level first.
    const std::string own = "../.settings/Sonstiges/";
    // Enters one amount through the fee window and saves it, by the same path a user takes: row
    // marked, year and amount set, applied, saved.
    auto enter = [](CDatenManagerLogic& dlg, int row, const char* year, const char* amount) {
        feeWindow(dlg, [&](CMitgliedsBeitraegeLogic& fees) {
            fees.m_grid.SetSelected(row, true);
            fees.m_grid.SetSelectionMark(row);
            fees.m_yearText = year;
            fees.m_amountText = amount;
            fees.OnApply();
            EXPECT_TRUE(fees.SaveFees());
        });
    };
    {
        testsupport::RefusedPlace sonstiges(path("Sonstiges"));
        testsupport::RefusedPlace program(folder());
        auto dlg = open();
        showMembers(*dlg);
        enter(*dlg, 1, "2004", "7");
        EXPECT_TRUE(ui().messages.empty());
    }
    const auto entered = readRecords(own + kFees);
    ASSERT_EQ(entered.size(), 2u);
    // The amount was entered for row 1, which is Maier, and is read from the user's own file. The
    // installed file could not have taken it, since its folder was refused.
    EXPECT_EQ(entered[1].at("Year2004"), kEuro + "7.-");

    // "Sonstiges" writable again: this user still writes in the own folder.
    auto dlg = open();
    // Writing beside the program would work again now, but the user already has copies. Going back
    // would split the fees between two files, so the own folder stays the place to write.
    ASSERT_FALSE(plat::writesBesideProgram());
    showMembers(*dlg);
    rename(*dlg, 0, "Hofer");
    dlg->OnSaveList();
    enter(*dlg, 0, "2005", "9");
    // Three sources must come together in the own file: the "x" that came from the install, the 7
    // from the run before and the 9 just entered, with the first now under the new surname.
    const auto fees = readRecords(own + kFees);
    ASSERT_EQ(fees.size(), 2u);
    EXPECT_EQ(fees[0].at("Nachname"), "Hofer");
    EXPECT_EQ(fees[0].at("Year2003"), "x");
    EXPECT_EQ(fees[0].at("Year2005"), kEuro + "9.-");
    EXPECT_EQ(fees[1].at("Year2004"), kEuro + "7.-");
    EXPECT_EQ(readRecords(own + "RURuvovUzudava_Mitglieder.xml").at(0).at("Nachname"), "Hofer");
    EXPECT_EQ(readFile("Sonstiges/RURuvovUzudava_Mitglieder.xml"), installedMembers);
    EXPECT_EQ(readFile(std::string("Sonstiges/") + kFees), installedFees);
    EXPECT_FALSE(exists(std::string("Sonstiges/") + kWork));
    EXPECT_FALSE(exists(std::string(".settings/Sonstiges/") + kWork));
}

TEST_F(FeeSync, ACutFeeFileIsNeitherShortenedNorDeleted)
{
    // The fee file as the program writes it, for three members.
    auto dlg = membersWithFees({member("Huber", "Anna", ""), member("Maier", "Max", ""), member("Moser", "Eva", "")},
                               {fee("Huber", "Anna", "", {{"Year2003", "a"}}), fee("Maier", "Max", "", {{"Year2003", "b"}}),
                                fee("Moser", "Eva", "", {{"Year2003", "c"}})});
    // The sync writes the file in the program's own line layout, which the two cuts below rely on
    // to find their places.
    ASSERT_TRUE(dlg->SyncFeesFile());
    const std::string whole = readFile(std::string("Sonstiges/") + kFees);
    std::size_t afterSecond = 0;
    // Steps over four line ends of two bytes each, so the first cut ends cleanly between lines and
    // holds records that are whole in themselves.
    for (int line = 0; line < 4; ++line)
        afterSecond = whole.find("\r\n", afterSecond) + 2;
    // The tag has 16 characters and the line end two, which gives the 18. This cut keeps the
    // opening of the root and no record at all.
    const std::size_t afterRoot = whole.find("<RURUVOVUZUDAVA>\r\n") + 18;

    // Neither piece has the closing tag of the root. Reading them as far as they go would give a
    // list that looks valid with fewer members, and the sync would then write the rest with empty
    // records.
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

// Runs each case through five ways of bringing the fees along and expects the same file after
// each. The fee of 2003 names the owner, so a swap between two members of the same name shows, and
// repeating the sync shows that a result, once right, is not changed by the next pass.
TEST_F(FeeSync, NamesakesKeepTheirOwnRecordsThroughRepeatedSynchronisations)
{
    // A member on file, with an address the member dialog takes over.
    auto onFile = [](const std::string& n, const std::string& v, const std::string& g, const std::string& ort = "Zell") {
        return member(n, v, g, {{"Plz", "5700"}, {"Ort", ort}, {"Strasse", "Seeweg 1"}});
    };
    // A fee record whose one fee, in 2003, tells whose it is.
    auto fees = [](const std::string& n, const std::string& v, const std::string& g, const std::string& owner) {
        return fee(n, v, g, {{"Year2003", owner}});
    };
    using Change = std::function<void(CDatenManagerLogic&)>;
    const Change none = [](CDatenManagerLogic&) {};
    // Builds a change that deletes one row. The row is captured by value, since the change is run
    // long after this call has returned.
    auto remove = [](int row) {
        return Change([row](CDatenManagerLogic& dlg) {
            dlg.m_list.SetSelected(row, true);
            dlg.m_list.SetSelectionMark(row);
            dlg.OnDelete();
        });
    };
    // `members` and `fees` are the files at the start, `change` is made once, and `after` is what
    // the fee file must hold after the first sync and after the four that follow. Its order is
    // that of the members.
    struct Case {
        const char* name;
        std::vector<Record> members, fees;
        Change change;
        // The fee file after each synchronisation, as owners() gives it.
        std::vector<std::string> after;
    };
    const std::vector<Case> cases = {
        {"father and son, no birth date",
         {onFile("Huber", "Hans", ""), onFile("Huber", "Hans", "")},
         {fees("Huber", "Hans", "", "father"), fees("Huber", "Hans", "", "son")},
         none,
         {"Huber/Hans/=father", "Huber/Hans/=son"}},
        {"the same birth date",
         {onFile("Huber", "Hans", "01.02.1960"), onFile("Huber", "Hans", "01.02.1960")},
         {fees("Huber", "Hans", "01.02.1960", "first"), fees("Huber", "Hans", "01.02.1960", "second")},
         none,
         {"Huber/Hans/01.02.1960=first", "Huber/Hans/01.02.1960=second"}},
        {"one of three with a birth date",
         {onFile("Huber", "Hans", ""), onFile("Huber", "Hans", "01.02.1990"), onFile("Huber", "Hans", "")},
         {fees("Huber", "Hans", "", "a"), fees("Huber", "Hans", "01.02.1990", "b"), fees("Huber", "Hans", "", "c")},
         none,
         {"Huber/Hans/=a", "Huber/Hans/01.02.1990=b", "Huber/Hans/=c"}},
        {"names differing in case",
         {onFile("Huber", "Hans", ""), onFile("HUBER", "HANS", "")},
         {fees("Huber", "Hans", "", "lower"), fees("HUBER", "HANS", "", "upper")},
         none,
         {"Huber/Hans/=lower", "HUBER/HANS/=upper"}},
        {"names differing in case, listed the other way round",
         {onFile("HUBER", "HANS", ""), onFile("Huber", "Hans", "")},
         {fees("Huber", "Hans", "", "lower"), fees("HUBER", "HANS", "", "upper")},
         none,
         {"HUBER/HANS/=upper", "Huber/Hans/=lower"}},
        {"a member whose names differ in case from its record",
         {onFile("HUBER", "anna", "")},
         {fees("Huber", "Anna", "", "own")},
         none,
         {"HUBER/anna/=own"}},
        {"namesakes, one differing in case from its record",
         {onFile("Huber", "Hans", ""), onFile("Huber", "Hans", "")},
         {fees("Huber", "Hans", "", "father"), fees("HUBER", "HANS", "", "son")},
         none,
         {"Huber/Hans/=father", "Huber/Hans/=son"}},
        {"three namesakes, two records, the first deleted",
         {onFile("Huber", "Hans", ""), onFile("Huber", "Hans", ""), onFile("Huber", "Hans", "")},
         {fees("Huber", "Hans", "", "first"), fees("Huber", "Hans", "", "second")},
         remove(0),
         {"Huber/Hans/=second", "Huber/Hans/="}},
        {"the first namesake deleted",
         {onFile("Huber", "Hans", ""), onFile("Huber", "Hans", "")},
         {fees("Huber", "Hans", "", "father"), fees("Huber", "Hans", "", "son")},
         remove(0),
         {"Huber/Hans/=son"}},
        {"the second namesake deleted",
         {onFile("Huber", "Hans", ""), onFile("Huber", "Hans", "")},
         {fees("Huber", "Hans", "", "father"), fees("Huber", "Hans", "", "son")},
         remove(1),
         {"Huber/Hans/=father"}},
        {"a namesake appended",
         {onFile("Huber", "Hans", "")},
         {fees("Huber", "Hans", "", "father")},
         [](CDatenManagerLogic& dlg) { addMember(dlg, "Huber", "Hans"); },
         {"Huber/Hans/=father", "Huber/Hans/="}},
        {"a member deleted and a namesake of another appended",
         {onFile("Maier", "Max", ""), onFile("Huber", "Hans", "")},
         {fees("Maier", "Max", "", "max"), fees("Huber", "Hans", "", "father")},
         [remove](CDatenManagerLogic& dlg) {
             // The deletion moves Huber up to row 0 and the new namesake goes behind him. There
             // are two members and two records as before, so only the link between row and record
             // tells that the freed record is not for the newcomer.
             remove(0)(dlg);
             addMember(dlg, "Huber", "Hans");
         },
         {"Huber/Hans/=father", "Huber/Hans/="}},
        {"the son renamed, edited last",
         {onFile("Huber", "Hans", ""), onFile("Huber", "Hans", "")},
         {fees("Huber", "Hans", "", "father"), fees("Huber", "Hans", "", "son")},
         [](CDatenManagerLogic& dlg) { editMember(dlg, 1, [](MemberForm& f) { f.vorname = "Hans jun."; }); },
         {"Huber/Hans/=father", "Huber/Hans jun./=son"}},
        {"the son given his birth date, edited last",
         {onFile("Huber", "Hans", ""), onFile("Huber", "Hans", "")},
         {fees("Huber", "Hans", "", "father"), fees("Huber", "Hans", "", "son")},
         [](CDatenManagerLogic& dlg) {
             editMember(dlg, 1, [](MemberForm& f) {
                 // The flag has to be cleared along with the date being set, since a form still
                 // marked as unknown would say that there is none.
                 f.gebDatUnknown = false;
                 f.gebDat.Set(QDate(1990, 2, 1));
             });
         },
         {"Huber/Hans/=father", "Huber/Hans/01.02.1990=son"}},
        {"a rename that makes a namesake",
         {onFile("Huber", "Hans", ""), onFile("Huber", "H.", "")},
         {fees("Huber", "Hans", "", "father"), fees("Huber", "H.", "", "son")},
         [](CDatenManagerLogic& dlg) { editMember(dlg, 1, [](MemberForm& f) { f.vorname = "Hans"; }); },
         {"Huber/Hans/=father", "Huber/Hans/=son"}},
        {"the son sorted before his father, then renamed",
         {onFile("Huber", "Hans", "", "Aurach"), onFile("Huber", "Hans", "", "Zell")},
         {fees("Huber", "Hans", "", "father"), fees("Huber", "Hans", "", "son")},
         [](CDatenManagerLogic& dlg) {
             // The click sorts the places downwards, Zell before Aurach, so the son is now row 0
             // though his record is the second in the file. Pairing by row number would give him
             // his father's record when he is renamed.
             dlg.OnColumnClick(5);
             ASSERT_EQ(dlg.m_list.GetItemText(0, 5), "Zell");
             editMember(dlg, 0, [](MemberForm& f) { f.vorname = "Hans jun."; });
         },
         {"Huber/Hans jun./=son", "Huber/Hans/=father"}},
        {"a rename saved while the fees could not follow, then the list reloaded",
         {onFile("Huber", "Hans", ""), onFile("Huber", "H.", "")},
         {fees("Huber", "Hans", "", "father"), fees("Huber", "H.", "", "son")},
         [this](CDatenManagerLogic& dlg) {
             editMember(dlg, 1, [](MemberForm& f) { f.vorname = "Hans"; });
             // The save writes the member file and then fails on the fees. The list is read anew
             // after that, so what the rows knew in memory is gone and the rename must come from
             // what the save left behind.
             clubdata::setFeeFileFaultForTesting(clubdata::FeeFileStep::RenameToWork);
             dlg.OnSaveList();
             clubdata::setFeeFileFaultForTesting(clubdata::FeeFileStep::None);
             EXPECT_EQ(owners(), (std::vector<std::string>{"Huber/Hans/=father", "Huber/H./=son"}));
             ASSERT_TRUE(dlg.OnKeyDown(Qt::Key_L, true, CDatenManagerLogic::Focus::List));
         },
         {"Huber/Hans/=father", "Huber/Hans/=son"}},
        {"a member renamed to another's names, given a fee, then deleted",
         {onFile("Huber", "Hans", ""), onFile("Maier", "Max", "")},
         {fees("Huber", "Hans", "", "father"), fees("Maier", "Max", "", "")},
         [this, remove](CDatenManagerLogic& dlg) {
             // After this the second row has the same names as the first, so from here on only the
             // order and the remembered link keep the two records apart.
             editMember(dlg, 1, [](MemberForm& f) {
                 f.nachname = "Huber";
                 f.vorname = "Hans";
             });
             feeWindow(dlg, [](CMitgliedsBeitraegeLogic& grid) {
                 grid.m_yearText = "2003";
                 grid.m_amountText = "10";
                 // Enters the fee by row number, without a selection. Row 1 is the renamed member,
                 // whose record held no fee until now.
                 grid.ApplyFee(1);
                 ASSERT_TRUE(grid.SaveFees());
             });
             // The 10 is in the second record and the father's is untouched, which must hold
             // before the deletion can tell anything.
             ASSERT_EQ(owners(), (std::vector<std::string>{"Huber/Hans/=father", "Huber/Hans/=" + kEuro + "10.-"}));
             // His record is his since the fee window's synchronisation: it goes with him.
             remove(1)(dlg);
         },
         {"Huber/Hans/=father"}},
    };

    // Each way the fees follow the list: a save, the fee window's tree
    // command, a column click on a changed list (saved), a save after the
    // list was read anew, and a save once more.
    const std::pair<const char*, std::function<void(CDatenManagerLogic&)>> syncs[] = {
        {"save", [](CDatenManagerLogic& dlg) { dlg.OnSaveList(); }},
        {"fee window", [](CDatenManagerLogic& dlg) { tree(dlg, "Mitglieder", "Mitgliedsbeitraege"); }},
        {"column click",
         [](CDatenManagerLogic& dlg) {
             // The mark is what gives the click something to save; it then sorts by first name.
             // The reload in the next step reads the order of the file again, so that sort does
             // not carry on into the checks.
             dlg.MarkUnsaved();
             dlg.OnColumnClick(3);
         }},
        {"reload and save",
         [](CDatenManagerLogic& dlg) {
             ASSERT_TRUE(dlg.OnKeyDown(Qt::Key_L, true, CDatenManagerLogic::Focus::List));
             dlg.OnSaveList();
         }},
        {"save again", [](CDatenManagerLogic& dlg) { dlg.OnSaveList(); }},
    };
    // The five ways run one after another on the same dialog and the same files, not each from a
    // fresh start. A small error that only grows with repetition, such as one more record per
    // sync, would show in a later step.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dlg = membersWithFees(c.members, c.fees);
        // An empty hook: the tree command still brings the fees along before it would open the
        // window, and nothing is entered.
        dlg->m_hooks.runFeeDialog = [] {};
        c.change(*dlg);
        for (const auto& [how, sync] : syncs) {
            SCOPED_TRACE(how);
            sync(*dlg);
            EXPECT_EQ(owners(), c.after);
            // One record for each member in the list, so neither a surplus record nor a member
            // without one can hide behind the comparison of the owners.
            EXPECT_EQ(static_cast<int>(readRecords(kFees).size()), dlg->m_list.GetItemCount());
        }
    }
}

TEST_F(FeeSync, NamesakesKeepTheirOwnFeesThroughSortsSavesAndRestarts)
{
    // The phone numbers stand for the persons. Sorted downwards the son's 222 comes before the
    // father's 111, which is the swap the sorts below are after.
    const std::string father = "0664 111", son = "0664 222", third = "0664 333";
    // Surname, first name and birth date of each of the two, in this order. They are equal in full
    // or differ only in case, so in each set the names alone do not settle who is who.
    struct Namesakes {
        const char* name;
        std::string fatherNames[3], sonNames[3];
    };
    const Namesakes namesakes[] = {
        {"no birth date", {"Huber", "Hans", ""}, {"Huber", "Hans", ""}},
        {"one birth date", {"Huber", "Hans", "01.02.1960"}, {"Huber", "Hans", "01.02.1960"}},
        {"names differing in case", {"Huber", "Hans", ""}, {"HUBER", "HANS", ""}},
    };
    using Step = std::function<void(CDatenManagerLogic&)>;
    // Each puts the son before his father, in the file it saves or only in
    // the list the fees then follow.
    const std::pair<const char*, Step> sorts[] = {
        {"the member list sorted by phone and saved",
         [](CDatenManagerLogic& dlg) {
             // The first click sorts downwards, so the son comes first and the member file is
             // saved that way round. The fee records have to change places with him, because a new
             // run pairs the n-th member with the n-th record.
             dlg.OnColumnClick(kTelefonColumn);
             dlg.OnSaveList();
         }},
        {"the member list sorted by phone, not saved, and the fee window opened",
         [son](CDatenManagerLogic& dlg) {
             dlg.OnColumnClick(kTelefonColumn);
             // Checks that the sort did put the son on top. Without it the test could pass without
             // having tried the swapped order.
             ASSERT_EQ(dlg.m_list.GetItemText(0, kTelefonColumn), son);
             feeWindow(dlg, [](CMitgliedsBeitraegeLogic&) {});
         }},
        {"the fee grid sorted and saved",
         [](CDatenManagerLogic& dlg) {
             feeWindow(dlg, [](CMitgliedsBeitraegeLogic& fees) {
                 // Column 3 is the year 2003, and sorting it downwards puts S03 above F03. The
                 // save must write the records in the order that fits the member file and not the
                 // one the grid shows.
                 fees.OnGridColumnClick(3);
                 ASSERT_EQ(fees.m_grid.GetItemText(0, 3), "S03");
                 ASSERT_TRUE(fees.SaveFees());
             });
         }},
    };
    // What happens after the restart, and who must hold which fees then. A record without a member
    // would appear as an entry of its own in the map, so the deleted father's fees must really be
    // gone and not just be left over.
    struct Then {
        const char* name;
        std::function<void(CDatenManagerLogic&, const Namesakes&)> change;
        std::map<std::string, std::string> holders;
    };
    const Then thens[] = {
        {"the father deleted",
         [father](CDatenManagerLogic& dlg, const Namesakes&) {
             // Depending on the sort before, the father is in row 0 or row 1, so he is found by
             // his number.
             const int row = rowOf(dlg, father);
             dlg.m_list.SetSelected(row, true);
             dlg.m_list.SetSelectionMark(row);
             dlg.OnDelete();
         },
         {{son, "S03|S04"}}},
        {"the father renamed",
         [father](CDatenManagerLogic& dlg, const Namesakes&) {
             editMember(dlg, rowOf(dlg, father), [](MemberForm& f) { f.vorname = "Hans sen."; });
         },
         {{father, "F03|F04"}, {son, "S03|S04"}}},
        {"a third namesake appended",
         [third](CDatenManagerLogic& dlg, const Namesakes& c) {
             // The newcomer has the father's names and date in full. He must get an empty record,
             // shown as "|", and not one of the two that already have an owner.
             addMember(dlg, c.fatherNames[0], c.fatherNames[1], c.fatherNames[2], third);
         },
         {{father, "F03|F04"}, {son, "S03|S04"}, {third, "|"}}},
    };
    const std::map<std::string, std::string> both = {{father, "F03|F04"}, {son, "S03|S04"}};

    // Three sets of names, three sorts and three later changes make 27 runs, each with files
    // written anew.
    for (const Namesakes& c : namesakes) {
        SCOPED_TRACE(c.name);
        for (const auto& [sortName, sort] : sorts) {
            SCOPED_TRACE(sortName);
            for (const Then& then : thens) {
                SCOPED_TRACE(then.name);
                const auto& [fn, fv, fg] = c.fatherNames;
                const auto& [sn, sv, sg] = c.sonNames;
                auto dlg = membersWithFees(
                    {withPhone(fn, fv, fg, father), withPhone(sn, sv, sg, son)},
                    {fee(fn, fv, fg, {{"Year2003", "F03"}, {"Year2004", "F04"}}),
                     fee(sn, sv, sg, {{"Year2003", "S03"}, {"Year2004", "S04"}})});
                sort(*dlg);
                // Read from the files and paired by order, as a new run would do it. So this fails
                // if the sort moved the members without their records, or the records without the
                // members.
                EXPECT_EQ(holders(), both);
                // The manager closed and opened again, and the fee window opened.
                dlg = open();
                showMembers(*dlg);
                // Opening the window brings the fees along once more, now with nothing but the
                // files to go by. The pairing must come out as before the restart.
                feeWindow(*dlg, [](CMitgliedsBeitraegeLogic&) {});
                EXPECT_EQ(holders(), both);

                then.change(*dlg, c);
                dlg->OnSaveList();
                EXPECT_EQ(holders(), then.holders);
                dlg = open();
                showMembers(*dlg);
                feeWindow(*dlg, [](CMitgliedsBeitraegeLogic&) {});
                // The second restart shows that the later change is settled in the files too and
                // did not depend on what the dialog remembered.
                EXPECT_EQ(holders(), then.holders);
            }
        }
    }
}

TEST_F(FeeSync, SurplusRecordsOfAMemberLoseNoFeeAndStopGrowing)
{
    // Both years of the tag are written, with 2004 left empty, so a record made with an empty 2003
    // holds no fee at all.
    auto huber = [](const char* n, const char* v, const std::string& fee2003) {
        return fee(n, v, "", {{"Year2003", fee2003}, {"Year2004", ""}});
    };
    // `after` lists the fees of 2003 that must remain. An empty record beyond the number of
    // members is dropped, while one that holds a fee is kept behind the members' own, even though
    // nobody can be named as its owner.
    struct Case {
        const char* name;
        int members; // of the names Huber, Hans, no birth date
        std::vector<Record> fees;
        // The fees of 2003 in the file after each synchronisation, the members' first.
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"empty before holding", 1, {huber("Huber", "Hans", ""), huber("Huber", "Hans", "x")}, {"x"}},
        {"holding before empty", 1, {huber("Huber", "Hans", "x"), huber("Huber", "Hans", "")}, {"x"}},
        {"two holding", 1, {huber("Huber", "Hans", "x"), huber("Huber", "Hans", "y")}, {"x", "y"}},
        {"two holding, the second differing in case",
         1,
         {huber("Huber", "Hans", "x"), huber("HUBER", "HANS", "y")},
         {"x", "y"}},
        // Whose the third is nobody can tell: neither namesake takes it.
        {"namesakes, the second's own empty and one more holding",
         2,
         {huber("Huber", "Hans", "x"), huber("Huber", "Hans", ""), huber("Huber", "Hans", "y")},
         {"x", "", "y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Round brackets, because this asks for `members` copies of one and the same member. In
        // the last case that makes two namesakes with nothing to tell them apart but their place.
        auto dlg = membersWithFees(std::vector<Record>(static_cast<std::size_t>(c.members), member("Huber", "Hans", "")),
                                   c.fees);
        std::vector<std::string> grid;
        // Notes what the fee window shows for 2003, column 3, each time it opens. The window must
        // list the surplus records too, or a fee would be on file without anybody seeing it.
        dlg->m_hooks.runFeeDialog = [&] {
            CMitgliedsBeitraegeLogic fees(*dlg, [] { return QDate(2005, 6, 1); });
            fees.OnInitDialog();
            grid.clear();
            for (int r = 0; r < fees.m_grid.GetItemCount(); ++r)
                grid.push_back(fees.m_grid.GetItemText(r, 3));
        };
        // The fee window, a save, and both once more.
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(round);
            // Rounds 0 and 2 open the window, 1 and 3 save the list. Four rounds in turn show that
            // the number of records settles after the first and does not grow.
            if (round % 2 == 0)
                tree(*dlg, "Mitglieder", "Mitgliedsbeitraege");
            else
                dlg->OnSaveList();
            std::vector<std::string> file;
            for (const auto& r : readRecords(kFees))
                file.push_back(r.at("Year2003"));
            EXPECT_EQ(file, c.after);
            // After a save this still holds the rows of the window opened the round before, so in
            // the odd rounds it says only that the save changed nothing the window had not already
            // shown.
            EXPECT_EQ(grid, c.after);
            // The first record has the member's spelling, also in the case where a record in
            // capitals stands behind it.
            EXPECT_EQ(names().front(), "Huber/Hans/");
        }
    }
}

TEST_F(FeeSync, TheFirstFeesEnteredAfterAnUnsavedSortStayWithTheirMembersOverARestart)
{
    // No fee file yet, the son sorted before his father but not saved, and
    // a fee entered on each row of the fee window: whichever namesake holds
    // which fee, he holds it after a restart too. Deleting the son tells.
    std::vector<std::string> left;
    // The same steps are done twice, once in a single run and once with a restart in between. The
    // fee that is left after the deletion is kept for each, so the two can be compared.
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart);
        auto dlg = membersWithFees({withPhone("Huber", "Hans", "", "0664 111"), withPhone("Huber", "Hans", "", "0664 222")},
                                   {});
        std::filesystem::remove(plat::fsPath(sonstiges(kFees)));
        // Puts the son with 222 into row 0 while the member file still has his father first. The
        // list is not saved here, and that difference is what the first fee file has to cope with.
        dlg->OnColumnClick(kTelefonColumn);
        ASSERT_EQ(dlg->m_list.GetItemText(0, kTelefonColumn), "0664 222");
        feeWindow(*dlg, [](CMitgliedsBeitraegeLogic& fees) {
            fees.m_yearText = "2003";
            // Row 0 gets A and row 1 gets B, so the one fee left at the end tells which record
            // went with the son.
            for (int row : {0, 1}) {
                fees.m_amountText = row == 0 ? "A" : "B";
                fees.ApplyFee(row);
            }
            ASSERT_TRUE(fees.SaveFees());
        });
        if (restart) {
            dlg = open();
            showMembers(*dlg);
        }
        const int row = rowOf(*dlg, "0664 222");
        dlg->m_list.SetSelected(row, true);
        dlg->m_list.SetSelectionMark(row);
        dlg->OnDelete();
        dlg->OnSaveList();
        const auto records = readRecords(kFees);
        // One record for the one member left. A second would mean that the son's had not been
        // deleted with him.
        ASSERT_EQ(records.size(), 1u);
        left.push_back(records[0].at("Year2003"));
    }
    // Asks only that both runs agree, not which letter is left, since the rule is that a restart
    // does not change who holds which fee.
    EXPECT_EQ(left[0], left[1]);
}

// The children of the sweep below, each in a program folder of its own
// holding the sweep's starting files. Only the save's points count: the
// fixture's own writes come before.
class FeeSyncChild : public FeeSync {
protected:
    void SetUp() override
    {
        // Set before the fixture's own SetUp, because that already writes files. If those counted,
        // the point numbers would begin long before the save that is to be interrupted.
        plat::holdKillPointsForTesting(true);
        FeeSync::SetUp();
    }
    // The sweep's starting files copied in; false when no sweep runs this child.
    bool takeStartFiles()
    {
        // The parent passes the folder of starting files in this variable. Unset or empty means
        // the child was started as an ordinary test, and it then skips itself.
        const char* start = std::getenv("VELMORA_FEE_START");
        if (!start || !*start)
            return false;
        for (const std::string& file : testsupport::namesInFolder(start))
            writeFile("Sonstiges/" + file, plat::readFile(std::string(start) + "/" + file).value_or(""));
        return true;
    }
};

// Huber renamed Hofer and the list saved.
TEST_F(FeeSyncChild, RenamesAndSaves)
{
    if (!takeStartFiles())
        GTEST_SKIP() << "run by FeeSync.AProgramEndedAnywhereInTheSaveKeepsEachMembersFees only";
    auto dlg = open();
    showMembers(*dlg);
    // Makes sure that the starting files were read as expected. A failure here ends the child with
    // an error in the uninterrupted run, before the sweep begins.
    ASSERT_EQ(dlg->m_list.GetItemText(0, 2), "Huber");
    rename(*dlg, 0, "Hofer");
    // Points count from here on, so point 1 is the first file change of the save. Whatever came
    // before, loading and renaming, cannot be where the program ends.
    plat::holdKillPointsForTesting(false);
    dlg->OnSaveList();
}

// The two namesakes sorted past each other, a third appended, Maier deleted,
// Berger renamed Bauer, and all of it saved at once.
TEST_F(FeeSyncChild, SortsAddsDeletesRenamesAndSaves)
{
    if (!takeStartFiles())
        GTEST_SKIP() << "run by FeeSync.AProgramEndedAnywhereInTheSaveKeepsEachMembersFees only";
    auto dlg = open();
    showMembers(*dlg);
    // The first click sorts the phone numbers downwards and the second upwards. The two Annas were
    // on file with 222 before 111, so they have now changed places, and their fees must change
    // with them.
    dlg->OnColumnClick(kTelefonColumn);
    dlg->OnColumnClick(kTelefonColumn);
    ASSERT_EQ(column(*dlg, kTelefonColumn), (std::vector<std::string>{"0664 111", "0664 222", "0664 333", "0664 444"}));
    addMember(*dlg, "Huber", "Anna", "", "0664 555");
    // The rows are looked up by number because the order is no longer that of the file, and the
    // deletion moves the ones behind it again.
    const int maier = rowOf(*dlg, "0664 333");
    dlg->m_list.SetSelected(maier, true);
    dlg->m_list.SetSelectionMark(maier);
    dlg->OnDelete();
    rename(*dlg, rowOf(*dlg, "0664 444"), "Bauer");
    plat::holdKillPointsForTesting(false);
    // One save now carries a new order, a new member, a deletion and a rename. Ended at any point
    // in it, the files must still tell whose fees are whose.
    dlg->OnSaveList();
}

// Maier renamed Mayer and the list saved, while the file still holds a
// rename whose fees did not follow.
TEST_F(FeeSyncChild, RenamesAgainAndSaves)
{
    if (!takeStartFiles())
        GTEST_SKIP() << "run by FeeSync.AProgramEndedAnywhereInTheSaveKeepsEachMembersFees only";
    auto dlg = open();
    showMembers(*dlg);
    // The member file already has the new name Hofer while his fees are still under Huber. The
    // save below has to write a note for Maier's rename without losing the one for Hofer.
    ASSERT_EQ(column(*dlg, 2), (std::vector<std::string>{"Hofer", "Maier"}));
    rename(*dlg, 1, "Mayer");
    plat::holdKillPointsForTesting(false);
    dlg->OnSaveList();
}

// The program ended for real (SIGKILL, nothing put back) at every file
// change of a save and its fee sync, and the files then read by a new run:
// each member keeps his own fees under whichever names and in whichever
// order the member file holds them.
TEST_F(FeeSync, AProgramEndedAnywhereInTheSaveKeepsEachMembersFees)
{
    // `child` is the full name of the test run in its own process. `prepare` may be empty; where
    // it is set it runs on the files before they are copied as the starting point. `check` sees
    // the files after a new run has brought the fees along.
    struct Case {
        const char* child;
        std::vector<Record> members, fees;
        // Run on the starting files before the sweep.
        std::function<void()> prepare;
        // What the new run, its fees brought along, finds.
        std::function<void(CDatenManagerLogic& next)> check;
    };
    const Case cases[] = {
        {"FeeSyncChild.RenamesAndSaves",
         {member("Huber", "Anna", "01.01.1970"), member("Maier", "Max", "")},
         {fee("Huber", "Anna", "01.01.1970", {{"Year2001", "A01"}, {"Year2003", "A03"}, {"Year2004", "A04"}}),
          fee("Maier", "Max", "", {{"Year2003", "M03"}})},
         {},
         [this](CDatenManagerLogic& next) {
             const std::string huber = column(next, 2).at(0);
             // Both names are right, as the program may have ended before or after the member file
             // took its new name. What is not open is that the fee record has the same name as the
             // member and still holds his fees.
             ASSERT_TRUE(huber == "Huber" || huber == "Hofer") << huber;
             EXPECT_EQ(owners(), (std::vector<std::string>{huber + "/Anna/01.01.1970=A03", "Maier/Max/=M03"}));
             const auto records = readRecords(kFees);
             ASSERT_EQ(records.size(), 2u);
             // Asks count() first, so a lost year is reported as "none" and compared, where at()
             // on its own would end the test with an exception.
             EXPECT_EQ(records[0].count("Year2001") ? records[0].at("Year2001") : "none", "A01");
             EXPECT_EQ(records[0].count("Year2004") ? records[0].at("Year2004") : "none", "A04");
         }},
        {"FeeSyncChild.SortsAddsDeletesRenamesAndSaves",
         {withPhone("Huber", "Anna", "", "0664 222"), withPhone("Maier", "Max", "", "0664 333"),
          withPhone("Huber", "Anna", "", "0664 111"), withPhone("Berger", "Eva", "01.01.1980", "0664 444")},
         {fee("Huber", "Anna", "", {{"Year2003", "B03"}, {"Year2004", "B04"}}),
          fee("Maier", "Max", "", {{"Year2003", "M03"}, {"Year2004", "M04"}}),
          fee("Huber", "Anna", "", {{"Year2003", "A03"}, {"Year2004", "A04"}}),
          fee("Berger", "Eva", "01.01.1980", {{"Year2003", "E03"}, {"Year2004", "E04"}})},
         {},
         [this](CDatenManagerLogic& next) {
             const std::vector<std::string> phones = column(next, kTelefonColumn);
             // The member with 555 exists only in the changed list, so his number tells whether
             // the member file is the one from before the save or the one after. A mixture of the
             // two fits neither of the expected maps.
             const bool saved = std::find(phones.begin(), phones.end(), "0664 555") != phones.end();
             if (saved)
                 EXPECT_EQ(holders(), (std::map<std::string, std::string>{{"0664 111", "A03|A04"},
                                                                          {"0664 222", "B03|B04"},
                                                                          {"0664 444", "E03|E04"},
                                                                          {"0664 555", "|"}}));
             else
                 EXPECT_EQ(holders(), (std::map<std::string, std::string>{{"0664 111", "A03|A04"},
                                                                          {"0664 222", "B03|B04"},
                                                                          {"0664 333", "M03|M04"},
                                                                          {"0664 444", "E03|E04"}}));
             // Also says that no surplus record was left behind, such as that of the deleted
             // member.
             EXPECT_EQ(readRecords(kFees).size(), phones.size());
         }},
        {"FeeSyncChild.RenamesAgainAndSaves",
         {member("Huber", "Anna", "01.01.1970"), member("Maier", "Max", "")},
         {fee("Huber", "Anna", "01.01.1970", {{"Year2001", "A01"}, {"Year2003", "A03"}, {"Year2004", "A04"}}),
          fee("Maier", "Max", "", {{"Year2003", "M03"}})},
         // Huber saved as Hofer, and his fees not brought along.
         [this] {
             auto dlg = open();
             showMembers(*dlg);
             rename(*dlg, 0, "Hofer");
             clubdata::setFeeFileFaultForTesting(clubdata::FeeFileStep::RenameToWork);
             dlg->OnSaveList();
             clubdata::setFeeFileFaultForTesting(clubdata::FeeFileStep::None);
             // The note beside the member file is what still knows the rename whose fees did not
             // follow. If it were not there, the sweep would not try the case it is meant for.
             ASSERT_TRUE(exists("Sonstiges/RURuvovUzudava_Mitglieder.xml.Abgleich"));
         },
         [this](CDatenManagerLogic& next) {
             const std::string maier = column(next, 2).at(1);
             ASSERT_TRUE(maier == "Maier" || maier == "Mayer") << maier;
             // Hofer is settled, since he was saved before the sweep began, and his fees must
             // reach him from Huber. Only the second member's name depends on where the program
             // ended.
             EXPECT_EQ(owners(), (std::vector<std::string>{"Hofer/Anna/01.01.1970=A03", maier + "/Max/=M03"}));
             const auto records = readRecords(kFees);
             ASSERT_EQ(records.size(), 2u);
             EXPECT_EQ(records[0].count("Year2001") ? records[0].at("Year2001") : "none", "A01");
             EXPECT_EQ(records[0].count("Year2004") ? records[0].at("Year2004") : "none", "A04");
         }},
    };

    // Sonstiges without the club data files, whatever the last run left.
    const auto clearFiles = [this] {
        // The two prefixes cover the member file with its note and the fee file with its work
        // file. A leftover of any of them from the run before would be taken for a trace of this
        // one.
        for (const std::string& file : testsupport::namesInFolder(folder() + "/Sonstiges"))
            if (file.starts_with("RURuvovUzudava_M") || file.starts_with("RURuvovUzudava_B")) {
                ASSERT_TRUE(plat::removeFile(sonstiges(file)));
            }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.child);
        // The part behind the dot, for example RenamesAndSaves, used to name the folders of this
        // child.
        const std::string child = std::string(c.child).substr(std::string(c.child).find('.') + 1);
        clearFiles();
        writeRecords("RURuvovUzudava_Mitglieder.xml", c.members);
        writeRecords(kFees, c.fees);
        if (c.prepare)
            c.prepare();
        const std::string start = path(child + "-start");
        ASSERT_TRUE(plat::createFolders(start));
        // Copies the files as they stand after `prepare`, with the note where there is one, so
        // each child of the sweep begins from the same state.
        for (const std::string& file : testsupport::namesInFolder(folder() + "/Sonstiges"))
            if (file.starts_with("RURuvovUzudava_"))
                writeFile(child + "-start/" + file, readFile("Sonstiges/" + file));

        // Each run in a temporary folder of its own: the child's program folder.
        auto run = [&](const std::string& name, const std::string& killAt) {
            const std::string root = path(name);
            EXPECT_TRUE(plat::createFolders(root));
            // TMPDIR points to the folder of this run, so the child's fixture makes its program
            // folder there and the files it leaves can be found. The kill settings go the same
            // way, since the child is a process of its own.
            const int exit = testsupport::runThisTestProgram(c.child, {{"VELMORA_FEE_START", start},
                                                                       {"VELMORA_KILL_FOLDER", root},
                                                                       {"VELMORA_KILL_AT", killAt},
                                                                       {"VELMORA_KILL_COUNT", root + ".count"},
                                                                       {"TMPDIR", root}});
            // The 0 in front lets an empty or unwritten count read as 0 where stoi would otherwise
            // throw; a count of 7 reads as "07" and stays 7.
            return std::pair{exit, std::stoi("0" + plat::readFile(root + ".count").value_or("0"))};
        };
        // With no point given the child runs to its end, which must succeed, and leaves the number
        // of points it passed. That number is the length of the sweep.
        const auto [whole, points] = run(child + "-all", "");
        ASSERT_EQ(whole, 0);
        // Guards against a sweep that tests next to nothing: with no points counted, the loop
        // below would not run once and the test would pass.
        ASSERT_GT(points, 4);

        for (int at = 1; at <= points; ++at) {
            SCOPED_TRACE("ended at point " + std::to_string(at));
            const std::string name = child + "-at" + std::to_string(at);
            // The run must come back as -1 and not 0. A child that got to its end would mean that
            // the point was not reached and nothing was interrupted.
            ASSERT_EQ(run(name, std::to_string(at)).first, -1);
            // What the child's program folder holds now is this run's.
            std::string left;
            // The child's fixture chose the name of its program folder itself, so it is found by
            // the Sonstiges folder inside it.
            for (const std::string& made : testsupport::namesInFolder(path(name)))
                if (plat::folderExists(path(name + "/" + made + "/Sonstiges")))
                    left = path(name + "/" + made + "/Sonstiges");
            ASSERT_FALSE(left.empty());
            // Cleared before the copy, so a file the ended child did not have is absent here too.
            // That absence, for instance of the fee file while it is put aside, is part of what
            // the new run has to deal with.
            clearFiles();
            for (const std::string& file : testsupport::namesInFolder(left))
                if (file.starts_with("RURuvovUzudava_"))
                    writeFile("Sonstiges/" + file, plat::readFile(left + "/" + file).value_or(""));

            auto next = open();
            showMembers(*next);
            // Must go through at once, without help from the user, whichever files the ended run
            // left behind.
            ASSERT_TRUE(next->SyncFeesFile());
            c.check(*next);
        }
    }
}

TEST_F(FeeSync, ARenameWhoseFeesDidNotFollowKeepsThemInTheNextRun)
{
    // The note the save leaves beside the member file when a rename is on its way. It links the
    // names in the fee file to the rows of the member file until a sync has gone through.
    const char* kNote = "RURuvovUzudava_Mitglieder.xml.Abgleich";
    // Finds the row by its surname, because each run opens its own dialog. Expects the list to be
    // saved even if the fees then fail to follow.
    const auto renameAndSave = [this](CDatenManagerLogic& dlg, const std::string& from, const std::string& to) {
        for (int row = 0; row < dlg.m_list.GetItemCount(); ++row)
            if (dlg.m_list.GetItemText(row, 2) == from)
                rename(dlg, row, to);
        dlg.OnSaveList();
    };
    // `fail` sets the fault before the save and `lift` clears it afterwards. `told` is the text
    // key of the message the user must get first.
    struct Case {
        const char* name;
        std::function<void()> fail, lift;
        const char* told; // the sync's refusal, as the user is told it
    };
    // Clears all three kinds of fault, so each case can use it without regard to which of them it
    // had set.
    const auto liftAll = [] {
        clubdata::setFeeFileFaultForTesting(clubdata::FeeFileStep::None);
        plat::setFileRefusedForTesting({});
        plat::setRenameStopForTesting(0);
    };
    const Case cases[] = {
        {"the fee file not put aside", [] { clubdata::setFeeFileFaultForTesting(clubdata::FeeFileStep::RenameToWork); },
         liftAll, "Abgleich_Umbenennen_fehlgeschlagen"},
        {"the fee file refused", [] { plat::setFileRefusedForTesting(kFees); }, liftAll,
         "Abgleich_Speichern_fehlgeschlagen"},
        // The note and the member file take their names; the program ends
        // before the fee file takes its own.
        {"the program stopped after the member file", [] { plat::setRenameStopForTesting(3); }, liftAll,
         "Abgleich_Speichern_fehlgeschlagen"},
    };
    // Huber's fees, the one before the range too; Maier's stay his own.
    const std::vector<Record> members = {member("Huber", "Anna", "01.01.1970"), member("Maier", "Max", "")};
    const std::vector<Record> fees = {
        fee("Huber", "Anna", "01.01.1970", {{"Year2001", "A01"}, {"Year2003", "A03"}, {"Year2004", "A04"}}),
        fee("Maier", "Max", "", {{"Year2003", "M03"}})};
    const std::vector<std::string> followed = {"Hofer/Anna/01.01.1970=A03", "Maier/Max/=M03"};

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto dlg = membersWithFees(members, fees);
            ui().reset();
            c.fail();
            renameAndSave(*dlg, "Huber", "Hofer");
            // Lifted before the checks and before the next run, which has to find an ordinary file
            // system and only the files as they were left.
            c.lift();
            ASSERT_FALSE(ui().messages.empty());
            EXPECT_THAT(ui().messages[0].text, testing::StartsWith(text("BEITRAG", c.told)));
            // The list keeps the new name although the fees are still under the old one. That is
            // the gap between the two files which the next run has to close.
            EXPECT_EQ(column(*dlg, 2), (std::vector<std::string>{"Hofer", "Maier"}));
            EXPECT_EQ(owners(), (std::vector<std::string>{"Huber/Anna/01.01.1970=A03", "Maier/Max/=M03"}));
        }
        // A new run: the member file says Hofer, the fee file still Huber.
        auto next = open();
        showMembers(*next);
        ASSERT_TRUE(next->SyncFeesFile());
        EXPECT_EQ(owners(), followed);
        const auto records = readRecords(kFees);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].count("Year2001") ? records[0].at("Year2001") : "none", "A01");
        EXPECT_EQ(records[0].at("Year2004"), "A04");
        // The note goes once its fees have followed. If it stayed it would describe a step that is
        // already done.
        EXPECT_FALSE(exists(std::string("Sonstiges/") + kNote));
    }

    // Renamed twice before any sync went through, each time in a run of its own.
    auto dlg = membersWithFees(members, fees);
    // Stays set over both runs, so neither rename gets its fees across. The third run finds a fee
    // file that says Huber and a member file that says Hofmann, and Hofer appears in neither.
    clubdata::setFeeFileFaultForTesting(clubdata::FeeFileStep::RenameToWork);
    renameAndSave(*dlg, "Huber", "Hofer");
    dlg = open();
    showMembers(*dlg);
    renameAndSave(*dlg, "Hofer", "Hofmann");
    clubdata::setFeeFileFaultForTesting(clubdata::FeeFileStep::None);
    dlg = open();
    showMembers(*dlg);
    ASSERT_TRUE(dlg->SyncFeesFile());
    // The notes of both runs had to be joined into one step from Huber to Hofmann. A note that
    // knew only the last rename would look for Hofer's fees and find none.
    EXPECT_EQ(owners(), (std::vector<std::string>{"Hofmann/Anna/01.01.1970=A03", "Maier/Max/=M03"}));
    EXPECT_EQ(readRecords(kFees)[0].count("Year2001") ? readRecords(kFees)[0].at("Year2001") : "none", "A01");

    // Renamed again, and the program stopped before the member file took
    // its name: the note it left still knows the first rename.
    dlg = membersWithFees(members, fees);
    clubdata::setFeeFileFaultForTesting(clubdata::FeeFileStep::RenameToWork);
    renameAndSave(*dlg, "Huber", "Hofer");
    clubdata::setFeeFileFaultForTesting(clubdata::FeeFileStep::None);
    dlg = open();
    showMembers(*dlg);
    // Stops at the second rename of the save: the note has its new name, the member file has not.
    // In the third case of the table above the number is 3, which is one step later.
    plat::setRenameStopForTesting(2);
    renameAndSave(*dlg, "Hofer", "Hofmann");
    plat::setRenameStopForTesting(0);
    dlg = open();
    showMembers(*dlg);
    // The member file still says Hofer, so the second rename did not happen on file, though the
    // note was already written for it.
    EXPECT_EQ(column(*dlg, 2), (std::vector<std::string>{"Hofer", "Maier"}));
    ASSERT_TRUE(dlg->SyncFeesFile());
    EXPECT_EQ(owners(), (std::vector<std::string>{"Hofer/Anna/01.01.1970=A03", "Maier/Max/=M03"}));

    // A note whose sync went through but that stayed: the fee file it was
    // written for is gone, and it must not move the fees again.
    ui().reset();
    // The same first name and no birth dates, so swapping the surnames gives two members whose
    // names match each other's old records exactly. Matching by name alone would hand each the
    // other's fees.
    dlg = membersWithFees({member("Huber", "Anna", ""), member("Maier", "Anna", "")},
                          {fee("Huber", "Anna", "", {{"Year2003", "H03"}}), fee("Maier", "Anna", "", {{"Year2003", "M03"}})});
    rename(*dlg, 0, "Maier");
    rename(*dlg, 1, "Huber");
    plat::setRemoveRefusedForTesting(kNote);
    dlg->OnSaveList();
    plat::setRemoveRefusedForTesting({});
    // Checks that the note did stay in spite of the sync, because the rest of the test is about
    // reading it once too often.
    ASSERT_TRUE(exists(std::string("Sonstiges/") + kNote));
    EXPECT_EQ(owners(), (std::vector<std::string>{"Maier/Anna/=H03", "Huber/Anna/=M03"}));
    dlg = open();
    showMembers(*dlg);
    ASSERT_TRUE(dlg->SyncFeesFile());
    // Applied a second time, the note would swap the surnames back and give H03 to the wrong
    // member. The result must be the same as before the restart.
    EXPECT_EQ(owners(), (std::vector<std::string>{"Maier/Anna/=H03", "Huber/Anna/=M03"}));
}

TEST_F(FeeSync, ARenameNoteThatDoesNotReadIsToldAndNeitherSyncNorSaveGoesOverIt)
{
    const char* kNote = "RURuvovUzudava_Mitglieder.xml.Abgleich";
    const std::vector<Record> members = {member("Huber", "Anna", "01.01.1970"), member("Maier", "Max", "")};
    const std::vector<Record> fees = {fee("Huber", "Anna", "01.01.1970", {{"Year2003", "A03"}}),
                                      fee("Maier", "Max", "", {{"Year2003", "M03"}})};
    // `damage` changes the text of the note in place. Where it is null, the note is replaced by a
    // folder of the same name. For the checksum case, "Beitraege=" has ten characters, so index 10
    // is the first one of the sum.
    struct Case {
        const char* name;
        std::function<void(std::string& note)> damage;
    };
    // The note reads "Beitraege=<sum>", "Mitglieder=<sum>", one "Zeile=" for
    // Huber renamed Hofer, one "Gehalten=" line, each ended by a newline.
    const Case cases[] = {
        {"cut within its last line", [](std::string& note) { note.resize(note.size() - 5); }},
        {"cut within the renamed row's line",
         [](std::string& note) { note.resize(note.find("Gehalten=") - 20); }},
        {"a byte of the renamed row's names changed",
         [](std::string& note) { note[note.find("Gehalten=") - 10] = 'x'; }},
        {"a byte of the fee file's checksum changed", [](std::string& note) { note[10] = 'X'; }},
        {"empty", [](std::string& note) { note.clear(); }},
        {"a folder", nullptr},
    };
    const std::string note = std::string("Sonstiges/") + kNote;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case's note stays as it left it.
        std::filesystem::remove_all(plat::fsPath(sonstiges(kNote)));
        {
            auto dlg = membersWithFees(members, fees);
            rename(*dlg, 0, "Hofer");
            // The fault keeps the fees from following, which is what leaves a note on disk to be
            // damaged.
            clubdata::setFeeFileFaultForTesting(clubdata::FeeFileStep::RenameToWork);
            dlg->OnSaveList();
            clubdata::setFeeFileFaultForTesting(clubdata::FeeFileStep::None);
        }
        std::string damaged = readFile(note);
        // The cases count their positions from this word, so it has to be there; with npos the
        // offsets would point outside the text.
        ASSERT_NE(damaged.find("Gehalten="), std::string::npos);
        if (c.damage) {
            c.damage(damaged);
            writeFile(note, damaged);
        } else {
            ASSERT_TRUE(plat::removeFile(sonstiges(kNote)));
            ASSERT_TRUE(plat::createFolders(sonstiges(kNote)));
        }
        const std::string memberFile = readFile("Sonstiges/RURuvovUzudava_Mitglieder.xml");
        const std::string feeFile = readFile(std::string("Sonstiges/") + kFees);
        const std::string told = text("BEITRAG", "Abgleich_Notiz_nicht_lesbar") + "\n" + sonstiges(kNote);

        auto next = open();
        showMembers(*next);
        ui().reset();
        // The sync refuses rather than going on without the note. Going on would treat Hofer as a
        // new member and Huber's record as one without a member, and the fee of 2003 would lose
        // its owner.
        EXPECT_FALSE(next->SyncFeesFile());
        rename(*next, 1, "Mayer");
        // The save is refused as well, since a save with a rename writes a note of its own and
        // would put it in place of the one that does not read. Hence the same message twice.
        next->OnSaveList();
        ASSERT_EQ(ui().messages.size(), 2u);
        EXPECT_EQ(ui().messages[0].text, told);
        EXPECT_EQ(ui().messages[1].text, told);
        EXPECT_EQ(readFile("Sonstiges/RURuvovUzudava_Mitglieder.xml"), memberFile);
        EXPECT_EQ(readFile(std::string("Sonstiges/") + kFees), feeFile);
        // Where a folder stands in place of the note there is no content to compare, so only the
        // damaged texts are checked for being left as they were.
        if (c.damage) {
            EXPECT_EQ(readFile(note), damaged);
        }
        // The fees are still under the old name, so nothing was decided on the strength of a note
        // that could not be read.
        EXPECT_EQ(owners(), (std::vector<std::string>{"Huber/Anna/01.01.1970=A03", "Maier/Max/=M03"}));
    }
}

TEST_F(FeeSync, ARenameIsNotSavedWhileTheFeeFileDoesNotRead)
{
    // The note names the fee file by its checksum: without it, a run ended
    // before the fee file reads again leaves the renamed member's fees to
    // nobody.
    const std::vector<Record> members = {member("Huber", "Anna", "01.01.1970"), member("Maier", "Max", "")};
    const std::vector<Record> fees = {fee("Huber", "Anna", "01.01.1970", {{"Year2003", "A03"}}),
                                      fee("Maier", "Max", "", {{"Year2003", "M03"}})};
    const std::string memberFile = "Sonstiges/RURuvovUzudava_Mitglieder.xml";
    // `unreadable` is handed the path of the fee file and makes it unreadable, and `error` is the
    // system error whose text the message must end with.
    struct Case {
        const char* name;
        bool withoutRoot; // file modes bind only a user without root
        std::function<void(const std::string& feeFile)> unreadable;
        int error; // as the reader tells it
    };
    const Case cases[] = {
        {"larger than a club data file can be", false,
         [](const std::string& feeFile) {
             // One byte over 128 MiB, which is 134217729 bytes. Resizing only sets the length, so
             // no data of that size is written by the test.
             std::filesystem::resize_file(plat::fsPath(feeFile), std::uintmax_t(128) * 1024 * 1024 + 1);
         },
         EFBIG},
        {"no right to read it", true,
         [](const std::string& feeFile) { ASSERT_TRUE(testsupport::setMode(feeFile, 0)); }, EACCES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Root may read a file whatever its mode says, so for root the fee file would stay
        // readable and the save would go through.
        if (c.withoutRoot && ::geteuid() == 0)
            continue;
        {
            auto dlg = membersWithFees(members, fees);
            const std::string before = readFile(memberFile);
            const std::string feesBefore = readFile(std::string("Sonstiges/") + kFees);
            rename(*dlg, 0, "Hofer");
            // Done after the list was loaded and renamed, so the fee file fails only when the save
            // wants its checksum.
            c.unreadable(sonstiges(kFees));
            ui().reset();
            dlg->OnSaveList();
            // The rights come back first, because the file could not be opened for writing without
            // them. Writing the old bytes then also undoes the changed length.
            ASSERT_TRUE(testsupport::setMode(sonstiges(kFees), 0644));
            writeFile(std::string("Sonstiges/") + kFees, feesBefore);
            std::string line = text("Schreibfehler", "Nicht_lesbar");
            line.replace(line.find("%1"), 2, sonstiges(kFees));
            line += ": " + plat::systemErrorText(c.error);
            ASSERT_EQ(ui().messages.size(), 1u);
            EXPECT_EQ(ui().messages[0].text, text("ZT_DATEN_MANAGER", "Speichern_fehlgeschlagen") + "\n" + line);
            EXPECT_EQ(readFile(memberFile), before);
            // The refused save leaves the rename in the list, so the user can save it once the fee
            // file reads again.
            EXPECT_EQ(column(*dlg, 2), (std::vector<std::string>{"Hofer", "Maier"}));
        }
        // The program ended; the fee file reads again.
        auto next = open();
        showMembers(*next);
        ASSERT_TRUE(next->SyncFeesFile());
        // The rename was never on file, so the new run finds both files under the old name and
        // still in step with each other.
        EXPECT_EQ(owners(), (std::vector<std::string>{"Huber/Anna/01.01.1970=A03", "Maier/Max/=M03"}));
    }

    // A rename saved before, its fees not brought along: a run whose fee
    // file does not read cannot take its note, and saves no other change
    // over it.
    {
        auto dlg = membersWithFees(members, fees);
        rename(*dlg, 0, "Hofer");
        clubdata::setFeeFileFaultForTesting(clubdata::FeeFileStep::RenameToWork);
        dlg->OnSaveList();
        clubdata::setFeeFileFaultForTesting(clubdata::FeeFileStep::None);
    }
    const std::string feesBefore = readFile(std::string("Sonstiges/") + kFees);
    // The fee file is too large now, and the note from the rename before is still waiting. Whether
    // the note belongs to this fee file cannot be told without its checksum.
    std::filesystem::resize_file(plat::fsPath(sonstiges(kFees)), std::uintmax_t(128) * 1024 * 1024 + 1);
    {
        auto dlg = open();
        showMembers(*dlg);
        const std::string before = readFile(memberFile);
        // A phone number, not a name: even a change that has nothing to do with the fees is held
        // back, because saving the member file would go over the rename still waiting in the note.
        dlg->m_list.SetItemText(1, kTelefonColumn, "0664 999");
        dlg->MarkUnsaved();
        ui().reset();
        dlg->OnSaveList();
        ASSERT_FALSE(ui().messages.empty());
        EXPECT_THAT(ui().messages[0].text, testing::StartsWith(text("ZT_DATEN_MANAGER", "Speichern_fehlgeschlagen")));
        EXPECT_EQ(readFile(memberFile), before);
    }
    writeFile(std::string("Sonstiges/") + kFees, feesBefore);
    auto next = open();
    showMembers(*next);
    ASSERT_TRUE(next->SyncFeesFile());
    // With the fee file back, the note fits again and the first rename gets its fees. This is what
    // a save in the meantime would have put at risk.
    EXPECT_EQ(owners(), (std::vector<std::string>{"Hofer/Anna/01.01.1970=A03", "Maier/Max/=M03"}));
}
