#pragma once

#include "tarn_2_0_0_export.h"

#include "PartialSource.h"
#include "TarnBase.h"

#include <QFile>
#include <QMutex>
#include <QString>

#include <atomic>
#include <fstream>
#include <memory>
#include <vector>

namespace TARN {

/**
 * The handler of TARN protocol 2.0.0; one class serves both ends of a connection.
 *
 * Client end: the host sets endPoint "client", the sockets, the task's paths and flags, gives its progress counters
 * with setProgressCounters() for uploads and downloads, and calls process() once per task; process() runs the
 * client end of the operator "upload", "download", "list" or "createDir".
 *
 * Server end: the host sets endPoint "server", serverSocket, mountPath, appPath, fileMod and dirMod (and optionally
 * allowedRootPath, which confines the peer's rootPath), then calls process() once per task message; process()
 * receives message 5 and runs the matching server end. It returns false with getLastError() "return" when the
 * client gave the connection back. Only the keys that message 5 carries for its operator are taken from the peer;
 * host-owned parameters cannot be set by it, and per-task keys are reset before every task.
 *
 * pause() and cancel() may be called from another thread while process() runs. A paused or cancelled handler fails
 * every later task; it is destroyed rather than reused.
 */
class TARN_2_0_0_EXPORT TarnHandler2_0_0 : public TarnBase
{
    Q_OBJECT

public:
    TarnHandler2_0_0();
    ~TarnHandler2_0_0() override;

    QString getKey() override;
    QString getLastError() override;
    bool process() override;
    bool pause() override;
    bool cancel() override;

    QString getStatus();
    void setStatus(const QString& status);
    std::fstream* getStream();
    void setStream(std::fstream* stream);
    /// Opens @p path as the handler's transfer stream with std::ios open-mode flags @p mode; sets beginTime.
    bool createStream(QString& path, int mode);
    /// Sets the modification time of @p path to @p mtime (seconds since the epoch), keeping its access time.
    void UpdateMtime(QString& path, QString caller, qint64 mtime);
    bool destroyStream();
    /// Stamps endTime.
    void transfer();

    /// Server end: whether the last task, even a failed one, left the client waiting for nothing more, so the
    /// connection can serve the next task. After any other failure the host ends the connection.
    bool peerSettled() const;

    /// Server end: how long a peer may send nothing in the middle of an upload before its connection is given up
    /// (10000 ms). Tests shorten it.
    static void setPeerSilenceMs(int ms);

    /// The folder that the server parameter appPath ("key:folder%key2:folder2") gives for @p appKey.
    QString getAppPath(const QString& appKey);

protected:
    bool request() override;
    bool uploadRequest() override;
    bool downloadRequest() override;
    bool listRequest() override;
    bool createDirRequest() override;
    bool respond() override;
    bool uploadRespond() override;
    bool downloadRespond() override;
    bool listRespond() override;
    bool createDirRespond() override;

private:
    bool interrupt(const QString& status);
    void checkStatus();
    bool failWith(const QString& method, const QString& text);
    /// failWith() that also makes @p text the task's getLastError(), for failures on this side of the connection.
    bool failWithReason(const QString& method, const QString& text);
    /// Download: receives the server's bytes into the open stream of @p tmp; a failed write removes @p tmp.
    bool receiveInto(const QString& method, int socket, QString& tmp, std::int64_t serverSize);
    /// Download: where a transfer begins and what vouches for going on from there.
    struct ResumePoint
    {
        PartialSource begunWith; ///< the source the temporary file's record names
        bool proven = false;     ///< no trusted time of it: only the digest of the whole file proves the resume
    };
    /// Download: where the transfer of @p tmp begins, into the counters, @p task and @p resume with the source
    /// @p record names; a temporary file without a record is dropped. False when it cannot be dropped.
    bool startFrom(QString& tmp, const QString& record, bool replace, QMap<QString, QString>& task,
                   ResumePoint& resume);
    /// Download: whether the server's @p source is the one that @p resume began with, as far as can be told.
    static bool resumeHolds(const ResumePoint& resume, const PartialSource& source);
    /// Download: records the server's @p source at @p record before a transfer from zero.
    void recordSource(const QString& method, const QString& record, const PartialSource& source);
    /// Upload: the record of the source this client began to send, kept in the folder uploadRecords names.
    struct UploadRecord
    {
        QString path;           ///< empty when the host keeps no records
        PartialSource current;  ///< the source as it is now
        bool held = false;      ///< a record lies at path
        bool continued = false; ///< it names the current source
    };
    /// Upload: where the record of this task's source lies; empty when the host gives no folder for records.
    QString uploadRecordPath();
    /// Upload, once the server named where it goes on from, @p start: keeps, writes or drops @p record. False,
    /// after marking the source as changed, when the server holds bytes this client has no record of.
    bool keepUploadRecord(const QString& method, UploadRecord& record, std::int64_t start);
    /// Server end of an upload: the peer's bytes from @p offset to @p size into @p stream; @p offset follows them.
    bool receiveFromPeer(int socket, std::fstream& stream, std::int64_t& offset, std::int64_t size);
    static std::atomic<int> peerSilenceMs;
    /// Why the last createStream() failed.
    QString streamError() const;
    void takeTaskMessage(const QMap<QString, QString>& message);
    QString storageBase(const QString& method, const QString& appFolder);
    QString serverPath(const QString& method, const QString& appFolder, const QStringList& parts);
    bool sendAck(const QString& method, const QMap<QString, QString>& ack);
    bool recvAck(const QString& method, QMap<QString, QString>& ack);

    QMutex m_mutex;
    std::unique_ptr<std::fstream> m_stream;
    QString m_status;
    std::unique_ptr<QFile> m_openingFile;
    QString m_streamError;
    std::atomic<bool> m_peerSettled{false};
    /// Client end: the record of the source the running upload sends, which a cancel removes.
    QString m_uploadRecord;
    /// The server end's receive buffer, kept for the handler's next file: a peer sending many small files
    /// would otherwise have a large block allocated and cleared for every one of them.
    std::vector<char> m_receiveBuffer;
};

} // namespace TARN

extern "C" {
/// A new handler, owned by the caller until destroy().
TARN_2_0_0_EXPORT TARN::TarnBase* create();
TARN_2_0_0_EXPORT void destroy(TARN::TarnBase* p);
}
