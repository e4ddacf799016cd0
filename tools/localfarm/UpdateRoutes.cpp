#include "UpdateRoutes.h"

#include "HttpServer.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QUrl>

namespace localfarm {

namespace {

HttpResponse jsonReply(const QJsonObject& object)
{
    return HttpResponse::json(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

HttpResponse noUpdate()
{
    return jsonReply(QJsonObject{{QStringLiteral("ret"), 201}});
}

} // namespace

UpdateRoutes::UpdateRoutes(HttpServer& server)
    : m_server(server)
{
    m_server.route(QStringLiteral("POST"), clientCheckPath(), [this](const HttpRequest&) {
        const QMutexLocker lock(&m_mutex);
        if (!m_hasClientRelease)
            return noUpdate();
        const QJsonObject data{{QStringLiteral("url"), m_client.url},
                               {QStringLiteral("md5"), m_client.md5},
                               {QStringLiteral("en-us"), m_client.enNotes},
                               {QStringLiteral("zh-cn"), m_client.zhNotes},
                               {QStringLiteral("force"), m_client.force}};
        return jsonReply(
            {{QStringLiteral("ret"), 200}, {QStringLiteral("ver"), m_client.version}, {QStringLiteral("data"), data}});
    });
    m_server.route(QStringLiteral("POST"), loaderCheckPath(), [this](const HttpRequest&) {
        const QMutexLocker lock(&m_mutex);
        if (!m_hasLoaderRelease)
            return noUpdate();
        const QJsonObject data{{QStringLiteral("url"), m_loader.url},
                               {QStringLiteral("md5"), m_loader.md5},
                               {QStringLiteral("info"), m_loader.info}};
        return jsonReply(
            {{QStringLiteral("ret"), 200}, {QStringLiteral("ver"), m_loader.version}, {QStringLiteral("data"), data}});
    });
    m_server.route(QStringLiteral("POST"), notesPath(), [this](const HttpRequest&) {
        const QMutexLocker lock(&m_mutex);
        if (!m_hasClientRelease)
            return jsonReply({{QStringLiteral("ret"), 201}});
        const QJsonObject data{{QStringLiteral("zh-cn"), m_client.zhNotes},
                               {QStringLiteral("en-us"), m_client.enNotes}};
        return jsonReply({{QStringLiteral("ret"), 200}, {QStringLiteral("data"), data}});
    });
}

QString UpdateRoutes::clientCheckPath()
{
    return QStringLiteral("/update/check");
}

QString UpdateRoutes::loaderCheckPath()
{
    return QStringLiteral("/update/loader/check");
}

QString UpdateRoutes::notesPath()
{
    return QStringLiteral("/update/info");
}

QString UpdateRoutes::packagePrefix()
{
    return QStringLiteral("/update/packages/");
}

void UpdateRoutes::setClientRelease(const ClientRelease& release)
{
    const QMutexLocker lock(&m_mutex);
    m_client = release;
    m_hasClientRelease = true;
}

void UpdateRoutes::setLoaderRelease(const LoaderRelease& release)
{
    const QMutexLocker lock(&m_mutex);
    m_loader = release;
    m_hasLoaderRelease = true;
}

void UpdateRoutes::clearReleases()
{
    const QMutexLocker lock(&m_mutex);
    m_hasClientRelease = false;
    m_hasLoaderRelease = false;
}

QString UpdateRoutes::servePackage(const QString& name, const QByteArray& bytes)
{
    const QString path = packagePrefix() + name;
    {
        const QMutexLocker lock(&m_mutex);
        m_packages.insert(path, bytes);
    }
    m_server.route(QStringLiteral("GET"), path, [this, path](const HttpRequest&) {
        const QMutexLocker lock(&m_mutex);
        HttpResponse response;
        response.body = m_packages.value(path);
        response.contentType = "application/octet-stream";
        return response;
    });
    return m_server.baseUrl() + packagePrefix() + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

QString UpdateRoutes::md5Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

bool UpdateRoutes::buildPackage(const QString& sevenZip, const QString& parentDir, const QString& folderName,
                                const QString& archivePath, QString* error)
{
    QFile::remove(archivePath);
    QProcess process;
    process.setWorkingDirectory(parentDir);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(sevenZip, {QStringLiteral("a"), QStringLiteral("-t7z"), archivePath, folderName});
    const bool ok =
        process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!ok && error)
        *error = QString::fromLocal8Bit(process.readAll()) + process.errorString();
    return ok;
}

} // namespace localfarm
