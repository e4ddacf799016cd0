#pragma once

#include "Update_Task.h"

#include <QNetworkReply>
#include <QObject>

class QFile;
class QNetworkAccessManager;
class QTimer;

/**
 * Downloads the loader's update package into the user's private staging folder and verifies its MD5 digest. The
 * digest is mandatory: a package with an empty or different digest is deleted and reported as a failed download.
 */
class Update : public QObject
{
    Q_OBJECT

public:
    Update(const QString& url, const QString& md5, QObject* parent = nullptr);
    ~Update() override;

    /// The staging folder of the loader's packages (private to the user).
    static QString stagingFolder();
    /// Where the package of @p task is saved; empty when its name is refused.
    static QString GetSavePath(const TYPE::Update_Task& task);

    /// The stall check interval (default 30000 ms).
    void setStallInterval(int ms);
    const TYPE::Update_Task& task() const { return m_task; }

Q_SIGNALS:
    /// Percent done; -1 while the size is not announced.
    void SigDownloadProgress(int percent);
    /// The end of the download: @p strUrl is the package's URL after a verified download, empty otherwise.
    void SigDownloadOver(bool success, QString message, QString strUrl = QString());

public Q_SLOTS:
    void OnStartUpdate();
    void OnNoNeedUpdate();
    void OnFtpFinished();
    void OnFtpReadyRead();
    void OnUpdateDataReadProgress(qint64 received, qint64 total);
    void timeout();
    void onFtpError(QNetworkReply::NetworkError code);

private:
    void failWith(const QString& text);
    void discardFile();

    QNetworkAccessManager* m_network = nullptr;
    QNetworkReply* m_reply = nullptr;
    TYPE::Update_Task m_task;
    QFile* m_file = nullptr;
    bool m_abort = false;
    qint64 m_written = 0;
    qint64 m_writtenAtLastCheck = 0;
    QTimer* m_stallTimer = nullptr;
};
