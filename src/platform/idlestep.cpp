#include "platform/idlestep.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace plat {

namespace {

const QEvent::Type kStepType = static_cast<QEvent::Type>(QEvent::registerEventType());

class StepEvent : public QEvent {
public:
    StepEvent(QObject* receiver, std::function<void()> step)
        : QEvent(kStepType)
        , m_receiver(receiver)
        , m_step(std::move(step))
    {
    }
    void Run()
    {
        if (m_receiver)
            m_step();
    }

private:
    QPointer<QObject> m_receiver;
    std::function<void()> m_step;
};

// Takes the steps; lives as long as the program.
class Stepper : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() != kStepType)
            return QObject::event(e);
        static_cast<StepEvent*>(e)->Run();
        return true;
    }
};

} // namespace

void postIdleStep(QObject* receiver, std::function<void()> step)
{
    static Stepper* stepper = new Stepper;
    // A repaint is posted at low priority; a step comes after it.
    QCoreApplication::postEvent(stepper, new StepEvent(receiver, std::move(step)), Qt::LowEventPriority - 1);
}

} // namespace plat
