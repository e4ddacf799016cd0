#include "kiln_localserver.h"

#include <QDebug>
#include <QLocalServer>
#include <QLocalSocket>

#include "kiln_localsocket_name.h"
#include "kiln_types_logging.h"

namespace {

// A local socket either answers at once or not at all; this bounds the probe of a running server.
const int kProbeTimeoutMs = 1000;

QByteArray messageText(const QByteArray& body)
{
    // Writers may pad a frame with NUL bytes; the text ends at the first one.
    const int nul = body.indexOf('\0');
    return nul < 0 ? body : body.left(nul);
}

} // namespace

kiln_localserver::kiln_localserver(QObject* parent)
    : QObject(parent)
    , m_reader(kiln_localframereader::LittleEndian)
{
    m_reader.setMaxFrameLength(kiln_localsocket_name::configuredMaxFrameLength());
}

kiln_localserver::~kiln_localserver()
{
    // The server owns its client sockets and deletes them with itself.
    delete m_server;
}

void kiln_localserver::setMaxFrameLength(qint64 bytes)
{
    m_reader.setMaxFrameLength(bytes);
}

qint64 kiln_localserver::maxFrameLength() const
{
    return m_reader.maxFrameLength();
}

QString kiln_localserver::fullServerName() const
{
    return kiln_localsocket_name::fullName(m_name);
}

bool kiln_localserver::isListening() const
{
    return m_server && m_server->isListening();
}

int kiln_localserver::isServerRun(const QString& name)
{
    QLocalSocket probe;
    probe.connectToServer(name, QIODevice::ReadWrite);
    if (probe.waitForConnected(kProbeTimeoutMs)) {
        probe.disconnectFromServer();
        probe.close();
        return 1;
    }
    return 0;
}

int kiln_localserver::initial(const QString& name)
{
    m_name = name;
    const QString fullName = kiln_localsocket_name::fullName(name);
    if (fullName.isEmpty()) {
        qWarning() << "kiln_localserver: unusable socket name" << name;
        return 0;
    }
    if (isServerRun(fullName) == 1)
        return 0;

    if (!m_server)
        m_server = new QLocalServer();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody answers on the name, so a socket file there is a dead server's.
    QLocalServer::removeServer(fullName);
    if (!m_server->listen(fullName))
        qWarning() << "kiln_localserver: cannot listen on" << fullName << m_server->errorString();
    connect(m_server, &QLocalServer::newConnection, this, &kiln_localserver::onNewConnection, Qt::UniqueConnection);
    return 1;
}

void kiln_localserver::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (m_client && m_client != socket) {
            // The older client is no longer served; it goes when it disconnects.
            disconnect(m_client, &QLocalSocket::readyRead, this, &kiln_localserver::onReadyReadData);
            connect(m_client, &QLocalSocket::disconnected, m_client, &QObject::deleteLater);
            if (m_client->state() == QLocalSocket::UnconnectedState)
                m_client->deleteLater();
        }
        m_client = socket;
        m_reader.reset();
        socket->setReadBufferSize(0);
        connect(socket, &QLocalSocket::readyRead, this, &kiln_localserver::onReadyReadData);
        connect(socket, &QLocalSocket::disconnected, this, &kiln_localserver::onLostConnection);
        connect(socket, &QLocalSocket::errorOccurred, this, &kiln_localserver::onLostConnection);
        connect(socket, &QObject::destroyed, this, [this, socket]() {
            if (m_client == socket)
                m_client = nullptr;
        });
        // Bytes may have arrived with the connection.
        if (socket->bytesAvailable() > 0)
            onReadyReadData();
    }
}

void kiln_localserver::onLostConnection()
{
    // Only the current client's stream carries framing state.
    if (sender() == m_client || !sender())
        m_reader.reset();
}

void kiln_localserver::onReadyReadData()
{
    if (!m_client)
        return;
    QList<QByteArray> frames;
    const kiln_localframereader::Result result = m_reader.read(m_client, &frames);
    for (const QByteArray& body : qAsConst(frames)) {
        Q_EMIT sigGetMsgFromClient(QJsonDocument::fromJson(messageText(body)));
        if (!m_client)
            return;
    }
    if (result == kiln_localframereader::FrameTooLarge) {
        qWarning() << "kiln_localserver: frame of" << m_reader.pendingLength() << "bytes exceeds the limit of"
                   << m_reader.maxFrameLength() << "bytes; closing the connection";
        m_reader.reset();
        m_client->abort();
    }
}

void kiln_localserver::onSendData(QJsonDocument document)
{
    if (!m_client || m_client->state() != QLocalSocket::ConnectedState) {
        qCDebug(lcLocalSocket) << "kiln_localserver::onSendData: no connected client, message dropped";
        return;
    }
    m_client->write(
        kiln_localframereader::encode(document.toJson(QJsonDocument::Compact), kiln_localframereader::BigEndian));
    m_client->flush();
}
