// Shared main of every test executable: an offscreen QApplication, a private
// home and configuration folder, no print server, and the scripted UI handler.
#include "support/scripted_ui.h"

#include "platform/settingsstore.h"
#include "platform/ui.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Without a home of its own a test could reach the user's files.
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "No temporary home folder: %s\n", qPrintable(home.errorString()));
        return 1;
    }
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/.cache")).toUtf8());
    const QString runtime = home.path() + QStringLiteral("/.runtime");
    if (QDir().mkpath(runtime)) {
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    }
    // The print clients (Qt's print support, lp) ask for a print server at a
    // socket where nothing listens and read a configuration folder that
    // names none, so no job reaches a printer of the machine.
    qputenv("CUPS_SERVER", (runtime + QStringLiteral("/cups.sock")).toUtf8());
    qputenv("CUPS_SERVERROOT", (home.path() + QStringLiteral("/.cups")).toUtf8());
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    // Qt set the process locale from the environment, as on a desktop. A run
    // meant for a locale the machine lacks would quietly run under C and
    // hide every number text that follows the locale.
    if (const QByteArray wanted = qgetenv("VELMORA_TEST_LOCALE"); !wanted.isEmpty()) {
        if (!std::setlocale(LC_ALL, wanted.constData())) {
            std::fprintf(stderr, "The tests run under the locale %s, which this machine lacks (tools/install-deps.sh makes it).\n",
                         wanted.constData());
            return 1;
        }
    }
    plat::setUiHandler(&testsupport::scriptedUi());

    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    plat::setUiHandler(nullptr);
    return result;
}
