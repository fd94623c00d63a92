#include "platform/ui.h"

#include "platform/paths.h"

#include "support/fixtures.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QTest>
#include <csignal>
#include <functional>
#include <optional>
#include <string>

class UiSeam : public testsupport::ProgramFolderTest {};

TEST_F(UiSeam, CallsReachTheReplacedHandler)
{
    ui().answers.push_back(plat::IDNO);
    EXPECT_EQ(plat::messageBox("Weiter?", "Frage", plat::MB_YESNO | plat::MB_ICONQUESTION), plat::IDNO);
    EXPECT_EQ(plat::messageBox("Fertig", "Information"), plat::IDOK);
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(ui().messages[0].text, "Weiter?");
    EXPECT_EQ(ui().messages[0].flags & 0xF, static_cast<unsigned>(plat::MB_YESNO));

    ui().fileAnswers.push_back(std::string("/tmp/x.dat"));
    plat::FileDialogRequest req;
    req.filter = "Daten (*.dat)|*.dat||";
    EXPECT_EQ(plat::fileDialog(req), "/tmp/x.dat");
    EXPECT_FALSE(plat::fileDialog(req)); // no scripted answer: cancelled

    plat::ProcessRequest p;
    p.program = path("Layout");
    p.arguments = {"a b; rm -rf /", "\"quoted\""};
    EXPECT_TRUE(plat::startProcess(p));
    ASSERT_EQ(ui().processes.size(), 1u);
    EXPECT_EQ(ui().processes[0].arguments[0], "a b; rm -rf /");
}

namespace {

// Where a box or file dialog asked with `owner` stands, through Qt's own handler.
QRect shownAt(const std::function<void()>& ask)
{
    QRect where;
    testsupport::inspectRealDialog(ask, [&](QWidget* dialog) { where = dialog->frameGeometry(); });
    return where;
}

} // namespace

TEST_F(UiSeam, BoxesAndFileDialogsStandCentredOverTheWindowTheyBelongTo)
{
    QMainWindow main;
    main.setGeometry(40, 30, 700, 500);
    main.show();
    QDialog dialog(&main);
    dialog.setGeometry(230, 170, 360, 240);
    dialog.setModal(true);
    dialog.show();
    QDialog hidden; // a dialog still setting itself up

    const auto box = [](QWidget* owner) {
        return [owner] { plat::messageBox("Bitte geben Sie das Ergebnis ein!", "Fehler", plat::MB_OK, owner); };
    };
    plat::FileDialogRequest request;
    request.initialPath = folder();
    const struct {
        const char* what;
        std::function<void()> ask;
        QWidget* over;
    } cases[] = {
        {"box of the dialog", box(&dialog), &dialog},
        {"box of a control in the dialog", box(new QWidget(&dialog)), &dialog},
        {"box without an owner: the modal dialog in front", box(nullptr), &dialog},
        {"box of a hidden window: the one in front", box(&hidden), &dialog},
        {"file dialog of the main window", [&] { plat::fileDialog(request, &main); }, &main},
        {"file dialog without an owner", [&] { plat::fileDialog(request); }, &dialog},
    };
    for (const auto& c : cases) {
        const QRect where = shownAt(c.ask);
        ASSERT_TRUE(where.isValid()) << c.what;
        const QPoint off = where.center() - c.over->frameGeometry().center();
        EXPECT_LE(off.manhattanLength(), 2) << c.what << ": " << off.x() << "," << off.y();
    }
}

TEST_F(UiSeam, AnAnsweredFileDialogEndsOnlyAfterTheWorkOnItsAnswer)
{
    QMainWindow main;
    main.setGeometry(40, 30, 700, 500);
    main.show();
    writeFile("x.dat", "x");
    plat::FileDialogRequest request;
    request.initialPath = folder();
    request.filter = "DAT Files (*.dat)|*.dat||";

    plat::setUiHandler(nullptr);
    QPointer<QFileDialog> shown;
    std::optional<std::string> chosen;
    // Typed as the user types: the completion list opens, and the dialog
    // is answered while it is open.
    const auto answer = [&](QWidget* w) {
        shown = qobject_cast<QFileDialog*>(w);
        auto* name = w->findChild<QLineEdit*>();
        auto* files = w->findChild<QFileSystemModel*>();
        ASSERT_TRUE(shown && name && files);
        // The folder is read in a thread of its own; on a busy machine the
        // completion waits for it, so the test does too.
        const QModelIndex here = files->index(QString::fromStdString(folder()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return files->rowCount(here) > 0; }, 60000));
        QTest::keyClicks(name, QStringLiteral("x.da"));
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget(); }, 60000));
        QTest::keyClicks(name, QStringLiteral("t"));
        static_cast<QDialog*>(shown.data())->accept();
    };
    const bool answered = testsupport::answerRealDialog([&] { chosen = plat::fileDialog(request, &main); }, answer);
    // The answer is there at once; the dialog, hidden, is not yet gone
    // (its end writes to the disk), and nothing of it takes the keys.
    const bool keptWhileAnswered = !shown.isNull() && !shown->isVisible();
    QWidget* popup = QApplication::activePopupWidget();
    const bool ended = QTest::qWaitFor([&shown] { return shown.isNull(); }, 10000);
    plat::setUiHandler(&ui());
    EXPECT_TRUE(answered);
    EXPECT_EQ(chosen, path("x.dat"));
    EXPECT_TRUE(keptWhileAnswered);
    EXPECT_EQ(popup, nullptr);
    EXPECT_TRUE(ended);
}

TEST_F(UiSeam, AWatchedProgramThatEndsWithoutSuccessIsReportedLater)
{
    plat::setUiHandler(nullptr);
    int failed = 0;
    plat::ProcessRequest request{"/bin/sh", {"-c", "exit 3"}, "", [&failed](int code) { failed = code; }};
    const bool started = plat::startProcess(request);
    const bool reported = started && QTest::qWaitFor([&failed] { return failed != 0; }, 60000);
    // One that cannot start says so at once, and nothing comes later.
    request.program = path("fehlt");
    const bool missingStarted = plat::startProcess(request);
    plat::setUiHandler(&ui());
    EXPECT_TRUE(started);
    EXPECT_TRUE(reported);
    EXPECT_EQ(failed, 3);
    EXPECT_FALSE(missingStarted);
}

namespace {

volatile std::sig_atomic_t g_jobSignals = 0;

void countJobSignal(int)
{
    g_jobSignals = g_jobSignals + 1;
}

} // namespace

// A started program's job is none of this program's: what its terminal
// signals to it (a text-mode browser that the desktop's opener runs is
// stopped so, or told of a new window size) never reaches this program.
// Each stand-in signals its whole process group, watched or not.
TEST_F(UiSeam, AStartedProgramsJobSignalsNeverReachThisProgram)
{
    struct sigaction counting = {};
    struct sigaction before = {};
    counting.sa_handler = countJobSignal;
    sigemptyset(&counting.sa_mask);
    ASSERT_EQ(::sigaction(SIGWINCH, &counting, &before), 0);
    g_jobSignals = 0;

    plat::setUiHandler(nullptr);
    const std::string script = "kill -WINCH 0; : > \"$1\"";
    const bool watched = plat::startProcess({"/bin/sh", {"-c", script, "sh", path("watched")}, "", [](int) {}});
    const bool alone = plat::startProcess({"/bin/sh", {"-c", script, "sh", path("alone")}, ""});
    const bool ended = QTest::qWaitFor([this] { return exists("watched") && exists("alone"); }, 30000);
    plat::setUiHandler(&ui());
    ::sigaction(SIGWINCH, &before, nullptr);

    EXPECT_TRUE(watched);
    EXPECT_TRUE(alone);
    ASSERT_TRUE(ended);
    EXPECT_EQ(g_jobSignals, 0);
}
