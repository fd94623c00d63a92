// The club dialog: its checks, the take-over into the manager's list, the
// salutation and title lists, and the wiring of its window.
#include "clubdata_fixture.h"

#include "clubdata/newentrydlg.h"
#include "clubdata/salutations.h"
#include "controls/hoverbutton.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "support/refusedplace.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace clubtest;

namespace {

// Tests the club dialog in two layers: the take-over logic and the salutation functions are called
// without a window, while the window itself is worked by simulated clicks and keys. Club data runs
// from a form, or from the window's edits, into a row of the manager's list, where the checks read
// it back cell by cell. Salutations and titles go to an ini file under "Sonstiges" and are checked
// by loading the lists again. Tests that take clubs over open the club list first. Messages gather
// in the shared ui() object, so it is reset before messages are counted.
class ClubDialog : public ClubDataTest {
protected:
    // Fills just the three required fields, slots 0, 1 and 4. A test that needs a salutation,
    // teams or a logo sets them on the returned form.
    static ClubForm form(const std::string& name, const std::string& bezirk, const std::string& land)
    {
        ClubForm f;
        f.fields[0] = name;
        f.fields[1] = bezirk;
        f.fields[4] = land;
        return f;
    }
    // Raw bytes of the file in the program folder. What was saved to the user's own copy does not
    // show here, so this can prove that the installed file was left alone.
    std::string salutationFile() const { return readFile("Sonstiges/ZT_Daten_Manager_Dialog.ini"); }
};

} // namespace

TEST_F(ClubDialog, NameBezirkAndLandAreRequiredBlanksCountAsTyped)
{
    auto dlg = open();
    showClubs(*dlg);
    CNewEntryLogic logic(*dlg);
    // Each form lacks exactly one required field, so a check that skipped one of the three would
    // let its form through.
    const ClubForm refused[] = {form("", "Nord", "Tirol"), form("EC", "", "Tirol"), form("EC", "Nord", "")};
    for (const ClubForm& f : refused) {
        ui().reset();
        EXPECT_EQ(logic.TakeOver(f), CNewEntryLogic::TakeOverResult::Refused);
        ASSERT_EQ(ui().messages.size(), 1u);
        // The text is the same three lines whichever field is missing; it does not single out the
        // empty one.
        EXPECT_EQ(ui().messages[0].text, msg(84) + "\n" + msg(85) + "\n" + msg(86));
        EXPECT_EQ(ui().messages[0].caption, caption("Titel_Information"));
        EXPECT_EQ(ui().messages[0].flags, plat::MB_OK | plat::MB_ICONINFORMATION);
    }
    // A refusal leaves no trace: no row is added and the title does not show unsaved changes.
    EXPECT_EQ(dlg->m_list.GetItemCount(), 0);
    EXPECT_FALSE(dlg->IsTitleMarked());

    // A single blank is not an empty field, since the check does not trim. The same three slots
    // that were refused when empty now pass.
    EXPECT_EQ(logic.TakeOver(form(" ", " ", " ")), CNewEntryLogic::TakeOverResult::Appended);
    EXPECT_EQ(dlg->m_list.GetItemCount(), 1);
}

TEST_F(ClubDialog, TakeOverWritesTheTeamCellsAndAppendsOrReplaces)
{
    // Two stored clubs take rows 0 and 1, so the appended club must land in row 2.
    writeRecords("RURuvovUzudava_Vereine.xml", {{{"Vereinsname", "A"}}, {{"Vereinsname", "B"}}});
    auto dlg = open();
    showClubs(*dlg);
    CNewEntryLogic logic(*dlg);
    ClubForm f = form("EC Nord", "Nord", "Tirol");
    f.teams[teamDamen] = f.teams[teamJugend] = true;
    f.logoPath = "/bilder/logo.bmp";
    EXPECT_EQ(logic.TakeOver(f), CNewEntryLogic::TakeOverResult::Appended);
    ASSERT_EQ(dlg->m_list.GetItemCount(), 3);
    std::vector<std::string> teams;
    // Columns 15 to 21 hold the team cells. Damen is the second and Jugend the sixth, so "x" is
    // expected in columns 16 and 20 and "--" in the others.
    for (int c = 15; c <= 21; ++c)
        teams.push_back(dlg->m_list.GetItemText(2, c));
    EXPECT_EQ(teams, (std::vector<std::string>{"--", "x", "--", "--", "--", "x", "--"}));
    EXPECT_EQ(dlg->m_list.GetItemText(2, 22), "/bilder/logo.bmp");
    EXPECT_TRUE(dlg->IsTitleMarked());

    // Edit: the row keeps its place; only an exact "x" ticks a box.
    dlg->m_editClub = true;
    // Edit mode rests on three members set together: the flag, the row to replace and that row's
    // texts. The form is filled from the texts, while the row number decides where the result
    // goes.
    dlg->m_selectedRow = 0;
    // One text for each club column, 0 to 22, with the logo last.
    dlg->m_editRowTexts.assign(23, "");
    dlg->m_editRowTexts[0] = "A";
    dlg->m_editRowTexts[15] = "X";
    dlg->m_editRowTexts[16] = " x";
    dlg->m_editRowTexts[17] = "x";
    const ClubForm shown = logic.InitialForm();
    EXPECT_FALSE(shown.teams[teamMixed] || shown.teams[teamDamen]);
    EXPECT_TRUE(shown.teams[teamHerren]);
    ClubForm edited = shown;
    // The edited row's texts left Bezirk and Land empty, so both must be filled in or the
    // take-over would be refused.
    edited.fields[1] = "Sued";
    edited.fields[4] = "Wien";
    EXPECT_EQ(logic.TakeOver(edited), CNewEntryLogic::TakeOverResult::Replaced);
    EXPECT_EQ(column(*dlg, 0), (std::vector<std::string>{"A", "B", "EC Nord"}));
    EXPECT_EQ(dlg->m_list.GetItemText(0, 1), "Sued");
    // The "X" did not tick its box, so the row gets the "--" of an unticked team; the odd spelling
    // is not carried over.
    EXPECT_EQ(dlg->m_list.GetItemText(0, 15), "--");
    EXPECT_EQ(dlg->m_list.GetItemText(0, 17), "x");
}

TEST_F(ClubDialog, ASalutationOrTitleNotInItsListIsAddedOnce)
{
    writeFile("Sonstiges/ZT_Daten_Manager_Dialog.ini", "[Anrede]\r\n1=Herr\r\n2=Frau\r\n[Titel]\r\n1=Dr.\r\n");
    // The comparison is exact: "herr" differs from "Herr" and is added as a third entry, while
    // "Dr." is found and not repeated. In the next two calls an empty argument adds nothing to its
    // list.
    clubdata::AddNewSalutations("herr", "Dr.");
    clubdata::AddNewSalutations("Herr", "");
    clubdata::AddNewSalutations("", "Mag.");
    const clubdata::SalutationLists lists = clubdata::LoadSalutationLists();
    EXPECT_EQ(lists.anrede, (std::vector<std::string>{"Herr", "Frau", "herr"}));
    EXPECT_EQ(lists.titel, (std::vector<std::string>{"Dr.", "Mag."}));

    // A missing file is created empty and gets nothing.
    std::filesystem::remove(plat::fsPath(sonstiges("ZT_Daten_Manager_Dialog.ini")));
    clubdata::AddNewSalutations("Herr", "Dr.");
    EXPECT_TRUE(exists("Sonstiges/ZT_Daten_Manager_Dialog.ini"));
    EXPECT_EQ(salutationFile(), "");
    EXPECT_TRUE(clubdata::LoadSalutationLists().anrede.empty());
}

TEST_F(ClubDialog, ASalutationThatCannotBeAddedToItsListIsToldAndTheClubTakenOver)
{
    const std::string list = "Sonstiges/ZT_Daten_Manager_Dialog.ini";
    writeFile(list, "[Anrede]\r\n1=Herr\r\n[Titel]\r\n1=Dr.\r\n");
    const std::string before = salutationFile();
    auto dlg = open();
    showClubs(*dlg);
    CNewEntryLogic logic(*dlg);
    // Builds the expected message: a heading, then the write error line with the path in place of
    // "%1", then the system's own error text. The language text must contain "%1", or the replace
    // would throw.
    auto why = [&](const char* key, int error) {
        std::string line = text("Schreibfehler", key);
        return text("ZT_DATEN_MANAGER", "Anreden_nicht_gespeichert") + "\n"
               + line.replace(line.find("%1"), 2, sonstiges("ZT_Daten_Manager_Dialog.ini")) + ": "
               + plat::systemErrorText(error);
    };
    // The file that may not be replaced (a full disk); a salutation already
    // in the list needs no write. (One the user may not write at all goes to
    // the user's own copy: the test below.)
    {
        // The refusal holds until it is cleared with an empty name. It is cleared before the
        // ASSERT below, which would leave the test early on failure and keep the refusal in force
        // for later tests.
        plat::setFileRefusedForTesting("ZT_Daten_Manager_Dialog.ini");
        const int rows = dlg->m_list.GetItemCount();
        ui().reset();
        ClubForm known = form("EC Alt", "Nord", "Tirol");
        known.fields[5] = "Herr";
        // "Herr" is already listed, so no write is tried and the refusal goes unnoticed.
        EXPECT_EQ(logic.TakeOver(known), CNewEntryLogic::TakeOverResult::Appended);
        EXPECT_TRUE(ui().messages.empty());

        ClubForm typed = form("EC Neu", "Nord", "Tirol");
        typed.fields[5] = "Frau";
        EXPECT_EQ(logic.TakeOver(typed), CNewEntryLogic::TakeOverResult::Appended);
        plat::setFileRefusedForTesting({});
        // Both clubs are in the list: failing to store the salutation does not hold back the club
        // itself.
        EXPECT_EQ(dlg->m_list.GetItemCount(), rows + 2);
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text, why("Ersetzen", EPERM));
        EXPECT_EQ(ui().messages[0].caption, caption("Titel_Fehler"));
        EXPECT_EQ(salutationFile(), before);
    }
}

// Installed by the administrator, the file is the user's to read only: its
// lists are offered, and what the user adds goes to the user's own copy.
TEST_F(ClubDialog, ASalutationFileTheUserCannotWriteIsReadAndAddedToInTheUsersCopy)
{
    const std::string installed = "[Anrede]\r\n1=Herr\r\n2=Frau\r\n[Titel]\r\n1=Dr.\r\n";
    writeFile("Sonstiges/ZT_Daten_Manager_Dialog.ini", installed);
    // File and folder are both refused, so neither writing into the file nor putting a new one in
    // its place is possible. Both refusals last to the end of the test, covering the reloads as
    // well.
    testsupport::RefusedPlace file(sonstiges("ZT_Daten_Manager_Dialog.ini"));
    testsupport::RefusedPlace folder(path("Sonstiges"));
    EXPECT_EQ(clubdata::LoadSalutationLists().anrede, (std::vector<std::string>{"Herr", "Frau"}));

    clubdata::AddNewSalutations("Herr", "Mag.");
    EXPECT_EQ(salutationFile(), installed);
    // The reload must give the installed entries together with the new title. "Herr" was known
    // already and stays single.
    const clubdata::SalutationLists lists = clubdata::LoadSalutationLists();
    EXPECT_EQ(lists.anrede, (std::vector<std::string>{"Herr", "Frau"}));
    EXPECT_EQ(lists.titel, (std::vector<std::string>{"Dr.", "Mag."}));
    EXPECT_TRUE(exists(".settings/Sonstiges/ZT_Daten_Manager_Dialog.ini"));
}

TEST_F(ClubDialog, ASalutationOrTitleWithASemicolonIsOfferedWholeAndAddedOnce)
{
    writeFile("Sonstiges/ZT_Daten_Manager_Dialog.ini", "[Anrede]\r\n1=Herr\r\n[Titel]\r\n1=Dr.\r\n");
    clubdata::AddNewSalutations("Herr;Frau", "Dipl.-Ing.; Mag.");
    // The second call shows that the entry is read back whole. Were it cut at the semicolon,
    // "Herr" would not match "Herr;Frau" and the entry would be added again.
    clubdata::AddNewSalutations("Herr;Frau", "Dipl.-Ing.; Mag.");
    const clubdata::SalutationLists lists = clubdata::LoadSalutationLists();
    EXPECT_EQ(lists.anrede, (std::vector<std::string>{"Herr", "Herr;Frau"}));
    EXPECT_EQ(lists.titel, (std::vector<std::string>{"Dr.", "Dipl.-Ing.; Mag."}));
}

TEST_F(ClubDialog, TheShippedListsOfferSalutationsAndTitles)
{
    // No file is written first, so these are the lists that come with the program folder.
    const clubdata::SalutationLists lists = clubdata::LoadSalutationLists();
    EXPECT_NE(std::find(lists.anrede.begin(), lists.anrede.end(), "Frau"), lists.anrede.end());
    EXPECT_FALSE(lists.titel.empty());
    // Windows-1252 with CR LF, as every key file beside the program.
    EXPECT_NE(salutationFile().find("[Titel]\r\n"), std::string::npos);
}

TEST_F(ClubDialog, TheWindowTakesClubsOverOneAfterAnotherAndCompletesSalutations)
{
    auto dlg = open();
    showClubs(*dlg);
    CNewEntry dialog(*dlg);
    // Called by hand before the window is shown; the captions checked below are set by then.
    dialog.OnInitDialog();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), plat::toQString(text("VEREIN_ANLEGEN", "DlgText_Neu")));
    EXPECT_EQ(dialog.m_takeOverButton->text(), plat::toQString(text("MITGLIED_ANLEGEN", "Button_Hinzufuegen")));

    for (const char* name : {"Eins", "Zwei", "Drei"}) {
        dialog.m_edits[0]->setText(name);
        dialog.m_edits[1]->setText("Nord");
        dialog.m_edits[4]->setText("Tirol");
        // Ticks the team boxes through "Alle"; the last team cell, column 21, is checked for it
        // after the loop.
        dialog.m_allTeams->click();
        // Return in the name field takes the club over without closing the window. Fields and
        // boxes are cleared, so each round has to enter all three required fields again.
        QTest::keyClick(dialog.m_edits[0], Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.m_edits[0]->text().isEmpty());
        EXPECT_FALSE(dialog.m_teams[teamSchueler]->isChecked() || dialog.m_allTeams->isChecked());
    }
    EXPECT_EQ(column(*dlg, 0), (std::vector<std::string>{"Eins", "Zwei", "Drei"}));
    EXPECT_EQ(dlg->m_list.GetItemText(2, 21), "x");

    // "Alle" unticked unticks every box, those ticked by hand too.
    dialog.m_teams[teamDamen]->click();
    // The take-over left "Alle" unticked, so this click ticks every box and the next one unticks
    // them, the Damen box among them.
    dialog.m_allTeams->click();
    dialog.m_allTeams->click();
    for (QCheckBox* box : dialog.m_teams)
        EXPECT_FALSE(box->isChecked());

    // Typing completes from the list, the rest selected, the typed letter as
    // typed; Backspace does not complete.
    QLineEdit* anrede = dialog.m_anrede->lineEdit();
    anrede->setFocus();
    // The key gives a small "f", which finds "Frau" regardless of case. Only the missing "rau" is
    // added, so the text reads "frau".
    QTest::keyClick(anrede, Qt::Key_F);
    EXPECT_EQ(anrede->text(), QStringLiteral("frau"));
    EXPECT_EQ(anrede->selectedText(), QStringLiteral("rau"));
    // Removes just the selected "rau". Completing again here would make the typed letter
    // impossible to delete.
    QTest::keyClick(anrede, Qt::Key_Backspace);
    EXPECT_EQ(anrede->text(), QStringLiteral("f"));
    QTest::keyClick(anrede, 'A', Qt::ShiftModifier);
    EXPECT_EQ(anrede->text(), QStringLiteral("fA"));

    // Cancel in the file dialog takes the logo away.
    ui().fileAnswers.push_back(path("Sonstiges/kein.bmp"));
    QTest::mouseClick(dialog.m_logoButton, Qt::LeftButton);
    EXPECT_EQ(dialog.LogoPath(), path("Sonstiges/kein.bmp"));
    QTest::mouseClick(dialog.m_logoButton, Qt::LeftButton);
    EXPECT_EQ(dialog.LogoPath(), "");
}

TEST_F(ClubDialog, TabFollowsTheFieldsFromTheClubName)
{
    auto dlg = open();
    CNewEntry dialog(*dlg);
    dialog.OnInitDialog();
    dialog.show();
    dialog.activateWindow();
    // Focus can be read only while the window is active; before that QApplication::focusWidget()
    // may be null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.m_edits[0]->setFocus();
    std::vector<QWidget*> visited = {QApplication::focusWidget()};
    // Seven Tabs after the starting field make eight stops.
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    // The salutation and title boxes stand between edits 4 and 7, in the places of slots 5 and 6.
    // Focus is expected on the boxes themselves, not on the line edits inside them.
    const std::vector<QWidget*> expected = {dialog.m_edits[0], dialog.m_edits[1], dialog.m_edits[2],
                                            dialog.m_edits[3], dialog.m_edits[4], dialog.m_anrede,
                                            dialog.m_titel,    dialog.m_edits[7]};
    EXPECT_EQ(visited, expected);
}
