#include "DownloadFolderRule.h"

#include "kiln_download_keys.h"
#include "kiln_paths.h"

#include <QRegularExpression>
#include <QStringList>

using kiln_download::DownloadTask;
using kiln_download::normalFolder;

DownloadFolderRule::DownloadFolderRule(int customerType, Lookup lookup)
    : m_customerType(customerType)
    , m_lookup(std::move(lookup))
{
}

QString DownloadFolderRule::defaultBaseFolder()
{
    return normalFolder(kiln_paths::userConfigDir() + QStringLiteral("/output/"));
}

QString DownloadFolderRule::folderComponent(const QString& serviceText)
{
    QString text = serviceText;
    for (const QChar c : {QChar(u'/'), QChar(u'\\'), QChar(u':'), QChar(u'\0')})
        text.replace(c, QLatin1Char('_'));
    if (text == QLatin1String(".") || text == QLatin1String(".."))
        text.fill(QLatin1Char('_'));
    return text;
}

QString DownloadFolderRule::renderPathTail(const QString& renderPath)
{
    const QString marker = QStringLiteral("images/");
    const int at = renderPath.indexOf(marker);
    if (at < 0)
        return QString();
    QStringList parts;
    for (const QString& part :
         renderPath.mid(at + marker.size()).split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts)) {
        if (part != QLatin1String("."))
            parts << folderComponent(part);
    }
    return parts.join(QLatin1Char('/'));
}

QString DownloadFolderRule::expandTemplate(const QString& pattern, const DownloadTask& task, const QString& customPath)
{
    const QList<QPair<QString, QString>> words{{QStringLiteral("Task Id"), folderComponent(task.TaskIncId)},
                                               {QStringLiteral("Task Name"), folderComponent(task.SceneName)},
                                               {QStringLiteral("Server Name"), folderComponent(task.ServerName)},
                                               {QStringLiteral("Customize"), customPath}};
    QString result;
    int i = 0;
    while (i < pattern.size()) {
        bool replaced = false;
        for (const auto& word : words) {
            if (pattern.midRef(i).startsWith(word.first)) {
                result += word.second;
                i += word.first.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            result += pattern.at(i++);
    }
    return result;
}

QString DownloadFolderRule::suffix(const DownloadTask& task) const
{
    const QString server = folderComponent(task.ServerName);
    switch (static_cast<unsigned>(m_customerType)) {
    case 0: {
        const int variant = m_lookup(QStringLiteral("downloadpathsuffix"), 0).toInt();
        if (variant == 0)
            return QStringLiteral("%1/%2/").arg(server, renderPathTail(task.RenderPath));
        const QString pattern = m_lookup(QStringLiteral("defaultdownloadpathsuffix"), QString()).toString();
        const QString custom = m_lookup(QStringLiteral("custompath"), QString()).toString();
        return expandTemplate(pattern, task, custom);
    }
    case 1:
        return QStringLiteral("%1/%2_%3/")
            .arg(server, folderComponent(task.SceneName), folderComponent(task.TaskIncId));
    case 2:
    case 3:
        return QString();
    default:
        return QStringLiteral("%1/%2/").arg(server, folderComponent(task.SceneName));
    }
}

QString DownloadFolderRule::destination(const DownloadTask& task,
                                        const QMap<QString, kiln_general_types::Project>& projects) const
{
    if (!task.Dest.isEmpty())
        return task.Dest;
    return normalFolder(baseFolder(task.ProjId, projects) + suffix(task));
}

QString DownloadFolderRule::baseFolder(const QString& projId,
                                       const QMap<QString, kiln_general_types::Project>& projects) const
{
    const auto project = projects.constFind(projId);
    if (project != projects.constEnd() && !project->ProjSetting.output_dir.isEmpty())
        return normalFolder(project->ProjSetting.output_dir);
    const QString base = defaultBaseFolder();
    const QString folder = m_lookup(QStringLiteral("defaultdownloadpath"), base).toString();
    return folder.isEmpty() ? base : normalFolder(folder);
}
