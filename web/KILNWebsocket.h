#pragma once

#include "kiln_web_export.h"

#include "kiln_auth_types.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QFuture>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>

#include <atomic>

class QWebSocket;

/**
 * The client's push channel: a websocket connection to the region's websocket server, over which the service pushes
 * job events (an output was cached, a task or a job finished).
 *
 * The object lives on a thread of its own together with its timers and socket. The credentials travel as compact
 * JSON in the opening request's "Server" header; a ping goes out every minute, a socket whose ping stays without a
 * pong for three minutes is closed, every close or error is followed by a new attempt five seconds later, and an
 * attempt that has not connected within three minutes is started again.
 *
 * Received events for this client are filtered by kind and download mode, coalesced per job and kind into one
 * pending message (gathering task and download ids), and handed on by a delivery task on the global thread pool at
 * most once per delivery tick through sigStatusChanged() and sigReceived(). Undelivered messages are kept across
 * runs in "msg_<region server name>.dat" in the user's data folder. The job id of the last message for this client
 * is kept across runs in the defaults file ("kiln.general/jobId"): read when the channel starts, written at most
 * once per store interval while it changes, and at the stop.
 *
 * The owner calls setLogger() and onInit(), may call slotJobStatus() directly from any thread, and destroys the
 * object from a thread other than the channel's; everything else reaches it through signal connections. The
 * interval setters are for tests and must be called before onInit().
 */
class KILN_WEB_EXPORT KILNWebsocket : public QObject
{
    Q_OBJECT

public:
    /**
     * @param url websocket server address of the user's region
     * @param userName the logged-in user; part of the handshake and of the message store's folder
     * @param token the log-in token; part of the handshake
     * @param clientId this client's id; part of the handshake, the ping payload and the event filter
     * @param serverName the region server's name; names the message store file
     */
    KILNWebsocket(const QString& url, const QString& userName, const QString& token, const QString& clientId,
                  const QString& serverName, QObject* parent = nullptr);
    /// Stops the channel: the timers, the delivery task and the thread end, pending messages and the last job id are
    /// saved.
    ~KILNWebsocket() override;

    /// One connection attempt (channel thread); does nothing without a valid url, user name, token and socket, or
    /// while connected.
    void connectHost();
    bool isConnected();
    void setLogger(int loggerId);

    void setPingInterval(int ms);
    void setPongTimeout(int ms);
    void setReconnectInterval(int ms);
    void setConnectTimeout(int ms);
    void setDeliveryInterval(int ms);
    /// The delivery tick (counted from 1) that let the delivery task through to the message it waits for or hands
    /// on; 0 before the first tick. A direct receiver of sigReceived() reads the tick its message went out on.
    quint64 deliveryTick() const;

Q_SIGNALS:
    void sigWriteLog(int loggerId, int level, QString text, const wchar_t* file, int line);
    void sigInit();
    void sigClose();
    /// A job event message handed on by the delivery task (indented JSON with "task_ids" and "download_ids"). Emitted
    /// from the delivery task's pool thread: a direct connection runs the receiver there.
    void sigReceived(const QString& data);
    /// The same text, just before sigReceived(), for every delivered message whose event is not "output_cached".
    void sigStatusChanged(const QString& data);
    /// A connection attempt is due.
    void sigConnect();
    void sigConnected();
    /// The socket closed while the channel was stopping (a close while running leads to a new attempt instead).
    void sigDisConnected();
    /// Declared for the owner's wiring; socket errors are retried, not reported.
    void sigError(QAbstractSocket::SocketError error, QString text);
    /// Watched jobs whose status or automatic-download state changed.
    void sigUpdateSubmittedJobs(QList<kiln_general_types::WebInfo> lstWebInfo);
    /// Declared for the owner's wiring; watched jobs are never removed while the channel lives.
    void sigDeleteSubmittedJobs(QList<kiln_general_types::WebInfo> lstWebInfo);
    /// The records handed to slotSubmittedJobs(), as received.
    void sigAddSubmittedJobs(QList<kiln_general_types::WebInfo> lstWebInfo);
    /// A copy of the whole watched list after each change.
    void sigLatestWebInfo(QList<kiln_general_types::WebInfo> lstWebInfo);
    /// One entry: job id -> the watched job's status, or -1 when the job is not watched.
    void sigJobStatus(QMap<QString, int> status);
    /// One entry: job id -> 4, for a job that finished rendering with automatic download on.
    void sigRenderEnd(QMap<QString, int> status);

public Q_SLOTS:
    /// Starts the channel once: creates the socket in the channel thread and makes the first attempt.
    void onInit();
    void slotInit();
    void slotClose();
    void slotUpdateSubmittedJobs(QList<kiln_general_types::WebInfo> lstWebInfo);
    void slotSubmittedJobs(QList<kiln_general_types::WebInfo> lstWebInfo);
    void slotLoadWebDataEnd(QList<kiln_general_types::WebInfo> lstWebInfo);
    void slotJobStatus(QString strJobId);
    void slotOnPing();
    void slotOnPong(quint64 elapsedTime, const QByteArray& payload);

private Q_SLOTS:
    void onReceived(const QString& text);
    void onConnected();
    void onClosed();
    void onError(QAbstractSocket::SocketError error);

private:
    QString getMsgPath(const QString& serverName) const;
    void loadMessages();
    void saveMessages();
    void queueMessage();

    void enqueue(const QString& jobId, const QString& event, const QString& taskId, const QString& downloadId,
                 QJsonObject message);
    /// Writes @p jobId to the defaults file as the last job id (channel thread).
    void storeLastJobId(const QString& jobId);
    void onConnectTimeout();
    void closeSocket();
    void log(int level, const QString& text, const wchar_t* file, int line);

    std::atomic<int> m_loggerId{-1};
    QString m_url;
    QString m_userName;
    QString m_token;
    QString m_serverName;
    QString m_clientId;
    QWebSocket* m_socket = nullptr;

    QMutex m_messageMutex;
    QWaitCondition m_messageCondition;
    QStringList m_pendingMessages;
    QMap<QString, QString> m_pendingByKey;

    QThread m_thread;
    QFuture<void> m_delivery;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stopping{false};

    QMutex m_tickMutex;
    QWaitCondition m_tickCondition;
    quint64 m_tickCount = 0; ///< guarded by m_tickMutex; a tick is never missed by a waiter that checks it
    std::atomic<quint64> m_deliveryTick{0};

    QTimer m_tickTimer;
    QTimer m_reconnectTimer;
    QTimer m_pingTimer;
    QTimer m_pongTimeoutTimer;
    QTimer m_connectTimeoutTimer;
    int m_pingIntervalMs = 60000;
    int m_pongTimeoutMs = 180000;
    int m_reconnectIntervalMs = 5000;
    int m_connectTimeoutMs = 180000;
    int m_deliveryIntervalMs = 5000;

    QList<kiln_general_types::WebInfo> m_watchedJobs;
    QReadWriteLock m_watchedLock;

    int m_receivedCount = 0;
    /// The job id of the last message that passed the client filter, and the one the defaults file holds (it is
    /// kept across runs there): both channel thread.
    bool m_reconnectRequested = false;

    /// Lines logged before setLogger() (the message store is read in the constructor), handed on once it is set.
    struct EarlyLine
    {
        int level;
        QString text;
        const wchar_t* file;
        int line;
    };
    QList<EarlyLine> m_earlyLines;
    bool m_constructing = true;
    std::atomic<bool> m_initRequested{false};
};
