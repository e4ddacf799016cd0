#include "CoreFixture.h"
#include "FtpStorage.h"
#include "tarn_c.h"
#include "tarn_c_ftpjob.h"
#include "tarn_c_timing.h"
#include "TarnStorage.h"
#include "TestAppFolder.h"
#include "TestFiles.h"

#include "kiln_testmain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

using kiln_test::readBytes;
using kiln_test::writeBytes;

constexpr int TransferTimeoutMs = 60000;
const QString User = QStringLiteral("alice");
const QString Password = QStringLiteral("invented-ftp-pw-7");
const QString OtherUser = QStringLiteral("bob");
const QString OtherPassword = QStringLiteral("invented-ftp-pw-8");

QByteArray content(qint64 size, char seed)
{
    QByteArray bytes(int(size), Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(seed + (i * 13 + i / 509) % 23);
    return bytes;
}

bool setModified(const QString& path, const QDateTime& when)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(when, QFileDevice::FileModificationTime);
}
} // namespace

/**
 * TarnClient with the FTP method against the stand-in's FTP storage (pyftpdlib) beside its TARN storage, which
 * serve the same folders: uploads and downloads of files and trees in passive and active mode, no resume from
 * temporary files of unknown source, the fileattr check, retries, login failure, pause and cancel while transfers run,
 * progress, reuse and idle close of jobs. No log line may carry the FTP password.
 */
class TestTarnFtp final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void uploadsFilesAndAFolderTree_data();
    void uploadsFilesAndAFolderTree();
    void downloadsFilesAndAListedTree();
    void startsOverAPartOfUnknownSource_data();
    void startsOverAPartOfUnknownSource();
    void fileattrCheckSkipsOrSends_data();
    void fileattrCheckSkipsOrSends();
    void missingFileIsRetriedThenReported();
    void failsWithTheReason_data();
    void failsWithTheReason();
    void ownProtocolAndFtpTasksShareOneList();
    void wrongPasswordFailsTheTask();
    void pauseAndCancelWhileTransfersRun();
    void reusesAJobPerAccountAndClosesItWhenIdle();

private:
    TarnTransTask task(TARNCMDTYPE type, const QString& name, const QString& src, const QString& dest) const;
    QString remote(const QString& relative) const { return m_tarn->userFolder(User) + QLatin1Char('/') + relative; }
    /// Restarts the FTP storage with a rate limit per data connection.
    void throttle(qint64 bytesPerSecond);
    QString localMac() const;
    int logCount(const QString& text) const { return m_core->logText().count(text); }

    std::unique_ptr<TestAppFolder> m_app;
    std::unique_ptr<localfarm::TarnStorage> m_tarn;
    std::unique_ptr<localfarm::FtpStorage> m_ftp;
    std::unique_ptr<QTemporaryDir> m_local;
    std::unique_ptr<CoreFixture> m_core;
    TarnTransConfig m_config;
};

void TestTarnFtp::initTestCase()
{
    m_app = std::make_unique<TestAppFolder>();
    // The application folder of the test: the protocol handler and the FTP server script of the build.
    const QString built = TestAppFolder::buildAppDir();
    QVERIFY(
        QFile::link(built + QStringLiteral("/libtarn_2_0_0.so"), m_app->filePath(QStringLiteral("libtarn_2_0_0.so"))));
    QVERIFY(
        QFile::copy(built + QStringLiteral("/localfarm_ftp.py"), m_app->filePath(QStringLiteral("localfarm_ftp.py"))));
}

void TestTarnFtp::init()
{
    tarn_timing::setPoolIdleMs(1000);
    m_tarn = std::make_unique<localfarm::TarnStorage>();
    QVERIFY(m_tarn->start());
    m_ftp = std::make_unique<localfarm::FtpStorage>();
    m_ftp->addAccount(User, Password, m_tarn->userFolder(User));
    m_ftp->addAccount(OtherUser, OtherPassword, m_tarn->userFolder(OtherUser));
    QVERIFY2(m_ftp->start(), qPrintable(m_ftp->lastError()));
    m_local = std::make_unique<QTemporaryDir>();
    m_config = TarnTransConfig();
    m_config.serverId = QStringLiteral("s1");
    m_config.rootPath = localfarm::TarnStorage::userRootPath(User);
    m_config.appKey = localfarm::TarnStorage::appKey();
    m_config.appVersion = QStringLiteral("4.0.0");
    m_config.tarnConfig.host = QStringLiteral("127.0.0.1");
    m_config.tarnConfig.port = QString::number(m_tarn->port());
    m_config.tarnConfig.userName = User;
    m_config.uploadMethod = TARN_METHOD_FTP;
    m_config.downloadMethod = TARN_METHOD_FTP;
    m_config.ftpHost = QStringLiteral("127.0.0.1");
    m_config.ftpPort = QString::number(m_ftp->port());
    m_config.ftpUser = User;
    m_config.ftpPassword = Password;
    m_core = std::make_unique<CoreFixture>();
    m_core->client().SetMaxConcurrence(TARN_UPLOAD, 5);
    m_core->client().SetMaxConcurrence(TARN_DOWNLOAD, 5);
}

void TestTarnFtp::cleanup()
{
    const QString log = m_core ? m_core->logText() : QString();
    if (QTest::currentTestFailed()) {
        const QStringList lines = log.split(QLatin1Char('\n'));
        qInfo().noquote() << lines.mid(qMax(0, lines.size() - 80)).join(QLatin1Char('\n'));
    }
    QVERIFY2(!log.contains(Password) && !log.contains(OtherPassword), "a log line carries the FTP password");
    // The TARN server first: it ends its side of the pooled connections while they are still alive.
    m_tarn.reset();
    m_core.reset();
    m_ftp.reset();
    m_local.reset();
    tarn_timing::resetAll();
}

TarnTransTask TestTarnFtp::task(TARNCMDTYPE type, const QString& name, const QString& src, const QString& dest) const
{
    TarnTransTask t;
    t.type = type;
    t.name = name;
    t.srcPath = src;
    t.destPath = dest;
    t.config = m_config;
    return t;
}

void TestTarnFtp::throttle(qint64 bytesPerSecond)
{
    m_ftp->setThrottle(bytesPerSecond);
    QVERIFY2(m_ftp->start(), qPrintable(m_ftp->lastError()));
    m_config.ftpPort = QString::number(m_ftp->port());
}

QString TestTarnFtp::localMac() const
{
    // The core logs the address it puts into temporary names when it starts.
    static const QRegularExpression line(QStringLiteral("local mac address (\\S*)"));
    return line.match(m_core->logText()).captured(1);
}

void TestTarnFtp::uploadsFilesAndAFolderTree_data()
{
    QTest::addColumn<int>("mode");
    QTest::addRow("passive") << 1;
    QTest::addRow("active") << 0;
}

void TestTarnFtp::uploadsFilesAndAFolderTree()
{
    QFETCH(int, mode);
    m_config.ftpMode = mode;
    const QString up = m_local->filePath(QStringLiteral("up"));
    const QByteArray a = content(3 << 20, 'a');
    const QByteArray b = content(1000, 'b');
    QVERIFY(writeBytes(up + QStringLiteral("/a.bin"), a));
    QVERIFY(writeBytes(up + QStringLiteral("/b.bin"), b));
    const QString scene = m_local->filePath(QStringLiteral("tree/scene"));
    const QByteArray c = content(200000, 'c');
    const QByteArray d = content(0, 'd');
    QVERIFY(writeBytes(scene + QStringLiteral("/c.max"), c));
    QVERIFY(writeBytes(scene + QStringLiteral("/tex/d.png"), d));
    QVERIFY(QDir().mkpath(scene + QStringLiteral("/empty")));

    const auto created = m_core->start({task(TARN_UPLOAD, QStringLiteral("a.bin"), up, QStringLiteral("/in/deep")),
                                        task(TARN_UPLOAD, QStringLiteral("b.bin"), up, QStringLiteral("/")),
                                        task(TARN_UPLOAD_DIR, QString(), scene, QStringLiteral("/proj"))});
    QCOMPARE(created.size(), 6);
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size(), 6, TransferTimeoutMs);
    QVERIFY(m_core->failed.isEmpty());
    QCOMPARE(readBytes(remote(QStringLiteral("in/deep/a.bin"))), a);
    QCOMPARE(readBytes(remote(QStringLiteral("b.bin"))), b);
    QCOMPARE(readBytes(remote(QStringLiteral("proj/scene/c.max"))), c);
    QVERIFY(QFileInfo::exists(remote(QStringLiteral("proj/scene/tex/d.png"))));
    QVERIFY(QFileInfo(remote(QStringLiteral("proj/scene/empty"))).isDir());
    // Nothing of the temporary names is left behind.
    QCOMPARE(QDir(remote(QStringLiteral("in/deep"))).entryList(QDir::Files), QStringList{QStringLiteral("a.bin")});
    for (const TarnTransTask& done : qAsConst(m_core->finished)) {
        if (done.name == QLatin1String("a.bin"))
            QCOMPARE(done.fileSize, qint64(3 << 20));
    }
}

void TestTarnFtp::downloadsFilesAndAListedTree()
{
    const QByteArray one = content(400000, 'o');
    const QByteArray two = content(3000, 't');
    const QByteArray deep = content(70000, 'p');
    QVERIFY(writeBytes(remote(QStringLiteral("out/one.exr")), one));
    QVERIFY(writeBytes(remote(QStringLiteral("shot/b/two.exr")), two));
    QVERIFY(writeBytes(remote(QStringLiteral("shot/b/sub/deep/three.exr")), deep));
    const QString local = m_local->filePath(QStringLiteral("down"));

    QSignalSpy progress(&m_core->client(), &TarnClient::SigTaskProgress);
    m_core->start({task(TARN_DOWNLOAD, QStringLiteral("one.exr"), QStringLiteral("/out"), local),
                   task(TARN_DOWNLOAD_DIR, QString(), QStringLiteral("/shot/b"), local)});
    // The listing's pages arrive as download tasks, which the caller dispatches.
    QSignalSpy created(&m_core->client(), &TarnClient::SigCreate);
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size(), 2, TransferTimeoutMs); // the file and the listing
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
    QCOMPARE(readBytes(local + QStringLiteral("/one.exr")), one);
    QCOMPARE(readBytes(local + QStringLiteral("/b/two.exr")), two);
    QCOMPARE(readBytes(local + QStringLiteral("/b/sub/deep/three.exr")), deep);
    QCOMPARE(QDir(local).entryList(QDir::Files), QStringList{QStringLiteral("one.exr")});
    for (const QList<QVariant>& signal : qAsConst(progress)) {
        const auto p = signal.at(1).value<TarnProgress>();
        QVERIFY(p.bytesDone <= p.bytesTotal || p.bytesTotal == 0);
    }
}

void TestTarnFtp::startsOverAPartOfUnknownSource_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("partSize");
    QTest::addColumn<bool>("partIsStale");
    QTest::addRow("upload over a remote part of unknown source") << int(TARN_UPLOAD) << 300000 << false;
    QTest::addRow("upload over a larger remote part") << int(TARN_UPLOAD) << 900000 << true;
    QTest::addRow("download over a local part of unknown source") << int(TARN_DOWNLOAD) << 300000 << false;
    QTest::addRow("download over a larger local part") << int(TARN_DOWNLOAD) << 900000 << true;
}

void TestTarnFtp::startsOverAPartOfUnknownSource()
{
    QFETCH(int, type);
    QFETCH(int, partSize);
    QFETCH(bool, partIsStale);
    const QByteArray bytes = content(700000, 'r');
    const QByteArray part = partIsStale ? content(partSize, 'S') : bytes.left(partSize);
    const QString mac = localMac();
    const QString temp =
        QStringLiteral("r.bin") + (mac.isEmpty() ? QString() : QLatin1Char('.') + mac) + QStringLiteral(".FTP.CACHE");
    const QString local = m_local->filePath(QStringLiteral("r"));
    if (type == TARN_UPLOAD) {
        QVERIFY(writeBytes(local + QStringLiteral("/r.bin"), bytes));
        QVERIFY(writeBytes(remote(QStringLiteral("res/") + temp), part));
        m_core->start({task(TARN_UPLOAD, QStringLiteral("r.bin"), local, QStringLiteral("/res"))});
    } else {
        QVERIFY(writeBytes(remote(QStringLiteral("res/r.bin")), bytes));
        QVERIFY(writeBytes(local + QLatin1Char('/') + temp, part));
        m_core->start({task(TARN_DOWNLOAD, QStringLiteral("r.bin"), QStringLiteral("/res"), local)});
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size(), 1, TransferTimeoutMs);
    QVERIFY(m_core->failed.isEmpty());
    const QString result = type == TARN_UPLOAD ? remote(QStringLiteral("res/r.bin")) : local + QStringLiteral("/r.bin");
    QCOMPARE(readBytes(result), bytes);
    QVERIFY(!QFileInfo::exists(type == TARN_UPLOAD ? remote(QStringLiteral("res/") + temp)
                                                   : local + QLatin1Char('/') + temp));
    // A part left without a record of its source (an older client's, or one whose record was lost) may hold
    // another file's bytes: the transfer starts from zero.
    QVERIFY(!m_core->logText().contains(QStringLiteral("setBytesDone %1").arg(partSize)));
    QVERIFY(!m_core->logText().contains(QStringLiteral("REST %1").arg(partSize)));
}

void TestTarnFtp::fileattrCheckSkipsOrSends_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("verifyMode");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<bool>("targetNewer");
    QTest::addColumn<bool>("sent");
    QTest::addRow("upload fileattr, remote newer: skipped") << int(TARN_UPLOAD) << 1 << false << true << false;
    QTest::addRow("upload fileattr, remote older: sent") << int(TARN_UPLOAD) << 1 << false << false << true;
    QTest::addRow("upload no verify, remote present: skipped") << int(TARN_UPLOAD) << 0 << false << false << false;
    QTest::addRow("upload no verify, replace: sent") << int(TARN_UPLOAD) << 0 << true << true << true;
    QTest::addRow("download no verify, local present: skipped") << int(TARN_DOWNLOAD) << 0 << false << false << false;
    QTest::addRow("download fileattr, local newer: skipped") << int(TARN_DOWNLOAD) << 1 << false << true << false;
    QTest::addRow("download fileattr, local older: fetched") << int(TARN_DOWNLOAD) << 1 << false << false << true;
}

void TestTarnFtp::fileattrCheckSkipsOrSends()
{
    QFETCH(int, type);
    QFETCH(int, verifyMode);
    QFETCH(bool, replace);
    QFETCH(bool, targetNewer);
    QFETCH(bool, sent);
    // The same size on both sides, different bytes: only a transfer makes the target equal to the source.
    const QByteArray source = content(5000, 's');
    const QByteArray target = content(5000, 'T');
    const QString localFile = m_local->filePath(QStringLiteral("v/v.bin"));
    const QString remoteFile = remote(QStringLiteral("v/v.bin"));
    const QString sourcePath = type == TARN_UPLOAD ? localFile : remoteFile;
    const QString targetPath = type == TARN_UPLOAD ? remoteFile : localFile;
    QVERIFY(writeBytes(sourcePath, source));
    QVERIFY(writeBytes(targetPath, target));
    const QDateTime now = QDateTime::currentDateTime();
    QVERIFY(setModified(sourcePath, now.addDays(-2)));
    QVERIFY(setModified(targetPath, targetNewer ? now.addSecs(-3600) : now.addDays(-3)));
    m_config.verifyMode = verifyMode;
    m_config.bReplace = replace;
    if (type == TARN_UPLOAD)
        m_core->start(
            {task(TARN_UPLOAD, QStringLiteral("v.bin"), m_local->filePath(QStringLiteral("v")), QStringLiteral("/v"))});
    else
        m_core->start({task(TARN_DOWNLOAD, QStringLiteral("v.bin"), QStringLiteral("/v"),
                            m_local->filePath(QStringLiteral("v")))});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size(), 1, TransferTimeoutMs);
    QVERIFY(m_core->failed.isEmpty());
    QCOMPARE(readBytes(targetPath), sent ? source : target);
    QCOMPARE(m_core->finished.first().fileSize, qint64(5000));
}

void TestTarnFtp::missingFileIsRetriedThenReported()
{
    TarnTransTask missing =
        task(TARN_DOWNLOAD, QStringLiteral("nothing.exr"), QStringLiteral("/nowhere"), m_local->path());
    missing.config.retryNum = 2;
    m_core->start({missing});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->failed.size(), 1, TransferTimeoutMs);
    QCOMPARE(m_core->retried.size(), 2);
    QCOMPARE(m_core->failed.first().errorText, QStringLiteral("Remote file not exist."));
    QVERIFY(m_core->finished.isEmpty());
}

void TestTarnFtp::failsWithTheReason_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    QTest::addRow("local file missing") << int(TARN_UPLOAD) << "gone.exr"
                                        << "Local file not exist.";
    QTest::addRow("remote path is a folder") << int(TARN_DOWNLOAD) << "folder"
                                             << "Remote file is dir.";
    QTest::addRow("upload onto a remote folder") << int(TARN_UPLOAD) << "rdir"
                                                 << "Remote file is dir.";
    QTest::addRow("local path is a folder") << int(TARN_DOWNLOAD) << "localdir"
                                            << "Local file is dir.";
    QTest::addRow("name leaving its folder") << int(TARN_DOWNLOAD) << "../escape.exr"
                                             << "Unsafe file name.";
}

void TestTarnFtp::failsWithTheReason()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QString, error);
    QVERIFY(QDir().mkpath(remote(QStringLiteral("f/folder"))));
    QVERIFY(QDir().mkpath(m_local->filePath(QStringLiteral("l/localdir"))));
    QVERIFY(QDir().mkpath(remote(QStringLiteral("f/rdir"))));
    QVERIFY(writeBytes(m_local->filePath(QStringLiteral("l/rdir")), "x"));
    QVERIFY(writeBytes(remote(QStringLiteral("f/localdir")), "x"));
    QVERIFY(writeBytes(remote(QStringLiteral("escape.exr")), "x"));
    m_config.retryNum = 0;
    const QString local = m_local->filePath(QStringLiteral("l"));
    if (type == TARN_UPLOAD)
        m_core->start({task(TARN_UPLOAD, name, local, QStringLiteral("/f"))});
    else
        m_core->start({task(TARN_DOWNLOAD, name, QStringLiteral("/f"), local)});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->failed.size(), 1, TransferTimeoutMs);
    QCOMPARE(m_core->failed.first().errorText, error);
    QVERIFY(!QFileInfo::exists(m_local->filePath(QStringLiteral("escape.exr"))));
}

void TestTarnFtp::ownProtocolAndFtpTasksShareOneList()
{
    QVERIFY(writeBytes(m_local->filePath(QStringLiteral("by_ftp.bin")), content(100000, 'f')));
    QVERIFY(writeBytes(m_local->filePath(QStringLiteral("by_tarn.bin")), content(100000, 'n')));
    TarnTransTask byTarn = task(TARN_UPLOAD, QStringLiteral("by_tarn.bin"), m_local->path(), QStringLiteral("/mix"));
    byTarn.config.uploadMethod = TARN_METHOD_OWN;
    m_core->start({task(TARN_UPLOAD, QStringLiteral("by_ftp.bin"), m_local->path(), QStringLiteral("/mix")), byTarn});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size(), 2, TransferTimeoutMs);
    QVERIFY(m_core->failed.isEmpty());
    QCOMPARE(readBytes(remote(QStringLiteral("mix/by_ftp.bin"))), content(100000, 'f'));
    QCOMPARE(readBytes(remote(QStringLiteral("mix/by_tarn.bin"))), content(100000, 'n'));
    QCOMPARE(logCount(QStringLiteral("Ftp connect to host")), 1);
}

void TestTarnFtp::wrongPasswordFailsTheTask()
{
    QVERIFY(writeBytes(m_local->filePath(QStringLiteral("w.bin")), "w"));
    m_config.ftpPassword = QStringLiteral("not-the-password");
    m_config.retryNum = 0;
    m_core->start({task(TARN_UPLOAD, QStringLiteral("w.bin"), m_local->path(), QStringLiteral("/w"))});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->failed.size(), 1, TransferTimeoutMs);
    QVERIFY2(m_core->failed.first().errorText.startsWith(QLatin1String("Login failed:")),
             qPrintable(m_core->failed.first().errorText));
    QVERIFY(!m_core->logText().contains(QStringLiteral("not-the-password")));
}

void TestTarnFtp::pauseAndCancelWhileTransfersRun()
{
    throttle(512 * 1024);
    QList<TarnTransTask> uploads;
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("slow%1.bin").arg(i);
        QVERIFY(writeBytes(m_local->filePath(name), content(8 << 20, char('a' + i))));
        uploads.append(task(TARN_UPLOAD, name, m_local->path(), QStringLiteral("/slow")));
    }
    QSignalSpy progress(&m_core->client(), &TarnClient::SigTaskProgress);
    QSignalSpy paused(&m_core->client(), &TarnClient::SigPauseEnd);
    QSignalSpy cancelled(&m_core->client(), &TarnClient::SigCancelEnd);
    const auto tasks = m_core->start(uploads);
    const auto moving = [&progress](qint64 id) {
        for (const QList<QVariant>& signal : qAsConst(progress)) {
            const auto p = signal.at(1).value<TarnProgress>();
            if (p.taskId == id && p.bytesDone > 0 && p.bytesTotal == (8 << 20))
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(moving(tasks.at(0).id) && moving(tasks.at(1).id) && moving(tasks.at(2).id),
                             TransferTimeoutMs);

    m_core->client().Pause(tasks.at(0).id, TARN_UPLOAD);
    QTRY_COMPARE_WITH_TIMEOUT(paused.size(), 1, TransferTimeoutMs);
    QCOMPARE(paused.first().at(0).value<QList<TarnTransTask>>().first().id, tasks.at(0).id);
    m_core->client().CancelList({tasks.at(1).id, tasks.at(2).id}, TARN_UPLOAD);
    QTRY_COMPARE_WITH_TIMEOUT(cancelled.size(), 3, TransferTimeoutMs);
    const QString log = m_core->logText();
    QVERIFY(log.contains(stopAskedLine(QStringLiteral("ftp"), QStringLiteral("begin pause end..."))));
    QVERIFY(log.contains(stopAskedLine(QStringLiteral("ftp"), QStringLiteral("begin cancel end ..."))));
    QTRY_COMPARE_WITH_TIMEOUT(m_core->client().SysStatus().uploadsRunning, 0, TransferTimeoutMs);
    QTest::qWait(300);
    QVERIFY(m_core->retried.isEmpty());
    QVERIFY(m_core->finished.isEmpty());
    QVERIFY(m_core->failed.isEmpty());
    // The paused upload keeps its remote part for the next attempt; no file reached its final name.
    const QStringList left = QDir(remote(QStringLiteral("slow"))).entryList(QDir::Files);
    QVERIFY2(left.filter(QStringLiteral("slow0.bin.")).size() == 1, qPrintable(left.join(QLatin1Char(' '))));
    for (int i = 0; i < 3; ++i)
        QVERIFY(!left.contains(QStringLiteral("slow%1.bin").arg(i)));
}

void TestTarnFtp::reusesAJobPerAccountAndClosesItWhenIdle()
{
    // Idle jobs stay until the end of the test's uploads, also on a loaded machine; the pool checks each second.
    tarn_timing::setPoolIdleMs(10000);
    m_core->client().SetMaxConcurrence(TARN_UPLOAD, 1);
    for (int i = 0; i < 3; ++i)
        QVERIFY(writeBytes(m_local->filePath(QStringLiteral("u%1.bin").arg(i)), content(1000 + i, 'u')));
    m_core->start({task(TARN_UPLOAD, QStringLiteral("u0.bin"), m_local->path(), QStringLiteral("/one/a"))});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size(), 1, TransferTimeoutMs);
    // Given back to the pool, the job serves the next task of the same account without a new connection.
    m_core->start({task(TARN_UPLOAD, QStringLiteral("u1.bin"), m_local->path(), QStringLiteral("/"))});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size(), 2, TransferTimeoutMs);
    QCOMPARE(logCount(QStringLiteral("Ftp connect to host")), 1);
    // The second went to the root although the connection stood in /one/a.
    QVERIFY(QFileInfo::exists(remote(QStringLiteral("u1.bin"))));

    // Another account on the same server gets its own connection.
    TarnTransTask other = task(TARN_UPLOAD, QStringLiteral("u2.bin"), m_local->path(), QStringLiteral("/"));
    other.config.ftpUser = OtherUser;
    other.config.ftpPassword = OtherPassword;
    m_core->start({other});
    QTRY_COMPARE_WITH_TIMEOUT(m_core->finished.size(), 3, TransferTimeoutMs);
    QCOMPARE(logCount(QStringLiteral("Ftp connect to host")), 2);
    QVERIFY(QFileInfo::exists(m_tarn->userFolder(OtherUser) + QStringLiteral("/u2.bin")));

    // Left idle beyond the pool's interval, both jobs are closed.
    tarn_timing::setPoolIdleMs(1000);
    QTRY_COMPARE_WITH_TIMEOUT(logCount(QStringLiteral("Ftp job timeout!")), 2, kiln_test::kEventBoundMs);
}

KILN_TEST_GUILESS_MAIN(TestTarnFtp)
#include "TestTarnFtp.moc"
