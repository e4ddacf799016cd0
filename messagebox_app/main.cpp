// kiln_messagebox_app <text> <title>: shows one skinned message box with OK and Cancel and exits with its result
// (1 OK, 0 otherwise).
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
// The skin every installation ships with.
const char kBuiltInSkin[] = "default";

/// Off by default at debug level, as every component's category.
Q_LOGGING_CATEGORY(lcMessageBox, "kiln.messagebox", QtInfoMsg)

/// The skin the defaults file names, or the built-in one when it names none: the box that reports a damaged or
/// empty defaults file must still show.
QString skinName()
{
    const QString named = kiln_skin::currentSkinName();
    return named.isEmpty() ? QString::fromLatin1(kBuiltInSkin) : named;
}

} // namespace

int main(int argc, char* argv[])
{
    kiln_timezone::init();
    if (argc < 3)
        return 0;

    QApplication app(argc, argv);

    const QString skin = skinName();
    if (!kiln_skin::registerSkin(skin)) {
        qWarning() << "kiln_messagebox_app: resource exception:" << kiln_skin::skinFile(skin);
        return kExitResourceException;
    }
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/logo/taskbar.png")));

    QTranslator translator;
    if (kiln_language::load(&translator, kiln_language::currentFile()))
        QApplication::installTranslator(&translator);

    qCDebug(lcMessageBox) << "kiln_messagebox_app:" << argv[1];
    // The exit code is the answer: 1 for OK, 0 for Cancel, the close button or Escape.
    return kiln_messagebox_dialog::tell(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
}
