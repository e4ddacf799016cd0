#include "kiln_tray.h"

#include <QAction>
#include <QMenu>

#include "kiln_skin.h"

namespace {

const int kLongBalloonMs = 1000000;
const int kShortBalloonMs = 10000;

} // namespace

kiln_tray::kiln_tray(const QIcon& icon, QObject* parent)
    : QObject(parent)
{
    m_icon.setIcon(icon);
    m_icon.show();
    createMenu();
    connect(&m_icon, &QSystemTrayIcon::activated, this, &kiln_tray::slotTrayActivated);
}

kiln_tray::~kiln_tray()
{
    m_icon.setContextMenu(nullptr);
    delete m_menu;
    m_icon.hide();
}

void kiln_tray::createMenu()
{
    m_menu = new QMenu();
    m_icon.setContextMenu(m_menu);
    const auto add = [this](const char* source, void (kiln_tray::*signal)()) {
        QAction* action = new QAction(tr(source), m_menu);
        action->setData(QString::fromLatin1(source));
        connect(action, &QAction::triggered, this, signal);
        m_menu->addAction(action);
        return action;
    };
    add(QT_TR_NOOP("show"), &kiln_tray::sigRaise);
    m_settingsAction = add(QT_TR_NOOP("settings"), &kiln_tray::sigShowSettings);
    m_logoutAction = add(QT_TR_NOOP("logout"), &kiln_tray::sigLogout);
    add(QT_TR_NOOP("quit"), &kiln_tray::sigQuit);
}

void kiln_tray::setLoggedIn(bool loggedIn)
{
    if (loggedIn)
        m_icon.setVisible(true);
    m_settingsAction->setVisible(loggedIn);
    m_logoutAction->setVisible(loggedIn);
}

void kiln_tray::setVisible(bool visible)
{
    m_icon.setVisible(visible);
}

void kiln_tray::onQuit()
{
    m_icon.hide();
}

void kiln_tray::slotChangeLanguage()
{
    const QList<QAction*> actions = m_menu->actions();
    for (QAction* action : actions)
        action->setText(tr(action->data().toString().toUtf8().constData()));
}

void kiln_tray::onChangedSkin()
{
    kiln_skin::applyStyleSheet(m_menu, QStringLiteral("tray"));
}

void kiln_tray::slotTrayActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::DoubleClick)
        Q_EMIT sigRaise();
    else if (reason == QSystemTrayIcon::MiddleClick)
        showBalloon(tr("Balance Insufficient"), tr("Please check your balance!"), QSystemTrayIcon::Information,
                    kShortBalloonMs);
}

void kiln_tray::slotBalanceInsufficient(int balance)
{
    if (balance > 0) {
        const QString text = QStringLiteral("%1 %2%3").arg(
            tr("Your balance in your Orvo account is less than"), QString::number(balance),
            tr(". Please recharge in time in order not to affect your rendering!"));
        showBalloon(tr("Balance Insufficient"), text, QSystemTrayIcon::Warning, kLongBalloonMs);
    } else if (balance == 0) {
        showBalloon(tr("Balance Insufficient"),
                    tr("Your Orvo account is out of charge. The running frames will continue, but you still do not "
                       "download the output images unless you recharge your account. The waiting frames will stop "
                       "antomactically and can be started when you recharge and click \"Start\""),
                    QSystemTrayIcon::Critical, kLongBalloonMs);
    }
}

void kiln_tray::slotComboUsed(QString comboName, double curUsed, double curRemain, double allRemain)
{
    const QStringList parts = {tr("your combo"),
                               comboName,
                               tr("has been used by"),
                               QString::number(curUsed, 'g', 6),
                               tr("core-hours and"),
                               QString::number(curRemain, 'g', 6),
                               tr("core-hours remaining. There are in all"),
                               QString::number(allRemain, 'g', 6),
                               tr("in your account!")};
    showBalloon(tr("Combo Used"), parts.join(QLatin1Char(' ')), QSystemTrayIcon::Information, kLongBalloonMs);
}

void kiln_tray::slotTrayMessageClicked()
{
    showBalloon(tr("Check balance"), tr("Please check your balance some times!"), QSystemTrayIcon::Information,
                kShortBalloonMs);
}

void kiln_tray::showBalloon(const QString& title, const QString& text, QSystemTrayIcon::MessageIcon icon, int msecs)
{
    m_icon.showMessage(title, text, icon, msecs);
}
