#include "kiln_safename.h"

#include "kiln_pathform.h"

#include <QDir>

bool kiln_safename::isSafeName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return false;
    return kiln_pathform::rootKind(name) == kiln_pathform::RootKind::None;
}

QString kiln_safename::childPath(const QString& root, const QString& name)
{
    if (!isSafeName(name))
        return QString();
    return QDir::cleanPath(root) + QLatin1Char('/') + name;
}

QString kiln_safename::childPathRelative(const QString& root, const QString& relative)
{
    if (relative.isEmpty() || kiln_pathform::isAbsolute(relative))
        return QString();
    const QStringList parts = kiln_pathform::toForwardSlashes(relative).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QString();
    for (const QString& part : parts) {
        if (!isSafeName(part))
            return QString();
    }
    return QDir::cleanPath(root) + QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

bool kiln_safename::isUnder(const QString& root, const QString& path)
{
    const QString cleanRoot = QDir::cleanPath(QDir(root).absolutePath());
    const QString cleanPath = QDir::cleanPath(QDir(root).absoluteFilePath(path));
    if (cleanPath == cleanRoot)
        return true;
    const QString prefix = cleanRoot.endsWith(QLatin1Char('/')) ? cleanRoot : cleanRoot + QLatin1Char('/');
    return cleanPath.startsWith(prefix);
}
