#include "UpdateCapture.h"

#include "HttpServer.h"
#include "LocalFarm.h"
#include "MessageBoxCapture.h"
#include "TestAppFolder.h"
#include "UpdateRoutes.h"
#include "kiln_testmain.h"
#include "kiln_update.h"
#include "kiln_updateWidget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

#include <sys/stat.h>

#include <memory>

Q_DECLARE_METATYPE(kiln_shell::Result)

namespace {

const QByteArray kInstaller = "#!/bin/sh\necho installer of 4.0.11\n" + QByteArray(200000, 'x');

int modeOf(const QString& path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

} // namespace

/// The installer download, its digest check, the start of the installer and the quit that follows.
class TestUpdateDownload final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void verifiedInstallerIsStarted();
    void failedDownloadsAreRefused_data();
    void failedDownloadsAreRefused();
    void unsafeNamesRefuseTheUpdate_data();
    void unsafeNamesRefuseTheUpdate();
    void cancelDeletesThePartialFileAndQuits();
    void startFallsBack_data();
    void startFallsBack();
    void nothingUnverifiedIsStarted();

private:
    /// Offers @p url with @p md5 through the check reply and returns the shown dialog.
    std::unique_ptr<kiln_updateWidget> offer(const QString& url, const QString& md5);
    QPushButton* button(const kiln_updateWidget& dialog) const;

    std::unique_ptr<TestAppFolder> m_app;
    std::unique_ptr<localfarm::LocalFarm> m_farm;
    std::unique_ptr<UpdateCapture> m_capture;
    QString m_url;
};

void TestUpdateDownload::init()
{
    m_app = std::make_unique<TestAppFolder>();
    m_farm = std::make_unique<localfarm::LocalFarm>();
    QVERIFY(m_farm->start());
    m_capture = std::make_unique<UpdateCapture>();
    m_url = m_farm->updates().servePackage("setup_4.0.11.run", kInstaller);
}

void TestUpdateDownload::cleanup()
{
    m_capture.reset();
    m_farm->stop();
    m_farm.reset();
    m_app.reset();
}

std::unique_ptr<kiln_updateWidget> TestUpdateDownload::offer(const QString& url, const QString& md5)
{
    auto dialog = std::make_unique<kiln_updateWidget>();
    dialog->setVersion("4.0.10");
    const QJsonObject data{{"url", url}, {"md5", md5}, {"en-us", "notes"}, {"zh-cn", "notes"}, {"force", false}};
    dialog->OnCheckUpdate(QJsonDocument(QJsonObject{{"ret", 200}, {"ver", "4.0.11"}, {"data", data}}));
    return dialog;
}

QPushButton* TestUpdateDownload::button(const kiln_updateWidget& dialog) const
{
    if (auto* update = dialog.findChild<QPushButton*>("btnUpdate"))
        return update;
    return dialog.findChild<QPushButton*>("btnCancel");
}

void TestUpdateDownload::verifiedInstallerIsStarted()
{
    // Whatever an earlier run left in the staging folder is gone before the download.
    QVERIFY(QDir().mkpath(kiln_update::stagingFolder()));
    QFile planted(kiln_update::stagingFolder() + "/planted.run");
    QVERIFY(planted.open(QIODevice::WriteOnly));
    planted.close();

    auto dialog = offer(m_url, localfarm::UpdateRoutes::md5Hex(kInstaller).toUpper());
    QVERIFY(dialog->isVisible());
    const QString path = dialog->job()->installerPath();
    QCOMPARE(path, kiln_update::stagingFolder() + "/setup_4.0.11.run");
    QVERIFY(!path.startsWith(QDir::tempPath() + "/marlowtek"));

    QSignalSpy over(dialog->job(), &kiln_update::SigDownloadOver);
    QSignalSpy progress(dialog->job(), &kiln_update::SigDownloadProgress);
    button(*dialog)->click();
    QCOMPARE(button(*dialog)->objectName(), "btnCancel");
    QCOMPARE(button(*dialog)->text(), "Cancel");
    QVERIFY(over.wait(kiln_test::kEventBoundMs));

    QCOMPARE(over.first().at(0).toBool(), true);
    QCOMPARE(m_capture->calls, QStringList({"detached"}));
    QCOMPARE(m_capture->program, path);
    QCOMPARE(m_capture->workingDir, kiln_update::stagingFolder());
    QCOMPARE(m_capture->startedBytes, kInstaller);
    QCOMPARE(m_capture->quitRequests, 1);
    QVERIFY(!dialog->isVisible());
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last().first().toInt(), 100);
    QCOMPARE(dialog->findChild<QProgressBar*>("progressBar")->value(), 100);
    QVERIFY(!QFile::exists(kiln_update::stagingFolder() + "/planted.run"));
    QCOMPARE(modeOf(kiln_update::stagingFolder()), 0700);
    QCOMPARE(modeOf(path), 0700);
}

void TestUpdateDownload::failedDownloadsAreRefused_data()
{
    QTest::addColumn<QString>("md5");
    QTest::addColumn<int>("fault");
    const QString good = localfarm::UpdateRoutes::md5Hex(kInstaller);
    const int none = int(localfarm::HttpServer::Fault::None);
    QTest::addRow("wrong digest") << localfarm::UpdateRoutes::md5Hex("another installer") << none;
    QTest::addRow("empty digest") << "" << none;
    QTest::addRow("blank digest") << "   " << none;
    QTest::addRow("digest of a prefix") << localfarm::UpdateRoutes::md5Hex(kInstaller.left(100)) << none;
    QTest::addRow("HTTP 500") << good << int(localfarm::HttpServer::Fault::Http500);
    QTest::addRow("truncated body") << good << int(localfarm::HttpServer::Fault::TruncatedBody);
    QTest::addRow("connection closed") << good << int(localfarm::HttpServer::Fault::CloseWithoutReply);
}

void TestUpdateDownload::failedDownloadsAreRefused()
{
    QFETCH(QString, md5);
    QFETCH(int, fault);
    m_farm->http().setFault(QUrl(m_url).path(), localfarm::HttpServer::Fault(fault));
    MessageBoxCapture boxes;
    auto dialog = offer(m_url, md5);
    const QString path = dialog->job()->installerPath();
    QSignalSpy over(dialog->job(), &kiln_update::SigDownloadOver);

    button(*dialog)->click();
    QVERIFY(over.wait(kiln_test::kEventBoundMs));

    QCOMPARE(over.first().at(0).toBool(), false);
    QCOMPARE(over.first().at(1).toString(), "file download failed, please try again! error code:2");
    QCOMPARE(dialog->job()->task().success, false);
    QVERIFY(!QFile::exists(path));
    QVERIFY(m_capture->calls.isEmpty());
    QCOMPARE(m_capture->quitRequests, 0);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.shown().first().text, "file download failed, please try again! error code:2");
    QVERIFY(!boxes.shown().first().visibleButtons.contains("btn_cancel"));
    // The dialog stays for a new try.
    QVERIFY(dialog->isVisible());
    QCOMPARE(button(*dialog)->objectName(), "btnUpdate");
    QCOMPARE(button(*dialog)->text(), "update");

    // A new try against a healthy service with the right digest goes through.
    m_farm->http().setFault(QUrl(m_url).path(), localfarm::HttpServer::Fault::None);
    if (fault != int(localfarm::HttpServer::Fault::None)) {
        button(*dialog)->click();
        QVERIFY(over.wait(kiln_test::kEventBoundMs));
        QCOMPARE(over.last().at(0).toBool(), true);
        QCOMPARE(m_capture->calls, QStringList({"detached"}));
    }
}

void TestUpdateDownload::unsafeNamesRefuseTheUpdate_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addRow("dot dot") << "..";
    QTest::addRow("escaped dot dot") << "%2E%2E";
    QTest::addRow("escaped separator") << "sub%2Fsetup.run";
    QTest::addRow("escaped backslash") << "..%5Csetup.run";
    QTest::addRow("no name") << "";
    QTest::addRow("dot") << ".";
}

void TestUpdateDownload::unsafeNamesRefuseTheUpdate()
{
    QFETCH(QString, suffix);
    const QString url = m_farm->baseUrl() + localfarm::UpdateRoutes::packagePrefix() + suffix;
    MessageBoxCapture boxes;
    auto dialog = offer(url, localfarm::UpdateRoutes::md5Hex(kInstaller));
    QVERIFY(dialog->job()->installerPath().isEmpty());
    QSignalSpy over(dialog->job(), &kiln_update::SigDownloadOver);

    button(*dialog)->click();

    QCOMPARE(over.count(), 1);
    QCOMPARE(over.first().at(0).toBool(), false);
    QCOMPARE(over.first().at(1).toString(), "file download failed, please try again! error code: 1");
    QVERIFY(!dialog->job()->isDownloading());
    QCOMPARE(boxes.count(), 1);
    QVERIFY2(!boxes.shown().first().hasParent, "the failure box stands on its own");
    QCOMPARE(boxes.shown().first().visibleButtons, QStringList{"btn_ok"});
    QVERIFY(m_capture->calls.isEmpty());
    QCOMPARE(m_capture->quitRequests, 0);
    QCOMPARE(m_farm->http().requestCount(QUrl(url).path()), 0);
}

void TestUpdateDownload::cancelDeletesThePartialFileAndQuits()
{
    const QString path = QUrl(m_url).path();
    m_farm->http().setFault(path, localfarm::HttpServer::Fault::NeverAnswer);
    MessageBoxCapture boxes;
    auto dialog = offer(m_url, localfarm::UpdateRoutes::md5Hex(kInstaller));
    const QString file = dialog->job()->installerPath();
    QSignalSpy over(dialog->job(), &kiln_update::SigDownloadOver);

    button(*dialog)->click();
    QTRY_COMPARE_WITH_TIMEOUT(m_farm->http().requestCount(path), 1, kiln_test::kEventBoundMs);
    QVERIFY(dialog->job()->isDownloading());
    QVERIFY(QFile::exists(file));

    button(*dialog)->click(); // now "Cancel"
    QVERIFY(!dialog->job()->isDownloading());
    QVERIFY(!QFile::exists(file));
    QCOMPARE(m_capture->quitRequests, 0); // asked for from the event loop, not from within the click
    QTRY_COMPARE_WITH_TIMEOUT(m_capture->quitRequests, 1, kiln_test::kEventBoundMs);
    QCOMPARE(over.count(), 0);
    QCOMPARE(boxes.count(), 0);
    QVERIFY(m_capture->calls.isEmpty());
}

void TestUpdateDownload::startFallsBack_data()
{
    using R = kiln_shell::Result;
    QTest::addColumn<bool>("detached");
    QTest::addColumn<kiln_shell::Result>("open");
    QTest::addColumn<kiln_shell::Result>("runAs");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("started");
    QTest::addRow("started directly") << true << R::Failed << R::Failed << QStringList{"detached"} << true;
    QTest::addRow("opened") << false << R::Ok << R::Failed << QStringList{"detached", "open"} << true;
    QTest::addRow("access denied: elevated")
        << false << R::AccessDenied << R::Ok << QStringList{"detached", "open", "runas"} << true;
    QTest::addRow("elevation unavailable")
        << false << R::AccessDenied << R::ElevationUnavailable << QStringList{"detached", "open", "runas"} << false;
    QTest::addRow("opener failed: no elevation")
        << false << R::Failed << R::Ok << QStringList{"detached", "open"} << false;
}

void TestUpdateDownload::startFallsBack()
{
    QFETCH(bool, detached);
    QFETCH(kiln_shell::Result, open);
    QFETCH(kiln_shell::Result, runAs);
    QFETCH(QStringList, calls);
    QFETCH(bool, started);
    m_capture->detachedResult = detached;
    m_capture->openResult = open;
    m_capture->runAsResult = runAs;

    MessageBoxCapture boxes;
    auto dialog = offer(m_url, localfarm::UpdateRoutes::md5Hex(kInstaller));
    QSignalSpy over(dialog->job(), &kiln_update::SigDownloadOver);
    button(*dialog)->click();
    QVERIFY(over.wait(kiln_test::kEventBoundMs));
    QCOMPARE(over.first().at(0).toBool(), true);

    QCOMPARE(m_capture->calls, calls);
    // The program quits either way; a start that failed is said so first, never passed over in silence.
    QCOMPARE(m_capture->quitRequests, 1);
    QCOMPARE(boxes.count(), started ? 0 : 1);
    if (!started)
        QCOMPARE(boxes.shown().first().text, "The installer could not be started, please try again! error code: 3");
}

void TestUpdateDownload::nothingUnverifiedIsStarted()
{
    kiln_update job(m_url, localfarm::UpdateRoutes::md5Hex(kInstaller));
    // Before any download.
    QVERIFY(!job.StartInstaller());

    QSignalSpy over(&job, &kiln_update::SigDownloadOver);
    job.OnStartUpdate();
    QVERIFY(over.wait(kiln_test::kEventBoundMs));
    QVERIFY(job.task().success);

    // Changed after the check: the digest is checked again on the file that would run.
    QFile file(job.installerPath());
    QVERIFY(file.open(QIODevice::Append));
    file.write("tampered");
    file.close();
    QVERIFY(!job.StartInstaller());
    QVERIFY(m_capture->calls.isEmpty());
    QCOMPARE(m_capture->quitRequests, 0);
}

KILN_TEST_MAIN(TestUpdateDownload)
#include "TestUpdateDownload.moc"
