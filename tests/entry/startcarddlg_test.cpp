// The team start-card dialog: its presets and lists, completion from the
// member file, and what OK hands on and remembers.
#include "controls/controlid.h"
#include "core/dataxmlfile.h"
#include "core/inifile.h"
#include "core/language.h"
#include "core/stringcipher.h"
#include "controls/datefield.h"
#include "entry/mannschaftsstartkartedlg.h"
#include "entry/zielbewerbdlg.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/text.h"

#include "entry_fixture.h"
#include "support/typing.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <filesystem>

namespace {

// Drives the team start-card dialog without a user: a test puts its data into `view` and, where it
// needs them, list or member files into the program folder, and then builds the dialog.
// OnInitDialog has to run before a control is read or filled, because it loads the presets and
// lists. Controls are reached by numeric id through the small helpers here, which also write
// enciphered member files and read saved lists back. After OK or UpdateData(true) the tests look
// at m_rows, the ini files on disk and the messages recorded by ui().
class StartCardDialog : public entrytest::TeamEntryTest {
protected:
    struct Member {
        const char* surname;
        const char* firstName;
        const char* pass;
        const char* birth;
    };
    // The member file as the club-data manager writes it: enciphered values.
    void writeMembers(const std::vector<Member>& members,
                      const std::string& rel = "Sonstiges/RURuvovUzudava_Mitglieder.xml")
    {
        // The target may lie below .settings as well as directly in the program folder, so its
        // folders are made before the save.
        plat::createFolders(plat::folderOf(path(rel)));
        const CStringCipher cipher;
        DataXmlFile file("RURUVOVUZUDAVA", "");
        // Members are written in the order given, unsorted, so an alphabetical list in the dialog
        // is the dialog's own work.
        for (const Member& m : members) {
            XmlItem* task = file.AddItem("TASK");
            task->AddItem("Nachname", cipher.Encrypt(m.surname));
            task->AddItem("Vorname", cipher.Encrypt(m.firstName));
            task->AddItem("Passnummer", cipher.Encrypt(m.pass));
            task->AddItem("GebDat", cipher.Encrypt(m.birth));
        }
        // ASSERT_TRUE leaves just this helper when it fails, and the calling test runs on; it also
        // requires the helper to return void.
        ASSERT_TRUE(file.Save(path(rel), CXmlFile::kAttributeLimit));
    }
    // The cast gives null when the id belongs to no combo box, and text(), items() and type() use
    // the result unchecked, so pass combo box ids here. Date fields and buttons need a cast of
    // their own.
    QComboBox* combo(const QWidget* dialog, int id) { return qobject_cast<QComboBox*>(FindDlgItem(dialog, id)); }
    std::string text(const QWidget* dialog, int id) { return plat::fromQString(combo(dialog, id)->currentText()); }
    std::vector<std::string> items(const QWidget* dialog, int id)
    {
        std::vector<std::string> all;
        QComboBox* box = combo(dialog, id);
        for (int i = 0; i < box->count(); ++i)
            all.push_back(plat::fromQString(box->itemText(i)));
        return all;
    }
    void type(QWidget* dialog, int id, const QString& keys)
    {
        QComboBox* box = combo(dialog, id);
        // Emptying the field first and then sending single key clicks lets the dialog react to
        // each character, which completion depends on. Where completion does not matter the tests
        // use setEditText, which puts in the whole text at once.
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), keys);
    }
    std::vector<std::string> listOf(const char* file, const char* section)
    {
        // A fresh object reads the file from disk, so the result shows what was really saved.
        // Entries come back as "key=value", which lets a test check the numbering along with the
        // names.
        CIniTextFile ini(4);
        ini.LoadPathReadOnly(path(file), false);
        std::vector<std::string> keys, values;
        ini.GetKeys(section, keys);
        for (const auto& key : keys)
            values.push_back(key + "=" + ini.GetValue(section, key, ""));
        return values;
    }
};

TEST_F(StartCardDialog, OpensWithTheViewsDataFinesAndFontSizeAndClearsThePrintMark)
{
    addTeams(2);
    // Mark 1 is the second of the two teams, so a dialog that simply took the first row would fail
    // the comparisons with row(1).
    view.m_list.SetSelectionMark(1);
    view.m_Datum = "05.3.2024";
    view.m_Veranstaltungsort = "Au";
    // Set beforehand so that the check after OnInitDialog can see it being cleared.
    view.m_pdfPrintOnly = true;
    CMannschaftsstartkarteDlg dialog(view);
    dialog.OnInitDialog();
    EXPECT_FALSE(view.m_pdfPrintOnly);
    EXPECT_EQ(text(&dialog, 1228), row(1)[1]);
    EXPECT_EQ(text(&dialog, 1247), row(1)[2]);
    EXPECT_EQ(qobject_cast<QDateTimeEdit*>(FindDlgItem(&dialog, 1245))->date(), QDate(2024, 3, 5));
    EXPECT_EQ(text(&dialog, 1246), "Au");
    // The fines run from 00,00 to 99,00, which makes 100 entries if they go in whole steps; the
    // count and both ends are checked. The texts are compared byte by byte, with two spaces and
    // the single byte \x80 at the end.
    for (int id : {1278, 1280, 1285, 1286, 1287, 1288}) {
        const auto fines = items(&dialog, id);
        ASSERT_EQ(fines.size(), 100u) << id;
        EXPECT_EQ(fines.front(), "00,00  \x80");
        EXPECT_EQ(fines.back(), "99,00  \x80");
        EXPECT_EQ(text(&dialog, id), "00,00  \x80");
    }
    EXPECT_EQ(items(&dialog, 1054).size(), 14u);
    EXPECT_EQ(text(&dialog, 1054), "10");
}

TEST_F(StartCardDialog, TheEventDateReadsAsOnTheTargetSheet)
{
    addTeams(2);
    view.m_list.SetSelectionMark(0);
    // The readable dates vary in padding and in spaces after the dots. 31.02.2024 has the right
    // form but names no day, since February 2024 ends on the 29th, so it must fall back just as
    // "morgen" does.
    const struct {
        const char* datum;
        QDate date; // null: the picker keeps today
    } cases[] = {
        {"12. 05. 2006", QDate(2006, 5, 12)},
        {"1.12.2024", QDate(2024, 12, 1)},
        {"05.3.2024", QDate(2024, 3, 5)},
        {"31.02.2024", QDate()},
        {"morgen", QDate()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.datum);
        view.m_Datum = c.datum;
        // The dialog is built anew for each case because the event's date is taken over from the
        // view at its start.
        CMannschaftsstartkarteDlg dialog(view);
        dialog.OnInitDialog();
        const QDate shown = qobject_cast<QDateTimeEdit*>(FindDlgItem(&dialog, 1245))->date();
        const QDate expected = c.date.isValid() ? c.date : QDate::currentDate();
        EXPECT_EQ(shown.toString(Qt::ISODate), expected.toString(Qt::ISODate));
        // The target sheet's proposal holds no date when the text cannot be read; value_or turns
        // that into today, so both windows are held to the same expected day.
        EXPECT_EQ(ProposeTargetSheet(view).sheetDate.value_or(QDate::currentDate()).toString(Qt::ISODate),
                  expected.toString(Qt::ISODate));
    }
}

TEST_F(StartCardDialog, DatesTypedOverTheirFieldsLandAsTyped)
{
    using testsupport::FieldEntry;
    const QDate today = QDate::currentDate();
    // `date` is expected of the event's field, which starts at today, and `birthDate` of the six
    // that start empty. Typing just "01" over the day therefore gives the first of the current
    // month in the former and no date in the latter.
    const struct {
        FieldEntry entry;
        const char* typed;
        QDate date;
        // A birth date starts unset: a day alone gives it no month or year.
        QDate birthDate;
        bool refused;
    } cases[] = {
        {FieldEntry::ClickAtStart, "01.03.1990", QDate(1990, 3, 1), QDate(1990, 3, 1), false},
        // Over the day, selected as Tab leaves it.
        {FieldEntry::FirstPart, "01.03.1990", QDate(1990, 3, 1), QDate(1990, 3, 1), false},
        {FieldEntry::FirstPart, "01", QDate(today.year(), today.month(), 1), QDate(), false},
        {FieldEntry::ClickAtStart, "31.02.2026", today, QDate(), true},
    };
    // The event's date, then the six birth dates.
    const int ids[] = {1245, 1289, 1292, 1293, 1294, 1295, 1296};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Messages are counted per case, so those of the case before must go.
        ui().reset();
        CMannschaftsstartkarteDlg dialog(view);
        dialog.OnInitDialog();
        dialog.show();
        // Keyboard entry and the selection within a date field depend on focus, which needs an
        // active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        for (int id : ids)
            testsupport::typeIntoField(qobject_cast<QDateTimeEdit*>(FindDlgItem(&dialog, id)), c.entry,
                                       QString::fromLatin1(c.typed));
        QTest::mouseClick(qobject_cast<QPushButton*>(FindDlgItem(&dialog, 1)), Qt::LeftButton);
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        const std::string expected = c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(dialog.m_dtDatum.toString(Qt::ISODate).toStdString(), expected);
        for (size_t r = 0; r < 6; ++r)
            EXPECT_EQ(dialog.m_rows[r].birthDate, c.birthDate) << r;
        // In the refused case each of the seven fields brings one message: one event date and six
        // birth dates. The other cases must bring none.
        EXPECT_EQ(ui().messages.size(), c.refused ? std::size(ids) : 0u);
    }
}

TEST_F(StartCardDialog, OkCompletesTheFines)
{
    CMannschaftsstartkarteDlg dialog(view);
    dialog.OnInitDialog();
    // A text without a comma gets ",00" and the currency sign, so "7" becomes "7,00  \x80". "7,5"
    // already has its comma and gets the sign alone. The fourth row is left at its preset, which
    // must come through without a second suffix.
    combo(&dialog, 1278)->setEditText("7");
    combo(&dialog, 1280)->setEditText("7,5");
    combo(&dialog, 1285)->setEditText("");
    dialog.OnBnClickedOk();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_rows[0].fine, "7,00  \x80");
    EXPECT_EQ(dialog.m_rows[1].fine, "7,5  \x80");
    EXPECT_EQ(dialog.m_rows[2].fine, ",00  \x80");
    EXPECT_EQ(dialog.m_rows[3].fine, "00,00  \x80");
}

// The member list the club-data manager kept in the user's settings folder
// (the program folder not the user's to write) is the one offered.
TEST_F(StartCardDialog, MembersComeFromTheUsersCopyWhenThereIsOne)
{
    // Both files exist with different members, so finding "Berg" alone shows that the user's copy
    // replaces the other list and is not merged with it.
    writeMembers({{"Zeh", "Ida", "Z-1", "01.02.1990"}});
    writeMembers({{"Berg", "Eva", "B-3", "24.12.1979"}}, ".settings/Sonstiges/RURuvovUzudava_Mitglieder.xml");
    CMannschaftsstartkarteDlg dialog(view);
    dialog.OnInitDialog();
    EXPECT_EQ(items(&dialog, 1253), std::vector<std::string>{"Berg"});
}

TEST_F(StartCardDialog, MembersAreListedByNameAndTypingCompletesAndFillsTheRow)
{
    // Given out of order and with one name in lower case: a plain byte comparison would put "adam"
    // after "Zeh", while the expected list ignores case.
    writeMembers({{"Zeh", "Ida", "Z-1", "01.02.1990"},
                  {"adam", "Bo", "A-7", "15.06.1985"},
                  {"Berg", "Eva", "B-3", "24.12.1979"}});
    CMannschaftsstartkarteDlg dialog(view);
    dialog.OnInitDialog();
    for (int id = 1253; id <= 1258; ++id)
        EXPECT_EQ(items(&dialog, id), (std::vector<std::string>{"adam", "Berg", "Zeh"})) << id;

    // After "b" the field is completed to "berg" with "erg" selected; the "e" replaces that
    // selection, and completion leaves "rg" selected. The typed lower case stays although the list
    // holds "Berg", and the match fills the rest of the third row.
    type(&dialog, 1255, "be");
    QLineEdit* edit = combo(&dialog, 1255)->lineEdit();
    EXPECT_EQ(edit->text(), QStringLiteral("berg"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("rg"));
    EXPECT_EQ(text(&dialog, 1262), "Eva");
    EXPECT_EQ(text(&dialog, 1269), "B-3");
    EXPECT_EQ(qobject_cast<QDateTimeEdit*>(FindDlgItem(&dialog, 1293))->date(), QDate(1979, 12, 24));

    // A name not in the list empties the row again.
    type(&dialog, 1255, "x");
    EXPECT_EQ(text(&dialog, 1262), "");
    EXPECT_EQ(text(&dialog, 1269), "");
    // No birth date: an empty field, and none handed on.
    EXPECT_EQ(qobject_cast<QDateTimeEdit*>(FindDlgItem(&dialog, 1293))->text().trimmed(), QString());
    // Carries the controls' contents into m_rows without pressing OK.
    dialog.UpdateData(true);
    EXPECT_FALSE(dialog.m_rows[2].birthDate.isValid());
}

TEST_F(StartCardDialog, ABirthDateStartsUnsetAndTakesADateTypedWhole)
{
    CMannschaftsstartkarteDlg dialog(view);
    dialog.OnInitDialog();
    auto* picker = dynamic_cast<CDateField*>(FindDlgItem(&dialog, 1289));
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->text().trimmed(), QString());
    // What reads as no date leaves the field empty.
    QTest::keyClicks(picker, QStringLiteral("31.02.1990"));
    // The dialog is never shown here, so no change of focus ends the typing; the test ends it
    // itself.
    picker->FinishTyping();
    EXPECT_EQ(picker->text().trimmed(), QString());
    QTest::keyClicks(picker, QStringLiteral("06.05.1990"));
    picker->FinishTyping();
    dialog.UpdateData(true);
    // Day and month are both below 13, so swapping them would still give a valid date and is
    // caught by this comparison.
    EXPECT_EQ(dialog.m_rows[0].birthDate, QDate(1990, 5, 6));
    EXPECT_FALSE(dialog.m_rows[1].birthDate.isValid());
}

TEST_F(StartCardDialog, OkAddsNewNamesAndPlacesToTheirOwnListsByName)
{
    // Lists in another order than the start card's makers expected, and a
    // competition file without its third section.
    writeFile("Sonstiges/Spieler.ini", "[Passnummer]\r\n1=P-1\r\n[Spielername]\r\n1=Moser\r\n");
    writeFile("Sonstiges/Wettkampfdaten.ini", "[Veranstaltungsort]\r\n1=Au\r\n");
    CMannschaftsstartkarteDlg dialog(view);
    dialog.OnInitDialog();
    EXPECT_EQ(items(&dialog, 1246), (std::vector<std::string>{"Au"}));
    type(&dialog, 1253, "Moser");
    combo(&dialog, 1260)->setEditText("Anna");
    combo(&dialog, 1267)->setEditText("P-2");
    combo(&dialog, 1254)->setEditText("Huber");
    combo(&dialog, 1261)->setEditText("Anna");
    combo(&dialog, 1244)->setEditText("Pokal");
    combo(&dialog, 1246)->setEditText("Bad Au");
    dialog.OnBnClickedOk();

    // Known names stay once; a new first name of two rows is added twice.
    EXPECT_EQ(listOf("Sonstiges/Spieler.ini", "Spielername"),
              (std::vector<std::string>{"1=Moser", "2=Huber", "3=Anna", "4=Anna"}));
    EXPECT_EQ(listOf("Sonstiges/Spieler.ini", "Passnummer"), (std::vector<std::string>{"1=P-1", "2=P-2"}));
    EXPECT_EQ(listOf("Sonstiges/Wettkampfdaten.ini", "Veranstaltungsort"),
              (std::vector<std::string>{"1=Au", "2=Bad Au"}));
    // The section did not exist in the file; it is created and its numbering starts at 1.
    EXPECT_EQ(listOf("Sonstiges/Wettkampfdaten.ini", "Veranstaltungsart"), (std::vector<std::string>{"1=Pokal"}));
}

// A list file that cannot be opened to be written is told with the file and
// the system's reason; the card goes on.
TEST_F(StartCardDialog, AListThatCannotBeWrittenIsToldWithItsFileAndReason)
{
    CIniTextFile german(4);
    ASSERT_TRUE(lang::loadLanguageFile(german, "deutsch"));
    // Refused at its opening, and where the new list takes the old one's place.
    const std::pair<const char*, bool> refusals[] = {
        {"Wettkampfdaten.ini", true}, {"Spieler.ini", true},
        {"Wettkampfdaten.ini", false}, {"Spieler.ini", false}};
    for (const auto& [name, atOpen] : refusals) {
        SCOPED_TRACE(std::string(name) + (atOpen ? " at its opening" : " at its replace step"));
        ui().reset();
        const std::string rel = std::string("Sonstiges/") + name;
        // Built from the same path and error code that the simulated refusal uses, so the expected
        // message is worded by the same function as the dialog's.
        const plat::WriteFailure refused{atOpen ? plat::WriteFailure::Kind::Open : plat::WriteFailure::Kind::Replace,
                                         path(rel), atOpen ? EACCES : EPERM};
        writeFile(rel, "[Veranstaltungsort]\r\n1=Au\r\n");
        plat::setFileRefusedForTesting(name, refused.error, atOpen);
        CMannschaftsstartkarteDlg dialog(view);
        dialog.OnInitDialog();
        // The captain's name is needed for the player list to be written at all, and the two event
        // fields below give the competition list something new. Both files are thus attempted in
        // every round, and just the refused one may report.
        type(&dialog, 1253, "Moser");
        combo(&dialog, 1244)->setEditText("Pokal");
        combo(&dialog, 1246)->setEditText("Bad Au");
        dialog.OnBnClickedOk();
        // The refusal is lifted before the file is read back and before the next round sets its
        // own.
        plat::setFileRefusedForTesting({});
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(readFile(rel), "[Veranstaltungsort]\r\n1=Au\r\n");
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text,
                  german.GetValue("Mannschaftsstartkarte eingeben", "Liste_nicht_gespeichert", "") + "\n" + path(rel)
                      + "\n" + lang::writeFailureText(german, refused));
        EXPECT_EQ(ui().messages[0].flags, unsigned(plat::MB_OK | plat::MB_ICONEXCLAMATION));
        std::filesystem::remove(plat::fsPath(path(rel)));
    }
}

TEST_F(StartCardDialog, WithoutACaptainNoNameIsRemembered)
{
    CMannschaftsstartkarteDlg dialog(view);
    dialog.OnInitDialog();
    // This is the second row's surname; the captain's field, 1253, stays empty, and that alone
    // keeps the player file from being created.
    combo(&dialog, 1254)->setEditText("Huber");
    dialog.OnBnClickedOk();
    EXPECT_FALSE(exists("Sonstiges/Spieler.ini"));
}

} // namespace
