#include "kiln_filewatcher.h"

#include <QThread>

#include <atomic>

#include "kiln_monitorwork.h"

namespace {

std::atomic<kiln_filewatcher*> g_instance{nullptr};

} // namespace

kiln_filewatcher::kiln_filewatcher(QObject* parent)
    : QObject(parent)
{
    g_instance = this;
}

kiln_filewatcher::~kiln_filewatcher()
{
    // The threads are children, deleted after this body: each one ends first, also one still starting or one that
    // RemoveMonitorPath told to end, so no worker emits on a watcher being destroyed and none is left running.
    const QList<QThread*> threads = findChildren<QThread*>(QString(), Qt::FindDirectChildrenOnly);
    for (QThread* thread : threads)
        thread->quit();
    for (QThread* thread : threads)
        thread->wait();
    kiln_filewatcher* self = this;
    g_instance.compare_exchange_strong(self, nullptr);
}

kiln_filewatcher* kiln_filewatcher::GetInstance()
{
    return g_instance;
}

void kiln_filewatcher::setWorkerTiming(int scanMs, int checkMs, int timeoutSecs)
{
    m_scanMs = scanMs;
    m_checkMs = checkMs;
    m_timeoutSecs = timeoutSecs;
}

QStringList kiln_filewatcher::monitoredPaths() const
{
    QStringList paths = setPaths.values();
    paths.sort();
    return paths;
}

void kiln_filewatcher::SetMonitorPaths(QStringList folders)
{
    // An empty entry would make a worker scan the working folder, which nobody chose.
    folders.removeAll(QString());
    const QSet<QString> wanted(folders.cbegin(), folders.cend());
    const QSet<QString> added = QSet<QString>(wanted).subtract(setPaths);
    const QSet<QString> removed = QSet<QString>(setPaths).subtract(wanted);
    for (const QString& folder : added) {
        setPaths.insert(folder);
        auto* thread = new QThread(this);
        auto* worker = new kiln_monitorwork(folder);
        connect(thread, &QThread::finished, worker, &QObject::deleteLater);
        worker->setTiming(m_scanMs, m_checkMs, m_timeoutSecs);
        mapWorkers.insert(thread, worker);
        connect(this, SIGNAL(monitorInitial()), worker, SLOT(MonitorInitial()), Qt::UniqueConnection);
        worker->moveToThread(thread);
        thread->start(QThread::InheritPriority);
    }
    Q_EMIT monitorInitial();
    for (const QString& folder : removed) {
        setPaths.remove(folder);
        RemoveMonitorPath(folder);
    }
}

void kiln_filewatcher::RemoveMonitorPath(const QString& folder)
{
    for (auto it = mapWorkers.begin(); it != mapWorkers.end(); ++it) {
        if (it.value()->GetPath() != folder)
            continue;
        QThread* thread = it.key();
        mapWorkers.erase(it);
        connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        thread->quit();
        return;
    }
}
