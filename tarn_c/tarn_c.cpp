#include "tarn_c.h"

#include "tarn_c_builder.h"
#include "tarn_c_log.h"
#include "tarn_c_p.h"
#include "tarn_c_requestbase.h"

#include "kiln_paths.h"

namespace {
void registerMetaTypes()
{
    qRegisterMetaType<TarnProgress>("TarnProgress");
    qRegisterMetaType<TarnConfig>("TarnConfig");
    qRegisterMetaType<TarnTransConfig>("TarnTransConfig");
    qRegisterMetaType<TarnClientSysStatus>("TarnClientSysStatus");
    qRegisterMetaType<TARNCMDTYPE>("TARNCMDTYPE");
    qRegisterMetaType<TarnTransTask>("TarnTransTask");
    qRegisterMetaType<QList<TarnTransTask>>("QList<TarnTransTask>");
    qRegisterMetaType<QMap<QString, QString>>("QMap<QString,QString>");
    qRegisterMetaType<TarnConnectionInfo>("TarnConnectionInfo");
    qRegisterMetaType<QList<TarnConnectionInfo>>("QList<TarnConnectionInfo>");
    qRegisterMetaType<QList<qint64>>("QList<qint64>");
    qRegisterMetaType<TarnRequestBase*>("TarnRequestBase*");
}
} // namespace

TarnClient::TarnClient(const QString& logConfigPath)
{
    registerMetaTypes();
    tarn_log::configure(logConfigPath.isEmpty()
                            ? kiln_paths::applicationPath(QStringLiteral("tarn_c.log4cpp.properties"))
                            : logConfigPath);
    TARN_INFO(QStringLiteral("TarnClient startup"));
    m_core = new TarnClientPrivate();

    using P = TarnClientPrivate;
    connect(m_core, &P::SigCreate, this, &TarnClient::SigCreate, Qt::QueuedConnection);
    connect(m_core, &P::SigFinish, this, &TarnClient::SigFinish, Qt::DirectConnection);
    connect(m_core, &P::SigFailure, this, &TarnClient::SigFailure, Qt::DirectConnection);
    connect(m_core, &P::SigRetrans, this, &TarnClient::SigRetrans, Qt::DirectConnection);
    connect(m_core, &P::SigCancelEnd, this, &TarnClient::SigCancelEnd, Qt::QueuedConnection);
    connect(m_core, &P::SigPauseEnd, this, &TarnClient::SigPauseEnd, Qt::QueuedConnection);
    connect(m_core, &P::SigTotalRate, this, &TarnClient::SigTotalRate, Qt::QueuedConnection);
    connect(m_core, &P::SigTaskProgress, this, &TarnClient::SigTaskProgress, Qt::QueuedConnection);
    connect(m_core, &P::SigSysStatus, this, &TarnClient::SigSysStatus, Qt::QueuedConnection);
    connect(m_core, &P::SigConnectionInfo, this, &TarnClient::SigConnectionInfo, Qt::QueuedConnection);
    connect(m_core, &P::SigInitTasks, this, &TarnClient::SlotBuildTransferTasks, Qt::DirectConnection);
    connect(m_core, &P::SigExistTasks, this, &TarnClient::SigExistTasks, Qt::QueuedConnection);
    connect(m_core, &P::SigPriorityFinish, this, &TarnClient::SigPriorityFinish, Qt::AutoConnection);
}

TarnClient::~TarnClient()
{
    disconnect(m_core, nullptr, this, nullptr);
    m_core->PauseAll(TARN_UPLOAD);
    m_core->PauseAll(TARN_DOWNLOAD);
    delete m_core;
    TARN_INFO(QStringLiteral("TarnClient cleanup"));
    tarn_log::shutdown();
}

void TarnClient::ActivateUnreadyTasks(const QMap<QString, QString>& paths)
{
    m_core->ActivateUnreadyTasks(paths);
}

void TarnClient::BuildTransferTask(TarnTransTask task)
{
    BuildTransferTasks(QList<TarnTransTask>{task});
}

void TarnClient::BuildTransferTasks(QList<TarnTransTask> tasks)
{
    m_core->BuildTransferTasks(tasks);
}

void TarnClient::DispatchTransTask(const QList<TarnTransTask>& tasks, TARNCMDTYPE type)
{
    if (!tasks.isEmpty())
        m_core->DispatchTransTask(tasks, type);
}

void TarnClient::DispatchTransTask(const TarnTransTask& task)
{
    if (task.id != -1)
        m_core->DispatchTransTask(task);
}

void TarnClient::Cancel(qint64 id, TARNCMDTYPE type)
{
    m_core->Cancel(id, type);
}

void TarnClient::CancelList(QList<qint64> ids, TARNCMDTYPE type)
{
    m_core->CancelList(ids, type);
}

void TarnClient::CancelAll(TARNCMDTYPE type)
{
    m_core->CancelAll(type);
}

void TarnClient::Pause(qint64 id, TARNCMDTYPE type)
{
    m_core->Pause(id, type);
}

void TarnClient::PauseList(QList<qint64> ids, TARNCMDTYPE type)
{
    m_core->PauseList(ids, type);
}

void TarnClient::PauseAll(TARNCMDTYPE type)
{
    m_core->PauseAll(type);
}

void TarnClient::PriorityTransfer(QList<TarnTransTask> tasks, TARNCMDTYPE type)
{
    m_core->PriorityTransfer(tasks, type);
}

void TarnClient::SetTarnParams(TarnTransConfig config)
{
    m_core->SetTarnParams(config);
}

void TarnClient::SetMaxConcurrence(TARNCMDTYPE type, int n)
{
    m_core->SetMaxConcurrence(type, n);
}

TarnClientSysStatus TarnClient::SysStatus() const
{
    return m_core->sysStatus();
}

void TarnClient::SlotBuildTransferTasks(QList<TarnTransTask> tasks, int& mark)
{
    TarnTaskBuilder builder(
        m_core, [this](const QList<TarnTransTask>& created, TARNCMDTYPE type) { Q_EMIT SigCreate(created, type); },
        [this](const QList<TarnTransTask>& existing) { Q_EMIT SigExistTasks(existing); });
    builder.build(tasks, mark);
}

void TarnClient::StartPausedTask(const QList<TarnTransTask>& tasks, TARNCMDTYPE type)
{
    QList<TarnTransTask> started;
    QList<TarnTransTask> existing;
    QSet<qint64> given;
    for (const TarnTransTask& task : tasks) {
        if (m_core->FindTask(task).id != -1) {
            existing.append(task);
            continue;
        }
        TarnTransTask copy = task;
        copy.id = m_core->FreshTaskId(given);
        given.insert(copy.id);
        started.append(copy);
    }
    Q_EMIT SigStart(started, type);
    Q_EMIT SigExistTasks(existing);
}
