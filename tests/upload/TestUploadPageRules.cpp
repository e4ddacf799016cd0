// The upload page's decisions without widgets: the context menu's enabling matrix, the jobs each action takes,
// the header box, the tips text, the job bar's figures and the file pane's batches.

#include <QtTest>

#include <memory>
#include <vector>

#include "UploadPageRules.h"
#include "kiln_testmain.h"

using kiln_upload_types::Job;
using namespace upload_page;

namespace {

/// Jobs the view points at; the fixture owns them as the manager would.
class JobList
{
public:
    Job* add(const QString& id, const QString& project, const QString& name, int status,
             const QString& projectName = QString())
    {
        auto job = std::make_unique<Job>();
        job->JobId = id;
        job->ProjId = project;
        job->ProjName = projectName.isEmpty() ? project.toUpper() : projectName;
        job->JobName = name;
        job->JobStatus = status;
        job->JobTime = QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addSecs(m_owned.size());
        m_list << job.get();
        m_owned.push_back(std::move(job));
        return m_list.last();
    }
    const QList<Job*>& list() const { return m_list; }

private:
    std::vector<std::unique_ptr<Job>> m_owned;
    QList<Job*> m_list;
};

QStringList ids(const QList<Job>& jobs)
{
    QStringList result;
    for (const Job& job : jobs)
        result << job.JobId;
    return result;
}

/// One job per status 0..10, ids "s<status>", projects alternating between "p1" and "p2".
void addOnePerStatus(JobList& jobs)
{
    for (int status = 0; status <= 10; ++status)
        jobs.add(QStringLiteral("s%1").arg(status), status % 2 ? "p1" : "p2", QStringLiteral("scene%1.ma").arg(status),
                 status);
}

QString actionNames(JobActions actions)
{
    const QStringList names = {"start", "stop", "re-upload", "delete", "priority", "re-submit", "details"};
    QStringList on;
    const QList<JobAction> all = menuActions();
    for (int i = 0; i < all.size(); ++i) {
        if (actions.testFlag(all.at(i)))
            on << names.at(i);
    }
    return on.join(',');
}

} // namespace

class TestUploadPageRules final : public QObject
{
    Q_OBJECT

private Q_SLOTS:

    void menuMatrix_data();
    void menuMatrix();
    void actionsTakeTheirStatusesInOrder_data();
    void actionsTakeTheirStatusesInOrder();
    void headerCheckState_data();
    void headerCheckState();
    void tipsText_data();
    void tipsText();
    void progressFigure_data();
    void progressFigure();
    void fileProgressIsClampedAndLevelled_data();
    void fileProgressIsClampedAndLevelled();
    void fileBatches_data();
    void fileBatches();
};

void TestUploadPageRules::menuMatrix_data()
{
    QTest::addColumn<QList<int>>("statuses");
    QTest::addColumn<QString>("enabled");
    const QString all = "start,stop,re-upload,delete,priority,re-submit,details";
    QTest::addRow("nothing checked") << QList<int>{} << all;
    QTest::addRow("0 waiting") << QList<int>{0} << "stop,delete,priority,details";
    QTest::addRow("1 running") << QList<int>{1} << "stop,delete,details";
    QTest::addRow("2 wait for retry") << QList<int>{2} << "stop,delete,details";
    QTest::addRow("3 pause") << QList<int>{3} << "start,re-upload,delete,details";
    QTest::addRow("4 stopping") << QList<int>{4} << all;
    QTest::addRow("5 failed") << QList<int>{5} << "re-upload,delete,details";
    QTest::addRow("6 finish") << QList<int>{6} << "delete,details";
    QTest::addRow("7 deleting") << QList<int>{7} << all;
    QTest::addRow("8 submit failed") << QList<int>{8} << "delete,re-submit,details";
    QTest::addRow("9 wait for check") << QList<int>{9} << "stop,delete,priority";
    QTest::addRow("10 check files") << QList<int>{10} << "stop,delete";
    QTest::addRow("paused and running: only delete") << QList<int>{3, 1} << "delete";
    QTest::addRow("two stopping jobs lose details")
        << QList<int>{4, 7} << "start,stop,re-upload,delete,priority,re-submit";
}

void TestUploadPageRules::menuMatrix()
{
    QFETCH(QList<int>, statuses);
    QFETCH(QString, enabled);
    QCOMPARE(actionNames(enabledActions(statuses)), enabled);
}

void TestUploadPageRules::actionsTakeTheirStatusesInOrder_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("taken");
    // The checked jobs, in row order, are one per status 0..10 ("s<status>").
    QTest::addRow("start") << int(Start) << QStringList{"s3"};
    QTest::addRow("stop") << int(Stop) << QStringList{"s0", "s2", "s1", "s9", "s10"};
    QTest::addRow("restart") << int(ReUpload) << QStringList{"s3", "s5"};
    QTest::addRow("priority") << int(Priority) << QStringList{"s9", "s0"};
    QTest::addRow("delete takes every checked job")
        << int(Delete) << QStringList{"s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9", "s10"};
}

void TestUploadPageRules::actionsTakeTheirStatusesInOrder()
{
    QFETCH(int, action);
    QFETCH(QStringList, taken);
    JobList owned;
    addOnePerStatus(owned);
    QList<Job> checked;
    for (const Job* job : owned.list())
        checked << *job;
    QCOMPARE(ids(jobsFor(JobAction(action), checked)), taken);
    // Stop with one running and one paused job sends only the running one.
    QCOMPARE(ids(jobsFor(Stop, {*owned.list().at(1), *owned.list().at(3)})), QStringList{"s1"});
}

void TestUploadPageRules::headerCheckState_data()
{
    QTest::addColumn<bool>("allChecked");
    QTest::addColumn<int>("checked");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("state");
    QTest::addRow("empty table counts as all") << false << 0 << 0 << 2;
    QTest::addRow("none of three") << false << 0 << 3 << 0;
    QTest::addRow("some") << false << 1 << 3 << 1;
    QTest::addRow("every row") << false << 3 << 3 << 2;
    QTest::addRow("all checked by the header") << true << 0 << 3 << 2;
}

void TestUploadPageRules::headerCheckState()
{
    QFETCH(bool, allChecked);
    QFETCH(int, checked);
    QFETCH(int, rows);
    QFETCH(int, state);
    QCOMPARE(upload_page::headerCheckState(allChecked, checked, rows), state);
}

void TestUploadPageRules::tipsText_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<double>("speed");
    QTest::addColumn<QString>("text");
    QTest::addRow("running at 3.5") << 1 << 3.5 << "3.50 Mbps";
    QTest::addRow("running without speed") << 1 << 0.0 << "Connecting...";
    QTest::addRow("failed") << 5 << 0.0 << "Upload fail";
    QTest::addRow("submitting") << 6 << 2.0 << "Submitting...";
    QTest::addRow("submit failed") << 8 << 0.0 << "Submit fail";
    QTest::addRow("waiting with an old speed") << 0 << 7.0 << "-";
    QTest::addRow("paused") << 3 << 0.0 << "-";
}

void TestUploadPageRules::tipsText()
{
    QFETCH(int, status);
    QFETCH(double, speed);
    QFETCH(QString, text);
    QCOMPARE(upload_page::tipsText(status, speed), text);
}

void TestUploadPageRules::progressFigure_data()
{
    QTest::addColumn<int>("finish");
    QTest::addColumn<int>("total");
    QTest::addColumn<double>("percent");
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("fill");
    QTest::addColumn<QString>("label");
    QTest::addRow("3 of 4") << 3 << 4 << 75.0 << "level_1" << 45 << "3/4";
    QTest::addRow("4 of 4") << 4 << 4 << 100.0 << "level_2" << 60 << "4/4";
    QTest::addRow("0 of 4") << 0 << 4 << 0.0 << "level_0" << 0 << "0/4";
    QTest::addRow("exactly half is level 0") << 1 << 2 << 50.0 << "level_0" << 30 << "1/2";
    QTest::addRow("one third") << 1 << 3 << 33.3333 << "level_0" << 20 << "1/3";
    QTest::addRow("9999 of 10000") << 9999 << 10000 << 99.99 << "level_1" << 59 << "9999/10000";
    // No file count known yet: nothing to divide by.
    QTest::addRow("total 0 is empty") << 0 << 0 << 0.0 << "level_0" << 0 << "0/0";
    QTest::addRow("a late count stays inside the bar") << 5 << 4 << 125.0 << "level_2" << 60 << "5/4";
}

void TestUploadPageRules::progressFigure()
{
    QFETCH(int, finish);
    QFETCH(int, total);
    QFETCH(double, percent);
    QFETCH(QString, level);
    QFETCH(int, fill);
    QFETCH(QString, label);
    const ProgressFigure figure = upload_page::progressFigure(finish, total, 60);
    QCOMPARE(figure.percent, percent);
    QCOMPARE(figure.levelKey, level);
    QCOMPARE(figure.fillWidth, fill);
    QCOMPARE(figure.label, label);
}

void TestUploadPageRules::fileProgressIsClampedAndLevelled_data()
{
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("level");
    QTest::addRow("100 shows 99") << 100 << 99 << 1;
    QTest::addRow("150 shows 99") << 150 << 99 << 1;
    QTest::addRow("50") << 50 << 50 << 1;
    QTest::addRow("49") << 49 << 49 << 0;
    QTest::addRow("negative") << -3 << 0 << 0;
}

void TestUploadPageRules::fileProgressIsClampedAndLevelled()
{
    QFETCH(int, progress);
    QFETCH(int, shown);
    QFETCH(int, level);
    QCOMPARE(shownFileProgress(progress), shown);
    QCOMPARE(fileColorLevel(shownFileProgress(progress)), level);
}

void TestUploadPageRules::fileBatches_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("listSize");
    QTest::addColumn<bool>("more");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addRow("first batch of 45") << 1 << 45 << true << 0 << 20;
    QTest::addRow("second batch of 45") << 21 << 45 << true << 20 << 20;
    QTest::addRow("last 5 of 45") << 41 << 45 << true << 40 << 5;
    QTest::addRow("past the end") << 46 << 45 << true << 45 << 0;
    QTest::addRow("top up after a file left") << 20 << 44 << false << 19 << 1;
    QTest::addRow("top up of a full table") << 21 << 44 << false << 20 << 0;
    QTest::addRow("top up of an empty table") << 1 << 3 << false << 0 << 3;
}

void TestUploadPageRules::fileBatches()
{
    QFETCH(int, rows);
    QFETCH(int, listSize);
    QFETCH(bool, more);
    QFETCH(int, first);
    QFETCH(int, count);
    const FileBatch batch = nextFileBatch(rows, listSize, more);
    QCOMPARE(batch.count, count);
    if (count > 0)
        QCOMPARE(batch.first, first);
}

KILN_TEST_GUILESS_MAIN(TestUploadPageRules)

#include "TestUploadPageRules.moc"
