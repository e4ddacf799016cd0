// The store migration program on fixture store files of older schemas, run as a child process.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include "StoreFixture.h"
#include "kiln_testmain.h"

class TestDataUpdate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture.reset(new StoreFixture);
        m_config.reset(new QTemporaryDir);
        QVERIFY(m_fixture->isValid());
        m_data = m_config->path() + QStringLiteral("/Skyvane Render Farm/data/");
        QDir().mkpath(m_data + QStringLiteral("7"));
        QDir().mkpath(m_data + QStringLiteral("ad"));
    }
    void cleanup()
    {
        m_config.reset();
        m_fixture.reset();
    }

    void modeZeroAddsMissingColumnsFromTheTemplates()
    {
        const QString upload = store(QStringLiteral("7/amf4_upload_su42.db"),
                                     {"create table tb_jobs (ProjId VARCHAR, JobId VARCHAR, UNIQUE (ProjId, JobId))",
                                      "insert into tb_jobs values ('p', 'j')", "create table tb_other (x INT)"});
        // As many columns as the template's tb_web, one under another name: left alone.
        const QString web =
            store(QStringLiteral("7/amf4_web_su42.db"), {"create table tb_web (JobId VARCHAR, State INT, Status INT)"});
        const QString ad = store(QStringLiteral("amf4_ad.db"), {"create table tb_ad (Id VARCHAR)"});
        QCOMPARE(run({}), 0);
        const QStringList columns =
            StoreFixture::query(upload, QStringLiteral("select name from pragma_table_info('tb_jobs')"));
        QVERIFY(columns.contains(QStringLiteral("JobStatus")));
        QVERIFY(columns.contains(QStringLiteral("Priority")));
        QCOMPARE(StoreFixture::query(upload, QStringLiteral("select JobId from tb_jobs")), QStringList{"j"});
        QVERIFY(StoreFixture::query(upload, QStringLiteral("select name from sqlite_master where name='tb_files'"))
                    .isEmpty());
        QCOMPARE(StoreFixture::query(web, QStringLiteral("select count(*) from pragma_table_info('tb_web')")),
                 QStringList{"3"});
        QCOMPARE(StoreFixture::query(ad, QStringLiteral("select count(*) from pragma_table_info('tb_ad')")),
                 QStringList{"1"});
        QCOMPARE(run({QStringLiteral("not-a-number")}), 0);
    }

    void modeOneAddsAColumnToEveryCopy()
    {
        const QString a = uploadCopy(QStringLiteral("7/amf4_upload_su42.db"));
        const QString b = uploadCopy(QStringLiteral("amf4_upload_sother.db"));
        QCOMPARE(run({"1", "upload", "tb_files", "Checksum", "VARCHAR"}), 0);
        for (const QString& path : {a, b})
            QVERIFY(StoreFixture::query(path, QStringLiteral("select name from pragma_table_info('tb_files')"))
                        .contains(QStringLiteral("Checksum")));
        // Already there in another letter case: unchanged.
        QCOMPARE(run({"1", "upload", "tb_files", "filesize", "INT"}), 0);
        QCOMPARE(StoreFixture::query(a, QStringLiteral("select count(*) from pragma_table_info('tb_files')")),
                 QStringList{"11"});
    }

    void badArgumentsAreRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addRow("table with SQL") << QStringList{"1", "upload", "tb_files; drop table tb_jobs", "x", "INT"};
        QTest::addRow("column with blank") << QStringList{"1", "upload", "tb_files", "x y", "INT"};
        QTest::addRow("type with SQL") << QStringList{"1", "upload", "tb_files", "x", "INT; drop table tb_jobs"};
        QTest::addRow("unknown type") << QStringList{"1", "upload", "tb_files", "x", "WIDGET"};
        QTest::addRow("unknown kind") << QStringList{"1", "uploads", "tb_files", "x", "INT"};
        QTest::addRow("mode 1 short") << QStringList{"1", "upload", "tb_files", "x"};
        QTest::addRow("mode 2 long") << QStringList{"2", "upload", "tb_files", "FailReason", "x"};
        QTest::addRow("mode 2 bad column") << QStringList{"2", "upload", "tb_files", "FailReason\"--"};
        QTest::addRow("mode 3 bad table") << QStringList{"3", "upload", "tb_jobs;"};
        QTest::addRow("mode 9") << QStringList{"9"};
    }
    void badArgumentsAreRefused()
    {
        QFETCH(QStringList, arguments);
        const QString path = uploadCopy(QStringLiteral("7/amf4_upload_su42.db"));
        const QStringList before =
            StoreFixture::query(path, QStringLiteral("select sql from sqlite_master order by name"));
        QVERIFY(run(arguments) != 0);
        QCOMPARE(StoreFixture::query(path, QStringLiteral("select sql from sqlite_master order by name")), before);
    }

    void modeTwoRemovesAColumnKeepingRowsAndConstraints()
    {
        const QString path = uploadCopy(QStringLiteral("7/amf4_upload_su42.db"));
        QCOMPARE(run({"2", "upload", "tb_files", "FailReason"}), 0);
        QVERIFY(!StoreFixture::query(path, QStringLiteral("select name from pragma_table_info('tb_files')"))
                     .contains(QStringLiteral("FailReason")));
        QCOMPARE(StoreFixture::count(path, QStringLiteral("tb_files")), 2);
        // The unique pair still holds: a replace of the same file does not add a row.
        StoreFixture::query(path, QStringLiteral("replace into tb_files (FileId, FileSrc) values ('f1', '/a')"));
        QCOMPARE(StoreFixture::count(path, QStringLiteral("tb_files")), 2);
    }

    void failingModeTwoLeavesTheTableAsItWas()
    {
        const QString path = uploadCopy(QStringLiteral("7/amf4_upload_su42.db"));
        const QStringList schema = StoreFixture::query(path, QStringLiteral("select sql from sqlite_master"));
        // FileId is part of the table's unique key: it cannot go, and nothing else changes.
        QCOMPARE(run({"2", "upload", "tb_files", "FileId"}), 1);
        QCOMPARE(StoreFixture::query(path, QStringLiteral("select sql from sqlite_master")), schema);
        QCOMPARE(StoreFixture::query(path, QStringLiteral("select FileId, FailReason from tb_files order by FileId")),
                 (QStringList{"f1|it's", "f2|"}));
    }

    void modeThreeDropsATable()
    {
        const QString path = uploadCopy(QStringLiteral("7/amf4_upload_su42.db"));
        QCOMPARE(run({"3", "upload", "tb_files"}), 0);
        QVERIFY(StoreFixture::query(path, QStringLiteral("select name from sqlite_master where name='tb_files'"))
                    .isEmpty());
        QCOMPARE(run({"3", "upload", "tb_files"}), 0);
    }

    void modeFourRekeysOldDownloadRows()
    {
        const QString path = m_data + QStringLiteral("7/amf4_download_su42.db");
        QVERIFY(QFile::copy(m_fixture->app().filePath(QStringLiteral("data/amf4_download.db")), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        StoreFixture::query(path, QStringLiteral("insert into tb_tasks (UniqueId, Dest) values ('job@layer@p@s', "
                                                 "'D:\\it''s here'), ('0123abcd', 'new')"));
        StoreFixture::query(path, QStringLiteral("insert into tb_files (TaskUId, FileId, Reason) values "
                                                 "('job@layer@p@s', 'f1', 'x'), ('0123abcd', 'f2', 'y')"));
        QCOMPARE(run({"4"}), 0);
        const QString hashed = md5(QStringLiteral("job@layer@p@s"));
        QCOMPARE(StoreFixture::query(path, QStringLiteral("select UniqueId, Dest from tb_tasks order by Dest")),
                 (QStringList{QStringLiteral("%1|D:\\it's here").arg(hashed), "0123abcd|new"}));
        QCOMPARE(StoreFixture::query(path, QStringLiteral("select TaskUId, FileId from tb_files order by Reason")),
                 (QStringList{hashed + QLatin1Char('|') + md5(QStringLiteral("f1")), "0123abcd|f2"}));
        const QStringList after = StoreFixture::query(path, QStringLiteral("select * from tb_files order by Reason"));
        QCOMPARE(run({"4"}), 0);
        QCOMPARE(StoreFixture::query(path, QStringLiteral("select * from tb_files order by Reason")), after);
    }

    void onlyStoreFilesAreOpened()
    {
        uploadCopy(QStringLiteral("7/amf4_upload_su42.db"));
        for (const char* name : {"7/amf4_upload_su42.db.bak", "7/amf4_upload_su42.txt"}) {
            QFile junk(m_data + QLatin1String(name));
            QVERIFY(junk.open(QIODevice::WriteOnly));
            junk.write("not a database");
        }
        QString diagnostics;
        QCOMPARE(run({"1", "upload", "tb_files", "Checksum", "VARCHAR"}, &diagnostics), 0);
        QVERIFY(diagnostics.contains(QStringLiteral("amf4_upload_su42.db")));
        QVERIFY2(!diagnostics.contains(QStringLiteral(".bak")) && !diagnostics.contains(QStringLiteral(".txt")),
                 qPrintable(diagnostics));
        QFile junk(m_data + QStringLiteral("7/amf4_upload_su42.db.bak"));
        QVERIFY(junk.open(QIODevice::ReadOnly));
        QCOMPARE(junk.readAll(), QByteArray("not a database"));
    }

    void modeFiveDoublesATestStoreUntilStopped()
    {
        QCOMPARE(run({"5"}), 0); // no test store: ends at once
        QDir().mkpath(m_data + QStringLiteral("test"));
        const QString path = m_data + QStringLiteral("test/amf4_download_stest.db");
        QVERIFY(QFile::copy(m_fixture->app().filePath(QStringLiteral("data/amf4_download.db")), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        StoreFixture::query(path,
                            QStringLiteral("insert into tb_files (TaskUId, FileId) values ('t', 'a'), ('t', 'b')"));
        QProcess program;
        program.setProcessEnvironment(environment());
        program.start(QStringLiteral(KILN_DATAUPDATE), {QStringLiteral("5")});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(StoreFixture::count(path, QStringLiteral("tb_files")) >= 8, kiln_test::kEventBoundMs);
        program.kill();
        program.waitForFinished();
        QCOMPARE(StoreFixture::query(path, QStringLiteral("pragma integrity_check")), QStringList{"ok"});
    }

private:
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = m_fixture->app().environment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config->path());
        return env;
    }
    int run(const QStringList& arguments, QString* diagnostics = nullptr)
    {
        QProcess program;
        program.setProcessEnvironment(environment());
        program.start(QStringLiteral(KILN_DATAUPDATE), arguments);
        if (!program.waitForFinished(kiln_test::kEventBoundMs))
            return -1;
        if (diagnostics)
            *diagnostics = QString::fromUtf8(program.readAllStandardError());
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }
    QString store(const QString& relative, std::initializer_list<const char*> statements)
    {
        const QString path = m_data + relative;
        for (const char* statement : statements)
            StoreFixture::query(path, QLatin1String(statement));
        return path;
    }
    QString uploadCopy(const QString& relative)
    {
        const QString path = m_data + relative;
        QFile::copy(m_fixture->app().filePath(QStringLiteral("data/amf4_upload.db")), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        StoreFixture::query(path, QStringLiteral("insert into tb_files (FileId, FileSrc, FailReason) values "
                                                 "('f1', '/a', 'it''s'), ('f2', '/b', null)"));
        return path;
    }
    static QString md5(const QString& text)
    {
        return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
    }

    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_config;
    QString m_data;
};

KILN_TEST_GUILESS_MAIN(TestDataUpdate)
#include "TestDataUpdate.moc"
