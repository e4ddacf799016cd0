// Prints, from one run (files generated in a temporary folder, every measured read from the page cache):
//  - block string search of a 1 GB file against `grep -oP` with the same pattern; goal: at least 0.5 of grep's MB/s;
//  - Arnold line scan of a 500 MB .ass against `grep -cE '^[[:space:]]*(filename|dso|G_assetsPath|include)'`;
//    goal: at least 0.5 of grep's MB/s;
//  - reading a result that lists 50,000 existing references (existence checked for each) against a raw stat()
//    loop over the same paths; goal: at most 2x;
//  - the duplicate finder at 10,000 and 20,000 files; goal: linear (the time per file stays flat).
#include "k_findstring.h"
#include "kiln_analysis_result.h"
#include "kiln_asshelper.h"
#include "kiln_duplicatefiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cstdio>

namespace {

constexpr qint64 kMB = 1000 * 1000;

/// Reads the file once so that both sides start from the page cache.
void warm(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QByteArray buffer(1 << 20, '\0');
    while (file.read(buffer.data(), buffer.size()) > 0) {
    }
}

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

double runGrep(const QStringList& arguments, const QString& outputFile)
{
    QProcess grep;
    // Into a real file: GNU grep stops at the first match when its output is the null device.
    grep.setStandardOutputFile(outputFile);
    QElapsedTimer timer;
    timer.start();
    grep.start(QStringLiteral("grep"), arguments);
    grep.waitForFinished(-1);
    return seconds(timer);
}

void printRatio(const char* what, double mb, double ours, double theirs, const char* against)
{
    std::printf("%-34s ours %8.1f MB/s   %s %8.1f MB/s   ratio %.2f\n", what, mb / ours, against, mb / theirs,
                theirs / ours);
}

void blockSearch(const QString& dir)
{
    const QString path = dir + QStringLiteral("/big.txt");
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        QByteArray line = QByteArray(90, 'a') + "\n";
        QByteArray chunk;
        for (int i = 0; i < 10000; ++i)
            chunk += line;
        chunk += "path \"<id:texture_0042>\"\n";
        while (file.size() < 1000 * kMB)
            file.write(chunk);
    }
    const double mb = double(QFileInfo(path).size()) / kMB;
    warm(path);
    const double grep =
        runGrep({QStringLiteral("-oP"), QStringLiteral("<id:(\\w+)>"), path}, dir + QStringLiteral("/grep.out"));
    bool keepGoing = true;
    k_findstring finder(&keepGoing);
    QElapsedTimer timer;
    timer.start();
    finder.search(path, QStringLiteral("<id:(\\w+)>"), 1);
    const double ours = seconds(timer);
    printRatio("block search, 1 GB", mb, ours, grep, "grep -oP");
    std::printf("%-34s %d distinct results\n", "", int(finder.results().size()));
    QFile::remove(path);
}

void arnoldScan(const QString& dir)
{
    const QString path = dir + QStringLiteral("/big.ass");
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        QByteArray chunk;
        for (int i = 0; i < 2000; ++i) {
            chunk += " polymesh\n {\n  name mesh_" + QByteArray::number(i) + "\n  nsides 4 1 UINT 4 4 4 4\n";
            chunk += "  vlist 8 1 VECTOR -1 -1 1 1 -1 1 -1 1 1 1 1 1 -1 1 -1 1 1 -1 -1 -1 -1 1 -1 -1\n }\n";
            if (i % 50 == 0)
                chunk += " image\n {\n  filename \"/textures/missing_" + QByteArray::number(i) + ".tx\"\n }\n";
        }
        while (file.size() < 500 * kMB)
            file.write(chunk);
    }
    const double mb = double(QFileInfo(path).size()) / kMB;
    warm(path);
    const double grep =
        runGrep({QStringLiteral("-cE"), QStringLiteral("^[[:space:]]*(filename|dso|G_assetsPath|include)"), path},
                dir + QStringLiteral("/grep.out"));

    kiln_asshelper helper;
    const QString cacheDir = dir + QStringLiteral("/cache/");
    QObject::connect(
        &helper, &kiln_asshelper::sigGetGeneralConfig, &helper,
        [cacheDir](const QString&, QVariant& value) { value = cacheDir; }, Qt::DirectConnection);
    QList<kiln_scene_types::SceneFile> references;
    QStringList missing;
    QSet<QString> archives, scenes;
    QElapsedTimer timer;
    timer.start();
    helper.parseSceneFiles({path}, references, missing, archives, scenes);
    const double ours = seconds(timer);
    printRatio("Arnold line scan, 500 MB", mb, ours, grep, "grep -cE");
    timer.restart();
    helper.parseSceneFiles({path}, references, missing, archives, scenes);
    std::printf("%-34s cache hit %.3f s against a parse of %.3f s (%d missing paths)\n", "", seconds(timer), ours,
                int(missing.size()));
    QFile::remove(path);
}

void fileCollection(const QString& dir)
{
    const int count = 50000;
    QDir().mkpath(dir + QStringLiteral("/refs"));
    QStringList paths;
    QByteArray json = "{\"reference_file\": [";
    for (int i = 0; i < count; ++i) {
        const QString path = dir + QStringLiteral("/refs/tex_%1.png").arg(i);
        QFile(path).open(QIODevice::WriteOnly);
        paths << path;
        json += (i ? ",{\"path\": \"" : "{\"path\": \"") + path.toUtf8() + "\"}";
    }
    json += "]}";
    const QString result = dir + QStringLiteral("/refs.ret");
    QFile file(result);
    file.open(QIODevice::WriteOnly);
    file.write(json);
    file.close();

    QList<QByteArray> native;
    for (const QString& p : qAsConst(paths))
        native << QFile::encodeName(p);
    // Interleaved rounds, the best of each side.
    double raw = 1e9;
    double ours = 1e9;
    int existing = 0;
    int references = 0;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        existing = 0;
        struct stat info;
        for (const QByteArray& p : qAsConst(native))
            existing += ::stat(p.constData(), &info) == 0 ? 1 : 0;
        raw = qMin(raw, seconds(timer));

        kiln_scene_types::Scene scene;
        scene.ResultFile = result;
        scene.SceneType = 0x2000;
        kiln_analysis_result reader(&scene);
        timer.restart();
        reader.parseResult({});
        ours = qMin(ours, seconds(timer));
        references = scene.AnalysisResult.reference_file.size();
    }
    std::printf("%-34s ours %8.3f s   stat loop %8.3f s   ratio %.2f (%d references, %d stat hits)\n",
                "file collection, 50,000 references", ours, raw, ours / raw, references, existing);
}

void duplicateFinder()
{
    double perFile[2] = {0, 0};
    int index = 0;
    for (int count : {10000, 20000}) {
        kiln_scene_types::Scene scene;
        for (int i = 0; i < count; ++i) {
            kiln_scene_types::SceneFile file;
            file.path = QStringLiteral("D:/show/seq%1/tex_%2.png").arg(i % 7).arg(i / 3);
            scene.AnalysisResult.reference_file << file;
        }
        // The best of five calls: the times are a few milliseconds.
        double s = 1e9;
        QMap<QString, QSet<QString>> groups;
        for (int round = 0; round < 5; ++round) {
            QElapsedTimer timer;
            timer.start();
            groups = findDuplicateFiles(scene);
            s = qMin(s, seconds(timer));
        }
        perFile[index++] = s / count * 1e6;
        std::printf("%-34s %6d files %8.4f s  %.2f us per file (%d groups)\n", "duplicate finder", count, s,
                    s / count * 1e6, int(groups.size()));
    }
    std::printf("%-34s time per file at 20,000 / at 10,000: %.2f (1.0 is linear)\n", "", perFile[1] / perFile[0]);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    blockSearch(dir.path());
    arnoldScan(dir.path());
    fileCollection(dir.path());
    duplicateFinder();
    return 0;
}
