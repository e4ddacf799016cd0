#include "PluginFileRoutes.h"

#include "HttpServer.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace localfarm {

PluginFileRoutes::PluginFileRoutes(HttpServer& server)
    : m_server(server)
{
    m_server.route(QStringLiteral("POST"), listPath(), [this](const HttpRequest&) {
        const QMutexLocker lock(&m_mutex);
        ++m_listRequests;
        const QJsonObject reply{{QStringLiteral("ret"), m_ret}, {QStringLiteral("data"), m_entries}};
        return HttpResponse::json(QJsonDocument(reply).toJson(QJsonDocument::Compact));
    });
}

QString PluginFileRoutes::listPath()
{
    return QStringLiteral("/update/subfiles");
}

QString PluginFileRoutes::filePrefix()
{
    return QStringLiteral("/update/plugins/");
}

QString PluginFileRoutes::addFile(const QString& clientPath, const QString& name, const QByteArray& bytes)
{
    const QString path = filePrefix() + name;
    const QString url = m_server.baseUrl() + filePrefix() + QString::fromLatin1(QUrl::toPercentEncoding(name));
    {
        const QMutexLocker lock(&m_mutex);
        m_files.insert(path, bytes);
        m_entries.append(
            QJsonObject{{QStringLiteral("path"), clientPath},
                        {QStringLiteral("url"), url},
                        {QStringLiteral("md5"),
                         QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex())}});
    }
    m_server.route(QStringLiteral("GET"), path, [this, path](const HttpRequest&) {
        const QMutexLocker lock(&m_mutex);
        HttpResponse response;
        response.body = m_files.value(path);
        response.contentType = "application/octet-stream";
        return response;
    });
    return url;
}

void PluginFileRoutes::setEntries(const QJsonArray& entries)
{
    const QMutexLocker lock(&m_mutex);
    m_entries = entries;
}

QJsonArray PluginFileRoutes::entries() const
{
    const QMutexLocker lock(&m_mutex);
    return m_entries;
}

void PluginFileRoutes::setRet(int ret)
{
    const QMutexLocker lock(&m_mutex);
    m_ret = ret;
}

void PluginFileRoutes::clear()
{
    const QMutexLocker lock(&m_mutex);
    m_entries = QJsonArray();
    m_ret = 200;
}

int PluginFileRoutes::listRequests() const
{
    const QMutexLocker lock(&m_mutex);
    return m_listRequests;
}

} // namespace localfarm
