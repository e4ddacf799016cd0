#include "PartialSource.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace TARN {

namespace {
/// The longest record that read() takes: two numbers and their words.
constexpr qint64 maxRecordBytes = 256;
} // namespace

PartialSource::PartialSource(qint64 size, qint64 mtime)
    : m_size(size)
    , m_mtime(mtime)
{
}

PartialSource PartialSource::ofLocalFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return PartialSource();
    return PartialSource(info.size(), info.lastModified().toMSecsSinceEpoch());
}

PartialSource PartialSource::read(const QString& recordPath)
{
    QFile file(recordPath);
    if (!file.open(QIODevice::ReadOnly))
        return PartialSource();
    const QStringList words = QString::fromLatin1(file.read(maxRecordBytes)).split(QLatin1Char(' '));
    bool sizeOk = false;
    bool timeOk = false;
    if (words.size() != 4 || words.at(0) != QLatin1String("size") || words.at(2) != QLatin1String("mtime"))
        return PartialSource();
    const qint64 size = words.at(1).toLongLong(&sizeOk);
    const qint64 mtime = words.at(3).trimmed().toLongLong(&timeOk);
    return sizeOk && timeOk ? PartialSource(size, mtime) : PartialSource();
}

void PartialSource::forget(const QString& recordPath)
{
    QFile::remove(recordPath);
}

bool PartialSource::continues(const QString& recordPath) const
{
    return isKnown() && read(recordPath) == *this;
}

bool PartialSource::write(const QString& recordPath) const
{
    if (!isKnown()) {
        forget(recordPath);
        return false;
    }
    QDir().mkpath(QFileInfo(recordPath).path());
    QSaveFile file(recordPath);
    const QByteArray text = describe().toLatin1() + '\n';
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

QString PartialSource::describe() const
{
    return QStringLiteral("size %1 mtime %2").arg(m_size).arg(m_mtime);
}

} // namespace TARN
