#include "ScriptedFtpServer.h"

ScriptedFtpServer::ScriptedFtpServer(Script script, QByteArray greeting)
    : m_script(std::move(script))
    , m_greeting(std::move(greeting))
{
    connect(&m_server, &QTcpServer::newConnection, this, &ScriptedFtpServer::onConnection);
}

bool ScriptedFtpServer::listen(const QHostAddress& address)
{
    return m_server.listen(address, 0);
}

void ScriptedFtpServer::onConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        m_control = socket;
        connect(socket, &QTcpSocket::readyRead, this, &ScriptedFtpServer::onReadyRead);
        socket->write(m_greeting);
    }
}

void ScriptedFtpServer::onReadyRead()
{
    while (m_control && m_control->canReadLine()) {
        QByteArray line = m_control->readLine();
        line.chop(line.endsWith("\r\n") ? 2 : 1);
        lines.append(line);
        const QByteArray answer = m_script(line);
        if (!answer.isEmpty() && m_control)
            m_control->write(answer);
    }
}
