// The stores' write-ahead log: every store commits into it without waiting for the disk, a log cut by a power loss
// gives back its whole commits, a damaged store is set aside with its log, and the log reaches the file in the
// background and at the close.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "KNAdDB.h"
#include "KNAnalysisDB.h"
#include "KNDownloadDB.h"
#include "KNUploadDB.h"
#include "KNUserInfoDB.h"
#include "KNWebDB.h"
#include "StoreFixture.h"
#include "kiln_testmain.h"

namespace {

/// A store that answers a pragma of its own connection, on its thread.
template <class Store> class Probe : public Store
{
public:
    QString pragma(const QString& name)
    {
        QString value;
        QMetaObject::invokeMethod(
            this,
            [this, &name, &value] {
                bool ok = false;
                value = this->PragmaValue(name, ok).toString();
            },
            Qt::BlockingQueuedConnection);
        return value;
    }
};

struct OpenedStore
{
    std::unique_ptr<KNDataBase> store;
    std::function<QString(const QString&)> pragma;
};

template <class Store> OpenedStore open(bool perUser)
{
    auto* probe = new Probe<Store>;
    if (perUser)
        probe->SetUserPath(QStringLiteral("7"), QStringLiteral("u42"));
    return {std::unique_ptr<KNDataBase>(probe), [probe](const QString& name) { return probe->pragma(name); }};
}

OpenedStore openStore(const QString& kind)
{
    if (kind == QLatin1String("users"))
        return open<KNUserInfoDB>(false);
    if (kind == QLatin1String("ad"))
        return open<KNAdDB>(false);
    if (kind == QLatin1String("analysis"))
        return open<KNAnalysisDB>(true);
    if (kind == QLatin1String("upload"))
        return open<KNUploadDB>(true);
    if (kind == QLatin1String("download"))
        return open<KNDownloadDB>(true);
    return open<KNWebDB>(true);
}

QList<kiln_upload_types::File> files(int commit, int n)
{
    QList<kiln_upload_types::File> list;
    for (int i = 0; i < n; ++i) {
        kiln_upload_types::File f;
        f.FileId = QStringLiteral("c%1-%2").arg(commit).arg(i);
        f.FileSrc = QStringLiteral("/projects/show/assets/textures/commit_%1/texture_%2.exr").arg(commit).arg(i);
        f.FileSize = i;
        list << f;
    }
    return list;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

/// Rows of tb_files in a copy of the store file alone, without its log.
int rowsInTheFileAlone(const QString& path)
{
    QTemporaryDir copy;
    const QString alone = copy.filePath(QStringLiteral("alone.db"));
    return QFile::copy(path, alone) ? StoreFixture::count(alone, QStringLiteral("tb_files")) : -1;
}

bool ownerOnly(const QString& path)
{
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions permissions = QFile::permissions(path);
    return QFile::exists(path) && (permissions & others) == 0 && (permissions & QFileDevice::WriteOwner);
}

const int kRowsPerCommit = 40;
const int kCommits = 6;

} // namespace

class TestStoreLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture.reset(new StoreFixture);
        QVERIFY(m_fixture->isValid());
    }
    void cleanup() { m_fixture.reset(); }

    void everyStoreCommitsIntoItsLog_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"users", "ad", "analysis", "upload", "download", "web"})
            QTest::addRow("%s", kind) << QString::fromLatin1(kind);
    }
    void everyStoreCommitsIntoItsLog()
    {
        QFETCH(QString, kind);
        const OpenedStore opened = openStore(kind);
        QVERIFY(opened.store->IsReady());
        QCOMPARE(opened.pragma(QStringLiteral("journal_mode")), QStringLiteral("wal"));
        QCOMPARE(opened.pragma(QStringLiteral("synchronous")), QStringLiteral("1")); // NORMAL
        // No fold inside a commit.
        QCOMPARE(opened.pragma(QStringLiteral("wal_autocheckpoint")), QStringLiteral("0"));
        const QString path = opened.store->DatabasePath();
        for (const QString& file : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")})
            QVERIFY2(ownerOnly(file), qPrintable(file));
    }

    void logCutByAPowerLossGivesBackItsWholeCommits_data()
    {
        QTest::addColumn<int>("cut"); // -1: a random byte of the commits' frames; else the commit it ends after
        QTest::addRow("inside the log's header") << -2;
        QTest::addRow("at the end of the third commit") << 2;
        for (int i = 0; i < 4; ++i)
            QTest::addRow("random byte %d", i) << -1;
    }
    void logCutByAPowerLossGivesBackItsWholeCommits()
    {
        QFETCH(int, cut);
        QString path;
        QByteArray file;
        QByteArray log;
        QVector<qint64> commitEnds;
        {
            KNUploadDB store;
            store.SetUserPath(QStringLiteral("7"), QStringLiteral("u42"));
            // No fold while the commits are made: the log holds them all.
            store.SetFlushInterval(3600 * 1000);
            path = store.DatabasePath();
            for (int c = 0; c < kCommits; ++c) {
                store.SlotAddRecords(store.UploadFilesToRecords(files(c, kRowsPerCommit)), DB_Space::TB_UPLOAD_FILES);
                store.Flush();
                commitEnds << QFileInfo(path + QStringLiteral("-wal")).size();
            }
            // What the disk holds at the power loss: the file as the open left it, the log as far as it got.
            file = readAll(path);
            log = readAll(path + QStringLiteral("-wal"));
        }
        QVERIFY(!log.isEmpty());
        QCOMPARE(log.size(), commitEnds.last());
        qint64 cutAt = 0;
        if (cut == -2) {
            cutAt = 17;
        } else if (cut >= 0) {
            cutAt = commitEnds.at(cut);
        } else {
            const quint32 seed = QRandomGenerator::system()->generate();
            qInfo("seed %u", seed);
            QRandomGenerator random(seed);
            cutAt = random.bounded(int(commitEnds.first()) - 1, int(commitEnds.last()));
        }
        int whole = 0;
        for (qint64 end : qAsConst(commitEnds))
            whole += end <= cutAt ? 1 : 0;
        QVERIFY(writeAll(path, file));
        QVERIFY(writeAll(path + QStringLiteral("-wal"), log.left(int(cutAt))));
        QFile::remove(path + QStringLiteral("-shm"));

        KNUploadDB reopened;
        QSignalSpy setAside(&reopened, &KNDataBase::SigSetAside);
        reopened.SetUserPath(QStringLiteral("7"), QStringLiteral("u42"));
        QVERIFY(reopened.IsReady());
        QCOMPARE(setAside.size(), 0);
        QVERIFY(reopened.SetAsideFile().isEmpty());
        const QString at = QStringLiteral("cut at %1 of %2").arg(cutAt).arg(log.size());
        QVERIFY2(StoreFixture::count(path, QStringLiteral("tb_files")) == whole * kRowsPerCommit, qPrintable(at));
        if (whole > 0)
            QCOMPARE(StoreFixture::count(path, QStringLiteral("tb_files where FileId like 'c%1-%'").arg(whole - 1)),
                     kRowsPerCommit);
    }

    void damagedStoreIsSetAsideWithItsLog()
    {
        const QString path = StoreFixture::dataDir() + QStringLiteral("7/amf4_upload_su42.db");
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        const QByteArray log = QByteArray("a log that belongs to the damaged file\n").repeated(100);
        QVERIFY(writeAll(path, QByteArray("this is no store\n").repeated(400)));
        QVERIFY(writeAll(path + QStringLiteral("-wal"), log));
        KNUploadDB store;
        QSignalSpy setAside(&store, &KNDataBase::SigSetAside);
        store.SetUserPath(QStringLiteral("7"), QStringLiteral("u42"));
        QVERIFY(store.IsReady());
        QCOMPARE(setAside.size(), 1);
        const QString aside = setAside.first().at(1).toString();
        QCOMPARE(readAll(aside + QStringLiteral("-wal")), log);
        // The new store has a log of its own, not the damaged one's.
        QVERIFY(readAll(path + QStringLiteral("-wal")) != log);
        store.SlotAddRecords(store.UploadFilesToRecords(files(0, 3)), DB_Space::TB_UPLOAD_FILES);
        store.Flush();
        QCOMPARE(StoreFixture::count(path, QStringLiteral("tb_files")), 3);
    }

    void logReachesTheFileInTheBackground()
    {
        KNUploadDB store;
        store.SetUserPath(QStringLiteral("7"), QStringLiteral("u42"));
        store.SetFlushInterval(20);
        const QString path = store.DatabasePath();
        store.SlotAddRecords(store.UploadFilesToRecords(files(0, kRowsPerCommit)), DB_Space::TB_UPLOAD_FILES);
        store.Flush();
        QTRY_COMPARE_WITH_TIMEOUT(rowsInTheFileAlone(path), kRowsPerCommit, kiln_test::kEventBoundMs);
        QVERIFY(store.IsReady());
    }

    void closedStoreIsOneWholeFile()
    {
        QString path;
        {
            KNUploadDB store;
            store.SetUserPath(QStringLiteral("7"), QStringLiteral("u42"));
            store.SetFlushInterval(3600 * 1000);
            path = store.DatabasePath();
            store.SlotAddRecords(store.UploadFilesToRecords(files(0, kRowsPerCommit)), DB_Space::TB_UPLOAD_FILES);
            store.Flush();
            QCOMPARE(rowsInTheFileAlone(path), 0);
        }
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
        QVERIFY(!QFile::exists(path + QStringLiteral("-shm")));
        QCOMPARE(rowsInTheFileAlone(path), kRowsPerCommit);
    }

private:
    std::unique_ptr<StoreFixture> m_fixture;
};

KILN_TEST_GUILESS_MAIN(TestStoreLog)
#include "TestStoreLog.moc"
