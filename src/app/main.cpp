#include "app/gleitorapp.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));

    CGleitorApp theApp;
    // Cancel in the language chooser ends the program quietly.
    if (!theApp.InitInstance())
        return 0;
    return app.exec();
}
