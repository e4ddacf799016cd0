#include "kiln_transfertest.h"

#include "kiln_speedtest_config.h"
#include "kiln_speedtest_logging.h"
#include "tarn_c.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <atomic>

namespace {
constexpr int Ticks = 10;
constexpr qint64 BlockBytes = 1048576;
std::atomic<int> tickMs{1000};

QString hostOf(const TarnTransConfig& config)
{
    switch (config.downloadMethod) {
    case TARN_METHOD_ASPERA:
        return config.asperaConfig.asperaHost;
    case TARN_METHOD_FTP:
        return config.ftpHost;
    default:
        return config.tarnConfig.host;
    }
}
} // namespace

void kiln_transfertest::setTickIntervalMs(int ms)
{
    tickMs = ms;
}

int kiln_transfertest::tickIntervalMs()
{
    return tickMs;
}

kiln_transfertest::kiln_transfertest(const QString& localFolder, QObject* parent)
    : QObject(parent)
    , m_localFolder(localFolder)
{
    qRegisterMetaType<TarnTransConfig>("TarnTransConfig");
    qRegisterMetaType<TARNCMDTYPE>("TARNCMDTYPE");
    qRegisterMetaType<TarnTransTask>("TarnTransTask");
    m_client = new TarnClient(QString());
    moveToThread(&m_thread);
    m_thread.start(QThread::InheritPriority);
    connect(this, &kiln_transfertest::SigInitial, this, &kiln_transfertest::OnInitial);
    Q_EMIT SigInitial();
}

kiln_transfertest::~kiln_transfertest()
{
    m_stopped = true;
    disconnect(m_client, nullptr, this, nullptr);
    // The timer belongs to the worker thread: it goes there, before the thread ends.
    QMetaObject::invokeMethod(
        this,
        [this] {
            delete m_timer;
            m_timer = nullptr;
        },
        Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    m_client->CancelAll(TARN_UPLOAD);
    m_client->CancelAll(TARN_DOWNLOAD);
    delete m_client;
}

void kiln_transfertest::OnInitial()
{
    m_client->SetMaxConcurrence(TARN_UPLOAD, 1);
    m_client->SetMaxConcurrence(TARN_DOWNLOAD, 1);
    m_client->SetTarnParams(m_config);
    CreateTmpFile(m_testFile);
    m_testFileName = QFileInfo(m_testFile).fileName();
    m_remoteFolder = QStringLiteral("/speedtest");
    m_timer = new QTimer();
    m_timer->setInterval(tickMs);
    connect(m_timer, &QTimer::timeout, this, &kiln_transfertest::OnTestTimeOut);
    connect(m_client, &TarnClient::SigCreate, this, &kiln_transfertest::OnTaskCreate);
    connect(m_client, &TarnClient::SigTaskProgress, this, &kiln_transfertest::OnProgressChanged);
    connect(m_client, &TarnClient::SigCancelEnd, this, &kiln_transfertest::OnCancelEnd);
    connect(m_client, &TarnClient::SigFailure, this, &kiln_transfertest::OnTaskFailure);
    connect(m_client, &TarnClient::SigFinish, this, &kiln_transfertest::OnTaskFinished, Qt::QueuedConnection);
}

void kiln_transfertest::CreateTmpFile(QString& path)
{
    path = m_localFolder + QStringLiteral("/%1.bin").arg(kiln_speedtest_config::cpuId());
    QFile file(path);
    if (file.open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        const QByteArray block(int(BlockBytes), 'a');
        for (qint64 written = 0; written < TestFileBytes; written += BlockBytes)
            file.write(block);
        file.flush();
    } else {
        qCWarning(lcSpeedTest) << "the upload test file cannot be written:" << file.errorString();
    }
    file.close();
    Q_EMIT SigLocalTmpFile(path);
}

void kiln_transfertest::OnTransConfigChanged(TarnTransConfig config, TARNCMDTYPE type)
{
    m_config = config;
    m_client->SetTarnParams(config);
    OnTransferFile(type);
}

bool kiln_transfertest::HasTarget(TARNCMDTYPE type) const
{
    Q_UNUSED(type)
    return !m_config.rootPath.isEmpty() && !hostOf(m_config).isEmpty();
}

void kiln_transfertest::OnTransferFile(TARNCMDTYPE type)
{
    m_stopped = false;
    m_started = false;
    m_type = type;
    // Without a storage root the client would park the task for good; without a line there is no server.
    if (!HasTarget(type)) {
        qCWarning(lcSpeedTest) << "no storage root or line address: the test cannot run";
        StopMeasurement();
        Q_EMIT SigTaskFailure(type);
        return;
    }
    TarnTransTask task;
    task.config = m_config;
    if (type == TARN_UPLOAD) {
        task.type = TARN_UPLOAD;
        task.name = m_testFileName;
        task.srcPath = m_localFolder;
        task.destPath = m_remoteFolder;
    } else {
        task.type = TARN_DOWNLOAD;
        task.name = QStringLiteral("test.bin");
        task.srcPath = m_remoteFolder;
        task.destPath = m_localFolder;
    }
    m_client->BuildTransferTask(task);
}

void kiln_transfertest::OnTaskCreate(QList<TarnTransTask> tasks, TARNCMDTYPE type)
{
    m_client->DispatchTransTask(tasks, type);
}

void kiln_transfertest::OnProgressChanged(TarnTransTask task, TarnProgress progress)
{
    // A late report of the paused test of the other direction would start this test's ticks before its own bytes
    // move, and count the other transfer's bytes.
    if (m_stopped || task.type != m_type)
        return;
    double rate = 0.0;
    if (task.config.uploadMethod == TARN_METHOD_ASPERA || task.config.downloadMethod == TARN_METHOD_ASPERA) {
        rate = double(progress.bytesDone - m_previousBytes);
        m_previousBytes = progress.bytesDone;
    } else {
        rate = progress.rate / 8.0 * 1048576.0;
    }
    if (rate <= 0)
        return;
    StartTicks();
    m_bytesAtTick = progress.bytesDone;
    Q_EMIT SigTaskRateChanged(kiln_speedtest_config::rateText(rate));
}

void kiln_transfertest::StartTicks()
{
    if (m_started)
        return;
    m_started = true;
    m_startTime = QDateTime::currentDateTime();
    qCDebug(lcSpeedTest) << "start:" << m_startTime.toSecsSinceEpoch();
    if (!m_timer->isActive())
        m_timer->start();
}

void kiln_transfertest::OnTaskFinished(TarnTransTask task)
{
    // A fast line moves the whole file between two progress reports: the last report would count only the
    // bytes moved before it, or, with no report at all, the ticks would never start.
    if (m_stopped || task.type != m_type || task.fileSize <= 0)
        return;
    StartTicks();
    m_bytesAtTick = qMax(m_bytesAtTick, task.fileSize);
}

void kiln_transfertest::OnTestTimeOut()
{
    const int n = int(m_tickCount % Ticks);
    QString text;
    if (n == Ticks - 1) {
        OnPauseTask(m_type);
        m_timer->stop();
        // The bytes moved over the ten ticks, per second.
        const qint64 windowMs = qint64(Ticks) * m_timer->interval();
        text = kiln_speedtest_config::rateText(double(m_bytesAtTick * 1000 / windowMs));
        m_bytesAtTick = 0;
    }
    Q_EMIT SigTaskProgressChanged((n + 1) * 10, text);
    ++m_tickCount;
}

void kiln_transfertest::OnPauseTask(TARNCMDTYPE type)
{
    m_stopped = true;
    m_client->PauseAll(type);
}

void kiln_transfertest::StopMeasurement()
{
    m_stopped = true;
    if (m_timer)
        m_timer->stop();
    m_bytesAtTick = 0;
    m_tickCount = 0;
}

void kiln_transfertest::OnCancelTask(TARNCMDTYPE type)
{
    StopMeasurement();
    m_client->CancelAll(type);
}

void kiln_transfertest::OnCancelEnd(QList<TarnTransTask> tasks, TARNCMDTYPE type, bool ok)
{
    Q_UNUSED(tasks)
    Q_UNUSED(ok)
    Q_EMIT SigCancelEnd(type);
}

void kiln_transfertest::OnTaskFailure(TarnTransTask task)
{
    StopMeasurement();
    Q_EMIT SigTaskFailure(task.type);
}
