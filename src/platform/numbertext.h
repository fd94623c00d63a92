#pragma once
// Numbers written as text the same way on every desktop. The C library's
// "%f" and its kin follow the process locale, which a Qt application takes
// from the environment: a German desktop would write "1,320500" into the
// list, the event file and the printouts.

#include <string>

namespace plat {

// `value` with `decimals` digits after a full stop, as "%.*f" writes it in
// the C locale ("1.320500" for 1.3205 and 6).
std::string formatFixed(double value, int decimals);

} // namespace plat
