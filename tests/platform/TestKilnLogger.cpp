#include <QFile>
#include <QThread>
#include <QtConcurrent>
#include <QtTest>

#include <sys/stat.h>

#include "FirstSight.h"
#include "TestAppFolder.h"
#include "kiln_log.h"
#include "kiln_logger.h"
#include "kiln_testmain.h"

namespace {

/// A component as the client's components are: a logger id and a log signal.
class LoggingComponent : public QObject
{
    Q_OBJECT
public:
    void setLogger(int id) { m_loggerId = id; }
    void log(int level, const QString& text) { Q_EMIT sigWriteLog(m_loggerId, level, text, KILN_LOG_HERE); }
Q_SIGNALS:
    void sigWriteLog(int, int, QString, const wchar_t*, int);

private:
    int m_loggerId = 0;
};

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

class TestKilnLogger final : public QObject
{
    Q_OBJECT

private slots:
    void registrationGivesIdsInOrder();
    void filesAreTheirUsersOnly();
    void folderAndFilesAreTheirUsersFromTheirFirstMoment();
    void lineCarriesLevelComponentFileAndLine();
    void configSetsLevelAndFolder();
    void linesFromManyThreadsArriveWhole();
    void queuedSignalReachesSlot();
    void signatureConnectionWorks();
};

void TestKilnLogger::registrationGivesIdsInOrder()
{
    TestAppFolder app;
    kiln_logger logger(app.filePath("amf4_log.conf"));
    QCOMPARE(logger.RegisterLogger("kiln_http"), 1);
    QCOMPARE(logger.RegisterLogger("kiln_db"), 2);
    QCOMPARE(logger.RegisterLogger("kiln_http"), 1);
    QCOMPARE(logger.logFile(2), app.filePath("log/kiln_db.log"));
    QCOMPARE(logger.logFile(3), QString());
}

void TestKilnLogger::filesAreTheirUsersOnly()
{
    TestAppFolder app;
    // A file an older run left readable by all is made private too, and keeps its lines.
    QVERIFY(QDir().mkpath(app.filePath("log")));
    QFile old(app.filePath("log/kiln_db.log"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("older line\n");
    old.close();
    QVERIFY(old.setPermissions(old.permissions() | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    kiln_logger logger;
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    for (const char* name : {"kiln_http", "kiln_db"}) {
        const int id = logger.RegisterLogger(name);
        logger.SlotWriteLog(id, kiln_log::Error, "a line", KILN_LOG_HERE);
        QCOMPARE(QFile::permissions(logger.logFile(id)) & others, QFileDevice::Permissions());
    }
    QCOMPARE(readLines(app.filePath("log/kiln_db.log")).size(), 2);
}

void TestKilnLogger::folderAndFilesAreTheirUsersFromTheirFirstMoment()
{
    // A common umask, under which what is made without a mode of its own is readable by all.
    const mode_t umask = ::umask(022);
    const auto restoreUmask = qScopeGuard([umask] { ::umask(umask); });
    TestAppFolder app;
    // The folder too is the logger's to make.
    QVERIFY(QDir(app.filePath("log")).removeRecursively());
    FirstSight watcher({app.path()}, {app.filePath("log")});
    QVERIFY2(watcher.failure().isEmpty(), qPrintable(watcher.failure()));
    kiln_logger logger;
    for (const char* name : {"kiln_http", "kiln_db"})
        logger.SlotWriteLog(logger.RegisterLogger(name), kiln_log::Error, "a line", KILN_LOG_HERE);
    const QStringList made{app.filePath("log"), app.filePath("log/kiln_db.log"), app.filePath("log/kiln_http.log")};
    QVERIFY(watcher.catchUp());
    QCOMPARE(watcher.seen(), made);
    QVERIFY2(watcher.openAtSomeMoment().isEmpty(), qPrintable(watcher.openAtSomeMoment().join('\n')));
}

void TestKilnLogger::lineCarriesLevelComponentFileAndLine()
{
    TestAppFolder app;
    kiln_logger logger;
    const int id = logger.RegisterLogger("kiln_http");
    const int line = __LINE__ + 1;
    logger.SlotWriteLog(id, kiln_log::Error, "request failed\n", KILN_LOG_HERE);
    logger.SlotWriteLog(id, kiln_log::Database, "db line", KILN_LOG_HERE);
    logger.SlotWriteLog(99, kiln_log::Error, "nobody", KILN_LOG_HERE);

    const QStringList lines = readLines(logger.logFile(id));
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].contains(QString("[ERROR] kiln_http TestKilnLogger.cpp:%1 request failed").arg(line)),
             qPrintable(lines[0]));
    QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d").match(lines[0]).hasMatch());
    QVERIFY(lines[1].contains("[DB] kiln_http"));
}

void TestKilnLogger::configSetsLevelAndFolder()
{
    TestAppFolder app;
    const QString conf = app.filePath("amf4_log.conf");
    QFile file(conf);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[log]\nlevel=600\nfolder=logs2\n");
    file.close();

    kiln_logger logger(conf);
    QCOMPARE(logger.logFolder(), app.filePath("logs2"));
    const int id = logger.RegisterLogger("kiln_web");
    logger.SlotWriteLog(id, kiln_log::Debug, "too detailed", KILN_LOG_HERE);
    logger.SlotWriteLog(id, kiln_log::Info, "kept", KILN_LOG_HERE);
    const QStringList lines = readLines(logger.logFile(id));
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines[0].endsWith("kept"));
}

void TestKilnLogger::linesFromManyThreadsArriveWhole()
{
    TestAppFolder app;
    kiln_logger logger;
    const int id = logger.RegisterLogger("kiln_transfer");
    const int threads = 8;
    const int perThread = 500;
    const QString payload(200, 'x');
    QList<QFuture<void>> runs;
    for (int t = 0; t < threads; ++t) {
        runs << QtConcurrent::run([&, t] {
            for (int i = 0; i < perThread; ++i)
                logger.SlotWriteLog(id, kiln_log::Info, QString("t%1 i%2 %3").arg(t).arg(i).arg(payload),
                                    KILN_LOG_HERE);
        });
    }
    for (QFuture<void>& run : runs)
        run.waitForFinished();

    const QStringList lines = readLines(logger.logFile(id));
    QCOMPARE(lines.size(), threads * perThread);
    for (const QString& line : lines)
        QVERIFY2(line.endsWith(payload) && line.contains("[INFO] kiln_transfer"), qPrintable(line.left(120)));
}

void TestKilnLogger::queuedSignalReachesSlot()
{
    TestAppFolder app;
    kiln_logger logger;
    LoggingComponent component;
    component.setLogger(logger.RegisterLogger("kiln_web"));
    connect(&component, &LoggingComponent::sigWriteLog, &logger, &kiln_logger::SlotWriteLog);

    QThread worker;
    component.moveToThread(&worker);
    worker.start();
    QMetaObject::invokeMethod(&component, [&component] { component.log(kiln_log::Warning, "from the worker"); });

    const QString file = logger.logFile(1);
    QTRY_VERIFY_WITH_TIMEOUT(readLines(file).size() == 1, kiln_test::kEventBoundMs);
    QVERIFY(readLines(file).at(0).contains("[WARN] kiln_web TestKilnLogger.cpp:"));
    worker.quit();
    worker.wait();
}

void TestKilnLogger::signatureConnectionWorks()
{
    TestAppFolder app;
    kiln_logger logger;
    LoggingComponent component;
    component.setLogger(logger.RegisterLogger("kiln_db"));
    QVERIFY(connect(&component, SIGNAL(sigWriteLog(int, int, QString, const wchar_t*, int)), &logger,
                    SLOT(SlotWriteLog(int, int, QString, const wchar_t*, int)), Qt::QueuedConnection));
    component.log(kiln_log::Database, "queued by signature");
    QTRY_COMPARE_WITH_TIMEOUT(readLines(logger.logFile(1)).size(), 1, kiln_test::kEventBoundMs);
}

KILN_TEST_GUILESS_MAIN(TestKilnLogger)
#include "TestKilnLogger.moc"
