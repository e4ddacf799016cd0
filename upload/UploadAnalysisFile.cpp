#include "UploadAnalysisFile.h"

#include "UploadFileCheck.h"

#include "kiln_paths.h"
#include "kiln_safename.h"
#include "kiln_scenetemp.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

using kiln_upload_types::File;

QString UploadAnalysisFile::pathFor(const QString& jobName, const QString& jobId)
{
    const int dot = jobName.lastIndexOf(QLatin1Char('.'));
    const QString sceneName = dot < 0 ? jobName : jobName.left(dot);
    const QString path = kiln_scenetemp::cleanedResultFile(sceneName, jobId);
    const QString root = QDir::cleanPath(kiln_paths::applicationDir() + QStringLiteral("/script/temp"));
    if (jobId.isEmpty() || path.isEmpty() || !kiln_safename::isUnder(root, QDir::cleanPath(path)))
        return QString();
    return path;
}

QString UploadAnalysisFile::fileId(const QString& dest, const QString& src, const QString& jobId)
{
    return QString::fromLatin1(
        QCryptographicHash::hash((dest + src + jobId).toUtf8(), QCryptographicHash::Sha1).toHex());
}

namespace {

/// The analysis file's object; @p content tells what failed.
QJsonObject readObject(const QString& path, UploadAnalysisFile::Content& content)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        content.error = QStringLiteral("open %1 failed, %2").arg(path, file.errorString());
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        const QString reason = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                            : QStringLiteral("not a JSON object");
        content.error = QStringLiteral("parse %1 fail %2").arg(path, reason);
        return {};
    }
    const QJsonObject object = document.object();
    content.ok = true;
    content.retFile = object.value(QStringLiteral("retfile")).toString();
    content.maxPackageType = object.value(QStringLiteral("maxpackagetype")).toInt(0);
    content.renderKey = object.value(QStringLiteral("render_key")).toString();
    return object;
}

} // namespace

UploadAnalysisFile::Content UploadAnalysisFile::readHeader(const QString& path)
{
    Content content;
    readObject(path, content);
    return content;
}

UploadAnalysisFile::Content UploadAnalysisFile::read(const QString& path, const QString& jobId)
{
    Content content;
    const QJsonObject object = readObject(path, content);
    if (!content.ok)
        return content;
    const QJsonArray entries = object.value(QStringLiteral("files")).toArray();
    const QDateTime now = QDateTime::currentDateTime();
    QSet<QString> seen;
    seen.reserve(entries.size());
    UploadFileLooker looker;
    content.files.reserve(entries.size());
    content.modified.reserve(entries.size());
    for (const QJsonValue& value : entries) {
        const QJsonObject entry = value.toObject();
        File record;
        record.FileSrc = entry.value(QStringLiteral("src")).toString();
        record.FileDest = entry.value(QStringLiteral("dest")).toString();
        record.FileId = fileId(record.FileDest, record.FileSrc, jobId);
        // The same source to the same destination is one file: counted twice, the job could never finish.
        const int distinct = seen.size();
        seen.insert(record.FileId);
        if (seen.size() == distinct)
            continue;
        record.JobId = jobId;
        const UploadFileCheck::LocalFile local = looker.look(record.FileSrc);
        record.FileSize = local.size;
        record.FileTime = now;
        record.FileExtra = -1;
        content.files.append(std::move(record));
        content.modified.append(local.modified);
    }
    return content;
}
