#pragma once

#include "kiln_localframereader.h"
#include "kiln_types_export.h"

#include <QJsonDocument>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

/**
 * The listening end of the local-socket channel (the background transfer program). Serves one client at a time,
 * the latest to connect. Client frames are a 4-byte little-endian length and compact JSON; frames to the client
 * are a Qt data-stream byte array (big-endian length). The socket is per user (see kiln_localsocket_name) and
 * accessible to the user only; a frame longer than the cap closes that client's connection.
 */
class KILN_TYPES_EXPORT kiln_localserver : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_localserver)

public:
    explicit kiln_localserver(QObject* parent = nullptr);
    ~kiln_localserver() override;

    /**
     * Starts listening on @p name. @return 0 when another server already answers on it (nothing is started),
     * 1 when this object listens (a stale socket of a dead server is replaced).
     */
    int initial(const QString& name);

    /// Cap on a client frame's length; by default the setting "kiln.localsocket/maxFrameBytes" (64 MiB).
    void setMaxFrameLength(qint64 bytes);
    qint64 maxFrameLength() const;
    /// The socket's full name (a path in the user's runtime folder on Unix); empty before initial().
    QString fullServerName() const;
    /// Whether listen() succeeded.
    bool isListening() const;

Q_SIGNALS:
    /// One message from the client; an empty document when its text was not JSON.
    void sigGetMsgFromClient(QJsonDocument document);

public Q_SLOTS:
    /// Sends one message to the current client.
    void onSendData(QJsonDocument document);

private Q_SLOTS:
    void onNewConnection();
    void onLostConnection();
    void onReadyReadData();

private:
    int isServerRun(const QString& name);

    QLocalServer* m_server = nullptr;
    QString m_name;
    QLocalSocket* m_client = nullptr;
    kiln_localframereader m_reader;
};
