// Prints, from one run: the monitored folder worker's first pass (scan of the dated folders, queueing, reading and
// reporting every index file, start markers created) over 365 dated folders of 50 index files each, against
// `find <root> -path '*/_txtIndex/*.txt' -exec cat {} +` over the same tree; goal: within 5x.
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

#include "kiln_filewatcher.h"
#include "kiln_timezone.h"

namespace {

const int kDays = 365;
const int kFilesPerDay = 50;

void buildTree(const QString& root)
{
    const QDate first(2023, 1, 1);
    for (int day = 0; day < kDays; ++day) {
        const QString folder = root + QLatin1Char('/') + first.addDays(day).toString(QStringLiteral("yyyy_MM_dd"))
                               + QStringLiteral("/_txtIndex");
        QDir().mkpath(folder);
        for (int i = 0; i < kFilesPerDay; ++i) {
            QFile file(folder + QStringLiteral("/shot%1.txt").arg(i));
            if (file.open(QIODevice::WriteOnly))
                file.write("C:/out/shot.0010.ass\nC:/out/shot.0011.ass\nC:/out/shot.0012.ass\n");
        }
    }
}

double watcherSeconds(const QString& root)
{
    kiln_filewatcher watcher;
    watcher.setWorkerTiming(3600 * 1000, 3600 * 1000, 300);
    int reports = 0;
    QObject::connect(&watcher, &kiln_filewatcher::fileChangeList, [&reports](QStringList, QString) { ++reports; });
    QElapsedTimer timer;
    timer.start();
    watcher.SetMonitorPaths({root});
    while (reports < kDays * kFilesPerDay && timer.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return timer.nsecsElapsed() / 1e9;
}

double findSeconds(const QString& root)
{
    QElapsedTimer timer;
    timer.start();
    QProcess find;
    find.setStandardOutputFile(QProcess::nullDevice());
    find.start(QStringLiteral("/usr/bin/find"),
               {root, QStringLiteral("-path"), QStringLiteral("*/_txtIndex/*.txt"), QStringLiteral("-exec"),
                QStringLiteral("cat"), QStringLiteral("{}"), QStringLiteral("+")});
    find.waitForFinished(600000);
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char* argv[])
{
    kiln_timezone::init();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    buildTree(dir.path());
    const double find = findSeconds(dir.path());
    const double worker = watcherSeconds(dir.path());
    std::printf("first pass over %d index files: worker %.3f s, find+cat %.3f s, ratio %.2f (goal <= 5)\n",
                kDays * kFilesPerDay, worker, find, worker / find);
    return 0;
}
