#include "CoreFixture.h"
#include "TarnStorage.h"
#include "TestAppFolder.h"
#include "kiln_paths.h"
#include "tarn_c.h"

#include "kiln_testmain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

/**
 * One upload with every interval at its production value: the monitor reports once a second, and the pooled
 * connection outlives 15 seconds of idleness but not 30.
 */
class TestTarnSlow final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void productionIntervals();
};

void TestTarnSlow::productionIntervals()
{
    kiln_paths::setApplicationDir(TestAppFolder::buildAppDir());
    localfarm::TarnStorage storage;
    QVERIFY(storage.start());
    QTemporaryDir local;
    QFile file(local.filePath(QStringLiteral("slow.bin")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1 << 20, 's'));
    file.close();

    auto core = std::make_unique<CoreFixture>(true);
    QList<qint64> reports;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&core->client(), &TarnClient::SigSysStatus, &core->client(),
                     [&reports, &clock] { reports.append(clock.elapsed()); });
    TarnTransTask upload;
    upload.type = TARN_UPLOAD;
    upload.name = QStringLiteral("slow.bin");
    upload.srcPath = local.path();
    upload.destPath = QStringLiteral("/slow");
    upload.config.serverId = QStringLiteral("s1");
    upload.config.rootPath = localfarm::TarnStorage::userRootPath(QStringLiteral("alice"));
    upload.config.appKey = localfarm::TarnStorage::appKey();
    upload.config.tarnConfig.host = QStringLiteral("127.0.0.1");
    upload.config.tarnConfig.port = QString::number(storage.port());
    upload.config.tarnConfig.userName = QStringLiteral("alice");
    core->start({upload});
    QTRY_COMPARE_WITH_TIMEOUT(core->finished.size(), 1, kiln_test::kEventBoundMs);
    QTRY_COMPARE_WITH_TIMEOUT(core->client().SysStatus().connections, 1, kiln_test::kEventBoundMs);
    QElapsedTimer idle;
    idle.start();

    QTRY_VERIFY_WITH_TIMEOUT(reports.size() >= 4, kiln_test::kEventBoundMs);
    for (int i = 1; i < reports.size(); ++i) {
        const qint64 gap = reports.at(i) - reports.at(i - 1);
        QVERIFY2(gap >= 900 && gap <= 1700, qPrintable(QString::number(gap)));
    }
    QTest::qWait(int(qMax<qint64>(0, 14000 - idle.elapsed())));
    QCOMPARE(core->client().SysStatus().connections, 1);
    QTRY_COMPARE_WITH_TIMEOUT(core->client().SysStatus().connections, 0, 17000);
    QVERIFY(idle.elapsed() > 15000);
    storage.stop();
    core.reset();
}

KILN_TEST_GUILESS_MAIN(TestTarnSlow)
#include "TestTarnSlow.moc"
