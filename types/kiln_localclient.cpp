#include "kiln_localclient.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocalSocket>
#include <QLoggingCategory>

#include "kiln_localsocket_name.h"
#include "kiln_logmask.h"
#include "kiln_types_logging.h"

namespace {

// Bounded wait in the destructor so that a message written just before the client goes is not cut off.
const int kFlushOnCloseMs = 1000;

} // namespace

kiln_localclient::kiln_localclient(QObject* parent)
    : QObject(parent)
    , m_serverName(KILN_LOCAL_CHANNEL_NAME)
    , m_reader(kiln_localframereader::BigEndian)
{
    m_reader.setMaxFrameLength(kiln_localsocket_name::configuredMaxFrameLength());
}

kiln_localclient::~kiln_localclient()
{
    if (m_socket) {
        if (m_socket->state() == QLocalSocket::ConnectedState && m_socket->bytesToWrite() > 0)
            m_socket->waitForBytesWritten(kFlushOnCloseMs);
        m_socket->disconnectFromServer();
        delete m_socket;
    }
}

void kiln_localclient::setServerName(const QString& name)
{
    m_serverName = name;
}

void kiln_localclient::setMaxFrameLength(qint64 bytes)
{
    m_reader.setMaxFrameLength(bytes);
}

bool kiln_localclient::isConnected() const
{
    return m_socket && m_socket->state() == QLocalSocket::ConnectedState;
}

bool kiln_localclient::isUsable() const
{
    return m_socket
           && (m_socket->state() == QLocalSocket::ConnectedState || m_socket->state() == QLocalSocket::ConnectingState);
}

void kiln_localclient::initial()
{
    if (m_socket)
        return;
    m_socket = new QLocalSocket();
    connect(m_socket, &QLocalSocket::readyRead, this, &kiln_localclient::onReadyReadData);
    connect(m_socket, &QLocalSocket::connected, this, &kiln_localclient::onConnected);
    connect(m_socket, &QLocalSocket::errorOccurred, this, &kiln_localclient::onSocketError);
    m_socket->connectToServer(kiln_localsocket_name::fullName(m_serverName), QIODevice::ReadWrite);
}

void kiln_localclient::onSendData(QJsonDocument document)
{
    const QByteArray text = document.toJson(QJsonDocument::Compact);
    if (isConnected()) {
        qCDebug(lcLocalSocket) << "kiln_localclient::onSendData: connected";
        m_socket->write(kiln_localframereader::encode(text, kiln_localframereader::LittleEndian));
        m_socket->flush();
    } else if (m_socket && m_socket->state() == QLocalSocket::ConnectingState
               && m_waitingBytes + text.size() <= m_reader.maxFrameLength()) {
        m_waiting.append(kiln_localframereader::encode(text, kiln_localframereader::LittleEndian));
        m_waitingBytes += text.size();
    } else {
        qCDebug(lcLocalSocket) << "kiln_localclient::onSendData: not connected, message dropped";
        Q_EMIT sigMessagesDropped(1);
    }
    if (!QLoggingCategory::defaultCategory()->isDebugEnabled())
        return;
    // Messages may carry credentials of the hand-over; the trace shows them masked.
    const QJsonValue masked =
        kiln_logmask::maskJson(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
    const QByteArray traced = masked.isArray() ? QJsonDocument(masked.toArray()).toJson(QJsonDocument::Compact)
                                               : QJsonDocument(masked.toObject()).toJson(QJsonDocument::Compact);
    qCDebug(lcLocalSocket).noquote() << QStringLiteral("kiln_localclient::onSendData: ") + QString::fromUtf8(traced);
}

void kiln_localclient::onConnected()
{
    for (const QByteArray& frame : qAsConst(m_waiting))
        m_socket->write(frame);
    m_waiting.clear();
    m_waitingBytes = 0;
    m_socket->flush();
}

void kiln_localclient::onSocketError()
{
    const int dropped = m_waiting.size();
    if (dropped > 0)
        qCWarning(lcLocalSocket) << "kiln_localclient: connection failed," << dropped << "messages dropped";
    m_waiting.clear();
    m_waitingBytes = 0;
    if (dropped > 0)
        Q_EMIT sigMessagesDropped(dropped);
    Q_EMIT sigConnectionFailed();
}

void kiln_localclient::onReadyReadData()
{
    if (!m_socket)
        return;
    QList<QByteArray> frames;
    const kiln_localframereader::Result result = m_reader.read(m_socket, &frames);
    for (const QByteArray& body : qAsConst(frames))
        Q_EMIT sigGetDataFromServer(QJsonDocument::fromJson(body));
    if (result == kiln_localframereader::FrameTooLarge) {
        qWarning() << "kiln_localclient: frame from the server exceeds the limit; closing the connection";
        m_reader.reset();
        m_socket->abort();
    }
}
