#include "UploadFileCheck.h"

#include <chrono>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

namespace {

const QTimeZone& systemZone()
{
    static const QTimeZone zone = QTimeZone::systemTimeZone();
    return zone;
}

/// What the check needs of a file, from its status and the zone's offset at its modification time. Qt's file times
/// come in local time, and every local conversion of the C library re-reads the zone file: the time is taken as UTC
/// and the zone's own tables give the offsets.
template <typename OffsetAt> UploadFileCheck::LocalFile localFileOf(const struct stat& info, OffsetAt offsetAt)
{
    UploadFileCheck::LocalFile local;
    if (S_ISREG(info.st_mode))
        local.size = qint64(info.st_size);
    using namespace std::chrono;
    const qint64 utc = duration_cast<seconds>(seconds(info.st_mtim.tv_sec) + nanoseconds(info.st_mtim.tv_nsec)).count();
    static const qint64 epochOffset = systemZone().offsetFromUtc(QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
    local.modified = utc + epochOffset - offsetAt(utc);
    return local;
}

qint64 uncachedOffsetAt(qint64 utc)
{
    return systemZone().offsetFromUtc(QDateTime::fromSecsSinceEpoch(utc, Qt::UTC));
}

} // namespace

kiln_file_check_info UploadFileCheck::entryOf(const kiln_upload_types::File& file, qint64 modified)
{
    return {file.FileDest, QString::number(file.FileSize), QString::number(modified), file.FileId};
}

qint64 UploadFileCheck::modificationSeconds(const QString& path)
{
    return look(path).modified;
}

UploadFileCheck::LocalFile UploadFileCheck::look(const QString& path)
{
    struct stat info
    {
    };
    return ::stat(path.toUtf8().constData(), &info) == 0 ? localFileOf(info, uncachedOffsetAt)
                                                         : UploadFileCheck::LocalFile();
}

UploadFileLooker::~UploadFileLooker()
{
    if (m_folderFd >= 0)
        ::close(m_folderFd);
}

UploadFileCheck::LocalFile UploadFileLooker::look(const QString& path)
{
    const QByteArray bytes = path.toUtf8();
    const int cut = bytes.lastIndexOf('/');
    // A name without a folder, a folder itself or a path that a NUL cuts short: the plain look says what it is.
    if (cut < 0 || cut == bytes.size() - 1 || bytes.contains('\0'))
        return UploadFileCheck::look(path);
    const int folderLength = cut == 0 ? 1 : cut;
    if (m_folder.size() != folderLength || !bytes.startsWith(m_folder)) {
        if (m_folderFd >= 0)
            ::close(m_folderFd);
        m_folder = bytes.left(folderLength);
        // Opened only to resolve names in, as a path walk through it does: no read right is needed.
        m_folderFd = ::open(m_folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    if (m_folderFd < 0)
        return UploadFileCheck::look(path);
    struct stat info
    {
    };
    if (::fstatat(m_folderFd, bytes.constData() + cut + 1, &info, 0) != 0)
        return UploadFileCheck::LocalFile();
    return localFileOf(info, [this](qint64 utc) { return zoneOffsetAt(utc); });
}

qint64 UploadFileLooker::zoneOffsetAt(qint64 utc)
{
    if (utc >= m_zoneFrom && utc < m_zoneTo)
        return m_zoneOffset;
    const QTimeZone& zone = systemZone();
    const QDateTime at = QDateTime::fromSecsSinceEpoch(utc, Qt::UTC);
    m_zoneOffset = zone.offsetFromUtc(at);
    // The offset holds from the last transition at or before this second up to the next one after it.
    const QTimeZone::OffsetData before = zone.previousTransition(at.addSecs(1));
    const QTimeZone::OffsetData after = zone.nextTransition(at);
    m_zoneFrom = before.atUtc.isValid() ? before.atUtc.toSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    m_zoneTo = after.atUtc.isValid() ? after.atUtc.toSecsSinceEpoch() : std::numeric_limits<qint64>::max();
    if (m_zoneFrom > utc || m_zoneTo <= utc) {
        m_zoneFrom = utc;
        m_zoneTo = utc + 1;
    }
    return m_zoneOffset;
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
    const auto take = [&answer](const auto& entries) {
        answer.entries.reserve(entries.size());
        for (const QJsonValue& value : entries) {
            const QJsonObject entry = value.toObject();
            answer.entries.append(
                {entry.value(QStringLiteral("id")).toString(), entry.value(QStringLiteral("check")).toBool()});
        }
    };
    if (!data.isEmpty())
        take(data);
    else
        take(object.value(QStringLiteral("files")).toArray());
    return answer;
}
