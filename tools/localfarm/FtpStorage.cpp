#include "FtpStorage.h"

#include "kiln_paths.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace localfarm {

namespace {
constexpr int StartTimeoutMs = 15000;
constexpr int StopTimeoutMs = 5000;
const QString Python = QStringLiteral("/usr/bin/python3");
} // namespace

FtpStorage::FtpStorage()
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

FtpStorage::~FtpStorage()
{
    stop();
}

QString FtpStorage::scriptPath()
{
    return kiln_paths::applicationPath(QStringLiteral("localfarm_ftp.py"));
}

void FtpStorage::addAccount(const QString& user, const QString& password, const QString& home)
{
    QDir().mkpath(home);
    m_accounts.insert(user, password);
    m_homes.insert(user, home);
}

void FtpStorage::setThrottle(qint64 bytesPerSecond)
{
    m_throttle = bytesPerSecond;
}

bool FtpStorage::start(quint16 port)
{
    stop();
    QJsonArray accounts;
    for (auto it = m_accounts.cbegin(); it != m_accounts.cend(); ++it) {
        accounts.append(QJsonObject{{QStringLiteral("user"), it.key()},
                                    {QStringLiteral("password"), it.value()},
                                    {QStringLiteral("home"), m_homes.value(it.key())}});
    }
    const QJsonObject settings{{QStringLiteral("host"), QStringLiteral("127.0.0.1")},
                               {QStringLiteral("port"), int(port)},
                               {QStringLiteral("throttle"), double(m_throttle)},
                               {QStringLiteral("style"), m_style},
                               {QStringLiteral("active_timeout"), m_activeTimeout},
                               {QStringLiteral("rename_pause"), m_renamePauseMs / 1000.0},
                               {QStringLiteral("accounts"), accounts}};
    m_process.start(Python, {scriptPath()});
    if (!m_process.waitForStarted(StartTimeoutMs)) {
        m_error = QStringLiteral("cannot start %1: %2").arg(Python, m_process.errorString());
        return false;
    }
    m_process.write(QJsonDocument(settings).toJson(QJsonDocument::Compact) + '\n');
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(StartTimeoutMs)) {
            m_error = QStringLiteral("the FTP server did not report its port");
            stop();
            return false;
        }
    }
    const QByteArray line = m_process.readLine().trimmed();
    bool ok = false;
    m_port = line.startsWith("port ") ? quint16(line.mid(5).toUInt(&ok)) : 0;
    if (!ok || m_port == 0) {
        m_error = QStringLiteral("unexpected start line of the FTP server");
        stop();
        return false;
    }
    return true;
}

void FtpStorage::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Closing its input ends the server; a server that hangs is killed.
    m_process.closeWriteChannel();
    m_process.terminate();
    if (!m_process.waitForFinished(StopTimeoutMs)) {
        m_process.kill();
        m_process.waitForFinished(StopTimeoutMs);
    }
    m_port = 0;
}

} // namespace localfarm
