#pragma once
// Work a command left to idle steps (platform/idlestep.h) must be done
// before the user can do anything else: whatever the next input is, a
// click in any window, a key, a shortcut, a menu, a wheel turned over a
// field, a drop or a window closed, it is delivered only after the work
// held here was finished. This holds for every window of the program,
// however its input reaches the event, so no path can see the work half
// done. Only the UI thread holds and finishes.

#include <functional>

class QObject;
class QPointF;

namespace plat {

// What a press of a mouse button is aimed at, asked before the work held
// finishes: given the receiver and the press's position in it, a check
// that tells, once the work finished, whether the press still meets what it
// was aimed at (none where that is not the owner's concern).
using PressAim = std::function<std::function<bool()>(QObject* receiver, const QPointF& position)>;

// `finish` runs once, at the latest right before the next user input event
// is delivered, unless releaseHeldWork(owner) comes first. An owner holds
// one piece of work at a time: a second hold replaces the first. A press
// whose `aim` check fails after the work is dropped, and so is the rest of
// its click (a second press or double click of it on the same receiver): it
// acts on nothing rather than on what the finished work put under the
// pointer.
void holdUntilInput(QObject* owner, std::function<void()> finish, PressAim aim = {});
// The work of `owner` ended by itself: its finish is not run.
void releaseHeldWork(QObject* owner);
bool isWorkHeld(const QObject* owner);
// Runs every finish held (in the order held) now; true when any ran. A
// finish is released before it runs: the input its message boxes take
// comes through.
bool finishHeldWork();

} // namespace plat
