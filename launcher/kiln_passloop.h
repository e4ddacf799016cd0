#pragma once

#include <functional>

/**
 * The main program's restart loop: one start-up pass after another until a pass returns false (another instance
 * runs) or ends the program. A pass ends the program by throwing the integer kProgramEnd (kiln_launch does, after
 * a quit or a login dialog closed unaccepted): that is the program's normal end, status 0, with a debug line only.
 * Any other exception is a failure: its text goes to the console ("main exception!" for one without a text) and
 * the status is 1. The X display stays connected from the first pass to the last (kiln_display_hold).
 */
namespace kiln_passloop {

/// What kiln_launch throws to end the program.
constexpr int kProgramEnd = 1;

/// Runs @p pass until it returns false or throws; the status the program ends with.
int run(const std::function<bool()>& pass);

} // namespace kiln_passloop
