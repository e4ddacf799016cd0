#include "TransferFiles.h"

#include "TarnStorage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace transfer_files {

QByteArray writeFile(const QString& path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QByteArray();
    QCryptographicHash digest(QCryptographicHash::Md5);
    QByteArray block(1 << 20, Qt::Uninitialized);
    QRandomGenerator random{quint32(size)};
    for (qint64 left = size; left > 0; left -= block.size()) {
        for (int i = 0; i < block.size(); i += 4)
            *reinterpret_cast<quint32*>(block.data() + i) = random.generate();
        const QByteArray part = block.left(int(qMin<qint64>(left, block.size())));
        file.write(part);
        digest.addData(part);
    }
    return digest.result();
}

QByteArray digestOf(const QString& path)
{
    QFile file(path);
    QCryptographicHash digest(QCryptographicHash::Md5);
    return file.open(QIODevice::ReadOnly) && digest.addData(&file) ? digest.result() : QByteArray();
}

TarnTransConfig storageConfig(const localfarm::TarnStorage& storage, const QString& user)
{
    TarnTransConfig config;
    config.serverId = QStringLiteral("s1");
    config.rootPath = localfarm::TarnStorage::userRootPath(user);
    config.appKey = localfarm::TarnStorage::appKey();
    config.appVersion = QStringLiteral("4.0.0");
    config.tarnConfig.host = QStringLiteral("127.0.0.1");
    config.tarnConfig.port = QString::number(storage.port());
    config.tarnConfig.userName = user;
    return config;
}

} // namespace transfer_files
