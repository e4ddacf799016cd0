#include "WindowFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QtGlobal>
#include <QtTest>

#include "ModalDialogDriver.h"
#include "PushServer.h"
#include "TestSkin.h"
#include "kiln_render_type.h"
#include "kiln_scene_table.h"
#include "kiln_sceneanalysis.h"
#include "kiln_sceneanalysis_widget.h"
#include "kiln_testmain.h"
#include "kiln_httpparam.h"
#include "kiln_language.h"
#include "kiln_types.h"

namespace {

bool failed(const char* why)
{
    qWarning("window fixture: %s", why);
    return false;
}

} // namespace

bool WindowFixture::startService()
{
    if (!prepareAppFolder())
        return false;
    m_farm = std::make_unique<localfarm::LocalFarm>();
    if (!m_farm->start())
        return failed("the stand-in service did not start");
    const QString ini = m_app->iniFile();
    kiln_types::setValue("kiln.web/server", m_farm->baseUrl(), ini);
    {
        QSettings settings(ini, QSettings::IniFormat);
        settings.setValue("kiln.skin/skin", QStringList({"default", "blue", "broken"}));
    }
    // The translation in force, as the login library installs it at start.
    if (!kiln_language::load(&m_startTranslator, "kiln_amberfield_client_en_US.qm"))
        return failed("no English translation");
    QCoreApplication::installTranslator(&m_startTranslator);

    m_http = std::make_unique<kiln_http>();
    m_http->setDispatchInterval(20);
    m_logger = std::make_unique<kiln_logger>(m_app->filePath("amf4_log.conf"));
    m_tray = std::make_unique<kiln_tray>(QIcon());
    return logIn();
}

bool WindowFixture::prepareAppFolder()
{
    m_app = std::make_unique<TestAppFolder>();
    if (!TestSkin::registerBuiltSkin(m_app->path()))
        return failed("the built skin is missing");
    // A second skin to switch to: the default one under another name.
    if (!QFile::copy(m_app->filePath("skin/default.skin"), m_app->filePath("skin/blue.skin")))
        return failed("no second skin");
    QFile corrupt(m_app->filePath("skin/broken.skin"));
    if (!corrupt.open(QIODevice::WriteOnly))
        return failed("no broken skin");
    corrupt.write("not a resource file");
    corrupt.close();
    const QStringList templates = QDir(TestAppFolder::buildAppDir() + "/data").entryList({"*.db"});
    if (templates.isEmpty())
        return failed("no store templates");
    for (const QString& name : templates) {
        if (!QFile::copy(TestAppFolder::buildAppDir() + "/data/" + name, m_app->filePath("data/" + name)))
            return failed("a store template could not be copied");
    }
    return true;
}

bool WindowFixture::logIn()
{
    // The log-in, as the login dialog makes it: the token from the service, the region from its server list.
    QSignalSpy loginSpy(m_http.get(), &kiln_http::sigLoginRep);
    bool added = false;
    kiln_httpparam login;
    login.login(localfarm::LocalFarm::demoUser(), localfarm::LocalFarm::demoPassword(), m_farm->baseUrl(), QVariant());
    m_http->httpRequest(login, added);
    if (!loginSpy.wait(kiln_test::kEventBoundMs))
        return failed("no log-in reply");
    const QJsonObject data = loginSpy.first().at(1).value<QJsonDocument>().object().value("data").toObject();
    m_login.UserName = data.value("username").toString();
    m_login.Token = data.value("token").toString();
    m_login.Password = localfarm::LocalFarm::demoPassword();
    m_login.ClientId = "client-1";
    m_login.server.ServerName = "Local";
    m_login.server.ServerId = "1";
    m_login.server.ServerUrl = m_farm->baseUrl();
    m_login.server.WebsocketServer = m_farm->push().url();
    m_login.server.NetworkOperator = R"({"aspera":0,"ftp":1,"tarn":1})";
    if (m_login.Token.isEmpty())
        return failed("the log-in gave no token");
    m_http->setUserLoginData(m_login.UserName, m_login.Password, m_login.Token, m_login.ClientId,
                             m_login.server.ServerUrl);
    return true;
}

QJsonArray WindowFixture::twoProjects()
{
    return QJsonArray{
        QJsonObject{
            {"tag_id", "p-1"}, {"tag_name", "Forest"}, {"tag_settings", R"({"tag_type":4096,"tag_pool":"cpu-1"})"}},
        QJsonObject{
            {"tag_id", "p-2"}, {"tag_name", "Harbour"}, {"tag_settings", R"({"tag_type":8192,"tag_pool":"cpu-1"})"}}};
}

void WindowFixture::openWindow(const QJsonArray& projects)
{
    // A window reopened in a test: the old one and its stores go first, so that the new stores own their
    // connection names and the window under test has live ones.
    dropWindow();
    kiln_types::setValue("kiln.general/language", "kiln_amberfield_client_en_US.qm", m_app->iniFile());
    kiln_types::setValue("kiln.skin/current", "default", m_app->iniFile());
    m_farm->setProjects(projects);
    m_db = std::make_unique<kiln_db>();
    // The login object of an automatic log-in: hidden, it installs the stored language and takes the record.
    m_auth = std::make_unique<kiln_auth>(m_db.get(), false);
    m_auth->autoLogin(m_login);
    if (m_beforeWindow)
        m_beforeWindow();
    m_window = std::make_unique<kiln_amfclient_frame>(m_http.get(), m_db.get(), m_auth.get(), m_logger.get(),
                                                      m_tray.get(), QStringList());
    m_window->setQuestionCountdownInterval(10);
    m_window->resize(1150, 700);
    m_window->onChangedSkin("default");
    m_window->onInitWizard();
    m_window->show();
    m_window->initialAnnounce();
}

void WindowFixture::addSceneRows()
{
    auto* scenes = m_window->findChild<QWidget*>("tabSceneAnalysis")->findChild<kiln_sceneanalysis_widget*>();
    // Scenes that earlier tests left in the store go first: their messages were written in English.
    if (!scenes->table()->scenes().all().isEmpty()) {
        ModalDialogDriver::answerNext("kiln_messagebox_dialog", "btn_ok");
        scenes->table()->clearScenes();
    }
    int number = 0;
    for (const int status : {3, 4, 5, 7}) {
        kiln_scene_types::Scene scene;
        scene.SceneId = QStringLiteral("walk%1").arg(++number);
        scene.SceneName = scene.SceneId;
        scene.ProjId = QStringLiteral("p-1");
        scene.ProjName = QStringLiteral("Forest");
        scene.SceneType = kiln_general_types::RENDER_MAX;
        scene.AnalysisStatus = status;
        Q_EMIT scenes->service()->sigAnalysisCreate(scene);
    }
    QTRY_COMPARE_WITH_TIMEOUT(scenes->table()->scenes().all().size(), number, kiln_test::kEventBoundMs);
}

void WindowFixture::dropWindow()
{
    m_window.reset();
    m_auth.reset();
    m_db.reset();
}

void WindowFixture::closeWindow()
{
    dropWindow();
    m_farm->http().setFault("/api/web/v1/user/info", localfarm::HttpServer::Fault::None);
}
