// The protocol handler as a plug-in and as an object: its factory exports, parameters, dispatch errors, pause and
// cancel before a task, and its file-stream and file-time helpers.

#include "TarnTestSupport.h"

#include "TestAppFolder.h"
#include "kiln_testmain.h"

#include "TarnHandler2_0_0.h"
#include "TarnMessage.h"

#include <QDateTime>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace tarn_test;

class TestTarnHandler final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pluginExportsItsFactory();
    void freshHandler();
    void dispatchErrors();
    void pauseBeforeATaskFailsIt();
    void streams_data();
    void streams();
    void modificationTime();
};

void TestTarnHandler::pluginExportsItsFactory()
{
    QLibrary library(TestAppFolder::buildAppDir() + QStringLiteral("/tarn_2_0_0"));
    QVERIFY2(library.load(), qPrintable(library.errorString()));
    const auto create = reinterpret_cast<TARN::CreateHandler>(library.resolve("create"));
    const auto destroy = reinterpret_cast<TARN::DestroyHandler>(library.resolve("destroy"));
    QVERIFY(create && destroy);
    TARN::TarnBase* handler = create();
    QVERIFY(handler);
    QCOMPARE(handler->getKey(), QStringLiteral("TARN-2.0.0"));
    QCOMPARE(QString::fromLatin1(handler->metaObject()->className()), QStringLiteral("TARN::TarnHandler2_0_0"));
    destroy(handler);
    destroy(nullptr);
}

void TestTarnHandler::freshHandler()
{
    TARN::TarnHandler2_0_0 handler;
    QCOMPARE(handler.getLastError(), QString());
    for (const char* key : {"offset", "total", "mountPath", "tmpFilePath", "mac", "mtime", "respondStatus"})
        QCOMPARE(handler.getParam(QString::fromLatin1(key), QStringLiteral("default")), QString());
    QCOMPARE(handler.getParam(QStringLiteral("Socket"), QStringLiteral("default")), QStringLiteral("default"));
}

void TestTarnHandler::dispatchErrors()
{
    LogCapture log;
    TARN::TarnHandler2_0_0 handler;
    QVERIFY(!handler.process());
    QVERIFY(log.contains(QStringLiteral("process: not found endPoint [].")));
    QCOMPARE(handler.getParam(QStringLiteral("endTime"), QString()), QString());

    handler.setParams(
        {{QStringLiteral("endPoint"), QStringLiteral("client")}, {QStringLiteral("operator"), QStringLiteral("move")}});
    QVERIFY(!handler.process());
    QVERIFY(log.contains(QStringLiteral("request: not found operator [move].")));
    QVERIFY(!handler.getParam(QStringLiteral("endTime"), QString()).isEmpty());

    // Without the host's progress counters an upload fails before anything is sent.
    handler.setParam(QStringLiteral("operator"), QStringLiteral("upload"));
    handler.setParam(QStringLiteral("total"), QStringLiteral("140737488355328"));
    QVERIFY(!handler.process());
    QVERIFY(log.contains(QStringLiteral("uploadRequest: get total failed.")));
}

void TestTarnHandler::pauseBeforeATaskFailsIt()
{
    LogCapture log;
    TARN::TarnHandler2_0_0 handler;
    QVERIFY(!handler.pause());
    QVERIFY(log.contains(QStringLiteral("pause: localSocket get failed.")));
    QCOMPARE(handler.getStatus(), QStringLiteral("pause"));

    UdtPair pair;
    QVERIFY(pair.isValid());
    std::int64_t done = 0;
    std::int64_t total = 0;
    handler.setProgressCounters(&done, &total);
    handler.setParams({{QStringLiteral("endPoint"), QStringLiteral("client")},
                       {QStringLiteral("operator"), QStringLiteral("createDir")},
                       {QStringLiteral("clientSocket"), QString::number(pair.first())}});
    QVERIFY(TARN::TarnBase::send(pair.second(), TARN::TaskParamAck, QStringLiteral("{\"ackRespond\":\"true\"}")));
    QVERIFY(!handler.process()); // the exchange succeeded, the status fails it
    QCOMPARE(handler.getLastError(), QStringLiteral("pause"));
}

void TestTarnHandler::streams_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<qint64>("sizeAfterWrite");
    const int in = std::ios::in | std::ios::binary;
    const int append = std::ios::out | std::ios::app | std::ios::binary;
    const int trunc = std::ios::out | std::ios::trunc | std::ios::binary;
    QTest::addRow("read a missing file") << in << false << false << qint64(-1);
    QTest::addRow("append creates") << append << false << true << qint64(4);
    QTest::addRow("append after the bytes held") << append << true << true << qint64(1004);
    QTest::addRow("truncate empties") << trunc << true << true << qint64(4);
    QTest::addRow("read") << in << true << true << qint64(1000);
}

void TestTarnHandler::streams()
{
    QFETCH(int, mode);
    QFETCH(bool, existing);
    QFETCH(bool, opens);
    QFETCH(qint64, sizeAfterWrite);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("f.bin"));
    if (existing)
        QVERIFY(writeFile(path, 1000));
    LogCapture log;
    TARN::TarnHandler2_0_0 handler;
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    QCOMPARE(handler.createStream(path, mode), opens);
    if (!opens) {
        QVERIFY(
            log.contains(QStringLiteral("createStream: QFile open file ") + path + QStringLiteral(" failed.error")));
        QVERIFY(!handler.getStream());
        return;
    }
    QVERIFY(handler.getParam(QStringLiteral("beginTime"), QString()).toLongLong() >= before);
    std::fstream* stream = handler.getStream();
    QVERIFY(stream && stream->is_open());
    if (mode & std::ios::out)
        stream->write("abcd", 4);
    QVERIFY(handler.destroyStream());
    QVERIFY(!handler.getStream());
    QCOMPARE(QFileInfo(path).size(), sizeAfterWrite);
}

void TestTarnHandler::modificationTime()
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("t.bin"));
    QVERIFY(writeFile(path, 10));
    struct stat before
    {
    };
    QCOMPARE(::stat(path.toUtf8().constData(), &before), 0);
    LogCapture log;
    TARN::TarnHandler2_0_0 handler;
    handler.UpdateMtime(path, QStringLiteral("test"), -1);
    QVERIFY(log.lines().isEmpty());
    handler.UpdateMtime(path, QStringLiteral("test"), 1600000000);
    struct stat after
    {
    };
    QCOMPARE(::stat(path.toUtf8().constData(), &after), 0);
    QCOMPARE(after.st_mtime, time_t(1600000000));
    QCOMPARE(after.st_atim.tv_sec, before.st_atim.tv_sec);
    QVERIFY(log.contains(QStringLiteral("test: set [") + path + QStringLiteral("] mtime [1600000000] finished!")));

    QString missing = dir.filePath(QStringLiteral("none"));
    handler.UpdateMtime(missing, QStringLiteral("test"), 5);
    QVERIFY(log.contains(QStringLiteral("test: get stat of  ") + missing + QStringLiteral(" failed.")));
    QVERIFY(log.contains(QStringLiteral("test: set [") + missing + QStringLiteral("] mtime [5] finished!")));
}

KILN_TEST_GUILESS_MAIN(TestTarnHandler)
#include "TestTarnHandler.moc"
