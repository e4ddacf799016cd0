#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "kiln_testmain.h"

namespace {

/// The sanitizer's options of this run (scripts/run-tsan.sh) with the reports sent to @p logPath instead.
QString optionsLoggingTo(const QString& logPath)
{
    QStringList options = qEnvironmentVariable("TSAN_OPTIONS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    options.erase(std::remove_if(options.begin(), options.end(),
                                 [](const QString& option) { return option.startsWith(QLatin1String("log_path=")); }),
                  options.end());
    options << QStringLiteral("log_path=") + logPath;
    return options.join(QLatin1Char(':'));
}

/// The reports the sanitizer wrote into @p folder, one text each.
QStringList reportsIn(const QString& folder)
{
    QStringList reports;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (const QString& block : text.split(QStringLiteral("==================\n"))) {
            if (block.contains(QLatin1String("WARNING: ThreadSanitizer")))
                reports << block;
        }
    }
    return reports;
}

} // namespace

/// Our functions on the pool, run by QtConcurrent's map and reduce in a probe program under the options and the
/// preloaded shim of the ThreadSanitizer run: a race of our own is reported, Qt's own hand-offs are not.
class TestConcurrentProbe : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void reportsOnlyOurRaces_data();
    void reportsOnlyOurRaces();
};

void TestConcurrentProbe::initTestCase()
{
    QVERIFY2(qEnvironmentVariable("TSAN_OPTIONS").contains(QLatin1String("suppressions=")),
             "no suppression file in TSAN_OPTIONS: run this test through scripts/run-tsan.sh");
    QVERIFY2(qEnvironmentVariable("LD_PRELOAD").contains(QLatin1String("qtlocks_tsan")),
             "the shim is not preloaded: run this test through scripts/run-tsan.sh");
}

void TestConcurrentProbe::reportsOnlyOurRaces_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("calls");
    QTest::addColumn<bool>("reported");

    QTest::newRow("blockingMapped, a race in the mapped function")
        << QStringLiteral("blockingMapped") << QStringLiteral("racing") << true;
    QTest::newRow("blockingMapped, only Qt's hand-offs")
        << QStringLiteral("blockingMapped") << QStringLiteral("handedOver") << false;
    QTest::newRow("mappedReduced, a race in the mapped function")
        << QStringLiteral("mappedReduced") << QStringLiteral("racing") << true;
    QTest::newRow("mappedReduced, only Qt's hand-offs")
        << QStringLiteral("mappedReduced") << QStringLiteral("handedOver") << false;
}

void TestConcurrentProbe::reportsOnlyOurRaces()
{
    QFETCH(QString, call);
    QFETCH(QString, calls);
    QFETCH(bool, reported);

    const QTemporaryDir logs;
    QVERIFY(logs.isValid());
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TSAN_OPTIONS"), optionsLoggingTo(logs.filePath(QStringLiteral("probe"))));
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(TSAN_CONCURRENT_PROBE), {call, calls});
    QVERIFY2(kiln_test::waitForExit(probe, kiln_test::kEventBoundMs), "the probe did not end");
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 0);
    // Twice the sum of 0 .. 511: every value was mapped once.
    QCOMPARE(probe.readAllStandardOutput().trimmed(), QByteArray("261632"));

    const QStringList reports = reportsIn(logs.path());
    if (!reported) {
        QVERIFY2(reports.isEmpty(), qPrintable(reports.join(QLatin1Char('\n'))));
        return;
    }
    const auto ours = std::count_if(reports.cbegin(), reports.cend(), [](const QString& report) {
        return report.contains(QLatin1String("data race")) && report.contains(QLatin1String("doubledRacing"));
    });
    QVERIFY2(ours > 0,
             qPrintable(QStringLiteral("%1 report(s), none of the race in doubledRacing").arg(reports.size())));
}

KILN_TEST_GUILESS_MAIN(TestConcurrentProbe)
#include "TestConcurrentProbe.moc"
