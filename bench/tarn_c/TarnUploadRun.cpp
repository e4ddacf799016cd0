#include "TarnUploadRun.h"

#include "TarnStorage.h"
#include "tarn_c.h"

#include <atomic>
#include <cstdio>

namespace tarnbench {

TarnTransConfig storageConfig(const localfarm::TarnStorage& storage, const QString& user)
{
    TarnTransConfig config;
    config.serverId = QStringLiteral("bench");
    config.rootPath = localfarm::TarnStorage::userRootPath(user);
    config.appKey = localfarm::TarnStorage::appKey();
    config.tarnConfig.host = QStringLiteral("127.0.0.1");
    config.tarnConfig.port = QString::number(storage.port());
    config.tarnConfig.userName = user;
    config.tarnConfig.mode = QStringLiteral("default");
    config.tarnConfig.remoteMode = QStringLiteral("default");
    config.bReplace = true;
    return config;
}

double uploadSeconds(TarnClient& client, const QList<TarnTransTask>& tasks, int* failures)
{
    std::atomic<int> ended{0};
    std::atomic<int> failed{0};
    const auto finished = QObject::connect(&client, &TarnClient::SigFinish, [&ended] { ++ended; });
    const auto failure = QObject::connect(&client, &TarnClient::SigFailure, [&ended, &failed](TarnTransTask t) {
        std::printf("failed: %s: %s\n", qPrintable(t.name), qPrintable(t.errorText));
        ++failed;
        ++ended;
    });
    QElapsedTimer timer;
    timer.start();
    client.DispatchTransTask(tasks, TARN_UPLOAD);
    const int count = tasks.size();
    waitFor([&ended, count] { return ended == count; });
    const double seconds = timer.nsecsElapsed() / 1e9;
    QObject::disconnect(finished);
    QObject::disconnect(failure);
    if (failures)
        *failures = failed;
    return seconds;
}

} // namespace tarnbench
