// The finals set-up: group files saved by the program, the finals list built
// from them, and every refusal of OK leaving the event as it was.
#include "entry/mannschaftsschiessenfinaledlg.h"

#include "controls/gradientbar.h"
#include "controls/hoverbutton.h"
#include "core/inifile.h"
#include "core/language.h"
#include "event/columnlayouts.h"
#include "event/viewdata.h"
#include "eventfile/eventfilecodec.h"
#include "eventfile/eventfiles.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "view/mainframeaccess.h"

#include "support/fixtures.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

namespace {

using Logic = CFinalsSetupLogic;

// The main frame's banner bars, so the tests see whether the banner changed.
class BannerFrame : public IMainFrameAccess {
public:
    // Counts the calls, so a test can show that a refused OK or the printout use never touched the
    // banner timer.
    int timerKills = 0;
    CGradientBar banner;
    CGradientBar header;
    void KillBannerTimer() override { ++timerKills; }
    CGradientBar* GetBannerBar() override { return &banner; }
    CGradientBar* GetHeaderBar() override { return &header; }
    void SetMainWindowTitle(const std::string&) override {}
    void AddToRecentFileList(const std::string&) override {}
    QWidget* GetWindow() override { return nullptr; }
    CGleitorView* GetActiveView() override { return nullptr; }
};

// Drives the finals logic against real files: saveGroup writes group events through the program's
// own save, pick queues an answer and opens the picker, and OK then rebuilds the list of the
// shared view. Expected texts are read from the same language file the program uses, so the tests
// compare keys rather than fixed wording. The frame stands in for the main window and records what
// happens to the banner.
class FinalsSetUp : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        copyShippedResources();
        chooseLanguage("deutsch");
        // Loaded after copyShippedResources, which puts the language file into the folder.
        language.LoadPath(path("Sprachen/deutsch.dll"), false, false, false, false);
        SetMainFrameAccess(&frame);
        // A known text that differs from the finals heading, so both a changed and an untouched
        // banner can be recognised.
        frame.banner.SetText("Willkommen");
        view.m_languageName = "deutsch";
        // The finals command has put the view into finals mode.
        view.m_modeFinals = true;
        view.m_modeTeamLayout = true;
    }
    void TearDown() override
    {
        // The frame is a member and dies with the fixture, so the global access must be cleared
        // before that.
        SetMainFrameAccess(nullptr);
        ProgramFolderTest::TearDown();
    }

    std::string text(const char* section, const std::string& key) const
    {
        return language.GetValue(section, key, "");
    }
    std::string message(int number) const { return lang::messageText(language, number); }

    // A team event of `teams` teams saved by the program: team i of group G
    // has the place i, start number G<i>, club "Club G<i>" and country "L<G>".
    std::string saveGroup(char group, int teams)
    {
        // A separate view does the saving, so the event shown in the fixture's view is not
        // disturbed.
        CGleitorViewData saved;
        saved.m_modeTeam = saved.m_groupA = true;
        layouts::InsertColumns(saved.m_list, layouts::TeamColumns(), language, layouts::kTeamSection);
        for (int i = 1; i <= teams; ++i) {
            const std::string id = std::string(1, group) + std::to_string(i);
            const int r = saved.m_list.InsertItem(saved.m_list.GetItemCount(), std::to_string(i));
            // These are columns 1 to 10, as the place is already in column 0; hence the + 1 below.
            // For group B and i = 2 the row starts 2, B2, Club B2, LB.
            const std::vector<std::string> cells = {id, "Club " + id, std::string("L") + group, "8", "2", "30 : 20",
                                                    "1.500", "10", "", ""};
            for (size_t c = 0; c < cells.size(); ++c)
                saved.m_list.SetItemText(r, static_cast<int>(c) + 1, cells[c]);
        }
        saved.m_rowCount = teams;
        // One file per group letter: saving the same group again in a test writes to the same
        // path.
        saved.m_eventFilePath = path(std::string("gruppe_") + group + ".dat");
        EXPECT_TRUE(eventfile::OnFileSave(saved));
        return saved.m_eventFilePath;
    }

    // What the pickers are answered with, one after the other.
    void pick(Logic& logic, Logic::Group group, const std::string& file)
    {
        // The answer has to be queued before OnOpen, which asks for the file at once.
        ui().fileAnswers.push_back(file);
        logic.OnOpen(group);
    }

    // Rows of the list, each as its cells joined by "|".
    std::vector<std::string> rows() const
    {
        // The bar follows the last cell too, so the number of bars equals the number of cells: a
        // row of eleven cells has eleven bars, even if its last ones are empty.
        std::vector<std::string> out;
        for (int r = 0; r < view.m_list.GetItemCount(); ++r) {
            std::string row;
            for (const std::string& cell : view.m_list.GetRow(r).cells)
                row += cell + "|";
            out.push_back(row);
        }
        return out;
    }
    std::string column(int c) const
    {
        std::string out;
        for (int r = 0; r < view.m_list.GetItemCount(); ++r)
            out += (r ? "," : "") + view.m_list.GetItemText(r, c);
        return out;
    }

    // The event shown before the set-up: a saved group with its own columns.
    void showGroupEvent()
    {
        // The two rows carry 7 and 8 as both place and start number and have no club, so they
        // cannot be mistaken for rows built from the group files.
        layouts::InsertColumns(view.m_list, layouts::TeamColumns(), language, layouts::kTeamSection);
        view.m_teamColumnCount = 11;
        for (const char* n : {"7", "8"})
            view.m_list.SetItemText(view.m_list.InsertItem(view.m_list.GetItemCount(), n), 1, n);
        view.m_rowCount = 2;
        view.m_eventFilePath = path("gruppe.dat");
    }

    CIniTextFile language{4};
    BannerFrame frame;
    CGleitorViewData view;
};

// Runs the same two groups with two games and then with one. The game columns start at column 4
// and the total comes right after them: 11 - 5 = 6 for two games, 10 - 5 = 5 for one.
TEST_F(FinalsSetUp, PairsTakeTheKthTeamsOfBothGroupsWithTheirGameColumns)
{
    const std::string a = saveGroup('A', 5);
    const std::string b = saveGroup('B', 5);
    for (const auto& [games, columns] : {std::pair{"2", 11}, std::pair{"1", 10}}) {
        SCOPED_TRACE(games);
        showGroupEvent();
        // Marked as saved here, so the modified state expected at the end can only come from the
        // set-up.
        eventfile::MarkEventSaved(view);
        view.m_finals3 = true; // left from an earlier set-up
        Logic logic(view);
        logic.OnInitDialog();
        pick(logic, Logic::GroupA, a);
        pick(logic, Logic::GroupB, b);
        // The argument is an index into the count entries, not a count: with five teams the
        // entries are 1 to 5, so index 1 picks "2" and the finals get two teams from each group.
        logic.OnCbnSelchangeAnzahl(1);
        logic.OnCbnEditchangeSpiele(games);
        ASSERT_TRUE(logic.OnBnClickedOk());

        // Both teams of a pair share the better place they play for: the first teams get 1 and the
        // second teams 3, since two places are taken by the first pair. The start numbers stay
        // those of the group files.
        EXPECT_EQ(rows(), (std::vector<std::string>{
                              columns == 11 ? "1|A1|Club A1|LA||||||||" : "1|A1|Club A1|LA|||||||",
                              columns == 11 ? "1|B1|Club B1|LB||||||||" : "1|B1|Club B1|LB|||||||",
                              columns == 11 ? "3|A2|Club A2|LA||||||||" : "3|A2|Club A2|LA|||||||",
                              columns == 11 ? "3|B2|Club B2|LB||||||||" : "3|B2|Club B2|LB|||||||",
                          }));
        EXPECT_EQ(view.m_list.GetColumnCount(), columns);
        EXPECT_EQ(view.m_teamColumnCount, columns);
        EXPECT_EQ(view.m_rowCount, 4);
        EXPECT_FALSE(view.m_finals3 || view.m_finals4);
        EXPECT_EQ(view.m_list.GetColumn(4).caption, text("ID_VER_MANNSCHAFTEN1", "Spalte_Finale_1_Gang"));
        // The total points follow the last game's column.
        EXPECT_EQ(view.m_list.GetColumn(columns - 5).caption,
                  text("ID_VER_MANNSCHAFTEN1", "Spalte_Finale_Gesamtpunkte"));
        // The path set by showGroupEvent is gone, so the finals no longer point at the group
        // event's file.
        EXPECT_EQ(view.m_eventFilePath, "");
        // The finals are a new event, not saved yet.
        EXPECT_TRUE(eventfile::IsEventModified(view));
        EXPECT_EQ(frame.banner.GetText(), text("Open_INI_Mannschaft", "Header"));
        EXPECT_EQ(frame.header.GetText(), text("Open_INI_Mannschaft", "HeaderDefault_Finale"));
        EXPECT_TRUE(ui().messages.empty());
    }
}

// With three or four groups the k-th teams of all groups share a place, which is groups * (k - 1)
// + 1. For three groups and k = 2 that is 3 * 1 + 1 = 4, hence 1,1,1,4,4,4.
TEST_F(FinalsSetUp, GroupsOfThreeAndFourAreNumberedByThePlaceTheyPlayFor)
{
    // Group C has just the two teams that the first case needs; group D is picked in the second
    // case only.
    const std::string files[] = {saveGroup('A', 3), saveGroup('B', 3), saveGroup('C', 2), saveGroup('D', 4)};
    struct Case {
        int groups;
        const char* count;
        const char* order;
        const char* places;
        bool finals3, finals4;
    };
    for (const Case& c : {Case{3, "2", "A1,B1,C1,A2,B2,C2", "1,1,1,4,4,4", true, false},
                          Case{4, "1", "A1,B1,C1,D1", "1,1,1,1", false, true}}) {
        SCOPED_TRACE(c.groups);
        // Set again for each case, because OK is expected to clear it.
        view.m_modeSpecialSchedule = true; // a special schedule was played before
        Logic logic(view);
        logic.OnInitDialog();
        for (int g = 0; g < c.groups; ++g)
            pick(logic, static_cast<Logic::Group>(g), files[g]);
        // This handler takes the typed text, not an index. It comes after the picks because
        // picking a file refills the count entries and can set the count back to 1.
        logic.OnCbnEditchangeAnzahl(c.count);
        ASSERT_TRUE(logic.OnBnClickedOk());

        std::string order;
        // Column 2 holds the club; dropping the five characters of "Club " turns "Club A1" into
        // "A1".
        for (int r = 0; r < view.m_list.GetItemCount(); ++r)
            order += (r ? "," : "") + view.m_list.GetItemText(r, 2).substr(5);
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(column(0), c.places);
        // Unlike the pairs, these teams are given new start numbers that run through the whole
        // list.
        EXPECT_EQ(column(1), c.groups == 3 ? "1,2,3,4,5,6" : "1,2,3,4");
        // Columns 4 to 8 start with zero standings instead of empty cells. They are checked on the
        // last row, so a fill that stops early would show.
        const std::array<std::string, 5> standings = {"0", "0", "0 : 0", "0", "0"};
        for (int col = 4; col <= 8; ++col)
            EXPECT_EQ(view.m_list.GetItemText(view.m_list.GetItemCount() - 1, col), standings[col - 4]);
        EXPECT_EQ(view.m_list.GetItemText(0, 9), "");
        EXPECT_EQ(view.m_list.GetColumnCount(), 11);
        EXPECT_EQ(view.m_list.GetColumn(0).caption, text("ID_VER_MANNSCHAFTEN1", "Spalte0"));
        // The second case works on the view the first one left behind, so it also shows that the
        // flag for three groups is cleared again.
        EXPECT_EQ(view.m_finals3, c.finals3);
        EXPECT_EQ(view.m_finals4, c.finals4);
        EXPECT_FALSE(view.m_modeSpecialSchedule);
    }
}

TEST_F(FinalsSetUp, TheCountBoxFollowsTheFilePickedLastAndTheGamesStayOneOrTwo)
{
    Logic logic(view);
    logic.OnInitDialog();
    // Without a file the box offers 1 to 5, OK is disabled and only group A can be picked.
    EXPECT_EQ(logic.m_countEntries, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_FALSE(logic.m_okEnabled);
    EXPECT_EQ(logic.m_pickerEnabled, (std::array<bool, 4>{true, false, false, false}));

    pick(logic, Logic::GroupA, saveGroup('A', 12));
    // The entries are sorted as text, so "10" to "12" stand before "2". That is why index 4 below
    // means a count of 2.
    EXPECT_EQ(logic.m_countEntries,
              (std::vector<std::string>{"1", "10", "11", "12", "2", "3", "4", "5", "6", "7", "8", "9"}));
    logic.OnCbnSelchangeAnzahl(4);
    EXPECT_EQ(logic.Count(), 2);
    pick(logic, Logic::GroupB, saveGroup('B', 4));
    // Group B's four teams replace the twelve entries of group A, and the count chosen before
    // falls back to "1".
    EXPECT_EQ(logic.m_countEntries, (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(logic.m_strAnzahl, "1");
    EXPECT_TRUE(logic.m_okEnabled);
    // Two files are enough for OK. They also open the picker of group C, while D waits for C.
    EXPECT_EQ(logic.m_pickerEnabled, (std::array<bool, 4>{true, true, true, false}));

    logic.OnCbnEditchangeSpiele("3");
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, message(17));
    EXPECT_EQ(ui().messages[0].caption, text("MESSAGE_BOX", "Titel_Information"));
    EXPECT_EQ(logic.m_strSpiele, "1");
    logic.OnCbnEditchangeSpiele("2");
    // The count of messages is still one, so "2" was accepted without a word.
    EXPECT_EQ(ui().messages.size(), 1u);

    // Group C cancelled takes group D with it.
    pick(logic, Logic::GroupC, path("c.dat"));
    pick(logic, Logic::GroupD, path("d.dat"));
    // An empty optional plays the part of a cancelled file picker.
    ui().fileAnswers.push_back(std::nullopt);
    logic.OnOpen(Logic::GroupC);
    EXPECT_EQ(logic.m_pathField[Logic::GroupC], "");
    EXPECT_EQ(logic.m_pathField[Logic::GroupD], "");
    EXPECT_FALSE(logic.m_pickerEnabled[Logic::GroupD]);
    // A picker cancelled later leaves OK enabled; OK then asks for the file.
    ui().fileAnswers.push_back(std::nullopt);
    logic.OnOpen(Logic::GroupA);
    EXPECT_TRUE(logic.m_okEnabled);
    EXPECT_FALSE(logic.OnBnClickedOk());
    EXPECT_EQ(ui().messages.back().text, message(14));
}

// Every refusal comes before the first change: an unsaved group event, its
// file and the banner stay as they were (they went before the checks).
TEST_F(FinalsSetUp, ARefusedOkLeavesTheEventShownAsItWas)
{
    // The sizes are chosen so that one group at a time is too small: 5 fits A but not B, and 2
    // fits A and B but not C. A count of 1 fits all three, which leaves the other reasons for
    // refusal to be tested alone.
    const std::string a = saveGroup('A', 6);
    const std::string b = saveGroup('B', 4);
    const std::string c1 = saveGroup('C', 1);
    // This file exists but holds no event, whereas fehlt.dat in the cases below is never written.
    writeFile("kaputt.dat", "kein Schl\xFCssel\r\n");
    // A team section of three keys: place, start number and club, no country.
    CIniTextFile shortTeam(4);
    // The event type is filled in, so that what this file lacks is in its team section.
    shortTeam.LoadPath(path("kurz.dat"), false, true, false, false);
    shortTeam.SetValue(view.m_cipher.Encrypt("Veranstaltungstyp"), view.m_cipher.Encrypt("Typ"),
                       view.m_cipher.Encrypt("Mannschaftsschiessen"));
    for (const char* key : {"Rang", "Startnummer", "Verein"})
        shortTeam.SetValue(view.m_cipher.Encrypt("Mannschaft_1"), view.m_cipher.Encrypt(key), view.m_cipher.Encrypt("1"));
    shortTeam.Save(false);
    ASSERT_FALSE(shortTeam.LastSaveFailed());

    struct Case {
        const char* name;
        std::vector<std::string> files;
        const char* count;
        const char* games;
        std::string expected;
    };
    // The message for an unreadable file ends with the path on a line of its own, so each case
    // names the file it expects to be blamed.
    const std::string unreadable = text("Mannschaftsschiessen_Finale", "Datei_unlesbar") + "\n";
    const std::string tooFew = message(15) + " 5 " + message(16);
    // The count 99999999999 is larger than a 32-bit integer can hold (at most 2147483647); the
    // message must still repeat it as it was typed.
    const std::vector<Case> cases = {
        {"no group B", {a, ""}, "1", "1", message(14)},
        {"more than group B has", {a, b}, "5", "1", tooFew},
        {"more than any group has", {a, b}, "99999999999", "1", message(15) + " 99999999999 " + message(16)},
        {"no games", {a, b}, "1", "0", message(17)},
        {"games without digits", {a, b}, "1", "x", message(17)},
        {"group C too small", {a, b, c1}, "2", "1", message(15) + " 2 " + message(16)},
        {"group C unreadable", {a, b, path("fehlt.dat")}, "1", "1", unreadable + path("fehlt.dat")},
        {"group D no event", {a, b, c1, path("kaputt.dat")}, "1", "1", unreadable + path("kaputt.dat")},
        {"a team without its country", {a, b, path("kurz.dat")}, "1", "1", unreadable + path("kurz.dat")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages of the previous case are dropped, so that the check for exactly one message
        // holds for each case.
        ui().reset();
        view.m_list.DeleteAllItems();
        // Column 0 is deleted until none is left, because the others move up each time;
        // showGroupEvent then inserts the columns anew.
        while (view.m_list.GetColumnCount() > 0)
            view.m_list.DeleteColumn(0);
        showGroupEvent();
        eventfile::MarkEventSaved(view);
        const std::vector<std::string> before = rows();
        Logic logic(view);
        logic.OnInitDialog();
        // The paths go straight into the fields, past OnOpen. This allows combinations such as an
        // empty group B and leaves every check to OK.
        for (size_t g = 0; g < c.files.size(); ++g)
            logic.m_pathField[g] = c.files[g];
        logic.OnCbnEditchangeAnzahl(c.count);
        // Set directly, because the edit handler would answer a wrong number with its own message
        // and put "1" back before OK could see it.
        logic.m_strSpiele = c.games;

        EXPECT_FALSE(logic.OnBnClickedOk());
        // One message only: OK stops at the first reason it finds.
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text, c.expected);
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(view.m_list.GetColumnCount(), 11);
        EXPECT_EQ(view.m_list.GetColumn(0).caption, text("ID_VER_MANNSCHAFTEN1", "Spalte0"));
        EXPECT_EQ(view.m_eventFilePath, path("gruppe.dat"));
        EXPECT_EQ(frame.banner.GetText(), "Willkommen");
        // The frame is shared by all cases, so the zero covers the earlier refusals as well.
        EXPECT_EQ(frame.timerKills, 0);
        EXPECT_FALSE(view.m_finals3 || view.m_finals4);
        EXPECT_FALSE(eventfile::IsEventModified(view));
    }
}

// With m_finalsWithGroups set, OK hands the four paths back to the view and leaves list, event
// path and banner alone. The named files are never created, so success here does not depend on
// reading them.
TEST_F(FinalsSetUp, ThePrintoutUseOnlyCollectsTheGroupFiles)
{
    showGroupEvent();
    view.m_finalsWithGroups = true;
    view.m_finalsGroupFile = {"a.dat", "b.dat", "", ""};
    const std::vector<std::string> before = rows();
    Logic logic(view);
    logic.OnInitDialog();
    EXPECT_EQ(logic.m_pathField, (std::array<std::string, 4>{"a.dat", "b.dat", "", ""}));
    EXPECT_FALSE(logic.m_boxesEnabled);
    EXPECT_TRUE(logic.m_okEnabled);
    // All four pickers are open from the start, although C and D are still empty.
    EXPECT_EQ(logic.m_pickerEnabled, (std::array<bool, 4>{true, true, true, true}));

    pick(logic, Logic::GroupC, "c.dat");
    ASSERT_TRUE(logic.OnBnClickedOk());
    EXPECT_EQ(view.m_finalsGroupFile, (std::array<std::string, 4>{"a.dat", "b.dat", "c.dat", ""}));
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(view.m_eventFilePath, path("gruppe.dat"));
    EXPECT_EQ(frame.timerKills, 0);

    // Groups A and B are needed in this use too: without B the same message 14 appears as in the
    // normal set-up.
    logic.m_pathField[Logic::GroupB].clear();
    EXPECT_FALSE(logic.OnBnClickedOk());
    EXPECT_EQ(ui().messages.back().text, message(14));
}

TEST_F(FinalsSetUp, TheDialogShowsTheLogicAndAMissingLanguageFileKeepsItsGermanTexts)
{
    const std::string a = saveGroup('A', 3);
    {
        // The inner block ends this dialog before the language file is removed for the second
        // part.
        CMannschaftsschiessenFinaleDlg dialog(view);
        dialog.InitDialog();
        dialog.show();
    dialog.show();
        EXPECT_EQ(dialog.windowTitle(), plat::toQString(text("Mannschaftsschiessen_Finale", "DlgText")));
        EXPECT_FALSE(dialog.Picker(Logic::GroupA)->CurrentIcon().isNull());
        EXPECT_FALSE(dialog.OkButton()->isEnabled());
        EXPECT_FALSE(dialog.Picker(Logic::GroupB)->isEnabled());

        ui().fileAnswers.push_back(a);
        QTest::mouseClick(dialog.Picker(Logic::GroupA), Qt::LeftButton);
        EXPECT_EQ(dialog.PathField(Logic::GroupA)->text(), plat::toQString(a));
        // The box now has one entry for each of the three teams in group A's file.
        EXPECT_EQ(dialog.CountBox()->count(), 3);
        EXPECT_TRUE(dialog.Picker(Logic::GroupB)->isEnabled());

        // Cleared first, so that the typed "5" is the whole text and not added to the number
        // already there.
        dialog.GamesBox()->lineEdit()->clear();
        QTest::keyClicks(dialog.GamesBox()->lineEdit(), "5");
        EXPECT_EQ(ui().messages.back().text, message(17));
        EXPECT_EQ(dialog.GamesBox()->currentText(), "1");

        // OK takes the boxes' texts as they stand.
        ui().fileAnswers.push_back(saveGroup('B', 3));
        QTest::mouseClick(dialog.Picker(Logic::GroupB), Qt::LeftButton);
        // Index 2 is the entry "3", so three teams from each of two groups make the six rows
        // expected below.
        dialog.CountBox()->setCurrentIndex(2);
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(view.m_list.GetItemCount(), 6);
    }

    // The refused "5" left a message behind; without the reset the count below would include it.
    ui().reset();
    std::filesystem::remove(plat::fsPath(path("Sprachen/deutsch.dll")));
    CMannschaftsschiessenFinaleDlg dialog(view);
    dialog.InitDialog();
    dialog.show();
    // Many texts are missing now, but the user is told once, not once per text.
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].caption, "Error");
    EXPECT_EQ(dialog.windowTitle(), "Finale");
    EXPECT_EQ(dialog.OkButton()->text(), QString::fromUtf8("Übernehmen"));
    EXPECT_EQ(dialog.findChild<QLabel*>()->text(), "Anzahl:");
    // No icon is expected without the language file, in contrast to the first dialog, whose picker
    // had one.
    EXPECT_TRUE(dialog.Picker(Logic::GroupA)->CurrentIcon().isNull());
}

} // namespace
