/*
 * Measures the time from a key or button press to the pixels that follow it. WindowTimes filters
 * the events of the whole application: a press goes to markInput, which moves the zero point
 * g_inputAt, while paints and finished window updates go to markStep. Both end in print, which
 * writes to stderr or, under test, to a log. All readings come from one clock, so any two of them
 * can be subtracted.
 */
#include "platform/steptimes.h"

#include "platform/numbertext.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMetaEnum>
#include <QPaintEvent>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace plat {

namespace {
QElapsedTimer& clock()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}
// Clock reading of the last press in nanoseconds; until the first press it is 0, so both printed
// times are equal.
qint64 g_inputAt = 0;
// Time stamp of the last press marked; 0 stands for none and never counts as a repeat.
quint64 g_inputStamp = 0;
const bool g_fromEnvironment = std::getenv("VELMORA_TIMES") != nullptr;
std::vector<std::string>* g_log = nullptr;

QByteArray describe(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        return QKeySequence(static_cast<const QKeyEvent*>(event)->keyCombination()).toString().toUtf8();
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return "button";
    default:
        // A type without a name yields null, which QByteArray turns into an empty text that print
        // can still take.
        return QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type());
    }
}

// The window's widget, for its name in the marks.
const char* windowClass(QObject* window)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == window)
            return widget->metaObject()->className();
    return window->metaObject()->className();
}

class WindowTimes : public QObject {
public:
    explicit WindowTimes(QObject* parent)
        : QObject(parent)
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::ShortcutOverride
            || ((type == QEvent::KeyPress || type == QEvent::MouseButtonPress) && watched->isWindowType())) {
            markInput(event);
        } else if (type == QEvent::Paint && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            const QRect r = static_cast<QPaintEvent*>(event)->rect();
            QWidget* named = widget;
            // Many widgets have no object name, so the nearest named ancestor tells where the
            // paint happened; if none has one, the name stays empty.
            while (named->objectName().isEmpty() && named->parentWidget())
                named = named->parentWidget();
            const QByteArray what = QByteArray(watched->metaObject()->className()) + " in "
                                    + named->objectName().toUtf8() + " " + QByteArray::number(r.width()) + "x"
                                    + QByteArray::number(r.height());
            markStep("paint", what.constData());
            ++m_paints;
        } else if (m_depth == 0 && paintsAndFlushes(watched, type)) {
            // Painted and handed to the window system within the delivery:
            // the window's backing store is flushed before it returns.
            const int paintsBefore = m_paints;
            // sendEvent runs the application's filters again, this one included. The raised depth
            // lets the event through the second time instead of sending it without end; updates
            // nested inside it are not timed apart, but their paints count here.
            ++m_depth;
            QCoreApplication::sendEvent(watched, event);
            --m_depth;
            // An update during which no widget painted leaves no mark.
            if (m_paints != paintsBefore)
                markStep("flushed", windowClass(watched));
            return true; // delivered
        }
        return false;
    }

private:
    // A widget window repaints what it was asked to on an update request;
    // a window just shown paints for the first time on its exposure.
    static bool paintsAndFlushes(QObject* watched, QEvent::Type type)
    {
        if (watched->isWidgetType())
            return type == QEvent::UpdateRequest && static_cast<QWidget*>(watched)->isWindow();
        return watched->isWindowType()
               && (type == QEvent::Expose || type == QEvent::UpdateRequest || type == QEvent::Paint);
    }

    int m_depth = 0;
    int m_paints = 0;
};

} // namespace

// Must stay below g_fromEnvironment: variables of one file are initialised in order, and above it
// this would read false.
bool steptimes_detail::on = g_fromEnvironment;

void steptimes_detail::print(const char* what, const char* detail)
{
    if (g_log) {
        g_log->push_back(std::string(what) + (detail ? " " : "") + (detail ? detail : ""));
        return;
    }
    const qint64 now = clock().nsecsElapsed();
    // Milliseconds with a full stop whatever the desktop's locale, right-aligned.
    auto ms = [](double value, size_t width) {
        // Pads on the left only: 12500000 ns is 12.500, six characters, so a width of 10 puts four
        // spaces before it.
        std::string text = formatFixed(value, 3);
        return std::string(text.size() < width ? width - text.size() : 0, ' ') + text;
    };
    std::fprintf(stderr, "times %s ms  +%s ms  %s%s%s\n", ms(now / 1e6, 10).c_str(), ms((now - g_inputAt) / 1e6, 8).c_str(),
                 what, detail ? " " : "", detail ? detail : "");
}

void markInput(const QEvent* event)
{
    if (!steptimes_detail::on)
        return;
    // Only input events carry a time stamp; any other event gets 0 and starts a new count each
    // time.
    const quint64 stamp = event->isInputEvent() ? static_cast<const QInputEvent*>(event)->timestamp() : 0;
    if (stamp != 0 && stamp == g_inputStamp)
        return;
    g_inputStamp = stamp;
    g_inputAt = clock().nsecsElapsed();
    steptimes_detail::print("press", describe(event).constData());
}

void watchWindowTimes(QApplication& app)
{
    // Tested once, at the call: without VELMORA_TIMES, a test has to set its log first or no
    // filter is installed.
    if (!steptimes_detail::on)
        return;
    app.installEventFilter(new WindowTimes(&app));
}

void setStepTimesLogForTesting(std::vector<std::string>* log)
{
    g_log = log;
    // Taking the log away falls back to what the environment asked for, not simply to off.
    steptimes_detail::on = log || g_fromEnvironment;
}

} // namespace plat
