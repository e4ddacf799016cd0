#pragma once

#include "kiln_types_export.h"

#include <QObject>
#include <QSystemTrayIcon>

class QAction;
class QMenu;

/**
 * The client's icon in the notification area: a context menu (show, settings, logout, quit) whose entries the
 * owner receives as signals, raise on double click, and the balance and package-usage balloons the main window
 * asks for. Balloons go through showBalloon(), which tests override (there is no notification area offscreen).
 */
class KILN_TYPES_EXPORT kiln_tray : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_tray)

public:
    explicit kiln_tray(const QIcon& icon, QObject* parent = nullptr);
    ~kiln_tray() override;

    /// Shows the icon, and the "settings" and "logout" entries only when logged in.
    void setLoggedIn(bool loggedIn);
    void setVisible(bool visible);
    /// Hides the icon as the program leaves.
    void onQuit();
    QMenu* contextMenu() const { return m_menu; }

Q_SIGNALS:
    void sigRaise();
    void sigShowSettings();
    void sigLogout();
    void sigQuit();

public Q_SLOTS:
    void slotChangeLanguage();
    void onChangedSkin();
    void slotBalanceInsufficient(int balance);
    void slotComboUsed(QString comboName, double curUsed, double curRemain, double allRemain);
    void slotTrayMessageClicked();

protected:
    /// Shows one balloon; the default hands it to the system tray icon.
    virtual void showBalloon(const QString& title, const QString& text, QSystemTrayIcon::MessageIcon icon, int msecs);

private Q_SLOTS:
    void slotTrayActivated(QSystemTrayIcon::ActivationReason reason);

private:
    void createMenu();

    QSystemTrayIcon m_icon;
    QMenu* m_menu = nullptr;
    QAction* m_logoutAction = nullptr;
    QAction* m_settingsAction = nullptr;
};
