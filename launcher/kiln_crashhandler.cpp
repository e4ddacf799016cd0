#include "kiln_crashhandler.h"
#include "kiln_launcher_logging.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <new>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Everything the signal handler needs is prepared here: it may only call async-signal-safe functions.
QByteArray g_reportPath;
QByteArray g_messageBoxProgram;
QByteArray g_crashText;
QByteArray g_crashTitle;
QByteArray g_memoryText;
QByteArray g_memoryTitle;

void writeText(int fd, const char* text)
{
    const size_t length = std::strlen(text);
    size_t written = 0;
    while (written < length) {
        const ssize_t n = ::write(fd, text + written, length - written);
        if (n <= 0)
            return;
        written += size_t(n);
    }
}

void writeNumber(int fd, long value)
{
    char buffer[32];
    int i = sizeof(buffer) - 1;
    buffer[i] = '\0';
    const bool negative = value < 0;
    unsigned long v = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        buffer[--i] = char('0' + v % 10);
        v /= 10;
    } while (v != 0 && i > 1);
    if (negative)
        buffer[--i] = '-';
    writeText(fd, buffer + i);
}

/// Starts the message-box program detached (a grandchild), without the shell.
void startMessageBox(const char* text, const char* title)
{
    if (g_messageBoxProgram.isEmpty())
        return;
    const pid_t child = fork();
    if (child == 0) {
        if (fork() == 0) {
            setsid();
            char* const args[] = {const_cast<char*>(g_messageBoxProgram.constData()), const_cast<char*>(text),
                                  const_cast<char*>(title), nullptr};
            execv(g_messageBoxProgram.constData(), args);
        }
        _exit(0);
    }
    if (child > 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

void onCrash(int signalNumber)
{
    const int fd = ::open(g_reportPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
        writeText(fd, "signal: ");
        writeNumber(fd, signalNumber);
        writeText(fd, " (");
        writeText(fd, strsignal(signalNumber) ? strsignal(signalNumber) : "?");
        writeText(fd, ")\nthread: ");
        writeNumber(fd, long(syscall(SYS_gettid)));
        writeText(fd, "\nprocess: ");
        writeNumber(fd, long(getpid()));
        writeText(fd, "\nbacktrace:\n");
        void* frames[64];
        const int count = backtrace(frames, 64);
        backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    startMessageBox(g_crashText.constData(), g_crashTitle.constData());
    // The default action ends the process with the signal.
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

void onOutOfMemory()
{
    qCCritical(lcLauncher, "The new_handler is called:");
    startMessageBox(g_memoryText.constData(), g_memoryTitle.constData());
    std::set_new_handler(nullptr);
    throw std::bad_alloc();
}

} // namespace

namespace kiln_crashhandler {

void install(const QString& applicationDir)
{
    const QDir dir(applicationDir);
    g_reportPath = QFile::encodeName(dir.filePath(QStringLiteral("log/crash.dmp")));
    g_messageBoxProgram = QFile::encodeName(dir.filePath(QStringLiteral("kiln_messagebox_app")));
    g_crashText = QCoreApplication::translate("main", "amber field is crashed!").toUtf8();
    g_crashTitle = QCoreApplication::translate("main", "app crash").toUtf8();
    g_memoryText = QCoreApplication::translate("main", "no more memory!").toUtf8();
    g_memoryTitle = g_crashTitle;
    // backtrace() loads its unwinder on first use: do that now, not inside the handler.
    void* frame[1];
    backtrace(frame, 1);

    std::set_new_handler(onOutOfMemory);
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = onCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (int number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        sigaction(number, &action, nullptr);
}

} // namespace kiln_crashhandler
