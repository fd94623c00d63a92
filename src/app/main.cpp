#include "app/gleitorapp.h"
#include "platform/steptimes.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QWidget>
#include <QWindow>

namespace {

// With VELMORA_TIMES set: every press, every widget painted and every
// repaint of a window put on the screen, timed from the press.
class StepTimesFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::KeyPress || type == QEvent::MouseButtonPress) && qobject_cast<QWindow*>(watched)) {
            const QByteArray key = type == QEvent::KeyPress
                                       ? QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()).toString().toUtf8()
                                       : QByteArray("button");
            plat::markInput("press", key.constData());
        } else if (type == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(watched);
            const QRect r = static_cast<QPaintEvent*>(event)->rect();
            QWidget* named = widget;
            while (named && named->objectName().isEmpty() && named->parentWidget())
                named = named->parentWidget();
            const QByteArray what = QByteArray(watched->metaObject()->className()) + " in "
                                    + (named ? named->objectName().toUtf8() : QByteArray()) + " "
                                    + QByteArray::number(r.width()) + "x" + QByteArray::number(r.height());
            plat::markStep("paint", what.constData());
        } else if (type == QEvent::UpdateRequest && !m_inside) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->isWindow()) {
                m_inside = true;
                const bool done = QCoreApplication::sendEvent(widget, event);
                m_inside = false;
                plat::markStep("flushed", watched->metaObject()->className());
                return done;
            }
        }
        return false;
    }

private:
    bool m_inside = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    // Outside a desktop session no icon theme is set; the toolbar then takes
    // its pictures from a common theme where one is installed.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QStringLiteral("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    StepTimesFilter stepTimes;
    if (plat::stepTimesOn()) {
        app.installEventFilter(&stepTimes);
        // A blinking cursor would count as a repaint of every command.
        QApplication::setCursorFlashTime(0);
    }

    CGleitorApp theApp;
    // Cancel in the language chooser ends the program quietly.
    if (!theApp.InitInstance())
        return 0;
    return app.exec();
}
