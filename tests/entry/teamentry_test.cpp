// Storing, browsing and deleting teams, the new-team checks and the player
// folder, driven without the dialog's window.
#include "entry/teamentrylogic.h"
#include "eventfile/teamplayerfile.h"
#include "platform/filewriter.h"
#include "platform/paths.h"

#include "entry_fixture.h"

#include <cerrno>
#include <filesystem>

namespace {

using entrytest::Row;
using Result = CTeamEntryLogic::Result;

// Adds nothing to the fixture; it only gives the tests their suite name. GoogleTest builds a new
// fixture object for each test, so rows, modes and messages left in the view or in ui() by one
// test do not reach the next.
class TeamEntry : public entrytest::TeamEntryTest {};

// Messages are compared as whole strings, so any change to the wording in the dialog logic has to
// be made here too.
const std::string kM1 = "Bitte geben Sie einen Vereinsnamen ein!";
const std::string kM3 = "Diese Startnummer ist schon vergeben!";

// ---------------------------------------------------------------- new-team mode

TEST_F(TeamEntry, NewTeamModeOffersTheNextStartNumber)
{
    // No row is activated, and that is what puts Fill into new-team mode. Seven teams hold the
    // numbers 1 to 7, so 8 is offered.
    addTeams(7);
    CTeamEntryLogic logic(view);
    EXPECT_EQ(logic.Fill(), Result::Stay);
    EXPECT_FALSE(logic.IsEditMode());
    EXPECT_EQ(logic.m_strStartnummer, "8");
    EXPECT_EQ(logic.m_strLand, "A");
    EXPECT_EQ(logic.m_strAnzahl, "0");
    EXPECT_TRUE(logic.m_bUntereinander);
    EXPECT_FALSE(logic.m_bNebeneinander);
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(TeamEntry, WeiterAppendsTheTeamAndPreparesTheNext)
{
    addTeams(3);
    CTeamEntryLogic logic(view);
    logic.Fill();
    logic.m_strLand = "D";
    logic.m_strVereinsname = "X";
    EXPECT_EQ(logic.OnWeiter(), Result::Stay);

    // The first two cells are rank and start number. Both are 4 here: the rank comes from three
    // rows plus one, the number from the field Fill had set. The standings start at zero.
    EXPECT_EQ(row(3), (Row{"4", "4", "X", "D", "0", "0", "0 : 0", "0.000", "", "", ""}));
    EXPECT_EQ(view.m_rowCount, 4);
    // After storing, the form is set up for another entry: the number moves on and the club is
    // emptied, but the country typed last stays, so it is "D" and not the initial "A".
    EXPECT_EQ(logic.m_strStartnummer, "5");
    EXPECT_EQ(logic.m_strVereinsname, "");
    EXPECT_EQ(logic.m_strLand, "D");
    EXPECT_TRUE(ui().messages.empty());
}

// The lower limit: with no rows at all, rank and start number both begin at 1. OK closes after
// storing, where Weiter stays open for the next team.
TEST_F(TeamEntry, OkOnAnEmptyListStoresTheFirstTeamAndCloses)
{
    CTeamEntryLogic logic(view);
    logic.Fill();
    logic.m_strVereinsname = "EC Erster";
    EXPECT_EQ(logic.OnOK(), Result::Close);
    ASSERT_EQ(view.m_list.GetItemCount(), 1);
    EXPECT_EQ(row(0)[0], "1");
    EXPECT_EQ(row(0)[1], "1");
    EXPECT_TRUE(ui().messages.empty());
}

// Each case refills the list, types a club and a number, and presses Weiter once. A refused case
// must leave the row count as it was and show exactly one message; a stored one adds one row and
// shows none.
TEST_F(TeamEntry, NewTeamChecks)
{
    struct Case {
        const char* name;
        int rows;
        std::string club;
        std::string startNumber;
        const char* schedule; // special-schedule name, or null
        int answer;
        Result result;
        bool stored;
        std::string message;
    };
    const std::string full = "Der besondere Spielplan ist voll: es k\xF6nnen keine weiteren Mannschaften "
                             "eingetragen werden.";
    // The schedule check fires at exactly 10 rows under this schedule name: with 9 the team is
    // stored as the tenth, with 10 it is refused and the window closes, and with 11 it is stored
    // without a message. A taken number is refused for both answers, so the answer is no way round
    // it.
    const Case cases[] = {
        {"empty club", 3, "", "4", nullptr, plat::IDOK, Result::Stay, false, kM1},
        // Two teams with one start number are never stored, whatever the answer.
        {"start number taken, Cancel", 3, "X", "2", nullptr, plat::IDCANCEL, Result::Stay, false, kM3},
        {"start number taken, OK", 3, "X", "2", nullptr, plat::IDOK, Result::Stay, false, kM3},
        {"schedule full", 10, "X", "11", "10-9-5-0", plat::IDOK, Result::Close, false, full},
        {"schedule with room", 9, "X", "10", "10-9-5-0", plat::IDOK, Result::Stay, true, ""},
        {"schedule overfull", 11, "X", "12", "10-9-5-0", plat::IDOK, Result::Stay, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.m_list.DeleteAllItems();
        addTeams(c.rows);
        view.m_modeSpecialSchedule = c.schedule != nullptr;
        view.m_specialScheduleName = c.schedule ? c.schedule : "";
        ui().reset();
        // The answer is queued before the command runs, because the message box takes it while
        // OnWeiter is still executing.
        ui().answers.push_back(c.answer);

        CTeamEntryLogic logic(view);
        logic.Fill();
        logic.m_strVereinsname = c.club;
        // The number is set directly, without OnUpdateStartnummer, so the check under test is the
        // one OnWeiter makes itself when storing.
        logic.m_strStartnummer = c.startNumber;
        EXPECT_EQ(logic.OnWeiter(), c.result);
        EXPECT_EQ(view.m_list.GetItemCount(), c.rows + (c.stored ? 1 : 0));
        if (c.stored) {
            // A new row goes to the end, so its index equals the former row count: 9 rows before,
            // new team at index 9.
            EXPECT_EQ(row(c.rows)[1], c.startNumber);
        }
        if (c.message.empty()) {
            EXPECT_TRUE(ui().messages.empty());
        } else {
            // Stops the test when there is no message, since the next line indexes the first one.
            ASSERT_EQ(ui().messages.size(), 1u);
            EXPECT_EQ(ui().messages[0].text, c.message);
        }
    }
}

// Guards against taking the position of a new row from m_rowCount. After two direct deletions that
// count still says 5 while the list holds 3, so a row written by the count would miss its place or
// lose cells.
TEST_F(TeamEntry, NewRowsAreCompleteAfterTheViewDeletedRows)
{
    addTeams(5);
    CTeamEntryLogic logic(view);
    logic.Fill();
    // The view's own row deletion does not lower its row count.
    view.m_list.DeleteItem(0);
    view.m_list.DeleteItem(0);
    // Confirms the stale count the test depends on; if the two agreed, the rest would prove
    // nothing.
    ASSERT_EQ(view.m_rowCount, 5);

    logic.m_strVereinsname = "X";
    // A gap is left on purpose. After storing, the list holds 3, 4, 5 and 9. Four rows plus one
    // would give 5, which is taken, so 6 is offered, and not 10, the highest number plus one.
    logic.m_strStartnummer = "9";
    EXPECT_EQ(logic.OnWeiter(), Result::Stay);
    ASSERT_EQ(view.m_list.GetItemCount(), 4);
    // The rank is 4 because three rows were left in the list, even though m_rowCount was 5.
    EXPECT_EQ(row(3), (Row{"4", "9", "X", "A", "0", "0", "0 : 0", "0.000", "", "", ""}));
    // Team 5 is still there: the next number offered is one that no row holds.
    EXPECT_EQ(logic.m_strStartnummer, "6");
}

// ---------------------------------------------------------------- start number

TEST_F(TeamEntry, TypedOrSteppedStartNumberThatARowHasIsPutBack)
{
    {
        // With no rows no number can be taken, so this block shows the stepping alone. The scope
        // ends this dialog before the one on the filled list is created.
        CTeamEntryLogic empty(view);
        empty.Fill();
        struct Step {
            std::string from;
            int delta;
            std::string to;
        };
        // A positive delta counts down and a negative one up, as with the arrows of a spin
        // control. 13 with +1 gives 12, 0 with +1 stays at 0, and an empty or non-numeric field
        // counts as 0, so -1 gives 1.
        for (const Step& s : {Step{"0", 1, "0"}, Step{"", -1, "1"}, Step{"13", 1, "12"}, Step{"abc", -1, "1"}}) {
            empty.m_strStartnummer = s.from;
            empty.OnDeltaposStartnummer(s.delta);
            EXPECT_EQ(empty.m_strStartnummer, s.to) << s.from << " " << s.delta;
        }
        EXPECT_TRUE(ui().messages.empty());
    }

    // The list's selection mark is on another team: the field goes back to
    // the number the window offered.
    addTeams(11);
    // The mark stands on team 5. If the number were restored from the marked row, the field would
    // show 5 instead of the 12 that Fill offered for eleven teams.
    view.m_list.SetSelectionMark(4);
    CTeamEntryLogic logic(view);
    logic.Fill();
    // Typing 12 digit by digit: "1" is taken already.
    logic.m_strStartnummer = "1";
    // Runs the check made on each change of the field. It reads the member, so the typed text has
    // to be there before the call.
    logic.OnUpdateStartnummer();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, kM3);
    EXPECT_EQ(ui().messages[0].flags, plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION);
    EXPECT_EQ(logic.m_strStartnummer, "12");

    // Stepping goes through the same check as typing: 10 becomes 11, team 11 has that number, and
    // the field returns to 12. The message count is cumulative, so 2 means one new message.
    logic.m_strStartnummer = "10";
    logic.OnDeltaposStartnummer(-1); // up onto 11
    EXPECT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(logic.m_strStartnummer, "12");
}

// A number that another team holds by the time the team is stored (typed
// while it was free, or never checked): heat files, pairings and printouts
// would take the two teams for one.
TEST_F(TeamEntry, AStartNumberThatAnotherRowHoldsIsNeverStored)
{
    addTeams(4);
    activateRow(1);
    using Handler = Result (CTeamEntryLogic::*)();
    // The three commands that store share one signature, so one loop holds them all to the same
    // rule. Each pass starts again on row 1, team 2, with a new dialog.
    for (Handler command : {&CTeamEntryLogic::OnOK, &CTeamEntryLogic::OnWeiter, &CTeamEntryLogic::OnZurueck}) {
        ui().reset();
        view.m_activatedRow = 1;
        CTeamEntryLogic logic(view);
        logic.Fill();
        // Taken after Fill, so the comparison covers only what the command itself does to the
        // list.
        const std::vector<Row> before = rows();
        logic.m_strStartnummer = "3";
        logic.m_strSpieler[0] = "Zoe";
        EXPECT_EQ((logic.*command)(), Result::Stay);
        EXPECT_EQ(rows(), before);
        // The refusal has to come before the player file is written; otherwise a file for club
        // "Verein 2" under number 3 would be left without a matching row.
        EXPECT_FALSE(exists(playerFile("Verein 2", 3)));
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text, kM3);
        EXPECT_EQ(ui().messages[0].flags, plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION);
        // The window stays on its team, at the start number.
        EXPECT_EQ(logic.ShownRow(), 1);
        EXPECT_EQ(logic.m_strSpieler[0], "Zoe");
        EXPECT_EQ(logic.m_focus, CTeamEntryLogic::Focus::StartNumber);

        // A free number is stored.
        logic.m_strStartnummer = "9";
        (logic.*command)();
        // The command's result is not compared because it differs: OK closes, while Weiter and
        // Zurück go on to a neighbour. The stored row is the same for all three.
        EXPECT_EQ(row(1)[1], "9");
        // Gives team 2 its own number back, so that in the next pass 9 is free again and 3 is
        // again a changed number.
        view.m_list.SetItemText(1, 1, "2");
    }

    // A number two rows hold already, not typed: the team is stored as it is.
    ui().reset();
    // Rows 1 and 3 now both hold 2. Because the number is left untouched in the dialog, the other
    // changes can still be stored; a check without that exception would lock such a team against
    // editing.
    view.m_list.SetItemText(3, 1, "2");
    view.m_activatedRow = 1;
    CTeamEntryLogic twice(view);
    twice.Fill();
    twice.m_strLand = "D";
    EXPECT_EQ(twice.OnOK(), Result::Close);
    EXPECT_EQ(row(1)[3], "D");
    EXPECT_TRUE(ui().messages.empty());
    // Undoes the duplicate; the last part needs 4 to be held by another row.
    view.m_list.SetItemText(3, 1, "4");

    // A team typed after the window's own Löschen, under a number taken.
    view.m_activatedRow = 1;
    CTeamEntryLogic deleting(view);
    deleting.Fill();
    deleting.OnLoeschen();
    // Drops the question asked by OnLoeschen, so the single message counted below is the one about
    // the start number.
    ui().reset();
    deleting.m_strVereinsname = "Neu";
    deleting.m_strStartnummer = "4";
    EXPECT_EQ(deleting.OnOK(), Result::Stay);
    // Four teams less the deleted one. The refused team has not been put in.
    EXPECT_EQ(view.m_list.GetItemCount(), 3);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, kM3);
}

// ---------------------------------------------------------------- edit mode

TEST_F(TeamEntry, EditedTeamReplacesItsRowAndKeepsTheStandings)
{
    addTeams(3);
    activateRow(1);
    CTeamEntryLogic logic(view);
    EXPECT_EQ(logic.Fill(), Result::Stay);
    EXPECT_TRUE(logic.IsEditMode());
    EXPECT_EQ(logic.m_strRang, "2");
    EXPECT_EQ(logic.m_strVereinsname, "Verein 2");
    // The choices run from 0 up to the number of teams, so three rows give four entries.
    EXPECT_EQ(logic.m_anzahlItems, (std::vector<std::string>{"0", "1", "2", "3"}));

    // Only rank, club and country are replaced in this copy, so comparing the whole row proves
    // that the standings cells are carried over and not zeroed as for a new team.
    const Row before = row(1);
    // The rank may exceed the number of rows, and changing it does not move the row: it is still
    // found at index 1 afterwards.
    logic.OnChangeRang("9");
    logic.m_strVereinsname = "SV Neu";
    logic.m_strLand = "I";
    logic.m_strSpieler[0] = "Anna";
    EXPECT_EQ(logic.OnOK(), Result::Close);

    Row expected = before;
    expected[0] = "9";
    expected[2] = "SV Neu";
    expected[3] = "I";
    EXPECT_EQ(row(1), expected);
    EXPECT_TRUE(exists(playerFile("SV Neu", 2)));
    // This team had no player file when it was opened, so there is nothing to keep under the old
    // name.
    EXPECT_FALSE(exists(playerFile("Verein 2", 2)));
}

TEST_F(TeamEntry, PlayerFileHoldsOneSectionOfTenKeys)
{
    addTeams(1);
    // The leading zero is deliberate: the row keeps "07", but file name and section name are built
    // from the number 7.
    view.m_list.SetItemText(0, 1, "07");
    view.m_list.SetItemText(0, 2, "SV A");
    activateRow(0);
    CTeamEntryLogic logic(view);
    logic.Fill();
    // An empty name in the middle must keep its place instead of letting the later ones move up,
    // and the byte above 0x7F must survive writing and reading.
    const std::array<std::string, 5> names = {"Anna Huber", "Berta", "", "Dora", "Emil \x80"};
    const std::array<std::string, 5> passes = {"P1", "", "P3", "P4", "P5"};
    logic.m_strSpieler = names;
    logic.m_strPassNr = passes;
    EXPECT_EQ(logic.OnOK(), Result::Close);

    const std::string rel = playerFile("SV A", 7);
    EXPECT_EQ(logic.m_strFilePath, path(rel));
    const auto sections = entrytest::decipherFile(path(rel));
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].name, "Spieler_Mannschaft_7");
    ASSERT_EQ(sections[0].entries.size(), 10u);
    // Entries 0 to 4 are the names and 5 to 9 the pass numbers in the same player order. Entry 7,
    // for example, is passes[2], "P3".
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(sections[0].entries[i].first, TeamPlayerFile::kKeys[i]);
        EXPECT_EQ(sections[0].entries[i].second, i < 5 ? names[i] : passes[i - 5]);
    }
    EXPECT_EQ(readFile(rel).rfind("[", 0), 0u) << "nothing stands before the section";

    // Opened again, the dialog shows them; so do the printouts.
    CTeamEntryLogic again(view);
    again.Fill();
    EXPECT_EQ(again.m_strSpieler, names);
    EXPECT_EQ(again.m_strPassNr, passes);
    // Read takes the start number as the row has it; "07" leads to the same file as 7.
    const auto read = TeamPlayerFile::Read(view, "SV A", "07");
    EXPECT_EQ(read[0], "Anna Huber");
    EXPECT_EQ(read[9], "P5");
}

// Key names do not matter when reading, only their count and order. With exactly ten entries the
// first five fill the players and the rest the pass numbers; with nine or eleven the fields stay
// empty.
TEST_F(TeamEntry, PlayerFilesAreReadByPositionAndOnlyWithTenKeys)
{
    const std::vector<std::string> ten = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        bool shown;
    };
    const Case cases[] = {
        {"nine keys", {"k1", "k2", "k3", "k4", "k5", "k6", "k7", "k8", "k9"}, false},
        {"eleven keys", {"k1", "k2", "k3", "k4", "k5", "k6", "k7", "k8", "k9", "k10", "k11"}, false},
        {"ten keys in another order",
         {"PassNr_Spieler_5", "Spieler_2", "x", "y", "z", "Mannschaftsfuehrer", "u", "v", "w", "q"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.m_list.DeleteAllItems();
        addTeams(1);
        activateRow(0);
        // Starts with "?" everywhere, then copies as many letters as fit: nine keys get a to i,
        // eleven get a to j and keep one "?" at the end.
        std::vector<std::string> values(c.keys.size(), "?");
        std::copy_n(ten.begin(), std::min(ten.size(), values.size()), values.begin());
        writePlayerFile(playerFile("Verein 1", 1), c.keys, values);

        CTeamEntryLogic logic(view);
        logic.Fill();
        // In the case that is shown, player 0 gets "a" and pass number 0 gets "f", five places
        // further on.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(logic.m_strSpieler[i], c.shown ? ten[i] : "");
            EXPECT_EQ(logic.m_strPassNr[i], c.shown ? ten[5 + i] : "");
        }
        // The next store replaces the file with the ten keys.
        logic.OnOK();
        const auto sections = entrytest::decipherFile(path(playerFile("Verein 1", 1)));
        ASSERT_EQ(sections.size(), 1u);
        EXPECT_EQ(sections[0].entries.size(), 10u);
    }
}

TEST_F(TeamEntry, BrowsingStoresEachTeamAndShowsItsNeighbour)
{
    addTeams(3);
    activateRow(1);
    // The keys are plain digits, which is enough because reading goes by position. "C1" is the
    // sixth value and therefore the first pass number.
    writePlayerFile(playerFile("Verein 3", 3), {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
                    {"Carl", "", "", "", "", "C1", "", "", "", ""});
    CTeamEntryLogic logic(view);
    logic.Fill();
    logic.m_strSpieler[0] = "Bert";

    EXPECT_EQ(logic.OnWeiter(), Result::Stay);
    EXPECT_EQ(logic.ShownRow(), 2);
    EXPECT_EQ(logic.m_strVereinsname, "Verein 3");
    EXPECT_EQ(logic.m_strRang, "3");
    EXPECT_EQ(logic.m_strSpieler[0], "Carl");
    EXPECT_EQ(logic.m_strPassNr[0], "C1");
    // Reads the file itself, which shows that Weiter wrote the team it left before loading the
    // next one.
    EXPECT_EQ(TeamPlayerFile::Read(view, "Verein 2", "2")[0], "Bert");

    // Weiter on the last row stores it and closes.
    logic.m_strLand = "D";
    EXPECT_EQ(logic.OnWeiter(), Result::Close);
    EXPECT_EQ(row(2)[3], "D");

    // Zurück on the first row stores it and closes; its club may be empty.
    CTeamEntryLogic first(view);
    // Set after construction but before Fill, since Fill is what takes up the activated row.
    view.m_activatedRow = 0;
    first.Fill();
    first.m_strVereinsname = "";
    EXPECT_EQ(first.OnZurueck(), Result::Close);
    // In edit mode an empty club is accepted without a message, unlike in new-team mode. The file
    // name is then built from the empty club and the number.
    EXPECT_EQ(row(0)[2], "");
    EXPECT_TRUE(exists(playerFile("", 1)));
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(TeamEntry, LoeschenDeletesTheTeamShownAndNothingElse)
{
    addTeams(5);
    activateRow(2);
    // Puts the mark on another team than the one shown. Deleting by the mark would remove "Verein
    // 1" instead of "Verein 3".
    view.m_list.SetSelectionMark(0);
    CTeamEntryLogic logic(view);
    logic.Fill();

    // No answer is queued, and the deletion goes through: the question then counts as confirmed.
    logic.OnLoeschen();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "Soll diese Mannschaft wirklich gel\xF6scht werden?\n"
                                     "Ihre Zeile wird aus der Liste entfernt.");
    EXPECT_EQ(ui().messages[0].flags, plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION);
    std::vector<std::string> clubs;
    for (const Row& r : rows())
        clubs.push_back(r[2]);
    EXPECT_EQ(clubs, (std::vector<std::string>{"Verein 1", "Verein 2", "Verein 4", "Verein 5"}));
    EXPECT_EQ(logic.m_strVereinsname, "");
    // The dialog's own deletion keeps the view's row count in step, from 5 to 4, whereas deleting
    // directly in the list leaves it unchanged.
    EXPECT_EQ(view.m_rowCount, 4);

}

// After OnLoeschen the dialog shows no row but remembers the gap. What is typed next must become a
// row inserted there; writing it over index 2 would destroy the team that moved up.
TEST_F(TeamEntry, ATeamTypedAfterLoeschenIsStoredAsATeamOfItsOwn)
{
    addTeams(5);
    activateRow(2);
    CTeamEntryLogic logic(view);
    logic.Fill();
    logic.OnLoeschen();
    // The team that moved into the gap, "Verein 4". It is kept whole to show later that the
    // insertion only shifted it.
    const Row following = row(2);

    // Weiter and OK stop at the message and keep what is typed.
    logic.m_strStartnummer = "9";
    logic.m_strSpieler[0] = "Zoe";
    for (auto command : {&CTeamEntryLogic::OnWeiter, &CTeamEntryLogic::OnOK}) {
        ui().reset();
        EXPECT_EQ((logic.*command)(), Result::Stay);
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text, kM1);
        EXPECT_EQ(view.m_list.GetItemCount(), 4);
        EXPECT_EQ(logic.m_strStartnummer, "9");
        EXPECT_EQ(logic.m_strSpieler[0], "Zoe");
    }

    // With its club it takes the deleted team's place, never the next team's.
    logic.m_strVereinsname = "Fremd";
    EXPECT_EQ(logic.OnWeiter(), Result::Stay);
    ASSERT_EQ(view.m_list.GetItemCount(), 5);
    // The rank follows from the place, index 2 plus one, and the standings start at zero as for
    // any new team. The row behind keeps its former contents, its rank included.
    EXPECT_EQ(row(2), (Row{"3", "9", "Fremd", "A", "0", "0", "0 : 0", "0.000", "", "", ""}));
    EXPECT_EQ(row(3), following);
    EXPECT_EQ(TeamPlayerFile::Read(view, "Fremd", "9")[0], "Zoe");
    // ... and browsing goes on with the team after it.
    EXPECT_EQ(logic.ShownRow(), 3);
    EXPECT_EQ(logic.m_strVereinsname, following[2]);

    // OK stores a team typed after a delete as well; going back with nothing
    // typed stores nothing.
    logic.OnLoeschen();
    // The dialog now shows row 3, so that is the one just deleted, and the new team goes in at
    // index 3.
    logic.m_strVereinsname = "Neu";
    EXPECT_EQ(logic.OnOK(), Result::Close);
    EXPECT_EQ(row(3)[2], "Neu");
    CTeamEntryLogic back(view);
    view.m_activatedRow = 1;
    back.Fill();
    back.OnLoeschen();
    // Zurück with an empty form skips the demand for a club name and moves to the row before the
    // gap. Five rows less the deleted one leaves four.
    EXPECT_EQ(back.OnZurueck(), Result::Stay);
    EXPECT_EQ(view.m_list.GetItemCount(), 4);
    EXPECT_EQ(back.ShownRow(), 0);
}

TEST_F(TeamEntry, ARenamedTeamTakesItsPlayersAlongAndItsFormerFileWaitsForTheSave)
{
    addTeams(3);
    activateRow(0);
    writePlayerFile(playerFile("Verein 1", 1), {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
                    {"Anna", "", "", "", "", "A1", "", "", "", ""});
    CTeamEntryLogic logic(view);
    logic.Fill();

    // Renamed: the players are under the new name, and still under the old
    // one, which the event file holds until it is saved (teamrename_test).
    logic.m_strVereinsname = "ESV Neu";
    EXPECT_EQ(logic.OnWeiter(), Result::Stay);
    EXPECT_EQ(TeamPlayerFile::Read(view, "ESV Neu", "1")[0], "Anna");
    // Until the event is saved the file on disk still names the old club. Removing this player
    // file at once would cost the team its players if the event were closed without saving.
    EXPECT_EQ(TeamPlayerFile::Read(view, "Verein 1", "1")[0], "Anna");

    // Browsing to a team without players makes no file for it; renamed, it
    // leaves none under its old name either.
    EXPECT_EQ(logic.ShownRow(), 1);
    EXPECT_FALSE(exists(playerFile("Verein 2", 2)));
    logic.m_strVereinsname = "SC Zwei";
    logic.m_strStartnummer = "12";
    EXPECT_EQ(logic.OnOK(), Result::Close);
    EXPECT_FALSE(exists(playerFile("Verein 2", 2)));
    // Storing writes a file even when no player has been entered.
    EXPECT_TRUE(exists(playerFile("SC Zwei", 12)));

    // A start number written otherwise names the same file: it stays.
    CTeamEntryLogic again(view);
    view.m_activatedRow = 1;
    again.Fill();
    again.m_strStartnummer = "012";
    EXPECT_EQ(again.OnOK(), Result::Close);
    EXPECT_TRUE(exists(playerFile("SC Zwei", 12)));
}

TEST_F(TeamEntry, LoeschenCancelledKeepsEverything)
{
    addTeams(2);
    activateRow(0);
    CTeamEntryLogic logic(view);
    logic.Fill();
    // Queued before the call so that the question is answered with Cancel; without it the deletion
    // would go ahead.
    ui().answers.push_back(plat::IDCANCEL);
    logic.OnLoeschen();
    EXPECT_EQ(view.m_list.GetItemCount(), 2);
    EXPECT_EQ(logic.m_strVereinsname, "Verein 1");
}

// The dialog has to follow the team itself, not an index remembered at opening and not the view's
// activated row, because both can point to another team by the time it stores.
TEST_F(TeamEntry, StoreReplacesOnlyTheRowShownWhateverTheViewDoes)
{
    addTeams(4);
    activateRow(2);
    CTeamEntryLogic logic(view);
    logic.Fill();
    // Meanwhile the view activates another row and deletes one above.
    view.m_activatedRow = 0;
    // Teams 2, 3 and 4 remain, and the team shown moves from index 2 to index 1.
    view.m_list.DeleteItem(0);
    // ... and sorts the list by club name, backwards.
    view.m_list.SortRows([](const auto& a, const auto& b) { return b.cells[2].compare(a.cells[2]); });

    logic.m_strVereinsname = "Drei";
    EXPECT_EQ(logic.OnOK(), Result::Close);
    std::vector<std::string> clubs;
    for (const Row& r : rows())
        clubs.push_back(r[2]);
    EXPECT_EQ(clubs, (std::vector<std::string>{"Verein 4", "Drei", "Verein 2"}));
}

// The team shown deleted from the row menu: OK put it back as a new team
// with its standings zeroed, and "Löschen" asked, deleted nothing and said
// nothing.
TEST_F(TeamEntry, ATeamDeletedBehindTheWindowStaysDeleted)
{
    // The literal is split after \xFC because a hex escape takes in every hex digit that follows,
    // and the b and e of the next letters would count as such.
    const std::string gone = "Diese Mannschaft steht nicht mehr in der Liste: Sie wurde inzwischen gel\xF6scht. "
                             "Es wurde nichts \xFC" "bernommen.";
    enum class Command { OK, Loeschen, Weiter, Zurueck };
    struct Case {
        Command command;
        Result result;
        std::string shown; // the club shown afterwards
    };
    // OK closes. Weiter and Zurück still find the neighbours of the vanished row, while Löschen
    // leaves the typed text in place. For OK the club is not compared, since the window is
    // closing.
    const Case cases[] = {
        {Command::OK, Result::Close, ""},
        {Command::Loeschen, Result::Stay, "Fremd"},
        {Command::Weiter, Result::Stay, "Verein 3"},
        {Command::Zurueck, Result::Stay, "Verein 1"},
    };
    addTeams(3);
    activateRow(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.command));
        view.m_list.DeleteAllItems();
        addTeams(3);
        view.m_activatedRow = 1;
        CTeamEntryLogic logic(view);
        logic.Fill();
        logic.m_strVereinsname = "Fremd";
        logic.m_strSpieler[0] = "Zoe";
        // Deletes straight from the list, past the dialog, so the dialog learns of it only when
        // the next command looks for its row.
        view.m_list.DeleteItem(1);
        const std::vector<Row> before = rows();
        ui().reset();

        // OnLoeschen is called without taking a result, so its case keeps this initial value.
        Result result = Result::Stay;
        switch (c.command) {
        case Command::OK:
            result = logic.OnOK();
            break;
        case Command::Loeschen:
            logic.OnLoeschen();
            break;
        case Command::Weiter:
            result = logic.OnWeiter();
            break;
        case Command::Zurueck:
            result = logic.OnZurueck();
            break;
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(rows(), before);
        EXPECT_FALSE(exists(playerFile("Fremd", 2)));
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text, gone);
        // Only an OK button: this is a notice, with nothing left to decide.
        EXPECT_EQ(ui().messages[0].flags, plat::MB_OK | plat::MB_ICONEXCLAMATION);
        if (result == Result::Stay) {
            EXPECT_EQ(logic.m_strVereinsname, c.shown);
        }
    }
}

TEST_F(TeamEntry, APlayerFileThatCannotBeWrittenKeepsTheTeamOpenAndSaysWhy)
{
    addTeams(3);
    activateRow(1);
    CTeamEntryLogic logic(view);
    logic.Fill();
    logic.m_strSpieler = {"Anna", "Berta", "Cilli", "Dora", "Eva"};

    // Makes the last step of writing fail, where the finished new version replaces the old file.
    // The fault stays active for every write until it is reset, which is why one Weiter fails on
    // three files.
    plat::setWriteFaultForTesting(plat::WriteStep::Rename);
    EXPECT_EQ(logic.OnWeiter(), Result::Stay);
    // The setting is not part of the fixture, so it must be cleared here, or the second Weiter and
    // later tests would fail to write as well.
    plat::setWriteFaultForTesting(plat::WriteStep::None);

    const std::string shown = path(playerFile("Verein 2", 2));
    // The completion lists could not be written either and said so first.
    ASSERT_EQ(ui().messages.size(), 3u);
    EXPECT_NE(ui().messages[0].text.find("Mannschaften.ini"), std::string::npos);
    EXPECT_NE(ui().messages[1].text.find("Spieler.ini"), std::string::npos);
    // Removes the two messages about the completion lists, so that index 0 is the one about the
    // player file.
    ui().messages.erase(ui().messages.begin(), ui().messages.begin() + 2);
    // The file was opened, so its folder is there: the message names the
    // file and the system's reason, not a missing folder.
    EXPECT_EQ(ui().messages[0].text, "Die Datei konnte nicht geschrieben werden. Sie bleibt, wie sie war:\n" + shown +
                                         "\n" + shown + " l\xE4sst sich nicht durch die neue Fassung ersetzen: " +
                                         plat::systemErrorText(EIO));
    EXPECT_EQ(ui().messages[0].caption, "Warnung");
    // The failed write stops the move to the next row, so the typed players stay in the form and
    // can be stored again.
    EXPECT_EQ(logic.ShownRow(), 1);
    EXPECT_EQ(logic.m_strSpieler[4], "Eva");

    // Once the file can be written the same Weiter goes on.
    EXPECT_EQ(logic.OnWeiter(), Result::Stay);
    EXPECT_EQ(logic.ShownRow(), 2);
    EXPECT_EQ(TeamPlayerFile::Read(view, "Verein 2", "2")[4], "Eva");
}

TEST_F(TeamEntry, NamesThatWouldLeaveThePlayerFolderAreRefused)
{
    addTeams(1);
    activateRow(0);
    CTeamEntryLogic logic(view);
    logic.Fill();
    // The club name becomes part of the player file's name, so separators in it could lead to
    // another folder. The name is refused and the dialog stays open for a correction.
    logic.m_strVereinsname = "../../Ausbruch";
    EXPECT_EQ(logic.OnOK(), Result::Stay);
    ASSERT_EQ(ui().messages.size(), 1u);
    // rfind with position 0 matches only at the very start, so this compares the beginning and
    // leaves the rest of the message open.
    EXPECT_EQ(ui().messages[0].text.rfind("Die Datei konnte nicht gespeichert werden!", 0), 0u);
    EXPECT_FALSE(exists("Ausbruch_1.dat"));
    EXPECT_FALSE(exists("Liga/Ausbruch_1.dat"));

    // Event kind and date name the player folder.
    ui().reset();
    // The folder name is built as "Spieler_", kind, underscore, date. With the date empty it ends
    // in "Raus_", which is the name looked for below.
    view.m_Veranstaltungsart = "Mannschaftsbewerb_12.01.2025/../../Raus";
    view.m_Datum = "";
    CTeamEntryLogic unsafe(view);
    EXPECT_EQ(unsafe.Fill(), Result::Close);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "Aus Veranstaltungsart und Datum entsteht kein g\xFCltiger Datei- oder "
                                     "Ordnername:\nSpieler_Mannschaftsbewerb_12.01.2025/../../Raus_\n"
                                     "Bitte Veranstaltungsart und Datum in den Wettkampfdaten ohne "
                                     "Schr\xE4gstriche eingeben.");
    EXPECT_FALSE(exists("Raus_"));
    // A command called after the failed Fill must not create the folder either.
    unsafe.OnUntereinander();
    EXPECT_FALSE(exists("Raus_"));
    // Reading is held to the same rule and returns empty fields.
    EXPECT_EQ(TeamPlayerFile::Read(view, "Verein 1", "1")[0], "");
}

TEST_F(TeamEntry, ThePlayerFolderIsMadeWhenATeamIsFirstOpened)
{
    addTeams(1);
    // With false as second argument the player folder does not exist yet, so Fill has to create it
    // and report it.
    activateRow(0, false);
    {
        CTeamEntryLogic logic(view);
        EXPECT_EQ(logic.Fill(), Result::Stay);
    }
    EXPECT_TRUE(exists(kPlayerFolder));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "Der Ordner\n" + path(kPlayerFolder) + "\nwurde angelegt.");
    EXPECT_EQ(ui().messages[0].flags, plat::MB_OK | plat::MB_ICONINFORMATION);
    {
        CTeamEntryLogic logic(view);
        EXPECT_EQ(logic.Fill(), Result::Stay);
    }
    // Still the one message from the first opening: a folder that already exists is used without
    // comment.
    EXPECT_EQ(ui().messages.size(), 1u);

    // An event folder that is gone: the dialog cannot work and closes.
    ui().reset();
    // The player folder belongs beside the event file. Only that last folder is ever created, so a
    // missing parent is an error and Fill returns Close.
    view.m_eventFilePath = path("Fehlt/liga.dat");
    CTeamEntryLogic logic(view);
    EXPECT_EQ(logic.Fill(), Result::Close);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "Der Ordner\n" + path("Fehlt/Spieler_Mannschaftsbewerb_12.01.2025")
                                         + "\nkonnte nicht angelegt werden.\nEin Teil des Pfades ist nicht vorhanden.");
    EXPECT_EQ(ui().messages[0].flags, plat::MB_OK | plat::MB_ICONSTOP);
}

} // namespace
