// The stores on a disk that fills up: a refused write keeps its rows queued, the user hears of it once, and the
// rows reach the file once there is room again. The store folder is a small tmpfs of its own (mounting needs root).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>

#include <memory>

#include "KNDataBase.h"
#include "KNAnalysisDB.h"
#include "KNDownloadDB.h"
#include "KNUploadDB.h"
#include "StoreFixture.h"
#include "kiln_db.h"
#include "kiln_testmain.h"

using namespace kiln_general_types;

namespace {

/// A tmpfs of a few hundred KiB mounted on a folder while it lives: room for the user's stores with their logs.
class SmallDisk
{
public:
    explicit SmallDisk(const QString& folder)
        : m_folder(folder)
    {
        QDir().mkpath(folder);
        m_mounted =
            run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          QStringLiteral("size=512k,mode=0700"), QStringLiteral("tmpfs"), folder});
    }
    ~SmallDisk()
    {
        if (m_mounted)
            run(QStringLiteral("umount"), {QStringLiteral("-l"), m_folder});
    }
    bool isMounted() const { return m_mounted; }

    /// Writes a filler file until the disk refuses more; true when it did refuse.
    bool fill()
    {
        QFile filler(fillerPath());
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'x');
        for (int i = 0; i < 1024; ++i) {
            if (filler.write(block) != block.size())
                return true;
        }
        return false;
    }
    /// Fills the disk, then gives back @p bytes of it: room for a small write, not for a large one.
    bool fillLeaving(qint64 bytes)
    {
        if (!fill())
            return false;
        QFile filler(fillerPath());
        return filler.resize(qMax<qint64>(0, filler.size() - bytes));
    }
    bool makeRoom() { return QFile::remove(fillerPath()); }

private:
    static bool run(const QString& program, const QStringList& args)
    {
        QProcess process;
        process.start(program, args);
        return process.waitForFinished(kiln_test::kEventBoundMs) && process.exitStatus() == QProcess::NormalExit
               && process.exitCode() == 0;
    }
    QString fillerPath() const { return m_folder + QStringLiteral("/filler"); }

    const QString m_folder;
    bool m_mounted = false;
};

AuthSet::LoginInfo login()
{
    AuthSet::LoginInfo info;
    info.UserName = QStringLiteral("u42");
    info.server.ServerId = QStringLiteral("7");
    return info;
}

QList<kiln_download::DownloadTask> tasks(int n)
{
    QList<kiln_download::DownloadTask> list;
    for (int i = 0; i < n; ++i) {
        kiln_download::DownloadTask task;
        task.UniqueId = QStringLiteral("task-%1").arg(i);
        task.TaskId = QStringLiteral("30000%1").arg(i);
        task.Dest = QStringLiteral("/downloads/job-%1").arg(i);
        list << task;
    }
    return list;
}

} // namespace

class TestFullDisk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture.reset(new StoreFixture);
        QVERIFY(m_fixture->isValid());
        m_disk.reset(new SmallDisk(StoreFixture::dataDir() + QStringLiteral("7")));
        if (!m_disk->isMounted())
            QSKIP("mounting a small tmpfs for the store folder needs root (mount -t tmpfs); not possible here");
        m_db.reset(new kiln_db);
        m_db->SlotSetCurrentUser(login());
        QVERIFY(m_db->downloadStore()->IsReady());
    }
    void cleanup()
    {
        m_db.reset();
        m_disk.reset();
        m_fixture.reset();
    }

    void refusedWritesKeepTheirRowsUntilThereIsRoom_data()
    {
        QTest::addColumn<bool>("atOnce");
        QTest::addRow("with the next flush") << false;
        QTest::addRow("new tasks written at once") << true;
    }
    void refusedWritesKeepTheirRowsUntilThereIsRoom()
    {
        QFETCH(bool, atOnce);
        KNDownloadDB* store = m_db->downloadStore();
        QSignalSpy refused(store, &KNDataBase::SigNotWritable);
        const QString path = store->DatabasePath();
        QVERIFY(m_disk->fill());
        if (atOnce)
            m_db->SlotStoreDownloadTasksNow(tasks(6));
        else
            m_db->SlotAddDownloadTaskData(tasks(6));
        // Every flush while the disk is full tries the rows again and keeps them; the user is told once.
        for (int round = 0; round < 4; ++round)
            m_db->FlushAll();
        QCOMPARE(store->QueuedCount(DB_Space::TB_TASKS, false), 6);
        QCOMPARE(StoreFixture::count(path, QStringLiteral("tb_tasks")), 0);
        QCOMPARE(refused.size(), 1);
        const QStringList notices = m_db->TakeStoreNotices();
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices.first().contains(QDir::toNativeSeparators(path)), qPrintable(notices.first()));
        // A change made meanwhile wins over the refused one.
        QList<kiln_download::DownloadTask> changed = tasks(1);
        changed.first().Dest = QStringLiteral("/downloads/changed");
        m_db->SlotAddDownloadTaskData(changed);

        QVERIFY(m_disk->makeRoom());
        m_db->FlushAll();
        QCOMPARE(store->QueuedCount(DB_Space::TB_TASKS, false), 0);
        QCOMPARE(StoreFixture::count(path, QStringLiteral("tb_tasks")), 6);
        QCOMPARE(StoreFixture::query(path, QStringLiteral("select Dest from tb_tasks where UniqueId='task-0'")),
                 QStringList{QStringLiteral("/downloads/changed")});
        QVERIFY(m_db->TakeStoreNotices().isEmpty());
    }

    /// A disk with room for the rollback journal but not for the file to grow refuses the write at its commit,
    /// after every statement went through.
    void aCommitTheDiskRefusesKeepsItsRows_data()
    {
        QTest::addColumn<qint64>("room");
        QTest::addRow("8 KiB left") << qint64(8 * 1024);
        QTest::addRow("16 KiB left") << qint64(16 * 1024);
        QTest::addRow("32 KiB left") << qint64(32 * 1024);
        QTest::addRow("64 KiB left") << qint64(64 * 1024);
    }
    void aCommitTheDiskRefusesKeepsItsRows()
    {
        QFETCH(qint64, room);
        KNDownloadDB* store = m_db->downloadStore();
        const QString path = store->DatabasePath();
        QSignalSpy refused(store, &KNDataBase::SigNotWritable);
        m_db->SlotAddDownloadTaskData(tasks(2));
        m_db->FlushAll();
        QList<kiln_download::DownloadTask> many = tasks(400);
        for (kiln_download::DownloadTask& task : many)
            task.Dest += QStringLiteral("/") + QString(200, QLatin1Char('d'));
        QVERIFY(m_disk->fillLeaving(room));
        m_db->SlotAddDownloadTaskData(many);
        m_db->FlushAll();
        // Written, or still queued for the next flush: never neither.
        const int written = StoreFixture::count(path, QStringLiteral("tb_tasks"));
        QCOMPARE(store->QueuedCount(DB_Space::TB_TASKS, false), written == 400 ? 0 : 400);
        QCOMPARE(refused.size(), written == 400 ? 0 : 1);

        QVERIFY(m_disk->makeRoom());
        m_db->FlushAll();
        QCOMPARE(store->QueuedCount(DB_Space::TB_TASKS, false), 0);
        QCOMPARE(StoreFixture::count(path, QStringLiteral("tb_tasks")), 400);
    }

    void refusedDeletesAreTriedAgain()
    {
        KNDownloadDB* store = m_db->downloadStore();
        const QString path = store->DatabasePath();
        m_db->SlotAddDownloadTaskData(tasks(3));
        m_db->FlushAll();
        QCOMPARE(StoreFixture::count(path, QStringLiteral("tb_tasks")), 3);
        QVERIFY(m_disk->fill());
        m_db->SlotDelDownloadTaskData(tasks(2));
        m_db->FlushAll();
        m_db->FlushAll();
        QCOMPARE(store->QueuedCount(DB_Space::TB_TASKS, true), 2);
        QCOMPARE(StoreFixture::count(path, QStringLiteral("tb_tasks")), 3);
        QVERIFY(m_disk->makeRoom());
        m_db->FlushAll();
        QCOMPARE(StoreFixture::count(path, QStringLiteral("tb_tasks")), 1);
    }

    /// A store in the write-ahead log cannot be read on a full disk (no room for its index file): that is no damage,
    /// and the store is neither set aside nor made again; it opens with its rows once there is room, and the changes
    /// made meanwhile are written then.
    void aStoreOnAFullDiskIsKeptAsItIs()
    {
        const QString path = m_db->downloadStore()->DatabasePath();
        m_db->SlotAddDownloadTaskData(tasks(3));
        m_db.reset();
        QVERIFY(!QFile::exists(path + QStringLiteral("-shm")));
        QVERIFY(m_disk->fill());
        m_db.reset(new kiln_db);
        QSignalSpy setAside(m_db->downloadStore(), &KNDataBase::SigSetAside);
        m_db->SlotSetCurrentUser(login());
        QVERIFY(!m_db->downloadStore()->IsReady());
        QCOMPARE(setAside.size(), 0);
        QCOMPARE(QDir(QFileInfo(path).path()).entryList({QStringLiteral("*.damaged-*")}, QDir::Files), QStringList());
        // Changes made meanwhile stay queued and reach the file once it can be read.
        m_db->SlotAddDownloadTaskData(tasks(5));
        m_db->FlushAll();
        QCOMPARE(m_db->downloadStore()->QueuedCount(DB_Space::TB_TASKS, false), 5);

        QVERIFY(m_disk->makeRoom());
        QTRY_VERIFY_WITH_TIMEOUT(m_db->downloadStore()->IsReady(), kiln_test::kEventBoundMs);
        m_db->FlushAll();
        QCOMPARE(setAside.size(), 0);
        QCOMPARE(StoreFixture::count(path, QStringLiteral("tb_tasks")), 5);
    }

    void changesLeftAtCloseAreLogged()
    {
        QSignalSpy logged(m_db->downloadStore(), &KNDataBase::SigWriteLog);
        // The stores closed before it fold their logs away and would leave it room: they are closed first.
        for (KNDataBase* store : std::initializer_list<KNDataBase*>{m_db->analysisStore(), m_db->uploadStore()})
            QMetaObject::invokeMethod(store, &KNDataBase::SlotCloseDB, Qt::BlockingQueuedConnection);
        QVERIFY(m_disk->fill());
        m_db->SlotAddDownloadTaskData(tasks(2));
        m_db.reset();
        QStringList lines;
        for (const QList<QVariant>& line : qAsConst(logged))
            lines << line.at(1).toString();
        QCOMPARE(lines.filter(QStringLiteral("2 changes of tb_tasks not written at close")).size(), 1);
    }

private:
    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<SmallDisk> m_disk;
    std::unique_ptr<kiln_db> m_db;
};

KILN_TEST_GUILESS_MAIN(TestFullDisk)
#include "TestFullDisk.moc"
