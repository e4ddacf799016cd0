#include "DownloadOutputCheck.h"

#include "kiln_pathform.h"
#include "kiln_safename.h"

#include <QDir>
#include <QStringList>

namespace DownloadOutputCheck {

bool isSafeFileName(const QString& name)
{
    return kiln_safename::isSafeName(name);
}

bool isSafeRelativeFolder(const QString& folder)
{
    if (folder.contains(QLatin1Char('\\')) || folder.contains(QChar(0)) || kiln_pathform::isAbsolute(folder))
        return false;
    for (const QString& part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!kiln_safename::isSafeName(part))
            return false;
    }
    return true;
}

bool isAcceptableRenderPath(const QString& path)
{
    if (!QDir::isAbsolutePath(path) || path.contains(QChar(0)) || path.contains(QLatin1Char('\\')))
        return false;
    return !path.split(QLatin1Char('/'), Qt::SkipEmptyParts).contains(QStringLiteral(".."));
}

QString folderBelowRoot(const QString& folder)
{
    if (folder.startsWith(QLatin1Char('/')) && !folder.startsWith(QLatin1String("//")))
        return folder.mid(1);
    return folder;
}

} // namespace DownloadOutputCheck
