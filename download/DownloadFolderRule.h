#pragma once

#include "kiln_download_export.h"
#include "kiln_download_types.h"
#include "kiln_project_types.h"

#include <QMap>
#include <QString>
#include <QVariant>

#include <functional>

/**
 * Where a download task's files land: its Dest from the project, the user's download settings and the
 * installation's customer type (0 render-path or template suffix, 1 "<server>/<scene>_<serial>/", 2 and 3 none,
 * others "<server>/<scene>/"). Service data that goes into a folder name becomes one safe component; the user's own
 * template text stays as typed.
 */
class KILN_DOWNLOAD_EXPORT DownloadFolderRule
{
public:
    /// Synchronous settings lookup: the value of @p key, or @p fallback when the store has none.
    using Lookup = std::function<QVariant(const QString& key, const QVariant& fallback)>;

    DownloadFolderRule(int customerType, Lookup lookup);

    /// The task's Dest: kept when already set, else project folder, "defaultdownloadpath" or the default base,
    /// followed by suffix(); always in folder normal form.
    QString destination(const kiln_download::DownloadTask& task,
                        const QMap<QString, kiln_general_types::Project>& projects) const;
    /// The download root of a task of project @p projId: the project's own output folder, else
    /// "defaultdownloadpath", else the default base; in folder normal form.
    QString baseFolder(const QString& projId, const QMap<QString, kiln_general_types::Project>& projects) const;
    /// The sub-folder below the base folder for the customer type.
    QString suffix(const kiln_download::DownloadTask& task) const;

    static QString defaultBaseFolder();
    /// Service text as one folder-name component: separators, ":" and a "." or ".." name made harmless.
    static QString folderComponent(const QString& serviceText);
    /// The text after the first "images/" of a render path, one safe component per level; empty without it.
    static QString renderPathTail(const QString& renderPath);
    /// The template with each of "Task Id", "Task Name", "Server Name" and "Customize" replaced in one pass.
    static QString expandTemplate(const QString& pattern, const kiln_download::DownloadTask& task,
                                  const QString& customPath);

private:
    int m_customerType = 0;
    Lookup m_lookup;
};
