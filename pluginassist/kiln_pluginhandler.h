#pragma once

// One connection of the plug-in endpoint: collects what the plug-in sends until its one request is whole,
// answers a malformed one itself and passes the body of a good one up with the connection's number. The
// connection closes after its reply, and unanswered when its request is not whole within the request time-out.
// Its other end is the user's own: the endpoint's server refused other users' connections as it accepted them.

#include "kiln_pluginwire.h"

#include <QAbstractSocket>
#include <QObject>
#include <QElapsedTimer>
#include <QTimer>

class QTcpSocket;

class kiln_pluginhandler : public QObject
{
    Q_OBJECT

public:
    // Takes the socket over from the server that accepted it.
    kiln_pluginhandler(QTcpSocket* socket, int sequence);

    void setLogger(int id) { m_loggerId = id; }
    int sequence() const { return m_sequence; }
    // Starts the time the plug-in has to send its whole request.
    void startRequestTimer(int milliseconds);
    // True while the request was passed up and its answer is still to come.
    bool waitsForAnswer() const { return m_waitsForAnswer; }
    // True when the plug-in's bytes have reached this side, whether or not the event loop has read them yet.
    bool hasArrivedBytes() const;
    // Since the connection was taken.
    qint64 ageMs() const { return m_age.elapsed(); }
    // Answers the request of this connection and closes it; false when no request waits for its answer.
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
    void onRequestTimeout();
    void closeUnanswered();
    void log(int level, const QString& text, const wchar_t* file, int line);

    QTcpSocket* m_socket;
    int m_loggerId = 0;
    int m_sequence;
    PluginReply m_reply;
    QByteArray m_buffer;
    QTimer m_requestTimer;
    QElapsedTimer m_age;
    bool m_requestTaken = false;
    bool m_waitsForAnswer = false;
    bool m_ended = false;
};
