// A job for a printer goes to the print command `lp`. Here a stand-in of
// the test's own is the only `lp` on PATH: no job reaches a printer.
#include "platform/printjoboutput.h"

#include "platform/paths.h"

#include "support/fixtures.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Outcome = plat::PrinterHandOver::Outcome;

const std::string kPrinter = "Bahnb\xFCro"; // Windows-1252, as the program holds it

class PrintHandOver : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        m_savedPath = qgetenv("PATH");
        plat::createFolders(path("bin"));
        qputenv("PATH", QByteArray::fromStdString(plat::fsPath(path("bin")).string()));
        ui().runStarts = true;
        writeFile("job.prn", "%PDF-1.4\n");
    }
    void TearDown() override
    {
        plat::setPrintHandOverLimitForTesting(0);
        qputenv("PATH", m_savedPath);
        ProgramFolderTest::TearDown();
    }
    // The stand-in writes down its arguments, one a line, then runs `body`.
    void fakeLp(const std::string& body)
    {
        writeFile("bin/lp", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n" + body + "\n");
        testsupport::setMode(path("bin/lp"), 0700);
    }
    plat::PrinterHandOver handOver()
    {
        return plat::handOverToPrinter(kPrinter, {"-d", kPrinter, "--", path("job.prn")});
    }

private:
    QByteArray m_savedPath;
};

} // namespace

TEST_F(PrintHandOver, TellsWhatTheQueueSaidOrThatThereIsNoPrintCommand)
{
    const struct {
        const char* name;
        const char* lp; // nullptr: no print command at all
        Outcome outcome;
        std::string reason;
        int exitCode;
    } cases[] = {
        // A paused queue takes the job as any other and prints it later.
        {"accepted", "echo 'request id is Bahnbuero-7 (1 file(s))'", Outcome::HandedOver, "", 0},
        {"not accepting jobs", "echo 'lp: Destination \"Bahnbuero\" is not accepting jobs.' >&2; exit 1",
         Outcome::Refused, "lp: Destination \"Bahnbuero\" is not accepting jobs.", 1},
        {"queue removed", "echo 'lp: The printer or class does not exist.' >&2; exit 1", Outcome::Refused,
         "lp: The printer or class does not exist.", 1},
        {"no words", "exit 3", Outcome::Refused, "", 3},
        {"ended on a signal", "kill -KILL $$", Outcome::Refused, "", -1},
        {"not installed", nullptr, Outcome::NoCommand, "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(plat::fsPath(path("bin/lp")));
        std::filesystem::remove(plat::fsPath(path("bin/lp.args")));
        if (c.lp)
            fakeLp(c.lp);
        const plat::PrinterHandOver got = handOver();
        EXPECT_EQ(got.outcome, c.outcome);
        EXPECT_EQ(got.printer, kPrinter);
        EXPECT_EQ(got.reason, c.reason);
        if (c.outcome == Outcome::Refused) {
            EXPECT_EQ(got.exitCode, c.exitCode);
        }
        if (c.lp) {
            EXPECT_EQ(readFile("bin/lp.args"), "-d\nBahnb\xC3\xBCro\n--\n" + path("job.prn") + "\n");
        }
    }
}

TEST_F(PrintHandOver, AHandOverThatDoesNotReturnIsEndedAtItsLimitWhileTheWindowsPaint)
{
    // The stand-in waits for a writer that never comes, as a print system
    // that does not answer.
    const std::string hold = path("hold");
    ASSERT_EQ(::mkfifo(plat::fsPath(hold).c_str(), 0600), 0);
    fakeLp("exec /bin/cat '" + hold + "'");
    plat::setPrintHandOverLimitForTesting(400);

    struct Window : QWidget {
        int paints = 0;
        void paintEvent(QPaintEvent*) override { ++paints; }
    } window;
    window.resize(200, 100);
    window.show();
    QCoreApplication::processEvents();
    window.paints = 0;
    bool waitCursor = false;
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, [&] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        waitCursor = waitCursor || (cursor && cursor->shape() == Qt::WaitCursor);
        window.update();
    });
    repaint.start(20);

    QElapsedTimer clock;
    clock.start();
    const plat::PrinterHandOver got = handOver();
    const qint64 waited = clock.elapsed();
    repaint.stop();

    EXPECT_EQ(got.outcome, Outcome::NoAnswer);
    EXPECT_EQ(got.printer, kPrinter);
    EXPECT_EQ(got.limitSeconds, 1);
    EXPECT_GE(waited, 400);
    EXPECT_LT(waited, 30000);
    EXPECT_GT(window.paints, 0);
    EXPECT_TRUE(waitCursor);
    // The stand-in was ended: nobody reads the pipe any more.
    const int writer = ::open(plat::fsPath(hold).c_str(), O_WRONLY | O_NONBLOCK);
    EXPECT_LT(writer, 0);
    EXPECT_EQ(errno, ENXIO);
    if (writer >= 0)
        ::close(writer);
}
