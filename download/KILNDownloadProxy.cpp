#include "KILNDownloadProxy.h"

#include "KILNDownload.h"
#include "kiln_download_log.h"

#include <QEventLoop>

using kiln_download::DownloadFile;
using kiln_download::DownloadTask;
using Files = QList<DownloadFile>;
using W = KILNDownload;
using P = KILNDownloadProxy;

KILNDownloadProxy::KILNDownloadProxy(KILNDownload* p, QObject* parent)
    : QObject(parent)
    , m_worker(p)
{
    kiln_download::registerMetaTypes();
    wireIn();
    wireOut();
    if (!parent) {
        moveToThread(&m_thread);
        m_thread.start(QThread::InheritPriority);
    }
}

KILNDownloadProxy::~KILNDownloadProxy()
{
    stopThread();
    qCDebug(lcDownload) << "KILNDownloadProxy::~KILNDownloadProxy";
}

void KILNDownloadProxy::stopThread()
{
    m_thread.quit();
    m_thread.wait();
}

// Client to worker.
void KILNDownloadProxy::wireIn()
{
    connect(this, &P::sigSetCountPerPage, m_worker, &W::onSetNumPerPage);
    connect(this, &P::sigLoadFileEnd, m_worker, &W::onLoadFileEnd);
    connect(this, &P::sigLoadTaskDataEnd, m_worker, &W::onLoadTask);
    connect(this, &P::sigLoadFileDataEnd, m_worker, &W::onLoadFile);
    connect(this, &P::sigAddProject, m_worker, &W::onAddProject);
    connect(this, &P::sigRefreshProject, m_worker, &W::onRefreshProject);
    connect(this, &P::sigRemoveProject, m_worker, &W::onRemoveProject);
    connect(this, &P::sigAddTask, m_worker, &W::onAddTask);
    connect(this, &P::sigUpdateAutoTaskStatus, m_worker, &W::onUpdateAutoTaskStatus);
    connect(this, &P::sigUpdateAutoTaskRenderStatus, m_worker, &W::onUpdateAutoTaskRenderStatus);
    connect(this, &P::sigAddFile, m_worker, &W::onAddFile, Qt::QueuedConnection);
    connect(this, &P::sigInitAutoTask, m_worker, &W::onInitAutoTask);
    connect(this, &P::sigInitTransfer, m_worker, &W::onInitTransfer);
    connect(this, &P::sigCreateEnd, m_worker, &W::onCreateEnd);
    connect(this, &P::sigStartEnd, m_worker, &W::onStartEnd);
    connect(this, &P::sigPauseEnd, m_worker, &W::onPauseEnd);
    connect(this, &P::sigCancelEnd, m_worker, &W::onCancelEnd);
    connect(this, &P::sigPriorEnd, m_worker, &W::onPriorEnd);
    connect(this, &P::sigProgress, m_worker, &W::onProgress);
    connect(this, &P::sigFinished, m_worker, &W::onFinished);
    connect(this, &P::sigRetrans, m_worker, &W::onRetrans);
    connect(this, &P::sigFailure, m_worker, &W::onFailure);
    connect(this, &P::sigExist, m_worker, &W::onExist);
}

// Worker to client: each worker signal feeds the proxy signal of the same name.
void KILNDownloadProxy::wireOut()
{
    connect(m_worker, &W::sigWriterLog, this, &P::sigWriterLog);
    connect(m_worker, &W::sigGetGeneralConfig, this, &P::sigGetGeneralConfig, Qt::DirectConnection);
    connect(m_worker, &W::sigLoadFile, this, &P::sigLoadFile);
    connect(m_worker, &W::sigLoadFiles, this, &P::sigLoadFiles);
    connect(m_worker, &W::sigDelTaskFile, this, &P::sigDelTaskFile);
    connect(m_worker, &W::sigSaveTaskData, this, &P::sigSaveTaskData);
    connect(m_worker, &W::sigStoreNewTasks, this, &P::sigStoreNewTasks);
    connect(m_worker, &W::sigSaveFileData, this, &P::sigSaveFileData);
    connect(m_worker, &W::sigDelTaskData, this, &P::sigDelTaskData);
    connect(m_worker, &W::sigDelFileData, this, &P::sigDelFileData);
    connect(m_worker, &W::sigClearDownloadData, this, &P::sigClearDownloadData);
    connect(m_worker, &W::sigLoadDataEnd, this, &P::sigLoadDataEnd);
    connect(m_worker, QOverload<QString, QVariant>::of(&W::sigGetDownloadFiles), this,
            QOverload<QString, QVariant>::of(&P::sigGetDownloadFiles));
    connect(m_worker, QOverload<QStringList, QVariant>::of(&W::sigGetDownloadFiles), this,
            QOverload<QStringList, QVariant>::of(&P::sigGetDownloadFiles));
    connect(m_worker, &W::sigCompressDownload, this, &P::sigCompressDownload);
    connect(m_worker, &W::sigTaskCountChanged, this, &P::sigTaskCountChanged);
    connect(m_worker, &W::sigStartAutoTask, this, &P::sigStartAutoTask);
    connect(m_worker, &W::sigPauseAutoTask, this, &P::sigPauseAutoTask);
    connect(m_worker, &W::sigRemoveAutoTask, this, &P::sigRemoveAutoTask);
    connect(m_worker, &W::sigCreate, this, &P::sigCreate);
    connect(m_worker, &W::sigStart, this, &P::sigStart);
    connect(m_worker, &W::sigReStart, this, &P::sigReStart);
    connect(m_worker, &W::sigPause, this, &P::sigPause);
    connect(m_worker, &W::sigCancel, this, &P::sigCancel);
    connect(m_worker, &W::sigPrior, this, &P::sigPrior);
}

void KILNDownloadProxy::loadData()
{
    QEventLoop loop;
    connect(m_worker, &W::sigLoadDataEnd, &loop, &QEventLoop::quit);
    Q_EMIT sigLoadData();
    loop.exec();
}

// One blocking getter: request, a receiver that copies the answer, a nested loop; the receiver goes with the call.
template <typename Result, typename Answer, typename Request>
Result KILNDownloadProxy::ask(Answer answer, Request request)
{
    Result result{};
    QEventLoop loop;
    QObject receiver;
    connect(m_worker, answer, &receiver, [&result, &loop](const Result& value) {
        result = value;
        loop.quit();
    });
    request();
    loop.exec();
    return result;
}

QList<kiln_general_types::Project> KILNDownloadProxy::projects()
{
    connect(this, &P::sigGetProjects, m_worker, &W::onGetProjects, Qt::UniqueConnection);
    return ask<QList<kiln_general_types::Project>>(&W::sigReturnProjects, [this] { Q_EMIT sigGetProjects(); });
}

DownloadTask KILNDownloadProxy::task(QString uId)
{
    connect(this, &P::sigGetTask, m_worker, &W::onGetTask, Qt::UniqueConnection);
    return ask<DownloadTask>(&W::sigReturnTask, [this, uId] { Q_EMIT sigGetTask(uId); });
}

DownloadFile KILNDownloadProxy::file(QString uId, QString fileId)
{
    connect(this, &P::sigGetFile, m_worker, &W::onGetFile, Qt::UniqueConnection);
    return ask<DownloadFile>(&W::sigReturnFile, [this, uId, fileId] { Q_EMIT sigGetFile(uId, fileId); });
}
