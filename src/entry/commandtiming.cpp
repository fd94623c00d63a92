/*
 * Measures how long the application takes to repaint after a button click or a press of Return,
 * Enter or space. Install puts one event filter on the application; such an input starts the
 * clock, each repaint event stores its time and restarts a quiet timer, and Report prints the
 * result when that timer runs out or another key or click comes. The filter, the timer and Mark
 * share the state in Timing, where m_running tells whether a measurement is open.
 */
#include "entry/commandtiming.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <string>

namespace entrytiming {

namespace {

bool g_enabled = false;

class Timing : public QObject {
public:
    Timing()
    {
        // The report comes 400 ms after the last repaint, not after the input: repaints at 12 and
        // 80 ms give a report near 480 ms that names 80.0 ms.
        m_quiet.setSingleShot(true);
        m_quiet.setInterval(400);
        connect(&m_quiet, &QTimer::timeout, this, [this] { Report(); });
    }

    void Mark(const char* step)
    {
        if (m_running)
            std::fprintf(stderr, "timing:   %-28s %8.1f ms\n", step, m_clock.nsecsElapsed() / 1e6);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (!watched->isWidgetType() || static_cast<QKeyEvent*>(event)->isAutoRepeat())
                break;
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
                Start(key == Qt::Key_Space ? "space" : "Return", event);
            else
                Report();
            break;
        }
        case QEvent::MouseButtonPress:
            if (auto* button = qobject_cast<QAbstractButton*>(watched); button && button->isEnabled())
                Start(button->text().toLocal8Bit().toStdString(), event);
            else if (watched->isWidgetType())
                Report();
            break;
        case QEvent::UpdateRequest:
        case QEvent::Expose:
            if (m_running) {
                // Once the repaint is on the screen.
                QTimer::singleShot(0, this, [this] {
                    if (!m_running)
                        return;
                    m_lastPaint = m_clock.nsecsElapsed();
                    ++m_paints;
                    // The integer division cuts to tenths of a millisecond: 12345678 ns become
                    // 123, then 12.3, printed as "12.300" after the cut to six characters.
                    m_paintTimes += " " + std::to_string(m_lastPaint / 100000 / 10.0).substr(0, 6);
                    m_quiet.start();
                });
            }
            break;
        default:
            break;
        }
        // The filter only watches: false lets the event go on to its receiver.
        return false;
    }

private:
    void Start(const std::string& what, const QEvent* input)
    {
        // A key or click reaches the widget and then each of its parents: one input.
        const quint64 stamp = static_cast<const QInputEvent*>(input)->timestamp();
        // Address and timestamp must both match, as a later event can lie at the same address.
        if (m_running && input == m_input && stamp == m_inputStamp)
            return;
        Report();
        m_input = input;
        m_inputStamp = stamp;
        m_what = what;
        m_running = true;
        m_paints = 0;
        m_lastPaint = 0;
        m_paintTimes.clear();
        m_clock.start();
        std::fprintf(stderr, "timing: %s pressed\n", m_what.c_str());
        m_quiet.start();
    }

    void Report()
    {
        if (!m_running)
            return;
        m_quiet.stop();
        m_running = false;
        std::fprintf(stderr, "timing: %s: %.1f ms to the last repaint (repaints at%s)\n", m_what.c_str(),
                     m_lastPaint / 1e6, m_paintTimes.c_str());
    }

    QElapsedTimer m_clock;
    const QEvent* m_input = nullptr;
    quint64 m_inputStamp = 0;
    QTimer m_quiet;
    std::string m_what;
    bool m_running = false;
    int m_paints = 0;
    std::string m_paintTimes;
    qint64 m_lastPaint = 0;
};

Timing* g_timing = nullptr;

} // namespace

void Install()
{
    static bool checked = false;
    if (checked)
        return;
    // Set before the test, so the first call decides for good: it has to come after the
    // QApplication exists.
    checked = true;
    if (qEnvironmentVariableIsEmpty("VELMORA_TIMING") || !qApp)
        return;
    // A blinking cursor would count as a repaint of the command.
    QApplication::setCursorFlashTime(0);
    g_timing = new Timing;
    g_timing->setParent(qApp);
    qApp->installEventFilter(g_timing);
    g_enabled = true;
}

bool Enabled()
{
    return g_enabled;
}

void Mark(const char* step)
{
    if (g_enabled)
        g_timing->Mark(step);
}

} // namespace entrytiming
