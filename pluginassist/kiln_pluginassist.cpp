#include "kiln_pluginassist.h"

#include "kiln_pluginhandler.h"
#include "kiln_pluginserver.h"
#include "kiln_refusalreport.h"

#include "kiln_listener.h"
#include "kiln_log.h"
#include "kiln_paths.h"
#include "kiln_types.h"

#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

Q_DECLARE_LOGGING_CATEGORY(lcPluginAssist)

namespace {

const int kLowestProbedPort = 10000;
const int kHighestPort = 65535;
const int kLastSequence = 999999;
// Connections the system completes for us while we are busy: a burst of idle ones then waits here, in order,
// instead of pushing a plug-in's connection into the system's retries.
const int kListenQueue = 1024;
const QString kPortKey = QStringLiteral("kiln.general/httpserverport");

// One counter for the whole library, touched on endpoint threads only.
std::atomic<int> nextSequence{0};

QString settingsFile()
{
    return kiln_paths::applicationDir() + QStringLiteral("/data/kiln_default.ini");
}

int nextPort(int port)
{
    const int next = port + 1;
    return next < kLowestProbedPort || next > kHighestPort ? kLowestProbedPort : next;
}

} // namespace

kiln_pluginassist::kiln_pluginassist()
{
    const QString configured = kiln_types::getValue(kPortKey, settingsFile());
    bool ok = false;
    const int port = configured.toInt(&ok);
    m_port = ok && port >= 1 && port <= kHighestPort ? port : 9999;
    connect(this, &kiln_pluginassist::sigInit, this, &kiln_pluginassist::SlotInit);
    connect(this, &kiln_pluginassist::sigClose, this, &kiln_pluginassist::SlotClose, Qt::BlockingQueuedConnection);
    moveToThread(&m_thread);
    m_thread.start(QThread::InheritPriority);
}

kiln_pluginassist::~kiln_pluginassist()
{
    // A probing start gives up at once, so the close below always runs.
    m_closing = true;
    Q_EMIT sigClose();
    m_thread.quit();
    m_thread.wait();
}

void kiln_pluginassist::Start()
{
    Q_EMIT sigInit();
}

void kiln_pluginassist::setNextSequenceForTest(int sequence)
{
    nextSequence = sequence;
}

void kiln_pluginassist::log(int level, const QString& text, const wchar_t* file, int line)
{
    Q_EMIT sigWriterLog(m_loggerId, level, text, file, line);
}

bool kiln_pluginassist::listenFromConfiguredPort()
{
    const int configured = m_port;
    int port = configured;
    // One pass over the ports: every port is tried at most once.
    for (int attempts = 0; attempts <= kHighestPort - kLowestProbedPort + 1; ++attempts) {
        if (m_closing)
            return false;
        QString error;
        const qintptr listening = kiln_listener::listenOnLoopback(static_cast<quint16>(port), kListenQueue, &error);
        if (listening >= 0 && m_server->setSocketDescriptor(listening)) {
            m_port = port;
            return true;
        }
        if (listening >= 0) {
            error = m_server->errorString();
            kiln_listener::closeDescriptor(listening);
        }
        qCDebug(lcPluginAssist).noquote() << "Http server listen on port " << port << " failed, " << error;
        log(kiln_log::Warning, QStringLiteral("Http server listen on port %1 failed, errstr %2").arg(port).arg(error),
            KILN_LOG_HERE);
        QThread::msleep(static_cast<unsigned long>(m_probePauseMs));
        port = nextPort(port);
        if (port == configured)
            break;
    }
    return false;
}

void kiln_pluginassist::SlotInit()
{
    m_server = new kiln_pluginserver;
    const int configured = m_port;
    if (!listenFromConfiguredPort()) {
        // Also when the endpoint closes while it still probes: without a server there is nothing to close.
        delete m_server;
        m_server = nullptr;
        log(kiln_log::Error, QStringLiteral("Http server found no port to listen on"), KILN_LOG_HERE);
        return;
    }
    qCDebug(lcPluginAssist).noquote() << "Http server listen on port " << m_port << " success.";
    log(kiln_log::Debug, QStringLiteral("Http server listen on port %1 success").arg(m_port), KILN_LOG_HERE);
    if (m_port != configured)
        kiln_types::setValue(kPortKey, QString::number(m_port), settingsFile());
    Q_EMIT SigUpdatePluginCfg(QVariantMap{{QStringLiteral("port"), m_port}});
    // A burst of connections comes in a quarter of the limit at a time, with the event loop turning in between:
    // each batch reads what it was sent before a later one may push its oldest connections out.
    m_server->setMaxPendingConnections(qMax(1, m_maxConnections / 4));
    connect(m_server, &QTcpServer::newConnection, this, &kiln_pluginassist::SlotNewConnection);
    connect(m_server, &QTcpServer::acceptError, this, &kiln_pluginassist::SlotAcceptError);
    m_refusals = new kiln_refusalreport(m_server);
    m_refusals->setWindowMs(m_refusalReportMs);
    connect(m_server, &kiln_pluginserver::refused, m_refusals, &kiln_refusalreport::add);
    connect(m_refusals, &kiln_refusalreport::line, this,
            [this](const QString& text) { log(kiln_log::Warning, text, KILN_LOG_HERE); });
    m_acceptRetry = new QTimer(m_server);
    m_acceptRetry->setSingleShot(true);
    connect(m_acceptRetry, &QTimer::timeout, m_server, &QTcpServer::resumeAccepting);
    m_takeRetry = new QTimer(m_server);
    m_takeRetry->setSingleShot(true);
    m_takeRetry->setInterval(qMax(1, m_evictionGraceMs / 4));
    connect(m_takeRetry, &QTimer::timeout, this, &kiln_pluginassist::takePendingConnections);
}

int kiln_pluginassist::takeSequence()
{
    // A number still held by a live connection is skipped, so an answer never reaches the wrong plug-in.
    int sequence = nextSequence;
    for (int tries = 0; tries <= kLastSequence && m_handlers.contains(sequence); ++tries)
        sequence = sequence >= kLastSequence ? 0 : sequence + 1;
    nextSequence = sequence >= kLastSequence ? 0 : sequence + 1;
    return sequence;
}

void kiln_pluginassist::SlotNewConnection()
{
    // Taken on the next turn of the event loop, not here: the server keeps accepting as long as its queue of
    // pending connections has room, so taking them at once would let a whole burst in before any of them reads.
    queueTake();
}

void kiln_pluginassist::queueTake()
{
    if (m_takeQueued)
        return;
    m_takeQueued = true;
    QMetaObject::invokeMethod(this, &kiln_pluginassist::takePendingConnections, Qt::QueuedConnection);
}

void kiln_pluginassist::takePendingConnections()
{
    m_takeQueued = false;
    if (!m_server)
        return;
    while (m_server->hasPendingConnections()) {
        const Room room = m_handlers.size() < m_maxConnections ? Room::Free : dropOldestUnfinished(m_evictionGraceMs);
        if (room == Room::NotYet) {
            // A new connection keeps its place for a while, however many come after it: a burst taken faster than
            // a plug-in can send would push it out unheard. The others wait in the queue until then.
            m_takeRetry->start();
            return;
        }
        // Only the user's own connections get here: the server refused the others as it accepted them.
        QTcpSocket* socket = m_server->nextPendingConnection();
        if (room == Room::None) {
            log(kiln_log::Warning, QStringLiteral("Too many plug-in connections, a new one is refused."),
                KILN_LOG_HERE);
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* handler = new kiln_pluginhandler(socket, takeSequence());
        handler->setLogger(m_loggerId);
        connect(handler, &kiln_pluginhandler::SigApplyData, this, &kiln_pluginassist::SigApplyData);
        connect(handler, &kiln_pluginhandler::SigDisconnected, this, &kiln_pluginassist::SlotSocketDisconnect);
        connect(handler, &kiln_pluginhandler::sigWriterLog, this, &kiln_pluginassist::sigWriterLog);
        m_handlers.insert(handler->sequence(), handler);
        m_acceptOrder.append(handler->sequence());
        handler->startRequestTimer(m_requestTimeoutMs);
    }
}

kiln_pluginassist::Room kiln_pluginassist::dropOldestUnfinished(int graceMs)
{
    // A connection whose request is passed on keeps its place: its plug-in waits for the answer. So does one whose
    // request has begun to arrive: a burst of new connections taken before the event loop came to read it must not
    // push out a plug-in that did send.
    for (const int sequence : qAsConst(m_acceptOrder)) {
        kiln_pluginhandler* handler = m_handlers.value(sequence);
        if (!handler || handler->waitsForAnswer() || handler->hasArrivedBytes())
            continue;
        if (handler->ageMs() < graceMs)
            return Room::NotYet; // the ones after it are younger still
        handler->abortConnection();
        removeHandler(handler);
        delete handler;
        return Room::Free;
    }
    return Room::None;
}

void kiln_pluginassist::removeHandler(kiln_pluginhandler* handler)
{
    m_handlers.remove(handler->sequence());
    m_acceptOrder.removeOne(handler->sequence());
}

void kiln_pluginassist::SlotAcceptError(QAbstractSocket::SocketError error)
{
    qCDebug(lcPluginAssist) << "Http server accept error, errno: " << error;
    log(kiln_log::Debug, QStringLiteral("Http server accept error, errno: %1").arg(static_cast<int>(error)),
        KILN_LOG_HERE);
    // The server stopped accepting (descriptors ran out, most likely): free one and try again after a pause,
    // rather than going deaf for good or spinning on a listening socket that stays readable.
    dropOldestUnfinished(0);
    m_acceptRetry->start(m_acceptRetryMs);
}

void kiln_pluginassist::SlotSocketDisconnect()
{
    auto* handler = qobject_cast<kiln_pluginhandler*>(sender());
    if (!handler || m_handlers.value(handler->sequence()) != handler) {
        qCDebug(lcPluginAssist) << "Cannot find disconnect handler";
        log(kiln_log::Warning, QStringLiteral("Cannot find disconnect handler"), KILN_LOG_HERE);
        return;
    }
    removeHandler(handler);
    // The handler is inside its own signal: it goes once that has returned.
    handler->deleteLater();
    // Its place may go to a connection waiting for one.
    if (m_server && m_server->hasPendingConnections())
        queueTake();
}

void kiln_pluginassist::SlotAnalysisReply(int seq, QString json)
{
    if (kiln_pluginhandler* handler = m_handlers.value(seq))
        handler->replyAnalysis(json);
}

void kiln_pluginassist::SlotClose()
{
    for (kiln_pluginhandler* handler : qAsConst(m_handlers)) {
        handler->abortConnection();
        delete handler;
    }
    m_handlers.clear();
    m_acceptOrder.clear();
    if (m_server) {
        m_refusals->flush();
        m_server->close();
        delete m_server;
        m_server = nullptr;
        m_acceptRetry = nullptr;
        m_takeRetry = nullptr;
        m_refusals = nullptr;
    }
}
