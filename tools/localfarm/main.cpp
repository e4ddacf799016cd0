// localfarm: the local stand-in of the render-farm service, on 127.0.0.1 only, until SIGINT or SIGTERM.

#include "LocalFarm.h"
#include "ProjectRoutes.h"
#include "PushServer.h"
#include "kiln_timezone.h"
#include "RenderJobRoutes.h"
#include "FtpStorage.h"
#include "SpeedTestRoutes.h"
#include "TarnStorage.h"
#include "TarnBase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>

namespace {

bool readPort(const QStringList& args, int& i, quint16& port)
{
    if (i + 1 >= args.size())
        return false;
    bool ok = false;
    const uint value = args.at(++i).toUInt(&ok);
    if (!ok || value > 65535) {
        std::fprintf(stderr, "localfarm: bad port %s\n", qPrintable(args.at(i)));
        return false;
    }
    port = static_cast<quint16>(value);
    return true;
}

/// The folder after args[i], made absolute against the working folder: the storage server resolves the clients'
/// paths below it, and a relative one would name another place for them.
bool readFolder(const QStringList& args, int& i, QString& folder)
{
    if (i + 1 >= args.size() || args.at(i + 1).isEmpty())
        return false;
    folder = QDir::cleanPath(QFileInfo(args.at(++i)).absoluteFilePath());
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    kiln_timezone::init();
    // Blocked before any thread starts, so every thread inherits the mask and only the waiter below takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QCoreApplication app(argc, argv);
    quint16 port = 18080;
    quint16 pushPort = 18081;
    quint16 tarnPort = 18082;
    quint16 ftpPort = 18021;
    QString storageFolder; ///< empty: a temporary folder, removed at the end
    bool strict = localfarm::LocalFarm::strictFromEnvironment();
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        bool ok = false;
        if (args.at(i) == QLatin1String("--port"))
            ok = readPort(args, i, port);
        else if (args.at(i) == QLatin1String("--push-port"))
            ok = readPort(args, i, pushPort);
        else if (args.at(i) == QLatin1String("--tarn-port"))
            ok = readPort(args, i, tarnPort);
        else if (args.at(i) == QLatin1String("--ftp-port"))
            ok = readPort(args, i, ftpPort);
        else if (args.at(i) == QLatin1String("--strict"))
            ok = strict = true;
        else if (args.at(i) == QLatin1String("--storage") && i + 1 < args.size())
            ok = readFolder(args, i, storageFolder);
        if (!ok) {
            std::fprintf(stderr, "usage: localfarm [--port N] [--push-port N] [--tarn-port N] [--ftp-port N] "
                                 "[--storage FOLDER] [--strict]\n");
            return 2;
        }
    }

    localfarm::LocalFarm farm;
    farm.setStrict(strict);
    farm.setProjects(localfarm::ProjectRoutes::demoProjects());
    farm.setJobs(localfarm::RenderJobRoutes::demoJobs());
    farm.setTasks(localfarm::RenderJobRoutes::demoTasks());
    if (!farm.start(port, pushPort)) {
        std::fprintf(stderr, "localfarm: cannot listen on 127.0.0.1:%u and :%u\n", unsigned(port), unsigned(pushPort));
        return 1;
    }
    TARN::TarnBase::loadFrameSettings(QCoreApplication::applicationDirPath()
                                      + QStringLiteral("/data/kiln_default.ini"));
    if (!farm.startTarnStorage(tarnPort, storageFolder)) {
        std::fprintf(stderr, "localfarm: cannot listen for TARN on 127.0.0.1:%u\n", unsigned(tarnPort));
        return 1;
    }
    std::printf("TARN storage on udt://127.0.0.1:%u, files in %s/storage\n", unsigned(farm.tarnStorage().port()),
                qPrintable(farm.tarnStorage().mountPath()));
    if (!farm.startFtpStorage(ftpPort)) {
        std::fprintf(stderr, "localfarm: cannot listen for FTP on 127.0.0.1:%u: %s\n", unsigned(ftpPort),
                     qPrintable(farm.ftpStorage().lastError()));
        return 1;
    }
    std::printf("FTP storage on ftp://127.0.0.1:%u\n", unsigned(farm.ftpStorage().port()));
    // The clients' ascp stand-in serves the regions' Aspera line; it reads its storage from their environment.
    std::printf("Aspera line 127.0.0.1:%s: clients need KILN_ASCP_ROOT=%s/storage KILN_ASCP_PASSWORD=%s\n",
                qPrintable(localfarm::LocalFarm::asperaPort()), qPrintable(farm.tarnStorage().mountPath()),
                qPrintable(localfarm::LocalFarm::asperaPassword()));
    // The speed test's download file and clean-up, for the demo account as the test account.
    farm.serveSpeedTestAccount(localfarm::LocalFarm::demoUser());
    std::printf("localfarm listening on %s, push channel on %s\ndemo account: %s / %s\n", qPrintable(farm.baseUrl()),
                qPrintable(farm.push().url()), qPrintable(localfarm::LocalFarm::demoUser()),
                qPrintable(localfarm::LocalFarm::demoPassword()));
    if (farm.strict())
        std::printf("strict mode: every HTTP answer and pushed event carries only the keys its route's replies name "
                    "(no owner, coupon or echoed callback data, job-list rows without scene file or settings); the "
                    "TARN storage acknowledges downloads without mtime and keeps no record of an uploader's "
                    "source\n");
    std::fflush(stdout);

    // The push endpoint needs the event loop; a stop signal ends it from the waiting thread.
    std::thread waiter([&stopSignals, &app] {
        int received = 0;
        sigwait(&stopSignals, &received);
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    const int status = app.exec();
    farm.stop();
    waiter.join();
    return status;
}
