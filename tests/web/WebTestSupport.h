#pragma once

#include <QMutex>
#include <QObject>
#include <QStringList>

#include <memory>

class KILNWebsocket;

/// Collects a channel's log lines from whatever thread writes them.
class LogCollector : public QObject
{
    Q_OBJECT

public:
    explicit LogCollector(KILNWebsocket* channel);

    QStringList lines() const;
    /// Lines written at @p level that contain @p text.
    int count(const QString& text, int level = 0) const;

private:
    void add(int level, const QString& text);

    mutable QMutex m_mutex;
    QStringList m_lines;
    QList<int> m_levels;
};

struct ChannelIntervals
{
    int ping = 60000;
    int pongTimeout = 180000;
    int reconnect = 5000;
    int connectTimeout = 180000;
    int delivery = 5000;
};

/// A channel with the given intervals, not yet started.
std::unique_ptr<KILNWebsocket> makeChannel(const QString& url, const QString& userName, const QString& token,
                                           const QString& clientId, const QString& serverName,
                                           const ChannelIntervals& intervals);

/// Every gap between consecutive times lies in [min, max); a gap outside is reported as a warning.
bool gapsWithin(const QList<qint64>& times, qint64 min, qint64 max);
