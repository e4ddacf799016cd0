#include "UploadSubmittedMarks.h"

#include "kiln_paths.h"
#include "kiln_privatefiles.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

UploadSubmittedMarks::UploadSubmittedMarks(const QString& path)
    : m_path(path)
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonArray ids = QJsonDocument::fromJson(file.readAll()).array();
    for (const QJsonValue& id : ids) {
        if (id.isString() && !id.toString().isEmpty())
            m_ids.insert(id.toString());
    }
}

QString UploadSubmittedMarks::defaultPath()
{
    return kiln_paths::userConfigDir() + QStringLiteral("/upload_submitted.json");
}

bool UploadSubmittedMarks::contains(const QString& jobId) const
{
    return m_ids.contains(jobId);
}

bool UploadSubmittedMarks::mark(const QString& jobId)
{
    m_ids.insert(jobId);
    return write();
}

bool UploadSubmittedMarks::unmark(const QString& jobId)
{
    return !m_ids.remove(jobId) || write();
}

void UploadSubmittedMarks::keepOnly(const QStringList& jobIds)
{
    const QSet<QString> before = m_ids;
    m_ids.intersect(QSet<QString>(jobIds.cbegin(), jobIds.cend()));
    if (m_ids != before)
        write();
}

bool UploadSubmittedMarks::write() const
{
    return writeIds(m_path, m_ids);
}

bool UploadSubmittedMarks::writeIds(const QString& path, const QSet<QString>& ids)
{
    QDir().mkpath(QFileInfo(path).path());
    QJsonArray array;
    for (const QString& id : ids)
        array.append(id);
    // QSaveFile replaces the file whole and syncs it before the rename: a kill leaves the old marks or the new.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(array).toJson(QJsonDocument::Compact));
    return kiln_privatefiles::commit(file);
}
