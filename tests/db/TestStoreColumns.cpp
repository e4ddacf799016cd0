// Each store's column table against the real schema of its template: every column of a row holds the member of
// its name, and reading the row gives the record back.
#include <QSqlRecord>

#include <memory>

#include "KNAnalysisDB.h"
#include "KNDownloadDB.h"
#include "KNUploadDB.h"
#include "StoreFixture.h"
#include "kiln_testmain.h"

using kiln_download::DownloadFile;
using kiln_download::DownloadTask;
using kiln_general_types::Project;
using kiln_upload_types::File;
using kiln_upload_types::Job;

namespace {

const QDateTime kBegin(QDate(2024, 5, 1), QTime(10, 0, 1));
const QDateTime kEnd(QDate(2024, 5, 2), QTime(11, 30, 2));

/// Every column of @p expected in @p row, compared as text; a column missing from the schema fails.
void expectColumns(const QSqlRecord& row, const QVariantMap& expected)
{
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const int index = row.indexOf(it.key());
        QVERIFY2(index >= 0, qPrintable(it.key()));
        QVERIFY2(row.value(index) == it.value(),
                 qPrintable(QStringLiteral("%1: %2 instead of %3")
                                .arg(it.key(), row.value(index).toString(), it.value().toString())));
    }
}

} // namespace

class TestStoreColumns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_fixture = std::make_unique<StoreFixture>();
        QVERIFY(m_fixture->isValid());
    }
    void cleanupTestCase() { m_fixture.reset(); }

    void uploadJobsAndFiles()
    {
        KNUploadDB store;
        store.SetUserPath(QStringLiteral("7"), QStringLiteral("u1"));
        QVERIFY(store.IsReady());
        Job job;
        job.ProjId = "p1";
        job.ProjName = "Project";
        job.JobId = "j1";
        job.JobName = "scene.max";
        job.JobTime = kBegin;
        job.JobTotalCount = 3;
        job.JobFinishCount = 2;
        job.JobFailedCount = 1;
        job.JobStatus = 5;
        const QSqlRecord jobRow = store.JobsToRecords({job}, false).first();
        expectColumns(jobRow, {{"ProjId", "p1"},
                               {"ProjName", "Project"},
                               {"JobId", "j1"},
                               {"JobName", "scene.max"},
                               {"JobTime", kBegin},
                               {"JobTotalCount", 3},
                               {"JobFinishCount", 2},
                               {"JobFailedCount", 1},
                               {"JobStatus", 5},
                               {"Priority", 0}});
        const Job back = store.RecordsToJobs({jobRow}).first();
        QCOMPARE(back.JobName, job.JobName);
        QCOMPARE(back.JobTime, job.JobTime);
        QCOMPARE(back.JobFailedCount, 1);
        QCOMPARE(back.JobStatus, 5);

        File file;
        file.FileId = "f1";
        file.JobId = "j1";
        file.FileSrc = "/src/a.png";
        file.FileDest = "/dest/a.png";
        file.FileSize = 5LL * 1024 * 1024 * 1024;
        file.FileStatus = 2;
        file.FileProgress = 40;
        file.FileSubCenterId = "sc";
        file.FileTime = kEnd;
        file.FailReason = "timeout";
        const QSqlRecord fileRow = store.UploadFilesToRecords({file}).first();
        expectColumns(fileRow, {{"FileId", "f1"},
                                {"JobId", "j1"},
                                {"FileSrc", "/src/a.png"},
                                {"FileDest", "/dest/a.png"},
                                {"FileSize", file.FileSize},
                                {"FileStatus", 2},
                                {"FileProgress", 40},
                                {"FileSubCenterId", "sc"},
                                {"FileTime", kEnd},
                                {"FailReason", "timeout"}});
        const File fileBack = store.RecordsToUploadFiles({fileRow}).first();
        QCOMPARE(fileBack.FileSize, file.FileSize);
        QCOMPARE(fileBack.FileTime, kEnd);
        QCOMPARE(fileBack.FailReason, file.FailReason);
    }

    void downloadTasksAndFiles()
    {
        KNDownloadDB store;
        store.SetUserPath(QStringLiteral("7"), QStringLiteral("u1"));
        QVERIFY(store.IsReady());
        DownloadTask task;
        task.UniqueId = "u";
        task.TaskIncId = "inc";
        task.TaskId = "t";
        task.SceneName = "s";
        task.Layer = "l";
        task.ProjId = "p";
        task.ProjName = "pn";
        task.Dest = "/d";
        task.SubCenterId = "sc";
        task.BeginTime = kBegin;
        task.EndTime = kEnd;
        task.RenderStatus = 1;
        task.Status = 2;
        task.WaitFiles = 3;
        task.RunFiles = 4;
        task.PauseFiles = 5;
        task.FinishFiles = 6;
        task.FailedFiles = 7;
        task.SkippedFiles = 8;
        task.TotalFiles = 9;
        task.AutoDownload = true;
        task.CompressDownload = true;
        const QSqlRecord taskRow = store.TasksToRecords({task}, false).first();
        expectColumns(taskRow,
                      {{"UniqueId", "u"},      {"TaskIncId", "inc"},      {"TaskId", "t"},     {"SceneName", "s"},
                       {"Layer", "l"},         {"ProjId", "p"},           {"ProjName", "pn"},  {"Dest", "/d"},
                       {"SubCenterId", "sc"},  {"BeginTime", kBegin},     {"EndTime", kEnd},   {"RenderStatus", 1},
                       {"Status", 2},          {"WaitFiles", 3},          {"RunFiles", 4},     {"PauseFiles", 5},
                       {"FinishFiles", 6},     {"FailedFiles", 7},        {"SkippedFiles", 8}, {"TotalFiles", 9},
                       {"AutoDownload", true}, {"CompressDownload", true}});
        const DownloadTask back = store.RecordsToTasks({taskRow}).first();
        QCOMPARE(back.SkippedFiles, 8);
        QCOMPARE(back.TotalFiles, 9);
        QCOMPARE(back.EndTime, kEnd);
        QVERIFY(back.CompressDownload);

        DownloadFile file;
        file.TaskUId = "u";
        file.FileId = "f";
        file.FileName = "a.exr";
        file.CurSize = 10;
        file.TotalSize = 6LL * 1024 * 1024 * 1024;
        file.Rate = 1.5;
        file.TransferId = 99;
        file.FileTime = kBegin;
        const QSqlRecord fileRow = store.FilesToRecords({file}).first();
        expectColumns(fileRow, {{"TaskUId", "u"},
                                {"FileId", "f"},
                                {"FileName", "a.exr"},
                                {"CurSize", 10},
                                {"TotalSize", file.TotalSize},
                                {"Rate", 1.5},
                                {"TransferId", 99},
                                {"FileTime", kBegin}});
        const DownloadFile fileBack = store.RecordsToFiles({fileRow}).first();
        QCOMPARE(fileBack.TotalSize, file.TotalSize);
        QCOMPARE(fileBack.Rate, 1.5);
        QCOMPARE(fileBack.TransferId, qint64(99));
    }

    void analysisProjects()
    {
        KNAnalysisDB store;
        store.SetUserPath(QStringLiteral("7"), QStringLiteral("u1"));
        QVERIFY(store.IsReady());
        Project p;
        p.ProjId = "p1";
        p.ProjName = "Project";
        p.ProjType = 0x2000;
        p.Suffixs = QStringList{"ma", "mb"};
        p.ProjSetting.soft_version = "Maya 2019";
        p.ProjSetting.output_dir = "/out";
        p.ProjSetting.node_pool = "cpu-1";
        p.ProjSetting.sub_task_frame = "5";
        p.ProjSetting.gpu = true;
        p.ProjSetting.split_render = true;
        p.ProjSetting.blocks = 9;
        const QSqlRecord row = store.ProjectsToRecords({p}).first();
        expectColumns(row, {{"ProjId", "p1"},
                            {"ProjType", 0x2000},
                            {"Suffixs", "ma;mb"},
                            {"SoftVersion", "Maya 2019"},
                            {"OutPutDir", "/out"},
                            {"NodePool", "cpu-1"},
                            {"SubTaskFrame", "5"},
                            {"Gpu", true},
                            {"SplitRender", true},
                            {"Blocks", 9}});
        const Project back = store.RecordsToProjects({row}).first();
        QCOMPARE(back.Suffixs, p.Suffixs);
        QCOMPARE(back.ProjSetting.node_pool, p.ProjSetting.node_pool);
        QCOMPARE(back.ProjSetting.blocks, 9);
        QVERIFY(back.ProjSetting.gpu);
    }

private:
    std::unique_ptr<StoreFixture> m_fixture;
};

KILN_TEST_GUILESS_MAIN(TestStoreColumns)
#include "TestStoreColumns.moc"
