#include "PartialSource.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "kiln_privatefiles.h"

namespace TARN {

namespace {
/// The longest record that read() takes: three numbers and their words.
constexpr qint64 maxRecordBytes = 256;
} // namespace

PartialSource::PartialSource(qint64 size, qint64 mtime, qint64 unitMs)
    : m_size(size)
    , m_mtime(mtime)
    , m_unitMs(std::max(unitMs, secondMs))
{
}

PartialSource PartialSource::ofSeconds(qint64 size, qint64 seconds)
{
    // Far beyond any file's time; above it the milliseconds would not fit.
    constexpr qint64 latestSeconds = qint64(1) << 40;
    return PartialSource(size, seconds > 0 && seconds < latestSeconds ? seconds * 1000 : 0);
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
    const QByteArray text = file.read(maxRecordBytes);
    // A record cut short by a crash lacks its line end: it names nothing.
    if (!text.endsWith('\n'))
        return PartialSource();
    const QStringList words = QString::fromLatin1(text.chopped(1)).split(QLatin1Char(' '));
    if (words.size() != 6 || words.at(0) != QLatin1String("size") || words.at(2) != QLatin1String("mtime")
        || words.at(4) != QLatin1String("made"))
        return PartialSource();
    bool sizeOk = false;
    bool timeOk = false;
    bool madeOk = false;
    const qint64 size = words.at(1).toLongLong(&sizeOk);
    const qint64 mtime = words.at(3).toLongLong(&timeOk);
    const qint64 made = words.at(5).toLongLong(&madeOk);
    if (!sizeOk || !timeOk || !madeOk || size < 0)
        return PartialSource();
    const bool trusted = mtime > 0 && made > 0 && made - mtime > trustMarginMs;
    return PartialSource(size, trusted ? mtime : 0);
}

void PartialSource::forget(const QString& recordPath)
{
    QFile::remove(recordPath);
}

bool PartialSource::isRecorded(const QString& recordPath)
{
    return QFileInfo::exists(recordPath);
}

bool PartialSource::continues(const QString& recordPath) const
{
    return isKnown() && read(recordPath) == *this;
}

bool PartialSource::write(const QString& recordPath) const
{
    if (!hasSize()) {
        forget(recordPath);
        return false;
    }
    kiln_privatefiles::makeFolder(QFileInfo(recordPath).path());
    QFile file(recordPath);
    const qint64 made = QDateTime::currentMSecsSinceEpoch();
    // A time of a coarser unit than the rule read() applies is judged here, where its unit is known.
    const bool trusted = m_mtime > 0 && made - m_mtime > m_unitMs + clockSlackMs;
    const QByteArray text =
        QStringLiteral("size %1 mtime %2 made %3\n").arg(m_size).arg(trusted ? m_mtime : 0).arg(made).toLatin1();
    const bool written = kiln_privatefiles::open(file, QIODevice::WriteOnly | QIODevice::Truncate)
                         && file.write(text) == text.size() && file.flush();
    file.close();
    if (!written)
        forget(recordPath);
    return written;
}

QString PartialSource::describe() const
{
    return QStringLiteral("size %1 mtime %2").arg(m_size).arg(m_mtime);
}

} // namespace TARN
