#include "kiln_transferworker.h"

#include "kiln_damaged_file.h"
#include "kiln_paths.h"
#include "kiln_pending_handovers.h"
#include "kiln_scenetemp.h"
#include "kiln_types.h"
#include "tarn_c.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QUuid>

#include <algorithm>

namespace {

enum Level { Error = 300, Info = 600 };
const wchar_t* const kLogSource = L"kiln_transferworker";
const int kUploadConcurrence = 3;
const double kMaxSendRate = 104857600.0;

QString setting(const QString& key, const QString& fallback)
{
    const QString value =
        kiln_types::getValue(key, kiln_paths::applicationDir() + QStringLiteral("/data/kiln_default.ini"));
    return value.isEmpty() ? fallback : value;
}

TarnTransTask uploadTask(const QString& name, const QString& src, const QString& dest, const TarnTransConfig& config)
{
    TarnTransTask task;
    task.name = name;
    task.srcPath = src;
    task.destPath = dest;
    task.type = TARN_UPLOAD;
    task.config = config;
    return task;
}

/// The task as the resume file and the done file name it.
QJsonObject entryOf(const TarnTransTask& task)
{
    return QJsonObject{{QStringLiteral("src"), task.srcPath},
                       {QStringLiteral("dest"), task.destPath},
                       {QStringLiteral("name"), task.name}};
}

} // namespace

kiln_transferworker::kiln_transferworker(QObject* parent)
    : QObject(parent)
    , m_client(std::make_unique<TarnClient>(QString()))
{
    moveToThread(&m_thread);
    m_thread.start();
    connect(this, &kiln_transferworker::sigInitial, this, &kiln_transferworker::onInitial);
}

void kiln_transferworker::start()
{
    Q_EMIT sigInitial();
}

kiln_transferworker::~kiln_transferworker()
{
    m_thread.quit();
    m_thread.wait();
    m_client.reset();
}

QString kiln_transferworker::resumeFile()
{
    return kiln_pending_handovers::resumeFile();
}

TarnTransConfig kiln_transferworker::workerConfig()
{
    TarnTransConfig config;
    config.uploadMethod = TARN_METHOD_OWN;
    config.downloadMethod = TARN_METHOD_OWN;
    // The storage host of the user's current region: a template whose "%1" takes the region's id.
    QString host = setting(QStringLiteral("kiln.singletransfer/host"), QStringLiteral("127.0.0.1"));
    if (host.contains(QLatin1String("%1")))
        host = host.arg(setting(QStringLiteral("kiln.web/current-server"), QString()));
    config.tarnConfig.host = host;
    config.tarnConfig.port = setting(QStringLiteral("kiln.singletransfer/port"), QStringLiteral("9001"));
    bool rateOk = false;
    const double rate = setting(QStringLiteral("kiln.singletransfer/max-send-rate"), QString()).toDouble(&rateOk);
    config.tarnConfig.maxSendRate = rateOk && rate > 0 ? rate : kMaxSendRate;
    config.serverId = setting(QStringLiteral("kiln.singletransfer/id"), QStringLiteral("9"));
    config.rootPath = setting(QStringLiteral("kiln.singletransfer/rootpath"), QStringLiteral("/analysis_result"));
    config.appKey = setting(QStringLiteral("kiln.singletransfer/appkey"), QStringLiteral("AMF"));
    config.verifyMode = 0;
    config.bReplace = true;
    config.bRetrans = true;
    config.retryNum = 1;
    return config;
}

void kiln_transferworker::log(int level, const QString& text, int line)
{
    Q_EMIT sigWriteLog(level, text, kLogSource, line);
}

void kiln_transferworker::onInitial()
{
    m_config = workerConfig();
    m_client->SetMaxConcurrence(TARN_UPLOAD, kUploadConcurrence);
    m_client->SetTarnParams(m_config);
    connect(m_client.get(), &TarnClient::SigCreate, this, &kiln_transferworker::onTaskCreate);
    connect(m_client.get(), &TarnClient::SigFailure, this, &kiln_transferworker::onTaskFailure);
    connect(m_client.get(), &TarnClient::SigFinish, this, &kiln_transferworker::onTaskFinish);
    resume();
}

void kiln_transferworker::resume()
{
    QFile file(resumeFile());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray text = file.readAll();
    file.close();
    QString damage;
    const QList<QJsonObject> entries = kiln_pending_handovers::parse(text, &damage);
    if (!damage.isEmpty())
        keepAsideDamaged(damage, entries.size());
    for (const QJsonObject& entry : entries) {
        // Up before the resume file lost it (a kill in between): once is enough.
        if (kiln_pending_handovers::isDone(kiln_pending_handovers::fileOf(entry))) {
            log(Info, QStringLiteral("already up, not resumed: %1").arg(kiln_pending_handovers::fileOf(entry)),
                __LINE__);
            continue;
        }
        onUploadRet(uploadTask(entry.value(QStringLiteral("name")).toString(),
                               entry.value(QStringLiteral("src")).toString(),
                               entry.value(QStringLiteral("dest")).toString(), m_config));
    }
}

void kiln_transferworker::keepAsideDamaged(const QString& why, int salvaged)
{
    // The next save would write over it: what it held is kept for a look, and what can still be read resumes.
    const QString aside = kiln_damaged_file::setAside(resumeFile());
    log(Error,
        QStringLiteral("%1 is damaged (%2), %3 of its uploads resumed; %4")
            .arg(resumeFile(), why)
            .arg(salvaged)
            .arg(aside.isEmpty() ? QStringLiteral("it could not be kept aside") : QStringLiteral("kept as ") + aside),
        __LINE__);
    // The program has no window of its own: the message box program tells the user, once, as the file is moved.
    const QString text = tr("The file %1, which keeps the analysis results still to be uploaded, was damaged. %2 "
                            "of them are uploaded; the others are lost to the background transfer. The damaged file "
                            "is kept as %3.")
                             .arg(QDir::toNativeSeparators(resumeFile()))
                             .arg(salvaged)
                             .arg(QDir::toNativeSeparators(aside.isEmpty() ? resumeFile() : aside));
    QProcess::startDetached(kiln_paths::applicationPath(QStringLiteral("kiln_messagebox_app")),
                            {text, tr("background transfer")});
}

void kiln_transferworker::onUploadRet(TarnTransTask task)
{
    task.type = TARN_UPLOAD;
    task.config = m_config;
    // Every upload taken on has an identity of its own, so its end removes exactly its own pending entry.
    task.fileId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_pending.append(task);
    // Saved at once: a program that is killed still resumes what it had taken on.
    save();
    m_client->BuildTransferTask(task);
}

void kiln_transferworker::onTaskCreate(QList<TarnTransTask> tasks, TARNCMDTYPE type)
{
    m_client->DispatchTransTask(tasks, type);
}

void kiln_transferworker::onTaskFinish(TarnTransTask task)
{
    log(Info, QStringLiteral("finish: %1/%2").arg(task.srcPath, task.name), __LINE__);
    // Noted before it leaves the resume file: a client that has not heard the answer yet asks here before it
    // hands the same file over again.
    QString error;
    if (!kiln_pending_handovers::recordDone(entryOf(task), &error))
        log(Error, QStringLiteral("cannot write %1: %2").arg(kiln_pending_handovers::doneFile(), error), __LINE__);
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                   [&task](const TarnTransTask& pending) { return pending.fileId == task.fileId; }),
                    m_pending.end());
    save();
    // The client's copy of the result is not needed once it is up, unless another hand-over still waits for it.
    QStringList waiting;
    for (const TarnTransTask& pending : qAsConst(m_pending))
        waiting.append(pending.srcPath + QLatin1Char('/') + pending.name);
    kiln_scenetemp::removeUsed({task.srcPath + QLatin1Char('/') + task.name}, waiting);
}

void kiln_transferworker::onTaskFailure(TarnTransTask task)
{
    // The entry stays pending: it is saved at quit and tried again at the next start.
    log(Error, QStringLiteral("failed: %1/%2").arg(task.srcPath, task.name), __LINE__);
}

void kiln_transferworker::onQuitSave()
{
    m_client->CancelAll(TARN_UPLOAD);
    save();
}

void kiln_transferworker::save()
{
    QList<QJsonObject> files;
    for (const TarnTransTask& task : qAsConst(m_pending))
        files.append(entryOf(task));
    QString error;
    if (!kiln_pending_handovers::write(resumeFile(), files, &error))
        log(Error, QStringLiteral("cannot write %1: %2").arg(resumeFile(), error), __LINE__);
}
