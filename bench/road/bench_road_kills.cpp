// The client killed at random moments of every stage of the road (analysis, the step from the parameter check to
// the commit, TARN and FTP uploads, the unpack wait, output lists, several jobs downloading, a burst of dropped
// scenes, the same unchanged scene rendered again (killed, quitting, or its submit cut off by the service for a
// while), a submit whose answer is held back and its marks file then cut, and a kill by the service's submit
// handler 1-15 ms after it took the submit, the background transfer program uploading the result, which must reach
// the storage exactly once),
// each time started again on the same folders until its jobs' frames are all down. After every round it checks
// that each render of a scene was accepted as one job, that each file is whole (MD5 against its source) and that
// no temporary file is left on either side. Too slow for the test suite; it prints one line per round and the rounds
// passed per stage, and ends with status 1 when any round failed.
//
// Arguments: "[<rounds per stage> [<seed> [<stage>...]]]" (default 5, seed from the clock, every stage; a stage by
// the name its lines print). KILN_LOCALFARM_STRICT=1 runs it against the stand-in's strict mode.
// The client runs as a child process (this program with "--road-client"), so that it can really be killed.

#include "LocalFarm.h"
#include "RoadKillLoop.h"
#include "TestAppFolder.h"
#include "kiln_paths.h"
#include "kiln_testmain.h"

#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const char* const kClientSwitch = "--road-client";

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && qstrcmp(argv[1], kClientSwitch) == 0)
        return RoadKillLoop::runChild(argc, argv);
    kiln_test::prepareProcess();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    const int rounds = arguments.value(0, QStringLiteral("5")).toInt();
    const quint32 seed = arguments.size() > 1 ? arguments.at(1).toUInt() : quint32(QDateTime::currentMSecsSinceEpoch());
    kiln_paths::setApplicationDir(TestAppFolder::buildAppDir()); // the service's helper programs
    QTemporaryDir work;
    RoadKillLoop loop(work.path(), seed, kClientSwitch);
    if (!loop.start()) {
        std::fprintf(stderr, "bench_road_kills: the stand-in service did not start\n");
        return 1;
    }
    std::printf("client killed at random moments of each stage (seed %u, %d rounds per stage, %s stand-in)\n", seed,
                rounds, localfarm::LocalFarm::strictFromEnvironment() ? "strict" : "plain");
    QStringList summary;
    int failed = 0;
    int index = 0;
    const QStringList chosen = arguments.mid(2);
    for (const RoadKillLoop::Stage stage : RoadKillLoop::stages()) {
        if (!chosen.isEmpty() && !chosen.contains(RoadKillLoop::nameOf(stage)))
            continue;
        int passed = 0;
        int killed = 0;
        for (int i = 1; i <= rounds; ++i) {
            QString why;
            bool wasRunning = false;
            const bool ok = loop.round(stage, ++index, &why, &wasRunning);
            passed += ok ? 1 : 0;
            killed += wasRunning ? 1 : 0;
            if (!ok)
                std::printf("  FAILED: %s\n%s\n", qPrintable(why), qPrintable(loop.lastLogTail()));
            std::fflush(stdout);
        }
        failed += rounds - passed;
        summary << QStringLiteral("  %1: %2 rounds (%3 killed while running), %4 passed")
                       .arg(RoadKillLoop::nameOf(stage))
                       .arg(rounds)
                       .arg(killed)
                       .arg(passed);
    }
    std::printf("%s\n%d rounds failed; every other round had each scene accepted as one job, each file whole "
                "(MD5) and no temporary file left (seed %u)\n",
                qPrintable(summary.join(QLatin1Char('\n'))), failed, seed);
    return failed == 0 ? 0 : 1;
}
