#include "platform/idlestep.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records its repaints.
class Painted : public QWidget {
public:
    std::vector<std::string>* log = nullptr;

protected:
    void paintEvent(QPaintEvent*) override { log->push_back("paint"); }
};

TEST(IdleStep, ARepaintAskedForBeforeTheStepComesFirst)
{
    std::vector<std::string> log;
    Painted window;
    window.log = &log;
    window.resize(40, 30);
    window.show();
    QCoreApplication::processEvents();
    log.clear();

    // A command changes the window and the program goes on reading; the
    // window shows the change before the first step is taken.
    window.update();
    plat::postIdleStep(&window, [&log] { log.push_back("step"); });
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"paint", "step"}));
}

TEST(IdleStep, NoStepForAReceiverThatIsGone)
{
    int steps = 0;
    auto receiver = std::make_unique<QObject>();
    plat::postIdleStep(receiver.get(), [&steps] { ++steps; });
    plat::postIdleStep(receiver.get(), [&steps] { ++steps; });
    receiver.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(steps, 0);
}

} // namespace
