#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QMutex>
#include <QString>

namespace localfarm {

class HttpServer;

/**
 * The plug-in file list (4012, "/update/subfiles") and the files it points at ("/update/plugins/<name>"). The
 * list is {"ret":200,"data":[{"path","url","md5"}]} built from the served files; a test may replace it whole to
 * send hostile or wrong entries, or set another "ret".
 */
class PluginFileRoutes
{
public:
    explicit PluginFileRoutes(HttpServer& server);
    PluginFileRoutes(const PluginFileRoutes&) = delete;
    PluginFileRoutes& operator=(const PluginFileRoutes&) = delete;

    static QString listPath();   ///< "/update/subfiles"
    static QString filePrefix(); ///< "/update/plugins/"

    /// Serves @p bytes at filePrefix() + @p name and lists it under the client path @p clientPath with its MD5.
    /// Returns the file's URL.
    QString addFile(const QString& clientPath, const QString& name, const QByteArray& bytes);
    /// Replaces the listed entries (the served files stay).
    void setEntries(const QJsonArray& entries);
    QJsonArray entries() const;
    void setRet(int ret);
    void clear();
    /// How many list requests arrived.
    int listRequests() const;

private:
    HttpServer& m_server;
    mutable QMutex m_mutex;
    QJsonArray m_entries;
    QHash<QString, QByteArray> m_files;
    int m_ret = 200;
    int m_listRequests = 0;
};

} // namespace localfarm
