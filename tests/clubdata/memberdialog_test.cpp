// The member dialog: the form from a stored row, the take-over with the
// honours' due dates, the check of the address and the check boxes' enabling.
#include "clubdata_fixture.h"
#include "support/typing.h"

#include "clubdata/newmitglieddlg.h"
#include "controls/datefield.h"
#include "platform/text.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

using namespace clubtest;

namespace {

// Checks the member form in two ways: through the logic alone, turning a form into cell texts, and
// through the real window with typed dates and clicks. Today's date is handed in as a function
// that returns this fixed day, so the expected texts do not depend on when the tests run. Stored
// cells become a form, the form becomes cells again with the due dates worked out from it, and
// taking over puts those cells into the main dialog's list. Stored text that is no date has to
// survive that round trip until the user sets a date.
const QDate kToday(2024, 5, 10);

// Opens the main dialog on an empty member list. The captions are written first, so that the list
// already has the three honour columns when it opens.
class MemberDialog : public ClubDataTest {
protected:
    void SetUp() override
    {
        ClubDataTest::SetUp();
        // One caption per group: columns 20, 21 and 22.
        setText("SPALTEN_BESCHRIFTUNG", "Anzahl_Funktionaers_Ehrungen", "1");
        // The number in a caption is the span in years: "10 Jahre" turns a committee date of
        // 10.05.2024 into 10.05.2034 in column 20.
        setText("SPALTEN_BESCHRIFTUNG", "Funktionaers_Ehrung_0", "10 Jahre");
        setText("SPALTEN_BESCHRIFTUNG", "Anzahl_Ehrungen", "1");
        setText("SPALTEN_BESCHRIFTUNG", "Ehrung_0", "25 Jahre");
        setText("SPALTEN_BESCHRIFTUNG", "Anzahl_Jubilaeum", "1");
        setText("SPALTEN_BESCHRIFTUNG", "Jubilaeum_0", "50 Jahre");
        dlg = open();
        showMembers(*dlg);
    }
    CNewMitgliedLogic logic() { return CNewMitgliedLogic(*dlg, [] { return kToday; }); }
    // The smallest form that is accepted: the five required texts are filled and the rest keeps
    // its defaults.
    MemberForm addressed(const CNewMitgliedLogic& l)
    {
        MemberForm f = l.EmptyForm();
        f.nachname = "Huber";
        f.vorname = "Anna";
        f.plz = "6020";
        f.ort = "Innsbruck";
        f.strasse = "Gasse 1";
        return f;
    }
    static void fillAddress(CNewMitglied& dialog)
    {
        dialog.m_nachname->setText("Huber");
        dialog.m_vorname->setText("Anna");
        dialog.m_plz->setText("6020");
        dialog.m_ort->setText("Innsbruck");
        dialog.m_strasse->setText("Gasse 1");
    }
    // The stored row as the edit command hands it over.
    void edit(const std::vector<std::string>& cells)
    {
        dlg->m_editMember = true;
        dlg->m_selectedRow = 0;
        dlg->m_editRowTexts = cells;
        // Cells 0 to 19 are handed over, with short rows padded by empty texts. Columns 20 to 22
        // are left out, since they are worked out again from the dates.
        dlg->m_editRowTexts.resize(20);
    }
    std::unique_ptr<CDatenManagerLogic> dlg;
};

} // namespace

TEST_F(MemberDialog, ANewMemberGetsTheDueDatesOfTodaysDates)
{
    CNewMitgliedLogic l = logic();
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*change)(MemberForm&);
        std::vector<std::pair<int, std::string>> cells;
    };
    // The defaults take today for birth and entry: 2024 + 25 gives 2049 in column 21, and 2024 +
    // 50 gives 2074 in column 22. An unknown date empties its own cell and the due date counted
    // from it. A member who has left has no due dates at all.
    const Case cases[] = {
        {"defaults", [](MemberForm&) {},
         {{7, "10.05.2024"}, {11, "10.05.2024"}, {9, ""}, {12, ""}, {13, ""},
          {20, ""}, {21, "10.05.2049"}, {22, "10.05.2074"}}},
        {"birth date not known", [](MemberForm& f) { f.gebDatUnknown = true; }, {{7, ""}, {21, "10.05.2049"}, {22, ""}}},
        {"left", [](MemberForm& f) { f.austrittUse = f.ausschussJa = true; }, {{12, "10.05.2024"}, {20, ""}, {21, ""}, {22, ""}}},
        {"left and came back", [](MemberForm& f) {
             // Coming back brings the due dates back. The 25 years now run from the re-entry,
             // 02.01.2020 to 02.01.2045, while the jubilee still counts from the birth date.
             f.austrittUse = f.wiedereintrittUse = f.ausschussJa = true;
             f.wiedereintritt.Set(QDate(2020, 1, 2));
         },
         {{13, "02.01.2020"}, {20, "10.05.2034"}, {21, "02.01.2045"}, {22, "10.05.2074"}}},
        {"entry not known", [](MemberForm& f) { f.eintrittUnknown = true; }, {{11, ""}, {21, ""}}},
    };
    for (const Case& c : cases) {
        MemberForm f = addressed(l);
        c.change(f);
        const std::vector<std::string> cells = l.RowTexts(f);
        // Fatal, because the cells are read by index up to 22 just below.
        ASSERT_EQ(cells.size(), 23u) << c.name;
        for (const auto& [column, expected] : c.cells)
            EXPECT_EQ(cells[column], expected) << c.name << ", column " << column;
    }

    // Taken over: appended, the title marked; the address is required.
    EXPECT_EQ(l.TakeOver(addressed(l)), CNewMitgliedLogic::TakeOverResult::Appended);
    EXPECT_EQ(dlg->m_list.GetItemText(dlg->m_list.GetItemCount() - 1, 22), "10.05.2074");
    EXPECT_TRUE(dlg->IsTitleMarked());
    // Empties one required field at a time, through a pointer to the member. The same three-line
    // message is expected whichever field is missing.
    for (std::string MemberForm::*field :
         {&MemberForm::nachname, &MemberForm::vorname, &MemberForm::plz, &MemberForm::ort, &MemberForm::strasse}) {
        ui().reset();
        MemberForm f = addressed(l);
        f.*field = "";
        EXPECT_EQ(l.TakeOver(f), CNewMitgliedLogic::TakeOverResult::Refused);
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text, msg(84) + "\n" + msg(85) + "\n" + msg(87));
        EXPECT_EQ(ui().messages[0].caption, caption("Titel_Information"));
    }
    // The one row is the form accepted first; the five refused ones added nothing.
    EXPECT_EQ(dlg->m_list.GetItemCount(), 1);
}

TEST_F(MemberDialog, StoredDatesAreReadAsDayMonthYearWhateverTheLocale)
{
    // A default-constructed QLocale is a copy of the current default, kept here to be put back
    // later.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    edit({"Frau", "", "Huber", "Anna", "6020", "Innsbruck", "Gasse 1", "07.03.1990", "", "x", "Kassier", "01.02.2000"});
    CNewMitgliedLogic l = logic();
    const MemberForm f = l.InitialForm();
    // Put back as soon as the form is read, before the checks, so the changed default does not
    // reach beyond the step under test.
    QLocale::setDefault(before);
    // 07.03. is the seventh of March; read with the month first it would be the third of July.
    EXPECT_EQ(f.gebDat.date, QDate(1990, 3, 7));
    EXPECT_EQ(f.eintritt.date, QDate(2000, 2, 1));
    // A committee "x": "ja" ticked, today's date offered and written.
    EXPECT_TRUE(f.ausschussJa);
    EXPECT_EQ(f.funktion, "Kassier");
    const std::vector<std::string> cells = l.RowTexts(f);
    EXPECT_EQ(cells[7], "07.03.1990");
    EXPECT_EQ(cells[9], "10.05.2024");
    EXPECT_EQ(cells[22], "07.03.2040");
}

TEST_F(MemberDialog, AStoredTextThatIsNoDateIsWrittenBackUntilTheUserSetsThatDate)
{
    edit({"", "", "Huber", "Anna", "6020", "Innsbruck", "Gasse 1", "1990", "", "", "", "3/7/2001"});
    CNewMitgliedLogic l = logic();
    MemberForm f = l.InitialForm();
    // A text that cannot be read as a date is not the same as an unknown date, so the "unknown"
    // boxes stay clear.
    EXPECT_FALSE(f.gebDatUnknown || f.eintrittUnknown);
    std::vector<std::string> cells = l.RowTexts(f);
    EXPECT_EQ(cells[7], "1990");
    EXPECT_EQ(cells[11], "3/7/2001");
    // Due dates by the text rule of the stored text, never today's.
    EXPECT_EQ(cells[22], "2040");
    // The years are added to the year within the text and the rest is kept: 3/7/2001 plus 25 gives
    // 3/7/2026, and 1990 plus 50 gives 2040.
    EXPECT_EQ(cells[21], "3/7/2026");

    // Setting a date ends the hold of the stored text: both the cell and its due date now come
    // from the new date, in the usual form.
    f.eintritt.Set(QDate(2001, 7, 3));
    cells = l.RowTexts(f);
    EXPECT_EQ(cells[11], "03.07.2001");
    EXPECT_EQ(cells[21], "03.07.2026");
}

TEST_F(MemberDialog, DatesTypedOverTheirPickersLandAsTypedAndTheHonoursFollow)
{
    using testsupport::FieldEntry;
    // Every picker shows today's date, 10.05.2024.
    const struct {
        // How the typing gets into the field. With FirstPart, "01" replaces just the day, so
        // 10.05.2024 becomes 01.05.2024, while a complete date replaces all three parts.
        FieldEntry entry;
        const char* typed;
        const char* date;
        const char* officials; // 10 years from the committee date
        const char* honour;    // 25 years from the (re-)entry date
        const char* jubilee;   // 50 years from the birth date
        bool refused;
    } cases[] = {
        {FieldEntry::ClickAtStart, "01.03.1990", "01.03.1990", "01.03.2000", "01.03.2015", "01.03.2040", false},
        // Over today's day, selected as Tab leaves it.
        {FieldEntry::FirstPart, "01.03.1990", "01.03.1990", "01.03.2000", "01.03.2015", "01.03.2040", false},
        {FieldEntry::FirstPart, "01", "01.05.2024", "01.05.2034", "01.05.2049", "01.05.2074", false},
        {FieldEntry::ClickAtStart, "31.02.2026", "10.05.2024", "10.05.2034", "10.05.2049", "10.05.2074", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ui().reset();
        CNewMitglied dialog(*dlg, nullptr, [] { return kToday; });
        dialog.OnInitDialog();
        fillAddress(dialog);
        // Switches on the committee, leaving and re-entry dates, whose pickers are disabled
        // otherwise. The re-entry is needed too: with a leaving date alone the due dates would be
        // empty.
        for (QCheckBox* use : {dialog.m_ausschussJa, dialog.m_austrittUse, dialog.m_wiedereintrittUse})
            use->click();
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        for (QDateTimeEdit* picker : dialog.m_pickers)
            testsupport::typeIntoField(picker, c.entry, QString::fromLatin1(c.typed));
        QTest::mouseClick(dialog.m_addButton, Qt::LeftButton);

        // The cases share one list and each appends its member, so the newest row is the one to
        // check.
        const int row = dlg->m_list.GetItemCount() - 1;
        ASSERT_GE(row, 0);
        for (int column : {7, 9, 11, 12, 13})
            EXPECT_EQ(dlg->m_list.GetItemText(row, column), c.date) << column;
        EXPECT_EQ(dlg->m_list.GetItemText(row, 20), c.officials);
        EXPECT_EQ(dlg->m_list.GetItemText(row, 21), c.honour);
        EXPECT_EQ(dlg->m_list.GetItemText(row, 22), c.jubilee);
        // 31.02.2026 does not exist. Each picker refuses it with a message of its own and keeps
        // today's date, and the member is still added.
        EXPECT_EQ(ui().messages.size(), c.refused ? dialog.m_pickers.size() : 0u);
    }
}

TEST_F(MemberDialog, AnEntryDateTypedAfterAClickIsTheOneTheHonourCountsFrom)
{
    CNewMitglied dialog(*dlg, nullptr, [] { return kToday; });
    dialog.OnInitDialog();
    fillAddress(dialog);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    testsupport::typeIntoField(dialog.m_pickers[CNewMitglied::dateEintritt], testsupport::FieldEntry::ClickAtStart,
                               QStringLiteral("01.03.1990"));
    // Enter takes the member over.
    QTest::keyClick(dialog.m_pickers[CNewMitglied::dateEintritt], Qt::Key_Return);
    ASSERT_EQ(dlg->m_list.GetItemCount(), 1);
    EXPECT_EQ(dlg->m_list.GetItemText(0, 11), "01.03.1990");
    EXPECT_EQ(dlg->m_list.GetItemText(0, 21), "01.03.2015");
}

TEST_F(MemberDialog, ARefusedDateKeepsAStoredTextThePickerCannotShow)
{
    // The same row stands in the list and in the edit data, because taking over an edit replaces
    // row 0 of the list.
    addRow(*dlg, {"", "", "Huber", "Anna", "6020", "Innsbruck", "Gasse 1", "1990", "", "", "", "3/7/2001"});
    edit({"", "", "Huber", "Anna", "6020", "Innsbruck", "Gasse 1", "1990", "", "", "", "3/7/2001"});
    CNewMitglied dialog(*dlg, nullptr, [] { return kToday; });
    dialog.OnInitDialog();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    CDateField* entry = dialog.m_pickers[CNewMitglied::dateEintritt];
    testsupport::typeIntoField(entry, testsupport::FieldEntry::CtrlA, QStringLiteral("31.02.2026"));
    EXPECT_FALSE(entry->FinishTyping());
    // After the refusal the field goes back to the stored text, not to a date of the picker's own.
    EXPECT_EQ(entry->text().toStdString(), "3/7/2001");
    testsupport::typeIntoField(dialog.m_pickers[CNewMitglied::dateGeb], testsupport::FieldEntry::CtrlA,
                               QStringLiteral("7.3.1990"));
    QTest::mouseClick(dialog.m_addButton, Qt::LeftButton);
    // The day and month typed without leading zeros are stored with them. This date was accepted
    // and replaces its stored text, while the refused one beside it leaves its text alone.
    EXPECT_EQ(dlg->m_list.GetItemText(0, 7), "07.03.1990");
    EXPECT_EQ(dlg->m_list.GetItemText(0, 11), "3/7/2001");
}

TEST_F(MemberDialog, TheWindowEnablesByItsBoxesAndEditsTheRowInPlace)
{
    addRow(*dlg, {"Herr", "", "Maier", "Max", "1010", "Wien", "Ring 1", "31.12.1960", "", "", "", "01.01.1980",
                  "", "", "", "", "", "", "", "Notiz"});
    // A second row that must come through unchanged and stay in second place.
    addRow(*dlg, {"Frau", "", "Zweite"});
    edit({"Herr", "", "Maier", "Max", "1010", "Wien", "Ring 1", "31.12.1960", "", "", "", "01.01.1980", "", "", "",
          "", "", "", "", "Notiz"});
    CNewMitglied dialog(*dlg, nullptr, [] { return kToday; });
    dialog.OnInitDialog();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), plat::toQString(text("MITGLIED_ANLEGEN", "DlgText_Bearbeiten")));
    EXPECT_EQ(dialog.m_pickers[CNewMitglied::dateGeb]->date(), QDate(1960, 12, 31));
    EXPECT_TRUE(dialog.m_pickers[CNewMitglied::dateGeb]->isEnabled());
    // These three dates are empty in the stored row, so their boxes start clear and their pickers
    // disabled.
    for (int d : {CNewMitglied::dateAusschuss, CNewMitglied::dateAustritt, CNewMitglied::dateWiedereintritt})
        EXPECT_FALSE(dialog.m_pickers[d]->isEnabled()) << d;
    EXPECT_FALSE(dialog.m_funktion->isEnabled());

    dialog.m_ausschussJa->click();
    EXPECT_TRUE(dialog.m_pickers[CNewMitglied::dateAusschuss]->isEnabled() && dialog.m_funktion->isEnabled());
    dialog.m_gebUnknown->click();
    EXPECT_FALSE(dialog.m_pickers[CNewMitglied::dateGeb]->isEnabled());
    dialog.m_austrittUse->click();
    EXPECT_TRUE(dialog.m_pickers[CNewMitglied::dateAustritt]->isEnabled());
    // Three second clicks undo the three above, so the row is taken over with its original boxes
    // and the entry date below is the one intended change.
    dialog.m_austrittUse->click();
    dialog.m_ausschussJa->click();
    dialog.m_gebUnknown->click();

    dialog.m_pickers[CNewMitglied::dateEintritt]->setDate(QDate(1999, 4, 1));
    QTest::mouseClick(dialog.m_addButton, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    // Still two rows: the edited one took the old one's place and was not appended.
    ASSERT_EQ(dlg->m_list.GetItemCount(), 2);
    EXPECT_EQ(dlg->m_list.GetItemText(0, 2), "Maier");
    EXPECT_EQ(dlg->m_list.GetItemText(0, 11), "01.04.1999");
    // The note in column 19 was not touched in the window and has to come back from the form
    // unchanged.
    EXPECT_EQ(dlg->m_list.GetItemText(0, 19), "Notiz");
    EXPECT_EQ(dlg->m_list.GetItemText(1, 2), "Zweite");
}
