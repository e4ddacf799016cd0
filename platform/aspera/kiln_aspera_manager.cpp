#include "kiln_aspera_manager.h"

#include "kiln_aspera_logging.h"
#include "kiln_aspera_session.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QUuid>

namespace kiln_aspera {

namespace {
QMutex& instanceMutex()
{
    static QMutex mutex;
    return mutex;
}

Manager*& instancePointer()
{
    static Manager* manager = nullptr;
    return manager;
}

QString& programPath()
{
    static QString path;
    return path;
}

QByteArray commandLine(const QJsonObject& command)
{
    return QJsonDocument(command).toJson(QJsonDocument::Compact);
}
} // namespace

Manager* Manager::instance(bool create)
{
    const QMutexLocker lock(&instanceMutex());
    Manager*& manager = instancePointer();
    if (!manager && create)
        manager = new Manager();
    return manager;
}

void Manager::destroy()
{
    Manager* manager = nullptr;
    {
        const QMutexLocker lock(&instanceMutex());
        std::swap(manager, instancePointer());
    }
    delete manager;
}

void Manager::setAscpPath(const QString& path)
{
    const QMutexLocker lock(&instanceMutex());
    programPath() = path;
}

QString Manager::ascpPath()
{
    const QMutexLocker lock(&instanceMutex());
    return programPath();
}

Manager::Manager()
{
    m_thread.setObjectName(QStringLiteral("aspera manager"));
    m_home = new QObject();
    m_home->moveToThread(&m_thread);
    m_thread.start();
}

Manager::~Manager()
{
    // Every session ends with its SessionDone before the thread goes.
    QMetaObject::invokeMethod(
        m_home,
        [this] {
            const auto sessions = m_home->findChildren<Session*>();
            for (Session* session : sessions)
                session->shutDown();
            delete m_home;
            m_home = nullptr;
        },
        Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void Manager::setDebugLevel(int level)
{
    m_debugLevel = level;
}

Session* Manager::find(const QString& jobId) const
{
    // Called in the manager's thread only.
    const auto sessions = m_home->findChildren<Session*>(QString(), Qt::FindDirectChildrenOnly);
    for (Session* session : sessions) {
        if (session->jobId() == jobId)
            return session;
    }
    return nullptr;
}

QByteArray Manager::launchJob(const TransferOrder& order, const EventHandler& handler)
{
    const QString program = ascpPath();
    const QString jobId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const int level = m_debugLevel;
    bool started = false;
    // The session reads the caller's order on our thread. The blocking call already orders that before whatever
    // the caller does next (change or free the order); this lock says so where a race checker can see it.
    QMutex handOver;
    QMetaObject::invokeMethod(
        m_home,
        [&] {
            const QMutexLocker lock(&handOver);
            auto* session = new Session(jobId, handler, level, m_home);
            started = session->start(program, order);
            if (!started) {
                delete session;
                return;
            }
            connect(session, &Session::ended, session, &QObject::deleteLater, Qt::QueuedConnection);
        },
        Qt::BlockingQueuedConnection);
    const QMutexLocker lock(&handOver);
    return started ? jobId.toUtf8() : QByteArray();
}

void Manager::forward(const QString& jobId, const QByteArray& line)
{
    QMetaObject::invokeMethod(m_home, [this, jobId, line] {
        if (Session* session = find(jobId))
            session->send(line);
    });
}

void Manager::addSourcePath(const QString& jobId, const QString& source, const QString& destination)
{
    forward(jobId, commandLine({{QStringLiteral("op"), QStringLiteral("add")},
                                {QStringLiteral("source"), source},
                                {QStringLiteral("destination"), destination}}));
}

void Manager::controlJob(const QString& jobId, int mask, qint64 targetRateKbps, qint64 minimumRateKbps, int policy)
{
    QJsonObject command{{QStringLiteral("op"), QStringLiteral("rate")}};
    if (mask & TargetRate)
        command.insert(QStringLiteral("target"), double(targetRateKbps));
    if (mask & MinimumRate)
        command.insert(QStringLiteral("min"), double(minimumRateKbps));
    if (mask & PolicyValue)
        command.insert(QStringLiteral("policy"), policyWord(policy));
    forward(jobId, commandLine(command));
}

void Manager::cancelJob(const QString& jobId)
{
    forward(jobId, commandLine({{QStringLiteral("op"), QStringLiteral("cancel")}}));
}

void Manager::stopJob(const QString& jobId)
{
    forward(jobId, commandLine({{QStringLiteral("op"), QStringLiteral("stop")}}));
}

int Manager::sessionCount() const
{
    int count = 0;
    QMetaObject::invokeMethod(
        m_home,
        [this, &count] {
            const auto sessions = m_home->findChildren<Session*>(QString(), Qt::FindDirectChildrenOnly);
            for (Session* session : sessions)
                count += session->isDone() ? 0 : 1;
        },
        Qt::BlockingQueuedConnection);
    return count;
}

} // namespace kiln_aspera
