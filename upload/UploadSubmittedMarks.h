#pragma once

#include "kiln_upload_export.h"

#include <QSet>
#include <QString>
#include <QStringList>

/**
 * The upload jobs the service accepted, kept in a small file that is written through to the disk before the
 * accepted job's removal is queued for the store: a client that dies in between finds the mark after its
 * restart and does not submit the job again. The HTTP bridge keeps its submit requests still without an answer
 * in a file of the same kind.
 */
class KILN_UPLOAD_EXPORT UploadSubmittedMarks
{
public:
    /// Reads the marks of @p path; a missing or unreadable file holds none.
    explicit UploadSubmittedMarks(const QString& path);

    /// The file in the user's configuration folder.
    static QString defaultPath();

    bool contains(const QString& jobId) const;
    /// Adds the mark and writes the file; false when it could not be written.
    bool mark(const QString& jobId);
    /// Drops the mark and writes the file; false when it could not be written.
    bool unmark(const QString& jobId);
    /// Drops the marks of jobs that are not among @p jobIds (the store no longer holds them).
    void keepOnly(const QStringList& jobIds);

    QSet<QString> ids() const { return m_ids; }
    /// Replaces the file at @p path with @p ids, synced to the disk; false when it could not be written.
    static bool writeIds(const QString& path, const QSet<QString>& ids);

private:
    bool write() const;

    QString m_path;
    QSet<QString> m_ids;
};
