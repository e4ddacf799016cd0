#pragma once

// One connection of the plug-in endpoint: collects what the plug-in sends until a whole request is there,
// answers malformed ones itself and passes the body of each good one up with the connection's number.

#include "kiln_pluginwire.h"

#include <QAbstractSocket>
#include <QObject>

class QTcpSocket;

class kiln_pluginhandler : public QObject
{
    Q_OBJECT

public:
    kiln_pluginhandler(QTcpSocket* socket, int sequence);

    void setLogger(int id) { m_loggerId = id; }
    int sequence() const { return m_sequence; }
    // Answers the oldest request of this connection that still waits for the client; false when none waits.
    bool replyAnalysis(const QString& json);
    void abortConnection();

Q_SIGNALS:
    void sigWriterLog(int logId, int level, QString text, const wchar_t* _fileName, int _lineNum);
    void SigDisconnected();
    void SigApplyData(int, QString);

public Q_SLOTS:
    void SlotDealMessage();
    void SlotDisconnected();
    void SlotSocketError(QAbstractSocket::SocketError error);

private:
    void handleRequest(const QByteArray& message);
    void sendReply(int status, const QString& reason, const QString& body);
    void log(int level, const QString& text, const wchar_t* file, int line);

    QTcpSocket* m_socket;
    int m_loggerId = 0;
    int m_sequence;
    PluginReply m_reply;
    QByteArray m_buffer;
    int m_waitingAnswers = 0;
    bool m_ended = false;
};
