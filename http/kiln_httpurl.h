#pragma once

#include "kiln_http_export.h"

#include <QJsonObject>
#include <QString>

/**
 * Request id -> URL. The API paths are compiled in (":/kiln_conf"); the base URL comes from the defaults file
 * ("kiln.web/server") and, once the user logs in, from the region the log-in chose. The server list, the
 * authorisation key, the announcements and the advertisements always use the defaults file's base; the three
 * update requests use whole URLs from the defaults file.
 */
class KILN_HTTP_EXPORT kiln_httpurl
{
public:
    kiln_httpurl();

    void init();
    /// The URL of the request id written in decimal; empty when the id has none or no base is known.
    QString getUrl(const QString& id) const;
    /// A non-empty @p url becomes the current base; an empty one changes nothing.
    void setServer(const QString& url);

private:
    QJsonObject m_api;
    QString m_settingsBase;
    QString m_currentBase;
    QString m_update;
    QString m_updateInfo;
    QString m_updateSubfiles;
};
