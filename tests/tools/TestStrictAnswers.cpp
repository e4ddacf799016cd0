#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "DemoRequest.h"
#include "FarmRenderer.h"
#include "LocalFarm.h"
#include "PushServer.h"
#include "TarnStorage.h"
#include "kiln_testmain.h"

#include <memory>

using Params = QList<QPair<QString, QString>>;
Q_DECLARE_METATYPE(Params)

namespace {

/// Every leaf of @p value (a scalar, or an empty array or object) by its path: members joined by ".", "[]" for an
/// array's elements.
void collectLeaves(const QJsonValue& value, const QString& path, QStringList& leaves)
{
    if (value.isObject() && !value.toObject().isEmpty()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            collectLeaves(it.value(), path.isEmpty() ? it.key() : path + '.' + it.key(), leaves);
    } else if (value.isArray() && !value.toArray().isEmpty()) {
        for (const QJsonValue& element : value.toArray())
            collectLeaves(element, path + "[]", leaves);
    } else {
        leaves << path;
    }
}

/// Whether @p leaf lies at or inside one of @p named ("*" stands for any one member name).
bool isNamed(const QString& leaf, const QStringList& named)
{
    for (const QString& key : named) {
        QString pattern = QRegularExpression::escape(key);
        pattern.replace("\\*", "[^.\\[]+");
        if (QRegularExpression("^" + pattern + "($|[.\\[])").match(leaf).hasMatch())
            return true;
    }
    return false;
}

QStringList unnamedLeaves(const QJsonObject& answer, const QStringList& named)
{
    QStringList leaves;
    collectLeaves(answer, QString(), leaves);
    QStringList unnamed;
    for (const QString& leaf : qAsConst(leaves)) {
        if (!isNamed(leaf, QStringList{"ret", "msg"} + named))
            unnamed << leaf;
    }
    return unnamed;
}

QStringList prefixed(const QString& prefix, const QStringList& names)
{
    QStringList keys;
    for (const QString& name : names)
        keys << prefix + name;
    return keys;
}

} // namespace

/// The stand-in in its strict mode, route by route: each answer holds only the keys the client's side of the
/// service names for it, and still what that side needs.
class TestStrictAnswers final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void answersCarryOnlyTheNamedKeys_data();
    void answersCarryOnlyTheNamedKeys();
    void pushedEventsCarryOnlyTheNamedKeys();
    void plainModeKeepsWhatTheStandInAdds();

private:
    QJsonObject call(const QString& method, const QString& path, const Params& params = {});
    /// @p text with the submitted job's id, task id and the started archive's and file check's ids in place of their
    /// marks.
    QString filled(QString text) const;

    std::unique_ptr<QTemporaryDir> m_storage;
    std::unique_ptr<localfarm::LocalFarm> m_farm;
    QString m_token;
    QString m_jobId;
    QString m_archiveId;
    QString m_checkId;
};

void TestStrictAnswers::init()
{
    m_storage = std::make_unique<QTemporaryDir>();
    QVERIFY(m_storage->isValid());
    m_farm = std::make_unique<localfarm::LocalFarm>();
    m_farm->setStrict(true);
    QVERIFY(m_farm->start());
    QVERIFY(m_farm->startTarnStorage(0, m_storage->path()));
    m_farm->renderer().stop(); // the test drives the clock itself
    m_farm->renderer().setFramesPerJob(1);
    m_farm->setProjects(QJsonArray{QJsonObject{
        {"tag_id", "p1"}, {"tag_name", "Interior"}, {"tag_settings", QString(R"({"soft_version":"3ds Max 2020"})")}}});
    m_token = call("POST", "/api/web/v1/user/login", {{"username", "demo"}, {"password", "demo123"}})
                  .value("data")
                  .toObject()
                  .value("token")
                  .toString();
    QVERIFY(!m_token.isEmpty());

    const QString folder = m_farm->tarnStorage().userFolder("demo");
    QVERIFY(QDir().mkpath(folder));
    QFile scene(folder + "/shot.max");
    QVERIFY(scene.open(QIODevice::WriteOnly));
    QCOMPARE(scene.write("scene"), qint64(5));
    scene.close();
    const QJsonObject job{{"scene_file", "/shot.max"}, {"job_name", "shot.max"}, {"tag_id", "p1"}, {"priority", 50}};
    m_jobId = call("POST", "/api/web/v1/job/submit",
                   {{"job", QJsonDocument(job).toJson(QJsonDocument::Compact)}, {"company_user", "demo"}})
                  .value("data")
                  .toObject()
                  .value("job_ids")
                  .toArray()
                  .at(0)
                  .toString();
    QVERIFY(!m_jobId.isEmpty());
    // Two advances: the frame starts, then it is written and the job ends; its output lists name a real file.
    m_farm->renderer().tick();
    m_farm->renderer().tick();
    m_archiveId = call("POST", "/api/web/v1/file/async_archive_job_output", {{"job_id", "<job>"}})
                      .value("data")
                      .toObject()
                      .value(m_jobId)
                      .toObject()
                      .value("id")
                      .toString();
    QVERIFY(!m_archiveId.isEmpty());
    m_checkId = call("POST", "/api/web/v1/file/async_check",
                     {{"files[0][id]", "a"}, {"files[0][path]", "/shot.max"}, {"files[0][size]", "5"}})
                    .value("data")
                    .toObject()
                    .value("id")
                    .toString();
    QVERIFY(!m_checkId.isEmpty());
}

void TestStrictAnswers::cleanup()
{
    m_farm.reset();
    m_storage.reset();
}

QJsonObject TestStrictAnswers::call(const QString& method, const QString& path, const Params& params)
{
    Params filledParams;
    for (const auto& pair : params)
        filledParams << qMakePair(pair.first, filled(pair.second));
    return QJsonDocument::fromJson(demoRequest(*m_farm, m_token, method, path, filledParams)).object();
}

QString TestStrictAnswers::filled(QString text) const
{
    return text.replace("<job>", m_jobId)
        .replace("<task>", m_jobId + "T1")
        .replace("<archive>", m_archiveId)
        .replace("<check>", m_checkId);
}

void TestStrictAnswers::answersCarryOnlyTheNamedKeys_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<Params>("params");
    QTest::addColumn<QStringList>("named");  // what the client's side reads of the answer
    QTest::addColumn<QStringList>("needed"); // leaves the answer must still hold

    const QStringList jobRow{"job_id",
                             "job_increasement",
                             "job_name",
                             "job_type",
                             "stype",
                             "tag_id",
                             "tag_name",
                             "output_dir",
                             "job_status",
                             "job_task_assigned",
                             "job_task_failed",
                             "job_task_left",
                             "job_task_finished",
                             "job_cost",
                             "job_cost_unit",
                             "is_timeout",
                             "rel_job_id",
                             "has_child",
                             "auto_download",
                             "prerender_auto_continue",
                             "job_submit_time",
                             "job_end_time",
                             "layers",
                             "company_user",
                             "camera_name",
                             "job_priority",
                             "render_path",
                             "job_business_type",
                             "is_split_render"};
    QTest::addRow("job list") << "GET"
                              << "/api/web/v1/job/list" << Params{}
                              << prefixed("data.jobs[].", jobRow) + QStringList{"data.total"}
                              << QStringList{"data.jobs[].job_id", "data.total"};
    QTest::addRow("job information") << "GET"
                                     << "/api/web/v1/job/info" << Params{{"job_id", "<job>"}}
                                     << prefixed("data.", {"job_id",
                                                           "tag_name",
                                                           "job_name",
                                                           "pool_name",
                                                           "job_type",
                                                           "project_dir",
                                                           "renderer",
                                                           "scene_file",
                                                           "camera_name",
                                                           "output_dir",
                                                           "filename_prefix",
                                                           "frame_list",
                                                           "image_format",
                                                           "prerender_frames",
                                                           "image_size",
                                                           "is_split_render",
                                                           "average_render_time",
                                                           "total_render_time",
                                                           "layer_name",
                                                           "frame_animation_ext",
                                                           "node_name",
                                                           "group",
                                                           "split_blocks"})
                                     << QStringList{"data.scene_file", "data.job_type", "data.output_dir"};
    QTest::addRow("task list") << "GET"
                               << "/api/web/v1/task/list" << Params{{"job_id", "<job>"}}
                               << prefixed("data.tasks[].",
                                           {"task_id", "task_seqid", "frame_range", "task_status", "task_is_timeout",
                                            "task_start_time", "task_end_time", "total_time", "current_render_time",
                                            "task_cost", "task_cost_unit", "exit_code"})
                                      + QStringList{"data.total"}
                               << QStringList{"data.tasks[].task_id", "data.tasks[].task_status"};
    QTest::addRow("projects") << "GET"
                              << "/api/web/v1/project/list" << Params{}
                              << QStringList{"data[].tag_id", "data[].tag_name", "data[].tag_settings"}
                              << QStringList{"data[].tag_id", "data[].tag_settings"};
    QTest::addRow("tags") << "GET"
                          << "/api/web/v1/job/tags" << Params{}
                          << QStringList{"data[].tag_id", "data[].tag_name", "data[].tag_settings"}
                          << QStringList{"data[].tag_name", "data[].tag_settings"};
    QTest::addRow("pools") << "GET"
                           << "/api/web/v1/pool/list" << Params{}
                           << QStringList{"data[].pool_id", "data[].pool_name", "data[].pool_type"}
                           << QStringList{"data[].pool_id", "data[].pool_type"};
    const QStringList combo{"combo_name", "used", "total", "progress"};
    QTest::addRow("user information") << "GET"
                                      << "/api/web/v1/user/info" << Params{}
                                      << prefixed("data.",
                                                  {"credit_balance", "rmb_balance", "usd_balance", "total_balance"})
                                             + prefixed("data.combo_usage_info.BILLING_FREE_TIME.current.", combo)
                                             + prefixed("data.combo_usage_info.BILLING_FREE_TIME.all.", combo)
                                      << QStringList{"data.credit_balance",
                                                     "data.combo_usage_info.BILLING_FREE_TIME.all.total"};
    QTest::addRow("log-in") << "POST"
                            << "/api/web/v1/user/login" << Params{{"username", "demo"}, {"password", "demo123"}}
                            << QStringList{"data.token", "data.username", "data.path"}
                            << QStringList{"data.token", "data.path"};
    const QStringList outputList{"data.status",      "data.layers",       "data.output",       "data.total",
                                 "data.render_path", "data.files[].file", "data.files[].mtime"};
    QTest::addRow("job output list") << "GET"
                                     << "/api/web/v1/job/output_files2"
                                     << Params{{"job_id", "<job>"}, {"callback_data", R"({"a":1})"}} << outputList
                                     << QStringList{"data.files[].file", "data.files[].mtime", "data.output"};
    QTest::addRow("task output list") << "GET"
                                      << "/api/web/v1/task/output_files"
                                      << Params{{"task_id", "<task>"}, {"callback_data", R"({"a":1})"}} << outputList
                                      << QStringList{"data.files[].file"};
    QTest::addRow("tasks' output list") << "GET"
                                        << "/api/web/v1/task/multi_task_output_files"
                                        << Params{{"task_id[0]", "<task>"}, {"callback_data", R"({"a":1})"}}
                                        << outputList << QStringList{"data.files[].file"};
    const QStringList speeds{"max_upload_speed", "max_download_speed"};
    QTest::addRow("transfer parameters") << "GET"
                                         << "/api/web/v1/server/transmission_type" << Params{}
                                         << prefixed("data.TRANSMISSION_TYPE_FTP.", speeds)
                                                + prefixed("data.TRANSMISSION_TYPE_TARN.", speeds)
                                                + prefixed("data.TRANSMISSION_TYPE_ASPERA.", speeds)
                                         << QStringList{"data.TRANSMISSION_TYPE_TARN.max_upload_speed"};
    QTest::addRow("transfer secret") << "GET"
                                     << "/api/web/v1/server/transmission_secret" << Params{}
                                     << QStringList{"data.aspera_user", "data.aspera_secret"}
                                     << QStringList{"data.aspera_user", "data.aspera_secret"};
    QTest::addRow("error codes") << "GET"
                                 << "/api/web/v1/server/error_codes" << Params{}
                                 << QStringList{"data[].code", "data[].msg.en", "data[].msg.cn"}
                                 << QStringList{"data[].code", "data[].msg.en"};
    QTest::addRow("regions") << "GET"
                             << "/capi/v1/server/domain" << Params{}
                             << prefixed("data.*.",
                                         {"subcenterid", "server", "udtserver", "udtport", "ftpserver", "asperaserver",
                                          "asperaport", "wsserver", "wsport", "ftp", "tarn", "aspera"})
                             << QStringList{"data.*.udtport", "data.*.wsserver"};
    QTest::addRow("portal key") << "GET"
                                << "/amberfield/api/user/getAuthKey"
                                << Params{{"username", "demo"}, {"password", "demo123"}} << QStringList{"data.key"}
                                << QStringList{"data.key"};
    const QStringList pictures{"data.title",
                               "data.version",
                               "data.type",
                               "data.*.images[].name",
                               "data.*.images[].src",
                               "data.*.images[].action",
                               "data.*.announces[].content"};
    QTest::addRow("advertisements") << "GET"
                                    << "/api.php" << Params{{"op", "get_ads"}} << pictures
                                    << QStringList{"data.*.images[].src"};
    QTest::addRow("announcements") << "GET"
                                   << "/api.php" << Params{{"op", "get_announce"}} << pictures
                                   << QStringList{"data.*.announces[].content"};
    QTest::addRow("submit") << "POST"
                            << "/api/web/v1/job/submit" << Params{{"job", "{}"}} << QStringList{"data.job_ids"}
                            << QStringList{"ret"};
    QTest::addRow("job operation") << "POST"
                                   << "/api/web/v1/job/stop" << Params{{"job_id", "<job>"}}
                                   << QStringList{"data.job_id"} << QStringList{"ret"};
    QTest::addRow("task operation") << "POST"
                                    << "/api/web/v1/task/reset" << Params{{"task_id", "<task>"}} << QStringList{}
                                    << QStringList{"ret"};
    QTest::addRow("automatic download") << "POST"
                                        << "/api/web/v1/job/update_auto_download"
                                        << Params{{"job_id", "<job>"}, {"auto_download", "1"}}
                                        << QStringList{"data.auto_download"} << QStringList{"data.auto_download"};
    QTest::addRow("project made") << "POST"
                                  << "/api/web/v1/job/create_tag" << Params{{"tag_name", "New"}}
                                  << QStringList{"data.tag_id"} << QStringList{"data.tag_id"};
    QTest::addRow("task log") << "GET"
                              << "/api/web/v1/task/log" << Params{{"task_id", "<task>"}} << QStringList{"data.content"}
                              << QStringList{"data.content"};
    QTest::addRow("task screenshot") << "GET"
                                     << "/api/web/v1/task/capture_screen" << Params{{"task_id", "<task>"}}
                                     << QStringList{"data.code", "data.img", "data.progress_img"}
                                     << QStringList{"data.code"};
    QTest::addRow("split images") << "GET"
                                  << "/api/web/v1/job/preview_split_images" << Params{{"job_id", "<job>"}}
                                  << prefixed("data[].", {"block", "total_block", "overlap", "combine_img_width",
                                                          "combine_img_height", "src", "index"})
                                  << QStringList{"data[].src", "data[].index"};
    QTest::addRow("archive status") << "GET"
                                    << "/api/web/v1/file/async_archive_list" << Params{{"id[0]", "<archive>"}}
                                    << QStringList{"data.*.status", "data.*.layers", "data.*.path"}
                                    << QStringList{"data.*.status"};
    QTest::addRow("archive") << "POST"
                             << "/api/web/v1/file/async_archive_job_output" << Params{{"job_id", "<job>"}}
                             << QStringList{"data.*.id"} << QStringList{"data.*.id"};
    QTest::addRow("file check") << "GET"
                                << "/api/web/v1/file/async_check_list" << Params{{"id[0]", "<check>"}}
                                << QStringList{"data[].id", "data[].status", "data[].files[].id",
                                               "data[].files[].check"}
                                << QStringList{"data[].status", "data[].files[].check"};
}

void TestStrictAnswers::answersCarryOnlyTheNamedKeys()
{
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(Params, params);
    QFETCH(QStringList, named);
    QFETCH(QStringList, needed);
    const QJsonObject answer = call(method, path, params);
    QVERIFY2(!answer.isEmpty(), qPrintable(path));
    const QStringList unnamed = unnamedLeaves(answer, named);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    QStringList leaves;
    collectLeaves(answer, QString(), leaves);
    for (const QString& key : needed) {
        const bool held =
            std::any_of(leaves.cbegin(), leaves.cend(), [&key](const QString& leaf) { return isNamed(leaf, {key}); });
        QVERIFY2(held, qPrintable(key + " missing from " + QJsonDocument(answer).toJson(QJsonDocument::Compact)));
    }
}

void TestStrictAnswers::pushedEventsCarryOnlyTheNamedKeys()
{
    // Nobody listens: the channel holds the events, as pushed.
    QVERIFY(call("POST", "/api/web/v1/job/restart", {{"job_id", "<job>"}}).value("ret") == 0);
    QTRY_VERIFY_WITH_TIMEOUT(!m_farm->push().heldEvents().isEmpty(), kiln_test::kEventBoundMs);
    const QStringList named =
        QStringList{"event"}
        + prefixed("data.", {"client_id", "job_id", "callback_data", "auto_download", "job_status", "task_id",
                             "download_id", "job_increasement", "job_name", "tag_name", "tag_id", "output_dir"});
    for (const QString& text : m_farm->push().heldEvents()) {
        const QJsonObject event = QJsonDocument::fromJson(text.toUtf8()).object();
        QVERIFY2(event.value("data").toObject().contains("job_id"), qPrintable(text));
        const QStringList unnamed = unnamedLeaves(event, named);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    }
}

// Without strict mode the stand-in's own additions stay: the tests that rely on them keep them.
void TestStrictAnswers::plainModeKeepsWhatTheStandInAdds()
{
    m_farm->setStrict(false);
    const QJsonObject info = call("GET", "/api/web/v1/job/info", {{"job_id", "<job>"}}).value("data").toObject();
    QVERIFY(info.contains("job_increasement"));
    QCOMPARE(call("GET", "/api/web/v1/job/output_files2", {{"job_id", "<job>"}, {"callback_data", "x"}})
                 .value("data")
                 .toObject()
                 .value("callback_data")
                 .toString(),
             QString("x"));
}

KILN_TEST_GUILESS_MAIN(TestStrictAnswers)
#include "TestStrictAnswers.moc"
