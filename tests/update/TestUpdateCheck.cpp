#include "EngineFixture.h"
#include "UpdateCapture.h"

#include "kiln_testmain.h"
#include "kiln_types.h"
#include "kiln_update.h"
#include "kiln_updateWidget.h"
#include "kiln_updaterequest.h"
#include "TestAppFolder.h"
#include "UpdateRoutes.h"
#include "UrlOpenerCapture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTextBrowser>

#include <memory>

namespace {

QJsonDocument checkReply(int ret, const QString& version, bool force = false, const QString& md5 = "0123abcd")
{
    const QJsonObject data{{"url", "http://127.0.0.1:1/update/packages/setup.bin"},
                           {"en-us", "  <p>English notes</p>\n"},
                           {"zh-cn", "<p>中文说明</p>"},
                           {"md5", md5},
                           {"force", force}};
    return QJsonDocument(QJsonObject{{"ret", ret}, {"ver", version}, {"data", data}});
}

QString text(const kiln_updateWidget& dialog, const char* name)
{
    if (auto* label = dialog.findChild<QLabel*>(name))
        return label->text();
    if (auto* browser = dialog.findChild<QTextBrowser*>(name))
        return browser->toPlainText();
    return "<no " + QString::fromLatin1(name) + ">";
}

} // namespace

/// The update dialog's judgement of the check reply, its notes, its close button and the requests it is fed by.
class TestUpdateCheck final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void formGeometry_data();
    void formGeometry();
    void checkReply_data();
    void checkReply();
    void notesInUserLanguage_data();
    void notesInUserLanguage();
    void closingTheDialog_data();
    void closingTheDialog();
    void notesReply();
    void notesLinksOpenOnlyOnTheWeb();
    void defaultsPointAtTheUpdateRoutes();
    void checkThroughTheEngine();
    void notesThroughTheEngine();

private:
    std::unique_ptr<TestAppFolder> m_app;
    std::unique_ptr<UpdateCapture> m_capture;
};

void TestUpdateCheck::init()
{
    m_app = std::make_unique<TestAppFolder>();
    m_capture = std::make_unique<UpdateCapture>();
    kiln_types::setValue("kiln.general/language", "kiln_amberfield_client_en_US.qm", m_app->iniFile());
}

void TestUpdateCheck::cleanup()
{
    m_capture.reset();
    m_app.reset();
}

void TestUpdateCheck::formGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addRow("title bar") << "gbxMoveable" << QRect(0, 0, 595, 45);
    QTest::addRow("close button") << "btnClose" << QRect(567, 10, 16, 16);
    QTest::addRow("notes box") << "groupBox_2" << QRect(45, 210, 351, 171);
    QTest::addRow("running version") << "lblOldVer" << QRect(55, 395, 41, 16);
    QTest::addRow("offered version") << "lblNewVer" << QRect(339, 395, 41, 20);
    QTest::addRow("progress") << "progressBar" << QRect(54, 420, 324, 14);
    QTest::addRow("update button") << "btnUpdate" << QRect(395, 394, 148, 40);
}

// The dialog's fixed places, and its own size limits.
void TestUpdateCheck::formGeometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    kiln_updateWidget dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("kiln_update"));
    QCOMPARE(dialog.size(), QSize(595, 463));
    QCOMPARE(dialog.minimumSize(), QSize(595, 463));
    QCOMPARE(dialog.maximumSize(), QSize(595, 563));
    auto* widget = dialog.findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
}

void TestUpdateCheck::checkReply_data()
{
    QTest::addColumn<QString>("running");
    QTest::addColumn<QJsonDocument>("reply");
    QTest::addColumn<bool>("offered");

    QTest::addRow("second part decides") << "4.1.0" << ::checkReply(200, "4.0.5") << false;
    QTest::addRow("last part newer") << "4.0.10" << ::checkReply(200, "4.0.11") << true;
    QTest::addRow("missing part counts as 0") << "4.0" << ::checkReply(200, "4.0.1") << true;
    QTest::addRow("longer running version") << "4.0.10.1" << ::checkReply(200, "4.0.10") << false;
    QTest::addRow("equal") << "4.0.11" << ::checkReply(200, "4.0.11") << false;
    QTest::addRow("ret 201") << "4.0.0" << ::checkReply(201, "9.0.0") << false;
    QTest::addRow("network error code") << "4.0.0" << QJsonDocument(QJsonObject{{"ret", 1}, {"errMsg", "closed"}})
                                        << false;
    QTest::addRow("ret as text") << "4.0.0" << QJsonDocument(QJsonObject{{"ret", "200"}, {"ver", "9.0.0"}}) << false;
    QTest::addRow("not an object") << "4.0.0" << QJsonDocument(QJsonArray{200, "9.0.0"}) << false;
    QTest::addRow("no data") << "4.0.0" << QJsonDocument(QJsonObject{{"ret", 200}, {"ver", "4.0.1"}}) << true;
}

void TestUpdateCheck::checkReply()
{
    QFETCH(QString, running);
    QFETCH(QJsonDocument, reply);
    QFETCH(bool, offered);

    kiln_updateWidget dialog;
    QVERIFY(!dialog.isVisible());
    dialog.setVersion(running);
    QSignalSpy need(&dialog, &kiln_updateWidget::SigNeedUpdate);
    QSignalSpy noNeed(&dialog, &kiln_updateWidget::SigNoNeedUpdate);
    dialog.OnCheckUpdate(reply);

    QCOMPARE(need.count(), offered ? 1 : 0);
    QCOMPARE(noNeed.count(), offered ? 0 : 1);
    QCOMPARE(dialog.isVisible(), offered);
    QCOMPARE(dialog.job() != nullptr, offered);
    if (offered) {
        QCOMPARE(text(dialog, "lblOldVer"), running);
        QCOMPARE(text(dialog, "lblNewVer"), reply.object().value("ver").toString());
    }
}

void TestUpdateCheck::notesInUserLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("notes");
    QTest::addRow("English") << "kiln_amberfield_client_en_US.qm"
                             << "English notes";
    QTest::addRow("English, other case") << "client_EN_us.qm"
                                         << "English notes";
    QTest::addRow("Simplified Chinese") << "kiln_amberfield_client_zh_CN.qm"
                                        << "中文说明";
    QTest::addRow("Traditional Chinese") << "kiln_amberfield_client_zh_TW.qm"
                                         << "中文说明";
    QTest::addRow("nothing set") << ""
                                 << "中文说明";
}

void TestUpdateCheck::notesInUserLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, notes);
    kiln_types::setValue("kiln.general/language", language, m_app->iniFile());
    kiln_updateWidget dialog;
    dialog.setVersion("4.0.0");
    dialog.OnCheckUpdate(::checkReply(200, "4.0.11"));
    QVERIFY(dialog.isVisible());
    // Trimmed, shown as HTML (the tags are gone).
    QCOMPARE(text(dialog, "textBrowser"), notes);
}

void TestUpdateCheck::closingTheDialog_data()
{
    QTest::addColumn<bool>("force");
    QTest::addRow("optional update: start-up goes on") << false;
    QTest::addRow("forced update: the program quits") << true;
}

void TestUpdateCheck::closingTheDialog()
{
    QFETCH(bool, force);
    kiln_updateWidget dialog;
    dialog.setVersion("4.0.0");
    dialog.OnCheckUpdate(::checkReply(200, "4.0.11", force));
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.isForcedUpdate(), force);
    QSignalSpy noNeed(&dialog, &kiln_updateWidget::SigNoNeedUpdate);

    auto* close = dialog.findChild<QPushButton*>("btnClose");
    QVERIFY(close);
    close->click();

    QCOMPARE(noNeed.count(), force ? 0 : 1);
    QCOMPARE(m_capture->quitRequests, force ? 1 : 0);
    QVERIFY(!dialog.isVisible());
    QVERIFY(m_capture->calls.isEmpty());
}

void TestUpdateCheck::notesReply()
{
    kiln_updateWidget dialog;
    QSignalSpy notes(&dialog, &kiln_updateWidget::sigTransUpdateInfo);
    dialog.OnGetUpdateInfo(QJsonDocument(QJsonObject{{"ret", 201}}));
    dialog.OnGetUpdateInfo(QJsonDocument(QJsonArray{}));
    QCOMPARE(notes.count(), 0);
    dialog.OnGetUpdateInfo(
        QJsonDocument(QJsonObject{{"ret", 200}, {"data", QJsonObject{{"zh-cn", "中文"}, {"en-us", "English"}}}}));
    QCOMPARE(notes.count(), 1);
    QCOMPARE(notes.first().first().toStringList(), QStringList({"中文", "English"}));
}

void TestUpdateCheck::notesLinksOpenOnlyOnTheWeb()
{
    UrlOpenerCapture opener;
    kiln_updateWidget dialog;
    dialog.setVersion("4.0.0");
    dialog.OnCheckUpdate(::checkReply(200, "4.0.11"));
    auto* browser = dialog.findChild<QTextBrowser*>("textBrowser");
    QVERIFY(browser);
    QVERIFY(!browser->openLinks());
    Q_EMIT browser->anchorClicked(QUrl("file:///etc/passwd"));
    Q_EMIT browser->anchorClicked(QUrl("https://www.example.com/release"));
    QCOMPARE(opener.opened(), QList<QUrl>({QUrl("https://www.example.com/release")}));
}

void TestUpdateCheck::defaultsPointAtTheUpdateRoutes()
{
    // The shipped defaults reach the stand-in's routes, so the run command's client finds them.
    const QSettings defaults(KILN_SOURCE_DATA_DIR "/kiln_default.ini", QSettings::IniFormat);
    const QUrl check(defaults.value("kiln.web/update").toString());
    const QUrl notes(defaults.value("kiln.web/update-info").toString());
    const QUrl server(defaults.value("kiln.web/server").toString());
    QCOMPARE(check.path(), localfarm::UpdateRoutes::clientCheckPath());
    QCOMPARE(notes.path(), localfarm::UpdateRoutes::notesPath());
    QCOMPARE(check.authority(), server.authority());
    QCOMPARE(notes.authority(), server.authority());
}

void TestUpdateCheck::checkThroughTheEngine()
{
    EngineFixture f;
    kiln_types::setValue("kiln.appversion/appversion", "4.0.10", f.m_app.iniFile());
    kiln_types::setValue("kiln.appversion/guid", "GUID-7", f.m_app.iniFile());
    kiln_types::setValue("kiln.general/language", "kiln_amberfield_client_en_US.qm", f.m_app.iniFile());

    kiln_updateWidget dialog;
    // As the start-up connects them.
    QVERIFY(connect(f.m_engine.get(), SIGNAL(sigCheckUpdateRep(QJsonDocument)), &dialog,
                    SLOT(OnCheckUpdate(QJsonDocument))));
    QSignalSpy need(&dialog, &kiln_updateWidget::SigNeedUpdate);
    QSignalSpy noNeed(&dialog, &kiln_updateWidget::SigNoNeedUpdate);

    kiln_updaterequest::checkUpdate(&dialog, f.m_engine.get());
    QTRY_COMPARE_WITH_TIMEOUT(noNeed.count(), 1, kiln_test::kEventBoundMs);
    QCOMPARE(need.count(), 0);

    localfarm::ClientRelease release;
    release.version = "4.0.11";
    release.url = f.m_farm.updates().servePackage("setup.bin", "installer");
    release.md5 = localfarm::UpdateRoutes::md5Hex("installer");
    release.enNotes = "<b>New</b> in 4.0.11";
    release.zhNotes = "新版本";
    f.m_farm.updates().setClientRelease(release);
    kiln_updaterequest::checkUpdate(&dialog, f.m_engine.get());
    QTRY_COMPARE_WITH_TIMEOUT(need.count(), 1, kiln_test::kEventBoundMs);
    QCOMPARE(noNeed.count(), 1);
    QVERIFY(dialog.isVisible());
    QCOMPARE(text(dialog, "textBrowser"), "New in 4.0.11");
    QCOMPARE(text(dialog, "lblOldVer"), "4.0.10");
    QCOMPARE(text(dialog, "lblNewVer"), "4.0.11");
    QCOMPARE(dialog.job()->task().url, release.url);
    QCOMPARE(dialog.job()->task().md5, release.md5);

    const auto sent = f.m_farm.http().requests(localfarm::UpdateRoutes::clientCheckPath());
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.last().method, "POST");
    QCOMPARE(sent.last().param("sid"), "GUID-7");
    QCOMPARE(sent.last().param("sys"), "win32");
    QCOMPARE(sent.last().param("ver"), "4.0.10");
}

void TestUpdateCheck::notesThroughTheEngine()
{
    EngineFixture f;
    // The engine reads its addresses when it is built: build it again once the notes address is in place.
    f.m_engine.reset();
    kiln_types::setValue("kiln.web/update-info", f.m_farm.baseUrl() + localfarm::UpdateRoutes::notesPath(),
                         f.m_app.iniFile());
    f.m_engine = std::make_unique<kiln_http>();
    f.m_engine->setDispatchInterval(20);
    localfarm::ClientRelease release;
    release.version = "4.0.11";
    release.enNotes = "English";
    release.zhNotes = "中文";
    f.m_farm.updates().setClientRelease(release);

    kiln_updateWidget dialog;
    QVERIFY(connect(f.m_engine.get(), SIGNAL(sigGetUpdateInfo(QJsonDocument)), &dialog,
                    SLOT(OnGetUpdateInfo(QJsonDocument))));
    QSignalSpy notes(&dialog, &kiln_updateWidget::sigTransUpdateInfo);
    // The notes request waits for the log-in like every request outside the pre-login few.
    kiln_updaterequest::getUpdateInfo(&dialog, f.m_engine.get());
    QVERIFY(f.login());
    QTRY_COMPARE_WITH_TIMEOUT(notes.count(), 1, kiln_test::kEventBoundMs);
    QCOMPARE(notes.first().first().toStringList(), QStringList({"中文", "English"}));
    QCOMPARE(f.m_farm.http().requestCount(localfarm::UpdateRoutes::notesPath()), 1);
}

KILN_TEST_MAIN(TestUpdateCheck)
#include "TestUpdateCheck.moc"
