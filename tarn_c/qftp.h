#pragma once

// The FTP client of the FTP transfer method: QFtp queues commands and runs them one after another over the
// command channel QFtpPI (control connection, reply state machine) and the data channel QFtpDTP (passive or
// active data connection, listings, block uploads). RFC 959 with the RFC 2428 extended commands; command lines go
// out as Latin-1, so a caller that wants UTF-8 on the wire passes strings whose characters are the UTF-8 bytes.

#include "tarn_c_export.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QDateTime>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

class QIODevice;
class QSettings;

// Qt's network library exports a class of this name of its own: on Linux the one loaded first would serve the
// calls of both, on the other's record. Ours keeps its name in a namespace that gives it symbols of its own.
namespace tarn_ftp {

/**
 * One entry of an FTP directory listing. An entry that was never set is invalid and reads as empty; every setter
 * first makes it valid with the defaults of a readable, writable plain file. Copies are deep.
 */
class TARN_C_EXPORT QUrlInfo
{
public:
    /// Permission bits, as in a Unix mode.
    enum PermissionSpec {
        ReadOwner = 0400,
        WriteOwner = 0200,
        ExeOwner = 0100,
        ReadGroup = 040,
        WriteGroup = 020,
        ExeGroup = 010,
        ReadOther = 04,
        WriteOther = 02,
        ExeOther = 01,
    };
    /// How finely an entry's time was given: a listing's time of day names its minute, its date alone a day.
    enum TimeUnit : qint64 {
        Second = 1000,
        Minute = 60 * 1000,
        Day = 24 * 60 * 60 * 1000,
    };

    QUrlInfo();
    QUrlInfo(const QUrlInfo& other);
    QUrlInfo& operator=(const QUrlInfo& other);
    virtual ~QUrlInfo();

    virtual void setName(const QString& name);
    virtual void setDir(bool isDir);
    virtual void setFile(bool isFile);
    virtual void setSymLink(bool isSymLink);
    virtual void setOwner(const QString& owner);
    virtual void setGroup(const QString& group);
    virtual void setSize(qint64 size);
    virtual void setWritable(bool writable);
    virtual void setReadable(bool readable);
    virtual void setPermissions(int permissions);
    virtual void setLastModified(const QDateTime& when, TimeUnit unit = Second);

    bool isValid() const { return m_record != nullptr; }
    QString name() const;
    int permissions() const;
    QString owner() const;
    QString group() const;
    qint64 size() const;
    QDateTime lastModified() const;
    TimeUnit lastModifiedUnit() const;
    bool isDir() const;
    bool isFile() const;
    bool isSymLink() const;
    bool isWritable() const;
    bool isReadable() const;

private:
    struct Record;
    Record& record();
    std::unique_ptr<Record> m_record;
};

} // namespace tarn_ftp

using tarn_ftp::QUrlInfo;

class QFtpPI;

/**
 * The data connection of one command channel: opens the passive connection or accepts the server's in active
 * mode (only from the control connection's peer), turns listing lines into entries, appends downloads to the
 * device and writes uploads in blocks whose size in KiB comes from "buffersize" in [kiln.ftp] of the users' INI.
 */
class TARN_C_EXPORT QFtpDTP : public QObject
{
    Q_OBJECT

public:
    /// Values of connectState().
    enum ConnectState {
        DtpConnected = 1,
        DtpClosed = 2,
        DtpHostNotFound = 3,
        DtpConnectionRefused = 4,
    };

    explicit QFtpDTP(QFtpPI* pi);
    ~QFtpDTP() override;

    void setDevice(QIODevice* device);
    QIODevice* device() const { return m_device; }
    void setBytesTotal(qint64 total);
    void setBytesDone(qint64 done);
    qint64 bytesDone() const { return m_bytesDone; }
    qint64 bytesTotal() const { return m_bytesTotal; }
    void connectToHost(const QString& host, quint16 port);
    /// Listens on @p address (port chosen by the system) unless listening already; the port, or -1.
    int setupListener(const QHostAddress& address);
    /// Only a data connection from @p peer is taken in active mode; others are dropped.
    void setExpectedPeer(const QHostAddress& peer) { m_expectedPeer = peer; }
    /// Takes an active-mode connection that the server has made already, also one the system still holds.
    void takeConnection();
    /// takeConnection(); an upload whose connection comes later starts writing when it arrives.
    void waitForConnection();
    /// Whether an active-mode data connection was announced and has not arrived yet.
    bool awaitsConnection() const { return m_listener.isListening(); }
    void writeData();
    QByteArray readAll();
    qint64 bytesAvailable() const;
    QAbstractSocket::SocketState state() const;
    void abortConnection();
    bool hasError() const { return !m_error.isNull(); }
    QString errorMessage() const { return m_error; }
    void clearError() { m_error = QString(); }

    /// Fills @p info from one listing line in the Unix or DOS form; false for an empty line or any other form.
    static bool parseDir(const QByteArray& buffer, const QString& userName, QUrlInfo* info);
    /// Fills @p info from one MLSD line ("fact=value;... name"): the name exactly as the server holds it, its kind,
    /// size and time (UTC); false for a line without facts and a name.
    static bool parseMlsd(const QByteArray& buffer, QUrlInfo* info);
    /// The upload block size in KiB, read from the settings; out-of-range values are written back clamped.
    int bufferSize();

Q_SIGNALS:
    void listInfo(const QUrlInfo& info);
    void readyRead();
    void dataTransferProgress(qint64 done, qint64 total);
    void connectState(int state);

public Q_SLOTS:
    void dataReadyRead();

private Q_SLOTS:
    void socketConnected();
    void socketReadyRead();
    void socketError(QAbstractSocket::SocketError error);
    void socketConnectionClosed();
    void socketBytesWritten(qint64 bytes);
    void setupSocket();

private:
    void joinSocket(QTcpSocket* socket);
    void readListing();
    void readIntoDevice();
    /// Hands the gathered part of a download to the device.
    void writeReadBlock();

    QTcpSocket* m_socket = nullptr;
    QTcpServer m_listener;
    QFtpPI* const m_pi;
    QString m_error;
    qint64 m_bytesDone = 0;
    qint64 m_bytesTotal = 0;
    bool m_writeMore = false;
    bool m_writeOnConnect = false;
    QHostAddress m_expectedPeer;
    std::unique_ptr<QSettings> m_settings;
    qint64 m_settingsStamp = -1; ///< modification time and size of the settings file last read
    int m_blockKiB = 0;
    QPointer<QIODevice> m_device;
    QByteArray m_leftover;
    QByteArray m_readBlock; ///< reused by every download; its first m_readFill bytes still wait for the device
    int m_readFill = 0;
    QElapsedTimer m_readHeld; ///< since the first byte of the part block arrived
};

/**
 * The control connection of one QFtp: sends the running command's lines one at a time, assembles single- and
 * multi-line replies, moves the reply state machine, opens or waits for the data connection, and reports
 * success, failure and connection states. Falls back from EPSV/EPRT to PASV/PORT and handles 550 to MKD or SIZE
 * as "213 0" (a raw command gets its reply as it is). No log line carries a password.
 */
class TARN_C_EXPORT QFtpPI : public QObject
{
    Q_OBJECT

public:
    enum State { Begin = 0, Idle = 1, Waiting = 2, Success = 3, Failure = 4 };
    enum AbortState { None = 0, AbortStarted = 1, WaitForAbortToFinish = 2 };

    explicit QFtpPI(QObject* parent = nullptr);
    ~QFtpPI() override;

    void connectToHost(const QString& host, quint16 port);
    bool sendCommands(const QStringList& lines);
    void clearPendingCommands();
    void abort();
    QString currentCommand() const { return m_currentCmd; }
    AbortState abortState() const { return m_abortState; }
    /// The code of the reply processed last (0 before the first).
    int lastReplyCode() const { return m_lastReplyCode; }

    bool extendedTransferCommands = true;
    QFtpDTP dtp;
    qint16 transferKind = 0;
    /// Whether the Put queued last is a store (whole file) rather than an append.
    bool transferReplaces = false;
    /// Whether the running command is a raw one, whose final reply is reported as it is.
    bool rawCommand = false;

Q_SIGNALS:
    void connectState(int state);
    void finished(const QString& text);
    void error(int code, const QString& text);
    void rawFtpReply(int code, const QString& text);

private Q_SLOTS:
    void hostFound();
    void connected();
    void connectionClosed();
    void delayedCloseFinished();
    void readyRead();
    void socketError(QAbstractSocket::SocketError error);
    void dtpConnectState(int state);

private:
    bool processReply();
    /// Reports a failure; true when the client failed its command (and so cleared this channel).
    bool failCommand(int code, const QString& text);
    bool processSpecialReply(int code);
    void applySizeReply();
    bool startNextCmd();
    bool rewriteTransferLine(QString& line);
    bool readReplyLines();

    QTcpSocket m_commandSocket;
    QString m_replyText;
    signed char m_replyCode[3] = {0, 0, 0};
    int m_lastReplyCode = 0;
    State m_state = Begin;
    AbortState m_abortState = None;
    QStringList m_pendingCommands;
    QString m_currentCmd;
    bool m_waitForDtpToConnect = false;
    bool m_waitForDtpToClose = false;
    bool m_cleared = false;
};

class QFtpPrivate;

/**
 * An FTP client: every operation queues a command and returns its id at once (ids grow by one per command across
 * all clients of the process); commands run strictly in order on the owner thread's event loop. A failure empties
 * the queue. Downloads restart at the size of the local device, appends continue after what the server holds.
 * An argument holding CR, LF or NUL fails its command without being sent.
 */
class TARN_C_EXPORT QFtp : public QObject
{
    Q_OBJECT

public:
    enum State { Unconnected = 0, HostLookup = 1, Connecting = 2, Connected = 3, LoggedIn = 4, Closing = 5 };
    enum Error { NoError = 0, UnknownError = 1, HostNotFound = 2, ConnectionRefused = 3, NotConnected = 4 };
    enum Command {
        None = 0,
        SetTransferMode = 1,
        ConnectToHost = 3,
        Login = 4,
        Close = 5,
        List = 6,
        Cd = 7,
        Get = 8,
        Put = 9,
        Mkdir = 11,
        Rename = 13,
        RawCommand = 14,
    };
    enum TransferMode { Active = 0, Passive = 1 };
    enum TransferType { Binary = 0, Ascii = 1 };

    explicit QFtp(QObject* parent = nullptr);
    ~QFtp() override;

    int connectToHost(const QString& host, quint16 port = 21);
    int login(const QString& user = QString(), const QString& password = QString());
    int close();
    int setTransferMode(TransferMode mode);
    int list(const QString& dir = QString());
    /// Lists @p dir (empty: the current folder) with MLSD; the entries come through listInfo() as with list().
    int mlsd(const QString& dir = QString());
    int cd(const QString& dir);
    int get(const QString& file, QIODevice* device, TransferType type = Binary);
    int put(QIODevice* device, const QString& file, bool replace, TransferType type = Binary);
    int mkdir(const QString& dir);
    int rename(const QString& oldName, const QString& newName);
    /// Sends @p command as one line; its final reply comes through rawCommandReply() and never fails the command.
    int rawCommand(const QString& command);

    Command currentCommand() const;
    State state() const;
    Error error() const;
    QString errorString() const;
    /// The code of the server's reply processed last; 550 after a LIST of a missing path.
    int lastReplyCode() const;
    QByteArray readAll();
    void clearPendingCommands();

public Q_SLOTS:
    void abort();

Q_SIGNALS:
    void stateChanged(int state);
    void listInfo(const QUrlInfo& info);
    void readyRead();
    void dataTransferProgress(qint64 done, qint64 total);
    void commandStarted(int id);
    void commandFinished(int id, bool error);
    void done(bool error);
    void rawCommandReply(int replyCode, const QString& detail);

private Q_SLOTS:
    void _q_startNextCommand();
    void _q_piFinished(const QString& text);
    void _q_piError(int code, const QString& text);
    void _q_piConnectState(int state);

private:
    friend class QFtpPrivate;
    std::unique_ptr<QFtpPrivate> d;
};
