// The background transfer program: finishes the uploads of analysis results after the client has gone.
//   kiln_singletransfer AMFCLIENT

#include "kiln_language.h"
#include "kiln_localserver.h"
#include "kiln_localsocket_name.h"
#include "kiln_singletransfer.h"
#include "kiln_timezone.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QLockFile>
#include <QStandardPaths>
#include <QTranslator>

#include <cstdio>
#include <unistd.h>

namespace {

// One instance per user: the lock goes with its process, and a dead owner's lock is recognised as stale.
QString instanceLockPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QStringLiteral("%1/kiln_singletransfer-%2.lock").arg(folder).arg(::getuid());
}

} // namespace

int main(int argc, char* argv[])
{
    kiln_timezone::init();
    QLockFile instance(instanceLockPath());
    instance.setStaleLockTime(0);
    if (!instance.tryLock(0))
        return 0;

    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() != 1)
        return -1;
    if (arguments.first() != KILN_LOCAL_CHANNEL_NAME)
        return 0;
    // For the notices it hands to the message box program.
    QTranslator translator;
    if (kiln_language::load(&translator, kiln_language::currentFile()))
        QCoreApplication::installTranslator(&translator);

    QEventLoop loop;
    kiln_localserver server;
    server.initial(arguments.first());
    kiln_singletransfer transfer(&server);
    QObject::connect(&transfer, &kiln_singletransfer::sigAppQuit, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    transfer.initial();
    loop.exec();
    return 0;
}
