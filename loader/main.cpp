#include "SingleApplication.h"
#include "UpdateWidget.h"
#include "kiln_processes.h"
#include "kiln_tools.h"

#include "kiln_paths.h"
#include "kiln_timezone.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTextCodec>

namespace {

/// Ends our own running client and zip program before their files may be replaced.
void killRunningProcesses()
{
    kiln_processes::endInFolder(kiln_paths::applicationDir(),
                                {kiln_tools::executableName(QStringLiteral("kiln_render_farm")),
                                 kiln_tools::executableName(QStringLiteral("zip"))});
}

} // namespace

int main(int argc, char* argv[])
{
    kiln_timezone::init();
    SingleApplication app(argc, argv, QStringLiteral("some unique key string"));
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    if (app.isRunning()) {
        app.sendMessage(QStringLiteral("message from other instance."));
        return 0;
    }

    QFile styleSheet(QStringLiteral(":/qss/kiln_loader.qss"));
    if (styleSheet.open(QIODevice::ReadOnly | QIODevice::Text))
        app.setStyleSheet(QString::fromUtf8(styleSheet.readAll()));

    killRunningProcesses();

    UpdateWidget window;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->geometry();
        window.move((desktop.width() - window.width()) / 2, (desktop.height() - window.height()) / 2);
    }
    window.setWindowTitle(QStringLiteral("Loading"));
    window.setStyleSheet(QStringLiteral("background-color:grey;"));
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.show();
    app.exec();
    return 0;
}
