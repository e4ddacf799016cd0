// The download and websocket bridges of the main window: their conversions, and real downloads through the facade
// from the stand-in's TARN storage.

#include "KILNWebsocket.h"
#include "TarnStorage.h"
#include "TestAppFolder.h"
#include "kiln_download_transfer.h"
#include "kiln_paths.h"
#include "kiln_transfer.h"
#include "kiln_web_proxy.h"

#include "kiln_testmain.h"

#include <QSignalSpy>

using kiln_download::DownloadFile;
using kiln_download::DownloadTask;
using kiln_general_types::WebInfo;
using transfer_space::FileInfo;
using JobStatus = QMap<QString, int>;

namespace {

const int kTransferTimeoutMs = 60000;
const QString kUser = QStringLiteral("bob");

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestServiceBridges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { kiln_paths::setApplicationDir(TestAppFolder::buildAppDir()); }

    void downloadFileRoundTrip_data()
    {
        QTest::addColumn<int>("extra");
        QTest::addColumn<qint64>("gateKey");
        QTest::addRow("unset") << -1 << qint64(-1);
        QTest::addRow("zero") << 0 << qint64(0);
        QTest::addRow("positive") << 77 << qint64(77);
    }

    void downloadFileRoundTrip()
    {
        QFETCH(int, extra);
        QFETCH(qint64, gateKey);
        DownloadFile file;
        file.TaskUId = "u1";
        file.FileId = "f1";
        file.SubCenterId = "s9";
        file.FileName = "a.0001.png";
        file.FileSrc = "/output/J1/a.0001.png";
        file.FileDest = "/tmp/dl/";
        file.BeginTime = QDateTime::fromSecsSinceEpoch(1000);
        file.TotalSize = 1234;
        file.CurSize = 99;
        file.Rate = 3.5;
        file.TransferId = 42;
        file.Extra = extra;
        const FileInfo info = kiln_download_transfer::toFileInfo(file);
        QCOMPARE(info.taskUId, file.TaskUId);
        QCOMPARE(info.fileSrc, file.FileSrc);
        QCOMPARE(info.fileDest, file.FileDest);
        QCOMPARE(info.cmdType, int(TARN_DOWNLOAD));
        QCOMPARE(info.gateKey, gateKey);

        FileInfo back = info;
        back.reason = "lost";
        const DownloadFile again = kiln_download_transfer::toDownloadFile(back);
        QCOMPARE(again.FileId, file.FileId);
        QCOMPARE(again.TaskUId, file.TaskUId);
        QCOMPARE(again.BeginTime, file.BeginTime);
        QCOMPARE(again.TransferId, file.TransferId);
        QCOMPARE(again.TotalSize, file.TotalSize);
        QCOMPARE(again.Extra, extra);
        QCOMPARE(again.Reason, QString("lost"));
        // The worker sets status and progress from the kind of event.
        QCOMPARE(again.CurSize, qint64(0));
        QCOMPARE(again.Rate, 0.0);
    }

    void jobRecordsBecomeTasks_data()
    {
        QTest::addColumn<QVariantMap>("job");
        QTest::addColumn<bool>("autoDownload");
        QTest::addColumn<bool>("compressed");
        QTest::addColumn<int>("source");
        QTest::addRow("no automatic download") << QVariantMap{{"job_id", "J1"}} << false << false << -1;
        QTest::addRow("automatic") << QVariantMap{{"job_id", "J1"}, {"auto_download", 1}} << true << false << -1;
        QTest::addRow("compressed") << QVariantMap{{"job_id", "J1"}, {"auto_download", 2}, {"task_source", 3}} << true
                                    << true << 3;
    }

    void jobRecordsBecomeTasks()
    {
        QFETCH(QVariantMap, job);
        QFETCH(bool, autoDownload);
        QFETCH(bool, compressed);
        QFETCH(int, source);
        job.insert("job_increasement", 1001);
        job.insert("job_name", "shot.max");
        job.insert("tag_id", "p1");
        job.insert("tag_name", "Project");
        job.insert("job_status", 4);
        job.insert("task_id", QStringList{"T1", "T2"});
        job.insert("req_job", true);
        job.insert("output_dir", "/studio_bob/output/J1");
        kiln_general_types::AuthSet::LoginInfo login;
        login.server.ServerId = "5";
        login.server.ServerName = "East";

        kiln_download_transfer bridge(nullptr, nullptr);
        QSignalSpy added(&bridge, &kiln_download_transfer::sigAddTask);
        const QVariantList jobs{job, QVariantMap{}};
        QMetaObject::invokeMethod(&bridge, [&bridge, login, jobs]() { bridge.onAddTask(login, jobs); });
        QTRY_COMPARE(added.size(), 1);
        const QList<DownloadTask> tasks = added.first().at(0).value<QList<DownloadTask>>();
        QCOMPARE(tasks.size(), 2);
        const DownloadTask& task = tasks.first();
        QCOMPARE(task.TaskId, QString("J1"));
        QCOMPARE(task.TaskIncId, QString("1001"));
        QCOMPARE(task.SceneName, QString("shot.max"));
        QCOMPARE(task.ProjName, QString("Project"));
        QCOMPARE(task.RenderStatus, 4);
        QCOMPARE(task.AutoDownload, autoDownload);
        QCOMPARE(task.CompressDownload, compressed);
        QCOMPARE(task.SubCenterId, QString("5"));
        QCOMPARE(task.ServerName, QString("East"));
        QCOMPARE(task.FrameTaskIds, QStringList({"T1", "T2"}));
        QVERIFY(task.WholeJob);
        QCOMPARE(task.OutputDir, QString("/studio_bob/output/J1"));
        QCOMPARE(task.RenderPath, QString("/studio_bob/output/J1"));
        QVERIFY(task.Dest.isEmpty());
        QCOMPARE(task.TaskSource, source);
        // An empty record still makes a task, with the defaults.
        QCOMPARE(tasks.at(1).TaskSource, -1);
        QVERIFY(!tasks.at(1).AutoDownload);
    }

    void downloadsThroughTheFacade()
    {
        localfarm::TarnStorage storage;
        QVERIFY(storage.start());
        QDir().mkpath(storage.userFolder(kUser) + "/output/J1");
        QFile frame(storage.userFolder(kUser) + "/output/J1/shot.0001.png");
        QVERIFY(frame.open(QIODevice::WriteOnly));
        frame.write(QByteArray(50000, 'p'));
        frame.close();

        kiln_transfer facade;
        TarnTransConfig config;
        config.serverId = "5";
        config.rootPath = localfarm::TarnStorage::userRootPath(kUser);
        config.appKey = localfarm::TarnStorage::appKey();
        config.appVersion = "4.0.0";
        config.tarnConfig.host = "127.0.0.1";
        config.tarnConfig.port = QString::number(storage.port());
        config.tarnConfig.userName = kUser;
        config.retryNum = 1;
        QMetaObject::invokeMethod(&facade, "SlotSetTarnParams", Q_ARG(TarnTransConfig, config));

        kiln_download_transfer bridge(nullptr, &facade);
        QSignalSpy created(&bridge, &kiln_download_transfer::sigCreateEnd);
        QSignalSpy finished(&bridge, &kiln_download_transfer::sigFinished);
        QSignalSpy progress(&bridge, &kiln_download_transfer::sigProgress);
        QTemporaryDir local;
        DownloadFile file;
        file.TaskUId = "task-1";
        file.FileId = "file-1";
        file.SubCenterId = "5";
        file.FileName = "shot.0001.png";
        file.FileSrc = "/output/J1/";
        file.FileDest = local.path() + "/";
        file.Extra = -1;
        Q_EMIT bridge.sigCreate({file});
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kTransferTimeoutMs);
        QVERIFY(created.size() >= 1);
        const DownloadFile done = finished.first().at(0).value<QList<DownloadFile>>().value(0);
        QCOMPARE(done.TaskUId, QString("task-1"));
        QCOMPARE(done.FileName, QString("shot.0001.png"));
        QCOMPARE(readFile(local.path() + "/shot.0001.png"), QByteArray(50000, 'p'));
        for (const QList<QVariant>& call : progress)
            QVERIFY(call.at(0).value<DownloadFile>().TaskUId.isEmpty());
    }

    void autoDownloadDecisionsReachThePushChannel()
    {
        // No user name: the channel keeps no message store.
        KILNWebsocket channel(QString(), QString(), "token", "client", "East");
        channel.slotSubmittedJobs({WebInfo{"J1", 1, 0}});
        kiln_web_proxy bridge(&channel);
        QSignalSpy changed(&channel, &KILNWebsocket::sigUpdateSubmittedJobs);
        QSignalSpy status(&channel, &KILNWebsocket::sigJobStatus);

        QMetaObject::invokeMethod(&bridge, "onPauseAutoTask", Q_ARG(QString, "J1"));
        QTRY_COMPARE(changed.size(), 1);
        const QList<WebInfo> paused = changed.first().at(0).value<QList<WebInfo>>();
        QCOMPARE(paused.size(), 1);
        QCOMPARE(paused.first().JobId, QString("J1"));
        QCOMPARE(paused.first().State, int(kiln_web_proxy::Paused));

        QMetaObject::invokeMethod(&bridge, "onRemoveAutoTask", Q_ARG(QString, "J1"));
        QTRY_COMPARE(changed.size(), 2);
        QCOMPARE(changed.at(1).at(0).value<QList<WebInfo>>().first().State, int(kiln_web_proxy::Removed));

        // A job the channel does not watch changes nothing and reports -1.
        QMetaObject::invokeMethod(&bridge, "onStartAutoTask", Q_ARG(QString, "J404"));
        QTRY_COMPARE(status.size(), 1);
        QCOMPARE(status.first().at(0).value<JobStatus>().value("J404"), -1);
        QTest::qWait(100);
        QCOMPARE(changed.size(), 2);

        QMetaObject::invokeMethod(&bridge, "onStartAutoTask", Q_ARG(QString, "J1"));
        QTRY_COMPARE(status.size(), 2);
        QCOMPARE(status.at(1).at(0).value<JobStatus>().value("J1"), 1);
        QTRY_COMPARE(changed.size(), 3);
        QCOMPARE(changed.at(2).at(0).value<QList<WebInfo>>().first().State, int(kiln_web_proxy::Running));
    }
};

KILN_TEST_GUILESS_MAIN(TestServiceBridges)
#include "TestServiceBridges.moc"
