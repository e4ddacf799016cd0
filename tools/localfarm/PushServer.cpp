#include "PushServer.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

#include <utility>

namespace localfarm {

namespace {

// RFC 6455: the accept key is the client's key with this GUID appended, SHA-1 hashed, in base64.
const char kHandshakeGuid[] = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
const quint8 kOpcodePing = 0x9;
const quint8 kOpcodeClose = 0x8;

// The value of header @p name in a raw HTTP request head; names compare case-insensitively.
QByteArray headerValue(const QByteArray& head, const QByteArray& name)
{
    const QList<QByteArray> lines = head.split('\n');
    for (const QByteArray& rawLine : lines) {
        const QByteArray line = rawLine.trimmed();
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return line.mid(colon + 1).trimmed();
    }
    return QByteArray();
}

} // namespace

PushServer::PushServer(QObject* parent)
    : QObject(parent)
    , m_tcpServer(new QTcpServer(this))
    , m_webSocketServer(new QWebSocketServer(QStringLiteral("localfarm"), QWebSocketServer::NonSecureMode, this))
{
    // Every TCP connection arrives here first, so the mode can decide per connection who answers it while the port
    // stays the same across modes.
    connect(m_tcpServer, &QTcpServer::newConnection, this, &PushServer::onTcpConnection);
    connect(m_webSocketServer, &QWebSocketServer::newConnection, this, &PushServer::onWebSocket);
}

PushServer::~PushServer()
{
    stop();
}

bool PushServer::start(quint16 port)
{
    return m_tcpServer->listen(QHostAddress::LocalHost, port);
}

void PushServer::stop()
{
    closeClients();
    m_tcpServer->close();
}

quint16 PushServer::port() const
{
    return m_tcpServer->serverPort();
}

QString PushServer::url() const
{
    return QStringLiteral("ws://127.0.0.1:%1").arg(port());
}

void PushServer::setMode(Mode mode)
{
    m_mode = mode;
}

PushServer::Mode PushServer::mode() const
{
    return m_mode;
}

void PushServer::setCredentials(const QString& userName, const QString& token, const QString& clientId)
{
    m_userName = userName;
    m_token = token;
    m_clientId = clientId;
}

void PushServer::setEventsOnConnect(const QStringList& texts)
{
    m_eventsOnConnect = texts;
}

int PushServer::push(const QString& text)
{
    if (m_clients.isEmpty()) {
        hold(text);
        return 0;
    }
    for (QWebSocket* client : qAsConst(m_clients))
        client->sendTextMessage(text);
    for (QWebSocket* client : qAsConst(m_clients))
        client->flush();
    return m_clients.size();
}

int PushServer::push(const QStringList& texts)
{
    for (const QString& text : texts)
        push(text);
    return m_clients.size();
}

void PushServer::setHeldEventLimit(int limit)
{
    m_heldEventLimit = qMax(0, limit);
    dropHeldBeyondLimit();
}

void PushServer::hold(const QString& text)
{
    m_heldEvents << text;
    dropHeldBeyondLimit();
}

void PushServer::dropHeldBeyondLimit()
{
    const int excess = m_heldEvents.size() - m_heldEventLimit;
    if (excess <= 0)
        return;
    m_heldEvents.erase(m_heldEvents.begin(), m_heldEvents.begin() + excess);
    qWarning("localfarm: push: no client for %d event(s) while %d are held; the oldest dropped", excess,
             m_heldEventLimit);
}

void PushServer::sendHeldEvents(QWebSocket* client)
{
    // Taken out first: what is sent now is delivered and is not held again.
    const QStringList held = std::exchange(m_heldEvents, QStringList());
    for (const QString& text : held)
        client->sendTextMessage(text);
}

void PushServer::closeClients()
{
    const QList<QWebSocket*> clients = m_clients;
    for (QWebSocket* client : clients)
        client->close(QWebSocketProtocol::CloseCodeNormal);
    const QList<QTcpSocket*> raw = m_rawPeers.keys();
    for (QTcpSocket* socket : raw)
        socket->abort();
}

int PushServer::clientCount() const
{
    return m_clients.size();
}

void PushServer::onTcpConnection()
{
    while (QTcpSocket* socket = m_tcpServer->nextPendingConnection()) {
        ++m_tcpConnections;
        Q_EMIT tcpConnected();
        if (m_mode == Mode::Normal || m_mode == Mode::CloseAtOnce) {
            // The websocket server takes the socket over, handshake included.
            m_webSocketServer->handleConnection(socket);
            continue;
        }
        socket->setParent(this);
        RawPeer peer;
        peer.answers = m_mode == Mode::IgnorePings;
        m_rawPeers.insert(socket, peer);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { onRawData(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
            m_rawPeers.remove(socket);
            socket->deleteLater();
        });
    }
}

void PushServer::onWebSocket()
{
    while (QWebSocket* client = m_webSocketServer->nextPendingConnection()) {
        client->setParent(this);
        const QString header = QString::fromUtf8(client->request().rawHeader("Server"));
        m_serverHeaders << header;
        if (!credentialsMatch(header)) {
            ++m_rejected;
            Q_EMIT clientRejected(header);
            client->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("bad credentials"));
            client->deleteLater();
            continue;
        }
        ++m_accepted;
        m_clients << client;
        connect(client, &QWebSocket::disconnected, this, [this, client]() {
            m_clients.removeAll(client);
            client->deleteLater();
            Q_EMIT clientGone();
        });
        Q_EMIT clientAccepted();
        if (m_mode == Mode::CloseAtOnce) {
            client->close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("closing at once"));
            continue;
        }
        for (const QString& text : qAsConst(m_eventsOnConnect))
            client->sendTextMessage(text);
        sendHeldEvents(client);
    }
}

void PushServer::onRawData(QTcpSocket* socket)
{
    auto it = m_rawPeers.find(socket);
    if (it == m_rawPeers.end())
        return;
    RawPeer& peer = it.value();
    peer.buffer += socket->readAll();
    if (!peer.answers) {
        // Never answered: the bytes are dropped so the buffer does not grow.
        peer.buffer.clear();
        return;
    }
    if (!peer.upgraded) {
        const int end = peer.buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = peer.buffer.left(end);
        peer.buffer.remove(0, end + 4);
        const QString header = QString::fromUtf8(headerValue(head, "Server"));
        m_serverHeaders << header;
        if (!credentialsMatch(header)) {
            ++m_rejected;
            Q_EMIT clientRejected(header);
            socket->write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        const QByteArray accept =
            QCryptographicHash::hash(headerValue(head, "Sec-WebSocket-Key") + kHandshakeGuid, QCryptographicHash::Sha1)
                .toBase64();
        socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                      "Sec-WebSocket-Accept: "
                      + accept + "\r\n\r\n");
        peer.upgraded = true;
        ++m_accepted;
        Q_EMIT clientAccepted();
    }
    // Client frames: FIN/opcode, mask bit and length (7, 16 or 64 bit), 4-byte mask, masked payload.
    while (peer.buffer.size() >= 2) {
        const quint8 opcode = quint8(peer.buffer.at(0)) & 0x0F;
        const bool masked = quint8(peer.buffer.at(1)) & 0x80;
        quint64 length = quint8(peer.buffer.at(1)) & 0x7F;
        int offset = 2;
        if (length == 126) {
            if (peer.buffer.size() < 4)
                return;
            length = (quint64(quint8(peer.buffer.at(2))) << 8) | quint8(peer.buffer.at(3));
            offset = 4;
        } else if (length == 127) {
            if (peer.buffer.size() < 10)
                return;
            length = 0;
            for (int i = 2; i < 10; ++i)
                length = (length << 8) | quint8(peer.buffer.at(i));
            offset = 10;
        }
        const int maskOffset = offset;
        if (masked)
            offset += 4;
        if (quint64(peer.buffer.size()) < offset + length)
            return;
        QByteArray payload = peer.buffer.mid(offset, int(length));
        if (masked) {
            for (int i = 0; i < payload.size(); ++i)
                payload[i] = char(payload.at(i) ^ peer.buffer.at(maskOffset + (i % 4)));
        }
        peer.buffer.remove(0, offset + int(length));
        if (opcode == kOpcodePing) {
            m_ignoredPings << payload;
            Q_EMIT pingIgnored(payload);
        } else if (opcode == kOpcodeClose) {
            socket->disconnectFromHost();
            return;
        }
    }
}

void PushServer::setCredentialCheck(CredentialCheck check)
{
    m_credentialCheck = std::move(check);
}

bool PushServer::credentialsMatch(const QString& serverHeader) const
{
    const QJsonObject credentials = QJsonDocument::fromJson(serverHeader.toUtf8()).object();
    if (m_credentialCheck)
        return m_credentialCheck(credentials.value(QStringLiteral("username")).toString(),
                                 credentials.value(QStringLiteral("token")).toString(),
                                 credentials.value(QStringLiteral("client_id")).toString());
    return credentials.value(QStringLiteral("username")).toString() == m_userName
           && credentials.value(QStringLiteral("token")).toString() == m_token
           && credentials.value(QStringLiteral("client_id")).toString() == m_clientId;
}

} // namespace localfarm
