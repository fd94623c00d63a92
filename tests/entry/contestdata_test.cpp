// The competition data: the header's string rules, moving the event's
// folders along with kind, group and date, and what OK and Cancel write.
#include "controls/controlid.h"
#include "core/inifile.h"
#include "core/language.h"
#include "entry/eventfolderrename.h"
#include "entry/wettkampfdatendlg.h"
#include "entry/wettkampfdatenlogic.h"
#include "eventfile/eventfiles.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/text.h"

#include "entry_fixture.h"
#include "support/typing.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace {

using namespace contestdata;
namespace fs = std::filesystem;

// The program's strings hold one byte per character, and 0x80 is the euro sign in Windows-1252.
// Expected fees are compared byte for byte, so the sign is spelled as that single byte and not as
// UTF-8, which would take three.
const std::string kEuro(1, '\x80');

// Kind and group share one header string, "kind ( group )". Joining with an empty group leaves out
// the parentheses entirely, so an event without a group keeps its plain kind and the folder names
// made from it.
TEST(ContestDataRules, KindAndGroupSplitAndJoin)
{
    const struct {
        const char* header;
        const char* kind;
        const char* group;
    } cases[] = {
        {"Landesliga ( Gruppe B )", "Landesliga", "Gruppe B"},
        {"Landesliga", "Landesliga", ""},
        {"", "", ""},
        {"Liga ( A", "Liga", ""}, // too short to hold the closing " )"
    };
    // In the last case the opening " ( " is enough to cut the kind off: "Liga ( A" gives the kind
    // "Liga", and the unfinished group is dropped instead of being kept as part of the kind.
    for (const auto& c : cases) {
        const KindAndGroup split = SplitEventKind(c.header);
        EXPECT_EQ(split.kind, c.kind) << c.header;
        EXPECT_EQ(split.group, c.group) << c.header;
    }
    EXPECT_EQ(JoinEventKind("Landesliga", "Gruppe B"), "Landesliga ( Gruppe B )");
    EXPECT_EQ(JoinEventKind("Landesliga", ""), "Landesliga");
}

TEST(ContestDataRules, DatesAndTimesReadAsTheProgramWritesThem)
{
    // The day comes first whatever the desktop's locale says.
    const struct {
        const char* text;
        // An empty optional marks text that must be refused: a day the month lacks, another order
        // of the parts, a missing year or no text at all.
        std::optional<Date> date;
    } dates[] = {
        {"03.04.2024", Date{3, 4, 2024}},
        {"12. 05. 2006", Date{12, 5, 2006}},
        {" 1.2.2025 ", Date{1, 2, 2025}},
        {"31.02.2024", std::nullopt},
        {"2024-04-03", std::nullopt},
        {"03.04.", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : dates) {
        const auto parsed = ParseDate(c.text);
        // This has to be an ASSERT: the lines below dereference both optionals, which is only
        // valid once they are known to agree and the parsed one is filled.
        ASSERT_EQ(parsed.has_value(), c.date.has_value()) << c.text;
        if (parsed) {
            // Both sides go through FormatDate, so the dates are compared as text. "12. 05. 2006"
            // and "12.05.2006" count as the same day here, and a mismatch prints readable dates.
            EXPECT_EQ(FormatDate(*parsed), FormatDate(*c.date)) << c.text;
        }
    }
    // Day and month are padded to two digits, so 3 and 4 come out as "03" and "04".
    EXPECT_EQ(FormatDate({3, 4, 2024}), "03.04.2024");

    // Blanks around the numbers are accepted and the parts need no leading zeros, but all three
    // must be there: "9:05" is refused for its missing second, "25:00:00" for its hour.
    const struct {
        const char* text;
        std::optional<Time> time;
    } times[] = {
        {"9:05:0", Time{9, 5, 0}}, {"14:30:0", Time{14, 30, 0}}, {"8: 07 :30", Time{8, 7, 30}},
        {"25:00:00", std::nullopt}, {"9:05", std::nullopt},      {"", std::nullopt},
    };
    for (const auto& c : times) {
        const auto parsed = ParseTime(c.text);
        ASSERT_EQ(parsed.has_value(), c.time.has_value()) << c.text;
        if (parsed) {
            EXPECT_EQ(FormatStartTime(*parsed), FormatStartTime(*c.time)) << c.text;
        }
    }
    // The minute gets its zero below 10, hour and second never.
    EXPECT_EQ(FormatStartTime({8, 7, 30}), "8:07:30");
    // Minute 5 becomes "05" while second 0 stays a single "0". Code that compares or parses stored
    // start times has to expect this uneven form.
    EXPECT_EQ(FormatStartTime({9, 5, 0}), "9:05:0");
    EXPECT_EQ(FormatStartTime({8, 30, 5}), "8:30:5");
    EXPECT_EQ(FormatStartTime({14, 30, 0}), "14:30:0");
}

// A bare number gets ",00", two blanks and the sign; an amount with a comma keeps its decimals and
// gets the blanks and the sign. Text that already ends in the sign stays as it is, so "12,00 "
// with one blank is not widened to two.
TEST(ContestDataRules, TheEntryFeeGetsItsCurrency)
{
    EXPECT_EQ(CompleteEntryFee("15"), "15,00  " + kEuro);
    EXPECT_EQ(CompleteEntryFee("15,50"), "15,50  " + kEuro);
    EXPECT_EQ(CompleteEntryFee("12,00 " + kEuro), "12,00 " + kEuro);
    // The list runs from 0 to 99 whole euros, so an entry's index is its amount: fees[7] is
    // "07,00". The leading zero keeps the amounts equally wide.
    const auto fees = EntryFeeItems();
    ASSERT_EQ(fees.size(), 100u);
    EXPECT_EQ(fees.front(), "00,00  " + kEuro);
    EXPECT_EQ(fees[7], "07,00  " + kEuro);
    EXPECT_EQ(fees.back(), "99,00  " + kEuro);
}

// ---------------------------------------------------------------- folders

class EventFolders : public testsupport::ProgramFolderTest {
protected:
    // Liga plays the folder of an event file. It is made after the base class has set up the
    // program folder that path() points into.
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        plat::createFolders(path("Liga"));
    }
    // Paths are relative to Liga. The tests name files in folders that do not exist yet and rely
    // on writeFile to make them; the content does not matter, only where the file ends up.
    void makeFile(const std::string& rel) { writeFile("Liga/" + rel, "x"); }
    bool has(const std::string& rel) const { return exists("Liga/" + rel); }
    // Only plans and moves nothing, so a test can look at the status, the problem path and the
    // steps while the folders are still untouched. A FolderNaming is the kind with its group, then
    // the date as text.
    RenamePlan plan(const FolderNaming& before, const FolderNaming& after, bool finals = false)
    {
        return PlanEventFolderRenames(path("Liga/"), finals, before, after);
    }
    // Plans and executes in one go. It is false both when the plan is refused and when a step
    // fails, so tests that must tell these apart call plan() or ExecuteRenames themselves.
    bool rename(const FolderNaming& before, const FolderNaming& after, bool finals = false)
    {
        const RenamePlan p = plan(before, after, finals);
        return p.status == RenamePlan::Status::Ready && ExecuteRenames(p.steps).done;
    }
};

// The folder names are built from the whole header string, so adding a group changes them even
// though the kind stays the same. The heat files inside carry the same string and have to follow,
// or they would no longer match their folder.
TEST_F(EventFolders, AGroupAddedMovesFoldersAndHeatFilesOfTheKind)
{
    // \xE4 is the single byte for a-umlaut. The escape ends by itself at the "n", which is no hex
    // digit; before a letter from a to f the literal would have to be split.
    makeFile("Durchg\xE4nge_Landesliga_12.05.2024/Durchgang_Landesliga_1_1.dat");
    makeFile("Durchg\xE4nge_Landesliga_12.05.2024/Durchgang_Landesliga_10_2.dat");
    // This name has no heat and round numbers after its middle part, so it is no heat file of the
    // kind and must keep its name while its folder moves.
    makeFile("Durchg\xE4nge_Landesliga_12.05.2024/Durchgang_Runde.dat");
    makeFile("Durchg\xE4nge_Landesliga_12.05.2024/Turnierabbruch.ini");
    // The players' folder carries kind and date in its name but the files in it do not, so only
    // the folder is renamed.
    makeFile("Spieler_Landesliga_12.05.2024/Verein_1.dat");

    ASSERT_TRUE(rename({"Landesliga", "12.05.2024"}, {"Landesliga ( Gruppe A )", "12.05.2024"}));
    const std::string heat = "Durchg\xE4nge_Landesliga ( Gruppe A )_12.05.2024/";
    EXPECT_TRUE(has(heat + "Durchgang_Landesliga ( Gruppe A )_1_1.dat"));
    EXPECT_TRUE(has(heat + "Durchgang_Landesliga ( Gruppe A )_10_2.dat"));
    EXPECT_TRUE(has(heat + "Durchgang_Runde.dat"));
    EXPECT_TRUE(has(heat + "Turnierabbruch.ini"));
    EXPECT_TRUE(has("Spieler_Landesliga ( Gruppe A )_12.05.2024/Verein_1.dat"));
    // The old folders must be gone as well: a copy left behind would satisfy the checks above but
    // give the event two sets of data.
    EXPECT_FALSE(has("Durchg\xE4nge_Landesliga_12.05.2024"));
    EXPECT_FALSE(has("Spieler_Landesliga_12.05.2024"));
}

TEST_F(EventFolders, OnlyWholeHeatFileNamesOfTheOldKindAreRenamed)
{
    // Kind "Runde" must not touch the round position file, and a short kind
    // must not be replaced inside the heat and round numbers.
    makeFile("Durchg\xE4nge_Runde_01.01.2025/Durchgang_Runde.dat");
    // Here the kind is "Runde" too, but two numbers follow, so this one is a heat file and becomes
    // Durchgang_Liga_1_1.dat. The file above differs from it only by those numbers.
    makeFile("Durchg\xE4nge_Runde_01.01.2025/Durchgang_Runde_1_1.dat");
    ASSERT_TRUE(rename({"Runde", "01.01.2025"}, {"Liga", "01.01.2025"}));
    EXPECT_TRUE(has("Durchg\xE4nge_Liga_01.01.2025/Durchgang_Runde.dat"));
    EXPECT_TRUE(has("Durchg\xE4nge_Liga_01.01.2025/Durchgang_Liga_1_1.dat"));

    // With kind "1" the name Durchgang_1_1_1.dat reads as kind 1 followed by the numbers 1 and 1.
    // Only the first "1" may turn into "2"; replacing each match would give Durchgang_2_2_2.dat,
    // another heat.
    makeFile("Durchg\xE4nge_1_01.01.2025/Durchgang_1_1_1.dat");
    // It begins like a heat file of kind "1", but "notes" is not a pair of numbers, so a check of
    // the beginning alone would wrongly rename it.
    makeFile("Durchg\xE4nge_1_01.01.2025/Durchgang_1_notes.dat");
    ASSERT_TRUE(rename({"1", "01.01.2025"}, {"2", "01.01.2025"}));
    EXPECT_TRUE(has("Durchg\xE4nge_2_01.01.2025/Durchgang_2_1_1.dat"));
    EXPECT_TRUE(has("Durchg\xE4nge_2_01.01.2025/Durchgang_1_notes.dat"));
}

TEST_F(EventFolders, ADateChangeMovesTheFoldersAndKeepsTheFileNames)
{
    // The blanks belong to the folder name on disk. If the old date were parsed and written afresh
    // as 12.05.2006, the plan would look for a folder that does not exist and move nothing.
    makeFile("Durchg\xE4nge_Liga_12. 05. 2006/Durchgang_Liga_1_1.dat");
    makeFile("Spieler_Liga_12. 05. 2006/Verein_1.dat");
    // A stored date with blanks is the old folders' name as it stands.
    ASSERT_TRUE(rename({"Liga", "12. 05. 2006"}, {"Liga", "13.05.2006"}));
    EXPECT_TRUE(has("Durchg\xE4nge_Liga_13.05.2006/Durchgang_Liga_1_1.dat"));
    EXPECT_TRUE(has("Spieler_Liga_13.05.2006/Verein_1.dat"));
}

TEST_F(EventFolders, NothingToMoveWhenNamesStayOrFoldersAreMissing)
{
    makeFile("Durchg\xE4nge_Liga_01.01.2025/Durchgang_Liga_1_1.dat");
    // Equal names before and after must give no step; otherwise a folder would be its own existing
    // target.
    EXPECT_TRUE(plan({"Liga", "01.01.2025"}, {"Liga", "01.01.2025"}).steps.empty());
    // No folder of kind "Pokal" exists, so there is nothing to move although both kind and date
    // differ.
    EXPECT_TRUE(plan({"Pokal", "01.01.2025"}, {"Liga", "02.01.2025"}).steps.empty());
}

// With the finals flag the plan looks for the folder with "Finale_" before the kind. The heat
// files in it do not carry that word, so they are renamed by the same pattern as in the
// preliminary rounds, whose folder must stay where it is.
TEST_F(EventFolders, InFinalsOnlyTheFinalsHeatFolderMoves)
{
    makeFile("Durchg\xE4nge_Liga_01.01.2025/Durchgang_Liga_1_1.dat");
    makeFile("Durchg\xE4nge_Finale_Liga_01.01.2025/Durchgang_Liga_1_1.dat");
    ASSERT_TRUE(rename({"Liga", "01.01.2025"}, {"Pokal", "01.01.2025"}, true));
    EXPECT_TRUE(has("Durchg\xE4nge_Finale_Pokal_01.01.2025/Durchgang_Pokal_1_1.dat"));
    EXPECT_TRUE(has("Durchg\xE4nge_Liga_01.01.2025/Durchgang_Liga_1_1.dat"));
}

// The heat folder on its own could move, since no Durchg\xE4nge_Pokal folder exists. The players'
// folder cannot, and one blocked target empties the whole plan, so an event is not left with half
// of its folders under the new name.
TEST_F(EventFolders, AnExistingTargetStopsEveryRename)
{
    makeFile("Durchg\xE4nge_Liga_01.01.2025/Durchgang_Liga_1_1.dat");
    makeFile("Spieler_Liga_01.01.2025/Verein_1.dat");
    makeFile("Spieler_Pokal_01.01.2025/Verein_9.dat");
    const RenamePlan p = plan({"Liga", "01.01.2025"}, {"Pokal", "01.01.2025"});
    EXPECT_EQ(p.status, RenamePlan::Status::TargetExists);
    // The problem is the full path of the target in the way, not of the folder that was to move.
    EXPECT_EQ(p.problem, path("Liga/Spieler_Pokal_01.01.2025"));
    EXPECT_TRUE(p.steps.empty());

    // A heat file of the new name already in the old folder would be overwritten.
    makeFile("Durchg\xE4nge_A_01.01.2025/Durchgang_A_1_1.dat");
    makeFile("Durchg\xE4nge_A_01.01.2025/Durchgang_B_1_1.dat");
    // Inside the folder Durchgang_A_1_1.dat would become Durchgang_B_1_1.dat, which is there
    // already. The new folder name is free, so checking the folders alone would miss this.
    EXPECT_EQ(plan({"A", "01.01.2025"}, {"B", "01.01.2025"}).status, RenamePlan::Status::TargetExists);
}

TEST_F(EventFolders, AFailedRenameTakesBackTheOnesBefore)
{
    makeFile("Durchg\xE4nge_Liga_01.01.2025/Durchgang_Liga_1_1.dat");
    RenamePlan p = plan({"Liga", "01.01.2025"}, {"Pokal", "01.01.2025"});
    // One step for the folder and one for its single heat file. The count is asserted so that the
    // step added below is known to be the third, with two finished steps to take back.
    ASSERT_EQ(p.steps.size(), 2u);
    // Something appears at the last target between plan and rename.
    p.steps.push_back({path("Liga/missing"), path("Liga/elsewhere")});
    const RenameOutcome outcome = ExecuteRenames(p.steps);
    EXPECT_FALSE(outcome.done);
    // The outcome carries the step's source path and the system's error number. ENOENT comes from
    // "missing", which was not created; a caller needs all three values to word its message.
    EXPECT_EQ(outcome.failure.kind, plat::WriteFailure::Kind::Rename);
    EXPECT_EQ(outcome.failure.path, path("Liga/missing"));
    EXPECT_EQ(outcome.failure.error, ENOENT);
    // Both finished steps are undone: the folder has its old name again, and so does the file
    // inside it.
    EXPECT_TRUE(has("Durchg\xE4nge_Liga_01.01.2025/Durchgang_Liga_1_1.dat"));
    EXPECT_FALSE(has("Durchg\xE4nge_Pokal_01.01.2025"));

    makeFile("occupied/file");
    // Here the target is a folder with a file in it. The move must fail without merging the two or
    // replacing the target, and both sides keep their content.
    const RenameOutcome blocked = ExecuteRenames({{path("Liga/Durchg\xE4nge_Liga_01.01.2025"), path("Liga/occupied")}});
    EXPECT_FALSE(blocked.done);
    EXPECT_TRUE(has("occupied/file"));
    EXPECT_TRUE(has("Durchg\xE4nge_Liga_01.01.2025/Durchgang_Liga_1_1.dat"));
}

// ---------------------------------------------------------------- OK and Cancel

class ContestDataDialog : public entrytest::TeamEntryTest {
protected:
    // A dialog that closed itself has already cleared the QPointer, and deleting null does
    // nothing. One that is still open was built on the fixture's view, so it goes before the base
    // class tears down.
    void TearDown() override
    {
        delete m_dialog.data();
        TeamEntryTest::TearDown();
    }
    // The two arguments of Fill are the fallback date and time, 01.02.2025 and 10:00:0, used where
    // the header's own text cannot be read. They are fixed so that results do not depend on the
    // day of the run. The logic works on the fixture's view, so tests see what OnOk wrote by
    // looking there.
    CWettkampfdatenLogic fill()
    {
        CWettkampfdatenLogic logic(view);
        logic.Fill({1, 2, 2025}, {10, 0, 0});
        return logic;
    }
    // The view's pointer is set as well as the member, because closing the dialog is expected to
    // reset it. The member is a QPointer, so it turns null when the dialog is deleted, however
    // that happens.
    CWettkampfdatenDlg* open()
    {
        m_dialog = new CWettkampfdatenDlg(view);
        view.m_pContestDataDlg = m_dialog;
        m_dialog->CreateAndInit();
        return m_dialog;
    }
    // Some fields are combo boxes, whose text is typed into an inner line edit, and others are
    // plain line edits. Any other control or an unknown id gives null, so the result is only
    // usable for text fields.
    QLineEdit* edit(int id) const
    {
        QWidget* w = FindDlgItem(m_dialog, id);
        if (auto* combo = qobject_cast<QComboBox*>(w))
            return combo->lineEdit();
        return qobject_cast<QLineEdit*>(w);
    }
    // The file is read as raw bytes, so expected texts must spell out the CR LF line ends.
    std::string competitionHistory() const { return readFile("Sonstiges/Wettkampfdaten.ini"); }

    QPointer<CWettkampfdatenDlg> m_dialog;
};

TEST_F(ContestDataDialog, FieldsComeFromTheHeaderAsTheProgramWroteIt)
{
    view.m_Veranstaltungsart = "Landesliga ( Gruppe B )";
    view.m_Datum = "03.04.2024";
    view.m_BeginnZeit = "9:05:0";
    CWettkampfdatenLogic logic = fill();
    EXPECT_EQ(logic.m_eventKind, "Landesliga");
    EXPECT_EQ(logic.m_groupName, "Gruppe B");
    EXPECT_EQ(FormatDate(logic.m_eventDate), "03.04.2024");
    EXPECT_EQ(FormatStartTime(logic.m_startTime), "9:05:0");
    // Without a history file the fixed lists, sorted.
    EXPECT_EQ(logic.m_kindItems.size(), 14u);
    // Being first shows the sorting by name. Places have no fixed list, which is why theirs is
    // empty until a history exists.
    EXPECT_EQ(logic.m_kindItems.front(), "Bezirksmeisterschaft");
    EXPECT_EQ(logic.m_groupItems.size(), 9u);
    EXPECT_EQ(logic.m_laneTypeItems.size(), 4u);
    EXPECT_TRUE(logic.m_placeItems.empty());

    // An empty date and a start time that is no time both fall back to the values passed to Fill.
    // The same object is filled again, so its earlier values must be overwritten too.
    view.m_Datum = "";
    view.m_BeginnZeit = "morgens";
    logic.Fill({1, 2, 2025}, {10, 0, 0});
    EXPECT_EQ(FormatDate(logic.m_eventDate), "01.02.2025");
    EXPECT_EQ(FormatStartTime(logic.m_startTime), "10:00:0");
}

TEST_F(ContestDataDialog, TheFirstOkWritesHeaderAndHistoriesInTheirOrder)
{
    view.m_Veranstaltungsart = "Landesliga ( Gruppe B )";
    CWettkampfdatenLogic logic = fill();
    // Kind and lane type are emptied on purpose: an empty entry is still accepted and goes into
    // its history as "1=" with nothing behind it.
    logic.m_eventKind = "";
    logic.m_laneType = "";
    logic.m_groupName = "Gruppe X";
    logic.m_place = "Au";
    logic.m_clubName = "EV Au";
    logic.m_entryFee = "15";
    logic.m_startTime = {8, 7, 30};
    EXPECT_EQ(logic.OnOk(), CWettkampfdatenLogic::Result::Close);

    // With an empty kind the join still adds the group, so the header starts with the blank before
    // the parenthesis.
    EXPECT_EQ(view.m_Veranstaltungsart, " ( Gruppe X )");
    EXPECT_EQ(view.m_Startgeld, "15,00  " + kEuro);
    EXPECT_EQ(view.m_BeginnZeit, "8:07:30");
    // The date comes from the fixture's header and not from the fallback 01.02.2025, because the
    // header's text could be read.
    EXPECT_EQ(view.m_Datum, "12.01.2025");
    // The whole file is compared, which pins down the order of the sections and of the entries.
    // The typed group takes place 1 and the nine fixed ones move to 2 to 10. Place has no fixed
    // list, so it holds the typed entry alone.
    EXPECT_EQ(competitionHistory(), "[Veranstaltungsart]\r\n1=\r\n[Bahnart]\r\n1=\r\n[Veranstaltungsort]\r\n1=Au\r\n"
                                    "[Gruppenbezeichnung]\r\n1=Gruppe X\r\n2=Finale\r\n3=Gruppe A\r\n4=Gruppe B\r\n"
                                    "5=Gruppe C\r\n6=Gruppe D\r\n7=Gruppe blau\r\n8=Gruppe rot\r\n"
                                    "9=Gruppe gr\xFCn\r\n10=Gruppe gelb\r\n");
    // The club name is kept in a list of its own, in another file than the remaining fields.
    EXPECT_NE(readFile("Sonstiges/Mannschaften.ini").find("1=EV Au"), std::string::npos);
}

// The window's lists that cannot be opened to be written are told with the
// file and the system's reason; the header is taken all the same.
TEST_F(ContestDataDialog, AListThatCannotBeWrittenIsToldWithItsFileAndReason)
{
    // The expected warning is put together from the same language file the program reads, so
    // rewording a text there does not break the test.
    CIniTextFile german(4);
    ASSERT_TRUE(lang::loadLanguageFile(german, "deutsch"));
    // Refused at its opening, and where the new list takes the old one's place.
    const std::pair<const char*, bool> refusals[] = {
        {"Wettkampfdaten.ini", true}, {"Mannschaften.ini", true},
        {"Wettkampfdaten.ini", false}, {"Mannschaften.ini", false}};
    for (const auto& [name, atOpen] : refusals) {
        SCOPED_TRACE(std::string(name) + (atOpen ? " at its opening" : " at its replace step"));
        // Messages of the round before are cleared, since the count at the end has to be exactly
        // one per round.
        ui().reset();
        const std::string rel = std::string("Sonstiges/") + name;
        // The two stages get different error numbers, EACCES and EPERM, so the expected text also
        // tells whether the right reason was passed on and not just any failure.
        const plat::WriteFailure refused{atOpen ? plat::WriteFailure::Kind::Open : plat::WriteFailure::Kind::Replace,
                                         path(rel), atOpen ? EACCES : EPERM};
        // The list is written afresh for each round with "Au" only. As OK enters "Bad Au" and a
        // club, an unchanged file proves that the refused write did not touch the old list.
        writeFile(rel, "[Veranstaltungsort]\r\n1=Au\r\n");
        plat::setFileRefusedForTesting(name, refused.error, atOpen);
        CWettkampfdatenLogic logic = fill();
        logic.m_eventKind = "Landesliga";
        logic.m_place = "Bad Au";
        logic.m_clubName = "EV Au";
        const CWettkampfdatenLogic::Result result = logic.OnOk();
        // The refusal is global state. It is lifted right after OnOk and before any check, so
        // neither the reads below nor a later test runs into it.
        plat::setFileRefusedForTesting({});
        EXPECT_EQ(result, CWettkampfdatenLogic::Result::Close);
        EXPECT_EQ(view.m_Veranstaltungsort, "Bad Au");
        EXPECT_EQ(readFile(rel), "[Veranstaltungsort]\r\n1=Au\r\n");
        const std::string told = german.GetValue("Wettkampfdaten eingeben", "Liste_nicht_gespeichert", "") + "\n"
                                 + path(rel) + "\n"
                                 + lang::writeFailureText(german, refused);
        // Text and flags must both match, and exactly one such message may appear. Other messages
        // are left uncounted, as this test is only about the warning for the list.
        const auto warnings = std::count_if(ui().messages.begin(), ui().messages.end(), [&told](const auto& m) {
            return m.text == told && m.flags == unsigned(plat::MB_OK | plat::MB_ICONEXCLAMATION);
        });
        EXPECT_EQ(warnings, 1);
        // Without this the list would still be there in the round that refuses the other file and
        // change what that round starts from.
        std::filesystem::remove(plat::fsPath(path(rel)));
    }
}

TEST_F(ContestDataDialog, ATypedGroupIsNotListedTwice)
{
    CWettkampfdatenLogic logic = fill();
    logic.m_eventKind = "Landesliga";
    // The fixed list has "Gruppe A". Comparing without regard to case, the typed spelling takes
    // place 1 and the fixed one drops out, so place 3 is already "Gruppe B". The header takes the
    // group as typed.
    logic.m_groupName = "gruppe a";
    logic.OnOk();
    const std::string history = competitionHistory();
    EXPECT_NE(history.find("1=gruppe a\r\n2=Finale\r\n3=Gruppe B\r\n"), std::string::npos) << history;
    EXPECT_EQ(view.m_Veranstaltungsart, "Landesliga ( gruppe a )");
}

TEST_F(ContestDataDialog, OkMovesTheEventsFoldersOrStaysWithAMessage)
{
    // The path is set but no file is written, so the existence of liga.dat later tells whether OK
    // saved the event.
    view.m_eventFilePath = path("Liga/liga.dat");
    view.m_Veranstaltungsart = "Landesliga";
    writeFile("Liga/Durchg\xE4nge_Landesliga_12.01.2025/Durchgang_Landesliga_1_1.dat", "x");
    writeFile("Liga/Durchg\xE4nge_Pokal_12.01.2025/Durchgang_Pokal_1_1.dat", "other event");

    // The new name is taken already: nothing changes and the dialog stays.
    CWettkampfdatenLogic logic = fill();
    logic.m_eventKind = "Pokal";
    // The date equals the one in the folder names, so only the kind differs and the Pokal folder
    // is exactly the target.
    logic.m_eventDate = {12, 1, 2025};
    EXPECT_EQ(logic.OnOk(), CWettkampfdatenLogic::Result::Stay);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_NE(ui().messages[0].text.find("Pokal"), std::string::npos);
    EXPECT_EQ(view.m_Veranstaltungsart, "Landesliga");
    // The refusal has to come before anything is written: no event file, no history, and the
    // view's header is still the old one.
    EXPECT_FALSE(exists("Liga/liga.dat"));
    EXPECT_FALSE(exists("Sonstiges/Wettkampfdaten.ini"));
    EXPECT_TRUE(exists("Liga/Durchg\xE4nge_Landesliga_12.01.2025/Durchgang_Landesliga_1_1.dat"));
    EXPECT_EQ(readFile("Liga/Durchg\xE4nge_Pokal_12.01.2025/Durchgang_Pokal_1_1.dat"), "other event");

    // A free name: the folders move, the header follows and the event is saved.
    ui().reset();
    // The same logic object is used again, as it would be with the dialog left open: after a
    // refusal it keeps its fields, and a second OK with other values can succeed.
    logic.m_groupName = "Gruppe A";
    logic.m_eventKind = "Landesliga";
    EXPECT_EQ(logic.OnOk(), CWettkampfdatenLogic::Result::Close);
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_TRUE(exists("Liga/Durchg\xE4nge_Landesliga ( Gruppe A )_12.01.2025/"
                       "Durchgang_Landesliga ( Gruppe A )_1_1.dat"));
    EXPECT_EQ(view.m_Veranstaltungsart, "Landesliga ( Gruppe A )");
    EXPECT_TRUE(exists("Liga/liga.dat"));
}

// Two events without a file keep their folders in the program folder: a
// kind and date whose folders another view holds stay that view's.
TEST_F(ContestDataDialog, ANewEventDoesNotTakeFoldersAnotherViewHolds)
{
    // Neither view has an event file, so both would use the same folders in the program folder.
    // This view stays alive to the end of the test, so its hold on the names is still in force
    // when the second OK comes.
    CGleitorViewData other;
    other.m_languageName = "deutsch";
    CWettkampfdatenLogic first(other);
    first.Fill({1, 2, 2025}, {10, 0, 0});
    first.m_eventKind = "Pokal";
    first.m_eventDate = {12, 1, 2025};
    ASSERT_EQ(first.OnOk(), CWettkampfdatenLogic::Result::Close);
    ASSERT_TRUE(ui().messages.empty());

    CWettkampfdatenLogic logic = fill();
    logic.m_eventKind = "Pokal";
    logic.m_eventDate = {12, 1, 2025};
    EXPECT_EQ(logic.OnOk(), CWettkampfdatenLogic::Result::Stay);
    ASSERT_EQ(ui().messages.size(), 1u);
    // The message must name the contested folder by its full path. The line break in the expected
    // text makes sure the path ends there and is not merely the beginning of a longer name.
    EXPECT_NE(ui().messages[0].text.find(path("Durchg\xE4nge_Pokal_12.01.2025") + "\n"), std::string::npos)
        << ui().messages[0].text;
    EXPECT_NE(ui().messages[0].text.find("Prozess"), std::string::npos);
    EXPECT_EQ(view.m_Veranstaltungsart, kKind);

    // Another date makes folders of their own.
    ui().reset();
    // One day later gives other folder names, and those are not held by the first view.
    logic.m_eventDate = {13, 1, 2025};
    EXPECT_EQ(logic.OnOk(), CWettkampfdatenLogic::Result::Close);
    EXPECT_EQ(view.m_Veranstaltungsart, "Pokal");
    EXPECT_EQ(view.m_Datum, "13.01.2025");
}

TEST_F(ContestDataDialog, OkNeverWritesIntoAnotherEventThanTheOneItWasFilledFrom)
{
    // Event B on disk, with its heat folder.
    addTeams(2);
    plat::createFolders(path("Pokal"));
    view.m_eventFilePath = path("Pokal/pokal.dat");
    view.m_Veranstaltungsart = "Pokal";
    view.m_Datum = "01.03.2025";
    ASSERT_TRUE(eventfile::SaveEvent(view));
    writeFile("Pokal/Durchg\xE4nge_Pokal_01.03.2025/Durchgang_Pokal_1_1.dat", "B");
    // The bytes of B are kept to compare later: an unwanted save would show even if the header
    // fields happened to look right.
    const std::string eventB = readFile("Pokal/pokal.dat");

    // Event A shown; the dialog is filled from it and changed.
    view.m_eventFilePath = path("Liga/liga.dat");
    view.m_Veranstaltungsart = "Landesliga";
    view.m_Datum = kDate;
    writeFile("Liga/Durchg\xE4nge_Landesliga_12.01.2025/Durchgang_Landesliga_1_1.dat", "A");
    CWettkampfdatenLogic logic = fill();
    logic.m_eventKind = "Bezirksliga";
    logic.m_place = "Au";

    // B is opened while the dialog stays open; then OK.
    view.m_eventFilePath = path("Pokal/pokal.dat");
    // Opening B changes the contents of the view that the logic still works on. OnOk therefore has
    // to notice that the event is no longer the one its fields came from; the view object alone
    // does not tell.
    ASSERT_TRUE(eventfile::OpenEventFile(view, path("Pokal/pokal.dat")));
    ui().reset();
    // The result is Close although nothing was taken: the fields belong to an event that is no
    // longer shown, so another OK could not succeed either.
    EXPECT_EQ(logic.OnOk(), CWettkampfdatenLogic::Result::Close);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_NE(ui().messages[0].text.find("andere Veranstaltung"), std::string::npos);
    EXPECT_EQ(view.m_Veranstaltungsart, "Pokal");
    EXPECT_EQ(view.m_Datum, "01.03.2025");
    EXPECT_TRUE(view.m_Veranstaltungsort.empty());
    EXPECT_EQ(readFile("Pokal/pokal.dat"), eventB);
    EXPECT_EQ(readFile("Pokal/Durchg\xE4nge_Pokal_01.03.2025/Durchgang_Pokal_1_1.dat"), "B");
    EXPECT_EQ(readFile("Liga/Durchg\xE4nge_Landesliga_12.01.2025/Durchgang_Landesliga_1_1.dat"), "A");
    // The histories are skipped too, so the check comes before the first write of any kind.
    EXPECT_FALSE(exists("Sonstiges/Wettkampfdaten.ini"));

    // Filled afresh, it writes into the event shown.
    CWettkampfdatenLogic again = fill();
    again.m_place = "Au";
    EXPECT_EQ(again.OnOk(), CWettkampfdatenLogic::Result::Close);
    EXPECT_EQ(view.m_Veranstaltungsort, "Au");
}

TEST_F(ContestDataDialog, ASaveThatFailsTakesTheFolderRenamesBack)
{
    view.m_eventFilePath = path("Liga/liga.dat");
    view.m_Veranstaltungsart = "Landesliga";
    addTeams(2);
    ASSERT_TRUE(eventfile::SaveEvent(view));
    const std::string saved = readFile("Liga/liga.dat");
    writeFile("Liga/Durchg\xE4nge_Landesliga_12.01.2025/Durchgang_Landesliga_1_1.dat", "x");
    // An empty players' folder takes part as well, so the test covers two folders that have to
    // move and come back together.
    plat::createFolders(path("Liga/Spieler_Landesliga_12.01.2025"));

    CWettkampfdatenLogic logic = fill();
    logic.m_groupName = "Gruppe A";
    logic.m_eventDate = {14, 2, 2026};
    logic.m_place = "Au";
    // The fault hits the rename step inside the file writer, where the new event file takes its
    // place, while the renames of the folders still work. That leaves the save failing with the
    // folders to be taken back.
    plat::setWriteFaultForTesting(plat::WriteStep::Rename);
    const auto result = logic.OnOk();
    // Cleared before the first check, because a failing ASSERT leaves the test at once and the
    // fault would stay on for the tests that follow.
    plat::setWriteFaultForTesting(plat::WriteStep::None);

    // The save said why; the folders keep the names of the file's header,
    // and so does the view, with the dialog still open.
    EXPECT_EQ(result, CWettkampfdatenLogic::Result::Stay);
    // First the save reports its own failure, then the dialog tells that nothing was changed. The
    // order matters, as the second message only makes sense after the first.
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_NE(ui().messages[0].text.find("konnte nicht gespeichert werden"), std::string::npos);
    EXPECT_NE(ui().messages[1].text.find("bleiben unver\xE4ndert"), std::string::npos);
    EXPECT_EQ(readFile("Liga/liga.dat"), saved);
    EXPECT_EQ(readFile("Liga/Durchg\xE4nge_Landesliga_12.01.2025/Durchgang_Landesliga_1_1.dat"), "x");
    EXPECT_TRUE(plat::folderExists(path("Liga/Spieler_Landesliga_12.01.2025")));
    EXPECT_FALSE(exists("Liga/Durchg\xE4nge_Landesliga ( Gruppe A )_14.02.2026"));
    EXPECT_FALSE(exists("Liga/Spieler_Landesliga ( Gruppe A )_14.02.2026"));
    EXPECT_EQ(view.m_Veranstaltungsart, "Landesliga");
    EXPECT_EQ(view.m_Datum, kDate);
    EXPECT_TRUE(view.m_Veranstaltungsort.empty());
    // The view got its old header back, so it must not count as changed; otherwise closing the
    // event would ask to save something the user never got.
    EXPECT_FALSE(eventfile::IsEventModified(view));

    // The same OK once the file can be written moves everything.
    ui().reset();
    // The fields survived the failed attempt, so a repeated OK needs no fresh fill.
    EXPECT_EQ(logic.OnOk(), CWettkampfdatenLogic::Result::Close);
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_TRUE(exists("Liga/Durchg\xE4nge_Landesliga ( Gruppe A )_14.02.2026/"
                       "Durchgang_Landesliga ( Gruppe A )_1_1.dat"));
    EXPECT_TRUE(plat::folderExists(path("Liga/Spieler_Landesliga ( Gruppe A )_14.02.2026")));
    EXPECT_EQ(view.m_Datum, "14.02.2026");
}

TEST_F(ContestDataDialog, AFolderThatCannotBeRenamedIsNamedWithItsReasonInTheLanguageChosen)
{
    // The words for a failed rename come from the language file, the reason
    // from the system; nothing moves and the dialog stays.
    const std::string heatFolder = "Liga/Durchg\xE4nge_Landesliga_12.01.2025";
    for (const char* language : {"deutsch", "englisch"}) {
        SCOPED_TRACE(language);
        ui().reset();
        view.m_languageName = language;
        // The view is reset in each round. Since the rename fails, the folder still has its old
        // name and the second language starts from the same state.
        view.m_eventFilePath = path("Liga/liga.dat");
        view.m_Veranstaltungsart = "Landesliga";
        view.m_Datum = kDate;
        writeFile(heatFolder + "/Durchgang_Landesliga_1_1.dat", "x");
        CWettkampfdatenLogic logic = fill();
        logic.m_eventDate = {14, 2, 2026};
        // Stops the first rename, so no finished step has to be taken back; the expected reason is
        // the system's text for EIO. Zero lifts the stop again before the checks.
        plat::setRenameStopForTesting(1);
        const auto result = logic.OnOk();
        plat::setRenameStopForTesting(0);

        EXPECT_EQ(result, CWettkampfdatenLogic::Result::Stay);
        CIniTextFile texts(4);
        ASSERT_TRUE(lang::loadLanguageFile(texts, language));
        const std::string rename = texts.GetValue("Schreibfehler", "Umbenennen", "");
        // The placeholder must be there before the text is cut at it: with find() giving npos the
        // substr calls below would silently build a wrong expectation.
        ASSERT_NE(rename.find("%1"), std::string::npos);
        // The sentence from the language file is rebuilt by hand: the part before %1, the folder's
        // full path, the part after the two characters of %1, then a colon and the system's
        // reason.
        const std::string reason = rename.substr(0, rename.find("%1")) + path(heatFolder)
                                   + rename.substr(rename.find("%1") + 2) + ": " + plat::systemErrorText(EIO);
        ASSERT_EQ(ui().messages.size(), 1u);
        // Comparing the whole text fixes the three parts in their order: what failed, which folder
        // and why, and that nothing was changed.
        EXPECT_EQ(ui().messages[0].text, texts.GetValue("Veranstaltungsdatei", "Umbenennen_fehlgeschlagen", "") + "\n"
                                             + reason + "\n"
                                             + texts.GetValue("Veranstaltungsdatei", "Umbenennen_nichts_geaendert", ""));
        EXPECT_EQ(readFile(heatFolder + "/Durchgang_Landesliga_1_1.dat"), "x");
        EXPECT_EQ(view.m_Datum, kDate);
    }
}

TEST_F(ContestDataDialog, NamesThatMakeNoFolderAreRefusedHoweverTheyCame)
{
    // Picked from a history list or loaded with the event, not typed.
    CWettkampfdatenLogic logic = fill();
    // A slash in the kind, then a backslash and a tab in the group. Both fields end up in one
    // folder name, so OnOk has to check both, and control characters count as well as the visible
    // ones.
    const std::pair<const char*, const char*> names[] = {{"Liga/Pokal", ""}, {"Liga", "A\\B"}, {"Liga", "A\tB"}};
    for (const auto& [kind, group] : names) {
        ui().reset();
        logic.m_eventKind = kind;
        logic.m_groupName = group;
        EXPECT_EQ(logic.OnOk(), CWettkampfdatenLogic::Result::Stay) << kind;
        ASSERT_EQ(ui().messages.size(), 1u) << kind;
        EXPECT_NE(ui().messages[0].text.find("/ \\ :"), std::string::npos);
    }
    EXPECT_EQ(view.m_Veranstaltungsart, kKind);
    // What the program writes itself passes: a group in parentheses.
    logic.m_eventKind = "Liga";
    logic.m_groupName = "Gruppe A";
    // The parentheses are put in by the join after the fields are checked, so the check must look
    // at kind and group and not refuse the joined name.
    EXPECT_EQ(logic.OnOk(), CWettkampfdatenLogic::Result::Close);
}

TEST_F(ContestDataDialog, AfterNewTheFieldsShowTheFreshHeader)
{
    view.m_Veranstaltungsart = "";
    view.m_Datum = "";
    view.m_Startgeld = "00,00  " + kEuro;
    open();
    // The fee comes from the fresh header. The field's text is turned back into the program's
    // single-byte form, as the euro sign would not compare equal otherwise.
    EXPECT_EQ(plat::fromQString(edit(1024)->text()), "00,00  " + kEuro);
    const QWidget* date = FindDlgItem(m_dialog, 1016);
    ASSERT_NE(date, nullptr);
    // An empty header date makes the dialog show today, which here is the real current day and not
    // a fixed fallback.
    EXPECT_EQ(static_cast<const QDateTimeEdit*>(date)->date(), QDate::currentDate());
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Wettkampfdaten"));
}

TEST_F(ContestDataDialog, DateAndTimeTypedOverTheirFieldsLandAsTyped)
{
    using testsupport::FieldEntry;
    // February: the date field holds a month without a day 30 or 31.
    const struct {
        int field;
        FieldEntry entry;
        // What is keyed in, character by character. 31.03.2026 is the hard case: a field that
        // checked the day against its present February would lose the 31 before the month arrives.
        const char* typed;
        const char* datum;
        const char* time;
        bool refused;
    } cases[] = {
        {1016, FieldEntry::ClickAtStart, "14.02.2026", "14.02.2026", "10:15:0", false},
        {1016, FieldEntry::FirstPart, "31.03.2026", "31.03.2026", "10:15:0", false},
        {1016, FieldEntry::CtrlA, "1.12.2026", "01.12.2026", "10:15:0", false},
        {1016, FieldEntry::CursorAtEnd, "12. 05. 2006", "12.05.2006", "10:15:0", false},
        // A part selected on its own takes digits alone: the day typed over today's.
        {1016, FieldEntry::FirstPart, "01", "01.02.2025", "10:15:0", false},
        {1016, FieldEntry::ThirdPart, "2026", "12.02.2026", "10:15:0", false},
        // No such day: refused, the date stays.
        {1016, FieldEntry::ClickAtStart, "31.02.2026", "12.02.2025", "10:15:0", true},
        {1017, FieldEntry::ClickAtStart, "09:30", "12.02.2025", "9:30:0", false},
        {1017, FieldEntry::CtrlA, "9:30", "12.02.2025", "9:30:0", false},
        {1017, FieldEntry::FirstPart, "14:05:30", "12.02.2025", "14:05:30", false},
        {1017, FieldEntry::SecondPart, "5", "12.02.2025", "10:05:0", false},
        {1017, FieldEntry::ClickAtStart, "25:00", "12.02.2025", "10:15:0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ui().reset();
        // The round before may have written its own date or time into the header, so both are set
        // again before the dialog reads them.
        view.m_Datum = "12.02.2025";
        view.m_BeginnZeit = "10:15:0";
        open();
        // Key events go to the focus widget, and a window has that only once it is active; without
        // the wait the first characters could be lost.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog));
        auto* field = qobject_cast<QDateTimeEdit*>(FindDlgItem(m_dialog, c.field));
        ASSERT_NE(field, nullptr);
        testsupport::typeIntoField(field, c.entry, QString::fromLatin1(c.typed));
        QTest::mouseClick(qobject_cast<QPushButton*>(FindDlgItem(m_dialog, 1)), Qt::LeftButton);
        EXPECT_EQ(view.m_Datum, c.datum);
        EXPECT_EQ(view.m_BeginnZeit, c.time);
        // The first OK also says under which name the event is saved.
        std::vector<std::string> refusals;
        // Other messages may come up as well, so only those with the refusal's wording are
        // collected and counted.
        for (const auto& message : ui().messages)
            if (message.text.find("gibt es nicht") != std::string::npos)
                refusals.push_back(message.text);
        ASSERT_EQ(refusals.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            // The refusal has to quote the text as typed, so the user sees what was not understood
            // although the field keeps its old value.
            EXPECT_NE(refusals[0].find(c.typed), std::string::npos) << refusals[0];
        }
        // Deferred deletions run only in the event loop or when asked for by type, as here. This
        // lets a closed dialog go before open() puts the next one into the same pointer.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ContestDataDialog, AForbiddenCharacterTypedEmptiesTheField)
{
    open();
    QLineEdit* group = edit(1018);
    // The field is emptied first so that a group shown from the header cannot mix with the typed
    // text.
    group->clear();
    QTest::keyClicks(group, "Gruppe (A)");
    // The message came at "(": the field was emptied then, and "A)" came after it.
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_NE(ui().messages[0].text.find("/ \\ : * ?"), std::string::npos);
    EXPECT_EQ(group->text(), QString());
}

TEST_F(ContestDataDialog, CancelLeavesEverythingAsItWas)
{
    view.m_eventFilePath = path("Liga/liga.dat");
    writeFile("Liga/Durchg\xE4nge_Mannschaftsbewerb_12.01.2025/Durchgang_Mannschaftsbewerb_1_1.dat", "x");
    open();
    // Both fields get values that would change the header and move the folder if Cancel took them
    // over.
    edit(1015)->setText("Pokal");
    edit(1020)->setText("Au");
    // The click closes the dialog that owns the button, so the button is held by a QPointer and
    // not touched afterwards.
    QPointer<QPushButton> cancel = qobject_cast<QPushButton*>(FindDlgItem(m_dialog, 2));
    QTest::mouseClick(cancel, Qt::LeftButton);
    // The view must not keep a pointer to a dialog that is closed, or opening the window again
    // would reach for the old one.
    EXPECT_EQ(view.m_pContestDataDlg, nullptr);
    EXPECT_EQ(view.m_Veranstaltungsart, kKind);
    EXPECT_TRUE(view.m_Veranstaltungsort.empty());
    EXPECT_FALSE(exists("Liga/liga.dat"));
    EXPECT_FALSE(exists("Sonstiges/Wettkampfdaten.ini"));
    EXPECT_TRUE(exists("Liga/Durchg\xE4nge_Mannschaftsbewerb_12.01.2025/Durchgang_Mannschaftsbewerb_1_1.dat"));
}

} // namespace
