// Prints, from one run:
//  - lookups: the settings lookup by reference (read-write lock, name check, copy of the value) against a bare
//    QHash lookup of the same values, first uncontended, then with three reader threads while the user-interface
//    thread writes whole Applies; goal: within 10x of the bare lookup uncontended (tens of nanoseconds);
//  - discovery: the DCC discovery over 60 configured versions against one QSettings read of the defaults file;
//    goal: within 20x.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QtConcurrent>

#include <atomic>
#include <cstdio>

#include "kiln_dcc_discovery.h"
#include "kiln_installed_apps.h"
#include "kiln_settings_store.h"

namespace {

const int kLookups = 2000000;
const QStringList kKeys = {QStringLiteral("autodownload"), QStringLiteral("analysistime"),
                           QStringLiteral("defaultdownloadpath"), QStringLiteral("rendertime")};

double nsPer(qint64 nanoseconds, int count)
{
    return double(nanoseconds) / count;
}

double storeLookups(const kiln_settings_store& store)
{
    QElapsedTimer timer;
    timer.start();
    qint64 sum = 0;
    for (int i = 0; i < kLookups; ++i) {
        QVariant v;
        store.lookup(kKeys.at(i & 3), v);
        sum += v.isValid();
    }
    const qint64 elapsed = timer.nsecsElapsed();
    return sum > 0 ? nsPer(elapsed, kLookups) : -1.0;
}

double bareLookups(const QHash<QString, QVariant>& values)
{
    QElapsedTimer timer;
    timer.start();
    qint64 sum = 0;
    for (int i = 0; i < kLookups; ++i) {
        const QVariant v = values.value(kKeys.at(i & 3));
        sum += v.isValid();
    }
    const qint64 elapsed = timer.nsecsElapsed();
    return sum > 0 ? nsPer(elapsed, kLookups) : -1.0;
}

void benchLookups()
{
    kiln_settings_store store;
    QHash<QString, QVariant> bare;
    for (const QString& key : kKeys)
        bare.insert(key, store.value(key));
    const double bareNs = bareLookups(bare);
    const double storeNs = storeLookups(store);
    std::printf("lookup by reference, uncontended: %.1f ns; bare QHash lookup: %.1f ns; ratio %.1fx\n", storeNs, bareNs,
                storeNs / bareNs);

    std::atomic<bool> stop{false};
    std::atomic<qint64> applies{0};
    QFuture<void> writer = QtConcurrent::run([&]() {
        while (!stop) {
            store.setAll({{QStringLiteral("defaultdownloadpath"), QStringLiteral("/out/%1").arg(applies.load())},
                          {QStringLiteral("analysistime"), 60}});
            ++applies;
        }
    });
    QList<QFuture<double>> readers;
    for (int i = 0; i < 3; ++i)
        readers << QtConcurrent::run([&store]() { return storeLookups(store); });
    double worst = 0;
    for (auto& r : readers)
        worst = qMax(worst, r.result());
    stop = true;
    writer.waitForFinished();
    std::printf("lookup by reference, 3 readers during %lld Applies: %.1f ns (slowest reader); ratio to bare %.1fx\n",
                static_cast<long long>(applies.load()), worst, worst / bareNs);
}

void benchDiscovery()
{
    QTemporaryDir dir;
    const QString defaultsFile = dir.filePath(QStringLiteral("kiln_default.ini"));
    {
        QSettings d(defaultsFile, QSettings::IniFormat);
        QStringList apps;
        for (const char* app : {"3dsmax", "maya", "houdini", "cinema4d", "clarisse", "elara"}) {
            const QString name = QString::fromLatin1(app);
            apps << name;
            QStringList entries;
            for (int v = 0; v < 10; ++v)
                entries << QStringLiteral("%1-%2&%1 %2").arg(name).arg(2015 + v);
            d.setValue(QStringLiteral("kiln.rendering/") + name, entries);
            d.setValue(name + QStringLiteral("/analyzer"), QStringLiteral("bin/analyser"));
            d.setValue(name + QStringLiteral("/extension"), QString());
        }
        d.setValue(QStringLiteral("kiln.rendering/version"), apps.join(QLatin1Char('&')));
    }
    const kiln_installed_apps_roots apps({dir.filePath(QStringLiteral("roots"))});
    const int rounds = 50;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i) {
        QSettings defaults(defaultsFile, QSettings::IniFormat);
        kiln_dcc_discovery discovery;
        discovery.discover(defaults, dir.filePath(QStringLiteral("cache.ini")), apps, {});
    }
    const double discoveryUs = timer.nsecsElapsed() / 1000.0 / rounds;
    timer.restart();
    qint64 keys = 0;
    for (int i = 0; i < rounds; ++i) {
        QSettings defaults(defaultsFile, QSettings::IniFormat);
        keys += defaults.allKeys().size();
    }
    const double readUs = timer.nsecsElapsed() / 1000.0 / rounds;
    std::printf("discovery of 60 versions: %.0f us; one read of the defaults file (%lld keys): %.0f us; ratio %.1fx\n",
                discoveryUs, static_cast<long long>(keys / rounds), readUs, discoveryUs / readUs);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    benchLookups();
    benchDiscovery();
    return 0;
}
