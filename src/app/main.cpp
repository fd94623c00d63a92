#include "app/gleitorapp.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    // Outside a desktop session no icon theme is set; the toolbar then takes
    // its pictures from a common theme where one is installed.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QStringLiteral("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));

    CGleitorApp theApp;
    // Cancel in the language chooser ends the program quietly.
    if (!theApp.InitInstance())
        return 0;
    return app.exec();
}
