// localfarm: the local stand-in of the render-farm service, on 127.0.0.1 only, until SIGINT or SIGTERM.

#include "LocalFarm.h"

#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <pthread.h>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    quint16 port = 18080;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--port") && i + 1 < args.size()) {
            bool ok = false;
            const uint value = args.at(++i).toUInt(&ok);
            if (!ok || value > 65535) {
                std::fprintf(stderr, "localfarm: bad port %s\n", qPrintable(args.at(i)));
                return 2;
            }
            port = static_cast<quint16>(value);
        } else {
            std::fprintf(stderr, "usage: localfarm [--port N]\n");
            return 2;
        }
    }

    // The server's threads inherit this mask, so the signals reach only the wait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    localfarm::LocalFarm farm;
    if (!farm.start(port)) {
        std::fprintf(stderr, "localfarm: cannot listen on 127.0.0.1:%u\n", unsigned(port));
        return 1;
    }
    std::printf("localfarm listening on %s\ndemo account: %s / %s\n", qPrintable(farm.baseUrl()),
                qPrintable(localfarm::LocalFarm::demoUser()), qPrintable(localfarm::LocalFarm::demoPassword()));
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    farm.stop();
    return 0;
}
