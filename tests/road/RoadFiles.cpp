#include "RoadFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace road_files {

QByteArray digestOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    return hash.result().toHex();
}

namespace {

QMap<QString, QByteArray> digestsKeyedUnder(const QString& folder, const QStringList& filter, bool byPath)
{
    QMap<QString, QByteArray> digests;
    const QDir root(folder);
    QDirIterator it(folder, filter, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        digests.insert(byPath ? root.relativeFilePath(path) : QFileInfo(path).fileName(), digestOf(path));
    }
    return digests;
}

} // namespace

QMap<QString, QByteArray> digestsUnder(const QString& folder, const QStringList& filter)
{
    return digestsKeyedUnder(folder, filter, false);
}

QMap<QString, QByteArray> digestsByPathUnder(const QString& folder, const QStringList& filter)
{
    return digestsKeyedUnder(folder, filter, true);
}

qint64 bytesUnder(const QString& folder, const QStringList& filter)
{
    qint64 bytes = 0;
    QDirIterator it(folder, filter, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        bytes += it.fileInfo().size();
    }
    return bytes;
}

bool writeAsset(const QString& path, qint64 size, char seed)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    constexpr qint64 block = 1 << 20;
    QByteArray bytes(int(qMin(size, block)), seed);
    for (int i = 0; i < bytes.size(); i += 61)
        bytes[i] = char(i ^ seed);
    for (qint64 written = 0; written < size;) {
        const qint64 part = qMin<qint64>(bytes.size(), size - written);
        if (file.write(bytes.constData(), part) != part)
            return false;
        written += part;
        bytes[int(written / block) % bytes.size()] = char(written >> 20); // each block a little different
    }
    return true;
}

} // namespace road_files
