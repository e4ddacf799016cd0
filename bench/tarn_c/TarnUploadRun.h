#pragma once

// How the benchmarks drive TarnClient alone against the stand-in's TARN storage.

#include "tarn_types.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QList>
#include <QString>
#include <QTimer>

class TarnClient;

namespace localfarm {
class TarnStorage;
}

namespace tarnbench {

/// Runs the event loop until @p done says so (or ten minutes passed).
template <typename Done> void waitFor(Done done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 600000) {
        // Sleeps in the event loop between looks rather than spinning a core beside the work it waits for.
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

/// The configuration a client of @p user sends to @p storage on loopback, replacing files already there.
TarnTransConfig storageConfig(const localfarm::TarnStorage& storage, const QString& user);

/// Dispatches @p tasks as uploads and waits until each has finished or failed (failures printed and counted in
/// @p failures); returns the seconds from the dispatch to the last end.
double uploadSeconds(TarnClient& client, const QList<TarnTransTask>& tasks, int* failures = nullptr);

} // namespace tarnbench
