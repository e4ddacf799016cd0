#include "KNRetFileSender.h"

#include "kiln_localclient.h"

#include <QFileInfo>
#include <QJsonObject>

KNRetFileSender::KNRetFileSender(const QString& channel)
    : m_channel(channel)
{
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

void KNRetFileSender::onSendData(QJsonDocument message)
{
    if (!m_client || !m_client->isUsable()) {
        closeClient();
        m_client = new kiln_localclient;
        m_client->setServerName(m_channel);
        connect(m_client, &kiln_localclient::sigMessagesDropped, this, &KNRetFileSender::SigDropped);
        m_client->initial();
    }
    m_client->onSendData(message);
}

void KNRetFileSender::closeClient()
{
    delete m_client;
    m_client = nullptr;
}
