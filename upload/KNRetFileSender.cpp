#include "KNRetFileSender.h"

#include "BackgroundTransferProgram.h"
#include "kiln_localclient.h"
#include "kiln_pending_handovers.h"
#include "kiln_scenetemp.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QTimer>

#include <algorithm>

namespace {

const int kLongestRetryMs = 30000;

QString describe(const QJsonDocument& message)
{
    const QJsonObject data = message.object().value(QStringLiteral("data")).toObject();
    return data.value(QStringLiteral("src")).toString() + QLatin1Char('/')
           + data.value(QStringLiteral("name")).toString();
}

QString fileOf(const QJsonDocument& message)
{
    return QDir::cleanPath(describe(message));
}

QJsonObject entryOf(const QJsonDocument& message)
{
    return message.object().value(QStringLiteral("data")).toObject();
}

/// One writer of the waiting file at a time in this process, whichever sender writes.
QMutex& waitingFileLock()
{
    static QMutex lock;
    return lock;
}

} // namespace

KNRetFileSender::KNRetFileSender(const QString& channel)
    : m_channel(channel)
    , m_retryTimer(new QTimer(this))
{
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer, &QTimer::timeout, this, &KNRetFileSender::deliver);
    moveToThread(&m_thread);
    m_thread.start(QThread::InheritPriority);
}

KNRetFileSender::~KNRetFileSender()
{
    QMetaObject::invokeMethod(this, &KNRetFileSender::closeClient, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QJsonDocument KNRetFileSender::handOverMessage(const QString& retFile)
{
    const QFileInfo file(retFile);
    const QJsonObject data{{QStringLiteral("name"), file.fileName()}, {QStringLiteral("src"), file.absolutePath()}};
    return QJsonDocument(QJsonObject{{QStringLiteral("data"), data}, {QStringLiteral("type"), 0}});
}

void KNRetFileSender::setRetryInterval(int ms)
{
    QMetaObject::invokeMethod(this, [this, ms] {
        m_retryIntervalMs = ms;
        m_retryDelayMs = ms;
    });
}

void KNRetFileSender::handOver(QJsonDocument message)
{
    if (noteWaiting(message))
        QMetaObject::invokeMethod(this, [this, message] { queue(message); });
}

int KNRetFileSender::resume()
{
    const QStringList taken = [] {
        QStringList files;
        for (const QJsonObject& entry : kiln_pending_handovers::read(kiln_pending_handovers::resumeFile()))
            files.append(kiln_pending_handovers::fileOf(entry));
        return files;
    }();
    int resumed = 0;
    for (const QJsonObject& entry : kiln_pending_handovers::read(kiln_pending_handovers::waitingFile())) {
        const QJsonDocument message = handOverMessage(kiln_pending_handovers::fileOf(entry));
        // Answered before the kill: the program has it in its resume file, or has sent it already.
        if (taken.contains(fileOf(message)) || kiln_pending_handovers::isDone(fileOf(message))) {
            keepOnDisk(message, false);
            if (!taken.contains(fileOf(message)))
                upAlready(message);
            continue;
        }
        {
            const QMutexLocker lock(&m_waitingLock);
            m_waiting.append(message);
        }
        Q_EMIT SigLog(
            QStringLiteral("hand-over given before the last end, handed over again: %1").arg(describe(message)));
        QMetaObject::invokeMethod(this, [this, message] { queue(message); });
        ++resumed;
    }
    return resumed;
}

bool KNRetFileSender::noteWaiting(const QJsonDocument& message)
{
    const QString file = fileOf(message);
    const QMutexLocker lock(&m_waitingLock);
    // Not taken by the program yet, it goes up with the file's content of then: once is enough.
    for (const QJsonDocument& waiting : qAsConst(m_waiting)) {
        if (fileOf(waiting) == file)
            return false;
    }
    // Given before the last end and taken, or sent, while this client did not hear it: once is enough.
    if (kiln_pending_handovers::isTakenOrDone(file)) {
        Q_EMIT SigLog(QStringLiteral("hand-over already with the background transfer program, not given again: %1")
                          .arg(describe(message)));
        keepOnDisk(message, false);
        return false;
    }
    m_waiting.append(message);
    keepOnDisk(message, true);
    return true;
}

void KNRetFileSender::answered(const QJsonDocument& message)
{
    const QString file = fileOf(message);
    const QMutexLocker lock(&m_waitingLock);
    for (int i = 0; i < m_waiting.size(); ++i) {
        if (fileOf(m_waiting.at(i)) == file) {
            m_waiting.removeAt(i);
            break;
        }
    }
    keepOnDisk(message, false);
}

bool KNRetFileSender::writeWaiting(const QJsonDocument& message, bool waits, QString* error)
{
    const QString path = kiln_pending_handovers::waitingFile();
    const QMutexLocker lock(&waitingFileLock());
    QList<QJsonObject> entries = kiln_pending_handovers::read(path);
    const QString file = fileOf(message);
    const auto it = std::find_if(entries.begin(), entries.end(), [&file](const QJsonObject& entry) {
        return kiln_pending_handovers::fileOf(entry) == file;
    });
    // Named once: named at the acceptance, the hand-over that follows finds it there.
    if (waits == (it != entries.end()))
        return true;
    if (waits)
        entries.append(entryOf(message));
    else
        entries.erase(it);
    return kiln_pending_handovers::write(path, entries, error);
}

bool KNRetFileSender::nameOnDisk(const QJsonDocument& message, QString* error)
{
    if (kiln_pending_handovers::isTakenOrDone(fileOf(message)))
        return true;
    return writeWaiting(message, true, error);
}

void KNRetFileSender::keepOnDisk(const QJsonDocument& message, bool waits)
{
    QString error;
    if (!writeWaiting(message, waits, &error))
        Q_EMIT SigLog(QStringLiteral("cannot keep the waiting hand-overs in %1 (%2): a kill before the background "
                                     "transfer program answers loses %3")
                          .arg(kiln_pending_handovers::waitingFile(), error, describe(message)));
}

void KNRetFileSender::upAlready(const QJsonDocument& message)
{
    Q_EMIT SigLog(QStringLiteral("hand-over given before the last end is up already, not given again: %1")
                      .arg(describe(message)));
    removeIfUp(message);
}

void KNRetFileSender::removeIfUp(const QJsonDocument& message)
{
    // Up while its hand-over was still named, the program kept the file for it; now nothing does.
    if (kiln_pending_handovers::isDone(fileOf(message)))
        kiln_scenetemp::removeUsed({fileOf(message)}, waitingFiles());
}

QStringList KNRetFileSender::waitingFiles() const
{
    const QMutexLocker lock(&m_waitingLock);
    QStringList files;
    for (const QJsonDocument& message : m_waiting)
        files.append(fileOf(message));
    return files;
}

void KNRetFileSender::onSendData(QJsonDocument message)
{
    if (noteWaiting(message))
        queue(message);
}

void KNRetFileSender::queue(const QJsonDocument& message)
{
    m_pending.append(message);
    // While a retry is due, the new one waits for it and goes out with the others.
    if (!m_retryTimer->isActive())
        deliver();
}

void KNRetFileSender::deliver()
{
    if (!m_client)
        openClient();
    // A connection that fails at once drops the client while this loop runs.
    for (; m_client && m_sent < m_pending.size(); ++m_sent)
        m_client->onSendData(m_pending.at(m_sent));
}

void KNRetFileSender::openClient()
{
    m_sent = 0;
    m_client = new kiln_localclient;
    m_client->setServerName(m_channel);
    connect(m_client, &kiln_localclient::sigConnectionFailed, this, &KNRetFileSender::onConnectionFailed);
    connect(m_client, &kiln_localclient::sigGetDataFromServer, this, &KNRetFileSender::onReply);
    m_client->initial();
}

void KNRetFileSender::closeClient()
{
    m_retryTimer->stop();
    if (m_client)
        m_client->disconnect(this);
    delete m_client;
    m_client = nullptr;
    m_sent = 0;
}

void KNRetFileSender::onConnectionFailed()
{
    if (!m_client)
        return;
    // Reached from the client's own signal: it goes once the signal has returned.
    m_client->disconnect(this);
    m_client->deleteLater();
    m_client = nullptr;
    m_sent = 0;
    // A program that took hand-overs keeps them in its resume file until they are up: gone while we run, it is
    // started again so that they go up now and not at the next start of the client.
    if ((m_pending.isEmpty() && !m_programHoldsHandOvers) || m_retryTimer->isActive())
        return;
    restartProgram();
}

void KNRetFileSender::restartProgram()
{
    QString failure;
    const bool started = BackgroundTransferProgram::start(m_channel, &failure);
    const QString outcome = started ? QStringLiteral("started it again") : failure;
    if (m_pending.isEmpty())
        Q_EMIT SigLog(QStringLiteral("the background transfer program holding hand-overs has gone; %1").arg(outcome));
    else
        Q_EMIT SigLog(QStringLiteral("hand-over waits (%1): the background transfer program is not reachable; %2")
                          .arg(m_pending.size())
                          .arg(outcome));
    // The next connection watches the program again. One that dies at once is started again only after a pause
    // that doubles each time, until it answers a hand-over.
    m_retryTimer->start(m_retryDelayMs);
    m_retryDelayMs = qMin(m_retryDelayMs * 2, kLongestRetryMs);
}

void KNRetFileSender::onReply(QJsonDocument reply)
{
    // The program answers every hand-over in the order it was sent on this connection.
    if (m_sent == 0 || m_pending.isEmpty())
        return;
    const QJsonDocument message = m_pending.takeFirst();
    --m_sent;
    // Taken, it is in the program's resume file by now; refused, there is nothing to hand over again.
    answered(message);
    removeIfUp(message);
    m_retryDelayMs = m_retryIntervalMs;
    if (reply.object().value(QStringLiteral("taken")).toBool())
        m_programHoldsHandOvers = true;
    else
        Q_EMIT SigLog(
            QStringLiteral("hand-over refused by the background transfer program: %1").arg(describe(message)));
}
