#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QTcpServer;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

namespace localfarm {

/**
 * The service's websocket push endpoint on 127.0.0.1. A client opens it with its credentials as compact JSON in the
 * opening request's "Server" header; the endpoint accepts the connection only when they match the configured ones,
 * answers pings and pushes job events to every connected client. An event that reaches no client is held, as the
 * service holds undelivered events, and sent to the next client accepted in Normal mode, in order, after the events
 * on connect; at most heldEventLimit() are held, the oldest dropped first. The endpoint sends every event to every
 * client whoever it belongs to, so the held events are the farm's, not one user's.
 *
 * For the reliability tests it can be told to misbehave: finish the handshake and then ignore every frame (no pong),
 * accept the TCP connection and never answer the handshake, or close each connection right after the handshake.
 * The mode applies to connections accepted after it is set; the port stays the same. Lives in the thread that
 * creates it; its signals and counters are for that thread.
 */
class PushServer : public QObject
{
    Q_OBJECT

public:
    enum class Mode {
        Normal,         ///< handshake, pongs, pushed events
        IgnorePings,    ///< handshake, then every frame from the client is read and dropped
        NeverHandshake, ///< the TCP connection is accepted and never answered
        CloseAtOnce,    ///< handshake, then the connection is closed at once
    };
    Q_ENUM(Mode)

    explicit PushServer(QObject* parent = nullptr);
    ~PushServer() override;

    /// Listens on 127.0.0.1 at @p port (0: any free port). False when the port cannot be bound.
    bool start(quint16 port = 0);
    /// Closes every connection and stops listening.
    void stop();
    quint16 port() const;
    /// "ws://127.0.0.1:<port>".
    QString url() const;

    void setMode(Mode mode);
    Mode mode() const;
    /// The credentials a client must present; a handshake with other ones is closed with code 1008.
    void setCredentials(const QString& userName, const QString& token, const QString& clientId);
    /// Checks a handshake's user name, token and client id; when set, it replaces the configured credentials.
    using CredentialCheck = std::function<bool(const QString& userName, const QString& token, const QString& clientId)>;
    void setCredentialCheck(CredentialCheck check);
    /// Texts sent to each client right after its handshake is accepted (Normal mode).
    void setEventsOnConnect(const QStringList& texts);

    /// Sends @p text as a text message to every connected client; the number of clients reached. With none, the
    /// text is held for the next one.
    int push(const QString& text);
    /// Sends every text, in order, to every connected client.
    int push(const QStringList& texts);
    /// Closes every open connection (websocket close code 1000, raw connections dropped).
    void closeClients();
    /// Events held for want of a client, oldest first.
    QStringList heldEvents() const { return m_heldEvents; }
    /// How many events are held at most (10,000 by default); lowering it drops the oldest ones beyond it.
    void setHeldEventLimit(int limit);
    int heldEventLimit() const { return m_heldEventLimit; }

    /// TCP connections accepted since start, whatever became of them.
    int tcpConnectionCount() const { return m_tcpConnections; }
    /// Handshakes whose credentials matched.
    int acceptedCount() const { return m_accepted; }
    /// Handshakes refused for their credentials.
    int rejectedCount() const { return m_rejected; }
    /// Websocket clients connected now.
    int clientCount() const;
    /// The "Server" header of every handshake received, oldest first (empty text when it had none).
    QStringList serverHeaders() const { return m_serverHeaders; }
    /// Payloads of the pings read in IgnorePings mode, oldest first (Normal mode answers pings without a trace).
    QList<QByteArray> ignoredPings() const { return m_ignoredPings; }

Q_SIGNALS:
    /// A client passed the handshake with the configured credentials.
    void clientAccepted();
    /// A client's handshake carried other credentials; @p serverHeader is what it sent.
    void clientRejected(const QString& serverHeader);
    /// A websocket client that was accepted has gone.
    void clientGone();
    /// A TCP connection arrived (before any handshake).
    void tcpConnected();
    /// A ping arrived in IgnorePings mode and was not answered.
    void pingIgnored(const QByteArray& payload);

private:
    void onTcpConnection();
    void onWebSocket();
    void onRawData(QTcpSocket* socket);
    bool credentialsMatch(const QString& serverHeader) const;
    void hold(const QString& text);
    void dropHeldBeyondLimit();
    void sendHeldEvents(QWebSocket* client);

    QTcpServer* m_tcpServer;
    QWebSocketServer* m_webSocketServer;
    Mode m_mode = Mode::Normal;
    QString m_userName;
    QString m_token;
    QString m_clientId;
    CredentialCheck m_credentialCheck;
    QStringList m_eventsOnConnect;
    QStringList m_heldEvents;
    int m_heldEventLimit = 10000;
    QList<QWebSocket*> m_clients;
    /// A connection handled without the websocket server (IgnorePings, NeverHandshake).
    struct RawPeer
    {
        QByteArray buffer;
        bool upgraded = false;
        bool answers = false; ///< finishes the handshake (IgnorePings); else stays silent
    };
    QHash<QTcpSocket*, RawPeer> m_rawPeers;
    int m_tcpConnections = 0;
    int m_accepted = 0;
    int m_rejected = 0;
    QStringList m_serverHeaders;
    QList<QByteArray> m_ignoredPings;
};

} // namespace localfarm
