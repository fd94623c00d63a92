// The three small dialogs that printouts and PDF documents run first: the
// target sheet's header, the referee report and the participant-list window.
#include "controls/controlid.h"
#include "core/inifile.h"
#include "core/language.h"
#include "entry/spielberichtdlg.h"
#include "entry/teilnehmerlistedlg.h"
#include "entry/zielbewerbdlg.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "view/gleitorview.h"

#include "entry_fixture.h"
#include "support/typing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <filesystem>

namespace {

QWidget* byId(const QWidget* dialog, int id)
{
    return FindDlgItem(dialog, id);
}

// Lets a test treat a plain edit and an editable combo box alike by handing out the combo's inner
// line edit. The result is null for any other widget and for a combo that is not editable.
QLineEdit* editOf(const QWidget* dialog, int id)
{
    QWidget* w = byId(dialog, id);
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(w);
}

// The id has to name a field that editOf() can resolve, as its result is used without a check.
std::string textOf(const QWidget* dialog, int id)
{
    return plat::fromQString(editOf(dialog, id)->text());
}

// ---------------------------------------------------------------- target sheet

class TargetSheet : public entrytest::TeamEntryTest {
protected:
    // Appends one row. Column 1 is the start number; column 2 holds the name, with the club in
    // brackets behind it if there is one.
    void addParticipant(const std::string& number, const std::string& nameCell)
    {
        const int r = view.m_list.InsertItem(view.m_list.GetItemCount(), "");
        view.m_list.SetItemText(r, 1, number);
        view.m_list.SetItemText(r, 2, nameCell);
    }
    // Sets the selected state and the selection mark together, so that the row is found by
    // whichever of the two is read.
    void select(int row)
    {
        view.m_list.SetSelected(row, true);
        view.m_list.SetSelectionMark(row);
    }
};

TEST_F(TargetSheet, TheSelectedRowAndTheHeaderAreProposed)
{
    view.m_Veranstaltungsart = "Vereinsmeisterschaft";
    view.m_Veranstaltungsort = "Au";
    view.m_Datum = "12. 05. 2006";
    // Without participants there is no range to choose from, not even the entry "0".
    EXPECT_TRUE(ProposeTargetSheet(view).rangeItems.empty());

    addParticipant("7", "Hans Maier (EV Au)");
    addParticipant("8", "Eva Berger");
    CTargetSheetProposal p = ProposeTargetSheet(view);
    // The items are "0" and then one number for each row. They count positions, so the start
    // numbers 7 and 8 do not appear.
    EXPECT_EQ(p.rangeItems, (std::vector<std::string>{"0", "1", "2"}));
    // With no row selected the personal fields stay empty, while date, competition and place still
    // come from the event's header.
    EXPECT_EQ(p.startNumber, "");
    EXPECT_EQ(p.participantName, "");
    EXPECT_EQ(p.clubName, "");
    EXPECT_EQ(p.sheetDate, QDate(2006, 5, 12));
    EXPECT_EQ(p.competition, "Vereinsmeisterschaft");
    EXPECT_EQ(p.place, "Au");

    select(0);
    p = ProposeTargetSheet(view);
    EXPECT_EQ(p.startNumber, "7");
    // The cell is split at the opening bracket. The blank before it stays with the name, and the
    // club loses both brackets. That trailing blank travels on into the dialog and into the saved
    // name list.
    EXPECT_EQ(p.participantName, "Hans Maier ");
    EXPECT_EQ(p.clubName, "EV Au");
    select(1);
    p = ProposeTargetSheet(view);
    EXPECT_EQ(p.participantName, "Eva Berger");
    EXPECT_EQ(p.clubName, "");

    view.m_Datum = "";
    // An empty date in the header proposes no date at all; it is not replaced by today's here.
    EXPECT_FALSE(ProposeTargetSheet(view).sheetDate.has_value());
}

TEST_F(TargetSheet, PrintAsksForTheReaderAndOkRecordsTheEntries)
{
    addParticipant("7", "Hans Maier (EV Au)");
    select(0);
    view.m_Veranstaltungsart = "Vereinsmeisterschaft";
    // Set to true so that the check after OnInitDialog proves the reset; a false left from
    // construction would prove nothing.
    view.m_pdfPrintOnly = true; // from an earlier run

    CZielbewerbDlg dialog(view);
    // The range is handed in through members before OnInitDialog, which copies them into the
    // fields. Set later they would not show.
    dialog.m_fromStartNumber = "1";
    dialog.m_toStartNumber = "1";
    dialog.OnInitDialog();
    EXPECT_FALSE(view.m_pdfPrintOnly);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Zielbewerb - Startkarten"));
    EXPECT_EQ(textOf(&dialog, 1290), "Hans Maier ");
    EXPECT_EQ(textOf(&dialog, 1305), "1");
    // One participant gives two entries, "0" and "1".
    EXPECT_EQ(static_cast<QComboBox*>(byId(&dialog, 1306))->count(), 2);

    editOf(&dialog, 1301)->setText("3");
    editOf(&dialog, 1310)->setText("Au");
    editOf(&dialog, 1306)->setText("0");
    // This is the print button. It accepts the dialog and records the entries just as OK does, but
    // also raises the flag that asks for the reader's print.
    QTest::mouseClick(static_cast<QPushButton*>(byId(&dialog, 1292)), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(view.m_pdfPrintOnly);
    EXPECT_EQ(dialog.m_laneNumber, "3");
    EXPECT_EQ(dialog.m_place, "Au");
    // The value typed into the field replaces the "1" handed in before the dialog was set up.
    EXPECT_EQ(dialog.m_toStartNumber, "0");
    // Each list keeps its entries under numbered keys with CRLF line ends. The first entry gets
    // key 1, and the name is stored with its trailing blank.
    EXPECT_EQ(readFile("Sonstiges/Spieler.ini"), "[Spielername]\r\n1=Hans Maier \r\n");
    EXPECT_EQ(readFile("Sonstiges/Mannschaften.ini"), "[Vereinsname]\r\n1=EV Au\r\n");
    // The competition was proposed from the view, the place was only typed into the dialog: what
    // is recorded is the content of the fields.
    EXPECT_EQ(readFile("Sonstiges/Wettkampfdaten.ini"),
              "[Veranstaltungsart]\r\n1=Vereinsmeisterschaft\r\n[Veranstaltungsort]\r\n1=Au\r\n");

    // The next run opens the PDF unless Drucken is pressed again.
    CZielbewerbDlg again(view);
    // The flag is still true from the run above. The set-up clears it and OK leaves it alone.
    again.OnInitDialog();
    again.OnOkButton();
    EXPECT_FALSE(view.m_pdfPrintOnly);
}

// Each of its lists that cannot be opened to be written is told with the
// file and the system's reason; the sheet goes on.
TEST_F(TargetSheet, AListThatCannotBeWrittenIsToldWithItsFileAndReason)
{
    addParticipant("7", "Hans Maier (EV Au)");
    select(0);
    view.m_Veranstaltungsart = "Vereinsmeisterschaft";
    // The expected message is put together from the same language file the dialog uses, so the
    // test holds the structure of the text and not its wording.
    CIniTextFile german(4);
    ASSERT_TRUE(lang::loadLanguageFile(german, "deutsch"));
    // Refused at its opening, and where the new list takes the old one's place.
    const std::pair<const char*, bool> refusals[] = {
        {"Spieler.ini", true}, {"Mannschaften.ini", true}, {"Wettkampfdaten.ini", true},
        {"Spieler.ini", false}, {"Mannschaften.ini", false}, {"Wettkampfdaten.ini", false}};
    for (const auto& [name, atOpen] : refusals) {
        SCOPED_TRACE(std::string(name) + (atOpen ? " at its opening" : " at its replace step"));
        ui().reset();
        const std::string rel = std::string("Sonstiges/") + name;
        // The two steps get different error codes, EACCES at the opening and EPERM at the
        // replacing, so a message that mixed up the step or the code would not match.
        const plat::WriteFailure refused{atOpen ? plat::WriteFailure::Kind::Open : plat::WriteFailure::Kind::Replace,
                                         path(rel), atOpen ? EACCES : EPERM};
        // An old list with a section of its own. It has to come through either refusal byte for
        // byte, which shows that a failed write does not leave a half-written or empty file.
        writeFile(rel, "[Bahnart]\r\n1=Halle\r\n");
        // Set only after the old list is written, since the refusal would hit that write too.
        plat::setFileRefusedForTesting(name, refused.error, atOpen);
        CZielbewerbDlg dialog(view);
        dialog.OnInitDialog();
        editOf(&dialog, 1310)->setText("Au");
        dialog.OnOkButton();
        // Lifted before the checks: an ASSERT that fails returns at once and would leave the
        // refusal in force for later tests.
        plat::setFileRefusedForTesting({});
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(readFile(rel), "[Bahnart]\r\n1=Halle\r\n");
        // Only the refused list is reported; the other two are written without a word.
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text,
                  german.GetValue("Zielbewerb eingeben", "Liste_nicht_gespeichert", "") + "\n" + path(rel) + "\n"
                      + lang::writeFailureText(german, refused));
        EXPECT_EQ(ui().messages[0].flags, unsigned(plat::MB_OK | plat::MB_ICONEXCLAMATION));
        // The next pass refuses another list and writes this one, so the prepared content is taken
        // away first.
        std::filesystem::remove(plat::fsPath(path(rel)));
    }
}

// What is typed over a date field, as the referee report's and the target
// sheet's date fields are typed over: each case, the date the field hands on.
struct TypedDate {
    // How the field is entered before typing: a click at its start, or its first part selected.
    testsupport::FieldEntry entry;
    const char* typed;
    // The result for a field that starts at today's date, such as the target sheet's.
    QDate date;
    // What a birth date that starts unset holds then: a day alone gives it
    // no month or year.
    QDate birthDate;
    // True if the typed text is no date: the field then keeps its former value, and each such
    // field brings one message at OK.
    bool refused;
};
std::vector<TypedDate> typedDates()
{
    using testsupport::FieldEntry;
    // The parts that are not typed are taken from here. If today is 17 May 2024, typing 01 over
    // the day gives 1 May 2024, while an unset birth date stays unset. 31 February does not exist,
    // so that case falls back to today or to no date.
    const QDate today = QDate::currentDate();
    return {
        {FieldEntry::ClickAtStart, "01.03.1990", QDate(1990, 3, 1), QDate(1990, 3, 1), false},
        // Over the day, selected as Tab leaves it.
        {FieldEntry::FirstPart, "01.03.1990", QDate(1990, 3, 1), QDate(1990, 3, 1), false},
        {FieldEntry::FirstPart, "01", QDate(today.year(), today.month(), 1), QDate(), false},
        {FieldEntry::ClickAtStart, "31.02.2026", today, QDate(), true},
    };
}

// An invalid QDate turns into an empty string, so two unset dates compare equal and a failed check
// prints readable text.
std::string iso(const QDate& date)
{
    return date.toString(Qt::ISODate).toStdString();
}

TEST_F(TargetSheet, ADateTypedOverTheFieldLandsAsTyped)
{
    for (const TypedDate& c : typedDates()) {
        SCOPED_TRACE(c.typed);
        ui().reset();
        CZielbewerbDlg dialog(view);
        dialog.OnInitDialog();
        dialog.show();
        // Typed keys go to the widget with the focus, so the window has to be active before any
        // typing starts.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        testsupport::typeIntoField(static_cast<QDateTimeEdit*>(byId(&dialog, 1296)), c.entry,
                                   QString::fromLatin1(c.typed));
        QTest::mouseClick(static_cast<QPushButton*>(byId(&dialog, 1)), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(iso(dialog.m_sheetDate), iso(c.date));
        EXPECT_EQ(ui().messages.size(), c.refused ? 1u : 0u);
    }
}

TEST_F(TargetSheet, CancelWritesNoHistory)
{
    // A selected row gives the dialog a name and a club it could record; without them the missing
    // files would prove nothing.
    addParticipant("7", "Hans Maier (EV Au)");
    select(0);
    CZielbewerbDlg dialog(view);
    dialog.OnInitDialog();
    dialog.reject();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(exists("Sonstiges/Spieler.ini"));
    EXPECT_FALSE(exists("Sonstiges/Mannschaften.ini"));
    EXPECT_FALSE(exists("Sonstiges/Wettkampfdaten.ini"));
}

// ---------------------------------------------------------------- referee report

class RefereeReport : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        // The base class comes first because the resources are copied into the program folder it
        // prepares, and the language is chosen once its files are there.
        ProgramFolderTest::SetUp();
        copyShippedResources();
        chooseLanguage("deutsch");
    }
};

TEST_F(RefereeReport, PresetsOpenTheDialogAndOkHandsTheFieldsBack)
{
    CSpielberichtDlg dialog;
    // The preset and the result are separate members: the preset fills field 1221, and m_executor
    // is read back from that field at OK.
    dialog.m_presetExecutor = "EV Au";
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Spielbericht des Schiedsrichters"));
    EXPECT_EQ(textOf(&dialog, 1221), "EV Au");
    EXPECT_EQ(textOf(&dialog, 1200), "");
    // No birth date yet: an empty field.
    EXPECT_EQ(static_cast<QDateTimeEdit*>(byId(&dialog, 1206))->text().trimmed(), QString());
    EXPECT_FALSE(static_cast<QCheckBox*>(byId(&dialog, 1190))->isChecked());
    EXPECT_EQ(static_cast<QPushButton*>(byId(&dialog, 2))->text(), QStringLiteral("Abbrechen"));

    // Later entries of the arrays are filled on purpose: this field is the fourth line of the
    // short report and the next one the third absent player, so a shifted index would be noticed.
    editOf(&dialog, 1197)->setText(QString::fromUtf8("Schnee auf Bahn 3"));
    editOf(&dialog, 1209)->setText("Eva Berger");
    editOf(&dialog, 1224)->setText("B-17");
    static_cast<QDateTimeEdit*>(byId(&dialog, 1212))->setDate(QDate(1990, 3, 4));
    QTest::mouseClick(static_cast<QPushButton*>(byId(&dialog, 1)), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_executor, "EV Au");
    EXPECT_EQ(dialog.m_shortReport[3], "Schnee auf Bahn 3");
    EXPECT_EQ(dialog.m_absentPlayer[2], "Eva Berger");
    EXPECT_EQ(dialog.m_permitNumber, "B-17");
    // The permit number is handed back even though its check box is off; the two values are
    // independent.
    EXPECT_EQ(dialog.m_showPermitNumber, 0);
    EXPECT_EQ(dialog.m_offenderBirthDate, QDate(1990, 3, 4));
    // None typed, none handed on (the report prints no date for it).
    EXPECT_FALSE(dialog.m_absentBirthDate[0].isValid());
}

TEST_F(RefereeReport, DatesTypedOverTheirFieldsLandAsTyped)
{
    // These fields start without a date, so the results are compared with birthDate and not with
    // date.
    for (const TypedDate& c : typedDates()) {
        SCOPED_TRACE(c.typed);
        ui().reset();
        CSpielberichtDlg dialog;
        dialog.OnInitDialog();
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // The three absent players' birth dates, then the offender's.
        for (int id : {1201, 1206, 1210, 1212})
            testsupport::typeIntoField(static_cast<QDateTimeEdit*>(byId(&dialog, id)), c.entry,
                                       QString::fromLatin1(c.typed));
        QTest::mouseClick(static_cast<QPushButton*>(byId(&dialog, 1)), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        for (const QDate& date : dialog.m_absentBirthDate)
            EXPECT_EQ(iso(date), iso(c.birthDate));
        EXPECT_EQ(iso(dialog.m_offenderBirthDate), iso(c.birthDate));
        // Each of the four fields reports its own refused text, hence four messages where the
        // target sheet has one.
        EXPECT_EQ(ui().messages.size(), c.refused ? 4u : 0u);
    }
}

TEST_F(RefereeReport, CancelHandsNothingBack)
{
    CSpielberichtDlg dialog;
    // DoModal() blocks in its own event loop, so the input has to be queued beforehand. The zero
    // timer fires once that loop runs, and reject() then lets DoModal() return.
    QTimer::singleShot(0, &dialog, [&dialog] {
        editOf(&dialog, 1211)->setText("Hans Maier");
        static_cast<QCheckBox*>(byId(&dialog, 1190))->setChecked(true);
        dialog.reject();
    });
    EXPECT_EQ(dialog.DoModal(), plat::IDCANCEL);
    // The widgets did change, but their content is copied into the members only on acceptance, so
    // the members keep their initial values.
    EXPECT_EQ(dialog.m_offenderName, "");
    EXPECT_EQ(dialog.m_showPermitNumber, 0);
}

TEST_F(RefereeReport, WithoutItsLanguageFileTheDialogKeepsItsOwnTexts)
{
    // There is no language file of this name. The box therefore has the built-in caption "Error",
    // and the group title below is the dialog's own German text.
    chooseLanguage("fehlt");
    CSpielberichtDlg dialog;
    dialog.OnInitDialog();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].caption, "Error");
    EXPECT_EQ(static_cast<QGroupBox*>(byId(&dialog, 1191))->title(), QStringLiteral("1. Kurzbericht"));
}

// ---------------------------------------------------------------- participant list

class ParticipantList : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        copyShippedResources();
        chooseLanguage("deutsch");
        // The view keeps its own language name, apart from the program's chosen one. As a member
        // it is built before SetUp() runs, so the name is filled in here.
        view.m_languageName = "deutsch";
    }

    CGleitorView view;
};

TEST_F(ParticipantList, PrintingWaitsForTheChoiceAndEndsTheWindow)
{
    // Plain view data is enough here, as printing and preview are callbacks that only count their
    // calls.
    CGleitorViewData data;
    data.m_languageName = "deutsch";
    int printed = 0;
    int previewed = 0;
    auto* dialog = new CTeilnehmerlisteDlg(data, {[&] { ++printed; }, [&] { ++previewed; }, {}});
    // The slot has to hold the dialog before it runs: the checks below follow how preview leaves
    // the slot filled and printing empties it.
    data.m_pParticipantListDlg = dialog;
    // The window deletes itself after printing. The guarded pointer turns null at that moment,
    // which makes the deletion visible without touching freed memory.
    QPointer<CTeilnehmerlisteDlg> alive(dialog);
    ASSERT_TRUE(dialog->CreateAndInit());
    EXPECT_EQ(dialog->ListGroup()->title(), QStringLiteral("Teilnehmerliste"));
    // Both buttons stay off until the box is ticked, so nothing can be printed before the choice
    // is made.
    EXPECT_FALSE(dialog->PrintButton()->isEnabled());
    EXPECT_FALSE(dialog->PreviewButton()->isEnabled());
    EXPECT_FALSE(dialog->OneListPerPage());

    QTest::mouseClick(dialog->OneListCheck(), Qt::LeftButton);
    QTest::mouseClick(dialog->OneListCheck(), Qt::LeftButton);
    EXPECT_TRUE(dialog->OneListPerPage()); // a second click keeps it checked
    EXPECT_TRUE(dialog->ParticipantListPrintState().m_chk1ListPerPage);
    EXPECT_TRUE(dialog->PrintButton()->isEnabled());

    // Preview runs its callback and leaves the window open for another choice, while printing ends
    // it.
    QTest::mouseClick(dialog->PreviewButton(), Qt::LeftButton);
    EXPECT_EQ(previewed, 1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(data.m_pParticipantListDlg, dialog);

    QTest::mouseClick(dialog->PrintButton(), Qt::LeftButton);
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(data.m_pParticipantListDlg, nullptr);
    // The slot is cleared at once but the object goes later, from the event loop, so the check has
    // to keep processing events for a while.
    QTRY_VERIFY(alive.isNull());
}

TEST_F(ParticipantList, TheScheduleCommandOpensTheScheduleWindowOnce)
{
    view.OnPrintSchedule();
    // The cast gives null for an empty slot as well as for another kind of window, so the ASSERT
    // covers both.
    auto* dialog = qobject_cast<CTeilnehmerlisteDlg*>(view.m_pParticipantListDlg);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->ParticipantListPrintState().m_bSchedule);
    EXPECT_EQ(dialog->ListGroup()->title(), QStringLiteral("Spielplan"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Spielplan drucken"));

    // The participant-list command finds the slot filled and changes nothing.
    view.OnPrintParticipantList();
    EXPECT_EQ(view.m_pParticipantListDlg, dialog);
    EXPECT_TRUE(dialog->ParticipantListPrintState().m_bSchedule);
    EXPECT_EQ(dialog->ListGroup()->title(), QStringLiteral("Spielplan"));

    // Escape empties the slot. The old pointer must not be used from here on and is set anew
    // below.
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_EQ(view.m_pParticipantListDlg, nullptr);
    // With the slot free, the same command that did nothing before now opens a window of its own,
    // and no schedule setting is carried over.
    view.OnPrintParticipantList();
    dialog = qobject_cast<CTeilnehmerlisteDlg*>(view.m_pParticipantListDlg);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->ParticipantListPrintState().m_bSchedule);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Teilnehmerliste drucken"));
}

} // namespace
