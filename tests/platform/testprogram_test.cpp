// What every test program keeps away from: the machine's print server, and
// every place outside its own folders.
#include "platform/filewriter.h"
#include "platform/paths.h"

#include "support/fixtures.h"

#include <QHostAddress>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <filesystem>
#include <gtest/gtest-spi.h>
#include <sys/stat.h>

namespace {

constexpr const char* kProbe = "VELMORA_TEST_PRINT_PROBE";

} // namespace

class TestProgram : public testsupport::ProgramFolderTest {};

// Started where a print server with a default printer is named (as on a
// desktop with a CUPS printer), a test program that sets up printers and
// lists them asks no print server: none of its jobs can reach a printer.
TEST_F(TestProgram, AsksNoPrintServerWhereTheMachineNamesOne)
{
    if (const QByteArray ran = qgetenv(kProbe); !ran.isEmpty()) {
        QPrinter printer(QPrinter::HighResolution);
        EXPECT_TRUE(QPrinterInfo::availablePrinters().isEmpty());
        EXPECT_TRUE(QPrinterInfo::defaultPrinter().isNull());
        plat::writeFileAtomic(ran.toStdString(), "");
        return;
    }
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    int asked = 0;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            ++asked;
            socket->abort();
            socket->deleteLater();
        }
    });
    const std::string ran = path("ran");
    const std::string at = "127.0.0.1:" + std::to_string(server.serverPort());
    EXPECT_EQ(testsupport::runThisTestProgram("TestProgram.AsksNoPrintServerWhereTheMachineNamesOne",
                                              {{kProbe, ran}, {"CUPS_SERVER", at}, {"PRINTER", "Bahnbuero"}}),
              0);
    EXPECT_TRUE(exists("ran"));
    // A connection the program made is taken up here now.
    server.waitForNewConnection(0);
    EXPECT_EQ(asked, 0);
}

// A test sets modes only on its own files and folders: through a link it
// made (to a file of its own here, to /dev/null in a real test) it changes
// nothing, nor anywhere outside the temporary folder.
TEST_F(TestProgram, SetsNoModeThroughALinkNorOutsideItsFolders)
{
    namespace fs = std::filesystem;
    auto mode = [](const std::string& p) {
        struct stat st {};
        EXPECT_EQ(::stat(plat::fsPath(p).c_str(), &st), 0) << p;
        return st.st_mode & 07777;
    };
    writeFile("real/file", "x");
    ASSERT_TRUE(testsupport::setMode(path("real/file"), 0600));
    fs::create_symlink("real/file", plat::fsPath(path("link")));
    fs::create_directory_symlink("real", plat::fsPath(path("folder-link")));

    EXPECT_NONFATAL_FAILURE(testsupport::setMode(path("link"), 0755), "is a link");
    EXPECT_EQ(mode(path("real/file")), 0600u);
    // A folder that is a link still leads to the test's own file.
    EXPECT_TRUE(testsupport::setMode(path("folder-link/file"), 0640));
    EXPECT_EQ(mode(path("real/file")), 0640u);
    EXPECT_NONFATAL_FAILURE(testsupport::setMode(path("folder-link"), 0755), "is a link");

    // The root folder, asked for the mode it has: even a helper that did
    // set it would change nothing. (The checkout itself may lie in the
    // temporary folder.)
    const std::string outside = "/";
    const unsigned before = mode(outside);
    EXPECT_NONFATAL_FAILURE(testsupport::setMode(outside, before), "outside the temporary folder");
    EXPECT_EQ(mode(outside), before);
}
