#include "VsftpdServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

#include <pwd.h>
#include <unistd.h>

namespace {
constexpr int StartTimeoutMs = 10000;
constexpr int Attempts = 5;

QString userName()
{
    const passwd* entry = getpwuid(geteuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

/// A port that was free a moment ago.
quint16 freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}
} // namespace

VsftpdServer::~VsftpdServer()
{
    stop();
}

bool VsftpdServer::start(const QString& home)
{
    stop();
    // The port is chosen before the server binds it: another program may take it in between, so try again.
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        if (startAt(home, freePort()))
            return true;
    }
    return false;
}

bool VsftpdServer::startAt(const QString& home, quint16 port)
{
    const QString root = qEnvironmentVariable("KILN_VSFTPD_ROOT");
    const QString program = root + QStringLiteral("/usr/sbin/vsftpd");
    if (root.isEmpty() || !QFile::exists(program)) {
        m_error = QStringLiteral("no unpacked vsftpd in KILN_VSFTPD_ROOT (%1)").arg(root);
        return false;
    }
    if (port == 0 || !writeConfig(home, port))
        return false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), root + QStringLiteral("/lib"));
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(program, {m_dir.filePath(QStringLiteral("vsftpd.conf"))});
    m_port = port;
    const QDeadlineTimer deadline(StartTimeoutMs);
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
        if (answers())
            return true;
        m_process.waitForFinished(50);
    }
    m_error = QStringLiteral("vsftpd did not answer on port %1: %2")
                  .arg(port)
                  .arg(QString::fromLocal8Bit(m_process.readAll()));
    stop();
    return false;
}

bool VsftpdServer::writeConfig(const QString& home, quint16 port)
{
    const QStringList lines{
        QStringLiteral("listen=YES"),
        QStringLiteral("listen_ipv6=NO"),
        QStringLiteral("listen_address=127.0.0.1"),
        QStringLiteral("listen_port=%1").arg(port),
        QStringLiteral("background=NO"),
        QStringLiteral("run_as_launching_user=YES"),
        QStringLiteral("ftp_username=%1").arg(userName()),
        QStringLiteral("anonymous_enable=YES"),
        QStringLiteral("local_enable=NO"),
        QStringLiteral("no_anon_password=YES"),
        QStringLiteral("anon_root=%1").arg(home),
        QStringLiteral("write_enable=YES"),
        QStringLiteral("anon_upload_enable=YES"),
        QStringLiteral("anon_mkdir_write_enable=YES"),
        QStringLiteral("anon_other_write_enable=YES"),
        QStringLiteral("anon_world_readable_only=NO"),
        QStringLiteral("anon_umask=022"),
        QStringLiteral("pasv_enable=YES"),
        QStringLiteral("pasv_address=127.0.0.1"),
        QStringLiteral("port_enable=YES"),
        QStringLiteral("connect_from_port_20=NO"),
        QStringLiteral("seccomp_sandbox=NO"),
        QStringLiteral("isolate=NO"),
        QStringLiteral("isolate_network=NO"),
        QStringLiteral("xferlog_enable=NO"),
        QStringLiteral("dirmessage_enable=NO"),
        QStringLiteral("max_per_ip=0"),
        QStringLiteral("idle_session_timeout=120"),
        QStringLiteral("anon_max_rate=%1").arg(m_maxRate),
    };
    QFile file(m_dir.filePath(QStringLiteral("vsftpd.conf")));
    const QByteArray text = lines.join(QLatin1Char('\n')).toUtf8() + '\n';
    if (!m_dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        m_error = QStringLiteral("cannot write the vsftpd configuration");
        return false;
    }
    return true;
}

bool VsftpdServer::answers() const
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_port);
    if (!socket.waitForConnected(200))
        return false;
    return socket.waitForReadyRead(1000) && socket.readLine().startsWith("220");
}

void VsftpdServer::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    m_port = 0;
}
