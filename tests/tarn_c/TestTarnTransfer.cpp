#include "CoreFixture.h"
#include "TarnStorage.h"
#include "TransferFiles.h"
#include "TestAppFolder.h"
#include "kiln_paths.h"
#include "tarn_c.h"
#include "tarn_c_timing.h"

#include "kiln_testmain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtTest>

using transfer_files::digestOf;
using transfer_files::writeFile;

namespace {
constexpr int TransferTimeoutMs = 60000;
const QString User = QStringLiteral("alice");
} // namespace

/**
 * TarnClient against the stand-in's TARN storage server over UDT on loopback, with the real protocol handler:
 * uploads and downloads of files and folder trees, progress, retries, stops while transfers run, priority,
 * connection reuse and idle close, and a missing handler or rate-control plug-in.
 */
class TestTarnTransfer final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void uploadsFilesAndAFolderTree();
    void downloadsFilesAndAListedTree();
    void progressEachPeriodWithSaneTotals();
    void failureRetriedThenReported();
    void stopsWhileTransfersRun();
    void pausedUploadOfASourceSavedAgainEndsWhole();
    void priorityMovesTheAskedTaskFirst();
    void connectionPoolReusesAndIdlesOut();
    void missingHandlerFailsWithoutHang();
    void brokenRatePluginDoesNotHang();

private:
    TarnTransTask task(TARNCMDTYPE type, const QString& name, const QString& src, const QString& dest) const;
    QString remote(const QString& relative) const { return m_storage->userFolder(User) + QLatin1Char('/') + relative; }

    std::unique_ptr<localfarm::TarnStorage> m_storage;
    std::unique_ptr<QTemporaryDir> m_local;
    std::unique_ptr<CoreFixture> m_core;
    TarnTransConfig m_config;
};

void TestTarnTransfer::initTestCase()
{
    kiln_paths::setApplicationDir(TestAppFolder::buildAppDir());
    QVERIFY2(QLibrary::isLibrary(kiln_paths::applicationPath(QStringLiteral("libtarn_2_0_0.so"))),
             "the protocol handler is built beside the client");
}

void TestTarnTransfer::init()
{
    m_storage = std::make_unique<localfarm::TarnStorage>();
    QVERIFY(m_storage->start());
    m_local = std::make_unique<QTemporaryDir>();
    m_config = transfer_files::storageConfig(*m_storage, User);
    m_core = std::make_unique<CoreFixture>();
    m_core->client().SetMaxConcurrence(TARN_UPLOAD, 5);
    m_core->client().SetMaxConcurrence(TARN_DOWNLOAD, 5);
}

void TestTarnTransfer::cleanup()
{
    if (QTest::currentTestFailed()) {
        // The transfer log says what the client and the server went through.
        const QStringList lines = m_core->logText().split(QLatin1Char('\n'));
        qInfo().noquote() << lines.mid(qMax(0, lines.size() - 80)).join(QLatin1Char('\n'));
    }
    // The server first: it ends its side of the pooled connections while they are still alive.
    m_storage.reset();
    m_core.reset();
    m_local.reset();
    kiln_paths::setApplicationDir(TestAppFolder::buildAppDir());
}

TarnTransTask TestTarnTransfer::task(TARNCMDTYPE type, const QString& name, const QString& src,
                                     const QString& dest) const
{
    TarnTransTask t;
    t.type = type;
    t.name = name;
    t.srcPath = src;
    t.destPath = dest;
    t.config = m_config;
    return t;
}

void TestTarnTransfer::uploadsFilesAndAFolderTree()
{
    const QString up = m_local->filePath(QStringLiteral("up"));
    const QByteArray a = writeFile(up + QStringLiteral("/a.bin"), 3 << 20);
    const QByteArray b = writeFile(up + QStringLiteral("/b.bin"), 1000);
    const QString scene = m_local->filePath(QStringLiteral("tree/scene"));
    const QByteArray c = writeFile(scene + QStringLiteral("/c.max"), 200000);
    const QByteArray d = writeFile(scene + QStringLiteral("/tex/d.png"), 5000);
    QVERIFY(QDir().mkpath(scene + QStringLiteral("/empty")));

    TarnTransTask folder = task(TARN_UPLOAD_DIR, QString(), scene, QStringLiteral("/proj"));
    const auto created = m_core->start({task(TARN_UPLOAD, QStringLiteral("a.bin"), up, QStringLiteral("/in")),
                                        task(TARN_UPLOAD, QStringLiteral("b.bin"), up, QStringLiteral("/in")), folder});
    // Two files, two uploads of the tree, and creation of the tree's root and its empty folder.
    QCOMPARE(created.size(), 6);
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size(), 6, TransferTimeoutMs);
    QVERIFY(m_core->failed.isEmpty());
    QCOMPARE(digestOf(remote(QStringLiteral("in/a.bin"))), a);
    QCOMPARE(digestOf(remote(QStringLiteral("in/b.bin"))), b);
    QCOMPARE(digestOf(remote(QStringLiteral("proj/scene/c.max"))), c);
    QCOMPARE(digestOf(remote(QStringLiteral("proj/scene/tex/d.png"))), d);
    QVERIFY(QFileInfo(remote(QStringLiteral("proj/scene/empty"))).isDir());
    for (const TarnTransTask& done : qAsConst(m_core->finished)) {
        if (done.name == QLatin1String("a.bin"))
            QCOMPARE(done.fileSize, qint64(3 << 20));
    }
}

void TestTarnTransfer::downloadsFilesAndAListedTree()
{
    const QByteArray one = writeFile(remote(QStringLiteral("out/one.exr")), 400000);
    const QByteArray two = writeFile(remote(QStringLiteral("shot/b/two.exr")), 3000);
    const QByteArray deep = writeFile(remote(QStringLiteral("shot/b/sub/deep/three.exr")), 70000);
    QVERIFY(QDir().mkpath(remote(QStringLiteral("shot/b/emptydir"))));
    const QString local = m_local->filePath(QStringLiteral("down"));

    m_core->start({task(TARN_DOWNLOAD, QStringLiteral("one.exr"), QStringLiteral("/out"), local),
                   task(TARN_DOWNLOAD_DIR, QString(), QStringLiteral("/shot/b"), local)});
    QSignalSpy created(&m_core->client(), &TarnClient::SigCreate);
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size(), 2, TransferTimeoutMs); // the file and the listing
    // The listing's pages arrive as download tasks, which the caller dispatches.
    QList<TarnTransTask> listed;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            listed.clear();
            for (const QList<QVariant>& signal : qAsConst(created)) {
                if (signal.at(1).value<TARNCMDTYPE>() == TARN_DOWNLOAD)
                    listed += signal.at(0).value<QList<TarnTransTask>>();
            }
            return listed.size() == 2;
        }(),
        TransferTimeoutMs);
    m_core->client().DispatchTransTask(listed, TARN_DOWNLOAD);
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size(), 4, TransferTimeoutMs);
    QVERIFY(m_core->failed.isEmpty());
    QCOMPARE(digestOf(local + QStringLiteral("/one.exr")), one);
    QCOMPARE(digestOf(local + QStringLiteral("/b/two.exr")), two);
    QCOMPARE(digestOf(local + QStringLiteral("/b/sub/deep/three.exr")), deep);
    QVERIFY(QFileInfo(local + QStringLiteral("/b/emptydir")).isDir());
}

void TestTarnTransfer::progressEachPeriodWithSaneTotals()
{
    constexpr qint64 size = 48 << 20;
    writeFile(m_local->filePath(QStringLiteral("big.bin")), size);
    // A fixed send period keeps the transfer running for several monitor periods.
    m_config.tarnConfig.mode = QStringLiteral("fixed");
    m_config.tarnConfig.sendPeriod = 80.0;
    QSignalSpy progress(&m_core->client(), &TarnClient::SigTaskProgress);
    QSignalSpy rate(&m_core->client(), &TarnClient::SigTotalRate);
    const auto created =
        m_core->start({task(TARN_UPLOAD, QStringLiteral("big.bin"), m_local->path(), QStringLiteral("/in"))});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size(), 1, TransferTimeoutMs);
    QVERIFY2(progress.size() >= 3, qPrintable(QString::number(progress.size())));
    qint64 lastDone = -1;
    bool sawRate = false;
    for (const QList<QVariant>& signal : qAsConst(progress)) {
        const TarnProgress p = signal.at(1).value<TarnProgress>();
        QCOMPARE(p.taskId, created.first().id);
        QVERIFY(p.bytesDone >= 0 && p.bytesDone <= size);
        if (p.bytesTotal != 0)
            QCOMPARE(p.bytesTotal, size);
        QVERIFY(p.rate >= 0 && p.rate < 100000);
        sawRate = sawRate || p.rate > 0;
        lastDone = qMax(lastDone, p.bytesDone);
    }
    QVERIFY(lastDone > 0);
    QVERIFY(sawRate);
    QVERIFY(!rate.isEmpty());
    QCOMPARE(rate.first().at(1).value<TARNCMDTYPE>(), TARN_UPLOAD);
}

void TestTarnTransfer::failureRetriedThenReported()
{
    TarnTransTask missing =
        task(TARN_DOWNLOAD, QStringLiteral("nothing.exr"), QStringLiteral("/nowhere"), m_local->path());
    missing.config.retryNum = 2;
    m_core->start({missing});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->failed.size(), 1, TransferTimeoutMs);
    QCOMPARE(m_core->retried.size(), 2);
    QCOMPARE(m_core->retried.at(0).config.retryNum, qint64(1));
    QCOMPARE(m_core->retried.at(1).config.retryNum, qint64(0));
    QVERIFY(!m_core->failed.first().errorText.isEmpty());
    QVERIFY(m_core->finished.isEmpty());
}

void TestTarnTransfer::stopsWhileTransfersRun()
{
    m_config.tarnConfig.mode = QStringLiteral("fixed");
    m_config.tarnConfig.sendPeriod = 400.0; // slow enough that all four are still running when stopped
    QList<TarnTransTask> uploads;
    for (int i = 0; i < 4; ++i) {
        const QString name = QStringLiteral("slow%1.bin").arg(i);
        writeFile(m_local->filePath(name), 64 << 20);
        uploads.append(task(TARN_UPLOAD, name, m_local->path(), QStringLiteral("/slow")));
    }
    QSignalSpy progress(&m_core->client(), &TarnClient::SigTaskProgress);
    QSignalSpy paused(&m_core->client(), &TarnClient::SigPauseEnd);
    QSignalSpy cancelled(&m_core->client(), &TarnClient::SigCancelEnd);
    const auto tasks = m_core->start(uploads);
    QTRY_VERIFY_WITH_TIMEOUT(m_core->client().SysStatus().uploadsRunning == 4 && progress.size() >= 4,
                             TransferTimeoutMs);

    m_core->client().Pause(tasks.at(0).id, TARN_UPLOAD);
    QTRY_COMPARE_WITH_TIMEOUT(paused.size(), 1, TransferTimeoutMs);
    QCOMPARE(paused.first().at(0).value<QList<TarnTransTask>>().first().id, tasks.at(0).id);
    QVERIFY(paused.first().at(2).toBool());
    QVERIFY(m_core->logText().contains(stopAskedLine(QStringLiteral("tarn"), QStringLiteral("begin pause end..."))));

    m_core->client().CancelList({tasks.at(1).id, tasks.at(2).id}, TARN_UPLOAD);
    // First the queued ones (none), then one end per running request.
    QTRY_COMPARE_WITH_TIMEOUT(cancelled.size(), 3, TransferTimeoutMs);
    m_core->client().CancelAll(TARN_UPLOAD);
    QTRY_COMPARE_WITH_TIMEOUT(cancelled.size(), 5, TransferTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_core->client().SysStatus().uploadsRunning, 0, TransferTimeoutMs);
    QSet<qint64> ended;
    for (const QList<QVariant>& signal : qAsConst(cancelled)) {
        for (const TarnTransTask& t : signal.at(0).value<QList<TarnTransTask>>())
            ended.insert(t.id);
    }
    QCOMPARE(ended, (QSet<qint64>{tasks.at(1).id, tasks.at(2).id, tasks.at(3).id}));
    QVERIFY(m_core->logText().contains(stopAskedLine(QStringLiteral("tarn"), QStringLiteral("begin cancel end ..."))));
    QTest::qWait(300);
    QVERIFY(m_core->retried.isEmpty());
    QVERIFY(m_core->finished.isEmpty());
    for (int i = 0; i < 4; ++i)
        QVERIFY(!QFileInfo::exists(remote(QStringLiteral("slow/slow%1.bin").arg(i))));
}

void TestTarnTransfer::pausedUploadOfASourceSavedAgainEndsWhole()
{
    // Against a storage that resumes at the size of its partial file and keeps nothing of the uploader's source,
    // only the client can tell that the source was saved again at the same size since the pause.
    m_storage->setStrict(true);
    const QString name = QStringLiteral("scene.max");
    const QString source = m_local->filePath(name);
    writeFile(source, 8 << 20);
    const QDateTime savedAt = QDateTime::currentDateTime().addSecs(-3600);
    const auto saveAt = [&](const QDateTime& time, const QByteArray& head) {
        QFile file(source);
        return file.open(QIODevice::ReadWrite) && file.write(head) == head.size()
               && file.setFileTime(time, QFileDevice::FileModificationTime);
    };
    QVERIFY(saveAt(savedAt, QByteArray()));
    const auto partialSize = [&] {
        const QFileInfoList parts =
            QDir(remote(QStringLiteral("in"))).entryInfoList({name + QStringLiteral(".*.TARN.cache")}, QDir::Files);
        return parts.isEmpty() ? qint64(0) : parts.first().size();
    };
    const QString records = kiln_paths::userConfigDir() + QStringLiteral("/transfer/tarn-uploads");
    QVERIFY(QDir(records).removeRecursively());
    const auto recordCount = [&] {
        int count = 0;
        for (QDirIterator it(records, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
            ++count;
        return count;
    };

    TarnTransTask upload = task(TARN_UPLOAD, name, m_local->path(), QStringLiteral("/in"));
    upload.config.tarnConfig.mode = QStringLiteral("fixed");
    upload.config.tarnConfig.sendPeriod = 400.0;
    QSignalSpy paused(&m_core->client(), &TarnClient::SigPauseEnd);
    const auto started = m_core->start({upload});
    QTRY_VERIFY_WITH_TIMEOUT(partialSize() > 100000, TransferTimeoutMs);
    m_core->client().Pause(started.first().id, TARN_UPLOAD);
    QTRY_COMPARE_WITH_TIMEOUT(paused.size(), 1, TransferTimeoutMs);
    QCOMPARE(recordCount(), 1);

    QVERIFY(saveAt(savedAt.addSecs(120), QByteArray(64 * 1024, 'X')));
    m_core.reset(); // the transfer log belongs to one client at a time
    m_core = std::make_unique<CoreFixture>();
    m_core->start({task(TARN_UPLOAD, name, m_local->path(), QStringLiteral("/in"))});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size() + m_core->failed.size(), 1, TransferTimeoutMs);
    QVERIFY(m_core->failed.isEmpty());
    QCOMPARE(digestOf(remote(QStringLiteral("in/") + name)), digestOf(source));
    QCOMPARE(recordCount(), 0);
}

void TestTarnTransfer::priorityMovesTheAskedTaskFirst()
{
    m_core->client().SetMaxConcurrence(TARN_UPLOAD, 1);
    m_config.tarnConfig.mode = QStringLiteral("fixed");
    m_config.tarnConfig.sendPeriod = 100.0;
    writeFile(m_local->filePath(QStringLiteral("first.bin")), 16 << 20);
    QList<TarnTransTask> uploads{task(TARN_UPLOAD, QStringLiteral("first.bin"), m_local->path(), QStringLiteral("/p"))};
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        writeFile(m_local->filePath(QString::fromLatin1(name)), 100);
        uploads.append(task(TARN_UPLOAD, QString::fromLatin1(name), m_local->path(), QStringLiteral("/p")));
    }
    const auto tasks = m_core->start(uploads);
    QTRY_COMPARE_WITH_TIMEOUT(m_core->client().SysStatus().uploadsRunning, 1, TransferTimeoutMs);
    m_core->client().PriorityTransfer({tasks.at(3)}, TARN_UPLOAD);
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size(), 4, TransferTimeoutMs);
    QStringList order;
    for (const TarnTransTask& t : qAsConst(m_core->finished))
        order.append(t.name);
    QCOMPARE(order, (QStringList{QStringLiteral("first.bin"), QStringLiteral("c.txt"), QStringLiteral("a.txt"),
                                 QStringLiteral("b.txt")}));
}

void TestTarnTransfer::connectionPoolReusesAndIdlesOut()
{
    // A client whose pool closes idle connections after 8 s (long enough to build the second upload, also on a
    // heavily loaded machine).
    m_core.reset();
    tarn_timing::setPoolIdleMs(8000);
    m_core = std::make_unique<CoreFixture>();
    writeFile(m_local->filePath(QStringLiteral("one.txt")), 100);
    writeFile(m_local->filePath(QStringLiteral("two.txt")), 100);
    m_core->start({task(TARN_UPLOAD, QStringLiteral("one.txt"), m_local->path(), QStringLiteral("/r"))});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size(), 1, TransferTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_core->client().SysStatus().connections, 1, TransferTimeoutMs);
    m_core->start({task(TARN_UPLOAD, QStringLiteral("two.txt"), m_local->path(), QStringLiteral("/r"))});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size(), 2, TransferTimeoutMs);
    QVERIFY(m_core->failed.isEmpty() && m_core->retried.isEmpty());
    QCOMPARE(m_storage->connectionCount(), 1); // the second upload went over the first one's connection
    QCOMPARE(m_storage->greetingCount(), 2);   // and opened a conversation of its own on it
    // Given back again, the connection is closed once it has been idle longer than the (shortened) interval.
    QTRY_COMPARE_WITH_TIMEOUT(m_core->client().SysStatus().connections, 1, TransferTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_core->client().SysStatus().connections, 0, kiln_test::kEventBoundMs);
    // The storage ends its side of the connection closed after the give-back.
    QTRY_COMPARE_WITH_TIMEOUT(m_storage->openConnectionCount(), 0, kiln_test::kEventBoundMs);
}

void TestTarnTransfer::missingHandlerFailsWithoutHang()
{
    QTemporaryDir emptyAppFolder;
    kiln_paths::setApplicationDir(emptyAppFolder.path());
    writeFile(m_local->filePath(QStringLiteral("x.txt")), 10);
    TarnTransTask upload = task(TARN_UPLOAD, QStringLiteral("x.txt"), m_local->path(), QStringLiteral("/m"));
    upload.config.retryNum = 0;
    m_core->start({upload});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->failed.size(), 1, kiln_test::kEventBoundMs);
    QCOMPARE(m_storage->connectionCount(), 0); // the pool was never asked
    QVERIFY(m_core->logText().contains(QStringLiteral("tarn_2_0_0.dll load failure...")));
}

void TestTarnTransfer::brokenRatePluginDoesNotHang()
{
    // The client loads rate-control plug-ins from its program folder: one holding a broken plug-in.
    TestAppFolder app;
    // A link, not a copy: the storage server in this process has the handler loaded already.
    QVERIFY(QFile::link(TestAppFolder::buildAppDir() + QStringLiteral("/libtarn_2_0_0.so"),
                        app.filePath(QStringLiteral("libtarn_2_0_0.so"))));
    QVERIFY(QDir().mkpath(app.filePath(QStringLiteral("cc"))));
    QFile broken(app.filePath(QStringLiteral("cc/libbroken.so")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a library");
    broken.close();
    kiln_paths::setApplicationDir(app.path());

    const QByteArray content = writeFile(m_local->filePath(QStringLiteral("rc.bin")), 2 << 20);
    TarnTransTask upload = task(TARN_UPLOAD, QStringLiteral("rc.bin"), m_local->path(), QStringLiteral("/rc"));
    upload.config.tarnConfig.mode = QStringLiteral("broken");
    upload.config.retryNum = 0;
    m_core->start({upload});
    // The task ends either way: the rate control falls back to its native mode, so the bytes still arrive.
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size() + m_core->failed.size(), 1, TransferTimeoutMs);
    if (!m_core->finished.isEmpty())
        QCOMPARE(digestOf(remote(QStringLiteral("rc/rc.bin"))), content);
    QVERIFY2(m_core->logText().contains(app.filePath(QStringLiteral("cc/libbroken.so"))), "the plug-in was tried");
}

KILN_TEST_GUILESS_MAIN(TestTarnTransfer)
#include "TestTarnTransfer.moc"
