#pragma once

// The client's local HTTP endpoint for DCC plug-ins. It lives on a thread of its own, listens on 127.0.0.1 at
// the port of "kiln.general/httpserverport" (probed upwards when taken), hands the body of every good request to
// the client with the connection's number (SigApplyData) and sends the client's answer (SlotAnalysisReply) back
// on that connection.

#include "kiln_pluginassist_export.h"

#include <QAbstractSocket>
#include <QMap>
#include <QObject>
#include <QThread>
#include <QVariantMap>

#include <atomic>

class QTcpServer;
class kiln_pluginhandler;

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
    int takeSequence();
    void log(int level, const QString& text, const wchar_t* file, int line);

    std::atomic<int> m_loggerId{0};
    QThread m_thread;
    int m_port = 9999;
    QMap<int, kiln_pluginhandler*> m_handlers;
    QTcpServer* m_server = nullptr;
    std::atomic<bool> m_closing{false};
    int m_probePauseMs = 100;
};
