#include "WebTestSupport.h"

#include "KILNWebsocket.h"

LogCollector::LogCollector(KILNWebsocket* channel)
{
    connect(
        channel, &KILNWebsocket::sigWriteLog, this,
        [this](int, int level, const QString& text, const wchar_t*, int) { add(level, text); }, Qt::DirectConnection);
}

QStringList LogCollector::lines() const
{
    const QMutexLocker lock(&m_mutex);
    return m_lines;
}

int LogCollector::count(const QString& text, int level) const
{
    const QMutexLocker lock(&m_mutex);
    int n = 0;
    for (int i = 0; i < m_lines.size(); ++i) {
        if (m_lines.at(i).contains(text) && (level == 0 || m_levels.at(i) == level))
            ++n;
    }
    return n;
}

void LogCollector::add(int level, const QString& text)
{
    const QMutexLocker lock(&m_mutex);
    m_lines << text;
    m_levels << level;
}

std::unique_ptr<KILNWebsocket> makeChannel(const QString& url, const QString& userName, const QString& token,
                                           const QString& clientId, const QString& serverName,
                                           const ChannelIntervals& intervals)
{
    auto channel = std::make_unique<KILNWebsocket>(url, userName, token, clientId, serverName);
    channel->setPingInterval(intervals.ping);
    channel->setPongTimeout(intervals.pongTimeout);
    channel->setReconnectInterval(intervals.reconnect);
    channel->setConnectTimeout(intervals.connectTimeout);
    channel->setDeliveryInterval(intervals.delivery);
    return channel;
}

bool gapsWithin(const QList<qint64>& times, qint64 min, qint64 max)
{
    for (int i = 1; i < times.size(); ++i) {
        const qint64 gap = times.at(i) - times.at(i - 1);
        if (gap < min || gap >= max) {
            qWarning("gap %lld outside [%lld, %lld)", gap, min, max);
            return false;
        }
    }
    return true;
}
