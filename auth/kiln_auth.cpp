#include "kiln_auth.h"

#include "ui_kiln_auth.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDebug>
#include <QJsonDocument>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QTranslator>

#include <algorithm>

#include "kiln_ad.h"
#include "kiln_auth_service.h"
#include "kiln_controls.h"
#include "kiln_db.h"
#include "kiln_language.h"
#include "kiln_messagebox_dialog.h"
#include "kiln_paths.h"
#include "kiln_types.h"
#include "kiln_windowshadow.h"
#include "kiln_urlopener.h"
#include "kiln_auth_logging.h"

using kiln_general_types::AuthSet::LoginInfo;
using kiln_general_types::AuthSet::LoginSet;
using kiln_general_types::AuthSet::Server;
using kiln_general_types::AuthSet::UserSet;

QTranslator* kiln_auth::m_currentLanguage = nullptr;

namespace {

// Replies of the log-in request that the dialog tells apart.
const int kWrongPassword = 10500;
const int kIpRejected = 10501;

const int kNormalMargin = 9;

int serverOrder(const Server& server)
{
    bool ok = false;
    const int id = server.ServerId.toInt(&ok, 10);
    return ok ? id : 0;
}

} // namespace

kiln_auth::kiln_auth(kiln_db* db, bool show)
    : QDialog(nullptr)
    , m_db(db)
    , m_ad(new kiln_ad(this))
{
    // Every way the dialog ends without a log-in (Escape, the close button, the window system, the tray's quit)
    // rejects it, and the program ends with it: nothing may be left running without a window.
    connect(this, &QDialog::rejected, this, &kiln_auth::sigExit);
    if (!show) {
        setLanguage(getCurrentLanguage());
        hide();
        return;
    }
    m_service = new kiln_auth_service(this);
    m_ui = std::make_unique<Ui::widget_login>();
    m_ui->setupUi(this);
    setMargin(kiln_windowshadow::margin(kNormalMargin));
    kiln_windowshadow::apply(this, m_ui->widget_border);
    setLoginEnabled(false);
    m_watched.append(m_ui->btn_close);
    m_ui->btn_close->installEventFilter(this);
    m_ui->cmb_serverlist->setEditable(false);
    kiln_controls::apply({m_ui->cmb_serverlist, m_ui->cmb_username});
    // The user box's own edit field would otherwise offer its menu (and with it paste of anything).
    m_ui->cmb_username->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    m_ui->gbx_main->setMoveWidget(this);
    m_ui->kiln_ad->layout()->addWidget(m_ad);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    init();
    QDialog::show();
    Q_EMIT sigFetchData();
    qCDebug(lcAuth) << "kiln_auth::kiln_auth";
}

kiln_auth::~kiln_auth()
{
    delete m_service;
    delete m_languageGroup;
    qCDebug(lcAuth) << "kiln_auth::~kiln_auth";
}

QString kiln_auth::loginMarker()
{
    return QStringLiteral("kiln-logged-in");
}

void kiln_auth::init()
{
    if (m_db) {
        connect(this, &kiln_auth::sigFetchData, m_db, &kiln_db::SlotLoadAuthDataBegin);
        connect(this, &kiln_auth::sigSaveUsers, m_db, &kiln_db::SlotAddAuthUserData);
        connect(this, &kiln_auth::sigSaveServers, m_db, &kiln_db::SlotAddAuthServerData);
        // The stores get their user before anyone else hears of the log-in.
        connect(this, &kiln_auth::sigLogin, m_db, &kiln_db::SlotSetCurrentUser, Qt::DirectConnection);
        connect(m_db, &kiln_db::SigLoadAuthUserDataEnd, this, &kiln_auth::slotFetchUsers);
        connect(m_db, &kiln_db::SigLoadAuthServerDataEnd, this, &kiln_auth::slotFetchServers);
        connect(m_ad, &kiln_ad::sigAddAdInfo, m_db, &kiln_db::SlotAddAdInfoData);
        connect(m_ad, &kiln_ad::sigAddAdInfo, m_db, &kiln_db::SlotAddAdData);
        connect(m_ad, &kiln_ad::sigDelAdInfo, m_db, &kiln_db::SlotDelAdInfoData);
        connect(m_ad, &kiln_ad::sigDelAdInfo, m_db, &kiln_db::SlotDelAdData);
        connect(m_ad, &kiln_ad::sigLoadAdInfo, m_db, &kiln_db::SlotLoadAdDataBegin);
        connect(m_db, &kiln_db::SigLoadAdInfoEnd, m_ad, &kiln_ad::onLoadAdInfo);
        connect(m_db, &kiln_db::SigLoadAdDataEnd, m_ad, &kiln_ad::onLoadAdData);
    }
    connect(m_ad, &kiln_ad::sigGetAdInfo, m_service, &kiln_auth_service::getAdInfo);
    connect(m_ad, &kiln_ad::sigGetAdData, m_service, &kiln_auth_service::getAdData);
    connect(m_service, &kiln_auth_service::sigOnGetAdInfo, m_ad, &kiln_ad::onNewAdInfo);
    connect(m_service, &kiln_auth_service::sigOnGetAdData, m_ad, &kiln_ad::onNewAdData);
    connect(m_service, &kiln_auth_service::sigLoginRep, this, &kiln_auth::slotLoginRep);
    connect(m_service, &kiln_auth_service::sigSubcenterRep, this, &kiln_auth::slotSubcenterRep);
    connect(m_ui->btn_login, &QPushButton::clicked, this, &kiln_auth::slotLoginClicked);
    connect(m_ui->chb_auto_login, &QCheckBox::stateChanged, this, &kiln_auth::slotAutoLoginStateChanged);
    connect(m_ui->chb_remb_password, &QCheckBox::stateChanged, this, &kiln_auth::slotRememberMeStateChanged);
    connect(m_ui->btn_close, &QPushButton::clicked, this, &kiln_auth::close);
    connect(m_ui->btn_register, &QPushButton::clicked, this,
            [this] { onSiteClicked(m_ui->btn_register->property("urls").toString()); });
    connect(m_ui->btn_reset_passwd, &QPushButton::clicked, this,
            [this] { onSiteClicked(m_ui->btn_reset_passwd->property("urls").toString()); });

    m_ui->btn_register->setProperty("urls", m_service->getRegisterSite());
    m_ui->btn_reset_passwd->setProperty("urls", m_service->getResetSite());

    m_languageFile = getCurrentLanguage();
    m_languageGroup = new QButtonGroup;
    m_languageGroup->setExclusive(true);
    addLanguageButton(QStringLiteral("EN"), kiln_language::englishFile());
    addLanguageButton(QStringLiteral("简体"), kiln_language::simplifiedChineseFile());
    addLanguageButton(QStringLiteral("繁體"), kiln_language::traditionalChineseFile());
    m_ad->setAdLanguage(adLanguageCode(m_languageFile));
}

void kiln_auth::addLanguageButton(const QString& label, const QString& file)
{
    auto* button = new QPushButton(label, m_ui->gbx_main);
    button->setCheckable(true);
    button->setProperty("data", file);
    button->setCursor(Qt::PointingHandCursor);
    button->setChecked(file.compare(m_languageFile, Qt::CaseInsensitive) == 0);
    m_languageGroup->addButton(button);
    m_ui->layout_language_buttons->addWidget(button);
    kiln_controls::apply({button});
    m_watched.append(button);
    button->installEventFilter(this);
    connect(button, &QPushButton::clicked, this, [this, file] { onLanguageClicked(file); });
}

QString kiln_auth::getCurrentLanguage()
{
    const QString stored = kiln_language::currentFile();
    if (!stored.isEmpty())
        return stored;
    return QLocale::system().language() == QLocale::Chinese ? kiln_language::simplifiedChineseFile()
                                                            : kiln_language::englishFile();
}

void kiln_auth::setLanguage(const QString& file)
{
    if (m_currentLanguage) {
        QCoreApplication::removeTranslator(m_currentLanguage);
        delete m_currentLanguage;
        m_currentLanguage = nullptr;
    }
    auto* translator = new QTranslator;
    if (!kiln_language::load(translator, file)) {
        qCWarning(lcAuth).noquote() << "load " << file << " failed";
        delete translator;
        return;
    }
    // Both the translator (read by the menus) and the application (read by the start-up) carry the choice.
    translator->setProperty("language", file);
    QCoreApplication::installTranslator(translator);
    if (QCoreApplication::instance())
        QCoreApplication::instance()->setProperty("language", file);
    kiln_types::setValue(QStringLiteral("kiln.general/language"), file, kiln_paths::defaultIniFile());
    m_currentLanguage = translator;
}

QTranslator* kiln_auth::getTanslator()
{
    return m_currentLanguage;
}

LoginInfo kiln_auth::getLoginInfo() const
{
    return m_loginInfo;
}

QVector<Server> kiln_auth::getServers() const
{
    return m_servers;
}

void kiln_auth::autoLogin(LoginInfo info)
{
    m_loginInfo = info;
    m_loggedIn = true;
    if (m_db)
        m_db->SlotSetCurrentUser(info);
    Q_EMIT sigLogin(info);
}

void kiln_auth::slotFetchUsers(QVector<UserSet> users)
{
    if (!m_ui)
        return;
    m_users = users;
    for (const UserSet& user : qAsConst(m_users))
        m_ui->cmb_username->addItem(user.UserName);
    m_usersLoaded = true;
    connect(m_ui->cmb_username, &QComboBox::editTextChanged, this, &kiln_auth::slotUserChanged, Qt::UniqueConnection);
    SetLastUser();
}

void kiln_auth::slotFetchServers(QVector<Server> servers)
{
    m_servers = servers;
    if (m_service)
        m_service->getSubcenter();
}

void kiln_auth::slotSubcenterRep(QJsonObject object)
{
    if (!object.isEmpty()) {
        m_servers.clear();
        const QVariantMap regions = object.toVariantMap();
        for (auto it = regions.constBegin(); it != regions.constEnd(); ++it) {
            QVariantMap region = it.value().toMap();
            QJsonObject lines;
            for (const QString& key : {QStringLiteral("aspera"), QStringLiteral("ftp"), QStringLiteral("tarn")})
                lines.insert(key, QJsonValue::fromVariant(region.take(key)));
            Server server;
            server.ServerId = region.value(QStringLiteral("subcenterid")).toString();
            server.ServerUrl = region.value(QStringLiteral("server")).toString();
            server.UdtServer = region.value(QStringLiteral("udtserver")).toString();
            server.UdtPort = region.value(QStringLiteral("udtport")).toString();
            server.FtpServer = region.value(QStringLiteral("ftpserver")).toString();
            server.AsperaServer = region.value(QStringLiteral("asperaserver")).toString();
            server.AsperaPort = region.value(QStringLiteral("asperaport")).toString();
            server.WebsocketServer = region.value(QStringLiteral("wsserver")).toString();
            server.WebsocketPort = region.value(QStringLiteral("wsport")).toString();
            server.ServerName = it.key();
            server.NetworkOperator = QString::fromUtf8(QJsonDocument(lines).toJson(QJsonDocument::Compact));
            m_servers.append(server);
        }
        std::stable_sort(m_servers.begin(), m_servers.end(),
                         [](const Server& a, const Server& b) { return serverOrder(a) < serverOrder(b); });
        Q_EMIT sigClearServer();
        Q_EMIT sigSaveServers(m_servers, QPrivateSignal());
    }
    if (!m_ui)
        return;
    {
        const QSignalBlocker blocker(m_ui->cmb_serverlist);
        m_ui->cmb_serverlist->clear();
        for (const Server& server : qAsConst(m_servers))
            addServer(server);
    }
    setLoginEnabled(true);
    m_serversLoaded = true;
    connect(m_ui->cmb_serverlist, &QComboBox::currentTextChanged, this, &kiln_auth::slotServerChanged,
            Qt::UniqueConnection);
    SetLastUser();
}

void kiln_auth::addServer(const Server& server)
{
    m_ui->cmb_serverlist->addItem(server.ServerName, QVariant::fromValue(server));
}

int kiln_auth::getServerIndex(const QString& serverId)
{
    for (int i = 0; i < m_ui->cmb_serverlist->count(); ++i) {
        if (m_ui->cmb_serverlist->itemData(i).value<Server>().ServerId == serverId)
            return i;
    }
    return -1;
}

Server kiln_auth::selectedServer() const
{
    return m_ui->cmb_serverlist->currentData().value<Server>();
}

void kiln_auth::SetLastUser()
{
    if (!m_serversLoaded || !m_usersLoaded)
        return;
    int index = -1;
    if (!m_users.isEmpty()) {
        resetUser(m_users.first().UserName);
        index = getServerIndex(m_users.first().ServerId);
    }
    if (!m_servers.isEmpty())
        m_ui->cmb_serverlist->setCurrentIndex(index < 0 ? 0 : index);
    if (m_ui->chb_auto_login->isChecked() && qApp->property("k").toString() != loginMarker())
        m_ui->btn_login->click();
}

QString kiln_auth::trimUserName()
{
    const QString name = m_ui->cmb_username->currentText().trimmed();
    if (name != m_ui->cmb_username->currentText()) {
        // Writing the trimmed name back is no edit of the name: it must neither reset the password box nor
        // abort the log-in being started.
        const QSignalBlocker blocker(m_ui->cmb_username);
        m_ui->cmb_username->setEditText(name);
    }
    return name;
}

LoginSet kiln_auth::getLoginSet(const QString& name)
{
    const Server server = selectedServer();
    LoginSet set;
    set.UserName = name;
    set.Password = m_ui->lne_password->text();
    set.ServerUrl = server.ServerUrl;
    set.ServerId = server.ServerId;
    return set;
}

UserSet kiln_auth::getUserSet(const QString& name)
{
    UserSet set;
    set.RememberMe = m_ui->chb_remb_password->isChecked();
    set.AutoLogin = m_ui->chb_auto_login->isChecked();
    set.Password = set.RememberMe ? m_ui->lne_password->text() : QString();
    set.UserName = name;
    set.ServerId = selectedServer().ServerId;
    return set;
}

void kiln_auth::saveUserSet(const QString& name)
{
    const UserSet set = getUserSet(name);
    m_users.erase(
        std::remove_if(m_users.begin(), m_users.end(), [&name](const UserSet& user) { return user.UserName == name; }),
        m_users.end());
    m_users.prepend(set);
    Q_EMIT sigSaveUsers(m_users, QPrivateSignal());
}

void kiln_auth::resetUser(const QString& name)
{
    for (const UserSet& user : qAsConst(m_users)) {
        if (user.UserName == name) {
            m_ui->chb_auto_login->setChecked(user.AutoLogin);
            m_ui->chb_remb_password->setChecked(user.RememberMe);
            m_ui->lne_password->setText(user.RememberMe ? user.Password : QString());
            return;
        }
    }
    m_ui->lne_password->clear();
}

void kiln_auth::setLoginEnabled(bool enabled)
{
    m_ui->btn_login->setEnabled(enabled);
}

void kiln_auth::slotLoginClicked()
{
    // Name and password are read before anything can touch the boxes.
    const QString name = trimUserName();
    // Nothing is tested here: the service decides on an empty name or password as on any other.
    m_loginSet = getLoginSet(name);
    m_loginPending = true;
    setLoginEnabled(false);
    m_service->login(m_loginSet);
}

void kiln_auth::slotUserChanged(const QString& strUserName)
{
    if (m_loginPending)
        m_service->abortLogin();
    resetUser(strUserName);
}

void kiln_auth::slotServerChanged(const QString&)
{
    if (m_loginPending)
        m_service->abortLogin();
}

void kiln_auth::slotLoginRep(QVariantMap data)
{
    m_loginPending = false;
    setLoginEnabled(true);
    // The typed password is needed only for the record of a successful log-in below.
    const QString password = m_loginSet.Password;
    m_loginSet.Password.clear();
    if (!data.contains(QStringLiteral("ret")))
        return;
    const int ret = data.value(QStringLiteral("ret")).toInt();
    if (ret != 0) {
        if (ret == kWrongPassword)
            showMessage(tr("Incorrect username or password"));
        else if (ret == kIpRejected)
            showMessage(tr("Logon ip is rejected by the server"));
        else
            showMessage(tr("Failed to login"));
        return;
    }
    const QVariantMap reply = data.value(QStringLiteral("data")).toMap();
    const QString userName = reply.value(QStringLiteral("username")).toString();
    QString path = reply.value(QStringLiteral("path")).toString();
    if (path.isEmpty()) {
        showMessage(tr("Root path is empty"));
        return;
    }
    if (userName.isEmpty()) {
        showMessage(tr("User id is empty"));
        return;
    }
    m_loggedIn = true;
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);

    m_loginInfo.server = selectedServer();
    m_loginInfo.UserName = userName;
    m_loginInfo.Password = password;
    m_loginInfo.Token = reply.value(QStringLiteral("token")).toString();
    m_loginInfo.Path = path;
    m_loginInfo.ClientId = data.value(QStringLiteral("srcData")).toMap().value(QStringLiteral("clientId")).toString();
    Q_EMIT sigLogin(m_loginInfo);
    qApp->setProperty("k", loginMarker());
    accept();
    saveUserSet(trimUserName());

    const QString ini = kiln_paths::defaultIniFile();
    kiln_types::setValue(QStringLiteral("kiln.web/render-list"),
                         QStringLiteral("%1/%2").arg(m_loginInfo.server.ServerUrl,
                                                     QStringLiteral("index.php?r=business/billing/viewbilling")),
                         ini);
    kiln_types::setValue(QStringLiteral("kiln.web/current-server"), m_loginInfo.server.ServerId, ini);
    kiln_types::setValue(QStringLiteral("kiln.web/current-user"), userName, ini);
}

void kiln_auth::showMessage(const QString& text)
{
    kiln_messagebox_dialog box(false, this);
    // Our own texts, never the service's: shown as plain text.
    box.setText(text);
    box.setButtonVisible(QStringLiteral("cancel"), false);
    box.exec();
}

void kiln_auth::slotAutoLoginStateChanged(int state)
{
    if (state == Qt::Checked)
        m_ui->chb_remb_password->setChecked(true);
}

void kiln_auth::slotRememberMeStateChanged(int state)
{
    if (state == Qt::Unchecked)
        m_ui->chb_auto_login->setChecked(false);
}

void kiln_auth::slotShutdownAutoLoginStateChanged(int state)
{
    // A dialog built hidden (after a lost connection) has no form and no remembered users to change.
    if (state != Qt::Unchecked || !m_ui)
        return;
    m_ui->chb_auto_login->setChecked(false);
    saveUserSet(trimUserName());
}

void kiln_auth::slotLogout()
{
    if (m_service)
        m_service->logout();
}

void kiln_auth::slotRaise()
{
    if (m_loggedIn)
        return;
    activateWindow();
    raise();
    if (isMinimized())
        showNormal();
    else
        QDialog::show();
}

void kiln_auth::onLanguageClicked(const QString& file)
{
    if (file.compare(m_languageFile, Qt::CaseInsensitive) == 0)
        return;
    m_languageFile = file;
    setLanguage(m_languageFile);
    const QString name = trimUserName();
    const QString password = m_ui->lne_password->text();
    m_ui->retranslateUi(this);
    {
        const QSignalBlocker blocker(m_ui->cmb_username);
        m_ui->cmb_username->setEditText(name);
    }
    m_ui->lne_password->setText(password);
    m_ad->setAdLanguage(adLanguageCode(m_languageFile));
    Q_EMIT sigChangeLanguage();
}

QString kiln_auth::adLanguageCode(const QString& file)
{
    if (file.contains(QLatin1String("zh_CN"), Qt::CaseInsensitive))
        return QStringLiteral("zh-CN");
    if (file.contains(QLatin1String("en_US"), Qt::CaseInsensitive))
        return QStringLiteral("en-US");
    if (file.contains(QLatin1String("zh_TW"), Qt::CaseInsensitive))
        return QStringLiteral("zh-TW");
    return QStringLiteral("en-US");
}

void kiln_auth::onSiteClicked(const QString& urls)
{
    const QJsonObject sites = QJsonDocument::fromJson(urls.toUtf8()).object();
    const QString language = getCurrentLanguage();
    QString address;
    if (language.contains(QLatin1String("zh_CN"), Qt::CaseInsensitive))
        address = sites.value(QStringLiteral("zh_cn")).toString();
    else if (language.contains(QLatin1String("en_US"), Qt::CaseInsensitive))
        address = sites.value(QStringLiteral("en_us")).toString();
    else if (language.contains(QLatin1String("zh_TW"), Qt::CaseInsensitive))
        address = sites.value(QStringLiteral("zh_tw")).toString();
    if (!address.isEmpty())
        kiln_urlopener::openServiceUrl(address);
}

bool kiln_auth::eventFilter(QObject* watched, QEvent* event)
{
    if (m_watched.contains(watched)
        && (event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::MouseMove))
        return true;
    return QDialog::eventFilter(watched, event);
}

void kiln_auth::closeEvent(QCloseEvent* event)
{
    // Its rejection emits sigExit().
    reject();
    event->accept();
}

void kiln_auth::setMargin(int margin)
{
    resize(minimumWidth() + margin, minimumHeight() + margin);
    layout()->setContentsMargins(margin, margin, margin, margin);
}

void kiln_auth::showMaximized()
{
    layout()->setContentsMargins(0, 0, 0, 0);
    QDialog::showMaximized();
}

void kiln_auth::showNormal()
{
    const int margin = kiln_windowshadow::margin(kNormalMargin);
    layout()->setContentsMargins(margin, margin, margin, margin);
    QDialog::showNormal();
}
