#include "SingleApplication.h"
#include "kiln_loader_logging.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include <unistd.h>

SingleApplication::SingleApplication(int& argc, char** argv, const QString& key)
    : QApplication(argc, argv)
    , m_lock(std::make_unique<QLockFile>(lockFilePath(key)))
{
    // A live loader never goes stale by age; only a dead owner makes the lock stale.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return;
    if (m_lock->error() == QLockFile::LockFailedError) {
        m_running = true;
        return;
    }
    qCWarning(lcLoader) << "Unable to create single instance.";
}

SingleApplication::~SingleApplication() = default;

bool SingleApplication::sendMessage(const QString& text)
{
    Q_UNUSED(text)
    return m_running;
}

QString SingleApplication::lockFilePath(const QString& key)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    // The user id keeps two users' loaders apart even when they share a folder.
    return QStringLiteral("%1/kiln_loader-%2-%3.lock").arg(folder).arg(::getuid()).arg(QString::fromLatin1(digest));
}
