// The main program: one start-up pass after another until the main window says the program ends.

#include <QDir>
#include <QTextCodec>
#include <QThreadPool>

#include "SingleApplication.h"
#include "kiln_auth_types.h"
#include "kiln_crashhandler.h"
#include "kiln_launch.h"
#include "kiln_passinput.h"
#include "kiln_passloop.h"
#include "kiln_paths.h"
#include "kiln_timezone.h"

namespace {

/// One pass; returns whether the next pass runs (false: another instance runs, the program ends with 0, or the
/// user's data cannot be locked, @p unlockable is set and the program ends with 1).
bool runPass(int& argc, char** argv, kiln_passinput& input, kiln_general_types::AuthSet::LoginInfo*& keptLogin,
             bool& unlockable)
{
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    SingleApplication app(argc, argv);
    if (app.isAlreadyRunning()) {
        unlockable = app.userDataUnlockable();
        return false;
    }
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    QDir::setCurrent(kiln_paths::applicationDir());
    // The handlers need the application folder, known once the application object exists; the crash texts are
    // translated with the language of the previous pass.
    kiln_crashhandler::install(kiln_paths::applicationDir());
    QThreadPool::globalInstance()->setMaxThreadCount(100);
    const QStringList inputFiles = input.take(app.arguments().mid(1));
    kiln_launch launch;
    launch.launch(keptLogin, inputFiles);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    kiln_timezone::init();
    kiln_general_types::AuthSet::LoginInfo* keptLogin = nullptr;
    // Taken before the first pass makes the application folder current.
    kiln_passinput input(QDir::currentPath());
    bool unlockable = false;
    const int status = kiln_passloop::run([&] { return runPass(argc, argv, input, keptLogin, unlockable); });
    delete keptLogin;
    return unlockable ? 1 : status;
}
