// The team entry dialog's widgets: what they show in each mode, typing with
// completion and the club-name check, and five teams entered through the
// dialog that come back from the saved event.
#include "controls/autocompletecombo.h"
#include "controls/controlid.h"
#include "entry/mannschafteneingebendlg.h"
#include "eventfile/eventfiles.h"
#include "platform/text.h"
#include "results/ranking.h"
#include "view/gleitorview.h"

#include "entry_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <set>

namespace {

class TeamEntryDialog : public entrytest::TeamEntryTest {
protected:
    void TearDown() override
    {
        delete m_dialog.data();
        entrytest::TeamEntryTest::TearDown();
    }

    // Opens the dialog as the view's command does.
    CMannschaftenEingebenDlg* open()
    {
        auto* dialog = new CMannschaftenEingebenDlg(view);
        view.m_pTeamEntryDlg = dialog;
        m_dialog = dialog;
        EXPECT_TRUE(dialog->CreateAndInit());
        return dialog;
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
    void click(int id) { qobject_cast<QPushButton*>(item(id))->click(); }
    void deleteClosedDialog() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QPointer<CMannschaftenEingebenDlg> m_dialog;
};

TEST_F(TeamEntryDialog, NewTeamModeShowsTheNextTeamWithThePlayersDisabled)
{
    addTeams(7);
    open();
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->windowTitle().trimmed(), QStringLiteral("Mannschaften eingeben"));
    EXPECT_EQ(text(1001), "8");
    EXPECT_EQ(text(1025), "A");
    EXPECT_EQ(text(1054), "0");
    EXPECT_TRUE(qobject_cast<QCheckBox*>(item(1163))->isChecked());
    EXPECT_FALSE(qobject_cast<QCheckBox*>(item(1164))->isChecked());
    for (int id : {1003, 1004, 1005, 1054, 1063, 1064, 1076, 1084, 1163, 1164, 1165, 1229, 1233, 1234, 1238})
        EXPECT_FALSE(item(id)->isEnabled()) << id;
    for (int id : {1, 2, 1000, 1001, 1002, 1025, 1228})
        EXPECT_TRUE(item(id)->isEnabled()) << id;

    // Return presses the default button, Weiter.
    edit(1228)->setFocus();
    QTest::keyClicks(edit(1228), "X");
    QTest::keyClick(edit(1228), Qt::Key_Return);
    ASSERT_EQ(view.m_list.GetItemCount(), 8);
    EXPECT_EQ(row(7)[2], "X");
    EXPECT_EQ(text(1001), "9");
    EXPECT_EQ(text(1228), "");

    click(2);
    EXPECT_EQ(view.m_pTeamEntryDlg, nullptr);
    deleteClosedDialog();
    EXPECT_TRUE(m_dialog.isNull());
}

TEST_F(TeamEntryDialog, EditModeShowsTheTeamWithItsPlayers)
{
    addTeams(2);
    activateRow(1);
    writePlayerFile(playerFile("Verein 2", 2), {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
                    {"Anna", "Bert", "", "", "", "P-1", "", "", "", ""});
    open();
    EXPECT_EQ(text(1003), "2");
    EXPECT_EQ(text(1001), "2");
    EXPECT_EQ(text(1228), "Verein 2");
    EXPECT_EQ(text(1229), "Anna");
    EXPECT_EQ(text(1230), "Bert");
    EXPECT_EQ(text(1234), "P-1");
    EXPECT_EQ(qobject_cast<QComboBox*>(item(1054))->count(), 3);
    for (int id : {1003, 1004, 1005, 1054, 1163, 1164, 1229, 1238})
        EXPECT_TRUE(item(id)->isEnabled()) << id;

    // The arrow key steps the start number; onto a taken one it is put back.
    edit(1001)->setFocus();
    QTest::keyClick(edit(1001), Qt::Key_Down);
    EXPECT_EQ(text(1001), "2");
    EXPECT_EQ(ui().messages.size(), 1u);

    edit(1001)->selectAll();
    QTest::keyClicks(edit(1001), "7");
    qobject_cast<QCheckBox*>(item(1164))->click();
    EXPECT_TRUE(exists(std::string(kPlayerFolder) + "/Einstellungen_Ausdruck.ini"));
    EXPECT_FALSE(qobject_cast<QCheckBox*>(item(1163))->isChecked());
    click(1);
    EXPECT_EQ(row(1)[1], "7");
    EXPECT_TRUE(exists(playerFile("Verein 2", 7)));
    EXPECT_EQ(view.m_pTeamEntryDlg, nullptr);
    EXPECT_FALSE(view.m_saveOnDialogClose);
}

TEST_F(TeamEntryDialog, TheRankShownFollowsARankingUntilOneIsTyped)
{
    // A ranking behind the open window moves its team down a row: the rank
    // field shows the new rank once the ranking is over. A rank typed stays
    // through the next ranking, and OK stores it into the team's row.
    addTeams(3);
    activateRow(1);
    open();
    EXPECT_EQ(text(1003), "2");
    auto rankAgain = [this](int a, int b) {
        ranking::ExchangeRows(view.m_list, a, b);
        ranking::Renumber(view.m_list);
        QCoreApplication::processEvents();
    };
    rankAgain(1, 2);
    EXPECT_EQ(text(1003), "3");
    EXPECT_EQ(text(1228), "Verein 2");

    edit(1003)->selectAll();
    QTest::keyClicks(edit(1003), "7");
    rankAgain(2, 0);
    EXPECT_EQ(text(1003), "7");
    click(1);
    EXPECT_EQ(row(0)[1], "2");
    EXPECT_EQ(row(0)[0], "7");
    EXPECT_EQ(row(1)[0], "2");
}

// A taken number typed was put back to the number of the team at the list's
// selection mark: after "Weiter", a click on another row or a ranking that
// is another team than the one shown, and OK stored two teams with one
// number.
TEST_F(TeamEntryDialog, NoTwoTeamsShareAStartNumberWhereverTheSelectionMarkStands)
{
    enum class Reached { Weiter, Click, Ranking };
    struct Case {
        Reached reached;
        int command; // the button that stores the team
        const char* typed;
        std::string stored;
    };
    std::vector<Case> cases;
    for (Reached reached : {Reached::Weiter, Reached::Click, Reached::Ranking})
        for (int command : {1, 1000, 1004}) {
            cases.push_back({reached, command, "3", "2"});
            cases.push_back({reached, command, "9", "9"});
        }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.reached)) + " " + std::to_string(c.command) + " " + c.typed);
        view.m_list.DeleteAllItems();
        addTeams(4);
        ui().reset();
        // The activation selects the row it opens.
        const int activated = c.reached == Reached::Weiter ? 0 : 1;
        activateRow(activated);
        view.m_list.SetSelectionMark(activated);
        open();
        switch (c.reached) {
        case Reached::Weiter:
            click(1000);
            break;
        case Reached::Click:
            view.m_list.SetSelectionMark(3);
            break;
        case Reached::Ranking:
            ranking::ExchangeRows(view.m_list, 1, 2);
            ranking::Renumber(view.m_list);
            QCoreApplication::processEvents();
            break;
        }
        ASSERT_EQ(text(1228), "Verein 2");

        edit(1001)->setFocus();
        edit(1001)->selectAll();
        QTest::keyClicks(edit(1001), c.typed);
        EXPECT_EQ(text(1001), c.stored);
        click(c.command);

        std::set<std::string> numbers;
        std::string stored;
        for (const entrytest::Row& r : rows()) {
            numbers.insert(r[1]);
            if (r[2] == "Verein 2")
                stored = r[1];
        }
        EXPECT_EQ(numbers.size(), 4u);
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(ui().messages.size(), std::string(c.typed) == "3" ? 1u : 0u);
        if (m_dialog && view.m_pTeamEntryDlg)
            click(2);
        deleteClosedDialog();
        ASSERT_TRUE(m_dialog.isNull());
    }
}

TEST_F(TeamEntryDialog, TypingCompletesFromTheListUnlessDeletingOrShifted)
{
    writeFile("Sonstiges/Spieler.ini", "[Spielername]\r\n1=Anna Huber\r\n2=Andreas Berg\r\n");
    addTeams(1);
    activateRow(0);
    open();
    QLineEdit* player = edit(1230);
    player->setFocus();

    // The typed letters stay as typed; the entry offers the rest.
    QTest::keyClicks(player, "an");
    EXPECT_EQ(player->text(), QStringLiteral("andreas Berg"));
    EXPECT_EQ(player->selectedText(), QStringLiteral("dreas Berg"));
    QTest::keyClicks(player, "n"); // replaces the completed tail
    EXPECT_EQ(player->text(), QStringLiteral("anna Huber"));
    EXPECT_EQ(player->selectedText(), QStringLiteral("a Huber"));
    QTest::keyClick(player, Qt::Key_Backspace);
    EXPECT_EQ(player->text(), QStringLiteral("ann"));
    EXPECT_FALSE(player->hasSelectedText());
    // Leaving the field with the offer in it takes the entry as listed.
    QTest::keyClicks(player, "a");
    QApplication::setActiveWindow(m_dialog);
    edit(1229)->setFocus();
    EXPECT_EQ(player->text(), QStringLiteral("Anna Huber"));
    player->setFocus();

    player->clear();
    QTest::keyClick(player, Qt::Key_A, Qt::ShiftModifier);
    EXPECT_EQ(player->text().size(), 1);
    EXPECT_FALSE(player->hasSelectedText());

    // Nothing in the list begins so: the text stays as typed.
    player->clear();
    QTest::keyClicks(player, "zo");
    EXPECT_EQ(player->text(), QStringLiteral("zo"));
}

TEST_F(TeamEntryDialog, AClubNameStaysAsTypedUnlessTheOfferedNameIsTaken)
{
    writeFile("Sonstiges/Mannschaften.ini", "[Land]\r\n1=A\r\n[Vereinsname]\r\n1=EC \xFC" "bersee\r\n");
    addTeams(2);
    open();
    QLineEdit* club = edit(1228);
    struct Case {
        QString typed;
        bool deleteOffer; // Delete takes the offered rest away before Return
        std::string stored;
    };
    const Case cases[] = {
        // Typed whole: a capital stays a capital.
        {QStringLiteral("EC \u00DCbersee"), false, "EC \xDC" "bersee"},
        // A beginning, left with the offer in the field: the listed name.
        {QStringLiteral("ec \u00FC"), false, "EC \xFC" "bersee"},
        {QStringLiteral("EC \u00DC"), true, "EC \xDC"},
    };
    // As on a keyboard: a capital with Shift held, which completes nothing.
    auto type = [club](const QString& text) {
        for (const QChar ch : text) {
            const Qt::KeyboardModifiers shift = ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
            const int key = ch.toUpper().unicode();
            QTest::sendKeyEvent(QTest::Click, club, static_cast<Qt::Key>(key), QString(ch), shift);
        }
    };
    int row = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        club->setFocus();
        type(c.typed);
        EXPECT_TRUE(club->text().startsWith(c.typed)) << club->text().toStdString();
        if (c.deleteOffer)
            QTest::keyClick(club, Qt::Key_Delete);
        QTest::keyClick(club, Qt::Key_Return); // Weiter stores the team
        ASSERT_EQ(view.m_list.GetItemCount(), row + 1);
        EXPECT_EQ(this->row(row)[2], c.stored);
        ++row;
    }
    // A spelling of its own is a list entry of its own.
    const std::string list = readFile("Sonstiges/Mannschaften.ini");
    EXPECT_NE(list.find("=EC \xDC" "bersee\r\n"), std::string::npos) << list;
    EXPECT_NE(list.find("=EC \xFC" "bersee\r\n"), std::string::npos) << list;
}

TEST_F(TeamEntryDialog, AParenthesisInTheClubNameIsReportedAndEmptiesIt)
{
    open();
    edit(1228)->setFocus();
    QTest::keyClicks(edit(1228), "SV (");
    EXPECT_EQ(text(1228), "");
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].flags, plat::MB_OK | plat::MB_ICONSTOP);
    EXPECT_EQ(ui().messages[0].text, "Veranstaltung, Gruppenbezeichnung und Vereinsname werden Teil von Datei- und "
                                     "Ordnernamen und d\xFCrfen diese Zeichen nicht enthalten:\n/ \\ : * ? \" < > | "
                                     "( )\nBitte geben Sie den Namen ohne diese Zeichen ein.");
}

// New, team mode, five teams through the dialog, Save, and the event opened again.
TEST_F(TeamEntryDialog, FiveTeamsEnteredComeBackFromTheSavedEvent)
{
    CGleitorView mainView;
    mainView.OnInitialUpdate();
    mainView.OnNewEvent();
    mainView.SetupTeamGroupA();
    mainView.m_Datum = "12.01.2025";
    mainView.OnInputTeams();
    m_dialog = qobject_cast<CMannschaftenEingebenDlg*>(mainView.m_pTeamEntryDlg);
    ASSERT_FALSE(m_dialog.isNull());
    EXPECT_FALSE(m_dialog->Logic().IsEditMode());

    const char* clubs[] = {"EC Alpha", "ESV Beta", "SC Gamma", "EV Delta", "EC Epsilon"};
    const char* countries[] = {"A", "A", "D", "I", "A"};
    for (int i = 0; i < 5; ++i) {
        edit(1025)->setText(QString::fromLatin1(countries[i]));
        QTest::keyClicks(edit(1228), clubs[i]);
        click(i < 4 ? 1000 : 1);
    }
    EXPECT_EQ(mainView.m_pTeamEntryDlg, nullptr);
    ASSERT_EQ(mainView.m_list.GetItemCount(), 5);
    std::vector<entrytest::Row> entered;
    for (int i = 0; i < 5; ++i) {
        entered.push_back(mainView.m_list.GetRow(i).cells);
        EXPECT_EQ(entered[i], (entrytest::Row{std::to_string(i + 1), std::to_string(i + 1), clubs[i],
                                              countries[i], "0", "0", "0 : 0", "0.000", "", "", ""}));
    }

    ASSERT_TRUE(eventfile::OnFileSave(mainView)); // under the default name, as confirmed
    const std::string saved = path("mannschaft-12.01.2025.dat");
    ASSERT_TRUE(exists("mannschaft-12.01.2025.dat"));

    mainView.OnNewEvent();
    ASSERT_EQ(mainView.m_list.GetItemCount(), 0);
    ui().fileAnswers.push_back(saved);
    eventfile::OnOpenEvent(mainView);
    ASSERT_EQ(mainView.m_list.GetItemCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(mainView.m_list.GetRow(i).cells, entered[i]) << i;
}

} // namespace

TEST_F(TeamEntryDialog, NoGroupFrameRunsThroughItsFirstRow)
{
    addTeams(2);
    testsupport::expectGroupFramesClear(open());
}
