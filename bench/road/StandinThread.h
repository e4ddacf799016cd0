#pragma once

#include <QObject>
#include <QStringList>
#include <QThread>

#include <memory>

#include "RoadClient.h"

/**
 * The road's stand-in service on a thread of its own. In the field the service runs on other machines; in-process
 * on the client's GUI thread its routes, render clock and storage would count as the client's stalls. Point a
 * RoadClient at it with useService(address()).
 */
class StandinThread
{
public:
    explicit StandinThread(const QString& storageFolder)
    {
        m_thread.setObjectName(QStringLiteral("standin"));
        m_context.moveToThread(&m_thread);
        m_thread.start();
        // Made and started on its thread: its sockets, timers and child programs belong there.
        QMetaObject::invokeMethod(
            &m_context,
            [this, storageFolder] {
                m_farm = std::make_unique<RoadFarm>(storageFolder);
                if (m_farm->start())
                    m_address = m_farm->address();
            },
            Qt::BlockingQueuedConnection);
    }
    ~StandinThread()
    {
        QMetaObject::invokeMethod(
            &m_context, [this] { m_farm.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    StandinThread(const StandinThread&) = delete;
    StandinThread& operator=(const StandinThread&) = delete;

    bool isStarted() const { return !m_address.isEmpty(); }
    /// Address, push channel, TARN port and FTP port, as RoadClient::useService() takes them.
    QStringList address() const { return m_address; }

private:
    QThread m_thread;
    QObject m_context;
    std::unique_ptr<RoadFarm> m_farm;
    QStringList m_address;
};
