#pragma once

#include "kiln_upload_export.h"

#include <QList>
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
    /// Whether some mark file of this process was found damaged: its lost marks may have named any job.
    static bool anyDamaged();
    struct SetAside
    {
        QString path;
        QString aside; ///< empty when it could not be moved
    };
    /// The damaged files this process set aside since the last call, each given once, for the user's notice.
    static QList<SetAside> takeSetAside();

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
    /// The name the damaged file was set aside under; empty when it was whole (or could not be moved).
    QString setAsidePath() const { return m_setAside; }
    bool wasDamaged() const { return m_damaged; }
    /// Replaces the file at @p path with @p ids, synced to the disk; false when it could not be written.
    static bool writeIds(const QString& path, const QSet<QString>& ids);

private:
    bool write() const;
    void readDamaged(const QByteArray& bytes);

    QString m_path;
    QSet<QString> m_ids;
    bool m_damaged = false;
    QString m_setAside;
};
