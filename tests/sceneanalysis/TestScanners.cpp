#include "kiln_analysis_result.h"
#include "kiln_asshelper.h"
#include "kiln_rshelper.h"

#include "TestAppFolder.h"
#include "kiln_testmain.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCodec>

#include <atomic>
#include <thread>

using kiln_scene_types::SceneFile;

/// Answers the scanners' "analysiscachepath" question as the settings window does.
class CacheFolderAnswer : public QObject
{
    Q_OBJECT
public:
    QString folder;
public Q_SLOTS:
    void GetGeneralOpt(QString key, QVariant& value)
    {
        if (key == QLatin1String("analysiscachepath"))
            value = folder;
    }
};

class TestScanners final : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString write(const QString& relative, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    static QStringList pathsOf(const QList<SceneFile>& files)
    {
        QStringList paths;
        for (const auto& f : files)
            paths << f.path;
        return paths;
    }

    /// A line of exactly @p length bytes: @p start, the filler, a closing quote.
    static QByteArray lineOf(const QByteArray& start, int length, char filler)
    {
        return start + QByteArray(length - start.size() - 1, filler) + '"';
    }

    QString standin() const { return qEnvironmentVariable("KILN_REDSHIFT_STANDIN"); }

private Q_SLOTS:
    void redshiftScansOutputAndBytes()
    {
        const QString tex = write("rs/tex/wood.png", "x");
        const QString cache = write("rs/tex/stone.rstexbin", "x");
        const QString leaf = write("rs/leaf.rs", QByteArray("\0\0", 2));
        // inner.rs names leaf.rs; top.rs names inner.rs and a texture with a cache beside it.
        const QString inner = write("rs/inner.rs", QByteArray("\0", 1) + leaf.toUtf8() + QByteArray("\0", 1));
        QByteArray bytes(50000, 'x'); // a long run: strings over 1000 bytes are not looked at
        bytes[10] = '\0';
        bytes += '\0' + inner.toUtf8() + '\0' + m_dir.filePath("rs/tex/stone.png").toUtf8() + '\0' + "short\0";
        const QString top = write("rs/top has blanks.rs", bytes);
        QTextCodec* gbk = QTextCodec::codecForName("GBK");
        write("rs/top has blanks.rs.deps", tex.toUtf8() + "\n" + m_dir.filePath("rs/gone/\xe5\x9b\xbe/a.png").toUtf8()
                                               + "\n" + m_dir.filePath("rs/other.rs").toUtf8() + "\n");
        Q_UNUSED(gbk)

        const QString argsFile = m_dir.filePath("args.txt");
        qputenv("KILN_REDSHIFT_ARGS_FILE", argsFile.toUtf8());
        QStringList levels;
        for (int level : {0, -1}) {
            kiln_rshelper helper(level, standin(), QStringLiteral("printdependencies"));
            QList<SceneFile> references{SceneFile(), SceneFile()};
            references[0].path = "/b";
            references[1].path = "/B";
            QStringList missing;
            helper.run({top}, references, missing);
            const QStringList paths = pathsOf(references);
            QVERIFY2(paths.contains(tex), qPrintable(paths.join(';')));
            QVERIFY(paths.contains(cache));
            QVERIFY(!paths.contains(m_dir.filePath("rs/tex/stone.png")));
            QVERIFY(paths.contains(inner));
            QCOMPARE(paths.contains(leaf), level == -1);
            QCOMPARE(paths.mid(0, 2), QStringList({"/B", "/b"}));
            QVERIFY(missing.contains(m_dir.filePath(QString::fromUtf8("rs/gone/\xe5\x9b\xbe/a.png"))));
            QVERIFY(!missing.contains(m_dir.filePath("rs/other.rs")));
        }
        qunsetenv("KILN_REDSHIFT_ARGS_FILE");
        QFile args(argsFile);
        QVERIFY(args.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(args.readAll()).split('\n').mid(0, 2), QStringList({"-printdependencies", top}));
    }

    void redshiftStopEndsAHungProgram()
    {
        const QString proxy = write("hang/p.rs", "x");
        write("hang/p.rs.deps", "#hang\n");
        kiln_rshelper helper(-1, standin(), QStringLiteral("printdependencies"));
        QList<SceneFile> references;
        QStringList missing;
        QElapsedTimer clock;
        clock.start();
        std::thread stopper([&helper] {
            QThread::msleep(300);
            helper.stop();
        });
        helper.run({proxy}, references, missing);
        stopper.join();
        QVERIFY(clock.elapsed() < 10000);
    }

    void redshiftReportsAMissingProgram()
    {
        kiln_rshelper helper(-1, m_dir.filePath("no/such/program"), QStringLiteral("printdependencies"));
        QSignalSpy logs(&helper, &kiln_rshelper::sigLog);
        const QString proxy = write("alone/p.rs", "x");
        QList<SceneFile> references;
        QStringList missing;
        helper.run({proxy}, references, missing);
        bool reported = false;
        for (const auto& call : logs)
            reported = reported || call.at(0).toString().startsWith("Error to start redshiftCmdLine");
        QVERIFY(reported);
    }

    void arnoldParsesIncludesArchivesAndFolders()
    {
        const QString cacheDir = m_dir.filePath("cache") + "/";
        CacheFolderAnswer answer;
        answer.folder = QString(cacheDir).replace('/', "\\\\");
        const QString tex = write("ass/tex/a.tx", "x");
        write("ass/assets/sub/b.tx", "x");
        QVERIFY(QFile::link(m_dir.filePath("ass/assets"), m_dir.filePath("ass/assets/sub/loop")));
        const QString nested = write("ass/nested.ass", "filename \"" + tex.toUtf8() + "\"\n");
        const QString longLine(5000, QLatin1Char('x'));
        // 2,100 two-byte characters: fewer than 4,095 characters, but more bytes than one line read holds.
        const QByteArray wideLine = "filename \"/wide/" + QByteArray("\xc3\xa9").repeated(2100) + "/x.tx\"";
        const QString top = write("ass/top.ass", "# filename \"/comment/only.tx\"\n"
                                                 "  include \""
                                                     + nested.toUtf8()
                                                     + "\"\n"
                                                       "G_assetsPath \""
                                                     + m_dir.filePath("ass/assets").toUtf8()
                                                     + "\"\n"
                                                       "procedural \"/no/dso/word/x.so\" here\n"
                                                       "procedural_x \"/not/taken.so\"\n"
                                                       "filenames_more \"/missing/one.tx\"\n"
                                                       "dso /no/quote.so\n"
                                                       "filename \""
                                                     + ("/cut/" + longLine).toUtf8()
                                                     + "\"\n"
                                                       "filename \""
                                                     + m_dir.filePath("ass/packed.ass.gz").toUtf8() + "\"\n"
                                                     + lineOf("filename \"/kept/", 4094, 'k') + "\n"
                                                     + lineOf("filename \"/long/", 4095, 'l') + "\n" + wideLine
                                                     + "\nfilename \"/after/wide.tx\"\n");
        // A real gzip archive of one more scene file.
        const QString inner = write("gzsrc/inner.ass", "filename \"/from/archive.tx\"\n");
        QVERIFY(QProcess::execute("gzip", {"-k", inner}) == 0);
        QVERIFY(QFile::rename(inner + ".gz", m_dir.filePath("ass/packed.ass.gz")));

        // The scanner logs from its pool tasks and its own thread at once: collect under a lock, into a list that
        // outlives the scanner.
        QMutex logLock;
        QStringList logs;
        kiln_asshelper helper;
        connect(&helper, SIGNAL(sigGetGeneralConfig(QString, QVariant&)), &answer,
                SLOT(GetGeneralOpt(QString, QVariant&)), Qt::DirectConnection);
        connect(
            &helper, &kiln_asshelper::sigLog, this,
            [&](const QString& text, const wchar_t*, int) {
                const QMutexLocker lock(&logLock);
                logs << text;
            },
            Qt::DirectConnection);
        QList<SceneFile> references;
        QStringList missing;
        QSet<QString> archives, scenes;
        helper.parseSceneFiles({top}, references, missing, archives, scenes);
        QStringList paths = pathsOf(references);
        QVERIFY2(paths.contains(nested), qPrintable(paths.join(';')));
        QVERIFY(paths.contains(m_dir.filePath("ass/assets/sub/b.tx")));
        QVERIFY(!paths.join(';').contains("/loop/"));
        QCOMPARE(scenes, QSet<QString>({nested}));
        QCOMPARE(archives, QSet<QString>({m_dir.filePath("ass/packed.ass.gz")}));
        QVERIFY(missing.contains("/missing/one.tx"));
        QVERIFY(missing.contains("/no/dso/word/x.so"));
        QVERIFY(missing.contains("dso /no/quote.so"));
        QVERIFY(!missing.contains("/not/taken.so"));
        QVERIFY(!missing.contains("/comment/only.tx"));
        QVERIFY(!missing.join(';').contains("/cut/"));
        QVERIFY2(!missing.filter("/kept/").isEmpty(), qPrintable(missing.join(";").left(600)));
        QVERIFY(missing.filter("/long/").isEmpty());
        QVERIFY(missing.filter("/wide/").isEmpty());
        QVERIFY(missing.contains("/after/wide.tx"));
        QCOMPARE(QDir(cacheDir).entryList(QDir::Files).size(), 1);

        QSet<QString> unpacked;
        helper.decompressArchives(QStringLiteral("7zz"), m_dir.filePath("work"), archives, unpacked);
        QCOMPARE(unpacked.size(), 1);
        QVERIFY(unpacked.values().first().endsWith("/inner.ass"));

        // A second parse of the unchanged file comes from its cache.
        {
            const QMutexLocker lock(&logLock);
            QVERIFY(!logs.filter("start parse file").isEmpty());
            logs.clear();
        }
        helper.parseSceneFiles({top}, references, missing, archives, scenes);
        const QMutexLocker lock(&logLock);
        QVERIFY(logs.filter("start parse file").isEmpty());
        QVERIFY(scenes.isEmpty());
    }

    void arnoldStopReleasesAWaitingExtraction()
    {
        const QString slow = write("slow7z", "#!/bin/sh\nsleep 30\n");
        QFile::setPermissions(slow, QFile::permissions(slow) | QFileDevice::ExeOwner);
        const QString archive = write("slow/a.ass.gz", "x");
        kiln_asshelper helper;
        QElapsedTimer clock;
        clock.start();
        std::thread stopper([&helper] {
            QThread::msleep(300);
            helper.stop();
        });
        QSet<QString> unpacked;
        helper.decompressArchives(slow, m_dir.filePath("work2"), {archive}, unpacked);
        stopper.join();
        QVERIFY(unpacked.isEmpty());
        QVERIFY(clock.elapsed() < 10000);
    }

    void missingPassFollowsArnoldFilesIntoArchives()
    {
        TestAppFolder app;
        CacheFolderAnswer answer;
        answer.folder = m_dir.filePath("loopcache") + "/";
        const QString tex = write("loop/tex/b.tx", "x");
        const QString inner =
            write("loop/src/inner.ass", "filename \"" + tex.toUtf8() + "\"\nfilename \"/in/gz.tx\"\n");
        QVERIFY(QProcess::execute("gzip", {"-k", inner}) == 0);
        const QString archive = m_dir.filePath("loop/inner.ass.gz");
        QVERIFY(QFile::rename(inner + ".gz", archive));
        QFile::remove(inner);
        const QString top = write("loop/top.ass", "include \"" + archive.toUtf8() + "\"\n");
        const QString work = m_dir.filePath("loop/work");
        QDir().mkpath(work);
        const QByteArray result = "{\"analysis_file\": [{\"path\": \"" + top.toUtf8() + "\"}]}";

        kiln_scene_types::Scene scene;
        scene.SceneType = 0x2000;
        scene.ResultFile = write("loop/work/r.ret", result);
        QMutex lock;
        QStringList progress;
        kiln_analysis_result reader(&scene);
        connect(&reader, SIGNAL(sigGetGeneralConfig(QString, QVariant&)), &answer,
                SLOT(GetGeneralOpt(QString, QVariant&)), Qt::DirectConnection);
        connect(
            &reader, &kiln_result_reader::sigAnalysisHelperProgress, this,
            [&](const kiln_scene_types::Scene& copy) {
                const QMutexLocker locker(&lock);
                progress << copy.ProgressText;
            },
            Qt::DirectConnection);
        reader.parseResult({});
        reader.checkMissingFiles(QStringLiteral("7zz"), work);

        const QStringList references = pathsOf(scene.AnalysisResult.reference_file);
        QVERIFY2(references.contains(archive), qPrintable(references.join(';')));
        QVERIFY(references.contains(tex));
        QVERIFY(scene.AnalysisResult.missing_file.contains("/in/gz.tx"));
        QVERIFY(!QFileInfo::exists(work + "/ass_files"));
        const QMutexLocker locker(&lock);
        QVERIFY(!progress.isEmpty());
    }

    /// A progress report that the Arnold scanner's own thread delivers only after a pass has ended copies the scene
    /// while the pass stores its lists. Under the thread sanitizer this shows whether the two are ordered: the
    /// report is held back by a flag that the sanitizer does not count as a hand-off.
    void lateReportCopiesThePassLists()
    {
        CacheFolderAnswer answer;
        answer.folder = m_dir.filePath("latecache") + "/";
        const QString tex = write("late/tex/a.tx", "x");
        const QString shot = write("late/shot.ass", "filename \"" + tex.toUtf8() + "\"\nfilename \"/late/gone.tx\"\n");
        kiln_scene_types::Scene scene;
        scene.SceneType = 0x2000;
        scene.ResultFile = write("late/work/r.ret", "{\"analysis_file\": [{\"path\": \"" + shot.toUtf8() + "\"}]}");
        kiln_analysis_result reader(&scene);
        connect(&reader, SIGNAL(sigGetGeneralConfig(QString, QVariant&)), &answer,
                SLOT(GetGeneralOpt(QString, QVariant&)), Qt::DirectConnection);
        const auto onScannerThread = [] { return QThread::currentThread()->objectName() == "kiln_asshelper"; };
        std::atomic<bool> passEnded{false};
        std::atomic<bool> heldBack{false};
        // The reader's own log comes before its progress report on the same emission.
        connect(
            &reader, &kiln_result_reader::sigLog, this,
            [&](const QString& text, const wchar_t*, int) {
                if (text.startsWith("parsed ass files")) {
                    passEnded.store(true, std::memory_order_relaxed);
                } else if (onScannerThread() && !heldBack.exchange(true, std::memory_order_relaxed)) {
                    const QDeadlineTimer deadline(30000);
                    while (!passEnded.load(std::memory_order_relaxed) && !deadline.hasExpired())
                        QThread::yieldCurrentThread();
                }
            },
            Qt::DirectConnection);
        QMutex lock;
        QList<kiln_scene_types::Scene> lateCopies;
        connect(
            &reader, &kiln_result_reader::sigAnalysisHelperProgress, this,
            [&](const kiln_scene_types::Scene& copy) {
                if (!onScannerThread())
                    return;
                const QMutexLocker locker(&lock);
                lateCopies << copy;
            },
            Qt::DirectConnection);
        reader.parseResult({});
        reader.checkMissingFiles(QStringLiteral("7zz"), m_dir.filePath("late/work"));

        QVERIFY(passEnded.load());
        QVERIFY(heldBack.load());
        QVERIFY(pathsOf(scene.AnalysisResult.reference_file).contains(tex));
        QVERIFY(scene.AnalysisResult.missing_file.contains("/late/gone.tx"));
        const QMutexLocker locker(&lock);
        QVERIFY(!lateCopies.isEmpty());
        QVERIFY(pathsOf(lateCopies.first().AnalysisResult.reference_file).contains(tex));
        QVERIFY(lateCopies.first().AnalysisResult.missing_file.contains("/late/gone.tx"));
    }

    void missingPassRemovesOnlyItsUnpackFolder()
    {
        TestAppFolder app;
        const QString work = m_dir.filePath("pass");
        write("pass/ass_files/x/old.ass", "x");
        const QString scene = write("pass/shot.ma", "x");
        kiln_scene_types::Scene s;
        s.SceneFile.path = scene;
        s.ResultFile = write("pass/r.ret", "{}");
        s.AnalysisResult.reference_file = {SceneFile()};
        s.AnalysisResult.reference_file[0].path = scene;
        kiln_analysis_result reader(&s);
        reader.checkMissingFiles(QStringLiteral("7zz"), work);
        QVERIFY(!QFileInfo::exists(work + "/ass_files"));
        QVERIFY(s.AnalysisResult.reference_file.isEmpty());
        write("keep/ass_files/y", "x");
        QDir::setCurrent(m_dir.filePath("keep"));
        reader.checkMissingFiles(QStringLiteral("7zz"), QString());
        QVERIFY(QFileInfo::exists(m_dir.filePath("keep/ass_files/y")));
    }
};

KILN_TEST_GUILESS_MAIN(TestScanners)
#include "TestScanners.moc"
