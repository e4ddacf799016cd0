#pragma once

#include <QList>
#include <QObject>
#include <QVariant>

#include <type_traits>

/**
 * Records the emissions of a signal sent from another thread, on the thread that made the spy, one list of
 * arguments per emission. Read only there, with QTRY_* on its size: it never races with the sender, and an emission
 * that comes before the test starts to wait is counted. QSignalSpy::wait() misses that one, since it waits for an
 * emission after the count it finds, and its list is filled on the sender's thread.
 */
class QueuedSpy : public QObject, public QList<QVariantList>
{
public:
    template <typename Sender, typename... Args> QueuedSpy(const Sender* sender, void (Sender::*signal)(Args...))
    {
        connect(
            sender, signal, this,
            [this](std::decay_t<Args>... args) { append(QVariantList{QVariant::fromValue(args)...}); },
            Qt::QueuedConnection);
    }
};
