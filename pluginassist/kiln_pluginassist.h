#pragma once

// The client's local HTTP endpoint for DCC plug-ins. It lives on a thread of its own, listens on 127.0.0.1 at
// the port of "kiln.general/httpserverport" (probed upwards when taken), serves only connections whose other end
// belongs to the user it runs as (another user's connection is reset as it is accepted, and told of in a few log
// lines however many come), hands the body of every good request to the client with the connection's number
// (SigApplyData) and sends the client's answer (SlotAnalysisReply) back on that connection. A local program cannot
// starve it: it keeps a bounded number of connections (a newcomer pushes out the oldest one whose request is not yet
// whole), closes a connection whose request is not whole in time, and after an accept error (no descriptors left)
// pauses briefly before it accepts again.

#include "kiln_pluginassist_export.h"

#include <QAbstractSocket>
#include <QMap>
#include <QObject>
#include <QThread>
#include <QVariantMap>

#include <atomic>

class QTimer;
class kiln_pluginhandler;
class kiln_pluginserver;
class kiln_refusalreport;

class KILN_PLUGINASSIST_EXPORT kiln_pluginassist : public QObject
{
    Q_OBJECT

public:
    kiln_pluginassist();
    ~kiln_pluginassist() override;

    void Start();
    void setLogger(int id) { m_loggerId = id; }

    // Pause between two listening attempts (tests shorten it).
    void setProbePauseMs(int milliseconds) { m_probePauseMs = milliseconds; }
    // The most connections kept open at once; the time a plug-in has to send its whole request; the pause after
    // an accept error; the time a new connection keeps its place before a newer one may push it out. Set before
    // Start.
    void setMaxConnections(int count) { m_maxConnections = count; }
    void setEvictionGraceMs(int milliseconds) { m_evictionGraceMs = milliseconds; }
    void setRequestTimeoutMs(int milliseconds) { m_requestTimeoutMs = milliseconds; }
    void setAcceptRetryMs(int milliseconds) { m_acceptRetryMs = milliseconds; }
    // The refused connections of other users are logged as one line per this window. Set before Start.
    void setRefusalReportMs(int milliseconds) { m_refusalReportMs = milliseconds; }
    static int defaultMaxConnections() { return 64; }
    static int defaultRequestTimeoutMs() { return 10000; }
    static int defaultEvictionGraceMs() { return 500; }
    static int defaultRefusalReportMs() { return 10000; }
    static void setNextSequenceForTest(int sequence);

Q_SIGNALS:
    void sigWriterLog(int logId, int level, QString text, const wchar_t* _fileName, int _lineNum);
    void sigInit();
    void sigClose();
    void SigApplyData(int, QString);
    void SigUpdatePluginCfg(QVariantMap);

public Q_SLOTS:
    void SlotInit();
    void SlotClose();
    void SlotNewConnection();
    void SlotAcceptError(QAbstractSocket::SocketError error);
    void SlotSocketDisconnect();
    void SlotAnalysisReply(int seq, QString json);

private:
    bool listenFromConfiguredPort();
    /// Whether a new connection can have a place.
    enum class Room {
        Free,   ///< a place is free, or was freed by pushing out an idle connection
        NotYet, ///< the oldest idle connection is still within its grace
        None,   ///< every connection has sent: the newcomer is refused
    };

    void queueTake();
    void takePendingConnections();
    int takeSequence();
    /// Frees a place by dropping the oldest connection whose plug-in has sent nothing, once it is @p graceMs old.
    Room dropOldestUnfinished(int graceMs);
    void removeHandler(kiln_pluginhandler* handler);
    void log(int level, const QString& text, const wchar_t* file, int line);

    std::atomic<int> m_loggerId{0};
    QThread m_thread;
    int m_port = 9999;
    QMap<int, kiln_pluginhandler*> m_handlers;
    QList<int> m_acceptOrder; ///< the live connections' numbers, oldest first
    kiln_pluginserver* m_server = nullptr;
    kiln_refusalreport* m_refusals = nullptr;
    QTimer* m_acceptRetry = nullptr;
    QTimer* m_takeRetry = nullptr; ///< takes the waiting connections once the oldest idle one's grace is over
    bool m_takeQueued = false;
    std::atomic<bool> m_closing{false};
    std::atomic<int> m_probePauseMs{100};
    std::atomic<int> m_maxConnections{defaultMaxConnections()};
    std::atomic<int> m_requestTimeoutMs{defaultRequestTimeoutMs()};
    std::atomic<int> m_acceptRetryMs{100};
    std::atomic<int> m_evictionGraceMs{defaultEvictionGraceMs()};
    std::atomic<int> m_refusalReportMs{defaultRefusalReportMs()};
};
