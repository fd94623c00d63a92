// The PDF commands and the blank forms from the view's command table.
#include "view_fixture.h"

#include "controls/controlid.h"
#include "entry/spielberichtdlg.h"
#include "entry/zielbewerbdlg.h"
#include "pdf/pdfausgabe.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"
#include "support/refusedplace.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <filesystem>
#include <functional>

using viewtest::ViewTest;

class PdfCommands : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        router.SetViewCommands(&view->GetCommandMap());
        // The desktop's opener stands in for the reader.
        writeFile("bin/xdg-open", "#!/bin/sh\n");
        // The opener needs the execute bit to count as a program when the search path is looked
        // through.
        testsupport::setMode(path("bin/xdg-open"), 0700);
        m_savedPath = qgetenv("PATH");
        // The path is replaced, not extended, so the desktop's real opener cannot be found in its
        // place.
        qputenv("PATH", QByteArray::fromStdString(plat::fsPath(path("bin")).string()));
    }
    void TearDown() override
    {
        qputenv("PATH", m_savedPath);
        // The runners are static and may hold references to a test's local variables, such as the
        // run counter below, so they must not survive the test.
        CPdfAusgabe::SetDialogRunners({}, {});
        CPdfAusgabe::SetStartCardRunner({});
        ViewTest::TearDown();
    }
    CommandRouter router;

private:
    QByteArray m_savedPath;
};

TEST_F(PdfCommands, BlankFormCommandsShowTheirFormsAndClearThePrintMark)
{
    const std::pair<int, const char*> commands[] = {{cmd::SheetTarget, "Zielbewerb.pdf"},
                                                    {cmd::SheetRefereeReport, "Spielbericht.pdf"},
                                                    {cmd::SheetPlayerPass, "Spielerpass.pdf"},
                                                    {cmd::SheetTournaments, "Turniere.pdf"},
                                                    {cmd::SheetTeamCardFront, "Mannschaftskarte_Vorderseite.pdf"},
                                                    {cmd::SheetTeamCardBack, "Mannschaftskarte_Rueckseite.pdf"}};
    for (const auto& [id, form] : commands) {
        // Forgets the process of the form before, so that the count of one below belongs to this
        // command alone.
        ui().reset();
        // Set anew for each form; otherwise only the first round would show that the command
        // clears it.
        view->m_pdfPrintOnly = true;
        EXPECT_TRUE(router.Execute(id));
        ASSERT_EQ(ui().processes.size(), 1u) << form;
        EXPECT_EQ(ui().processes[0].program, path("bin/xdg-open"));
        // Blank forms are opened straight from "Startkarten"; the filled documents in the tests
        // below go to "Dokumente".
        EXPECT_EQ(ui().processes[0].arguments, std::vector<std::string>{path(std::string("Startkarten/") + form)});
        EXPECT_FALSE(view->m_pdfPrintOnly);
    }
}

TEST_F(PdfCommands, RefereeReportIsWrittenIntoDocumentsAndShown)
{
    view->m_pdfPrintOnly = true;
    int runs = 0;
    // The first runner answers for the referee report, the second for the target cards. The second
    // stays empty, as this test does not ask for them.
    CPdfAusgabe::SetDialogRunners(
        [&runs](CGleitorViewData&, const std::string&, const std::string&) {
            ++runs;
            return std::optional<RefereeReportInput>(RefereeReportInput{});
        },
        {});
    EXPECT_TRUE(router.Execute(cmd::PdfRefereeReport));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(exists("Dokumente/Spielbericht_Schiedsrichter.pdf"));
    // The folder's box, then the reader shows (not prints) the report.
    EXPECT_EQ(ui().messages.size(), 1u);
    ASSERT_EQ(ui().processes.size(), 1u);
    EXPECT_EQ(ui().processes[0].arguments,
              std::vector<std::string>{path("Dokumente/Spielbericht_Schiedsrichter.pdf")});
}

TEST_F(PdfCommands, TargetCardsShowThemselvesOnce)
{
    view->m_list.InsertColumn(0, "Platz");
    view->m_list.InsertColumn(1, "Nr");
    view->m_list.InsertColumn(2, "Name");
    view->m_list.InsertItem(0, "1");
    CPdfAusgabe::SetDialogRunners({}, [](CGleitorViewData&, const std::string&, const std::string&) {
        TargetCardsInput input;
        input.fromNumber = input.toNumber = "0";
        return std::optional<TargetCardsInput>(input);
    });
    EXPECT_TRUE(router.Execute(cmd::PdfTargetStartCards));
    // Exactly one start: a second one would open the same document twice.
    ASSERT_EQ(ui().processes.size(), 1u);
    EXPECT_EQ(ui().processes[0].arguments, std::vector<std::string>{path("Dokumente/Zielbewerb.pdf")});
}

namespace {

// Ends the next modal dialog with its button `id` once it shows, and tells
// which dialog it was.
QString answerNextDialog(const std::function<void()>& open, int id)
{
    QString shownClass;
    QTimer poll;
    // With an interval of 0 the timer fires whenever the event loop has nothing else to do, so the
    // dialog is answered as soon as it stands.
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* shown = QApplication::activeModalWidget();
        // No visible modal dialog yet: the timer keeps running and looks again on its next turn.
        if (!shown || !shown->isVisible())
            return;
        // Stopped before the click, so that a later dialog is not answered as well.
        poll.stop();
        // The class name is taken before the click, which may end the dialog.
        shownClass = QString::fromLatin1(shown->metaObject()->className());
        if (auto* button = qobject_cast<QAbstractButton*>(FindDlgItem(shown, id)))
            button->click();
    });
    // Has to start before open(), which does not return while the modal dialog is up; the timer
    // fires inside that dialog's own event loop.
    poll.start();
    open();
    // Stays empty if no dialog came up, so the caller's comparison with a class name fails.
    return shownClass;
}

} // namespace

// Without runners set, the commands ask through the program's own dialogs:
// OK writes and shows the document with what the dialog held, Cancel
// writes and shows nothing.
TEST_F(PdfCommands, TheProgramsOwnDialogsAskForTheDocuments)
{
    view->m_VeranstaltungsVerein = "EV Testdorf";
    view->m_modeTeam = true; // the certificates need an event mode
    view->m_list.InsertColumn(0, "Platz");
    view->m_list.InsertColumn(1, "Nr");
    view->m_list.InsertColumn(2, "Name");
    view->m_list.InsertItem(0, "1");
    struct Case {
        int command;
        const char* dialog;
        const char* file;
    };
    const Case cases[] = {{cmd::PdfRefereeReport, "CSpielberichtDlg", "Dokumente/Spielbericht_Schiedsrichter.pdf"},
                          {cmd::PdfTargetStartCards, "CZielbewerbDlg", "Dokumente/Zielbewerb.pdf"},
                          {cmd::PdfStartCardBothSides, "CMannschaftsstartkarteDlg",
                           "Dokumente/Mannschaftsstartkarte_Vor_Rueckseite.pdf"},
                          {cmd::PdfCertificates, "CUrkundeDlg", "Dokumente/Urkunde.pdf"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        ui().reset();
        // Cancel comes first, while the file does not exist yet. After the OK run its absence
        // could no longer be checked.
        EXPECT_EQ(answerNextDialog([&] { router.Execute(c.command); }, plat::IDCANCEL), QString::fromLatin1(c.dialog));
        EXPECT_FALSE(exists(c.file));
        EXPECT_TRUE(ui().processes.empty());

        EXPECT_EQ(answerNextDialog([&] { router.Execute(c.command); }, plat::IDOK), QString::fromLatin1(c.dialog));
        ASSERT_TRUE(exists(c.file));
        // Cancel started nothing and the record was cleared before it, so this one process comes
        // from OK.
        ASSERT_EQ(ui().processes.size(), 1u);
        EXPECT_EQ(ui().processes[0].arguments, std::vector<std::string>{path(c.file)});
    }
    // The report is uncompressed: the host club preset in the dialog is in it.
    EXPECT_NE(readFile("Dokumente/Spielbericht_Schiedsrichter.pdf").find("(EV Testdorf)"), std::string::npos);
}

// A user who cannot write the program folder gets the documents in "Dokumente"
// of the user's own folder, and the reader is handed that file.
TEST_F(PdfCommands, DocumentsGoToTheUsersOwnFolderWhereTheProgramFolderCannotBeWritten)
{
    view->m_modeTeam = true;
    view->m_list.InsertColumn(0, "Platz");
    view->m_list.InsertColumn(1, "Nr");
    view->m_list.InsertColumn(2, "Name");
    view->m_list.InsertItem(0, "1");
    CPdfAusgabe::SetDialogRunners(
        [](CGleitorViewData&, const std::string&, const std::string&) {
            return std::optional<RefereeReportInput>(RefereeReportInput{});
        },
        [](CGleitorViewData&, const std::string&, const std::string&) {
            TargetCardsInput input;
            // Both ends of the number range are "0", and the document is still written and shown.
            input.fromNumber = input.toNumber = "0";
            return std::optional<TargetCardsInput>(input);
        });
    plat::createFolders(plat::settingsFolder());
    // A named object, because the folder has to stay refused through all the cases; a temporary
    // would be gone at the end of this statement.
    testsupport::RefusedPlace locked(folder());
    const std::string own = plat::joinPath(plat::settingsFolder(), "Dokumente");
    struct Case {
        std::function<void()> run;
        const char* file;
    };
    // The certificates have no runner in SetDialogRunners, so their own dialog is opened and ended
    // with OK.
    const Case cases[] = {
        {[&] { router.Execute(cmd::PdfRefereeReport); }, "Spielbericht_Schiedsrichter.pdf"},
        {[&] { router.Execute(cmd::PdfTargetStartCards); }, "Zielbewerb.pdf"},
        {[&] { answerNextDialog([&] { router.Execute(cmd::PdfCertificates); }, plat::IDOK); }, "Urkunde.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ui().reset();
        c.run();
        const std::string file = plat::joinPath(own, c.file);
        EXPECT_TRUE(plat::fileExists(file));
        // exists() looks in the program folder: the document must be in the user's folder instead,
        // not in both.
        EXPECT_FALSE(exists(std::string("Dokumente/") + c.file));
        ASSERT_EQ(ui().processes.size(), 1u);
        // The reader gets the full path in the user's folder, the place where the file was really
        // written.
        EXPECT_EQ(ui().processes[0].arguments, std::vector<std::string>{file});
    }
}
