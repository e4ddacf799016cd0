// The store engine on real SQLite files, through the upload, web and download stores.
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

#include "KNDownloadDB.h"
#include "KNUploadDB.h"
#include "KNWebDB.h"
#include "StoreFixture.h"
#include "kiln_testmain.h"

using kiln_upload_types::File;
using kiln_upload_types::Job;

namespace {

File uploadFile(int i, const QString& jobId = QStringLiteral("j1"))
{
    File f;
    f.FileId = QStringLiteral("f%1").arg(i);
    f.JobId = jobId;
    f.FileSrc = QStringLiteral("/scenes/asset_%1.png").arg(i);
    f.FileDest = QStringLiteral("/dest/asset_%1.png").arg(i);
    f.FileSize = 5LL * 1024 * 1024 * 1024 + i;
    f.FileStatus = 1;
    return f;
}

QList<File> uploadFiles(int n)
{
    QList<File> files;
    for (int i = 0; i < n; ++i)
        files << uploadFile(i);
    return files;
}

Job job(const QString& id, const QString& name = QStringLiteral("scene.max"))
{
    Job j;
    j.ProjId = QStringLiteral("p1");
    j.ProjName = QStringLiteral("Project");
    j.JobId = id;
    j.JobName = name;
    j.JobTime = QDateTime(QDate(2024, 5, 1), QTime(10, 0));
    j.JobTotalCount = 3;
    return j;
}

} // namespace

class TestStoreEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture.reset(new StoreFixture);
        QVERIFY(m_fixture->isValid());
        m_store.reset(new KNUploadDB);
        m_store->SetUserPath(QStringLiteral("7"), QStringLiteral("u42"));
        QVERIFY(m_store->IsReady());
    }
    void cleanup()
    {
        m_store.reset();
        m_fixture.reset();
    }

    void storeFileIsNamedAfterServerAndUser()
    {
        QCOMPARE(m_store->DatabasePath(), StoreFixture::dataDir() + QStringLiteral("7/amf4_upload_su42.db"));
        QVERIFY(QFile::exists(m_store->DatabasePath()));
    }

    void repeatedChangesOfOneRowMergeIntoOneWrite()
    {
        QSignalSpy written(m_store.get(), &KNDataBase::SigBatchWritten);
        for (int i = 0; i < 5; ++i) {
            File f = uploadFile(1);
            f.FileProgress = i * 10;
            m_store->SlotAddRecords(m_store->UploadFilesToRecords({f}), DB_Space::TB_UPLOAD_FILES);
        }
        QCOMPARE(m_store->QueuedCount(DB_Space::TB_UPLOAD_FILES, false), 1);
        m_store->Flush();
        QCOMPARE(written.size(), 1);
        QCOMPARE(written.first().at(1).toInt(), 1);
        QCOMPARE(StoreFixture::query(m_store->DatabasePath(), QStringLiteral("select FileProgress from tb_files")),
                 QStringList{QStringLiteral("40")});
    }

    void deleteThenReAddKeepsTheReAddedRow()
    {
        m_store->SlotAddRecords(m_store->JobsToRecords({job(QStringLiteral("j1"))}, false), DB_Space::TB_JOBS);
        m_store->Flush();
        // Deleted, then added back under a changed name before the next flush: the identity is the same row.
        m_store->SlotDeleteRecords(m_store->JobsToRecords({job(QStringLiteral("j1"))}, false), DB_Space::TB_JOBS);
        m_store->SlotAddRecords(
            m_store->JobsToRecords({job(QStringLiteral("j1"), QStringLiteral("renamed.max"))}, false),
            DB_Space::TB_JOBS);
        QCOMPARE(m_store->QueuedCount(DB_Space::TB_JOBS, true), 0);
        m_store->Flush();
        QCOMPARE(StoreFixture::query(m_store->DatabasePath(), QStringLiteral("select JobName from tb_jobs")),
                 QStringList{QStringLiteral("renamed.max")});
    }

    void writeThenDeleteOnlyDeletes()
    {
        m_store->SlotAddRecords(m_store->JobsToRecords({job(QStringLiteral("j1"))}, false), DB_Space::TB_JOBS);
        m_store->SlotDeleteRecords(m_store->JobsToRecords({job(QStringLiteral("j1"))}, false), DB_Space::TB_JOBS);
        QCOMPARE(m_store->QueuedCount(DB_Space::TB_JOBS, false), 0);
        QCOMPARE(m_store->QueuedCount(DB_Space::TB_JOBS, true), 1);
        m_store->Flush();
        QCOMPARE(StoreFixture::count(m_store->DatabasePath(), QStringLiteral("tb_jobs")), 0);
    }

    void keysOfDifferentIdentitiesNeverCollide()
    {
        // "a_b"+"c" and "a"+"b_c" would share a key if the identity columns were simply joined with "_".
        Job first = job(QStringLiteral("b_c"));
        first.ProjId = QStringLiteral("a");
        Job second = job(QStringLiteral("c"));
        second.ProjId = QStringLiteral("a_b");
        m_store->SlotAddRecords(m_store->JobsToRecords({first, second}, false), DB_Space::TB_JOBS);
        QCOMPARE(m_store->QueuedCount(DB_Space::TB_JOBS, false), 2);
    }

    /// The store binds and reads values as Qt SQL's own query does: the same types and texts in the file, the same
    /// field types and values in the loaded rows.
    void valuesAreWrittenAndReadAsQtSqlDoes()
    {
        Job j = job(QStringLiteral("j1"));
        j.ProjName = QString();
        m_store->SlotAddRecords(m_store->JobsToRecords({j}, true), DB_Space::TB_JOBS);
        m_store->Flush();
        const QString path = m_store->DatabasePath();
        QCOMPARE(StoreFixture::query(path, QStringLiteral("select typeof(JobTime), JobTime, typeof(JobTotalCount), "
                                                          "typeof(Priority), Priority, quote(ProjName) from tb_jobs")),
                 QStringList{QStringLiteral("text|2024-05-01T10:00:00.000|integer|integer|1|''")});

        QSignalSpy loaded(m_store.get(), &KNDataBase::SigLoadDataEnd);
        QMetaObject::invokeMethod(
            m_store.get(), [this] { m_store->SlotLoadDataBegin(DB_Space::TB_JOBS); }, Qt::BlockingQueuedConnection);
        const QSqlRecord row = loaded.first().at(0).value<QList<QSqlRecord>>().value(0);
        QSqlRecord expected;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("qt-sql"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("select * from tb_jobs")));
            QVERIFY(query.next());
            expected = query.record();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("qt-sql"));
        QCOMPARE(row.count(), expected.count());
        for (int c = 0; c < expected.count(); ++c) {
            const QString name = expected.fieldName(c);
            QCOMPARE(row.fieldName(c), name);
            QVERIFY2(row.field(c).type() == expected.field(c).type(), qPrintable(name));
            QVERIFY2(row.value(c).userType() == expected.value(c).userType(), qPrintable(name));
            QVERIFY2(row.value(c) == expected.value(c), qPrintable(name));
        }
    }

    void flushOnTime()
    {
        m_store->SetFlushInterval(50);
        m_store->SlotAddRecords(m_store->UploadFilesToRecords(uploadFiles(3)), DB_Space::TB_UPLOAD_FILES);
        QTRY_COMPARE_WITH_TIMEOUT(StoreFixture::count(m_store->DatabasePath(), QStringLiteral("tb_files")), 3,
                                  kiln_test::kEventBoundMs);
    }

    void flushOnSize()
    {
        m_store->SetFlushInterval(3600 * 1000);
        m_store->SetQueueLimit(100);
        QSignalSpy written(m_store.get(), &KNDataBase::SigBatchWritten);
        m_store->SlotAddRecords(m_store->UploadFilesToRecords(uploadFiles(99)), DB_Space::TB_UPLOAD_FILES);
        QTest::qWait(100);
        QCOMPARE(written.size(), 0);
        QMetaObject::invokeMethod(m_store.get(), "SlotAddRecords", Qt::QueuedConnection,
                                  Q_ARG(QList<QSqlRecord>, m_store->UploadFilesToRecords({uploadFile(500)})),
                                  Q_ARG(TABLE_TYPE, DB_Space::TB_UPLOAD_FILES));
        QTRY_COMPARE_WITH_TIMEOUT(written.size(), 1, kiln_test::kEventBoundMs);
        QCOMPARE(StoreFixture::count(m_store->DatabasePath(), QStringLiteral("tb_files")), 100);
    }

    void batchesOfAThousandInOneTransaction()
    {
        const int before = m_store->StatementCount();
        m_store->SetQueueLimit(1000000);
        m_store->SlotAddRecords(m_store->UploadFilesToRecords(uploadFiles(2500)), DB_Space::TB_UPLOAD_FILES);
        m_store->Flush();
        QCOMPARE(m_store->StatementCount() - before, 3);
        QCOMPARE(StoreFixture::count(m_store->DatabasePath(), QStringLiteral("tb_files")), 2500);
    }

    void largeDeletesReallyDelete_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addRow("2500") << 2500;
        QTest::addRow("100000") << 100000;
    }
    void largeDeletesReallyDelete()
    {
        QFETCH(int, rows);
        m_store->SetQueueLimit(10000000);
        const QList<File> files = uploadFiles(rows + 10);
        m_store->SlotAddRecords(m_store->UploadFilesToRecords(files), DB_Space::TB_UPLOAD_FILES);
        m_store->Flush();
        m_store->SlotDeleteRecords(m_store->UploadFilesToRecords(files.mid(0, rows)), DB_Space::TB_UPLOAD_FILES);
        m_store->Flush();
        QCOMPARE(StoreFixture::count(m_store->DatabasePath(), QStringLiteral("tb_files")), 10);
    }

    void orderedLoadsByPriority()
    {
        m_store->SlotAddRecords(m_store->JobsToRecords({job(QStringLiteral("plain"))}, false), DB_Space::TB_JOBS);
        m_store->SlotAddRecords(m_store->JobsToRecords({job(QStringLiteral("old"))}, true), DB_Space::TB_JOBS);
        while (m_store->PriorityCounter() < 10)
            m_store->ReservePriorities(1);
        const QList<QSqlRecord> rows = m_store->JobsToRecords(
            {job(QStringLiteral("a")), job(QStringLiteral("b")), job(QStringLiteral("c"))}, true);
        QCOMPARE(rows.at(0).value(QStringLiteral("Priority")).toLongLong(), 13);
        QCOMPARE(rows.at(2).value(QStringLiteral("Priority")).toLongLong(), 11);
        QCOMPARE(m_store->PriorityCounter(), 13);
        m_store->SlotAddRecords(rows, DB_Space::TB_JOBS);
        m_store->Flush();

        QSignalSpy loaded(m_store.get(), &KNDataBase::SigLoadDataEnd);
        m_store->ReservePriorities(-13);
        m_store->SlotLoadDataBegin(DB_Space::TB_JOBS);
        QCOMPARE(loaded.size(), 1);
        QStringList ids;
        for (const Job& j : m_store->RecordsToJobs(loaded.first().at(0).value<QList<QSqlRecord>>()))
            ids << j.JobId;
        QCOMPARE(ids, (QStringList{"a", "b", "c", "old", "plain"}));
        QCOMPARE(m_store->PriorityCounter(), 13);
    }

    void loadDoesNotSeeQueuedRows()
    {
        QSignalSpy loaded(m_store.get(), &KNDataBase::SigLoadDataEnd);
        m_store->SlotAddRecords(m_store->JobsToRecords({job(QStringLiteral("j1"))}, false), DB_Space::TB_JOBS);
        m_store->SlotLoadDataBegin(DB_Space::TB_JOBS);
        QCOMPARE(loaded.first().at(0).value<QList<QSqlRecord>>().size(), 0);
    }

    void clearDropsQueuedRowsAndEmptiesTheTable()
    {
        m_store->SlotAddRecords(m_store->UploadFilesToRecords(uploadFiles(5)), DB_Space::TB_UPLOAD_FILES);
        m_store->Flush();
        m_store->SlotAddRecords(m_store->UploadFilesToRecords({uploadFile(99)}), DB_Space::TB_UPLOAD_FILES);
        m_store->SlotClearRecords(DB_Space::TB_UPLOAD_FILES);
        m_store->Flush();
        QCOMPARE(StoreFixture::count(m_store->DatabasePath(), QStringLiteral("tb_files")), 0);
    }

    void quotesInKeysAreMatchedLiterally()
    {
        File a = uploadFile(1);
        a.FileId = QStringLiteral("it's");
        a.FileSrc = QStringLiteral("/o'clock/x' or '1'='1");
        File b = uploadFile(2);
        m_store->SlotAddRecords(m_store->UploadFilesToRecords({a, b}), DB_Space::TB_UPLOAD_FILES);
        m_store->Flush();
        m_store->SlotDeleteRecords(m_store->UploadFilesToRecords({a}), DB_Space::TB_UPLOAD_FILES);
        m_store->Flush();
        QCOMPARE(StoreFixture::query(m_store->DatabasePath(), QStringLiteral("select FileId from tb_files")),
                 QStringList{QStringLiteral("f2")});
    }

    void connectionReopensAfterTheStatementLimit()
    {
        m_store->SetStatementLimit(2);
        for (int i = 0; i < 6; ++i) {
            m_store->SlotAddRecords(m_store->UploadFilesToRecords({uploadFile(i)}), DB_Space::TB_UPLOAD_FILES);
            m_store->Flush();
            QVERIFY(m_store->StatementCount() <= 2);
        }
        QCOMPARE(StoreFixture::count(m_store->DatabasePath(), QStringLiteral("tb_files")), 6);
    }

    void closingWritesEverythingQueued()
    {
        const QString path = m_store->DatabasePath();
        m_store->SetFlushInterval(3600 * 1000);
        m_store->SlotAddRecords(m_store->UploadFilesToRecords(uploadFiles(42)), DB_Space::TB_UPLOAD_FILES);
        m_store.reset();
        QCOMPARE(StoreFixture::count(path, QStringLiteral("tb_files")), 42);
    }

    void missingTemplateMakesNoStoreFile()
    {
        m_store.reset();
        m_fixture->removeTemplate(QStringLiteral("amf4_web"));
        KNWebDB web;
        QSignalSpy logged(&web, &KNDataBase::SigWriteLog);
        web.SetUserPath(QStringLiteral("7"), QStringLiteral("u42"));
        QVERIFY(!web.IsReady());
        QVERIFY(!QFile::exists(StoreFixture::dataDir() + QStringLiteral("7/amf4_web_su42.db")));
        QVERIFY(!logged.isEmpty());
        QVERIFY(logged.first().at(1).toString().contains(QStringLiteral("template missing")));
        // A write to it is logged and lost, never written into a file made up on the spot.
        web.SlotAddRecords(web.WebInfosToRecords({{QStringLiteral("j"), 0, 0}}), DB_Space::TB_WEB);
        web.Flush();
        QVERIFY(!QFile::exists(StoreFixture::dataDir() + QStringLiteral("7/amf4_web_su42.db")));
    }

    void emptyLeftoverFileIsReplacedByTheTemplate()
    {
        m_store.reset();
        QDir().mkpath(StoreFixture::dataDir() + QStringLiteral("8"));
        const QString path = StoreFixture::dataDir() + QStringLiteral("8/amf4_web_su42.db");
        QFile empty(path);
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        KNWebDB web;
        web.SetUserPath(QStringLiteral("8"), QStringLiteral("u42"));
        QVERIFY(web.IsReady());
        QCOMPARE(StoreFixture::count(path, QStringLiteral("tb_web")), 0);
    }

    void damagedStoreIsSetAsideAndMadeAgain_data()
    {
        QTest::addColumn<bool>("truncated");
        QTest::addRow("garbage") << false;
        QTest::addRow("truncated") << true;
    }
    void damagedStoreIsSetAsideAndMadeAgain()
    {
        QFETCH(bool, truncated);
        m_store.reset();
        const QString path = StoreFixture::dataDir() + QStringLiteral("6/amf4_web_su42.db");
        QByteArray damaged;
        if (truncated) {
            {
                KNWebDB full;
                full.SetUserPath(QStringLiteral("6"), QStringLiteral("u42"));
                QList<kiln_general_types::WebInfo> infos;
                for (int i = 0; i < 3000; ++i)
                    infos.append({QStringLiteral("job-%1").arg(i), i, 0});
                full.SlotAddRecords(full.WebInfosToRecords(infos), DB_Space::TB_WEB);
                full.Flush();
            }
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.resize(file.size() / 2));
        } else {
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("this is no store\n").repeated(400));
        }
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            damaged = file.readAll();
        }
        KNWebDB web;
        QSignalSpy logged(&web, &KNDataBase::SigWriteLog);
        web.SetUserPath(QStringLiteral("6"), QStringLiteral("u42"));
        QVERIFY(web.IsReady());
        // The damaged file is kept, renamed with the time, and a new store takes the session's rows.
        const QStringList aside = QDir(QFileInfo(path).path())
                                      .entryList({QStringLiteral("amf4_web_su42.db.damaged-*")}, QDir::Files)
                                      .filter(QRegularExpression(QStringLiteral("damaged-[0-9]{8}-[0-9]{6}$")));
        QCOMPARE(aside.size(), 1);
        QFile kept(QFileInfo(path).path() + QLatin1Char('/') + aside.first());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), damaged);
        bool said = false;
        for (const QList<QVariant>& line : qAsConst(logged))
            said = said || line.at(1).toString().contains(QStringLiteral("is damaged"));
        QVERIFY(said);
        web.SlotAddRecords(web.WebInfosToRecords({{QStringLiteral("j"), 0, 0}}), DB_Space::TB_WEB);
        web.Flush();
        QCOMPARE(StoreFixture::count(path, QStringLiteral("tb_web")), 1);
    }

    void cutStoreIsSetAside_data()
    {
        // A new upload store is its template of five pages (20,480 bytes): cut inside its last page or after its
        // fourth, it passes SQLite's own checks, reading the missing page as an empty one.
        QTest::addColumn<qint64>("cutAt");
        QTest::addRow("inside the last page") << qint64(17651);
        QTest::addRow("after the fourth page") << qint64(16384);
    }
    void cutStoreIsSetAside()
    {
        QFETCH(qint64, cutAt);
        const QString path = m_store->DatabasePath();
        m_store.reset();
        {
            QFile file(path);
            QCOMPARE(file.size(), qint64(20480));
            QVERIFY(file.resize(cutAt));
        }
        KNUploadDB store;
        QSignalSpy setAside(&store, &KNDataBase::SigSetAside);
        store.SetUserPath(QStringLiteral("7"), QStringLiteral("u42"));
        QVERIFY(store.IsReady());
        QCOMPARE(setAside.size(), 1);
        QCOMPARE(setAside.first().at(0).toString(), path);
        const QString aside = setAside.first().at(1).toString();
        QCOMPARE(store.SetAsideFile(), aside);
        QVERIFY(aside.startsWith(path + QStringLiteral(".damaged-")));
        QCOMPARE(QFileInfo(aside).size(), cutAt);
        QCOMPARE(QFileInfo(path).size(), qint64(20480));
    }

    void unsafeNamesAreRefused_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("user");
        QTest::addRow("dotdot server") << ".."
                                       << "u42";
        QTest::addRow("separator in user") << "7"
                                           << "../../evil";
        QTest::addRow("empty user") << "7"
                                    << "";
    }
    void unsafeNamesAreRefused()
    {
        QFETCH(QString, server);
        QFETCH(QString, user);
        KNWebDB web;
        web.SetUserPath(server, user);
        QVERIFY(!web.IsReady());
        QVERIFY(web.DatabasePath().isEmpty());
    }

    void downloadStoreGainsSkippedFiles_data()
    {
        QTest::addColumn<QString>("createTasks");
        QTest::addColumn<bool>("added");
        QTest::addRow("missing") << "create table tb_tasks (UniqueId VARCHAR UNIQUE, Status INT)" << true;
        QTest::addRow("other case") << "create table tb_tasks (UniqueId VARCHAR UNIQUE, skippedfiles INT)" << false;
    }
    void downloadStoreGainsSkippedFiles()
    {
        QFETCH(QString, createTasks);
        QFETCH(bool, added);
        m_store.reset();
        QDir().mkpath(StoreFixture::dataDir() + QStringLiteral("9"));
        const QString path = StoreFixture::dataDir() + QStringLiteral("9/amf4_download_su42.db");
        StoreFixture::query(path, createTasks);
        StoreFixture::query(path, QStringLiteral("create table tb_files (TaskUId VARCHAR, FileId VARCHAR)"));
        StoreFixture::query(path, QStringLiteral("insert into tb_tasks (UniqueId) values ('old')"));
        {
            KNDownloadDB store;
            store.SetUserPath(QStringLiteral("9"), QStringLiteral("u42"));
            QVERIFY(store.IsReady());
            QVERIFY(store.Layout(DB_Space::TB_TASKS).contains(QStringLiteral("SkippedFiles")));
        }
        const QStringList schema =
            StoreFixture::query(path, QStringLiteral("select sql from sqlite_master where name='tb_tasks'"));
        QCOMPARE(schema.first().contains(QStringLiteral("SkippedFiles INT DEFAULT 0")), added);
        QCOMPARE(StoreFixture::query(path, QStringLiteral("select SkippedFiles from tb_tasks")).value(0),
                 added ? QStringLiteral("0") : QString());
    }

    void loadAndDeleteByManyTaskIds()
    {
        m_store.reset();
        KNDownloadDB store;
        store.SetUserPath(QStringLiteral("7"), QStringLiteral("u42"));
        store.SetQueueLimit(1000000);
        QList<kiln_download::DownloadFile> files;
        QList<QString> ids;
        for (int i = 0; i < 2500; ++i) {
            kiln_download::DownloadFile f;
            f.TaskUId = QStringLiteral("task'%1").arg(i);
            f.FileId = QStringLiteral("file%1").arg(i);
            f.TotalSize = i;
            files << f;
            if (i < 2400)
                ids << f.TaskUId;
        }
        store.SlotAddRecords(store.FilesToRecords(files), DB_Space::TB_DOWNLOAD_FILES);
        store.Flush();
        QSignalSpy loaded(&store, &KNDataBase::SigLoadFilesEnd);
        store.SlotLoadFiles(DB_Space::TB_DOWNLOAD_FILES, ids, true);
        QCOMPARE(loaded.first().at(0).value<QList<QSqlRecord>>().size(), 2400);
        QCOMPARE(loaded.first().at(2).value<QList<QString>>(), ids);
        store.SlotLoadFiles(DB_Space::TB_DOWNLOAD_FILES, {}, false);
        QCOMPARE(loaded.last().at(0).value<QList<QSqlRecord>>().size(), 0);
        store.SlotDelFiles(DB_Space::TB_DOWNLOAD_FILES, ids);
        QCOMPARE(StoreFixture::count(store.DatabasePath(), QStringLiteral("tb_files")), 100);
    }

    void downloadStoreClosesWhenIdleAndReopens()
    {
        m_store.reset();
        KNDownloadDB store;
        store.SetUserPath(QStringLiteral("7"), QStringLiteral("u42"));
        store.SetIdleClose(50);
        kiln_download::DownloadTask task;
        task.UniqueId = QStringLiteral("t1");
        store.SlotAddRecords(store.TasksToRecords({task}, false), DB_Space::TB_TASKS);
        store.Flush();
        QTest::qWait(80);
        store.Flush();
        QCOMPARE(store.StatementCount(), 0);
        task.UniqueId = QStringLiteral("t2");
        store.SlotAddRecords(store.TasksToRecords({task}, false), DB_Space::TB_TASKS);
        store.Flush();
        QCOMPARE(StoreFixture::count(store.DatabasePath(), QStringLiteral("tb_tasks")), 2);
    }

private:
    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<KNUploadDB> m_store;
};

KILN_TEST_GUILESS_MAIN(TestStoreEngine)
#include "TestStoreEngine.moc"
