#include "kiln_open_folder.h"

#include "kiln_pathform.h"

#include <QDir>
#include <QStringList>

namespace kiln_open_folder {

namespace {

/// A relative path whose parts are all plain names; empty parts are dropped.
bool isPlainRelative(const QString& path)
{
    if (kiln_pathform::isAbsolute(path))
        return false;
    for (const QString& part : kiln_pathform::segments(path)) {
        if (part == QLatin1String("..") || part.contains(QLatin1Char(':')))
            return false;
    }
    return true;
}

} // namespace

QString localPath(const QVariantMap& job, const QString& serverName, int customerType,
                  const kiln_general_types::GeneralSet& settings, bool* ok)
{
    *ok = false;
    const QString outputDir = job.value(QStringLiteral("output_dir")).toString();
    const QString increment = job.value(QStringLiteral("job_increasement")).toString();
    const int images = outputDir.indexOf(QLatin1String("images/"));
    const QString relative = images < 0 ? QString() : QDir::cleanPath(outputDir.mid(images + 7));
    const QString part = relative == QLatin1String(".") ? QString() : relative;

    QString path;
    switch (customerType) {
    case 1:
        path = QStringLiteral("%1/%2_%3").arg(serverName, part, increment);
        break;
    case 0:
        if (!settings.downloadpathsuffix) {
            path = QStringLiteral("%1/%2").arg(serverName, part);
        } else {
            path = settings.defaultdownloadpathsuffix;
            path.replace(QLatin1String("Task Id"), increment);
            path.replace(QLatin1String("Task Name"), part);
            path.replace(QLatin1String("Server Name"), serverName);
            path.replace(QLatin1String("Customize"), settings.custompath);
        }
        break;
    case 2:
    case 3:
        // The service's folder as it stands, below the root (its leading "/" does not make it absolute there).
        path = outputDir.startsWith(QLatin1Char('/')) ? outputDir.mid(1) : outputDir;
        break;
    default:
        return QString();
    }
    if (!isPlainRelative(part) || !isPlainRelative(path) || !isPlainRelative(serverName))
        return QString();
    *ok = true;
    return path;
}

} // namespace kiln_open_folder
