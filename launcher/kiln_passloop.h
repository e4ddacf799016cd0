#pragma once

#include <functional>

/**
 * The main program's restart loop: one start-up pass after another until a pass returns false (another instance
 * runs, status 0) or ends the program. A pass ends the program by throwing: the integer kProgramEnd after a quit
 * or a login dialog closed unaccepted (kiln_launch does), a text for a start-up error, a standard exception. Every
 * such end writes one line to the console (the exception's text, "main exception!" for one without a text, the
 * integer included) and gives the status 1. The X display stays connected from the first pass to the last
 * (kiln_display_hold).
 */
namespace kiln_passloop {

/// What kiln_launch throws to end the program.
constexpr int kProgramEnd = 1;

/// Runs @p pass until it returns false or throws; the status the program ends with.
int run(const std::function<bool()>& pass);

} // namespace kiln_passloop
