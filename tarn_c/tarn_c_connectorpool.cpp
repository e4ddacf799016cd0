#include "tarn_c_connectorpool.h"

#include "tarn_c_log.h"
#include "tarn_c_timing.h"
#include "TarnCcc.h"

#include <netdb.h>
#include <sys/socket.h>
#include <udt/udt.h>

#include <QMutexLocker>

namespace {
constexpr int MaxConnectAttempts = 3;
constexpr int SendBufferBytes = 1024000;
} // namespace

TarnConnectorPool::TarnConnectorPool()
{
    UDT::startup();
    connect(&m_timer, &QTimer::timeout, this, &TarnConnectorPool::_checkConnectorBroken, Qt::QueuedConnection);
    m_timer.start();
}

TarnConnectorPool::~TarnConnectorPool()
{
    m_alive = false;
    m_timer.stop();
    // UDT counts its users: when another part of the process still uses it, cleanup() closes nothing, so the
    // idle connections are closed here, and their servers are not left waiting on them.
    QList<int> idle;
    {
        const QMutexLocker lock(&m_mutex);
        idle = m_idle.keys();
        m_idle.clear();
    }
    for (int socket : qAsConst(idle))
        UDT::close(socket);
    UDT::cleanup();
}

bool TarnConnectorPool::AcquireConnector(TarnConnector& out, const TarnTransConfig& config,
                                         const std::atomic<bool>& running)
{
    {
        const QMutexLocker lock(&m_mutex);
        for (auto it = m_idle.begin(); it != m_idle.end(); ++it) {
            const TarnConfig& idle = it->config.tarnConfig;
            if (idle.host == config.tarnConfig.host && idle.port == config.tarnConfig.port) {
                out = it.value();
                m_idle.erase(it);
                break;
            }
        }
    }
    if (out.socket == UDT::INVALID_SOCK) {
        out.config = config;
        for (int attempt = 1;; ++attempt) {
            out.socket = Connect(out.config);
            if (out.socket != UDT::INVALID_SOCK || !out.config.bRetrans || attempt >= MaxConnectAttempts || !m_alive
                || !running)
                break;
        }
    }
    return out.socket != UDT::INVALID_SOCK;
}

int TarnConnectorPool::Connect(const TarnTransConfig& config)
{
    ++m_connectAttempts;
    addrinfo hints{};
    hints.ai_flags = AI_PASSIVE;
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* resolved = nullptr;
    const QByteArray host = config.tarnConfig.host.toUtf8();
    const QByteArray port = config.tarnConfig.port.toUtf8();
    if (getaddrinfo(host.constData(), port.constData(), &hints, &resolved) != 0)
        return UDT::INVALID_SOCK;
    UDTSOCKET socket = UDT::socket(resolved->ai_family, resolved->ai_socktype, resolved->ai_protocol);
    if (socket != UDT::INVALID_SOCK) {
        const int mss = config.tarnConfig.mss;
        const int sendBuffer = SendBufferBytes;
        UDT::setsockopt(socket, 0, UDT_MSS, &mss, sizeof(mss));
        UDT::setsockopt(socket, 0, UDT_SNDBUF, &sendBuffer, sizeof(sendBuffer));
        // UDT keeps a clone of the factory: every connection gets its own rate-control object.
        TARN_CCC::TarnCccFactory factory;
        UDT::setsockopt(socket, 0, UDT_CC, &factory, sizeof(&factory));
        if (UDT::connect(socket, resolved->ai_addr, int(resolved->ai_addrlen)) == UDT::ERROR) {
            UDT::close(socket);
            socket = UDT::INVALID_SOCK;
        } else {
            // UDT copies a whole struct linger: hand it one of its real size, zeroed (linger off).
            linger off{};
            UDT::setsockopt(socket, 0, UDT_LINGER, &off, sizeof(off));
        }
    }
    freeaddrinfo(resolved);
    return socket;
}

bool TarnConnectorPool::ReleaseConnector(TarnConnector connector)
{
    if (!m_alive)
        return false;
    const QMutexLocker lock(&m_mutex);
    if (connector.socket == UDT::INVALID_SOCK)
        return false;
    const auto held = m_idle.find(connector.socket);
    if (held != m_idle.end()) {
        held->lastUsed = QDateTime::currentDateTime();
        return false;
    }
    connector.lastUsed = QDateTime::currentDateTime();
    m_idle.insert(connector.socket, connector);
    return true;
}

int TarnConnectorPool::IdleCount()
{
    const QMutexLocker lock(&m_mutex);
    return m_idle.size();
}

void TarnConnectorPool::_checkConnectorBroken()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 limit = tarn_timing::poolIdleMs();
    QList<int> expired;
    {
        const QMutexLocker lock(&m_mutex);
        for (auto it = m_idle.begin(); it != m_idle.end();) {
            if (now - it->lastUsed.toMSecsSinceEpoch() > limit) {
                expired.append(it.key());
                it = m_idle.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (int socket : qAsConst(expired)) {
        TARN_DEBUG(QStringLiteral("%1 socket=%2 %3")
                       .arg(QStringLiteral("_checkConnectorTimeout"))
                       .arg(socket)
                       .arg(QStringLiteral("timeout.")));
        UDT::close(socket);
    }
}
