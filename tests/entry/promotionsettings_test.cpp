// The promotion and relegation settings: defaults, the checks while typing,
// OK's check and save, and Cancel.
#include "entry/aufabsteigerdlg.h"

#include "core/inifile.h"
#include "core/language.h"
#include "event/columnlayouts.h"
#include "event/viewdata.h"
#include "eventfile/eventfiles.h"
#include "platform/paths.h"
#include "platform/text.h"

#include "support/enciphered.h"
#include "support/fixtures.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

namespace {

using L = CAufAbsteigerLogic;

// Gives each test a program folder with the shipped resources, German chosen, and a view whose
// list has four teams numbered 1 to 4. The event's folder exists but its file does not, so a test
// can tell from the file whether something was saved. The eight settings in the view start empty.
class PromotionSettings : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the calls after it work inside the program folder
        // that it prepares.
        ProgramFolderTest::SetUp();
        copyShippedResources();
        chooseLanguage("deutsch");
        language.LoadPath(path("Sprachen/deutsch.dll"), false, false, false, false);
        view.m_languageName = "deutsch";
        view.m_modeTeam = view.m_groupA = true;
        // Columns go in before the rows, since the loop below writes each number into column 1 as
        // well as into the row's first cell.
        layouts::InsertColumns(view.m_list, layouts::TeamColumns(), language, layouts::kTeamSection);
        for (const char* n : {"1", "2", "3", "4"})
            view.m_list.SetItemText(view.m_list.InsertItem(view.m_list.GetItemCount(), n), 1, n);
        // Kept equal to the rows inserted above. The tests rely on four as the highest place that
        // passes the check.
        view.m_rowCount = 4;
        plat::createFolders(path("ev"));
        view.m_eventFilePath = path("ev/liga.dat");
    }

    std::string message(int number) const { return lang::messageText(language, number); }

    // The eight settings as the event file holds them.
    std::vector<std::string> stored() const
    {
        const auto sections = testsupport::decipherFile(path("ev/liga.dat"));
        std::vector<std::string> values;
        if (sections.empty())
            return values;
        // The fragment "steiger_" occurs in the keys of both groups, Aufsteiger and Absteiger.
        // Values are collected in file order, so comparing them with kDefaults also checks the
        // order in which they are written. With no file or no section the result is empty.
        for (const auto& [key, value] : sections[0].entries)
            if (key.find("steiger_") != std::string::npos)
                values.push_back(value);
        return values;
    }
    std::vector<std::string> viewSettings() const
    {
        std::vector<std::string> values;
        // Walks the enum from 0 and reads each view member through the pointer that ViewField
        // returns, so the result has the same order as L::Setting and can be compared directly
        // with stored().
        for (int s = 0; s < L::SettingCount; ++s)
            values.push_back(view.*L::ViewField(static_cast<L::Setting>(s)));
        return values;
    }

    CIniTextFile language{4};
    CGleitorViewData view;
};

// In the order of L::Setting: place, second place, symbol and text for Aufsteiger, then the same
// four for Absteiger. Index 4 is therefore AbsteigerPlatz with "3".
const std::vector<std::string> kDefaults = {"1", "2", "**", "**)", "3", "5", "*", "*)"};

TEST_F(PromotionSettings, ANewEventShowsTheDefaultsAndOkStoresAndSavesThem)
{
    CAuf_Absteiger_Dlg dialog(view);
    dialog.InitDialog();
    dialog.show();
    EXPECT_EQ(dialog.PlaceBox(L::AufsteigerPlatz)->currentText(), "1");
    EXPECT_EQ(dialog.PlaceBox(L::AbsteigerPlatz2)->currentText(), "5");
    EXPECT_EQ(dialog.SymbolEdit(L::AufsteigerSymbol)->text(), "**");
    EXPECT_EQ(dialog.TextEdit(L::AbsteigerEingabe)->toPlainText(), "*)");
    // The box offers one entry per team row, here 1 to 4, while AbsteigerPlatz2 above still shows
    // its default "5", which is not among them.
    EXPECT_EQ(dialog.PlaceBox(L::AbsteigerPlatz)->count(), 4);
    EXPECT_EQ(dialog.windowTitle(), plat::toQString(language.GetValue("Einstellungen", "DlgText", "")));

    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // "5" stands although the list has 4 rows: only places typed are checked.
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(viewSettings(), kDefaults);
    EXPECT_EQ(stored(), kDefaults);
    // OK changes the view and saves it in the same step, so no unsaved change is left behind.
    EXPECT_FALSE(eventfile::IsEventModified(view));
}

TEST_F(PromotionSettings, PlacesAndSymbolsAreCheckedAsTheyAreTyped)
{
    // Two settings are filled before OnInitDialog to show that values in the view win over the
    // defaults. AufsteigerPlatz2 stays empty in the view and so takes its default "2".
    view.m_Aufsteiger_Platz = "2";
    view.m_Absteiger_Symbol = "#";
    L logic(view);
    logic.OnInitDialog();
    EXPECT_EQ(logic.m_working[L::AufsteigerPlatz], "2");
    EXPECT_EQ(logic.m_working[L::AbsteigerSymbol], "#");
    EXPECT_EQ(logic.m_working[L::AufsteigerPlatz2], "2");
    EXPECT_EQ(logic.m_placeEntries, (std::vector<std::string>{"1", "2", "3", "4"}));

    // A place is digits alone: "3x" is refused like a letter.
    for (const char* typed : {"5", "0", "x", "-1", "3x"}) {
        SCOPED_TRACE(typed);
        ui().reset();
        logic.OnPlaceTyped(L::AufsteigerPlatz, typed);
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text, message(29));
        EXPECT_EQ(ui().messages[0].caption, language.GetValue("MESSAGE_BOX", "Titel_Fehler", ""));
        EXPECT_EQ(ui().messages[0].flags, plat::MB_OK | plat::MB_ICONSTOP);
        // The working copy takes the refused text while the view keeps the last accepted place. OK
        // depends on this difference, because it checks the working copy again.
        EXPECT_EQ(logic.m_working[L::AufsteigerPlatz], typed);
        EXPECT_EQ(view.m_Aufsteiger_Platz, "2");
    }
    ui().reset();
    logic.OnPlaceTyped(L::AufsteigerPlatz, "3");
    EXPECT_EQ(view.m_Aufsteiger_Platz, "3");
    // An empty place is accepted without a message and clears the setting.
    logic.OnPlaceTyped(L::AbsteigerPlatz, "");
    EXPECT_EQ(view.m_Absteiger_Platz, "");
    // A pick passes the entry's index, not the place: index 3 is the fourth entry, "4".
    logic.OnPlacePicked(L::AbsteigerPlatz2, 3);
    EXPECT_EQ(view.m_Absteiger_Platz_2, "4");
    EXPECT_TRUE(ui().messages.empty());

    // Three characters are one too many. Unlike a refused place, a refused symbol is emptied in
    // the working copy; the view still keeps the earlier "#".
    logic.OnSymbolChanged(L::AbsteigerSymbol, "##+");
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, message(36));
    EXPECT_EQ(ui().messages[0].flags, plat::MB_OK | plat::MB_ICONINFORMATION);
    EXPECT_EQ(logic.m_working[L::AbsteigerSymbol], "");
    EXPECT_EQ(view.m_Absteiger_Symbol, "#");
    logic.OnSymbolChanged(L::AufsteigerSymbol, "");
    EXPECT_EQ(view.m_Aufsteiger_Symbol, "");
    logic.OnSymbolChanged(L::AufsteigerSymbol, "+");
    EXPECT_EQ(view.m_Aufsteiger_Symbol, "+");
    logic.OnTextChanged(L::AufsteigerEingabe, "");
    EXPECT_EQ(view.m_Aufsteiger_Eingabe, "");
}

// OK stored a place that had been refused while typing.
TEST_F(PromotionSettings, OkRefusesAPlaceThatWasRefusedAndNotCorrected)
{
    L logic(view);
    logic.OnInitDialog();
    logic.OnPlaceTyped(L::AbsteigerPlatz, "7");
    // Drops the message caused by typing "7", so the one counted below comes from OK itself.
    ui().reset();
    EXPECT_FALSE(logic.OnButtonOk());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, message(29));
    EXPECT_FALSE(exists("ev/liga.dat"));
    // The refusal happens before the place reaches the view, which still holds its initial empty
    // value.
    EXPECT_EQ(view.m_Absteiger_Platz, "");

    logic.OnPlaceTyped(L::AbsteigerPlatz, "4");
    EXPECT_TRUE(logic.OnButtonOk());
    EXPECT_EQ(view.m_Absteiger_Platz, "4");
    EXPECT_EQ(stored()[4], "4");
}

TEST_F(PromotionSettings, CancelWritesNothingButTheViewKeepsWhatWasTyped)
{
    // Saving first creates the file, so there are bytes to compare after Cancel and the event
    // starts out unmodified.
    eventfile::OnFileSave(view);
    EXPECT_FALSE(eventfile::IsEventModified(view));
    const std::string before = readFile("ev/liga.dat");
    CAuf_Absteiger_Dlg dialog(view);
    dialog.InitDialog();
    dialog.show();
    QComboBox* place = dialog.PlaceBox(L::AufsteigerPlatz2);
    // Selecting the default "2" makes the typed "3" replace it instead of being added to it.
    place->lineEdit()->selectAll();
    QTest::keyClicks(place->lineEdit(), "3");
    // Ctrl+End puts the cursor behind the default "**)", so the typed words follow it.
    QTest::keyClick(dialog.TextEdit(L::AufsteigerEingabe), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(dialog.TextEdit(L::AufsteigerEingabe), " Aufstieg");
    QTest::keyClick(dialog.TextEdit(L::AufsteigerEingabe), Qt::Key_Return);
    QTest::keyClicks(dialog.TextEdit(L::AufsteigerEingabe), "Landesliga");
    QLineEdit* symbol = dialog.SymbolEdit(L::AbsteigerSymbol);
    // The field starts with the default "*". The first "+" gives "*+", which is accepted and
    // written to the view. The second would give "*++", which is refused with one message and
    // empties the field. That emptying does not reach the view, so "*+" remains there.
    QTest::keyClicks(symbol, "++");
    EXPECT_EQ(symbol->text(), "");
    EXPECT_EQ(ui().messages.size(), 1u);
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);

    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(readFile("ev/liga.dat"), before);
    EXPECT_EQ(view.m_Aufsteiger_Platz_2, "3");
    // The Return key's line break is stored as "\r\n" in the view, though the edit control itself
    // uses "\n".
    EXPECT_EQ(view.m_Aufsteiger_Eingabe, "**) Aufstieg\r\nLandesliga");
    EXPECT_EQ(view.m_Absteiger_Symbol, "*+");
    // What the dialog wrote into the event waits to be saved.
    EXPECT_TRUE(eventfile::IsEventModified(view));

    // Opened again, the text shows on its two lines.
    CAuf_Absteiger_Dlg again(view);
    again.InitDialog();
    EXPECT_EQ(again.TextEdit(L::AufsteigerEingabe)->toPlainText(), "**) Aufstieg\nLandesliga");
}

TEST_F(PromotionSettings, WithoutALanguageFileTheTextsAreEmptyAndNothingIsSaid)
{
    std::filesystem::remove(plat::fsPath(path("Sprachen/deutsch.dll")));
    CAuf_Absteiger_Dlg dialog(view);
    dialog.InitDialog();
    dialog.show();
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(dialog.windowTitle(), "");
    EXPECT_EQ(dialog.OkButton()->text(), "");
    for (QGroupBox* box : dialog.findChildren<QGroupBox*>())
        EXPECT_EQ(box->title(), "");
    int symbolLabels = 0;
    // Each comparison adds 1 when true. Two labels read "Symbol" even here, so that word does not
    // come from the language file.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        symbolLabels += label->text() == "Symbol";
    EXPECT_EQ(symbolLabels, 2);
    // The defaults do not depend on the language file either.
    EXPECT_EQ(dialog.SymbolEdit(L::AbsteigerSymbol)->text(), "*");
}

} // namespace
