#include "RoadClient.h"

#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>

#include <csignal>

#include "FarmRenderer.h"
#include "FtpStorage.h"
#include "LocalFarm.h"
#include "MessageBoxCapture.h"
#include "ModalDialogDriver.h"
#include "PushServer.h"
#include "TarnStorage.h"
#include "TestSkin.h"
#include "kiln_amfclient_frame.h"
#include "kiln_auth.h"
#include "kiln_db.h"
#include "kiln_http.h"
#include "kiln_installed_apps.h"
#include "kiln_testmain.h"
#include "kiln_httpparam.h"
#include "kiln_language.h"
#include "kiln_logger.h"
#include "kiln_sceneanalysis_widget.h"
#include "kiln_tray.h"
#include "kiln_types.h"
#include "kiln_user_settings_file.h"

namespace {

/// Set to "1", the client's folder has the background transfer program, uploading to the stand-in's TARN storage;
/// whoever sets it gives the client a runtime folder of its own, where the program's socket and lock live.
const char* const kBackgroundTransferVariable = "KILN_ROAD_BACKGROUND_TRANSFER";

bool withBackgroundTransfer()
{
    return qEnvironmentVariable(kBackgroundTransferVariable) == QLatin1String("1");
}

/// Built entries the client finds in its application folder through a link. The folder's own data, logs, skins
/// and translations are copies: the client writes into them.
bool isProgramEntry(const QString& name)
{
    static const QStringList own = {QStringLiteral("data"), QStringLiteral("log"), QStringLiteral("skin"),
                                    QStringLiteral("language"),
                                    // Its temp folder holds each analysed scene's files by scene name: shared, two
                                    // tests analysing one sample would take each other's results.
                                    QStringLiteral("script")};
    // Otherwise it would outlive the test and listen on the machine-wide socket name.
    if (name == QLatin1String("kiln_singletransfer"))
        return withBackgroundTransfer();
    return !own.contains(name) && !name.startsWith(QLatin1String("bench_"));
}

/// The texts of the message boxes a client shows, one a line, added to @p path as they come; the boxes are left as
/// they are. No path: nothing is watched.
class NoticeRecord
{
public:
    explicit NoticeRecord(const QString& path)
        : m_path(path)
        , m_capture(path.isEmpty() ? nullptr : std::make_unique<MessageBoxCapture>(QString()))
    {
    }
    ~NoticeRecord() { write(); }
    NoticeRecord(const NoticeRecord&) = delete;
    NoticeRecord& operator=(const NoticeRecord&) = delete;

    void write()
    {
        QFile file(m_path);
        if (!m_capture || m_capture->count() == m_written || !file.open(QIODevice::Append))
            return;
        for (; m_written < m_capture->count(); ++m_written)
            file.write(m_capture->shown().at(m_written).text.toUtf8() + '\n');
    }

private:
    const QString m_path;
    const std::unique_ptr<MessageBoxCapture> m_capture;
    int m_written = 0;
};

QJsonObject maxProject()
{
    const QJsonObject settings{{QStringLiteral("tag_type"), 0x1000},
                               {QStringLiteral("tag_pool"), QStringLiteral("1")},
                               {QStringLiteral("tag_sub_type"), 4096},
                               {QStringLiteral("soft_version"), QStringLiteral("3ds Max 2020")},
                               {QStringLiteral("output_dir"), QString()}};
    return QJsonObject{
        {QStringLiteral("tag_id"), RoadClient::projectId()},
        {QStringLiteral("tag_name"), QStringLiteral("Interior (3ds Max)")},
        {QStringLiteral("tag_settings"), QString::fromUtf8(QJsonDocument(settings).toJson(QJsonDocument::Compact))}};
}

} // namespace

RoadFarm::RoadFarm(const QString& storageFolder)
    : m_storageFolder(storageFolder)
{
}

RoadFarm::~RoadFarm()
{
    if (m_farm)
        m_farm->stop();
}

bool RoadFarm::start()
{
    m_farm = std::make_unique<localfarm::LocalFarm>();
    if (!m_farm->start() || !m_farm->startTarnStorage(0, m_storageFolder) || !m_farm->startFtpStorage()) {
        qWarning("the stand-in service did not start");
        return false;
    }
    m_farm->serveAsperaStorage();
    m_farm->setProjects(QJsonArray{maxProject()});
    m_farm->renderer().setTickInterval(200);
    m_farm->renderer().start();
    return true;
}

QString RoadFarm::userFolder() const
{
    return m_farm->tarnStorage().userFolder(localfarm::LocalFarm::demoUser());
}

QStringList RoadFarm::address() const
{
    return {m_farm->baseUrl(), m_farm->push().url(), QString::number(m_farm->tarnStorage().port()),
            QString::number(m_farm->ftpStorage().port())};
}

RoadClient::RoadClient()
    : m_ownFolder(std::make_unique<QTemporaryDir>())
    , m_work(m_ownFolder->path())
    , m_homeBefore(qgetenv("HOME"))
{
    setUp();
    m_farm = std::make_unique<RoadFarm>(m_work + QStringLiteral("/storage"));
    m_ready = m_http && m_farm->start() && logIn(m_farm->address());
}

RoadClient::RoadClient(const QString& folder)
    : m_work(folder)
    , m_homeBefore(qgetenv("HOME"))
{
    setUp();
}

void RoadClient::setUp()
{
    const QString home = homeFolder();
    QDir().mkpath(home);
    qputenv("HOME", home.toUtf8());
    QDir().mkpath(scenesFolder());
    QDir().mkpath(downloadFolder());
    m_app = std::make_unique<TestAppFolder>(m_work + QStringLiteral("/app"));
    if (!m_app->isValid() || !linkBuiltPrograms() || !installStandinApps())
        return;
    // The translation in force, as the login library installs it at start.
    if (kiln_language::load(&m_translator, QStringLiteral("kiln_amberfield_client_en_US.qm")))
        QCoreApplication::installTranslator(&m_translator);
    m_http = std::make_unique<kiln_http>();
    m_http->setDispatchInterval(20);
    m_logger = std::make_unique<kiln_logger>(m_app->filePath(QStringLiteral("amf4_log.conf")));
    m_tray = std::make_unique<kiln_tray>(QIcon());
    QObject::connect(&m_projectAnswerer, &QTimer::timeout, [] {
        QWidget* dialog = ModalDialogDriver::activeModal("kiln_selectproject");
        if (!dialog)
            return;
        auto* projects = dialog->findChild<QComboBox*>(QStringLiteral("comboBox_projects"));
        for (int i = 0; i < projects->count(); ++i) {
            if (projects->itemData(i).toStringList().value(0) == projectId())
                projects->setCurrentIndex(i);
        }
        dialog->findChild<QPushButton*>(QStringLiteral("btn_apply"))->click();
    });
    m_projectAnswerer.start(20);
}

RoadClient::~RoadClient()
{
    closeWindow();
    m_http.reset();
    m_farm.reset();
    kiln_installed_apps::setInstance(nullptr);
    qputenv("HOME", m_homeBefore);
}

localfarm::LocalFarm& RoadClient::farm()
{
    return m_farm->farm();
}

bool RoadClient::linkBuiltPrograms()
{
    // A kept folder has them from the client before, and a test may have put a stand-in in a program's place.
    const QDir built(TestAppFolder::buildAppDir());
    for (const QString& name : built.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString link = m_app->filePath(name);
        if (!isProgramEntry(name) || QFileInfo(link).isSymLink() || QFileInfo::exists(link))
            continue;
        if (!QFile::link(built.filePath(name), link)) {
            qWarning("cannot link %s into the application folder", qPrintable(name));
            return false;
        }
    }
    // The scene probes are shared; the analysis folder is the client's own.
    const QString probes = built.filePath(QStringLiteral("script/pyd"));
    const QString ownProbes = m_app->filePath(QStringLiteral("script/pyd"));
    if (QFileInfo::exists(probes) && !QFileInfo(ownProbes).isSymLink()
        && (!QDir().mkpath(m_app->filePath(QStringLiteral("script/temp"))) || !QFile::link(probes, ownProbes))) {
        qWarning("cannot give the application folder its script folder");
        return false;
    }
    const QDir data(built.filePath(QStringLiteral("data")));
    for (const QString& name : data.entryList({QStringLiteral("*.db"), QStringLiteral("kiln_users.ini")})) {
        const QString copy = m_app->filePath(QStringLiteral("data/") + name);
        if (!QFileInfo::exists(copy) && !QFile::copy(data.filePath(name), copy)) {
            qWarning("cannot copy data/%s into the application folder", qPrintable(name));
            return false;
        }
    }
    if (!TestSkin::registerBuiltSkin(m_app->path())) {
        qWarning("the built skin is missing");
        return false;
    }
    return true;
}

bool RoadClient::installStandinApps()
{
    QProcess script;
    script.start(QStringLiteral("bash"),
                 {QStringLiteral(KILN_SOURCE_DIR "/scripts/standin-apps.sh"),
                  TestAppFolder::buildAppDir() + QStringLiteral("/analysers"), m_work + QStringLiteral("/apps")});
    if (!script.waitForFinished(kiln_test::kEventBoundMs) || script.exitCode() != 0) {
        qWarning("standin-apps.sh failed: %s", script.readAllStandardError().constData());
        return false;
    }
    const QString entries = QString::fromUtf8(script.readAllStandardOutput().trimmed());
    qputenv("KILN_INSTALLED_APPS_FILE", entries.toUtf8());
    // The lookup is made once per process: this client's machine replaces an earlier client's.
    kiln_installed_apps::setInstance(std::make_unique<kiln_installed_apps_file>(entries));
    return true;
}

bool RoadClient::useService(const QStringList& address)
{
    m_ready = m_http && logIn(address);
    return m_ready;
}

bool RoadClient::logIn(const QStringList& address)
{
    if (address.size() != 4)
        return false;
    const QString& baseUrl = address.at(0);
    const QString& pushUrl = address.at(1);
    const QString ini = m_app->iniFile();
    kiln_types::setValue(QStringLiteral("kiln.web/server"), baseUrl, ini);
    kiln_types::setValue(QStringLiteral("kiln.transfer/ftpport"), address.at(3), ini);
    if (withBackgroundTransfer()) {
        // Results go up to the stand-in's TARN storage; the program keeps running until it is ended, since the
        // client it would watch runs under another program name.
        kiln_types::setValue(QStringLiteral("kiln.singletransfer/host"), QStringLiteral("127.0.0.1"), ini);
        kiln_types::setValue(QStringLiteral("kiln.singletransfer/port"), address.at(2), ini);
        kiln_types::setValue(QStringLiteral("kiln.singletransfer/appkey"), localfarm::TarnStorage::appKey(), ini);
        kiln_types::setValue(QStringLiteral("kiln.singletransfer/rootpath"), QStringLiteral("/results"), ini);
        kiln_types::setValue(QStringLiteral("kiln.singletransfer/check-interval-ms"), QStringLiteral("86400000"), ini);
    }
    // The engine takes the service's address from the settings when it is made, as the program's does after the
    // settings are in place: the calls that always go to that address (regions, portal key, announcements) too.
    m_http = std::make_unique<kiln_http>();
    m_http->setDispatchInterval(20);
    m_http->setLogger(m_logger->RegisterLogger(QStringLiteral("kiln_http")));
    QObject::connect(m_http.get(), &kiln_http::sigWriteLog, m_logger.get(), &kiln_logger::SlotWriteLog);
    // The log-in as the login dialog makes it: the token from the service, the region from its server list.
    QSignalSpy reply(m_http.get(), &kiln_http::sigLoginRep);
    bool added = false;
    kiln_httpparam login;
    login.login(localfarm::LocalFarm::demoUser(), localfarm::LocalFarm::demoPassword(), baseUrl, QVariant());
    m_http->httpRequest(login, added);
    if (!reply.wait(kiln_test::kEventBoundMs)) {
        qWarning("no answer to the log-in");
        return false;
    }
    const QJsonObject data =
        reply.first().at(1).value<QJsonDocument>().object().value(QStringLiteral("data")).toObject();
    m_login.UserName = data.value(QStringLiteral("username")).toString();
    m_login.Token = data.value(QStringLiteral("token")).toString();
    m_login.Path = data.value(QStringLiteral("path")).toString();
    while (m_login.Path.endsWith(QLatin1Char('/')))
        m_login.Path.chop(1);
    m_login.Password = localfarm::LocalFarm::demoPassword();
    m_login.ClientId = QStringLiteral("road-client");
    m_login.server.ServerName = QStringLiteral("Local");
    m_login.server.ServerId = QStringLiteral("1");
    m_login.server.ServerUrl = baseUrl;
    m_login.server.UdtServer = QStringLiteral("127.0.0.1");
    m_login.server.UdtPort = address.at(2);
    m_login.server.FtpServer = QStringLiteral("127.0.0.1");
    m_login.server.AsperaServer = QStringLiteral("127.0.0.1");
    m_login.server.AsperaPort = localfarm::LocalFarm::asperaPort();
    m_login.server.WebsocketServer = pushUrl;
    m_login.server.WebsocketPort = pushUrl.section(QLatin1Char(':'), -1);
    // The region's lines as the service lists them, one of each method.
    m_login.server.NetworkOperator =
        QStringLiteral(R"({"aspera":{"LOCAL":"127.0.0.1"},"ftp":{"LOCAL":"127.0.0.1"},"tarn":{"LOCAL":"127.0.0.1"}})");
    if (m_login.Token.isEmpty())
        return false;
    m_http->setUserLoginData(m_login.UserName, m_login.Password, m_login.Token, m_login.ClientId,
                             m_login.server.ServerUrl);
    writeUserSettings();
    return true;
}

void RoadClient::writeUserSettings()
{
    std::unique_ptr<QSettings> user = kiln_user_settings_file::open(m_login.UserName);
    user->setValue(QStringLiteral("kiln.general/setargument"), false);
    user->setValue(QStringLiteral("kiln.general/autodownload"), true);
    user->setValue(QStringLiteral("kiln.general/defaultdownloadpath"), downloadFolder());
    user->setValue(QStringLiteral("kiln.transfer/transfertype"), keyOf(m_method));
    user->setValue(QStringLiteral("kiln.general/compressscene"), m_compressScenes);
    user->setValue(QStringLiteral("kiln.general/maxpackagetype"), m_maxPackageType);
    user->sync();
}

void RoadClient::setMaxPackageType(int type)
{
    m_maxPackageType = type;
    if (!m_login.UserName.isEmpty())
        writeUserSettings();
}

void RoadClient::setCompressScenes(bool on)
{
    m_compressScenes = on;
    if (!m_login.UserName.isEmpty())
        writeUserSettings();
}

QString RoadClient::keyOf(Method method)
{
    switch (method) {
    case Method::Ftp:
        return QStringLiteral("ftp");
    case Method::Aspera:
        return QStringLiteral("aspera");
    case Method::Tarn:
        break;
    }
    return QStringLiteral("tarn");
}

RoadClient::Method RoadClient::methodOf(const QString& key)
{
    for (const Method method : {Method::Ftp, Method::Aspera}) {
        if (key == keyOf(method))
            return method;
    }
    return Method::Tarn;
}

void RoadClient::setMethod(Method method)
{
    m_method = method;
    if (!m_login.UserName.isEmpty())
        writeUserSettings();
}

kiln_amfclient_frame& RoadClient::openWindow(const QStringList& files)
{
    closeWindow();
    m_db = std::make_unique<kiln_db>();
    // The login object of an automatic log-in: hidden, it installs the stored language and takes the record.
    m_auth = std::make_unique<kiln_auth>(m_db.get(), false);
    m_auth->autoLogin(m_login);
    m_window = std::make_unique<kiln_amfclient_frame>(m_http.get(), m_db.get(), m_auth.get(), m_logger.get(),
                                                      m_tray.get(), files);
    if (m_window->userDataInUse())
        return *m_window; // built nothing: another session has the user's data
    m_window->resize(1150, 700);
    m_window->onChangedSkin(QStringLiteral("default"));
    m_window->show();
    return *m_window;
}

void RoadClient::closeWindow()
{
    m_window.reset();
    m_auth.reset();
    m_db.reset();
}

kiln_sceneanalysis_widget* RoadClient::scenePage() const
{
    if (!m_window)
        return nullptr;
    QWidget* tab = m_window->findChild<QWidget*>(QStringLiteral("tabSceneAnalysis"));
    return tab ? tab->findChild<kiln_sceneanalysis_widget*>() : nullptr;
}

bool RoadClient::dropScenes(const QStringList& files)
{
    kiln_sceneanalysis_widget* page = scenePage();
    if (!page)
        return false;
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& file : files)
        urls << QUrl::fromLocalFile(file);
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page, &drop);
    return true;
}

void RoadClient::markAnswers(const QString& markFile, bool killThere)
{
    kiln_sceneanalysis_widget* page = scenePage();
    if (markFile.isEmpty() || !page)
        return;
    // The page hands the batch on as the answer comes; what is posted then runs once the answer is back at the
    // event loop.
    QObject::connect(page, &kiln_sceneanalysis_widget::sigScanDrop, page, [markFile, killThere] {
        QMetaObject::invokeMethod(
            qApp,
            [markFile, killThere] {
                if (killThere)
                    ::raise(SIGKILL);
                QFile mark(markFile);
                if (mark.open(QIODevice::Append))
                    mark.write("answered\n");
            },
            Qt::QueuedConnection);
    });
}

QString RoadClient::writeSceneInto(const QString& scenesFolder, const QString& name, const QStringList& assets,
                                   int endFrame)
{
    const QString path = scenesFolder + QLatin1Char('/') + name;
    QJsonArray references;
    for (const QString& asset : assets)
        references.append(QJsonObject{{QStringLiteral("path"), scenesFolder + QLatin1Char('/') + asset}});
    const QJsonObject result{
        {QStringLiteral("application"), QStringLiteral("3ds max")},
        {QStringLiteral("version"), QStringLiteral("2020")},
        {QStringLiteral("name"), path},
        {QStringLiteral("start_frame"), QStringLiteral("1")},
        {QStringLiteral("end_frame"), QString::number(endFrame)},
        {QStringLiteral("by_frame_step"), QStringLiteral("1")},
        {QStringLiteral("cameras"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("persp")},
                                                           {QStringLiteral("renderable"), QStringLiteral("1")}}}},
        {QStringLiteral("reference_file"), references},
        {QStringLiteral("missing_file"), QJsonArray()}};
    const QJsonObject standin{{QStringLiteral("mode"), QStringLiteral("ok")}, {QStringLiteral("result"), result}};
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(QJsonObject{{QStringLiteral("standin"), standin}}).toJson());
    return path;
}

int RoadClient::runAsChild(int argc, char* argv[], const std::function<bool(RoadClient&)>& done)
{
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(2);
    if (args.size() < 5)
        return 2;
    RoadClient client(args.at(0));
    if (!client.useService(args.mid(1, 4)))
        return 3;
    client.setMethod(methodOf(qEnvironmentVariable("KILN_ROAD_METHOD")));
    if (qEnvironmentVariable("KILN_ROAD_COMPRESS") == QLatin1String("1"))
        client.setCompressScenes(true);
    if (qEnvironmentVariableIsSet("KILN_ROAD_MAX_PACKAGE_TYPE"))
        client.setMaxPackageType(qEnvironmentVariableIntValue("KILN_ROAD_MAX_PACKAGE_TYPE"));
    NoticeRecord notices(qEnvironmentVariable("KILN_ROAD_NOTICES"));
    // Another session of the user has its data: this one ends as the main program's second session does.
    if (client.openWindow().userDataInUse())
        return 0;
    client.markAnswers(qEnvironmentVariable("KILN_ROAD_ANSWER_MARK"),
                       qEnvironmentVariable("KILN_ROAD_KILL_AT_ANSWER") == QLatin1String("1"));
    if (args.size() > 5 && !client.dropScenes(args.mid(5)))
        return 4;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &app, [&client, &app, &done, &notices] {
        notices.write();
        if (done(client))
            app.quit();
    });
    check.start(100);
    return app.exec();
}

bool RoadClient::startChild(QProcess& process, const char* childSwitch, const QString& folder,
                            const QStringList& address, const QStringList& scenes)
{
    QStringList args{QString::fromLatin1(childSwitch), folder};
    args << address;
    for (const QString& scene : scenes) {
        if (!scene.isEmpty())
            args << scene;
    }
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QCoreApplication::applicationFilePath(), args);
    return process.waitForStarted(kiln_test::kEventBoundMs);
}

QString RoadClient::logTail(const QString& folder, int lines)
{
    QString text;
    QDirIterator it(folder + QStringLiteral("/app/log"), {QStringLiteral("*.log")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QStringList all = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        text += QStringLiteral("==== %1\n").arg(it.fileName()) + all.mid(qMax(0, all.size() - lines)).join('\n');
    }
    return text;
}
