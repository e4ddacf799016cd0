// The 3ds Max plug-in's submission: the document it writes, packing with the real 7-Zip, and the request to the
// client's endpoint (a small loopback server plays the endpoint).

#include "ClientRequest.h"
#include "OrvoFixture.h"
#include "OrvoRenderingLog.h"
#include "OrvoRenderingUi.h"
#include "StringTable.h"
#include "Submission.h"
#include "TextConversions.h"

#include "kiln_testmain.h"

#include <QProcess>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

using namespace orvo;
using namespace orvo_test;

namespace {

const char* const kResult = R"({"name":"D:/scenes/room.max","version":"2.1","app_version":"2014",
"is_region":"false","image_width":"1920","image_height":"1080","start_frame":"1","end_frame":"10",
"image_format":"jpg","gamma_out":"2.2","cameras":[{"name":"Camera001"},{"name":"Camera002"}],
"reference_file":[{"path":"D:/scenes/room.max","size":"1"},{"path":"D:/maps/wood.jpg","size":"2"}],
"missing_file":[{"path":"D:/maps/gone.jpg"}],"errors":{"error_code":[]},"extra":{"kept":true}})";

// An endpoint on its own thread: answers each request with `reply`, written in `pieces` parts.
class EndpointThread : public QThread
{
public:
    QByteArray reply;
    int pieces = 1;
    QByteArray received;
    quint16 port = 0;

    void run() override
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        port = server.serverPort();
        m_ready.release();
        if (!server.waitForNewConnection(10000))
            return;
        QTcpSocket* socket = server.nextPendingConnection();
        while (!received.contains("\r\n\r\n") || !bodyComplete()) {
            if (!socket->waitForReadyRead(10000))
                return;
            received += socket->readAll();
        }
        const int step = (reply.size() + pieces - 1) / qMax(pieces, 1);
        for (int at = 0; at < reply.size(); at += step) {
            socket->write(reply.mid(at, step));
            socket->waitForBytesWritten(5000);
            msleep(50);
        }
        socket->disconnectFromHost();
        if (socket->state() != QAbstractSocket::UnconnectedState)
            socket->waitForDisconnected(5000);
    }
    void waitReady() { m_ready.acquire(); }

private:
    bool bodyComplete() const
    {
        const int head = received.indexOf("\r\n\r\n");
        const int field = received.toLower().indexOf("content-length:");
        return field >= 0
               && received.size() - head - 4 >= received.mid(field + 15).split('\r').first().trimmed().toInt();
    }
    QSemaphore m_ready;
};

// A message box as "caption: text".
QString box(const std::wstring& caption, const std::wstring& text)
{
    return QString::fromStdWString(caption) + QStringLiteral(": ") + QString::fromStdWString(text);
}

QByteArray httpReply(const QByteArray& status, const QByteArray& body)
{
    return "HTTP/1.1 " + status + "\r\nServer: test\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n"
           + body;
}

} // namespace

class TestOrvoSubmission : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        SceneInfo::instance().reset();
        setReplyTimeoutMs(5000);
    }

    void document()
    {
        PluginRootFixture root;
        FakeHost host;
        SceneInfo& scene = SceneInfo::instance();
        scene.setResultText(QString::fromUtf8(kResult).toStdWString());
        QCOMPARE(scene.checkAnalysisResult(), 0);
        scene.initSceneName();
        scene.cameras()[L"Camera002"].selected = true;
        scene.setBlocks(10);
        scene.aoChannel = false;
        scene.colorChannel = true;
        ClientInfo client;
        readClientInfo(client, scene.log());
        client.scenePath = "D:/scenes/job.max";
        client.archivePath = "/tmp/job_x.7z";
        Dialog dialog(102, nullptr, renderDialogProc);
        std::string body;
        QVERIFY(scene.writeSubmission(dialog, client, L"0123ABCD-0000-4000-8000-000000000000", body));

        QFile file(QString::fromStdWString(client.jsonFolder));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.contains("\r\n"));
        QCOMPARE(bytes.count("\n"), bytes.count("\r\n"));
        const QJsonObject document = QJsonDocument::fromJson(bytes).object();
        QCOMPARE(document.value("name").toString(), QStringLiteral("D:/scenes/job.max"));
        const QJsonArray references{QJsonObject{{"path", "D:/maps/wood.jpg"}}};
        QCOMPARE(document.value("reference_file").toArray(), references);
        QVERIFY(!document.contains("errors"));
        QVERIFY(!document.contains("missing_file"));
        QCOMPARE(document.value("extra").toObject().value("kept").toBool(), true);
        QCOMPARE(document.value("enable_blocking").toInt(), 1);
        QCOMPARE(document.value("num_blocks").toInt(), 10);
        const QJsonObject camera = document.value("cameras").toArray().at(0).toObject();
        QCOMPARE(document.value("cameras").toArray().size(), 1);
        QCOMPARE(camera.value("name").toString(), QStringLiteral("Camera002"));
        QCOMPARE(camera.value("camera_width").toInt(), 1920);
        QCOMPARE(camera.value("renderable").toString(), QStringLiteral("1"));
        QCOMPARE(camera.value("is_spherical").toBool(), false);
        const QJsonObject options = document.value("max_options").toObject();
        QCOMPARE(options.value("color_channel").toBool(), true);
        QVERIFY(!options.contains("ao_radius"));
        QCOMPARE(options.value("gamma_out").toDouble(), static_cast<double>(2.2f));

        const QJsonObject request = QJsonDocument::fromJson(QByteArray::fromStdString(body)).object();
        QCOMPARE(request.value("maxVersion").toString(), QStringLiteral("3ds Max 2014"));
        QCOMPARE(request.value("scenePath").toString(), QStringLiteral("D:/scenes/job.max"));
        QCOMPARE(request.value("compressPath").toString(), QStringLiteral("/tmp/job_x.7z"));
        QCOMPARE(request.value("filePath").toString(), QString::fromStdWString(client.jsonFolder));
    }

    void documentRefusals_data()
    {
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("message");
        QTest::newRow("not json") << "{oops" << 42;
        QTest::newRow("start below 0") << R"({"start_frame":"-1","end_frame":"3"})" << 39;
        QTest::newRow("end below 0") << R"({"start_frame":"1","end_frame":"-3"})" << 40;
    }

    void documentRefusals()
    {
        QFETCH(QString, result);
        QFETCH(int, message);
        PluginRootFixture root;
        FakeHost host;
        SceneInfo::instance().setResultText(result.toStdWString());
        ClientInfo client;
        readClientInfo(client, SceneInfo::instance().log());
        Dialog dialog(102, nullptr, renderDialogProc);
        std::string body;
        QVERIFY(!SceneInfo::instance().writeSubmission(dialog, client, L"ID", body));
        QCOMPARE(host.boxes.back().text, tableText(message));
        QVERIFY(!QFile::exists(root.root() + "/json/ID.json"));
    }

    void packing()
    {
        PluginRootFixture root;
        FakeHost host;
        const QString scene = root.tempPath("-room.max");
        QFile file(scene);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'm'));
        file.close();
        ClientInfo client;
        readClientInfo(client, SceneInfo::instance().log());
        client.scenePath = scene.toStdString();
        QVERIFY(prepareCompression(client));
        const QString first = QString::fromStdString(client.archivePath);
        QVERIFY(first.startsWith(root.root() + "/compress/-room_"));
        QVERIFY(runCompression(client));
        QProcess list;
        list.start("/usr/bin/7zz", {"l", first});
        QVERIFY(kiln_test::waitForExit(list, 30000));
        QVERIFY(list.readAllStandardOutput().contains("-room.max"));
        // Each submission gets an archive of its own.
        QVERIFY(prepareCompression(client));
        QVERIFY(QString::fromStdString(client.archivePath) != first);

        // A base name that ends in a dot is refused after the paths are stored.
        client.scenePath = root.tempPath("room..max").toStdString();
        QVERIFY(!prepareCompression(client));
        QVERIFY(!client.archivePath.empty());
    }

    void packingFailures()
    {
        PluginRootFixture root;
        FakeHost host;
        ClientInfo client;
        readClientInfo(client, SceneInfo::instance().log());
        // A 7-Zip that fails, then one that others may replace.
        QFile::remove(root.root() + "/7-Zip/7zz");
        root.writeFile("7-Zip/7zz", "#!/bin/sh\nexit 2\n");
        QFile(root.root() + "/7-Zip/7zz")
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        client.scenePath = root.tempPath("scene.max").toStdString();
        QVERIFY(prepareCompression(client));
        QVERIFY(!runCompression(client));
        QFile(root.root() + "/7-Zip/7zz")
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                            | QFileDevice::WriteOther);
        QVERIFY(!isTrustedRootFile(client.sevenZipProgram));
    }

    void saveUnderJobName()
    {
        PluginRootFixture root;
        FakeHost host;
        const QString scene = root.tempPath("room.max");
        QFile(scene).open(QIODevice::WriteOnly);
        host.fileName = L"room.max";
        host.filePath = wide(scene);
        Dialog dialog(102, nullptr, renderDialogProc);
        SceneInfo& info = SceneInfo::instance();
        // The same name is not saved again; an empty name keeps the scene's own.
        QCOMPARE(QString::fromStdString(info.saveSceneAsJobName(dialog, controls::JobName, "room.max")), scene);
        QCOMPARE(QString::fromStdString(info.saveSceneAsJobName(dialog, controls::JobName, "")), scene);
        QCOMPARE(dialog.text(controls::JobName), std::wstring(L"room"));
        QVERIFY(host.savedAs.empty());
        // A new name saves there; an existing other scene is never overwritten.
        QCOMPARE(QString::fromStdString(info.saveSceneAsJobName(dialog, controls::JobName, "job.max")),
                 root.tempPath("job.max"));
        QCOMPARE(host.savedAs.size(), size_t(1));
        QVERIFY(info.saveSceneAsJobName(dialog, controls::JobName, "room.max").empty());
        // A scene never saved cannot be submitted.
        host.filePath.clear();
        QVERIFY(info.saveSceneAsJobName(dialog, controls::JobName, "x.max").empty());
    }

    void backupNeverOverwrites()
    {
        PluginRootFixture root;
        FakeHost host;
        const QString scene = root.tempPath("room.max");
        QFile(scene).open(QIODevice::WriteOnly);
        SceneInfo::instance().setResultText(
            QString::fromUtf8(QJsonDocument(QJsonObject{{"name", scene}}).toJson()).toStdWString());
        SceneInfo::instance().initSceneName();
        QVERIFY(backupScene(SceneInfo::instance()));
        QVERIFY(backupScene(SceneInfo::instance()));
        const QStringList copies = QDir(root.tempPath("")).entryList({"room_*.max"});
        QCOMPARE(copies.size(), 2);
        QVERIFY(copies.first().contains(QRegularExpression("^room_\\d{6}\\.max$")));
    }

    void replies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("pieces");
        QTest::addColumn<int>("message");
        QTest::addColumn<bool>("emptyCaption");
        QTest::newRow("accepted") << httpReply("200 OK", R"({"ret":10001})") << 1 << 45 << true;
        QTest::newRow("duplicate") << httpReply("200 OK", R"({"ret":10009})") << 1 << 51 << false;
        QTest::newRow("wrong version") << httpReply("200 OK", R"({"ret":10003})") << 1 << 46 << false;
        QTest::newRow("unknown code") << httpReply("200 OK", R"({"ret":12345})") << 1 << 0 << false;
        QTest::newRow("no ret") << httpReply("200 OK", "{}") << 1 << 0 << false;
        QTest::newRow("empty 400") << httpReply("400 Bad Request", "") << 1 << 53 << false;
        QTest::newRow("split reply") << httpReply("200 OK", R"({"ret":10001})") << 3 << 45 << true;
        QTest::newRow("long reply") << httpReply("200 OK", "{\"ret\":10009,\"pad\":\"" + QByteArray(5000, 'x') + "\"}")
                                    << 4 << 51 << false;
    }

    void replies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, pieces);
        QFETCH(int, message);
        QFETCH(bool, emptyCaption);
        PluginRootFixture root;
        FakeHost host;
        EndpointThread endpoint;
        endpoint.reply = reply;
        endpoint.pieces = pieces;
        endpoint.start();
        endpoint.waitReady();
        ClientInfo client;
        client.ip = L"127.0.0.1";
        client.port = endpoint.port;
        client.jsonFolder = wide(root.tempPath("doc.json"));
        QFile(root.tempPath("doc.json")).open(QIODevice::WriteOnly);
        Dialog dialog(102, nullptr, renderDialogProc);
        postToClient(client, R"({"scenePath":"场景.max"})", dialog);
        endpoint.wait();
        QVERIFY(endpoint.received.startsWith("POST / HTTP/1.1\r\n"));
        QVERIFY(endpoint.received.contains("Content-Type: application/json;charset=utf-8\r\n"));
        QVERIFY(endpoint.received.endsWith(QByteArray(R"({"scenePath":"场景.max"})")));
        if (message == 0) {
            QVERIFY(host.boxes.empty());
        } else {
            QCOMPARE(host.boxes.size(), size_t(1));
            QCOMPARE(host.boxes.front().text, tableText(message));
            QCOMPARE(host.boxes.front().caption.empty(), emptyCaption);
        }
        // Once sent, the document stays for the client to take over.
        QVERIFY(QFile::exists(root.tempPath("doc.json")));
    }

    void notSent_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::newRow("client not running") << "127.0.0.1";
        QTest::newRow("not this machine") << "192.0.2.1";
    }

    void notSent()
    {
        QFETCH(QString, ip);
        PluginRootFixture root;
        FakeHost host;
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        const quint16 freePort = probe.serverPort();
        probe.close();
        ClientInfo client;
        client.ip = wide(ip);
        client.port = freePort;
        client.jsonFolder = wide(root.tempPath("doc.json"));
        QFile(root.tempPath("doc.json")).open(QIODevice::WriteOnly);
        Dialog dialog(102, nullptr, renderDialogProc);
        postToClient(client, "{}", dialog);
        QCOMPARE(host.boxTexts(), std::vector<std::wstring>{tableText(43)});
        QVERIFY(!QFile::exists(root.tempPath("doc.json")));
    }

    // Every box of the request takes its buttons' language from the string table's marker.
    void requestBoxesFollowTheLanguageMarker_data()
    {
        QTest::addColumn<bool>("clientRunning");
        QTest::addColumn<int>("message");
        QTest::newRow("client's answer") << true << int(strings::AlreadySubmitted);
        QTest::newRow("client not running") << false << int(strings::SendFailed);
    }

    void requestBoxesFollowTheLanguageMarker()
    {
        QFETCH(bool, clientRunning);
        QFETCH(int, message);
        PluginRootFixture root;
        FakeHost host;
        overrideTableString(strings::LanguageMarker, L"0");
        const auto restore = qScopeGuard([] { overrideTableString(strings::LanguageMarker, L"1"); });
        EndpointThread endpoint;
        endpoint.reply = httpReply("200 OK", R"({"ret":10009})");
        QTcpServer unused;
        unused.listen(QHostAddress::LocalHost);
        ClientInfo client;
        client.ip = L"127.0.0.1";
        client.port = unused.serverPort();
        if (clientRunning) {
            endpoint.start();
            endpoint.waitReady();
            client.port = endpoint.port;
        }
        unused.close();
        client.jsonFolder = wide(root.tempPath("doc.json"));
        Dialog dialog(102, nullptr, renderDialogProc);
        postToClient(client, "{}", dialog);
        endpoint.wait();
        QCOMPARE(host.boxTexts(), std::vector<std::wstring>{tableText(message)});
        QCOMPARE(host.boxes.front().language, 1033u);
    }

    // The 2012 build logs no single step's failure, says its failures without an error code, and warns of an
    // empty reply before it is read.
    void olderBuildRequest_data()
    {
        QTest::addColumn<bool>("clientRunning");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("line");
        const std::wstring failed = tableText(strings::FailedCaption);
        QTest::newRow("empty reply") << true
                                     << QStringList{box(L"Warning", L"The ReadData is Empty!!"),
                                                    box(failed, tableText(strings::BadReply))}
                                     << "[INFO] Http read data successfully.";
        QTest::newRow("client not running")
            << false << QStringList{box(failed, tableText(strings::SendFailed))}
            << "[ERROR] The data failed to send, please confirm whether the client has been landing!";
    }

    void olderBuildRequest()
    {
        QFETCH(bool, clientRunning);
        QFETCH(QStringList, boxes);
        QFETCH(QString, line);
        PluginRootFixture root;
        FakeHost host;
        setLegacyBuild(true);
        const auto restore = qScopeGuard([] { setLegacyBuild(false); });
        EndpointThread endpoint;
        endpoint.reply = httpReply("400 Bad Request", "");
        QTcpServer unused;
        unused.listen(QHostAddress::LocalHost);
        ClientInfo client;
        client.ip = L"127.0.0.1";
        if (clientRunning) {
            endpoint.start();
            endpoint.waitReady();
            client.port = endpoint.port;
        } else {
            client.port = unused.serverPort();
            unused.close();
        }
        client.jsonFolder = wide(root.tempPath("doc.json"));
        Dialog dialog(102, nullptr, renderDialogProc);
        postToClient(client, "{}", dialog);
        endpoint.wait();
        QStringList shown;
        for (const auto& recorded : host.boxes)
            shown << box(recorded.caption, recorded.text);
        QCOMPARE(shown, boxes);
        OrvoRenderingLog log("kiln_http", 2, 5);
        QFile file(QString::fromStdString(log.currentFile()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString written = QString::fromUtf8(file.readAll());
        QVERIFY2(written.contains(line), qPrintable(written));
        QVERIFY2(!written.contains("ErrorCode") && !written.contains("code is"), qPrintable(written));
    }

    void guid()
    {
        PluginRootFixture root;
        const QRegularExpression form("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
        const QString first = QString::fromStdWString(createGuidText());
        const QString second = QString::fromStdWString(createGuidText());
        QVERIFY(form.match(first).hasMatch());
        QVERIFY(first != second);
    }

    void wholeSubmission()
    {
        PluginRootFixture root;
        FakeHost host;
        const QString scene = root.tempPath("room.max");
        QFile file(scene);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("max scene");
        file.close();
        host.fileName = L"room.max";
        host.filePath = wide(scene);
        QJsonObject result = QJsonDocument::fromJson(kResult).object();
        result.insert("name", scene);
        host.analysisResult = QString::fromUtf8(QJsonDocument(result).toJson()).toStdWString();

        EndpointThread endpoint;
        endpoint.reply = httpReply("200 OK", R"({"ret":10001})");
        endpoint.start();
        endpoint.waitReady();
        root.writeSettings("[general]\nip=127.0.0.1\nport=" + QByteArray::number(endpoint.port)
                           + "\nlowerversion=1.3.5\n");

        Dialog dialog(102, nullptr, renderDialogProc);
        QCOMPARE(static_cast<int>(dialog.send({MessageKind::InitDialog})), 1);
        dialog.control(controls::CameraList).rows[0].checked = true;
        dialog.setText(controls::JobName, L"job");
        dialog.command(controls::Submit);
        endpoint.wait();
        QCOMPARE(host.boxTexts().back(), tableText(45));
        const QJsonObject request =
            QJsonDocument::fromJson(endpoint.received.mid(endpoint.received.indexOf("\r\n\r\n") + 4)).object();
        QCOMPARE(request.value("scenePath").toString(), root.tempPath("job.max"));
        QVERIFY(QFile::exists(request.value("compressPath").toString()));
        QVERIFY(QFile::exists(request.value("filePath").toString()));
        QCOMPARE(host.fileSaves, 1);
    }
};

KILN_TEST_GUILESS_MAIN(TestOrvoSubmission)
#include "TestOrvoSubmission.moc"
