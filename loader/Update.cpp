#include "Update.h"

#include "kiln_filedigest.h"
#include "kiln_packagename.h"
#include "kiln_privatefolder.h"
#include "kiln_loader_logging.h"

#include <QDebug>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>

namespace {

const int kStallIntervalMs = 30000;
const char kStagingFolder[] = "marlowtek/loader";

QString fileFailedText()
{
    return QStringLiteral("Local File Not Exist, please create! error code: %1").arg(1);
}

QString downloadFailedText()
{
    return QStringLiteral("file download failed, please try again! error code:%1").arg(2);
}

} // namespace

Update::Update(const QString& url, const QString& md5, QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_stallTimer(new QTimer(this))
{
    qRegisterMetaType<TYPE::Update_Task>("TYPE::Update_Task");
    m_task.url = url;
    m_task.md5 = md5;
    m_stallTimer->setInterval(kStallIntervalMs);
    connect(m_stallTimer, &QTimer::timeout, this, &Update::timeout);
}

Update::~Update()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    delete m_file;
}

QString Update::stagingFolder()
{
    return kiln_privatefolder::location(QLatin1String(kStagingFolder));
}

QString Update::GetSavePath(const TYPE::Update_Task& task)
{
    const QString name = kiln_packagename::fromUrl(task.url);
    return name.isEmpty() ? QString() : stagingFolder() + QLatin1Char('/') + name;
}

void Update::setStallInterval(int ms)
{
    m_stallTimer->setInterval(ms);
}

void Update::OnStartUpdate()
{
    m_stallTimer->stop();
    m_task.success = false;
    m_task.message.clear();

    const QString path = GetSavePath(m_task);
    if (path.isEmpty()) {
        qWarning().noquote() << "update package name refused:" << m_task.url;
        m_task.message = fileFailedText();
        Q_EMIT SigDownloadOver(false, m_task.message, QString());
        return;
    }
    // Emptied before every download: nothing left there by an earlier run is ever unpacked.
    QString error;
    if (kiln_privatefolder::prepare(QLatin1String(kStagingFolder), &error).isEmpty()) {
        qWarning().noquote() << error;
        m_task.message = fileFailedText();
        Q_EMIT SigDownloadOver(false, m_task.message, QString());
        return;
    }
    m_file = new QFile(path);
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_task.message = fileFailedText();
        delete m_file;
        m_file = nullptr;
        Q_EMIT SigDownloadOver(false, m_task.message, QString());
        return;
    }

    m_abort = false;
    m_written = 0;
    m_writtenAtLastCheck = 0;
    m_reply = m_network->get(QNetworkRequest(QUrl(m_task.url)));
    connect(m_reply, &QNetworkReply::finished, this, &Update::OnFtpFinished);
    connect(m_reply, &QNetworkReply::readyRead, this, &Update::OnFtpReadyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &Update::OnUpdateDataReadProgress);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &Update::onFtpError);
    m_stallTimer->start();
}

void Update::OnNoNeedUpdate()
{
    m_abort = true;
    if (m_reply)
        m_reply->abort();
    discardFile();
}

void Update::OnFtpReadyRead()
{
    if (m_abort || !m_file || !m_reply)
        return;
    m_file->write(m_reply->readAll());
    m_file->flush();
    m_written = m_file->size();
}

void Update::OnUpdateDataReadProgress(qint64 received, qint64 total)
{
    if (total > 0)
        Q_EMIT SigDownloadProgress(
            static_cast<int>(static_cast<double>(received) / static_cast<double>(total) * 100.0));
    else if (total < 0)
        Q_EMIT SigDownloadProgress(-1);
}

void Update::timeout()
{
    // Only a report: the network layer decides when a stalled transfer ends.
    if (m_written == m_writtenAtLastCheck)
        onFtpError(QNetworkReply::TimeoutError);
    else
        m_writtenAtLastCheck = m_written;
}

void Update::onFtpError(QNetworkReply::NetworkError code)
{
    qCWarning(lcLoader) << "连接FTP异常" << code;
}

void Update::OnFtpFinished()
{
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    if (m_abort) {
        discardFile();
        return;
    }
    m_stallTimer->stop();
    if (reply->error() != QNetworkReply::NoError) {
        failWith(downloadFailedText());
        return;
    }
    if (m_file) {
        m_file->write(reply->readAll());
        m_file->close();
    }
    const QString path = GetSavePath(m_task);
    delete m_file;
    m_file = nullptr;
    if (!kiln_filedigest::md5Matches(path, m_task.md5)) {
        qWarning().noquote() << "update package digest does not match; deleted:" << path;
        QFile::remove(path);
        failWith(downloadFailedText());
        return;
    }
    m_task.success = true;
    Q_EMIT SigDownloadOver(true, QString(), m_task.url);
}

void Update::failWith(const QString& text)
{
    discardFile();
    m_task.success = false;
    m_task.message = text;
    Q_EMIT SigDownloadOver(false, text, QString());
}

void Update::discardFile()
{
    if (!m_file)
        return;
    m_file->flush();
    m_file->close();
    m_file->remove();
    delete m_file;
    m_file = nullptr;
}
