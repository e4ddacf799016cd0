#pragma once

// The records of every transfer: tasks, their configuration, progress, connections and the client's counters.
// Plain values, header only, so that every library that hands tasks to the transfer client (settings, transfer
// facade, speed test) compiles them in without linking it. They cross threads by value in queued signals; the
// transfer client registers their meta-types when it is constructed.

#include <QDebug>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QtGlobal>

#include <limits>

/// Kind of a transfer task. The folder kinds share a bit with their file kind (17 and 33 with 1, 18 and 34 with
/// 2): pause all and cancel all match waiting build requests by that bit.
enum TARNCMDTYPE : qint32 {
    TARN_DOWNLOAD = 1,
    TARN_UPLOAD = 2,
    TARN_DOWNLOAD_DIR = 17, ///< building turns it into a listing
    TARN_UPLOAD_DIR = 18,   ///< building walks the folder into folder-creation and upload tasks
    TARN_LIST = 33,         ///< each page of the listing becomes download tasks
    TARN_CREATEDIR = 34,
    TARN_NONE = 255, ///< a default-constructed task
};

/// Transfer methods of `TarnTransConfig::uploadMethod`/`downloadMethod` and `TarnConnectionInfo::method`.
enum TarnMethod : int {
    TARN_METHOD_OWN = 0,
    TARN_METHOD_ASPERA = 1,
    TARN_METHOD_FTP = 2,
};

/// Own-protocol settings: rate control of the UDT connection and the server to reach.
struct TarnConfig
{
    QString mode = QStringLiteral("fair");       ///< "fair", "fixed", "default" or a rate-control plug-in's name
    double sendPeriod = 100.0;                   ///< microseconds, fixed mode; -1 keeps the running value
    double congestionWindow = 5000.0;            ///< packets, fixed mode; -1 keeps the running value
    double maxSendRate = -1.0;                   ///< bytes per second; negative: no limit
    QString remoteMode = QStringLiteral("fair"); ///< asked of the server's sender (downloads)
    double remoteSendPeriod = 100.0;
    double remoteCongestionWindow = 5000.0;
    double remoteMaxSendRate = -1.0;
    QString host;
    QString port; ///< decimal text
    QString userName;
    int mss = 1024; ///< UDT segment size of every new connection
};

/// Aspera settings; travels only inside `TarnTransConfig`.
struct TarnAsperaConfig
{
    qint64 uploadTargetRate = 45000; ///< kilobytes per second
    int uploadPolicy = 1;            ///< 0 fixed, 1 high, 2 fair, 3 low
    qint64 downloadTargetRate = 45000;
    int downloadPolicy = 1;
    bool bandwidthTest = false;
    bool keepAlive = true;
    QString asperaHost;
    QString asperaPort;
    QString asperaUser;
    QString asperaPassword;
    int owUpload = 4;   ///< overwrite rules: 1 never, 2 always, 3 when different, 4 when older,
    int owReupload = 2; ///< 5 when different and older; the "re" rules apply when `bReplace` is set
    int owDownload = 3;
    int owRedownload = 3;
};

/// The configuration a task is transferred with. Its debug form never shows a password.
struct TarnTransConfig
{
    int uploadMethod = TARN_METHOD_OWN;   ///< uploads and folder creation
    int downloadMethod = TARN_METHOD_OWN; ///< downloads and listings
    TarnConfig tarnConfig;
    TarnAsperaConfig asperaConfig;
    int ftpMode = 1; ///< 1 passive (the mode an FTP client starts in), any other value active
    QString ftpHost;
    QString ftpPort;
    QString ftpUser;
    QString ftpPassword;
    QString serverId; ///< regional server whose storage the task uses
    QString rootPath; ///< the user's root path on the storage server; empty parks the task
    QString appKey;
    QString appVersion;
    int verifyMode = 0; ///< 1 "fileattr", 2 "true", 3 "md5", other "false"
    bool bReplace = false;
    bool bRetrans = true;                                 ///< still has to be transferred
    qint64 retryNum = std::numeric_limits<qint64>::max(); ///< remaining retransmissions; 0 or below: final
};

/// One transfer task. Equal when the ids are, or when the file ids are.
struct TarnTransTask
{
    qint64 id = -1; ///< -1 until built
    TARNCMDTYPE type = TARN_NONE;
    int state = 0;
    qint64 connectCount = 0;
    qint64 userData = 0; ///< the caller's, never interpreted
    qint64 fileSize = 0;
    int serverSocket = -1; ///< set by the server's connection answer
    QString name;
    QString srcPath;
    QString destPath;
    QString fileId;
    QString jobId;
    QString errorText;
    TarnTransConfig config;

    bool operator==(const TarnTransTask& other) const { return id == other.id || fileId == other.fileId; }
    bool operator!=(const TarnTransTask& other) const { return !(*this == other); }
};

/// Progress of one task, built by the request working on it.
struct TarnProgress
{
    /// Values of `state`.
    enum State : int {
        None = 0,
        Working = 1,
        Answered = 2,
        Transferring = 4,
        Pausing = 16,
        Paused = 32,
        Cancelling = 64,
        Ended = 4096,
    };

    qint64 taskId = -1;
    QString fileId = QLatin1String(""); ///< empty, not null
    QString text;
    TARNCMDTYPE type = TARN_NONE;
    double rate = 0.0; ///< megabits per second
    qint64 bytesDone = 0;
    qint64 bytesTotal = 0;
    int state = None;
};

/// The connection of one running request, reported once a second.
struct TarnConnectionInfo
{
    int method = TARN_METHOD_OWN;
    TARNCMDTYPE type = TARN_NONE;
    qint64 working = -1; ///< 1 while the request works on a file, else 0
    qint64 lostPackets = 0;
    qint64 dataPackets = 0;
    qint64 ackPackets = 0;
    QString host;
    QString port;
    QString serverId;
    QString name;
    qint64 connectCount = 0;
};

/// The client's counters, reported once a second.
struct TarnClientSysStatus
{
    int connections = 0; ///< idle connections held for reuse
    int downloadsQueued = 0;
    int downloadsRunning = 0;
    int uploadsQueued = 0;
    int uploadsRunning = 0;
};

Q_DECLARE_METATYPE(TARNCMDTYPE)
Q_DECLARE_METATYPE(TarnConfig)
Q_DECLARE_METATYPE(TarnTransConfig)
Q_DECLARE_METATYPE(TarnTransTask)
Q_DECLARE_METATYPE(TarnProgress)
Q_DECLARE_METATYPE(TarnConnectionInfo)
Q_DECLARE_METATYPE(TarnClientSysStatus)

namespace tarn_types_detail {
/// A secret's debug form: whether it is set, never its text.
inline const char* redacted(const QString& secret)
{
    return secret.isEmpty() ? "\"\"" : "<redacted>";
}
} // namespace tarn_types_detail

inline QDebug operator<<(QDebug debug, const TarnConfig& c)
{
    const QDebugStateSaver saver(debug);
    debug.nospace() << "TarnConfig(mode=" << c.mode << ", sendPeriod=" << c.sendPeriod
                    << ", congestionWindow=" << c.congestionWindow << ", maxSendRate=" << c.maxSendRate
                    << ", remoteMode=" << c.remoteMode << ", remoteSendPeriod=" << c.remoteSendPeriod
                    << ", remoteCongestionWindow=" << c.remoteCongestionWindow
                    << ", remoteMaxSendRate=" << c.remoteMaxSendRate << ", host=" << c.host << ", port=" << c.port
                    << ", userName=" << c.userName << ", mss=" << c.mss << ')';
    return debug;
}

inline QDebug operator<<(QDebug debug, const TarnAsperaConfig& c)
{
    const QDebugStateSaver saver(debug);
    debug.nospace() << "TarnAsperaConfig(uploadTargetRate=" << c.uploadTargetRate << ", uploadPolicy=" << c.uploadPolicy
                    << ", downloadTargetRate=" << c.downloadTargetRate << ", downloadPolicy=" << c.downloadPolicy
                    << ", bandwidthTest=" << c.bandwidthTest << ", keepAlive=" << c.keepAlive
                    << ", asperaHost=" << c.asperaHost << ", asperaPort=" << c.asperaPort
                    << ", asperaUser=" << c.asperaUser
                    << ", asperaPassword=" << tarn_types_detail::redacted(c.asperaPassword)
                    << ", owUpload=" << c.owUpload << ", owReupload=" << c.owReupload << ", owDownload=" << c.owDownload
                    << ", owRedownload=" << c.owRedownload << ')';
    return debug;
}

/// Shows every field but the passwords, which appear only as set or empty.
inline QDebug operator<<(QDebug debug, const TarnTransConfig& c)
{
    const QDebugStateSaver saver(debug);
    debug.nospace() << "TarnTransConfig(uploadMethod=" << c.uploadMethod << ", downloadMethod=" << c.downloadMethod
                    << ", " << c.tarnConfig << ", " << c.asperaConfig << ", ftpMode=" << c.ftpMode
                    << ", ftpHost=" << c.ftpHost << ", ftpPort=" << c.ftpPort << ", ftpUser=" << c.ftpUser
                    << ", ftpPassword=" << tarn_types_detail::redacted(c.ftpPassword) << ", serverId=" << c.serverId
                    << ", rootPath=" << c.rootPath << ", appKey=" << c.appKey << ", appVersion=" << c.appVersion
                    << ", verifyMode=" << c.verifyMode << ", bReplace=" << c.bReplace << ", bRetrans=" << c.bRetrans
                    << ", retryNum=" << c.retryNum << ')';
    return debug;
}

inline QDebug operator<<(QDebug debug, const TarnTransTask& t)
{
    const QDebugStateSaver saver(debug);
    debug.nospace() << "TarnTransTask(id=" << t.id << ", type=" << int(t.type) << ", state=" << t.state
                    << ", connectCount=" << t.connectCount << ", userData=" << t.userData << ", fileSize=" << t.fileSize
                    << ", name=" << t.name << ", srcPath=" << t.srcPath << ", destPath=" << t.destPath
                    << ", fileId=" << t.fileId << ", jobId=" << t.jobId << ", errorText=" << t.errorText << ", "
                    << t.config << ')';
    return debug;
}

inline QDebug operator<<(QDebug debug, const TarnProgress& p)
{
    const QDebugStateSaver saver(debug);
    debug.nospace() << "TarnProgress(taskId=" << p.taskId << ", type=" << int(p.type) << ", rate=" << p.rate
                    << ", bytesDone=" << p.bytesDone << ", bytesTotal=" << p.bytesTotal << ", state=" << p.state << ')';
    return debug;
}
