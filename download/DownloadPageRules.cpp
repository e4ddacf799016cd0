#include "DownloadPageRules.h"

namespace DownloadPageRules {

QStringList actionKeys()
{
    return {QStringLiteral("start"), QStringLiteral("pause"), QStringLiteral("restart"), QStringLiteral("delete"),
            QStringLiteral("priority")};
}

QSet<QString> enabledKeys(const QList<int>& statuses)
{
    using namespace kiln_download;
    const QString start = QStringLiteral("start"), pause = QStringLiteral("pause"), restart = QStringLiteral("restart"),
                  remove = QStringLiteral("delete"), priority = QStringLiteral("priority");
    QSet<QString> keys;
    for (int status : statuses) {
        switch (status) {
        case Downloading:
        case Waiting:
        case Connecting:
            keys += {restart, pause, remove, priority};
            break;
        case Paused:
            keys += {restart, start, remove};
            break;
        case Finished:
        case Failed:
            keys += {restart, remove};
            break;
        case Compressing:
        case WaitingRender:
            keys += {pause, restart, remove};
            break;
        default: // checking and unknown states allow nothing
            break;
        }
    }
    return keys;
}

kiln_download::FilterPairs searchParams(const QString& text)
{
    kiln_download::FilterPairs params;
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (int n = 0; n < parts.size(); ++n) {
        kiln_download::FilterParam param;
        param.column = 0;
        param.op = QStringLiteral("match");
        param.value = parts.at(n);
        params.append({QStringLiteral("search_%1").arg(n), param});
    }
    return params;
}

QString namesHead(const QStringList& names)
{
    return QStringList(names.mid(0, 3)).join(QStringLiteral(", "))
           + (names.size() < 4 ? QStringLiteral(" ") : QStringLiteral("... "));
}

} // namespace DownloadPageRules
