#include "tarn_types.h"

#include "kiln_testmain.h"

#include <QtTest>

/// The transfer records: defaults, task equality, independent copies and a debug form without passwords.
class TestTarnTypes final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultsAreTheDocumentedOnes();
    void taskEquality_data();
    void taskEquality();
    void copiedTaskHasItsOwnConfiguration();
    void debugFormRedactsPasswords();
};

void TestTarnTypes::defaultsAreTheDocumentedOnes()
{
    const TarnTransTask task;
    QCOMPARE(task.id, qint64(-1));
    QCOMPARE(int(task.type), 255);
    QCOMPARE(task.config.retryNum, qint64(9223372036854775807LL));
    QVERIFY(task.config.bRetrans);
    QCOMPARE(task.config.ftpMode, 1);
    QCOMPARE(task.config.tarnConfig.mode, QStringLiteral("fair"));
    QCOMPARE(task.config.tarnConfig.mss, 1024);
    QCOMPARE(task.config.tarnConfig.maxSendRate, -1.0);
    QCOMPARE(task.config.asperaConfig.owUpload, 4);
    QCOMPARE(task.config.asperaConfig.owReupload, 2);

    const TarnProgress progress;
    QVERIFY(!progress.fileId.isNull());
    QVERIFY(progress.fileId.isEmpty());
    QCOMPARE(progress.taskId, qint64(-1));

    const TarnClientSysStatus status;
    QCOMPARE(status.connections + status.downloadsQueued + status.downloadsRunning + status.uploadsQueued
                 + status.uploadsRunning,
             0);
    QCOMPARE(TarnConnectionInfo().working, qint64(-1));
}

void TestTarnTypes::taskEquality_data()
{
    QTest::addColumn<qint64>("idA");
    QTest::addColumn<QString>("fileIdA");
    QTest::addColumn<qint64>("idB");
    QTest::addColumn<QString>("fileIdB");
    QTest::addColumn<bool>("equal");
    QTest::addRow("same id, other file ids") << qint64(7) << "a" << qint64(7) << "b" << true;
    QTest::addRow("other ids, same file id") << qint64(7) << "a" << qint64(8) << "a" << true;
    QTest::addRow("other ids, both file ids empty") << qint64(7) << "" << qint64(8) << "" << true;
    QTest::addRow("other ids, other file ids") << qint64(7) << "a" << qint64(8) << "b" << false;
}

void TestTarnTypes::taskEquality()
{
    QFETCH(qint64, idA);
    QFETCH(QString, fileIdA);
    QFETCH(qint64, idB);
    QFETCH(QString, fileIdB);
    QFETCH(bool, equal);
    TarnTransTask a;
    a.id = idA;
    a.fileId = fileIdA;
    TarnTransTask b;
    b.id = idB;
    b.fileId = fileIdB;
    QCOMPARE(a == b, equal);
    QCOMPARE(a != b, !equal);
}

void TestTarnTypes::copiedTaskHasItsOwnConfiguration()
{
    TarnTransTask original;
    original.config.tarnConfig.host = QStringLiteral("storage.example");
    TarnTransTask copy = original;
    copy.config.tarnConfig.host = QStringLiteral("other.example");
    copy.config.retryNum = 3;
    QCOMPARE(original.config.tarnConfig.host, QStringLiteral("storage.example"));
    QCOMPARE(original.config.retryNum, std::numeric_limits<qint64>::max());
}

void TestTarnTypes::debugFormRedactsPasswords()
{
    TarnTransTask task;
    task.config.ftpUser = QStringLiteral("ftp-user");
    task.config.ftpPassword = QStringLiteral("ftp-secret-1");
    task.config.asperaConfig.asperaPassword = QStringLiteral("aspera-secret-2");
    QString text;
    QDebug(&text) << task;
    QVERIFY2(text.contains(QStringLiteral("ftp-user")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("secret")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("ftpPassword=<redacted>")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("asperaPassword=<redacted>")), qPrintable(text));
}

KILN_TEST_GUILESS_MAIN(TestTarnTypes)
#include "TestTarnTypes.moc"
