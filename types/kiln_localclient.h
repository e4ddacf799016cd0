#pragma once

#include "kiln_localframereader.h"
#include "kiln_types_export.h"

#include <QByteArrayList>
#include <QJsonDocument>
#include <QObject>
#include <QString>

class QLocalSocket;

/**
 * The connecting end of the local-socket channel (the upload library in the client). Messages are written as a
 * 4-byte little-endian length and the compact JSON text. The client connects once, in initial(), and never
 * waits: messages sent while the connection is still being made are written when it is up; a client whose
 * connection failed drops what it is given.
 */
class KILN_TYPES_EXPORT kiln_localclient : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_localclient)

public:
    explicit kiln_localclient(QObject* parent = nullptr);
    ~kiln_localclient() override;

    /// Creates the socket (once) and connects it to the server name (by default KILN_LOCAL_CHANNEL_NAME).
    void initial();
    /// The channel name to connect to; takes effect at the next initial() on a client without socket.
    void setServerName(const QString& name);
    /// Cap on a server frame's length (as the server's; default from the settings).
    void setMaxFrameLength(qint64 bytes);
    bool isConnected() const;
    /// True while the connection is up or still being made: a message given now is not dropped at once.
    bool isUsable() const;

public Q_SLOTS:
    /// Sends one message; dropped when the connection failed.
    void onSendData(QJsonDocument document);
    /// Reads every complete message the server has sent.
    void onReadyReadData();

Q_SIGNALS:
    /// One message from the server; an empty document when its text was not JSON.
    void sigGetDataFromServer(QJsonDocument document);
    /// Messages were dropped because the connection failed or is gone.
    void sigMessagesDropped(int count);
    /// The connection could not be made or went away; nothing sent from now on arrives.
    void sigConnectionFailed();

private:
    void onConnected();
    void onSocketError();

    QLocalSocket* m_socket = nullptr;
    QString m_serverName;
    QByteArrayList m_waiting; ///< frames sent before the connection was up
    qint64 m_waitingBytes = 0;
    kiln_localframereader m_reader;
};
