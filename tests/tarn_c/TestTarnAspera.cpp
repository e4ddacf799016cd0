#include "CoreFixture.h"
#include "TarnStorage.h"
#include "TransferFiles.h"
#include "TestAppFolder.h"
#include "kiln_aspera_manager.h"
#include "kiln_paths.h"
#include "tarn_c.h"
#include "tarn_c_asperacallback.h"
#include "tarn_c_asperajobpool.h"
#include "tarn_c_asperarequest.h"
#include "tarn_c_timing.h"

#include "kiln_testmain.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using transfer_files::digestOf;
using transfer_files::writeFile;

namespace {
constexpr int TransferTimeoutMs = 60000;
const QString User = QStringLiteral("alice");
const QString Password = QStringLiteral("s3cret-Asp3ra");
} // namespace

/**
 * The Aspera method of TarnClient through our manager layer and the `ascp` stand-in, which copies into the same
 * storage folder the TARN storage server serves: uploads and downloads of files and trees, one session for
 * several files, progress, cancel, failures of every kind, the rate change, idle sessions, the options of a
 * session, a method switch, and the password kept out of every argument list and log line.
 */
class TestTarnAspera final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void optionsOfASession_data();
    void optionsOfASession();
    void pathsAreNormalised_data();
    void pathsAreNormalised();

    void uploadsAndDownloadsFilesOnOneSession();
    void uploadsAndDownloadsTrees();
    void progressWhileAFileMoves();
    void cancelMidTransferLeavesNothing();
    void pauseStopsOneOfTwoParallelSessions();
    void parallelUploadsUnderAFastMonitor();
    void failureIsRetriedThenReported_data();
    void failureIsRetriedThenReported();
    void rateChangeReachesTheRunningSession();
    void rateChangeRightAfterTheStart();
    void idleSessionReusedOnlyForItsAccount();
    void idleSessionStoppedAfterTheInterval();
    void methodSwitchToTarnAfterTheCurrentFile();
    void missingAscpFailsAtOnce();

private:
    TarnTransTask task(TARNCMDTYPE type, const QString& name, const QString& src, const QString& dest) const;
    QString remote(const QString& relative) const { return m_storage->userFolder(User) + QLatin1Char('/') + relative; }
    /// Lines the stand-in recorded: one {"argv":..} per session start, one {"command":..} per command.
    QList<QJsonObject> record() const;
    int sessionStarts() const;
    /// A new client; @p poolIdleMs shortens its pools' idle interval (0: production value).
    void newCore(int poolIdleMs = 0);

    std::unique_ptr<localfarm::TarnStorage> m_storage;
    std::unique_ptr<QTemporaryDir> m_local;
    std::unique_ptr<CoreFixture> m_core;
    TarnTransConfig m_config;
};

void TestTarnAspera::initTestCase()
{
    kiln_paths::setApplicationDir(TestAppFolder::buildAppDir());
    QVERIFY2(QFileInfo(TarnAsperaJobPool::ascpPath()).isExecutable(), "the ascp stand-in is built beside the client");
}

void TestTarnAspera::init()
{
    m_storage = std::make_unique<localfarm::TarnStorage>();
    QVERIFY(m_storage->start());
    m_local = std::make_unique<QTemporaryDir>();
    qputenv("KILN_ASCP_ROOT", QFile::encodeName(m_storage->mountPath() + QStringLiteral("/storage")));
    qputenv("KILN_ASCP_RECORD", QFile::encodeName(m_local->filePath(QStringLiteral("ascp-record.jsonl"))));
    qputenv("KILN_ASCP_PASSWORD", Password.toUtf8());
    qunsetenv("KILN_ASCP_MODE");
    m_config = transfer_files::storageConfig(*m_storage, User);
    m_config.uploadMethod = TARN_METHOD_ASPERA;
    m_config.downloadMethod = TARN_METHOD_ASPERA;
    m_config.asperaConfig.asperaHost = QStringLiteral("127.0.0.1");
    m_config.asperaConfig.asperaPort = QStringLiteral("33001");
    m_config.asperaConfig.asperaUser = User;
    m_config.asperaConfig.asperaPassword = Password;
    newCore();
}

void TestTarnAspera::newCore(int poolIdleMs)
{
    m_core.reset(); // resets every interval
    if (poolIdleMs > 0)
        tarn_timing::setPoolIdleMs(poolIdleMs);
    m_core = std::make_unique<CoreFixture>();
    m_core->client().SetMaxConcurrence(TARN_UPLOAD, 5);
    m_core->client().SetMaxConcurrence(TARN_DOWNLOAD, 5);
}

void TestTarnAspera::cleanup()
{
    if (QTest::currentTestFailed()) {
        const QStringList lines = m_core->logText().split(QLatin1Char('\n'));
        qInfo().noquote() << lines.mid(qMax(0, lines.size() - 60)).join(QLatin1Char('\n'));
    }
    const QString log = m_core->logText();
    m_storage.reset();
    m_core.reset();
    QVERIFY2(!log.contains(Password), "no log line carries the Aspera password");
    for (const QJsonObject& line : record()) {
        if (line.contains(QStringLiteral("argv"))) {
            const QString argv =
                QString::fromUtf8(QJsonDocument(line.value(QStringLiteral("argv")).toArray()).toJson());
            QVERIFY2(!argv.contains(Password), "the password never reaches ascp's arguments");
        }
    }
    QTRY_VERIFY(!kiln_aspera::Manager::instance(false)); // the client ended the manager with its pool
    m_local.reset();
    AsperaJobCallBack::resetWaitLimits();
    kiln_paths::setApplicationDir(TestAppFolder::buildAppDir());
    qunsetenv("KILN_ASCP_MODE");
}

QList<QJsonObject> TestTarnAspera::record() const
{
    QList<QJsonObject> lines;
    QFile file(m_local->filePath(QStringLiteral("ascp-record.jsonl")));
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            lines.append(QJsonDocument::fromJson(line).object());
    }
    return lines;
}

int TestTarnAspera::sessionStarts() const
{
    int starts = 0;
    for (const QJsonObject& line : record())
        starts += line.contains(QStringLiteral("argv")) ? 1 : 0;
    return starts;
}

TarnTransTask TestTarnAspera::task(TARNCMDTYPE type, const QString& name, const QString& src, const QString& dest) const
{
    TarnTransTask t;
    t.type = type;
    t.name = name;
    t.srcPath = src;
    t.destPath = dest;
    t.config = m_config;
    return t;
}

void TestTarnAspera::optionsOfASession_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("verifyMode");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("absent");
    const QStringList plainUpload{QStringLiteral("-P"),
                                  QStringLiteral("33001"),
                                  QStringLiteral("-l"),
                                  QStringLiteral("8000"),
                                  QStringLiteral("-m"),
                                  QStringLiteral("0"),
                                  QStringLiteral("--policy=high"),
                                  QStringLiteral("-T"),
                                  QStringLiteral("-k0"),
                                  QStringLiteral("--overwrite=older"),
                                  QStringLiteral("--keepalive"),
                                  QStringLiteral("-d"),
                                  QStringLiteral("-p"),
                                  QStringLiteral("--mode=send")};
    QTest::addRow("upload, verify 0") << int(TARN_UPLOAD) << 0 << false << QStringLiteral("33001") << plainUpload
                                      << QStringList{QStringLiteral("-w")};
    QTest::addRow("re-upload, verify 2, encryption on")
        << int(TARN_UPLOAD) << 2 << true << QStringLiteral("33001")
        << QStringList{QStringLiteral("-k1"), QStringLiteral("--overwrite=always")}
        << QStringList{QStringLiteral("-T")};
    QTest::addRow("download, verify 3, diff")
        << int(TARN_DOWNLOAD) << 3 << false << QStringLiteral("33001")
        << QStringList{QStringLiteral("-k3"),         QStringLiteral("--overwrite=diff"),
                       QStringLiteral("--mode=recv"), QStringLiteral("-l"),
                       QStringLiteral("16000"),       QStringLiteral("--policy=fair")}
        << QStringList{QStringLiteral("-T")};
    QTest::addRow("verify 4 is off, port not a number")
        << int(TARN_UPLOAD) << 4 << false << QStringLiteral("70000")
        << QStringList{QStringLiteral("-T"), QStringLiteral("-k0"), QStringLiteral("-P"), QStringLiteral("0")}
        << QStringList{};
}

void TestTarnAspera::optionsOfASession()
{
    QFETCH(int, type);
    QFETCH(int, verifyMode);
    QFETCH(bool, replace);
    QFETCH(QString, port);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, absent);
    TarnTransConfig config = m_config;
    config.verifyMode = verifyMode;
    config.bReplace = replace;
    config.asperaConfig.asperaPort = port;
    config.asperaConfig.uploadTargetRate = 1000;
    config.asperaConfig.uploadPolicy = kiln_aspera::High;
    config.asperaConfig.downloadTargetRate = 2000;
    config.asperaConfig.downloadPolicy = kiln_aspera::Fair;
    const kiln_aspera::TransferOrder order = TarnAsperaJobPool::orderFor(TARNCMDTYPE(type), config);
    const QStringList args = kiln_aspera::ascpArguments(order);
    // Each expected run of options appears in this order, next to each other where they belong together.
    for (int i = 0; i < expected.size(); ++i) {
        const int at = args.indexOf(expected.at(i));
        QVERIFY2(at >= 0, qPrintable(expected.at(i) + QStringLiteral(" in ") + args.join(QLatin1Char(' '))));
        if (expected.at(i).startsWith(QLatin1Char('-')) && expected.at(i).size() == 2 && i + 1 < expected.size()
            && !expected.at(i + 1).startsWith(QLatin1Char('-')))
            QCOMPARE(args.value(at + 1), expected.at(i + 1));
    }
    for (const QString& option : absent)
        QVERIFY2(!args.contains(option), qPrintable(option));
    QVERIFY(!args.join(QLatin1Char(' ')).contains(Password));
    QCOMPARE(order.params.cookie, QByteArray("KhlcPdbbzhYcwJvkx Kjjahg")); // the shipped setting
}

void TestTarnAspera::pathsAreNormalised_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    QTest::addRow("backslashes and doubles") << QStringLiteral("C:\\out\\\\a.exr") << QStringLiteral("C:/out/a.exr");
    QTest::addRow("rooted") << QStringLiteral("/u1//in/") << QStringLiteral("/u1/in");
    QTest::addRow("share by slashes") << QStringLiteral("//host/share/x") << QStringLiteral("//host/share/x");
    QTest::addRow("share by backslashes") << QStringLiteral("\\\\host\\share") << QStringLiteral("//host/share");
}

void TestTarnAspera::pathsAreNormalised()
{
    QFETCH(QString, given);
    QFETCH(QString, expected);
    QCOMPARE(TarnAsperaJobPool::normalisePath(given), expected);

    TarnTransTask download =
        task(TARN_DOWNLOAD, QStringLiteral("a.exr"), QStringLiteral("in"), QStringLiteral("C:/out"));
    download.config.rootPath = QStringLiteral("/u1");
    const auto down = TarnAsperaRequest::transferPaths(download);
    QCOMPARE(TarnAsperaJobPool::normalisePath(down.first), QStringLiteral("/u1/in/a.exr"));
    QCOMPARE(TarnAsperaJobPool::normalisePath(down.second), QStringLiteral("C:/out/a.exr"));
    TarnTransTask upload =
        task(TARN_UPLOAD, QStringLiteral("a.exr"), QStringLiteral("C:/in"), QStringLiteral("jobs/1"));
    upload.config.rootPath = QStringLiteral("/u1");
    const auto up = TarnAsperaRequest::transferPaths(upload);
    QCOMPARE(TarnAsperaJobPool::normalisePath(up.first), QStringLiteral("C:/in/a.exr"));
    QCOMPARE(TarnAsperaJobPool::normalisePath(up.second), QStringLiteral("/u1/jobs/1/a.exr"));
}

void TestTarnAspera::uploadsAndDownloadsFilesOnOneSession()
{
    m_core->client().SetMaxConcurrence(TARN_UPLOAD, 1);
    const QByteArray a = writeFile(m_local->filePath(QStringLiteral("up/a.bin")), 300000);
    const QByteArray b = writeFile(m_local->filePath(QStringLiteral("up/b.bin")), 1000);
    const QString up = m_local->filePath(QStringLiteral("up"));
    m_core->start({task(TARN_UPLOAD, QStringLiteral("a.bin"), up, QStringLiteral("/in")),
                   task(TARN_UPLOAD, QStringLiteral("b.bin"), up, QStringLiteral("/in"))});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size(), 2, TransferTimeoutMs);
    QVERIFY(m_core->failed.isEmpty());
    QCOMPARE(digestOf(remote(QStringLiteral("in/a.bin"))), a);
    QCOMPARE(digestOf(remote(QStringLiteral("in/b.bin"))), b);
    QCOMPARE(sessionStarts(), 1); // the second file went to the first one's session
    for (const TarnTransTask& done : qAsConst(m_core->finished)) {
        if (done.name == QLatin1String("a.bin"))
            QCOMPARE(done.fileSize, qint64(300000));
    }

    const QString down = m_local->filePath(QStringLiteral("down"));
    m_core->start({task(TARN_DOWNLOAD, QStringLiteral("a.bin"), QStringLiteral("/in"), down),
                   task(TARN_DOWNLOAD, QStringLiteral("b.bin"), QStringLiteral("in"), down)});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size(), 4, TransferTimeoutMs);
    QVERIFY(m_core->failed.isEmpty());
    QCOMPARE(digestOf(down + QStringLiteral("/a.bin")), a);
    QCOMPARE(digestOf(down + QStringLiteral("/b.bin")), b);
    const QJsonObject first = record().first();
    QVERIFY(first.value(QStringLiteral("password_given")).toBool());
    QCOMPARE(first.value(QStringLiteral("cookie")).toString(), QStringLiteral("KhlcPdbbzhYcwJvkx Kjjahg"));
}

void TestTarnAspera::uploadsAndDownloadsTrees()
{
    // Folders are created and listed over TARN; their files move over Aspera into the same storage.
    const QString scene = m_local->filePath(QStringLiteral("tree/scene"));
    const QByteArray c = writeFile(scene + QStringLiteral("/c.max"), 200000);
    const QByteArray d = writeFile(scene + QStringLiteral("/tex/d.png"), 5000);
    QVERIFY(QDir().mkpath(scene + QStringLiteral("/empty")));
    const auto created = m_core->start({task(TARN_UPLOAD_DIR, QString(), scene, QStringLiteral("/proj"))});
    QCOMPARE(created.size(), 4); // two files and two folders
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size(), 4, TransferTimeoutMs);
    QVERIFY(m_core->failed.isEmpty());
    QCOMPARE(digestOf(remote(QStringLiteral("proj/scene/c.max"))), c);
    QCOMPARE(digestOf(remote(QStringLiteral("proj/scene/tex/d.png"))), d);
    QVERIFY(QFileInfo(remote(QStringLiteral("proj/scene/empty"))).isDir());

    const QString local = m_local->filePath(QStringLiteral("down"));
    QSignalSpy createdSpy(&m_core->client(), &TarnClient::SigCreate);
    m_core->start({task(TARN_DOWNLOAD_DIR, QString(), QStringLiteral("/proj/scene"), local)});
    QList<TarnTransTask> listed;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            listed.clear();
            for (const QList<QVariant>& signal : qAsConst(createdSpy)) {
                if (signal.at(1).value<TARNCMDTYPE>() == TARN_DOWNLOAD)
                    listed += signal.at(0).value<QList<TarnTransTask>>();
            }
            return listed.size() == 2;
        }(),
        TransferTimeoutMs);
    m_core->client().DispatchTransTask(listed, TARN_DOWNLOAD);
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size(), 7, TransferTimeoutMs); // + the listing and two files
    QVERIFY(m_core->failed.isEmpty());
    QCOMPARE(digestOf(local + QStringLiteral("/scene/c.max")), c);
    QCOMPARE(digestOf(local + QStringLiteral("/scene/tex/d.png")), d);
    QVERIFY(QFileInfo(local + QStringLiteral("/scene/empty")).isDir());
}

void TestTarnAspera::progressWhileAFileMoves()
{
    constexpr qint64 size = 2 << 20;
    writeFile(m_local->filePath(QStringLiteral("slow.bin")), size);
    m_config.asperaConfig.uploadTargetRate = 1500; // about 1.4 s for the file
    QSignalSpy progress(&m_core->client(), &TarnClient::SigTaskProgress);
    const auto created =
        m_core->start({task(TARN_UPLOAD, QStringLiteral("slow.bin"), m_local->path(), QStringLiteral("/p"))});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size(), 1, TransferTimeoutMs);
    qint64 moving = 0;
    for (const QList<QVariant>& signal : qAsConst(progress)) {
        const TarnProgress p = signal.at(1).value<TarnProgress>();
        QCOMPARE(p.taskId, created.first().id);
        QVERIFY(p.bytesDone >= 0 && p.bytesDone <= size);
        if (p.bytesTotal != 0)
            QCOMPARE(p.bytesTotal, size);
        if (p.bytesDone > 0 && p.bytesDone < size) {
            ++moving;
            QCOMPARE(p.state, int(TarnProgress::Transferring));
            QCOMPARE(p.rate, 1500.0 * 8 / 1024); // the session's target rate in Mbit/s
        }
    }
    QVERIFY2(moving >= 3, qPrintable(QString::number(moving)));
}

void TestTarnAspera::cancelMidTransferLeavesNothing()
{
    writeFile(m_local->filePath(QStringLiteral("big.bin")), 4 << 20);
    m_config.asperaConfig.uploadTargetRate = 500;
    QSignalSpy progress(&m_core->client(), &TarnClient::SigTaskProgress);
    QSignalSpy cancelled(&m_core->client(), &TarnClient::SigCancelEnd);
    const auto tasks =
        m_core->start({task(TARN_UPLOAD, QStringLiteral("big.bin"), m_local->path(), QStringLiteral("/c"))});
    QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty() && progress.last().at(1).value<TarnProgress>().bytesDone > 0,
                             TransferTimeoutMs);
    m_core->client().Cancel(tasks.first().id, TARN_UPLOAD);
    QTRY_COMPARE_WITH_TIMEOUT(cancelled.size(), 1, TransferTimeoutMs);
    QCOMPARE(cancelled.first().at(0).value<QList<TarnTransTask>>().first().id, tasks.first().id);
    QVERIFY(
        m_core->logText().contains(stopAskedLine(QStringLiteral("aspera"), QStringLiteral("begin cancel end ..."))));
    QTRY_COMPARE_WITH_TIMEOUT(m_core->client().SysStatus().uploadsRunning, 0, TransferTimeoutMs);
    QTest::qWait(300);
    QVERIFY(m_core->retried.isEmpty() && m_core->failed.isEmpty() && m_core->finished.isEmpty());
    QVERIFY(QDir(remote(QStringLiteral("c"))).entryList(QDir::Files).isEmpty()); // no file, no partial file
    QTRY_COMPARE(kiln_aspera::Manager::instance(false)->sessionCount(), 0);      // the session was stopped, not kept
}

void TestTarnAspera::pauseStopsOneOfTwoParallelSessions()
{
    const QByteArray second = writeFile(m_local->filePath(QStringLiteral("two.bin")), 1 << 20);
    writeFile(m_local->filePath(QStringLiteral("one.bin")), 2 << 20);
    m_config.asperaConfig.uploadTargetRate = 700;
    QSignalSpy progress(&m_core->client(), &TarnClient::SigTaskProgress);
    QSignalSpy paused(&m_core->client(), &TarnClient::SigPauseEnd);
    const auto tasks =
        m_core->start({task(TARN_UPLOAD, QStringLiteral("one.bin"), m_local->path(), QStringLiteral("/p")),
                       task(TARN_UPLOAD, QStringLiteral("two.bin"), m_local->path(), QStringLiteral("/p"))});
    // Two requests to one host and port at the same time: a session each.
    QTRY_COMPARE_WITH_TIMEOUT(kiln_aspera::Manager::instance(false)->sessionCount(), 2, TransferTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(progress.size() >= 2, TransferTimeoutMs);
    m_core->client().Pause(tasks.first().id, TARN_UPLOAD);
    QTRY_COMPARE_WITH_TIMEOUT(paused.size(), 1, TransferTimeoutMs);
    QCOMPARE(paused.first().at(0).value<QList<TarnTransTask>>().first().id, tasks.first().id);
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size(), 1, TransferTimeoutMs);
    QCOMPARE(m_core->finished.first().name, QStringLiteral("two.bin"));
    QCOMPARE(digestOf(remote(QStringLiteral("p/two.bin"))), second);
    QVERIFY(!QFileInfo::exists(remote(QStringLiteral("p/one.bin"))));
    QVERIFY(m_core->retried.isEmpty() && m_core->failed.isEmpty()); // a pause is no failure
    QVERIFY(m_core->logText().contains(QLatin1String("pause end signal has sent...")));
    QVERIFY(m_core->logText().contains(stopAskedLine(QStringLiteral("aspera"), QStringLiteral("begin pause end..."))));
    QCOMPARE(kiln_aspera::Manager::instance(false)->sessionCount(), 1); // the finished one waits idle
}

void TestTarnAspera::parallelUploadsUnderAFastMonitor()
{
    // The monitor reads every request while sessions are applied and files handed over: nothing may wait on
    // a lock that a request holds while it asks the core.
    tarn_timing::setMonitorPeriodMs(1);
    tarn_timing::setMonitorConnectionPauseMs(0);
    QList<TarnTransTask> uploads;
    for (int i = 0; i < 20; ++i) {
        const QString name = QStringLiteral("f%1.bin").arg(i);
        writeFile(m_local->filePath(name), 20000);
        uploads.append(task(TARN_UPLOAD, name, m_local->path(), QStringLiteral("/many")));
    }
    m_core->start(uploads);
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size(), 20, TransferTimeoutMs);
    QVERIFY(m_core->failed.isEmpty());
    QCOMPARE(QDir(remote(QStringLiteral("many"))).entryList(QDir::Files).size(), 20);
}

void TestTarnAspera::failureIsRetriedThenReported_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("reason");
    QTest::addRow("file refused") << QStringLiteral("fail-file") << Password
                                  << QStringLiteral("transfer refused by the server");
    QTest::addRow("wrong password") << QString() << QStringLiteral("wrong") << QStringLiteral("authentication failed");
    QTest::addRow("session refused") << QStringLiteral("fail-session") << Password
                                     << QStringLiteral("authentication failed");
    QTest::addRow("never starts") << QStringLiteral("nostart") << Password << QStringLiteral("exit code 1");
    QTest::addRow("crash mid-file") << QStringLiteral("crash") << Password << QStringLiteral("exit code 3");
    QTest::addRow("stalls") << QStringLiteral("stall") << Password << QStringLiteral("sent nothing");
}

void TestTarnAspera::failureIsRetriedThenReported()
{
    QFETCH(QString, mode);
    QFETCH(QString, password);
    QFETCH(QString, reason);
    qputenv("KILN_ASCP_MODE", mode.toUtf8());
    AsperaJobCallBack::setWaitLimitsMs(5000, 700);
    writeFile(m_local->filePath(QStringLiteral("f.bin")), 1 << 20);
    m_config.asperaConfig.asperaPassword = password;
    m_config.asperaConfig.uploadTargetRate = 2000;
    TarnTransTask upload = task(TARN_UPLOAD, QStringLiteral("f.bin"), m_local->path(), QStringLiteral("/f"));
    upload.config.retryNum = 1;
    m_core->start({upload});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->failed.size(), 1, TransferTimeoutMs);
    QCOMPARE(m_core->retried.size(), 1);
    QVERIFY(m_core->finished.isEmpty());
    const QString error = m_core->failed.first().errorText;
    QVERIFY2(error.contains(reason), qPrintable(error));
    QVERIFY(m_core->logText().contains(QLatin1String("Error in TarnAsperaRequest::run!")));
    QVERIFY(!QFileInfo::exists(remote(QStringLiteral("f/f.bin"))));
    QTRY_COMPARE(kiln_aspera::Manager::instance(false)->sessionCount(), 0); // failed sessions are stopped
}

void TestTarnAspera::rateChangeReachesTheRunningSession()
{
    constexpr qint64 size = 3 << 20;
    const QByteArray digest = writeFile(m_local->filePath(QStringLiteral("r.bin")), size);
    m_config.asperaConfig.uploadTargetRate = 300; // ten seconds at this rate
    QSignalSpy progress(&m_core->client(), &TarnClient::SigTaskProgress);
    QElapsedTimer elapsed;
    elapsed.start();
    m_core->start({task(TARN_UPLOAD, QStringLiteral("r.bin"), m_local->path(), QStringLiteral("/r"))});
    QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty() && progress.last().at(1).value<TarnProgress>().bytesDone > 0,
                             TransferTimeoutMs);
    TarnTransConfig faster = m_config;
    faster.asperaConfig.uploadTargetRate = 20000;
    faster.asperaConfig.uploadPolicy = kiln_aspera::Fair;
    m_core->client().SetTarnParams(faster);
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size(), 1, TransferTimeoutMs);
    QVERIFY2(elapsed.elapsed() < 8000, "the new rate took effect in the running session");
    QCOMPARE(digestOf(remote(QStringLiteral("r/r.bin"))), digest);
    // Each start of a file re-applies the running rate; the last change is the new one.
    QJsonObject lastRate;
    for (const QJsonObject& line : record()) {
        const QJsonObject command = line.value(QStringLiteral("command")).toObject();
        if (command.value(QStringLiteral("op")).toString() == QLatin1String("rate"))
            lastRate = command;
    }
    QCOMPARE(lastRate.value(QStringLiteral("target")).toInt(), 20000 * 8); // one request: undivided
    QCOMPARE(lastRate.value(QStringLiteral("min")).toInt(), 1);
    QCOMPARE(lastRate.value(QStringLiteral("policy")).toString(), QStringLiteral("fair"));
    QCOMPARE(sessionStarts(), 1);
}

void TestTarnAspera::rateChangeRightAfterTheStart()
{
    // The manager's thread reads the order while it starts the session; the change comes at once afterwards,
    // before any event of the session (under ThreadSanitizer, run-tsan.sh, the two must not race).
    TarnAsperaJobPool pool;
    QVERIFY(pool.isEnabled());
    AsperaJobEntry entry;
    entry.type = TARN_UPLOAD;
    QVERIFY(pool.applyJob(entry, m_config));
    const std::shared_ptr<const kiln_aspera::TransferOrder> started = entry.order;
    TarnAsperaConfig faster = m_config.asperaConfig;
    faster.uploadTargetRate = 12345;
    faster.uploadPolicy = kiln_aspera::Fair;
    pool.controlJob(entry, faster);
    QCOMPARE(entry.order->params.targetRateKbps, qint64(12345 * 8));
    QCOMPARE(entry.order->params.policy, int(kiln_aspera::Fair));
    // The order the session started from stays as it was.
    QCOMPARE(started->params.targetRateKbps, m_config.asperaConfig.uploadTargetRate * 8);
    QTRY_VERIFY_WITH_TIMEOUT(
        [this] {
            for (const QJsonObject& line : record()) {
                const QJsonObject command = line.value(QStringLiteral("command")).toObject();
                if (command.value(QStringLiteral("op")).toString() == QLatin1String("rate")
                    && command.value(QStringLiteral("target")).toInt() == 12345 * 8)
                    return true;
            }
            return false;
        }(),
        TransferTimeoutMs);
    pool.Destroy(entry);
}

void TestTarnAspera::idleSessionReusedOnlyForItsAccount()
{
    // The production idle interval: the first session is still idle when the second request comes, however loaded
    // the machine is.
    for (const char* name : {"one.txt", "two.txt", "three.txt"})
        writeFile(m_local->filePath(QString::fromLatin1(name)), 100);
    m_core->start({task(TARN_UPLOAD, QStringLiteral("one.txt"), m_local->path(), QStringLiteral("/i"))});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size(), 1, TransferTimeoutMs);
    m_core->start({task(TARN_UPLOAD, QStringLiteral("two.txt"), m_local->path(), QStringLiteral("/i"))});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size(), 2, TransferTimeoutMs);
    QCOMPARE(sessionStarts(), 1); // the idle session took the second request

    // Same host and port, another account: never the first account's session.
    qputenv("KILN_ASCP_PASSWORD", "other-pass");
    TarnTransTask other = task(TARN_UPLOAD, QStringLiteral("three.txt"), m_local->path(), QStringLiteral("/i"));
    other.config.serverId = QStringLiteral("s2");
    other.config.asperaConfig.asperaPassword = QStringLiteral("other-pass");
    m_core->start({other});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size(), 3, TransferTimeoutMs);
    QVERIFY(m_core->failed.isEmpty());
    QCOMPARE(sessionStarts(), 2);
    QCOMPARE(kiln_aspera::Manager::instance(false)->sessionCount(), 2); // both wait idle
}

void TestTarnAspera::idleSessionStoppedAfterTheInterval()
{
    newCore(300);
    writeFile(m_local->filePath(QStringLiteral("one.txt")), 100);
    m_core->start({task(TARN_UPLOAD, QStringLiteral("one.txt"), m_local->path(), QStringLiteral("/i"))});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size(), 1, TransferTimeoutMs);
    QVERIFY(m_core->failed.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(kiln_aspera::Manager::instance(false)->sessionCount(), 0, kiln_test::kEventBoundMs);
    QVERIFY(m_core->logText().contains(QLatin1String("_checkJobNolongerNeed jobId=")));
}

void TestTarnAspera::methodSwitchToTarnAfterTheCurrentFile()
{
    m_core->client().SetMaxConcurrence(TARN_UPLOAD, 1);
    const QByteArray first = writeFile(m_local->filePath(QStringLiteral("first.bin")), 1 << 20);
    const QByteArray second = writeFile(m_local->filePath(QStringLiteral("second.bin")), 2000);
    m_config.asperaConfig.uploadTargetRate = 500; // two seconds for the first file
    QSignalSpy progress(&m_core->client(), &TarnClient::SigTaskProgress);
    m_core->start({task(TARN_UPLOAD, QStringLiteral("first.bin"), m_local->path(), QStringLiteral("/s")),
                   task(TARN_UPLOAD, QStringLiteral("second.bin"), m_local->path(), QStringLiteral("/s"))});
    QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty() && progress.last().at(1).value<TarnProgress>().bytesDone > 0,
                             TransferTimeoutMs);
    TarnTransConfig tarn = m_config;
    tarn.uploadMethod = TARN_METHOD_OWN;
    m_core->client().SetTarnParams(tarn);
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size(), 2, TransferTimeoutMs);
    QVERIFY(m_core->failed.isEmpty());
    QCOMPARE(digestOf(remote(QStringLiteral("s/first.bin"))), first);
    QCOMPARE(digestOf(remote(QStringLiteral("s/second.bin"))), second);
    const QString log = m_core->logText();
    QVERIFY(log.contains(QLatin1String("switch transfer method to TARN.")));
    QCOMPARE(m_storage->connectionCount(), 1); // the second file went over TARN
    int added = 0;
    for (const QJsonObject& line : record())
        added += line.value(QStringLiteral("command")).toObject().value(QStringLiteral("op")) == QLatin1String("add");
    QCOMPARE(added, 1);
}

void TestTarnAspera::missingAscpFailsAtOnce()
{
    QTemporaryDir emptyAppFolder;
    kiln_paths::setApplicationDir(emptyAppFolder.path());
    newCore();
    writeFile(m_local->filePath(QStringLiteral("x.txt")), 10);
    TarnTransTask upload = task(TARN_UPLOAD, QStringLiteral("x.txt"), m_local->path(), QStringLiteral("/m"));
    upload.config.retryNum = 0;
    m_core->start({upload});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->failed.size(), 1, kiln_test::kEventBoundMs);
    const QString log = m_core->logText();
    QVERIFY(log.contains(QLatin1String("ascp.exe missing.")));
    QVERIFY(log.contains(QLatin1String("applyJob failed...")));
    QCOMPARE(sessionStarts(), 0);
}

KILN_TEST_GUILESS_MAIN(TestTarnAspera)
#include "TestTarnAspera.moc"
