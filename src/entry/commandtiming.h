#pragma once
// The lane-card dialog's own times on a real screen, for whoever tunes it:
// with VELMORA_TIMING set, every click of a button and every Return, Enter
// or space starts a measurement, and when the program has been quiet for a
// while one line on stderr gives the time from that input to the last
// repaint it caused (also after the dialog closed: the list's repaint). The
// marks the commands set name the time of each step since the input.
// Unset, nothing is installed and a mark costs a test of one flag.

namespace entrytiming {

// Installs the measurement once, when the variable is set.
void Install();
bool Enabled();
// A step of the command measured ended: its name and time go to stderr.
void Mark(const char* step);

} // namespace entrytiming
