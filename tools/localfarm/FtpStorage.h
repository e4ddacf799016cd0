#pragma once

#include <QHash>
#include <QProcess>
#include <QString>

namespace localfarm {

/**
 * The stand-in's FTP storage: a pyftpdlib server (Debian's python3-pyftpdlib, run with /usr/bin/python3) on
 * 127.0.0.1 as a child process, one home per account; LocalFarm gives each user the TARN storage's folder, so both
 * serve the same files. Accounts go to the server on its standard input, never on its command line.
 */
class FtpStorage
{
public:
    FtpStorage();
    ~FtpStorage();
    FtpStorage(const FtpStorage&) = delete;
    FtpStorage& operator=(const FtpStorage&) = delete;

    /// An account whose home is @p home (created when missing); takes effect at the next start().
    void addAccount(const QString& user, const QString& password, const QString& home);
    /// Limits each data connection to @p bytesPerSecond (0: none); takes effect at the next start().
    void setThrottle(qint64 bytesPerSecond);
    /// Makes the server answer in another server's style (see localfarm_ftp.py; empty: its own); takes effect
    /// at the next start().
    void setStyle(const QString& style) { m_style = style; }
    /// How long the server waits for an active data connection to be made (0: pyftpdlib's 30 s); at next start().
    void setActiveTimeout(int seconds) { m_activeTimeout = seconds; }
    /// How long the server holds its reply to each RNFR (0: not at all); at the next start().
    void setRenamePause(int ms) { m_renamePauseMs = ms; }
    /// Starts the server on 127.0.0.1 at @p port (0: a free port). False, with the reason in lastError(), when
    /// the server does not start.
    bool start(quint16 port = 0);
    void stop();
    quint16 port() const { return m_port; }
    /// The home of @p user's account.
    QString userFolder(const QString& user) const { return m_homes.value(user); }
    QString lastError() const { return m_error; }
    /// The server script: "<application dir>/localfarm_ftp.py".
    static QString scriptPath();

private:
    QHash<QString, QString> m_accounts;
    QHash<QString, QString> m_homes;
    qint64 m_throttle = 0;
    QString m_style;
    int m_activeTimeout = 0;
    int m_renamePauseMs = 0;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};

} // namespace localfarm
