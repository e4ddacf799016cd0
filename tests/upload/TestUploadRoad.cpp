// Upload jobs made from the analysis's cleaned results, through the upload bridge and the real transfer facade to
// the stand-in's TARN or FTP storage, with the server file check and the submit through the HTTP engine and the
// hand-over to the background transfer program.

#include "EngineFixture.h"
#include "FtpStorage.h"
#include "GrowthWatch.h"
#include "KNUploadDataSave.h"
#include "MessageBoxCapture.h"
#include "TarnStorage.h"
#include "UploadManagerProbe.h"
#include "UploadRoad.h"
#include "kiln_analysis_result.h"
#include "kiln_db.h"
#include "kiln_localserver.h"
#include "kiln_scenetemp.h"
#include "kiln_singletransfer.h"
#include "kiln_tablewidget.h"

#include "kiln_testmain.h"

#include <QDateTime>
#include <QDirIterator>
#include <QMutex>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>

using namespace kiln_upload_types;
using namespace upload_test;

namespace {

const int kRoadMs = 30000;
const QString kSubCenter = QStringLiteral("s1");

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The bytes of every file under @p folder, temporary transfer files included.
qint64 bytesUnder(const QString& folder)
{
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

const QString kCheckPath = QStringLiteral("/api/web/v1/file/async_check");
const QString kSubmitPath = QStringLiteral("/api/web/v1/job/submit");

kiln_general_types::AuthSet::LoginInfo storeUser()
{
    kiln_general_types::AuthSet::LoginInfo info;
    info.UserName = QStringLiteral("road");
    info.server.ServerId = kSubCenter;
    return info;
}

/// The largest "finish count: N" the manager logged.
int highestFinishCount(const QStringList& log)
{
    static const QRegularExpression count(QStringLiteral("finish count: (\\d+)"));
    int highest = 0;
    for (const QString& line : log) {
        const QRegularExpressionMatch match = count.match(line);
        if (match.hasMatch())
            highest = qMax(highest, match.captured(1).toInt());
    }
    return highest;
}

} // namespace

class TestUploadRoad : public QObject
{
    Q_OBJECT

private:
    /// A scene analysed as @p id with its references; writes the cleaned result the upload reads.
    kiln_scene_types::Scene scene(const QString& id, const QStringList& references)
    {
        kiln_scene_types::Scene s;
        s.SceneId = id;
        s.SceneName = QStringLiteral("shot_") + id;
        const QString scenePath = m_local->filePath(id + "/shot_" + id + ".ma");
        writeBytes(scenePath, 4000, 's');
        s.SceneFile = kiln_scene_types::SceneFile(scenePath, "/" + id, "/" + id + "/shot_" + id + ".ma");
        s.ResultFile = kiln_scenetemp::sceneFolder(s.SceneName) + "/result_" + id + ".json";
        writeBytes(s.ResultFile, 300, 'r');
        for (const QString& name : references) {
            const QString path = m_local->filePath(id + "/tex/" + name);
            s.AnalysisResult.reference_file
                << kiln_scene_types::SceneFile(path, "/" + id + "/tex", "/" + id + "/tex/" + name);
        }
        kiln_analysis_result::writeResultJson(s, false, 0);
        return s;
    }
    Job* jobOf(const kiln_scene_types::Scene& s) { return newJob(s.SceneId, s.SceneName + QStringLiteral(".ma")); }
    /// Sends the facade the storage's settings; @p method is how files go up (the check is the service's either way).
    void setConfig(qint64 maxSendRate = -1, int method = TARN_METHOD_OWN)
    {
        TarnTransConfig config;
        config.serverId = kSubCenter;
        config.rootPath = localfarm::TarnStorage::userRootPath(localfarm::LocalFarm::demoUser());
        config.appKey = localfarm::TarnStorage::appKey();
        config.appVersion = QStringLiteral("4.0.0");
        config.tarnConfig.host = QStringLiteral("127.0.0.1");
        config.tarnConfig.port = QString::number(m_engine->m_farm.tarnStorage().port());
        config.tarnConfig.userName = localfarm::LocalFarm::demoUser();
        config.tarnConfig.maxSendRate = double(maxSendRate);
        if (method == TARN_METHOD_FTP) {
            config.uploadMethod = TARN_METHOD_FTP;
            config.downloadMethod = TARN_METHOD_FTP;
            config.ftpHost = QStringLiteral("127.0.0.1");
            config.ftpPort = QString::number(m_engine->m_farm.ftpStorage().port());
            config.ftpUser = localfarm::LocalFarm::demoUser();
            config.ftpPassword = localfarm::LocalFarm::demoPassword();
        }
        config.retryNum = 1;
        QMetaObject::invokeMethod(m_facade.get(), "SlotSetTarnParams", Q_ARG(TarnTransConfig, config));
        m_config = config;
        if (m_road)
            m_road->configure(config);
    }
    /// Starts the stand-in's FTP storage (its homes are the TARN storage's folders), sending at most
    /// @p bytesPerSecond on each data connection.
    bool startFtpStorage(qint64 bytesPerSecond)
    {
        // The server script is found beside the program, as the transfer handler is.
        if (!QFile::link(TestAppFolder::buildAppDir() + "/localfarm_ftp.py",
                         m_engine->m_app.filePath("localfarm_ftp.py"))
            || !m_engine->m_farm.startFtpStorage())
            return false;
        localfarm::FtpStorage& ftp = m_engine->m_farm.ftpStorage();
        ftp.stop();
        ftp.setThrottle(bytesPerSecond);
        return ftp.start();
    }
    QString stored(const QString& relative) const
    {
        return m_engine->m_farm.tarnStorage().userFolder(localfarm::LocalFarm::demoUser()) + relative;
    }
    qint64 storedBytes() const
    {
        return bytesUnder(m_engine->m_farm.tarnStorage().userFolder(localfarm::LocalFarm::demoUser()));
    }
    /// Changes whenever a byte reaches the user's storage: its files' sizes and times of change, summed.
    qint64 storageStamp() const
    {
        qint64 stamp = 0;
        QDirIterator it(m_engine->m_farm.tarnStorage().userFolder(localfarm::LocalFarm::demoUser()),
                        QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            stamp += it.fileInfo().size() + it.fileInfo().lastModified().toMSecsSinceEpoch();
        }
        return stamp;
    }
    kiln_tablewidget* jobTable() { return m_road->page().findChild<kiln_tablewidget*>("twtUploadJobs"); }
    int rowOf(const QString& jobId)
    {
        kiln_tablewidget* table = jobTable();
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->item(row, 1) && table->item(row, 1)->data(Qt::UserRole).value<Job>().JobId == jobId)
                return row;
        }
        return -1;
    }
    QString rowStatus(const QString& jobId)
    {
        const int row = rowOf(jobId);
        return row < 0 || !jobTable()->item(row, 4) ? QString() : jobTable()->item(row, 4)->text();
    }
    /// Checks the job's row and clicks the tool bar's @p button, answering its question with OK.
    void clickOnRow(const QString& jobId, const char* button)
    {
        kiln_tablewidget* table = jobTable();
        table->clearSelection();
        table->selectionModel()->select(table->model()->index(rowOf(jobId), 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        MessageBoxCapture boxes(QStringLiteral("btn_ok"));
        m_road->page().findChild<QPushButton*>(button)->click();
        QCOMPARE(boxes.count(), 1);
    }
    void upload(const QList<Job*>& jobs)
    {
        m_probe->post([m = m_manager, jobs] { m->OnUpload(jobs); });
    }

private Q_SLOTS:
    void init()
    {
        m_engine = std::make_unique<EngineFixture>();
        QVERIFY(m_engine->login());
        // The transfer client loads its protocol handler from the application folder.
        QVERIFY(QFile::link(TestAppFolder::buildAppDir() + "/libtarn_2_0_0.so",
                            m_engine->m_app.filePath("libtarn_2_0_0.so")));
        QVERIFY(m_engine->m_farm.startTarnStorage());
        m_local = std::make_unique<QTemporaryDir>();
        makeFacade();
        setConfig();
        m_channel = QStringLiteral("upload-road-%1").arg(QCoreApplication::applicationPid());
        m_background = std::make_unique<kiln_localserver>();
        QCOMPARE(m_background->initial(m_channel), 1);
        connect(m_background.get(), &kiln_localserver::sigGetMsgFromClient, this,
                [this](const QJsonDocument& doc) { m_handOvers << doc; });
    }
    void cleanup()
    {
        if (QTest::currentTestFailed() && m_probe)
            qInfo().noquote() << m_probe->log.mid(qMax(0, m_probe->log.size() - 40)).join('\n');
        m_probe.reset();
        m_road.reset();
        m_manager = nullptr;
        m_facade.reset();
        m_db.reset();
        QDir(storeFolder()).removeRecursively();
        m_jobFiles.clear();
        m_jobContents.clear();
        m_notWholeAtSubmit.clear();
        m_submitCounts.clear();
        m_background.reset();
        m_handOvers.clear();
        m_transferLog.clear();
        m_local.reset();
        m_engine.reset();
    }

    void jobsGoUpSkipHeldFilesSubmitAndHandOver_data()
    {
        QTest::addColumn<int>("method");
        QTest::addRow("tarn") << int(TARN_METHOD_OWN);
        QTest::addRow("ftp") << int(TARN_METHOD_FTP);
    }
    void jobsGoUpSkipHeldFilesSubmitAndHandOver()
    {
        QFETCH(int, method);
        const qint64 rate = 4 << 20; // 4 MB/s, so the big texture reports its progress
        // The FTP server's throttle works in coarser steps than the TARN sender's rate: 1 MB/s there.
        if (method == TARN_METHOD_FTP)
            QVERIFY2(startFtpStorage(1 << 20), qPrintable(m_engine->m_farm.ftpStorage().lastError()));
        startManager();
        m_manager->SetSpeedInterval(200);
        setConfig(rate, method);
        const kiln_scene_types::Scene first = scene("1001", {"big.exr", "held.png", "new.png"});
        writeBytes(m_local->filePath("1001/tex/big.exr"), 8 << 20, 'b');
        writeBytes(m_local->filePath("1001/tex/held.png"), 5000, 'h');
        writeBytes(m_local->filePath("1001/tex/new.png"), 6000, 'n');
        // The storage already holds one reference (same path and size).
        writeBytes(stored("/1001/tex/held.png"), 5000, 'S');
        const kiln_scene_types::Scene second = scene("1002", {});
        upload({jobOf(first), jobOf(second)});

        QTRY_COMPARE_WITH_TIMEOUT(m_probe->deleted.size(), 2, kRoadMs);
        QCOMPARE(m_probe->submitted, (QStringList{"1001", "1002"}));
        QCOMPARE(m_probe->refreshes, 2);
        QCOMPARE(readAll(stored("/1001/tex/big.exr")), QByteArray(8 << 20, 'b'));
        QCOMPARE(readAll(stored("/1001/tex/new.png")), QByteArray(6000, 'n'));
        QCOMPARE(readAll(stored("/1001/shot_1001.ma")), QByteArray(4000, 's'));
        QCOMPARE(readAll(stored("/ret/result_1001.json")), QByteArray(300, 'r'));
        // The held file was checked, not sent.
        QCOMPARE(readAll(stored("/1001/tex/held.png")), QByteArray(5000, 'S'));
        QVERIFY(m_probe->logged("file check finish /1001/tex/held.png"));
        // Speed was reported while the big file went up.
        QVERIFY(m_probe->maxSpeed.value("1001") > 0);
        // The submits reached the service, and both result files were handed to the background program.
        QCOMPARE(m_engine->m_farm.http().requestCount("/api/web/v1/job/submit"), 2);
        QTRY_COMPARE(m_handOvers.size(), 2);
        for (const QJsonDocument& message : qAsConst(m_handOvers)) {
            TarnTransTask task;
            QString refusal;
            QVERIFY2(kiln_singletransfer::uploadFromMessage(message.object(), task, refusal), qPrintable(refusal));
        }
        QCOMPARE(m_handOvers.first().object().value("data").toObject().value("name").toString(),
                 QStringLiteral("result_1001.json"));
        QVERIFY(!m_transferLog.isEmpty());
        for (const QString& line : qAsConst(m_transferLog) + m_probe->log)
            QVERIFY2(!line.contains(localfarm::LocalFarm::demoPassword()), "a log line carries the FTP password");
    }

    void aFailedFileIsRetriedUntilItGoesUpOrFailsForGood_data()
    {
        QTest::addColumn<bool>("appears");
        QTest::addRow("appears before the first retry") << true;
        QTest::addRow("never appears") << false;
    }
    void aFailedFileIsRetriedUntilItGoesUpOrFailsForGood()
    {
        QFETCH(bool, appears);
        startManager();
        const kiln_scene_types::Scene s = scene("2001", {"late.png"});
        const QString late = m_local->filePath("2001/tex/late.png");
        if (appears)
            m_road->beforeRetry = [late](const File&) { writeBytes(late, 700, 'l'); };
        upload({jobOf(s)});
        if (appears) {
            QTRY_COMPARE_WITH_TIMEOUT(m_probe->deleted.size(), 1, kRoadMs);
            QCOMPARE(m_road->retries, 1);
            QCOMPARE(readAll(stored("/2001/tex/late.png")), QByteArray(700, 'l'));
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_probe->statusOf("2001"), int(Failed), kRoadMs);
        QCOMPARE(m_road->retries, 3);
        const File failed = m_probe->files.value(UploadAnalysisFile::fileId("/2001/tex/late.png", late, "2001"));
        QCOMPARE(failed.FileStatus, int(Failed));
        QVERIFY(!failed.FailReason.isEmpty());
        QVERIFY(m_probe->submitted.isEmpty());
    }

    void checkRequestsGoInBatches_data()
    {
        QTest::addColumn<QString>("httpcount");
        QTest::addColumn<QList<int>>("batches");
        QTest::addRow("default") << "" << QList<int>{200, 200, 50};
        QTest::addRow("below 50 keeps 200") << "40" << QList<int>{200, 200, 50};
        QTest::addRow("setting of 50") << "50" << QList<int>{50, 50, 50, 50, 50, 50, 50, 50, 50};
    }
    void checkRequestsGoInBatches()
    {
        QFETCH(QString, httpcount);
        QFETCH(QList<int>, batches);
        kiln_types::setValue("kiln.general/httpcount", httpcount, m_engine->m_app.iniFile());
        startManager();
        // Every request is answered once, with the user data it was sent with: {job id: entries}.
        QList<int> answered;
        connect(m_engine->m_engine.get(), &kiln_http::sigFileAsyncCheckDoneRep, this,
                [&answered](const QVariant& userData, const QJsonDocument&) {
                    answered << userData.toMap().value("3001").toInt();
                });
        // Every tenth file is already in the storage with its size; a batch of 200 is too big to be refused.
        QList<QPair<QString, QString>> files;
        QSet<QString> held;
        for (int i = 0; i < 450; ++i) {
            const QString dest = QStringLiteral("/b/n%1").arg(i);
            files << qMakePair(m_local->filePath(QStringLiteral("n%1").arg(i)), dest);
            QVERIFY(writeBytes(files.last().first, 10 + i % 7));
            if (i % 10 == 0) {
                QVERIFY(writeBytes(stored(dest), 10 + i % 7));
                held << dest;
            }
        }
        writeAnalysisFile("batch.ma", "3001", files);
        upload({newJob("3001", "batch.ma")});
        QTRY_COMPARE_WITH_TIMEOUT(answered.size(), batches.size(), kiln_test::kEventBoundMs);
        std::sort(answered.begin(), answered.end(), std::greater<int>());
        QCOMPARE(answered, batches);
        // Every batch was answered from the storage: exactly the held files are finished, the others go up.
        QTRY_COMPARE_WITH_TIMEOUT(m_probe->started.size(), 1, kiln_test::kEventBoundMs);
        const QList<File> copies = m_probe->started.first().JobFileCopies;
        QCOMPARE(copies.size(), 450);
        for (const File& file : copies)
            QCOMPARE(file.FileStatus == Finished, held.contains(file.FileDest));
    }

    void stopAndDeleteEndTheTransferInEveryStage_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("inCheck");
        QTest::addColumn<QString>("button");
        for (const int method : {int(TARN_METHOD_OWN), int(TARN_METHOD_FTP)}) {
            const char* name = method == TARN_METHOD_OWN ? "tarn" : "ftp";
            for (const bool inCheck : {false, true}) {
                const char* stage = inCheck ? "file check" : "transfer";
                QTest::addRow("%s, %s, pause", name, stage) << method << inCheck << "btnPause";
                QTest::addRow("%s, %s, delete", name, stage) << method << inCheck << "btnDelete";
            }
        }
    }
    void stopAndDeleteEndTheTransferInEveryStage()
    {
        QFETCH(int, method);
        QFETCH(bool, inCheck);
        QFETCH(QString, button);
        const bool remove = button == QLatin1String("btnDelete");
        const qint64 rate = 1 << 20;
        const qint64 bigSize = 24 << 20;
        if (method == TARN_METHOD_FTP)
            QVERIFY2(startFtpStorage(rate), qPrintable(m_engine->m_farm.ftpStorage().lastError()));
        if (inCheck)
            m_engine->m_farm.http().setFault(kCheckPath, localfarm::HttpServer::Fault::Delay, 3000);
        QSignalSpy checked(m_engine->m_engine.get(), &kiln_http::sigFileAsyncCheckDoneRep);
        startManager();
        setConfig(rate, method);
        const kiln_scene_types::Scene s = scene("4001", {"big.exr"});
        writeBytes(m_local->filePath("4001/tex/big.exr"), bigSize, 'b');
        upload({jobOf(s)});

        if (inCheck)
            QTRY_COMPARE_WITH_TIMEOUT(rowStatus("4001"), QString("check files"), kiln_test::kEventBoundMs);
        else
            QTRY_VERIFY_WITH_TIMEOUT(storedBytes() > (512 << 10), kRoadMs);
        clickOnRow("4001", qPrintable(button));
        if (QTest::currentTestFailed())
            return;
        if (inCheck)
            QTRY_COMPARE_WITH_TIMEOUT(checked.count(), 1, kiln_test::kEventBoundMs);

        // Nothing more reaches the storage: far less than the file, and no longer growing.
        GrowthWatch growth([this] { return storedBytes(); });
        QTRY_VERIFY_WITH_TIMEOUT(growth.quietFor(2500), kiln_test::kEventBoundMs);
        QVERIFY2(growth.last() < bigSize / 2, qPrintable(QString::number(growth.last())));
        if (inCheck)
            QCOMPARE(growth.last(), 0);
        QVERIFY(m_probe->submitted.isEmpty());
        if (remove) {
            QTRY_COMPARE(rowOf("4001"), -1);
            QCOMPARE(m_probe->deleted.size(), 1);
            return;
        }
        QTRY_COMPARE(rowStatus("4001"), QString("pause"));
        QCOMPARE(m_probe->statusOf("4001"), int(Paused));
        QVERIFY(m_probe->logged("OnStopJobEnd job:4001"));
        QVERIFY(m_probe->started.isEmpty() || !inCheck);
    }

    void aStoppedJobStartsAgain_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addRow("start") << "btnStart";
        QTest::addRow("restart") << "btnRestart";
    }
    // A stopped job started or restarted from the page goes up whole and is submitted once.
    void aStoppedJobStartsAgain()
    {
        QFETCH(QString, button);
        startManager();
        setConfig(4 << 20);
        const kiln_scene_types::Scene s = scene("4101", {"big.exr"});
        writeBytes(m_local->filePath("4101/tex/big.exr"), 24 << 20, 'b');
        upload({jobOf(s)});
        QTRY_VERIFY_WITH_TIMEOUT(storedBytes() > (1 << 20), kRoadMs);
        clickOnRow("4101", "btnPause");
        QTRY_COMPARE_WITH_TIMEOUT(rowStatus("4101"), QString("pause"), kiln_test::kEventBoundMs);
        GrowthWatch growth([this] { return storedBytes(); });
        QTRY_VERIFY_WITH_TIMEOUT(growth.quietFor(1500), kiln_test::kEventBoundMs);

        clickOnRow("4101", qPrintable(button));
        // Its files report their progress again: the row shows it running.
        QTRY_COMPARE_WITH_TIMEOUT(rowStatus("4101"), QString("running"), kiln_test::kEventBoundMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_probe->deleted.size(), 1, kRoadMs);
        QCOMPARE(m_probe->submitted, QStringList{"4101"});
        QCOMPARE(readAll(stored("/4101/tex/big.exr")), QByteArray(24 << 20, 'b'));
    }

    void aJobStartedAgainGoesOnAfterAQuit_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("maxPackageType");
        QTest::addRow("tarn, unchecked") << int(TARN_METHOD_OWN) << 1;
        QTest::addRow("tarn, checked") << int(TARN_METHOD_OWN) << 0;
        QTest::addRow("ftp, unchecked") << int(TARN_METHOD_FTP) << 1;
    }
    // Paused, started again, quit and started: the job goes on by itself, each of its files counts once, and it is
    // submitted once, when every file is whole on the storage.
    void aJobStartedAgainGoesOnAfterAQuit()
    {
        QFETCH(int, method);
        QFETCH(int, maxPackageType);
        pauseAndQuit(method, maxPackageType, true);
        if (QTest::currentTestFailed())
            return;
        startSession();
        expectSubmittedOnceWhole();
    }

    void aPausedJobWaitsForItsStartAfterAQuit_data() { rowPerMethod(); }
    // Paused and quit: started again, the client keeps it paused until the user starts it; then it goes up whole
    // and is submitted once, every file counted once (its result file goes up again: nothing checks it).
    void aPausedJobWaitsForItsStartAfterAQuit()
    {
        QFETCH(int, method);
        const kiln_scene_types::Scene s = pauseAndQuit(method, 1, false);
        if (QTest::currentTestFailed())
            return;
        startSession();
        QTRY_COMPARE_WITH_TIMEOUT(rowStatus(s.SceneId), QString("pause"), kiln_test::kEventBoundMs);
        GrowthWatch growth([this] { return storedBytes(); });
        QTRY_VERIFY_WITH_TIMEOUT(growth.quietFor(1500), kiln_test::kEventBoundMs);
        QCOMPARE(m_engine->m_farm.http().requestCount(kSubmitPath), 0);
        clickOnRow(s.SceneId, "btnStart");
        expectSubmittedOnceWhole();
    }

    void aJobItsServicePausedWaitsForTheUserWhenTheServiceIsBack_data()
    {
        QTest::addColumn<bool>("quitMeanwhile");
        QTest::addRow("client kept running") << false;
        QTest::addRow("client quit and started again") << true;
    }
    // The storage asks its clients to pause and the whole service stops in the middle of an upload; it comes back:
    // the job is paused, also when the client was quit and started again meanwhile, and nothing of it moves until
    // the user starts it; then it is submitted once when every file is whole, each file counted once.
    void aJobItsServicePausedWaitsForTheUserWhenTheServiceIsBack()
    {
        QFETCH(bool, quitMeanwhile);
        const qint64 rate = 2 << 20;
        setConfig(rate);
        startSession();
        const kiln_scene_types::Scene s = bigScene("5201", 16 << 20, 1);
        upload({jobOf(s)});
        QTRY_VERIFY_WITH_TIMEOUT(storedBytes() > (2 << 20), kRoadMs);
        localfarm::LocalFarm& farm = m_engine->m_farm;
        farm.tarnStorage().pauseClients();
        QTRY_COMPARE_WITH_TIMEOUT(m_probe->statusOf(s.SceneId), int(Paused), kiln_test::kEventBoundMs);
        const QUrl base(farm.baseUrl());
        farm.stop();
        if (quitMeanwhile)
            quit();
        QVERIFY(farm.start(quint16(base.port())));
        // The storage's old socket holds its port: it comes back on another, which the client is told as at its
        // log-in.
        QVERIFY(farm.startTarnStorage());
        setConfig(rate);
        if (quitMeanwhile)
            startSession();
        QTRY_COMPARE_WITH_TIMEOUT(rowStatus(s.SceneId), QString("pause"), kiln_test::kEventBoundMs);
        GrowthWatch growth([this] { return storageStamp(); });
        QTRY_VERIFY_WITH_TIMEOUT(growth.quietFor(2000), kiln_test::kEventBoundMs);
        QCOMPARE(rowStatus(s.SceneId), QString("pause"));
        QCOMPARE(m_engine->m_farm.http().requestCount(kSubmitPath), 0);
        clickOnRow(s.SceneId, "btnStart");
        expectSubmittedOnceWhole();
    }

    void aJobTheStoragePausedMovesNothingUntilTheUserStartsIt_data()
    {
        QTest::addColumn<bool>("userPausesToo");
        QTest::addRow("the storage's pause") << false;
        QTest::addRow("the storage's and the user's pause together") << true;
    }
    // The storage asks its clients to pause at a random moment of an upload, alone or as the user pauses the job:
    // the job is paused, and once what was on its way has landed no byte of it reaches the storage, until the user
    // starts it. Then it goes up whole and is submitted once. The seed is printed; KILN_UPLOAD_PAUSE_SEED repeats it.
    void aJobTheStoragePausedMovesNothingUntilTheUserStartsIt()
    {
        QFETCH(bool, userPausesToo);
        bool given = false;
        quint32 seed = qEnvironmentVariable("KILN_UPLOAD_PAUSE_SEED").toUInt(&given);
        if (!given)
            seed = quint32(QDateTime::currentMSecsSinceEpoch());
        QRandomGenerator random(seed);
        const qint64 pauseAt = qint64(random.bounded(1 << 20, 14 << 20));
        qInfo("storage pause at %lld bytes, seed %u (KILN_UPLOAD_PAUSE_SEED=%u repeats it)", pauseAt, seed, seed);
        setConfig(2 << 20);
        startSession();
        const kiln_scene_types::Scene s = bigScene("5301", 16 << 20, 1);
        upload({jobOf(s)});
        QTRY_VERIFY_WITH_TIMEOUT(storedBytes() > pauseAt, kRoadMs);
        localfarm::TarnStorage& storage = m_engine->m_farm.tarnStorage();
        const int connections = storage.connectionCount();
        storage.pauseClients();
        if (userPausesToo)
            clickOnRow(s.SceneId, "btnPause");
        QTRY_COMPARE_WITH_TIMEOUT(rowStatus(s.SceneId), QString("pause"), kiln_test::kEventBoundMs);
        QCOMPARE(m_probe->statusOf(s.SceneId), int(Paused));
        // What was on its way when the pause came has landed once the storage keeps still for a moment; from then
        // on it keeps still.
        GrowthWatch stored([this] { return storageStamp(); });
        QTRY_VERIFY_WITH_TIMEOUT(stored.quietFor(500), kiln_test::kEventBoundMs);
        const qint64 settled = stored.last();
        QTRY_VERIFY_WITH_TIMEOUT(stored.quietFor(4000), kiln_test::kEventBoundMs);
        QCOMPARE(stored.last(), settled);
        QVERIFY(storedBytes() < (16 << 20));
        // Not sent again meanwhile, not even in part: no transfer came to the storage after the pause.
        QCOMPARE(storage.connectionCount(), connections);
        QCOMPARE(rowStatus(s.SceneId), QString("pause"));
        for (const File& file : qAsConst(m_probe->files)) {
            if (file.JobId == s.SceneId)
                QVERIFY2(file.FileStatus == Paused || file.FileStatus == Finished, qPrintable(file.FileDest));
        }
        QCOMPARE(m_engine->m_farm.http().requestCount(kSubmitPath), 0);
        clickOnRow(s.SceneId, "btnStart");
        expectSubmittedOnceWhole();
    }

private:
    static void rowPerMethod()
    {
        QTest::addColumn<int>("method");
        QTest::addRow("tarn") << int(TARN_METHOD_OWN);
        QTest::addRow("ftp") << int(TARN_METHOD_FTP);
    }
    /// Uploads a big scene, pauses it once some of it is up, starts it again when @p startAgain, and quits.
    kiln_scene_types::Scene pauseAndQuit(int method, int maxPackageType, bool startAgain)
    {
        const qint64 rate = 2 << 20;
        if (method == TARN_METHOD_FTP && !startFtpStorage(rate))
            QTest::qFail(qPrintable(m_engine->m_farm.ftpStorage().lastError()), __FILE__, __LINE__);
        setConfig(rate, method);
        startSession();
        const kiln_scene_types::Scene s = bigScene("5001", 16 << 20, maxPackageType);
        upload({jobOf(s)});
        // Some of the scene is up, and the small result file.
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT(storedBytes() > (2 << 20), kRoadMs);
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(stored("/ret/result_5001.json")), kRoadMs);
            clickOnRow("5001", "btnPause");
            QTRY_COMPARE_WITH_TIMEOUT(rowStatus("5001"), QString("pause"), kiln_test::kEventBoundMs);
            if (!startAgain)
                return;
            clickOnRow("5001", "btnStart");
            QTRY_COMPARE_WITH_TIMEOUT(rowStatus("5001"), QString("running"), kiln_test::kEventBoundMs);
        }();
        quit();
        if (QFileInfo(stored("/5001/shot_5001.ma")).size() == (16 << 20))
            QTest::qFail("the scene was up before the quit", __FILE__, __LINE__);
        return s;
    }
    /// The job followed is submitted once, when each of its files was whole on the storage, and counted each once.
    void expectSubmittedOnceWhole()
    {
        QTRY_COMPARE_WITH_TIMEOUT(m_probe->deleted.size(), 1, kRoadMs * 2);
        QCOMPARE(m_notWholeAtSubmit, QStringList());
        QCOMPARE(m_submitCounts, QList<int>{int(m_jobFiles.size())});
        QCOMPARE(highestFinishCount(m_probe->log), int(m_jobFiles.size()));
        QCOMPARE(m_engine->m_farm.http().requestCount(kSubmitPath), 1);
        // Against the files as they were made: an accepted job's result leaves the scene's work folder.
        for (const auto& file : qAsConst(m_jobFiles))
            QVERIFY2(readAll(stored(file.second)) == m_jobContents.value(file.first), qPrintable(file.second));
    }
    /// A scene of @p sceneSize bytes with one small texture; the cleaned result says how it is packed.
    kiln_scene_types::Scene bigScene(const QString& id, qint64 sceneSize, int maxPackageType)
    {
        kiln_scene_types::Scene s = scene(id, {"small.png"});
        s.SceneType = kiln_general_types::RENDER_MAX; // its cleaned result carries the package type
        writeBytes(s.SceneFile.path, sceneSize, 's');
        writeBytes(m_local->filePath(id + "/tex/small.png"), 3000, 't');
        kiln_analysis_result::writeResultJson(s, false, maxPackageType);
        m_jobFiles = {{s.SceneFile.path, "/" + id + "/shot_" + id + ".ma"},
                      {s.ResultFile, "/ret/result_" + id + ".json"},
                      {m_local->filePath(id + "/tex/small.png"), "/" + id + "/tex/small.png"}};
        m_jobContents.clear();
        for (const auto& file : qAsConst(m_jobFiles))
            m_jobContents.insert(file.first, readAll(file.first));
        return s;
    }
    void makeFacade()
    {
        m_facade = std::make_unique<kiln_transfer>();
        connect(m_facade.get(), &kiln_transfer::SigWriteLog, this,
                [this](int, int, const QString& text, const wchar_t*, int) { m_transferLog << text; });
    }
    static QString storeFolder()
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
               + QStringLiteral("/Skyvane Render Farm/data");
    }
    /// The client as it starts: transfer side, upload page and the upload store, whose jobs it loads.
    void startSession()
    {
        if (!m_facade) {
            makeFacade();
            setConfig(qint64(m_config.tarnConfig.maxSendRate), m_config.uploadMethod);
        }
        startManager();
        m_manager->SetSubmittedMarksFile(m_local->filePath("upload_submitted.json"));
        // Every file the job lists is whole on the storage when its submit is asked for.
        connect(
            m_manager, &kiln_upload::SigSubmit, this,
            [this](const QString&) {
                QStringList notWhole;
                for (const auto& file : qAsConst(m_jobFiles)) {
                    if (readAll(stored(file.second)) != readAll(file.first))
                        notWhole << file.second;
                }
                const QMutexLocker lock(&m_submitLock);
                m_notWholeAtSubmit << notWhole;
            },
            Qt::DirectConnection);
        // Both arrive here in the order they were sent: the finished row comes just before its submit.
        connect(m_manager, &kiln_upload::SigUpdateUploadJob, this, [this](const Job& job) { m_lastRow = job; });
        connect(m_manager, &kiln_upload::SigSubmit, this,
                [this](const QString&) { m_submitCounts << m_lastRow.JobFinishCount; });
        for (const char* name :
             {"amf4_users", "amf4_ad", "amf4_analysis", "amf4_upload", "amf4_download", "amf4_web"}) {
            const QString target = m_engine->m_app.filePath(QStringLiteral("data/%1.db").arg(name));
            if (!QFile::exists(target))
                QFile::copy(TestAppFolder::buildAppDir() + QStringLiteral("/data/%1.db").arg(name), target);
        }
        m_db = std::make_unique<kiln_db>();
        m_db->SlotSetCurrentUser(storeUser());
        KNUploadDataSave* adapter = m_road->page().GetUploadDB();
        connect(adapter, &KNUploadDataSave::SigSaveUploadJobData, m_db.get(), &kiln_db::SlotAddUploadJobData);
        connect(adapter, &KNUploadDataSave::SigSaveUploadFileData, m_db.get(), &kiln_db::SlotAddUploadFileData);
        connect(adapter, &KNUploadDataSave::SigDelUploadJobData, m_db.get(), &kiln_db::SlotDelUploadJobData);
        connect(adapter, &KNUploadDataSave::SigDelUploadFileData, m_db.get(), &kiln_db::SlotDelUploadFileData);
        connect(m_db.get(), &kiln_db::SigLoadUploadJobDataEnd, adapter, &KNUploadDataSave::OnLoadJobDBFinished);
        connect(m_db.get(), &kiln_db::SigLoadUploadFileDataEnd, adapter, &KNUploadDataSave::OnLoadFileDBFinished);
        QMetaObject::invokeMethod(m_db.get(), "SlotLoadUploadDataBegin", Qt::QueuedConnection);
    }
    /// Quits as the main window does: the upload page with its manager first, then the transfer side, the store
    /// last, so that everything the page stored is written.
    void quit()
    {
        m_probe.reset();
        m_road.reset();
        m_manager = nullptr;
        m_facade.reset();
        m_db.reset();
    }
    void startManager()
    {
        m_road = std::make_unique<UploadRoad>(m_engine->m_engine.get(), m_facade.get());
        m_road->configure(m_config);
        m_manager = m_road->manager();
        m_manager->SetHandOverChannel(m_channel);
        m_probe = std::make_unique<ManagerProbe>(m_manager);
    }

    std::unique_ptr<EngineFixture> m_engine;
    std::unique_ptr<QTemporaryDir> m_local;
    std::unique_ptr<kiln_transfer> m_facade;
    std::unique_ptr<UploadRoad> m_road;
    kiln_upload* m_manager = nullptr; ///< the road's page owns it
    std::unique_ptr<ManagerProbe> m_probe;
    TarnTransConfig m_config; ///< the last the facade was given
    std::unique_ptr<kiln_localserver> m_background;
    QString m_channel;
    QList<QJsonDocument> m_handOvers;
    QStringList m_transferLog; ///< the facade's log lines
    std::unique_ptr<kiln_db> m_db;
    QList<QPair<QString, QString>> m_jobFiles; ///< (source, destination) of the job a test follows
    QHash<QString, QByteArray> m_jobContents;  ///< what each of its sources held when it was made
    QMutex m_submitLock;
    QStringList m_notWholeAtSubmit; ///< files of that job not whole on the storage at a submit
    QList<int> m_submitCounts;      ///< the finished count the row showed at each submit
    Job m_lastRow;
};

KILN_TEST_MAIN(TestUploadRoad)
#include "TestUploadRoad.moc"
