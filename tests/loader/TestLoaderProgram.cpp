#include "LoaderFixture.h"
#include "SingleApplication.h"
#include "kiln_processes.h"
#include "kiln_testmain.h"
#include "kiln_tools.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

#include <memory>

#include <signal.h>

/// The real loader program, started as a child against a test application folder.
class TestLoaderProgram final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void noUpdateStartsMainProgramAndEnds();
    void newerVersionIsInstalledAndStarted();
    void secondLoaderEndsAtOnce();
    void killedLoaderLeavesNoStaleGuard();
    void endsOnlyOurOwnRunningPrograms();

private:
    std::unique_ptr<QProcess> startLoader();
    bool waitForStart() const;

    std::unique_ptr<LoaderFixture> m_fixture;
    QList<QProcess*> m_children;
};

void TestLoaderProgram::init()
{
    m_fixture = std::make_unique<LoaderFixture>();
    QString error;
    QVERIFY2(m_fixture->setUp(&error), qPrintable(error));
}

void TestLoaderProgram::cleanup()
{
    for (QProcess* child : qAsConst(m_children)) {
        child->kill();
        child->waitForFinished(3000);
        delete child;
    }
    m_children.clear();
    m_fixture.reset();
}

std::unique_ptr<QProcess> TestLoaderProgram::startLoader()
{
    auto loader = std::make_unique<QProcess>();
    loader->setProcessEnvironment(m_fixture->app.environment());
    loader->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    loader->start(KILN_LOADER_PROGRAM, QStringList());
    loader->waitForStarted(kiln_test::kEventBoundMs);
    return loader;
}

bool TestLoaderProgram::waitForStart() const
{
    return QTest::qWaitFor([this] { return m_fixture->mainStarts() >= 1; }, kiln_test::kEventBoundMs);
}

void TestLoaderProgram::noUpdateStartsMainProgramAndEnds()
{
    auto loader = startLoader();
    QVERIFY(kiln_test::waitForExit(*loader, 15000));
    QCOMPARE(loader->exitStatus(), QProcess::NormalExit);
    QCOMPARE(loader->exitCode(), 0);
    QVERIFY(waitForStart());
    QCOMPARE(m_fixture->mainStarts(), 1);
    QCOMPARE(m_fixture->iniValue("kiln.general/loaderWizard"), QString("0"));
}

void TestLoaderProgram::newerVersionIsInstalledAndStarted()
{
    m_fixture->offer("4.0.11", "update_1.2.7z", m_fixture->buildPackage());
    auto loader = startLoader();
    QVERIFY(kiln_test::waitForExit(*loader, 20000));
    QCOMPARE(loader->exitCode(), 0);
    QVERIFY(waitForStart());
    QCOMPARE(m_fixture->iniValue("kiln.appversion/appversion"), QString("4.0.11"));
    QCOMPARE(m_fixture->iniValue("kiln.general/loaderWizard"), QString("1"));
    QCOMPARE(m_fixture->readFile("existing.txt"), QString("new\n"));
    QCOMPARE(m_fixture->readFile("plugins/deep/nested.txt"), QString("nested\n"));
    QCOMPARE(m_fixture->readFile("data/info.txt"), QString("notes of 4.0.11\n"));
}

void TestLoaderProgram::secondLoaderEndsAtOnce()
{
    // The first loader waits for an answer that never comes.
    m_fixture->server.setFault(localfarm::UpdateRoutes::loaderCheckPath(), localfarm::HttpServer::Fault::NeverAnswer);
    auto first = startLoader();
    QVERIFY(QTest::qWaitFor(
        [this] { return m_fixture->server.requestCount(localfarm::UpdateRoutes::loaderCheckPath()) == 1; }, 15000));

    QElapsedTimer timer;
    timer.start();
    auto second = startLoader();
    QVERIFY(kiln_test::waitForExit(*second, 10000));
    QCOMPARE(second->exitCode(), 0);
    QVERIFY2(timer.elapsed() < 8000, "the second loader should end at once");
    QCOMPARE(m_fixture->server.requestCount(localfarm::UpdateRoutes::loaderCheckPath()), 1);
    QCOMPARE(first->state(), QProcess::Running);
    QCOMPARE(m_fixture->mainStarts(), 0);
    m_children << first.release();
}

void TestLoaderProgram::killedLoaderLeavesNoStaleGuard()
{
    m_fixture->server.setFault(localfarm::UpdateRoutes::loaderCheckPath(), localfarm::HttpServer::Fault::NeverAnswer);
    auto crashed = startLoader();
    QVERIFY(QTest::qWaitFor(
        [this] { return m_fixture->server.requestCount(localfarm::UpdateRoutes::loaderCheckPath()) == 1; }, 15000));
    ::kill(static_cast<pid_t>(crashed->processId()), SIGKILL);
    QVERIFY(kiln_test::waitForExit(*crashed, kiln_test::kEventBoundMs));
    QVERIFY(QFile::exists(SingleApplication::lockFilePath("some unique key string")));

    m_fixture->server.setFault(localfarm::UpdateRoutes::loaderCheckPath(), localfarm::HttpServer::Fault::None);
    auto next = startLoader();
    QVERIFY(kiln_test::waitForExit(*next, 15000));
    QVERIFY(waitForStart());
    QCOMPARE(m_fixture->server.requestCount(localfarm::UpdateRoutes::loaderCheckPath()), 2);
}

void TestLoaderProgram::endsOnlyOurOwnRunningPrograms()
{
    QTemporaryDir elsewhere;
    const QString ownMain = m_fixture->app.filePath(kiln_tools::executableName("kiln_render_farm"));
    const QString ownZip = m_fixture->app.filePath(kiln_tools::executableName("zip"));
    const QString nearMiss = m_fixture->app.filePath("ZIP");
    const QString foreignMain = elsewhere.filePath(kiln_tools::executableName("kiln_render_farm"));
    for (const QString& copy : {ownZip, nearMiss, foreignMain})
        QVERIFY(QFile::copy(KILN_FAKE_MAIN, copy));

    QMap<QString, QProcess*> running;
    for (const QString& program : {ownMain, ownZip, nearMiss, foreignMain}) {
        auto* process = new QProcess;
        process->start(program, {"--sleep"});
        QVERIFY(process->waitForStarted(kiln_test::kEventBoundMs));
        running.insert(program, process);
        m_children << process;
    }
    QTRY_COMPARE_WITH_TIMEOUT(kiln_processes::find(m_fixture->app.path(), {"kiln_render_farm", "zip"}).size(), 2,
                              kiln_test::kEventBoundMs);

    auto loader = startLoader();
    QVERIFY(kiln_test::waitForExit(*loader, 15000));
    QVERIFY(kiln_test::waitForExit(*running.value(ownMain), 5000));
    QVERIFY(kiln_test::waitForExit(*running.value(ownZip), 5000));
    QCOMPARE(running.value(nearMiss)->state(), QProcess::Running);
    QCOMPARE(running.value(foreignMain)->state(), QProcess::Running);
    QVERIFY(waitForStart());
}

KILN_TEST_GUILESS_MAIN(TestLoaderProgram)
#include "TestLoaderProgram.moc"
