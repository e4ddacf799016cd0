#include "UploadFileCheck.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

kiln_file_check_info UploadFileCheck::entryOf(const kiln_upload_types::File& file)
{
    return {file.FileDest, QString::number(file.FileSize), QString::number(modificationSeconds(file.FileSrc)),
            file.FileId};
}

qint64 UploadFileCheck::modificationSeconds(const QString& path)
{
    const QDateTime modified = QFileInfo(path).lastModified();
    if (!modified.isValid())
        return 0;
    // From local midnight of 1970-01-01, less the zone's offset at the modification time.
    const QDateTime localEpoch(QDate(1970, 1, 1), QTime(0, 0), Qt::LocalTime);
    return localEpoch.secsTo(modified) - modified.offsetFromUtc();
}

UploadFileCheck::Answer UploadFileCheck::read(const QJsonDocument& reply)
{
    Answer answer;
    if (!reply.isObject())
        return answer;
    answer.isObject = true;
    const QJsonObject object = reply.object();
    // The engine hands on a check that ended in failure as its status item (status 3, no entries): failed too.
    const QJsonValue status = object.value(QStringLiteral("status"));
    answer.succeeded =
        object.value(QStringLiteral("ret")).toInt(0) == 0 && (status.isUndefined() || status.toInt() == 2);
    if (!answer.succeeded)
        return answer;
    const QJsonObject data = object.value(QStringLiteral("data")).toObject();
    QJsonArray entries;
    if (!data.isEmpty()) {
        for (const QJsonValue& value : data)
            entries.append(value);
    } else {
        entries = object.value(QStringLiteral("files")).toArray();
    }
    answer.entries.reserve(entries.size());
    for (const QJsonValue& value : qAsConst(entries)) {
        const QJsonObject entry = value.toObject();
        answer.entries.append(
            {entry.value(QStringLiteral("id")).toString(), entry.value(QStringLiteral("check")).toBool()});
    }
    return answer;
}
