// A plug-in request through the real endpoint on loopback to the analysis service's plug-in slot, and the
// service's result code back as the HTTP reply.

#include "../sceneanalysis/EngineFixture.h"
#include "kiln_pluginassist.h"
#include "kiln_sceneanalysis.h"
#include "kiln_types.h"

#include "kiln_testmain.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

using namespace kiln_general_types;

namespace {

int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

} // namespace

class TestEndpointToAnalysis : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<EngineFixture>();
        kiln_types::setValue("kiln.general/httpserverport", QString::number(freePort()),
                             m_fixture->appPath("data/kiln_default.ini"));
        m_endpoint = std::make_unique<kiln_pluginassist>();
        kiln_sceneanalysis& service = m_fixture->service();
        // The rows the main window lays through the scene page.
        connect(m_endpoint.get(), &kiln_pluginassist::SigApplyData, &service, &kiln_sceneanalysis::onExtendedAnalysis);
        connect(&service, &kiln_sceneanalysis::sigExtendedAnalysisReply, m_endpoint.get(),
                &kiln_pluginassist::SlotAnalysisReply);
        connect(m_endpoint.get(), &kiln_pluginassist::SigUpdatePluginCfg, this,
                [this](const QVariantMap& config) { m_port = config.value("port").toInt(); });
        m_endpoint->Start();
        QTRY_VERIFY_WITH_TIMEOUT(m_port != 0, kiln_test::kEventBoundMs);
    }
    void cleanup()
    {
        m_endpoint.reset();
        m_fixture.reset();
        m_port = 0;
    }

    void resultCodesComeBack_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("code");
        QTest::addRow("accepted") << "" << 10001;
        QTest::addRow("scene file missing") << "no-scene" << 10005;
        QTest::addRow("other 3ds Max version") << "version" << 10003;
    }
    void resultCodesComeBack()
    {
        QFETCH(QString, change);
        QFETCH(int, code);
        QJsonObject request = soundRequest();
        if (change == "no-scene")
            request.insert("scenePath", m_fixture->scenesFolder() + "/none.max");
        else if (change == "version")
            request.insert("maxVersion", "2020");
        const QByteArray body = QJsonDocument(request).toJson(QJsonDocument::Compact);

        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        QVERIFY(socket.waitForConnected(kiln_test::kEventBoundMs));
        socket.write("POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + QByteArray::number(body.size())
                     + "\r\n\r\n" + body);
        const QByteArray expected = QString("{\"ret\":%1}").arg(code).toUtf8();
        QByteArray reply;
        QTRY_VERIFY_WITH_TIMEOUT((reply += socket.readAll()).endsWith(expected), kiln_test::kEventBoundMs);
        QVERIFY(reply.startsWith("HTTP/1.1 200 OK\r\n"));
        QVERIFY(reply.contains("Content-Length: " + QByteArray::number(expected.size()) + "\r\n"));
        QTest::qWait(100);
        QCOMPARE(socket.readAll(), QByteArray());
    }

    void curlGetsTheAnswer()
    {
        const QByteArray body = QJsonDocument(soundRequest()).toJson();
        QProcess curl;
        curl.start("/usr/bin/curl", {"-s", "--max-time", "20", "-H", "Content-Type: application/json;charset=utf-8",
                                     "--data-binary", "@-", QString("http://127.0.0.1:%1/").arg(m_port)});
        QVERIFY(curl.waitForStarted());
        curl.write(body);
        curl.closeWriteChannel();
        QTRY_VERIFY_WITH_TIMEOUT(curl.state() == QProcess::NotRunning, kiln_test::kEventBoundMs);
        QCOMPARE(curl.readAllStandardOutput(), QByteArray("{\"ret\":10001}"));
    }

private:
    /// A request for an open 3ds Max 2018 design-sketch scene whose files lie in the shared plug-in folder.
    QJsonObject soundRequest()
    {
        kiln_sceneanalysis& service = m_fixture->service();
        Project project = EngineFixture::project(RENDER_MAX);
        project.ProjSetting.soft_version = "3ds Max 2018";
        project.ProjSetting.design_sketch = true;
        service.setCurrent(project);
        const QString scene = m_fixture->scenesFolder() + "/shot.max";
        QDir().mkpath(m_fixture->scenesFolder());
        QFile(scene).open(QIODevice::WriteOnly);
        QDir().mkpath(service.pluginFolder() + "/json");
        QDir().mkpath(service.pluginFolder() + "/compress");
        const QString result = service.pluginFolder() + "/json/shot.ret";
        QFile file(result);
        file.open(QIODevice::WriteOnly);
        file.write(QJsonDocument(QJsonObject{{"application", "3ds max"}, {"name", "C:\\scenes\\shot.max"}}).toJson());
        file.close();
        QFile package(service.pluginFolder() + "/compress/shot.7z");
        package.open(QIODevice::WriteOnly);
        package.write(QByteArray::number(++m_requests));
        return QJsonObject{
            {"filePath", result}, {"scenePath", scene}, {"maxVersion", "2018"}, {"compressPath", package.fileName()}};
    }

    std::unique_ptr<EngineFixture> m_fixture;
    std::unique_ptr<kiln_pluginassist> m_endpoint;
    int m_port = 0;
    int m_requests = 0;
};

KILN_TEST_MAIN(TestEndpointToAnalysis)
#include "TestEndpointToAnalysis.moc"
