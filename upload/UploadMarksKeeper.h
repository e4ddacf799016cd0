#pragma once

#include "UploadSubmittedMarks.h"
#include "kiln_upload_export.h"

#include <QFutureWatcher>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class QThreadPool;

/**
 * A file of marks (see UploadSubmittedMarks) written on a thread of its own, for a caller on the GUI thread that
 * must not wait for the disk. The caller's thread changes the marks held here at once; a write takes the newest of
 * them, so the changes made while one write runs reach the disk together in the next. Work that may only start
 * once a mark is on the disk is handed in with the mark and runs on this object's thread after such a write.
 */
class KILN_UPLOAD_EXPORT UploadMarksKeeper : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UploadMarksKeeper)

public:
    /// Writes the whole set to @p path, synced; false when it could not be written.
    using Writer = std::function<bool(const QString& path, const QSet<QString>& ids,
                                      const UploadSubmittedMarks::EarlierJobs& earlier)>;

    /// Reads the marks of @p path (a damaged file is set aside, see UploadSubmittedMarks); @p writer replaces the
    /// file's writer in tests.
    explicit UploadMarksKeeper(const QString& path, Writer writer = Writer(), QObject* parent = nullptr);
    /// Waits a bounded time for the write under way, then writes what changed after it; work still waiting for a
    /// write is dropped.
    ~UploadMarksKeeper() override;

    bool contains(const QString& id) const;
    QString path() const { return m_path; }
    /// Whether the file did not parse when it was read: marks it held may be lost.
    bool wasDamaged() const { return m_damaged; }
    /// Where the damaged file was set aside; empty when it was whole or could not be moved.
    QString setAsidePath() const { return m_setAside; }
    /// The jobs recorded with the mark @p id (see UploadSubmittedMarks::earlierJobs()).
    QStringList earlierJobs(const QString& id) const { return m_earlier.value(id); }
    /// The jobs recorded with every mark that has some, by mark.
    UploadSubmittedMarks::EarlierJobs allEarlierJobs() const { return m_earlier; }
    /// Adds the mark, with @p earlierJobs added to those it has; @p then runs once a write holding it has ended,
    /// @p written false when it failed.
    void mark(const QString& id, std::function<void(bool written)> then, const QStringList& earlierJobs = {});
    /// Drops the mark; nothing waits for the write.
    void unmark(const QString& id);
    /// Drops every mark but those of @p ids and returns the dropped ones; nothing waits for the write.
    QStringList keepOnly(const QStringList& ids);

private:
    struct Waiting
    {
        quint64 version = 0;
        std::function<void(bool)> then;
    };

    void startWrite();
    void onWritten();

    QString m_path;
    Writer m_writer;
    QSet<QString> m_ids;
    UploadSubmittedMarks::EarlierJobs m_earlier;
    bool m_damaged = false;
    QString m_setAside;
    quint64 m_version = 0;        ///< counts the changes of m_ids
    quint64 m_writingVersion = 0; ///< the version the write under way holds
    quint64 m_writtenVersion = 0;
    QVector<Waiting> m_waiting;
    std::unique_ptr<QThreadPool> m_pool;
    QFutureWatcher<bool> m_write;
};
