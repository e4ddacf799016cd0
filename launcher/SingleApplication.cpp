#include "SingleApplication.h"

#include "kiln_launcher_logging.h"
#include "kiln_localsocket_name.h"
#include "kiln_log.h"
#include "kiln_userdata_guard.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace {

const int kConnectTimeoutMs = 500;
const char kMainWindowTitle[] = "Skyvane Render Farm";

} // namespace

SingleApplication::SingleApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // In the user's private runtime folder: nobody else can take the name first and make us believe we run.
    m_serverName = kiln_localsocket_name::fullName(QFileInfo(applicationFilePath()).fileName() + QLatin1Char('-')
                                                   + QString::number(getuid()));

    QLocalSocket socket;
    socket.connectToServer(m_serverName, QIODevice::ReadWrite);
    if (socket.waitForConnected(kConnectTimeoutMs)) {
        std::fprintf(stderr, "%s already running.\n", m_serverName.toUtf8().constData());
        m_alreadyRunning = true;
        return;
    }
    // A session in another runtime folder shares the user's data: it is handed over to, or the data is in use. The
    // hold lasts until the process ends: the passes' windows come and go, the session stays.
    kiln_userdata_guard& userData = kiln_userdata_guard::session();
    if (!userData.enter(m_serverName)) {
        m_alreadyRunning = true;
        m_userDataUnlockable = !userData.lockFailure().isEmpty();
        return;
    }
    // Said on the console already; the log keeps it for whoever looks into a start later.
    if (!userData.lockWarning().isEmpty())
        kiln_launcher_log::write(kiln_log::Warning, userData.lockWarning());

    m_localServer = new QLocalServer(this);
    // Only this user may connect.
    m_localServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_localServer, &QLocalServer::newConnection, this, &SingleApplication::_newLocalConnection);
    if (!m_localServer->listen(m_serverName) && m_localServer->serverError() == QAbstractSocket::AddressInUseError) {
        // A name left behind by an instance that did not end cleanly: nobody answered on it above.
        QLocalServer::removeServer(m_serverName);
        m_localServer->listen(m_serverName);
    }
}

SingleApplication::~SingleApplication() = default;

void SingleApplication::_newLocalConnection()
{
    // The second instance says nothing: the connection itself is the message, so nothing waits on it.
    QLocalSocket* socket = m_localServer->nextPendingConnection();
    if (!socket)
        return;
    socket->abort();
    delete socket;
    const QWidgetList windows = topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->windowTitle() == QLatin1String(kMainWindowTitle)) {
            window->showNormal();
            window->raise();
            window->activateWindow();
            break;
        }
    }
    Q_EMIT raised();
}
