// The language chooser: what it lists, what it takes and what it refuses.
#include "app/sprachendlg.h"

#include "support/fixtures.h"

#include <QDialog>

namespace {

// Each test gets a folder with two language files, the country file and one empty file, then
// drives the chooser by row clicks, OK or double-click. Outcomes are read from three places: the
// dialog's result, the recorded messages and the contents of languageSys.dat.
class LanguageChooser : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        writeFile("Sprachen/deutsch.dll", "[PROGRAM_HEADER]\r\nMainHeader=Turnier\r\n");
        writeFile("Sprachen/englisch.dll", "[PROGRAM_HEADER]\r\nMainHeader=Tournament\r\n");
        writeFile("Sprachen/CountrySys.dll", "[Laender]\r\nAT=Austria\r\n");
        // Without any section this file is still listed, as row 2, but cannot be chosen.
        writeFile("Sprachen/leer.dll", "");
    }
};

} // namespace

TEST_F(LanguageChooser, ListsLanguageFilesWithoutCountrySys)
{
    CSprachenDlg dlg;
    EXPECT_EQ(dlg.Rows(), (std::vector<std::string>{"deutsch", "englisch", "leer"}));
    EXPECT_EQ(dlg.Header().GetTitle(), "Language");
}

TEST_F(LanguageChooser, OkWithoutClickTakesFirstRowAndRecordsIt)
{
    CSprachenDlg dlg;
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(readFile("languageSys.dat"), "[choosen]\r\nlanguage=deutsch\r\n");
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(LanguageChooser, ClickedRowIsTaken)
{
    // An earlier choice is on record first, so the check below shows that it is replaced.
    chooseLanguage("deutsch");
    CSprachenDlg dlg;
    dlg.ClickRow(1);
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(readFile("languageSys.dat"), "[choosen]\r\nlanguage=englisch\r\n");
}

TEST_F(LanguageChooser, FileWithoutSectionsIsRefusedAndNothingWritten)
{
    CSprachenDlg dlg;
    dlg.ClickRow(2);
    dlg.OnOK();
    // A refusal shows its message and leaves the dialog without acceptance, and the language file
    // is not even created.
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "No Data for leer!");
    EXPECT_EQ(ui().messages[0].caption, "Information");
    EXPECT_FALSE(exists("languageSys.dat"));
}

TEST_F(LanguageChooser, DoubleClickBeforeAnyClickTakesNoRow)
{
    CSprachenDlg dlg;
    // Unlike OK, a double-click does not fall back to the first row, so the name in the message is
    // empty. The same dialog still accepts a row afterwards.
    dlg.OnDoubleClick();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "No Data for !");

    dlg.ClickRow(1);
    dlg.OnDoubleClick();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// The plain folder holds no language files, so OK has no first row to fall back to.
class LanguageChooserNoFiles : public testsupport::ProgramFolderTest {};

TEST_F(LanguageChooserNoFiles, OkShowsNoDataWithEmptyName)
{
    CSprachenDlg dlg;
    EXPECT_TRUE(dlg.Rows().empty());
    dlg.OnOK();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "No Data for !");
}
