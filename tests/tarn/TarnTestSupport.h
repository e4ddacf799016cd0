#pragma once

#include "TarnHandler2_0_0.h"
#include "tarn_udt.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <memory>

namespace tarn_test {

class CaptureAppender;

/// Lines written to the transfer log while the object lives (the root category at every level).
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines();
    bool contains(const QString& text);

private:
    CaptureAppender* m_appender; ///< owned by the root category while added
    QStringList m_lines;
};

/// A connected UDT pair on loopback: first() the connecting end, second() the accepted end.
class UdtPair
{
public:
    /// @p rateControl installs the rate control on both ends.
    explicit UdtPair(bool rateControl = false);
    ~UdtPair();
    UdtPair(const UdtPair&) = delete;
    UdtPair& operator=(const UdtPair&) = delete;

    bool isValid() const { return m_first != -1 && m_second != -1; }
    int first() const { return m_first; }
    int second() const { return m_second; }
    /// Sends raw bytes on @p socket.
    static bool sendRaw(int socket, const QByteArray& bytes);
    void closeFirst();
    void closeSecond();

private:
    tarn::LibraryUse m_library;
    int m_first = -1;
    int m_second = -1;
};

/**
 * The client end of TARN as the transfer client core drives it: one connection to a storage server with the rate
 * control installed and the greeting done, and one handler running tasks on it.
 */
class TarnTestClient
{
public:
    TarnTestClient();
    ~TarnTestClient();
    TarnTestClient(const TarnTestClient&) = delete;
    TarnTestClient& operator=(const TarnTestClient&) = delete;

    /// Connects to 127.0.0.1:@p port and greets; false when the server does not accept.
    bool connect(quint16 port);
    /// Messages 3 and 4: opens a conversation, as on every connection taken from the client core's pool.
    bool greet();
    int socket() const { return m_socket; }
    TARN::TarnHandler2_0_0& handler() { return *m_handler; }
    /// A fresh handler for the next task (a paused or cancelled one is not reused).
    void renewHandler();

    /// Runs one task with the common parameters (endPoint, sockets, rootPath, appKey, ...) plus @p params.
    bool run(const QMap<QString, QString>& params);
    bool upload(const QString& localFolder, const QString& name, const QString& remoteFolder,
                const QString& verify = QStringLiteral("md5"), bool replace = false);
    bool download(const QString& remoteFolder, const QString& name, const QString& localFolder,
                  const QString& verify = QStringLiteral("md5"), bool replace = false);
    bool createDir(const QString& remoteFolder);
    /// Runs a listing and gathers every page.
    bool list(const QString& remoteFolder, QList<QMap<QString, QString>>& pages);
    /// Message 5 "return".
    bool giveBack();
    /// Closes the socket, as the client core does after a pause or cancel.
    void close();

    QString rootPath = QStringLiteral("/studio_alice"); ///< the stand-in storage's root of "alice"
    QString appKey = QStringLiteral("AMF");
    QString mac = QStringLiteral("a1b2c3d4e5f6");
    /// Where uploads keep the records of their sources: one folder for every client of the process, as the client
    /// core's configuration folder is.
    QString uploadRecords = processUploadRecords();
    std::int64_t done = 0;
    std::int64_t total = 0;

private:
    static QString processUploadRecords();

    tarn::LibraryUse m_library;
    std::atomic<int> m_socket{-1}; ///< close() may come while a task runs on another thread
    QString m_serverSocket;
    std::unique_ptr<TARN::TarnHandler2_0_0> m_handler;
};

/// Writes @p size bytes of a repeating pattern (sparse when @p sparse) to @p path.
bool writeFile(const QString& path, qint64 size, bool sparse = false);
QByteArray md5Of(const QString& path);

} // namespace tarn_test
