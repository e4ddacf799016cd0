// Uploads and downloads over TARN against localfarm's storage server: verification, resume, second pass, pause
// and cancel.

#include "TarnTestSupport.h"

#include "kiln_testmain.h"

#include "LocalFarm.h"
#include "PartialSource.h"
#include "TarnCcc.h"
#include "TarnStorage.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <future>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace tarn_test;

namespace {

constexpr qint64 largeSize = 48 * 1024 * 1024;

TARN_CCC::TarnCcc* rateControlOf(int socket)
{
    TARN_CCC::TarnCcc* control = nullptr;
    int size = sizeof control;
    if (UDT::getsockopt(socket, 0, UDT_CC, &control, &size) == UDT::ERROR)
        return nullptr;
    return control;
}

/// Slows the sender of @p socket to a packet each @p packetPeriodUs, about 1.5 MB/s by default, so a test can act
/// in the middle of a file.
void throttle(int socket, double packetPeriodUs = 1000.0)
{
    TARN_CCC::TarnCcc* control = rateControlOf(socket);
    QVERIFY(control);
    control->SetEnableFixedMode(QStringLiteral("yes"));
    control->setMode(QStringLiteral("fixed"), packetPeriodUs, 16.0);
}

/// Slows the server's sending of a download to @p bytesPerSecond.
void slowDownloads(TarnTestClient& client, double bytesPerSecond)
{
    TARN_CCC::TarnCcc* control = rateControlOf(client.socket());
    QVERIFY(control);
    control->setRemoteMode(QStringLiteral("default"), -1.0, -1.0);
    control->setRemoteMaxSendRate(bytesPerSecond);
}

/// Slows the sender of an upload (the client) or of a download (the server) to about 1.5 MB/s.
void slowDown(TarnTestClient& client, bool upload)
{
    if (upload)
        throttle(client.socket());
    else
        slowDownloads(client, 1500000.0);
}

/// Gives @p path the modification time @p time, as a save at that moment would.
bool setModified(const QString& path, const QDateTime& time)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
}

/// The current moment cut to its whole second, as FTP's MDTM and the storage's times give it.
QDateTime thisSecond()
{
    return QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
}

/// Caps the size of every file this process writes while it lives, as a nearly full disk does for one file.
class FileSizeCap
{
public:
    explicit FileSizeCap(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead
        rlimit cap = m_saved;
        cap.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &cap);
    }
    ~FileSizeCap()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeCap(const FileSizeCap&) = delete;
    FileSizeCap& operator=(const FileSizeCap&) = delete;

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

/// Makes the calling thread obey file permissions while it lives, as a user without privileges does: the
/// super-user's override of read, write and search permissions is taken out of its effective set.
class PermissionChecks
{
public:
    PermissionChecks()
    {
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[_LINUX_CAPABILITY_U32S_3];
        std::memcpy(lowered, m_saved, sizeof lowered);
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            lowered[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
        m_active = syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~PermissionChecks()
    {
        if (m_active)
            syscall(SYS_capset, &m_header, m_saved);
    }
    PermissionChecks(const PermissionChecks&) = delete;
    PermissionChecks& operator=(const PermissionChecks&) = delete;

    bool isActive() const { return m_active; }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[_LINUX_CAPABILITY_U32S_3]{};
    bool m_active = false;
};

/// A relative folder path longer than the system's path limit.
QString deepFolder()
{
    QStringList parts;
    for (int i = 0; i < 25; ++i)
        parts << QString(200, QLatin1Char('d'));
    return parts.join(QLatin1Char('/'));
}

QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

class TestTarnTransfer final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void uploadThenDownload_data();
    void uploadThenDownload();
    void resumesOnlyOntoTheSameSource_data();
    void resumesOnlyOntoTheSameSource();
    void cutDownloadMovesOnlyTheRest();
    void lostUploadRecordStartsTheFileOver();
    void cutOneBlockUploadSucceedsNextTime_data();
    void cutOneBlockUploadSucceedsNextTime();
    void downloadResumesFromItsCache_data();
    void downloadResumesFromItsCache();
    void secondPass();
    void missingSourceIsNamed();
    void interruptions_data();
    void interruptions();
    void connectionIsKeptAfterReturn();
    void pauseDuringTheFinalDigestKeepsTheFile();
    void downloadsNamesUpTo255Bytes_data();
    void downloadsNamesUpTo255Bytes();
    void downloadFailureNamesItsReason_data();
    void downloadFailureNamesItsReason();

private:
    QString remote(const QString& relative) const;
    /// An upload without verification of the local file @p name into "up" of the storage.
    struct Upload
    {
        QString local;
        QString stored;
        QString cache; ///< the storage's partial file
        std::function<bool(TarnTestClient&)> send;
    };
    Upload uploadIntoUp(const QString& name) const;
    /// Runs @p transfer on a connection of its own, slowed by @p slow, and cuts the connection once @p cache holds
    /// more than @p bytes; returns when the storage has ended its side. @p records: the client's upload records.
    void cutOnce(const std::function<bool(TarnTestClient&)>& transfer, const std::function<void(TarnTestClient&)>& slow,
                 const QString& cache, qint64 bytes, const QString& records = QString());

    localfarm::LocalFarm m_farm;
    std::unique_ptr<QTemporaryDir> m_local;
    QString m_userFolder;
};

void TestTarnTransfer::initTestCase()
{
    QVERIFY(m_farm.startTarnStorage(0));
    m_userFolder = m_farm.tarnStorage().userFolder(QStringLiteral("alice"));
}

void TestTarnTransfer::cleanupTestCase()
{
    m_farm.stop();
}

void TestTarnTransfer::init()
{
    m_local = std::make_unique<QTemporaryDir>();
    QDir(m_userFolder).removeRecursively();
    m_userFolder = m_farm.tarnStorage().userFolder(QStringLiteral("alice"));
}

QString TestTarnTransfer::remote(const QString& relative) const
{
    return m_userFolder + QLatin1Char('/') + relative;
}

TestTarnTransfer::Upload TestTarnTransfer::uploadIntoUp(const QString& name) const
{
    const QString stored = remote(QStringLiteral("up/") + name);
    const auto send = [this, name](TarnTestClient& client) {
        return client.upload(m_local->path(), name, QStringLiteral("up"), QStringLiteral("false"));
    };
    return {m_local->filePath(name), stored, stored + QStringLiteral(".a1b2c3d4e5f6.TARN.cache"), send};
}

void TestTarnTransfer::cutOnce(const std::function<bool(TarnTestClient&)>& transfer,
                               const std::function<void(TarnTestClient&)>& slow, const QString& cache, qint64 bytes,
                               const QString& records)
{
    TarnTestClient client;
    if (!records.isEmpty())
        client.uploadRecords = records;
    QVERIFY(client.connect(m_farm.tarnStorage().port()));
    slow(client);
    auto running = std::async(std::launch::async, [&] { return transfer(client); });
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(cache).size() > bytes, kiln_test::kEventBoundMs);
    client.close();
    QVERIFY(!running.get());
    QTRY_COMPARE(m_farm.tarnStorage().openConnectionCount(), 0);
}

void TestTarnTransfer::uploadThenDownload_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("sparse");
    QTest::addColumn<QString>("verify");
    QTest::addRow("empty, md5") << qint64(0) << false << QStringLiteral("md5");
    QTest::addRow("small, md5") << qint64(5000) << false << QStringLiteral("md5");
    QTest::addRow("small, size") << qint64(5000) << false << QStringLiteral("fileattr");
    QTest::addRow("small, unverified") << qint64(1000) << false << QStringLiteral("false");
    QTest::addRow("large sparse, md5") << largeSize << true << QStringLiteral("true");
    QTest::addRow("large sparse, size") << largeSize << true << QStringLiteral("fileattr");
}

void TestTarnTransfer::uploadThenDownload()
{
    QFETCH(qint64, size);
    QFETCH(bool, sparse);
    QFETCH(QString, verify);
    const QString source = m_local->filePath(QStringLiteral("up/scene file.bin"));
    QDir().mkpath(QFileInfo(source).path());
    QVERIFY(writeFile(source, size, sparse));

    TarnTestClient client;
    QVERIFY(client.connect(m_farm.tarnStorage().port()));
    QVERIFY2(client.upload(m_local->filePath(QStringLiteral("up")), QStringLiteral("scene file.bin"),
                           QStringLiteral("/proj/shot"), verify),
             qPrintable(client.handler().getLastError()));
    QCOMPARE(client.total, size);
    QCOMPARE(client.done, size);
    const QString stored = remote(QStringLiteral("proj/shot/scene file.bin"));
    QCOMPARE(md5Of(stored), md5Of(source));
    QCOMPARE(QFileInfo(stored).lastModified().toSecsSinceEpoch(), QFileInfo(source).lastModified().toSecsSinceEpoch());
    QVERIFY(!QFileInfo::exists(stored + QStringLiteral(".a1b2c3d4e5f6.TARN.cache")));

    // The same connection and handler serve the way back.
    QVERIFY2(client.download(QStringLiteral("/proj/shot"), QStringLiteral("scene file.bin"),
                             m_local->filePath(QStringLiteral("down")), verify),
             qPrintable(client.handler().getLastError()));
    const QString fetched = m_local->filePath(QStringLiteral("down/scene file.bin"));
    QCOMPARE(md5Of(fetched), md5Of(source));
    QCOMPARE(client.total, size);
    QCOMPARE(client.done, size);
    QVERIFY(!QFileInfo::exists(fetched + QStringLiteral(".a1b2c3d4e5f6.TARN.cache")));
}

void TestTarnTransfer::resumesOnlyOntoTheSameSource_data()
{
    QTest::addColumn<bool>("upload");
    QTest::addColumn<QString>("rewrite");
    QTest::addColumn<QString>("verify");
    // "fileattr" compares only the size at the end; "md5" would refuse a mixed file, and so cost a transfer more.
    // "later" saves the source again at the same size two minutes on; "within its second" does so at the same
    // whole second as the source's first save, a second its record is made within, which whole-second times cannot
    // tell apart.
    for (const QString& verify : {QStringLiteral("fileattr"), QStringLiteral("md5")}) {
        for (const bool upload : {true, false}) {
            for (const QString& rewrite : {QString(), QStringLiteral("later"), QStringLiteral("within its second")}) {
                QTest::addRow("%s, %s, %s", upload ? "upload" : "download",
                              rewrite.isEmpty() ? "same source" : qPrintable(QStringLiteral("saved again ") + rewrite),
                              qPrintable(verify))
                    << upload << rewrite << verify;
            }
        }
    }
}

void TestTarnTransfer::resumesOnlyOntoTheSameSource()
{
    QFETCH(bool, upload);
    QFETCH(QString, rewrite);
    QFETCH(QString, verify);
    const bool changed = !rewrite.isEmpty();
    const bool withinItsSecond = rewrite == QLatin1String("within its second");
    const QString local = m_local->filePath(QStringLiteral("big.bin"));
    const QString stored = remote(QStringLiteral("in/big.bin"));
    QDir().mkpath(QFileInfo(stored).path());
    const QString source = upload ? local : stored;
    QVERIFY(writeFile(source, largeSize));
    // Saved an hour ago, or in the second its record is made in: a minute ahead of the clock, so that the record
    // is made within its time's margin however slow the machine (a peer's clock ahead is met the same way).
    const QDateTime savedAt = withinItsSecond ? thisSecond().addSecs(60) : thisSecond().addSecs(-3600);
    QVERIFY(setModified(source, savedAt));
    const QString cache = (upload ? stored : local) + QStringLiteral(".a1b2c3d4e5f6.TARN.cache");
    const auto transfer = [&](TarnTestClient& client) {
        return upload ? client.upload(m_local->path(), QStringLiteral("big.bin"), QStringLiteral("in"), verify)
                      : client.download(QStringLiteral("in"), QStringLiteral("big.bin"), m_local->path(), verify);
    };
    const auto slow = [upload](TarnTestClient& client) { slowDown(client, upload); };
    cutOnce(transfer, slow, cache, 100 * 1000);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(m_farm.tarnStorage().connectionCount() > 0);
    const qint64 kept = QFileInfo(cache).size();
    QVERIFY2(kept > 0 && kept < largeSize, qPrintable(QString::number(kept)));
    if (changed) {
        // Saved again at the same size: the bytes the cache holds are no longer the source's.
        QFile file(source);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.write(QByteArray(64 * 1024, 'X')) == 64 * 1024);
        file.close();
        QVERIFY(setModified(source, withinItsSecond ? savedAt : savedAt.addSecs(120)));
    }

    // A download resumed without a trusted time of its source is proven only by the digest of the whole file: a
    // changed source may cost the attempt that finds it out. No attempt may report a mixed file finished.
    const bool proven = !upload && (m_farm.strict() || withinItsSecond);
    const int attempts = changed && proven ? 2 : 1;
    const QString target = upload ? stored : local;
    for (int attempt = 1;; ++attempt) {
        TarnTestClient again;
        QVERIFY(again.connect(m_farm.tarnStorage().port()));
        if (!transfer(again)) {
            QVERIFY2(attempt < attempts, qPrintable(again.handler().getLastError()));
            QVERIFY(!QFileInfo::exists(target));
            QVERIFY(!QFileInfo::exists(cache));
            continue;
        }
        QCOMPARE(md5Of(target), md5Of(source));
        QCOMPARE(again.done, largeSize);
        const qint64 resumedAt = again.handler().getParam(QStringLiteral("transferBeginSize"), QString()).toLongLong();
        if (changed)
            QCOMPARE(resumedAt, qint64(0));
        else
            QCOMPARE(resumedAt, kept);
        break;
    }
    QVERIFY(!QFileInfo::exists(cache));
}

void TestTarnTransfer::cutDownloadMovesOnlyTheRest()
{
    // A frame of 200 MB, cut at about half: the storage sends only the rest, whether or not it names its file's
    // time (it does not when strict).
    constexpr qint64 size = 200LL * 1000 * 1000;
    const QString stored = remote(QStringLiteral("frames/beauty.exr"));
    QDir().mkpath(QFileInfo(stored).path());
    QVERIFY(writeFile(stored, size));
    QVERIFY(setModified(stored, thisSecond().addSecs(-3600)));
    const QString target = m_local->filePath(QStringLiteral("beauty.exr"));
    const QString cache = target + QStringLiteral(".a1b2c3d4e5f6.TARN.cache");
    const auto fetch = [&](TarnTestClient& client) {
        return client.download(QStringLiteral("frames"), QStringLiteral("beauty.exr"), m_local->path(),
                               QStringLiteral("false"));
    };
    const auto slow = [](TarnTestClient& client) { slowDownloads(client, 40e6); };
    cutOnce(fetch, slow, cache, size / 2);
    if (QTest::currentTestFailed())
        return;
    const qint64 kept = QFileInfo(cache).size();
    QVERIFY2(kept >= size / 2 && kept < size, qPrintable(QString::number(kept)));
    // What the client knew of the storage's file: its time only where the storage named it.
    const TARN::PartialSource recorded =
        TARN::PartialSource::read(m_local->filePath(QStringLiteral(".beauty.exr.a1b2c3d4e5f6.source.TARN.cache")));
    QCOMPARE(recorded.size(), size);
    QCOMPARE(recorded.mtime(), m_farm.strict() ? qint64(0) : QFileInfo(stored).lastModified().toMSecsSinceEpoch());
    const qint64 sentBefore = m_farm.tarnStorage().bytesSent();

    TarnTestClient again;
    QVERIFY(again.connect(m_farm.tarnStorage().port()));
    QVERIFY2(fetch(again), qPrintable(again.handler().getLastError()));
    QCOMPARE(again.handler().getParam(QStringLiteral("transferBeginSize"), QString()).toLongLong(), kept);
    QTRY_COMPARE(m_farm.tarnStorage().bytesSent() - sentBefore, size - kept);
    QCOMPARE(md5Of(target), md5Of(stored));
    QVERIFY(!QFileInfo::exists(cache));
}

void TestTarnTransfer::lostUploadRecordStartsTheFileOver()
{
    // The record of what this client began to send is lost (written without a sync, a crash may take it): the
    // storage's partial file then holds bytes of a source nobody can name, and is never continued.
    const auto [local, stored, cache, send] = uploadIntoUp(QStringLiteral("scene.max"));
    QVERIFY(writeFile(local, largeSize));
    QVERIFY(setModified(local, thisSecond().addSecs(-3600)));
    QTemporaryDir records;
    const auto slow = [](TarnTestClient& client) { slowDown(client, true); };
    cutOnce(send, slow, cache, 100 * 1000, records.path());
    if (QTest::currentTestFailed())
        return;
    // The stand-in keeps the uploader's size and time beside its partial file, unless strict.
    QCOMPARE(QFileInfo::exists(remote(QStringLiteral("up/.scene.max.a1b2c3d4e5f6.source.TARN.cache"))),
             !m_farm.strict());
    QCOMPARE(QDir(records.path()).entryList(QDir::Files).size(), 1);
    QVERIFY(QDir(records.path()).removeRecursively());
    QVERIFY(QFileInfo(cache).size() > 0);

    TarnTestClient again;
    again.uploadRecords = records.path();
    QVERIFY(again.connect(m_farm.tarnStorage().port()));
    // The client refuses to go on and marks the file to be sent whole, whatever the storage knows of it.
    QVERIFY(!send(again));
    QVERIFY2(again.handler().getLastError().contains(QStringLiteral("unrecorded source")),
             qPrintable(again.handler().getLastError()));
    QVERIFY(!QFileInfo::exists(stored));
    TarnTestClient last;
    last.uploadRecords = records.path();
    QVERIFY(last.connect(m_farm.tarnStorage().port()));
    QVERIFY2(send(last), qPrintable(last.handler().getLastError()));
    QCOMPARE(last.handler().getParam(QStringLiteral("transferBeginSize"), QString()), QStringLiteral("0"));
    QCOMPARE(md5Of(stored), md5Of(local));
    QVERIFY(QDir(records.path()).entryList(QDir::Files).isEmpty());
}

void TestTarnTransfer::cutOneBlockUploadSucceedsNextTime_data()
{
    QTest::addColumn<bool>("savedAgain");
    QTest::addRow("same source") << false;
    QTest::addRow("saved again at the same size") << true;
}

void TestTarnTransfer::cutOneBlockUploadSucceedsNextTime()
{
    // A file smaller than one block of the sender, cut on its way: the storage keeps what arrived, and the next
    // attempt goes on from it, or starts over for a changed source, but never fails for it.
    QFETCH(bool, savedAgain);
    constexpr qint64 size = 300000;
    const auto [local, stored, cache, send] = uploadIntoUp(QStringLiteral("small.bin"));
    QVERIFY(writeFile(local, size));
    QVERIFY(setModified(local, thisSecond().addSecs(-3600)));
    QTemporaryDir records;
    // About 150 kB/s: the file takes two seconds, the cut comes after its first 20 kB.
    const auto slow = [](TarnTestClient& client) { throttle(client.socket(), 10000.0); };
    cutOnce(send, slow, cache, 20 * 1000, records.path());
    if (QTest::currentTestFailed())
        return;
    const qint64 kept = QFileInfo(cache).size();
    QVERIFY2(kept > 0 && kept < size, qPrintable(QString::number(kept)));
    if (savedAgain) {
        QFile file(local);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.write(QByteArray(4096, 'X')) == 4096);
        file.close();
        QVERIFY(setModified(local, thisSecond().addSecs(-1800)));
    }

    TarnTestClient again;
    again.uploadRecords = records.path();
    QVERIFY(again.connect(m_farm.tarnStorage().port()));
    QVERIFY2(send(again), qPrintable(again.handler().getLastError()));
    QCOMPARE(md5Of(stored), md5Of(local));
    QVERIFY(!QFileInfo::exists(cache));
    QVERIFY(QDir(records.path()).entryList(QDir::Files).isEmpty());
    // The strict storage resumes at what it holds; ours also keeps no record of its own for a one-block file, and
    // so starts it over. A changed source is sent whole either way.
    const qint64 resumedAt = again.handler().getParam(QStringLiteral("transferBeginSize"), QString()).toLongLong();
    QCOMPARE(resumedAt, !savedAgain && m_farm.strict() ? kept : qint64(0));
}

void TestTarnTransfer::downloadResumesFromItsCache_data()
{
    QTest::addColumn<bool>("recorded");
    QTest::addRow("cache of a recorded source") << true;
    QTest::addRow("cache of an unknown source") << false;
}

void TestTarnTransfer::downloadResumesFromItsCache()
{
    QFETCH(bool, recorded);
    const QString stored = remote(QStringLiteral("out/frame.exr"));
    QDir().mkpath(QFileInfo(stored).path());
    QVERIFY(writeFile(stored, 5000));
    QFile whole(stored);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();

    // A cache that holds the first 1000 bytes: only the other 4000 arrive, when its source is the server's file.
    const QString target = m_local->filePath(QStringLiteral("frame.exr"));
    QFile cache(target + QStringLiteral(".a1b2c3d4e5f6.TARN.cache"));
    QVERIFY(cache.open(QIODevice::WriteOnly));
    cache.write(bytes.left(1000));
    cache.close();
    const QString record = m_local->filePath(QStringLiteral(".frame.exr.a1b2c3d4e5f6.source.TARN.cache"));
    if (recorded)
        QVERIFY(TARN::PartialSource(5000, QFileInfo(stored).lastModified().toMSecsSinceEpoch()).write(record));

    TarnTestClient client;
    QVERIFY(client.connect(m_farm.tarnStorage().port()));
    QVERIFY(client.download(QStringLiteral("out"), QStringLiteral("frame.exr"), m_local->path()));
    QCOMPARE(client.handler().getParam(QStringLiteral("transferBeginSize"), QString()),
             recorded ? QStringLiteral("1000") : QStringLiteral("0"));
    QCOMPARE(client.done, qint64(5000));
    QCOMPARE(md5Of(target), md5Of(stored));
    QVERIFY(!QFileInfo::exists(record));

    // A cache longer than the file is dropped and the whole file comes again.
    QVERIFY(QFile::remove(target));
    QVERIFY(writeFile(cache.fileName(), 6000));
    QVERIFY(TARN::PartialSource(5000, QFileInfo(stored).lastModified().toMSecsSinceEpoch()).write(record));
    LogCapture log;
    QVERIFY(client.download(QStringLiteral("out"), QStringLiteral("frame.exr"), m_local->path()));
    QVERIFY(log.contains(QStringLiteral("client tmp file offset[6000], server file size[5000], remove tmp file")));
    QCOMPARE(md5Of(target), md5Of(stored));
}

void TestTarnTransfer::secondPass()
{
    const QString source = m_local->filePath(QStringLiteral("a.ma"));
    QVERIFY(writeFile(source, 3000));
    TarnTestClient client;
    QVERIFY(client.connect(m_farm.tarnStorage().port()));
    QVERIFY(client.upload(m_local->path(), QStringLiteral("a.ma"), QStringLiteral("p")));

    LogCapture log;
    QVERIFY(client.upload(m_local->path(), QStringLiteral("a.ma"), QStringLiteral("p")));
    QVERIFY(log.contains(QStringLiteral("uploadRequest: file ") + source + QStringLiteral(" second pass.")));

    // Without verification a present file is kept even when it differs; with it, it is replaced.
    QVERIFY(writeFile(source, 4000));
    QVERIFY(client.upload(m_local->path(), QStringLiteral("a.ma"), QStringLiteral("p"), QStringLiteral("false")));
    QCOMPARE(QFileInfo(remote(QStringLiteral("p/a.ma"))).size(), qint64(3000));
    QVERIFY(client.upload(m_local->path(), QStringLiteral("a.ma"), QStringLiteral("p"), QStringLiteral("md5")));
    QCOMPARE(md5Of(remote(QStringLiteral("p/a.ma"))), md5Of(source));

    // A download of a file already present and identical moves nothing.
    QVERIFY(client.download(QStringLiteral("p"), QStringLiteral("a.ma"), m_local->path()));
    QVERIFY(log.contains(QStringLiteral("downloadRequest: file ") + source + QStringLiteral(" second pass.")));
}

void TestTarnTransfer::missingSourceIsNamed()
{
    TarnTestClient client;
    QVERIFY(client.connect(m_farm.tarnStorage().port()));
    QVERIFY(!client.download(QStringLiteral("nowhere"), QStringLiteral("x.exr"), m_local->path()));
    QCOMPARE(client.handler().getLastError(), QStringLiteral("FileNotExist"));
    // The connection stays usable after a refused download.
    QVERIFY(writeFile(m_local->filePath(QStringLiteral("y")), 10));
    QVERIFY(client.upload(m_local->path(), QStringLiteral("y"), QStringLiteral("d")));
}

void TestTarnTransfer::interruptions_data()
{
    QTest::addColumn<bool>("upload");
    QTest::addColumn<QString>("status");
    QTest::addRow("upload paused") << true << QStringLiteral("pause");
    QTest::addRow("upload cancelled") << true << QStringLiteral("cancel");
    QTest::addRow("download paused") << false << QStringLiteral("pause");
    QTest::addRow("download cancelled") << false << QStringLiteral("cancel");
}

void TestTarnTransfer::interruptions()
{
    QFETCH(bool, upload);
    QFETCH(QString, status);
    const QString local = m_local->filePath(QStringLiteral("f.bin"));
    const QString stored = remote(QStringLiteral("x/f.bin"));
    QDir().mkpath(QFileInfo(stored).path());
    QVERIFY(writeFile(upload ? local : stored, largeSize));
    const QString cache = (upload ? stored : local) + QStringLiteral(".a1b2c3d4e5f6.TARN.cache");

    TarnTestClient client;
    const QTemporaryDir records;
    client.uploadRecords = records.path();
    QVERIFY(client.connect(m_farm.tarnStorage().port()));
    slowDown(client, upload);
    auto running = std::async(std::launch::async, [&] {
        return upload ? client.upload(m_local->path(), QStringLiteral("f.bin"), QStringLiteral("x"))
                      : client.download(QStringLiteral("x"), QStringLiteral("f.bin"), m_local->path());
    });
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(cache).size() > 100 * 1000, kiln_test::kEventBoundMs);

    // As the client core does: the handler, then the peer's rate control, then the socket.
    TARN_CCC::TarnCcc* control = rateControlOf(client.socket());
    QVERIFY(control);
    if (status == QLatin1String("pause")) {
        QVERIFY(client.handler().pause());
        control->pause();
    } else {
        QVERIFY(client.handler().cancel());
        control->cancel();
    }
    if (upload && status == QLatin1String("cancel"))
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(cache),
                                 kiln_test::kEventBoundMs); // the server removed its own cache
    client.close();
    QVERIFY(!running.get());
    QCOMPARE(client.handler().getLastError(), status);
    if (status == QLatin1String("pause"))
        QTRY_VERIFY(QFileInfo(cache).size() > 0);
    else
        QTRY_VERIFY(!QFileInfo::exists(cache));
    QVERIFY(!QFileInfo::exists(upload ? stored : local));
    // The uploader's record of its source stays with a partial file to go on from, and goes with it.
    if (upload)
        QCOMPARE(QDir(records.path()).entryList(QDir::Files).size(), status == QLatin1String("pause") ? 1 : 0);
}

void TestTarnTransfer::connectionIsKeptAfterReturn()
{
    QVERIFY(writeFile(m_local->filePath(QStringLiteral("k")), 100));
    TarnTestClient client;
    QVERIFY(client.connect(m_farm.tarnStorage().port()));
    QVERIFY(client.upload(m_local->path(), QStringLiteral("k"), QStringLiteral("r")));
    QVERIFY(client.giveBack());
    // The next holder of the connection opens its own conversation on it.
    QVERIFY(client.greet());
    QVERIFY(client.download(QStringLiteral("r"), QStringLiteral("k"), m_local->filePath(QStringLiteral("back"))));
    QCOMPARE(md5Of(m_local->filePath(QStringLiteral("back/k"))), md5Of(m_local->filePath(QStringLiteral("k"))));
}

void TestTarnTransfer::pauseDuringTheFinalDigestKeepsTheFile()
{
    constexpr qint64 size = 256LL * 1024 * 1024;
    const QString stored = remote(QStringLiteral("d/big.exr"));
    QDir().mkpath(QFileInfo(stored).path());
    QVERIFY(writeFile(stored, size, true));
    const QString target = m_local->filePath(QStringLiteral("big.exr"));
    const QString cache = target + QStringLiteral(".a1b2c3d4e5f6.TARN.cache");

    LogCapture log;
    TarnTestClient client;
    QVERIFY(client.connect(m_farm.tarnStorage().port()));
    auto running = std::async(std::launch::async, [&] {
        return client.download(QStringLiteral("d"), QStringLiteral("big.exr"), m_local->path(), QStringLiteral("md5"));
    });
    QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("calc file md5 begin: ") + cache), 60000);
    QVERIFY(client.handler().pause());
    QVERIFY(!running.get());
    QCOMPARE(client.handler().getLastError(), QStringLiteral("pause"));
    // The bytes all arrived; a digest cut short proves nothing against them.
    QCOMPARE(QFileInfo(cache).size(), size);
    QVERIFY(!QFileInfo::exists(target));
}

void TestTarnTransfer::downloadsNamesUpTo255Bytes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addRow("232 bytes") << QString(228, QLatin1Char('n')) + QStringLiteral(".exr");
    QTest::addRow("255 bytes") << QString(251, QLatin1Char('n')) + QStringLiteral(".exr");
    QTest::addRow("254 bytes in two-byte letters") << QString(125, QChar(0xe9)) + QStringLiteral(".exr");
}

void TestTarnTransfer::downloadsNamesUpTo255Bytes()
{
    QFETCH(QString, name);
    const QString stored = remote(QStringLiteral("long/") + name);
    QDir().mkpath(QFileInfo(stored).path());
    QVERIFY(writeFile(stored, 300 * 1000));
    TarnTestClient client;
    QVERIFY(client.connect(m_farm.tarnStorage().port()));
    QVERIFY2(client.download(QStringLiteral("long"), name, m_local->path()),
             qPrintable(client.handler().getLastError()));
    QCOMPARE(md5Of(m_local->filePath(name)), md5Of(stored));
    QCOMPARE(QDir(m_local->path()).entryList(QDir::Files), QStringList{name}); // no temporary file stays
}

void TestTarnTransfer::downloadFailureNamesItsReason_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("cap");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("error");
    QTest::addRow("file size limit") << QStringLiteral("down") << 64 * 1024 << false << EFBIG;
    QTest::addRow("path past the limit") << deepFolder() << 0 << false << ENAMETOOLONG;
    QTest::addRow("read-only folder") << QStringLiteral("locked") << 0 << true << EACCES;
    QTest::addRow("read-only parent folder") << QStringLiteral("locked/300000T1") << 0 << true << EACCES;
    QTest::addRow("file in the way") << QStringLiteral("blocker/300000T1") << 0 << false << ENOTDIR;
}

void TestTarnTransfer::downloadFailureNamesItsReason()
{
    QFETCH(QString, folder);
    QFETCH(int, cap);
    QFETCH(bool, readOnly);
    QFETCH(int, error);
    const PermissionChecks checks;
    if (readOnly && geteuid() == 0 && !checks.isActive())
        QSKIP("the super-user writes into read-only folders");
    const QString stored = remote(QStringLiteral("out/frame.exr"));
    QDir().mkpath(QFileInfo(stored).path());
    QVERIFY(writeFile(stored, 1000 * 1000));
    const QString local = m_local->filePath(folder);
    QDir().mkpath(m_local->filePath(QStringLiteral("locked")));
    QVERIFY(QFile::setPermissions(m_local->filePath(QStringLiteral("locked")), QFile::ReadOwner | QFile::ExeOwner));
    QVERIFY(writeFile(m_local->filePath(QStringLiteral("blocker")), 1));
    {
        TarnTestClient client;
        QVERIFY(client.connect(m_farm.tarnStorage().port()));
        std::unique_ptr<FileSizeCap> full(cap > 0 ? new FileSizeCap(rlim_t(cap)) : nullptr);
        QVERIFY(!client.download(QStringLiteral("out"), QStringLiteral("frame.exr"), local));
        full.reset();
        const QString reason = client.handler().getLastError();
        QVERIFY2(reason.endsWith(reasonOf(error)), qPrintable(reason));
        QVERIFY2(!QFileInfo::exists(local + QStringLiteral("/frame.exr.a1b2c3d4e5f6.TARN.cache")),
                 "a failed write leaves no temporary file behind");
    }
    if (cap == 0)
        return;
    // With room again, the next attempt fetches the file whole.
    TarnTestClient again;
    QVERIFY(again.connect(m_farm.tarnStorage().port()));
    QVERIFY2(again.download(QStringLiteral("out"), QStringLiteral("frame.exr"), local),
             qPrintable(again.handler().getLastError()));
    QCOMPARE(md5Of(local + QStringLiteral("/frame.exr")), md5Of(stored));
}

KILN_TEST_GUILESS_MAIN(TestTarnTransfer)
#include "TestTarnTransfer.moc"
