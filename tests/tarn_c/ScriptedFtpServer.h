#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

/**
 * A raw FTP server for the replies a real server will not give: it sends a canned greeting and answers every
 * command line through a script function (an empty answer leaves the client waiting). It records the lines it got.
 */
class ScriptedFtpServer : public QObject
{
    Q_OBJECT

public:
    using Script = std::function<QByteArray(const QByteArray& line)>;

    explicit ScriptedFtpServer(Script script, QByteArray greeting = "220 ready\r\n");
    bool listen(const QHostAddress& address = QHostAddress::LocalHost);
    quint16 port() const { return m_server.serverPort(); }
    /// Lines received so far, without their line ends.
    QList<QByteArray> lines;
    /// The client's control connection.
    QTcpSocket* control() const { return m_control; }

private:
    void onConnection();
    void onReadyRead();

    Script m_script;
    QByteArray m_greeting;
    QTcpServer m_server;
    QPointer<QTcpSocket> m_control;
};
