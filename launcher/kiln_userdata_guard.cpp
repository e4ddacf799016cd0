#include "kiln_userdata_guard.h"

#include "kiln_language.h"
#include "kiln_launcher_logging.h"
#include "kiln_paths.h"
#include "kiln_privatefiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSaveFile>
#include <QTranslator>

#include <cstdio>

namespace {

const int kConnectTimeoutMs = 500;
const char kLockFile[] = "/kiln_render_farm.lock";
const char kGuardFile[] = "/kiln_render_farm.guard";

} // namespace

kiln_userdata_guard::kiln_userdata_guard(const QString& folder)
    : m_folder(folder)
    , m_lock(folder + QLatin1String(kLockFile))
{
    // Stale only when its process is gone: a session may run for weeks.
    m_lock.setStaleLockTime(0);
}

kiln_userdata_guard::~kiln_userdata_guard()
{
    if (m_lock.isLocked())
        QFile::remove(guardFile());
}

kiln_userdata_guard& kiln_userdata_guard::session()
{
    static kiln_userdata_guard guard(kiln_paths::userConfigDir());
    return guard;
}

QString kiln_userdata_guard::guardFile() const
{
    return m_folder + QLatin1String(kGuardFile);
}

kiln_userdata_guard::Outcome kiln_userdata_guard::take(const QString& guardName)
{
    if (!m_lock.isLocked()) {
        kiln_privatefiles::makeFolder(m_folder);
        if (!m_lock.tryLock(0)) {
            if (m_lock.error() == QLockFile::LockFailedError) {
                QLocalSocket holder;
                m_handedOverTo = holderGuardName();
                holder.connectToServer(m_handedOverTo);
                return holder.waitForConnected(kConnectTimeoutMs) ? Outcome::HandedOver : Outcome::InUse;
            }
            // Without a writable configuration folder nothing is stored either: the session is not refused for it.
            qCWarning(lcLauncher).noquote()
                << QStringLiteral("the user's data folder cannot be locked: %1").arg(m_folder);
            return Outcome::Taken;
        }
    }
    writeGuardName(guardName);
    return Outcome::Taken;
}

void kiln_userdata_guard::writeGuardName(const QString& guardName)
{
    QSaveFile file(guardFile());
    if (!file.open(QIODevice::WriteOnly) || file.write(guardName.toUtf8()) < 0 || !kiln_privatefiles::commit(file))
        qCWarning(lcLauncher).noquote() << QStringLiteral("cannot write %1: %2").arg(guardFile(), file.errorString());
}

QString kiln_userdata_guard::holderGuardName() const
{
    QFile file(guardFile());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

void kiln_userdata_guard::tellInUse() const
{
    // The pass that loads the language has not run yet: its translation is loaded here for this one text.
    QTranslator translator;
    const bool translated = kiln_language::load(&translator, kiln_language::currentFile());
    if (translated)
        QCoreApplication::installTranslator(&translator);
    const QString text = QCoreApplication::translate("kiln_userdata_guard",
                                                     "Your data in %1 is in use by the client in another session. "
                                                     "Close the client there, then start it here again.")
                             .arg(QDir::toNativeSeparators(m_folder));
    const QString title = QCoreApplication::translate("main", "app start");
    if (translated)
        QCoreApplication::removeTranslator(&translator);
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    QProcess::startDetached(kiln_paths::applicationPath(QStringLiteral("kiln_messagebox_app")), {text, title});
}
