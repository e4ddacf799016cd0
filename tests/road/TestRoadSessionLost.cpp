// A service restarted while the client waits to submit: it forgot every session, so the submit is refused for its
// token. The refusal takes the lost-connection road: the notice counts down, the main program's next pass logs in
// anew with the kept account, and the job that waited is submitted after it, once.

#include <QAtomicInt>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

#include "LocalFarm.h"
#include "MessageBoxCapture.h"
#include "RoadClient.h"
#include "UpdateRoutes.h"
#include "kiln_amfclient_frame.h"
#include "kiln_launch.h"
#include "kiln_testmain.h"
#include "kiln_types.h"

using LoginInfo = kiln_general_types::AuthSet::LoginInfo;

namespace {

const char kSubmitPath[] = "/api/web/v1/job/submit";

/// Counts the service's submit answers and forgets every session just before the first one is answered.
struct SubmitWatch
{
    QAtomicInt requests;
    QAtomicInt accepted;
};

void forgetSessionsAtFirstSubmit(localfarm::LocalFarm& farm, SubmitWatch& watch)
{
    const localfarm::HttpServer::Handler submit = farm.http().handler("POST", kSubmitPath);
    farm.http().route("POST", kSubmitPath, [&farm, &watch, submit](const localfarm::HttpRequest& request) {
        if (watch.requests.fetchAndAddOrdered(1) == 0)
            farm.forgetTokens();
        const localfarm::HttpResponse response = submit(request);
        if (QJsonDocument::fromJson(response.body).object().value("ret").toInt(-1) == 0)
            watch.accepted.fetchAndAddOrdered(1);
        return response;
    });
}

bool listsJob(const QAbstractItemModel* model, const QString& name)
{
    for (int row = 0; model && row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            if (model->index(row, column).data(Qt::ToolTipRole).toString() == name)
                return true;
        }
    }
    return false;
}

/// One pass of the main program with @p files on its command line; @p onWindow runs once the window shows.
/// Returns whether the pass ended the program.
bool runPass(LoginInfo*& kept, const QStringList& files, std::function<void(kiln_amfclient_frame*)> onWindow)
{
    kiln_launch launch;
    launch.setDispatchInterval(20);
    QObject::connect(&launch, &kiln_launch::sigMainWindowShown, &launch, [onWindow](kiln_amfclient_frame* w) {
        w->setLostConnectionCountdown(1);
        // Nothing may hold the test for ever: a window still up then is closed as a quit.
        QTimer::singleShot(90000, w, [w] {
            w->setExitCode(kiln_amfclient_frame::E_QUIT);
            w->close();
        });
        onWindow(w);
    });
    try {
        launch.launch(kept, files);
    } catch (int code) {
        return code == 1;
    }
    return false;
}

} // namespace

class TestRoadSessionLost final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusedSubmitIsSubmittedOnceAfterTheNewLogIn();
};

void TestRoadSessionLost::refusedSubmitIsSubmittedOnceAfterTheNewLogIn()
{
    RoadClient client;
    const auto report = client.logTailOnFailure();
    QVERIFY(client.isReady());
    localfarm::LocalFarm& farm = client.farm();
    const QString ini = client.app().iniFile();
    kiln_types::setValue("kiln.web/update", farm.baseUrl() + localfarm::UpdateRoutes::clientCheckPath(), ini);
    kiln_types::setValue("kiln.web/update-info", farm.baseUrl() + localfarm::UpdateRoutes::notesPath(), ini);
    kiln_types::setValue("kiln.general/wizard", "0", ini);
    const QString scene = client.writeScene("interior.max");
    SubmitWatch submits;
    forgetSessionsAtFirstSubmit(farm, submits);
    MessageBoxCapture boxes{QString()};

    // The pass after the log-in: the scene is analysed and uploaded, and its submit finds the sessions gone.
    auto* kept = new LoginInfo(client.login());
    const auto freeKept = qScopeGuard([&kept] { delete kept; });
    QVERIFY(!runPass(kept, {scene}, [](kiln_amfclient_frame*) {}));
    QCOMPARE(int(submits.requests), 1);
    QCOMPARE(int(submits.accepted), 0);
    // The client logs in anew by itself: no notice asks the user for anything.
    QCOMPARE(boxes.count(), 0);
    QVERIFY(kept);

    // The next pass logs in anew and submits what waited; the window then stays until the render list shows it.
    const int logins = farm.http().requestCount("/api/web/v1/user/login");
    bool submittedOnce = false;
    const bool ended = runPass(kept, {}, [&submits, &submittedOnce](kiln_amfclient_frame* w) {
        auto* poll = new QTimer(w);
        auto* jobs = w->findChild<QWidget*>("tabRenderCore")->findChild<QTableView*>("tbvAssignment");
        QObject::connect(poll, &QTimer::timeout, w, [w, jobs, &submits, &submittedOnce] {
            // Submitted, and the render list refreshed after it: a second submit of the job would be out by now.
            if (int(submits.accepted) == 0 || !listsJob(jobs->model(), "interior"))
                return;
            submittedOnce = true;
            w->setExitCode(kiln_amfclient_frame::E_QUIT);
            w->close();
        });
        poll->start(50);
    });
    QVERIFY(ended);
    QVERIFY2(submittedOnce, "the waiting job was not submitted and listed after the new log-in");
    QCOMPARE(farm.http().requestCount("/api/web/v1/user/login"), logins + 1);
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(int(submits.accepted), 1);
    QCOMPARE(int(submits.requests), 2);
}

KILN_TEST_MAIN(TestRoadSessionLost)

#include "TestRoadSessionLost.moc"
