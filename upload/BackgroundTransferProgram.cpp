#include "BackgroundTransferProgram.h"

#include "kiln_paths.h"
#include "kiln_shell.h"

#include <QFileInfo>

bool BackgroundTransferProgram::start(const QString& channel, QString* failure)
{
    // By absolute path in the application folder, so no search path decides which program runs.
    const QString program = kiln_paths::applicationPath(QStringLiteral("kiln_singletransfer"));
    if (!QFileInfo(program).isExecutable()) {
        *failure = QStringLiteral("background transfer program not found: %1").arg(program);
        return false;
    }
    if (!kiln_shell::startDetached(program, {channel}, kiln_paths::applicationDir())) {
        *failure = QStringLiteral("background transfer program did not start");
        return false;
    }
    return true;
}
