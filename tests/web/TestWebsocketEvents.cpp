#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSemaphore>
#include <QtTest>

#include <atomic>

#include "KILNWebsocket.h"
#include "PushServer.h"
#include "TestAppFolder.h"
#include "WebTestSupport.h"
#include "kiln_log.h"
#include "kiln_paths.h"
#include "kiln_testmain.h"
#include "kiln_types.h"

using kiln_general_types::WebInfo;
using localfarm::PushServer;

namespace {

/// One job event as the service pushes it; empty texts leave their keys out.
QString ev(const QString& event, const QString& job, int autoDownload, int status = 0, const QString& task = {},
           const QString& download = {}, const QString& callback = {}, const QString& increment = {},
           const QString& client = "c1")
{
    QJsonObject data{{"client_id", client}, {"job_id", job}, {"auto_download", autoDownload}, {"job_status", status}};
    if (!task.isEmpty())
        data.insert("task_id", task);
    if (!download.isEmpty())
        data.insert("download_id", download);
    if (!callback.isEmpty())
        data.insert("callback_data", callback);
    if (!increment.isEmpty())
        data.insert("job_increasement", increment);
    return QJsonDocument(QJsonObject{{"event", event}, {"data", data}}).toJson(QJsonDocument::Compact);
}

QString ids(const QJsonArray& array)
{
    QStringList list;
    for (const QJsonValue& value : array)
        list << value.toString();
    return "[" + list.join(',') + "]";
}

/// "event job inc=... s=... t=[...] d=[...]" of a delivered message.
QString summary(const QString& text)
{
    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    const QJsonObject data = message.value("data").toObject();
    return QString("%1 %2 inc=%3 s=%4 t=%5 d=%6")
        .arg(message.value("event").toString(), data.value("job_id").toString(),
             data.value("job_increasement").toString())
        .arg(data.value("job_status").toInt())
        .arg(ids(message.value("task_ids").toArray()), ids(message.value("download_ids").toArray()));
}

/// Written last in a burst: once its line is logged, every earlier message of the burst has been handled.
const QString kSentinel = ev("sentinel", "S", 1);
const char kSentinelLine[] = "jobId:S, ignore this state";

/// The job id the defaults file @p ini holds on disk (read from its text, never from a cache); "<none>" without one.
QString storedJobId(const QString& ini)
{
    QFile file(ini);
    if (!file.open(QIODevice::ReadOnly))
        return "<no file>";
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("jobId="))
            return QString::fromUtf8(line.mid(6).trimmed());
    }
    return "<none>";
}

QString storePath(const QString& user, const QString& server)
{
    return kiln_paths::userConfigDir() + "/data/" + user + "/msg_" + server + ".dat";
}

QByteArray storeBytes(const QStringList& messages)
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    const QByteArray json = QJsonDocument(QJsonArray::fromStringList(messages)).toBinaryData();
    QT_WARNING_POP
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << json;
    return bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList storedMessages(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {"<no file>"};
    QDataStream in(&file);
    QByteArray json;
    in >> json;
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    const QJsonArray array = QJsonDocument::fromBinaryData(json, QJsonDocument::Validate).array();
    QT_WARNING_POP
    QStringList result;
    for (const QJsonValue& value : array)
        result << value.toString();
    return result;
}

} // namespace

/// What a channel hands on, recorded from whichever thread it comes.
class Recorder
{
public:
    explicit Recorder(KILNWebsocket* channel)
    {
        QObject::connect(
            channel, &KILNWebsocket::sigReceived, channel,
            [this, channel](const QString& text) {
                {
                    const QMutexLocker lock(&m_mutex);
                    m_delivered << text;
                    m_ticks << channel->deliveryTick();
                }
                if (m_holdFirst.exchange(false)) {
                    m_held = true;
                    m_release.tryAcquire(1, 10000);
                }
            },
            Qt::DirectConnection);
        QObject::connect(
            channel, &KILNWebsocket::sigStatusChanged, channel,
            [this](const QString& text) {
                const QMutexLocker lock(&m_mutex);
                m_statusChanged << text;
            },
            Qt::DirectConnection);
        QObject::connect(
            channel, &KILNWebsocket::sigRenderEnd, channel,
            [this](const QMap<QString, int>& map) {
                const QMutexLocker lock(&m_mutex);
                for (auto it = map.begin(); it != map.end(); ++it)
                    m_renderEnd << QString("%1:%2").arg(it.key()).arg(it.value());
            },
            Qt::DirectConnection);
        QObject::connect(
            channel, &KILNWebsocket::sigUpdateSubmittedJobs, channel,
            [this](const QList<WebInfo>& list) {
                const QMutexLocker lock(&m_mutex);
                for (const WebInfo& info : list)
                    m_updates << QString("%1:%2:%3").arg(info.JobId).arg(info.JobStatus).arg(info.State);
            },
            Qt::DirectConnection);
    }

    /// The next delivery blocks its receiver until release(): messages arriving meanwhile wait for a later tick.
    void holdNextDelivery() { m_holdFirst = true; }
    bool held() const { return m_held; }
    void release() { m_release.release(); }

    QStringList delivered() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_delivered;
    }
    /// The delivery tick each message went out on.
    QList<quint64> ticks() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_ticks;
    }
    QStringList statusChanged() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_statusChanged;
    }
    QStringList renderEnd() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_renderEnd;
    }
    QStringList updates() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_updates;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_delivered;
    QList<quint64> m_ticks;
    QStringList m_statusChanged;
    QStringList m_renderEnd;
    QStringList m_updates;
    std::atomic<bool> m_holdFirst{false};
    std::atomic<bool> m_held{false};
    QSemaphore m_release;
};

// Job events through dispatch, coalescing and paced delivery, the watched jobs and the message store.
class TestWebsocketEvents final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void eventsToDeliveredMessages_data();
    void eventsToDeliveredMessages();
    void deliveryIsPaced();
    void receivedTextsAreLoggedMasked();
    void lastJobIdStoredWithEachMessage();
    void watchedJobs();
    void storeSurvivesRestart();
    void storeKeepsLastMessagePerKey();
    void damagedStoreIsSetAside_data();
    void damagedStoreIsSetAside();
    void unsafeNamesNeverLeaveTheDataFolder_data();
    void unsafeNamesNeverLeaveTheDataFolder();
    void nothingPendingLeavesNoStore();
    void stopReturnsWithinBound_data();
    void stopReturnsWithinBound();

private:
    std::unique_ptr<KILNWebsocket> connectedChannel(int deliveryMs, const QString& user = "u1",
                                                    const QString& server = "region1");
    bool pushBurst(const LogCollector& logs, const QStringList& events);

    std::unique_ptr<TestAppFolder> m_app;
    std::unique_ptr<PushServer> m_server;
};

void TestWebsocketEvents::init()
{
    m_app = std::make_unique<TestAppFolder>();
    QVERIFY(m_app->isValid());
    QDir(kiln_paths::userConfigDir()).removeRecursively();
    m_server = std::make_unique<PushServer>();
    m_server->setCredentials("u1", "t1", "c1");
    QVERIFY(m_server->start());
}

void TestWebsocketEvents::cleanup()
{
    m_server.reset();
    m_app.reset();
}

std::unique_ptr<KILNWebsocket> TestWebsocketEvents::connectedChannel(int deliveryMs, const QString& user,
                                                                     const QString& server)
{
    ChannelIntervals intervals;
    intervals.delivery = deliveryMs;
    return makeChannel(m_server->url(), user, "t1", "c1", server, intervals);
}

bool TestWebsocketEvents::pushBurst(const LogCollector& logs, const QStringList& events)
{
    const int before = logs.count(kSentinelLine);
    m_server->push(events + QStringList{kSentinel});
    return QTest::qWaitFor([&]() { return logs.count(kSentinelLine) > before; }, kiln_test::kEventBoundMs);
}

void TestWebsocketEvents::eventsToDeliveredMessages_data()
{
    QTest::addColumn<QList<WebInfo>>("watched");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("renderEnd");
    QTest::addColumn<QStringList>("updates");

    const QString tf = "task_finished", oc = "output_cached", jf = "job_finished";
    const QList<WebInfo> none;
    QTest::addRow("task events of one job coalesce; the later content wins")
        << none << QStringList{ev(tf, "J1", 1, 0, "1", {}, {}, "a"), ev(tf, "J1", 1, 0, "2", {}, {}, "b")}
        << QStringList{"task_finished J1 inc=b s=0 t=[1,2] d=[]"} << QStringList{} << QStringList{};
    QTest::addRow("a repeated task id is appended again")
        << none << QStringList{ev(tf, "J1", 2, 0, "1"), ev(tf, "J1", 2, 0, "1")}
        << QStringList{"task_finished J1 inc= s=0 t=[1,1] d=[]"} << QStringList{} << QStringList{};
    QTest::addRow("a task event without task id keeps the ids gathered before")
        << none << QStringList{ev(tf, "J1", 1, 0, "1", "d1"), ev(tf, "J1", 1, 7)}
        << QStringList{"task_finished J1 inc= s=7 t=[1] d=[d1]"} << QStringList{} << QStringList{};
    QTest::addRow("a lone task event without task id is dropped at delivery")
        << none << QStringList{ev(tf, "J1", 1), ev(tf, "J2", 1, 0, "5")}
        << QStringList{"task_finished J2 inc= s=0 t=[5] d=[]"} << QStringList{} << QStringList{};
    QTest::addRow("jobs keep their own messages; a coalesced one keeps its place")
        << none << QStringList{ev(tf, "J1", 1, 0, "1"), ev(tf, "J2", 1, 0, "2"), ev(tf, "J1", 1, 0, "3")}
        << QStringList{"task_finished J1 inc= s=0 t=[1,3] d=[]", "task_finished J2 inc= s=0 t=[2] d=[]"}
        << QStringList{} << QStringList{};
    QTest::addRow("cached output of a watched job gathers download ids")
        << QList<WebInfo>{{"J1", 1, 0}} << QStringList{ev(oc, "J1", 1, 3, {}, "d1"), ev(oc, "J1", 1, 4, {}, "d2")}
        << QStringList{"output_cached J1 inc= s=4 t=[] d=[d1,d2]"} << QStringList{} << QStringList{"J1:3:0", "J1:4:0"};
    QTest::addRow("cached output of a job not watched is dropped")
        << QList<WebInfo>{{"J9", 1, 0}} << QStringList{ev(oc, "J1", 1, 3, {}, "d1")} << QStringList{} << QStringList{}
        << QStringList{};
    QTest::addRow("cached output of a paused job reports the status only")
        << QList<WebInfo>{{"J1", 1, 1}} << QStringList{ev(oc, "J1", 1, 3, {}, "d1")} << QStringList{} << QStringList{}
        << QStringList{"J1:3:1"};
    QTest::addRow("cached output of a removed job reports the status only")
        << QList<WebInfo>{{"J1", 1, 2}} << QStringList{ev(oc, "J1", 1, 5, {}, "d1")} << QStringList{} << QStringList{}
        << QStringList{"J1:5:2"};
    QTest::addRow("cached output without callback and manual download is dropped")
        << none << QStringList{ev(oc, "J1", 0, 3, {}, "d1"), ev(oc, "J1", 2, 3, {}, "d1")} << QStringList{}
        << QStringList{} << QStringList{};
    QTest::addRow("cached output with callback data is queued in every mode")
        << none << QStringList{ev(oc, "J1", 0, 3, {}, "d1", "cb"), ev(oc, "J1", 2, 3, {}, "d2", "cb")}
        << QStringList{"output_cached J1 inc= s=3 t=[] d=[d1,d2]"} << QStringList{} << QStringList{};
    QTest::addRow("finished job with automatic download: status 4 ends the render only")
        << none << QStringList{ev(jf, "J1", 1, 4)} << QStringList{} << QStringList{"J1:4"} << QStringList{};
    QTest::addRow("finished job with automatic download: status 46 is delivered as 4")
        << none << QStringList{ev(jf, "J1", 1, 46)} << QStringList{"job_finished J1 inc= s=4 t=[] d=[]"}
        << QStringList{"J1:4"} << QStringList{};
    QTest::addRow("finished job with automatic download: other statuses do nothing")
        << none << QStringList{ev(jf, "J1", 1, 5)} << QStringList{} << QStringList{} << QStringList{};
    QTest::addRow("finished compressed download job with status 4 is delivered")
        << none << QStringList{ev(jf, "J1", 2, 4)} << QStringList{"job_finished J1 inc= s=4 t=[] d=[]"} << QStringList{}
        << QStringList{};
    QTest::addRow("finished compressed download job with another status is dropped")
        << none << QStringList{ev(jf, "J1", 2, 5)} << QStringList{} << QStringList{} << QStringList{};
    QTest::addRow("finished job with manual download is dropped")
        << none << QStringList{ev(jf, "J1", 0, 4)} << QStringList{} << QStringList{} << QStringList{};
    QTest::addRow("task event with manual download is dropped")
        << none << QStringList{ev(tf, "J1", 0, 0, "1")} << QStringList{} << QStringList{} << QStringList{};
    QTest::addRow("events for another client are dropped")
        << none << QStringList{ev(tf, "J1", 1, 0, "1", {}, {}, {}, "c2")} << QStringList{} << QStringList{}
        << QStringList{};
    QTest::addRow("unknown events and texts that are not JSON are dropped")
        << none << QStringList{ev("frame_started", "J1", 1, 0, "1"), "not json", "[1,2]"} << QStringList{}
        << QStringList{} << QStringList{};
}

void TestWebsocketEvents::eventsToDeliveredMessages()
{
    QFETCH(QList<WebInfo>, watched);
    QFETCH(QStringList, events);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, renderEnd);
    QFETCH(QStringList, updates);

    const int tick = 150;
    auto ws = connectedChannel(tick);
    LogCollector logs(ws.get());
    Recorder recorder(ws.get());
    QMetaObject::invokeMethod(ws.get(), "slotLoadWebDataEnd", Qt::QueuedConnection,
                              Q_ARG(QList<kiln_general_types::WebInfo>, watched));
    ws->onInit();
    QTRY_COMPARE(m_server->clientCount(), 1);

    // A first message is delivered and held, so that the whole burst arrives before the next tick.
    recorder.holdNextDelivery();
    m_server->push(ev("task_finished", "P0", 1, 0, "p"));
    QTRY_VERIFY(recorder.held());
    QVERIFY(pushBurst(logs, events));
    recorder.release();

    QTRY_COMPARE(recorder.delivered().size(), 1 + expected.size());
    QTest::qWait(3 * tick);
    QStringList delivered = recorder.delivered();
    delivered.removeFirst();
    QStringList summaries;
    QStringList statusTexts;
    for (const QString& text : qAsConst(delivered)) {
        summaries << summary(text);
        if (!text.contains("\"output_cached\""))
            statusTexts << text;
    }
    QCOMPARE(summaries, expected);
    QStringList statusChanged = recorder.statusChanged();
    statusChanged.removeFirst();
    QCOMPARE(statusChanged, statusTexts);
    QCOMPARE(recorder.renderEnd(), renderEnd);
    QCOMPARE(recorder.updates(), updates);
}

void TestWebsocketEvents::deliveryIsPaced()
{
    const int tick = 400;
    auto ws = connectedChannel(tick);
    LogCollector logs(ws.get());
    Recorder recorder(ws.get());
    ws->onInit();
    QTRY_COMPARE(m_server->clientCount(), 1);
    // Once a tick has let the task through it waits for a message: the first one goes out on that tick.
    QTRY_VERIFY(ws->deliveryTick() >= 1);
    const quint64 waitingOn = ws->deliveryTick();
    m_server->push(ev("task_finished", "J1", 1, 0, "1"));
    QTRY_COMPARE(recorder.delivered().size(), 1);
    QCOMPARE(recorder.ticks().first(), waitingOn);

    QVERIFY(pushBurst(logs, {ev("task_finished", "J2", 1, 0, "2"), ev("task_finished", "J3", 1, 0, "3"),
                             ev("task_finished", "J4", 1, 0, "4")}));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.delivered().size() == 4, 30 * tick);
    // The burst goes out one message per tick.
    const QList<quint64> ticks = recorder.ticks();
    for (int i = 1; i < ticks.size(); ++i)
        QVERIFY2(ticks.at(i) > ticks.at(i - 1),
                 qPrintable(
                     QString("delivery %1 on tick %2 after tick %3").arg(i + 1).arg(ticks.at(i)).arg(ticks.at(i - 1))));
}

void TestWebsocketEvents::receivedTextsAreLoggedMasked()
{
    auto ws = connectedChannel(100);
    LogCollector logs(ws.get());
    Recorder recorder(ws.get());
    ws->onInit();
    QTRY_COMPARE(m_server->clientCount(), 1);
    QJsonObject message = QJsonDocument::fromJson(ev("task_finished", "J1", 1, 0, "1").toUtf8()).object();
    QJsonObject data = message.value("data").toObject();
    data.insert("token", "SECRET-T");
    data.insert("user_password", "SECRET-P");
    message.insert("data", data);
    QVERIFY(pushBurst(logs, {QJsonDocument(message).toJson(QJsonDocument::Compact)}));
    QTRY_COMPARE(recorder.delivered().size(), 1);

    QVERIFY(logs.count("Websocket receive: ") >= 1);
    QVERIFY(logs.count("Rebuild received json: ") == 1);
    for (const QString& line : logs.lines())
        QVERIFY2(!line.contains("SECRET"), qPrintable(line));
    // What is handed on keeps the real values.
    QVERIFY(recorder.delivered().first().contains("SECRET-T"));

    ws.reset();
    QCOMPARE(kiln_types::getValue("kiln.general/jobId", m_app->iniFile()), QString("S"));
}

// Each message that passes the client filter leaves its job id in the defaults file as it is handled.
void TestWebsocketEvents::lastJobIdStoredWithEachMessage()
{
    const QString ini = m_app->iniFile();
    QVERIFY(kiln_types::setValue("kiln.general/jobId", "OLD", ini));
    auto ws = connectedChannel(100);
    LogCollector logs(ws.get());
    ws->onInit();
    QTRY_COMPARE(m_server->clientCount(), 1);
    // The burst ends with the sentinel's job: handled, it is the one stored.
    QVERIFY(pushBurst(logs, {ev("task_finished", "A", 1, 0, "1")}));
    QCOMPARE(storedJobId(ini), QString("S"));
    m_server->push({ev("task_finished", "B", 1, 0, "2")});
    QTRY_COMPARE_WITH_TIMEOUT(storedJobId(ini), QString("B"), kiln_test::kEventBoundMs);
    // Another client's message is dropped before its id is stored.
    const char dropped[] = "client id does not match this machine";
    const int before = logs.count(dropped);
    m_server->push({ev("task_finished", "C", 1, 0, "3", {}, {}, {}, "c2")});
    QTRY_VERIFY_WITH_TIMEOUT(logs.count(dropped) > before, kiln_test::kEventBoundMs);
    QCOMPARE(storedJobId(ini), QString("B"));
    ws.reset();
    QCOMPARE(storedJobId(ini), QString("B"));
}

void TestWebsocketEvents::watchedJobs()
{
    KILNWebsocket ws(QString(), "u1", "t1", "c1", "region1");
    QList<QList<WebInfo>> added, updated, latest;
    QList<QMap<QString, int>> status;
    connect(&ws, &KILNWebsocket::sigAddSubmittedJobs, this, [&](const QList<WebInfo>& l) { added << l; });
    connect(&ws, &KILNWebsocket::sigUpdateSubmittedJobs, this, [&](const QList<WebInfo>& l) { updated << l; });
    connect(&ws, &KILNWebsocket::sigLatestWebInfo, this, [&](const QList<WebInfo>& l) { latest << l; });
    connect(
        &ws, &KILNWebsocket::sigJobStatus, this, [&](const QMap<QString, int>& m) { status << m; },
        Qt::DirectConnection);
    auto ids = [](const QList<WebInfo>& list) {
        QStringList result;
        for (const WebInfo& info : list)
            result << QString("%1:%2:%3").arg(info.JobId).arg(info.JobStatus).arg(info.State);
        return result.join(' ');
    };
    auto call = [&ws](const char* slot, const QList<WebInfo>& list) {
        QMetaObject::invokeMethod(&ws, slot, Qt::QueuedConnection, Q_ARG(QList<kiln_general_types::WebInfo>, list));
    };

    call("slotSubmittedJobs", {{"J1", 4, 0}, {"J2", 1, 0}, {"J1", 9, 1}});
    QTRY_COMPARE(latest.size(), 1);
    QCOMPARE(ids(added.at(0)), QString("J1:4:0 J2:1:0 J1:9:1"));
    QCOMPARE(ids(latest.at(0)), QString("J1:4:0 J2:1:0"));

    call("slotUpdateSubmittedJobs", {{"J2", 7, 2}, {"JX", 0, 1}});
    QTRY_COMPARE(latest.size(), 2);
    QCOMPARE(ids(updated.at(0)), QString("J2:7:2"));
    QCOMPARE(ids(latest.at(1)), QString("J1:4:0 J2:1:2"));

    call("slotUpdateSubmittedJobs", {{"JX", 0, 1}});
    call("slotLoadWebDataEnd", {{"J3", 2, 0}});
    call("slotLoadWebDataEnd", {{"J3", 2, 0}});
    QTRY_COMPARE(latest.size(), 4);
    QCOMPARE(updated.size(), 1);
    QCOMPARE(ids(latest.at(3)), QString("J1:4:0 J2:1:2 J3:2:0 J3:2:0"));

    ws.slotJobStatus("J1");
    ws.slotJobStatus("nope");
    QCOMPARE(status.size(), 2);
    QCOMPARE(status.at(0), (QMap<QString, int>{{"J1", 4}}));
    QCOMPARE(status.at(1), (QMap<QString, int>{{"nope", -1}}));
}

void TestWebsocketEvents::storeSurvivesRestart()
{
    const QString path = storePath("u1", "region1");
    {
        // A long tick: nothing is delivered before the stop.
        auto ws = connectedChannel(60000);
        LogCollector logs(ws.get());
        Recorder recorder(ws.get());
        ws->onInit();
        QTRY_COMPARE(m_server->clientCount(), 1);
        QVERIFY(pushBurst(logs, {ev("task_finished", "J1", 1, 0, "1"), ev("task_finished", "J1", 1, 0, "2"),
                                 ev("task_finished", "J2", 1, 0, "3")}));
        ws.reset();
        QCOMPARE(recorder.delivered().size(), 0);
    }
    const QStringList stored = storedMessages(path);
    QCOMPARE(stored.size(), 2);
    QCOMPARE(summary(stored.at(0)), QString("task_finished J1 inc= s=0 t=[1,2] d=[]"));

    ChannelIntervals intervals;
    intervals.delivery = 100;
    auto again = makeChannel(QString(), "u1", "t1", "c1", "region1", intervals);
    // Read once: the file is gone as soon as it has been loaded.
    QVERIFY(!QFile::exists(path));
    Recorder recorder(again.get());
    again->onInit();
    QTRY_COMPARE(recorder.delivered().size(), 2);
    QCOMPARE(summary(recorder.delivered().at(0)), QString("task_finished J1 inc= s=0 t=[1,2] d=[]"));
    QCOMPARE(summary(recorder.delivered().at(1)), QString("task_finished J2 inc= s=0 t=[3] d=[]"));
    again.reset();
    QVERIFY(!QFile::exists(path));
}

void TestWebsocketEvents::storeKeepsLastMessagePerKey()
{
    const QString path = storePath("u1", "region1");
    auto message = [](const QString& job, const QString& task) {
        QJsonObject object = QJsonDocument::fromJson(ev("task_finished", job, 1, 0, task).toUtf8()).object();
        object.insert("task_ids", QJsonArray{task});
        return QString::fromUtf8(QJsonDocument(object).toJson());
    };
    // Bytes after the stored block are ignored.
    QVERIFY(writeFile(path, storeBytes({message("J1", "1"), message("J2", "2"), message("J1", "3")}) + "trailing"));
    ChannelIntervals intervals;
    intervals.delivery = 100;
    auto ws = makeChannel(QString(), "u1", "t1", "c1", "region1", intervals);
    Recorder recorder(ws.get());
    ws->onInit();
    QTRY_COMPARE(recorder.delivered().size(), 2);
    QTest::qWait(300);
    QCOMPARE(recorder.delivered().size(), 2);
    QCOMPARE(summary(recorder.delivered().at(0)), QString("task_finished J2 inc= s=0 t=[2] d=[]"));
    QCOMPARE(summary(recorder.delivered().at(1)), QString("task_finished J1 inc= s=0 t=[3] d=[]"));
}

void TestWebsocketEvents::damagedStoreIsSetAside_data()
{
    QTest::addColumn<QByteArray>("bytes");
    auto block = [](const QByteArray& content) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << content;
        return bytes;
    };
    QByteArray truncated = storeBytes({ev("task_finished", "J1", 1, 0, "1")});
    truncated.chop(10);
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    const QByteArray object = block(QJsonDocument(QJsonObject{{"a", 1}}).toBinaryData());
    const QByteArray numbers = block(QJsonDocument(QJsonArray{1, 2}).toBinaryData());
    QT_WARNING_POP
    const QByteArray garbage = block("qbjs but not really binary json at all");
    QTest::addRow("empty file") << QByteArray();
    QTest::addRow("truncated block") << truncated;
    QTest::addRow("block that is not binary JSON") << garbage;
    QTest::addRow("null block") << QByteArray::fromHex("ffffffff");
    QTest::addRow("binary JSON of an object") << object;
    QTest::addRow("array that holds numbers") << numbers;
}

void TestWebsocketEvents::damagedStoreIsSetAside()
{
    QFETCH(QByteArray, bytes);
    const QString path = storePath("u1", "region1");
    QVERIFY(writeFile(path, bytes));

    ChannelIntervals intervals;
    intervals.delivery = 50;
    auto ws = makeChannel(QString(), "u1", "t1", "c1", "region1", intervals);
    LogCollector logs(ws.get());
    Recorder recorder(ws.get());
    ws->setLogger(7);
    QCOMPARE(logs.count("is empty or damaged; set aside as ", kiln_log::Error), 1);

    QVERIFY(!QFile::exists(path));
    const QStringList aside = QDir(QFileInfo(path).absolutePath()).entryList({"msg_region1.dat.corrupt-*"});
    QCOMPARE(aside.size(), 1);
    QFile kept(QFileInfo(path).absolutePath() + "/" + aside.first());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), bytes);

    ws->onInit();
    QTest::qWait(300);
    QCOMPARE(recorder.delivered().size(), 0);
}

void TestWebsocketEvents::unsafeNamesNeverLeaveTheDataFolder_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("server");
    QTest::addRow("user ..") << ".."
                             << "region1";
    QTest::addRow("user with a separator") << "a/../.."
                                           << "region1";
    QTest::addRow("server with a separator") << "u1"
                                             << "../../x";
    QTest::addRow("server with a backslash") << "u1"
                                             << "..\\x";
}

void TestWebsocketEvents::unsafeNamesNeverLeaveTheDataFolder()
{
    QFETCH(QString, user);
    QFETCH(QString, server);
    m_server->setCredentials(user, "t1", "c1");
    const QString root = QFileInfo(kiln_paths::userConfigDir()).absolutePath();
    {
        auto ws = connectedChannel(60000, user, server);
        LogCollector logs(ws.get());
        ws->onInit();
        QTRY_COMPARE(m_server->clientCount(), 1);
        QVERIFY(pushBurst(logs, {ev("task_finished", "J1", 1, 0, "1")}));
        ws.reset();
        QCOMPARE(logs.count("pending messages not stored", kiln_log::Error), 1);
    }
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QVERIFY2(!QFileInfo(file).fileName().startsWith("msg_"), qPrintable(file));
    }
}

void TestWebsocketEvents::nothingPendingLeavesNoStore()
{
    auto ws = connectedChannel(50);
    LogCollector logs(ws.get());
    Recorder recorder(ws.get());
    ws->onInit();
    QTRY_COMPARE(m_server->clientCount(), 1);
    QVERIFY(pushBurst(logs, {ev("task_finished", "J1", 1, 0, "1")}));
    QTRY_COMPARE(recorder.delivered().size(), 1);
    ws.reset();
    QVERIFY(!QFile::exists(storePath("u1", "region1")));
}

void TestWebsocketEvents::stopReturnsWithinBound_data()
{
    QTest::addColumn<int>("delivery");
    QTest::addColumn<bool>("start");
    QTest::addColumn<bool>("withMessages");
    QTest::addColumn<int>("settleMs");
    QTest::addColumn<int>("rounds");
    QTest::addRow("waiting for a tick with messages pending") << 60000 << true << true << 0 << 3;
    QTest::addRow("waiting on an empty list") << 20 << true << false << 100 << 3;
    QTest::addRow("ticks racing the stop") << 1 << true << false << 0 << 30;
    QTest::addRow("stopped right after start") << 5000 << true << false << -1 << 30;
    QTest::addRow("never started") << 5000 << false << false << 0 << 3;
}

void TestWebsocketEvents::stopReturnsWithinBound()
{
    QFETCH(int, delivery);
    QFETCH(bool, start);
    QFETCH(bool, withMessages);
    QFETCH(int, settleMs);
    QFETCH(int, rounds);
    for (int round = 0; round < rounds; ++round) {
        auto ws = connectedChannel(delivery);
        LogCollector logs(ws.get());
        if (start)
            ws->onInit();
        if (withMessages) {
            QTRY_COMPARE(m_server->clientCount(), 1);
            QVERIFY(pushBurst(logs, {ev("task_finished", "J1", 1, 0, "1"), ev("task_finished", "J2", 1, 0, "2")}));
        }
        if (settleMs > 0)
            QTest::qWait(settleMs);
        QElapsedTimer clock;
        clock.start();
        ws.reset();
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        if (withMessages) {
            QCOMPARE(storedMessages(storePath("u1", "region1")).size(), 2);
            QFile::remove(storePath("u1", "region1"));
        }
        QTRY_COMPARE(m_server->clientCount(), 0);
    }
}

KILN_TEST_GUILESS_MAIN(TestWebsocketEvents)
#include "TestWebsocketEvents.moc"
