// The list print setup: chosen columns in their order, the orientation, the
// lines per page and the print font in their enciphered file.
#include "clubdata_fixture.h"

#include "clubdata/auswahllistedlg.h"
#include "clubdata/auswahllistelogic.h"
#include "clubdata/beitraegelogic.h"
#include "controls/hoverbutton.h"
#include "core/inifile.h"
#include "core/stringcipher.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace clubtest;
using Entry = CAuswahlListeZTLogic::Entry;

namespace {

class PrintSetup : public ClubDataTest {
protected:
    void SetUp() override
    {
        ClubDataTest::SetUp();
        dlg = open();
    }
    // The plain values of the settings file's first section, in order.
    std::vector<std::string> storedRecord(const std::string& folder = "Sonstiges") const
    {
        CIniTextFile file(4);
        file.LoadPathReadOnly(path(folder + "/ZT_Daten_Manager_Schrift.ini"), true);
        std::string section;
        std::vector<std::string> keys, values;
        if (!ini::SectionKeys(file, 1, section, keys))
            return values;
        const CStringCipher cipher;
        for (const std::string& key : keys)
            values.push_back(cipher.Decrypt(key) + "=" + cipher.Decrypt(file.GetValue(section, key, "")));
        return values;
    }
    static std::vector<std::string> texts(const std::vector<Entry>& entries)
    {
        std::vector<std::string> out;
        for (const Entry& e : entries)
            out.push_back(e.text);
        return out;
    }
    std::unique_ptr<CDatenManagerLogic> dlg;
};

} // namespace

TEST_F(PrintSetup, MovedEntriesGoBeforeTheSelectedEntryOfTheOtherList)
{
    CAuswahlListeZTLogic setup(*dlg, dlg->m_list, dlg->m_printColumns);
    setup.OnInitDialog();
    EXPECT_EQ(setup.m_possible.size(), 23u);
    setup.m_possible = {{"Nachname", true}, {"Vorname", false}, {"Ort", true}};
    setup.m_displayed = {{"Plz", true}, {"Strasse", false}};
    setup.MoveSelectedRight();
    EXPECT_EQ(texts(setup.m_displayed), (std::vector<std::string>{"Nachname", "Ort", "Plz", "Strasse"}));
    EXPECT_EQ(texts(setup.m_possible), (std::vector<std::string>{"Vorname"}));

    // "<==" with nothing selected on the left: all of them appended below.
    for (Entry& e : setup.m_possible)
        e.selected = false;
    setup.MoveAllLeft();
    EXPECT_EQ(texts(setup.m_possible), (std::vector<std::string>{"Vorname", "Nachname", "Ort", "Plz", "Strasse"}));
    // A double click moves the first selected entry only.
    setup.m_possible[1].selected = setup.m_possible[3].selected = true;
    setup.MoveFirstSelected(true);
    EXPECT_EQ(texts(setup.m_displayed), (std::vector<std::string>{"Nachname"}));

    setup.m_linesText = "5";
    ASSERT_TRUE(setup.OnOk());
    EXPECT_EQ(dlg->m_printColumns, (std::vector<std::string>{"Nachname"}));
}

TEST_F(PrintSetup, TheLinesMustReadAsANumberAndAreStoredAsTyped)
{
    CAuswahlListeZTLogic setup(*dlg, dlg->m_list, dlg->m_printColumns);
    setup.OnInitDialog();
    // No settings file: the lines field is empty and OK refuses until a number is typed.
    EXPECT_EQ(setup.m_linesText, "");
    EXPECT_FALSE(setup.OnOk());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, msg(102) + " \"\" " + msg(103));
    EXPECT_EQ(ui().messages[0].caption, caption("Titel_Information"));
    setup.m_linesText = "0";
    EXPECT_FALSE(setup.OnOk());
    EXPECT_EQ(ui().messages.back().text, msg(102) + " \"0\" " + msg(103));
    // The first OK makes the file: the font as shown, the lines as typed.
    setup.m_linesText = "020";
    EXPECT_TRUE(setup.OnOk());
    EXPECT_EQ(storedRecord(), (std::vector<std::string>{"Facename=Arial", "Size=100", "Bold=0", "Italic=0",
                                                        "Strikeout=0", "Underline=0", "ColorRot=0", "ColorGruen=0",
                                                        "ColorBlau=0", "AnzahlZeilen=020"}));

    // The font button writes the whole record, the lines as typed; a weight
    // of 600 is no bold.
    plat::FontChoice font;
    font.face = "Times New Roman";
    font.sizeTenths = 120;
    font.weight = 600;
    font.italic = true;
    font.red = 10;
    font.green = 20;
    font.blue = 30;
    ui().fontAnswers.push_back(font);
    setup.OnChooseFont();
    const std::vector<std::string> record = {"Facename=Times New Roman", "Size=120", "Bold=0", "Italic=1",
                                             "Strikeout=0", "Underline=0", "ColorRot=10", "ColorGruen=20",
                                             "ColorBlau=30", "AnzahlZeilen=020"};
    EXPECT_EQ(storedRecord(), record);

    // OK replaces only the lines; the next opening reads it all back.
    setup.m_linesText = "7";
    EXPECT_TRUE(setup.OnOk());
    CAuswahlListeZTLogic again(*dlg, dlg->m_list, dlg->m_printColumns);
    again.OnInitDialog();
    EXPECT_EQ(again.m_linesText, "7");
    EXPECT_EQ(again.m_font.m_strFaceName, "Times New Roman");
    EXPECT_TRUE(again.m_font.m_bItalic);
    EXPECT_FALSE(again.m_font.m_bBold);
    EXPECT_EQ(storedRecord().size(), 10u);
}

// A user who keeps files of their own: the lines go to the user's copy,
// made from the program folder's, which stays as it is.
TEST_F(PrintSetup, TheLinesOfAUserWithFilesOfTheirOwnGoToTheUsersCopy)
{
    CAuswahlListeZTLogic setup(*dlg, dlg->m_list, dlg->m_printColumns);
    setup.OnInitDialog();
    setup.m_linesText = "20";
    ASSERT_TRUE(setup.OnOk());
    const std::string installed = readFile("Sonstiges/ZT_Daten_Manager_Schrift.ini");

    ASSERT_TRUE(plat::createFolders(path(".settings/Sonstiges")));
    plat::decideWriteFolderAnew();
    CAuswahlListeZTLogic own(*dlg, dlg->m_list, dlg->m_printColumns);
    own.OnInitDialog();
    EXPECT_EQ(own.m_linesText, "20");
    own.m_linesText = "7";
    ASSERT_TRUE(own.OnOk());
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(readFile("Sonstiges/ZT_Daten_Manager_Schrift.ini"), installed);
    const auto record = storedRecord(".settings/Sonstiges");
    ASSERT_EQ(record.size(), 10u);
    EXPECT_EQ(record.front(), "Facename=Arial");
    EXPECT_EQ(record.back(), "AnzahlZeilen=7");
}

TEST_F(PrintSetup, ASectionOfFewerThanTenKeysGetsTheWholeRecordOnOk)
{
    const CStringCipher cipher;
    writeFile("Sonstiges/ZT_Daten_Manager_Schrift.ini",
              "[" + cipher.Encrypt("Schriftart_ZT_Daten_Manager") + "]\r\n" + cipher.Encrypt("Facename") + "=" +
                  cipher.Encrypt("Courier New") + "\r\n");
    CAuswahlListeZTLogic setup(*dlg, dlg->m_list, dlg->m_printColumns);
    setup.OnInitDialog();
    setup.m_linesText = "15";
    ASSERT_TRUE(setup.OnOk());
    const auto record = storedRecord();
    ASSERT_EQ(record.size(), 10u);
    EXPECT_EQ(record.front(), "Facename=Arial");
    EXPECT_EQ(record.back(), "AnzahlZeilen=15");
}

TEST_F(PrintSetup, EveryOpeningIsLandscapeAndTheBoxesSetThePortraitFlag)
{
    dlg->m_portrait = true;
    CAuswahlListeZTDlg window(*dlg, nullptr);
    window.OnInitDialog();
    EXPECT_FALSE(dlg->m_portrait);
    EXPECT_TRUE(window.m_landscape->isChecked());
    EXPECT_FALSE(window.m_portrait->isChecked());
    EXPECT_EQ(window.m_possibleList->count(), 23);
    EXPECT_EQ(window.m_displayedList->count(), 0);

    window.m_portrait->click();
    EXPECT_TRUE(dlg->m_portrait);
    EXPECT_FALSE(window.m_landscape->isChecked());
    window.m_portrait->click();
    EXPECT_TRUE(window.m_portrait->isChecked());

    window.m_possibleList->item(7)->setSelected(true);
    window.m_possibleList->item(0)->setSelected(true);
    window.m_moveRight->click();
    ASSERT_EQ(window.m_displayedList->count(), 2);
    EXPECT_EQ(window.m_displayedList->item(1)->text(), plat::toQString(text("SPALTEN_BESCHRIFTUNG", "Nachname")));
    window.m_lines->setText(QStringLiteral("12"));
    window.m_okButton->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(dlg->m_printColumns.size(), 2u);
}

TEST_F(PrintSetup, ColumnsThePagesCannotHoldAreNamedBeforeThePdfIsWritten)
{
    std::vector<Record> members;
    for (int i = 0; i < 20; ++i)
        members.push_back(member("Name" + std::to_string(i), "Vorname", "01.02.1960"));
    writeRecords("RURuvovUzudava_Mitglieder.xml", members);
    showMembers(*dlg);
    CAuswahlListeZTLogic setup(*dlg, dlg->m_list, dlg->m_printColumns);
    setup.OnInitDialog();
    setup.MoveAllRight();
    setup.m_linesText = "20";
    // The whole record, so that the lines typed are the ones printed.
    ui().fontAnswers.push_back(plat::FontChoice{"Arial"});
    setup.OnChooseFont();

    // The question's columns between its two texts.
    auto named = [this] {
        const testsupport::RecordedMessage& box = ui().messages.back();
        EXPECT_EQ(box.caption, caption("Titel_Frage"));
        EXPECT_EQ(box.flags, plat::MB_YESNO | plat::MB_ICONQUESTION);
        const std::string head = text("AUSWAHL_LISTE_DIALOG", "Spalten_passen_nicht") + "\n";
        const std::string tail = "\n" + text("AUSWAHL_LISTE_DIALOG", "Spalten_Platz");
        if (box.text.size() < head.size() + tail.size() || box.text.rfind(head, 0) != 0 ||
            box.text.compare(box.text.size() - tail.size(), tail.size(), tail) != 0) {
            ADD_FAILURE() << box.text;
            return std::string();
        }
        return box.text.substr(head.size(), box.text.size() - head.size() - tail.size());
    };

    // All columns in landscape, 20 lines a page: no room for a second table.
    ui().answers = {plat::IDNO};
    EXPECT_FALSE(setup.OnOk());
    ASSERT_EQ(ui().messages.size(), 1u);
    const std::string lost = named();
    // In the chosen order, from the first that the width does not hold.
    EXPECT_EQ(lost.substr(0, 22), "Passnummer, Telefon, H") << lost;
    // Printed without them, if the user wants.
    ui().answers = {plat::IDYES};
    EXPECT_TRUE(setup.OnOk());
    EXPECT_EQ(dlg->m_printColumns.size(), setup.m_displayed.size());

    // Fewer lines leave room below: the columns after the first table go on there.
    setup.m_linesText = "8";
    ui().answers = {plat::IDNO};
    EXPECT_FALSE(setup.OnOk());
    ASSERT_EQ(ui().messages.size(), 3u);
    const std::string fewer = named();
    EXPECT_EQ(fewer.find("Passnummer"), std::string::npos) << fewer;
    EXPECT_LT(fewer.size(), lost.size());

    // What fits closes without a question.
    ui().reset();
    setup.MoveAllLeft();
    setup.m_possible[2].selected = true;
    setup.MoveSelectedRight();
    EXPECT_TRUE(setup.OnOk());
    EXPECT_TRUE(ui().messages.empty());
}

// --- The print commands

namespace {

class PrintCommands : public PrintSetup {
protected:
    void SetUp() override
    {
        PrintSetup::SetUp();
        writeRecords("RURuvovUzudava_Mitglieder.xml",
                     {member("Alt", "Anna", ""), member("Berg", "Bernd", ""), member("Clou", "Clara", "")});
        dlg = open();
        showMembers(*dlg);
        plat::createFolders(path("Dokumente"));
        documents = folder();
        dlg->m_hooks.runPrintSetup = [this](CMitgliedsBeitraegeLogic* fees) {
            setups.push_back(fees);
            if (!answer)
                return false;
            // The setup's own OK, with one line a page.
            CAuswahlListeZTLogic setup(*dlg, fees ? fees->m_grid : dlg->m_list,
                                       fees ? fees->m_printColumns : dlg->m_printColumns);
            setup.OnInitDialog();
            setup.m_possible[0].selected = setup.m_possible[2].selected = true;
            setup.MoveSelectedRight();
            setup.m_linesText = "1";
            if (chooseFont) {
                ui().fontAnswers.push_back(plat::FontChoice{});
                setup.OnChooseFont();
            }
            return setup.OnOk();
        };
        dlg->m_hooks.documentsFolder = [this] { return documents; };
        dlg->m_hooks.openPdf = [this](const std::string& file) { opened.push_back(file); };
    }
    // Pages of a written PDF, counted in the file.
    int pages(const std::string& file) const
    {
        const std::string data = plat::readFile(file).value_or("");
        int count = 0;
        for (auto at = data.find("/Type /Page"); at != std::string::npos; at = data.find("/Type /Page", at + 1))
            count += data.compare(at, 12, "/Type /Pages") != 0;
        return count;
    }
    std::vector<CMitgliedsBeitraegeLogic*> setups;
    std::vector<std::string> opened;
    bool answer = true;
    bool chooseFont = true;
    std::string documents;
};

} // namespace

TEST_F(PrintCommands, PrintWritesTheShownListAfterTheSetupAndOpensIt)
{
    // Cancel in the setup, or no documents folder: nothing is written.
    answer = false;
    dlg->OnPrintList();
    documents.clear();
    answer = true;
    dlg->OnPrintList();
    EXPECT_EQ(setups.size(), 2u);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(plat::fileExists(path("Dokumente/Mitgliederliste.pdf")));

    // A member search still prints as the member list.
    documents = folder();
    dlg->SearchMembers("B*");
    ui().reset();
    dlg->OnPrintList();
    ASSERT_EQ(opened, (std::vector<std::string>{path("Dokumente/Mitgliederliste.pdf")}));
    EXPECT_EQ(pages(opened[0]), 1);
    dlg->SearchMembers("*");
    dlg->OnPrintList();
    // The writer takes the lines per page the setup stored.
    EXPECT_EQ(pages(opened.back()), 3);

    // Labels need no setup.
    dlg->OnPrintLabels();
    EXPECT_EQ(setups.size(), 4u);
    EXPECT_EQ(opened.back(), path("Dokumente/Etiketten Mitglieder.pdf"));
}

TEST_F(PrintCommands, TheFirstPrintTakesTheLinesTypedBeforeAnyFontWasChosen)
{
    // No settings file yet, and the font button never used.
    chooseFont = false;
    dlg->OnPrintList();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(pages(opened[0]), 3);
    // The next opening shows the number stored.
    CAuswahlListeZTLogic again(*dlg, dlg->m_list, dlg->m_printColumns);
    again.OnInitDialog();
    EXPECT_EQ(again.m_linesText, "1");
}

TEST_F(PrintCommands, TheFeeDialogPrintsItsGrid)
{
    CMitgliedsBeitraegeLogic fees(*dlg);
    fees.OnInitDialog();
    dlg->OnPrintFees(fees);
    ASSERT_EQ(setups, (std::vector<CMitgliedsBeitraegeLogic*>{&fees}));
    EXPECT_EQ(fees.m_printColumns.size(), 2u);
    EXPECT_TRUE(dlg->m_printColumns.empty());
    ASSERT_EQ(opened, (std::vector<std::string>{path("Dokumente/Mitgliedsbeitr\xE4ge.pdf")}));
    EXPECT_EQ(pages(opened[0]), 3);
}
