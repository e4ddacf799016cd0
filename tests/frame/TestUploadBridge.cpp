// The upload bridge: scenes to upload jobs, job commands to facade records, facade events to upload files; and a
// real upload through the facade to the stand-in's TARN storage.

#include <QSignalSpy>
#include <QDir>
#include <QtTest>

#include "KNUploadFrame.h"
#include "TarnStorage.h"
#include "TestAppFolder.h"
#include "kiln_paths.h"
#include "kiln_testmain.h"
#include "kiln_transfer.h"

using kiln_upload_types::File;
using kiln_upload_types::Job;
using transfer_space::FileInfo;
using namespace kiln_upload_types;

namespace {

File file(const QString& id, int status, const QString& jobId = QStringLiteral("J"))
{
    File f;
    f.FileId = id;
    f.JobId = jobId;
    f.FileSrc = QStringLiteral("/local/scenes/%1.png").arg(id);
    f.FileDest = QStringLiteral("/D/scenes\\%1.png").arg(id);
    f.FileStatus = status;
    return f;
}

Job job(const QString& id, int status, const QList<File>& files)
{
    Job j;
    j.JobId = id;
    j.JobStatus = status;
    j.JobFileCopies = files;
    return j;
}

QStringList idsIn(const QSignalSpy& spy)
{
    QStringList ids;
    for (const QList<QVariant>& call : spy) {
        QStringList one;
        for (const FileInfo& info : call.at(0).value<QList<FileInfo>>())
            one << info.taskUId + ":" + info.fileId;
        ids << one.join(',');
    }
    return ids;
}

} // namespace

class TestUploadBridge final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { kiln_paths::setApplicationDir(TestAppFolder::buildAppDir()); }

    void fileRecordForTheFacade_data()
    {
        QTest::addColumn<QString>("dest");
        QTest::addColumn<QString>("target");
        QTest::addRow("folder and name") << "\\D\\scenes\\a.png"
                                         << "\\D\\scenes";
        QTest::addRow("native separators")
            << QDir::toNativeSeparators("/D/scenes/a.png") << QDir::toNativeSeparators("/D/scenes");
        QTest::addRow("no separator") << "a.png"
                                      << "a.png";
    }

    void fileRecordForTheFacade()
    {
        QFETCH(QString, dest);
        QFETCH(QString, target);
        File f = file("f1", Waiting);
        f.FileDest = dest;
        f.TransferId = 9;
        const FileInfo info = KNUploadFrame::toFileInfo(f, "7");
        QCOMPARE(info.fileName, QString("f1.png"));
        QCOMPARE(info.fileSrc, QString("/local/scenes"));
        QCOMPARE(info.fileDest, target);
        QCOMPARE(info.subCenterId, QString("7"));
        QCOMPARE(info.cmdType, int(TARN_UPLOAD));
        QCOMPARE(info.transferId, qint64(9));
        QCOMPARE(info.gateKey, qint64(-1));
    }

    void progressNeverShowsAHundred_data()
    {
        QTest::addColumn<qint64>("done");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("percent");
        QTest::addRow("nothing of nothing") << qint64(0) << qint64(0) << 0;
        QTest::addRow("all") << qint64(1000) << qint64(1000) << 99;
        QTest::addRow("almost") << qint64(999) << qint64(1000) << 99;
        QTest::addRow("a little") << qint64(5) << qint64(1000) << 0;
        QTest::addRow("half of a big file") << (qint64(3) << 40) << (qint64(6) << 40) << 50;
    }

    void progressNeverShowsAHundred()
    {
        QFETCH(qint64, done);
        QFETCH(qint64, total);
        QFETCH(int, percent);
        QCOMPARE(KNUploadFrame::progressPercent(done, total), percent);
    }

    void scenesBecomeJobs()
    {
        kiln_general_types::GeneralSet set;
        KNUploadFrame bridge(&set, nullptr, nullptr, nullptr, nullptr);
        QSignalSpy jobs(&bridge, &KNUploadFrame::SigSceneFileUpload);
        kiln_scene_types::Scene scene;
        scene.SceneId = "S1";
        scene.SceneFile.path = "/scenes/shot.max";
        scene.ResultFile = "/tmp/r.json";
        for (int i = 0; i < 4; ++i)
            scene.AnalysisResult.reference_file << kiln_scene_types::SceneFile(QString("/tex/%1.png").arg(i));
        QMetaObject::invokeMethod(&bridge, [&bridge, scene] { bridge.OnSceneFileUpload({scene}); });
        QTRY_COMPARE(jobs.size(), 1);
        set.uploadsenceonly = true;
        QMetaObject::invokeMethod(&bridge, [&bridge, scene] { bridge.OnSceneFileUpload({scene, {}}); });
        QTRY_COMPARE(jobs.size(), 2);
        QMetaObject::invokeMethod(&bridge, [&bridge] { bridge.OnSceneFileUpload({}); });
        QTRY_COMPARE(jobs.size(), 3);

        const QList<Job*> first = jobs.at(0).at(0).value<QList<Job*>>();
        QCOMPARE(first.size(), 1);
        QCOMPARE(first.first()->JobId, QString("S1"));
        QCOMPARE(first.first()->JobName, QString("shot.max"));
        QCOMPARE(first.first()->JobTotalCount, 5);
        QCOMPARE(first.first()->JobStatus, int(WaitForCheck));
        const QList<Job*> second = jobs.at(1).at(0).value<QList<Job*>>();
        QCOMPARE(second.first()->JobTotalCount, 1);
        QVERIFY(jobs.at(2).at(0).value<QList<Job*>>().isEmpty());
        // The jobs went to their receiver, which owns them.
        qDeleteAll(first);
        qDeleteAll(second);
    }

    void jobCommands()
    {
        KNUploadFrame bridge(nullptr, nullptr, nullptr, nullptr, nullptr);
        QSignalSpy started(&bridge, &KNUploadFrame::SigStartUploadFiles);
        QSignalSpy initial(&bridge, &KNUploadFrame::sigInitialJobs);
        QSignalSpy stopped(&bridge, &KNUploadFrame::SigStopJobFiles);
        QSignalSpy stopEnd(&bridge, &KNUploadFrame::SigStopJobEnd);
        QSignalSpy restarted(&bridge, &KNUploadFrame::SigRestartJobFiles);
        QSignalSpy deleted(&bridge, &KNUploadFrame::SigDeleteJobFiles);
        QSignalSpy deleteEnd(&bridge, &KNUploadFrame::SigDeleteJobEnd);
        QSignalSpy priority(&bridge, &KNUploadFrame::SigSetJobFilesPriority);
        const auto run = [&bridge](auto call) {
            QMetaObject::invokeMethod(&bridge, call, Qt::BlockingQueuedConnection);
        };

        // Start: finished files stay; a job with nothing left is set up again.
        run([&] {
            bridge.OnStartJobOption({job("A", Waiting, {file("a1", Finished, "A"), file("a2", Waiting, "A")}),
                                     job("B", Waiting, {file("b1", Finished, "B")})});
        });
        QCOMPARE(idsIn(started), QStringList({"A:a2"}));
        QCOMPARE(initial.size(), 1);
        QCOMPARE(initial.first().at(0).value<Job>().JobId, QString("B"));

        // Stop: a checking job gives every file, a running one only waiting/running/retrying files, a finished one
        // nothing; a running job without such files is stopped at once.
        run([&] {
            bridge.OnStopJobOption({job("C", WaitForCheck, {file("c1", Finished, "C"), file("c2", Failed, "C")}),
                                    job("D", Running, {file("d1", Running, "D"), file("d2", Finished, "D")}),
                                    job("E", Finished, {file("e1", Waiting, "E")}),
                                    job("F", Running, {file("f1", Finished, "F")})});
        });
        QCOMPARE(idsIn(stopped), QStringList({"C:c1,C:c2", "D:d1"}));
        QCOMPARE(stopEnd.size(), 1);
        QCOMPARE(stopEnd.first().at(0).toString(), QString("F"));

        run([&] {
            bridge.OnRestartJobOption(
                {job("G", Paused, {file("g1", Paused, "G")}), job("H", Finished, {file("h1", Finished, "H")})});
        });
        QCOMPARE(idsIn(restarted), QStringList({"G:g1"}));

        // Delete: files in flight are cancelled, also of a job waiting for a retry or stopping.
        run([&] {
            bridge.OnDeleteJobOption({job("R", Running, {file("r1", Running, "R")}),
                                      job("P", Paused, {file("p1", Paused, "P")}),
                                      job("W", WaitForRetry, {file("w1", WaitForRetry, "W")}),
                                      job("S", Stopping, {file("s1", Running, "S")})});
        });
        QCOMPARE(idsIn(deleted), QStringList({"R:r1", "W:w1", "S:s1"}));
        QCOMPARE(deleteEnd.size(), 1);
        QCOMPARE(deleteEnd.first().at(0).toStringList(), QStringList({"R", "P", "W", "S"}));

        run([&] {
            bridge.OnSetJobFilesPriorityOption({job("Q", Waiting, {file("q1", Waiting, "Q")}), job("Z", Paused, {})});
        });
        QCOMPARE(idsIn(priority), QStringList({"Q:"}));
        QVERIFY(priority.first().at(0).value<QList<FileInfo>>().first().fileName.isEmpty());

        // Empty requests send nothing.
        run([&] { bridge.OnDeleteJobOption({}); });
        QCOMPARE(deleteEnd.size(), 1);
    }

    void configurationStampsLaterFiles()
    {
        KNUploadFrame bridge(nullptr, nullptr, nullptr, nullptr, nullptr);
        QSignalSpy started(&bridge, &KNUploadFrame::SigStartUploadFiles);
        QMetaObject::invokeMethod(&bridge, [&bridge] { bridge.OnFailedFileReupload(file("x", Failed)); });
        TarnTransConfig config;
        config.serverId = "9";
        QMetaObject::invokeMethod(&bridge, [&bridge, config] { bridge.OnConfigureChanged(config); });
        QMetaObject::invokeMethod(&bridge, [&bridge] { bridge.OnFailedFileReupload(file("y", Failed)); });
        QTRY_COMPARE(started.size(), 2);
        QCOMPARE(started.at(0).at(0).value<QList<FileInfo>>().first().subCenterId, QString("5"));
        QCOMPARE(started.at(1).at(0).value<QList<FileInfo>>().first().subCenterId, QString("9"));
    }

    void uploadsThroughTheFacade()
    {
        localfarm::TarnStorage storage;
        QVERIFY(storage.start());
        QTemporaryDir local;
        QFile source(local.filePath("tex.png"));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write(QByteArray(40000, 't'));
        source.close();

        kiln_transfer facade;
        TarnTransConfig config;
        config.serverId = "5";
        config.rootPath = localfarm::TarnStorage::userRootPath("carol");
        config.appKey = localfarm::TarnStorage::appKey();
        config.appVersion = "4.0.0";
        config.tarnConfig.host = "127.0.0.1";
        config.tarnConfig.port = QString::number(storage.port());
        config.tarnConfig.userName = "carol";
        config.retryNum = 1;
        QMetaObject::invokeMethod(&facade, "SlotSetTarnParams", Q_ARG(TarnTransConfig, config));

        KNUploadFrame bridge(nullptr, nullptr, nullptr, &facade, nullptr);
        QSignalSpy finished(&bridge, &KNUploadFrame::SigUploadFileFinish);
        File f;
        f.FileId = "tex";
        f.JobId = "J1";
        f.FileSrc = source.fileName();
        f.FileDest = "\\D\\tex\\tex.png";
        const Job j = job("J1", Waiting, {f});
        QMetaObject::invokeMethod(&bridge, [&bridge, j] { bridge.OnStartUploadJobFiles(j); });
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 60000);
        const File done = finished.first().at(0).value<QList<File>>().first();
        QCOMPARE(done.FileId, QString("tex"));
        QCOMPARE(done.JobId, QString("J1"));
        QFile uploaded(storage.userFolder("carol") + "/D/tex/tex.png");
        QVERIFY(uploaded.open(QIODevice::ReadOnly));
        QCOMPARE(uploaded.readAll(), QByteArray(40000, 't'));
    }
};

KILN_TEST_GUILESS_MAIN(TestUploadBridge)
#include "TestUploadBridge.moc"
