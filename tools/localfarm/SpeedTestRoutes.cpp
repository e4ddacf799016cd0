#include "SpeedTestRoutes.h"

#include "HttpServer.h"
#include "kiln_safename.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace localfarm {

SpeedTestRoutes::SpeedTestRoutes(HttpServer& server)
    : m_server(server)
{
}

QString SpeedTestRoutes::cleanupPath(const QString& account)
{
    return QStringLiteral("/users/%1/folders").arg(account);
}

void SpeedTestRoutes::serveAccount(const QString& account, const QString& storageFolder)
{
    m_server.route(QStringLiteral("DELETE"), cleanupPath(account), [storageFolder](const HttpRequest& request) {
        const QJsonDocument body = QJsonDocument::fromJson(request.body);
        const QJsonValue paths = body.object().value(QStringLiteral("path"));
        if (!body.isObject() || !paths.isArray())
            return HttpResponse::json(R"({"code":400,"message":"path missing"})", 400);
        int removed = 0;
        for (const QJsonValue& path : paths.toArray()) {
            QString relative = path.toString();
            while (relative.startsWith(QLatin1Char('/')))
                relative.remove(0, 1);
            const QString local = kiln_safename::childPathRelative(storageFolder, relative);
            if (!local.isEmpty() && QFile::remove(local))
                ++removed;
        }
        return HttpResponse::json(QStringLiteral(R"({"code":0,"removed":%1})").arg(removed).toUtf8());
    });
}

bool SpeedTestRoutes::seedTestFile(const QString& storageFolder, qint64 size)
{
    const QString folder = storageFolder + QStringLiteral("/speedtest");
    if (!QDir().mkpath(folder))
        return false;
    QFile file(folder + QStringLiteral("/test.bin"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray block(1 << 20, 't');
    for (qint64 left = size; left > 0; left -= block.size()) {
        if (file.write(block.constData(), qMin<qint64>(left, block.size())) < 0)
            return false;
    }
    return file.flush();
}

} // namespace localfarm
