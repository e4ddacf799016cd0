// How the window answers under a big drop: scenes dropped at once on the scene page of the whole client against
// the stand-in service (on a thread of its own, as the service is elsewhere in the field), while a 10 ms timer on
// the GUI thread measures how late it fires. Prints the worst stall (the gap between two timeouts minus 10 ms) and
// the seconds with a stall over 100 ms, against the goal "no stall over 100 ms". Arguments
// "[<scenes> [<seconds at most>]]" (2,000 scenes, an hour); the run ends when no scene on the page has been
// analysing for 5 seconds. With KILN_STALL_STACKS set (to the limit in ms, 100 when empty) the GUI thread's stacks
// in each stall over the limit, and those of the threads that then run or wait for a disk, go to stderr at the end;
// leave it unset for the figures.

#include "RoadBenchFailure.h"
#include "RoadClient.h"
#include "StallMeter.h"
#include "StandinThread.h"
#include "kiln_scene_list.h"
#include "kiln_scene_table.h"
#include "kiln_sceneanalysis_widget.h"
#include "kiln_testmain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMap>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const QString& why, RoadClient* client = nullptr)
{
    failRoadBench("bench_road_stalls", why, client);
}

/// "status: scenes" of every status on the page, for a run that did not end.
QString statusCounts(const kiln_scene_table& table)
{
    QMap<int, int> counts;
    for (const kiln_scene_types::Scene& scene : table.scenes().all())
        ++counts[scene.AnalysisStatus];
    QStringList parts;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        parts << QStringLiteral("%1: %2").arg(it.key()).arg(it.value());
    return parts.join(QStringLiteral(", "));
}

bool analysisEnded(int status)
{
    return status == 3 || status == 4 || status == 5 || status == 7;
}

int scenesAnalysing(const kiln_scene_table& table)
{
    int analysing = 0;
    for (const kiln_scene_types::Scene& scene : table.scenes().all())
        analysing += analysisEnded(scene.AnalysisStatus) ? 0 : 1;
    return analysing;
}

} // namespace

int main(int argc, char* argv[])
{
    kiln_test::prepareProcess(); // the time zone, and a home of its own
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = app.arguments().value(1, QStringLiteral("2000")).toInt();
    const qint64 limitS = app.arguments().value(2, QStringLiteral("3600")).toLongLong();
    if (count < 1 || limitS < 1)
        fail(QStringLiteral("usage: bench_road_stalls [<scenes> [<seconds at most>]]"));

    QTemporaryDir work;
    StandinThread standin(work.path() + QStringLiteral("/storage"));
    RoadClient client(work.path());
    if (!standin.isStarted() || !client.useService(standin.address()))
        fail(QStringLiteral("the client or the stand-in service did not start"), &client);
    QStringList scenes;
    for (int i = 0; i < count; ++i)
        scenes << client.writeScene(QStringLiteral("shot_%1.max").arg(i, 4, 10, QLatin1Char('0')));
    client.openWindow();
    kiln_sceneanalysis_widget* page = client.scenePage();
    if (!page)
        fail(QStringLiteral("the window has no scene page"), &client);

    StallMeter meter;
    meter.start();
    if (!client.dropScenes(scenes))
        fail(QStringLiteral("the scene page took no drop"), &client);
    // Analysed scenes go on to be submitted and leave the page: the drop's work has ended once no scene on the page
    // has been analysing for a few seconds. Looked at once a second: the look copies the page's scenes on the very
    // thread that is measured.
    QElapsedTimer run, quiet;
    run.start();
    quiet.start();
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (scenesAnalysing(*page->table()) > 0)
            quiet.restart();
        if (quiet.elapsed() > 5000 || run.elapsed() > limitS * 1000)
            loop.quit();
    });
    look.start(1000);
    loop.exec();
    meter.stop();
    // The figures of a run cut short by the limit still hold for the time it ran.
    const QString name = QStringLiteral("%1 scenes dropped at once:").arg(count);
    report(qPrintable(name), meter);
    if (scenesAnalysing(*page->table()) > 0)
        fail(QStringLiteral("analyses still running after %1 s (by status: %2)")
                 .arg(limitS)
                 .arg(statusCounts(*page->table())),
             &client);
    return 0;
}
