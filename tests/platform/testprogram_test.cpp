// What every test program keeps away from: the machine's print server.
#include "platform/filewriter.h"

#include "support/fixtures.h"

#include <QHostAddress>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTcpServer>
#include <QTcpSocket>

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
