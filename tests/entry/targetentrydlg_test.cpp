// The target entry dialogs' widgets: their texts, typing into lanes and the
// name with completion (key watch and completion are the team entry's, tested
// there), the exchange that runs no change handler, and the dialogs in the
// view's slots from the menu and from a row activation.
#include "controls/controlid.h"
#include "entry/zielschiessendlg.h"
#include "eventfile/eventfiles.h"
#include "platform/text.h"
#include "view/gleitorview.h"

#include "support/fixtures.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

class TargetEntryDialog : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        copyShippedResources();
        chooseLanguage("deutsch");
        writeFile("Sonstiges/.keep", "");
    }
    void TearDown() override
    {
        // The view deletes the dialogs still in its slots.
        if (m_dialog && m_view.m_pTarget1Dlg != m_dialog && m_view.m_pTarget2Dlg != m_dialog)
            delete m_dialog.data();
        ProgramFolderTest::TearDown();
    }

    // The view of a new target event of `heats` heats, as the mode command leaves it.
    void newEvent(int heats)
    {
        m_view.OnInitialUpdate();
        m_view.OnNewEvent();
        m_view.CloseContestDataDialog();
        heats == 1 ? m_view.SetupTarget1Event() : m_view.SetupTarget2Event();
        m_view.m_Datum = "01.02.2025";
    }
    // Command 32777; the dialog of the mode's slot.
    CTargetEntryDlg* openFromMenu()
    {
        m_view.OnInputTargetNames();
        m_dialog = qobject_cast<CTargetEntryDlg*>(m_view.m_modeTarget1 ? m_view.m_pTarget1Dlg : m_view.m_pTarget2Dlg);
        return m_dialog;
    }
    QWidget* item(int id) const { return GetDlgItem(m_dialog, id); }
    QLineEdit* edit(int id) const
    {
        QWidget* w = item(id);
        if (auto* combo = qobject_cast<QComboBox*>(w))
            return combo->lineEdit();
        return qobject_cast<QLineEdit*>(w);
    }
    std::string text(int id) const { return plat::fromQString(edit(id)->text()); }
    void typeInto(int id, const char* keys)
    {
        edit(id)->setFocus();
        edit(id)->selectAll();
        QTest::keyClicks(edit(id), keys);
    }
    void click(int id) { qobject_cast<QPushButton*>(item(id))->click(); }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (int r = 0; r < m_view.m_list.GetItemCount(); ++r)
            out.push_back(m_view.m_list.GetItemText(r, 2));
        return out;
    }

    CGleitorView m_view;
    QPointer<CTargetEntryDlg> m_dialog;
};

TEST_F(TargetEntryDialog, TheMenuOpensTheOneHeatDialogThatAppendsParticipants)
{
    newEvent(1);
    ASSERT_NE(openFromMenu(), nullptr);
    EXPECT_NE(qobject_cast<CZielschiessen1Dlg*>(m_dialog), nullptr);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->windowTitle(), QString::fromUtf8("Namen und Ergebnisse eingeben (Zielschießen, 1 Durchgang)"));
    EXPECT_EQ(qobject_cast<QLabel*>(item(1052))->text(), QStringLiteral("Startnummer:"));
    EXPECT_EQ(qobject_cast<QGroupBox*>(item(1010))->title(), QStringLiteral("Durchgang"));
    EXPECT_EQ(qobject_cast<QPushButton*>(item(1011))->text(), QStringLiteral("Weiter >>"));
    EXPECT_FALSE(item(1012)->isEnabled());
    EXPECT_FALSE(item(1013)->isEnabled());
    EXPECT_EQ(text(1005), "1");

    // Enter presses Weiter.
    typeInto(1290, "Anna");
    typeInto(1001, "10");
    typeInto(1004, "7");
    typeInto(1008, "9");
    edit(1003)->clear();
    EXPECT_EQ(text(1009), "26");
    QTest::keyClick(edit(1008), Qt::Key_Return);
    ASSERT_EQ(m_view.m_list.GetItemCount(), 1);
    EXPECT_EQ(m_view.m_list.GetRow(0).cells,
              (std::vector<std::string>{"1", "1", "Anna", "", "10", "", "7", "9", "26", ""}));
    EXPECT_EQ(text(1005), "2");
    EXPECT_EQ(text(1009), "0");
    EXPECT_EQ(text(1001), "0");
    EXPECT_TRUE(m_dialog->focusWidget() == item(1290) || m_dialog->focusWidget() == edit(1290));

    // One more than the highest score is refused and leaves the sum.
    typeInto(1290, "Berta");
    typeInto(1001, "61");
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].caption, "Information");
    EXPECT_EQ(text(1001), "");
    EXPECT_EQ(text(1009), "0");
    click(1);
    EXPECT_EQ(m_view.m_pTarget1Dlg, nullptr);
    EXPECT_EQ(names(), (std::vector<std::string>{"Anna", "Berta"}));
    EXPECT_TRUE(m_view.m_eventFilePath.empty()); // nothing was saved
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_dialog.isNull());
}

TEST_F(TargetEntryDialog, TypingANameCompletesItFromTheHistory)
{
    writeFile("Sonstiges/Spieler.ini", "[Spielername]\r\n1=Huber\r\n2=Anna\r\n");
    newEvent(2);
    openFromMenu();
    QLineEdit* name = edit(1291);
    name->setFocus();
    QTest::keyClicks(name, "hu");
    EXPECT_EQ(name->text(), QStringLiteral("huber"));
    EXPECT_EQ(name->selectedText(), QStringLiteral("ber"));
    // Taken by leaving the field: the name as listed.
    QApplication::setActiveWindow(name->window());
    edit(1026)->setFocus();
    EXPECT_EQ(name->text(), QStringLiteral("Huber"));
    name->clear();
    QTest::keyClicks(name, "zo");
    EXPECT_EQ(name->text(), QStringLiteral("zo"));
}

TEST_F(TargetEntryDialog, RowsAreEditedFromAnActivationAndTheEventIsSavedOnClosing)
{
    newEvent(2);
    openFromMenu();
    for (const char* name : {"Anna", "Berta", "Carl"}) {
        typeInto(1291, name);
        typeInto(1028, "5");
        typeInto(1006, "4");
        click(1033);
    }
    EXPECT_EQ(m_view.m_list.GetRow(2).cells[15], "9");
    click(2);
    // The rows keyed in are changes of the event, not saved yet.
    EXPECT_TRUE(eventfile::IsEventModified(m_view));
    ui().fileAnswers.push_back(path("ziel.dat"));
    ASSERT_TRUE(eventfile::SaveEventAs(m_view));
    const std::string saved = readFile("ziel.dat");

    m_view.m_list.SetSelectionMark(0);
    m_view.OnRowActivate(1);
    ASSERT_NE(m_view.m_pTarget2Dlg, nullptr);
    m_dialog = qobject_cast<CTargetEntryDlg*>(m_view.m_pTarget2Dlg);
    // Showing the row, its start number included, warns of nothing.
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(text(1291), "Berta");
    EXPECT_EQ(text(1026), "2");
    EXPECT_EQ(text(1035), "9");
    EXPECT_TRUE(item(1036)->isEnabled());
    EXPECT_TRUE(item(1037)->isEnabled());

    // A second activation leaves the open dialog on its row.
    m_view.OnRowActivate(2);
    EXPECT_EQ(m_view.m_pTarget2Dlg, m_dialog.data());
    EXPECT_EQ(text(1291), "Berta");

    click(1036); // Löschen, answered with OK: Berta goes, not the selected Anna
    EXPECT_EQ(names(), (std::vector<std::string>{"Anna", "Carl"}));
    EXPECT_EQ(text(1291), "Carl");
    EXPECT_EQ(ui().messages.size(), 1u);
    click(2);
    EXPECT_EQ(m_view.m_pTarget2Dlg, nullptr);
    EXPECT_FALSE(m_view.m_saveOnDialogClose);
    EXPECT_NE(readFile("ziel.dat"), saved);
    EXPECT_FALSE(eventfile::IsEventModified(m_view));

    // The saved event holds the two participants left.
    m_view.OnNewEvent();
    m_view.CloseContestDataDialog();
    ui().fileAnswers.push_back(path("ziel.dat"));
    eventfile::OnOpenEvent(m_view);
    EXPECT_EQ(names(), (std::vector<std::string>{"Anna", "Carl"}));
}

TEST_F(TargetEntryDialog, TheEnglishDialogSpeaksEnglish)
{
    chooseLanguage("englisch");
    m_view.m_languageName = "englisch";
    m_view.m_modeTarget2 = true;
    m_dialog = new CZielschiessen2Dlg(m_view);
    ASSERT_TRUE(m_dialog->CreateAndInit());
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Enter names and scores (target shooting, 2 heats)"));
    EXPECT_EQ(qobject_cast<QGroupBox*>(item(1016))->title(), QStringLiteral("2nd heat"));
    EXPECT_EQ(qobject_cast<QLabel*>(item(1040))->text(), QStringLiteral("Total"));
    EXPECT_EQ(qobject_cast<QPushButton*>(item(1037))->text(), QStringLiteral("<< Back"));
    EXPECT_EQ(qobject_cast<QPushButton*>(item(2))->text(), QStringLiteral("Cancel"));
}

} // namespace

TEST_F(TargetEntryDialog, NoGroupFrameRunsThroughItsFirstRow)
{
    newEvent(2); // both heats' groups
    testsupport::expectGroupFramesClear(openFromMenu());
}
