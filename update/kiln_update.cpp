#include "kiln_update.h"

#include "kiln_filedigest.h"
#include "kiln_installer_starter.h"
#include "kiln_packagename.h"
#include "kiln_privatefolder.h"
#include "kiln_safename.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

// Below the user's private cache folder, never the shared temporary folder: another local user could plant or
// swap an installer there between the digest check and the start.
const char kStagingFolder[] = "marlowtek/update";

kiln_update::QuitRequest& quitRequest()
{
    static kiln_update::QuitRequest request;
    return request;
}

kiln_installer_starter*& customStarter()
{
    static kiln_installer_starter* starter = nullptr;
    return starter;
}

kiln_installer_starter& starter()
{
    static kiln_installer_starter shellStarter;
    return customStarter() ? *customStarter() : shellStarter;
}

QString fileFailedText()
{
    return kiln_update::tr("file download failed, please try again! error code: %1").arg(1);
}

QString downloadFailedText()
{
    return kiln_update::tr("file download failed, please try again! error code:%1").arg(2);
}

bool isWebUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

kiln_update::kiln_update(const QString& url, const QString& md5)
    : m_network(new QNetworkAccessManager(this))
{
    qRegisterMetaType<Update_Task>("Update_Task");
    m_task.url = url;
    m_task.md5 = md5;
}

kiln_update::~kiln_update()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply;
    }
    // A partly written file stays; the staging folder is emptied before the next download.
    delete m_file;
}

QString kiln_update::stagingFolder()
{
    return kiln_privatefolder::location(QLatin1String(kStagingFolder));
}

QString kiln_update::GetSavePath(const Update_Task& task)
{
    return kiln_safename::childPath(stagingFolder(), kiln_packagename::fromUrl(task.url));
}

QString kiln_update::installerPath() const
{
    return GetSavePath(m_task);
}

void kiln_update::setStarter(kiln_installer_starter* starter)
{
    customStarter() = starter;
}

void kiln_update::setQuitRequest(QuitRequest request)
{
    quitRequest() = std::move(request);
}

void kiln_update::requestQuit()
{
    if (quitRequest())
        quitRequest()();
    else
        QCoreApplication::quit();
}

void kiln_update::OnStartUpdate()
{
    if (m_reply)
        return;
    m_task.success = false;
    m_task.message.clear();

    const QUrl url(m_task.url);
    const QString path = GetSavePath(m_task);
    if (!isWebUrl(url) || path.isEmpty()) {
        qWarning().noquote() << "update refused: no safe installer name in" << m_task.url;
        failWith(fileFailedText());
        return;
    }
    QString error;
    if (kiln_privatefolder::prepare(QLatin1String(kStagingFolder), &error).isEmpty()) {
        qWarning().noquote() << error;
        failWith(fileFailedText());
        return;
    }
    m_file = new QFile(path);
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        delete m_file;
        m_file = nullptr;
        failWith(fileFailedText());
        return;
    }

    m_cancelled = false;
    m_reply = m_network->get(QNetworkRequest(url));
    connect(m_reply, &QNetworkReply::finished, this, &kiln_update::OnHttpFinished);
    connect(m_reply, &QNetworkReply::readyRead, this, &kiln_update::OnHttpReadyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &kiln_update::OnUpdateDataReadProgress);
}

void kiln_update::OnHttpReadyRead()
{
    if (m_cancelled || !m_file || !m_reply)
        return;
    m_file->write(m_reply->readAll());
}

void kiln_update::OnUpdateDataReadProgress(qint64 received, qint64 total)
{
    if (total == 0)
        return;
    Q_EMIT SigDownloadProgress(static_cast<int>(static_cast<double>(received) / static_cast<double>(total) * 100.0));
}

void kiln_update::OnHttpFinished()
{
    if (!m_reply)
        return;
    if (m_cancelled) {
        discardFile();
        dropReply();
        return;
    }
    if (m_reply->error() != QNetworkReply::NoError) {
        qWarning().noquote() << "installer download failed:" << m_reply->errorString();
        dropReply();
        failWith(downloadFailedText());
        return;
    }
    bool written = true;
    if (m_file) {
        const QByteArray rest = m_reply->readAll();
        written = m_file->write(rest) == rest.size() && m_file->flush();
        m_file->close();
    }
    dropReply();
    const QString path = GetSavePath(m_task);
    delete m_file;
    m_file = nullptr;
    if (!written || !kiln_filedigest::md5Matches(path, m_task.md5)) {
        qWarning().noquote() << "installer digest does not match; deleted:" << path;
        QFile::remove(path);
        failWith(downloadFailedText());
        return;
    }
    m_task.success = true;
    Q_EMIT SigDownloadOver(true, QString());
}

void kiln_update::OnUpdateCanceled()
{
    m_cancelled = true;
    if (m_reply)
        m_reply->abort(); // finishes the reply at once; OnHttpFinished sees the cancel flag
    discardFile();
    // Not tied to this job: the dialog that owns it may go before the timer fires.
    QTimer::singleShot(0, QCoreApplication::instance(), &kiln_update::requestQuit);
}

bool kiln_update::StartInstaller()
{
    const QString path = GetSavePath(m_task);
    // Checked once more on the very file that is started, in case it changed since the download.
    if (!m_task.success || path.isEmpty() || !kiln_filedigest::md5Matches(path, m_task.md5)) {
        qWarning().noquote() << "installer not started: no verified installer at" << path;
        return false;
    }
    // Only we may read, change or run it.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    kiln_installer_starter& start = starter();
    bool started = start.startDetached(path, QFileInfo(path).absolutePath());
    if (!started) {
        kiln_shell::Result result = start.open(path);
        if (result == kiln_shell::Result::AccessDenied)
            result = start.runAs(path);
        started = result == kiln_shell::Result::Ok;
    }
    if (!started) {
        qWarning().noquote() << "the installer could not be started:" << path;
        return false;
    }
    requestQuit();
    return true;
}

void kiln_update::failWith(const QString& text)
{
    discardFile();
    m_task.success = false;
    m_task.message = text;
    Q_EMIT SigDownloadOver(false, text);
}

void kiln_update::discardFile()
{
    if (!m_file)
        return;
    m_file->flush();
    m_file->close();
    m_file->remove();
    delete m_file;
    m_file = nullptr;
}

void kiln_update::dropReply()
{
    m_reply->disconnect(this);
    m_reply->deleteLater();
    m_reply = nullptr;
}
