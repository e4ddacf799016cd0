#pragma once

#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace tarn {
class LibraryUse;
}

namespace TARN {
class TarnHandler2_0_0;
}

namespace localfarm {

/**
 * The stand-in's TARN storage server: a UDT listener on 127.0.0.1 whose connections are served by our own protocol
 * handler in server mode, one thread per connection.
 *
 * Storage lives under a folder the server owns (a temporary folder unless one is given): the handler's mount path,
 * with the application key appKey() (the one the client sends) mapped to the folder "/storage"; a user's root below
 * it is "/studio_<user>" (userRootPath(), the path the log-in gives), so a user's files lie in userFolder().
 * Rate-control plug-ins requested by a peer load from rateControlFolder().
 *
 * Strict (by default when LocalFarm::strictFromEnvironment() says so) it answers as the protocol alone has it: a
 * download's acknowledgement names no `mtime`, and it keeps no record of the source an uploader began with.
 */
class TarnStorage
{
public:
    /// @p folder: the storage folder to own; empty makes a temporary one.
    explicit TarnStorage(const QString& folder = QString());
    ~TarnStorage();
    TarnStorage(const TarnStorage&) = delete;
    TarnStorage& operator=(const TarnStorage&) = delete;

    /// Listens on 127.0.0.1 at @p port (0: any free port). False when the port cannot be bound.
    bool start(quint16 port = 0);
    /// Closes the listener and every connection and waits for their threads.
    void stop();
    quint16 port() const;

    static QString appKey() { return QStringLiteral("AMF"); }
    /// The rootPath a client of @p user sends.
    static QString userRootPath(const QString& user);
    /// The local folder that holds @p user's files (created when missing).
    QString userFolder(const QString& user) const;
    QString mountPath() const;
    /// Takes effect for the connections accepted after it.
    void setStrict(bool strict);
    bool strict() const;
    void setRateControlFolder(const QString& folder);
    QString rateControlFolder() const;
    /// Connections served so far.
    int connectionCount() const;
    /// Conversations opened so far (messages 3 and 4): one per connection, and one more after each "return".
    int greetingCount() const;
    /// Connections being served now.
    int openConnectionCount() const;
    /// Bytes of files sent to downloading clients so far, counted from where each download began.
    qint64 bytesSent() const;
    /// Asks the client of every open connection to pause its transfer, as the service does before it goes away.
    void pauseClients();

private:
    void acceptLoop();
    /// Takes every connection waiting on the listener.
    void acceptQueued();
    void serve(int socket);
    bool greet(int socket);
    void forget(int socket);
    void countSent(TARN::TarnHandler2_0_0& handler);

    std::unique_ptr<tarn::LibraryUse> m_library;
    QTemporaryDir m_ownFolder;
    QString m_mountPath;
    QString m_ccFolder;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_strict;
    std::atomic<int> m_connections{0};
    std::atomic<int> m_greetings{0};
    std::atomic<qint64> m_bytesSent{0};
    std::thread m_acceptThread;
    mutable std::mutex m_mutex;
    std::list<int> m_openSockets;
    std::list<std::thread> m_workers;
};

} // namespace localfarm
