// The main dialog's commands over its list and flags: start-up, the tree,
// deleting, saving and the save question, the keys and the column sort.
#include "clubdata_fixture.h"

#include "platform/filewriter.h"

#include <gmock/gmock.h>

using namespace clubtest;
using L = CDatenManagerLogic;

namespace {

// Calls the dialog's logic directly, without a window: tests open it on files they have written,
// send it commands, and check the list, the flags, the recorded messages and the files on disk.
// Dialogs that a command would open are replaced by hooks, which record the call or edit the list
// in the dialog's place. Two things decide most outcomes: whether the list shown is the whole file
// or a search result, and whether the title carries the mark for unsaved changes. Message texts
// are compared as whole sequences, so an extra or missing box fails a test too.
class ManagerLogic : public ClubDataTest {
protected:
    std::vector<std::string> texts()
    {
        std::vector<std::string> out;
        for (const auto& m : ui().messages)
            out.push_back(m.text);
        return out;
    }
    // The numbered texts as one message box with a line each: joined({67, 69}) is a vector of one
    // string, not of two. An empty list of numbers would give one empty string, so a case that
    // expects no message uses an empty vector instead.
    std::vector<std::string> joined(std::initializer_list<int> numbers) const
    {
        std::string text;
        for (int n : numbers)
            text += (text.empty() ? "" : "\n") + msg(n);
        return {text};
    }
    // Selection and mark are set separately because they are separate states: several rows can be
    // selected while the mark names one row.
    void selectRows(CDatenManagerLogic& dlg, std::initializer_list<int> rows, int mark)
    {
        for (int r : rows)
            dlg.m_list.SetSelected(r, true);
        dlg.m_list.SetSelectionMark(mark);
    }
};

} // namespace

TEST_F(ManagerLogic, StartsWithTheTreeAndAnswersCommandsThatNeedAList)
{
    auto dlg = open();
    EXPECT_EQ(dlg->WindowText(), text("ZT_DATEN_MANAGER", "DlgText"));
    for (int id : {L::idSave, L::idDelete, L::idDownload, L::idPrint, L::idLabels})
        EXPECT_FALSE(dlg->IsButtonEnabled(id)) << id;
    for (int id : {L::idCancel, L::idFont, L::idMail, L::idChangePassword})
        EXPECT_TRUE(dlg->IsButtonEnabled(id)) << id;
    EXPECT_FALSE(dlg->IsListVisible());
    EXPECT_EQ(dlg->m_list.GetColumnCount(), 23);
    EXPECT_TRUE(dlg->m_clubColumns);

    // Each inner vector starts with the heading's key, followed by its children. "Bearbeiten" and
    // "Suchen" occur under both headings, so an item is identified by its heading and its own key
    // together.
    std::vector<std::vector<std::string>> keys;
    for (const auto& top : dlg->Tree()) {
        keys.push_back({top.key});
        for (const auto& child : top.children)
            keys.back().push_back(child.key);
    }
    EXPECT_EQ(keys, (std::vector<std::vector<std::string>>{
                        {"Vereine", "Uebersicht", "Neuer_Verein", "Bearbeiten", "Suchen"},
                        {"Mitglieder", "Mitgliederliste", "Neu", "Bearbeiten", "Mitgliedsbeitraege", "Suchen"}}));
    EXPECT_EQ(dlg->Tree()[1].children[3].text, text("BAUM", "Mitgliedsbeitraege"));

    // No list is loaded here, so each command answers with a single box; two numbers mean two
    // lines in that box.
    const std::pair<const char*, std::vector<std::string>> commands[] = {
        {"Suchen", joined({66})}, {"Neu", joined({67, 69})}, {"Bearbeiten", joined({70, 71})}};
    for (const auto& [item, expected] : commands) {
        ui().reset();
        tree(*dlg, "Mitglieder", item);
        EXPECT_EQ(texts(), expected) << item;
        EXPECT_EQ(ui().messages[0].caption, caption("Titel_Information"));
        EXPECT_EQ(ui().messages[0].flags, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    }
    // The commands above were refused, yet Save is now enabled although it was off at the start.
    // The button therefore does not tell whether a list is loaded.
    EXPECT_TRUE(dlg->IsButtonEnabled(L::idSave));
    EXPECT_FALSE(dlg->m_clubListLoaded || dlg->m_memberListLoaded);
}

TEST_F(ManagerLogic, TreeCommandsSwitchListsAndRunTheirDialogs)
{
    writeRecords("RURuvovUzudava_Vereine.xml", {{{"Vereinsname", "EC Nord"}}});
    writeRecords("RURuvovUzudava_Mitglieder.xml", {member("Huber", "Anna", "")});
    auto dlg = open();
    std::vector<std::string> ran;
    // The flag is read when the hook runs, so the recorded word shows the mode the command had set
    // before it opened the dialog.
    dlg->m_hooks.runClubDialog = [&] { ran.push_back(dlg->m_editClub ? "edit club" : "new club"); };
    dlg->m_hooks.runMemberDialog = [&] { ran.push_back(dlg->m_editMember ? "edit member" : "new member"); };
    dlg->m_hooks.runClubSearch = [&] { ran.push_back("club search"); };
    dlg->m_hooks.runFeeDialog = [&] { ran.push_back("fees"); };

    // A new club right away loads the club file first.
    tree(*dlg, "Vereine", "Neuer_Verein");
    EXPECT_EQ(column(*dlg, 0), std::vector<std::string>{"EC Nord"});
    EXPECT_TRUE(dlg->m_clubListLoaded && dlg->IsListVisible());
    // The one message comes from loading the list; the hook in place of the club dialog shows
    // none.
    EXPECT_EQ(texts(), joined({74}));
    EXPECT_TRUE(dlg->IsButtonEnabled(L::idDelete) && dlg->IsButtonEnabled(L::idPrint));

    // The overview of a list already shown asks and loads nothing.
    ui().reset();
    tree(*dlg, "Vereine", "Uebersicht");
    EXPECT_TRUE(ui().messages.empty());
    tree(*dlg, "Vereine", "Suchen");
    dlg->m_list.SetSelected(0, true);
    dlg->m_list.SetSelectionMark(0);
    tree(*dlg, "Mitglieder", "Bearbeiten"); // acts on whichever list is shown
    // One text for each of the 23 columns was collected from the marked row. The item was chosen
    // under the members' heading, but "edit club" in the final sequence shows that the club list
    // decided.
    EXPECT_EQ(dlg->m_editRowTexts.size(), 23u);

    tree(*dlg, "Mitglieder", "Mitgliederliste");
    EXPECT_EQ(column(*dlg, 2), std::vector<std::string>{"Huber"});
    EXPECT_FALSE(dlg->IsButtonEnabled(L::idDownload));
    tree(*dlg, "Mitglieder", "Neu");
    tree(*dlg, "Mitglieder", "Mitgliedsbeitraege");
    // The order matters as much as the names: the second entry under "Bearbeiten" would read "edit
    // member" if the heading had decided.
    EXPECT_EQ(ran, (std::vector<std::string>{"new club", "club search", "edit club", "new member", "fees"}));
}

// Both end years count. From 3 to 20 is 18 years and passes; 3 to 21 is 19 and gives message 100;
// 3 to 2 runs backwards and gives message 101.
TEST_F(ManagerLogic, TheFeeRangeMayNotSpanMoreThanEighteenYears)
{
    writeRecords("RURuvovUzudava_Mitglieder.xml", {member("Huber", "Anna", "")});
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"20", {}}, {"21", joined({100})}, {"2", joined({101})}};
    for (const auto& [to, expected] : cases) {
        setText("BEITRAG", "Jahr_von", "3");
        setText("BEITRAG", "Jahr_bis", to);
        // A new dialog for each case, opened after the settings are written, so no case works with
        // the range of the one before.
        auto dlg = open();
        int fees = 0;
        dlg->m_hooks.runFeeDialog = [&] { ++fees; };
        showMembers(*dlg);
        tree(*dlg, "Mitglieder", "Mitgliedsbeitraege");
        EXPECT_EQ(texts(), expected) << to;
        // A refused range must also keep the fee dialog closed, not just show its message.
        EXPECT_EQ(fees, expected.empty() ? 1 : 0) << to;
    }
}

TEST_F(ManagerLogic, DeleteTakesTheSelectionMarkRowOnly)
{
    writeRecords("RURuvovUzudava_Vereine.xml",
                 {{{"Vereinsname", "A"}}, {{"Vereinsname", "B"}}, {{"Vereinsname", "C"}}, {{"Vereinsname", "D"}}});
    auto dlg = open();
    showClubs(*dlg);
    // Rows 0, 1 and 3 are selected but the mark is on row 1, so B alone goes and A, C, D stay.
    selectRows(*dlg, {0, 1, 3}, 1);
    EXPECT_TRUE(dlg->OnKeyDown(Qt::Key_Delete, false, L::Focus::Tree));
    EXPECT_EQ(column(*dlg, 0), (std::vector<std::string>{"A", "C", "D"}));
    EXPECT_TRUE(dlg->IsTitleMarked());
    EXPECT_TRUE(ui().messages.empty());

    // After a search nothing is deleted, and a double-click says why.
    dlg->m_searchVereinsname = dlg->m_loadClubs = true;
    dlg->m_searchText = "A";
    dlg->LoadDataFile();
    EXPECT_FALSE(dlg->m_clubListLoaded);
    selectRows(*dlg, {0}, 0);
    dlg->OnDelete();
    // Still one row: the delete is refused without a message, and the double-click below is what
    // brings up message 96.
    EXPECT_EQ(dlg->m_list.GetItemCount(), 1);
    dlg->OnListDblClk();
    EXPECT_EQ(texts(), joined({96}));
    ui().reset();
    // Space in the list is reported as handled, but unlike the double-click it stays silent on a
    // search result.
    EXPECT_TRUE(dlg->OnKeyDown(Qt::Key_Space, false, L::Focus::List));
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(ManagerLogic, SaveWritesTheShownListOnlyWhileItIsTheWholeFile)
{
    writeRecords("RURuvovUzudava_Mitglieder.xml", {member("Huber", "Anna", ""), member("Maier", "Max", "")});
    auto dlg = open();
    showMembers(*dlg);
    // Changes the list directly, past the delete command, so the title has to be marked by hand.
    dlg->m_list.DeleteItem(0);
    dlg->MarkUnsaved();
    dlg->OnSaveList();
    EXPECT_EQ(texts(), joined({76}));
    EXPECT_EQ(ui().messages[0].flags, plat::MB_OK | plat::MB_ICONINFORMATION);
    EXPECT_FALSE(dlg->IsTitleMarked());
    EXPECT_EQ(readRecords("RURuvovUzudava_Mitglieder.xml").size(), 1u);

    // A member search is shown: Save and the question's Yes write nothing.
    const std::string before = readFile("Sonstiges/RURuvovUzudava_Mitglieder.xml");
    dlg->m_searchMember = true;
    // Matches neither stored name. If this search result were saved as the list, it would replace
    // the remaining member's record.
    dlg->m_searchText = "Nobody";
    dlg->LoadDataFile();
    ASSERT_FALSE(dlg->m_memberListLoaded);
    dlg->MarkUnsaved();
    ui().reset();
    dlg->OnSaveList();
    EXPECT_EQ(texts(), joined({96}));
    ui().reset();
    // The question is answered with Yes, yet the result is Declined, because a search result
    // cannot be saved. Message 96 follows the question 77 to say so.
    EXPECT_EQ(dlg->ConfirmSaveChanges(), L::SaveAnswer::Declined);
    EXPECT_EQ(texts(), (std::vector<std::string>{msg(77), msg(96)}));
    EXPECT_EQ(readFile("Sonstiges/RURuvovUzudava_Mitglieder.xml"), before);
}

TEST_F(ManagerLogic, ASaveThatFailsKeepsTheOldFileAndTheMark)
{
    writeRecords("RURuvovUzudava_Mitglieder.xml", {member("Huber", "Anna", "")});
    writeRecords("RURuvovUzudava_Beitraege.xml", {{{"Nachname", "Huber"}, {"Vorname", "Anna"}}});
    auto dlg = open();
    showMembers(*dlg);
    const std::string members = readFile("Sonstiges/RURuvovUzudava_Mitglieder.xml");
    const std::string fees = readFile("Sonstiges/RURuvovUzudava_Beitraege.xml");
    dlg->m_list.SetItemText(0, 2, "Hofer");
    dlg->MarkUnsaved();
    // Makes writing fail at the write step until it is set back to None, so the saves below all
    // meet the same failure.
    plat::setWriteFaultForTesting(plat::WriteStep::Write);
    dlg->OnSaveList();
    ASSERT_EQ(ui().messages.size(), 1u);
    // Compares the beginning only, as more text may follow the fixed part.
    EXPECT_THAT(ui().messages[0].text, testing::StartsWith(text("ZT_DATEN_MANAGER", "Speichern_fehlgeschlagen")));
    EXPECT_EQ(ui().messages[0].caption, caption("Titel_Fehler"));
    EXPECT_TRUE(dlg->IsTitleMarked());
    EXPECT_EQ(readFile("Sonstiges/RURuvovUzudava_Mitglieder.xml"), members);
    // Saving members also concerns the fee file, as the reload test below shows, so a failed save
    // must leave both files as they were.
    EXPECT_EQ(readFile("Sonstiges/RURuvovUzudava_Beitraege.xml"), fees);

    // Closing asks, the save fails, and the dialog stays open.
    ui().reset();
    dlg->OnClose();
    EXPECT_FALSE(dlg->HasEnded());
    EXPECT_TRUE(dlg->IsTitleMarked());
    // The question and the failure message.
    EXPECT_EQ(ui().messages.size(), 2u);
    // Switching lists with unsaved changes needs a successful save as well. It fails again, so the
    // member columns stay.
    tree(*dlg, "Vereine", "Uebersicht");
    EXPECT_TRUE(dlg->m_memberColumns);
    // The fault is set through a free function and not through the dialog, so it would outlast
    // this test if it were not lifted.
    plat::setWriteFaultForTesting(plat::WriteStep::None);
}

TEST_F(ManagerLogic, TheCloseBoxAsksOnceAndWritesOnce)
{
    writeRecords("RURuvovUzudava_Vereine.xml", {{{"Vereinsname", "A"}}});
    auto dlg = open();
    showClubs(*dlg);
    dlg->OnClose();
    EXPECT_TRUE(dlg->HasEnded());
    // Without the mark there is nothing to ask.
    EXPECT_TRUE(ui().messages.empty());

    auto marked = open();
    showClubs(*marked);
    addRow(*marked, {"B"});
    marked->MarkUnsaved();
    const std::string before = readFile("Sonstiges/RURuvovUzudava_Vereine.xml");
    marked->OnClose();
    // Just the question: a save on closing does not add the success message 76 that the Save
    // button shows.
    EXPECT_EQ(texts(), std::vector<std::string>{msg(77)});
    EXPECT_EQ(ui().messages[0].flags, plat::MB_YESNO | plat::MB_ICONQUESTION);
    EXPECT_EQ(ui().messages[0].caption, caption("Titel_Frage"));
    EXPECT_TRUE(marked->HasEnded());
    EXPECT_EQ(readRecords("RURuvovUzudava_Vereine.xml").size(), 2u);
    EXPECT_NE(readFile("Sonstiges/RURuvovUzudava_Vereine.xml"), before);

    // No: ends, the file stays.
    auto declined = open();
    showClubs(*declined);
    // The file holds A and B by now, from the save above. Deleting A in the list must not reach
    // the file once No is answered.
    declined->m_list.DeleteItem(0);
    declined->MarkUnsaved();
    const std::string kept = readFile("Sonstiges/RURuvovUzudava_Vereine.xml");
    ui().answers = {plat::IDNO};
    declined->OnButtonCancel();
    EXPECT_TRUE(declined->HasEnded());
    EXPECT_EQ(readFile("Sonstiges/RURuvovUzudava_Vereine.xml"), kept);
}

TEST_F(ManagerLogic, CtrlKeysSaveEnterAndReload)
{
    writeRecords("RURuvovUzudava_Mitglieder.xml", {member("Huber", "Anna", "")});
    auto dlg = open();
    // Before any tree command the save button is off: Ctrl+S does nothing.
    EXPECT_FALSE(dlg->OnKeyDown(Qt::Key_S, true, L::Focus::Other));
    EXPECT_TRUE(ui().messages.empty());

    int newMembers = 0;
    // Counts a call only when the edit flag is off. The flag is switched on below before Ctrl+N,
    // so the count also shows that the key resets it.
    dlg->m_hooks.runMemberDialog = [&] { newMembers += !dlg->m_editMember; };
    showMembers(*dlg);
    dlg->m_editMember = true;
    EXPECT_TRUE(dlg->OnKeyDown(Qt::Key_N, true, L::Focus::List));
    EXPECT_EQ(newMembers, 1);

    // Ctrl+L drops the edits, and the mark stays.
    dlg->m_list.SetItemText(0, 2, "Hofer");
    dlg->MarkUnsaved();
    EXPECT_TRUE(dlg->OnKeyDown(Qt::Key_L, true, L::Focus::Other));
    EXPECT_EQ(column(*dlg, 2), std::vector<std::string>{"Huber"});
    EXPECT_TRUE(dlg->IsTitleMarked());
    EXPECT_TRUE(dlg->m_loadMembers);

    ui().reset();
    // False although the save takes place, as message 76 shows: the return value tells whether the
    // key is used up, not whether a command ran.
    EXPECT_FALSE(dlg->OnKeyDown(Qt::Key_S, true, L::Focus::Other));
    EXPECT_EQ(texts(), joined({76}));
    EXPECT_FALSE(dlg->IsTitleMarked());
    // Space on a button presses nothing; any other key goes on.
    EXPECT_TRUE(dlg->OnKeyDown(Qt::Key_Space, false, L::Focus::Other));
    EXPECT_FALSE(dlg->OnKeyDown(Qt::Key_A, false, L::Focus::List));
}

TEST_F(ManagerLogic, AColumnClickSortsAsTextDescendingFirst)
{
    writeRecords("RURuvovUzudava_Vereine.xml", {{{"Vereinsname", "9"}},
                                                 {{"Vereinsname", "10"}},
                                                 {{"Vereinsname", "alpha"}},
                                                 {{"Vereinsname", "100"}},
                                                 {{"Vereinsname", "Zeta"}},
                                                 {{"Vereinsname", "11"}}});
    auto dlg = open();
    showClubs(*dlg);
    dlg->OnColumnClick(0);
    // Compared character by character: "alpha" comes before "Zeta" because lower-case letters have
    // higher codes, and "9" before "11" because 9 is greater than 1. "100" precedes "10" because
    // the longer of two texts with the same start is the greater.
    EXPECT_EQ(column(*dlg, 0), (std::vector<std::string>{"alpha", "Zeta", "9", "11", "100", "10"}));
    dlg->OnColumnClick(0);
    EXPECT_EQ(column(*dlg, 0), (std::vector<std::string>{"10", "100", "11", "9", "Zeta", "alpha"}));
    // Sorting changes the order shown but does not count as an edit.
    EXPECT_FALSE(dlg->IsTitleMarked());
    EXPECT_TRUE(ui().messages.empty());

    // Each column keeps its own direction, far beyond the first 64.
    dlg->OnColumnClick(1);
    EXPECT_TRUE(dlg->IsSortDescending(1));
    EXPECT_FALSE(dlg->IsSortDescending(0));
    dlg->SetSortDescending(200, true);
    EXPECT_TRUE(dlg->IsSortDescending(200));
    // 136 is 200 - 64. If the directions were kept in 64 bits and the column number wrapped, both
    // columns would share bit 8 and this one would have turned too.
    EXPECT_FALSE(dlg->IsSortDescending(136));
    dlg->SetSortDescending(200, false);
    EXPECT_FALSE(dlg->IsSortDescending(200));
}

TEST_F(ManagerLogic, AColumnClickOnChangesDeclinedReloadsSyncsAndSorts)
{
    writeRecords("RURuvovUzudava_Mitglieder.xml", {member("Adam", "A", ""), member("Zorn", "Z", "")});
    // Only Zorn has a fee record at first, so a second record later can only come from matching
    // the fees with the member list.
    writeRecords("RURuvovUzudava_Beitraege.xml", {{{"Nachname", "Zorn"}, {"Vorname", "Z"}}});
    auto dlg = open();
    showMembers(*dlg);
    dlg->m_list.SetItemText(0, 2, "Xaver");
    dlg->MarkUnsaved();
    ui().answers = {plat::IDNO};
    dlg->OnColumnClick(2);
    // Xaver is gone and Adam is back: the list was read again before it was sorted in descending
    // order.
    EXPECT_EQ(column(*dlg, 2), (std::vector<std::string>{"Zorn", "Adam"}));
    EXPECT_FALSE(dlg->IsTitleMarked());
    // The fee file has been rebuilt from the member list: Adam has his record now.
    EXPECT_EQ(readRecords("RURuvovUzudava_Beitraege.xml").size(), 2u);
    // Adam is still first in the file, so neither the edited name nor the new sort order was
    // written to the members.
    EXPECT_EQ(readRecords("RURuvovUzudava_Mitglieder.xml")[0].at("Nachname"), "Adam");
}

TEST_F(ManagerLogic, AnEditedRowKeepsWhatItHeldBesideItsCells)
{
    writeRecords("RURuvovUzudava_Mitglieder.xml", {member("Huber", "Anna", "")});
    writeRecords("RURuvovUzudava_Beitraege.xml",
                 {{{"Nachname", "Huber"}, {"Vorname", "Anna"}, {"Geb.Datum", ""}, {"Year2020", "z"}}});
    auto dlg = open();
    // The member dialog puts a new row in the old one's place, as it does.
    dlg->m_hooks.runMemberDialog = [&] {
        const int at = dlg->m_selectedRow;
        // The new row goes in above the old one, which moves down to at + 1 and is deleted there.
        // For a moment both exist, so the order of the two steps fixes which index is the old row.
        dlg->m_list.InsertItem(at, "Frau");
        dlg->m_list.SetItemText(at, 2, "Hofer");
        dlg->m_list.SetItemText(at, 3, "Anna");
        dlg->m_list.DeleteItem(at + 1);
        dlg->MarkUnsaved();
    };
    showMembers(*dlg);
    dlg->m_list.SetSelected(0, true);
    dlg->m_list.SetSelectionMark(0);
    dlg->OnListDblClk();
    ui().reset();
    dlg->OnSaveList();
    const auto fees = readRecords("RURuvovUzudava_Beitraege.xml");
    // One record: the old name's entry was renamed, not left beside a new one.
    ASSERT_EQ(fees.size(), 1u);
    EXPECT_EQ(fees[0].at("Nachname"), "Hofer");
    EXPECT_EQ(fees[0].at("Year2020"), "z");
}
