#pragma once

#include "qftp.h"
#include "tarn_c_export.h"
#include "tarn_types.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QWaitCondition>

#include <atomic>
#include <functional>

class FtpPresenceProbe;
class FtpStoredNameCheck;
class QFile;
namespace TARN {
class PartialSource;
}
class QThread;
class QTimer;

/// One file transfer of an FTP job.
struct FtpTransInfo
{
    int type = 0;      ///< TARN_DOWNLOAD or TARN_UPLOAD
    QString localDir;  ///< local folder of the file
    QString remoteDir; ///< remote folder, relative to the FTP root
    QString fileName;  ///< the same locally and remotely
    QString verify;    ///< "fileattr" compares size and time with an existing file; "false" does not
    bool replace = false;
};
Q_DECLARE_METATYPE(FtpTransInfo)

/**
 * The result of one operation of a job, posted by the job's thread and taken by the waiting worker. The worker
 * empties it before it starts the operation, so a result posted before the wait begins is kept, not lost.
 */
class TARN_C_EXPORT FtpResultSlot
{
public:
    void arm();
    void post(bool ok);
    /// The posted result, emptying the slot; false when @p stillAlive says the job stopped answering.
    bool wait(const std::function<bool()>& stillAlive);

private:
    QMutex m_mutex;
    QWaitCondition m_posted;
    int m_value = -1; ///< -1 nothing posted, 0 failure, 1 success
};

/**
 * One FTP connection to a storage server, carrying out one file transfer at a time on a thread of its own: it
 * connects and logs in, checks the local and the remote file, makes the remote folders, sends or fetches the file
 * under the temporary name "<file>.<suffix>.FTP.CACHE" and moves it into place. The pool and the request drive
 * it through ConnectJob/TransferFile/CloseJob and block on WaitConnected/WaitFinished; progress goes through the
 * sinks that the request sets.
 */
class TARN_C_EXPORT FtpJob : public QObject
{
    Q_OBJECT

public:
    FtpJob();
    ~FtpJob() override;

    /// Closes @p job, deletes it on its own thread and waits until that thread has ended. Not from the job's thread.
    static void Dispose(FtpJob* job);

    void CloseJob(bool abort);
    void ConnectJob();
    void TransferFile(const FtpTransInfo& info);
    bool IsValid();
    bool WaitConnected();
    bool WaitFinished();
    /// Where progress goes: rate in Mbit/s, bytes done, bytes total, progress state; all null to stop it.
    void SetProgressSinks(std::atomic<double>* rate, std::atomic<qint64>* done, std::atomic<qint64>* total,
                          std::atomic<int>* state);
    QString Describe();

    void SetConfig(const TarnTransConfig& config);
    TarnTransConfig Config();
    void SetTempSuffix(const QString& suffix);
    QString ErrorText();
    void SetIdleSince(const QDateTime& when);
    QDateTime IdleSince();
    /// True when the job serves @p config's server and account.
    bool Serves(const TarnTransConfig& config);

    /// How long a connection attempt may take (30000 ms).
    static int connectTimeoutMs();
    static void setConnectTimeoutMs(int ms);
    /// How long the server may stay silent during a login or a transfer before the job gives up (120000 ms).
    static int silenceTimeoutMs();
    static void setSilenceTimeoutMs(int ms);

Q_SIGNALS:
    void sigConnect();
    void sigTransfer(FtpTransInfo info);
    void sigClose();

private Q_SLOTS:
    void slotConnect();
    void slotTransfer(FtpTransInfo info);
    void slotClose();
    void SlotCommandFinish(int id, bool error);
    void SlotTransferProgress(qint64 done, qint64 total);
    void SlotFtpStateChanged(int state);
    void SlotConnectTimeout();
    void SlotSilence();

private:
    /// What a presence probe is for: deciding whether to transfer, or confirming the final name of an upload.
    enum class ProbeAim { Decide, Confirm };
    /// What a listing for the exact name of a transfer is for: deciding whether what answered for the name is the
    /// file itself, finding the temporary file just sent before it is renamed, finding it under its staged name after
    /// the first rename, or confirming the final name.
    enum class NameCheckAim { Decide, Sent, Staged, Confirm };

    struct CommandEntry
    {
        int kind = 0;
        QString first;
        QString second;
    };

    bool FtpConnect(const QString& host, quint16 port);
    bool FtpLogin(const QString& user, const QString& password);
    bool CdDir(const QString& path);
    bool Mkdir(const QString& name);
    bool ProbePresence(ProbeAim aim);
    bool GetFile(const QString& name, QFile* file);
    /// Sends @p file as @p name: from its start when @p whole, else after what the server holds of @p name.
    bool PutFile(QFile* file, const QString& name, bool whole);
    bool Rename(const QString& from, const QString& to);
    bool SetTransMode(int mode);
    bool CheckState(int required, bool equal, const QString& refusedText);
    void Record(int id, int kind, const QString& first = QString(), const QString& second = QString());

    void OnConnectFinished(bool error);
    void OnLoginFinished(bool error);
    void OnCdFinished(bool error);
    void OnPresenceDecided(int outcome, const QString& errorText);
    void OnMkdirFinished(bool error);
    void OnModeFinished(bool error);
    void OnTransferFinished(bool error);
    void OnRenameFinished(bool error);
    /// The remote folder, absolute, as the wire carries it.
    QString RemoteFolderOnWire() const;
    /// Lists the remote folder for the exact name of the file, whose name a server may change: before an upload
    /// relies on what answered for the name (@p aim Decide), for the temporary file before its rename (Sent), or
    /// after the rename (Confirm).
    bool CheckStoredName(NameCheckAim aim);
    void OnStoredNameChecked(int outcome, const QString& errorText);
    /// After the temporary file of a name a server may change was sent: renames it when it is there under its own
    /// name and the rename cannot land on a file of another name.
    void RenameWhenSafe();
    /// Renames @p from, which this upload wrote, to the file's name.
    void RenameIntoPlace(const QString& from);
    /// Goes on from the listing before a transfer of a name a server may change: @p listed is the entry of exactly
    /// the name, invalid when the listing holds none.
    void DecideListed(const QUrlInfo& listed);
    /// Whether what the server @p answered for a name (SIZE, MDTM) is the file @p listed under it.
    static bool SameFile(const QUrlInfo& answered, const QUrlInfo& listed);
    /// Fails the upload after removing @p wireName, or the changed form the server made of it, which no other
    /// transfer can write.
    void RemoveChangedForm(const QString& wireName);
    void ConfirmStored(const QUrlInfo& remote);
    /// A stored entry of @p wireName's changed form in the last name check's listing that holds what was sent and was
    /// not there before the rename.
    QUrlInfo ChangedFormOf(const QString& wireName) const;
    /// Fails the upload after removing @p wireName in the remote folder, which the upload itself wrote.
    void RemoveOwnFile(const QString& wireName);
    void OnRemoveFinished();
    void DecidePresent(const QUrlInfo& remote);
    void DecideUpload(const QUrlInfo& remote);
    void DecideDownload(const QUrlInfo& remote);
    /// Finishes a transfer that needs nothing sent or fetched; @p text is its log line.
    void Skip(const QString& text);
    bool CheckLocalFile();
    void PrepareRemoteDir();
    bool StartTransfer(int operation);
    /// Whether the partial file may go on with @p source, recorded at @p recordPath; records @p source for next time.
    bool ResumesOnto(const TARN::PartialSource& source, const QString& recordPath);
    /// Beside the partial download: what the server gave for the file when it began.
    QString DownloadRecordPath();
    /// In the user's configuration folder, per server, account and remote path: the local file the upload began with.
    QString UploadRecordPath();
    void FinishDownload();
    /// Removes the download's temporary file and its record when the file holds nothing to go on from.
    void DropEmptyPartial();
    void FinishTransfer(bool ok);
    void PostConnection(bool ok);
    void DropClient(bool abort);
    void StopConnectTimer();
    void Touch();
    void SetError(const QString& text);
    QString ClientError() const;
    /// The file's name, its mark when a server may change it, the suffix and @p ending.
    QString TempName(const QString& ending = QStringLiteral(".FTP.CACHE"));
    /// Where an upload of a name a server may change stands between its two renames.
    QString StagedName();
    void StartSilenceTimer();
    int ConfiguredMode();
    void SetTotal(qint64 total);
    void Log(int level, int line, const QString& message) const;

    TarnTransConfig m_config;
    QDateTime m_idleSince;
    QString m_errorText;
    QMutex m_dataMutex; ///< guards the configuration, idle time, error text and suffix
    FtpResultSlot m_connected;
    FtpResultSlot m_finished;
    QMutex m_sinkMutex; ///< a released job never writes into a request that is gone
    std::atomic<double>* m_rate = nullptr;
    std::atomic<qint64>* m_done = nullptr;
    std::atomic<qint64>* m_total = nullptr;
    std::atomic<int>* m_progressState = nullptr;
    qint64 m_lastProgressMs = 0;
    QMutex m_stateMutex; ///< guards the connection state, the abort flag and the command table
    int m_state = 0;
    bool m_abortOnClose = false;
    QMap<int, CommandEntry> m_commands;
    QFtp* m_ftp = nullptr;
    int m_operation = 0;
    QString m_localDir;
    QString m_remoteDir;
    QString m_fileName;
    QString m_verify;
    bool m_replace = false;
    int m_dirIndex = -1;
    QStringList m_remoteParts;
    int m_modeInForce = 1;
    QTimer* m_connectTimer = nullptr;
    QTimer* m_silenceTimer = nullptr;
    QThread* m_thread = nullptr;
    QFile* m_localFile = nullptr;
    FtpPresenceProbe* m_probe = nullptr; ///< a child of m_ftp
    qint64 m_remoteSize = -1;            ///< the size the server gave for the file, -1 when absent
    qint64 m_remoteTimeMs = 0;           ///< the time the server gave for the file, 0 when it gave none
    qint64 m_sentSize = -1;              ///< the size of the file an upload sends
    QSet<QString> m_listedBeforeRename;  ///< wire names of the folder's listing before the rename
    QString m_renameFrom;                ///< the name the rename in flight moves
    bool m_staging = false;              ///< the rename in flight is to the staged name
    /// How finely the server gave the file's time.
    qint64 m_remoteTimeUnitMs = QUrlInfo::Second;
    ProbeAim m_probeAim = ProbeAim::Decide;
    bool m_probing = false;
    bool m_cwdMoved = false; ///< the connection has entered a folder since it logged in
    bool m_firstProgress = true;
    QString m_remoteFilePath;
    QString m_localFilePath;
    QString m_tempSuffix;
    std::atomic<qint64> m_lastActivityMs{0};

    FtpStoredNameCheck* m_nameCheck = nullptr; ///< a child of m_ftp
    NameCheckAim m_nameCheckAim = NameCheckAim::Confirm;
    QUrlInfo m_probed; ///< what the probe found for a transfer whose name a server may change
};
