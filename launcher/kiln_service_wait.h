#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <atomic>

class QNetworkAccessManager;
class kiln_messagebox_dialog;

/**
 * The wait for the service at the start of a pass that follows a lost connection. It asks the service's address
 * at once and then every retry interval; while nothing answers, one notice says so and offers to try again now or
 * to quit. Any HTTP answer counts as the service being back; only a network failure counts as gone. The probe is
 * its own request, outside the HTTP engine, so the wait adds nothing to the engine's lost-connection count.
 */
class kiln_service_wait : public QObject
{
    Q_OBJECT
public:
    explicit kiln_service_wait(const QUrl& service, QObject* parent = nullptr);
    ~kiln_service_wait() override;

    /// The retry interval of the waits made from now on (10 s unless a test shortens it).
    static void setDefaultRetryInterval(int ms);

    /// Returns true once the service answers (at once when it does), false when the user chose to quit.
    bool wait();

Q_SIGNALS:
    /// The notice is shown; the wait goes on behind it.
    void sigNoticeShown(kiln_messagebox_dialog* notice);

private:
    /// Whether the service answers one request (within the retry interval).
    bool answers();

    const QUrl m_service;
    QNetworkAccessManager* m_network;
    int m_retryInterval;
    static std::atomic<int> s_defaultRetryInterval;
};
