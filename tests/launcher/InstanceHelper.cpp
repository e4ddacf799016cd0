// A main program reduced to its entry: the single-instance guard, the crash handlers and a window titled like the
// main window. "--crash" crashes once the handlers are installed; "--child" starts a detached program that
// outlives it, as the background transfer program does, and prints "child <pid>".

#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <csignal>

#include "SingleApplication.h"
#include "kiln_crashhandler.h"

int main(int argc, char* argv[])
{
    SingleApplication app(argc, argv);
    if (app.isAlreadyRunning())
        return 0;
    kiln_crashhandler::install(qEnvironmentVariable("KILN_APPLICATION_DIR"));
    if (app.arguments().contains(QStringLiteral("--crash"))) {
        std::raise(SIGSEGV);
        return 3;
    }
    if (app.arguments().contains(QStringLiteral("--child"))) {
        qint64 child = 0;
        if (!QProcess::startDetached(QStringLiteral("/bin/sleep"), {QStringLiteral("60")}, QString(), &child))
            return 4;
        std::printf("child %lld\n", child);
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("Skyvane Render Farm"));
    window.show();
    QObject::connect(&app, &SingleApplication::raised, &app, [&window] {
        std::printf("raised %s\n", window.isVisible() ? "visible" : "hidden");
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
