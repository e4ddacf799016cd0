#include "UploadSubmittedMarks.h"

#include "kiln_damaged_file.h"
#include "kiln_paths.h"
#include "kiln_privatefiles.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QRegularExpression>
#include <QSaveFile>

#include <atomic>

namespace {

std::atomic<bool> someFileDamaged{false};
QMutex setAsideMutex;
QList<UploadSubmittedMarks::SetAside> setAsideFiles; ///< under setAsideMutex

QString jobIdOf(const QString& mark)
{
    return mark.section(QLatin1Char('/'), 0, 0);
}

} // namespace

UploadSubmittedMarks::UploadSubmittedMarks(const QString& path)
    : m_path(path)
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    file.close();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        readDamaged(bytes);
        return;
    }
    for (const QJsonValue& id : document.array()) {
        if (id.isString() && !id.toString().isEmpty())
            m_ids.insert(id.toString());
    }
}

void UploadSubmittedMarks::readDamaged(const QByteArray& bytes)
{
    m_damaged = true;
    someFileDamaged = true;
    // A file cut by a crash or a full disk still holds its whole marks before the cut.
    static const QRegularExpression whole(QStringLiteral(R"("(?:[^"\\]|\\.)*")"));
    auto matches = whole.globalMatch(QString::fromUtf8(bytes));
    while (matches.hasNext()) {
        const QString quoted = matches.next().captured(0);
        const QString id =
            QJsonDocument::fromJson(QByteArray("[") + quoted.toUtf8() + QByteArray("]")).array().at(0).toString();
        if (!id.isEmpty())
            m_ids.insert(id);
    }
    // The next write would replace it: kept for a look.
    m_setAside = kiln_damaged_file::setAside(m_path);
    const QMutexLocker lock(&setAsideMutex);
    setAsideFiles.append({m_path, m_setAside});
}

QString UploadSubmittedMarks::defaultPath()
{
    return kiln_paths::userConfigDir() + QStringLiteral("/upload_submitted.json");
}

QString UploadSubmittedMarks::markOf(const QString& jobId, const QString& renderKey)
{
    return renderKey.isEmpty() ? jobId : jobId + QLatin1Char('/') + renderKey;
}

bool UploadSubmittedMarks::anyDamaged()
{
    return someFileDamaged;
}

QList<UploadSubmittedMarks::SetAside> UploadSubmittedMarks::takeSetAside()
{
    const QMutexLocker lock(&setAsideMutex);
    QList<SetAside> taken;
    taken.swap(setAsideFiles);
    return taken;
}

bool UploadSubmittedMarks::contains(const QString& jobId) const
{
    for (const QString& mark : m_ids) {
        if (jobIdOf(mark) == jobId)
            return true;
    }
    return false;
}

bool UploadSubmittedMarks::containsRender(const QString& jobId, const QString& renderKey) const
{
    if (renderKey.isEmpty())
        return contains(jobId);
    return m_ids.contains(jobId) || m_ids.contains(markOf(jobId, renderKey));
}

bool UploadSubmittedMarks::mark(const QString& jobId, const QString& renderKey)
{
    m_ids.insert(markOf(jobId, renderKey));
    return write();
}

bool UploadSubmittedMarks::unmark(const QString& jobId)
{
    const QSet<QString> before = m_ids;
    for (auto it = m_ids.begin(); it != m_ids.end();)
        it = jobIdOf(*it) == jobId ? m_ids.erase(it) : std::next(it);
    return m_ids == before || write();
}

void UploadSubmittedMarks::keepOnly(const QStringList& jobIds)
{
    const QSet<QString> kept(jobIds.cbegin(), jobIds.cend());
    const QSet<QString> before = m_ids;
    for (auto it = m_ids.begin(); it != m_ids.end();)
        it = kept.contains(jobIdOf(*it)) ? std::next(it) : m_ids.erase(it);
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
