#pragma once

#include "kiln_download_export.h"
#include "kiln_download_params.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

/// The download page's decisions that need no widget: enabled actions, search parameters, notices.
namespace DownloadPageRules {

/// The action keys of the task menu ("start", "pause", "restart", "delete", "priority").
KILN_DOWNLOAD_EXPORT QStringList actionKeys();
/// The keys a selection of tasks with these statuses enables: the union over the statuses.
KILN_DOWNLOAD_EXPORT QSet<QString> enabledKeys(const QList<int>& statuses);
/// The search field's text as filter parameters "search_<n>", one per non-empty comma-separated part.
KILN_DOWNLOAD_EXPORT kiln_download::FilterPairs searchParams(const QString& text);
/// The first three names, then " " (fewer than four) or "... ", for the notice of tasks already listed.
KILN_DOWNLOAD_EXPORT QString namesHead(const QStringList& names);

} // namespace DownloadPageRules
