// A burst of 200 pushed job events in one second, through the controller and the real engine to the stand-in
// service: how many job-list and task-list requests reach the service per dispatch tick of the engine (500 ms).

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <cstdio>

#include "LocalFarm.h"
#include "RenderJobRoutes.h"
#include "kiln_data.h"
#include "kiln_general_set.h"
#include "kiln_http.h"
#include "kiln_model.h"
#include "kiln_paths.h"
#include "kiln_rendercore.h"
#include "kiln_rendercore_services.h"
#include "kiln_types.h"

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    kiln_paths::setApplicationDir(dir.path());
    QDir(dir.path()).mkpath("data");
    localfarm::LocalFarm farm;
    farm.setJobs(localfarm::RenderJobRoutes::demoJobs());
    farm.setTasks(localfarm::RenderJobRoutes::demoTasks());
    if (!farm.start())
        return 1;
    kiln_types::setValue("kiln.web/server", farm.baseUrl(), kiln_paths::defaultIniFile());
    kiln_http engine;
    const int tick = 500;
    engine.setDispatchInterval(tick);

    bool loggedIn = false;
    QObject::connect(&engine, &kiln_http::sigLoginRep, &app, [&](kiln_httpparam, QJsonDocument) { loggedIn = true; });
    kiln_httpparam login;
    login.login(localfarm::LocalFarm::demoUser(), localfarm::LocalFarm::demoPassword(), farm.baseUrl(), QVariant());
    bool added = false;
    engine.httpRequest(login, added);
    if (!QTest::qWaitFor([&] { return loggedIn; }, 5000))
        return 1;

    kiln_general_types::GeneralSet set;
    kiln_rendercore core(set);
    QObject::connect(&engine, &kiln_http::sigJobsRep, &core, &kiln_rendercore::sigJobs);
    QObject::connect(&engine, &kiln_http::sigFramesRep, &core, &kiln_rendercore::sigFrames);
    core.services()->slotRefreshJobs();
    kiln_model* jobs = core.data()->getModels().value(K_JOB);
    if (!QTest::qWaitFor([&] { return jobs->rowCount() > 0; }, 5000))
        return 1;
    core.services()->slotCurrentJob(HR_FRAME, jobs->index(0, 0));
    QTest::qWait(2 * tick);

    const QString jobPath = "/api/web/v1/job/list";
    const QString taskPath = "/api/web/v1/task/list";
    const int jobsBefore = farm.http().requestCount(jobPath);
    const int tasksBefore = farm.http().requestCount(taskPath);
    const QString text =
        QJsonDocument(QJsonObject{{"event", "task_finished"}, {"data", QJsonObject{{"job_id", "J10"}}}})
            .toJson(QJsonDocument::Compact);
    QElapsedTimer clock;
    clock.start();
    QThread* worker = QThread::create([&core, text] {
        for (int i = 0; i < 200; ++i) {
            core.slotWebsocketStatusChanged(text);
            QThread::usleep(5000);
        }
    });
    worker->start();
    if (!QTest::qWaitFor([&] { return worker->isFinished(); }, 10000))
        return 1;
    const qint64 burst = clock.elapsed();
    delete worker;
    QTest::qWait(3 * tick);
    const double ticks = clock.elapsed() / double(tick);
    const int jobLists = farm.http().requestCount(jobPath) - jobsBefore;
    const int taskLists = farm.http().requestCount(taskPath) - tasksBefore;
    std::printf("200 pushed events in %lld ms, requests counted over %.1f dispatch ticks of %d ms: %d job-list and"
                " %d task-list requests, %.2f and %.2f per tick (goal <= 1 each)\n",
                burst, ticks, tick, jobLists, taskLists, jobLists / ticks, taskLists / ticks);
    return 0;
}
