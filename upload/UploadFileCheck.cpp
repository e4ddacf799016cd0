#include "UploadFileCheck.h"

#include <chrono>
#include <filesystem>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

kiln_file_check_info UploadFileCheck::entryOf(const kiln_upload_types::File& file, qint64 modified)
{
    return {file.FileDest, QString::number(file.FileSize), QString::number(modified), file.FileId};
}

qint64 UploadFileCheck::modificationSeconds(const QString& path)
{
    // Qt's file times come in local time, and every local conversion of the C library re-reads the zone file:
    // for jobs of many files the time is taken as UTC and the zone's own tables give the offsets.
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(std::filesystem::u8path(path.toStdString()), error);
    if (error)
        return 0;
    using namespace std::chrono;
    static const seconds clockOffset = round<seconds>(std::filesystem::file_time_type::clock::now().time_since_epoch()
                                                      - system_clock::now().time_since_epoch());
    const qint64 utc = duration_cast<seconds>(modified.time_since_epoch() - clockOffset).count();
    static const QTimeZone zone = QTimeZone::systemTimeZone();
    static const qint64 epochOffset = zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
    return utc + epochOffset - zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(utc, Qt::UTC));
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
