#pragma once

#include "kiln_download_export.h"
#include "kiln_download_params.h"
#include "kiln_project_types.h"

#include <QObject>
#include <QThread>
#include <QVariant>

class KILNDownload;

/**
 * The download library's one door to the rest of the client: signals the worker is wired to in both directions,
 * plus four blocking calls. "In" signals reach worker slots; the worker's "out" signals leave through the proxy's
 * signals of the same names. It holds no state and lives on a thread of its own.
 */
class KILN_DOWNLOAD_EXPORT KILNDownloadProxy : public QObject
{
    Q_OBJECT

public:
    KILNDownloadProxy(KILNDownload* p, QObject* parent = nullptr);
    ~KILNDownloadProxy() override;

    /// Ends the proxy's thread; what the worker sends after that waits until the proxy goes.
    void stopThread();

    /// Blocks (in a nested event loop) until the worker has loaded its tasks and their files.
    void loadData();
    QList<kiln_general_types::Project> projects();
    kiln_download::DownloadTask task(QString uId);
    kiln_download::DownloadFile file(QString uId, QString fileId);

Q_SIGNALS:
    void sigWriterLog(int logId, int level, QString text, const wchar_t* _fileName, int _lineNum);
    void sigGetGeneralConfig(QString key, QVariant& value);
    void sigSetCountPerPage(int count);
    void sigLoadData();
    void sigLoadFile(QString uId);
    void sigLoadFiles(QList<QString> uIds);
    void sigDelTaskFile(QString uId);
    void sigLoadFileEnd(QString uId, QList<kiln_download::DownloadFile> files);
    void sigLoadTaskDataEnd(QList<kiln_download::DownloadTask> tasks);
    void sigLoadFileDataEnd(QList<kiln_download::DownloadFile> files);
    void sigSaveTaskData(QList<kiln_download::DownloadTask> tasks);
    void sigStoreNewTasks(QList<kiln_download::DownloadTask> tasks);
    void sigSaveFileData(QList<kiln_download::DownloadFile> files);
    void sigDelTaskData(QList<kiln_download::DownloadTask> tasks);
    void sigDelFileData(QList<kiln_download::DownloadFile> files);
    void sigClearDownloadData();
    void sigLoadDataEnd();
    void sigGetDownloadFiles(QString jobId, QVariant data);
    void sigGetDownloadFiles(QStringList taskIds, QVariant data);
    void sigCompressDownload(QString jobId, QVariant data);
    void sigAddProject(QList<kiln_general_types::Project> projects);
    void sigRefreshProject(kiln_general_types::Project project);
    void sigRemoveProject(kiln_general_types::Project project);
    void sigTaskCountChanged(int taskCount);
    void sigAddTask(QList<kiln_download::DownloadTask> tasks);
    void sigUpdateAutoTaskStatus(QMap<QString, int> status);
    void sigUpdateAutoTaskRenderStatus(QMap<QString, int> status);
    void sigAddFile(QList<kiln_download::DownloadFile> files, QVariant data);
    void sigInitAutoTask();
    void sigStartAutoTask(QString jobId);
    void sigPauseAutoTask(QString jobId);
    void sigRemoveAutoTask(QString jobId);
    void sigInitTransfer();
    void sigCreate(QList<kiln_download::DownloadFile> files);
    void sigStart(QList<kiln_download::DownloadFile> files);
    void sigReStart(QList<kiln_download::DownloadFile> files);
    void sigPause(QList<kiln_download::DownloadFile> files);
    void sigCancel(QList<kiln_download::DownloadFile> files);
    void sigPrior(QList<kiln_download::DownloadFile> files);
    void sigCreateEnd(QList<kiln_download::DownloadFile> files);
    void sigStartEnd(QList<kiln_download::DownloadFile> files);
    void sigPauseEnd(QList<kiln_download::DownloadFile> files);
    void sigCancelEnd(QList<kiln_download::DownloadFile> files);
    void sigPriorEnd(QList<kiln_download::DownloadFile> files);
    void sigProgress(kiln_download::DownloadFile file);
    void sigFinished(QList<kiln_download::DownloadFile> files);
    void sigRetrans(QList<kiln_download::DownloadFile> files);
    void sigFailure(kiln_download::DownloadFile file);
    void sigExist(QList<kiln_download::DownloadFile> files);
    void sigCancelAll();
    void sigGetProjects();
    void sigReturnProjects();
    void sigGetTask(QString uId);
    void sigReturnTask();
    void sigGetFile(QString uId, QString fileId);
    void sigReturnFile();

private:
    void wireIn();
    void wireOut();
    template <typename Result, typename Answer, typename Request> Result ask(Answer answer, Request request);

    KILNDownload* m_worker = nullptr;
    QThread m_thread;
};
