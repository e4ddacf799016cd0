// A job that the client itself submitted, on the render-job page of the main window against the stand-in service:
// a double click lists its tasks, "job info" shows its information, the priority dialog opens at 1 (the page
// hands in no starting priority), and "Duplicate" opens the parameter dialog of the job's scene.

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QWidgetAction>
#include <QtTest>

#include "HttpServer.h"
#include "LocalFarm.h"
#include "MessageBoxCapture.h"
#include "RoadClient.h"
#include "kiln_amfclient_frame.h"
#include "kiln_rendercore_types.h"
#include "kiln_testmain.h"
#include "kiln_ui.h"

namespace {

/// The row of @p view's model whose record has this job name; -1 when there is none.
int rowOfJob(const QTableView* view, const QString& jobName)
{
    const QAbstractItemModel* model = view->model();
    for (int row = 0; model && row < model->rowCount(); ++row) {
        if (model->headerData(row, Qt::Vertical, ROLE_ROW_RECORD).toMap().value("job_name").toString() == jobName)
            return row;
    }
    return -1;
}

/// Whether some request to @p path named the job @p jobId.
bool askedFor(localfarm::LocalFarm& farm, const QString& path, const QString& jobId)
{
    for (const localfarm::HttpRequest& request : farm.http().requests(path)) {
        if (request.param("job_id") == jobId)
            return true;
    }
    return false;
}

/// The texts of every cell of @p view's model.
QStringList cellTexts(const QTableView* view)
{
    QStringList texts;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; model && row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column)
            texts << model->index(row, column).data().toString();
    }
    return texts;
}

QPushButton* menuEntry(QMenu* menu, const QString& name)
{
    for (QAction* action : menu->actions()) {
        if (action->objectName() == name)
            return qobject_cast<QPushButton*>(static_cast<QWidgetAction*>(action)->defaultWidget());
    }
    return nullptr;
}

} // namespace

class TestSubmittedJob final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void submittedJobShowsItsTasksInformationAndPriority();
};

void TestSubmittedJob::submittedJobShowsItsTasksInformationAndPriority()
{
    RoadClient client;
    const auto report = client.logTailOnFailure();
    QVERIFY(client.isReady());
    const QString scene = client.writeScene("interior.max");
    client.openWindow();
    QVERIFY(client.dropScenes({scene}));
    QTRY_VERIFY_WITH_TIMEOUT(client.farm().http().requestCount("/api/web/v1/job/submit") >= 1,
                             kiln_test::kEventBoundMs);

    // The render tab shows the job once the page has followed it.
    QWidget* renderTab = client.window()->findChild<QWidget*>("tabRenderCore");
    QVERIFY(renderTab);
    if (auto* tabs = qobject_cast<QTabWidget*>(renderTab->parentWidget()->parentWidget()))
        tabs->setCurrentWidget(renderTab);
    auto* page = renderTab->findChild<kiln_ui*>();
    QVERIFY(page);
    auto* jobs = page->findChild<QTableView*>("tbvAssignment");
    auto* lower = page->findChild<QTableView*>("tbvInfo");
    QVERIFY(jobs && lower);
    QTRY_VERIFY_WITH_TIMEOUT(rowOfJob(jobs, "interior") >= 0, kiln_test::kEventBoundMs);
    const int row = rowOfJob(jobs, "interior");
    const QVariantMap record = jobs->model()->headerData(row, Qt::Vertical, ROLE_ROW_RECORD).toMap();
    const QString jobId = record.value("job_id").toString();
    QVERIFY(!jobId.isEmpty());

    // A double click on the job lists its tasks (the test's double click follows a click, as a user's does).
    const QModelIndex cell = jobs->model()->index(row, 1);
    jobs->scrollTo(cell);
    QTest::mouseClick(jobs->viewport(), Qt::LeftButton, Qt::NoModifier, jobs->visualRect(cell).center());
    QTest::mouseDClick(jobs->viewport(), Qt::LeftButton, Qt::NoModifier, jobs->visualRect(cell).center());
    QTRY_VERIFY_WITH_TIMEOUT(askedFor(client.farm(), "/api/web/v1/task/list", jobId), kiln_test::kEventBoundMs);
    QTRY_COMPARE(lower->model()->rowCount(), 3);
    for (int task = 0; task < 3; ++task) {
        const QVariantMap taskRecord = lower->model()->headerData(task, Qt::Vertical, ROLE_ROW_RECORD).toMap();
        QCOMPARE(taskRecord.value("job_id").toString(), jobId);
    }

    // "job info" shows its information, with the job type of its project.
    page->findChild<QPushButton*>("btnJobInfo")->click();
    QTRY_VERIFY_WITH_TIMEOUT(askedFor(client.farm(), "/api/web/v1/job/info", jobId), kiln_test::kEventBoundMs);
    QTRY_VERIFY(cellTexts(lower).contains(jobId));
    QVERIFY2(cellTexts(lower).contains("3ds Max 2020"), qPrintable(cellTexts(lower).join(", ")));

    // "Set Priority" on the checked job opens at 1: the page hands in no starting priority, whatever the job has.
    QCOMPARE(record.value("job_priority").toInt(), 50);
    jobs->selectionModel()->select(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    jobs->setCurrentIndex(cell);
    page->prepareContextMenu(jobs);
    QPushButton* setPriority = menuEntry(page->contextMenu(K_JOB), "Set Priority");
    QVERIFY(setPriority && setPriority->isEnabled());
    int shown = -1;
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [poll, &shown] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || qstrcmp(modal->metaObject()->className(), "kiln_priority") != 0)
            return;
        poll->stop();
        shown = modal->findChild<QSpinBox*>("spbPriority")->value();
        modal->findChild<QPushButton*>("btn_cancel")->click();
    });
    poll->start(10);
    setPriority->click();
    QTRY_COMPARE(shown, 1);
    poll->deleteLater();
    QCOMPARE(client.farm().http().requestCount("/api/web/v1/job/update_priority"), 0);

    // "Duplicate" asks the service for the job's analysis result and opens the parameter dialog of its scene.
    QPushButton* duplicate = menuEntry(page->contextMenu(K_JOB), "Duplicate");
    QVERIFY(duplicate && duplicate->isEnabled());
    QString dialog;
    auto* watch = new QTimer(this);
    connect(watch, &QTimer::timeout, this, [watch, &dialog] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal || qstrcmp(modal->metaObject()->className(), "kiln_paramset") != 0)
            return;
        watch->stop();
        dialog = modal->metaObject()->className();
        modal->reject();
    });
    watch->start(10);
    MessageBoxCapture refusals;
    duplicate->click();
    QTRY_VERIFY_WITH_TIMEOUT(askedFor(client.farm(), "/api/web/v1/job/job_analysis_result", jobId),
                             kiln_test::kEventBoundMs);
    QTRY_COMPARE_WITH_TIMEOUT(dialog, QString("kiln_paramset"), kiln_test::kEventBoundMs);
    watch->deleteLater();
    QCOMPARE(refusals.count(), 0);
    QCOMPARE(int(client.farm().http().requestCount("/api/web/v1/job/submit")), 1);
}

KILN_TEST_MAIN(TestSubmittedJob)

#include "TestSubmittedJob.moc"
