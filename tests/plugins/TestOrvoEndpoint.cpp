// The 3ds Max plug-in's request against the client's real plug-in endpoint.

#include "../pluginassist/PluginEndpointFixture.h"
#include "ClientRequest.h"
#include "OrvoFixture.h"
#include "OrvoRenderingUi.h"
#include "StringTable.h"

#include "kiln_testmain.h"

#include <QtConcurrent>

using namespace orvo;
using namespace orvo_test;

class TestOrvoEndpoint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("message");
        QTest::newRow("accepted") << "{\"ret\":10001}" << 45;
        QTest::newRow("not a 3ds Max project") << "{\"ret\":10002}" << 54;
        QTest::newRow("duplicate") << "{\"ret\":10009}" << 51;
        QTest::newRow("no answer") << "" << 43;
    }

    void answers()
    {
        QFETCH(QString, answer);
        QFETCH(int, message);
        PluginRootFixture root;
        PluginEndpointFixture endpoint;
        endpoint.answer = answer;
        QVERIFY(endpoint.start());
        FakeHost host;
        setReplyTimeoutMs(1000);
        ClientInfo client;
        client.ip = L"127.0.0.1";
        client.port = endpoint.announced;
        client.jsonFolder = wide(root.tempPath("doc.json"));
        QFile(root.tempPath("doc.json")).open(QIODevice::WriteOnly);
        Dialog dialog(102, nullptr, renderDialogProc);
        // The plug-in blocks its thread while it waits, as inside 3ds Max; the endpoint's owner answers here.
        auto done = QtConcurrent::run([&] { postToClient(client, "{\"scenePath\":\"/scenes/a.max\"}", dialog); });
        QVERIFY(QTest::qWaitFor([&] { return done.isFinished(); }, kiln_test::kEventBoundMs));
        QCOMPARE(endpoint.requests.size(), 1);
        QCOMPARE(endpoint.requests.first().second, QStringLiteral("{\"scenePath\":\"/scenes/a.max\"}"));
        QCOMPARE(host.boxTexts(), std::vector<std::wstring>{tableText(message)});
        // The request was sent: the document stays for the client even when no answer came.
        QVERIFY(QFile::exists(root.tempPath("doc.json")));
    }
};

KILN_TEST_GUILESS_MAIN(TestOrvoEndpoint)
#include "TestOrvoEndpoint.moc"
