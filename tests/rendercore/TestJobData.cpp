#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableView>
#include <QTranslator>
#include <QtTest>

#include "TestAppFolder.h"
#include "kiln_data.h"
#include "kiln_general_set.h"
#include "kiln_model.h"
#include "kiln_rendercore.h"
#include "kiln_testmain.h"
#include "kiln_types.h"
#include "kiln_ui.h"

#include <memory>

namespace {

QJsonDocument jobList(const QJsonArray& jobs, const QJsonValue& total, int ret = 0)
{
    return QJsonDocument(QJsonObject{{"ret", ret}, {"data", QJsonObject{{"jobs", jobs}, {"total", total}}}});
}

QJsonObject jobObject(const QString& id)
{
    return QJsonObject{{"job_id", id}, {"job_increasement", id}, {"job_type", "3ds Max 2020"}};
}

kiln_httpparam withUserData(const QVariant& userData)
{
    kiln_httpparam params;
    params.getTaskList("J1", 1, 10, {}, {}, userData);
    return params;
}

} // namespace

/// The data feed: columns from the settings, list replies into rows, job information into detail rows.
class TestJobData final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void jobLabels_data();
    void jobLabels();
    void sortAndFilterColumns_data();
    void sortAndFilterColumns();
    void jobListReplies_data();
    void jobListReplies();
    void childReplyInsertsUnderParent();
    void taskListReplies_data();
    void taskListReplies();
    void infoLabelsInEveryLanguage_data();
    void infoLabelsInEveryLanguage();
    void durationsInEveryLanguage_data();
    void durationsInEveryLanguage();
    void infoRows_data();
    void infoRows();
    void infoValues_data();
    void infoValues();
    void infoJobIdRowIsItsEntry_data();
    void infoJobIdRowIsItsEntry();
    void studioPaths_data();
    void studioPaths();
    void tagChoices();
    void languageChangeRebuildsInfo();
    void controllerHandsParentRowByJobId();
    void controllerPutsModelsIntoViews();
    void countPerPage();

private:
    std::unique_ptr<TestAppFolder> m_app;
    kiln_general_types::GeneralSet m_set;
    std::unique_ptr<kiln_rendercore> m_core;
    kiln_model* model(K_TYPE type) const { return m_core->data()->getModels().value(type); }
};

void TestJobData::init()
{
    m_app = std::make_unique<TestAppFolder>();
    QVERIFY(!kiln_rendercore::getInstance());
    m_core = std::make_unique<kiln_rendercore>(m_set);
    QCOMPARE(kiln_rendercore::getInstance(), m_core.get());
}

void TestJobData::cleanup()
{
    m_core.reset();
    QVERIFY(!kiln_rendercore::getInstance());
    m_app.reset();
}

void TestJobData::infoLabelsInEveryLanguage_data()
{
    QTest::addColumn<QString>("file");
    for (const char* language : {"en_US", "zh_CN", "zh_TW"})
        QTest::addRow("%s", language) << QStringLiteral("kiln_amberfield_client_%1.qm").arg(language);
}

// Every label of the job information reads as a word in each shipped language, never as its raw key.
void TestJobData::infoLabelsInEveryLanguage()
{
    QFETCH(QString, file);
    QTranslator translator;
    QVERIFY(translator.load(TestAppFolder::buildAppDir() + "/language/" + file));
    QStringList keys{"output_file_name"};
    for (const char* type : {"3ds Max 2020", "Maya 2022", "Houdini 19.5"})
        keys += kiln_data::infoKeys(type);
    keys.removeDuplicates();
    for (const QString& key : keys) {
        const QString label = translator.translate("kiln_model", key.toUtf8().constData());
        QVERIFY2(!label.isEmpty() && label != key, qPrintable(key));
    }
}

void TestJobData::durationsInEveryLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("expected");
    // Each count directly followed by its word; the English words carry their own blanks.
    QTest::addRow("en_US one of each") << "en_US" << 90061.0 << "1 day 1 hours 1 minutes 1 seconds";
    QTest::addRow("en_US more of each") << "en_US" << 180125.0 << "2 day 2 hours 2 minutes 5 seconds";
    QTest::addRow("en_US none left") << "en_US" << 3600.0 << "1 hours 0 seconds";
    QTest::addRow("en_US minutes") << "en_US" << 65.0 << "1 minutes 5 seconds";
    QTest::addRow("zh_CN") << "zh_CN" << 3725.0 << "1小时2分钟5秒";
    QTest::addRow("zh_CN a day") << "zh_CN" << 90061.0 << "1天1小时1分钟1秒";
    QTest::addRow("zh_TW") << "zh_TW" << 3725.0 << "1小時2分鐘5秒";
    QTest::addRow("zh_TW seconds") << "zh_TW" << 59.9 << "59秒";
}

// The job information and the job and task tables write durations in the language in force.
void TestJobData::durationsInEveryLanguage()
{
    QFETCH(QString, language);
    QFETCH(double, seconds);
    QFETCH(QString, expected);
    QTranslator translator;
    QVERIFY(translator.load(TestAppFolder::buildAppDir() + "/language/kiln_amberfield_client_" + language + ".qm"));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    const auto remove = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
    QCOMPARE(kiln_data::formatDuration(seconds), expected);
    QCOMPARE(kiln_model::durationText(seconds), expected);
}

void TestJobData::jobLabels_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("titles");
    const QStringList all{"Project",
                          "Job Num",
                          "Scene",
                          "Rendering/Failed/Rest/Finished",
                          "Assignment Status",
                          "Start Time",
                          "End Time",
                          "Cost",
                          "Layers",
                          "Company User",
                          "Cameras",
                          "Priority"};
    QTest::addRow("absent") << QString() << all;
    QTest::addRow("only commas") << "joblabels=\",,\"" << all;
    QTest::addRow("empty parts dropped, quoted") << "joblabels=\"Scene,,Cost\"" << QStringList{"Scene", "Cost"};
    QTest::addRow("empty parts dropped, unquoted") << "joblabels=Scene,,Cost" << QStringList{"Scene", "Cost"};
    QTest::addRow("unknown words give no columns") << "joblabels=Size" << QStringList{};
}

void TestJobData::jobLabels()
{
    QFETCH(QString, line);
    QFETCH(QStringList, titles);
    m_core.reset();
    QFile ini(m_app->iniFile());
    QVERIFY(ini.open(QIODevice::Append));
    ini.write(QString("\n[kiln.general]\n%1\n").arg(line).toUtf8());
    ini.close();
    // The settings are read from a snapshot that follows the file within a bounded wait: the page is built once it
    // has the appended line.
    const QString written = line.section(QLatin1Char('='), 1).remove(QLatin1Char('"'));
    QTRY_COMPARE(kiln_types::getValues("kiln.general/joblabels", m_app->iniFile()).join(QLatin1Char(',')), written);
    m_core = std::make_unique<kiln_rendercore>(m_set);
    QStringList shown;
    for (int c = 0; c < model(K_JOB)->columnCount(); ++c)
        shown << model(K_JOB)->headerData(c, Qt::Horizontal, ROLE_TEXT).toString();
    QCOMPARE(shown, titles);
    QCOMPARE(model(K_TASK)->columnCount(), 7);
    QCOMPARE(model(K_INFO)->columnCount(), 4);
}

void TestJobData::sortAndFilterColumns_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("sortable");
    QTest::addColumn<QStringList>("filterable");
    QTest::addRow("jobs") << int(K_JOB) << QStringList{"job_submit_time", "job_end_time"}
                          << QStringList{"job_status", "company_user"};
    QTest::addRow("tasks") << int(K_TASK) << QStringList{"task_start_time", "task_end_time", "total_time"}
                           << QStringList{"task_status"};
    QTest::addRow("job information") << int(K_INFO) << QStringList() << QStringList();
}

// Only the columns the service sorts and filters by offer an arrow or a filter menu.
void TestJobData::sortAndFilterColumns()
{
    QFETCH(int, kind);
    QFETCH(QStringList, sortable);
    QFETCH(QStringList, filterable);
    kiln_model* columns = model(K_TYPE(kind));
    QStringList sorted;
    QStringList filtered;
    for (int section = 0; section < columns->columnCount(); ++section) {
        const QString key = columns->headerData(section, Qt::Horizontal, ROLE_COLUMN_KEY).toString();
        if (columns->headerData(section, Qt::Horizontal, ROLE_SORTABLE).toBool())
            sorted << key;
        if (columns->headerData(section, Qt::Horizontal, ROLE_FILTERABLE).toBool())
            filtered << key;
    }
    std::sort(sorted.begin(), sorted.end());
    std::sort(sortable.begin(), sortable.end());
    std::sort(filtered.begin(), filtered.end());
    std::sort(filterable.begin(), filterable.end());
    QCOMPARE(sorted, sortable);
    QCOMPARE(filtered, filterable);
}

void TestJobData::jobListReplies_data()
{
    QTest::addColumn<QJsonDocument>("reply");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("total");
    QTest::addRow("total as a string") << jobList({jobObject("A"), jobObject("B")}, "25") << 2 << 25;
    QTest::addRow("total as a number counts 0") << jobList({jobObject("A")}, 25) << 1 << 0;
    QTest::addRow("refused list keeps the rows") << jobList({}, "0", 1) << 3 << -1;
    QTest::addRow("no data empties the table") << QJsonDocument(QJsonObject{{"ret", 0}}) << 0 << 0;
}

void TestJobData::jobListReplies()
{
    QFETCH(QJsonDocument, reply);
    QFETCH(int, rows);
    QFETCH(int, total);
    kiln_httpparam params;
    Q_EMIT m_core->sigJobs(params, jobList({jobObject("X"), jobObject("Y"), jobObject("Z")}, "3"));
    QSignalSpy tab(m_core.get(), &kiln_rendercore::sigTotalJobs);
    QSignalSpy real(m_core.get(), &kiln_rendercore::sigRealTotalJobs);
    Q_EMIT m_core->sigJobs(params, reply);
    QCOMPARE(model(K_JOB)->rowCount(), rows);
    QCOMPARE(tab.count(), total < 0 ? 0 : 1);
    QCOMPARE(real.count(), total < 0 ? 0 : 1);
    if (total >= 0)
        QCOMPARE(tab.first().first().toInt(), total);
}

void TestJobData::childReplyInsertsUnderParent()
{
    QJsonArray jobs;
    for (int i = 0; i < 6; ++i)
        jobs.append(jobObject(QString("J%1").arg(i)));
    Q_EMIT m_core->sigJobs(kiln_httpparam(), jobList(jobs, "6"));
    QSignalSpy tab(m_core.get(), &kiln_rendercore::sigTotalJobs);
    m_core->data()->slotJobList(kiln_httpparam(), jobList({jobObject("C0"), jobObject("C1")}, "2"),
                                model(K_JOB)->index(3, 0));
    QCOMPARE(model(K_JOB)->rowCount(), 8);
    QCOMPARE(model(K_JOB)->findRow("C0"), 4);
    QCOMPARE(model(K_JOB)->findRow("C1"), 5);
    QCOMPARE(model(K_JOB)->findRow("J4"), 6);
    QCOMPARE(tab.count(), 0);
}

void TestJobData::taskListReplies_data()
{
    QTest::addColumn<QVariant>("userData");
    QTest::addColumn<int>("ret");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("totals");
    QTest::addRow("task table's list") << QVariant(QVariantMap{{"userReqType", 1}}) << 0 << 1 << 1;
    QTest::addRow("preview list is not for the table") << QVariant(QVariantMap{{"userReqType", 0}}) << 0 << 2 << 0;
    QTest::addRow("no marker is not for the table") << QVariant() << 0 << 2 << 0;
    QTest::addRow("a refused list is not 'no tasks'") << QVariant(QVariantMap{{"userReqType", 1}}) << 11003 << 2 << 0;
}

void TestJobData::taskListReplies()
{
    QFETCH(QVariant, userData);
    QFETCH(int, ret);
    QFETCH(int, rows);
    QFETCH(int, totals);
    const auto reply = [](const QJsonArray& tasks, int ret) {
        return QJsonDocument(QJsonObject{{"ret", ret}, {"data", QJsonObject{{"tasks", tasks}, {"total", "7"}}}});
    };
    m_core->data()->slotFrameList(withUserData(QVariantMap{{"userReqType", 1}}),
                                  reply({QJsonObject{{"task_id", "a"}}, QJsonObject{{"task_id", "b"}}}, 0));
    QSignalSpy total(m_core->data(), &kiln_data::sigTotalTaskChanged);
    m_core->data()->slotFrameList(withUserData(userData), reply({QJsonObject{{"task_id", "c"}}}, ret));
    QCOMPARE(model(K_TASK)->rowCount(), rows);
    QCOMPARE(total.count(), totals);
}

void TestJobData::infoRows_data()
{
    QTest::addColumn<QString>("jobType");
    QTest::addColumn<int>("rows");
    QTest::addRow("3ds Max") << "3ds Max 2018" << 9;
    QTest::addRow("Maya") << "Maya 2019" << 10;
    QTest::addRow("Houdini") << "Houdini 17" << 8;
    QTest::addRow("Cinema 4D") << "C4D R20" << 3;
    QTest::addRow("anything else") << "Blender" << 3;
}

void TestJobData::infoRows()
{
    QFETCH(QString, jobType);
    QFETCH(int, rows);
    Q_EMIT m_core->sigJobInfo(
        kiln_httpparam(), QJsonDocument(QJsonObject{{"data", QJsonObject{{"job_type", jobType}, {"job_id", "J1"}}}}));
    QCOMPARE(model(K_INFO)->rowCount(), rows);
    QCOMPARE(model(K_INFO)->data(model(K_INFO)->index(0, 0), Qt::DisplayRole), QVariant("job_id"));
    QCOMPARE(model(K_INFO)->data(model(K_INFO)->index(0, 1), Qt::DisplayRole), QVariant("J1"));
    if (jobType.startsWith("Houdini")) {
        bool renamed = false;
        for (int row = 0; row < rows; ++row)
            renamed |= model(K_INFO)->data(model(K_INFO)->index(row, 0), Qt::DisplayRole) == "output_file_name";
        QVERIFY(renamed);
    }
}

void TestJobData::infoValues_data()
{
    QTest::addColumn<QJsonObject>("info");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    const QJsonObject max{{"job_type", "3ds Max 2018"}};
    auto with = [&max](const QString& key, const QJsonValue& value) {
        QJsonObject info = max;
        info.insert(key, value);
        info.insert("split_blocks", 4);
        return info;
    };
    QTest::addRow("split render true") << with("is_split_render", true) << "is_split_render"
                                       << "Yes,4";
    QTest::addRow("split render TRUE text") << with("is_split_render", "TRUE") << "is_split_render"
                                            << "Yes,4";
    QTest::addRow("no split render") << with("is_split_render", false) << "is_split_render"
                                     << "No";
    QTest::addRow("no pre-render") << with("prerender_frames", "") << "prerender_frames"
                                   << "No";
    QTest::addRow("pre-render frames") << with("prerender_frames", "1,5") << "prerender_frames"
                                       << "Yes,1,5";
    QTest::addRow("short render time") << with("total_render_time", 0.4) << "total_render_time"
                                       << "";
    QTest::addRow("render time") << with("total_render_time", 3600) << "total_render_time"
                                 << "1hours0seconds";
    QTest::addRow("studio path") << with("scene_file", "/a/b/studio_7/x/y.mb") << "scene_file"
                                 << "/studio_7/x/y.mb";
}

void TestJobData::infoValues()
{
    QFETCH(QJsonObject, info);
    QFETCH(QString, key);
    QFETCH(QString, value);
    Q_EMIT m_core->sigJobInfo(kiln_httpparam(), QJsonDocument(QJsonObject{{"data", info}}));
    kiln_model* m = model(K_INFO);
    QString found = "missing";
    for (int row = 0; row < m->rowCount(); ++row) {
        for (int c : {0, 2}) {
            if (m->headerData(row, Qt::Vertical, ROLE_ROW_RECORD).toMap().value(c ? "key2" : "key1") == key)
                found =
                    m->headerData(row, Qt::Vertical, ROLE_ROW_RECORD).toMap().value(c ? "value2" : "value1").toString();
        }
    }
    QCOMPARE(found, value);
}

void TestJobData::infoJobIdRowIsItsEntry_data()
{
    QTest::addColumn<QJsonObject>("info");
    QTest::addColumn<QString>("shown");
    QTest::addRow("a listed job with its number")
        << QJsonObject{{"job_type", "3ds Max 2020"}, {"job_id", "J10"}} << "J10";
    QTest::addRow("information with a number of its own")
        << QJsonObject{{"job_type", "3ds Max 2020"}, {"job_id", "J10"}, {"job_increasement", "1004"}} << "J10";
    QTest::addRow("a numeric id") << QJsonObject{{"job_type", "3ds Max 2020"}, {"job_id", 77}} << "77";
}

// The "job_id" row shows the entry of that key as the service gives it, whatever number the job table shows.
void TestJobData::infoJobIdRowIsItsEntry()
{
    QFETCH(QJsonObject, info);
    QFETCH(QString, shown);
    QJsonObject listed = jobObject("J10");
    listed.insert("job_increasement", "1003");
    Q_EMIT m_core->sigJobs(kiln_httpparam(), jobList({jobObject("J9"), listed}, "2"));
    Q_EMIT m_core->sigJobInfo(kiln_httpparam(), QJsonDocument(QJsonObject{{"data", info}}));
    QCOMPARE(model(K_INFO)->data(model(K_INFO)->index(0, 0), Qt::DisplayRole), QVariant("job_id"));
    QCOMPARE(model(K_INFO)->data(model(K_INFO)->index(0, 1), Qt::DisplayRole).toString(), shown);
}

void TestJobData::studioPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("trimmed");
    QTest::addRow("studio part") << "/data/users/studio_12/proj/scene.max"
                                 << "/studio_12/proj/scene.max";
    QTest::addRow("no digits") << "/a/studio_x/y.mb"
                               << "/a/studio_x/y.mb";
    QTest::addRow("not a whole part") << "/a/studio_7x/y.mb"
                                      << "/a/studio_7x/y.mb";
    QTest::addRow("local path") << "d:/proj/scene.max"
                                << "d:/proj/scene.max";
}

void TestJobData::studioPaths()
{
    QFETCH(QString, path);
    QFETCH(QString, trimmed);
    QCOMPARE(kiln_data::trimStudioPath(path), trimmed);
}

void TestJobData::tagChoices()
{
    Q_EMIT m_core->sigTags(
        kiln_httpparam(),
        QJsonDocument(QJsonObject{{"data", QJsonArray{QJsonObject{{"tag_id", "a"}, {"tag_name", "A"}},
                                                      QJsonObject{{"tag_id", "a"}, {"tag_name", "A2"}}}}}));
    const auto choices = [this] { return model(K_JOB)->headerData(0, Qt::Horizontal, ROLE_FILTER_ITEMS).toMap(); };
    QCOMPARE(choices(), (QVariantMap{{"-1", "All"}, {"a", "A2"}}));
    kiln_general_types::Project project;
    project.ProjId = "b";
    project.ProjName = "B";
    Q_EMIT m_core->sigCreateProjectEnd(project, true);
    QCOMPARE(choices().value("b"), QVariant("B"));
    project.ProjId.clear();
    Q_EMIT m_core->sigCreateProjectEnd(project, true);
    QCOMPARE(choices().size(), 3);
    project.ProjId = "a";
    Q_EMIT m_core->sigRemoveProjectEnd(project);
    QVERIFY(!choices().contains("a"));
}

void TestJobData::languageChangeRebuildsInfo()
{
    QSignalSpy reset(model(K_INFO), &QAbstractItemModel::modelReset);
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(m_core->Widget(), &change);
    QCOMPARE(reset.count(), 0);
    Q_EMIT m_core->sigJobInfo(kiln_httpparam(), QJsonDocument(QJsonObject{{"data", QJsonObject{{"job_type", "x"}}}}));
    QCOMPARE(reset.count(), 1);
    QCoreApplication::sendEvent(m_core->Widget(), &change);
    QCOMPARE(reset.count(), 2);
    QCOMPARE(model(K_INFO)->rowCount(), 3);
}

void TestJobData::controllerHandsParentRowByJobId()
{
    Q_EMIT m_core->sigJobs(kiln_httpparam(), jobList({jobObject("A"), jobObject("B"), jobObject("C")}, "3"));
    // The child list names its parent; by the time it comes the parent moved to another row.
    kiln_httpparam childRequest;
    childRequest.getJobList(1, 10, {{"rel_job_id", "C"}}, {}, QVariantMap{{"parent_job_id", "C"}});
    Q_EMIT m_core->sigJobs(kiln_httpparam(), jobList({jobObject("C"), jobObject("A")}, "2"));
    Q_EMIT m_core->sigJobs(childRequest, jobList({jobObject("C0")}, "1"));
    QCOMPARE(model(K_JOB)->findRow("C0"), 1);
    // A child list whose parent has left the list is dropped, and a later list is top-level again.
    kiln_httpparam orphan;
    orphan.getJobList(1, 10, {}, {}, QVariantMap{{"parent_job_id", "gone"}});
    Q_EMIT m_core->sigJobs(orphan, jobList({jobObject("G0")}, "1"));
    QCOMPARE(model(K_JOB)->findRow("G0"), -1);
    Q_EMIT m_core->sigJobs(kiln_httpparam(), jobList({jobObject("D")}, "1"));
    QCOMPARE(model(K_JOB)->rowCount(), 1);
}

void TestJobData::controllerPutsModelsIntoViews()
{
    const QMap<K_TYPE, QTableView*> views = m_core->Widget()->getTableView();
    QCOMPARE(views.value(K_JOB)->model(), model(K_JOB));
    QCOMPARE(views.value(K_JOB)->selectionModel(), model(K_JOB)->selectionModel());
    // The lower view shows the kind it was switched to only.
    Q_EMIT m_core->sigJobInfo(kiln_httpparam(), QJsonDocument(QJsonObject{{"data", QJsonObject{}}}));
    QVERIFY(views.value(K_INFO)->model() != model(K_INFO));
    m_core->Widget()->setCurrentType(K_TASK);
    QCOMPARE(views.value(K_TASK)->model(), model(K_TASK));
    Q_EMIT m_core->sigJobInfo(kiln_httpparam(), QJsonDocument(QJsonObject{{"data", QJsonObject{}}}));
    QCOMPARE(views.value(K_TASK)->model(), model(K_TASK));
    m_core->Widget()->setCurrentType(K_INFO);
    QCOMPARE(views.value(K_INFO)->model(), model(K_INFO));
}

void TestJobData::countPerPage()
{
    QSignalSpy spy(m_core->Widget(), &kiln_ui::sigCountPerPageChanged);
    m_core->setCountPerPage(0);
    m_core->setCountPerPage(-5);
    QCOMPARE(spy.count(), 0);
    m_core->setCountPerPage(25);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(m_core->Widget()->countPerPage(), 25);
}

KILN_TEST_MAIN(TestJobData)
#include "TestJobData.moc"
