#include "tarn_c_ftpjob.h"

#include "PartialSource.h"
#include "kiln_paths.h"
#include "kiln_safename.h"
#include "tarn_c_builder.h"
#include "tarn_c_ftplog.h"
#include "tarn_c_ftpnamecheck.h"
#include "tarn_c_ftpprobe.h"
#include "tarn_c_timing.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

namespace {
constexpr char Unit[] = "tarn_c_ftpjob";
constexpr int DefaultFtpPort = 21;
// A worker gives up on a job whose thread posted nothing for this long beyond the job's own limits.
constexpr int WaitMarginMs = 10000;

std::atomic<int> g_connectTimeoutMs{30000};
std::atomic<int> g_silenceTimeoutMs{120000};

/// The UTF-8 bytes of @p text, one character each: the client writes command lines as Latin-1.
QString toWire(const QString& text)
{
    return QString::fromLatin1(text.toUtf8());
}

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

/// The configured port when it is a valid number, else the FTP port.
quint16 portOf(const QString& text)
{
    bool ok = false;
    const uint port = text.toUInt(&ok);
    return ok && port > 0 && port <= 65535 ? quint16(port) : quint16(DefaultFtpPort);
}
} // namespace

#define JOB_LOG(level, message) Log(level, __LINE__, message)

void FtpResultSlot::arm()
{
    const QMutexLocker lock(&m_mutex);
    m_value = -1;
}

void FtpResultSlot::post(bool ok)
{
    const QMutexLocker lock(&m_mutex);
    m_value = ok ? 1 : 0;
    m_posted.wakeAll();
}

bool FtpResultSlot::wait(const std::function<bool()>& stillAlive)
{
    QMutexLocker lock(&m_mutex);
    while (m_value < 0) {
        if (!m_posted.wait(&m_mutex, 1000) && !stillAlive())
            return false;
    }
    const bool ok = m_value == 1;
    m_value = -1;
    return ok;
}

int FtpJob::connectTimeoutMs()
{
    return g_connectTimeoutMs;
}
void FtpJob::setConnectTimeoutMs(int ms)
{
    g_connectTimeoutMs = ms;
}
int FtpJob::silenceTimeoutMs()
{
    return g_silenceTimeoutMs;
}
void FtpJob::setSilenceTimeoutMs(int ms)
{
    g_silenceTimeoutMs = ms;
}

FtpJob::FtpJob()
{
    qRegisterMetaType<FtpTransInfo>("FtpTransInfo");
    m_thread = new QThread();
    moveToThread(m_thread);
    m_thread->start(QThread::InheritPriority);
    connect(this, &FtpJob::sigConnect, this, &FtpJob::slotConnect);
    connect(this, &FtpJob::sigTransfer, this, &FtpJob::slotTransfer);
    connect(this, &FtpJob::sigClose, this, &FtpJob::slotClose);
    qCDebug(lcTarnFtp) << "FtpJob" << this << "on thread" << m_thread;
}

FtpJob::~FtpJob()
{
    DropClient(true);
    StopConnectTimer();
    delete m_localFile;
    m_localFile = nullptr;
    delete m_silenceTimer;
    m_thread->quit();
    qCDebug(lcTarnFtp) << "FtpJob" << this << "destroyed";
}

void FtpJob::Dispose(FtpJob* job)
{
    if (!job)
        return;
    QThread* thread = job->m_thread;
    // Deleted on its own thread, whose loop then ends; the thread is never killed.
    QMetaObject::invokeMethod(
        job, [job] { delete job; }, Qt::BlockingQueuedConnection);
    thread->wait();
    delete thread;
}

void FtpJob::Log(int level, int line, const QString& message) const
{
    tarn_ftplog::write(level, Unit, line, message);
}

// ---- Operations for the pool and the request (any thread) ----

void FtpJob::CloseJob(bool abort)
{
    {
        const QMutexLocker lock(&m_stateMutex);
        m_abortOnClose = abort;
    }
    Q_EMIT sigClose();
}

void FtpJob::ConnectJob()
{
    m_connected.arm();
    m_lastActivityMs = nowMs();
    Q_EMIT sigConnect();
}

void FtpJob::TransferFile(const FtpTransInfo& info)
{
    m_finished.arm();
    m_lastActivityMs = nowMs();
    Q_EMIT sigTransfer(info);
}

bool FtpJob::IsValid()
{
    const QMutexLocker lock(&m_stateMutex);
    return m_ftp && m_state == QFtp::LoggedIn;
}

bool FtpJob::WaitConnected()
{
    const auto alive = [this] {
        return nowMs() - m_lastActivityMs < connectTimeoutMs() + silenceTimeoutMs() + WaitMarginMs;
    };
    return m_connected.wait(alive);
}

bool FtpJob::WaitFinished()
{
    const auto alive = [this] { return nowMs() - m_lastActivityMs < silenceTimeoutMs() + WaitMarginMs; };
    const bool ok = m_finished.wait(alive);
    if (!ok && ErrorText().isEmpty())
        SetError(QStringLiteral("FTP job stopped answering."));
    return ok;
}

void FtpJob::SetProgressSinks(std::atomic<double>* rate, std::atomic<qint64>* done, std::atomic<qint64>* total,
                              std::atomic<int>* state)
{
    const QMutexLocker lock(&m_sinkMutex);
    m_rate = rate;
    m_done = done;
    m_total = total;
    m_progressState = state;
}

QString FtpJob::Describe()
{
    const QMutexLocker lock(&m_dataMutex);
    return QStringLiteral("Job Name=%1 Local=%2 Remote=%3 Op=%4")
        .arg(m_fileName, m_localDir, m_remoteDir)
        .arg(m_operation);
}

void FtpJob::SetConfig(const TarnTransConfig& config)
{
    const QMutexLocker lock(&m_dataMutex);
    m_config = config;
}

TarnTransConfig FtpJob::Config()
{
    const QMutexLocker lock(&m_dataMutex);
    return m_config;
}

void FtpJob::SetTempSuffix(const QString& suffix)
{
    const QMutexLocker lock(&m_dataMutex);
    m_tempSuffix = suffix;
}

QString FtpJob::ErrorText()
{
    const QMutexLocker lock(&m_dataMutex);
    return m_errorText;
}

void FtpJob::SetError(const QString& text)
{
    const QMutexLocker lock(&m_dataMutex);
    m_errorText = text;
}

void FtpJob::SetIdleSince(const QDateTime& when)
{
    const QMutexLocker lock(&m_dataMutex);
    m_idleSince = when;
}

QDateTime FtpJob::IdleSince()
{
    const QMutexLocker lock(&m_dataMutex);
    return m_idleSince;
}

bool FtpJob::Serves(const TarnTransConfig& config)
{
    // A connection logged in for one account never serves another.
    const QMutexLocker lock(&m_dataMutex);
    return m_config.ftpHost == config.ftpHost && m_config.ftpPort == config.ftpPort
           && m_config.ftpUser == config.ftpUser && m_config.ftpPassword == config.ftpPassword;
}

// ---- Command wrappers (job thread) ----

bool FtpJob::CheckState(int required, bool equal, const QString& refusedText)
{
    const QMutexLocker lock(&m_stateMutex);
    const bool ok = m_ftp && (equal ? m_state == required : m_state != required);
    if (!ok)
        JOB_LOG(tarn_log::Debug, refusedText);
    return ok;
}

void FtpJob::Record(int id, int kind, const QString& first, const QString& second)
{
    const QMutexLocker lock(&m_stateMutex);
    m_commands.insert(id, CommandEntry{kind, first, second});
}

bool FtpJob::FtpConnect(const QString& host, quint16 port)
{
    {
        const QMutexLocker lock(&m_stateMutex);
        if (m_state == QFtp::Connected) {
            JOB_LOG(tarn_log::Debug, QStringLiteral("connect state error %1").arg(m_state));
            return false;
        }
    }
    DropClient(false);
    auto* ftp = new QFtp(this);
    connect(ftp, &QFtp::commandFinished, this, &FtpJob::SlotCommandFinish);
    connect(ftp, &QFtp::dataTransferProgress, this, &FtpJob::SlotTransferProgress);
    connect(ftp, &QFtp::stateChanged, this, &FtpJob::SlotFtpStateChanged);
    m_probe = new FtpPresenceProbe(ftp, ftp);
    connect(m_probe, &FtpPresenceProbe::decided, this, &FtpJob::OnPresenceDecided);
    m_nameCheck = new FtpStoredNameCheck(ftp, ftp);
    connect(m_nameCheck, &FtpStoredNameCheck::decided, this, &FtpJob::OnStoredNameChecked);
    {
        const QMutexLocker lock(&m_stateMutex);
        m_ftp = ftp;
        m_state = QFtp::Unconnected;
    }
    m_modeInForce = QFtp::Passive;
    JOB_LOG(tarn_log::Debug, QStringLiteral("Ftp connect to host %1.").arg(host));
    Record(ftp->connectToHost(host, port), QFtp::ConnectToHost, host);
    if (!m_connectTimer) {
        m_connectTimer = new QTimer(this);
        m_connectTimer->setSingleShot(true);
        connect(m_connectTimer, &QTimer::timeout, this, &FtpJob::SlotConnectTimeout);
    }
    m_connectTimer->start(connectTimeoutMs());
    return true;
}

bool FtpJob::FtpLogin(const QString& user, const QString& password)
{
    {
        const QMutexLocker lock(&m_stateMutex);
        if (!m_ftp || m_state != QFtp::Connected) {
            JOB_LOG(tarn_log::Debug, QStringLiteral("Login state error %1").arg(m_state));
            return false;
        }
    }
    JOB_LOG(tarn_log::Debug, QStringLiteral("Ftp login as user %1.").arg(user));
    Record(user.isEmpty() ? m_ftp->login() : m_ftp->login(user, password), QFtp::Login, user);
    return true;
}

bool FtpJob::CdDir(const QString& path)
{
    if (!CheckState(QFtp::LoggedIn, true, QStringLiteral("CdDir state error!")))
        return false;
    Record(m_ftp->cd(toWire(path)), QFtp::Cd, path);
    return true;
}

bool FtpJob::Mkdir(const QString& name)
{
    if (!CheckState(QFtp::LoggedIn, true, QStringLiteral("Mkdir state error!")))
        return false;
    Record(m_ftp->mkdir(toWire(name)), QFtp::Mkdir, name);
    return true;
}

bool FtpJob::ProbePresence(ProbeAim aim)
{
    if (!CheckState(QFtp::LoggedIn, true, QStringLiteral("Probe state error!")))
        return false;
    m_probeAim = aim;
    const QString folder = RemoteFolderOnWire();
    if (aim == ProbeAim::Confirm)
        m_probe->startWithSize(folder, toWire(m_fileName));
    else
        m_probe->start(folder, toWire(m_fileName));
    return true;
}

QString FtpJob::RemoteFolderOnWire() const
{
    const QStringList parts = m_remoteDir.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return toWire(QLatin1Char('/') + parts.join(QLatin1Char('/')));
}

bool FtpJob::CheckStoredName(NameCheckAim aim)
{
    if (!CheckState(QFtp::LoggedIn, true, QStringLiteral("Name check state error!")))
        return false;
    m_nameCheckAim = aim;
    const QString name = aim == NameCheckAim::Sent     ? TempName()
                         : aim == NameCheckAim::Staged ? StagedName()
                                                       : m_fileName;
    m_nameCheck->start(RemoteFolderOnWire(), toWire(name));
    return true;
}

bool FtpJob::GetFile(const QString& name, QFile* file)
{
    if (!CheckState(QFtp::LoggedIn, true, QStringLiteral("GetFile state error!")))
        return false;
    // Some servers read a leading "~" as a home folder, or drop blanks and tabs around an argument: a name that a
    // server may read so goes out as a whole path.
    const bool asPath = FtpStoredNameCheck::mayBeBent(name) || name.startsWith(QLatin1Char('~'));
    const QString folder = RemoteFolderOnWire();
    const QString argument =
        asPath ? folder + (folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + toWire(name)
               : toWire(name);
    Record(m_ftp->get(argument, file, QFtp::Binary), QFtp::Get, name);
    return true;
}

bool FtpJob::PutFile(QFile* file, const QString& name, bool whole)
{
    if (!CheckState(QFtp::LoggedIn, true, QStringLiteral("PutFile state error!")))
        return false;
    Record(m_ftp->put(file, toWire(name), whole, QFtp::Binary), QFtp::Put, name);
    return true;
}

bool FtpJob::Rename(const QString& from, const QString& to)
{
    if (!CheckState(QFtp::LoggedIn, true, QStringLiteral("Rename state error!")))
        return false;
    Record(m_ftp->rename(toWire(from), toWire(to)), QFtp::Rename, from, to);
    return true;
}

bool FtpJob::SetTransMode(int mode)
{
    if (!CheckState(QFtp::LoggedIn, true, QStringLiteral("SetTransMode state error!")))
        return false;
    Record(m_ftp->setTransferMode(QFtp::TransferMode(mode)), QFtp::SetTransferMode, QString::number(mode));
    return true;
}

// ---- Connecting ----

void FtpJob::StartSilenceTimer()
{
    if (!m_silenceTimer) {
        m_silenceTimer = new QTimer(this);
        m_silenceTimer->setSingleShot(true);
        connect(m_silenceTimer, &QTimer::timeout, this, &FtpJob::SlotSilence);
    }
    m_silenceTimer->start(silenceTimeoutMs());
}

int FtpJob::ConfiguredMode()
{
    // 1 is passive; any other configured value asks for active mode.
    return Config().ftpMode == 1 ? QFtp::Passive : QFtp::Active;
}

void FtpJob::SetTotal(qint64 total)
{
    const QMutexLocker lock(&m_sinkMutex);
    if (m_total)
        *m_total = total;
}

void FtpJob::slotConnect()
{
    Touch();
    StartSilenceTimer();
    const TarnTransConfig config = Config();
    bool connected = false;
    {
        const QMutexLocker lock(&m_stateMutex);
        connected = m_state == QFtp::Connected;
    }
    const bool issued =
        connected ? FtpLogin(config.ftpUser, config.ftpPassword) : FtpConnect(config.ftpHost, portOf(config.ftpPort));
    if (!issued)
        PostConnection(false);
}

void FtpJob::OnConnectFinished(bool error)
{
    StopConnectTimer();
    if (error) {
        JOB_LOG(tarn_log::Error, QStringLiteral("Connect falied."));
        SetError(ClientError());
        PostConnection(false);
        return;
    }
    JOB_LOG(tarn_log::Debug, QStringLiteral("Connect success."));
    const TarnTransConfig config = Config();
    if (!FtpLogin(config.ftpUser, config.ftpPassword))
        PostConnection(false);
}

void FtpJob::OnLoginFinished(bool error)
{
    if (error) {
        JOB_LOG(tarn_log::Error, QStringLiteral("Login failed."));
        SetError(ClientError());
        PostConnection(false);
        return;
    }
    JOB_LOG(tarn_log::Debug, QStringLiteral("Login success."));
    PostConnection(true);
}

void FtpJob::SlotConnectTimeout()
{
    JOB_LOG(tarn_log::Error, QStringLiteral("FTP connectToHost timeout!"));
    StopConnectTimer();
    SetError(QStringLiteral("FTP connectToHost timeout!"));
    PostConnection(false);
}

void FtpJob::PostConnection(bool ok)
{
    if (m_silenceTimer)
        m_silenceTimer->stop();
    m_connected.post(ok);
}

// ---- Transfer ----

void FtpJob::slotTransfer(FtpTransInfo info)
{
    Touch();
    StartSilenceTimer();
    m_remoteSize = -1;
    m_remoteTimeMs = 0;
    m_remoteTimeUnitMs = QUrlInfo::Second;
    m_sentSize = -1;
    m_listedBeforeRename.clear();
    {
        const QMutexLocker lock(&m_dataMutex);
        m_operation = info.type;
        m_localDir = TarnTaskBuilder::NormalizePath(info.localDir);
        m_remoteDir = TarnTaskBuilder::NormalizePath(info.remoteDir);
        m_fileName = info.fileName;
        m_verify = info.verify;
        m_replace = info.replace;
    }
    m_probing = true;
    if (!IsValid()) {
        JOB_LOG(tarn_log::Error, QStringLiteral("FTP is not valid now"));
        SetError(QStringLiteral("FTP is not valid now"));
        FinishTransfer(false);
        return;
    }
    // The name becomes a local path and a command argument: it must be one plain name.
    if (!kiln_safename::isSafeName(m_fileName)) {
        JOB_LOG(tarn_log::Error, QStringLiteral("refused unsafe file name %1").arg(m_fileName));
        SetError(QStringLiteral("Unsafe file name."));
        FinishTransfer(false);
        return;
    }
    m_localFilePath =
        m_localDir + (m_localDir.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + m_fileName;
    const QStringList parts = m_remoteDir.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    m_remoteFilePath = QLatin1Char('/') + (parts + QStringList{m_fileName}).join(QLatin1Char('/'));
    if (CheckLocalFile())
        return;
    JOB_LOG(tarn_log::Debug, QStringLiteral("[Download] cd dir %1").arg(m_remoteFilePath));
    if (!CdDir(m_remoteFilePath))
        FinishTransfer(false);
}

/// The checks that need no server; true when they decided the transfer.
bool FtpJob::CheckLocalFile()
{
    const QFileInfo local(m_localFilePath);
    if (local.isDir()) {
        JOB_LOG(tarn_log::Error,
                QStringLiteral("[Download] localFile %1 is dir, fail immediately.").arg(m_localFilePath));
        SetError(QStringLiteral("Local file is dir."));
        FinishTransfer(false);
        return true;
    }
    if (m_operation == TARN_DOWNLOAD && m_verify == QLatin1String("false") && local.exists() && !m_replace) {
        JOB_LOG(tarn_log::Debug,
                QStringLiteral("[Download] localFile %1 exist, not verify, finish immediately.").arg(m_localFilePath));
        SetTotal(local.size());
        FinishTransfer(true);
        return true;
    }
    if (m_operation == TARN_UPLOAD && !local.exists()) {
        JOB_LOG(tarn_log::Error,
                QStringLiteral("[Upload] localFile %1 not exist, fail immediately.").arg(m_localFilePath));
        SetError(QStringLiteral("Local file not exist."));
        FinishTransfer(false);
        return true;
    }
    return false;
}

void FtpJob::OnCdFinished(bool error)
{
    if (m_probing) {
        m_probing = false;
        if (!error) {
            JOB_LOG(tarn_log::Error,
                    QStringLiteral("[Upload] remote file %1 is dir, fail immediately.").arg(m_remoteFilePath));
            SetError(QStringLiteral("Remote file is dir."));
            FinishTransfer(false);
            return;
        }
        JOB_LOG(tarn_log::Debug, QStringLiteral("probe file %1").arg(m_remoteFilePath));
        if (!ProbePresence(ProbeAim::Decide))
            FinishTransfer(false);
        return;
    }
    if (error) {
        JOB_LOG(tarn_log::Error, QStringLiteral("CdDir falied."));
        SetError(ClientError());
        FinishTransfer(false);
        return;
    }
    m_cwdMoved = true;
    bool issued = false;
    if (m_dirIndex >= m_remoteParts.size() - 1) {
        issued = SetTransMode(ConfiguredMode());
    } else {
        ++m_dirIndex;
        issued = Mkdir(m_remoteParts.at(m_dirIndex));
    }
    if (!issued)
        FinishTransfer(false);
}

void FtpJob::OnPresenceDecided(int outcome, const QString& errorText)
{
    JOB_LOG(tarn_log::Debug, QStringLiteral("Probe %1 with outcome %2").arg(m_remoteFilePath).arg(outcome));
    if (m_probe->movedFolder())
        m_cwdMoved = true;
    if (outcome == FtpPresenceProbe::Failed) {
        JOB_LOG(tarn_log::Error, QStringLiteral("Probe falied."));
        SetError(errorText);
        FinishTransfer(false);
        return;
    }
    if (m_probeAim == ProbeAim::Confirm) {
        ConfirmStored(outcome == FtpPresenceProbe::Present ? m_probe->entry() : QUrlInfo());
        return;
    }
    DecidePresent(outcome == FtpPresenceProbe::Present ? m_probe->entry() : QUrlInfo());
}

void FtpJob::DecidePresent(const QUrlInfo& remote)
{
    const bool present = remote.isValid();
    m_remoteSize = present ? remote.size() : -1;
    m_remoteTimeMs = present && remote.lastModified().isValid() ? remote.lastModified().toMSecsSinceEpoch() : 0;
    m_remoteTimeUnitMs = remote.lastModifiedUnit();
    // A server that changes names answers SIZE and MDTM of the asked name with the file of the changed one, which an
    // upload would replace and a download would fetch: only a listing that shows the asked name itself lets the
    // transfer go on.
    if (present && FtpStoredNameCheck::mayBeBent(m_fileName)) {
        m_probed = remote;
        if (!CheckStoredName(NameCheckAim::Decide))
            FinishTransfer(false);
        return;
    }
    if (m_operation == TARN_UPLOAD) {
        DecideUpload(remote);
        return;
    }
    DecideDownload(remote);
}

void FtpJob::DecideDownload(const QUrlInfo& remote)
{
    const bool present = remote.isValid();
    const QFileInfo local(m_localFilePath);
    if (!present) {
        JOB_LOG(tarn_log::Error,
                QStringLiteral("[DownLoad] remote file %1 not exist, fail immediately.").arg(m_remoteFilePath));
        SetError(QStringLiteral("Remote file not exist."));
        FinishTransfer(false);
        return;
    }
    if (local.exists() && remote.size() == local.size()
        && local.lastModified().toMSecsSinceEpoch() >= remote.lastModified().toMSecsSinceEpoch()) {
        Skip(QStringLiteral("[DownLoad] remote file %1 exist,fileattr verify success, finish immediately."));
        return;
    }
    JOB_LOG(tarn_log::Debug, QStringLiteral("[DownLoad] prepare transfer %1").arg(m_remoteFilePath));
    PrepareRemoteDir();
}

void FtpJob::DecideUpload(const QUrlInfo& remote)
{
    const bool present = remote.isValid();
    const QFileInfo local(m_localFilePath);
    if (present && m_verify == QLatin1String("false") && !m_replace) {
        Skip(QStringLiteral("[Upload] remote file %1 exist, not verify, finish immediately."));
        return;
    }
    if (present && m_verify != QLatin1String("false") && remote.size() == local.size()
        && remote.lastModified().toMSecsSinceEpoch() >= local.lastModified().toMSecsSinceEpoch()) {
        Skip(QStringLiteral("[Upload] remote file %1 exist,fileattr verify success, finish immediately."));
        return;
    }
    PrepareRemoteDir();
}

void FtpJob::Skip(const QString& text)
{
    JOB_LOG(tarn_log::Debug, text.arg(m_remoteFilePath));
    SetTotal(QFileInfo(m_localFilePath).size());
    FinishTransfer(true);
}

void FtpJob::PrepareRemoteDir()
{
    m_dirIndex = -1;
    m_remoteParts = m_remoteDir.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const int configured = ConfiguredMode();
    // A reused connection may still stand in another folder: the root is entered again unless it is fresh.
    if (m_remoteParts.isEmpty() && !m_cwdMoved) {
        if (configured != m_modeInForce) {
            if (!SetTransMode(configured))
                FinishTransfer(false);
        } else if (!StartTransfer(m_operation)) {
            FinishTransfer(false);
        }
        return;
    }
    if (!CdDir(QStringLiteral("/")))
        FinishTransfer(false);
}

void FtpJob::OnMkdirFinished(bool error)
{
    if (error) {
        JOB_LOG(tarn_log::Error, QStringLiteral("Mkdir falied."));
        SetError(ClientError());
        FinishTransfer(false);
        return;
    }
    if (!CdDir(m_remoteParts.value(m_dirIndex)))
        FinishTransfer(false);
}

void FtpJob::OnModeFinished(bool error)
{
    if (error) {
        JOB_LOG(tarn_log::Error, QStringLiteral("SetTransferMode falied."));
        SetError(ClientError());
        FinishTransfer(false);
        return;
    }
    m_modeInForce = ConfiguredMode();
    if (!StartTransfer(m_operation))
        FinishTransfer(false);
}

bool FtpJob::StartTransfer(int operation)
{
    m_firstProgress = true;
    const QString temp = TempName();
    if (operation == TARN_UPLOAD) {
        m_localFile = new QFile(m_localFilePath);
        if (!m_localFile->open(QIODevice::ReadOnly)) {
            JOB_LOG(tarn_log::Error, QStringLiteral("Upload open file error!"));
            SetError(QStringLiteral("Open local file error."));
            return false;
        }
        m_sentSize = m_localFile->size();
        const bool resume = ResumesOnto(TARN::PartialSource::ofLocalFile(m_localFilePath), UploadRecordPath());
        return PutFile(m_localFile, temp, !resume);
    }
    if (operation == TARN_DOWNLOAD) {
        QDir().mkpath(m_localDir);
        m_localFile = new QFile(m_localDir + QLatin1Char('/') + temp);
        const bool resume =
            ResumesOnto(TARN::PartialSource(m_remoteSize, m_remoteTimeMs, m_remoteTimeUnitMs), DownloadRecordPath());
        const QIODevice::OpenMode mode = QIODevice::WriteOnly | (resume ? QIODevice::Append : QIODevice::Truncate);
        if (!m_localFile->open(mode)) {
            JOB_LOG(tarn_log::Error, QStringLiteral("Download open file error!"));
            SetError(QStringLiteral("Open local file error."));
            return false;
        }
        return GetFile(m_fileName, m_localFile);
    }
    JOB_LOG(tarn_log::Error, QStringLiteral("Not support type %1").arg(operation));
    return false;
}

bool FtpJob::ResumesOnto(const TARN::PartialSource& source, const QString& recordPath)
{
    // A partial file goes on only from the source it was begun with; the record of the source in force is written
    // before the first byte moves, so that a transfer cut by a kill knows it next time.
    const bool resume = !m_replace && source.continues(recordPath);
    if (!resume)
        JOB_LOG(tarn_log::Debug, QStringLiteral("%1 starts from zero: no partial file of the source with %2")
                                     .arg(m_remoteFilePath, source.describe()));
    if (!source.write(recordPath) && source.isKnown())
        JOB_LOG(tarn_log::Warn, QStringLiteral("cannot record the source of %1 in %2, a cut transfer starts again")
                                    .arg(m_remoteFilePath, recordPath));
    return resume;
}

QString FtpJob::DownloadRecordPath()
{
    // Hidden, as listings and the user's folder views leave it out.
    return m_localDir + QStringLiteral("/.") + TempName(QStringLiteral(".source.FTP.CACHE"));
}

QString FtpJob::UploadRecordPath()
{
    // The partial file is on the server, so the record stays here, named after the host, account and path (a
    // server may be reached on more than one port).
    const TarnTransConfig config = Config();
    const QString key = QStringList{config.ftpHost, config.ftpUser, m_remoteDir, TempName()}.join(QLatin1Char('\n'));
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex();
    return kiln_paths::userConfigDir() + QStringLiteral("/transfer/ftp-uploads/") + QString::fromLatin1(digest)
           + QStringLiteral(".source");
}

void FtpJob::OnTransferFinished(bool error)
{
    if (error) {
        JOB_LOG(tarn_log::Error, QStringLiteral("Transfer file failed."));
        SetError(ClientError());
        FinishTransfer(false);
        return;
    }
    const QString temp = TempName();
    JOB_LOG(tarn_log::Debug, QStringLiteral("Transfer file %1 success.")
                                 .arg(TarnTaskBuilder::NormalizePath(m_localDir + QLatin1Char('/') + temp)));
    if (m_operation == TARN_DOWNLOAD) {
        FinishDownload();
        return;
    }
    // A server that changes a name stores the temporary file, which carries the name, changed as well: it is found
    // before the rename can put anything in the place of another file.
    if (FtpStoredNameCheck::mayBeBent(m_fileName)) {
        if (!CheckStoredName(NameCheckAim::Sent))
            FinishTransfer(false);
        return;
    }
    RenameIntoPlace(TempName());
}

void FtpJob::RenameIntoPlace(const QString& from)
{
    m_renameFrom = from;
    m_staging = false;
    if (!Rename(from, m_fileName))
        FinishTransfer(false);
}

/// Moves the fetched temporary file into place; on any failure the temporary file stays for the next attempt.
void FtpJob::FinishDownload()
{
    delete m_localFile;
    m_localFile = nullptr;
    const QString temp = m_localDir + QLatin1Char('/') + TempName();
    // A transfer cut short (or a data connection never read) must not take the file's place.
    const qint64 fetched = QFileInfo(temp).size();
    if (m_remoteSize >= 0 && fetched != m_remoteSize) {
        JOB_LOG(tarn_log::Error, QStringLiteral("[Download] %1 holds %2 bytes, the server announced %3")
                                     .arg(temp)
                                     .arg(fetched)
                                     .arg(m_remoteSize));
        SetError(QStringLiteral("Downloaded size differs from the remote file."));
        FinishTransfer(false);
        return;
    }
    if (QFileInfo::exists(m_localFilePath) && !QFile::remove(m_localFilePath)) {
        JOB_LOG(tarn_log::Error, QStringLiteral("[Download] cannot remove old file %1").arg(m_localFilePath));
        SetError(QStringLiteral("Remove local file error."));
        FinishTransfer(false);
        return;
    }
    if (!QFile::rename(temp, m_localFilePath)) {
        JOB_LOG(tarn_log::Error, QStringLiteral("[Download] cannot rename %1 to %2").arg(temp, m_localFilePath));
        SetError(QStringLiteral("Rename local file error."));
        FinishTransfer(false);
        return;
    }
    TARN::PartialSource::forget(DownloadRecordPath());
    FinishTransfer(true);
}

void FtpJob::DropEmptyPartial()
{
    // A failed attempt that fetched nothing leaves nothing behind.
    const QString temp = m_localDir + QLatin1Char('/') + TempName();
    const QFileInfo partial(temp);
    if (m_fileName.isEmpty() || !partial.isFile() || partial.size() != 0)
        return;
    QFile::remove(temp);
    TARN::PartialSource::forget(DownloadRecordPath());
}

void FtpJob::OnRenameFinished(bool error)
{
    const QString from = m_renameFrom;
    const bool staged = m_staging;
    const QString to = staged ? StagedName() : m_fileName;
    if (error) {
        SetError(ClientError());
        JOB_LOG(tarn_log::Error,
                QStringLiteral("[Upload] rename remote file %1 to %2 falied, err %3").arg(from, to, ErrorText()));
        // Refused, the temporary file goes; a busy server or a cut connection leaves it whole, with its record, so
        // the next attempt renames it without sending it again.
        if (m_ftp && m_ftp->lastReplyCode() >= 500)
            RemoveOwnFile(toWire(from));
        else
            FinishTransfer(false);
        return;
    }
    JOB_LOG(tarn_log::Debug, QStringLiteral("[Upload] rename remote file %1 to %2 success.").arg(from, to));
    if (staged) {
        if (!CheckStoredName(NameCheckAim::Staged))
            FinishTransfer(false);
        return;
    }
    // Some servers store the file under another name than asked and still report success: only the final name
    // holding every byte sent finishes the upload. A name a server may change is looked up in a listing, as such a
    // server may answer SIZE for the asked name with the stored one's; a plain name costs no listing.
    const bool bendable = FtpStoredNameCheck::mayBeBent(m_fileName);
    if (!(bendable ? CheckStoredName(NameCheckAim::Confirm) : ProbePresence(ProbeAim::Confirm)))
        FinishTransfer(false);
}

void FtpJob::OnStoredNameChecked(int outcome, const QString& errorText)
{
    JOB_LOG(tarn_log::Debug, QStringLiteral("Name check %1 with outcome %2").arg(m_remoteFilePath).arg(outcome));
    m_cwdMoved = true;
    if (outcome == FtpPresenceProbe::Failed) {
        JOB_LOG(tarn_log::Error, QStringLiteral("Name check failed."));
        SetError(errorText);
        FinishTransfer(false);
        return;
    }
    const bool present = outcome == FtpPresenceProbe::Present;
    switch (m_nameCheckAim) {
    case NameCheckAim::Decide:
        DecideListed(present ? m_nameCheck->entry() : QUrlInfo());
        return;
    case NameCheckAim::Sent:
        RenameWhenSafe();
        return;
    case NameCheckAim::Staged:
        if (present) {
            RenameIntoPlace(StagedName());
            return;
        }
        JOB_LOG(tarn_log::Error,
                QStringLiteral("[Upload] %1 is not kept under its name in a rename").arg(StagedName()));
        SetError(QStringLiteral("The server stored the file under another name."));
        RemoveChangedForm(toWire(StagedName()));
        return;
    case NameCheckAim::Confirm:
        ConfirmStored(present ? m_nameCheck->entry() : QUrlInfo());
        return;
    }
}

void FtpJob::DecideListed(const QUrlInfo& listed)
{
    const bool upload = m_operation == TARN_UPLOAD;
    if (!listed.isValid()) {
        JOB_LOG(tarn_log::Error,
                QStringLiteral("[%1] %2 is answered for by a file of another name, nothing moved")
                    .arg(upload ? QStringLiteral("Upload") : QStringLiteral("DownLoad"), m_remoteFilePath));
        SetError(upload ? QStringLiteral("The server would store the file under the name of another file.")
                        : QStringLiteral("The server would send a file of another name."));
        FinishTransfer(false);
        return;
    }
    // What answered for the name differs from the file listed under it: it was another file's answer.
    const bool answeredForItself = SameFile(m_probed, listed);
    if (upload) {
        DecideUpload(answeredForItself ? m_probed : listed);
        return;
    }
    if (!answeredForItself) {
        JOB_LOG(tarn_log::Error, QStringLiteral("[DownLoad] %1 holds %2 bytes, the server answered %3 for its name")
                                     .arg(m_remoteFilePath)
                                     .arg(listed.size())
                                     .arg(m_probed.size()));
        SetError(QStringLiteral("The server would send a file of another name."));
        FinishTransfer(false);
        return;
    }
    DecideDownload(m_probed);
}

bool FtpJob::SameFile(const QUrlInfo& answered, const QUrlInfo& listed)
{
    if (answered.size() != listed.size())
        return false;
    // Times only where both are whole seconds: a listing's time of day may be in the server's own zone.
    const bool timed = answered.lastModified().isValid() && listed.lastModified().isValid()
                       && answered.lastModifiedUnit() == QUrlInfo::Second
                       && listed.lastModifiedUnit() == QUrlInfo::Second;
    return !timed || answered.lastModified().toSecsSinceEpoch() == listed.lastModified().toSecsSinceEpoch();
}

void FtpJob::RemoveChangedForm(const QString& wireName)
{
    // Only this transfer writes names that may become this changed form: its name carries the transfer's own mark.
    const QUrlInfo changed = ChangedFormOf(wireName);
    RemoveOwnFile(changed.isValid() ? changed.name() : wireName);
}

void FtpJob::RenameWhenSafe()
{
    const QString temp = toWire(TempName());
    if (!m_nameCheck->entry().isValid()) {
        JOB_LOG(tarn_log::Error, QStringLiteral("[Upload] %1 is not stored under its name").arg(TempName()));
        SetError(QStringLiteral("The server stored the file under another name."));
        RemoveChangedForm(temp);
        return;
    }
    // The temporary name kept every character of the name but those that end it, which a server may change in the
    // rename alone and so put the file in the place of one already there.
    const QString name = toWire(m_fileName);
    for (const QUrlInfo& entry : m_nameCheck->listed()) {
        m_listedBeforeRename.insert(entry.name());
        if (FtpStoredNameCheck::mayBeBentInto(name, entry.name(), FtpStoredNameCheck::Change::AtTheEnd)) {
            JOB_LOG(tarn_log::Error, QStringLiteral("[Upload] %1 is not renamed: the folder holds %2, which the "
                                                    "server may make of its name")
                                         .arg(m_remoteFilePath, QString::fromUtf8(entry.name().toLatin1())));
            SetError(QStringLiteral("The server would store the file under the name of another file."));
            RemoveOwnFile(temp);
            return;
        }
    }
    // A server may change a name in a rename alone: the file is first renamed to a name of its own that ends as the
    // final one, and only a rename that kept that name is followed by the one into place.
    m_renameFrom = TempName();
    m_staging = true;
    if (!Rename(m_renameFrom, StagedName()))
        FinishTransfer(false);
}

QUrlInfo FtpJob::ChangedFormOf(const QString& wireName) const
{
    for (const QUrlInfo& entry : m_nameCheck->listed()) {
        // A file listed before the rename is another's, whatever its name and size.
        if (!entry.isDir() && entry.size() == m_sentSize && !m_listedBeforeRename.contains(entry.name())
            && FtpStoredNameCheck::mayBeBentInto(wireName, entry.name()))
            return entry;
    }
    return QUrlInfo();
}

void FtpJob::ConfirmStored(const QUrlInfo& remote)
{
    // What stands under the final name now came from this upload when nothing answered for the name before it.
    const bool ownsTheName = m_remoteSize < 0;
    if (!remote.isValid()) {
        JOB_LOG(tarn_log::Error,
                QStringLiteral("[Upload] %1 is not on the server after its rename was accepted").arg(m_remoteFilePath));
        SetError(QStringLiteral("The server stored the file under another name."));
        // A changed form of the final name may be another transfer's file of the same size: it is left alone.
        if (ownsTheName && !FtpStoredNameCheck::mayBeBent(m_fileName))
            RemoveOwnFile(toWire(m_fileName));
        else
            FinishTransfer(false);
        return;
    }
    if (remote.size() != m_sentSize) {
        JOB_LOG(tarn_log::Error, QStringLiteral("[Upload] %1 holds %2 bytes on the server, %3 were sent")
                                     .arg(m_remoteFilePath)
                                     .arg(remote.size())
                                     .arg(m_sentSize));
        SetError(QStringLiteral("Uploaded size differs from the local file."));
        if (ownsTheName)
            RemoveOwnFile(toWire(m_fileName));
        else
            FinishTransfer(false);
        return;
    }
    TARN::PartialSource::forget(UploadRecordPath());
    FinishTransfer(true);
}

void FtpJob::RemoveOwnFile(const QString& wireName)
{
    // Nothing of the attempt is left to go on from.
    TARN::PartialSource::forget(UploadRecordPath());
    if (!CheckState(QFtp::LoggedIn, true, QStringLiteral("Remove state error!"))) {
        FinishTransfer(false);
        return;
    }
    const QString folder = RemoteFolderOnWire();
    // A whole path: some servers drop blanks at the start of an argument.
    const QString path = folder + (folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + wireName;
    JOB_LOG(tarn_log::Debug,
            QStringLiteral("[Upload] remove %1, written by the failed upload").arg(QString::fromUtf8(path.toLatin1())));
    Record(m_ftp->rawCommand(QStringLiteral("DELE ") + path), QFtp::RawCommand, path);
}

void FtpJob::OnRemoveFinished()
{
    JOB_LOG(tarn_log::Debug, QStringLiteral("[Upload] remove answered %1").arg(m_ftp ? m_ftp->lastReplyCode() : 0));
    FinishTransfer(false);
}

void FtpJob::FinishTransfer(bool ok)
{
    delete m_localFile;
    m_localFile = nullptr;
    if (!ok && m_operation == TARN_DOWNLOAD)
        DropEmptyPartial();
    if (m_silenceTimer)
        m_silenceTimer->stop();
    m_finished.post(ok);
}

QString FtpJob::TempName(const QString& ending)
{
    QString suffix;
    {
        const QMutexLocker lock(&m_dataMutex);
        suffix = m_tempSuffix;
    }
    return m_fileName + FtpStoredNameCheck::distinctMark(m_fileName)
           + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix) + ending;
}

QString FtpJob::StagedName()
{
    return TempName(QStringLiteral(".staged.FTP.CACHE")) + FtpStoredNameCheck::endingRun(m_fileName);
}

// ---- Client signals ----

void FtpJob::SlotCommandFinish(int id, bool error)
{
    Touch();
    CommandEntry entry;
    {
        const QMutexLocker lock(&m_stateMutex);
        const auto found = m_commands.find(id);
        if (found == m_commands.end())
            return;
        entry = found.value();
        m_commands.erase(found);
    }
    switch (entry.kind) {
    case QFtp::ConnectToHost:
        OnConnectFinished(error);
        break;
    case QFtp::Login:
        OnLoginFinished(error);
        break;
    case QFtp::Cd:
        OnCdFinished(error);
        break;
    case QFtp::Mkdir:
        OnMkdirFinished(error);
        break;
    case QFtp::SetTransferMode:
        OnModeFinished(error);
        break;
    case QFtp::Get:
    case QFtp::Put:
        OnTransferFinished(error);
        break;
    case QFtp::Rename:
        OnRenameFinished(error);
        break;
    case QFtp::RawCommand:
        OnRemoveFinished();
        break;
    default:
        break;
    }
}

void FtpJob::SlotTransferProgress(qint64 done, qint64 total)
{
    Touch();
    const QMutexLocker lock(&m_sinkMutex);
    if (!m_rate || !m_done || !m_total || !m_progressState)
        return;
    const qint64 now = nowMs();
    if (m_firstProgress) {
        m_lastProgressMs = now;
        *m_done = done;
        *m_total = total;
        *m_progressState = 4;
        if (done != 0)
            m_firstProgress = false;
        return;
    }
    const qint64 elapsed = now - m_lastProgressMs;
    const qint64 previous = *m_done;
    if (elapsed < tarn_timing::ftpProgressPeriodMs() || done == 0 || done < previous)
        return;
    const double rate = double(done - previous) * 1000.0 * 8.0 / double(elapsed) / 1024.0 / 1024.0;
    *m_rate = rate;
    JOB_LOG(tarn_log::Debug,
            QStringLiteral("File %1 cur %2 total %3 rate %4").arg(m_fileName).arg(done).arg(total).arg(rate, 0, 'g'));
    m_lastProgressMs = now;
    *m_done = done;
    *m_total = total;
}

void FtpJob::SlotFtpStateChanged(int state)
{
    int old = 0;
    {
        const QMutexLocker lock(&m_stateMutex);
        old = m_state;
        m_state = state;
    }
    if (state != QFtp::Unconnected || old == state)
        return;
    JOB_LOG(tarn_log::Warn, QStringLiteral("Ftp disconnect, state %1 changed to Unconnected").arg(old));
    if (old == QFtp::Connecting || old == QFtp::Connected) {
        SetError(ClientError());
        PostConnection(false);
    } else if (old == QFtp::LoggedIn) {
        SetError(ClientError());
        FinishTransfer(false);
    }
}

void FtpJob::SlotSilence()
{
    JOB_LOG(tarn_log::Error, QStringLiteral("FTP server silent for %1 ms, giving up.").arg(silenceTimeoutMs()));
    SetError(QStringLiteral("FTP server did not answer in time."));
    DropClient(true);
    StopConnectTimer();
    PostConnection(false);
    FinishTransfer(false);
}

// ---- Closing ----

void FtpJob::slotClose()
{
    bool abort = false;
    {
        const QMutexLocker lock(&m_stateMutex);
        abort = m_abortOnClose;
    }
    DropClient(abort);
    StopConnectTimer();
    if (m_silenceTimer)
        m_silenceTimer->stop();
    if (abort) {
        PostConnection(false);
        FinishTransfer(false);
    }
}

void FtpJob::DropClient(bool abort)
{
    QFtp* ftp = nullptr;
    {
        const QMutexLocker lock(&m_stateMutex);
        ftp = m_ftp;
        m_ftp = nullptr;
        m_state = QFtp::Unconnected;
        m_commands.clear();
    }
    m_cwdMoved = false;
    if (!ftp)
        return;
    disconnect(ftp, nullptr, this, nullptr);
    disconnect(m_probe, nullptr, this, nullptr);
    m_probe = nullptr;
    disconnect(m_nameCheck, nullptr, this, nullptr);
    m_nameCheck = nullptr;
    if (abort)
        ftp->abort();
    else
        ftp->close();
    ftp->deleteLater();
}

void FtpJob::StopConnectTimer()
{
    delete m_connectTimer;
    m_connectTimer = nullptr;
}

void FtpJob::Touch()
{
    m_lastActivityMs = nowMs();
    if (m_silenceTimer && m_silenceTimer->isActive())
        m_silenceTimer->start(silenceTimeoutMs());
}

QString FtpJob::ClientError() const
{
    return m_ftp ? m_ftp->errorString() : QString();
}
