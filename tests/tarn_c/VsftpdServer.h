#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

/**
 * Debian's vsftpd as a test's server: the package that fetch-vsftpd.sh unpacked into the build (its folder in
 * KILN_VSFTPD_ROOT), run as a child in the foreground on 127.0.0.1 at a free port with a configuration of its own.
 * Passive connections are announced as 127.0.0.1, active ones go out from any port. Without root's help vsftpd
 * cannot check passwords or change its root, so it runs as the launching user, takes the anonymous login and lets
 * it write: FTP paths are the machine's own, and a test names its files by their absolute paths.
 */
class VsftpdServer
{
public:
    VsftpdServer() = default;
    ~VsftpdServer();
    VsftpdServer(const VsftpdServer&) = delete;
    VsftpdServer& operator=(const VsftpdServer&) = delete;

    /// Starts the server with @p home as the login's first folder; false, with lastError(), when it does not run.
    bool start(const QString& home);
    void stop();
    /// Limits each data connection to @p bytesPerSecond (0: none); takes effect at the next start().
    void setMaxRate(qint64 bytesPerSecond) { m_maxRate = bytesPerSecond; }
    quint16 port() const { return m_port; }
    QString lastError() const { return m_error; }
    /// The login the server takes (any password).
    static QString user() { return QStringLiteral("anonymous"); }

private:
    bool startAt(const QString& home, quint16 port);
    bool writeConfig(const QString& home, quint16 port);
    bool answers() const;

    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    qint64 m_maxRate = 0;
    QString m_error;
};
