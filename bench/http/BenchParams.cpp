// The cost of one request's parameters (kiln_httpparam reads four keys of the defaults file) while other threads
// read the same file through QSettings, as the transfer and download threads do, against four QSettings reads of
// the same keys, the way each request read them before. A second row takes the same parameters from a defaults
// file written a moment ago, as one is while a download writes to it, against the same file once it has settled.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "kiln_httpparam.h"
#include "kiln_paths.h"
#include "kiln_timezone.h"
#include "kiln_types.h"

namespace {

const char* const kKeys[] = {"kiln.general/appid", "kiln.general/apptoken", "kiln.appversion/appversion",
                             "kiln.appversion/guid"};

QByteArray defaults()
{
    QByteArray text = "[kiln.general]\nappid=7\napptoken=abc\n[kiln.appversion]\nappversion=2.1.0\nguid=g-1\n";
    for (int group = 0; group < 40; ++group) {
        text += "[kiln.extra" + QByteArray::number(group) + "]\n";
        for (int key = 0; key < 20; ++key)
            text += "key" + QByteArray::number(key) + "=value " + QByteArray::number(group * key) + "\n";
    }
    return text;
}

template <typename Work> double usPerRequest(int requests, Work work)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < requests; ++i)
        work();
    return timer.nsecsElapsed() / 1e3 / requests;
}

/// Dates the file an hour back, so that its snapshot is trusted as an older file's is.
bool makeSettled(const QString& path)
{
    const struct timespec anHourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), anHourAgo, 0) == 0;
}

} // namespace

int main(int argc, char* argv[])
{
    kiln_timezone::init();
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("data"));
    kiln_paths::setApplicationDir(folder.path());
    const QString ini = kiln_paths::defaultIniFile();
    QFile file(ini);
    if (!file.open(QIODevice::WriteOnly) || file.write(defaults()) < 0)
        return 1;
    file.close();

    std::atomic<bool> stop{false};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i)
        readers.emplace_back([&] {
            while (!stop) {
                const QSettings settings(ini, QSettings::IniFormat);
                (void)settings.value(QStringLiteral("kiln.general/appid"));
            }
        });
    const int requests = 20000;
    const int youngRequests = 2000;
    int sink = 0;
    double snapshot = 1e12;
    double settings = 1e12;
    double young = 1e12;
    const auto request = [&] { sink += kiln_httpparam().getParamUid().size() % 2; };
    for (int round = 0; round < 3; ++round) {
        // Written by the process itself, as its own settings writes do, so it is seconds younger than the clock tick.
        kiln_types::setValue(QStringLiteral("kiln.bench/round"), QString::number(round), ini);
        young = qMin(young, usPerRequest(youngRequests, request));
        if (!makeSettled(ini))
            return 1;
        snapshot = qMin(snapshot, usPerRequest(requests, request));
        settings = qMin(settings, usPerRequest(requests, [&] {
                            for (const char* key : kKeys)
                                sink += QSettings(ini, QSettings::IniFormat).value(QLatin1String(key)).isValid();
                        }));
    }
    stop = true;
    for (std::thread& reader : readers)
        reader.join();
    std::printf("request parameters beside 4 threads reading the defaults file: kiln_httpparam %.2f us, four "
                "QSettings reads %.2f us, ratio %.3f [%d]\n",
                snapshot, settings, snapshot / settings, sink % 2);
    std::printf("request parameters from a defaults file written a moment ago: kiln_httpparam %.2f us, from the "
                "settled file %.2f us, ratio %.3f\n",
                young, snapshot, young / snapshot);
    return 0;
}
