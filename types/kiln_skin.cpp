#include "kiln_skin.h"

#include <QDebug>
#include <QFile>
#include <QMutex>
#include <QResource>
#include <QWidget>

#include "kiln_paths.h"
#include "kiln_safename.h"
#include "kiln_types.h"

namespace {

QMutex& registrationMutex()
{
    static QMutex mutex;
    return mutex;
}

QString& registeredFile()
{
    static QString file;
    return file;
}

} // namespace

QString kiln_skin::skinFile(const QString& name)
{
    return QStringLiteral("%1/skin/%2.skin").arg(kiln_paths::applicationDir(), name);
}

QString kiln_skin::currentSkinName()
{
    return kiln_types::getValue(QStringLiteral("kiln.skin/current"), kiln_paths::defaultIniFile());
}

bool kiln_skin::registerSkin(const QString& name)
{
    // The name comes from a settings file that the user may edit; it must not leave the skin folder. An empty name
    // is the file ".skin" there, which fails below unless it exists.
    if (!name.isEmpty() && !kiln_safename::isSafeName(name)) {
        qWarning() << "kiln_skin: refused skin name" << name;
        return false;
    }
    const QString file = skinFile(name);
    const QMutexLocker lock(&registrationMutex());
    const QString previous = registeredFile();
    // Unregister first in case another caller registered the same file directly (or it is the current one).
    QResource::unregisterResource(file);
    if (!QResource::registerResource(file)) {
        qWarning() << "kiln_skin: cannot register" << file;
        // The skin in use stays: a missing skin file must not leave the windows without their sheets.
        if (previous == file)
            registeredFile().clear();
        return false;
    }
    // The old skin goes only once the new one is there, so the sheets of two skins never mix.
    if (!previous.isEmpty() && previous != file)
        QResource::unregisterResource(previous);
    registeredFile() = file;
    return true;
}

QString kiln_skin::registeredSkinFile()
{
    const QMutexLocker lock(&registrationMutex());
    return registeredFile();
}

QString kiln_skin::styleSheet(const QString& sheet, bool* found)
{
    QFile file(QStringLiteral(":/qss/%1.qss").arg(sheet));
    const bool ok = file.open(QIODevice::ReadOnly);
    if (found)
        *found = ok;
    return ok ? QString::fromUtf8(file.readAll()) : QString();
}

bool kiln_skin::applyStyleSheet(QWidget* widget, const QString& sheet)
{
    bool found = false;
    const QString text = styleSheet(sheet, &found);
    if (found && widget)
        widget->setStyleSheet(text);
    return found;
}
