#include "RoadFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>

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

AsperaRecord::AsperaRecord(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        const QJsonObject command = entry.value(QStringLiteral("command")).toObject();
        if (command.value(QStringLiteral("op")).toString() == QLatin1String("add"))
            files.insert(QFileInfo(command.value(QStringLiteral("destination")).toString()).fileName());
        if (entry.contains(QStringLiteral("argv")))
            sessions << entry.value(QStringLiteral("argv")).toVariant().toStringList();
    }
}

bool AsperaRecord::hasSession(const QString& mode) const
{
    for (const QStringList& arguments : sessions) {
        if (arguments.contains(QStringLiteral("--mode=") + mode)
            && arguments.contains(QStringLiteral("--host=127.0.0.1")))
            return true;
    }
    return false;
}

AsperaRecording::AsperaRecording(const QString& path)
{
    qputenv("KILN_ASCP_RECORD", QFile::encodeName(path));
}

AsperaRecording::~AsperaRecording()
{
    qunsetenv("KILN_ASCP_RECORD");
}

} // namespace road_files
