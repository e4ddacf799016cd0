#pragma once

#include "kiln_upload_export.h"

#include <QHash>
#include <QJsonValue>
#include <QSet>
#include <QString>
#include <QStringList>

/**
 * The upload jobs the service accepted, kept in a small file that is written through to the disk before the
 * accepted job's removal is queued for the store: a client that dies in between finds the mark after its
 * restart and does not submit the job again. The HTTP bridge keeps its submit requests still without an answer
 * in a file of the same kind.
 *
 * A job's id is its scene's id, which an unchanged scene rendered again keeps; a mark therefore names the render
 * as well ("<job id>/<render key>", the key of the job's analysis file). A mark without a key, as older clients
 * wrote them, stands for every render of its job.
 *
 * A submit mark may also carry the service's jobs that already had its job name and scene file when it was first
 * sent: a render whose upload folder is not its own (a project folder) cannot be told from an earlier render of the
 * same scene by its path. Such a mark is written as {"id": ..., "earlier_jobs": [...]}, every other as a bare text.
 */
class KILN_UPLOAD_EXPORT UploadSubmittedMarks
{
public:
    /// Reads the marks of @p path; a missing file holds none. A file that does not parse is set aside
    /// (kiln_damaged_file) and the marks that can still be read from it are kept.
    explicit UploadSubmittedMarks(const QString& path);

    /// The file in the user's configuration folder.
    static QString defaultPath();
    /// The mark of one render of @p jobId; the bare id when @p renderKey is empty.
    static QString markOf(const QString& jobId, const QString& renderKey);
    /// Mark -> the jobs the service listed for its job name and scene file before it was first sent.
    using EarlierJobs = QHash<QString, QStringList>;

    /// Whether some mark names @p jobId, whatever its render.
    bool contains(const QString& jobId) const;
    /// Whether a mark stands for the render @p renderKey of @p jobId (its own mark, or one without a key); an
    /// empty @p renderKey (the render is not known) matches every mark of the job.
    bool containsRender(const QString& jobId, const QString& renderKey) const;
    /// Adds the mark of the render and writes the file; false when it could not be written.
    bool mark(const QString& jobId, const QString& renderKey = QString());
    /// Drops every mark of @p jobId and writes the file; false when it could not be written.
    bool unmark(const QString& jobId);
    /// Drops the marks of jobs that are not among @p jobIds (the store no longer holds them).
    void keepOnly(const QStringList& jobIds);

    QSet<QString> ids() const { return m_ids; }
    QString path() const { return m_path; }
    /// The name the damaged file was set aside under; empty when it was whole (or could not be moved).
    QString setAsidePath() const { return m_setAside; }
    bool wasDamaged() const { return m_damaged; }
    /// The jobs recorded with the mark @p id (empty when none were, or for a mark of an older file).
    QStringList earlierJobs(const QString& id) const { return m_earlier.value(id); }
    EarlierJobs allEarlierJobs() const { return m_earlier; }
    /// Replaces the file at @p path with @p ids, synced to the disk; false when it could not be written.
    static bool writeIds(const QString& path, const QSet<QString>& ids);
    /// As writeIds(), each mark with the jobs @p earlier records for it.
    static bool writeMarks(const QString& path, const QSet<QString>& ids, const EarlierJobs& earlier);

private:
    bool write() const;
    void readDamaged(const QByteArray& bytes);
    /// One element of the file's array: a bare mark or a mark with its earlier jobs; anything else is skipped.
    void readElement(const QJsonValue& element);
    /// Drops the earlier jobs of marks that are gone.
    void keepEarlierJobsOfMarks();

    QString m_path;
    QSet<QString> m_ids;
    EarlierJobs m_earlier;
    bool m_damaged = false;
    QString m_setAside;
};
