#pragma once

#include <QString>

/**
 * The main program's last words. A crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) writes a text report (the
 * signal, the thread and the backtrace addresses) to "<application dir>/log/crash.dmp" and starts the message-box
 * program with "amber field is crashed!" and "app crash"; it writes no memory image, which would hold the password
 * and the token. An allocation that fails starts the message-box program with "no more memory!" and then fails.
 */
namespace kiln_crashhandler {

/// Installs both handlers; the texts are translated and the paths fixed now, since a crash may not allocate.
void install(const QString& applicationDir);

} // namespace kiln_crashhandler
