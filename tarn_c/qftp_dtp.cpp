#include "qftp.h"

#include "kiln_paths.h"
#include "tarn_c_ftplog.h"

#include <QDebug>
#include <QFileInfo>
#include <QSettings>

namespace {
constexpr char Unit[] = "qftp";
constexpr int DefaultBlockKiB = 100;
constexpr int MaxBlockKiB = 1024;
/// A download's arrivals gather in one block of this size, which the device takes whole.
constexpr int ReadBlockBytes = MaxBlockKiB * 1024;
/// On a slow link a part block goes to the device after this long, so the local file keeps up with the transfer.
constexpr int HeldBlockMs = 200;

/// Whether @p command brings a listing over the data connection: in the Unix or DOS form, or in MLSD's.
bool isListing(const QString& command)
{
    return command.startsWith(QLatin1String("LIST")) || command.startsWith(QLatin1String("MLSD"));
}
} // namespace

#define DTP_LOG(message) FTP_LOG(tarn_log::Debug, Unit, message)

QFtpDTP::QFtpDTP(QFtpPI* pi)
    : m_pi(pi)
    , m_settings(std::make_unique<QSettings>(kiln_paths::applicationPath(QStringLiteral("data/com.kiln.users.ini")),
                                             QSettings::IniFormat))
{
    m_listener.setObjectName(QStringLiteral("QFtpDTP active state server"));
    connect(&m_listener, &QTcpServer::newConnection, this, &QFtpDTP::setupSocket);
    m_settings->beginGroup(QStringLiteral("kiln.ftp"));
}

QFtpDTP::~QFtpDTP() = default;

void QFtpDTP::setDevice(QIODevice* device)
{
    writeReadBlock();
    m_device = device;
}

void QFtpDTP::setBytesTotal(qint64 total)
{
    m_bytesTotal = total;
    m_bytesDone = 0;
    Q_EMIT dataTransferProgress(0, total);
}

void QFtpDTP::setBytesDone(qint64 done)
{
    m_bytesDone = done;
    Q_EMIT dataTransferProgress(done, m_bytesTotal);
}

void QFtpDTP::joinSocket(QTcpSocket* socket)
{
    connect(socket, &QTcpSocket::connected, this, &QFtpDTP::socketConnected);
    connect(socket, &QTcpSocket::readyRead, this, &QFtpDTP::socketReadyRead);
    connect(socket, &QAbstractSocket::errorOccurred, this, &QFtpDTP::socketError);
    connect(socket, &QTcpSocket::disconnected, this, &QFtpDTP::socketConnectionClosed);
    connect(socket, &QTcpSocket::bytesWritten, this, &QFtpDTP::socketBytesWritten);
}

void QFtpDTP::connectToHost(const QString& host, quint16 port)
{
    m_leftover.clear();
    m_listener.close();
    delete m_socket;
    m_socket = new QTcpSocket(this);
    m_socket->setObjectName(QStringLiteral("QFtpDTP Passive state socket"));
    joinSocket(m_socket);
    m_socket->connectToHost(host, port);
}

int QFtpDTP::setupListener(const QHostAddress& address)
{
    if (!m_listener.isListening() && !m_listener.listen(address, 0))
        return -1;
    return m_listener.serverPort();
}

void QFtpDTP::takeConnection()
{
    if (!m_listener.isListening())
        return;
    // The server's connection may still wait in the system's queue while its replies are read already.
    if (!m_listener.hasPendingConnections())
        m_listener.waitForNewConnection(0);
    if (m_listener.hasPendingConnections())
        setupSocket();
}

void QFtpDTP::waitForConnection()
{
    if (!m_listener.isListening())
        return;
    takeConnection();
    // An upload's connection may come after its preliminary reply: write when it arrives.
    m_writeOnConnect = !m_socket || m_socket->state() != QAbstractSocket::ConnectedState;
}

void QFtpDTP::setupSocket()
{
    while (QTcpSocket* incoming = m_listener.nextPendingConnection()) {
        if (!m_expectedPeer.isNull() && !incoming->peerAddress().isEqual(m_expectedPeer)) {
            DTP_LOG(QStringLiteral("QFtpDTP::setupSocket refused a data connection from another host"));
            incoming->abort();
            incoming->deleteLater();
            continue;
        }
        delete m_socket;
        m_socket = incoming;
        m_socket->setParent(this);
        m_socket->setObjectName(QStringLiteral("QFtpDTP Active state socket"));
        joinSocket(m_socket);
        m_listener.close();
        if (m_writeOnConnect) {
            m_writeOnConnect = false;
            writeData();
        }
        return;
    }
}

void QFtpDTP::socketConnected()
{
    Q_EMIT connectState(DtpConnected);
}

void QFtpDTP::socketError(QAbstractSocket::SocketError error)
{
    DTP_LOG(QStringLiteral("QFtpDTP::socketError %1").arg(int(error)));
    if (error == QAbstractSocket::HostNotFoundError)
        Q_EMIT connectState(DtpHostNotFound);
    else if (error == QAbstractSocket::ConnectionRefusedError)
        Q_EMIT connectState(DtpConnectionRefused);
}

void QFtpDTP::socketConnectionClosed()
{
    if (!m_socket)
        return;
    // Bytes that came with the close still belong to a download.
    if (m_device && m_socket->isOpen() && m_socket->bytesAvailable() > 0 && !isListing(m_pi->currentCommand()))
        readIntoDevice();
    writeReadBlock();
    m_device = nullptr;
    m_leftover = m_socket->isOpen() ? m_socket->readAll() : QByteArray();
    Q_EMIT connectState(DtpClosed);
}

void QFtpDTP::socketBytesWritten(qint64 bytes)
{
    m_bytesDone += bytes;
    Q_EMIT dataTransferProgress(m_bytesDone, m_bytesTotal);
    if (m_writeMore)
        writeData();
}

void QFtpDTP::dataReadyRead()
{
    writeData();
}

void QFtpDTP::socketReadyRead()
{
    if (!m_socket) {
        DTP_LOG(QStringLiteral(" QFtpDTP::socketReadyRead socket is null"));
        return;
    }
    if (m_pi->currentCommand().isEmpty()) {
        DTP_LOG(QStringLiteral(" QFtpDTP::socketReadyRead currentCommand is empty"));
        m_socket->close();
        Q_EMIT connectState(DtpClosed);
        return;
    }
    if (m_pi->abortState() == QFtpPI::AbortStarted) {
        m_socket->readAll();
        return;
    }
    if (isListing(m_pi->currentCommand())) {
        readListing();
        return;
    }
    if (m_device) {
        readIntoDevice();
        return;
    }
    DTP_LOG(QStringLiteral("QFtpDTP::socketReadyRead dataTransferProgress2 %1 %2").arg(m_bytesDone).arg(m_bytesTotal));
    Q_EMIT dataTransferProgress(m_bytesDone + m_socket->bytesAvailable(), m_bytesTotal);
    Q_EMIT readyRead();
}

void QFtpDTP::readListing()
{
    while (m_socket && m_socket->canReadLine()) {
        const QByteArray line = m_socket->readLine();
        QUrlInfo info;
        const bool machine = m_pi->currentCommand().startsWith(QLatin1String("MLSD"));
        if (machine ? parseMlsd(line, &info) : parseDir(line, QString(), &info))
            Q_EMIT listInfo(info);
        else if (line.endsWith("No such file or directory\r\n"))
            m_error = QString::fromLatin1(line);
    }
}

void QFtpDTP::readIntoDevice()
{
    if (m_readBlock.isEmpty())
        m_readBlock.resize(ReadBlockBytes);
    // The progress receivers may let more data arrive: take it in the same pass.
    while (m_socket && m_socket->bytesAvailable() > 0) {
        const qint64 read = m_socket->read(m_readBlock.data() + m_readFill, m_readBlock.size() - m_readFill);
        if (read <= 0)
            break;
        if (m_readFill == 0)
            m_readHeld.start();
        m_readFill += int(read);
        m_bytesDone += read;
        if (m_readFill == m_readBlock.size())
            writeReadBlock();
        DTP_LOG(
            QStringLiteral("QFtpDTP::socketReadyRead dataTransferProgress1 %1 %2").arg(m_bytesDone).arg(m_bytesTotal));
        Q_EMIT dataTransferProgress(m_bytesDone, m_bytesTotal);
    }
    if (m_readFill > 0 && m_readHeld.elapsed() >= HeldBlockMs)
        writeReadBlock();
}

void QFtpDTP::writeReadBlock()
{
    if (m_readFill > 0 && m_device)
        m_device->write(m_readBlock.constData(), m_readFill);
    m_readFill = 0;
}

int QFtpDTP::bufferSize()
{
    // Read again only when the file changed, so a change made during an upload applies from the next block on.
    const QFileInfo file(m_settings->fileName());
    const qint64 stamp = file.exists() ? file.lastModified().toMSecsSinceEpoch() * 31 + file.size() : -2;
    if (stamp == m_settingsStamp && m_blockKiB > 0)
        return m_blockKiB;
    m_settings->sync();
    bool ok = false;
    qint64 value = m_settings->value(QStringLiteral("buffersize")).toLongLong(&ok);
    if (!ok)
        value = 0;
    if (value > MaxBlockKiB) {
        value = MaxBlockKiB;
        m_settings->setValue(QStringLiteral("buffersize"), MaxBlockKiB);
        m_settings->sync();
    } else if (value <= 0) {
        value = DefaultBlockKiB;
        m_settings->setValue(QStringLiteral("buffersize"), DefaultBlockKiB);
        m_settings->sync();
    }
    const QFileInfo written(m_settings->fileName());
    m_settingsStamp = written.exists() ? written.lastModified().toMSecsSinceEpoch() * 31 + written.size() : -2;
    m_blockKiB = int(value);
    return m_blockKiB;
}

void QFtpDTP::writeData()
{
    // In active mode the socket may still be the last transfer's until the server's new connection arrives.
    if (!m_socket || !m_device || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    m_writeMore = false;
    QByteArray block(qint64(bufferSize()) * 1024, Qt::Uninitialized);
    const qint64 read = m_device->read(block.data(), block.size());
    if (read > 0)
        m_socket->write(block.constData(), read);
    if (read < 0 || (!m_device->isSequential() && m_device->atEnd())) {
        if (m_bytesDone == 0 && m_socket->bytesToWrite() == 0)
            Q_EMIT dataTransferProgress(0, m_bytesTotal);
        // Queued bytes still go out; the server sees the end of the file.
        m_socket->disconnectFromHost();
        m_device = nullptr;
    }
    if (m_device)
        m_writeMore = true;
}

QByteArray QFtpDTP::readAll()
{
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState) {
        const QByteArray data = m_socket->readAll();
        m_bytesDone += data.size();
        return data;
    }
    const QByteArray data = m_leftover;
    m_leftover.clear();
    return data;
}

qint64 QFtpDTP::bytesAvailable() const
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return m_leftover.size();
    return m_socket->bytesAvailable();
}

QAbstractSocket::SocketState QFtpDTP::state() const
{
    return m_socket ? m_socket->state() : QAbstractSocket::UnconnectedState;
}

void QFtpDTP::abortConnection()
{
    m_writeMore = false;
    m_writeOnConnect = false;
    // What arrived before the abort is the device's, as if it had been written on arrival.
    writeReadBlock();
    m_device = nullptr;
    m_listener.close();
    if (m_socket)
        m_socket->abort();
}
