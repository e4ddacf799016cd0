// The analysis service's slots: projects and settings, restoring stored scenes, queue edits, the commit road,
// the 3ds Max plug-in's requests and duplicate-job replies from the stand-in service's 1020 route.
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtConcurrent>
#include <QtTest>

#include <memory>

#include "DuplicateJobRoutes.h"
#include "EngineFixture.h"
#include "LocalFarm.h"
#include "kiln_analysercmd.h"
#include "kiln_scenebase.h"
#include "kiln_sceneanalysis.h"
#include "kiln_testmain.h"

using namespace kiln_general_types;
using kiln_scene_types::Scene;

namespace {

Scene storedScene(const QString& id, int status, const QString& projId = "p2000")
{
    Scene scene;
    scene.SceneId = id;
    scene.SceneName = id;
    scene.ProjId = projId;
    scene.SceneType = RENDER_MAYA;
    scene.AnalysisStatus = status;
    scene.ErrorCode = status == 2 ? 0x10000002 : 0;
    scene.ResultFile = "/nowhere/" + id + ".ret";
    scene.CompressState = status == 9 ? 2 : 0;
    return scene;
}

QStringList idsOf(kiln_scene_types::SceneQueue& queue)
{
    QMutexLocker lock(&queue.sync.mutex);
    QStringList ids;
    for (const Scene& scene : queue.scenes.toList())
        ids << scene.SceneId;
    return ids;
}

} // namespace

class TestService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture.reset(new EngineFixture);
        QVERIFY(m_fixture->isValid());
        m_fixture->setConcurrency(0); // nothing leaves queue A here
    }
    void cleanup() { m_fixture.reset(); }

    // First of all: the scan loop's file count starts at 1 with the library, and no earlier function drops files.
    void theScanLoopPausesBeforeEveryFiftiethFile()
    {
        QStringList files;
        for (int i = 0; i < 120; ++i)
            files << m_fixture->writeScene(QString("many%1.ma").arg(i));
        QSignalSpy created(&m_fixture->service(), &kiln_sceneanalysis::sigAnalysisCreate);
        const int before = kiln_scenebase::scanPauses();
        m_fixture->service().onScanDrop(files, EngineFixture::project(RENDER_MAYA).ProjId);
        QTRY_COMPARE_WITH_TIMEOUT(created.size(), 120, kiln_test::kEventBoundMs);
        QCOMPARE(kiln_scenebase::scanPauses() - before, 2);
    }

    void droppedFilesAreRefusedWithTheirMessage_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("anyProject");
        QTest::addColumn<QString>("message");
        QTest::addRow("no project at all")
            << "shot.mb" << false << "There has no project, please create the right project first!";
        QTest::addRow("suffix of another application")
            << "shot.max" << true << "Current project is maya , cannot submit max scene!";
        QTest::addRow("name ends with a full stop")
            << "shot..mb" << true << "scene name cannot contain \".\" or \" \" at the end.";
        QTest::addRow("name ends with a blank")
            << "shot .mb" << true << "scene name cannot contain \".\" or \" \" at the end.";
        QTest::addRow("Cyrillic name") << QString::fromUtf8("\xd1\x81\xd1\x86\xd0\xb5\xd0\xbd\xd0\xb0.mb") << true
                                       << "scene name cannot contain Russian.";
        QTest::addRow("suffix of no application") << "notes.txt" << true << QString();
        QTest::addRow("not a file") << "folder.mb/" << true << QString();
    }
    void droppedFilesAreRefusedWithTheirMessage()
    {
        QFETCH(QString, file);
        QFETCH(bool, anyProject);
        QFETCH(QString, message);
        kiln_sceneanalysis& service = m_fixture->service();
        QString path = m_fixture->scenesFolder() + "/" + file;
        if (file.endsWith('/'))
            QVERIFY(QDir().mkpath(path));
        else
            path = m_fixture->writeScene(file);
        if (!anyProject)
            service.onLoadProjects({});
        QSignalSpy messages(&service, &kiln_sceneanalysis::sigRaiseErrorMsgBox);
        QSignalSpy created(&service, &kiln_sceneanalysis::sigAnalysisCreate);
        service.onScanDrop({path}, EngineFixture::project(RENDER_MAYA).ProjId);
        if (anyProject) {
            // A sound scene dropped behind it shows that the refused one's turn has passed.
            service.onScanDrop({m_fixture->writeScene("sound.ma")}, EngineFixture::project(RENDER_MAYA).ProjId);
            QTRY_COMPARE_WITH_TIMEOUT(created.size(), 1, kiln_test::kEventBoundMs);
            QCOMPARE(created.first().first().value<Scene>().SceneName, QString("sound"));
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 1, kiln_test::kEventBoundMs);
        }
        const QStringList expected = message.isEmpty() ? QStringList() : QStringList{message};
        QStringList told;
        for (const QList<QVariant>& arguments : qAsConst(messages))
            told << arguments.first().toString();
        QCOMPARE(told, expected);
    }

    void theTypesOfQueuedSignalsAreKnownByName_data()
    {
        QTest::addColumn<QByteArray>("name");
        for (const char* name : {"kiln_scene_types::Scene", "QList<kiln_scene_types::Scene>",
                                 "kiln_general_types::Project", "QList<kiln_general_types::Project>",
                                 "kiln_general_types::GeneralSet", "kiln_scene_types::Global_Setting_Frame"})
            QTest::addRow("%s", name) << QByteArray(name);
    }
    void theTypesOfQueuedSignalsAreKnownByName()
    {
        QFETCH(QByteArray, name);
        const int type = QMetaType::type(name.constData());
        QVERIFY(type != QMetaType::UnknownType);
        // The lists also travel inside QVariant and read back as sequences.
        if (name.startsWith("QList<"))
            QVERIFY(QVariant(type, nullptr).canConvert<QVariantList>());
    }

    void projectSlotsKeepTheListAndTheCurrentProject()
    {
        kiln_sceneanalysis& service = m_fixture->service();
        QSignalSpy current(&service, &kiln_sceneanalysis::sigCurrentProjChanged);
        QSignalSpy loadEnd(&service, &kiln_sceneanalysis::sigLoadProjectEnd);
        service.onLoadProjects({});
        QCOMPARE(current.size(), 0);
        QCOMPARE(loadEnd.size(), 1);
        QVERIFY(!service.hasProject());

        const QList<Project> projects = EngineFixture::allProjects();
        service.onLoadProjects(projects);
        QCOMPARE(current.takeLast().first().toString(), projects.first().ProjId);
        QVERIFY(service.project("nope").ProjId.isEmpty());

        service.setCurrent(projects.at(0));
        service.onRemoveProject(projects.at(1)); // not current: the next one takes its place
        QCOMPARE(current.takeLast().first().toString(), projects.at(2).ProjId);
        QCOMPARE(service.currentProject().ProjId, projects.at(0).ProjId);
        service.onRemoveProject(projects.last());
        QCOMPARE(current.takeLast().first().toString(), QString());

        Project unknown = EngineFixture::project(RENDER_MAYA);
        unknown.ProjId = "elsewhere";
        unknown.ProjName = "changed";
        service.onUpdateProject(unknown);
        QCOMPARE(service.project(projects.first().ProjId).ProjName, projects.first().ProjName);
        Project renamed = projects.first();
        renamed.ProjName = "renamed";
        service.onUpdateProject(renamed);
        QCOMPARE(service.currentProject().ProjName, QString("renamed"));
    }

    void settingLookupFromAPoolThreadIsAnsweredInPlace()
    {
        kiln_sceneanalysis& service = m_fixture->service();
        connect(
            &service, &kiln_sceneanalysis::sigGetGeneralConfig, this,
            [](QString key, QVariant& value) { value = key + "-answer"; }, Qt::DirectConnection);
        const QVariant answer = QtConcurrent::run([&service] {
                                    QVariant value;
                                    Q_EMIT service.engine()->sigGetGeneralConfig("maxpackagetype", value);
                                    return value;
                                }).result();
        QCOMPARE(answer.toString(), QString("maxpackagetype-answer"));
    }

    void storedScenesComeBackIntoTheirQueues()
    {
        kiln_sceneanalysis& service = m_fixture->service();
        m_fixture->general().setargument = true;
        m_fixture->applyGeneral();
        QSignalSpy removed(&service, &kiln_sceneanalysis::sigRemoveFromDb);
        QSignalSpy shown(&service, &kiln_sceneanalysis::sigLoadSceneForUi);
        QSignalSpy uploads(&service, &kiln_sceneanalysis::sigUpload);
        service.onLoadScene({storedScene("gone", 11), storedScene("", 3), storedScene("orphan", 3, "deleted"),
                             storedScene("committed", 10), storedScene("done", 3), storedScene("warned", 7),
                             storedScene("failed", 5), storedScene("paused", 6), storedScene("waiting", 1),
                             storedScene("interrupted", 2), storedScene("packing", 9)});
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.first().first().value<QList<Scene>>().first().SceneId, QString("gone"));
        QCOMPARE(uploads.size(), 0);
        kiln_scene_types::SceneData& data = service.data();
        QCOMPARE(idsOf(data.failed), QStringList({"orphan", "failed"}));
        QCOMPARE(idsOf(data.committed), QStringList({"committed"}));
        QCOMPARE(idsOf(data.ended), QStringList({"done", "warned"}));
        QCOMPARE(idsOf(data.paused), QStringList({"paused"}));
        QCOMPARE(idsOf(data.waiting), QStringList({"waiting", "interrupted", "packing"}));
        const auto ui = shown.first().first().value<QList<Scene>>();
        QCOMPARE(ui.size(), 8); // all but the deleted, the id-less and the committed
        const Scene orphan = ui.at(ui.indexOf(storedScene("orphan", 0)));
        QCOMPARE(orphan.AnalysisStatus, 4);
        QCOMPARE(uint(orphan.ErrorCode), 0x80000000u);
        const Scene interrupted = ui.at(ui.indexOf(storedScene("interrupted", 0)));
        QCOMPARE(interrupted.AnalysisStatus, 1);
        QCOMPARE(interrupted.ErrorCode, 0);
        QVERIFY(interrupted.ResultFile.isEmpty());
    }

    void finishedStoredScenesGoStraightToUploadWithoutSetArgument()
    {
        kiln_sceneanalysis& service = m_fixture->service();
        QSignalSpy uploads(&service, &kiln_sceneanalysis::sigUpload);
        QSignalSpy shown(&service, &kiln_sceneanalysis::sigLoadSceneForUi);
        service.onLoadScene({storedScene("done", 3)});
        QCOMPARE(uploads.size(), 1);
        QCOMPARE(uploads.first().first().value<QList<Scene>>().first().AnalysisStatus, 10);
        QCOMPARE(idsOf(service.data().committed), QStringList({"done"}));
        QVERIFY(shown.first().first().value<QList<Scene>>().isEmpty());
    }

    void queueNumbersAndPriority()
    {
        kiln_sceneanalysis& service = m_fixture->service();
        kiln_scene_types::SceneData& data = service.data();
        service.onInsertQueue({storedScene("x", 1)}, 5, true);
        service.onInsertQueue({storedScene("y", 1)}, -1, true);
        for (int number = 0; number < 5; ++number)
            QVERIFY(idsOf(*data.queue(number)).isEmpty());
        service.onInsertQueue({storedScene("a", 1), storedScene("b", 1), storedScene("c", 1)}, 0, true);
        service.onInsertQueue({storedScene("z", 1)}, 0, false);
        QCOMPARE(idsOf(data.waiting), QStringList({"z", "a", "b", "c"}));
        service.onPriority({storedScene("c", 1), storedScene("b", 1), storedScene("a", 3)});
        QCOMPARE(idsOf(data.waiting), QStringList({"c", "b", "z", "a"}));
        service.onPauseScene({storedScene("b", 1)});
        QCOMPARE(idsOf(data.waiting), QStringList({"c", "z", "a"}));
        QCOMPARE(idsOf(data.paused), QStringList({"b"}));
        service.onStartScene({storedScene("b", 1)}); // only paused scenes start
        QCOMPARE(idsOf(data.waiting), QStringList({"c", "z", "a"}));
        Scene paused = storedScene("b", 6);
        service.onStartScene({paused});
        QCOMPARE(idsOf(data.waiting), QStringList({"c", "z", "a", "b"}));
        QVERIFY(idsOf(data.paused).isEmpty());
    }

    void commitRoadFromPreCommitToClear()
    {
        kiln_sceneanalysis& service = m_fixture->service();
        QSignalSpy stored(&service, &kiln_sceneanalysis::sigUpdateFromDb);
        QSignalSpy uploads(&service, &kiln_sceneanalysis::sigUpload);
        QSignalSpy commits(&service, &kiln_sceneanalysis::sigHttpCommit);
        QSignalSpy ends(&service, &kiln_sceneanalysis::sigCommitEnd);
        QSignalSpy removed(&service, &kiln_sceneanalysis::sigRemoveFromDb);
        const QString work = m_fixture->general().scriptTempPath + "/one";
        QDir().mkpath(work);
        Scene one = storedScene("one", 3);
        one.ResultFile = work + "/one.ret";
        QFile(one.ResultFile).open(QIODevice::WriteOnly);
        one.CompressFile = work + "/one.7z";
        QFile(one.CompressFile).open(QIODevice::WriteOnly);
        Scene two = storedScene("two", 7);
        service.onInsertQueue({one, two}, 2, true);
        service.onPreCommit({one, two});
        QTRY_COMPARE_WITH_TIMEOUT(uploads.size(), 1, kiln_test::kEventBoundMs);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().first().value<QList<Scene>>().size(), 2);
        QCOMPARE(uploads.size(), 1);
        QCOMPARE(uploads.first().first().value<QList<Scene>>().first().AnalysisStatus, 10);
        QCOMPARE(idsOf(service.data().committed), QStringList({"one", "two"}));
        QVERIFY(idsOf(service.data().ended).isEmpty());

        service.onCommit("unknown");
        QCOMPARE(ends.takeFirst(), QVariantList({"unknown", false}));
        service.onCommit("one");
        QCOMPARE(commits.size(), 1);
        const Scene sent = commits.first().first().value<Scene>();
        QCOMPARE(sent.SceneId, QString("one"));
        QCOMPARE(sent.AnalysisResult.render_setting.pre_frame, QString("false"));
        const QJsonObject document = QJsonDocument::fromJson(commits.first().at(1).toString().toUtf8()).object();
        QCOMPARE(document.value("tag_id").toString(), QString("p2000"));

        service.onCommitEnd("two", false);
        QCOMPARE(idsOf(service.data().committed), QStringList({"one", "two"}));
        service.onCommitEnd("one", true);
        QCOMPARE(ends.takeLast(), QVariantList({"one", true}));
        QCOMPARE(idsOf(service.data().committed), QStringList({"two"}));
        QCOMPARE(removed.last().first().value<QList<Scene>>().first().SceneId, QString("one"));
        QVERIFY(!QFile::exists(work + "/one.7z"));
    }

    // A submit that cannot be made or is not accepted is told to the user, with the scene's name when known and
    // never with its id, which means nothing to a user.
    void failedCommitIsToldToTheUser()
    {
        kiln_sceneanalysis& service = m_fixture->service();
        QSignalSpy told(&service, &kiln_sceneanalysis::sigRaiseErrorMsgBox);
        QSignalSpy ends(&service, &kiln_sceneanalysis::sigCommitEnd);
        service.onCommit("gone");
        QCOMPARE(ends.takeFirst(), QVariantList({"gone", false}));
        QCOMPARE(told.size(), 1);
        const QString unnamed = told.takeFirst().first().toString();
        QVERIFY2(unnamed.contains("not submitted") && !unnamed.contains("gone"), qPrintable(unnamed));

        Scene refused = storedScene("refused", 3);
        QSignalSpy uploads(&service, &kiln_sceneanalysis::sigUpload);
        service.onPreCommit({refused});
        QTRY_COMPARE_WITH_TIMEOUT(uploads.size(), 1, kiln_test::kEventBoundMs);
        service.onSubmitFailed("refused");
        QCOMPARE(told.size(), 1);
        QVERIFY(told.first().first().toString().contains(refused.SceneName));
        // A failed end alone (a refused session, arrears) has its own notice elsewhere.
        service.onCommitEnd("refused", false);
        QCOMPARE(told.size(), 1);
    }

    void commitFollowsTheAutoDownloadSettingInForce_data()
    {
        QTest::addColumn<int>("atAnalysis");
        QTest::addColumn<int>("atCommit");
        QTest::addRow("turned off after the analysis") << 1 << 0;
        QTest::addRow("turned on after the analysis") << 0 << 1;
    }
    void commitFollowsTheAutoDownloadSettingInForce()
    {
        QFETCH(int, atAnalysis);
        QFETCH(int, atCommit);
        kiln_sceneanalysis& service = m_fixture->service();
        QSignalSpy stored(&service, &kiln_sceneanalysis::sigUpdateFromDb);
        QSignalSpy uploads(&service, &kiln_sceneanalysis::sigUpload);
        QSignalSpy commits(&service, &kiln_sceneanalysis::sigHttpCommit);
        Scene scene = storedScene("analysed", 3);
        scene.AutoDownload = atAnalysis;
        service.onInsertQueue({scene}, 2, true);
        m_fixture->general().autodownload = atCommit;
        m_fixture->applyGeneral();

        service.onPreCommit({scene});
        QTRY_COMPARE_WITH_TIMEOUT(uploads.size(), 1, kiln_test::kEventBoundMs);
        QCOMPARE(stored.last().first().value<QList<Scene>>().first().AutoDownload, atCommit);
        QCOMPARE(uploads.last().first().value<QList<Scene>>().first().AutoDownload, atCommit);
        service.onCommit("analysed");
        QCOMPARE(commits.size(), 1);
        const QJsonObject document = QJsonDocument::fromJson(commits.first().at(1).toString().toUtf8()).object();
        QCOMPARE(document.value("auto_download").toInt(-1), atCommit);
    }

    void pluginSceneIsCommittedWithItsOwnSettings()
    {
        kiln_sceneanalysis& service = m_fixture->service();
        QSignalSpy commits(&service, &kiln_sceneanalysis::sigHttpCommit);
        Scene scene = storedScene("plugin", 10);
        scene.SceneType = RENDER_MAX;
        scene.ParamSet.from = 1;
        scene.ParamSet.blocks = 1;
        scene.ParamSet.split_render = true;
        scene.AnalysisResult.version = "undefined";
        service.onInsertQueue({scene}, 3, true);
        m_fixture->general().renderListMax.insert("3ds Max 2019", {"/x/3dsmax", "soft-2019"});
        m_fixture->applyGeneral();
        QVERIFY(QMetaObject::invokeMethod(&service, "onExtendedAnalysis", Q_ARG(int, 1), Q_ARG(QString, "[]")));
        // The last accepted request's version is what "undefined" becomes; set one through a request.
        pluginRequest(makeRequest("2019"));
        service.onCommit("plugin");
        const Scene sent = commits.last().first().value<Scene>();
        QCOMPARE(sent.ParamSet.blocks, 0);
        QCOMPARE(sent.ParamSet.split_render, false);
        QCOMPARE(sent.ParamSet.design_sketch, true);
        QCOMPARE(sent.AnalysisResult.version, QString("2019"));
        QCOMPARE(sent.ParamSet.soft_id, QString("soft-2019"));
        QVERIFY(QJsonDocument::fromJson(commits.last().at(1).toString().toUtf8()).isObject());
    }

    void pluginRequestsAreAnsweredWithTheirCodes_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("messageBox");
        QTest::addRow("not an object") << "array" << 10007 << true;
        QTest::addRow("scene file missing") << "no-scene" << 10005 << true;
        QTest::addRow("result file missing") << "no-result" << 10006 << true;
        QTest::addRow("result outside the plug-in folder") << "result-outside" << 10006 << true;
        QTest::addRow("result linked out of the folder") << "result-link" << 10006 << true;
        QTest::addRow("package outside the plug-in folder") << "package-outside" << 10005 << true;
        QTest::addRow("not a 3ds Max project") << "maya-project" << 10002 << false;
        QTest::addRow("other 3ds Max version") << "version" << 10003 << false;
        QTest::addRow("not a design sketch") << "no-sketch" << 10004 << false;
        QTest::addRow("accepted") << "" << 10001 << false;
    }
    void pluginRequestsAreAnsweredWithTheirCodes()
    {
        QFETCH(QString, change);
        QFETCH(int, code);
        QFETCH(bool, messageBox);
        kiln_sceneanalysis& service = m_fixture->service();
        QSignalSpy boxes(&service, &kiln_sceneanalysis::sigRaiseErrorMsgBox);
        QJsonObject request = makeRequest("2018");
        const QString outside = m_fixture->scenesFolder() + "/outside.ret";
        QFile(outside).open(QIODevice::WriteOnly);
        if (change == "no-scene")
            request.insert("scenePath", m_fixture->scenesFolder() + "/none.max");
        else if (change == "no-result")
            request.insert("filePath", service.pluginFolder() + "/none.ret");
        else if (change == "result-outside")
            request.insert("filePath", outside);
        else if (change == "result-link") {
            QFile::link(outside, service.pluginFolder() + "/link.ret");
            request.insert("filePath", service.pluginFolder() + "/link.ret");
        } else if (change == "package-outside")
            request.insert("compressPath", m_fixture->scenesFolder() + "/x.7z");
        else if (change == "maya-project")
            service.setCurrent(EngineFixture::project(RENDER_MAYA));
        else if (change == "version")
            request.insert("maxVersion", "2020");
        else if (change == "no-sketch") {
            Project p = designSketch();
            p.ProjSetting.design_sketch = false;
            service.setCurrent(p);
        }
        const QString body = change == "array" ? QString("[1]") : QString::fromUtf8(QJsonDocument(request).toJson());
        QCOMPARE(pluginRequest(body), QString("{\"ret\":%1}").arg(code));
        QCOMPARE(boxes.size(), messageBox ? 1 : 0);
        QVERIFY(QFile::exists(outside));
        const bool accepted = code == 10001;
        QCOMPARE(QFile::exists(request.value("filePath").toString()), !accepted && change != "no-result");
        if (accepted)
            QTRY_COMPARE_WITH_TIMEOUT(idsOf(service.data().committed).size(), 1, kiln_test::kEventBoundMs);
        else
            QCOMPARE(idsOf(service.data().committed).size(), 0);
        if (accepted) {
            Scene scene = service.data().committed.scenes.at(0);
            QCOMPARE(scene.ResultFile, m_fixture->general().scriptTempPath + "/shot/" + scene.SceneId + ".ret");
            QVERIFY(QFile::exists(scene.ResultFile));
            // The scene's copy is its user's alone.
            QCOMPARE(QFile::permissions(scene.ResultFile)
                         & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QCOMPARE(scene.CompressState, 3);
            QCOMPARE(scene.ParamSet.from, 1);
            // The same package and result again: already committed, nothing changes.
            QFile::copy(scene.ResultFile, request.value("filePath").toString());
            QCOMPARE(pluginRequest(QString::fromUtf8(QJsonDocument(request).toJson())), QString("{\"ret\":10009}"));
            QVERIFY(QFile::exists(request.value("filePath").toString()));
        }
    }

    // The plug-in may send its request again before the first one's scene has reached the upload side (its files
    // still on their way to the disk): that scene is already committed.
    void aPluginSceneOnItsWayIsAlreadyCommitted()
    {
        kiln_sceneanalysis& service = m_fixture->service();
        const QJsonObject request = makeRequest("2018");
        const QString result = request.value("filePath").toString();
        QVERIFY(QFile::copy(result, result + ".again"));
        const auto held = std::make_shared<QSemaphore>();
        const auto release = qScopeGuard([held] { held->release(); });
        service.resultWriter().run([held] { held->acquire(); });
        QCOMPARE(pluginRequest(request), QString("{\"ret\":10001}"));
        QVERIFY(QFile::rename(result + ".again", result)); // the accepted request's file went
        QCOMPARE(pluginRequest(request), QString("{\"ret\":10009}"));
    }

    void duplicateJobRepliesBecomeScenes_data()
    {
        QTest::addColumn<QString>("job");
        QTest::addColumn<int>("packageType");
        QTest::addColumn<QString>("currentProject");
        QTest::addColumn<QString>("projId");
        QTest::addColumn<QString>("destPath");
        QTest::addColumn<bool>("refused");
        QTest::addRow("3ds Max with its folder") << "max-dir" << 0 << ""
                                                 << "p1000"
                                                 << "jobs/shot" << false;
        QTest::addRow("3ds Max without folder, type 0") << "max-nodir" << 0 << ""
                                                        << "p1000"
                                                        << "project 1000" << false;
        QTest::addRow("3ds Max without folder, type 1") << "max-nodir" << 1 << ""
                                                        << "p1000"
                                                        << "shot_" << false;
        QTest::addRow("3ds Max without folder, type 2") << "max-nodir" << 2 << ""
                                                        << "p1000"
                                                        << "" << false;
        QTest::addRow("Maya on a drive") << "maya-drive" << 1 << ""
                                         << "p2000"
                                         << "/proj/scenes" << false;
        QTest::addRow("project gone, current is 3ds Max") << "project-gone" << 1 << "p1000"
                                                          << "p1000"
                                                          << "lost_" << false;
        QTest::addRow("project gone, current is Maya") << "project-gone" << 1 << "p2000"
                                                       << ""
                                                       << "" << true;
        QTest::addRow("hostile name") << "hostile-name" << 1 << ""
                                      << ""
                                      << "" << true;
    }
    void duplicateJobRepliesBecomeScenes()
    {
        QFETCH(QString, job);
        QFETCH(int, packageType);
        QFETCH(QString, currentProject);
        QFETCH(QString, projId);
        QFETCH(QString, destPath);
        QFETCH(bool, refused);
        kiln_sceneanalysis& service = m_fixture->service();
        m_fixture->general().maxpackagetype = packageType;
        m_fixture->applyGeneral();
        if (!currentProject.isEmpty())
            service.setCurrent(service.project(currentProject));
        QSignalSpy scenes(&service, &kiln_sceneanalysis::sigDuplicateJobRep2ParamSetSA);
        QSignalSpy boxes(&service, &kiln_sceneanalysis::sigRaiseErrorMsgBox);
        service.OnDuplicateJobRep2ParamSetSA(fetchJob(job));
        QCOMPARE(boxes.size(), refused ? 1 : 0);
        QCOMPARE(scenes.size(), refused ? 0 : 1);
        if (refused)
            return;
        const Scene scene = scenes.first().first().value<Scene>();
        QCOMPARE(scenes.first().at(1).value<Project>().ProjId, projId);
        QCOMPARE(scene.ProjId, projId);
        QCOMPARE(scene.stype, 1);
        QCOMPARE(scene.OutputKey.size(), 6);
        if (destPath.isEmpty())
            QVERIFY(scene.SceneFile.dest_path.isEmpty());
        else
            QVERIFY(scene.SceneFile.dest_path.startsWith(destPath));
        if (destPath == "shot_")
            QCOMPARE(scene.SceneFile.dest_path, "shot_" + scene.OutputKey);
        if (job == "max-dir") {
            QCOMPARE(scene.analysis_id, QString("a-77"));
            QCOMPARE(scene.SceneFile.dest_file, QDir::toNativeSeparators("/jobs/shot/shot.max"));
            const kiln_scene_types::RenderSetting& r = scene.AnalysisResult.render_setting;
            QCOMPARE(r.end_frame, QString("100.5"));
            QCOMPARE(r.cameras.at(1).width, QString("640"));
            QCOMPARE(r.cameras.at(0).width, QString("1920"));
            QCOMPARE(r.cameras.at(0).customer_frame, QString("1-5,7-12,3"));
            QCOMPARE(scene.AnalysisResult.drivers, QStringList({"E:"}));
            QCOMPARE(scene.AnalysisResult.vray_setting.irradmap_load_filename,
                     QDir::toNativeSeparators("jobs/shot/cache/irr.vrmap"));
        }
        if (job == "maya-drive")
            QVERIFY(scene.AnalysisResult.drivers.isEmpty());
    }

    void duplicateJobRepliesOfOtherApplications()
    {
        kiln_sceneanalysis& service = m_fixture->service();
        QSignalSpy scenes(&service, &kiln_sceneanalysis::sigDuplicateJobRep2ParamSetSA);
        service.OnDuplicateJobRep2ParamSetSA(fetchJob("houdini"));
        service.OnDuplicateJobRep2ParamSetSA(fetchJob("clarisse"));
        service.OnDuplicateJobRep2ParamSetSA(fetchJob("no-tag"));
        service.OnDuplicateJobRep2ParamSetSA(fetchJob("max-share"));
        QCOMPARE(scenes.size(), 3);
        const Scene houdini = scenes.at(0).first().value<Scene>();
        QCOMPARE(houdini.AnalysisResult.nodes.first().node_name, QString("/out/cache"));
        QCOMPARE(houdini.AnalysisResult.nodes.first().image_format, QString("bgeo.sc"));
        QCOMPARE(houdini.ParamSet.proj_dir, QString("/home/u/fx"));
        const Scene clarisse = scenes.at(1).first().value<Scene>();
        QCOMPARE(clarisse.AnalysisResult.clarisse_setting.images.size(), 1);
        QCOMPARE(clarisse.AnalysisResult.clarisse_setting.images.first().layers.first().render_setting.output,
                 QString("/r/l1"));
        const Scene share = scenes.at(2).first().value<Scene>();
        QCOMPARE(share.AnalysisResult.drivers, QStringList({"//srv/share/"}));
    }

    // A refused reply reaches the user as the service worded it; a reply without a job and without a refusal does
    // not.
    void refusedDuplicateIsTold()
    {
        kiln_sceneanalysis& service = m_fixture->service();
        QSignalSpy scenes(&service, &kiln_sceneanalysis::sigDuplicateJobRep2ParamSetSA);
        QSignalSpy boxes(&service, &kiln_sceneanalysis::sigRaiseErrorMsgBox);
        service.OnDuplicateJobRep2ParamSetSA(fetchJob("no-such-job"));
        service.OnDuplicateJobRep2ParamSetSA(QJsonDocument(QJsonObject{{"ret", 0}, {"data", QJsonObject()}}));
        QCOMPARE(scenes.size(), 0);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().first().toString(), QString("The job cannot be duplicated: job not found"));
    }

    void copiedCommandLineNamesTheAnalyser()
    {
        kiln_sceneanalysis& service = m_fixture->service();
        Scene scene = storedScene("copy", 3);
        scene.SceneName = "copy";
        scene.SceneFile = kiln_scene_types::SceneFile(m_fixture->scenesFolder() + "/copy.mb");
        service.onBuildCmd(scene);
        const QString text = QGuiApplication::clipboard()->text();
        QVERIFY(text.startsWith("\"" + m_fixture->general().renderListMaya.value("2018").first + "\" "));
        QVERIFY(text.contains("-noAutoloadPlugins"));
        QVERIFY(text.contains("copy.mb"));
    }

private:
    Project designSketch(const QString& version = "2018") const
    {
        Project p = EngineFixture::project(RENDER_MAX);
        p.ProjSetting.soft_version = "3ds Max " + version;
        p.ProjSetting.design_sketch = true;
        return p;
    }

    /// A sound plug-in request for 3ds Max @p version, with its files in the plug-in's folder.
    QJsonObject makeRequest(const QString& version)
    {
        kiln_sceneanalysis& service = m_fixture->service();
        service.setCurrent(designSketch(version));
        const QString folder = service.pluginFolder() + "/compress";
        const QString scenePath = m_fixture->scenesFolder() + "/shot.max";
        QFile(scenePath).open(QIODevice::WriteOnly);
        const QString result = service.pluginFolder() + "/shot.ret";
        QFile file(result);
        file.open(QIODevice::WriteOnly);
        file.write(QJsonDocument(QJsonObject{{"application", "3ds max"}, {"name", "C:\\scenes\\shot.max"}}).toJson());
        file.close();
        // Readable by everyone, as a plug-in may leave it.
        QFile::setPermissions(result, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                          | QFileDevice::ReadOther);
        QFile package(folder + "/shot.7z");
        package.open(QIODevice::WriteOnly);
        package.write("7z");
        return QJsonObject{{"filePath", result},
                           {"scenePath", scenePath},
                           {"maxVersion", version},
                           {"compressPath", folder + "/shot.7z"}};
    }
    QString pluginRequest(const QJsonObject& request)
    {
        return pluginRequest(QString::fromUtf8(QJsonDocument(request).toJson()));
    }
    QString pluginRequest(const QString& body)
    {
        QSignalSpy replies(&m_fixture->service(), &kiln_sceneanalysis::sigExtendedAnalysisReply);
        m_fixture->service().onExtendedAnalysis(7, body);
        return replies.size() == 1 && replies.first().first().toInt() == 7 ? replies.first().at(1).toString()
                                                                           : QString();
    }

    /// The reply of the stand-in service's 1020 route for @p job, as the HTTP bridge hands it on.
    QJsonDocument fetchJob(const QString& job)
    {
        if (!m_farm) {
            m_farm.reset(new localfarm::LocalFarm);
            if (!m_farm->start())
                return QJsonDocument();
            m_farm->addUser("dup", "pw");
            QUrlQuery form;
            form.addQueryItem("username", "dup");
            form.addQueryItem("password", "pw");
            QNetworkRequest login(QUrl(m_farm->baseUrl() + "/api/web/v1/user/login"));
            login.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
            const QJsonDocument reply = wait(m_network.post(login, form.toString(QUrl::FullyEncoded).toUtf8()));
            m_token = reply.object().value("data").toObject().value("token").toString();
        }
        QUrl url(m_farm->baseUrl() + "/api/web/v1/job/job_analysis_result");
        url.setQuery(QString("job_id=%1&username=dup&token=%2").arg(job, m_token));
        return wait(m_network.get(QNetworkRequest(url)));
    }
    static QJsonDocument wait(QNetworkReply* reply)
    {
        QSignalSpy done(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            done.wait(kiln_test::kEventBoundMs);
        const QJsonDocument document = QJsonDocument::fromJson(reply->readAll());
        reply->deleteLater();
        return document;
    }

    std::unique_ptr<EngineFixture> m_fixture;
    std::unique_ptr<localfarm::LocalFarm> m_farm;
    QNetworkAccessManager m_network;
    QString m_token;
};

KILN_TEST_MAIN(TestService)
#include "TestService.moc"
