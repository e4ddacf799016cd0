// The speed-test program: measures download and upload rates to a platform, with a method and line.
//   kiln_speedtest [<platform> <method> <line>]

#include "kiln_paths.h"
#include "kiln_speedtest.h"
#include "kiln_speedtest_appearance.h"
#include "kiln_timezone.h"

#include <QApplication>
#include <QIcon>
#include <QLockFile>

int main(int argc, char* argv[])
{
    kiln_timezone::init();
    // One instance per user: the lock goes with its process, and a dead owner's lock is recognised as stale.
    QLockFile instance(kiln_speedtest::instanceLockPath());
    instance.setStaleLockTime(0);
    if (!instance.tryLock(0))
        return 0;

    QApplication app(argc, argv);
    Q_INIT_RESOURCE(kiln_speedtest);
    app.setWindowIcon(QIcon(QStringLiteral(":/kiln_speedtest/speedtest.ico")));
    int result = 0;
    {
        kiln_speedtest window;
        kiln_speedtest_appearance appearance(&window, kiln_paths::defaultIniFile());
        appearance.apply();
        appearance.watch();
        window.setWindowTitle(QStringLiteral("Skyvane Speed Test"));
        window.SetStartArgs(app.arguments());
        window.Init();
        window.show();
        result = app.exec();
    }
    return result;
}
