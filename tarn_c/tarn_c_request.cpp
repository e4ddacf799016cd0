#include "tarn_c_request.h"

#include "TarnBase.h"
#include "TarnCcc.h"
#include "kiln_paths.h"
#include "tarn_c_connectorpool.h"
#include "tarn_c_handlerlibrary.h"
#include "tarn_c_log.h"
#include "tarn_c_p.h"
#include "tarn_c_timing.h"

#include <udt/udt.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QThreadPool>

#include <limits>

Q_LOGGING_CATEGORY(lcTarnRequest, "kiln.tarn_c", QtWarningMsg)

namespace {

/// Forgets the socket's rate control and every connection to it: the library deletes the control with the socket.
void forgetControl(TARN_CCC::TarnCcc*& ccc, QObject* receiver)
{
    if (ccc)
        QObject::disconnect(ccc->proxy(), nullptr, receiver, nullptr);
    ccc = nullptr;
}
constexpr int ConnectionRequest = 3;
constexpr int ConnectionAnswer = 4;
constexpr int ConnectionReturn = 5;
constexpr int RemotePacketVerify = 23;
constexpr int PeerCloseAttempts = 3;
constexpr double UnlimitedRate = 2147483647.0;

QString describeWithServer(const TarnTransTask& task)
{
    const TarnTransConfig& c = task.config;
    if (task.type == TARN_UPLOAD || task.type == TARN_DOWNLOAD) {
        return QStringLiteral("Type=%1 Name=%2 SourcePath=%3 TargetPath=%4 UserPath=%5 Id=%6 Ip=%7 Port=%8")
            .arg(OperatorWord(task.type), task.name, task.srcPath, task.destPath, c.rootPath, c.serverId,
                 c.tarnConfig.host, c.tarnConfig.port);
    }
    return QStringLiteral("Type=%1 TargetPath=%2 UserPath=%3 Id=%4 Ip=%5 Port=%6")
        .arg(OperatorWord(task.type), task.destPath, c.rootPath, c.serverId, c.tarnConfig.host, c.tarnConfig.port);
}

double rateForControl(double rate)
{
    return rate < 0 ? UnlimitedRate : rate;
}
} // namespace

#define REQ_LOG(level, message) Log(level, __LINE__, message)

QString OperatorWord(TARNCMDTYPE type)
{
    switch (type) {
    case TARN_DOWNLOAD:
        return QStringLiteral("download");
    case TARN_UPLOAD:
        return QStringLiteral("upload");
    case TARN_DOWNLOAD_DIR:
    case TARN_LIST:
        return QStringLiteral("list");
    case TARN_CREATEDIR:
        return QStringLiteral("createDir");
    default:
        return QString();
    }
}

QString VerifyWord(int mode)
{
    switch (mode) {
    case 1:
        return QStringLiteral("fileattr");
    case 2:
        return QStringLiteral("true");
    case 3:
        return QStringLiteral("md5");
    default:
        return QStringLiteral("false");
    }
}

TarnRequest::TarnRequest(const TarnTransTask& task, TarnConnectorPool* pool, TarnClientPrivate* core)
    : TarnRequestBase(task, core, TARN_METHOD_OWN)
    , m_pool(pool)
{
    m_handlerEntries = TarnHandlerLibrary::load();
    if (m_handlerEntries.create)
        m_handler = m_handlerEntries.create();
    if (m_type == TARN_LIST && m_handler)
        connect(m_handler, &TARN::TarnBase::sigList, this, &TarnRequest::SlotListDir, Qt::DirectConnection);
}

TarnRequest::~TarnRequest()
{
    m_running = false;
    m_pool->Unwatch(this);
    _freeConnector();
    if (m_handler)
        m_handlerEntries.destroy(m_handler);
    m_handler = nullptr;
}

void TarnRequest::Log(int level, int line, const QString& message) const
{
    tarn_log::write(level, __FILE__, line,
                    QStringLiteral(" tarn request:%1 %2").arg(QString::number(quintptr(this)), message));
}

void TarnRequest::AddState(int bits)
{
    const QMutexLocker lock(&m_stateMutex);
    m_state |= bits;
}

int TarnRequest::State() const
{
    const QMutexLocker lock(&m_stateMutex);
    return m_state;
}

void TarnRequest::SetState(int word)
{
    const QMutexLocker lock(&m_stateMutex);
    m_state = word;
}

void TarnRequest::Startup()
{
    SetState(0);
}

void TarnRequest::run()
{
    if (BeginRun()) {
        Startup();
        if (m_running)
            RunTasks();
    }
    Cleanup();
    EndRun();
}

bool TarnRequest::HoldsConnectionTo(const TarnTransConfig& config)
{
    const QMutexLocker lock(&m_connectorMutex);
    return m_connector && m_connector->socket != UDT::INVALID_SOCK
           && m_connector->config.tarnConfig.host == config.tarnConfig.host
           && m_connector->config.tarnConfig.port == config.tarnConfig.port;
}

void TarnRequest::RunTasks()
{
    for (;;) {
        REQ_LOG(tarn_log::Debug, QStringLiteral("started by %1").arg(describeWithServer(GetTask())));
        if (!m_handler) {
            REQ_LOG(tarn_log::Error, QStringLiteral("tarn_2_0_0.dll load failure..."));
            return;
        }
        if (StopAsked())
            return;
        bool ok = true;
        if (!HoldsConnectionTo(GetTask().config)) {
            if (!_applyConnector()) {
                {
                    const QMutexLocker lock(&m_taskMutex);
                    m_task.errorText = QString::fromLocal8Bit(UDT::getlasterror_desc());
                }
                REQ_LOG(tarn_log::Error, QStringLiteral("_applyConnector failed."));
                return;
            }
            if (StopAsked())
                return;
            // Every connection taken from the pool opens its own conversation, also one given back after "return".
            ok = SendConnectRequest() && RecvConnectAnswer();
        }
        if (StopAsked())
            return;
        if (ok)
            ok = ProcessTask();
        // A socket closed by a pause or cancel fails the transfer; the stop decides the report, not the failure.
        if (StopAsked())
            return;
        {
            const QMutexLocker lock(&m_taskMutex);
            m_task.config.bRetrans = !ok;
            if (!ok) {
                const QString handlerError = m_handler->getLastError();
                m_task.errorText =
                    handlerError.isEmpty() ? QString::fromLocal8Bit(UDT::getlasterror_desc()) : handlerError;
            } else {
                m_task.fileSize = TARN::TarnBase::loadCounter(&m_counterTotal);
            }
        }
        if (!ok) {
            AddState(Failed);
            return;
        }
        AddState(Ended);
        Q_EMIT SigFinished(GetTask(), true);

        if (m_switchPending) {
            REQ_LOG(tarn_log::Debug, QStringLiteral("switch transfer method to ASPERA."));
            const QMutexLocker lock(&m_taskMutex);
            m_task.config.bRetrans = false;
            return;
        }
        TarnTransTask next;
        if (!m_core->TakeNextTask(m_type, next, m_method)) {
            REQ_LOG(tarn_log::Debug, QStringLiteral("no more task Type=%1.").arg(int(m_type)));
            if (!ReturnConnection())
                REQ_LOG(tarn_log::Error, QStringLiteral("notify server free connection failed"));
            const QMutexLocker lock(&m_taskMutex);
            m_task.config.bRetrans = false;
            return;
        }
        next.connectCount = 1;
        SetTask(next);
        SetState(Working);
        ResetProgress();
        if (StopAsked() || !m_running)
            return;
    }
}

bool TarnRequest::SendConnectRequest()
{
    AddState(Working);
    m_core->NotifyPools(GetTask().config.serverId);
    QMap<QString, QString> params;
    params.insert(QStringLiteral("clientSocket"), QString::number(GetSocket()));
    params.insert(QStringLiteral("protocol"), QStringLiteral("TARN"));
    params.insert(QStringLiteral("protocolVersion"), QStringLiteral("2.0.0"));
    return TARN::TarnBase::send(GetSocket(), ConnectionRequest, TARN::TarnBase::serializeParam(params));
}

bool TarnRequest::RecvConnectAnswer()
{
    AddState(Answering);
    const int socket = GetSocket();
    // A server that never answers must fail the task, not hold the request for ever.
    const int timeout = tarn_timing::connectAnswerTimeoutMs();
    const int blocking = -1;
    UDT::setsockopt(socket, 0, UDT_RCVTIMEO, &timeout, sizeof(timeout));
    QString text;
    const bool received = TARN::TarnBase::recv(socket, ConnectionAnswer, text);
    UDT::setsockopt(socket, 0, UDT_RCVTIMEO, &blocking, sizeof(blocking));
    if (!received)
        return false;
    const QMap<QString, QString> answer = TARN::TarnBase::unSerializeParam(text);
    const QString ack = QStringLiteral("ackRespond");
    const QString serverSocket = QStringLiteral("serverSocket");
    if (!answer.contains(ack) || !answer.contains(serverSocket))
        return false;
    {
        const QMutexLocker lock(&m_taskMutex);
        m_task.serverSocket = answer.value(serverSocket).toInt();
    }
    return answer.value(ack) == QLatin1String("true");
}

bool TarnRequest::ProcessTask()
{
    AddState(Processing);
    TarnTransTask task = GetTask();
    const TarnTransConfig& c = task.config;
    if (task.type == TARN_LIST) {
        // The listing lands in a folder named after the remote one; a retried attempt already targets it.
        QDir().mkpath(task.destPath);
        if (c.retryNum == std::numeric_limits<qint64>::max()) {
            const QString sub = QDir(task.destPath).filePath(QFileInfo(task.srcPath).fileName());
            if (!QDir().mkpath(sub))
                return false;
            task.destPath = sub;
            const QMutexLocker lock(&m_taskMutex);
            m_task.destPath = sub;
        }
    }
    QMap<QString, QString> params;
    params.insert(QStringLiteral("endPoint"), QStringLiteral("client"));
    params.insert(QStringLiteral("logFile"), QStringLiteral("tarn_client.log"));
    params.insert(QStringLiteral("operator"), OperatorWord(task.type));
    params.insert(QStringLiteral("clientSocket"), QString::number(GetSocket()));
    params.insert(QStringLiteral("serverSocket"), QString::number(task.serverSocket));
    params.insert(QStringLiteral("destPath"), task.destPath);
    params.insert(QStringLiteral("srcPath"), task.srcPath);
    params.insert(QStringLiteral("rootPath"), c.rootPath);
    params.insert(QStringLiteral("userName"), c.tarnConfig.userName);
    params.insert(QStringLiteral("appKey"), c.appKey);
    params.insert(QStringLiteral("appVersion"), c.appVersion);
    params.insert(QStringLiteral("mac"), m_core->GetLocalMac());
    if (task.type == TARN_UPLOAD || task.type == TARN_DOWNLOAD) {
        params.insert(QStringLiteral("bReplace"), c.bReplace ? QStringLiteral("true") : QStringLiteral("false"));
        params.insert(QStringLiteral("fileName"), task.name);
        params.insert(QStringLiteral("bVerify"), VerifyWord(c.verifyMode));
        if (task.type == TARN_UPLOAD)
            params.insert(QStringLiteral("uploadRecords"), UploadRecordFolder(c));
        // The counters go to the handler by a typed setter, never as addresses in text a peer could alter.
        m_handler->setProgressCounters(&m_counterDone, &m_counterTotal);
    }
    m_handler->setParams(params);
    return m_handler->process();
}

QString TarnRequest::UploadRecordFolder(const TarnTransConfig& config)
{
    // The sources this client began to send to one server; its host, a text from the service, only as a digest.
    const QByteArray host = QCryptographicHash::hash(config.tarnConfig.host.toUtf8(), QCryptographicHash::Sha1).toHex();
    return kiln_paths::userConfigDir() + QStringLiteral("/transfer/tarn-uploads/") + QString::fromLatin1(host);
}

bool TarnRequest::ReturnConnection()
{
    const int socket = GetSocket();
    if (socket == UDT::INVALID_SOCK)
        return false;
    QMap<QString, QString> params;
    params.insert(QStringLiteral("endPoint"), QStringLiteral("client"));
    params.insert(QStringLiteral("operator"), QStringLiteral("return"));
    return TARN::TarnBase::send(socket, ConnectionReturn, TARN::TarnBase::serializeParam(params));
}

bool TarnRequest::_applyConnector()
{
    _freeConnector();
    TarnTransConfig config;
    {
        const QMutexLocker lock(&m_taskMutex);
        ++m_task.connectCount;
        config = m_task.config;
    }
    auto* connector = new TarnConnector();
    {
        const QMutexLocker lock(&m_connectorMutex);
        m_connector = connector;
    }
    TarnConnector acquired;
    if (!m_pool->AcquireConnector(acquired, config, m_running)) {
        const QMutexLocker lock(&m_connectorMutex);
        *m_connector = acquired;
        return false;
    }
    CCC* control = nullptr;
    int length = sizeof(control);
    TARN_CCC::TarnCcc* ccc = nullptr;
    if (UDT::getsockopt(acquired.socket, 0, UDT_CC, &control, &length) != UDT::ERROR)
        ccc = dynamic_cast<TARN_CCC::TarnCcc*>(control);
    if (!ccc) {
        UDT::close(acquired.socket);
        acquired.socket = UDT::INVALID_SOCK;
        {
            const QMutexLocker lock(&m_connectorMutex);
            *m_connector = acquired;
        }
        _freeConnector();
        return false;
    }
    // Set up before it is published: once ready, a change of the transfer settings on another thread sets the
    // control's mode, which reads its plug-in folder.
    ccc->setSocket(acquired.socket);
    // Rate-control plug-ins come from the program folder, never from the working directory.
    ccc->setPath(kiln_paths::applicationPath(QStringLiteral("cc")));
    ccc->setRemotePktVerify(RemotePacketVerify);
    ccc->SetEnableFixedMode(QStringLiteral("yes"));
    {
        const QMutexLocker lock(&m_connectorMutex);
        *m_connector = acquired;
        m_ccc = ccc;
    }
    WatchConnectionChanged();
    m_connectorReady = true;
    connect(ccc->proxy(), &TARN_CCC::TarnCccProxy::sigPause, this, &TarnRequest::SlotProcessPause,
            Qt::DirectConnection);
    connect(ccc->proxy(), &TARN_CCC::TarnCccProxy::sigCancel, this, &TarnRequest::SlotProcessCancel,
            Qt::DirectConnection);
    return acquired.socket != UDT::INVALID_SOCK;
}

bool TarnRequest::_freeConnector()
{
    m_connectorReady = false;
    TarnConnector copy;
    TARN_CCC::TarnCcc* ccc = nullptr;
    {
        const QMutexLocker lock(&m_connectorMutex);
        if (!m_connector)
            return true;
        copy = *m_connector;
        ccc = m_ccc;
    }
    // Before the socket goes: the library deletes the rate control, with its proxy, once the socket is closed.
    if (ccc)
        disconnect(ccc->proxy(), nullptr, this, nullptr);
    if (State() & (0x2000 | CancelAsked | Paused | PauseAsked)) {
        // After a failure, pause or cancel the conversation's state is unknown: never reuse the connection.
        if (copy.socket != UDT::INVALID_SOCK)
            UDT::close(copy.socket);
    } else {
        if (IsUploadOrDownload())
            m_pool->Unwatch(this);
        m_pool->ReleaseConnector(copy);
    }
    const QMutexLocker lock(&m_connectorMutex);
    delete m_connector;
    m_connector = nullptr;
    m_ccc = nullptr;
    return true;
}

void TarnRequest::WatchConnectionChanged()
{
    if (!IsUploadOrDownload())
        return;
    m_pool->Unwatch(this);
    m_pool->Watch(this);
}

void TarnRequest::Cleanup()
{
    m_pool->Unwatch(this);
    _freeConnector();
    const int state = State();
    if (state & CancelAsked) {
        AddState(Ended);
        Q_EMIT SigCancelEnd(QList<TarnTransTask>{GetTask()}, m_type, true);
        REQ_LOG(tarn_log::Debug, QStringLiteral("cancel end signal has sent..."));
    } else if (state & PauseAsked) {
        AddState(Ended | Paused);
        Q_EMIT SigPauseEnd(QList<TarnTransTask>{GetTask()}, m_type, true);
        REQ_LOG(tarn_log::Debug, QStringLiteral("pause end signal has sent..."));
    }
    Q_EMIT SigQuit(this);
}

int TarnRequest::GetSocket() const
{
    const QMutexLocker lock(&m_connectorMutex);
    return m_connector ? m_connector->socket : -1;
}

TarnProgress TarnRequest::GetProgress() const
{
    const int state = State();
    const QMutexLocker lock(&m_taskMutex);
    TarnProgress progress = m_progress;
    if (state & Ended)
        progress.state = TarnProgress::Ended;
    else if (state & Paused)
        progress.state = TarnProgress::Paused;
    else if (state & PauseAsked)
        progress.state = TarnProgress::Pausing;
    else if (state & CancelAsked)
        progress.state = TarnProgress::Cancelling;
    else if (state & Processing)
        progress.state = TarnProgress::Transferring;
    else if (state & Working)
        progress.state = TarnProgress::Working;
    else if (state & Answering)
        progress.state = TarnProgress::Answered;
    else
        progress.state = TarnProgress::None;
    progress.bytesDone = TARN::TarnBase::loadCounter(&m_counterDone);
    progress.bytesTotal = TARN::TarnBase::loadCounter(&m_counterTotal);
    return progress;
}

void TarnRequest::ResetProgress()
{
    TarnRequestBase::ResetProgress();
    TARN::TarnBase::storeCounter(&m_counterDone, 0);
    TARN::TarnBase::storeCounter(&m_counterTotal, 0);
}

TarnConnectionInfo TarnRequest::GetConnectionInfo() const
{
    const TarnTransTask task = GetTask();
    return ConnectionInfoOf(TARN_METHOD_OWN, (State() & Working), task.config.tarnConfig.host,
                            task.config.tarnConfig.port);
}

void TarnRequest::ApplyTarnParams(TarnTransConfig& config, int nCount)
{
    const TarnTransTask task = GetTask();
    if (config.serverId != task.config.serverId)
        return;
    const int newMethod = m_type == TARN_UPLOAD ? config.uploadMethod : config.downloadMethod;
    if (IsUploadOrDownload() && newMethod != m_method) {
        m_switchPending = true;
        qCDebug(lcTarnRequest) << "Current protocol" << m_method << "switch to" << newMethod;
        REQ_LOG(tarn_log::Debug,
                QStringLiteral("After task %1, protocol %2 switch to %3").arg(task.name).arg(m_method).arg(newMethod));
        return;
    }
    {
        const QMutexLocker lock(&m_taskMutex);
        m_task.config = tarnConfigKeepingOwnRetry(config, m_task.config);
    }
    TarnRequestBase::ApplyTarnParams(config, nCount);
    if (IsUploadOrDownload() && m_connectorReady)
        ApplyRateControl(config);
}

void TarnRequest::ApplyRateControl(const TarnTransConfig& config)
{
    const QMutexLocker lock(&m_connectorMutex);
    if (m_connector && UDT::getsockstate(m_connector->socket) != CONNECTED)
        forgetControl(m_ccc, this);
    if (!m_running || !m_ccc || !m_connector)
        return;
    const TarnConfig& t = config.tarnConfig;
    if (m_type == TARN_UPLOAD) {
        m_ccc->setMode(t.mode, t.sendPeriod, t.congestionWindow);
        m_ccc->setMaxSendRate(rateForControl(t.maxSendRate));
    } else {
        m_ccc->setRemoteMode(t.remoteMode, t.remoteSendPeriod, t.remoteCongestionWindow);
        m_ccc->setRemoteMaxSendRate(rateForControl(t.remoteMaxSendRate));
    }
}

bool TarnRequest::CheckConnectorState()
{
    const QMutexLocker lock(&m_connectorMutex);
    if (m_connector && UDT::getsockstate(m_connector->socket) != CONNECTED)
        forgetControl(m_ccc, this);
    return m_connector != nullptr;
}

void TarnRequest::BeginStop(qint64 nId, StopKind kind)
{
    const bool cancel = kind == StopKind::Cancel;
    const QString word = cancel ? QStringLiteral("cancel") : QStringLiteral("pause");
    REQ_LOG(tarn_log::Debug, QStringLiteral("begin %1 ...").arg(word));
    if (nId != GetTask().id) {
        REQ_LOG(tarn_log::Warn, QStringLiteral("begin %1 end because:task unexpected...").arg(word));
        return;
    }
    m_running = false;
    {
        const QMutexLocker lock(&m_stateMutex);
        const QMutexLocker taskLock(&m_taskMutex);
        // The client's stop ends the task's retry also when it meets a stop already under way: the storage's own
        // stop leaves the retry set, and the task would be sent again behind the client's stop.
        m_task.config.bRetrans = false;
        const int busy = cancel ? (Ended | CancelAsked) : (Ended | CancelAsked | PauseAsked);
        if (m_state & busy) {
            REQ_LOG(tarn_log::Warn, QStringLiteral("begin %1 end because:%2...")
                                        .arg(word, cancel ? QStringLiteral("canceling") : QStringLiteral("pausing")));
            return;
        }
        m_state |= cancel ? CancelAsked : PauseAsked;
        m_task.state = m_state;
    }
    if (m_handler) {
        if (cancel)
            m_handler->cancel();
        else
            m_handler->pause();
    }
    if (!IsUploadOrDownload()) {
        REQ_LOG(tarn_log::Debug, StopAskedLine(cancel));
        return;
    }
    int socket = UDT::INVALID_SOCK;
    {
        const QMutexLocker lock(&m_connectorMutex);
        if (m_ccc) {
            if (cancel)
                m_ccc->cancel();
            else
                m_ccc->pause();
        }
        if (m_connector)
            socket = m_connector->socket;
    }
    if (socket != UDT::INVALID_SOCK) {
        REQ_LOG(tarn_log::Debug, QStringLiteral("begin %1 close socket...").arg(word));
        if (UDT::close(socket) != UDT::ERROR) {
            const QMutexLocker lock(&m_connectorMutex);
            if (m_connector && m_connector->socket == socket)
                m_connector->socket = UDT::INVALID_SOCK;
            forgetControl(m_ccc, this);
        }
    }
    REQ_LOG(tarn_log::Debug, StopAskedLine(cancel));
}

void TarnRequest::PauseBegin(qint64 nId)
{
    BeginStop(nId, StopKind::Pause);
}

void TarnRequest::CancelBegin(qint64 nId)
{
    BeginStop(nId, StopKind::Cancel);
}

void TarnRequest::ProcessPeerStop(StopKind kind)
{
    {
        const QMutexLocker lock(&m_stateMutex);
        const int seen = kind == StopKind::Cancel ? CancelAsked : (PauseAsked | Paused);
        if (m_state & seen)
            return;
        m_state |= kind == StopKind::Cancel ? CancelAsked : PauseAsked;
    }
    if (m_handler) {
        if (kind == StopKind::Cancel)
            m_handler->cancel();
        else
            m_handler->pause();
    }
    // This runs on the transfer library's own thread: the socket is closed from a pool thread instead, and
    // the connector forgets it at once, so nothing here uses it again.
    int socket = UDT::INVALID_SOCK;
    TARN_CCC::TarnCcc* ccc = nullptr;
    {
        const QMutexLocker lock(&m_connectorMutex);
        if (!m_connector)
            return;
        socket = m_connector->socket;
        m_connector->socket = UDT::INVALID_SOCK;
        ccc = m_ccc;
        m_ccc = nullptr;
    }
    // The library deletes the rate control with the socket closed below: nothing may stay connected to it.
    if (ccc)
        disconnect(ccc->proxy(), nullptr, this, nullptr);
    if (socket == UDT::INVALID_SOCK)
        return;
    QThreadPool::globalInstance()->start([socket] {
        for (int attempt = 0; attempt < PeerCloseAttempts; ++attempt) {
            if (UDT::close(socket) != UDT::ERROR)
                break;
        }
    });
}

void TarnRequest::SlotProcessPause()
{
    ProcessPeerStop(StopKind::Pause);
}

void TarnRequest::SlotProcessCancel()
{
    ProcessPeerStop(StopKind::Cancel);
}

void TarnRequest::SlotListDir(QMap<QString, QString> page)
{
    REQ_LOG(tarn_log::Debug, QStringLiteral("list page of %1 entries").arg(page.size()));
    Q_EMIT SigListDirEnd(page, GetTask());
}
