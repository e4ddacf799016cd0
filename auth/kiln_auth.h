#pragma once

#include "kiln_auth_export.h"

#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <QVector>

#include <memory>

#include "kiln_auth_types.h"

class QButtonGroup;
class QTranslator;
class kiln_ad;
class kiln_auth_service;
class kiln_db;

namespace Ui {
class widget_login;
}

/**
 * The login dialog: a frameless window that loads the remembered users and the stored regions from the local
 * database, asks the service for the current region list, logs in through kiln_auth_service and hands the
 * log-in record to every receiver of sigLogin(). It also owns the interface language (one translator for the
 * whole program) and hosts the advertisement carousel.
 *
 * Built shown, it sets itself up and asks the database for its users and servers at once; built hidden, it only
 * installs the stored language and waits for autoLogin().
 */
class KILN_AUTH_EXPORT kiln_auth : public QDialog
{
    Q_OBJECT

public:
    kiln_auth(kiln_db* db, bool show);
    ~kiln_auth() override;

    /// The stored translation file; without one, zh_CN for a Chinese system locale, else en_US.
    static QString getCurrentLanguage();
    /// Replaces the installed translation by "<application dir>/language/<file>" and stores the choice; a file
    /// that does not load leaves no translation installed and the setting unchanged.
    static void setLanguage(const QString& file);
    /// The application property "k" holds this after a successful log-in of the pass; it stops a second
    /// automatic log-in in the same pass.
    static QString loginMarker();

    QTranslator* getTanslator();
    kiln_general_types::AuthSet::LoginInfo getLoginInfo() const;
    QVector<kiln_general_types::AuthSet::Server> getServers() const;
    /// Takes over a kept log-in (after a lost connection): no request, nothing shown, no setting written.
    void autoLogin(kiln_general_types::AuthSet::LoginInfo info);

    void showMaximized();
    void showNormal();

Q_SIGNALS:
    void sigChangeLanguage();
    void sigSaveUsers(QVector<kiln_general_types::AuthSet::UserSet> users, QPrivateSignal);
    void sigSaveServers(QVector<kiln_general_types::AuthSet::Server> servers, QPrivateSignal);
    /// A log-in succeeded (or was taken over); the database's SlotSetCurrentUser runs first, directly.
    void sigLogin(kiln_general_types::AuthSet::LoginInfo loginInfo);
    void sigFetchData();
    /// The dialog was rejected, however it was closed (Escape, its close button, a close request): the program
    /// ends.
    void sigExit();
    void sigShiftServer(QString strServerId);
    void sigLogout();
    /// The stored region list is about to be replaced.
    void sigClearServer();

public Q_SLOTS:
    void slotFetchUsers(QVector<kiln_general_types::AuthSet::UserSet> users);
    void slotFetchServers(QVector<kiln_general_types::AuthSet::Server> servers);
    void slotLogout();
    void slotRaise();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private Q_SLOTS:
    void slotLoginClicked();
    void slotAutoLoginStateChanged(int state);
    void slotRememberMeStateChanged(int state);
    void slotShutdownAutoLoginStateChanged(int state);
    void slotUserChanged(const QString& strUserName);
    void slotServerChanged(const QString& strServer);
    void slotSubcenterRep(QJsonObject object);
    void slotLoginRep(QVariantMap data);

private:
    void init();
    void addLanguageButton(const QString& label, const QString& file);
    void onLanguageClicked(const QString& file);
    void onSiteClicked(const QString& urls);
    void showMessage(const QString& text);
    kiln_general_types::AuthSet::LoginSet getLoginSet(const QString& name);
    kiln_general_types::AuthSet::UserSet getUserSet(const QString& name);
    /// Trims the user box and writes the result back without it counting as an edit of the name.
    QString trimUserName();
    void saveUserSet(const QString& name);
    void setLoginEnabled(bool enabled);
    void resetUser(const QString& name);
    void addServer(const kiln_general_types::AuthSet::Server& server);
    int getServerIndex(const QString& serverId);
    kiln_general_types::AuthSet::Server selectedServer() const;
    void SetLastUser();
    void setMargin(int margin);
    /// "zh-CN", "en-US" or "zh-TW" for a translation file name.
    static QString adLanguageCode(const QString& file);

    std::unique_ptr<Ui::widget_login> m_ui;
    QButtonGroup* m_languageGroup = nullptr;
    QString m_languageFile;
    kiln_db* m_db;
    kiln_auth_service* m_service = nullptr;
    kiln_ad* m_ad;
    QVector<kiln_general_types::AuthSet::Server> m_servers;
    QVector<kiln_general_types::AuthSet::UserSet> m_users;
    kiln_general_types::AuthSet::LoginSet m_loginSet;
    kiln_general_types::AuthSet::LoginInfo m_loginInfo;
    bool m_loginPending = false;
    QList<QObject*> m_watched;
    bool m_serversLoaded = false;
    bool m_usersLoaded = false;
    bool m_loggedIn = false;

    static QTranslator* m_currentLanguage;
};
