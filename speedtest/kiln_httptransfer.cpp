#include "kiln_httptransfer.h"

#include "kiln_speedtest_logging.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

kiln_httptransfer::kiln_httptransfer(const kiln_speedtest_settings& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
{
    moveToThread(&m_thread);
    m_thread.start(QThread::InheritPriority);
    connect(this, &kiln_httptransfer::SigInitial, this, &kiln_httptransfer::OnInitial);
    Q_EMIT SigInitial();
}

kiln_httptransfer::~kiln_httptransfer()
{
    // The manager belongs to the worker thread: it goes there, before the thread ends.
    QMetaObject::invokeMethod(
        this,
        [this] {
            delete m_manager;
            m_manager = nullptr;
        },
        Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void kiln_httptransfer::OnInitial()
{
    m_manager = new QNetworkAccessManager();
    connect(m_manager, &QNetworkAccessManager::finished, this, &kiln_httptransfer::OnHttpReply);
}

QString kiln_httptransfer::subCenterNumber(const QString& platform)
{
    int start = platform.size();
    while (start > 0 && platform.at(start - 1) >= QLatin1Char('0') && platform.at(start - 1) <= QLatin1Char('9'))
        --start;
    return platform.mid(start);
}

QUrl kiln_httptransfer::cleanupUrl(const QString& number, const kiln_speedtest_settings& settings)
{
    if (number.isEmpty() || settings.cleanupHost.isEmpty() || settings.ftpUser.isEmpty())
        return QUrl();
    const bool secure = number == QLatin1String("3") || number == QLatin1String("5");
    QString host = settings.cleanupHost;
    host.replace(QLatin1String("%1"), number);
    QUrl url;
    url.setScheme(secure ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(host);
    url.setPort(settings.cleanupPort);
    url.setPath(QStringLiteral("/users/%1/folders").arg(settings.ftpUser));
    return url;
}

QByteArray kiln_httptransfer::cleanupBody(const QString& localFile)
{
    const QString remote = QStringLiteral("/speedtest/") + QFileInfo(localFile).fileName();
    QJsonArray paths;
    for (const char* suffix : {"", ".aspx", ".TARN.cache", ".FTP.CACHE"})
        paths.append(QString(remote + QLatin1String(suffix)));
    return QJsonDocument(QJsonObject{{QStringLiteral("path"), paths}}).toJson(QJsonDocument::Compact);
}

void kiln_httptransfer::OnRemoveRemoteFile(QString strFile, QString strSubCenterId)
{
    // Only a run of digits may reach the host name: a server name never chooses where the request goes.
    const QUrl url = cleanupUrl(subCenterNumber(strSubCenterId), m_settings);
    if (!url.isValid() || !m_manager) {
        qCDebug(lcSpeedTest) << "no clean-up request: the platform has no sub-center number or no storage host";
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    m_manager->sendCustomRequest(request, QByteArrayLiteral("DELETE"), cleanupBody(strFile));
    Q_EMIT SigRequestSent(url);
}

void kiln_httptransfer::OnHttpReply(QNetworkReply* reply)
{
    qCDebug(lcSpeedTest).noquote() << "clean-up answer:" << QString::fromUtf8(reply->readAll()).left(500);
    Q_EMIT SigAnswered(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
    reply->deleteLater();
}
