// The transfer facade through the real transfer client against the stand-in's TARN storage over UDT.

#include "TarnStorage.h"
#include "TestAppFolder.h"
#include "kiln_paths.h"
#include "kiln_transfer.h"

#include "kiln_testmain.h"

#include <QSignalSpy>

namespace {

const int kTransferTimeoutMs = 60000;
const QString kUser = QStringLiteral("alice");
const QString kSubCenter = QStringLiteral("s1");

QByteArray writeFile(const QString& path, int size, char fill)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    const QByteArray bytes(size, fill);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != size)
        return {};
    return bytes;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList namesOf(const QSignalSpy& spy)
{
    QStringList names;
    for (const QList<QVariant>& call : spy) {
        for (const FileInfo& file : call.at(0).value<QList<FileInfo>>())
            names << file.fileName;
    }
    return names;
}

} // namespace

class TestTransferFacade : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { kiln_paths::setApplicationDir(TestAppFolder::buildAppDir()); }

    void init()
    {
        m_storage = std::make_unique<localfarm::TarnStorage>();
        QVERIFY(m_storage->start());
        m_local = std::make_unique<QTemporaryDir>();
        m_facade = std::make_unique<kiln_transfer>();
        connect(m_facade.get(), &kiln_transfer::SigWriteLog, this,
                [this](int, int level, const QString& text, const wchar_t*, int) {
                    m_log << QStringLiteral("%1 %2").arg(level).arg(text);
                });
    }

    void cleanup()
    {
        m_facade.reset();
        m_storage.reset();
        m_local.reset();
        m_log.clear();
    }

    void uploadsAndDownloadsBySubCenter()
    {
        QSignalSpy ready(m_facade.get(), &kiln_transfer::SigTransConfigReady);
        QSignalSpy created(m_facade.get(), &kiln_transfer::SigUploadTaskCreated);
        QSignalSpy finished(m_facade.get(), &kiln_transfer::SigUploadTaskFinished);
        QSignalSpy downloaded(m_facade.get(), &kiln_transfer::SigDownloadTaskFinished);
        const QString up = m_local->filePath("up");
        QList<FileInfo> files;
        QMap<QString, QByteArray> contents;
        for (const char* name : {"a.bin", "b.bin", "c.bin"}) {
            contents.insert(name, writeFile(up + "/" + name, 100000 + contents.size(), name[0]));
            files << record(name, up, "/in");
        }
        // No configuration for the sub-center yet: nothing is sent.
        QMetaObject::invokeMethod(m_facade.get(), "SlotUploadFiles", Q_ARG(QList<FileInfo>, files));
        QTRY_VERIFY(m_log.join("\n").contains("TarnTransConfig of subCenterId s1 not exist, set first!"));

        setConfig(kSubCenter);
        setConfig(kSubCenter);
        QTRY_COMPARE(ready.size(), 1);
        QMetaObject::invokeMethod(m_facade.get(), "SlotUploadFiles", Q_ARG(QList<FileInfo>, files));
        QTRY_COMPARE_WITH_TIMEOUT(namesOf(finished).size(), 3, kTransferTimeoutMs);
        // Created tasks of one tick arrive as one list.
        QCOMPARE(created.size(), 1);
        QCOMPARE(namesOf(created).size(), 3);
        for (const QString& name : contents.keys())
            QCOMPARE(readFile(m_storage->userFolder(kUser) + "/in/" + name), contents.value(name));
        const FileInfo done = finished.first().at(0).value<QList<FileInfo>>().first();
        QCOMPARE(done.cmdType, int(TARN_UPLOAD));
        QCOMPARE(done.subCenterId, kSubCenter);
        QVERIFY(done.endTime.isValid());

        const QString down = m_local->filePath("down");
        QMetaObject::invokeMethod(m_facade.get(), "SlotDownloadFile",
                                  Q_ARG(FileInfo, record("b.bin", "/in", down, TARN_DOWNLOAD)));
        QTRY_COMPARE_WITH_TIMEOUT(downloaded.size(), 1, kTransferTimeoutMs);
        QCOMPARE(readFile(down + "/b.bin"), contents.value("b.bin"));
        QVERIFY(!m_log.join("\n").contains(QStringLiteral("sentinel-password")));
    }

    void serialGroupsRunInOrderAndAFailureDoesNotStopThem()
    {
        setConfig(kSubCenter);
        m_facade->SetUploadMode(transfer_space::SerialMode);
        QSignalSpy started(m_facade.get(), &kiln_transfer::SigUploadTaskStarted);
        QSignalSpy finished(m_facade.get(), &kiln_transfer::SigUploadTaskFinished);
        QSignalSpy failed(m_facade.get(), &kiln_transfer::SigUploadTaskFailure);
        const QString up = m_local->filePath("up");
        writeFile(up + "/one.bin", 2 << 20, '1');
        writeFile(up + "/two.bin", 1000, '2');
        // The first job's file does not exist: it fails, and the second job still runs.
        QList<FileInfo> first{record("missing.bin", up, "/j1", TARN_UPLOAD, "job1"),
                              record("one.bin", up, "/j1", TARN_UPLOAD, "job1")};
        QMetaObject::invokeMethod(m_facade.get(), "SlotUploadFiles", Q_ARG(QList<FileInfo>, first));
        QMetaObject::invokeMethod(m_facade.get(), "SlotUploadFiles",
                                  Q_ARG(QList<FileInfo>, {record("two.bin", up, "/j2", TARN_UPLOAD, "job2")}));
        QTRY_COMPARE_WITH_TIMEOUT(namesOf(finished).size(), 2, kTransferTimeoutMs);
        QCOMPARE(namesOf(finished), (QStringList{"one.bin", "two.bin"}));
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.first().at(0).value<FileInfo>().fileName, QStringLiteral("missing.bin"));
        // Both jobs were reported started when they were taken on.
        QCOMPARE(started.size(), 2);
        QVERIFY(QFile::exists(m_storage->userFolder(kUser) + "/j2/two.bin"));
    }

    void serialPausePriorityAndCancelOfWaitingJobs()
    {
        setConfig(kSubCenter);
        m_facade->SetUploadMode(transfer_space::SerialMode);
        QSignalSpy paused(m_facade.get(), &kiln_transfer::SigUploadTaskPauseEnd);
        QSignalSpy cancelled(m_facade.get(), &kiln_transfer::SigUploadTaskCancelEnd);
        QSignalSpy prioritised(m_facade.get(), &kiln_transfer::SigUploadTaskPriorityFinish);
        QSignalSpy finished(m_facade.get(), &kiln_transfer::SigUploadTaskFinished);
        const QString up = m_local->filePath("up");
        writeFile(up + "/big.bin", 64 << 20, 'b');
        for (const char* name : {"w1.bin", "w2.bin", "w3.bin"})
            writeFile(up + "/" + name, 1000, name[1]);
        const auto send = [this](const QList<FileInfo>& files) {
            QMetaObject::invokeMethod(m_facade.get(), "SlotUploadFiles", Q_ARG(QList<FileInfo>, files));
        };
        send({record("big.bin", up, "/big", TARN_UPLOAD, "running")});
        const FileInfo first = record("w1.bin", up, "/w", TARN_UPLOAD, "waiting1");
        const FileInfo second = record("w2.bin", up, "/w", TARN_UPLOAD, "waiting2");
        const FileInfo third = record("w3.bin", up, "/w", TARN_UPLOAD, "waiting3");
        send({first});
        send({second});
        send({third});
        // Waiting jobs end their pause and cancel at once, without the transfer client.
        QMetaObject::invokeMethod(m_facade.get(), "SlotPauseUploadFiles", Q_ARG(QList<FileInfo>, {first}));
        QTRY_COMPARE(paused.size(), 1);
        // Pause and cancel name their files by identity only.
        QCOMPARE(paused.first().at(0).value<QList<FileInfo>>().first().fileId, first.fileId);
        QMetaObject::invokeMethod(m_facade.get(), "SlotPriorityUploadFiles", Q_ARG(QList<FileInfo>, {third}));
        QTRY_COMPARE(prioritised.size(), 1);
        QMetaObject::invokeMethod(m_facade.get(), "SlotCancelUploadFiles", Q_ARG(QList<FileInfo>, {second}));
        QTRY_COMPARE(cancelled.size(), 1);
        // What is left runs: the big job, then the job moved to the head; the paused and cancelled never.
        QTRY_COMPARE_WITH_TIMEOUT(namesOf(finished), (QStringList{"big.bin", "w3.bin"}), kTransferTimeoutMs);
        QTest::qWait(300);
        QCOMPARE(namesOf(finished), (QStringList{"big.bin", "w3.bin"}));
        QVERIFY(!QFile::exists(m_storage->userFolder(kUser) + "/w/w1.bin"));
        QVERIFY(!QFile::exists(m_storage->userFolder(kUser) + "/w/w2.bin"));
    }

    void restartedTasksPassTheStartGateOnlyWithItsKey()
    {
        setConfig(kSubCenter);
        QSignalSpy started(m_facade.get(), &kiln_transfer::SigUploadTaskStarted);
        QSignalSpy finished(m_facade.get(), &kiln_transfer::SigUploadTaskFinished);
        const QString up = m_local->filePath("up");
        writeFile(up + "/gate.bin", 1000, 'g');
        FileInfo dropped = record("gate.bin", up, "/gate");
        dropped.transferId = 77;
        dropped.gateKey = 0;
        QMetaObject::invokeMethod(m_facade.get(), "SlotStartUploadFiles", Q_ARG(QList<FileInfo>, {dropped}));
        QTRY_COMPARE(started.size(), 1);
        QVERIFY(started.takeFirst().at(0).value<QList<FileInfo>>().isEmpty());
        QTRY_VERIFY(m_log.join("\n").contains("dropped by the start gate"));

        FileInfo passing = dropped;
        passing.transferId = 78;
        passing.gateKey = -1;
        QMetaObject::invokeMethod(m_facade.get(), "SlotStartUploadFiles", Q_ARG(QList<FileInfo>, {passing}));
        QTRY_COMPARE(started.size(), 1);
        QCOMPARE(started.first().at(0).value<QList<FileInfo>>().size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kTransferTimeoutMs);
    }

    void failureReasonAndDirection()
    {
        QSignalSpy uploadFailed(m_facade.get(), &kiln_transfer::SigUploadTaskFailure);
        QSignalSpy downloadFailed(m_facade.get(), &kiln_transfer::SigDownloadTaskFailure);
        FileInfo timedOut;
        timedOut.cmdType = TARN_UPLOAD;
        timedOut.reason = QStringLiteral("Success");
        QMetaObject::invokeMethod(m_facade.get(), "SlotTaskFailure", Q_ARG(FileInfo, timedOut));
        FileInfo unset; // a default record counts as a download
        QMetaObject::invokeMethod(m_facade.get(), "SlotTaskFailure", Q_ARG(FileInfo, unset));
        QTRY_COMPARE(uploadFailed.size(), 1);
        QTRY_COMPARE(downloadFailed.size(), 1);
        QCOMPARE(uploadFailed.first().at(0).value<FileInfo>().reason, QStringLiteral("Connection timeout!"));
    }

private:
    FileInfo record(const QString& name, const QString& src, const QString& dest, int type = TARN_UPLOAD,
                    const QString& job = QStringLiteral("job"))
    {
        FileInfo file;
        file.fileId = job + QLatin1Char('/') + name;
        file.taskUId = job;
        file.fileName = name;
        file.fileSrc = src;
        file.fileDest = dest;
        file.subCenterId = kSubCenter;
        file.cmdType = type;
        return file;
    }

    void setConfig(const QString& subCenter)
    {
        TarnTransConfig config;
        config.serverId = subCenter;
        config.rootPath = localfarm::TarnStorage::userRootPath(kUser);
        config.appKey = localfarm::TarnStorage::appKey();
        config.appVersion = QStringLiteral("4.0.0");
        config.tarnConfig.host = QStringLiteral("127.0.0.1");
        config.tarnConfig.port = QString::number(m_storage->port());
        config.tarnConfig.userName = kUser;
        config.ftpPassword = QStringLiteral("sentinel-password");
        config.retryNum = 1;
        QMetaObject::invokeMethod(m_facade.get(), "SlotSetTarnParams", Q_ARG(TarnTransConfig, config));
    }

    std::unique_ptr<localfarm::TarnStorage> m_storage;
    std::unique_ptr<QTemporaryDir> m_local;
    std::unique_ptr<kiln_transfer> m_facade;
    QStringList m_log;
};

KILN_TEST_GUILESS_MAIN(TestTransferFacade)
#include "TestTransferFacade.moc"
