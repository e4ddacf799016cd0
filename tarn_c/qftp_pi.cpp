#include "qftp.h"

#include "tarn_c_ftplog.h"

#include <QFileDevice>
#include <QRegularExpression>

namespace {
constexpr char Unit[] = "qftp";

/// A command line as it may appear in a log: a PASS line shows the word PASS alone.
QString loggable(const QString& line)
{
    return line.startsWith(QLatin1String("PASS ")) ? QStringLiteral("PASS") : line;
}

QString loggable(const QStringList& lines)
{
    QStringList shown;
    shown.reserve(lines.size());
    for (const QString& line : lines)
        shown << loggable(line);
    return shown.join(QLatin1Char(' '));
}
} // namespace

#define PI_LOG(message) FTP_LOG(tarn_log::Debug, Unit, message)

QFtpPI::QFtpPI(QObject* parent)
    : QObject(parent)
    , dtp(this)
{
    m_commandSocket.setObjectName(QStringLiteral("QFtpPI_socket"));
    connect(&m_commandSocket, &QTcpSocket::hostFound, this, &QFtpPI::hostFound);
    connect(&m_commandSocket, &QTcpSocket::connected, this, &QFtpPI::connected);
    connect(&m_commandSocket, &QTcpSocket::disconnected, this, &QFtpPI::connectionClosed);
    connect(&m_commandSocket, &QTcpSocket::readyRead, this, &QFtpPI::readyRead);
    connect(&m_commandSocket, &QAbstractSocket::errorOccurred, this, &QFtpPI::socketError);
    connect(&dtp, &QFtpDTP::connectState, this, &QFtpPI::dtpConnectState);
}

QFtpPI::~QFtpPI()
{
    // The sockets go without their signals reaching a half-destroyed client.
    m_commandSocket.disconnect(this);
    dtp.disconnect(this);
}

void QFtpPI::connectToHost(const QString& host, quint16 port)
{
    Q_EMIT connectState(QFtp::HostLookup);
    m_commandSocket.connectToHost(host, port);
}

bool QFtpPI::sendCommands(const QStringList& lines)
{
    if (!m_pendingCommands.isEmpty())
        return false;
    if (m_commandSocket.state() != QAbstractSocket::ConnectedState || m_state != Idle) {
        Q_EMIT error(QFtp::NotConnected, QFtp::tr("Not connected"));
        return true;
    }
    m_pendingCommands = lines;
    startNextCmd();
    return true;
}

void QFtpPI::clearPendingCommands()
{
    m_cleared = true;
    rawCommand = false;
    m_pendingCommands.clear();
    dtp.abortConnection();
    m_currentCmd.clear();
    m_state = Idle;
}

void QFtpPI::abort()
{
    m_pendingCommands.clear();
    if (m_abortState != None)
        return;
    m_abortState = AbortStarted;
    m_commandSocket.write("ABOR\r\n", 6);
    if (m_currentCmd.startsWith(QLatin1String("STOR ")) || m_currentCmd.startsWith(QLatin1String("APPE "))
        || m_currentCmd.startsWith(QLatin1String("RETR ")))
        dtp.abortConnection();
}

void QFtpPI::hostFound()
{
    Q_EMIT connectState(QFtp::Connecting);
}

void QFtpPI::connected()
{
    m_state = Begin;
    m_commandSocket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    Q_EMIT connectState(QFtp::Connected);
}

void QFtpPI::connectionClosed()
{
    m_commandSocket.close();
    Q_EMIT connectState(QFtp::Unconnected);
}

void QFtpPI::delayedCloseFinished()
{
    Q_EMIT connectState(QFtp::Unconnected);
}

void QFtpPI::socketError(QAbstractSocket::SocketError e)
{
    const QString peer = m_commandSocket.peerName();
    // The reason goes first: a receiver of the state change reads it from the client's error text, which until
    // then holds only the blank of the command that started.
    if (e == QAbstractSocket::HostNotFoundError) {
        Q_EMIT error(QFtp::HostNotFound, QFtp::tr("Host %1 not found").arg(peer));
        Q_EMIT connectState(QFtp::Unconnected);
    } else if (e == QAbstractSocket::ConnectionRefusedError) {
        Q_EMIT error(QFtp::ConnectionRefused, QFtp::tr("Connection refused to host %1").arg(peer));
        Q_EMIT connectState(QFtp::Unconnected);
    } else if (e == QAbstractSocket::SocketTimeoutError) {
        Q_EMIT error(QFtp::ConnectionRefused, QFtp::tr("Connection timed out to host %1").arg(peer));
        Q_EMIT connectState(QFtp::Unconnected);
    }
}

void QFtpPI::readyRead()
{
    if (m_waitForDtpToClose) {
        PI_LOG(QStringLiteral("QFtpPI::readyRead for waitForDtpToClose "));
        return;
    }
    while (m_commandSocket.canReadLine()) {
        if (!readReplyLines())
            return;
        if (processReply())
            m_replyText.clear();
        if (m_waitForDtpToClose)
            return;
    }
}

/// Reads one whole reply into m_replyText and m_replyCode; false when it is not complete yet or breaks the rules.
bool QFtpPI::readReplyLines()
{
    const auto nextLine = [this] {
        const QString line = QString::fromLatin1(m_commandSocket.readLine());
        PI_LOG(QStringLiteral("QFtpPI::readyRead commandSocket readline %1").arg(line));
        return line;
    };
    QString line = nextLine();
    if (m_replyText.isEmpty()) {
        // A directory that exists already counts as made; a file the server does not have (550, or 450 from some
        // servers) has the size 0. Only a single-line reply is rewritten: the first line of a multi-line one reads
        // "550-".
        const QString code = line.split(QLatin1Char(' ')).first();
        const bool size = m_currentCmd.startsWith(QLatin1String("SIZE"));
        if (!rawCommand
            && ((code == QLatin1String("550") && (size || m_currentCmd.startsWith(QLatin1String("MKD"))))
                || (code == QLatin1String("450") && size)))
            line = QStringLiteral("213 0");
        if (line.size() < 3) {
            PI_LOG(QStringLiteral("QFtpPI::readyRead commandSocket protocol error1"));
            return false;
        }
        for (int i = 0; i < 3; ++i)
            m_replyCode[i] = static_cast<signed char>(line.at(i).unicode() - '0');
        if (m_replyCode[0] < 1 || m_replyCode[0] > 5 || m_replyCode[1] < 0 || m_replyCode[1] > 5 || m_replyCode[2] < 0
            || m_replyCode[2] > 9) {
            PI_LOG(QStringLiteral("QFtpPI::readyRead commandSocket protocol error2"));
            return false;
        }
    }
    const QString digits =
        QStringLiteral("%1%2%3").arg(int(m_replyCode[0])).arg(int(m_replyCode[1])).arg(int(m_replyCode[2]));
    const QString endMarker = digits + QLatin1Char(' ');
    const QString continuation = digits + QLatin1Char('-');
    while (line.left(4) != endMarker) {
        m_replyText += line.startsWith(continuation) ? line.mid(4) : line;
        if (!m_commandSocket.canReadLine()) {
            PI_LOG(QStringLiteral("QFtpPI::readyRead commandSocket error to readline"));
            return false;
        }
        line = nextLine();
    }
    m_replyText += line.mid(4);
    if (m_replyText.endsWith(QLatin1String("\r\n")))
        m_replyText.chop(2);
    return true;
}

bool QFtpPI::processReply()
{
    const int code = 100 * m_replyCode[0] + 10 * m_replyCode[1] + m_replyCode[2];
    m_lastReplyCode = code;
    // The completion of a transfer waits for its data connection to close, so no data is cut short; in active
    // mode also for a connection that has not been taken yet (unless the transfer was aborted).
    if (code == 226 || (code == 250 && m_currentCmd.startsWith(QLatin1String("RETR")))) {
        dtp.takeConnection();
        if (dtp.state() != QAbstractSocket::UnconnectedState || (m_abortState == None && dtp.awaitsConnection())) {
            m_waitForDtpToClose = true;
            return false;
        }
    }
    // An abort is answered by two final replies (the transfer's, then the ABOR's); a preliminary reply that was
    // already on its way when the ABOR went out is neither.
    if (m_replyCode[0] != 1) {
        if (m_abortState == AbortStarted) {
            m_abortState = WaitForAbortToFinish;
        } else if (m_abortState == WaitForAbortToFinish) {
            m_abortState = None;
            return true;
        }
    }

    const int first = m_replyCode[0];
    if (rawCommand && m_state == Waiting && first != 1) {
        rawCommand = false;
        m_state = Idle;
        Q_EMIT rawFtpReply(code, m_replyText);
        startNextCmd();
        return true;
    }
    if (m_state == Begin) {
        if (first != 2)
            return true;
        m_state = Idle;
        Q_EMIT finished(QFtp::tr("Connected to host %1").arg(m_commandSocket.peerName()));
    } else if (m_state == Waiting) {
        if (code == 202 || first < 1 || first > 5)
            m_state = Failure;
        else
            m_state = first == 1 ? Waiting : first == 2 ? Success : first == 3 ? Idle : Failure;
    } else {
        return true;
    }
    processSpecialReply(code);

    PI_LOG(QStringLiteral("QFtpDTP::processReply switch state %1").arg(int(m_state)));
    switch (m_state) {
    case Begin:
        PI_LOG(QStringLiteral("QFtpDTP::processReply state begin"));
        return true;
    case Waiting:
        PI_LOG(QStringLiteral("QFtpDTP::processReply state Waiting"));
        return true;
    case Success:
        PI_LOG(QStringLiteral("QFtpDTP::processReply state Success"));
        m_state = Idle;
        Q_FALLTHROUGH();
    case Idle:
        PI_LOG(QStringLiteral("QFtpDTP::processReply state Idle"));
        if (dtp.hasError()) {
            const QString message = dtp.errorMessage();
            dtp.clearError();
            if (failCommand(QFtp::UnknownError, message))
                return true;
        }
        PI_LOG(QStringLiteral("QFtpDTP::processReply state startNextCmd"));
        startNextCmd();
        return true;
    case Failure:
        PI_LOG(QStringLiteral("QFtpDTP::processReply state Failure"));
        if (m_currentCmd.startsWith(QLatin1String("EPSV"))) {
            extendedTransferCommands = false;
            m_pendingCommands.prepend(QStringLiteral("PASV\r\n"));
        } else if (m_currentCmd.startsWith(QLatin1String("EPRT"))) {
            extendedTransferCommands = false;
            m_pendingCommands.prepend(QStringLiteral("PORT\r\n"));
        } else if (failCommand(QFtp::UnknownError, m_replyText)) {
            return true;
        }
        PI_LOG(
            QStringLiteral("QFtpDTP::processReply state Failure pendingCommands= %1").arg(loggable(m_pendingCommands)));
        if (m_state != Waiting) {
            m_state = Idle;
            startNextCmd();
        }
        return true;
    }
    return true;
}

bool QFtpPI::failCommand(int code, const QString& text)
{
    // The client either fails its command, which clears this channel, or lets the reply pass (SIZE, ALLO,
    // OPTS UTF8); only then does the command go on with its next line.
    m_cleared = false;
    Q_EMIT error(code, text);
    return m_cleared;
}

bool QFtpPI::processSpecialReply(int code)
{
    if (code == 227 || code == 229) {
        quint16 port = 0;
        if (code == 227) {
            static const QRegularExpression numbers(QStringLiteral("(\\d+),(\\d+),(\\d+),(\\d+),(\\d+),(\\d+)"));
            const QRegularExpressionMatch m = numbers.match(m_replyText);
            if (!m.hasMatch())
                return false;
            port = quint16(m.capturedRef(5).toUInt() * 256 + m.capturedRef(6).toUInt());
        } else {
            const int open = m_replyText.indexOf(QLatin1Char('('));
            if (open < 0 || open + 1 >= m_replyText.size())
                return false;
            const QChar delimiter = m_replyText.at(open + 1);
            const QStringList parts = m_replyText.mid(open + 1).split(delimiter);
            port = quint16(parts.value(3).toUInt());
        }
        // The data connection goes to the control connection's peer, whatever host a 227 names.
        m_waitForDtpToConnect = true;
        dtp.connectToHost(m_commandSocket.peerAddress().toString(), port);
        return true;
    }
    if (code == 230) {
        if (m_currentCmd.startsWith(QLatin1String("USER ")) && !m_pendingCommands.isEmpty()
            && m_pendingCommands.first().startsWith(QLatin1String("PASS ")))
            m_pendingCommands.removeFirst();
        Q_EMIT connectState(QFtp::LoggedIn);
        return true;
    }
    if (code == 213 && m_currentCmd.startsWith(QLatin1String("SIZE "))) {
        applySizeReply();
        return true;
    }
    if (m_replyCode[0] == 1
        && (m_currentCmd.startsWith(QLatin1String("STOR ")) || m_currentCmd.startsWith(QLatin1String("APPE ")))) {
        dtp.waitForConnection();
        dtp.writeData();
        return true;
    }
    if (m_replyCode[0] == 1
        && (m_currentCmd.startsWith(QLatin1String("RETR ")) || m_currentCmd.startsWith(QLatin1String("LIST"))
            || m_currentCmd.startsWith(QLatin1String("MLSD")))) {
        dtp.takeConnection();
        return true;
    }
    return false;
}

/// The size reply carries the resume: an append continues after what the server holds, a download after what
/// the local device holds. A remote or local part larger than the whole starts the transfer over from 0.
void QFtpPI::applySizeReply()
{
    if (transferKind == QFtp::Put) {
        if (transferReplaces)
            return;
        const qint64 held = m_replyText.trimmed().toLongLong();
        QIODevice* device = dtp.device();
        if (device && held > device->size()) {
            PI_LOG(QStringLiteral("QFtpDTP::processReply remote part %1 larger than the file, store anew").arg(held));
            for (QString& line : m_pendingCommands) {
                if (line.startsWith(QLatin1String("APPE ")))
                    line.replace(0, 4, QStringLiteral("STOR"));
            }
            dtp.setBytesDone(0);
            device->seek(0);
            return;
        }
        PI_LOG(QStringLiteral("QFtpDTP::processReply setBytesDone %1").arg(held));
        dtp.setBytesDone(held);
        if (device)
            device->seek(held);
    } else if (transferKind == QFtp::Get) {
        dtp.setBytesTotal(m_replyText.simplified().toLongLong());
        QIODevice* device = dtp.device();
        qint64 held = device ? device->size() : 0;
        if (auto* file = qobject_cast<QFileDevice*>(device); file && held > dtp.bytesTotal()) {
            PI_LOG(QStringLiteral("QFtpDTP::processReply local part %1 larger than the file, fetch anew").arg(held));
            file->resize(0);
            held = 0;
            m_pendingCommands.prepend(QStringLiteral("REST 0\r\n"));
        }
        dtp.setBytesDone(held);
    }
}

/// Rewrites "PORT" and "PASV" for the connection's address family; false when no line can announce it.
bool QFtpPI::rewriteTransferLine(QString& line)
{
    const QHostAddress local = m_commandSocket.localAddress();
    const bool ipv6 = local.protocol() == QAbstractSocket::IPv6Protocol;
    if (line.startsWith(QLatin1String("PORT"))) {
        dtp.setExpectedPeer(m_commandSocket.peerAddress());
        if (ipv6 && extendedTransferCommands) {
            const int port = dtp.setupListener(local);
            if (port < 0)
                return false;
            line = QStringLiteral("EPRT |2|%1|%2|\r\n").arg(local.toString()).arg(port);
        } else if (local.protocol() == QAbstractSocket::IPv4Protocol) {
            const int port = dtp.setupListener(local);
            if (port < 0)
                return false;
            const quint32 a = local.toIPv4Address();
            line = QStringLiteral("PORT %1,%2,%3,%4,%5,%6\r\n")
                       .arg(a >> 24)
                       .arg((a >> 16) & 0xff)
                       .arg((a >> 8) & 0xff)
                       .arg(a & 0xff)
                       .arg(port >> 8)
                       .arg(port & 0xff);
        } else {
            return false;
        }
    } else if (line.startsWith(QLatin1String("PASV")) && ipv6 && extendedTransferCommands) {
        line = QStringLiteral("EPSV\r\n");
    }
    return true;
}

bool QFtpPI::startNextCmd()
{
    if (m_waitForDtpToConnect) {
        PI_LOG(QStringLiteral("QFtpPI::startNextCmd error waitForDtpToConnect"));
        return true;
    }
    if (m_pendingCommands.isEmpty()) {
        PI_LOG(QStringLiteral("QFtpPI::startNextCmd error pendingCommands is empty"));
        m_currentCmd.clear();
        Q_EMIT finished(m_replyText);
        return false;
    }
    QString line = m_pendingCommands.first();
    if (!rewriteTransferLine(line)) {
        // An IPv6 connection whose EPRT was refused cannot announce an active data connection: fail, not wait.
        m_currentCmd = line;
        Q_EMIT error(QFtp::UnknownError, QFtp::tr("Active mode is not possible on this connection"));
        return false;
    }
    m_currentCmd = line;
    m_pendingCommands.removeFirst();
    m_state = Waiting;
    PI_LOG(QStringLiteral("QFtpPI::startNextCmd write pendingCommands %1").arg(loggable(line)));
    const QByteArray bytes = line.toLatin1();
    if (m_commandSocket.write(bytes) != bytes.size())
        PI_LOG(QStringLiteral("QFtpPI::startNextCmd write pendingCommands error %1").arg(loggable(line)));
    return true;
}

void QFtpPI::dtpConnectState(int state)
{
    switch (state) {
    case QFtpDTP::DtpConnected:
        m_waitForDtpToConnect = false;
        startNextCmd();
        return;
    case QFtpDTP::DtpClosed:
        if (m_waitForDtpToClose) {
            m_waitForDtpToClose = false;
            if (!processReply())
                return;
            m_replyText.clear();
        }
        m_waitForDtpToClose = false;
        readyRead();
        return;
    case QFtpDTP::DtpHostNotFound:
    case QFtpDTP::DtpConnectionRefused:
        m_waitForDtpToClose = false;
        m_waitForDtpToConnect = false;
        if (!failCommand(QFtp::ConnectionRefused, QFtp::tr("Connection refused for data connection")))
            startNextCmd();
        return;
    default:
        return;
    }
}
