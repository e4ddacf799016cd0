#include "qftp.h"

#include "tarn_c_ftplog.h"

#include <QDebug>
#include <QIODevice>
#include <QTimer>

#include <atomic>
#include <list>

namespace {
constexpr char Unit[] = "qftp";

// Ids grow across every client of the process, so a job never mistakes one connection's command for another's.
std::atomic<int> g_nextCommandId{1};

/// True when @p text cannot go into a command line: CR or LF would end the line early, NUL is not allowed.
bool breaksLine(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) || text.contains(QChar(0));
}
} // namespace

#define QFTP_LOG(message) FTP_LOG(tarn_log::Debug, Unit, message)

/// One queued command.
struct QFtpCommandRecord
{
    int id = 0;
    QFtp::Command command = QFtp::None;
    QStringList rawCmds;
    QIODevice* device = nullptr;
    bool badArgument = false;
};

class QFtpPrivate
{
public:
    explicit QFtpPrivate(QFtp* owner)
        : q(owner)
    {
    }
    ~QFtpPrivate()
    {
        for (QFtpCommandRecord* record : pending)
            delete record;
    }

    int addCommand(QFtp::Command command, const QStringList& lines, const QStringList& arguments,
                   QIODevice* device = nullptr);
    void finishCommand(bool error);

    QFtpPI pi;
    std::list<QFtpCommandRecord*> pending;
    bool closeWaitsForStateChange = false;
    QFtp::State state = QFtp::Unconnected;
    QFtp::TransferMode transferMode = QFtp::Passive;
    QFtp::Error error = QFtp::NoError;
    QString errorString = QFtp::tr("Unknown error");
    QFtp* const q;
};

int QFtpPrivate::addCommand(QFtp::Command command, const QStringList& lines, const QStringList& arguments,
                            QIODevice* device)
{
    auto* record = new QFtpCommandRecord;
    record->id = g_nextCommandId.fetch_add(1);
    record->command = command;
    record->rawCmds = lines;
    record->device = device;
    for (const QString& argument : arguments)
        record->badArgument = record->badArgument || breaksLine(argument);
    pending.push_back(record);
    // The id reaches the caller before commandStarted(id) is emitted.
    if (pending.size() == 1)
        QTimer::singleShot(0, q, &QFtp::_q_startNextCommand);
    return record->id;
}

/// Ends the running command with success: the next one starts at once.
void QFtpPrivate::finishCommand(bool error)
{
    QFtpCommandRecord* record = pending.front();
    Q_EMIT q->commandFinished(record->id, error);
    pending.remove(record);
    delete record;
    if (pending.empty())
        Q_EMIT q->done(error);
    else if (error)
        QTimer::singleShot(0, q, &QFtp::_q_startNextCommand);
    else
        q->_q_startNextCommand();
}

QFtp::QFtp(QObject* parent)
    : QObject(parent)
    , d(std::make_unique<QFtpPrivate>(this))
{
    connect(&d->pi, &QFtpPI::connectState, this, &QFtp::_q_piConnectState);
    connect(&d->pi, &QFtpPI::finished, this, &QFtp::_q_piFinished);
    connect(&d->pi, &QFtpPI::error, this, &QFtp::_q_piError);
    connect(&d->pi, &QFtpPI::rawFtpReply, this, &QFtp::rawCommandReply);
    connect(&d->pi.dtp, &QFtpDTP::readyRead, this, &QFtp::readyRead);
    connect(&d->pi.dtp, &QFtpDTP::dataTransferProgress, this, &QFtp::dataTransferProgress);
    connect(&d->pi.dtp, &QFtpDTP::listInfo, this, &QFtp::listInfo);
}

QFtp::~QFtp()
{
    abort();
    close();
    d->pi.disconnect(this);
    d->pi.dtp.disconnect(this);
}

int QFtp::connectToHost(const QString& host, quint16 port)
{
    d->pi.extendedTransferCommands = true;
    return d->addCommand(ConnectToHost, {host, QString::number(port)}, {host});
}

int QFtp::login(const QString& user, const QString& password)
{
    // The anonymous-FTP convention for what the caller left out; empty strings go as they are.
    const QString name = user.isNull() ? QStringLiteral("anonymous") : user;
    const QString pass = password.isNull() ? QStringLiteral("anonymous@") : password;
    return d->addCommand(Login,
                         {QStringLiteral("USER ") + name + QLatin1String("\r\n"),
                          QStringLiteral("PASS ") + pass + QLatin1String("\r\n"), QStringLiteral("OPTS UTF8 ON\r\n")},
                         {name, pass});
}

int QFtp::close()
{
    return d->addCommand(Close, {QStringLiteral("QUIT\r\n")}, {});
}

int QFtp::setTransferMode(TransferMode mode)
{
    const int id = d->addCommand(SetTransferMode, {}, {});
    d->pi.extendedTransferCommands = true;
    d->transferMode = mode;
    return id;
}

namespace {
QString dataLine(QFtp::TransferMode mode)
{
    return mode == QFtp::Passive ? QStringLiteral("PASV\r\n") : QStringLiteral("PORT\r\n");
}
QString typeLine(QFtp::TransferType type)
{
    return type == QFtp::Binary ? QStringLiteral("TYPE I\r\n") : QStringLiteral("TYPE A\r\n");
}
} // namespace

int QFtp::list(const QString& dir)
{
    const QString listLine =
        dir.isEmpty() ? QStringLiteral("LIST\r\n") : QStringLiteral("LIST ") + dir + QLatin1String("\r\n");
    return d->addCommand(List, {QStringLiteral("TYPE A\r\n"), dataLine(d->transferMode), listLine}, {dir});
}

int QFtp::mlsd(const QString& dir)
{
    const QString listLine =
        dir.isEmpty() ? QStringLiteral("MLSD\r\n") : QStringLiteral("MLSD ") + dir + QLatin1String("\r\n");
    return d->addCommand(List, {QStringLiteral("TYPE A\r\n"), dataLine(d->transferMode), listLine}, {dir});
}

int QFtp::cd(const QString& dir)
{
    return d->addCommand(Cd, {QStringLiteral("CWD ") + dir + QLatin1String("\r\n")}, {dir});
}

int QFtp::get(const QString& file, QIODevice* device, TransferType type)
{
    const qint64 offset = device ? device->size() : 0;
    const QStringList lines{typeLine(type), QStringLiteral("REST %1\r\n").arg(offset),
                            QStringLiteral("SIZE ") + file + QLatin1String("\r\n"), dataLine(d->transferMode),
                            QStringLiteral("RETR ") + file + QLatin1String("\r\n")};
    d->pi.transferKind = Get;
    QFTP_LOG(lines.join(QLatin1Char(' ')));
    qCDebug(lcTarnFtp) << lines;
    return d->addCommand(Get, lines, {file}, device);
}

int QFtp::put(QIODevice* device, const QString& file, bool replace, TransferType type)
{
    QStringList lines{typeLine(type), QStringLiteral("SIZE ") + file + QLatin1String("\r\n"),
                      dataLine(d->transferMode)};
    if (device && !device->isSequential())
        lines << QStringLiteral("ALLO %1\r\n").arg(device->size());
    lines << (replace ? QStringLiteral("STOR ") : QStringLiteral("APPE ")) + file + QLatin1String("\r\n");
    d->pi.transferKind = Put;
    d->pi.transferReplaces = replace;
    QFTP_LOG(lines.join(QLatin1Char(' ')));
    qCDebug(lcTarnFtp) << lines;
    return d->addCommand(Put, lines, {file}, device);
}

int QFtp::mkdir(const QString& dir)
{
    return d->addCommand(Mkdir, {QStringLiteral("MKD ") + dir + QLatin1String("\r\n")}, {dir});
}

int QFtp::rename(const QString& oldName, const QString& newName)
{
    return d->addCommand(Rename,
                         {QStringLiteral("RNFR ") + oldName + QLatin1String("\r\n"),
                          QStringLiteral("RNTO ") + newName + QLatin1String("\r\n")},
                         {oldName, newName});
}

int QFtp::rawCommand(const QString& command)
{
    return d->addCommand(RawCommand, {command + QLatin1String("\r\n")}, {command});
}

QFtp::Command QFtp::currentCommand() const
{
    return d->pending.empty() ? None : d->pending.front()->command;
}

QFtp::State QFtp::state() const
{
    return d->state;
}

QFtp::Error QFtp::error() const
{
    return d->error;
}

QString QFtp::errorString() const
{
    return d->errorString;
}

int QFtp::lastReplyCode() const
{
    return d->pi.lastReplyCode();
}

QByteArray QFtp::readAll()
{
    return d->pi.dtp.readAll();
}

void QFtp::clearPendingCommands()
{
    while (d->pending.size() > 1) {
        delete d->pending.back();
        d->pending.pop_back();
    }
}

void QFtp::abort()
{
    if (d->pending.empty())
        return;
    clearPendingCommands();
    d->pi.abort();
}

void QFtp::_q_startNextCommand()
{
    if (d->pending.empty())
        return;
    QFtpCommandRecord* record = d->pending.front();
    d->error = NoError;
    d->errorString = tr("Unknown error");
    if (d->pi.dtp.bytesAvailable() > 0)
        d->pi.dtp.readAll();
    Q_EMIT commandStarted(record->id);
    if (record->badArgument) {
        _q_piError(UnknownError, tr("Invalid character in a command argument"));
        return;
    }
    switch (record->command) {
    case SetTransferMode:
        _q_piFinished(tr("Transfer mode set"));
        return;
    case ConnectToHost:
        d->pi.connectToHost(record->rawCmds.value(0), quint16(record->rawCmds.value(1).toUInt()));
        return;
    case Put:
        d->pi.dtp.setDevice(record->device);
        if (record->device && record->device->isSequential()) {
            qCDebug(lcTarnFtp) << "put: isSequential";
            d->pi.dtp.setBytesTotal(0);
            connect(record->device, &QIODevice::readyRead, &d->pi.dtp, &QFtpDTP::dataReadyRead);
            connect(record->device, &QIODevice::readChannelFinished, &d->pi.dtp, &QFtpDTP::dataReadyRead);
        } else if (record->device) {
            d->pi.dtp.setBytesTotal(record->device->size());
            qCDebug(lcTarnFtp) << "put:" << record->device->size();
        }
        break;
    case Get:
        d->pi.dtp.setDevice(record->device);
        break;
    case RawCommand:
        d->pi.rawCommand = true;
        break;
    case Close:
        d->state = Closing;
        Q_EMIT stateChanged(d->state);
        break;
    default:
        break;
    }
    d->pi.sendCommands(record->rawCmds);
}

void QFtp::_q_piFinished(const QString& text)
{
    QFTP_LOG(QStringLiteral("QFtpPrivate::_q_piFinished %1").arg(text));
    if (d->pending.empty()) {
        QFTP_LOG(QStringLiteral("QFtpPrivate::_q_piFinished return pending is empty %1").arg(text));
        return;
    }
    if (d->pending.front()->command == Close && d->state != Unconnected) {
        d->closeWaitsForStateChange = true;
        return;
    }
    d->finishCommand(false);
}

void QFtp::_q_piError(int code, const QString& text)
{
    if (d->pending.empty()) {
        qWarning("QFtpPrivate::_q_piError was called without pending command!");
        QFTP_LOG(QStringLiteral("QFtpPrivate::_q_piError was called without pending command!"));
        return;
    }
    const QFtpCommandRecord* record = d->pending.front();
    const QString current = d->pi.currentCommand();
    // Replies that do not fail their command: an unknown size, a refused allocation, a server without UTF-8.
    if (record->command == Get && current.startsWith(QLatin1String("SIZE "))) {
        d->pi.dtp.setBytesTotal(0);
        return;
    }
    if (record->command == Put && current.startsWith(QLatin1String("ALLO ")))
        return;
    if (record->command == Login && current.startsWith(QLatin1String("OPTS UTF8")))
        return;

    d->error = Error(code);
    switch (record->command) {
    case ConnectToHost:
        d->errorString = tr("Connecting to host failed:\n%1").arg(text);
        break;
    case Login:
        d->errorString = tr("Login failed:\n%1").arg(text);
        break;
    case List:
        d->errorString = tr("Listing directory failed:\n%1").arg(text);
        break;
    case Cd:
        d->errorString = tr("Changing directory failed:\n%1").arg(text);
        break;
    case Get:
        d->errorString = tr("Downloading file failed:\n%1").arg(text);
        break;
    case Put:
        d->errorString = tr("Uploading file failed:\n%1").arg(text);
        break;
    case Mkdir:
        d->errorString = tr("Creating directory failed:\n%1").arg(text);
        break;
    default:
        d->errorString = text;
        break;
    }
    d->pi.clearPendingCommands();
    clearPendingCommands();
    // A command queued by a receiver of commandFinished starts on the next turn of the event loop.
    d->finishCommand(true);
}

void QFtp::_q_piConnectState(int state)
{
    d->state = State(state);
    Q_EMIT stateChanged(state);
    if (d->closeWaitsForStateChange) {
        d->closeWaitsForStateChange = false;
        _q_piFinished(tr("Connection closed"));
    }
}
