// kiln_messagebox_app <text> <title>: shows one skinned message box and exits with its result (1 OK, 0 otherwise).
// The main program starts it from its crash and out-of-memory handlers, when it can no longer show a box itself.

#include <QApplication>
#include <QDebug>
#include <QLoggingCategory>
#include <QIcon>
#include <QTranslator>

#include "kiln_language.h"
#include "kiln_messagebox_dialog.h"
#include "kiln_skin.h"
#include "kiln_timezone.h"

namespace {

// The skin could not be registered: the box would show unstyled and without its images, so it is not shown.
const int kExitResourceException = 2;

/// Off by default at debug level, as every component's category.
Q_LOGGING_CATEGORY(lcMessageBox, "kiln.messagebox", QtInfoMsg)

} // namespace

int main(int argc, char* argv[])
{
    kiln_timezone::init();
    if (argc < 3)
        return 0;

    QApplication app(argc, argv);

    if (!kiln_skin::registerSkin(kiln_skin::currentSkinName())) {
        qWarning() << "kiln_messagebox_app: resource exception:" << kiln_skin::skinFile(kiln_skin::currentSkinName());
        return kExitResourceException;
    }
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/logo/taskbar.png")));

    QTranslator translator;
    if (kiln_language::load(&translator, kiln_language::currentFile()))
        QApplication::installTranslator(&translator);

    kiln_messagebox_dialog box;
    qCDebug(lcMessageBox) << "kiln_messagebox_app:" << argv[1];
    box.setText(QString::fromLocal8Bit(argv[1]));
    box.setTitle(QString::fromLocal8Bit(argv[2]));
    return box.exec();
}
