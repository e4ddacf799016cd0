#include "CheckUpdateReply.h"
#include "LoaderFixture.h"
#include "Update.h"
#include "UpdateWidget.h"
#include "kiln_testmain.h"
#include "kiln_tools.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

/// Answers every message box that opens, remembering its title and text.

class BoxAnswerer : public QObject
{
public:
    BoxAnswerer()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                if (box && box->isVisible()) {
                    boxes << box->windowTitle() + ": " + box->text();
                    box->done(QMessageBox::Yes);
                }
            }
        });
        m_timer.start(20);
    }
    QStringList boxes;

private:
    QTimer m_timer;
};

class TestLoaderWindow final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void formGeometry_data();
    void formGeometry();
    void noUpdateStartsMainProgramOnce();
    void notJsonCountsAsNoUpdate();
    void newerVersionIsInstalled();
    void olderVersionWaitsForCloseButton();
    void unreachableServiceWaitsForCloseButton();
    void refusedDigests_data();
    void refusedDigests();
    void packageNames_data();
    void packageNames();
    void failedUnpackIsReported();
    void missingMainProgramIsReported();

private:
    std::unique_ptr<UpdateWidget> makeWindow();
    bool waitForStart(int count = 1) const;
    QString label(UpdateWidget& window, const char* name) const;

    std::unique_ptr<LoaderFixture> m_fixture;
    std::unique_ptr<BoxAnswerer> m_boxes;
};

void TestLoaderWindow::init()
{
    CheckUpdateReply::reset();
    m_fixture = std::make_unique<LoaderFixture>();
    QString error;
    QVERIFY2(m_fixture->setUp(&error), qPrintable(error));
    m_boxes = std::make_unique<BoxAnswerer>();
}

void TestLoaderWindow::cleanup()
{
    m_boxes.reset();
    m_fixture.reset();
    kiln_tools::setSevenZipProgram(QString());
}

std::unique_ptr<UpdateWidget> TestLoaderWindow::makeWindow()
{
    auto window = std::make_unique<UpdateWidget>();
    window->setStartDelays(10, 10);
    window->show();
    return window;
}

bool TestLoaderWindow::waitForStart(int count) const
{
    return QTest::qWaitFor([&] { return m_fixture->mainStarts() >= count; }, kiln_test::kEventBoundMs);
}

QString TestLoaderWindow::label(UpdateWidget& window, const char* name) const
{
    auto* widget = window.findChild<QLabel*>(name);
    return widget ? widget->text() : QString("<missing>");
}

void TestLoaderWindow::formGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("sheet");
    const QString transparent = QStringLiteral("background:transparent;border-width:0;border-style:outset");
    QTest::addRow("group box")
        << "groupBox" << QRect(0, 0, 441, 371)
        << "QGroupBox#groupBox{\n\tbackground-image: url(:/images/banbgx.png);\n\tborder:none;\n}";
    QTest::addRow("notes") << "textEdit" << QRect(110, 120, 131, 111) << transparent;
    QTest::addRow("progress") << "progressBar" << QRect(130, 300, 241, 23) << QString();
    QTest::addRow("state") << "update_Label" << QRect(20, 310, 101, 16) << transparent;
    QTest::addRow("loading") << "load_lable" << QRect(20, 270, 71, 16) << transparent;
    QTest::addRow("close") << "btnClose" << QRect(410, 10, 16, 16) << "background-image: url(:/images/delete.png);";
    QTest::addRow("version title") << "version_label_title" << QRect(280, 350, 101, 20) << transparent;
    QTest::addRow("version") << "version_label" << QRect(380, 350, 54, 20) << transparent;
}

// The window's parts at their fixed places, with the sheets the window gives them.
void TestLoaderWindow::formGeometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, sheet);
    UpdateWidget window;
    QCOMPARE(window.objectName(), QStringLiteral("UpdateWidget"));
    QCOMPARE(window.size(), QSize(438, 372));
    auto* widget = window.findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(widget->styleSheet(), sheet);
}

void TestLoaderWindow::noUpdateStartsMainProgramOnce()
{
    auto window = makeWindow();
    QCOMPARE(label(*window, "update_Label"), QString("Starting..."));
    QCOMPARE(label(*window, "version_label"), QString("4.0.10"));
    QVERIFY(!window->findChild<QProgressBar*>("progressBar")->isVisible());
    m_fixture->setIni("kiln.general/loaderWizard", "1");
    QSignalSpy started(window.get(), &UpdateWidget::sigMainProgramStarted);
    QVERIFY(started.wait(kiln_test::kEventBoundMs));
    QCOMPARE(started.first().first().toBool(), true);
    QVERIFY(waitForStart());
    QTest::qWait(300);
    QCOMPARE(m_fixture->mainStarts(), 1);
    QCOMPARE(m_fixture->readFile("main_started.log"), QString("started with 0 arguments\n"));
    auto* bar = window->findChild<QProgressBar*>("progressBar");
    QCOMPARE(bar->maximum(), 1);
    QCOMPARE(bar->value(), 1);
    QVERIFY(!window->isVisible());
    QCOMPARE(m_fixture->iniValue("kiln.general/loaderWizard"), QString("0"));
    const localfarm::HttpRequest sent = m_fixture->server.requests(localfarm::UpdateRoutes::loaderCheckPath()).first();
    QCOMPARE(sent.param("sid"), QString("G-1"));
    QCOMPARE(sent.param("sys"), QString("win32"));
    QCOMPARE(sent.param("ver"), QString("4.0.10"));
    QVERIFY(m_boxes->boxes.isEmpty());
}

void TestLoaderWindow::notJsonCountsAsNoUpdate()
{
    m_fixture->server.setFault(localfarm::UpdateRoutes::loaderCheckPath(), localfarm::HttpServer::Fault::NonJson);
    auto window = makeWindow();
    QVERIFY(waitForStart());
}

void TestLoaderWindow::newerVersionIsInstalled()
{
    const QByteArray package = m_fixture->buildPackage();
    QVERIFY(!package.isEmpty());
    m_fixture->offer("4.0.11", "update_1.2.7z", package);
    // A stale file in the staging folder must not survive into the install.
    QDir().mkpath(Update::stagingFolder() + "/update_1");
    QFile planted(Update::stagingFolder() + "/update_1/planted.txt");
    QVERIFY(planted.open(QIODevice::WriteOnly));
    planted.close();

    auto window = makeWindow();
    QVERIFY(waitForStart());
    QCOMPARE(m_fixture->iniValue("kiln.appversion/appversion"), QString("4.0.11"));
    QCOMPARE(m_fixture->iniValue("kiln.general/loaderWizard"), QString("1"));
    QCOMPARE(label(*window, "version_label"), QString("4.0.11"));
    QCOMPARE(m_fixture->readFile("existing.txt"), QString("new\n"));
    QCOMPARE(m_fixture->readFile("added.txt"), QString("added\n"));
    QCOMPARE(m_fixture->readFile("plugins/deep/nested.txt"), QString("nested\n"));
    QVERIFY(!QFile::exists(m_fixture->app.filePath("planted.txt")));
    QCOMPARE(m_fixture->readFile("data/info.txt"), QString("notes of 4.0.11\n"));
    QCOMPARE(QFile(Update::stagingFolder()).permissions() & 0x0077, QFileDevice::Permissions());
    QVERIFY(m_boxes->boxes.isEmpty());
}

void TestLoaderWindow::olderVersionWaitsForCloseButton()
{
    m_fixture->offer("4.0.9", "update_1.2.7z", "not used");
    auto window = makeWindow();
    QVERIFY(QTest::qWaitFor([] { return CheckUpdateReply::instance().received; }, kiln_test::kEventBoundMs));
    QTest::qWait(400);
    QCOMPARE(m_fixture->mainStarts(), 0);
    QCOMPARE(m_fixture->server.requestCount(localfarm::UpdateRoutes::packagePrefix() + "update_1.2.7z"), 0);
    QTest::mouseClick(window->findChild<QPushButton*>("btnClose"), Qt::LeftButton);
    QVERIFY(waitForStart());
    QCOMPARE(m_fixture->iniValue("kiln.appversion/appversion"), QString("4.0.10"));
}

void TestLoaderWindow::unreachableServiceWaitsForCloseButton()
{
    const QString url = LoaderFixture::refusedUrl();
    m_fixture->setIni("kiln.web/update", url);
    auto window = makeWindow();
    QVERIFY(QTest::qWaitFor([] { return CheckUpdateReply::instance().received; }, kiln_test::kEventBoundMs));
    QTest::qWait(300);
    QCOMPARE(m_fixture->mainStarts(), 0);
    QCOMPARE(label(*window, "update_Label"), QString("Starting..."));
    QTest::mouseClick(window->findChild<QPushButton*>("btnClose"), Qt::LeftButton);
    QVERIFY(waitForStart());
}

void TestLoaderWindow::refusedDigests_data()
{
    QTest::addColumn<QString>("md5");
    QTest::addRow("wrong") << "0123456789abcdef0123456789abcdef";
    QTest::addRow("empty") << "";
}

void TestLoaderWindow::refusedDigests()
{
    QFETCH(QString, md5);
    m_fixture->offer("4.0.11", "update_1.2.7z", m_fixture->buildPackage(), md5);
    auto window = makeWindow();
    QVERIFY(waitForStart());
    QCOMPARE(m_boxes->boxes, QStringList{"ERROR: file download failed, please try again! error code:2"});
    QVERIFY(!QFile::exists(Update::stagingFolder() + "/update_1.2.7z"));
    QVERIFY(!QFile::exists(Update::stagingFolder() + "/update_1"));
    QCOMPARE(m_fixture->readFile("existing.txt"), QString("old content of a longer file\n"));
    QCOMPARE(m_fixture->iniValue("kiln.appversion/appversion"), QString("4.0.10"));
    QCOMPARE(m_fixture->iniValue("kiln.general/loaderWizard"), QString("0"));
}

void TestLoaderWindow::packageNames_data()
{
    QTest::addColumn<QString>("servedName");
    QTest::addColumn<QString>("urlTail");
    QTest::addColumn<bool>("installs");
    QTest::addRow("query") << "update_1.2.7z"
                           << "update_1.2.7z?token=abc" << true;
    QTest::addRow("escaped letter") << "update_1.2.7z"
                                    << "update%5F1.2.7z" << true;
    QTest::addRow("dot dot") << "x"
                             << ".." << false;
    QTest::addRow("escaped dot dot") << "x"
                                     << "%2E%2E" << false;
    QTest::addRow("escaped separator") << "x"
                                       << "..%2Fupdate_1.2.7z" << false;
    QTest::addRow("nothing before the dot") << "x"
                                            << ".7z" << false;
}

void TestLoaderWindow::packageNames()
{
    QFETCH(QString, servedName);
    QFETCH(QString, urlTail);
    QFETCH(bool, installs);
    const QByteArray package = m_fixture->buildPackage();
    m_fixture->routes.servePackage(servedName, package);
    localfarm::LoaderRelease release;
    release.version = "4.0.11";
    release.url = m_fixture->server.baseUrl() + localfarm::UpdateRoutes::packagePrefix() + urlTail;
    release.md5 = localfarm::UpdateRoutes::md5Hex(package);
    m_fixture->routes.setLoaderRelease(release);

    auto window = makeWindow();
    QVERIFY(waitForStart());
    if (installs) {
        QVERIFY2(m_boxes->boxes.isEmpty(), qPrintable(m_boxes->boxes.join('\n')));
        QCOMPARE(m_fixture->readFile("existing.txt"), QString("new\n"));
        QCOMPARE(m_fixture->iniValue("kiln.appversion/appversion"), QString("4.0.11"));
    } else {
        QCOMPARE(m_boxes->boxes.size(), 1);
        QCOMPARE(m_fixture->readFile("existing.txt"), QString("old content of a longer file\n"));
        QCOMPARE(m_fixture->iniValue("kiln.appversion/appversion"), QString("4.0.10"));
        QCOMPARE(m_fixture->iniValue("kiln.general/loaderWizard"), QString("0"));
    }
}

void TestLoaderWindow::failedUnpackIsReported()
{
    m_fixture->offer("4.0.11", "update_1.2.7z", m_fixture->buildPackage());
    kiln_tools::setSevenZipProgram(m_fixture->app.filePath("7z/7zz-missing"));
    m_fixture->setIni("kiln.general/loaderWizard", "1");
    auto window = makeWindow();
    QVERIFY(waitForStart());
    QCOMPARE(m_boxes->boxes.size(), 1);
    QVERIFY(m_boxes->boxes.first().startsWith("ERROR: 7-Zip could not be started"));
    QCOMPARE(m_fixture->iniValue("kiln.general/loaderWizard"), QString("0"));
    QCOMPARE(m_fixture->iniValue("kiln.appversion/appversion"), QString("4.0.10"));
}

void TestLoaderWindow::missingMainProgramIsReported()
{
    QVERIFY(QFile::remove(m_fixture->app.filePath(kiln_tools::executableName("kiln_render_farm"))));
    auto window = makeWindow();
    QSignalSpy started(window.get(), &UpdateWidget::sigMainProgramStarted);
    QVERIFY(started.wait(kiln_test::kEventBoundMs));
    QCOMPARE(started.first().first().toBool(), false);
    QCOMPARE(m_boxes->boxes.size(), 1);
    QVERIFY(m_boxes->boxes.first().contains("启动主程序不存在!"));
    QVERIFY(!window->isVisible());
}

KILN_TEST_MAIN(TestLoaderWindow)
#include "TestLoaderWindow.moc"
