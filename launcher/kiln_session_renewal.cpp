#include "kiln_session_renewal.h"

#include <QEventLoop>
#include <QJsonObject>
#include <QTimer>

#include "kiln_http.h"
#include "kiln_httpparam.h"
#include "kiln_launcher_logging.h"

kiln_session_renewal::kiln_session_renewal(kiln_http* engine)
    : m_engine(engine)
{
}

bool kiln_session_renewal::renew(kiln_general_types::AuthSet::LoginInfo& login)
{
    kiln_httpparam request;
    request.login(login.UserName, login.Password, login.server.ServerUrl, QVariant());
    const QString uid = request.getParamUid();
    QJsonObject answer;
    QEventLoop wait;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &wait, &QEventLoop::quit);
    connect(m_engine, &kiln_http::sigLoginRep, &wait, [&answer, &wait, uid](kiln_httpparam params, QJsonDocument doc) {
        if (params.getParamUid() != uid)
            return;
        answer = doc.object();
        wait.quit();
    });
    bool added = false;
    m_engine->httpRequest(request, added);
    if (!added)
        return false;
    deadline.start(m_answerTimeMs);
    wait.exec();
    if (answer.isEmpty()) {
        Q_EMIT m_engine->sigAbortReq(uid);
        qCWarning(lcLauncher) << "the new log-in got no answer";
        return false;
    }
    const QJsonObject data = answer.value(QStringLiteral("data")).toObject();
    const QString token = data.value(QStringLiteral("token")).toString();
    QString path = data.value(QStringLiteral("path")).toString();
    if (answer.value(QStringLiteral("ret")).toInt() != 0 || token.isEmpty() || path.isEmpty()) {
        qCWarning(lcLauncher) << "the new log-in was refused:" << answer.value(QStringLiteral("ret")).toInt();
        return false;
    }
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    login.Token = token;
    login.Path = path;
    login.ClientId = request.getClientId();
    return true;
}
