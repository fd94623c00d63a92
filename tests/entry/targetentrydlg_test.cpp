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
#include <cstdlib>
#include <memory>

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

// A participant marked from the row menu while the window showed it: "Weiter"
// with nothing typed wrote the window's copy of the lanes and sums back, so
// the participant stood first with its status beside its points.
TEST_F(TargetEntryDialog, AStatusSetWhileTheWindowIsOpenStaysUnlessALaneIsTyped)
{
    enum class Status { Disqualify, NotPresent, Excused, Readmit };
    enum class Typed { Nothing, Lane, Name };
    struct Case {
        int heats;
        Status status;
        Typed typed;
        bool next; // "Weiter" rather than OK
    };
    std::vector<Case> cases;
    for (int heats : {1, 2})
        for (Status status : {Status::Disqualify, Status::NotPresent, Status::Excused, Status::Readmit}) {
            cases.push_back({heats, status, Typed::Nothing, true});
            cases.push_back({heats, status, Typed::Nothing, false});
            cases.push_back({heats, status, Typed::Lane, false});
            cases.push_back({heats, status, Typed::Name, true});
        }
    using Rows = std::vector<std::vector<std::string>>;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.heats) + " heat(s), status " + std::to_string(static_cast<int>(c.status))
                     + ", typed " + std::to_string(static_cast<int>(c.typed)) + (c.next ? ", Weiter" : ", OK"));
        ui().reset();
        auto view = std::make_unique<CGleitorView>();
        view->OnInitialUpdate();
        view->OnNewEvent();
        view->CloseContestDataDialog();
        c.heats == 1 ? view->SetupTarget1Event() : view->SetupTarget2Event();
        view->m_Datum = "01.02.2025";
        view->m_eventFilePath = path("ziel.dat");
        plat::ReportList& list = view->m_list;
        // Three participants with 36, 20 and 4 in each heat, ranked.
        const char* lanes[] = {"9", "5", "1"};
        for (int i = 0; i < 3; ++i) {
            const int r = list.InsertItem(i, std::to_string(i + 1));
            list.SetItemText(r, 1, std::to_string(i + 1));
            list.SetItemText(r, 2, "Name " + std::to_string(i + 1));
            const int sum = 4 * std::stoi(lanes[i]);
            for (int h = 0; h < c.heats; ++h) {
                for (int l = 0; l < 4; ++l)
                    list.SetItemText(r, 4 + 6 * h + l, lanes[i]);
                list.SetItemText(r, 8 + 6 * h, std::to_string(sum));
            }
            if (c.heats == 2)
                list.SetItemText(r, 15, std::to_string(2 * sum));
        }
        auto rowsNow = [&list] {
            Rows out;
            for (int r = 0; r < list.GetItemCount(); ++r)
                out.push_back(list.GetRow(r).cells);
            return out;
        };
        auto rowOf = [&list](const std::string& name) {
            for (int r = 0; r < list.GetItemCount(); ++r)
                if (list.GetItemText(r, 2) == name)
                    return r;
            return -1;
        };
        // Readmitted: it was disqualified before the window was opened on it.
        if (c.status == Status::Readmit) {
            list.SetSelectionMark(1);
            view->OnRowDisqualify();
        }

        const int shown = rowOf("Name 2");
        list.SetSelectionMark(shown);
        view->OnRowActivate(shown);
        m_dialog = qobject_cast<CTargetEntryDlg*>(c.heats == 1 ? view->m_pTarget1Dlg : view->m_pTarget2Dlg);
        ASSERT_FALSE(m_dialog.isNull());
        ASSERT_EQ(text(c.heats == 1 ? 1290 : 1291), "Name 2");

        // The row menu acts on the row it was opened on.
        switch (c.status) {
        case Status::Disqualify:
            view->OnRowDisqualify();
            break;
        case Status::NotPresent:
            view->OnRowNotPresent();
            break;
        case Status::Excused:
            view->OnRowExcused();
            break;
        case Status::Readmit:
            view->OnRowReadmit();
            break;
        }
        QCoreApplication::processEvents();
        Rows expected = rowsNow();
        const int marked = rowOf("Name 2");
        std::vector<std::string>& row = expected[static_cast<size_t>(marked)];
        // The window shows what the status left in the row.
        const int totalField = c.heats == 1 ? 1009 : 1035;
        EXPECT_EQ(text(totalField), std::to_string(std::atoi(row[c.heats == 1 ? 8 : 15].c_str())));
        EXPECT_EQ(text(c.heats == 1 ? 1001 : 1028), row[4]);

        switch (c.typed) {
        case Typed::Nothing:
            break;
        case Typed::Lane: {
            // Lane 2 of heat 1; the other lanes are the row's.
            typeInto(c.heats == 1 ? 1003 : 1029, "7");
            row[5] = "7";
            const int sum = std::atoi(row[4].c_str()) + 7 + std::atoi(row[6].c_str()) + std::atoi(row[7].c_str());
            row[8] = std::to_string(sum);
            if (c.heats == 2)
                row[15] = std::to_string(sum + std::atoi(row[14].c_str()));
            break;
        }
        case Typed::Name:
            typeInto(c.heats == 1 ? 1290 : 1291, "Neu");
            row[2] = "Neu";
            break;
        }
        const std::vector<std::string> typedRow = row;
        click(c.next ? (c.heats == 1 ? 1011 : 1033) : 1);
        if (c.typed == Typed::Lane) {
            // The scores changed: the list is ranked again, the place is the ranking's.
            const int r = rowOf("Name 2");
            ASSERT_GE(r, 0);
            std::vector<std::string> stored = list.GetRow(r).cells;
            stored[0] = typedRow[0];
            EXPECT_EQ(stored, typedRow);
        } else {
            EXPECT_EQ(rowsNow(), expected);
        }
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(m_dialog.isNull());
    }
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
