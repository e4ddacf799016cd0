#include "KNRetFileSender.h"

#include "BackgroundTransferProgram.h"
#include "kiln_localclient.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QTimer>

namespace {

const int kLongestRetryMs = 30000;

QString describe(const QJsonDocument& message)
{
    const QJsonObject data = message.object().value(QStringLiteral("data")).toObject();
    return data.value(QStringLiteral("src")).toString() + QLatin1Char('/')
           + data.value(QStringLiteral("name")).toString();
}

} // namespace

KNRetFileSender::KNRetFileSender(const QString& channel)
    : m_channel(channel)
    , m_retryTimer(new QTimer(this))
{
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer, &QTimer::timeout, this, &KNRetFileSender::deliver);
    moveToThread(&m_thread);
    m_thread.start(QThread::InheritPriority);
}

KNRetFileSender::~KNRetFileSender()
{
    QMetaObject::invokeMethod(this, &KNRetFileSender::closeClient, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QJsonDocument KNRetFileSender::handOverMessage(const QString& retFile)
{
    const QFileInfo file(retFile);
    const QJsonObject data{{QStringLiteral("name"), file.fileName()}, {QStringLiteral("src"), file.absolutePath()}};
    return QJsonDocument(QJsonObject{{QStringLiteral("data"), data}, {QStringLiteral("type"), 0}});
}

void KNRetFileSender::setRetryInterval(int ms)
{
    QMetaObject::invokeMethod(this, [this, ms] {
        m_retryIntervalMs = ms;
        m_retryDelayMs = ms;
    });
}

void KNRetFileSender::onSendData(QJsonDocument message)
{
    m_pending.append(message);
    // While a retry is due, the new one waits for it and goes out with the others.
    if (!m_retryTimer->isActive())
        deliver();
}

void KNRetFileSender::deliver()
{
    if (!m_client)
        openClient();
    // A connection that fails at once drops the client while this loop runs.
    for (; m_client && m_sent < m_pending.size(); ++m_sent)
        m_client->onSendData(m_pending.at(m_sent));
}

void KNRetFileSender::openClient()
{
    m_sent = 0;
    m_client = new kiln_localclient;
    m_client->setServerName(m_channel);
    connect(m_client, &kiln_localclient::sigConnectionFailed, this, &KNRetFileSender::onConnectionFailed);
    connect(m_client, &kiln_localclient::sigGetDataFromServer, this, &KNRetFileSender::onReply);
    m_client->initial();
}

void KNRetFileSender::closeClient()
{
    delete m_client;
    m_client = nullptr;
    m_sent = 0;
}

void KNRetFileSender::onConnectionFailed()
{
    if (!m_client)
        return;
    // Reached from the client's own signal: it goes once the signal has returned.
    m_client->disconnect(this);
    m_client->deleteLater();
    m_client = nullptr;
    m_sent = 0;
    if (m_pending.isEmpty() || m_retryTimer->isActive())
        return;
    QString failure;
    const bool started = BackgroundTransferProgram::start(m_channel, &failure);
    Q_EMIT SigLog(QStringLiteral("hand-over waits (%1): the background transfer program is not reachable; %2")
                      .arg(m_pending.size())
                      .arg(started ? QStringLiteral("started it again") : failure));
    m_retryTimer->start(m_retryDelayMs);
    m_retryDelayMs = qMin(m_retryDelayMs * 2, kLongestRetryMs);
}

void KNRetFileSender::onReply(QJsonDocument reply)
{
    // The program answers every hand-over in the order it was sent on this connection.
    if (m_sent == 0 || m_pending.isEmpty())
        return;
    const QJsonDocument answered = m_pending.takeFirst();
    --m_sent;
    m_retryDelayMs = m_retryIntervalMs;
    if (!reply.object().value(QStringLiteral("taken")).toBool())
        Q_EMIT SigLog(
            QStringLiteral("hand-over refused by the background transfer program: %1").arg(describe(answered)));
}
