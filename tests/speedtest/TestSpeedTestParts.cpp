#include "FormGeometry.h"
#include "TestAppFolder.h"
#include "kiln_httptransfer.h"
#include "kiln_paths.h"
#include "kiln_speedtest.h"
#include "kiln_speedtest_appearance.h"
#include "kiln_speedtest_config.h"
#include "kiln_transfertest.h"

#include "kiln_testmain.h"

#include <QComboBox>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace AuthSet = kiln_general_types::AuthSet;

/**
 * The speed test's parts without transfers: rate texts, sub-center numbers and the clean-up request, the line
 * maps and the configuration of each method, the selection lists with their presets, the language and skin that
 * follow the settings file, and the program's one instance per user.
 */
class TestSpeedTestParts final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rateText_data();
    void rateText();
    void subCenterNumberAndUrl_data();
    void subCenterNumberAndUrl();
    void cleanupBodyNamesTheFourLeftovers();
    void lineMapsAndMethodFields();
    void settingsKeepPasswordsOutOfTheRepository();
    void listsFollowThePresets_data();
    void listsFollowThePresets();
    void platformChangeAsksToCleanUpTheOneLeft();
    void languageAndSkinFollowEverySave();
    void secondInstanceEndsAtOnce();
    void formFollowsItsTable_data();
    void formFollowsItsTable();
    void dragStartsOnlyOutsideTheWatchedWidgets();
    void languageChangeTranslatesFailedInPlace();
    void sameSkinOnlyHidesAndShows();

private:
    static AuthSet::Server server(const QString& name, const QString& lines);
};

void TestSpeedTestParts::rateText_data()
{
    QTest::addColumn<double>("bytesPerSecond");
    QTest::addColumn<QString>("text");
    QTest::addRow("one MiB") << 1048576.0 << QStringLiteral("8.00 Mbps");
    QTest::addRow("three MiB") << 3145728.0 << QStringLiteral("24.00 Mbps");
    QTest::addRow("the whole file over ten seconds") << 31457280.0 / 10 << QStringLiteral("24.00 Mbps");
    QTest::addRow("rounded") << 1000.0 << QStringLiteral("0.01 Mbps");
}

void TestSpeedTestParts::rateText()
{
    QFETCH(double, bytesPerSecond);
    QFETCH(QString, text);
    QCOMPARE(kiln_speedtest_config::rateText(bytesPerSecond), text);
}

void TestSpeedTestParts::subCenterNumberAndUrl_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("url");
    const QString users = QStringLiteral(":3100/users/12345678/folders");
    QTest::addRow("3 is secure") << QStringLiteral("GUANGZHOU3") << QStringLiteral("3")
                                 << QStringLiteral("https://storage3.example") + users;
    QTest::addRow("5 is secure") << QStringLiteral("X5") << QStringLiteral("5")
                                 << QStringLiteral("https://storage5.example") + users;
    QTest::addRow("13 is not") << QStringLiteral("ABC13") << QStringLiteral("13")
                               << QStringLiteral("http://storage13.example") + users;
    QTest::addRow("03 is not") << QStringLiteral("ABC03") << QStringLiteral("03")
                               << QStringLiteral("http://storage03.example") + users;
    // A name without digits never becomes a host: nothing is sent.
    QTest::addRow("no digits") << QStringLiteral("evil.example/x?") << QString() << QString();
    QTest::addRow("other digits") << QStringLiteral("EAST\u0663") << QString() << QString();
}

void TestSpeedTestParts::subCenterNumberAndUrl()
{
    QFETCH(QString, platform);
    QFETCH(QString, number);
    QFETCH(QString, url);
    QCOMPARE(kiln_httptransfer::subCenterNumber(platform), number);
    kiln_speedtest_settings settings;
    settings.ftpUser = QStringLiteral("12345678");
    settings.cleanupHost = QStringLiteral("storage%1.example");
    const QUrl made = kiln_httptransfer::cleanupUrl(number, settings);
    QCOMPARE(made.isValid() ? made.toString() : QString(), url);
}

void TestSpeedTestParts::cleanupBodyNamesTheFourLeftovers()
{
    const QByteArray expected = R"({"path":["/speedtest/ABCD.bin","/speedtest/ABCD.bin.aspx",)"
                                R"("/speedtest/ABCD.bin.TARN.cache","/speedtest/ABCD.bin.FTP.CACHE"]})";
    QCOMPARE(kiln_httptransfer::cleanupBody(QStringLiteral("/opt/app/ABCD.bin")), expected);
    QCOMPARE(kiln_httptransfer::cleanupBody(QStringLiteral("ABCD.bin")), expected);
}

void TestSpeedTestParts::lineMapsAndMethodFields()
{
    const QVariantMap lines = kiln_speedtest_config::parseLineMap(
        QStringLiteral(R"({"aspera":null,"ftp":{"CUCC":"f.example","CTCC":"g.example"},"tarn":{"A":"t.example"}})"));
    QCOMPARE(lines.keys(), (QStringList{QStringLiteral("ftp"), QStringLiteral("tarn")})); // null is no method
    QVERIFY(kiln_speedtest_config::parseLineMap(QStringLiteral("not json")).isEmpty());

    kiln_speedtest_settings settings;
    settings.asperaUser = QStringLiteral("as-user");
    settings.asperaPassword = QStringLiteral("as-pw");
    settings.ftpUser = QStringLiteral("ftp-user");
    settings.ftpPassword = QStringLiteral("ftp-pw");
    settings.rootPath = QStringLiteral("/1/2/3/4/12345678/x");
    settings.appKey = QStringLiteral("JXQ");
    settings.tarnPort = QStringLiteral("9001");
    settings.ftpPort = QStringLiteral("21");
    settings.asperaPort = QStringLiteral("33001");
    TarnTransConfig config = kiln_speedtest_config::initialConfig(settings);
    QCOMPARE(config.serverId, QStringLiteral("9"));
    QCOMPARE(config.appKey, QStringLiteral("JXQ"));
    QCOMPARE(config.rootPath, settings.rootPath);
    QVERIFY(config.bReplace && config.bRetrans);
    QCOMPARE(config.retryNum, qint64(0));

    QVERIFY(
        kiln_speedtest_config::applyMethod(config, QStringLiteral("aspera"), QStringLiteral("a.example"), settings));
    QCOMPARE(config.uploadMethod, int(TARN_METHOD_ASPERA));
    QCOMPARE(config.downloadMethod, int(TARN_METHOD_ASPERA));
    QCOMPARE(config.verifyMode, 1);
    QCOMPARE(config.asperaConfig.asperaHost, QStringLiteral("a.example"));
    QCOMPARE(config.asperaConfig.asperaPort, QStringLiteral("33001"));
    QCOMPARE(config.asperaConfig.uploadPolicy, 2);
    QCOMPARE(config.asperaConfig.downloadPolicy, 2);
    // A later FTP test writes its own fields; the Aspera ones stay.
    QVERIFY(kiln_speedtest_config::applyMethod(config, QStringLiteral("ftp"), QStringLiteral("f.example"), settings));
    QCOMPARE(config.uploadMethod, int(TARN_METHOD_FTP));
    QCOMPARE(config.verifyMode, 2);
    QCOMPARE(config.ftpMode, 0);
    QCOMPARE(config.ftpPort, QStringLiteral("21"));
    QCOMPARE(config.ftpPassword, QStringLiteral("ftp-pw"));
    QCOMPARE(config.asperaConfig.asperaHost, QStringLiteral("a.example"));
    QVERIFY(kiln_speedtest_config::applyMethod(config, QStringLiteral("tarn"), QStringLiteral("t.example"), settings));
    QCOMPARE(config.uploadMethod, int(TARN_METHOD_OWN));
    QCOMPARE(config.verifyMode, 0);
    QCOMPARE(config.tarnConfig.port, QStringLiteral("9001"));
    QCOMPARE(config.tarnConfig.maxSendRate, 104857600.0);
    const TarnTransConfig before = config;
    QVERIFY(!kiln_speedtest_config::applyMethod(config, QString(), QStringLiteral("x"), settings));
    QCOMPARE(config.tarnConfig.host, before.tarnConfig.host);
    // The debug form of the configuration shows no password.
    QString dump;
    QDebug(&dump) << config;
    QVERIFY(!dump.contains(QLatin1String("ftp-pw")) && !dump.contains(QLatin1String("as-pw")));
}

void TestSpeedTestParts::settingsKeepPasswordsOutOfTheRepository()
{
    // The shipped defaults: empty passwords, the application key as a setting.
    const kiln_speedtest_settings shipped =
        kiln_speedtest_settings::read(TestAppFolder::buildAppDir() + QStringLiteral("/data/kiln_default.ini"));
    QVERIFY(shipped.ftpPassword.isEmpty());
    QVERIFY(shipped.asperaPassword.isEmpty());
    QCOMPARE(shipped.appKey, QStringLiteral("JXQ"));
    QCOMPARE(shipped.cleanupPort, 3100);
    QCOMPARE(shipped.tarnPort, QStringLiteral("9001"));
}

AuthSet::Server TestSpeedTestParts::server(const QString& name, const QString& lines)
{
    AuthSet::Server s;
    s.ServerName = name;
    s.NetworkOperator = lines;
    return s;
}

void TestSpeedTestParts::listsFollowThePresets_data()
{
    QTest::addColumn<QStringList>("presets");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QStringList>("protocols");
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("line");
    const QStringList both{QStringLiteral("TARN"), QStringLiteral("FTP"), QStringLiteral("ASPERA")};
    const QStringList carriers{QStringLiteral("CTCC"), QStringLiteral("CUCC")};
    QTest::addRow("lower-case platform and protocol")
        << QStringList{QStringLiteral("abc1"), QStringLiteral("aspera"), QStringLiteral("CUCC")}
        << QStringLiteral("ABC1") << both << QStringLiteral("ASPERA") << carriers << QStringLiteral("CUCC");
    QTest::addRow("line compared with its case")
        << QStringList{QStringLiteral("ABC1"), QStringLiteral("Tarn"), QStringLiteral("cucc")} << QStringLiteral("ABC1")
        << both << QStringLiteral("TARN") << QStringList{QStringLiteral("T1")} << QStringLiteral("T1");
    QTest::addRow("no Aspera without its key")
        << QStringList{QStringLiteral("west2"), QStringLiteral("aspera"), QStringLiteral("X")}
        << QStringLiteral("WEST2") << QStringList{QStringLiteral("TARN"), QStringLiteral("FTP")}
        << QStringLiteral("TARN") << QStringList{QStringLiteral("W")} << QStringLiteral("W");
    QTest::addRow("arguments after the third ignored")
        << QStringList{QStringLiteral("abc1"), QStringLiteral("aspera"), QStringLiteral("CUCC"), QStringLiteral("CTCC")}
        << QStringLiteral("ABC1") << both << QStringLiteral("ASPERA") << carriers << QStringLiteral("CUCC");
    QTest::addRow("too few arguments: no presets")
        << QStringList{QStringLiteral("west2"), QStringLiteral("ftp")} << QStringLiteral("ABC1") << both
        << QStringLiteral("TARN") << QStringList{QStringLiteral("T1")} << QStringLiteral("T1");
}

void TestSpeedTestParts::listsFollowThePresets()
{
    QFETCH(QStringList, presets);
    QFETCH(QString, platform);
    QFETCH(QStringList, protocols);
    QFETCH(QString, protocol);
    QFETCH(QStringList, lines);
    QFETCH(QString, line);
    kiln_speedtest window;
    window.SetStartArgs(QStringList{QStringLiteral("kiln_speedtest")} + presets);
    const QVector<AuthSet::Server> servers{
        server(QStringLiteral("abc1"),
               QStringLiteral(R"({"tarn":{"T1":"t.example"},"aspera":{"CUCC":"u.example","CTCC":"c.example"}})")),
        server(QStringLiteral("west2"), QStringLiteral(R"({"tarn":{"W":"w.example"},"aspera":null})"))};
    QVERIFY(QMetaObject::invokeMethod(&window, "SetInitData",
                                      Q_ARG(QVector<kiln_general_types::AuthSet::Server>, servers)));
    const auto items = [&window](const char* name) {
        QStringList texts;
        auto* combo = window.findChild<QComboBox*>(QLatin1String(name));
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    };
    QCOMPARE(items("cmbPlatfrom"), (QStringList{QStringLiteral("ABC1"), QStringLiteral("WEST2")}));
    QCOMPARE(window.findChild<QComboBox*>(QStringLiteral("cmbPlatfrom"))->currentText(), platform);
    QCOMPARE(items("cmbProtocol"), protocols);
    QCOMPARE(window.findChild<QComboBox*>(QStringLiteral("cmbProtocol"))->currentText(), protocol);
    QCOMPARE(items("cmbcircuit"), lines);
    QCOMPARE(window.findChild<QComboBox*>(QStringLiteral("cmbcircuit"))->currentText(), line);
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblCurrentCircuitV"))->text(), line);
}

void TestSpeedTestParts::platformChangeAsksToCleanUpTheOneLeft()
{
    kiln_speedtest window;
    const QVector<AuthSet::Server> servers{server(QStringLiteral("east3"), QStringLiteral(R"({"tarn":{"A":"a"}})")),
                                           server(QStringLiteral("west5"), QStringLiteral(R"({"tarn":{"B":"b"}})"))};
    QVERIFY(QMetaObject::invokeMethod(&window, "SetInitData",
                                      Q_ARG(QVector<kiln_general_types::AuthSet::Server>, servers)));
    QSignalSpy cleanup(&window, &kiln_speedtest::SigSubCenterChanged);
    window.findChild<QComboBox*>(QStringLiteral("cmbPlatfrom"))->setCurrentIndex(1);
    QCOMPARE(cleanup.size(), 1);
    QCOMPARE(cleanup.first().at(1).toString(), QStringLiteral("EAST3"));
    QCOMPARE(window.findChild<QComboBox*>(QStringLiteral("cmbcircuit"))->currentText(), QStringLiteral("B"));
}

void TestSpeedTestParts::languageAndSkinFollowEverySave()
{
    TestAppFolder app;
    const QString build = TestAppFolder::buildAppDir();
    for (const char* name : {"skin", "language"})
        QVERIFY(QFile::link(build + QLatin1Char('/') + QLatin1String(name), app.filePath(QLatin1String(name))));
    {
        QSettings ini(app.iniFile(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("kiln.skin/current"), QString()); // no skin: the window keeps its own look
    }
    kiln_speedtest window;
    kiln_speedtest_appearance appearance(&window, app.iniFile());
    appearance.apply();
    appearance.watch();
    auto* platformLabel = window.findChild<QLabel*>(QStringLiteral("lblPlatforms"));
    // Each save replaces the file; the second and third changes are followed too.
    const QList<QPair<QString, QString>> steps{
        {QStringLiteral("kiln_amberfield_client_zh_CN.qm"), QStringLiteral("平台：")},
        {QStringLiteral("kiln_amberfield_client_zh_TW.qm"), QStringLiteral("平臺：")},
        {QStringLiteral("kiln_amberfield_client_en_US.qm"), QStringLiteral("Platform:")}};
    for (const auto& step : steps) {
        QSettings ini(app.iniFile(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("kiln.general/language"), step.first);
        ini.sync();
        QTRY_COMPARE_WITH_TIMEOUT(platformLabel->text(), step.second, kiln_test::kEventBoundMs);
        QVERIFY(appearance.translatorInstalled());
    }
    QVERIFY(appearance.cataloguePath().endsWith(QLatin1String("language/kiln_speedtest_en.qm")));
    // An unknown language keeps the catalogue; a skin name with a path is refused, a bare one applied.
    QSettings ini(app.iniFile(), QSettings::IniFormat);
    ini.setValue(QStringLiteral("kiln.general/language"), QStringLiteral("klingon.qm"));
    ini.setValue(QStringLiteral("kiln.skin/current"), QStringLiteral("../default"));
    ini.sync();
    QTest::qWait(500);
    QVERIFY(appearance.cataloguePath().endsWith(QLatin1String("language/kiln_speedtest_en.qm")));
    QVERIFY(window.styleSheet().isEmpty());
    ini.setValue(QStringLiteral("kiln.skin/current"), QStringLiteral("default"));
    ini.sync();
    QTRY_VERIFY_WITH_TIMEOUT(window.styleSheet().contains(QLatin1String("btnTest")), kiln_test::kEventBoundMs);
}

void TestSpeedTestParts::secondInstanceEndsAtOnce()
{
    QLockFile running(kiln_speedtest::instanceLockPath());
    QVERIFY(running.tryLock(0));
    QProcess second;
    second.setProgram(TestAppFolder::buildAppDir() + QStringLiteral("/kiln_speedtest"));
    second.setArguments({QStringLiteral("local9"), QStringLiteral("tarn"), QStringLiteral("LOCAL")});
    second.start();
    QVERIFY(second.waitForFinished(kiln_test::kEventBoundMs));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(second.readAllStandardOutput().isEmpty());
}

void TestSpeedTestParts::formFollowsItsTable_data()
{
    const int none = QWIDGETSIZE_MAX;
    const int leftCentred = int(Qt::AlignLeft | Qt::AlignVCenter);
    form_geometry::addRows({
        {"kiln_speedtestClass", "minimumSize", QSize(348, 528)},
        {"kiln_speedtestClass", "maximumSize", QSize(370, 528)},
        {"kiln_speedtestClass", "layout.spacing", 0},
        {"widget_5", "maximumSize", QSize(none, 4)},
        {"label_left", "maximumSize", QSize(10, 4)},
        {"label_middle", "maximumSize", QSize(none, 4)},
        {"gbxTitle", "maximumSize", QSize(none, 36)},
        {"gbxTitle", "layout.objectName", QStringLiteral("horizontalLayout_7")},
        {"gbxTitle", "layout.margins", QStringLiteral("10 0 10 0")},
        {"lblTitle", "text", QStringLiteral("SpeedTest")},
        {"btnClose", "toolTip", QStringLiteral("close")},
        {"btnClose", "text", QString()},
        {"gbxPlatform", "layout.margins", QStringLiteral("20 20 20 0")},
        {"cmbPlatfrom", "maximumSize", QSize(none, 36)},
        {"cmbProtocol", "maximumSize", QSize(none, 36)},
        {"cmbcircuit", "maximumSize", QSize(none, 36)},
        {"horizontalLayout", "layout.spacing", 10},
        {"gbxBar", "layout.margins", QStringLiteral("20 40 20 15")},
        {"progressBar", "minimumSize", QSize(17, 0)},
        {"progressBar", "maximumSize", QSize(none, 17)},
        {"progressBar", "textVisible", false},
        {"gbxResult", "layout.spacing", 10},
        {"lblCurrentPlatform", "alignment", leftCentred},
        {"lblCurrentSpeedV", "alignment", leftCentred},
        {"lblCurrentSpeedV", "wordWrap", false},
        {"gbxResult1", "layout.margins", QStringLiteral("20 20 20 11")},
        {"widget", "maximumSize", QSize(20, none)},
        {"widget_4", "minimumSize", QSize(1, 40)},
        {"widget_4", "maximumSize", QSize(1, 40)},
        {"horizontalLayout_13", "layout.margins", QStringLiteral("5 5 5 5")},
        {"gbxBtn", "layout.objectName", QStringLiteral("horizontalLayout_3")},
        {"btnTest", "minimumSize", QSize(293, 32)},
        {"btnTest", "maximumSize", QSize(none, 30)},
    });
}

// The window's parts at the sizes, margins and texts its form gives them.
void TestSpeedTestParts::formFollowsItsTable()
{
    QFETCH(QString, object);
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    kiln_speedtest window;
    QCOMPARE(form_geometry::read(&window, object, property), value);
}

// A press anywhere sets the drag offset; a move drags the window, except over the lists and the close button.
void TestSpeedTestParts::dragStartsOnlyOutsideTheWatchedWidgets()
{
    kiln_speedtest window;
    window.move(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint start = window.pos();
    const auto send = [&window](QWidget* target, QEvent::Type type, const QPoint& global) {
        QMouseEvent event(type, target->mapFromGlobal(global), global, Qt::LeftButton,
                          type == QEvent::MouseMove ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
        return window.pos();
    };
    auto* title = window.findChild<QLabel*>(QStringLiteral("lblTitle"));
    const QPoint grip = title->mapToGlobal(QPoint(2, 2));
    send(title, QEvent::MouseButtonPress, grip);
    for (const char* name : {"cmbPlatfrom", "cmbProtocol", "cmbcircuit", "btnClose"}) {
        auto* watched = window.findChild<QWidget*>(QLatin1String(name));
        QCOMPARE(send(watched, QEvent::MouseMove, grip + QPoint(30, 20)), start);
        QCOMPARE(send(watched, QEvent::MouseButtonDblClick, grip + QPoint(30, 20)), start);
    }
    QCOMPARE(send(title, QEvent::MouseMove, grip + QPoint(30, 20)), start + QPoint(30, 20));
}

// "failed!" follows the language; a measured rate stays as it is.
void TestSpeedTestParts::languageChangeTranslatesFailedInPlace()
{
    kiln_speedtest window;
    auto* download = window.findChild<QPushButton*>(QStringLiteral("labelDonloadRate"));
    auto* upload = window.findChild<QPushButton*>(QStringLiteral("label_UploadRate"));
    download->setText(QStringLiteral("failed!"));
    upload->setText(QStringLiteral("12.50"));
    QTranslator chinese;
    QVERIFY(chinese.load(TestAppFolder::buildAppDir() + QStringLiteral("/language/kiln_speedtest_zh.qm")));
    QVERIFY(QCoreApplication::installTranslator(&chinese));
    const QString failed = QCoreApplication::translate("kiln_speedtest", "failed!");
    QVERIFY(failed != QLatin1String("failed!"));
    QTRY_COMPARE_WITH_TIMEOUT(download->text(), failed, kiln_test::kEventBoundMs);
    QCOMPARE(upload->text(), QStringLiteral("12.50"));
    QCOMPARE(window.findChild<QPushButton*>(QStringLiteral("btnTest"))->text(),
             QCoreApplication::translate("kiln_speedtest", "test now"));
    QCoreApplication::removeTranslator(&chinese);
}

void TestSpeedTestParts::sameSkinOnlyHidesAndShows()
{
    TestAppFolder app;
    QVERIFY(QFile::link(TestAppFolder::buildAppDir() + QStringLiteral("/skin"), app.filePath(QStringLiteral("skin"))));
    kiln_speedtest window;
    window.onChangedSkin(QStringLiteral("default"));
    QVERIFY(window.styleSheet().contains(QLatin1String("btnTest")));
    QVERIFY(window.isVisible());
    window.setStyleSheet(QString());
    window.onChangedSkin(QStringLiteral("default"));
    QVERIFY(window.styleSheet().isEmpty()); // not applied again
    QVERIFY(window.isVisible());
}

KILN_TEST_MAIN(TestSpeedTestParts)
#include "TestSpeedTestParts.moc"
