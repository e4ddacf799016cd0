#include "kiln_pluginhandler.h"

#include "kiln_log.h"
#include "kiln_socketpeek.h"

#include <QLoggingCategory>
#include <QTcpSocket>

Q_LOGGING_CATEGORY(lcPluginAssist, "kiln.pluginassist", QtWarningMsg)

namespace {
// Requests and replies are logged, but never more than this of them.
const int kLogExcerpt = 2048;

QString excerpt(const QString& text)
{
    return text.size() <= kLogExcerpt ? text : text.left(kLogExcerpt) + QStringLiteral("...");
}
} // namespace

kiln_pluginhandler::kiln_pluginhandler(QTcpSocket* socket, int sequence)
    : m_socket(socket)
    , m_sequence(sequence)
{
    m_age.start();
    // A finished connection's socket goes with its handler instead of piling up in the server until it closes.
    m_socket->setParent(this);
    connect(m_socket, &QIODevice::readyRead, this, &kiln_pluginhandler::SlotDealMessage);
    connect(m_socket, &QAbstractSocket::disconnected, this, &kiln_pluginhandler::SlotDisconnected);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &kiln_pluginhandler::SlotSocketError);
    m_requestTimer.setSingleShot(true);
    connect(&m_requestTimer, &QTimer::timeout, this, &kiln_pluginhandler::onRequestTimeout);
    // A connection that waited in the server may have read its request already, and its readyRead reached nobody.
    // Read on the next turn, once the owner has joined the handler's signals.
    if (m_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &kiln_pluginhandler::SlotDealMessage, Qt::QueuedConnection);
}

void kiln_pluginhandler::startRequestTimer(int milliseconds)
{
    m_requestTimer.start(milliseconds);
}

void kiln_pluginhandler::onRequestTimeout()
{
    log(kiln_log::Error,
        QStringLiteral("Client request not complete after %1 ms, %2 bytes buffered; connection closed.")
            .arg(m_requestTimer.interval())
            .arg(m_buffer.size()),
        KILN_LOG_HERE);
    closeUnanswered();
}

void kiln_pluginhandler::closeUnanswered()
{
    m_buffer.clear();
    m_ended = true;
    m_socket->abort();
    Q_EMIT SigDisconnected();
}

void kiln_pluginhandler::log(int level, const QString& text, const wchar_t* file, int line)
{
    Q_EMIT sigWriterLog(m_loggerId, level, text, file, line);
}

void kiln_pluginhandler::SlotDealMessage()
{
    // One request per connection: what follows it is not read.
    if (m_requestTaken) {
        m_socket->readAll();
        return;
    }
    m_buffer += m_socket->readAll();
    int requestBytes = 0;
    const kiln_pluginwire::Framing framing = kiln_pluginwire::frame(m_buffer, requestBytes);
    if (framing == kiln_pluginwire::Framing::Incomplete)
        return;
    m_requestTaken = true;
    m_requestTimer.stop();
    const QByteArray message = m_buffer;
    m_buffer.clear();
    if (framing == kiln_pluginwire::Framing::TooLarge) {
        log(kiln_log::Error, QStringLiteral("Client request too large, %1 bytes buffered.").arg(message.size()),
            KILN_LOG_HERE);
        sendReply(400, QStringLiteral("Bad Request"), QString());
        return;
    }
    handleRequest(message);
}

void kiln_pluginhandler::handleRequest(const QByteArray& message)
{
    const QString text = QString::fromUtf8(message);
    qCDebug(lcPluginAssist).noquote() << "Recv from http client: " << excerpt(text);
    log(kiln_log::Debug, QStringLiteral("Recv from http client: \n[\n%1\n]").arg(excerpt(text)), KILN_LOG_HERE);
    const PluginRequest request = kiln_pluginwire::parseRequest(message);
    if (request.error) {
        log(kiln_log::Error, QStringLiteral("Parse client request error, error string %1").arg(request.errorText),
            KILN_LOG_HERE);
        sendReply(400, QStringLiteral("Bad Request"), QString());
    } else if (request.hasBody) {
        log(kiln_log::Debug, QStringLiteral("Apply client request data: \n[\n%1\n]").arg(excerpt(request.body)),
            KILN_LOG_HERE);
        m_waitsForAnswer = true;
        Q_EMIT SigApplyData(m_sequence, request.body);
    } else {
        log(kiln_log::Error, QStringLiteral("Client request has no body info."), KILN_LOG_HERE);
        sendReply(400, QStringLiteral("Bad Request"), QString());
    }
}

bool kiln_pluginhandler::hasArrivedBytes() const
{
    return !m_buffer.isEmpty() || m_socket->bytesAvailable() > 0
           || kiln_socketpeek::hasArrivedBytes(m_socket->socketDescriptor());
}

bool kiln_pluginhandler::replyAnalysis(const QString& json)
{
    if (!m_waitsForAnswer)
        return false;
    m_waitsForAnswer = false;
    log(kiln_log::Debug, QStringLiteral("Seq: [%1], reply to client: [%2]").arg(m_sequence).arg(excerpt(json)),
        KILN_LOG_HERE);
    sendReply(200, QStringLiteral("OK"), json);
    return true;
}

void kiln_pluginhandler::sendReply(int status, const QString& reason, const QString& body)
{
    m_reply = PluginReply();
    m_reply.status = status;
    m_reply.reason = reason;
    m_reply.headers.append({QStringLiteral("cache-control"), QStringLiteral("no-cache")});
    m_reply.body = body;
    const QByteArray text = kiln_pluginwire::buildResponse(m_reply);
    qCDebug(lcPluginAssist).noquote() << "Reply: [" << excerpt(QString::fromUtf8(text)) << "]";
    log(kiln_log::Debug, QStringLiteral("Reply to http client:\n[\n%2\n]").arg(excerpt(QString::fromUtf8(text))),
        KILN_LOG_HERE);
    m_socket->write(text);
    // The plug-in sends one request per connection: the reply ends it, once its bytes are out.
    m_socket->disconnectFromHost();
}

void kiln_pluginhandler::abortConnection()
{
    m_ended = true;
    m_socket->abort();
    log(kiln_log::Debug, QStringLiteral("Abort connect."), KILN_LOG_HERE);
}

void kiln_pluginhandler::SlotDisconnected()
{
    if (m_ended)
        return;
    m_ended = true;
    log(kiln_log::Debug, QStringLiteral("Socket disconnected."), KILN_LOG_HERE);
    Q_EMIT SigDisconnected();
}

void kiln_pluginhandler::SlotSocketError(QAbstractSocket::SocketError error)
{
    if (m_ended)
        return;
    m_ended = true;
    log(kiln_log::Debug, QStringLiteral("Socket error, error code %1.").arg(static_cast<int>(error)), KILN_LOG_HERE);
    Q_EMIT SigDisconnected();
}
