// The manager's window hands its controls' events to the logic and shows its state.
#include "clubdata_fixture.h"

#include "clubdata/datenmanagerdlg.h"
#include "core/language.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/reportlistmodel.h"
#include "platform/text.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <map>

using namespace clubtest;
using L = CDatenManagerLogic;

namespace {

// Drives the real dialog with Qt key and mouse events and compares what its widgets show with what
// the logic object behind them holds. The fixture writes three clubs, opens the window and waits
// until it is active. The first test then walks that one window through a tree item, a sort, a
// delete, the mail button and closing, so each step starts from the state the step before it left.
// The second test removes the language file before it opens a window, and compares the folder
// before and after to show that the commands write nothing.
class ManagerWindow : public ClubDataTest {
protected:
    void SetUp() override
    {
        ClubDataTest::SetUp();
        writeRecords("RURuvovUzudava_Vereine.xml",
                     {{{"Vereinsname", "B"}}, {{"Vereinsname", "A"}}, {{"Vereinsname", "C"}}});
        dlg = std::make_unique<CDatenManagerDlg>();
        ASSERT_TRUE(dlg->OnInitDialog());
        dlg->show();
        dlg->activateWindow();
        // The simulated keys depend on which control has the focus, and focus needs an active
        // window; without this wait they could arrive too early.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        // Drops what opening the window may have recorded, so a test starts with an empty list of
        // messages.
        ui().reset();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the window goes before the base class clears away what the
        // window was opened on.
        dlg.reset();
        ClubDataTest::TearDown();
    }
    // Both indexes count from 0 in display order: item(1, 3) is the fourth entry under the second
    // heading. They must exist, as the result is used unchecked.
    QTreeWidgetItem* item(int top, int child) const
    {
        return dlg->TreeWidget()->topLevelItem(top)->child(child);
    }
    std::unique_ptr<CDatenManagerDlg> dlg;
};

} // namespace

TEST_F(ManagerWindow, ShowsTheLogicsStateInItsControls)
{
    EXPECT_EQ(dlg->windowTitle(), plat::toQString(text("ZT_DATEN_MANAGER", "DlgText")));
    // Fatal on a wrong count, because item(1, 3) below goes through the second heading.
    ASSERT_EQ(dlg->TreeWidget()->topLevelItemCount(), 2);
    EXPECT_EQ(item(1, 3)->text(0), plat::toQString(text("BAUM", "Mitgliedsbeitraege")));
    EXPECT_TRUE(dlg->TreeWidget()->topLevelItem(0)->isExpanded());
    EXPECT_FALSE(dlg->Button(L::idSave)->isEnabled());
    EXPECT_TRUE(dlg->Button(L::idChangePassword)->isEnabled());
    EXPECT_EQ(dlg->Button(L::idPrint)->text(), plat::toQString(text("Zielbewerb eingeben", "Button_Drucken")));
    EXPECT_FALSE(dlg->ListView()->isVisible());

    // Space on the tree runs its item; the list appears with the clubs.
    dlg->TreeWidget()->setFocus();
    dlg->TreeWidget()->setCurrentItem(item(0, 0));
    QTest::keyClick(dlg->TreeWidget(), Qt::Key_Space);
    EXPECT_TRUE(dlg->ListView()->isVisible());
    EXPECT_EQ(dlg->Logic().m_list.GetItemCount(), 3);
    EXPECT_TRUE(dlg->Button(L::idSave)->isEnabled());
    EXPECT_TRUE(dlg->Button(L::idDelete)->isEnabled());

    // A click on a caption sorts, descending first.
    const QRect header = dlg->ListView()->header()->geometry();
    // The header takes its mouse events on its viewport. The point lies 5 pixels into section 0,
    // halfway down. The file order B, A, C becomes C, B, A.
    QTest::mouseClick(dlg->ListView()->header()->viewport(), Qt::LeftButton, {},
                      QPoint(dlg->ListView()->header()->sectionViewportPosition(0) + 5, header.height() / 2));
    EXPECT_EQ(column(dlg->Logic(), 0), (std::vector<std::string>{"C", "B", "A"}));

    // Delete with the focus in the tree takes the list's marked row, and marks the title.
    dlg->ListView()->setCurrentIndex(dlg->ListView()->model()->index(1, 0));
    // Row 1 of C, B, A is B, so C and A remain. The focus moves away from the list to show that
    // the key still acts on the list's row.
    dlg->TreeWidget()->setFocus();
    QTest::keyClick(dlg->TreeWidget(), Qt::Key_Delete);
    EXPECT_EQ(column(dlg->Logic(), 0), (std::vector<std::string>{"C", "A"}));
    EXPECT_TRUE(dlg->windowTitle().endsWith(" *"));

    // Space on a button presses nothing.
    int mails = 0;
    dlg->Logic().m_hooks.onMail = [&] { ++mails; };
    dlg->Button(L::idMail)->setFocus();
    QTest::keyClick(dlg->Button(L::idMail), Qt::Key_Space);
    EXPECT_EQ(mails, 0);
    // The counterpart to the key above: the same hook does run on a click, so the zero before it
    // was not a hook left unconnected.
    QTest::mouseClick(dlg->Button(L::idMail), Qt::LeftButton);
    EXPECT_EQ(mails, 1);

    // Escape asks about the changes; No ends the window.
    ui().reset();
    ui().answers = {plat::IDNO};
    QTest::keyClick(dlg->ListView(), Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
}

namespace {

// Every file below the program folder with its bytes.
std::map<std::string, std::string> filesBelow(const std::string& folder)
{
    // Keyed by full path, so a file added, removed or changed makes two maps differ. An unreadable
    // file still gets an entry, with "?" as its content.
    std::map<std::string, std::string> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(plat::fsPath(folder)))
        if (entry.is_regular_file())
            out[entry.path().string()] = plat::readFile(plat::fromFsPath(entry.path())).value_or("?");
    return out;
}

class ManagerWithoutLanguage : public ClubDataTest {};

} // namespace

TEST_F(ManagerWithoutLanguage, NoCommandWritesAnyFileAndOnlyCancelIsEnabled)
{
    writeRecords("RURuvovUzudava_Vereine.xml", {{{"Vereinsname", "EC Nord"}}, {{"Vereinsname", "EC Sued"}}});
    writeRecords("RURuvovUzudava_Mitglieder.xml", {member("Huber", "Anna", "01.01.1970")});
    // Removed before the window is built, and before the snapshot, so the removal itself does not
    // count as a difference.
    std::filesystem::remove(plat::fsPath(path("Sprachen/deutsch.dll")));
    const auto before = filesBelow(folder());

    CDatenManagerDlg window;
    EXPECT_FALSE(window.OnInitDialog());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, lang::missingLanguageFileText(lang::languageFilePath("deutsch")));
    EXPECT_EQ(ui().messages[0].caption, "Error");
    // Only Cancel is left to press.
    for (int id : {L::idSave, L::idDelete, L::idFont, L::idMail, L::idChangePassword, L::idDownload, L::idPrint,
                   L::idLabels})
        EXPECT_FALSE(window.Button(id)->isEnabled()) << id;
    EXPECT_TRUE(window.Button(L::idCancel)->isEnabled());

    // Nor does any command write, whatever reaches it.
    CDatenManagerLogic& logic = window.Logic();
    int dialogs = 0;
    // Acts like a download that succeeded and brought a row, so that a command getting this far
    // would leave both a count and something to save.
    logic.m_hooks.runDownloadDialog = [&] {
        ++dialogs;
        addRow(logic, {"Neu"});
        return true;
    };
    logic.m_hooks.runPrintSetup = [&](CMitgliedsBeitraegeLogic*) { return ++dialogs > 0; };
    logic.m_hooks.documentsFolder = [&] { return folder(); };
    logic.m_hooks.runChangePassword = [&] { ++dialogs; };
    logic.m_hooks.onMail = [&] { ++dialogs; };
    ui().fontAnswers = {plat::FontChoice{}};
    // Yes is queued for questions that might come up, the answer most likely to lead to a write.
    ui().answers = {plat::IDYES, plat::IDYES, plat::IDYES};
    logic.OnDownload();
    logic.OnSaveList();
    logic.OnKeyDown(Qt::Key_S, true, L::Focus::List);
    logic.OnKeyDown(Qt::Key_L, true, L::Focus::List);
    logic.OnListFont();
    logic.OnPrintList();
    logic.OnPrintLabels();
    logic.OnChangePassword();
    logic.OnMail();
    logic.OnColumnClick(0);
    logic.MarkUnsaved();
    logic.OnButtonCancel();
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(logic.m_list.GetItemCount(), 0);
    EXPECT_EQ(filesBelow(folder()), before);
}
