#pragma once

#include "tarn_base_export.h"

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>

namespace TARN {

/**
 * Base of every TARN protocol handler: the two parameter maps through which a handler is configured and reports
 * back, the message frame on a UDT socket, temporary-file names, verify values, logging and file-system helpers.
 *
 * A frame is 12 decimal digits of message type, 12 decimal digits of payload length in UTF-8 bytes, then the
 * payload: the compact JSON of a string-to-string map, members in ascending key order. Failures are reported by a
 * false or empty result and one log line at level "error" on the root category of log4cpp (the static framing,
 * which has no handler, writes its line to standard output); nothing is thrown.
 *
 * The parameter maps are guarded by a lock of their own, so pause() and cancel() may read them from another thread
 * while the worker runs a task.
 */
class TARN_BASE_EXPORT TarnBase : public QObject
{
    Q_OBJECT

public:
    TarnBase();
    ~TarnBase() override;

    virtual QString getKey();
    virtual QString getLastError();
    /// Empties every value of the parameter map; the keys stay.
    virtual bool clearParam();
    virtual bool setParam(QString key, QString value);
    virtual bool setParams(QMap<QString, QString> params);
    /// The value of @p key, or @p defaultValue when the key is absent (a present, empty key gives the empty text).
    virtual QString getParam(const QString& key, const QString& defaultValue);
    virtual bool getParams(QMap<QString, QString>& out);
    /// Adds each of @p keys that the parameter map holds to @p out; @p out is not cleared first.
    virtual bool getParams(QStringList keys, QMap<QString, QString>& out);
    virtual bool process() = 0;
    virtual bool pause() = 0;
    virtual bool cancel() = 0;

    /**
     * The host's progress counters of the client end of an upload or download (bytes done, file size). The handler
     * writes the file size into @p total and the resume offset into @p offset; the transfer library advances
     * @p offset as bytes move (they are the transfer library's own 64-bit type). Both belong to the host and must
     * outlive every process() call; null unsets them. The parameters "offset" and "total" are not read for this.
     */
    void setProgressCounters(std::int64_t* offset, std::int64_t* total);
    /// A progress counter is written on the transfer's thread and read on the host's: both sides go through these.
    static std::int64_t loadCounter(const std::int64_t* counter) { return __atomic_load_n(counter, __ATOMIC_RELAXED); }
    static void storeCounter(std::int64_t* counter, std::int64_t value)
    {
        __atomic_store_n(counter, value, __ATOMIC_RELAXED);
    }

    /// The payload JSON of @p params: compact, members in ascending key order, every value a string.
    static QString serializeParam(QMap<QString, QString> params);
    /// The map read from payload JSON; non-string values read as empty, anything but an object as the empty map.
    static QMap<QString, QString> unSerializeParam(QString text);
    /// Sends one frame on @p socket; true when the transfer library accepted every byte.
    static bool send(int socket, int type, const QString& payload);
    /// Receives one frame of message type @p type from @p socket; a frame of another type or length fails.
    static bool recv(int socket, int type, QString& payload);

    /// The largest payload recv() accepts; a longer length field fails the receive (default 16 MiB).
    static qint64 maxPayloadLength();
    static void setMaxPayloadLength(qint64 bytes);
    /// Takes the payload limit from "kiln.tarn/maxPayloadBytes" of @p iniFile; a missing or bad value keeps it.
    static void loadFrameSettings(const QString& iniFile);

    /// Appends "<time>[<level>]:<text>" to @p file for the levels info, debug, warning, error and fatal.
    static void log(QString file, QString level, QString text);

    static bool exist(QString& path);
    /// Creates @p path with every missing parent; true when the folder exists afterwards, else errno tells why.
    static bool mkdir(QString& path);
    /// True when no file of that name exists afterwards.
    static bool removeFile(QString& path);
    /// Joins with "/", collapsing repeated separators; keeps a leading "/" or "//" of @p a, a trailing one of @p b.
    static QString pathJoin(const QString& a, const QString& b);
    static bool chmod(const QString& path, int mode);
    static bool chown(const QString& path, int uid, int gid);
    /// Applies chmod() to @p path and each folder above it below @p root; false when @p path is not under @p root.
    static bool chmodRecursively(const QString& root, const QString& path, int mode);
    static bool chownRecusively(const QString& root, const QString& path, int uid, int gid);

Q_SIGNALS:
    /// Declared for hosts; nothing emits it.
    void sigCC(QMap<QString, QString> params);
    /// One received listing page: entry path relative to the listed folder, beginning with "/", to "file" or "dir".
    void sigList(QMap<QString, QString> content);

protected:
    /// send() and recv() on the handler's own socket, the parameter named endPoint + "Socket".
    virtual bool send(int type, const QString& payload);
    virtual bool recv(int type, QString& payload);
    /// Writes @p text to the root category of log4cpp at level info, debug, warning, error or fatal.
    virtual void log(QString level, QString text);

    virtual bool request() = 0;
    virtual bool uploadRequest() = 0;
    virtual bool downloadRequest() = 0;
    virtual bool listRequest() = 0;
    virtual bool createDirRequest() = 0;
    virtual bool respond() = 0;
    virtual bool uploadRespond() = 0;
    virtual bool downloadRespond() = 0;
    virtual bool listRespond() = 0;
    virtual bool createDirRespond() = 0;

    virtual bool setParamInner(QString key, QString value);
    virtual QString getParamInner(QString key, QString defaultValue);
    /// "false": empty; "fileattr": the size in bytes; "md5" or "true": the MD5 digest in lower-case hex.
    virtual QString getFileVerifyValue(QString& path, QString mode);
    /// "<name>.<mac>.TARN.cache" (or "<name>.TARN.cache" without mac) beside @p path; a name that would pass the
    /// file system's 255 bytes is cut and gets "~" and 12 hex digits of its digest before the suffix.
    virtual QString generateTmpFilePath(QString& path);
    /// ".<name>.<mac>.source.TARN.cache" beside @p path, shortened in the same way: the record of the source that the
    /// temporary file of @p path was begun with (see PartialSource).
    QString generateSourceRecordPath(const QString& path);
    /// @p name + @p suffix, shortened as generateTmpFilePath() describes when longer than maxNameBytes.
    static QString temporaryName(const QString& name, const QString& suffix);
    /// The longest file name, in bytes, that the file systems in use accept.
    static constexpr int maxNameBytes = 255;

    /// The running flag that an MD5 computation polls between chunks.
    bool isRunning() const;
    void setRunning(bool running);

    std::int64_t* offsetCounter() const;
    std::int64_t* totalCounter() const;

private:
    int ownSocket();
    /// @p lead + @p path's name + "[.<mac>]" + @p ending beside @p path.
    QString besidePath(const QString& path, const QString& ending, const QString& lead = QString());

    mutable QMutex m_paramLock;
    QMap<QString, QString> m_params;
    QMap<QString, QString> m_innerParams;
    std::atomic<bool> m_running{true};
    std::atomic<std::int64_t*> m_offsetCounter{nullptr};
    std::atomic<std::int64_t*> m_totalCounter{nullptr};
};

/// The factory functions a handler library exports with C linkage.
using CreateHandler = TarnBase* (*)();
using DestroyHandler = void (*)(TarnBase*);

} // namespace TARN

extern "C" {
/// The base builds no handler of its own: always null.
TARN_BASE_EXPORT TARN::TarnBase* create();
/// Deletes @p object through its virtual destructor; null is ignored.
TARN_BASE_EXPORT void destroy(TARN::TarnBase* object);
}
