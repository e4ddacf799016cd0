#pragma once

#include <QJsonDocument>
#include <QSettings>
#include <QThread>
#include <QWidget>

#include <memory>

class QTimer;
class Install;
class Update;
class kiln_http;

namespace Ui {
class UpdateWidget;
}

/**
 * The loader's only window. It asks the service for a newer client as soon as it is built, polls the answer,
 * downloads and installs the package when there is one, and in every case ends by starting the main program.
 * The close button starts the main program at any moment (after a running install has ended).
 */
class UpdateWidget : public QWidget
{
    Q_OBJECT

public:
    explicit UpdateWidget(QWidget* parent = nullptr);
    ~UpdateWidget() override;

    /// The waits before the main program starts: after a "no update" answer (twice) and after an install.
    void setStartDelays(int normalStepMs, int installOverMs);
    kiln_http* http() const { return m_http; }
    Update* update() const { return m_update; }

Q_SIGNALS:
    void SigNeedUpdate();
    /// Connected to the download's OnNoNeedUpdate; nothing in the loader's run emits it.
    void SigNoNeedUpdate();
    /// The service reported that no update is needed.
    void SigNoNeedUpdateReq();
    void SigInstallOver();
    /// A verified package from @p url is to be installed (queued to the worker thread).
    void SigStartInstall(QString url);
    /// The main program was started (or its start failed and was reported); the window closes.
    void sigMainProgramStarted(bool started);

public Q_SLOTS:
    void OnCheckUpdate(QJsonDocument document);
    void OnDownloadProgressChanged(int percent);
    void OnDownloadOver(bool success, QString message, QString url);
    void OnInstallProgress(int percent, bool over);
    void OnInstallFailed(QString message);
    void onNoConnectWeb();
    void timeout();
    void OnInstallOver();
    void OnNormalStart();
    void onUpdateIntroduction(QString text);
    void onBtnClosed();

private:
    void initObjects();
    void requestCheckUpdate();
    void handleCheckReply();
    void startDownload(const QString& url, const QString& info, const QString& ver, const QString& md5);
    void saveUpdateInfo(const QString& info);
    void startMainProgram();
    void writeLoaderWizard(int value);
    static void waitFor(int ms);

    const std::unique_ptr<Ui::UpdateWidget> m_ui;
    QString m_version;
    QString m_offeredVersion;
    QSettings m_settings;
    QThread m_thread;
    Install* m_install = nullptr;
    Update* m_update = nullptr;
    kiln_http* m_http = nullptr;
    QTimer* m_pollTimer = nullptr;
    int m_replyState = 0;
    bool m_installing = false;
    bool m_started = false;
    int m_normalStepMs = 100;
    int m_installOverMs = 1000;
};
