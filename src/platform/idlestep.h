#pragma once
// Work the program does while it waits for the user, a step at a time. A
// step is posted below every other event, a window's repaint too: what a
// command changed is on the screen before the next step runs, and a key
// pressed meanwhile is handled between two steps.

#include <functional>

class QObject;

namespace plat {

// Runs `step` once on this thread when the events posted before it (and
// the repaints they ask for) are done; not at all once `receiver` is gone.
void postIdleStep(QObject* receiver, std::function<void()> step);

} // namespace plat
