#include "tarn_c_asperajobpool.h"

#include "kiln_aspera_manager.h"
#include "kiln_paths.h"
#include "tarn_c_log.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QSettings>

namespace {
constexpr int LaunchAttempts = 3;
constexpr int ControlMask = kiln_aspera::TargetRate | kiln_aspera::MinimumRate | kiln_aspera::PolicyValue;

quint16 portOf(const QString& text)
{
    bool ok = false;
    const uint port = text.toUInt(&ok, 10);
    return ok && port <= 0xFFFF ? quint16(port) : quint16(0);
}

int overwriteRule(TARNCMDTYPE type, const TarnTransConfig& config)
{
    const TarnAsperaConfig& a = config.asperaConfig;
    if (type == TARN_UPLOAD)
        return config.bReplace ? a.owReupload : a.owUpload;
    return config.bReplace ? a.owRedownload : a.owDownload;
}

/// The session cookie of the service, a setting of the installation ("kiln.aspera/cookie").
QByteArray sessionCookie()
{
    const QSettings settings(kiln_paths::defaultIniFile(), QSettings::IniFormat);
    return settings.value(QStringLiteral("kiln.aspera/cookie")).toString().toUtf8();
}
} // namespace

TarnAsperaJobPool::TarnAsperaJobPool()
{
    const QString ascp = ascpPath();
    if (!QFileInfo(ascp).isExecutable()) {
        TARN_ERROR(QStringLiteral("ascp.exe missing."));
        return;
    }
    m_enabled = true;
    kiln_aspera::Manager::setAscpPath(ascp);
    m_manager = kiln_aspera::Manager::instance(true);
    m_manager->setDebugLevel(0);
    connect(&m_timer, &QTimer::timeout, this, &TarnAsperaJobPool::_checkJobNolongerNeed, Qt::QueuedConnection);
    m_timer.start();
}

TarnAsperaJobPool::~TarnAsperaJobPool()
{
    m_alive = false;
    m_timer.stop();
    if (!m_enabled)
        return;
    {
        const QMutexLocker lock(&m_mutex);
        for (AsperaJobEntry& entry : m_idle)
            Destroy(entry);
        m_idle.clear();
    }
    m_manager = nullptr;
    kiln_aspera::Manager::destroy();
}

QString TarnAsperaJobPool::ascpPath()
{
    return kiln_paths::applicationPath(QStringLiteral("aspera/ascp"));
}

void TarnAsperaJobPool::log(const QString& operation, const QString& jobId, const QString& text) const
{
    TARN_DEBUG(QStringLiteral("%1 jobId=%2 %3").arg(operation, jobId, text));
}

bool TarnAsperaJobPool::sameAccount(const TarnTransConfig& a, const TarnTransConfig& b)
{
    const TarnAsperaConfig& x = a.asperaConfig;
    const TarnAsperaConfig& y = b.asperaConfig;
    // A session runs under the account it was started with: never hand it to another user or password.
    return x.asperaHost == y.asperaHost && x.asperaPort == y.asperaPort && x.asperaUser == y.asperaUser
           && x.asperaPassword == y.asperaPassword;
}

bool TarnAsperaJobPool::applyJob(AsperaJobEntry& entry, const TarnTransConfig& config)
{
    if (!m_enabled)
        return false;
    QVector<AsperaJobEntry> ended;
    {
        const QMutexLocker lock(&m_mutex);
        for (int i = 0; i < m_idle.size(); ++i) {
            const AsperaJobEntry& idle = m_idle.at(i);
            if (idle.callback && idle.callback->sessionEnded()) {
                ended.append(m_idle.takeAt(i--));
                continue;
            }
            if (idle.type == entry.type && sameAccount(idle.config, config)) {
                entry = m_idle.takeAt(i);
                break;
            }
        }
    }
    for (AsperaJobEntry& dead : ended)
        Destroy(dead);
    for (int attempt = 0; attempt < LaunchAttempts && !entry.isValid(); ++attempt) {
        Destroy(entry);
        _launchJob(entry, config);
    }
    return entry.isValid();
}

kiln_aspera::TransferOrder TarnAsperaJobPool::orderFor(TARNCMDTYPE type, const TarnTransConfig& config)
{
    const TarnAsperaConfig& a = config.asperaConfig;
    kiln_aspera::TransferParams params;
    params.tcpPort = portOf(a.asperaPort);
    const bool upload = type == TARN_UPLOAD;
    // The settings give kilobytes per second, the session takes kilobits.
    params.targetRateKbps = (upload ? a.uploadTargetRate : a.downloadTargetRate) * 8;
    params.policy = upload ? a.uploadPolicy : a.downloadPolicy;
    params.encryption = config.verifyMode >= 1 && config.verifyMode <= 3;
    params.resumeCheck = config.verifyMode == 1 || config.verifyMode == 2 ? 1 : (config.verifyMode == 3 ? 3 : 0);
    params.overwrite = overwriteRule(type, config);
    params.persistent = a.keepAlive;
    params.waitForManager = a.bandwidthTest;
    params.createTargetDir = true;
    params.preserveTimes = true;
    params.cookie = sessionCookie();

    const kiln_aspera::Location local = kiln_aspera::Location::local();
    const kiln_aspera::Location remote = kiln_aspera::Location::remote(a.asperaHost, a.asperaUser, a.asperaPassword);
    kiln_aspera::TransferOrder order;
    order.source = upload ? local : remote;
    order.destination = upload ? remote : local;
    order.params = params;
    return order;
}

void TarnAsperaJobPool::_launchJob(AsperaJobEntry& entry, const TarnTransConfig& config)
{
    if (!m_enabled)
        return;
    auto callback = std::make_shared<AsperaJobCallBack>();
    entry.callback = callback;
    // The handler owns the callback too, so it outlives every event of its session.
    entry.functor = [callback](int event, const kiln_aspera::SessionStats& session,
                               const kiln_aspera::FileStats& file) { callback->onEvent(event, session, file); };
    entry.config = config;
    entry.order = std::make_shared<kiln_aspera::TransferOrder>(orderFor(entry.type, config));
    log(QStringLiteral("_launchJob"), entry.jobId,
        QStringLiteral("lauch job type=%1 ow=%2 verymethod=%3 bcover=%4")
            .arg(int(entry.type))
            .arg(entry.order->params.overwrite)
            .arg(config.verifyMode)
            .arg(config.bReplace ? 1 : 0));
    entry.jobId = QString::fromUtf8(m_manager->launchJob(*entry.order, entry.functor));
}

QString TarnAsperaJobPool::normalisePath(const QString& path)
{
    const bool share = path.startsWith(QLatin1String("//")) || path.startsWith(QLatin1String("\\\\"));
    const bool rooted = path.startsWith(QLatin1Char('/'));
    QString slashed = path;
    slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString joined = slashed.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
    if (share)
        return QStringLiteral("//") + joined;
    return rooted ? QLatin1Char('/') + joined : joined;
}

void TarnAsperaJobPool::addSourcePath(const AsperaJobEntry& entry, const QString& source, const QString& destination)
{
    if (!m_enabled || entry.jobId.isEmpty())
        return;
    if (entry.callback)
        entry.callback->beginFile();
    m_manager->addSourcePath(entry.jobId, normalisePath(source), normalisePath(destination));
}

void TarnAsperaJobPool::controlJob(AsperaJobEntry& entry, const TarnAsperaConfig& aspera)
{
    if (!m_enabled || (entry.type != TARN_UPLOAD && entry.type != TARN_DOWNLOAD))
        return;
    const bool upload = entry.type == TARN_UPLOAD;
    const qint64 rate = (upload ? aspera.uploadTargetRate : aspera.downloadTargetRate) * 8;
    const int policy = upload ? aspera.uploadPolicy : aspera.downloadPolicy;
    if (entry.order) {
        auto changed = std::make_shared<kiln_aspera::TransferOrder>(*entry.order);
        changed->params.targetRateKbps = rate;
        changed->params.policy = policy;
        entry.order = std::move(changed);
    }
    m_manager->controlJob(entry.jobId, ControlMask, rate, 1, policy);
}

void TarnAsperaJobPool::cancelJob(const QString& jobId)
{
    if (!m_enabled)
        return;
    m_manager->cancelJob(jobId);
    m_manager->stopJob(jobId);
}

bool TarnAsperaJobPool::Destroy(AsperaJobEntry& entry)
{
    if (!m_enabled)
        return false;
    if (!entry.jobId.isEmpty()) {
        log(QStringLiteral("Destroy"), entry.jobId, QString());
        m_manager->stopJob(entry.jobId);
        entry.jobId.clear();
    }
    entry.order.reset();
    return true;
}

bool TarnAsperaJobPool::releaseJob(AsperaJobEntry entry)
{
    if (!m_enabled || !entry.isValid())
        return false;
    entry.callback->clearProgressSinks();
    entry.callback->setSessionStarted();
    entry.lastRelease = QDateTime::currentDateTime();
    const QMutexLocker lock(&m_mutex);
    m_idle.append(entry);
    return true;
}

int TarnAsperaJobPool::IdleCount()
{
    const QMutexLocker lock(&m_mutex);
    return m_idle.size();
}

void TarnAsperaJobPool::_checkJobNolongerNeed()
{
    QVector<AsperaJobEntry> expired;
    {
        const QMutexLocker lock(&m_mutex);
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const qint64 limit = m_timer.interval();
        for (int i = 0; i < m_idle.size(); ++i) {
            if (now - m_idle.at(i).lastRelease.toMSecsSinceEpoch() > limit)
                expired.append(m_idle.takeAt(i--));
        }
    }
    for (AsperaJobEntry& entry : expired) {
        log(QStringLiteral("_checkJobNolongerNeed"), entry.jobId, QStringLiteral("timeout."));
        Destroy(entry);
    }
}
