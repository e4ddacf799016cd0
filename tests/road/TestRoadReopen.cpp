// The main window closed right after the bridge heard that the service accepted a submit, before the upload side
// had it on the disk, and opened again: nothing is submitted a second time, and no submit mark of the scene is
// left behind, which would make a later render of it look for an earlier job instead of being sent.

#include <QMetaObject>
#include <QtTest>

#include "LocalFarm.h"
#include "FarmRenderer.h"
#include "RoadClient.h"
#include "RoadFiles.h"
#include "kiln_amfclient_frame.h"
#include "kiln_http_proxy.h"
#include "kiln_testmain.h"
#include "UploadSubmittedMarks.h"
#include "kiln_paths.h"

namespace {

const QString kSubmitPath = QStringLiteral("/api/web/v1/job/submit");

} // namespace

class TestRoadReopen final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowClosedBeforeTheAcceptanceIsKeptLeavesNoMark();
};

void TestRoadReopen::windowClosedBeforeTheAcceptanceIsKeptLeavesNoMark()
{
    RoadClient client;
    const auto report = client.logTailOnFailure();
    QVERIFY(client.isReady());
    QVERIFY(road_files::writeAsset(client.scenesFolder() + "/maps/oak.jpg", 20000, 'o'));
    const QString scene = client.writeScene("reopened.max", {"maps/oak.jpg"});

    client.openWindow();
    auto* proxy = qobject_cast<kiln_http_proxy*>(client.window()->components().value("httpProxy"));
    QVERIFY(proxy);
    // The bridge hears the acceptance; the upload side hears of it only once the scene store has answered, and the
    // window is gone before that answer comes.
    bool closing = false;
    QString sceneId;
    connect(proxy, &kiln_http_proxy::sigCommitEnd, this,
            [this, &client, &closing, &sceneId](const QString& id, bool ok) {
                if (!ok || closing)
                    return;
                closing = true;
                sceneId = id;
                QMetaObject::invokeMethod(
                    this, [&client] { client.closeWindow(); }, Qt::QueuedConnection);
            });
    QVERIFY(client.dropScenes({scene}));
    QTRY_VERIFY_WITH_TIMEOUT(closing && !client.window(), kiln_test::kEventBoundMs);
    QCOMPARE(client.farm().renderer().acceptedJobsPerScene().value("reopened.max"), 1);
    const int submits = client.farm().http().requestCount(kSubmitPath);

    const QString marks = kiln_paths::userConfigDir() + "/submit_sent.json";
    client.openWindow();
    // The upload side's load holds no job of the scene: its mark goes.
    QTRY_VERIFY_WITH_TIMEOUT(!UploadSubmittedMarks(marks).contains(sceneId), kiln_test::kEventBoundMs);
    QCOMPARE(client.farm().http().requestCount(kSubmitPath), submits);
    QCOMPARE(client.farm().renderer().acceptedJobsPerScene().value("reopened.max"), 1);
}

KILN_TEST_MAIN(TestRoadReopen)

#include "TestRoadReopen.moc"
