#pragma once

#include "kiln_update_export.h"

#include "Update_Task.h"

#include <functional>

#include <QObject>
#include <QString>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;
class kiln_installer_starter;

/**
 * The download job of the client's update: fetches the installer into a folder private to the user (emptied
 * before every download), reports progress, verifies the installer's MD5 digest and starts it. The digest is
 * mandatory: an installer with an empty or different digest is deleted and never started, and the digest is
 * checked again on the file right before it is started. Starting the installer, and cancelling a download, ask
 * the application to quit.
 */
class KILN_UPDATE_EXPORT kiln_update : public QObject
{
    Q_OBJECT

public:
    using QuitRequest = std::function<void()>;

    kiln_update(const QString& url, const QString& md5);
    ~kiln_update() override;

    /// Starts the verified installer and asks the application to quit. False (and no quit) when there is no
    /// verified installer or no way to start it succeeded; the caller tells the user and then quits.
    bool StartInstaller();

    const Update_Task& task() const { return m_task; }
    bool isDownloading() const { return m_reply != nullptr; }
    /// Where the installer of this job is saved; empty when the name in its URL is refused.
    QString installerPath() const;
    /// The folder installers are saved in (private to the user).
    static QString stagingFolder();

    /// Replaces how installers are started, for this process; null restores the default (kiln_shell). The
    /// starter is not owned.
    static void setStarter(kiln_installer_starter* starter);
    /// Replaces the application's quit request, for this process; an empty function restores
    /// QCoreApplication::quit(), which ends every local wait of the main program at once.
    static void setQuitRequest(QuitRequest request);
    /// Asks the application to quit (through the request set above).
    static void requestQuit();

Q_SIGNALS:
    /// Percent of the installer downloaded.
    void SigDownloadProgress(int percent);
    /// The end of a download: @p success after a verified download, else @p message says what failed.
    void SigDownloadOver(bool success, QString message);

public Q_SLOTS:
    void OnStartUpdate();
    void OnUpdateCanceled();
    void OnHttpFinished();
    void OnHttpReadyRead();
    void OnUpdateDataReadProgress(qint64 received, qint64 total);

private:
    static QString GetSavePath(const Update_Task& task);
    void failWith(const QString& text);
    void discardFile();
    void dropReply();

    QNetworkAccessManager* m_network = nullptr;
    QNetworkReply* m_reply = nullptr;
    Update_Task m_task;
    QFile* m_file = nullptr;
    bool m_cancelled = false;
};
