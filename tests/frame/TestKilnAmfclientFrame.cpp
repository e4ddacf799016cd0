// The main window on the offscreen platform against the stand-in service: it opens after a log-in with its forms
// and menus, switches language and skin, asks for the portal key and announcements, and ends with the exit codes
// the main program acts on.

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTranslator>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <QDialog>
#include <QDropEvent>
#include <QJsonArray>
#include <QMimeData>

#include <functional>
#include <memory>

#include "LocalFarm.h"
#include "ProjectFixture.h"
#include "KNDbFrame.h"
#include "kiln_http_proxy.h"
#include "kiln_project.h"
#include "PushServer.h"
#include "MenuDriver.h"
#include "MessageBoxCapture.h"
#include "kiln_paths.h"
#include "ModalDialogDriver.h"
#include "TestAppFolder.h"
#include "TestSkin.h"
#include "TranslationWalk.h"
#include "UrlOpenerCapture.h"
#include "WindowDialogs.h"
#include "WindowFixture.h"
#include "kiln_user_settings_file.h"
#include "KILN_ScrollText.h"
#include "kiln_amfclient_frame.h"
#include "kiln_balance_widget.h"
#include "kiln_configuration_widget.h"
#include "kiln_selectproject.h"
#include "kiln_messagebox_dialog.h"
#include "kiln_paramset.h"
#include "kiln_frame_tabwidget.h"
#include "kiln_auth.h"
#include "kiln_db.h"
#include "kiln_http.h"
#include "kiln_language.h"
#include "kiln_scene_item.h"
#include "kiln_scene_table.h"
#include "kiln_sceneanalysis.h"
#include "kiln_sceneanalysis_widget.h"
#include "kiln_logger.h"
#include "kiln_testmain.h"
#include "kiln_tray.h"
#include "kiln_types.h"
#include "RenderJobRoutes.h"
#include "KILNDownloadProxy.h"
#include "KILNDownloadWidget.h"
#include "KNUploadWidget.h"
#include "kiln_tablewidget.h"
#include "kiln_upload.h"
#include <QTableView>

class TestKilnAmfclientFrame final : public QObject, private WindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void opensAfterLoginWithItsForms();
    void handsTheLogInOnThroughTheDialogsSignal();
    void generalSettingsFollowTheirRules_data();
    void generalSettingsFollowTheirRules();
    void asksThePortalKeyAndAnnouncements();
    void aLinkThatNothingOpensIsNotReported();
    void mainMenuHasItsEntries();
    void companionProgramTakesTheClientsLanguage_data();
    void companionProgramTakesTheClientsLanguage();
    void announcementRepliesFollowTheirRules();
    void closingTheTickerEndsTheFetches();
    void pluginUpdateIsAskedOnceUntilItEnds();
    void fileDragsTurnToTheScenePage_data();
    void fileDragsTurnToTheScenePage();
    void minimisingHidesAndRaisingRestores();
    void firstRunGuideIsOfferedOnce();
    void switchesLanguage();
    void switchesSkin();
    void declinedQuestionsChangeNothing_data();
    void declinedQuestionsChangeNothing();
    void confirmedLogoutEndsWithZero();
    void loginObjectsLogoutAsksTheQuestion();
    void lostConnectionEndsWithThree();
    void secondLostConnectionDoesNotReenter();
    void opensOnlySafeFolders_data();
    void opensOnlySafeFolders();
    void showsTheServicesProjectsInTheBar();
    void anEmptyFirstProjectListAsksForTheFirstProject_data();
    void anEmptyFirstProjectListAsksForTheFirstProject();
    void jobFoldersOpenUnderTheirProjectsOutputFolder();
    void createsEditsAndChoosesProjects();
    void serviceRefusalOfACreateShowsItsText();
    void damagedStoreAndSettingsFileAreToldOnce();
    void aNoticeOfTheStartUpWaitsForTheBuiltWindow();
    void windowButtonsShowTheirImages();
    void showsTheJobsOnTheRenderTab();
    void downloadPageSitsInItsTabAndOpensThePushChannel();
    void runsThePluginEndpoint();
    void settingsOutliveThePagesThatAskThem();
    void hostsTheScenePageWithTheCommandLineScenes();
    void hostsTheUploadPageInItsTab();
    // Last: the walk leaves its scenes and download task in the stores.
    void everyShownTextIsTranslated_data();
    void everyShownTextIsTranslated();
    void dialogsShowTranslatedTexts_data() { everyShownTextIsTranslated_data(); }
    void dialogsShowTranslatedTexts();
    void autoDownloadTurnedOffReachesTheNextCommit();

private:
    /// Chooses the language of the main menu's entry @p entry and waits for the window to follow.
    void switchLanguage(const QString& entry);
    /// Opens the window again with jobs on the render page, scenes in each state and a download task.
    void fillPages();
    /// The English texts of the pages' row menus and of the render page's side panel.
    void walkRowMenusAndSidePanel(const TranslationWalk& walk, QStringList& english);
};

void TestKilnAmfclientFrame::initTestCase()
{
    QVERIFY(startService());
}

void TestKilnAmfclientFrame::init()
{
    openWindow();
}

void TestKilnAmfclientFrame::cleanup()
{
    closeWindow();
}

namespace {

/// The field of the general settings record that a rule of its assembly decides.
QVariant generalField(const kiln_general_types::GeneralSet& g, const QString& field)
{
    const QMap<QString, QVariant> fields{{"priorityrendering", g.priorityrendering},
                                         {"houdinical", g.houdinical},
                                         {"analysisTimeout.time", g.analysisTimeout.time},
                                         {"renderTimeout.time", g.renderTimeout.time},
                                         {"renderTimeout.flag", g.renderTimeout.flag},
                                         {"balance.second", g.balance.second},
                                         {"countperpage", g.countperpage}};
    return fields.value(field);
}

} // namespace

void TestKilnAmfclientFrame::handsTheLogInOnThroughTheDialogsSignal()
{
    // Once its pages are wired the window emits the login dialog's sigLogin, once, with the log-in in force: the
    // render core and the settings take the current user from it.
    qRegisterMetaType<kiln_general_types::AuthSet::LoginInfo>("kiln_general_types::AuthSet::LoginInfo");
    std::unique_ptr<QSignalSpy> logins;
    m_beforeWindow = [&] { logins = std::make_unique<QSignalSpy>(m_auth.get(), &kiln_auth::sigLogin); };
    openWindow();
    m_beforeWindow = nullptr;
    QVERIFY(logins && logins->isValid());
    QCOMPARE(logins->count(), 1);
    const auto info = logins->first().first().value<kiln_general_types::AuthSet::LoginInfo>();
    QCOMPARE(info.UserName, m_login.UserName);
    QCOMPARE(info.Token, m_login.Token);
    QCOMPARE(info.server.ServerId, m_login.server.ServerId);
}

void TestKilnAmfclientFrame::generalSettingsFollowTheirRules_data()
{
    QTest::addColumn<QVariantMap>("user");
    QTest::addColumn<int>("countPerPage"); // in the defaults file; 0 leaves it
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    const QVariantMap preRender{{"pre-render", false}, {"priorityrendering", true}};
    QTest::addRow("pre-render off: no priority rendering") << preRender << 0 << "priorityrendering" << QVariant(false);
    QTest::addRow("pre-render on: priority rendering")
        << QVariantMap{{"pre-render", true}, {"priorityrendering", true}} << 0 << "priorityrendering" << QVariant(true);
    QTest::addRow("no automatic download: no Houdini download")
        << QVariantMap{{"autodownload", false}, {"houdinical", true}} << 0 << "houdinical" << QVariant(false);
    QTest::addRow("automatic download: Houdini download")
        << QVariantMap{{"autodownload", true}, {"houdinical", true}} << 0 << "houdinical" << QVariant(true);
    QTest::addRow("analysis time-out off: time -1") << QVariantMap{{"analysistimeout", false}, {"analysistime", 120}}
                                                    << 0 << "analysisTimeout.time" << QVariant(qint64(-1));
    QTest::addRow("analysis time-out on: its time") << QVariantMap{{"analysistimeout", true}, {"analysistime", 120}}
                                                    << 0 << "analysisTimeout.time" << QVariant(qint64(120));
    QTest::addRow("render time-out off keeps its time") << QVariantMap{{"rendertimeout", false}, {"rendertime", 30}}
                                                        << 0 << "renderTimeout.time" << QVariant(qint64(30));
    QTest::addRow("render time-out assembled") << QVariantMap() << 0 << "renderTimeout.flag" << QVariant(1);
    QTest::addRow("balance check off: -1")
        << QVariantMap{{"balancecheck", false}, {"remainbalance", 100}} << 0 << "balance.second" << QVariant(-1);
    QTest::addRow("balance check on: the threshold")
        << QVariantMap{{"balancecheck", true}, {"remainbalance", 100}} << 0 << "balance.second" << QVariant(100);
    for (const auto& count : {QPair<int, int>{5, 50}, {500, 50}, {9, 50}, {201, 50}, {10, 10}, {200, 200}})
        QTest::addRow("%d jobs per page", count.first)
            << QVariantMap() << count.first << "countperpage" << QVariant(count.second);
}

// Each rule of the general settings' assembly, from the user's settings file and the defaults file.
void TestKilnAmfclientFrame::generalSettingsFollowTheirRules()
{
    QFETCH(QVariantMap, user);
    QFETCH(int, countPerPage);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    const QString userFile = kiln_user_settings_file::path(m_login.UserName);
    QVERIFY(QFileInfo::exists(userFile));
    QFile original(userFile);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray userText = original.readAll();
    original.close();
    const QVariant defaults = QSettings(m_app->iniFile(), QSettings::IniFormat).value("kiln.general/countperpage");
    const auto restore = qScopeGuard([&] {
        closeWindow();
        QFile back(userFile);
        if (back.open(QIODevice::WriteOnly | QIODevice::Truncate))
            back.write(userText);
        QSettings file(m_app->iniFile(), QSettings::IniFormat);
        if (defaults.isValid())
            file.setValue("kiln.general/countperpage", defaults);
        else
            file.remove("kiln.general/countperpage");
    });
    {
        QSettings settings(userFile, QSettings::IniFormat);
        for (auto it = user.constBegin(); it != user.constEnd(); ++it)
            settings.setValue(QStringLiteral("kiln.general/") + it.key(), it.value());
    }
    if (countPerPage != 0)
        QSettings(m_app->iniFile(), QSettings::IniFormat).setValue("kiln.general/countperpage", countPerPage);
    openWindow();
    const QVariant shown = generalField(m_window->generalSet(), field);
    QCOMPARE(shown.toString(), value.toString());
}

void TestKilnAmfclientFrame::opensAfterLoginWithItsForms()
{
    QCOMPARE(m_window->objectName(), QString("MainWindow"));
    QCOMPARE(m_window->size(), QSize(1150, 700));
    QVERIFY(m_window->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(m_window->exitCode(), kiln_amfclient_frame::E_QUIT);
    auto* tabs = m_window->findChild<QTabWidget*>("tabWidget");
    QVERIFY(tabs);
    QVERIFY(qobject_cast<kiln_frame_tabwidget*>(tabs));
    QCOMPARE(tabs->count(), 4);
    QStringList pages;
    for (int i = 0; i < tabs->count(); ++i)
        pages << tabs->widget(i)->objectName();
    QCOMPARE(pages, QStringList({"tabSceneAnalysis", "tabUpload", "tabRenderCore", "tabDownload"}));
    QCOMPARE(m_window->findChild<QPushButton*>("btnName")->text(), QString("demo"));
    QCOMPARE(m_window->findChild<QLabel*>("labelOrvo")->text(), QString("[Local]"));
    QCOMPARE(m_window->findChild<QLabel*>("lblVersionVal")->text(), QString("4.0.0"));
    // English mode of the info bar: the hot line with its country prefix, the Skype contact.
    QVERIFY(m_window->findChild<QLabel*>("lblHotlineVal")->text().startsWith(" 86 "));
    QCOMPARE(m_window->findChild<QPushButton*>("lblQQVal")->text(), QString("skype"));
    QCOMPARE(m_window->generalSet().userInfo.UserName, QString("demo"));
    QCOMPARE(m_window->generalSet().countperpage, 20); // the settings' built-in default
    QVERIFY(m_window->generalSet().scriptTempPath.endsWith("/script/temp"));
    QVERIFY(!m_window->styleSheet().isEmpty());
    QTRY_COMPARE(m_window->windowTitle(), QString("Skyvane Render Farm"));

    // The balance pop-up: the arrow shows and hides it.
    auto* balance = m_window->findChild<kiln_balance_widget*>();
    QVERIFY(balance);
    QVERIFY(!balance->isVisible());
    auto* arrow = m_window->findChild<QPushButton*>("btnBalanceDown");
    QMetaObject::invokeMethod(arrow, "clicked", Q_ARG(bool, false));
    QVERIFY(balance->isVisible());
    QMetaObject::invokeMethod(arrow, "clicked", Q_ARG(bool, false));
    QVERIFY(!balance->isVisible());
}

void TestKilnAmfclientFrame::asksThePortalKeyAndAnnouncements()
{
    // The early key opens nothing; the announcements show their strip; the secret and error codes are asked once.
    UrlOpenerCapture urls;
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->authKey().isEmpty(), kiln_test::kEventBoundMs);
    QVERIFY(urls.opened().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(m_window->findChild<QWidget*>("widget")->isVisible(), kiln_test::kEventBoundMs);
    auto* ticker = m_window->findChild<KILN_ScrollText*>();
    QVERIFY(ticker);
    QTRY_VERIFY_WITH_TIMEOUT(ticker->isVisible(), kiln_test::kEventBoundMs);
    QCOMPARE(m_window->getAnnounceContent().size(), 2);
    QCOMPARE(m_window->getAnnounceContent().first().toMap().value("content").toString(),
             QString("The local farm is running."));
    QTRY_VERIFY(m_farm->http().requestCount("/api/web/v1/server/error_codes") >= 1);
    QTRY_VERIFY(m_farm->http().requestCount("/api/web/v1/server/transmission_secret") >= 1);
    // The password travels only to the service: a click on recharge opens the portal with the key, not it.
    QTest::mouseClick(m_window->findChild<QPushButton*>("btnRecharge"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(urls.opened().size(), 1, kiln_test::kEventBoundMs);
    const QUrl opened = urls.opened().first();
    QCOMPARE(opened.path(), QString("/amberfield/api/user/redirect"));
    const QUrlQuery query(opened);
    QCOMPARE(query.queryItems().at(0).first, QString("key"));
    QCOMPARE(query.queryItemValue("key"), m_window->authKey());
    QCOMPARE(query.queryItemValue("username"), QString("demo"));
    QVERIFY(!opened.toString().contains(localfarm::LocalFarm::demoPassword()));
    const QStringList logFiles = QDir(m_app->filePath("log")).entryList({"*.log"});
    for (const QString& name : logFiles) {
        QFile file(m_app->filePath("log/" + name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(!file.readAll().contains(localfarm::LocalFarm::demoPassword().toUtf8()), qPrintable(name));
    }
}

void TestKilnAmfclientFrame::aLinkThatNothingOpensIsNotReported()
{
    // A machine without a browser: the page goes to the desktop's opener once and nothing more is shown.
    UrlOpenerCapture urls;
    urls.setOpens(false);
    MessageBoxCapture notices;
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->authKey().isEmpty(), kiln_test::kEventBoundMs);
    QTest::mouseClick(m_window->findChild<QPushButton*>("btnRecharge"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(urls.opened().size(), 1, kiln_test::kEventBoundMs);
    QVERIFY(urls.opened().first().path().endsWith("/amberfield/api/user/redirect"));
    QTest::mouseClick(m_window->findChild<QPushButton*>("btnLogo"), Qt::LeftButton);
    QCOMPARE(urls.opened().size(), 2);
    QCOMPARE(urls.opened().last(), QUrl("https://www.skyvane-render.com/en"));
    QCOMPARE(notices.count(), 0);
}

void TestKilnAmfclientFrame::mainMenuHasItsEntries()
{
    for (int pass = 0; pass < 2; ++pass) {
        QStringList texts;
        onNextMenu([&texts](QMenu* menu) {
            for (QAction* action : allActions(menu)) {
                if (!action->isSeparator())
                    texts << action->text();
            }
        });
        QTest::mouseClick(m_window->findChild<QPushButton*>("btnMenu"), Qt::LeftButton);
        QCOMPARE(texts, QStringList({"&Language", "中文(简)", "English", "中文(繁)", "&Skin", "default", "Blue",
                                     "broken", "&Help", "&Updates", "Update Client", "Update Plug-ins", "Update Notes",
                                     "About", "Log Out", "Quit"}));
    }
}

void TestKilnAmfclientFrame::companionProgramTakesTheClientsLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QJsonObject>("written");
    const QByteArray withLanguage = R"({"Language":"xx","Theme":"dark"})";
    QTest::addRow("English") << "kiln_amberfield_client_en_US.qm" << withLanguage
                             << QJsonObject{{"Language", "en_us"}, {"Theme", "dark"}};
    QTest::addRow("Simplified Chinese") << "kiln_amberfield_client_zh_CN.qm" << withLanguage
                                        << QJsonObject{{"Language", "zh_cn"}, {"Theme", "dark"}};
    QTest::addRow("Traditional Chinese") << "kiln_amberfield_client_zh_TW.qm" << withLanguage
                                         << QJsonObject{{"Language", "zh_tw"}, {"Theme", "dark"}};
    QTest::addRow("another language keeps it")
        << "kiln_amberfield_client_fr_FR.qm" << withLanguage << QJsonObject{{"Language", "xx"}, {"Theme", "dark"}};
    QTest::addRow("no language key") << "kiln_amberfield_client_en_US.qm" << QByteArray(R"({"Theme":"dark"})")
                                     << QJsonObject{{"Theme", "dark"}};
}

void TestKilnAmfclientFrame::companionProgramTakesTheClientsLanguage()
{
    // Before the maker's other program starts, its configuration takes the client's language where it has one.
    QFETCH(QString, language);
    QFETCH(QByteArray, config);
    QFETCH(QJsonObject, written);
    QVERIFY(QDir(m_app->path()).mkpath("OrvoPan"));
    QFile program(m_app->filePath("OrvoPan/OrvoPan"));
    QVERIFY(program.open(QIODevice::WriteOnly | QIODevice::Truncate));
    program.write("#!/bin/sh\nexit 0\n");
    program.close();
    QVERIFY(program.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QFile file(m_app->filePath("OrvoPan/config.json"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(config);
    file.close();
    kiln_types::setValue("kiln.general/orvopan", "OrvoPan/OrvoPan", m_app->iniFile());
    kiln_types::setValue("kiln.general/orvopanconfig", "OrvoPan/config.json", m_app->iniFile());
    kiln_types::setValue("kiln.general/language", language, m_app->iniFile());
    const auto restore = qScopeGuard([this] {
        kiln_types::setValue("kiln.general/orvopan", QString(), m_app->iniFile());
        kiln_types::setValue("kiln.general/orvopanconfig", QString(), m_app->iniFile());
        kiln_types::setValue("kiln.general/language", "kiln_amberfield_client_en_US.qm", m_app->iniFile());
    });
    m_window->OnOpenOrvoPan();
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QCOMPARE(QJsonDocument::fromJson(text).object(), written);
    QVERIFY2(text.contains('\n'), text.constData()); // written back indented
}

namespace {

QJsonDocument announcementReply(const QJsonObject& languages)
{
    return QJsonDocument(QJsonObject{{"ret", 0}, {"data", languages}});
}

QJsonObject announcementsOf(const QStringList& texts)
{
    QJsonArray announces;
    for (const QString& text : texts)
        announces.append(QJsonObject{{"content", text}});
    return QJsonObject{{"announces", announces}};
}

} // namespace

void TestKilnAmfclientFrame::announcementRepliesFollowTheirRules()
{
    // The window's language is English: the "en-US" entry is shown; a reply that is no object changes nothing but
    // starts the hourly timer; a reply without the language's entry closes the ticker and leaves the timer.
    auto* ticker = m_window->findChild<KILN_ScrollText*>();
    auto* timer = qobject_cast<QTimer*>(m_window->components().value("announceTimer"));
    QVERIFY(ticker && timer);
    QTRY_VERIFY_WITH_TIMEOUT(ticker->isVisible(), kiln_test::kEventBoundMs);
    m_window->onAnnounceRep(kiln_httpparam(), announcementReply({{"en-US", announcementsOf({"One", "Two"})},
                                                                 {"zh-CN", announcementsOf({"一"})}}));
    QCOMPARE(m_window->getAnnounceContent().size(), 2);
    QCOMPARE(m_window->getAnnounceContent().last().toMap().value("content").toString(), QString("Two"));
    QVERIFY(ticker->isVisible());
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 3600000);

    timer->stop();
    m_window->onAnnounceRep(kiln_httpparam(), QJsonDocument(QJsonArray{1, 2}));
    QCOMPARE(m_window->getAnnounceContent().size(), 2); // unchanged
    QVERIFY(ticker->isVisible());
    QVERIFY(timer->isActive()); // the next attempt an hour later

    timer->stop();
    m_window->onAnnounceRep(kiln_httpparam(), announcementReply({{"zh-CN", announcementsOf({"一"})}}));
    QVERIFY(m_window->getAnnounceContent().isEmpty());
    QVERIFY(!ticker->isVisible());
    QVERIFY(!timer->isActive()); // left as it was
}

void TestKilnAmfclientFrame::closingTheTickerEndsTheFetches()
{
    // The ticker's close button stops the hourly fetch and closes the strip below the info bar for good.
    auto* ticker = m_window->findChild<KILN_ScrollText*>();
    auto* timer = qobject_cast<QTimer*>(m_window->components().value("announceTimer"));
    QTRY_VERIFY_WITH_TIMEOUT(ticker->isVisible() && timer->isActive(), kiln_test::kEventBoundMs);
    QSignalSpy closed(ticker, &KILN_ScrollText::sigScrollAnnounceClose);
    ticker->findChild<QPushButton*>("btn_close")->click();
    QCOMPARE(closed.count(), 1);
    QVERIFY(!timer->isActive());
    QVERIFY(!m_window->findChild<QWidget*>("widget")->isVisible());
    QVERIFY(!ticker->isVisible());
}

void TestKilnAmfclientFrame::fileDragsTurnToTheScenePage_data()
{
    QTest::addColumn<bool>("files");
    QTest::addRow("files") << true;
    QTest::addRow("plain text") << false;
}

void TestKilnAmfclientFrame::fileDragsTurnToTheScenePage()
{
    // A drag of files that enters the window while another tab is current switches to the scene page; any other
    // drag is refused and changes nothing.
    QFETCH(bool, files);
    auto* tabs = m_window->findChild<QTabWidget*>("tabWidget");
    tabs->setCurrentIndex(2);
    QMimeData mime;
    if (files)
        mime.setUrls({QUrl::fromLocalFile(m_app->filePath("shot.max"))});
    else
        mime.setText(QStringLiteral("shot.max"));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    enter.setAccepted(!files);
    QCoreApplication::sendEvent(m_window.get(), &enter);
    // The drag ends here, so that no later event goes to this window as the drag's target.
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(m_window.get(), &leave);
    QCOMPARE(enter.isAccepted(), files);
    QCOMPARE(tabs->currentIndex(), files ? 0 : 2);
}

void TestKilnAmfclientFrame::minimisingHidesAndRaisingRestores()
{
    // Minimised, the window hides (the tray brings it back); raised, it shows again in its normal state.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->showMinimized();
    QTRY_VERIFY(m_window->isHidden());
    m_window->onRaise();
    QVERIFY(m_window->isVisible());
    QVERIFY(!m_window->isMinimized());
    QVERIFY(!m_window->isMaximized());
}

void TestKilnAmfclientFrame::pluginUpdateIsAskedOnceUntilItEnds()
{
    // The settings' own updater is left out: the window's rule alone decides how often it is asked.
    auto* settings = m_window->findChild<kiln_configuration_widget*>();
    QVERIFY(settings);
    QObject::disconnect(settings, &kiln_configuration_widget::sigUpdatePluginTriggered, nullptr, nullptr);
    QSignalSpy asked(settings, &kiln_configuration_widget::sigUpdatePluginTriggered);
    auto* status = m_window->findChild<QLabel*>("lblPluginStatus");
    const auto chooseUpdate = [this] {
        onNextMenu([](QMenu* menu) { findAction(menu, "Update Plug-ins")->trigger(); });
        QTest::mouseClick(m_window->findChild<QPushButton*>("btnMenu"), Qt::LeftButton);
    };
    chooseUpdate();
    QCOMPARE(asked.count(), 1);
    QCOMPARE(status->property("status").toInt(), 1);
    QCOMPARE(status->text(), QCoreApplication::translate("kiln_amfclient_frame", "Getting plugins..."));
    chooseUpdate();
    Q_EMIT settings->sigUpdatePluginStatus(QStringLiteral("3ds Max 2020"));
    QCOMPARE(status->text(), QStringLiteral("3ds Max 2020"));
    chooseUpdate();
    QCOMPARE(asked.count(), 1); // one runs: asked once
    Q_EMIT settings->sigUpdatePluginStatus(QString());
    QCOMPARE(status->property("status").toInt(), 0);
    QVERIFY(status->text().isEmpty());
    chooseUpdate();
    QCOMPARE(asked.count(), 2);
}

void TestKilnAmfclientFrame::firstRunGuideIsOfferedOnce()
{
    const auto guides = [this] {
        int count = 0;
        for (const QWidget* widget : m_window->findChildren<QWidget*>())
            count += widget->inherits("kiln_wizard") ? 1 : 0;
        return count;
    };
    QCOMPARE(guides(), 0); // the fixture's defaults have it shown already
    QSettings(m_app->iniFile(), QSettings::IniFormat).setValue("kiln.general/wizard", 0);
    m_window->onInitWizard();
    QCOMPARE(guides(), 1);
    QCOMPARE(QSettings(m_app->iniFile(), QSettings::IniFormat).value("kiln.general/wizard").toInt(), 1);
    for (const char* name : {"gbxTitle", "gbxTab", "statusBar"})
        QVERIFY2(m_window->findChild<QWidget*>(name)->isHidden(), name);
    m_window->onInitWizard(); // stored as shown: nothing more
    QCOMPARE(guides(), 1);
    m_window->onRemoveWizard();
    for (const char* name : {"gbxTitle", "gbxTab", "statusBar"})
        QVERIFY2(!m_window->findChild<QWidget*>(name)->isHidden(), name);
    QTRY_COMPARE(guides(), 0);
    m_window->onRemoveWizard(); // without a guide: nothing
    QVERIFY(!m_window->findChild<QWidget*>("gbxTitle")->isHidden());
}

void TestKilnAmfclientFrame::switchesLanguage()
{
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->getAnnounceContent().isEmpty(), kiln_test::kEventBoundMs);
    QSignalSpy changed(m_window.get(), &kiln_amfclient_frame::sigChangeLanguage);
    auto* balance = m_window->findChild<QPushButton*>("btnBalance");
    onNextMenu([](QMenu* menu) { findAction(menu, "中文(简)")->trigger(); });
    QTest::mouseClick(m_window->findChild<QPushButton*>("btnMenu"), Qt::LeftButton);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(kiln_types::getValue("kiln.general/language", m_app->iniFile()),
             QString("kiln_amberfield_client_zh_CN.qm"));
    QTRY_COMPARE(balance->text(), QString("余额"));
    QCOMPARE(m_window->findChild<QLabel*>("lblHotlineVal")->text(), QString("400-000-0000"));
    QCOMPARE(m_window->findChild<QPushButton*>("lblQQVal")->text(), QString("800000000"));
    QCOMPARE(m_window->windowTitle(), QString("Skyvane Render Farm"));
    // The announcements of the new language come from the last reply, without a new request.
    QCOMPARE(m_window->getAnnounceContent().first().toMap().value("content").toString(), QString("本地农场已启动。"));

    // Exactly one contact link stays connected: one click opens one page.
    UrlOpenerCapture urls;
    QTest::mouseClick(m_window->findChild<QPushButton*>("lblQQVal"), Qt::LeftButton);
    QCOMPARE(urls.opened().size(), 1);
    QCOMPARE(QUrlQuery(urls.opened().first()).queryItemValue("uin"), QString("800000000"));

    onNextMenu([](QMenu* menu) {
        QVERIFY(findAction(menu, "中文(简)")->isChecked());
        findAction(menu, "English")->trigger();
    });
    QTest::mouseClick(m_window->findChild<QPushButton*>("btnMenu"), Qt::LeftButton);
    QCOMPARE(changed.count(), 2);
    QTRY_COMPARE(balance->text(), QString("Balance"));
    QTest::mouseClick(m_window->findChild<QPushButton*>("lblQQVal"), Qt::LeftButton);
    QCOMPARE(urls.opened().size(), 2);
    QCOMPARE(urls.opened().last().host(), QString("join.skype.com"));
}

namespace {

/// The names that the stand-in's demo jobs bring (job, project and camera names).
QStringList serviceNames()
{
    QStringList names;
    for (const QJsonValue& job : localfarm::RenderJobRoutes::demoJobs()) {
        for (const char* key : {"job_name", "tag_name", "camera_name"})
            names << job.toObject().value(QLatin1String(key)).toString();
    }
    names.removeDuplicates();
    return names;
}

/// Names, units and skins that read the same in every language; the two settings buttons whose texts stay fixed.
TranslationWalk translationWalk()
{
    // Product, application, renderer and transfer names, units, the skins, the log-in's user, region and projects,
    // the two settings buttons that keep their texts, and the names the stand-in service sends.
    const QString names = QStringLiteral(
        "Skyvane Render Farm|Skyvane|Orvo|English|skype|QQ|3ds Max|3dsmax|Max|Maya|Houdini|Cinema "
        "4D|C4D|Clarisse|Elara|"
        "V-Ray|VRay|VFB|Arnold|Redshift|Octane|Corona|Pass Limit|Noise Level|Separate render channels|MasterLayer|"
        "GPU|CPU|FTP|TARN|ASPERA|Aspera|UDT|JSON|ID|Mbps|MB|KB|GB|TB|kb/s|KB/s|MB/s|px|default|broken|Blue|demo|"
        "Local|Forest|Harbour|Add Path|New Camera|shot|CPU pool|Local pool|persp|beauty|png|jpg|exr|tga|tif|bmp");
    return TranslationWalk(names.split(QLatin1Char('|')) + serviceNames());
}

} // namespace

void TestKilnAmfclientFrame::switchLanguage(const QString& entry)
{
    onNextMenu([entry](QMenu* menu) { findAction(menu, entry)->trigger(); });
    QTest::mouseClick(m_window->findChild<QPushButton*>("btnMenu"), Qt::LeftButton);
    QTRY_VERIFY(!translationWalk().isEnglish(m_window->findChild<QPushButton*>("btnBalance")->text()));
}

void TestKilnAmfclientFrame::dialogsShowTranslatedTexts()
{
    QFETCH(QString, entry);
    switchLanguage(entry);
    const TranslationWalk walk = translationWalk();
    QStringList english;
    for (const auto& make : window_dialogs::makers(m_window.get())) {
        std::unique_ptr<QDialog> dialog(make());
        dialog->show();
        QCoreApplication::processEvents();
        english << walk.englishTexts(dialog.get());
    }
    // The parameter dialog of a 3ds Max scene and of a Maya scene, each with a row.
    for (const int type : {int(kiln_general_types::RENDER_MAX), int(kiln_general_types::RENDER_MAYA)}) {
        kiln_scene_types::Scene scene = window_dialogs::sceneOf(type);
        kiln_general_types::Project project;
        project.ProjType = type;
        onNextModal("kiln_param_set", [&](QWidget* dialog) {
            english << walk.englishTexts(dialog);
            QMetaObject::invokeMethod(dialog, "reject");
        });
        kiln_paramset(project, &scene, m_window->generalSet(), m_window.get()).run();
    }
    // The project dialog's first page, as the project bar opens it.
    onNextModal("kiln_newproject", [&](QWidget* page) {
        english << walk.englishTexts(page);
        QMetaObject::invokeMethod(page, "reject");
    });
    QVERIFY(QMetaObject::invokeMethod(m_window->projectBar(), "onCreateProject"));
    if (!english.isEmpty())
        qInfo().noquote() << english.join(QLatin1Char('\n'));
    QCOMPARE(english.size(), 0);
}

void TestKilnAmfclientFrame::everyShownTextIsTranslated_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addRow("Simplified Chinese") << "中文(简)";
    QTest::addRow("Traditional Chinese") << "中文(繁)";
}

void TestKilnAmfclientFrame::fillPages()
{
    m_window.reset();
    m_farm->setJobs(localfarm::RenderJobRoutes::demoJobs());
    m_farm->setTasks(localfarm::RenderJobRoutes::demoTasks());
    init();
    auto* jobs = m_window->findChild<QWidget*>("tabRenderCore")->findChild<QTableView*>("tbvAssignment");
    QTRY_VERIFY_WITH_TIMEOUT(jobs->model() && jobs->model()->rowCount() > 0, kiln_test::kEventBoundMs);
    // Scenes in final states: the engine leaves them as they are (a message it writes keeps its language).
    addSceneRows();
    kiln_download::DownloadTask task;
    task.TaskId = QStringLiteral("J40");
    task.TaskIncId = QStringLiteral("1040");
    task.SceneName = QStringLiteral("shot");
    Q_EMIT m_window->downloadPage()->proxy()->sigAddTask({task});
}

void TestKilnAmfclientFrame::everyShownTextIsTranslated()
{
    QFETCH(QString, entry);
    fillPages();
    const auto emptyFarm = qScopeGuard([this] {
        m_farm->setJobs(QJsonArray());
        m_farm->setTasks(QJsonArray());
    });
    const TranslationWalk walk = translationWalk();
    switchLanguage(entry);

    // The region stays in the title bar.
    QCOMPARE(m_window->findChild<QLabel*>("labelOrvo")->text(), QString("[Local]"));
    QStringList english;
    auto* tabs = m_window->findChild<QTabWidget*>("tabWidget");
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QCoreApplication::processEvents();
        english << walk.englishTexts(m_window.get());
    }
    walkRowMenusAndSidePanel(walk, english);
    if (QTest::currentTestFailed())
        return;
    onNextMenu([&](QMenu* menu) { english << walk.englishTexts(menu); });
    QTest::mouseClick(m_window->findChild<QPushButton*>("btnMenu"), Qt::LeftButton);
    QVERIFY(QMetaObject::invokeMethod(m_window.get(), "onBalanceEnterEvent"));
    auto* balance = m_window->findChild<kiln_balance_widget*>();
    QVERIFY(balance);
    QTRY_VERIFY(balance->isVisible());
    english << walk.englishTexts(balance);
    balance->hide();

    // The settings window runs modally: its pages are walked from its own event loop.
    onNextModal("wgtConfiguration", [&](QWidget* settings) {
        for (const char* page : {"BtnGeneral", "BtnTransfer", "BtnProject", "BtnVersion", "BtnPersional"}) {
            settings->findChild<QAbstractButton*>(page)->click();
            QCoreApplication::processEvents();
            english << walk.englishTexts(settings);
        }
        QMetaObject::invokeMethod(settings, "reject");
    });
    QTest::mouseClick(m_window->findChild<QPushButton*>("btnSet"), Qt::LeftButton);
    english.removeDuplicates();
    if (!english.isEmpty())
        qInfo().noquote() << english.join(QLatin1Char('\n'));
    QCOMPARE(english.size(), 0);
}

void TestKilnAmfclientFrame::walkRowMenusAndSidePanel(const TranslationWalk& walk, QStringList& english)
{
    int menus = 0;
    // Opens a row menu through @p open, walks it and checks that it opened.
    const auto walkMenu = [&](const std::function<void()>& open) {
        const int before = menus;
        onNextMenu([&](QMenu* menu) {
            ++menus;
            english << walk.englishTexts(menu);
        });
        open();
        QTRY_COMPARE(menus, before + 1);
    };
    auto* tabs = m_window->findChild<QTabWidget*>("tabWidget");
    tabs->setCurrentWidget(m_window->findChild<QWidget*>("tabSceneAnalysis"));
    auto* sceneRow = m_window->findChild<QWidget*>("tabSceneAnalysis")->findChild<kiln_scene_item*>();
    walkMenu([&] { Q_EMIT sceneRow->customContextMenuRequested(QPoint(5, 5)); });
    tabs->setCurrentWidget(m_window->findChild<QWidget*>("tabDownload"));
    auto* downloads = m_window->downloadPage()->findChild<QTableWidget*>("tableWidget_tasks");
    QTRY_VERIFY(downloads->rowCount() > 0);
    walkMenu([&] {
        Q_EMIT downloads->customContextMenuRequested(downloads->visualItemRect(downloads->item(0, 1)).center());
    });

    // The render page's side panel: a job's tasks, then its information; and the job table's row menu.
    tabs->setCurrentWidget(m_window->findChild<QWidget*>("tabRenderCore"));
    auto* jobs = m_window->findChild<QTableView*>("tbvAssignment");
    auto* panel = m_window->findChild<QTableView*>("tbvInfo");
    const QModelIndex firstJob = jobs->model()->index(0, 1);
    jobs->setCurrentIndex(firstJob);
    Q_EMIT jobs->doubleClicked(firstJob);
    QTRY_VERIFY_WITH_TIMEOUT(panel->isVisible() && panel->model() && panel->model()->rowCount() > 0,
                             kiln_test::kEventBoundMs);
    english << walk.englishTexts(m_window.get());
    walkMenu([&] { Q_EMIT jobs->customContextMenuRequested(jobs->visualRect(firstJob).center()); });
    const QAbstractItemModel* tasks = panel->model();
    m_window->findChild<QPushButton*>("btnJobInfo")->click();
    QTRY_VERIFY_WITH_TIMEOUT(panel->model() != tasks && panel->model()->rowCount() > 0, kiln_test::kEventBoundMs);
    english << walk.englishTexts(m_window.get());
}

void TestKilnAmfclientFrame::switchesSkin()
{
    QSignalSpy skinned(m_window.get(), &kiln_amfclient_frame::sigChangedSkin);
    const QString sheet = m_window->styleSheet();
    // The skin in force: nothing happens.
    onNextMenu([](QMenu* menu) { findAction(menu, "default")->trigger(); });
    QTest::mouseClick(m_window->findChild<QPushButton*>("btnMenu"), Qt::LeftButton);
    QCOMPARE(skinned.count(), 0);
    // A skin whose file cannot be registered changes nothing.
    onNextMenu([](QMenu* menu) { findAction(menu, "broken")->trigger(); });
    QTest::mouseClick(m_window->findChild<QPushButton*>("btnMenu"), Qt::LeftButton);
    QCOMPARE(skinned.count(), 0);
    QCOMPARE(kiln_types::getValue("kiln.skin/current", m_app->iniFile()), QString("default"));
    // Another skin: registered, stored, applied and announced.
    onNextMenu([](QMenu* menu) { findAction(menu, "Blue")->trigger(); });
    QTest::mouseClick(m_window->findChild<QPushButton*>("btnMenu"), Qt::LeftButton);
    QCOMPARE(skinned.count(), 1);
    QCOMPARE(kiln_types::getValue("kiln.skin/current", m_app->iniFile()), QString("blue"));
    QCOMPARE(m_window->styleSheet(), sheet);
}

void TestKilnAmfclientFrame::declinedQuestionsChangeNothing_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addRow("quit") << "onClose";
    QTest::addRow("log out") << "onLogout";
}

void TestKilnAmfclientFrame::declinedQuestionsChangeNothing()
{
    QFETCH(QString, slot);
    MessageBoxCapture boxes("btn_cancel");
    QSignalSpy logout(m_window.get(), &kiln_amfclient_frame::sigLogout);
    QSignalSpy exit(m_window.get(), &kiln_amfclient_frame::sigExit);
    QVERIFY(QMetaObject::invokeMethod(m_window.get(), slot.toLatin1().constData()));
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(m_window->exitCode(), kiln_amfclient_frame::E_QUIT);
    QVERIFY(m_window->isVisible());
    QCOMPARE(logout.count(), 0);
    // A later close by the system reports quit, whatever was declined before.
    m_window->close();
    QCOMPARE(exit.count(), 1);
    QCOMPARE(m_window->exitCode(), kiln_amfclient_frame::E_QUIT);
}

void TestKilnAmfclientFrame::confirmedLogoutEndsWithZero()
{
    MessageBoxCapture boxes("btn_ok");
    QStringList order;
    connect(m_window.get(), &kiln_amfclient_frame::sigResetAutoLoginState, this,
            [&order](int state) { order << QString("reset %1").arg(state); });
    connect(m_window.get(), &kiln_amfclient_frame::sigLogout, this, [&order] { order << "logout"; });
    onNextMenu([](QMenu* menu) { findAction(menu, "Log Out")->trigger(); });
    QTest::mouseClick(m_window->findChild<QPushButton*>("btnMenu"), Qt::LeftButton);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.shown().first().text, QString("Are you sure you want to log out?"));
    QCOMPARE(order, QStringList({"reset 0", "logout"}));
    QCOMPARE(m_window->exitCode(), kiln_amfclient_frame::E_LOGOUT);
    QVERIFY(!m_window->isVisible());
}

void TestKilnAmfclientFrame::loginObjectsLogoutAsksTheQuestion()
{
    // The window's log-in is the login object's, and the object's log-out runs the window's.
    QCOMPARE(m_window->findChild<QPushButton*>("btnName")->text(), m_login.UserName);
    MessageBoxCapture boxes("btn_cancel");
    QVERIFY(QMetaObject::invokeMethod(m_auth.get(), "sigLogout"));
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.shown().first().text, QString("Are you sure you want to log out?"));
    QCOMPARE(m_window->exitCode(), kiln_amfclient_frame::E_QUIT);
}

void TestKilnAmfclientFrame::lostConnectionEndsWithThree()
{
    // Nobody answers: the countdown confirms. The service closes every connection of one route until the engine
    // counts the connection as lost.
    MessageBoxCapture boxes{QString()};
    m_window->setLostConnectionCountdown(3);
    QSignalSpy logout(m_window.get(), &kiln_amfclient_frame::sigLogout);
    m_farm->http().setFault("/api/web/v1/user/info", localfarm::HttpServer::Fault::CloseWithoutReply);
    for (int i = 0; i < 11; ++i) {
        bool added = false;
        kiln_httpparam request;
        request.getUserInfo(QVariant(i));
        m_http->httpRequest(request, added);
    }
    QVERIFY(logout.wait(kiln_test::kEventBoundMs));
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.shown().first().text,
             QString("Lost connection with the server, please restart the render farm client!"));
    QCOMPARE(m_window->exitCode(), kiln_amfclient_frame::E_CONNECTION_LOST);
    QVERIFY(!m_window->isVisible());
}

void TestKilnAmfclientFrame::secondLostConnectionDoesNotReenter()
{
    // While the question is open a second signal arrives; the first question's own box is answered "Log out".
    MessageBoxCapture boxes{QString()};
    m_window->setLostConnectionCountdown(2);
    QSignalSpy logout(m_window.get(), &kiln_amfclient_frame::sigLogout);
    QTimer::singleShot(5, m_http.get(), &kiln_http::sigHttpError);
    Q_EMIT m_http->sigHttpError();
    QCOMPARE(logout.count(), 1);
    QCOMPARE(boxes.count(), 1);
    QTest::qWait(50);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(m_window->exitCode(), kiln_amfclient_frame::E_CONNECTION_LOST);

    // A question asked after it has no leftover countdown or "Log out" label.
    MessageBoxCapture later("btn_cancel");
    m_window->onClose();
    QCOMPARE(later.count(), 1);
    QVERIFY(later.shown().first().visibleButtons.contains("btn_cancel"));
}

void TestKilnAmfclientFrame::opensOnlySafeFolders_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("subFolder");
    QTest::addColumn<QString>("expected");
    QTest::addRow("sub-folder") << "/dl"
                                << "/frames/a"
                                << "/dl/frames/a";
    QTest::addRow("no leading slash") << "/dl"
                                      << "frames"
                                      << "/dl/frames";
    QTest::addRow("no sub-folder") << "/dl"
                                   << ""
                                   << "/dl";
    QTest::addRow("parent part") << "/dl"
                                 << "/frames/../../x"
                                 << "";
    QTest::addRow("absolute part") << "/dl"
                                   << "//etc"
                                   << "";
    QTest::addRow("drive") << "/dl"
                           << "/D:/out"
                           << "";
    QTest::addRow("no base folder") << ""
                                    << "/frames"
                                    << "";
}

void TestKilnAmfclientFrame::opensOnlySafeFolders()
{
    QFETCH(QString, base);
    QFETCH(QString, subFolder);
    QFETCH(QString, expected);
    QCOMPARE(QDir::cleanPath(kiln_amfclient_frame::resultFolder(base, subFolder)), QDir::cleanPath(expected));

    // A given folder is created and opened as a local-file URL; without a base folder nothing opens.
    QTemporaryDir downloads;
    UrlOpenerCapture urls;
    // Without a given folder the settings' download root is the base; a refused sub-folder opens nothing.
    const QString target = kiln_amfclient_frame::resultFolder(m_window->downloadRoot("p1"), subFolder);
    m_window->OnOpenDir("p1", subFolder, QString());
    const int before = target.isEmpty() ? 0 : 1;
    QCOMPARE(urls.opened().size(), before);
    m_window->OnOpenDir("p1", QString(), downloads.path() + "/given \"x\"");
    QCOMPARE(urls.opened().size(), before + 1);
    QCOMPARE(urls.opened().last(), QUrl::fromLocalFile(downloads.path() + "/given \"x\""));
    QVERIFY(QDir(downloads.path() + "/given \"x\"").exists());
}

void TestKilnAmfclientFrame::anEmptyFirstProjectListAsksForTheFirstProject_data()
{
    QTest::addColumn<bool>("visible");
    QTest::addRow("window shown") << true;
    QTest::addRow("window not shown yet") << false;
}

void TestKilnAmfclientFrame::anEmptyFirstProjectListAsksForTheFirstProject()
{
    QFETCH(bool, visible);
    // The service's own list never arrives here (its reply is no JSON), so the empty list below is the first.
    const QString tags = QStringLiteral("/api/web/v1/job/tags");
    m_farm->http().setFault(tags, localfarm::HttpServer::Fault::NonJson);
    closeWindow();
    // Without a project list the start-up load cannot finish: the window stops waiting for it at once.
    KNDbFrame::setDefaultLoadTimeout(50);
    QSignalSpy tagReplies(m_http.get(), &kiln_http::sigTagsRep);
    openWindow();
    KNDbFrame::setDefaultLoadTimeout(60000);
    QTRY_VERIFY_WITH_TIMEOUT(!tagReplies.isEmpty(), kiln_test::kEventBoundMs);
    m_farm->http().setFault(tags, localfarm::HttpServer::Fault::None);
    if (!visible)
        m_window->hide();
    QSignalSpy passedOn(m_window.get(), &kiln_amfclient_frame::sigLoadProjects);
    bool asked = false;
    if (visible) {
        onNextModal("kiln_newproject", [&asked](QWidget* dialog) {
            asked = true;
            qobject_cast<QDialog*>(dialog)->reject();
        });
    }
    m_window->onLoadProject({});
    // A hidden window would have run the dialog inside the call, with nobody to close it.
    QCOMPARE(asked, visible);
    QCOMPARE(passedOn.count(), visible ? 0 : 1);
}

void TestKilnAmfclientFrame::jobFoldersOpenUnderTheirProjectsOutputFolder()
{
    QTemporaryDir output;
    QJsonArray projects = twoProjects();
    projects.append(
        QJsonObject{{"tag_id", "p-3"},
                    {"tag_name", "Desert"},
                    {"tag_settings", QString(R"({"tag_type":4096,"output_dir":"%1"})").arg(output.path())}});
    closeWindow();
    openWindow(projects);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->projectBar()->projects().contains("p-3"), kiln_test::kEventBoundMs);
    // A job without a render path opens where its frames were downloaded: below the project's own folder.
    QCOMPARE(QDir::cleanPath(m_window->downloadRoot("p-3")), QDir::cleanPath(output.path()));
    UrlOpenerCapture urls;
    m_window->OnOpenDir("p-3", "/Local/shot", QString());
    QCOMPARE(urls.opened().size(), 1);
    QCOMPARE(urls.opened().last(), QUrl::fromLocalFile(output.path() + "/Local/shot"));
    // A project without one uses the download settings' folder, and nothing leaves the download roots.
    QVERIFY(m_window->downloadRoot("p-1") != m_window->downloadRoot("p-3"));
    m_window->OnOpenDir("p-3", "/../elsewhere", QString());
    QCOMPARE(urls.opened().size(), 1);
}

void TestKilnAmfclientFrame::showsTheServicesProjectsInTheBar()
{
    kiln_project* bar = m_window->projectBar();
    QVERIFY(bar);
    QCOMPARE(m_window->findChild<QTabWidget*>("tabWidget")->cornerWidget(Qt::TopRightCorner), bar);
    QTRY_COMPARE_WITH_TIMEOUT(bar->projects().size(), 2, kiln_test::kEventBoundMs);
    QCOMPARE(bar->projects().value("p-2").ProjName, QString("Harbour"));
    QCOMPARE(bar->projects().value("p-2").ProjType, 8192);
    QCOMPARE(bar->currentProjectId(), QString("p-1")); // no current project kept yet: the service's first
    QCOMPARE(bar->findChild<QPushButton*>("btnCurProject")->text(), QString("Forest"));
    QVERIFY(bar->isVisible());
    // The bridge filled the pool map and the account figures on the way.
    QTRY_COMPARE_WITH_TIMEOUT(m_window->generalSet().pools.size(), 2, kiln_test::kEventBoundMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->generalSet().userInfo.credit_balance, 12000.0, kiln_test::kEventBoundMs);
}

void TestKilnAmfclientFrame::createsEditsAndChoosesProjects()
{
    kiln_project* bar = m_window->projectBar();
    QTRY_COMPARE_WITH_TIMEOUT(bar->projects().size(), 2, kiln_test::kEventBoundMs);
    const int creates = m_farm->http().requestCount("/api/web/v1/job/create_tag");
    onNextModal("kiln_newproject", [](QWidget* page) {
        QTest::keyClicks(child<QLineEdit>(page, "lineEdit_projname"), "Canyon");
        child<QComboBox>(page, "comboBox")->setCurrentIndex(0);
        child<QCheckBox>(page, "checkBox_cur")->setChecked(true);
        onNextModal(
            "kiln_proj",
            [](QWidget* details) {
                QTRY_VERIFY(child<QComboBox>(details, "comboBox_nodes")->count() > 0);
                child<QPushButton>(details, "btn_apply")->click();
            },
            page);
        child<QPushButton>(page, "btn_create")->click();
    });
    QMetaObject::invokeMethod(bar, "onCreateProject");
    QTRY_COMPARE_WITH_TIMEOUT(m_farm->http().requestCount("/api/web/v1/job/create_tag"), creates + 1,
                              kiln_test::kEventBoundMs);
    QCOMPARE(m_farm->http().requests("/api/web/v1/job/create_tag").last().param("tag_name"), QString("Canyon"));
    QTRY_COMPARE_WITH_TIMEOUT(bar->projects().size(), 3, kiln_test::kEventBoundMs);
    QString created;
    for (const auto& p : bar->projects())
        if (p.ProjName == "Canyon")
            created = p.ProjId;
    QVERIFY(!created.isEmpty());
    QCOMPARE(bar->currentProjectId(), created);
    QCOMPARE(bar->findChild<QPushButton*>("btnCurProject")->text(), QString("Canyon"));

    // Editing sends the edited settings to the service.
    const int updates = m_farm->http().requestCount("/api/web/v1/job/update_tag");
    QSignalSpy edited(m_window->httpProxy(), &kiln_http_proxy::sigEditProjectEnd);
    onNextModal("kiln_proj", [](QWidget* details) {
        auto* pools = child<QComboBox>(details, "comboBox_nodes");
        QTRY_VERIFY(pools->count() > 0);
        child<QPushButton>(details, "btn_apply")->click();
    });
    bar->onEditProject(bar->projects().value("p-2"));
    QTRY_COMPARE_WITH_TIMEOUT(m_farm->http().requestCount("/api/web/v1/job/update_tag"), updates + 1,
                              kiln_test::kEventBoundMs);
    const localfarm::HttpRequest update = m_farm->http().requests("/api/web/v1/job/update_tag").last();
    QCOMPARE(update.param("tag_id"), QString("p-2"));
    QCOMPARE(update.param("tag_name"), QString("Harbour"));
    QVERIFY(QJsonDocument::fromJson(update.param("tag_settings").toUtf8()).object().contains("soft_version"));
    QTRY_COMPARE_WITH_TIMEOUT(edited.count(), 1, kiln_test::kEventBoundMs);

    // Choosing another project makes it current.
    QSignalSpy current(bar, &kiln_project::sigCurrentProjectChanged);
    bar->onSetCurrent("p-2");
    QCOMPARE(bar->currentProjectId(), QString("p-2"));
    QCOMPARE(current.count(), 1);
    QCOMPARE(bar->findChild<QPushButton*>("btnCurProject")->text(), QString("Harbour"));
}

void TestKilnAmfclientFrame::damagedStoreAndSettingsFileAreToldOnce()
{
    closeWindow();
    const QString store =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Skyvane Render Farm/data/%1/amf4_web_s%2.db").arg(m_login.server.ServerId, m_login.UserName);
    const QString settings = kiln_user_settings_file::path(m_login.UserName);
    for (const QString& path : {store, settings}) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\x00garbage\xff", 9).repeated(200));
    }
    MessageBoxCapture boxes;
    openWindow();
    const bool both = QTest::qWaitFor([&] { return boxes.count() >= 2; }, kiln_test::kEventBoundMs);
    QStringList texts;
    for (const MessageBoxCapture::Shown& box : boxes.shown())
        texts << box.text;
    QVERIFY2(both, qPrintable(texts.join(QLatin1Char(10))));
    QCOMPARE(texts.filter(QDir::toNativeSeparators(store) + ".damaged-").size(), 1);
    QCOMPARE(texts.filter(QDir::toNativeSeparators(settings) + ".damaged-").size(), 1);
    QTest::qWait(200);
    QCOMPARE(boxes.count(), 2);
}

// The submit marks are read during the start-up load, inside the constructor's waits: a box told of there would
// hold the start-up until answered. It opens once the window is built.
void TestKilnAmfclientFrame::aNoticeOfTheStartUpWaitsForTheBuiltWindow()
{
    closeWindow();
    const QString marks = kiln_paths::userConfigDir() + "/submit_sent.json";
    QDir().mkpath(QFileInfo(marks).path());
    QFile file(marks);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[\"cut-mar");
    file.close();
    MessageBoxCapture boxes;
    openWindow();
    QCOMPARE(boxes.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(boxes.count(), 1, kiln_test::kEventBoundMs);
    QVERIFY2(boxes.shown().first().text.contains("submit_sent.json"), qPrintable(boxes.shown().first().text));
}

void TestKilnAmfclientFrame::serviceRefusalOfACreateShowsItsText()
{
    QTRY_COMPARE_WITH_TIMEOUT(m_window->projectBar()->projects().size(), 2, kiln_test::kEventBoundMs);
    MessageBoxCapture boxes("btn_ok");
    kiln_general_types::Project unnamed;
    unnamed.ProjType = kiln_general_types::RENDER_MAX;
    QMetaObject::invokeMethod(m_window->httpProxy(), "createProject", Q_ARG(kiln_general_types::Project, unnamed),
                              Q_ARG(bool, true));
    QTRY_COMPARE_WITH_TIMEOUT(boxes.count(), 1, kiln_test::kEventBoundMs);
    QCOMPARE(boxes.shown().first().text, QString("tag_name is empty"));
    QCOMPARE(m_window->projectBar()->projects().size(), 2);
}

void TestKilnAmfclientFrame::windowButtonsShowTheirImages()
{
    // Each window button draws its glyph: its pixels differ from the bare title bar's.
    QTest::qWait(50);
    const QImage shot = m_window->grab().toImage();
    QVERIFY(shot.save(m_app->filePath("log/window.png")));
    for (const char* name : {"btnMin", "btnMax", "btnClose"}) {
        auto* button = m_window->findChild<QPushButton*>(name);
        QVERIFY(button);
        const QImage image = button->grab().toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                colours.insert(image.pixel(x, y));
        QVERIFY2(colours.size() > 1, name);
    }
    if (!qEnvironmentVariableIsEmpty("KILN_SCREENSHOT"))
        QVERIFY(shot.save(qEnvironmentVariable("KILN_SCREENSHOT")));
}

void TestKilnAmfclientFrame::showsTheJobsOnTheRenderTab()
{
    // A window opened on an account with jobs lists them in the render tab's job table and counts them on the tab.
    m_window.reset();
    m_farm->setJobs(localfarm::RenderJobRoutes::demoJobs());
    m_farm->setTasks(localfarm::RenderJobRoutes::demoTasks());
    init();
    auto* page = m_window->findChild<QWidget*>("tabRenderCore");
    QVERIFY(page);
    auto* jobs = page->findChild<QTableView*>("tbvAssignment");
    QVERIFY(jobs);
    QTRY_VERIFY_WITH_TIMEOUT(jobs->model() && jobs->model()->rowCount() > 0, kiln_test::kEventBoundMs);
    // One page of the demo account's 20 jobs.
    QCOMPARE(jobs->model()->rowCount(), qMin(20, m_window->generalSet().countperpage));
    // The count reaches the render tab's badge (it may have come while the window waited for its stored uploads).
    auto* renderBadge = m_window->findChild<QAbstractButton*>("tab_num_2");
    QVERIFY(renderBadge);
    QTRY_COMPARE(renderBadge->text(), QString("20"));
    m_farm->setJobs(QJsonArray());
    m_farm->setTasks(QJsonArray());
}

void TestKilnAmfclientFrame::downloadPageSitsInItsTabAndOpensThePushChannel()
{
    // The push channel opens only after the stored downloads are loaded and the first project list arrived.
    m_window.reset();
    const int accepted = m_farm->push().acceptedCount();
    init();
    KILNDownloadWidget* page = m_window->downloadPage();
    QVERIFY(page);
    QCOMPARE(page->parentWidget(), m_window->findChild<QWidget*>("tabDownload"));
    QTRY_VERIFY_WITH_TIMEOUT(m_farm->push().acceptedCount() > accepted, kiln_test::kEventBoundMs);
    // The page's task count reaches the download tab's badge, routed by its sender.
    QSignalSpy badge(m_window.get(), SIGNAL(sigTabNumChanged(int, int)));
    kiln_download::DownloadTask task;
    task.TaskId = QStringLiteral("J40");
    task.TaskIncId = QStringLiteral("1040");
    task.SceneName = QStringLiteral("shot");
    Q_EMIT page->proxy()->sigAddTask({task});
    QTRY_VERIFY_WITH_TIMEOUT(
        std::any_of(badge.cbegin(), badge.cend(),
                    [](const QList<QVariant>& call) { return call.at(0).toInt() == 3 && call.at(1).toInt() == 1; }),
        5000);
    for (const QList<QVariant>& call : qAsConst(badge))
        QVERIFY(call.at(0).toInt() != 3 || call.at(1).toInt() <= 1);
}

void TestKilnAmfclientFrame::settingsOutliveThePagesThatAskThem()
{
    // The pages' worker threads read single settings straight from the settings window until they end.
    QStringList gone;
    const QMap<QString, QObject*> parts = m_window->components();
    for (const QString& name :
         {QStringLiteral("settings"), QStringLiteral("downloadPage"), QStringLiteral("scenePage")})
        connect(parts.value(name), &QObject::destroyed, [&gone, name] { gone << name; });
    m_window.reset();
    QCOMPARE(gone.size(), 3);
    QCOMPARE(gone.last(), QStringLiteral("settings"));
}

void TestKilnAmfclientFrame::runsThePluginEndpoint()
{
    // The window's endpoint listens on loopback and its port reaches the plug-in settings file through the settings.
    m_window.reset();
    QTemporaryDir common;
    const QByteArray before = qgetenv("KILN_COMMON_APPDATA");
    qputenv("KILN_COMMON_APPDATA", common.path().toUtf8());
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    kiln_types::setValue("kiln.general/httpserverport", QString::number(port), m_app->iniFile());
    init();
    const QString ini = common.path() + "/Orvo Rendering/script/kiln_plugin.ini";
    QTRY_COMPARE_WITH_TIMEOUT(QSettings(ini, QSettings::IniFormat).value("port").toInt(), int(port),
                              kiln_test::kEventBoundMs);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(socket.waitForConnected(kiln_test::kEventBoundMs));
    socket.write("POST / HTTP/1.1\r\nContent-Length 2\r\n\r\n{}");
    QByteArray reply;
    QTRY_VERIFY_WITH_TIMEOUT((reply += socket.readAll()).startsWith("HTTP/1.1 400 Bad Request\r\n"),
                             kiln_test::kEventBoundMs);

    // A well-formed request reaches the analysis service through the scene page's rows; its code comes back.
    const QByteArray body = QJsonDocument(QJsonObject{{"filePath", common.filePath("shot.ret")},
                                                      {"scenePath", common.filePath("none.max")},
                                                      {"maxVersion", "2018"},
                                                      {"compressPath", common.filePath("shot.7z")}})
                                .toJson(QJsonDocument::Compact);
    QTcpSocket plugin;
    plugin.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(plugin.waitForConnected(kiln_test::kEventBoundMs));
    plugin.write("POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n"
                 + body);
    QByteArray answer;
    QTRY_VERIFY_WITH_TIMEOUT((answer += plugin.readAll()).endsWith("{\"ret\":10005}"), kiln_test::kEventBoundMs);
    QVERIFY(answer.startsWith("HTTP/1.1 200 OK\r\n"));
    m_window.reset();
    qputenv("KILN_COMMON_APPDATA", before);
}

void TestKilnAmfclientFrame::hostsTheScenePageWithTheCommandLineScenes()
{
    // A window started with a scene file on its command line shows it on the scene page in the first tab, counts
    // it on that tab, and files dropped later join it.
    m_window.reset();
    const QString first = m_app->filePath("first shot.max");
    const QString second = m_app->filePath("second.max");
    for (const QString& path : {first, second}) {
        QFile scene(path);
        QVERIFY(scene.open(QIODevice::WriteOnly));
        scene.write("{}");
    }
    // The settings ask for the project of new files: the 3ds Max project is the answer.
    QTimer answerer;
    connect(&answerer, &QTimer::timeout, [] {
        QWidget* dialog = ModalDialogDriver::activeModal("kiln_selectproject");
        if (!dialog)
            return;
        auto* projects = dialog->findChild<QComboBox*>("comboBox_projects");
        for (int i = 0; i < projects->count(); ++i) {
            if (projects->itemData(i).toStringList().value(0) == "p-1")
                projects->setCurrentIndex(i);
        }
        dialog->findChild<QPushButton*>("btn_apply")->click();
    });
    answerer.start(20);
    m_auth.reset();
    m_db.reset(); // one store facade at a time: they share their connection names
    m_db = std::make_unique<kiln_db>();
    m_auth = std::make_unique<kiln_auth>(m_db.get(), false);
    m_auth->autoLogin(m_login);
    m_window = std::make_unique<kiln_amfclient_frame>(m_http.get(), m_db.get(), m_auth.get(), m_logger.get(),
                                                      m_tray.get(), QStringList{first});
    QSignalSpy badge(m_window.get(), SIGNAL(sigTabNumChanged(int, int)));
    m_window->show();
    auto* page = m_window->findChild<QWidget*>("tabSceneAnalysis")->findChild<kiln_sceneanalysis_widget*>();
    QVERIFY(page);
    QVERIFY(page->isVisible());
    kiln_scene_table* table = page->table();
    QTRY_COMPARE_WITH_TIMEOUT(table->scenes().all().size(), 1, kiln_test::kEventBoundMs);
    QCOMPARE(table->scenes().all().first().SceneName, QString("first shot"));
    QCOMPARE(table->scenes().all().first().ProjId, QString("p-1"));

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(second)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page, &drop);
    QTRY_COMPARE_WITH_TIMEOUT(table->scenes().all().size(), 2, kiln_test::kEventBoundMs);
    QTRY_VERIFY(!badge.isEmpty() && badge.last().at(0).toInt() == 0 && badge.last().at(1).toInt() == 2);

    // The scene tab's rows take the header's widths again whenever the tab shows.
    QSignalSpy refresh(page->service(), &kiln_sceneanalysis::sigUiRefresh);
    auto* tabs = m_window->findChild<QTabWidget*>("tabWidget");
    tabs->setCurrentIndex(2);
    tabs->setCurrentIndex(0);
    QCOMPARE(refresh.size(), 1);
}

void TestKilnAmfclientFrame::hostsTheUploadPageInItsTab()
{
    // The upload page sits in the upload tab with its skin; its manager's job count shows on the tab's badge.
    auto* tab = m_window->findChild<QWidget*>("tabUpload");
    QVERIFY(tab);
    auto* page = tab->findChild<KNUploadWidget*>();
    QVERIFY(page);
    QVERIFY(!page->styleSheet().isEmpty());
    auto* jobs = page->findChild<kiln_tablewidget*>("twtUploadJobs");
    QCOMPARE(jobs->columnCount(), 8);
    QSignalSpy badge(m_window.get(), SIGNAL(sigTabNumChanged(int, int)));
    QList<kiln_upload_types::Job*> arrived;
    for (const char* id : {"u1", "u2"}) {
        auto* job = new kiln_upload_types::Job;
        job->JobId = id;
        job->JobName = QString::fromLatin1(id) + ".ma";
        job->ProjName = "Forest";
        // Paused jobs stay as they are: no analysis file is read for them.
        job->JobStatus = kiln_upload_types::Paused;
        arrived << job;
    }
    QVERIFY(
        QMetaObject::invokeMethod(page->GetUploadData(), "OnUpload", Q_ARG(QList<kiln_upload_types::Job*>, arrived)));
    QTRY_COMPARE(jobs->rowCount(), 2);
    const auto uploadBadge = [&badge] {
        for (const QList<QVariant>& signal : badge) {
            if (signal.at(0).toInt() == 1 && signal.at(1).toInt() == 2)
                return true;
        }
        return false;
    };
    QTRY_VERIFY(uploadBadge());
    QCOMPARE(jobs->item(1, 4)->text(), QString("Paused"));
}

void TestKilnAmfclientFrame::autoDownloadTurnedOffReachesTheNextCommit()
{
    // A scene analysed while automatic download was on; then the user turns it off in the settings and applies.
    kiln_sceneanalysis* service = m_window->findChild<kiln_sceneanalysis_widget*>()->service();
    kiln_scene_types::Scene scene;
    scene.SceneId = QStringLiteral("analysed-before");
    scene.SceneName = scene.SceneId;
    scene.ProjId = QStringLiteral("p-1");
    scene.SceneType = kiln_general_types::RENDER_MAX;
    scene.AnalysisStatus = 3;
    scene.AutoDownload = 1;
    service->onInsertQueue({scene}, 2, true);
    const auto applyAutoDownload = [this](bool on) {
        onNextModal("wgtConfiguration", [on](QWidget* settings) {
            settings->findChild<QCheckBox*>("chkAutoDown")->setChecked(on);
            settings->findChild<QPushButton*>("btnApply")->click();
            QMetaObject::invokeMethod(settings, "reject");
        });
        QTest::mouseClick(m_window->findChild<QPushButton*>("btnSet"), Qt::LeftButton);
    };
    const auto restore = qScopeGuard([&] { applyAutoDownload(true); });
    applyAutoDownload(false);
    QTRY_COMPARE(m_window->generalSet().autodownload, 0);

    // The user commits it: the job goes to the service without automatic download.
    QSignalSpy commits(service, &kiln_sceneanalysis::sigHttpCommit);
    // Submitted the moment it is handed over (once the store has it as committed), before the upload side, which
    // has no files for it here, gives it up.
    const QMetaObject::Connection submit = connect(
        service, &kiln_sceneanalysis::sigUpload, this, [&] { service->onCommit(scene.SceneId); }, Qt::DirectConnection);
    const auto disconnectSubmit = qScopeGuard([&] { disconnect(submit); });
    service->onPreCommit({scene});
    QTRY_COMPARE_WITH_TIMEOUT(commits.size(), 1, 60000);
    const QJsonObject document = QJsonDocument::fromJson(commits.first().at(1).toString().toUtf8()).object();
    QCOMPARE(document.value("auto_download").toInt(-1), 0);
}

KILN_TEST_MAIN(TestKilnAmfclientFrame)

#include "TestKilnAmfclientFrame.moc"
