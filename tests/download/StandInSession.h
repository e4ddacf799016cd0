#pragma once

// The client's side of a session with the stand-in service: its HTTP client logged in with the demo account, and
// the transfer settings of the demo account's TARN storage.

#include "LocalFarm.h"
#include "TarnStorage.h"
#include "kiln_http.h"
#include "kiln_httpparam.h"
#include "kiln_testmain.h"
#include "tarn_types.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <memory>

namespace standin_session {

/// An HTTP client logged in at @p baseUrl with the demo account, whose user name goes to @p user; null when the
/// log-in gets no answer.
inline std::unique_ptr<kiln_http> logInDemo(const QString& baseUrl, QString& user)
{
    auto http = std::make_unique<kiln_http>();
    http->setDispatchInterval(20);
    http->setCheckerInterval(100);
    QSignalSpy loggedIn(http.get(), &kiln_http::sigLoginRep);
    kiln_httpparam login;
    login.login(localfarm::LocalFarm::demoUser(), localfarm::LocalFarm::demoPassword(), baseUrl, QVariant());
    bool added = false;
    http->httpRequest(login, added);
    if (!loggedIn.wait(kiln_test::kEventBoundMs))
        return nullptr;
    const QJsonObject data = loggedIn.first().at(1).value<QJsonDocument>().object().value("data").toObject();
    user = data.value("username").toString();
    http->setUserLoginData(user, localfarm::LocalFarm::demoPassword(), data.value("token").toString(), "client-1",
                           baseUrl);
    return http;
}

/// The transfer settings of sub-center @p serverId for @p user's storage on the TARN port @p port.
inline TarnTransConfig tarnConfig(const QString& serverId, const QString& user, const QString& port)
{
    TarnTransConfig config;
    config.serverId = serverId;
    config.rootPath = localfarm::TarnStorage::userRootPath(user);
    config.appKey = localfarm::TarnStorage::appKey();
    config.appVersion = QStringLiteral("4.0.0");
    config.tarnConfig.host = QStringLiteral("127.0.0.1");
    config.tarnConfig.port = port;
    config.tarnConfig.userName = user;
    config.retryNum = 1;
    return config;
}

} // namespace standin_session
