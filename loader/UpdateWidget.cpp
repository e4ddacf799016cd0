#include "UpdateWidget.h"
#include "ui_UpdateWidget.h"

#include "CheckUpdateReply.h"
#include "Install.h"
#include "Update.h"
#include "kiln_http.h"
#include "kiln_httpparam.h"
#include "kiln_shell.h"
#include "kiln_tools.h"
#include "kiln_versionrule.h"

#include "kiln_paths.h"
#include "kiln_loader_logging.h"

#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QTextCodec>
#include <QTextStream>
#include <QTimer>

// The loader's pictures and style sheet live in its static core library, which must register them itself.
static void initLoaderResources()
{
    Q_INIT_RESOURCE(loader);
}

namespace {

const int kPollIntervalMs = 100;
const char kTransparent[] = "background:transparent;border-width:0;border-style:outset";

QString versionKey()
{
    return QStringLiteral("kiln.appversion/appversion");
}

} // namespace

UpdateWidget::UpdateWidget(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::UpdateWidget>())
    , m_settings(kiln_paths::defaultIniFile(), QSettings::IniFormat)
{
    initLoaderResources();
    m_ui->setupUi(this);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    m_version = m_settings.value(versionKey()).toString();
    m_ui->version_label->setText(m_version);

    m_ui->progressBar->hide();
    m_ui->textEdit->setReadOnly(true);
    m_ui->textEdit->setAlignment(Qt::AlignCenter);
    const QString transparent = QLatin1String(kTransparent);
    m_ui->textEdit->setStyleSheet(transparent);
    m_ui->load_lable->setStyleSheet(transparent);
    m_ui->update_Label->setStyleSheet(transparent);
    m_ui->version_label_title->setStyleSheet(transparent);
    m_ui->version_label->setStyleSheet(transparent);

    initObjects();
    requestCheckUpdate();
}

UpdateWidget::~UpdateWidget()
{
    // The copy is not interrupted: a half-replaced installation is worse than a short wait.
    m_thread.quit();
    m_thread.wait();
}

void UpdateWidget::setStartDelays(int normalStepMs, int installOverMs)
{
    m_normalStepMs = normalStepMs;
    m_installOverMs = installOverMs;
}

void UpdateWidget::initObjects()
{
    m_install = new Install;
    m_http = new kiln_http(this);
    m_pollTimer = new QTimer(this);
    connect(m_pollTimer, &QTimer::timeout, this, &UpdateWidget::timeout);
    connect(this, &UpdateWidget::SigNoNeedUpdateReq, this, &UpdateWidget::OnNormalStart);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &UpdateWidget::onBtnClosed);
    m_install->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_install, &QObject::deleteLater);
    connect(this, &UpdateWidget::SigStartInstall, m_install, &Install::slotStartInstall, Qt::QueuedConnection);
    connect(m_install, &Install::SigInstallProgress, this, &UpdateWidget::OnInstallProgress, Qt::QueuedConnection);
    connect(m_install, &Install::SigInstallFailed, this, &UpdateWidget::OnInstallFailed, Qt::QueuedConnection);
    connect(m_install, &Install::SigUpdateIntroduction, this, &UpdateWidget::onUpdateIntroduction,
            Qt::QueuedConnection);
    m_thread.start();
    m_pollTimer->start(kPollIntervalMs);
}

void UpdateWidget::requestCheckUpdate()
{
    m_version = m_settings.value(versionKey()).toString();
    const QString guid = m_settings.value(QStringLiteral("kiln.appversion/guid1")).toString();
    kiln_httpparam param;
    param.checkUpdate(guid, QStringLiteral("win32"), m_version, QVariant());
    bool added = false;
    m_http->httpRequest(param, added);
}

void UpdateWidget::timeout()
{
    if (CheckUpdateReply::instance().received)
        handleCheckReply();
}

void UpdateWidget::handleCheckReply()
{
    CheckUpdateReply& reply = CheckUpdateReply::instance();
    m_replyState = reply.ret;
    const QString ver = reply.ver;
    const QString url = reply.data.value(QStringLiteral("url")).toString();
    const QString info = reply.data.value(QStringLiteral("info")).toString();
    const QString md5 = reply.data.value(QStringLiteral("md5")).toString();
    saveUpdateInfo(info);

    if (m_replyState == 0 || m_replyState == 201) {
        m_replyState = 1;
        reply.ret = 1;
        qCDebug(lcLoader) << "不需要更新";
        writeLoaderWizard(0);
        Q_EMIT SigNoNeedUpdateReq();
    } else if (m_replyState == 200 && kiln_versionrule::isNewer(ver, m_version)) {
        m_replyState = 1;
        reply.ret = 1;
        m_offeredVersion = ver;
        m_ui->progressBar->show();
        qCDebug(lcLoader) << "正在下载";
        startDownload(url, info, ver, md5);
        Q_EMIT SigNeedUpdate();
    }
    // Any other answer leaves the window waiting for the close button.
}

void UpdateWidget::startDownload(const QString& url, const QString& info, const QString& ver, const QString& md5)
{
    Q_UNUSED(ver)
    m_update = new Update(url, md5, this);
    connect(m_update, &Update::SigDownloadProgress, this, &UpdateWidget::OnDownloadProgressChanged);
    connect(m_update, &Update::SigDownloadOver, this, &UpdateWidget::OnDownloadOver);
    connect(this, &UpdateWidget::SigNeedUpdate, m_update, &Update::OnStartUpdate);
    connect(this, &UpdateWidget::SigNoNeedUpdate, m_update, &Update::OnNoNeedUpdate);
    connect(this, &UpdateWidget::SigInstallOver, this, &UpdateWidget::OnInstallOver, Qt::UniqueConnection);
    m_ui->textEdit->setPlainText(info);
    m_ui->textEdit->setAlignment(Qt::AlignCenter);
}

void UpdateWidget::saveUpdateInfo(const QString& info)
{
    QFile file(kiln_paths::applicationPath(QStringLiteral("data/info.txt")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    stream << info << '\n';
}

void UpdateWidget::OnCheckUpdate(QJsonDocument document)
{
    Q_UNUSED(document)
}

void UpdateWidget::OnDownloadProgressChanged(int percent)
{
    m_ui->update_Label->setText(QStringLiteral("Downloading..."));
    if (percent >= 0 && percent <= 100)
        m_ui->progressBar->setValue(percent);
}

void UpdateWidget::OnDownloadOver(bool success, QString message, QString url)
{
    if (success) {
        // loaderWizard turns 1 only once the install is complete, so a failed install never announces it.
        m_installing = true;
        Q_EMIT SigStartInstall(url);
        return;
    }
    QMessageBox::information(nullptr, QStringLiteral("ERROR"), message, QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::Yes);
    writeLoaderWizard(0);
    startMainProgram();
}

void UpdateWidget::OnInstallProgress(int percent, bool over)
{
    m_ui->update_Label->setText(QStringLiteral("Installing..."));
    if (percent >= 0 && percent <= 100)
        m_ui->progressBar->setValue(percent);
    if (over)
        Q_EMIT SigInstallOver();
}

void UpdateWidget::OnInstallFailed(QString message)
{
    m_installing = false;
    qWarning().noquote() << "update install failed:" << message;
    QMessageBox::information(nullptr, QStringLiteral("ERROR"), message, QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::Yes);
    writeLoaderWizard(0);
    startMainProgram();
}

void UpdateWidget::onNoConnectWeb() {}

void UpdateWidget::onUpdateIntroduction(QString text)
{
    Q_UNUSED(text)
}

void UpdateWidget::OnInstallOver()
{
    m_installing = false;
    m_settings.setValue(versionKey(), m_offeredVersion);
    writeLoaderWizard(1);
    m_ui->version_label->setText(m_settings.value(versionKey()).toString());
    qCDebug(lcLoader) << "更新完成";
    m_ui->update_Label->setText(QStringLiteral("Starting..."));
    m_ui->progressBar->hide();
    waitFor(m_installOverMs);
    startMainProgram();
}

void UpdateWidget::OnNormalStart()
{
    m_ui->progressBar->show();
    m_ui->progressBar->setMaximum(1);
    m_ui->progressBar->setValue(0);
    waitFor(m_normalStepMs);
    m_ui->progressBar->setValue(1);
    waitFor(m_normalStepMs);
    startMainProgram();
}

void UpdateWidget::onBtnClosed()
{
    startMainProgram();
}

void UpdateWidget::startMainProgram()
{
    if (m_installing) {
        // Starting the client while its files are being replaced would run a mixed installation.
        return; // the end of the install starts it
    }
    if (m_started)
        return;
    m_started = true;
    const QString path = kiln_paths::applicationPath(kiln_tools::executableName(QStringLiteral("kiln_render_farm")));
    bool started = false;
    if (!QFile::exists(path)) {
        QMessageBox::warning(this, QStringLiteral("警告信息"),
                             QStringList{QStringLiteral("启动主程序不存在!"),
                                         QStringLiteral("可能主程序文件目录不正确!"),
                                         QStringLiteral("解决办法：检查主程序目录!")}
                                 .join(QLatin1Char('\n')),
                             QMessageBox::Ok);
    } else if (!(started = kiln_shell::startDetached(path, {}, QDir::currentPath()))) {
        QMessageBox::warning(this, QStringLiteral("警告信息"),
                             QStringList{QStringLiteral("启动主程序错误!"),
                                         QStringLiteral("可能主程序不存在或者被破坏!"),
                                         QStringLiteral("解决办法：重新安装程序!")}
                                 .join(QLatin1Char('\n')),
                             QMessageBox::Ok);
    }
    m_pollTimer->stop();
    Q_EMIT sigMainProgramStarted(started);
    close();
}

void UpdateWidget::writeLoaderWizard(int value)
{
    m_settings.setValue(QStringLiteral("kiln.general/loaderWizard"), value);
    m_settings.sync();
}

void UpdateWidget::waitFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
