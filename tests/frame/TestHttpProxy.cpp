// The HTTP bridge against the stand-in service through the real engine, and its reply handlers on crafted replies.

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "ProjectFixture.h"
#include "ProjectRoutes.h"
#include "kiln_general_set.h"
#include "kiln_http_proxy.h"
#include "kiln_project_types.h"
#include "kiln_testmain.h"

using kiln_general_types::Project;

namespace {

QJsonDocument doc(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json));
}

kiln_httpparam withUserData(const QVariant& data)
{
    kiln_httpparam p;
    p.getTagList(data);
    return p;
}

} // namespace

class TestHttpProxy final : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<EngineFixture> f;
    kiln_general_types::GeneralSet m_set;
    std::unique_ptr<kiln_http_proxy> m_proxy;

    QJsonObject lastSettings(const QString& path)
    {
        const QList<localfarm::HttpRequest> requests = f->m_farm.http().requests(path);
        if (requests.isEmpty())
            return {};
        return QJsonDocument::fromJson(requests.last().param("tag_settings").toUtf8()).object();
    }

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<EngineFixture>();
        QVERIFY(f->login());
    }
    void init()
    {
        m_set = kiln_general_types::GeneralSet();
        m_proxy = std::make_unique<kiln_http_proxy>(&m_set, f->m_engine.get(), nullptr);
    }
    void cleanup() { m_proxy.reset(); }
    void cleanupTestCase() { f.reset(); }

    void poolReplyFillsTheMapAndRequestsProjectsOnce()
    {
        f->m_farm.setProjects({QJsonObject{
            {"tag_id", "t1"}, {"tag_name", "Shots"}, {"tag_settings", R"({"tag_type":4096,"tag_pool":"cpu-1"})"}}});
        QSignalSpy pools(m_proxy.get(), &kiln_http_proxy::sigPoolChanged);
        QSignalSpy general(m_proxy.get(), &kiln_http_proxy::sigGeneralSetChanged);
        QSignalSpy loaded(m_proxy.get(), &kiln_http_proxy::sigLoadProjectsEnd);
        const int tagRequests = f->m_farm.http().requestCount("/api/web/v1/job/tags");
        m_proxy->onLoadProjectsBegin({});
        QVERIFY(pools.wait(kiln_test::kEventBoundMs));
        QCOMPARE(general.count(), 1);
        QCOMPARE(m_set.pools.keys(), QStringList({"cpu-1", "gpu-1"}));
        QCOMPARE(m_set.pools.value("gpu-1").pool_name, QString("GPU pool"));
        QCOMPARE(m_set.pools.value("gpu-1").pool_type, 3);
        QCOMPARE(m_set.pools.value("gpu-1").index, 1);
        QCOMPARE(general.first().at(0).value<kiln_general_types::GeneralSet>().pools.size(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, kiln_test::kEventBoundMs);
        const auto projects = loaded.first().at(0).value<QList<Project>>();
        QCOMPARE(projects.size(), 1);
        QCOMPARE(projects.first().ProjName, QString("Shots"));
        QCOMPARE(projects.first().Suffixs, kiln_types::renderType2Suffixs(kiln_general_types::RENDER_MAX));

        // A second pool reply (the project dialog's reload) keeps old pools and asks for no project list.
        f->m_farm.projects().setPools(QJsonArray{QJsonObject{{"pool_id", "new"}, {"pool_name", "New"}}});
        m_proxy->reLoadPool();
        QVERIFY(pools.wait(kiln_test::kEventBoundMs));
        QCOMPARE(m_set.pools.keys(), QStringList({"cpu-1", "gpu-1", "new"}));
        QCOMPARE(m_set.pools.value("new").pool_type, 0);
        QTest::qWait(100);
        QCOMPARE(f->m_farm.http().requestCount("/api/web/v1/job/tags"), tagRequests + 1);
        QCOMPARE(loaded.count(), 1);
        f->m_farm.projects().setPools(localfarm::ProjectRoutes::defaultPools());
        f->m_farm.setProjects({});
    }

    void refusedPoolRepliesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addRow("no data") << QByteArray(R"({"ret":0,"msg":"success"})");
        QTest::addRow("msg not success") << QByteArray(R"({"ret":0,"msg":"busy","data":[{"pool_id":"x"}]})");
        QTest::addRow("ret not a number") << QByteArray(R"({"ret":"abc","data":[{"pool_id":"x"}]})");
        QTest::addRow("ret refusing") << QByteArray(R"({"ret":5,"data":[{"pool_id":"x"}]})");
        QTest::addRow("array") << QByteArray(R"([{"pool_id":"x"}])");
        QTest::addRow("not JSON") << QByteArray("<html>");
    }
    void refusedPoolRepliesChangeNothing()
    {
        QFETCH(QByteArray, reply);
        QSignalSpy pools(m_proxy.get(), &kiln_http_proxy::sigPoolChanged);
        QSignalSpy general(m_proxy.get(), &kiln_http_proxy::sigGeneralSetChanged);
        QSignalSpy log(m_proxy.get(), &kiln_http_proxy::sigLog);
        const int tagRequests = f->m_farm.http().requestCount("/api/web/v1/job/tags");
        m_proxy->parsePoolList(kiln_httpparam(), QJsonDocument::fromJson(reply));
        QCOMPARE(pools.count(), 0);
        QCOMPARE(general.count(), 0);
        QVERIFY(m_set.pools.isEmpty());
        QCOMPARE(log.count(), 1); // the reply is logged all the same
        QTest::qWait(100);
        QCOMPARE(f->m_farm.http().requestCount("/api/web/v1/job/tags"), tagRequests);
    }

    void projectListMergesWithStoredProjects()
    {
        Project stored = project("a", "Old name", kiln_general_types::RENDER_MAYA);
        stored.Suffixs = QStringList{"ma"};
        stored.ProjSetting.soft_version = "2020";
        stored.ProjSetting.soft_path = "/opt/maya";
        stored.ProjSetting.output_dir = "/out";
        stored.ProjSetting.node_pool = "old-pool";
        QSignalSpy loaded(m_proxy.get(), &kiln_http_proxy::sigLoadProjectsEnd);
        auto text = [](const QJsonObject& o) {
            return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
        };
        const QJsonObject gpuSettings{{"tag_type", "4096"},
                                      {"tag_sub_type", 16384.0},
                                      {"tag_graphics", "2"},
                                      {"tag_renderer", "rs"},
                                      {"tag_spilt", true}};
        const QJsonObject storedSettings{
            {"tag_type", 16384.7}, {"tag_pool", "p2"}, {"soft_version", "2024"}, {"tag_autoload_plugin", true}};
        const QJsonArray tags{
            QJsonObject{{"tag_id", "b"}, {"tag_name", "Gpu"}, {"tag_settings", text(gpuSettings)}},
            QJsonObject{{"tag_id", "a"}, {"tag_name", "New name"}, {"tag_settings", text(storedSettings)}},
            QJsonObject{{"tag_id", "c"}, {"tag_name", "Bare"}},
            QJsonObject{{"tag_id", "d"}, {"tag_name", "Broken"}, {"tag_settings", "not json"}}};
        m_proxy->parseProjectList(withUserData(QVariant::fromValue(QList<Project>{stored})),
                                  QJsonDocument(QJsonObject{{"ret", 0}, {"data", tags}}));
        QCOMPARE(loaded.count(), 1);
        const auto projects = loaded.first().at(0).value<QList<Project>>();
        QCOMPARE(projects.size(), 4);
        // The service's order; the GPU project reads back without the design-sketch flag.
        const Project gpu = projects.at(0);
        QCOMPARE(gpu.ProjId, QString("b"));
        QCOMPARE(gpu.ProjType, int(kiln_general_types::RENDER_MAX));
        QVERIFY(gpu.ProjSetting.gpu);
        QVERIFY(!gpu.ProjSetting.design_sketch);
        QVERIFY(!gpu.ProjSetting.split_render);
        QCOMPARE(gpu.ProjSetting.graphics, QString("2"));
        QCOMPARE(gpu.ProjSetting.renderer, QString("rs"));
        // The stored project takes the service's name, type, pool and plug-in flag and keeps the rest.
        const Project merged = projects.at(1);
        QCOMPARE(merged.ProjName, QString("New name"));
        QCOMPARE(merged.ProjType, int(kiln_general_types::RENDER_HOUDINI));
        QCOMPARE(merged.ProjSetting.node_pool, QString("p2"));
        QVERIFY(merged.ProjSetting.autoload_plugin);
        QCOMPARE(merged.ProjSetting.soft_version, QString("2020"));
        QCOMPARE(merged.ProjSetting.soft_path, QString("/opt/maya"));
        QCOMPARE(merged.ProjSetting.output_dir, QString("/out"));
        QCOMPARE(merged.Suffixs, QStringList{"ma"});
        // Without settings, or with settings that are not JSON: type 0 and no suffixes.
        QCOMPARE(projects.at(2).ProjType, 0);
        QVERIFY(projects.at(2).Suffixs.isEmpty());
        QCOMPARE(projects.at(3).ProjType, 0);
        QCOMPARE(projects.at(3).ProjName, QString("Broken"));
    }

    void settingsDocumentsByType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("gpu");
        QTest::addColumn<bool>("sketch");
        QTest::addColumn<QVariant>("createSub"); // invalid: no sub-type key
        QTest::addColumn<QVariant>("updateSub");
        QTest::addColumn<bool>("graphics");
        const QVariant none;
        QTest::addRow("max plain") << 0x1000 << false << false << QVariant(4096) << none << false;
        QTest::addRow("max sketch") << 0x1000 << false << true << QVariant(8192) << QVariant(8192) << false;
        QTest::addRow("max sketch+gpu") << 0x1000 << true << true << QVariant(16384) << QVariant(16384) << true;
        // The GPU choice is kept at creation too.
        QTest::addRow("max gpu") << 0x1000 << true << false << QVariant(16384) << QVariant(16384) << true;
        QTest::addRow("c4d gpu") << 0x8000 << true << false << QVariant(16384) << QVariant(16384) << true;
        QTest::addRow("c4d cpu") << 0x8000 << false << false << none << none << false;
        QTest::addRow("maya gpu") << 0x2000 << true << false << QVariant(16384) << QVariant(16384) << true;
        QTest::addRow("houdini cpu") << 0x4000 << false << false << none << none << false;
        QTest::addRow("clarisse") << 0x10001 << false << false << QVariant(4096) << QVariant(4096) << false;
    }
    void settingsDocumentsByType()
    {
        QFETCH(int, type);
        QFETCH(bool, gpu);
        QFETCH(bool, sketch);
        QFETCH(QVariant, createSub);
        QFETCH(QVariant, updateSub);
        QFETCH(bool, graphics);
        Project p = project(QString(), "Doc " + QString::number(type), type);
        p.ProjSetting.gpu = gpu;
        p.ProjSetting.design_sketch = sketch;
        p.ProjSetting.split_render = true;
        p.ProjSetting.blocks = 6;
        p.ProjSetting.graphics = "4";
        p.ProjSetting.renderer = "octane";
        p.ProjSetting.node_pool = "gpu-1";
        p.ProjSetting.soft_version = "v9";
        QSignalSpy created(m_proxy.get(), &kiln_http_proxy::sigCreateProjectEnd);
        m_proxy->createProject(p, true);
        QVERIFY(created.wait(kiln_test::kEventBoundMs));
        const QJsonObject create = lastSettings("/api/web/v1/job/create_tag");
        QCOMPARE(create.value("tag_type").toInt(), type);
        QCOMPARE(create.value("tag_pool").toString(), QString("gpu-1"));
        QCOMPARE(create.contains("tag_sub_type"), createSub.isValid());
        QCOMPARE(create.value("tag_sub_type").toInt(), createSub.toInt());
        QCOMPARE(create.contains("tag_graphics"), graphics);
        QCOMPARE(create.contains("tag_spilt"), sketch);
        QCOMPARE(create.contains("tag_renderer"), type == 0x8000 && gpu);
        QCOMPARE(create.contains("tag_autoload_plugin"), type == 0x2000);
        QVERIFY(!create.contains("soft_version"));
        // The service's id, the flag unchanged.
        const Project made = created.first().at(0).value<Project>();
        QVERIFY(!made.ProjId.isEmpty());
        QCOMPARE(created.first().at(1).toBool(), true);

        QSignalSpy edited(m_proxy.get(), &kiln_http_proxy::sigEditProjectEnd);
        m_proxy->updateProject(made);
        QVERIFY(edited.wait(kiln_test::kEventBoundMs));
        QCOMPARE(edited.first().at(0).value<Project>().ProjId, made.ProjId);
        const QJsonObject update = lastSettings("/api/web/v1/job/update_tag");
        QCOMPARE(update.contains("tag_sub_type"), updateSub.isValid());
        QCOMPARE(update.value("tag_sub_type").toInt(), updateSub.toInt());
        QCOMPARE(update.value("soft_version").toString(), QString("v9"));
        QVERIFY(update.contains("output_dir"));

        QSignalSpy removed(m_proxy.get(), &kiln_http_proxy::sigRemoveProjectEnd);
        m_proxy->removeProject(made);
        QVERIFY(removed.wait(kiln_test::kEventBoundMs));
        QCOMPARE(removed.first().at(0).value<Project>().ProjId, made.ProjId);
    }

    void refusedProjectRequestsTellTheirText()
    {
        QSignalSpy created(m_proxy.get(), &kiln_http_proxy::sigCreateProjectEnd);
        QSignalSpy edited(m_proxy.get(), &kiln_http_proxy::sigEditProjectEnd);
        QSignalSpy removed(m_proxy.get(), &kiln_http_proxy::sigRemoveProjectEnd);
        QSignalSpy failed(m_proxy.get(), &kiln_http_proxy::sigProjectRequestFailed);
        m_proxy->createProject(project("x", QString(), 0x1000), false); // the service refuses an empty name
        QVERIFY(failed.wait(kiln_test::kEventBoundMs));
        QCOMPARE(failed.last().at(0).toString(), QString("tag_name is empty"));
        m_proxy->updateProject(project("unknown-tag", "Name", 0x1000));
        QVERIFY(failed.wait(kiln_test::kEventBoundMs));
        QCOMPARE(failed.last().at(0).toString(), QString("no such tag"));
        m_proxy->removeProject(project("unknown-tag", "Name", 0x1000));
        QVERIFY(failed.wait(kiln_test::kEventBoundMs));
        QCOMPARE(created.count() + edited.count() + removed.count(), 0);

        // A reply without "ret" or with a text "ret" is no success either; a create reply without an id keeps it.
        m_proxy->onUpdateProject(withUserData(QVariant::fromValue(project("p", "P", 0))), doc(R"({"data":{}})"));
        m_proxy->onRemoveProject(withUserData(QVariant::fromValue(project("p", "P", 0))), doc(R"({"ret":"x"})"));
        QCOMPARE(edited.count() + removed.count(), 0);
        const QVariantMap data{{"tag_current", false}, {"tag_proj", QVariant::fromValue(project("own", "P", 0))}};
        m_proxy->onCreateProject(withUserData(data), doc(R"({"ret":0})"));
        QCOMPARE(created.count(), 1);
        QCOMPARE(created.first().at(0).value<Project>().ProjId, QString("own"));
    }

    void userInformationFillsTheAccountFigures()
    {
        QSignalSpy changed(m_proxy.get(), &kiln_http_proxy::sigUserInfoChanged);
        QSignalSpy transfer(m_proxy.get(), &kiln_http_proxy::sigTransferParams);
        m_proxy->initialize();
        QVERIFY(changed.wait(kiln_test::kEventBoundMs));
        QCOMPARE(m_set.userInfo.credit_balance, 12000.0);
        QCOMPARE(m_set.userInfo.usd_balance, 15.5);
        QCOMPARE(m_set.userInfo.current.combo_name, QString("Starter hours"));
        QCOMPARE(m_set.userInfo.all.total, 40.0);
        QTRY_COMPARE_WITH_TIMEOUT(transfer.count(), 1, kiln_test::kEventBoundMs);

        // Missing keys leave their values; a reply without "ret" or with another code changes nothing.
        m_proxy->onGetUserInfo(kiln_httpparam(),
                               doc(R"({"ret":0,"data":{"rmb_balance":"7.5","combo_usage_info":{}}})"));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(m_set.userInfo.rmb_balance, 7.5);
        QCOMPARE(m_set.userInfo.credit_balance, 12000.0);
        QCOMPARE(m_set.userInfo.current.combo_name, QString("Starter hours"));
        m_proxy->onGetUserInfo(kiln_httpparam(), doc(R"({"data":{"rmb_balance":1}})"));
        m_proxy->onGetUserInfo(kiln_httpparam(), doc(R"({"ret":"1001","data":{"rmb_balance":1}})"));
        m_proxy->onTransferParams(kiln_httpparam(), doc(R"({"data":{"tarn":1}})"));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(m_set.userInfo.rmb_balance, 7.5);
        QCOMPARE(transfer.count(), 1);
        m_proxy->onTransferParams(kiln_httpparam(), doc(R"({"ret":0,"data":{"tarn":1}})"));
        QCOMPARE(transfer.last().at(0).toMap().value("tarn").toInt(), 1);
    }

    void errorCodeTable()
    {
        QSignalSpy table(m_proxy.get(), &kiln_http_proxy::sigGetErrorInfo);
        m_proxy->onGetErrorCode(kiln_httpparam(), doc(R"({"data":[{"code":1,"msg":{"en":"a","cn":"b"}},
            {"code":1,"msg":{"en":"later","cn":"c"}},{"code":2}]})"));
        m_proxy->onGetErrorCode(kiln_httpparam(), doc(R"({"ret":0,"data":[]})"));
        m_proxy->onGetErrorCode(kiln_httpparam(), doc(R"({"ret":0})"));
        m_proxy->onGetErrorCode(kiln_httpparam(), doc(R"([1])"));
        QCOMPARE(table.count(), 2);
        using Table = QMap<int, QStringList>;
        const auto codes = table.first().at(0).value<Table>();
        QCOMPARE(codes.size(), 2);
        QCOMPARE(codes.value(1), QStringList({"later", "c"}));
        QCOMPARE(codes.value(2), QStringList({"", ""}));
        QVERIFY((table.last().at(0).value<QMap<int, QStringList>>().isEmpty()));
    }

    void logLinesCarryNoSecret()
    {
        QSignalSpy log(m_proxy.get(), &kiln_http_proxy::sigLog);
        m_proxy->onTransferParams(kiln_httpparam(), doc(R"({"ret":0,"data":{"aspera_secret":"s3cr3t"}})"));
        QCOMPARE(log.count(), 1);
        QCOMPARE(log.first().at(1).toInt(), 600);
        const QString text = log.first().at(2).toString();
        QVERIFY(text.startsWith("kiln_http_proxy::onTransferParams:Json: \n"));
        QVERIFY(!text.contains("s3cr3t"));
    }
};

KILN_TEST_MAIN(TestHttpProxy)
#include "TestHttpProxy.moc"
