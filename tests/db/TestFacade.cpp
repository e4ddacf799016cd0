// The database facade: every store's records round-trip through real SQLite files, per-user stores open at log-in,
// and closing the facade writes everything posted to it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QTemporaryDir>
#include <QSignalSpy>

#include <memory>

#include "KNAnalysisDB.h"
#include "KNDataBase.h"
#include "KNDownloadDB.h"
#include "KNUploadDB.h"
#include "KNWebDB.h"
#include "StoreFixture.h"
#include "kiln_db.h"
#include "kiln_testmain.h"

using namespace kiln_general_types;

namespace {

AuthSet::LoginInfo login(const QString& user = QStringLiteral("u42"), const QString& server = QStringLiteral("7"))
{
    AuthSet::LoginInfo info;
    info.UserName = user;
    info.server.ServerId = server;
    return info;
}

template <typename T> T answer(QSignalSpy& spy, int index = 0)
{
    if (!QTest::qWaitFor([&] { return spy.size() > index; }, kiln_test::kEventBoundMs))
        return T();
    return spy.at(index).at(0).value<T>();
}

// Collects the stores' debug trace (category "kiln.db", written on the store threads) while it lives.
class StoreTrace
{
public:
    StoreTrace()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("kiln.db.debug=true"));
        s_previous = qInstallMessageHandler(&StoreTrace::collect);
    }
    ~StoreTrace()
    {
        qInstallMessageHandler(s_previous);
        QLoggingCategory::setFilterRules(QString());
        const QMutexLocker lock(&s_mutex);
        s_lines.clear();
    }
    StoreTrace(const StoreTrace&) = delete;
    StoreTrace& operator=(const StoreTrace&) = delete;

    QStringList lines() const
    {
        const QMutexLocker lock(&s_mutex);
        return s_lines;
    }

private:
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtDebugMsg && qstrcmp(context.category, "kiln.db") == 0) {
            const QMutexLocker lock(&s_mutex);
            s_lines << message;
        } else if (s_previous) {
            s_previous(type, context, message);
        }
    }
    static inline QMutex s_mutex;
    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace

class TestFacade : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture.reset(new StoreFixture);
        QVERIFY(m_fixture->isValid());
        m_db.reset(new kiln_db);
    }
    void cleanup()
    {
        m_db.reset();
        m_fixture.reset();
    }

    void rememberedPasswordIsProtectedAndLoadsBack()
    {
        const QString password = QStringLiteral("S3cret-pa55word");
        AuthSet::UserSet remembered{true, true, password, QStringLiteral("alice"), QStringLiteral("7")};
        AuthSet::UserSet plain{false, false, QString(), QStringLiteral("Alice"), QStringLiteral("9")};
        m_db->SlotAddAuthUserData({remembered, plain});
        m_db->FlushAll();
        const QByteArray bytes = StoreFixture::bytesOnDisk(StoreFixture::dataDir() + QStringLiteral("amf4_users.db"));
        QVERIFY(bytes.contains("alice"));
        QVERIFY(!bytes.contains(password.toUtf8()));
        QVERIFY(!bytes.contains(password.toUtf8().toBase64()));

        reopen();
        QSignalSpy users(m_db.get(), &kiln_db::SigLoadAuthUserDataEnd);
        QSignalSpy servers(m_db.get(), &kiln_db::SigLoadAuthServerDataEnd);
        m_db->SlotLoadAuthDataBegin();
        const auto loaded = answer<QVector<AuthSet::UserSet>>(users);
        QCOMPARE(loaded.size(), 2);
        QCOMPARE(loaded.at(0).UserName, QStringLiteral("alice"));
        QCOMPARE(loaded.at(0).Password, password);
        QVERIFY(loaded.at(0).AutoLogin);
        QCOMPARE(loaded.at(1).UserName, QStringLiteral("Alice"));
        QCOMPARE(loaded.at(1).Password, QString());
        QTRY_COMPARE(servers.size(), 1);
    }

    void anotherAccountCannotReadTheRememberedPassword()
    {
        m_db->SlotAddAuthUserData({{true, false, QStringLiteral("only-mine"), QStringLiteral("carol"), QString()}});
        m_db.reset();
        QFile mine(StoreFixture::dataDir() + QStringLiteral("amf4_users.db"));
        QVERIFY(mine.open(QIODevice::ReadOnly));
        const QByteArray bytes = mine.readAll();
        mine.close();
        // Another account: another home with its own configuration folder, holding a copy of the store file.
        QTemporaryDir otherHome;
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(otherHome.path()));
        QDir().mkpath(StoreFixture::dataDir());
        QFile copy(StoreFixture::dataDir() + QStringLiteral("amf4_users.db"));
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(bytes);
        copy.close();
        QString loadedPassword;
        {
            kiln_db other;
            QSignalSpy users(&other, &kiln_db::SigLoadAuthUserDataEnd);
            other.SlotLoadAuthDataBegin();
            loadedPassword = answer<QVector<AuthSet::UserSet>>(users).value(0).Password;
        }
        qputenv("HOME", home);
        QVERIFY(!loadedPassword.isEmpty());
        QVERIFY(loadedPassword != QStringLiteral("only-mine"));
        m_db.reset(new kiln_db);
    }

    void webDeletesAreTraced()
    {
        m_db->SlotSetCurrentUser(login());
        const QList<WebInfo> jobs{
            {QStringLiteral("a"), 0, 0}, {QStringLiteral("b'c"), 0, 0}, {QStringLiteral("d"), 0, 0}};
        m_db->SlotAddWebData(jobs);
        m_db->FlushAll();
        const StoreTrace trace;
        m_db->SlotDelWebData(jobs);
        m_db->FlushAll();
        // One statement's condition, its quote doubled as in an SQL literal.
        const QString condition =
            QStringLiteral("delete websql: (`JobId` = 'a') or (`JobId` = 'b''c') or (`JobId` = 'd')");
        QVERIFY2(trace.lines().contains(condition), qPrintable(trace.lines().join(QLatin1Char('\n'))));
        QCOMPARE(StoreFixture::count(m_db->webStore()->DatabasePath(), QStringLiteral("tb_web")), 0);
    }

    // A request that loads two tables of one store answers for the lower table type first.
    void twoTableLoadsAnswerTheLowerTableFirst_data()
    {
        QTest::addColumn<bool>("users");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("users, then servers") << true << QStringList{"tb_users", "tb_servers"};
        QTest::newRow("advertisements, then their images") << false << QStringList{"tb_ad", "tb_data"};
    }

    void twoTableLoadsAnswerTheLowerTableFirst()
    {
        QFETCH(bool, users);
        QFETCH(QStringList, order);
        QStringList answers;
        const QObject context;
        connect(m_db.get(), &kiln_db::SigLoadAuthUserDataEnd, &context, [&] { answers << "tb_users"; });
        connect(m_db.get(), &kiln_db::SigLoadAuthServerDataEnd, &context, [&] { answers << "tb_servers"; });
        connect(m_db.get(), &kiln_db::SigLoadAdInfoEnd, &context, [&] { answers << "tb_ad"; });
        connect(m_db.get(), &kiln_db::SigLoadAdDataEnd, &context, [&] { answers << "tb_data"; });
        if (users)
            m_db->SlotLoadAuthDataBegin();
        else
            m_db->SlotLoadAdDataBegin();
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 2, kiln_test::kEventBoundMs);
        QCOMPARE(answers, order);
    }

    void usersStoreTellsItsOpen()
    {
        m_db.reset();
        const StoreTrace trace;
        m_db.reset(new kiln_db);
        QVERIFY2(trace.lines().contains(QStringLiteral("success")), qPrintable(trace.lines().join(QLatin1Char('\n'))));
    }

    void passwordWrittenInTheClearLoadsAsItself()
    {
        m_db.reset();
        const QString path = StoreFixture::dataDir() + QStringLiteral("amf4_users.db");
        {
            kiln_db db;
        }
        StoreFixture::query(path, QStringLiteral("insert into tb_users (UserName, Password, RememberMe) "
                                                 "values ('bob', 'plain-old', 1)"));
        m_db.reset(new kiln_db);
        QSignalSpy users(m_db.get(), &kiln_db::SigLoadAuthUserDataEnd);
        m_db->SlotLoadAuthDataBegin();
        QCOMPARE(answer<QVector<AuthSet::UserSet>>(users).value(0).Password, QStringLiteral("plain-old"));
    }

    void serverListIsReplacedAfterAClear()
    {
        AuthSet::Server east;
        east.ServerId = QStringLiteral("12");
        east.ServerName = QStringLiteral("East");
        east.UdtPort = QStringLiteral("9000");
        east.NetworkOperator = QStringLiteral("{\"aspera\":null,\"ftp\":null,\"tarn\":null}");
        AuthSet::Server west = east;
        west.ServerId = QStringLiteral("9");
        west.ServerName = QStringLiteral("West");
        m_db->SlotAddAuthServerData({east, west});
        m_db->FlushAll();
        m_db->SlotAddAuthServerData({west});
        m_db->SlotClearAuthServerData();
        AuthSet::Server north = east;
        north.ServerId = QStringLiteral("3");
        m_db->SlotAddAuthServerData({north});
        m_db->FlushAll();
        QSignalSpy servers(m_db.get(), &kiln_db::SigLoadAuthServerDataEnd);
        m_db->SlotLoadAuthDataBegin();
        const auto loaded = answer<QVector<AuthSet::Server>>(servers);
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(loaded.first().ServerId, QStringLiteral("3"));
        QCOMPARE(loaded.first().UdtPort, QStringLiteral("9000"));
        QCOMPARE(loaded.first().NetworkOperator, east.NetworkOperator);
    }

    void advertisementIsStoredOncePerVersionAndLanguage()
    {
        QList<AdInfo> ads;
        for (int i = 0; i < 3; ++i) {
            AdInfo ad;
            ad.Id = QStringLiteral("1");
            ad.Title = QStringLiteral("T");
            ad.Version = QStringLiteral("1.10");
            ad.Type = QStringLiteral("img");
            ad.Language = QStringLiteral("en_US");
            ad.Name = QStringLiteral("img%1").arg(i);
            ad.Src = QStringLiteral("http://127.0.0.1/ad/%1.png").arg(i);
            ads << ad;
        }
        m_db->SlotAddAdInfoData(ads);
        m_db->SlotAddAdData(ads);
        m_db->FlushAll();
        QSignalSpy info(m_db.get(), &kiln_db::SigLoadAdInfoEnd);
        QSignalSpy images(m_db.get(), &kiln_db::SigLoadAdDataEnd);
        m_db->SlotLoadAdDataBegin();
        QCOMPARE(answer<QList<AdInfo>>(info).size(), 1);
        const auto loaded = answer<QList<AdInfo>>(images);
        QCOMPARE(loaded.size(), 3);
        QCOMPARE(loaded.at(2).Src, ads.at(2).Src);
        QVERIFY(loaded.at(2).Version.isEmpty());
        // A record without image fields still gives its one row, once however often it is saved.
        AdInfo bare;
        bare.Version = QStringLiteral("1.10");
        bare.Language = QStringLiteral("zh_CN");
        m_db->SlotAddAdData({bare});
        m_db->FlushAll();
        m_db->SlotAddAdData({bare});
        m_db->FlushAll();
        QCOMPARE(StoreFixture::count(StoreFixture::dataDir() + QStringLiteral("amf4_ad.db"),
                                     QStringLiteral("tb_data where Language='zh_CN'")),
                 1);
        m_db->SlotDelAdData({bare});
        m_db->SlotDelAdData(ads.mid(0, 2));
        m_db->FlushAll();
        QCOMPARE(StoreFixture::count(StoreFixture::dataDir() + QStringLiteral("amf4_ad.db"), QStringLiteral("tb_data")),
                 1);
    }

    void perUserStoresOpenAtLogInOnce()
    {
        QVERIFY(!m_db->webStore()->IsReady());
        m_db->SlotSetCurrentUser(login());
        // Open when the call returns: a request sent right after it is served.
        QVERIFY(m_db->webStore()->IsReady());
        QVERIFY(m_db->uploadStore()->IsReady());
        m_db->SlotSetCurrentUser(login(QStringLiteral("other"), QStringLiteral("8")));
        QCOMPARE(m_db->webStore()->DatabasePath(), StoreFixture::dataDir() + QStringLiteral("7/amf4_web_su42.db"));
        QVERIFY(!QFile::exists(StoreFixture::dataDir() + QStringLiteral("8")));
    }

    void webStateSurvivesARestart()
    {
        m_db->SlotSetCurrentUser(login());
        m_db->SlotAddWebData({{QStringLiteral("job1"), 0, 0}, {QStringLiteral("job2"), 0, 0}});
        m_db->SlotAddWebData({{QStringLiteral("job1"), 5, 1}});
        m_db->SlotAddWebData({{QStringLiteral("job1"), 5, 2}});
        reopen();
        m_db->SlotSetCurrentUser(login());
        QSignalSpy web(m_db.get(), &kiln_db::SigLoadWebDataEnd);
        m_db->SlotLoadWebDateBegin();
        const auto loaded = answer<QList<WebInfo>>(web);
        QCOMPARE(loaded.size(), 2);
        // A row changed again before the flush is written at the place of its last change.
        QCOMPARE(loaded.at(1).JobId, QStringLiteral("job1"));
        QCOMPARE(loaded.at(1).State, 2);
        QCOMPARE(loaded.at(1).JobStatus, 5);
    }

    void writesPostedJustBeforeClosingAreKept()
    {
        m_db->SlotSetCurrentUser(login());
        QList<kiln_upload_types::Job> jobs;
        for (int i = 0; i < 50; ++i) {
            kiln_upload_types::Job job;
            job.ProjId = QStringLiteral("p");
            job.JobId = QString::number(i);
            job.JobName = QStringLiteral("scene%1.max").arg(i);
            jobs << job;
        }
        // Queued to the facade's thread, as the pages' signals arrive; the facade is destroyed right after.
        QMetaObject::invokeMethod(m_db.get(), "SlotAddUploadJobData", Qt::QueuedConnection,
                                  Q_ARG(QList<kiln_upload_types::Job>, jobs));
        m_db.reset();
        QCOMPARE(StoreFixture::count(StoreFixture::dataDir() + QStringLiteral("7/amf4_upload_su42.db"),
                                     QStringLiteral("tb_jobs")),
                 50);
    }

    void uploadJobsLoadPrioritisedFirst()
    {
        m_db->SlotSetCurrentUser(login());
        kiln_upload_types::Job a;
        a.ProjId = QStringLiteral("p");
        a.JobId = QStringLiteral("a");
        a.JobTime = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5));
        a.JobStatus = kiln_upload_types::Paused;
        kiln_upload_types::Job b = a;
        b.JobId = QStringLiteral("b");
        m_db->SlotAddUploadJobData({a});
        m_db->SlotPriorityUploadJobData({b});
        kiln_upload_types::File file;
        file.FileId = QStringLiteral("f");
        file.FileSrc = QStringLiteral("/x");
        file.FileSize = 5LL << 30;
        m_db->SlotAddUploadFileData({file});
        m_db->FlushAll();
        QSignalSpy jobs(m_db.get(), &kiln_db::SigLoadUploadJobDataEnd);
        m_db->SlotLoadUploadDataBegin();
        const auto loaded = answer<QList<kiln_upload_types::Job>>(jobs);
        QCOMPARE(loaded.size(), 2);
        QCOMPARE(loaded.at(0).JobId, QStringLiteral("b"));
        QCOMPARE(loaded.at(1).JobTime, a.JobTime);
        QCOMPARE(loaded.at(1).JobStatus, int(kiln_upload_types::Paused));
        QCOMPARE(
            StoreFixture::query(m_db->uploadStore()->DatabasePath(), QStringLiteral("select FileSize from tb_files")),
            QStringList{QString::number(5LL << 30)});
    }

    void newDownloadTasksAreStoredAtOnce()
    {
        m_db->SlotSetCurrentUser(login());
        m_db->downloadStore()->SetFlushInterval(3600 * 1000);
        const QString path = m_db->downloadStore()->DatabasePath();
        kiln_download::DownloadTask task;
        task.UniqueId = QStringLiteral("new");
        task.AutoDownload = true;
        m_db->SlotStoreDownloadTasksNow({task});
        QCOMPARE(StoreFixture::query(path, QStringLiteral("select UniqueId from tb_tasks")), QStringList{"new"});
        // A change of a known task waits for the next flush as before.
        task.UniqueId = QStringLiteral("changed");
        m_db->SlotAddDownloadTaskData({task});
        QCOMPARE(StoreFixture::count(path, QStringLiteral("tb_tasks")), 1);
    }

    void watchedJobsAreStoredAtOnce()
    {
        m_db->SlotSetCurrentUser(login());
        m_db->webStore()->SetFlushInterval(3600 * 1000);
        m_db->SlotAddWebData({{QStringLiteral("job1"), 0, 0}});
        QCOMPARE(StoreFixture::query(m_db->webStore()->DatabasePath(), QStringLiteral("select JobId from tb_web")),
                 QStringList{"job1"});
    }

    void downloadTasksAndFilesRoundTrip()
    {
        m_db->SlotSetCurrentUser(login());
        kiln_download::DownloadTask task;
        task.UniqueId = QStringLiteral("u1");
        task.SceneName = QStringLiteral("shot");
        task.AutoDownload = true;
        task.SkippedFiles = 4;
        task.BeginTime = QDateTime(QDate(2024, 3, 4), QTime(5, 6, 7));
        QList<kiln_download::DownloadFile> files;
        for (int i = 0; i < 3; ++i) {
            kiln_download::DownloadFile f;
            f.TaskUId = i < 2 ? QStringLiteral("u1") : QStringLiteral("u2");
            f.FileId = QString::number(i);
            f.Rate = 1.5;
            f.TotalSize = 1LL << 40;
            files << f;
        }
        m_db->SlotAddDownloadTaskData({task});
        m_db->SlotAddDownloadFileData(files);
        m_db->FlushAll();
        QSignalSpy tasks(m_db.get(), &kiln_db::SigLoadDownloadTaskDataEnd);
        QSignalSpy one(m_db.get(), &kiln_db::SigLoadDownloadFilesEnd);
        QSignalSpy many(m_db.get(), &kiln_db::SigLoadDownloadFileDataEnd);
        m_db->SlotLoadDownloadDataBegin();
        const auto loadedTask = answer<QList<kiln_download::DownloadTask>>(tasks).value(0);
        QCOMPARE(loadedTask.SceneName, task.SceneName);
        QVERIFY(loadedTask.AutoDownload);
        QCOMPARE(loadedTask.SkippedFiles, 4);
        QCOMPARE(loadedTask.BeginTime, task.BeginTime);
        m_db->SlotLoadDownloadFiles(QStringLiteral("u1"));
        QTRY_COMPARE(one.size(), 1);
        QCOMPARE(one.first().at(0).toString(), QStringLiteral("u1"));
        const auto mine = one.first().at(1).value<QList<kiln_download::DownloadFile>>();
        QCOMPARE(mine.size(), 2);
        QCOMPARE(mine.first().TotalSize, 1LL << 40);
        QCOMPARE(mine.first().Rate, 1.5);
        m_db->SlotLoadDownloadFiles(QList<QString>{QStringLiteral("u1"), QStringLiteral("u2")});
        QCOMPARE(answer<QList<kiln_download::DownloadFile>>(many).size(), 3);
        m_db->SlotDelDownloadTaskFile(QStringLiteral("u1"));
        m_db->FlushAll();
        QCOMPARE(StoreFixture::count(m_db->downloadStore()->DatabasePath(), QStringLiteral("tb_files")), 1);
        m_db->SlotClearDownloadData();
        m_db->FlushAll();
        QCOMPARE(StoreFixture::count(m_db->downloadStore()->DatabasePath(), QStringLiteral("tb_tasks")), 0);
        QCOMPARE(StoreFixture::count(m_db->downloadStore()->DatabasePath(), QStringLiteral("tb_files")), 0);
    }

    void scenesAndProjectsRoundTrip()
    {
        m_db->SlotSetCurrentUser(login());
        kiln_scene_types::Scene scene;
        scene.ProjId = QStringLiteral("12");
        scene.SceneId = QStringLiteral("7f3a");
        scene.SceneName = QStringLiteral("shot");
        scene.SceneFile.path = QStringLiteral("D:\\scenes\\shot.max");
        scene.SceneType = 0x1000;
        scene.AnalysisStatus = 3;
        scene.ProgressText = QStringLiteral("parsing");
        scene.AnalysisResult.application = QStringLiteral("3ds Max");
        scene.AnalysisResult.missing_file = QStringList{QStringLiteral("a.png")};
        scene.ParamSet.gpu = true;
        scene.ParamSet.blocks = 8;
        kiln_scene_types::Scene unnamed = scene;
        unnamed.SceneId.clear();
        m_db->SlotAddAnalysisSceneData({scene, unnamed});
        Project project;
        project.ProjId = QStringLiteral("12");
        project.ProjName = QStringLiteral("Tag");
        project.ProjType = 0x2000;
        project.Suffixs = QStringList{QStringLiteral("max"), QStringLiteral("zip")};
        project.ProjSetting.output_dir = QStringLiteral("/out");
        Project bare;
        bare.ProjId = QStringLiteral("13");
        m_db->SlotAddAnalysisProjectData({project, bare});
        m_db->FlushAll();

        QSignalSpy scenes(m_db.get(), &kiln_db::SigLoadAnalysisSceneDataEnd);
        QSignalSpy projects(m_db.get(), &kiln_db::SigLoadAnalysisProjectDataEnd);
        m_db->SlotLoadAnalysisDataBegin();
        m_db->SlotLoadProjectDataBegin();
        const auto loadedScenes = answer<QList<kiln_scene_types::Scene>>(scenes);
        QCOMPARE(loadedScenes.size(), 1);
        QCOMPARE(loadedScenes.first().SceneFile.path, scene.SceneFile.path);
        QCOMPARE(loadedScenes.first().ProgressText, QStringLiteral("-"));
        QCOMPARE(loadedScenes.first().AnalysisResult.missing_file, scene.AnalysisResult.missing_file);
        QCOMPARE(loadedScenes.first().ParamSet.blocks, 8);
        const auto loadedProjects = answer<QList<Project>>(projects);
        QCOMPARE(loadedProjects.size(), 2);
        QCOMPARE(loadedProjects.at(0).Suffixs, project.Suffixs);
        QCOMPARE(loadedProjects.at(0).ProjSetting.output_dir, QStringLiteral("/out"));
        QCOMPARE(loadedProjects.at(1).Suffixs, QStringList());
    }

    // The scene page lists its scenes in the order they were made, and a restart keeps it: every change rewrites
    // a scene's row, so the order of the last changes (room02, 04, 03, 06, 05) must not become the list's order.
    void scenesKeepTheirOrderAcrossARestart()
    {
        m_db->SlotSetCurrentUser(login());
        QList<kiln_scene_types::Scene> made;
        const QDateTime first(QDate(2026, 12, 1), QTime(9, 0));
        for (int i = 1; i <= 6; ++i) {
            kiln_scene_types::Scene scene;
            scene.ProjId = QStringLiteral("12");
            scene.SceneId = QStringLiteral("id%1").arg(i);
            scene.SceneName = QStringLiteral("room%1").arg(i, 2, 10, QLatin1Char('0'));
            scene.AnalysisStatus = 1;
            scene.StartTime = first.addMSecs(i * 1500);
            made << scene;
            m_db->SlotAddAnalysisSceneData({scene});
            m_db->FlushAll();
        }
        for (int i : {1, 3, 2, 5, 4}) {
            made[i].AnalysisStatus = 3;
            m_db->SlotAddAnalysisSceneData({made.at(i)});
            m_db->FlushAll();
        }
        reopen();
        m_db->SlotSetCurrentUser(login());
        QSignalSpy scenes(m_db.get(), &kiln_db::SigLoadAnalysisSceneDataEnd);
        m_db->SlotLoadAnalysisDataBegin();
        QStringList names;
        for (const kiln_scene_types::Scene& scene : answer<QList<kiln_scene_types::Scene>>(scenes))
            names << scene.SceneName;
        QCOMPARE(names, (QStringList{"room01", "room02", "room03", "room04", "room05", "room06"}));

        // A scene given priority comes first; the others keep their order behind it.
        m_db->SlotPriorityAnalysisSceneData({made.at(4)});
        m_db->FlushAll();
        reopen();
        m_db->SlotSetCurrentUser(login());
        QSignalSpy again(m_db.get(), &kiln_db::SigLoadAnalysisSceneDataEnd);
        m_db->SlotLoadAnalysisDataBegin();
        names.clear();
        for (const kiln_scene_types::Scene& scene : answer<QList<kiln_scene_types::Scene>>(again))
            names << scene.SceneName;
        QCOMPARE(names, (QStringList{"room05", "room01", "room02", "room03", "room04", "room06"}));
    }

    void logLinesCarryTheLoggerIdAndLevelOne()
    {
        m_db->SetLogger(17);
        QSignalSpy log(m_db.get(), &kiln_db::SigWriteLog);
        m_db->SlotClearAnalysisData();
        // The stores' own threads may log at any moment (a flush, an open finishing late): pick out our line.
        QList<QList<QVariant>> clearLines;
        for (const QList<QVariant>& line : log) {
            if (line.at(2).toString() == QStringLiteral("clear analysis data"))
                clearLines.append(line);
        }
        QCOMPARE(clearLines.size(), 1);
        QCOMPARE(clearLines.first().at(0).toInt(), 17);
        QCOMPARE(clearLines.first().at(1).toInt(), 1);
    }

    void damagedStoresAreToldOnce_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("perUser");
        QTest::addRow("global store") << QStringLiteral("amf4_ad.db") << false;
        QTest::addRow("per-user store") << QStringLiteral("7/amf4_web_su42.db") << true;
    }
    void damagedStoresAreToldOnce()
    {
        QFETCH(QString, file);
        QFETCH(bool, perUser);
        m_db.reset();
        const QString path = StoreFixture::dataDir() + file;
        QDir().mkpath(QFileInfo(path).path());
        {
            QFile damaged(path);
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write(QByteArray("no store here\n").repeated(300));
        }
        m_db.reset(new kiln_db);
        QSignalSpy told(m_db.get(), &kiln_db::SigStoreNotice);
        m_db->SlotSetCurrentUser(login());
        QCOMPARE(told.size(), perUser ? 1 : 0);
        const QStringList notices = m_db->TakeStoreNotices();
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices.first().contains(QDir::toNativeSeparators(path)), qPrintable(notices.first()));
        QVERIFY(notices.first().contains(QStringLiteral(".damaged-")));
        QVERIFY(m_db->TakeStoreNotices().isEmpty());
        // Made again, the store is sound: the next start tells nothing.
        reopen();
        m_db->SlotSetCurrentUser(login());
        QVERIFY(m_db->TakeStoreNotices().isEmpty());
    }

private:
    void reopen()
    {
        m_db.reset();
        m_db.reset(new kiln_db);
    }

    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<kiln_db> m_db;
};

KILN_TEST_GUILESS_MAIN(TestFacade)
#include "TestFacade.moc"
