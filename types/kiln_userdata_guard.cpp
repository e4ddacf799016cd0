#include "kiln_userdata_guard.h"

#include "kiln_filelock.h"
#include "kiln_language.h"
#include "kiln_paths.h"
#include "kiln_privatefiles.h"
#include "kiln_types_logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSaveFile>
#include <QSysInfo>
#include <QThread>
#include <QTranslator>

#include <cstdio>
#include <map>
#include <memory>

namespace {

const int kConnectTimeoutMs = 500;
// A holder takes the lock, names its guard, then listens: a start that meets it in between waits this long for it.
const int kHolderStartBoundMs = 3000;
const int kHolderRetryMs = 50;
const char kLockFile[] = "/kiln_render_farm.lock";
const char kGuardFile[] = "/kiln_render_farm.guard";

/// The holder's process id, name and host, one a line, as lock files have them.
QByteArray holderInfo()
{
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + QCoreApplication::applicationName().toUtf8()
           + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
}

} // namespace

kiln_userdata_guard::kiln_userdata_guard(const QString& folder)
    : m_folder(folder)
    , m_lock(std::make_unique<kiln_filelock>(lockFile()))
{
}

kiln_userdata_guard::~kiln_userdata_guard()
{
    if (m_lock->isLocked())
        QFile::remove(guardFile());
}

kiln_userdata_guard& kiln_userdata_guard::session()
{
    static std::map<QString, std::unique_ptr<kiln_userdata_guard>> guards;
    const QString folder = kiln_paths::userConfigDir();
    std::unique_ptr<kiln_userdata_guard>& guard = guards[folder];
    if (!guard)
        guard = std::make_unique<kiln_userdata_guard>(folder);
    return *guard;
}

QString kiln_userdata_guard::lockFile() const
{
    return m_folder + QLatin1String(kLockFile);
}

QString kiln_userdata_guard::guardFile() const
{
    return m_folder + QLatin1String(kGuardFile);
}

kiln_userdata_guard::Outcome kiln_userdata_guard::take(const QString& guardName)
{
    if (m_lock->isLocked() || !m_lockWarning.isEmpty()) {
        if (!guardName.isEmpty() && m_lock->isLocked())
            writeGuardName(guardName);
    } else {
        const Outcome outcome = takeOrReachHolder();
        if (outcome != Outcome::Taken)
            return outcome;
        // A name left by a session that is gone would be tried by the next session in vain. Without a lock no
        // second start looks for it.
        if (m_lock->isLocked())
            writeGuardName(guardName);
    }
    ++m_holds;
    return Outcome::Taken;
}

kiln_userdata_guard::Locking kiln_userdata_guard::lock()
{
    kiln_privatefiles::makeFolder(m_folder);
    switch (m_lock->tryLock(holderInfo())) {
    case kiln_filelock::Result::Taken:
        // A file left by an earlier session keeps the mode it had: it is the user's own, as every file of the folder.
        kiln_privatefiles::restrictFile(lockFile());
        if (!m_lock->errorString().isEmpty())
            qCWarning(lcUserData).noquote()
                << QStringLiteral("the user's data lock names no holder: %1").arg(m_lock->errorString());
        return Locking::Taken;
    case kiln_filelock::Result::Held:
        return Locking::Held;
    case kiln_filelock::Result::Unsupported:
        // The user did nothing wrong: the session goes on, as it did before the lock, and says what it lacks.
        m_lockWarning = QStringLiteral("the user's data folder cannot be locked on its file system, so nothing "
                                       "keeps a second session from using it at once: %1: %2")
                            .arg(lockFile(), m_lock->errorString());
        qCWarning(lcUserData).noquote() << m_lockWarning;
        return Locking::Taken;
    case kiln_filelock::Result::Failed:
        break;
    }
    // Without the lock nothing tells whether another session uses the data, so this one must not.
    m_lockFailure = m_lock->errorString();
    qCWarning(lcUserData).noquote()
        << QStringLiteral("the user's data folder cannot be locked: %1: %2").arg(lockFile(), m_lockFailure);
    return Locking::Unlockable;
}

kiln_userdata_guard::Outcome kiln_userdata_guard::takeOrReachHolder()
{
    m_lockFailure.clear();
    m_lockWarning.clear();
    QElapsedTimer waited;
    waited.start();
    Locking locking;
    while ((locking = lock()) == Locking::Held) {
        if (reachHolder())
            return Outcome::HandedOver;
        if (waited.elapsed() >= kHolderStartBoundMs)
            return Outcome::InUse;
        // A start waits here before it has opened anything, so nothing else has to run meanwhile.
        QThread::msleep(kHolderRetryMs);
    }
    return locking == Locking::Taken ? Outcome::Taken : Outcome::Unlockable;
}

bool kiln_userdata_guard::reachHolder()
{
    m_handedOverTo = holderGuardName();
    if (m_handedOverTo.isEmpty())
        return false;
    QLocalSocket holder;
    holder.connectToServer(m_handedOverTo);
    return holder.waitForConnected(kConnectTimeoutMs);
}

bool kiln_userdata_guard::enter(const QString& guardName)
{
    switch (take(guardName)) {
    case Outcome::Taken:
        return true;
    case Outcome::HandedOver:
        std::fprintf(stderr, "%s already running.\n", m_handedOverTo.toUtf8().constData());
        return false;
    case Outcome::InUse:
        tellInUse();
        return false;
    case Outcome::Unlockable:
        tellUnlockable();
        return false;
    }
    return false;
}

void kiln_userdata_guard::release()
{
    if (m_holds == 0 || --m_holds > 0)
        return;
    if (m_lock->isLocked())
        QFile::remove(guardFile());
    m_lock->unlock();
    m_lockWarning.clear();
}

void kiln_userdata_guard::writeGuardName(const QString& guardName)
{
    QSaveFile file(guardFile());
    if (!file.open(QIODevice::WriteOnly) || file.write(guardName.toUtf8()) < 0 || !kiln_privatefiles::commit(file))
        qCWarning(lcUserData).noquote() << QStringLiteral("cannot write %1: %2").arg(guardFile(), file.errorString());
}

QString kiln_userdata_guard::holderGuardName() const
{
    QFile file(guardFile());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

void kiln_userdata_guard::tellInUse() const
{
    tell(QT_TRANSLATE_NOOP("kiln_userdata_guard", "Your data in %1 is in use by the client in another session. "
                                                  "Close the client there, then start it here again."),
         QDir::toNativeSeparators(m_folder));
}

void kiln_userdata_guard::tellUnlockable() const
{
    tell(QT_TRANSLATE_NOOP("kiln_userdata_guard",
                           "The lock file of your data, %1, cannot be used: %2. The client does not start without "
                           "it, so that no two sessions use your data at once."),
         QDir::toNativeSeparators(lockFile()), m_lockFailure);
}

void kiln_userdata_guard::tell(const char* text, const QString& argument1, const QString& argument2) const
{
    // The pass that loads the language has not run yet: its translation is loaded here for this one text.
    QTranslator translator;
    const bool translated = kiln_language::load(&translator, kiln_language::currentFile());
    if (translated)
        QCoreApplication::installTranslator(&translator);
    // One pass over the text: a folder's name may itself hold "%2".
    const QString source = QCoreApplication::translate("kiln_userdata_guard", text);
    const QString message = argument2.isEmpty() ? source.arg(argument1) : source.arg(argument1, argument2);
    // Titled by the application it tells of: the start that shows it opens no window of its own.
    const QString title = QCoreApplication::translate("kiln_userdata_guard", "Skyvane Render Farm");
    if (translated)
        QCoreApplication::removeTranslator(&translator);
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    QProcess::startDetached(kiln_paths::applicationPath(QStringLiteral("kiln_messagebox_app")), {message, title});
}
