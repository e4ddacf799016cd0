#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <log4cpp/Category.hh>
#include <log4cpp/OstreamAppender.hh>

#include <sys/stat.h>

#include "FirstSight.h"
#include "TestAppFolder.h"
#include "kiln_testmain.h"
#include "tarn_c.h"

/// The transfer log as shipped: the properties file in the application folder sends it to a rolling file in the
/// folder's "log", whatever the current folder, and nothing to the console.
class TestTarnLogFile final : public QObject
{
    Q_OBJECT

private slots:
    void shippedFileLogsIntoTheLogFolder()
    {
        TestAppFolder app;
        const QString name = QStringLiteral("tarn_c.log4cpp.properties");
        QVERIFY(QFile::copy(TestAppFolder::buildAppDir() + "/" + name, app.filePath(name)));
        QTemporaryDir elsewhere;
        const QString started = QDir::currentPath();
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        {
            TarnClient client{QString()};
            log4cpp::Category& root = log4cpp::Category::getRoot();
            for (log4cpp::Appender* appender : root.getAllAppenders())
                QVERIFY2(!dynamic_cast<log4cpp::OstreamAppender*>(appender), appender->getName().c_str());
            root.warn("task thread started success probe");
            root.debug("ordinary course probe");
        }
        QVERIFY(QDir::setCurrent(started));
        QFile log(app.filePath("log/tarn_c.log"));
        QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(log.fileName()));
        const QByteArray text = log.readAll();
        QVERIFY(text.contains("[INFO] [tarn_c:"));
        QVERIFY(text.contains("TarnClient startup"));
        QVERIFY(text.contains("[WARN] task thread started success probe"));
        QVERIFY(!text.contains("ordinary course probe"));
        QVERIFY(QDir(elsewhere.path()).isEmpty());
    }

    void theLogIsItsUsersAloneFromItsFirstMoment()
    {
        // A common umask, under which the log library's files would be readable by all.
        const mode_t umask = ::umask(022);
        const auto restoreUmask = qScopeGuard([umask] { ::umask(umask); });
        TestAppFolder app;
        const QString name = QStringLiteral("tarn_c.log4cpp.properties");
        QVERIFY(QFile::copy(TestAppFolder::buildAppDir() + "/" + name, app.filePath(name)));
        // The folder too is the transfer client's to make.
        QVERIFY(QDir(app.filePath("log")).removeRecursively());
        FirstSight watcher({app.path()}, {app.filePath("log")});
        QVERIFY2(watcher.failure().isEmpty(), qPrintable(watcher.failure()));
        {
            TarnClient client{QString()};
            log4cpp::Category::getRoot().warn("a line that names the user's files");
        }
        QVERIFY(watcher.catchUp());
        QCOMPARE(watcher.seen(), QStringList({app.filePath("log"), app.filePath("log/tarn_c.log")}));
        QVERIFY2(watcher.openAtSomeMoment().isEmpty(), qPrintable(watcher.openAtSomeMoment().join('\n')));
    }
};

KILN_TEST_GUILESS_MAIN(TestTarnLogFile)
#include "TestTarnLogFile.moc"
