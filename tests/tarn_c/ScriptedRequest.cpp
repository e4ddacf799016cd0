#include "ScriptedRequest.h"

#include <QThread>

std::atomic<int> ScriptedRequest::s_runningNow{0};
QMutex ScriptedRequest::s_mutex;
QStringList ScriptedRequest::s_started;
QMap<QString, QString> ScriptedRequest::listingPage;

ScriptedRequest::ScriptedRequest(const TarnTransTask& task, TarnClientPrivate* core)
    : TarnRequestBase(task, core, TarnClientPrivate::methodOf(task))
{
}

void ScriptedRequest::install()
{
    {
        const QMutexLocker lock(&s_mutex);
        s_started.clear();
    }
    TarnClientPrivate::setRequestFactory([](const TarnTransTask& task, TarnClientPrivate* core) -> TarnRequestBase* {
        // Methods other than the own protocol are not built in: the core must fail those tasks.
        if (TarnClientPrivate::methodOf(task) != TARN_METHOD_OWN)
            return nullptr;
        return new ScriptedRequest(task, core);
    });
}

void ScriptedRequest::uninstall()
{
    TarnClientPrivate::setRequestFactory(nullptr);
    listingPage.clear();
}

QStringList ScriptedRequest::started()
{
    const QMutexLocker lock(&s_mutex);
    return s_started;
}

void ScriptedRequest::run()
{
    if (BeginRun()) {
        ++s_runningNow;
        work();
        --s_runningNow;
    }
    Cleanup();
    EndRun();
}

void ScriptedRequest::work()
{
    for (;;) {
        const TarnTransTask task = GetTask();
        {
            const QMutexLocker lock(&s_mutex);
            s_started.append(task.type == TARN_CREATEDIR ? task.destPath : task.name);
        }
        if (task.name.startsWith(QLatin1String("block"))) {
            while (m_stop == None)
                QThread::msleep(2);
            return;
        }
        if (task.type == TARN_LIST)
            Q_EMIT SigListDirEnd(listingPage, task);
        const bool ok = !task.name.startsWith(QLatin1String("fail"));
        {
            const QMutexLocker lock(&m_taskMutex);
            m_task.config.bRetrans = !ok;
            if (!ok)
                m_task.errorText = QStringLiteral("scripted failure of %1").arg(task.name);
        }
        if (!ok)
            return;
        Q_EMIT SigFinished(GetTask(), true);
        TarnTransTask next;
        if (!m_core->TakeNextTask(m_type, next, m_method)) {
            const QMutexLocker lock(&m_taskMutex);
            m_task.config.bRetrans = false;
            return;
        }
        SetTask(next);
        ResetProgress();
        if (m_stop != None || !m_running)
            return;
    }
}

void ScriptedRequest::stop(qint64 id, Stop kind)
{
    if (id != GetTask().id)
        return;
    m_running = false;
    const QMutexLocker lock(&m_taskMutex);
    m_task.config.bRetrans = false;
    m_stop = kind;
}

void ScriptedRequest::Cleanup()
{
    if (m_stop == Cancel)
        Q_EMIT SigCancelEnd(QList<TarnTransTask>{GetTask()}, m_type, true);
    else if (m_stop == Pause)
        Q_EMIT SigPauseEnd(QList<TarnTransTask>{GetTask()}, m_type, true);
    Q_EMIT SigQuit(this);
}

TarnConnectionInfo ScriptedRequest::GetConnectionInfo() const
{
    const TarnTransTask task = GetTask();
    TarnConnectionInfo info;
    info.method = m_method;
    info.type = m_type;
    info.working = 1;
    info.serverId = task.config.serverId;
    info.name = task.name;
    return info;
}
