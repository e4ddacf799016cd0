#pragma once

#include "HttpServer.h"
#include "LocalFarm.h"

#include <QList>
#include <QPair>
#include <QString>

/// A request of the demo account that carries @p token, answered by the stand-in's route as a client gets it.
inline QByteArray demoRequest(localfarm::LocalFarm& farm, const QString& token, const QString& method,
                              const QString& path, QList<QPair<QString, QString>> params)
{
    const auto handler = farm.http().handler(method, path);
    if (!handler)
        return QByteArray();
    localfarm::HttpRequest request;
    request.method = method;
    request.path = path;
    params << qMakePair(QStringLiteral("token"), token)
           << qMakePair(QStringLiteral("username"), QStringLiteral("demo"));
    request.params = params;
    return farm.http().answer(request).body;
}
