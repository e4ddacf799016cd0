#include "kiln_compressor.h"

#include "kiln_processes.h"

#include <QDir>
#include <QProcess>
#include <QtConcurrent>

kiln_compressor::kiln_compressor(const QString& sevenZipProgram)
    : m_program(sevenZipProgram)
{
    qRegisterMetaType<_task>("_task");
    m_watcher.setFuture(QtConcurrent::run(this, &kiln_compressor::workLoop));
}

kiln_compressor::~kiln_compressor()
{
    m_running = false;
    stop();
    {
        const QMutexLocker lock(&m_queueLock);
        m_queueCondition.wakeAll();
    }
    m_watcher.cancel();
    m_watcher.waitForFinished();
}

void kiln_compressor::addTask(const _task& task)
{
    const QMutexLocker lock(&m_queueLock);
    m_queue.append(task);
    m_queueCondition.wakeAll();
}

void kiln_compressor::stop()
{
    const QMutexLocker lock(&m_processLock);
    if (m_pid > 0) {
        m_stopRequested = true;
        // The worker owns the process object and waits for it; from here we only end the program by its id.
        kiln_processes::killTree(m_pid);
    }
}

QStringList kiln_compressor::extractArguments(const _task& task)
{
    return {QStringLiteral("e"), QDir::toNativeSeparators(task.source), QStringLiteral("-aoa"),
            QStringLiteral("-o") + QDir::toNativeSeparators(task.target)};
}

int kiln_compressor::workLoop()
{
    while (m_running) {
        _task task;
        {
            QMutexLocker lock(&m_queueLock);
            while (m_queue.isEmpty()) {
                if (!m_running)
                    return -2;
                m_queueCondition.wait(&m_queueLock);
            }
            if (!m_running)
                return -2;
            task = m_queue.takeFirst();
        }
        const bool ok = extract(task);
        Q_EMIT sigDecompressEnd(task, ok);
    }
    return -2;
}

bool kiln_compressor::extract(const _task& task)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(m_program, extractArguments(task));
    bool ok = process.waitForStarted(-1);
    if (ok) {
        const QMutexLocker lock(&m_processLock);
        m_stopRequested = false;
        m_pid = process.processId();
    }
    ok = ok && process.waitForFinished(-1);
    {
        const QMutexLocker lock(&m_processLock);
        ok = ok && !m_stopRequested;
        m_pid = 0;
    }
    return ok && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
