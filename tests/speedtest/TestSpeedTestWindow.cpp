#include "FtpStorage.h"
#include "LocalFarm.h"
#include "SpeedTestRoutes.h"
#include "TarnStorage.h"
#include "TestAppFolder.h"
#include "kiln_db.h"
#include "kiln_httptransfer.h"
#include "kiln_paths.h"
#include "kiln_speedtest_config.h"
#include "kiln_speedtest.h"
#include "kiln_transfertest.h"
#include "tarn_c.h"
#include "tarn_c_asperacallback.h"
#include "tarn_c_timing.h"

#include "kiln_testmain.h"

#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QVector>
#include <QProcess>
#include <QTemporaryFile>
#include <QtTest>

#include <log4cpp/Category.hh>
#include <log4cpp/LayoutAppender.hh>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

#include <unistd.h>

namespace {
constexpr int TestTimeoutMs = 45000;
constexpr int TickMs = 400;
constexpr int AsperaCapKbps = 30000;          // 3,750,000 bytes a second
constexpr qint64 FtpBytesPerSecond = 3750000; // the FTP storage's pace per data connection
const QString Account = QStringLiteral("12345678");
const QString AsperaPassword = QStringLiteral("invented-aspera-pw");
const QString FtpPassword = QStringLiteral("invented-ftp-pw");

double rateOf(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : -1.0;
}

/// The transfer client's progress reports and the measurement's ticks in the order they happen, from either thread.
class MeasurementTrace
{
public:
    explicit MeasurementTrace(kiln_transfertest* test)
    {
        QObject::connect(
            test->client(), &TarnClient::SigTaskProgress, test->client(),
            [this](const TarnTransTask& task, const TarnProgress& progress) {
                add({task.type, progress.bytesDone, 0});
            },
            Qt::DirectConnection);
        QObject::connect(
            test, &kiln_transfertest::SigTaskProgressChanged, test,
            [this](int percent, const QString&) {
                add({TARN_NONE, 0, percent});
            },
            Qt::DirectConnection);
    }

    /**
     * Why @p rate, the tenth tick's text of the measurement of @p type, is not the bytes of one report of that
     * direction (or the whole file, for a transfer that ended) over @p windowMs, taken from a report no older than
     * the newest one made before the eighth tick; empty when it is. The two ticks between leave room for reports
     * still on their way to the transfer test's thread.
     */
    QString rateMismatch(TARNCMDTYPE type, const QString& rate, qint64 windowMs, qint64 wholeFile) const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto from = std::find_if(m_entries.cbegin(), m_entries.cend(),
                                       [type](const Entry& entry) { return entry.type == type; });
        const auto tenth =
            std::find_if(from, m_entries.cend(), [](const Entry& entry) { return entry.percent == 100; });
        if (tenth == m_entries.cend())
            return QStringLiteral("no tenth tick after a report");
        auto eighth = tenth;
        while (eighth != from && eighth->percent != 80)
            --eighth;
        qint64 floor = 0;
        QList<qint64> candidates{wholeFile};
        // A report is recorded here just after the client has queued it to the transfer test, so one counted before
        // the tenth tick may be recorded after it.
        for (auto it = from; it != m_entries.cend(); ++it) {
            if (it->type != type)
                continue;
            candidates << it->bytes;
            if (it < eighth)
                floor = qMax(floor, it->bytes);
        }
        for (const qint64 bytes : qAsConst(candidates)) {
            const QString expected =
                QStringLiteral("%1 Mbps").arg(double(bytes * 1000 / windowMs) / 1048576.0 * 8.0, 0, 'f', 2);
            if (bytes >= floor && expected == rate)
                return QString();
        }
        return QStringLiteral("%1 is no report of at least %2 bytes over %3 ms").arg(rate).arg(floor).arg(windowMs);
    }

private:
    struct Entry
    {
        TARNCMDTYPE type; ///< TARN_NONE for a tick
        qint64 bytes;
        int percent;
    };
    void add(const Entry& entry)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.append(entry);
    }

    mutable std::mutex m_mutex;
    QVector<Entry> m_entries;
};

/// Every line of the transfer log and of the Qt categories, debug included, so a test can look for a secret.
class LogCapture final : public log4cpp::LayoutAppender
{
public:
    LogCapture()
        : log4cpp::LayoutAppender(QStringLiteral("speedtest.capture").toStdString())
    {
        s_instance = this;
        m_previousHandler = qInstallMessageHandler(&LogCapture::collectQt);
        QLoggingCategory::setFilterRules(QStringLiteral("kiln.*.debug=true"));
        log4cpp::Category& root = log4cpp::Category::getRoot();
        m_previousPriority = root.getPriority();
        root.setPriority(log4cpp::Priority::DEBUG);
        root.addAppender(*this); // not owned: the capture removes itself
    }
    ~LogCapture() override
    {
        log4cpp::Category::getRoot().removeAppender(this);
        log4cpp::Category::getRoot().setPriority(m_previousPriority);
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(m_previousHandler);
        s_instance = nullptr;
    }
    void close() override {}
    QString text() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_text;
    }

protected:
    void _append(const log4cpp::LoggingEvent& event) override { add(QString::fromStdString(event.message)); }

private:
    static void collectQt(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (!s_instance)
            return;
        s_instance->add(message);
        if (type != QtDebugMsg) // the debug trace is only collected
            s_instance->m_previousHandler(type, context, message);
    }
    void add(const QString& line)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_text += line + QLatin1Char('\n');
    }

    static LogCapture* s_instance;
    mutable std::mutex m_mutex;
    QString m_text;
    QtMessageHandler m_previousHandler = nullptr;
    log4cpp::Priority::Value m_previousPriority = log4cpp::Priority::WARN;
};
LogCapture* LogCapture::s_instance = nullptr;
} // namespace

/**
 * The speed-test window offscreen against the stand-in service: download then upload of the test file with TARN,
 * FTP (the FTP storage paced per data connection) and Aspera (the ascp stand-in capped to a known rate), the rate
 * shown against bytes over elapsed time, cancel mid-test, a direction that fails mid-measurement, a missing storage
 * root, and the clean-up request. No log line carries the FTP password.
 */
class TestSpeedTestWindow final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void measuresDownloadThenUpload_data();
    void measuresDownloadThenUpload();
    void cancelMidTestEndsWithoutCleanUp();
    void failedDownloadGivesTheUploadItsOwnTenTicks();
    void emptyRootPathFailsAtOnce();
    void closeSaysQuitAndCleansUp();
    void transferEndedBetweenReportsCountsWhole();
    void reportsOfTheOtherDirectionDoNotCount();
    void runCommandSettingsMeasureRates_data();
    void runCommandSettingsMeasureRates();

private:
    void openWindow(const QString& protocol);
    /// Stores the one platform "local9" with @p networkOperator as its lines, as the client stores a region.
    static void storeServer(const QString& networkOperator);
    /// The lines of the stand-in's first region, as the client keeps them; empty when it does not answer.
    QString serviceLines() const;
    QPushButton* button(const char* name) const { return m_window->findChild<QPushButton*>(QLatin1String(name)); }
    QString text(const char* name) const { return button(name)->text(); }
    bool testRunning() const { return m_testButton->objectName() == QLatin1String("btnCancel"); }
    /// Clicks the test button and waits until the test has started and ended.
    void runTest();
    QString storage() const { return m_farm->tarnStorage().userFolder(Account); }

    std::unique_ptr<TestAppFolder> m_app;
    std::unique_ptr<localfarm::LocalFarm> m_farm;
    std::unique_ptr<kiln_speedtest> m_window;
    QPushButton* m_testButton = nullptr;
};

void TestSpeedTestWindow::initTestCase()
{
    kiln_transfertest::setTickIntervalMs(TickMs);
    kiln_speedtest::setPauseBetweenTestsMs(50);
    AsperaJobCallBack::setWaitLimitsMs(10000, 10000);
}

void TestSpeedTestWindow::init()
{
    tarn_timing::setMonitorPeriodMs(100);
    tarn_timing::setMonitorConnectionPauseMs(5);
    tarn_timing::setFtpProgressPeriodMs(100);
    m_app = std::make_unique<TestAppFolder>();
    const QString build = TestAppFolder::buildAppDir();
    for (const char* name : {"libtarn_2_0_0.so", "aspera", "skin", "language", "localfarm_ftp.py"})
        QVERIFY(QFile::link(build + QLatin1Char('/') + QLatin1String(name), m_app->filePath(QLatin1String(name))));
    for (const QString& store : QDir(build + QStringLiteral("/data")).entryList({QStringLiteral("amf4_*.db")}))
        QVERIFY(
            QFile::copy(build + QStringLiteral("/data/") + store, m_app->filePath(QStringLiteral("data/") + store)));

    m_farm = std::make_unique<localfarm::LocalFarm>();
    QVERIFY(m_farm->start());
    QVERIFY(m_farm->startTarnStorage());
    // The test account on the FTP storage, whose home is the account's TARN storage folder.
    m_farm->addUser(Account, FtpPassword);
    QVERIFY(m_farm->startFtpStorage());
    m_farm->ftpStorage().setThrottle(FtpBytesPerSecond);
    QVERIFY2(m_farm->ftpStorage().start(), qPrintable(m_farm->ftpStorage().lastError()));
    QVERIFY(localfarm::SpeedTestRoutes::seedTestFile(storage(), kiln_transfertest::TestFileBytes));
    m_farm->speedTest().serveAccount(Account, storage());
    // The ascp stand-in on the service's storage, with the test account's password.
    m_farm->serveAsperaStorage();
    qputenv("KILN_ASCP_PASSWORD", AsperaPassword.toUtf8());
    qputenv("KILN_ASCP_MAX_KBPS", QByteArray::number(AsperaCapKbps));
    qunsetenv("KILN_ASCP_MODE");

    QSettings ini(m_app->iniFile(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("kiln.speedtest"));
    ini.setValue(QStringLiteral("ftpuser"), Account);
    ini.setValue(QStringLiteral("ftppassword"), FtpPassword);
    ini.setValue(QStringLiteral("asperauser"), Account);
    ini.setValue(QStringLiteral("asperapassword"), AsperaPassword);
    ini.setValue(QStringLiteral("rootpath"), localfarm::TarnStorage::userRootPath(Account));
    ini.setValue(QStringLiteral("appkey"), localfarm::TarnStorage::appKey());
    ini.setValue(QStringLiteral("tarnport"), QString::number(m_farm->tarnStorage().port()));
    ini.setValue(QStringLiteral("ftpport"), QString::number(m_farm->ftpStorage().port()));
    ini.setValue(QStringLiteral("cleanuphost"), QStringLiteral("127.0.0.1"));
    ini.setValue(QStringLiteral("cleanupport"), m_farm->http().port());
    ini.endGroup();
    ini.sync();

    // The servers the client stored: one platform with a line of each method.
    storeServer(
        QStringLiteral(R"({"aspera":{"LOCAL":"127.0.0.1"},"ftp":{"LOCAL":"127.0.0.1"},"tarn":{"LOCAL":"127.0.0.1"}})"));
}

void TestSpeedTestWindow::storeServer(const QString& networkOperator)
{
    kiln_general_types::AuthSet::Server server;
    server.ServerId = QStringLiteral("9");
    server.ServerName = QStringLiteral("local9");
    server.NetworkOperator = networkOperator;
    kiln_db db;
    db.SlotClearAuthServerData();
    db.SlotAddAuthServerData({server});
    db.FlushAll();
}

QString TestSpeedTestWindow::serviceLines() const
{
    QNetworkAccessManager network;
    QNetworkReply* reply =
        network.get(QNetworkRequest(QUrl(m_farm->baseUrl() + QStringLiteral("/capi/v1/server/domain"))));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!finished.wait(kiln_test::kEventBoundMs))
        return QString();
    const QJsonObject region = QJsonDocument::fromJson(reply->readAll())
                                   .object()
                                   .value(QStringLiteral("data"))
                                   .toObject()
                                   .value(QStringLiteral("Local"))
                                   .toObject();
    reply->deleteLater();
    // As the login dialog keeps them: the three methods' entries of the region.
    QJsonObject lines;
    for (const QString& key : {QStringLiteral("aspera"), QStringLiteral("ftp"), QStringLiteral("tarn")})
        lines.insert(key, region.value(key));
    return QString::fromUtf8(QJsonDocument(lines).toJson(QJsonDocument::Compact));
}

void TestSpeedTestWindow::cleanup()
{
    m_window.reset();
    m_farm.reset();
    m_app.reset();
    tarn_timing::resetAll();
    kiln_paths::setApplicationDir(TestAppFolder::buildAppDir());
}

void TestSpeedTestWindow::openWindow(const QString& protocol)
{
    m_window = std::make_unique<kiln_speedtest>();
    m_window->SetStartArgs(
        QStringList{QStringLiteral("kiln_speedtest"), QStringLiteral("local9"), protocol, QStringLiteral("LOCAL")});
    m_window->Init();
    m_window->show();
    m_testButton = button("btnTest");
    QVERIFY(m_testButton);
    auto* platforms = m_window->findChild<QComboBox*>(QStringLiteral("cmbPlatfrom"));
    QTRY_COMPARE_WITH_TIMEOUT(platforms->count(), 1, kiln_test::kEventBoundMs);
    QCOMPARE(platforms->currentText(), QStringLiteral("LOCAL9"));
    auto* protocols = m_window->findChild<QComboBox*>(QStringLiteral("cmbProtocol"));
    QCOMPARE(protocols->count(), 3);
    QCOMPARE(protocols->currentText(), protocol.toUpper());
    // The method's line from the stored server.
    auto* lines = m_window->findChild<QComboBox*>(QStringLiteral("cmbcircuit"));
    QCOMPARE(lines->currentText(), QStringLiteral("LOCAL"));
    QCOMPARE(lines->currentData().toString(), QStringLiteral("127.0.0.1"));
}

void TestSpeedTestWindow::runTest()
{
    m_testButton->click();
    QVERIFY(testRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!testRunning(), TestTimeoutMs);
}

void TestSpeedTestWindow::measuresDownloadThenUpload_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::addRow("TARN") << QStringLiteral("tarn");     // ends inside the window unless the machine is busy
    QTest::addRow("FTP") << QStringLiteral("ftp");       // paced by the FTP storage
    QTest::addRow("Aspera") << QStringLiteral("aspera"); // paced by the ascp stand-in's cap
}

void TestSpeedTestWindow::measuresDownloadThenUpload()
{
    QFETCH(QString, protocol);
    openWindow(protocol);
    const LogCapture log;
    const MeasurementTrace trace(m_window->transferTest());
    QSignalSpy ticks(m_window->transferTest(), &kiln_transfertest::SigTaskProgressChanged);
    QSignalSpy cleanupSent(m_window->cleanup(), &kiln_httptransfer::SigRequestSent);
    QSignalSpy cleanupAnswered(m_window->cleanup(), &kiln_httptransfer::SigAnswered);
    // The service removes the files before it answers, so the storage is read after the answer. The held-back
    // answer widens the gap a busy machine leaves between the request's arrival and the removal.
    m_farm->http().setFault(localfarm::SpeedTestRoutes::cleanupPath(Account), localfarm::HttpServer::Fault::Delay, 500);
    // Paused downloads' temporary files of another computer: the clean-up takes them as it takes this one's.
    for (const char* leftover : {"test.bin.a1b2c3d4e5f6.FTP.CACHE", "test.bin.a1b2c3d4e5f6.TARN.cache"}) {
        QFile file(m_app->filePath(QLatin1String(leftover)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    runTest();

    QCOMPARE(text("lblDownloadResult"), QStringLiteral("Mbps"));
    QCOMPARE(text("lblUploadResult"), QStringLiteral("Mbps"));
    const double down = rateOf(text("labelDonloadRate"));
    const double up = rateOf(text("label_UploadRate"));
    qInfo().noquote() << protocol << "download" << down << "upload" << up << "Mbps";
    // Ten ticks per direction, the tenth with the rate.
    QCOMPARE(ticks.size(), 20);
    QCOMPARE(ticks.at(9).at(0).toInt(), 100);
    QCOMPARE(ticks.at(19).at(1).toString(), text("label_UploadRate") + QStringLiteral(" Mbps"));
    // Bytes over the ten ticks: the bytes of the direction's latest report (the whole file once it ended), not
    // the other direction's, and never more than the whole file over the window.
    const double wholeFileMbps = kiln_transfertest::TestFileBytes * 1000.0 / (10 * TickMs) * 8 / 1048576;
    for (const double rate : {down, up})
        QVERIFY2(rate > 0 && rate <= wholeFileMbps + 0.01, qPrintable(QString::number(rate)));
    for (const auto& [type, tick] : {std::make_pair(TARN_DOWNLOAD, 9), std::make_pair(TARN_UPLOAD, 19)}) {
        const QString mismatch =
            trace.rateMismatch(type, ticks.at(tick).at(1).toString(), 10 * TickMs, kiln_transfertest::TestFileBytes);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
    QCOMPARE(m_testButton->text(), QStringLiteral("test now"));
    QCOMPARE(m_window->findChild<QProgressBar*>(QStringLiteral("progressBar"))->value(), 100);

    // The clean-up request removes the uploaded file.
    QTRY_COMPARE_WITH_TIMEOUT(cleanupAnswered.size(), 1, kiln_test::kEventBoundMs);
    QCOMPARE(cleanupAnswered.first().first().toInt(), 200);
    QCOMPARE(m_farm->http().requestCount(localfarm::SpeedTestRoutes::cleanupPath(Account)), 1);
    const localfarm::HttpRequest request =
        m_farm->http().requests(localfarm::SpeedTestRoutes::cleanupPath(Account)).first();
    QCOMPARE(request.method, QStringLiteral("DELETE"));
    QCOMPARE(request.header(QStringLiteral("Content-Type")), QStringLiteral("application/json"));
    const QDir remote(storage() + QStringLiteral("/speedtest"));
    QStringList left = remote.entryList(QDir::Files);
    // The FTP upload, paused at the tenth tick, stays under its temporary name "<file>.<MAC>.FTP.CACHE", which the
    // clean-up request does not name; the next test from this computer continues it. A TARN upload that a busy
    // machine had not finished inside the window may do the same ("<file>.<MAC>.TARN.cache"), unless it ended before
    // the pause took hold.
    const bool ftp = protocol == QLatin1String("ftp");
    const bool tarnPaused = protocol == QLatin1String("tarn") && up < wholeFileMbps - 0.01;
    const QStringList temporary =
        left.filter(QRegularExpression(ftp ? QStringLiteral("\\.FTP\\.CACHE$") : QStringLiteral("\\.TARN\\.cache$")));
    QVERIFY2(ftp ? temporary.size() == 1 : temporary.size() <= (tarnPaused ? 1 : 0), qPrintable(left.join(' ')));
    for (const QString& name : temporary)
        left.removeOne(name);
    QCOMPARE(left, QStringList{QStringLiteral("test.bin")}); // the uploaded file is gone again
    const QJsonArray paths = QJsonDocument::fromJson(request.body).object().value(QStringLiteral("path")).toArray();
    QCOMPARE(paths.size(), 4);
    QVERIFY(paths.at(0).toString().startsWith(QLatin1String("/speedtest/")));
    QCOMPARE(paths.at(1).toString(), paths.at(0).toString() + QStringLiteral(".aspx"));
    QCOMPARE(request.body, kiln_httptransfer::cleanupBody(paths.at(0).toString()));
    QVERIFY(!request.body.contains(FtpPassword.toUtf8()) && !request.path.contains(FtpPassword));
    QCOMPARE(cleanupSent.size(), 1);
    // The local leftovers too, the paused FTP download's temporary file among them.
    QCOMPARE(QDir(m_app->path()).entryList({QStringLiteral("test.bin*")}, QDir::Files), QStringList());
    QVERIFY(!log.text().isEmpty());
    QVERIFY2(!log.text().contains(FtpPassword), "a log line carries the FTP password");
}

void TestSpeedTestWindow::cancelMidTestEndsWithoutCleanUp()
{
    openWindow(QStringLiteral("aspera"));
    QSignalSpy ticks(m_window->transferTest(), &kiln_transfertest::SigTaskProgressChanged);
    m_testButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 2, TestTimeoutMs);
    QCOMPARE(m_testButton->objectName(), QStringLiteral("btnCancel"));
    m_testButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(!testRunning(), TestTimeoutMs);
    QCOMPARE(m_testButton->text(), QStringLiteral("test now"));
    QCOMPARE(m_window->findChild<QProgressBar*>(QStringLiteral("progressBar"))->value(), 0);
    QCOMPARE(text("labelDonloadRate"), QStringLiteral("0"));
    QVERIFY(m_window->findChild<QGroupBox*>(QStringLiteral("gbxPlatform"))->isEnabled());
    const int ticksAtCancel = ticks.size();
    QTest::qWait(3 * TickMs);
    QCOMPARE(ticks.size(), ticksAtCancel); // the measurement stopped
    QCOMPARE(m_farm->http().requestCount(localfarm::SpeedTestRoutes::cleanupPath(Account)), 0);
    QVERIFY(!QFile::exists(m_app->filePath(QStringLiteral("test.bin.aspx"))));
    // The cancelled download runs again first, with ten ticks of its own.
    ticks.clear();
    qputenv("KILN_ASCP_MODE", "fail-send");
    runTest();
    QVERIFY(rateOf(text("labelDonloadRate")) > 0);
    QCOMPARE(text("label_UploadRate"), QStringLiteral("failed!"));
    QCOMPARE(ticks.size(), 10);
    // After a failed upload the next start runs the upload alone and keeps the download's result.
    qunsetenv("KILN_ASCP_MODE");
    const QString downloadRate = text("labelDonloadRate");
    QSignalSpy started(m_window.get(), &kiln_speedtest::SigChangeTransConfig);
    ticks.clear();
    runTest();
    QCOMPARE(started.size(), 1);
    QCOMPARE(started.first().at(1).value<TARNCMDTYPE>(), TARN_UPLOAD);
    QCOMPARE(text("labelDonloadRate"), downloadRate);
    QVERIFY(rateOf(text("label_UploadRate")) > 0);
    QCOMPARE(ticks.size(), 10);
}

void TestSpeedTestWindow::failedDownloadGivesTheUploadItsOwnTenTicks()
{
    qputenv("KILN_ASCP_MODE", "crash-recv"); // the download fails a quarter into the file, mid-measurement
    openWindow(QStringLiteral("aspera"));
    const MeasurementTrace trace(m_window->transferTest());
    QSignalSpy ticks(m_window->transferTest(), &kiln_transfertest::SigTaskProgressChanged);
    QSignalSpy failures(m_window->transferTest(), &kiln_transfertest::SigTaskFailure);
    runTest();
    QCOMPARE(failures.size(), 1);
    QCOMPARE(text("labelDonloadRate"), QStringLiteral("failed!"));
    QCOMPARE(text("lblDownloadResult"), QString());
    QList<int> percents;
    for (const QList<QVariant>& tick : qAsConst(ticks))
        percents << tick.at(0).toInt();
    QVERIFY2(percents.size() > 10, "the download had begun its measurement");
    // After the failure the upload counts from the first tick, to the tenth.
    const QList<int> upload = percents.mid(percents.size() - 10);
    QCOMPARE(upload, (QList<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    const QString mismatch = trace.rateMismatch(TARN_UPLOAD, text("label_UploadRate") + QStringLiteral(" Mbps"),
                                                10 * TickMs, kiln_transfertest::TestFileBytes);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestSpeedTestWindow::emptyRootPathFailsAtOnce()
{
    QSettings ini(m_app->iniFile(), QSettings::IniFormat);
    ini.setValue(QStringLiteral("kiln.speedtest/rootpath"), QString());
    ini.sync();
    openWindow(QStringLiteral("tarn"));
    QElapsedTimer elapsed;
    elapsed.start();
    runTest();
    QVERIFY(elapsed.elapsed() < 5000);
    QCOMPARE(text("labelDonloadRate"), QStringLiteral("failed!"));
    QCOMPARE(text("label_UploadRate"), QStringLiteral("failed!"));
    QCOMPARE(m_testButton->text(), QStringLiteral("test now"));
}

void TestSpeedTestWindow::closeSaysQuitAndCleansUp()
{
    openWindow(QStringLiteral("tarn"));
    const QString testFile = m_app->filePath(kiln_speedtest_config::cpuId() + QStringLiteral(".bin"));
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(testFile).size(), kiln_transfertest::TestFileBytes, kiln_test::kEventBoundMs);
    // The path is announced once the file is written: a round trip to the test's thread, then its queued signal.
    QVERIFY(QMetaObject::invokeMethod(
        m_window->transferTest(), [] {}, Qt::BlockingQueuedConnection));
    QCoreApplication::processEvents();
    for (const char* leftover : {"test.bin", "test.bin.aspx", "test.bin.FTP.CACHE", "test.bin.TARN.cache"}) {
        QFile file(m_app->filePath(QLatin1String(leftover)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QTemporaryFile out;
    QVERIFY(out.open());
    std::fflush(stdout);
    const int console = ::dup(STDOUT_FILENO);
    ::dup2(out.handle(), STDOUT_FILENO);
    button("btnClose")->click();
    std::fflush(stdout);
    ::dup2(console, STDOUT_FILENO);
    ::close(console);
    QVERIFY(out.seek(0)); // the console wrote through the same open file
    QCOMPARE(out.readAll(), QByteArray("quit\n"));
    QVERIFY(!m_window->isVisible());
    QCOMPARE(QDir(m_app->path()).entryList({QStringLiteral("test.bin*"), QStringLiteral("*.bin")}, QDir::Files),
             QStringList());
    // One clean-up request, for the platform in view.
    const QString route = localfarm::SpeedTestRoutes::cleanupPath(Account);
    QTRY_COMPARE_WITH_TIMEOUT(m_farm->http().requestCount(route), 1, kiln_test::kEventBoundMs);
    QCOMPARE(m_farm->http().requests(route).first().body,
             kiln_httptransfer::cleanupBody(QFileInfo(testFile).fileName()));
}

// On a fast line the whole file moves before the first progress report: the rate is the file over the window.
void TestSpeedTestWindow::transferEndedBetweenReportsCountsWhole()
{
    tarn_timing::setMonitorPeriodMs(60000);
    openWindow(QStringLiteral("tarn"));
    runTest();
    const double wholeFileMbps = kiln_transfertest::TestFileBytes * 1000.0 / (10 * TickMs) * 8 / 1048576;
    QCOMPARE(text("labelDonloadRate"), QString::number(wholeFileMbps, 'f', 2));
    QCOMPARE(text("label_UploadRate"), QString::number(wholeFileMbps, 'f', 2));
}

// A report of the paused download that comes while the upload runs counts for neither: the upload measures its own
// bytes over its own ticks.
void TestSpeedTestWindow::reportsOfTheOtherDirectionDoNotCount()
{
    qputenv("KILN_ASCP_MODE", "hold-send"); // the upload's own bytes never move: only the reports below count
    qputenv("KILN_ASCP_MAX_KBPS", "1000");  // the download ends its ten ticks well below the bytes reported below
    openWindow(QStringLiteral("aspera"));
    kiln_transfertest* test = m_window->transferTest();
    QSignalSpy ticks(test, &kiln_transfertest::SigTaskProgressChanged);
    QSignalSpy uploadAsked(m_window.get(), &kiln_speedtest::SigTransferFile);
    m_testButton->click();
    QTRY_COMPARE_WITH_TIMEOUT(ticks.size(), 10, TestTimeoutMs);
    // The reports below reach the transfer test after the window's request to start the upload.
    QTRY_COMPARE_WITH_TIMEOUT(uploadAsked.size(), 1, TestTimeoutMs);
    QCOMPARE(uploadAsked.first().at(0).value<TARNCMDTYPE>(), TARN_UPLOAD);
    const auto report = [test](TARNCMDTYPE type, qint64 bytes) {
        TarnTransTask task;
        task.type = type;
        task.config.uploadMethod = TARN_METHOD_ASPERA;
        task.config.downloadMethod = TARN_METHOD_ASPERA;
        TarnProgress progress;
        progress.type = type;
        progress.bytesDone = bytes;
        QMetaObject::invokeMethod(
            test, [test, task, progress] { test->OnProgressChanged(task, progress); }, Qt::QueuedConnection);
    };
    report(TARN_UPLOAD, 2 * 1048576);
    report(TARN_DOWNLOAD, 3 * 1048576);
    QTRY_COMPARE_WITH_TIMEOUT(ticks.size(), 20, TestTimeoutMs);
    QCOMPARE(ticks.at(19).at(1).toString(), QStringLiteral("4.00 Mbps")); // 2 MiB over the ten ticks of 400 ms
}

void TestSpeedTestWindow::runCommandSettingsMeasureRates_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::addRow("TARN") << QStringLiteral("tarn");
    QTest::addRow("FTP") << QStringLiteral("ftp");
    QTest::addRow("Aspera") << QStringLiteral("aspera");
}

// The run command's settings for the stand-in, written by its own script, give the speed test an account there,
// on the lines the stand-in's region offers; its Aspera line goes to the ascp stand-in on the same storage, with
// the service's Aspera account.
void TestSpeedTestWindow::runCommandSettingsMeasureRates()
{
    QFETCH(QString, protocol);
    QVERIFY(m_farm->serveSpeedTestAccount(localfarm::LocalFarm::demoUser()));
    m_farm->serveAsperaStorage(); // the service's Aspera account, as the run command's ascp stand-in checks it
    const QString lines = serviceLines();
    QVERIFY2(lines.contains(QStringLiteral(R"("aspera":{"LOCAL":"127.0.0.1"})")), qPrintable(lines));
    storeServer(lines);
    QProcess script;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KILN_LOCALFARM_PORT"), QString::number(m_farm->http().port()));
    environment.insert(QStringLiteral("KILN_LOCALFARM_TARN_PORT"), QString::number(m_farm->tarnStorage().port()));
    environment.insert(QStringLiteral("KILN_LOCALFARM_FTP_PORT"), QString::number(m_farm->ftpStorage().port()));
    script.setProcessEnvironment(environment);
    script.start(QStringLiteral("bash"), {QStringLiteral(KILN_SCRIPTS_DIR "/standin-settings.sh"), m_app->path()});
    QVERIFY(script.waitForFinished(kiln_test::kEventBoundMs));
    QVERIFY2(script.exitCode() == 0, script.readAllStandardError().constData());
    const QSettings written(m_app->iniFile(), QSettings::IniFormat);
    QCOMPARE(written.value(QStringLiteral("kiln.speedtest/rootpath")),
             QVariant(localfarm::TarnStorage::userRootPath(localfarm::LocalFarm::demoUser())));
    // The background transfer program's result uploads go to the same storage.
    QCOMPARE(written.value(QStringLiteral("kiln.singletransfer/port")).toInt(), int(m_farm->tarnStorage().port()));

    openWindow(protocol);
    QSignalSpy cleanupAnswered(m_window->cleanup(), &kiln_httptransfer::SigAnswered);
    runTest();
    QCOMPARE(text("lblDownloadResult"), QStringLiteral("Mbps"));
    QCOMPARE(text("lblUploadResult"), QStringLiteral("Mbps"));
    QVERIFY2(rateOf(text("labelDonloadRate")) > 0, qPrintable(text("labelDonloadRate")));
    QVERIFY2(rateOf(text("label_UploadRate")) > 0, qPrintable(text("label_UploadRate")));
    const QString demoStorage = m_farm->tarnStorage().userFolder(localfarm::LocalFarm::demoUser());
    QTRY_COMPARE_WITH_TIMEOUT(cleanupAnswered.size(), 1, kiln_test::kEventBoundMs);
    QCOMPARE(m_farm->http().requestCount(localfarm::SpeedTestRoutes::cleanupPath(localfarm::LocalFarm::demoUser())), 1);
    QVERIFY(QFileInfo::exists(demoStorage + QStringLiteral("/speedtest/test.bin")));
}

KILN_TEST_MAIN(TestSpeedTestWindow)
#include "TestSpeedTestWindow.moc"
