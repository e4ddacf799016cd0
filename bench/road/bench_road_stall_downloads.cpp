// How the window answers while finished frames come down: the whole client against the stand-in service, frames
// downloaded automatically, the download tab in front, while a 10 ms timer on the GUI thread measures how late it
// fires. Two cases:
//   downloads [<jobs> [<seconds at most>]]    50 jobs of 3 frames (4 MiB beside each frame's PNG), all rendered
//                                             and downloading at once;
//   frames [<frames> [<seconds at most>]]     one job of 5,000 frames, rendered 100 at a time.
// The scenes are dropped, analysed and submitted while the render clock stands still (a first line measures that
// part, in which every accepted job gets its download task); the case's own line runs from the clock's start until
// every frame is down. The clock and the count of downloaded files run on a thread of their
// own, so the meter sees only the client's work. Prints the worst stall (the gap between two timeouts minus 10 ms)
// and the seconds with a stall over 100 ms, against the goal "no stall over 100 ms".

#include "FarmRenderer.h"
#include "KILNDownloadWidget.h"
#include "LocalFarm.h"
#include "RoadBenchFailure.h"
#include "RoadClient.h"
#include "StallMeter.h"
#include "kiln_amfclient_frame.h"
#include "kiln_testmain.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStackedWidget>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

const int kRenderTickMs = 200;

struct Case
{
    QString name;
    int jobs = 1;
    int framesPerJob = 1;
    int tasksAtOnce = 1;
    qint64 extraBytesPerFrame = 0;

    int expectedFiles() const { return jobs * framesPerJob * (extraBytesPerFrame > 0 ? 2 : 1); }
};

[[noreturn]] void fail(const QString& why, RoadClient* client = nullptr)
{
    failRoadBench("bench_road_stall_downloads", why, client);
}

/// Finished (not temporary) files under @p folder.
int finishedFilesUnder(const QString& folder)
{
    int count = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        count += it.fileName().endsWith(QLatin1String(".cache"), Qt::CaseInsensitive) ? 0 : 1;
    }
    return count;
}

/// The stand-in's render clock and the count of downloaded files, on the thread this object is moved to.
class RenderClock : public QObject
{
    Q_OBJECT
public:
    RenderClock(localfarm::FarmRenderer& renderer, QString downloads, int expectedFiles)
        : m_renderer(renderer)
        , m_downloads(std::move(downloads))
        , m_expectedFiles(expectedFiles)
        , m_timer(new QTimer(this))
    {
        connect(m_timer, &QTimer::timeout, this, &RenderClock::tick);
    }

    void start() { m_timer->start(kRenderTickMs); }
    int downloadedFiles() const { return m_downloaded.loadAcquire(); }

Q_SIGNALS:
    void allDown();

private:
    void tick()
    {
        m_renderer.tick();
        const int downloaded = finishedFilesUnder(m_downloads);
        m_downloaded.storeRelease(downloaded);
        if (downloaded >= m_expectedFiles) {
            m_timer->stop();
            Q_EMIT allDown();
        }
    }

    localfarm::FarmRenderer& m_renderer;
    const QString m_downloads;
    const int m_expectedFiles;
    QTimer* m_timer;
    QAtomicInt m_downloaded;
};

Case caseOf(const QStringList& arguments)
{
    Case c;
    const QString kind = arguments.value(1);
    if (kind == QLatin1String("downloads")) {
        c.jobs = arguments.value(2, QStringLiteral("50")).toInt();
        c.framesPerJob = 3;
        c.extraBytesPerFrame = 4 << 20;
        c.name = QStringLiteral("%1 jobs downloading at once:").arg(c.jobs);
    } else if (kind == QLatin1String("frames")) {
        c.framesPerJob = arguments.value(2, QStringLiteral("5000")).toInt();
        c.tasksAtOnce = 100;
        c.name = QStringLiteral("one job of %1 frames:").arg(c.framesPerJob);
    } else {
        c.jobs = 0;
    }
    return c;
}

/// Brings the download tab to the front, as a user who watches the downloads has it.
bool showDownloadTab(kiln_amfclient_frame& window)
{
    QWidget* page = window.downloadPage();
    for (QWidget* tab = page; tab && tab != &window; tab = tab->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(tab->parentWidget());
        if (auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr)
            tabs->setCurrentWidget(tab);
    }
    return page && page->isVisible();
}

/// Runs the event loop until @p done holds (asked once a second) or @p limitS seconds have passed.
bool waitFor(const std::function<bool()>& done, qint64 limitS)
{
    QElapsedTimer run;
    run.start();
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (done() || run.elapsed() > limitS * 1000)
            loop.quit();
    });
    look.start(1000);
    loop.exec();
    return done();
}

} // namespace

int main(int argc, char* argv[])
{
    kiln_test::prepareProcess(); // the time zone, and a home of its own
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Case run = caseOf(app.arguments());
    const qint64 limitS = app.arguments().value(3, QStringLiteral("1800")).toLongLong();
    if (run.jobs < 1 || run.framesPerJob < 1 || limitS < 1)
        fail(QStringLiteral("usage: bench_road_stall_downloads downloads [<jobs> [<seconds at most>]]\n"
                            "       bench_road_stall_downloads frames [<frames> [<seconds at most>]]"));

    RoadClient client;
    if (!client.isReady())
        fail(QStringLiteral("the client or the stand-in service did not start"), &client);
    localfarm::FarmRenderer& renderer = client.farm().renderer();
    renderer.stop();
    renderer.setFramesPerJob(run.framesPerJob);
    renderer.setTasksAtOnce(run.tasksAtOnce);
    renderer.setExtraOutputBytes(run.extraBytesPerFrame);
    QStringList scenes;
    for (int i = 0; i < run.jobs; ++i)
        scenes << client.writeScene(QStringLiteral("job_%1.max").arg(i, 4, 10, QLatin1Char('0')));
    kiln_amfclient_frame& window = client.openWindow();
    if (!showDownloadTab(window))
        fail(QStringLiteral("the download tab did not come to the front"), &client);
    StallMeter submitMeter;
    submitMeter.start();
    if (!client.dropScenes(scenes))
        fail(QStringLiteral("the scene page took no drop"), &client);
    const auto allSubmitted = [&] { return renderer.acceptedJobsPerScene().size() >= run.jobs; };
    if (!waitFor(allSubmitted, limitS))
        fail(QStringLiteral("only %1 of %2 jobs submitted").arg(renderer.acceptedJobsPerScene().size()).arg(run.jobs),
             &client);
    submitMeter.stop();
    report(qPrintable(QStringLiteral("  from the drop to submitted:")), submitMeter);

    QThread clockThread;
    RenderClock clock(renderer, client.downloadFolder(), run.expectedFiles());
    clock.moveToThread(&clockThread);
    clockThread.start();
    StallMeter meter;
    meter.start();
    bool down = false;
    QObject::connect(&clock, &RenderClock::allDown, &app, [&] { down = true; });
    QMetaObject::invokeMethod(&clock, &RenderClock::start);
    waitFor([&] { return down; }, limitS);
    meter.stop();
    clockThread.quit();
    clockThread.wait();
    // The figures of a run cut short by the limit still hold for the time it ran.
    report(qPrintable(run.name), meter);
    if (!down)
        fail(QStringLiteral("%1 of %2 files down after %3 s")
                 .arg(clock.downloadedFiles())
                 .arg(run.expectedFiles())
                 .arg(limitS),
             &client);
    return 0;
}

#include "bench_road_stall_downloads.moc"
