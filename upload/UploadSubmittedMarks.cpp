#include "UploadSubmittedMarks.h"

#include "kiln_damaged_file.h"
#include "kiln_paths.h"
#include "kiln_privatefiles.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

const QString kIdKey = QStringLiteral("id");
const QString kEarlierJobsKey = QStringLiteral("earlier_jobs");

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
    for (const QJsonValue& element : document.array())
        readElement(element);
}

void UploadSubmittedMarks::readElement(const QJsonValue& element)
{
    const QJsonObject object = element.toObject();
    const QString id = element.isString() ? element.toString() : object.value(kIdKey).toString();
    if (id.isEmpty())
        return;
    m_ids.insert(id);
    QStringList earlier;
    for (const QJsonValue& job : object.value(kEarlierJobsKey).toArray()) {
        if (!job.toString().isEmpty())
            earlier << job.toString();
    }
    if (!earlier.isEmpty())
        m_earlier.insert(id, earlier);
}

void UploadSubmittedMarks::readDamaged(const QByteArray& bytes)
{
    m_damaged = true;
    // A file cut by a crash or a full disk still holds its whole marks before the cut: bare texts, and marks with
    // their earlier jobs as objects (no object nests another). The texts inside an object, and an object cut
    // short, which can only be the last, are no marks.
    static const QRegularExpression whole(
        QStringLiteral(R"("(?:[^"\\]|\\.)*"|\{(?:[^{}"]|"(?:[^"\\]|\\.)*")*\}|\{[\s\S]*)"));
    auto matches = whole.globalMatch(QString::fromUtf8(bytes));
    while (matches.hasNext()) {
        const QString element = matches.next().captured(0);
        const QJsonArray parsed = QJsonDocument::fromJson("[" + element.toUtf8() + "]").array();
        if (!parsed.isEmpty())
            readElement(parsed.at(0));
    }
    // The next write would replace it: kept for a look.
    m_setAside = kiln_damaged_file::setAside(m_path);
}

QString UploadSubmittedMarks::defaultPath()
{
    return kiln_paths::userConfigDir() + QStringLiteral("/upload_submitted.json");
}

QString UploadSubmittedMarks::markOf(const QString& jobId, const QString& renderKey)
{
    return renderKey.isEmpty() ? jobId : jobId + QLatin1Char('/') + renderKey;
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
    keepEarlierJobsOfMarks();
    return m_ids == before || write();
}

void UploadSubmittedMarks::keepOnly(const QStringList& jobIds)
{
    const QSet<QString> kept(jobIds.cbegin(), jobIds.cend());
    const QSet<QString> before = m_ids;
    for (auto it = m_ids.begin(); it != m_ids.end();)
        it = kept.contains(jobIdOf(*it)) ? std::next(it) : m_ids.erase(it);
    keepEarlierJobsOfMarks();
    if (m_ids != before)
        write();
}

void UploadSubmittedMarks::keepEarlierJobsOfMarks()
{
    for (auto it = m_earlier.begin(); it != m_earlier.end();)
        it = m_ids.contains(it.key()) ? std::next(it) : m_earlier.erase(it);
}

bool UploadSubmittedMarks::write() const
{
    return writeMarks(m_path, m_ids, m_earlier);
}

bool UploadSubmittedMarks::writeIds(const QString& path, const QSet<QString>& ids)
{
    return writeMarks(path, ids, {});
}

bool UploadSubmittedMarks::writeMarks(const QString& path, const QSet<QString>& ids, const EarlierJobs& earlier)
{
    kiln_privatefiles::makeFolder(QFileInfo(path).path());
    QJsonArray array;
    for (const QString& id : ids) {
        const QStringList jobs = earlier.value(id);
        if (jobs.isEmpty())
            array.append(id);
        else
            array.append(QJsonObject{{kIdKey, id}, {kEarlierJobsKey, QJsonArray::fromStringList(jobs)}});
    }
    // QSaveFile replaces the file whole and syncs it before the rename: a kill leaves the old marks or the new.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(array).toJson(QJsonDocument::Compact));
    return kiln_privatefiles::commit(file);
}
