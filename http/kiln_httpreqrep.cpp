#include "kiln_httpreqrep.h"

#include "kiln_http.h"
#include "kiln_httpmanager.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include "kiln_log.h"
#include "kiln_logmask.h"
#include "kiln_http_logging.h"

namespace {

/// Rewrites a list member of "data" into its element count, so a long job or file list logs as one number.
void countInsteadOfList(QJsonObject& object, const QString& member)
{
    QJsonObject data = object.value(QStringLiteral("data")).toObject();
    const QJsonValue list = data.value(member);
    if (!list.isArray())
        return;
    data.insert(member, list.toArray().size());
    object.insert(QStringLiteral("data"), data);
}

/**
 * Failures that say the service cannot be reached: a closed connection (the text names it) and the ways a gone
 * service shows itself to a new request (refused, no host, timed out, network down). An aborted request is none.
 */
bool isConnectionFailure(QNetworkReply::NetworkError code, const QString& text)
{
    if (text.contains(QLatin1String("closed"), Qt::CaseInsensitive))
        return true;
    switch (code) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return true;
    default:
        return false;
    }
}

} // namespace

kiln_httpreqrep::kiln_httpreqrep(kiln_httpmanager* manager)
    : m_manager(manager)
{
}

kiln_httpreqrep::~kiln_httpreqrep()
{
    if (m_network) {
        // The manager has answered what was in flight; the replies go with the network access manager.
        const QList<QNetworkReply*> replies = m_network->findChildren<QNetworkReply*>();
        for (QNetworkReply* reply : replies)
            reply->disconnect(this);
        delete m_network;
    }
}

void kiln_httpreqrep::log(int level, const QString& text)
{
    if (kiln_http* engine = kiln_http::getInstance())
        Q_EMIT engine->sigWriteLog(engine->getLoggerId(), level, text, KILN_LOG_HERE);
}

bool kiln_httpreqrep::showsLoading(int id)
{
    return id == HR_JOB || id == HR_JOB_RESTART || id == HR_JOB_INFO || id == HR_FRAME;
}

void kiln_httpreqrep::initNetworkManager()
{
    if (m_network)
        return;
    log(kiln_log::Info, QStringLiteral("reset QNetworkAccessManager\n"));
    m_network = new QNetworkAccessManager;
}

void kiln_httpreqrep::setLoginData(const QString& username, const QString& password, const QString& token,
                                   const QString& clientId, const QString& serverUrl)
{
    const QMutexLocker lock(&m_loginLock);
    m_username = username;
    m_password = password;
    m_token = token;
    m_clientId = clientId;
    m_loggedIn = true;
    m_url.setServer(serverUrl);
}

QString kiln_httpreqrep::username() const
{
    const QMutexLocker lock(&m_loginLock);
    return m_username;
}

QString kiln_httpreqrep::password() const
{
    const QMutexLocker lock(&m_loginLock);
    return m_password;
}

bool kiln_httpreqrep::isLoggedIn() const
{
    const QMutexLocker lock(&m_loginLock);
    return m_loggedIn;
}

bool kiln_httpreqrep::sendRequest(kiln_httpparam params)
{
    initNetworkManager();
    const int id = params.getReq();
    kiln_httpparam sendCopy(params);
    QString url;
    {
        const QMutexLocker lock(&m_loginLock);
        switch (id) {
        case HR_USER_LOGIN:
            m_clientId = params.getClientId();
            m_password = params.getPassword();
            m_url.setServer(params.getServer());
            break;
        case HR_USER_LOGOUT:
            if (!m_loggedIn)
                return false;
            // The log-out itself goes without the user's data.
            m_loggedIn = false;
            break;
        case HR_DOWNLOAD:
        case HR_UNKNOW:
            return false;
        default:
            break;
        }
        if (m_loggedIn) {
            QMap<QString, QVariant> user;
            user.insert(QStringLiteral("token"), m_token);
            user.insert(QStringLiteral("username"), m_username);
            user.insert(QStringLiteral("client_id"), m_clientId);
            sendCopy.setUserUniqueData(user);
        }
        url = m_url.getUrl(QString::number(id));
    }
    if (showsLoading(id))
        Q_EMIT kiln_http::getInstance()->sigShowLoading(true);

    const QByteArray body = sendCopy.formatParams();
    const bool post = sendCopy.getReqMode() == REQ_POST;
    log(kiln_log::Info,
        QStringLiteral("%0_%1 -->%2 : %3?%4\n")
            .arg(params.getParamUid(), params.getReqString(), post ? QStringLiteral("post") : QStringLiteral("get"),
                 kiln_logmask::maskFreeText(url), kiln_logmask::maskQuery(QString::fromUtf8(body))));

    QNetworkReply* reply = nullptr;
    if (post) {
        QNetworkRequest request{QUrl(url)};
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        reply = m_network->post(request, body);
    } else {
        QNetworkRequest request{QUrl(url + QLatin1Char('?') + QString::fromUtf8(body))};
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        reply = m_network->get(request);
    }
    m_manager->addReply(reply, params);
    connect(reply, &QNetworkReply::finished, this, &kiln_httpreqrep::slotReplyReqFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, &kiln_httpreqrep::slotError);
    return true;
}

void kiln_httpreqrep::slotReplyReqFinished()
{
    slotReqFinished(qobject_cast<QNetworkReply*>(QObject::sender()));
}

void kiln_httpreqrep::slotError(QNetworkReply::NetworkError)
{
    QNetworkReply* reply = qobject_cast<QNetworkReply*>(QObject::sender());
    if (!reply) {
        log(kiln_log::Error,
            QStringLiteral("HTTPREQP-->Error, Reply[%1] ErrString[%2]\n").arg(0).arg(QStringLiteral("err")));
        return;
    }
    slotReqFinished(reply);
}

QJsonDocument kiln_httpreqrep::errorDocument(int code, const QString& text)
{
    QJsonObject object;
    object.insert(QStringLiteral("ret"), code);
    object.insert(QStringLiteral("errMsg"), text);
    return QJsonDocument(object);
}

QJsonDocument kiln_httpreqrep::replyDocument(int id, const QByteArray& body, QString* logText)
{
    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !parsed.isObject()) {
        // A proxy's page or a broken body must not read as success ("ret" missing means 0 to every receiver).
        if (logText)
            *logText = kiln_logmask::maskFreeText(QString::fromUtf8(body.left(4096)));
        return errorDocument(-1, QStringLiteral("the service's reply was not JSON"));
    }
    if (logText) {
        QJsonObject forLog = parsed.object();
        if (id == HR_JOB)
            countInsteadOfList(forLog, QStringLiteral("jobs"));
        else if (id == HR_JOB_OUTPUT)
            countInsteadOfList(forLog, QStringLiteral("files"));
        *logText =
            QString::fromUtf8(QJsonDocument(kiln_logmask::maskJson(forLog).toObject()).toJson(QJsonDocument::Compact));
    }
    return parsed;
}

void kiln_httpreqrep::slotReqFinished(QNetworkReply* reply)
{
    if (!reply || !m_manager->containsReply(reply)) {
        qCDebug(lcHttp) << "kiln_httpreqrep::slotReqFinished"
                        << " reply has destoryed!";
        return;
    }
    log(kiln_log::Info, QStringLiteral("HTTPREP--Finished, Reply[%1]\n").arg(reinterpret_cast<quintptr>(reply)));
    const QNetworkReply::NetworkError code = reply->error();
    const QString errorText = reply->errorString();
    // A reply that ended in an error (an aborted one is closed) has no body to read.
    const QByteArray body = code == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    const kiln_httpparam params = m_manager->takeReply(reply);
    reply->deleteLater();
    kiln_http* engine = kiln_http::getInstance();

    QJsonDocument doc;
    if (code != QNetworkReply::NoError) {
        // Qt's error text holds the whole URL, token included.
        log(kiln_log::Error,
            QStringLiteral("%0_%1 -->response: %2\n")
                .arg(params.getParamUid(), params.getReqString(), kiln_logmask::maskFreeText(errorText)));
        doc = errorDocument(int(code), errorText);
        if (isConnectionFailure(code, errorText)) {
            engine->doWithErrorHttpRsp();
            doc = kiln_http::markedAsConnectionFailure(doc);
        }
    } else {
        QString logText;
        doc = replyDocument(params.getReq(), body, &logText);
        log(kiln_log::Info,
            QStringLiteral("%0_%1 -->response: %2\n").arg(params.getParamUid(), params.getReqString(), logText));
        if (params.getReq() == HR_USER_LOGIN) {
            const QJsonObject object = doc.object();
            if (object.value(QStringLiteral("ret")).toVariant().toInt() == 0) {
                const QJsonObject data = object.value(QStringLiteral("data")).toObject();
                const QMutexLocker lock(&m_loginLock);
                m_token = data.value(QStringLiteral("token")).toString();
                m_username = data.value(QStringLiteral("username")).toString();
                const QJsonValue path = data.value(QStringLiteral("path"));
                if (!m_username.isEmpty() && path.isString() && !path.toString().isEmpty())
                    m_loggedIn = true;
            }
        }
        engine->incSuccessTimes();
        if (isLoggedIn() && doc.object().value(QStringLiteral("ret")).toInt() == kiln_http::kRefusedTokenRet)
            engine->doWithRefusedToken();
    }
    if (params.getReq() == HR_JOB_FIND || params.getReq() == HR_JOB_INFO_FIND)
        Q_EMIT engine->sigJobFindRep(params, doc); // a job sought by its caller, not for the render-job page
    else
        emitSigs(params.getReq(), params, doc);
}

void kiln_httpreqrep::emitSigs(int id, kiln_httpparam params, QJsonDocument doc)
{
    kiln_http* e = kiln_http::getInstance();
    if (!e)
        return;
    if (showsLoading(id))
        Q_EMIT e->sigShowLoading(false);
    switch (id) {
    case HR_JOB:
        Q_EMIT e->sigJobsRep(params, doc);
        break;
    case HR_JOB_STOP:
    case HR_JOB_FORMALRENDER:
    case HR_JOB_DELETE:
    case HR_JOB_RESTART:
    case HR_JOB_START:
    case HR_JOB_ACCELERATE:
        Q_EMIT e->sigJobOperationsRep(params, doc);
        break;
    case HR_JOB_OUTPUT:
        Q_EMIT e->sigJobOutputRep(params, doc);
        break;
    case HR_JOB_INFO:
        Q_EMIT e->sigJobInfoRep(params, doc);
        break;
    case HR_JOB_TAGS:
        Q_EMIT e->sigTagsRep(params, doc);
        break;
    case HR_JOB_CREATETAG:
        Q_EMIT e->sigCreateTagRep(params, doc);
        break;
    case HR_JOB_DELTAG:
        Q_EMIT e->sigDeleteTagRep(params, doc);
        break;
    case HR_JOB_UPDATETAG:
        Q_EMIT e->sigUpdateTagRep(params, doc);
        break;
    case HR_JOB_SUBMIT:
        Q_EMIT e->sigJobSubmitRep(params, doc);
        break;
    case HR_JOB_AUTODOWNLOAD:
        Q_EMIT e->sigAutoDownloadRep(params, doc);
        break;
    case HR_JOB_REPAIR:
        Q_EMIT e->sigRepairJobRep(params, doc);
        break;
    case HR_JOB_PRIORITY:
        Q_EMIT e->sigJobPriorityRep(params, doc);
        break;
    case HR_JOB_SPLITRENDER_PREVIEW:
        Q_EMIT e->sigSplitRenderPreviewRep(params, doc);
        break;
    case HR_JOB_DUPLICATE:
        Q_EMIT e->sigDuplicateJobRep(params, doc);
        break;
    case HR_FRAME:
        Q_EMIT e->sigFramesRep(params, doc);
        break;
    case HR_FRAME_SKIP:
    case HR_FRAME_RESET:
    case HR_FRAME_RESETFAILED:
        Q_EMIT e->sigFrameOperationsRep(params, doc);
        break;
    case HR_FRAME_OUTPUT:
    case HR_FRAME_MULTI_OUTPUT:
        Q_EMIT e->sigFrameOutputRep(params, doc);
        break;
    case HR_FRAME_LOG:
        Q_EMIT e->sigTaskLogRep(params, doc);
        break;
    case HR_FRAME_SCREEN:
        Q_EMIT e->sigTaskScreenRep(params, doc);
        break;
    case HR_USER_LOGIN:
        Q_EMIT e->sigLoginRep(params, doc);
        break;
    case HR_USER_INFO:
        Q_EMIT e->sigUserInfoRep(params, doc);
        break;
    case HR_USER_LOGOUT:
        Q_EMIT e->sigLogoutRep(params, doc);
        break;
    case HR_USER_AUTH_KEY:
        Q_EMIT e->sigAuthUrlRep(params, doc);
        break;
    case HR_POOL_LIST:
        Q_EMIT e->sigPoolListRep(params, doc);
        break;
    case HR_PROJECT_LIST:
        Q_EMIT e->sigProjectListRep(params, doc);
        break;
    case HR_FTP_LOGIN:
        Q_EMIT e->sigFtpLoginRep(params, doc);
        break;
    case HR_SUBCENTER:
        Q_EMIT e->sigSubcenterRep(params, doc);
        break;
    case HR_TRANFER_PARAM:
        Q_EMIT e->sigTransferParamRep(params, doc);
        break;
    case HR_CHECKUPDATE:
        Q_EMIT e->sigCheckUpdateRep(doc);
        break;
    case HR_ADINFO:
        Q_EMIT e->sigAdInfoRep(params, doc);
        break;
    case HR_TRANS_SECRET:
        Q_EMIT e->sigTransSecretRep(params, doc);
        break;
    case HR_UPDATESUBFILES:
        Q_EMIT e->sigGetUpdateSubfilesRep(doc);
        break;
    case HR_ANNOUNCE:
        Q_EMIT e->sigAnnounceRep(params, doc);
        break;
    case HR_ERRORCODE:
        Q_EMIT e->sigGetErrorCode(params, doc);
        break;
    case HR_UPDATEINFO:
        Q_EMIT e->sigGetUpdateInfo(doc);
        break;
    case HR_FILE_EXTRACT:
        Q_EMIT e->sigFileExtractRep(params, doc);
        break;
    case HR_FILE_ASY_EXTRACT:
        Q_EMIT e->sigFileAsyncExtractRep(params, doc);
        break;
    case HR_FILE_ASY_EXTRACT_STATUS:
        Q_EMIT e->sigFileAsyncRextractStatusRep(params, doc);
        break;
    case HR_FILE_ASY_ARCHIVE:
        Q_EMIT e->sigFileAsyncArchiveRep(params, doc);
        break;
    case HR_FILE_ASY_ARCHIVE_STATUS:
        Q_EMIT e->sigFileAsyncArchiveStatusRep(params, doc);
        break;
    case HR_FILE_CHECK:
        Q_EMIT e->sigCheckFilesRep(params, doc);
        break;
    case HR_FILE_ASY_CHECK:
        Q_EMIT e->sigAsyFilesCheckRep(params, doc);
        break;
    case HR_FILE_ASY_CHECK_STATUS:
        Q_EMIT e->sigAsyFilesCheckStatusRep(params, doc);
        break;
    default:
        break;
    }
}
