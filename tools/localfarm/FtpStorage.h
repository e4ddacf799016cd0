#pragma once

#include <QHash>
#include <QProcess>
#include <QString>

namespace localfarm {

/**
 * The stand-in's FTP storage: a pyftpdlib server (Debian's python3-pyftpdlib, run with /usr/bin/python3) on
 * 127.0.0.1 as a child process, one home per account under the storage folder it is given, so the TARN and the
 * FTP storage see the same files. Accounts go to the server on its standard input, never on its command line.
 */
class FtpStorage
{
public:
    /// @p storageFolder: the folder that holds one folder per user (TarnStorage's "<mount>/storage").
    explicit FtpStorage(const QString& storageFolder);
    ~FtpStorage();
    FtpStorage(const FtpStorage&) = delete;
    FtpStorage& operator=(const FtpStorage&) = delete;

    /// An account whose home is userFolder(@p user); takes effect at the next start().
    void addAccount(const QString& user, const QString& password);
    /// Limits each data connection to @p bytesPerSecond (0: none); takes effect at the next start().
    void setThrottle(qint64 bytesPerSecond);
    /// Starts the server on 127.0.0.1 at @p port (0: a free port). False, with the reason in lastError(), when
    /// the server does not start.
    bool start(quint16 port = 0);
    void stop();
    quint16 port() const { return m_port; }
    QString userFolder(const QString& user) const;
    QString lastError() const { return m_error; }
    /// The server script: "<application dir>/localfarm_ftp.py".
    static QString scriptPath();

private:
    QString m_storageFolder;
    QHash<QString, QString> m_accounts;
    qint64 m_throttle = 0;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};

} // namespace localfarm
