#pragma once

#include "kiln_amfclient_frame_export.h"

#include <QList>
#include <QObject>
#include <QThread>
#include <QVariantList>

#include "kiln_auth_types.h"
#include "kiln_download_types.h"
#include "kiln_transfer_types.h"
#include "tarn_types.h"

class kiln_auth;
class kiln_transfer;

/**
 * The download bridge: joins the download page's worker (through its proxy, which the main window connects to the
 * signals here) to the transfer facade, and turns job records of finished or requested jobs into download tasks.
 *
 * It holds no task or file state: commands from the worker become facade file records, the facade's per-file events
 * become download files again, each list converted entry by entry in order and passed on whole, also when empty. It
 * lives on a thread of its own; everything it exchanges travels by value.
 */
class KILN_AMFCLIENT_FRAME_EXPORT kiln_download_transfer : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_download_transfer)

public:
    /// Neither pointer is owned; @p auth is kept for the owner's wiring and not used.
    kiln_download_transfer(kiln_auth* auth, kiln_transfer* transfer, QObject* parent = nullptr);
    ~kiln_download_transfer() override;

    void setLogger(int id) { m_loggerId = id; }

    static transfer_space::FileInfo toFileInfo(const kiln_download::DownloadFile& file);
    static kiln_download::DownloadFile toDownloadFile(const transfer_space::FileInfo& file);
    static kiln_download::DownloadTask toDownloadTask(const kiln_general_types::AuthSet::LoginInfo& info,
                                                      const QVariantMap& job);
    /// Stored tasks as the worker takes them: the store does not keep a task's server name, so the tasks of
    /// @p server get its name back, which their folder rule may name.
    static QList<kiln_download::DownloadTask> withServerName(QList<kiln_download::DownloadTask> tasks,
                                                             const kiln_general_types::AuthSet::Server& server);

Q_SIGNALS:
    void sigLog(int loggerId, int level, QString text, const wchar_t* fileName, int line);

    // Commands from the download proxy.
    void sigCreate(QList<kiln_download::DownloadFile> files);
    void sigStart(QList<kiln_download::DownloadFile> files);
    void sigReStart(QList<kiln_download::DownloadFile> files);
    void sigPause(QList<kiln_download::DownloadFile> files);
    void sigCancel(QList<kiln_download::DownloadFile> files);
    void sigPrior(QList<kiln_download::DownloadFile> files);

    // The same commands to the facade.
    void sigDownloadFiles(QList<transfer_space::FileInfo> files);
    void sigStartDownloadFiles(QList<transfer_space::FileInfo> files);
    void sigReDownloadFiles(QList<transfer_space::FileInfo> files);
    void sigPauseDownloadFiles(QList<transfer_space::FileInfo> files);
    void sigCancelDownloadFiles(QList<transfer_space::FileInfo> files);
    void sigPriorityDownloadFiles(QList<transfer_space::FileInfo> files);

    // The facade's events, to the download proxy.
    void sigCreateEnd(QList<kiln_download::DownloadFile> files);
    void sigStartEnd(QList<kiln_download::DownloadFile> files);
    void sigPauseEnd(QList<kiln_download::DownloadFile> files);
    void sigCancelEnd(QList<kiln_download::DownloadFile> files);
    void sigPriorEnd(QList<kiln_download::DownloadFile> files);
    void sigProgress(kiln_download::DownloadFile file);
    void sigFinished(QList<kiln_download::DownloadFile> files);
    void sigRetrans(QList<kiln_download::DownloadFile> files);
    void sigFailure(kiln_download::DownloadFile file);
    /// Files that are already in place; the download page takes note of them and changes nothing.
    void sigExist(QList<kiln_download::DownloadFile> files);

    /// New download tasks, one per job record handed to onAddTask().
    void sigAddTask(QList<kiln_download::DownloadTask> tasks);

public Q_SLOTS:
    void onCreate(QList<kiln_download::DownloadFile> files);
    void onStart(QList<kiln_download::DownloadFile> files);
    void onReStart(QList<kiln_download::DownloadFile> files);
    void onPause(QList<kiln_download::DownloadFile> files);
    void onCancel(QList<kiln_download::DownloadFile> files);
    void onPrior(QList<kiln_download::DownloadFile> files);

    void onCreateEnd(QList<transfer_space::FileInfo> files);
    void onStartEnd(QList<transfer_space::FileInfo> files);
    void onPauseEnd(QList<transfer_space::FileInfo> files);
    void onCancelEnd(QList<transfer_space::FileInfo> files);
    void onPriorEnd(QList<transfer_space::FileInfo> files);
    void onProgress(TarnProgress progress);
    void onFinished(QList<transfer_space::FileInfo> files);
    void onRetrans(transfer_space::FileInfo file);
    void onFailure(transfer_space::FileInfo file);

    /// Job records (maps of the service's job fields) of @p info's account become download tasks.
    void onAddTask(kiln_general_types::AuthSet::LoginInfo info, QVariantList jobs);

private:
    void connectCommands();
    void connectEvents(kiln_transfer* transfer);

    kiln_auth* m_auth;
    kiln_transfer* m_transfer;
    int m_loggerId = -1;
    QThread m_thread;
};
