#include "app/gleitorapp.h"
#include "platform/steptimes.h"

#include <QApplication>
#include <QIcon>

#include <clocale>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Qt took the process locale from the environment. Our own number texts
    // never follow it; the C library's number functions in libraries below
    // us should not either.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    // Outside a desktop session no icon theme is set; the toolbar then takes
    // its pictures from a common theme where one is installed.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QStringLiteral("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    // With VELMORA_TIMES set: every press, every widget painted and every
    // repaint of a window put on the screen, timed from the press.
    plat::watchWindowTimes(app);
    if (plat::stepTimesOn()) {
        // A blinking cursor would count as a repaint of every command.
        QApplication::setCursorFlashTime(0);
    }

    CGleitorApp theApp;
    // Cancel in the language chooser ends the program quietly.
    if (!theApp.InitInstance())
        return 0;
    return app.exec();
}
