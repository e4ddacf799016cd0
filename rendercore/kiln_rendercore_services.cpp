#include "kiln_rendercore_services.h"

#include "kiln_frame_log.h"
#include "kiln_http.h"
#include "kiln_messagebox_dialog.h"
#include "kiln_model.h"
#include "kiln_priority.h"
#include "kiln_rendercore.h"
#include "kiln_rendercore_debug.h"
#include "kiln_safename.h"
#include "kiln_ui.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

#include <limits>

namespace {

/// The service's code for a request the engine aborted.
const int kAborted = 5;
/// The service's code for an account in arrears.
const int kArrears = 11003;
/// The largest side of a composed split-render picture.
const int kMaxCanvasSide = 32767;

const char* const kActionTexts[] = {
    QT_TRANSLATE_NOOP("kiln_rendercore_services", "Reset failed"),
    QT_TRANSLATE_NOOP("kiln_rendercore_services", "Reset"),
    QT_TRANSLATE_NOOP("kiln_rendercore_services", "Skip"),
    QT_TRANSLATE_NOOP("kiln_rendercore_services", "Download"),
    QT_TRANSLATE_NOOP("kiln_rendercore_services", "Formal render"),
    QT_TRANSLATE_NOOP("kiln_rendercore_services", "Restart"),
    QT_TRANSLATE_NOOP("kiln_rendercore_services", "Start"),
    QT_TRANSLATE_NOOP("kiln_rendercore_services", "Stop"),
    QT_TRANSLATE_NOOP("kiln_rendercore_services", "Job info"),
    QT_TRANSLATE_NOOP("kiln_rendercore_services", "Refresh"),
    QT_TRANSLATE_NOOP("kiln_rendercore_services", "Frames"),
    QT_TRANSLATE_NOOP("kiln_rendercore_services", "Delete"),
    QT_TRANSLATE_NOOP("kiln_rendercore_services", "Repair Frame"),
};

int retOf(const QJsonDocument& doc)
{
    return doc.object().value(QStringLiteral("ret")).toInt();
}

/// Every condition whose key contains "status" goes out as "status"; of several, the last key in order wins.
QVariantMap wireConditions(const QVariantMap& conditions)
{
    QVariantMap wire;
    for (auto it = conditions.constBegin(); it != conditions.constEnd(); ++it)
        wire.insert(it.key().contains(QLatin1String("status")) ? QStringLiteral("status") : it.key(), it.value());
    return wire;
}

} // namespace

kiln_rendercore_services::kiln_rendercore_services(const kiln_general_types::GeneralSet* generalSet, kiln_ui* page,
                                                   QObject* parent)
    : QObject(parent)
    , m_generalSet(generalSet)
    , m_page(page)
{
    Q_UNUSED(kActionTexts);
    qCDebug(KILN_RENDERCORE) << "kiln_rendercore_services::kiln_rendercore_services";
}

kiln_rendercore_services::~kiln_rendercore_services()
{
    qCDebug(KILN_RENDERCORE) << "kiln_rendercore_services::~kiln_rendercore_services";
}

void kiln_rendercore_services::setModels(const QMap<K_TYPE, kiln_model*>& models)
{
    m_models = models;
}

// ---- model queries

QSet<QString> kiln_rendercore_services::checkedIds(K_TYPE type) const
{
    kiln_model* model = m_models.value(type);
    return model ? model->headerData(0, Qt::Vertical, ROLE_CHECKED_KEYS).value<QSet<QString>>() : QSet<QString>();
}

QVariantList kiln_rendercore_services::checkedJobs() const
{
    kiln_model* model = m_models.value(K_JOB);
    return model ? model->headerData(0, Qt::Vertical, ROLE_CHECKED_JOBS).toList() : QVariantList();
}

QVariantMap kiln_rendercore_services::conditionsOf(K_TYPE type) const
{
    return m_models.value(type)->headerData(0, Qt::Horizontal, ROLE_FILTER_CONDITIONS).toMap();
}

QPair<QString, QString> kiln_rendercore_services::sortOf(K_TYPE type) const
{
    return m_models.value(type)->headerData(0, Qt::Horizontal, ROLE_CURRENT_SORT).value<QPair<QString, QString>>();
}

void kiln_rendercore_services::send(const kiln_httpparam& params)
{
    kiln_http* engine = kiln_http::getInstance();
    if (!engine) {
        qCWarning(KILN_RENDERCORE) << "no HTTP engine for" << params.getReqString();
        return;
    }
    bool added = false;
    engine->httpRequest(params, added);
}

void kiln_rendercore_services::emptyModel(K_TYPE type)
{
    if (kiln_model* model = m_models.value(type)) {
        model->setJsonObject(QJsonObject());
        model->setRowList(QVariantList());
    }
}

void kiln_rendercore_services::clearLowerTables()
{
    if (m_models.value(K_TASK)) {
        Q_EMIT sigTotalTaskChanged(0);
        emptyModel(K_TASK);
    }
    emptyModel(K_INFO);
}

// ---- lists

void kiln_rendercore_services::setJobPage(int page)
{
    m_jobPage = page;
    Q_EMIT sigJobCurrentPageChanged(page);
}

void kiln_rendercore_services::setTaskPage(int page)
{
    m_taskPage = page;
    Q_EMIT sigTaskCurrentPageChanged(page);
}

void kiln_rendercore_services::requestJobList(bool refresh)
{
    QVariantMap conditions = conditionsOf(K_JOB);
    if (!m_searchCondition.second.isEmpty())
        conditions.insert(m_searchCondition.first, m_searchCondition.second);
    sendJobList(m_jobPage, refresh, conditions, sortOf(K_JOB));
}

void kiln_rendercore_services::sendJobList(int page, const QVariant& userData, QVariantMap conditions,
                                           const QPair<QString, QString>& sort)
{
    kiln_httpparam params;
    params.getJobList(page, m_countPerPage, wireConditions(conditions), sort, userData);
    send(params);
}

void kiln_rendercore_services::requestTaskList()
{
    const QString jobId = m_currentJob.toMap().value(QStringLiteral("job_id")).toString();
    if (jobId.isEmpty())
        return;
    sendTaskList(m_taskPage, m_countPerPage, jobId, conditionsOf(K_TASK), sortOf(K_TASK),
                 QVariantMap{{QStringLiteral("userReqType"), 1}});
}

void kiln_rendercore_services::sendTaskList(int page, int pageSize, const QString& jobId, QVariantMap conditions,
                                            const QPair<QString, QString>& sort, const QVariant& userData)
{
    kiln_httpparam params;
    params.getTaskList(jobId, page, pageSize, wireConditions(conditions), sort, userData);
    send(params);
}

void kiln_rendercore_services::sendJobInfo(const QString& jobId, const QString& jobType)
{
    kiln_httpparam params;
    params.getJobInfo(jobId, jobType, QVariant());
    send(params);
}

void kiln_rendercore_services::slotSearcReturnPressed(QString strName)
{
    setJobPage(1);
    m_searchCondition.second = strName;
    requestJobList(false);
}

void kiln_rendercore_services::slotCurrentFilterChanged(K_TYPE type)
{
    setJobPage(1);
    if (type == K_JOB)
        requestJobList(false);
    else if (type == K_TASK)
        requestTaskList();
}

void kiln_rendercore_services::slotCurrentSortOrderChanged(K_TYPE type)
{
    slotCurrentFilterChanged(type);
}

void kiln_rendercore_services::slotCountPerPageChanged(int count)
{
    if (count < 0)
        qCDebug(KILN_RENDERCORE) << "negative count per page" << count;
    m_countPerPage = count;
    slotRefreshJobs();
    slotRefreshFrames();
}

void kiln_rendercore_services::slotRefreshFrames()
{
    requestTaskList();
}

void kiln_rendercore_services::slotRefreshJobs()
{
    requestJobList(true);
}

void kiln_rendercore_services::slotJobCurrentPageChanged(int page)
{
    m_jobPage = page;
    requestJobList(false);
}

void kiln_rendercore_services::slotTaskCurrentPageChanged(int page)
{
    m_taskPage = page;
    requestTaskList();
}

void kiln_rendercore_services::slotParentJobs(QModelIndex index)
{
    // The request names its parent by job id; the reply is placed under that job wherever its row then is, and
    // later lists are top-level lists again.
    setJobPage(m_jobPage);
    kiln_model* model = m_models.value(K_JOB);
    if (!index.isValid() || !model)
        return;
    const QString parentId = model->headerData(index.row(), Qt::Vertical, ROLE_ROW_RECORD)
                                 .toMap()
                                 .value(QStringLiteral("job_id"))
                                 .toString();
    if (parentId.isEmpty())
        return;
    QVariantMap conditions = conditionsOf(K_JOB);
    if (!m_searchCondition.second.isEmpty())
        conditions.insert(m_searchCondition.first, m_searchCondition.second);
    conditions.insert(QStringLiteral("rel_job_id"), parentId);
    sendJobList(1, QVariantMap{{QStringLiteral("refresh"), false}, {parentJobKey(), parentId}}, conditions,
                sortOf(K_JOB));
}

void kiln_rendercore_services::slotCurrentJob(int nReq, QModelIndex index)
{
    kiln_model* model = m_models.value(K_JOB);
    if (!model || !index.isValid())
        return;
    const QVariantMap record = model->headerData(index.row(), Qt::Vertical, ROLE_ROW_RECORD).toMap();
    if (record.value(QStringLiteral("job_id")).toString().isEmpty()
        || record.value(QStringLiteral("job_type")).toString().isEmpty())
        return;
    clearLowerTables();
    setTaskPage(1);
    m_currentJob = record;
    Q_EMIT sigCurrentJobChanged(m_currentJob);
    slotCurrentJob(nReq);
}

void kiln_rendercore_services::slotCurrentJob(int nReq)
{
    const QVariantMap job = m_currentJob.toMap();
    if (nReq == HR_FRAME) {
        requestTaskList();
    } else if (nReq == HR_JOB_INFO) {
        const QString jobId = job.value(QStringLiteral("job_id")).toString();
        if (!jobId.isEmpty())
            sendJobInfo(jobId, job.value(QStringLiteral("job_type")).toString());
    }
}

// ---- operations

bool kiln_rendercore_services::confirm(const QString& text)
{
    kiln_messagebox_dialog box(m_page);
    box.setText(text);
    return box.exec() == 1;
}

void kiln_rendercore_services::showFailure(int nReq, int kind)
{
    kiln_messagebox_dialog box(m_page);
    box.setText(tr(kiln_ui::generateData(nReq, kind).strText.toUtf8().constData()) + tr("failed"));
    box.exec();
}

void kiln_rendercore_services::slotCheckedJobs(int nReq)
{
    const QSet<QString> ids = checkedIds(K_JOB);
    if (ids.isEmpty())
        return;
    if (nReq == HR_JOB_DELETE && !confirm(tr("are you sure to delete these jobs?")))
        return;
    if (nReq == HR_JOB_RESTART && !confirm(tr("Are you sure to restart the whole job?")))
        return;
    doJobOperation(ids.values(), nReq);
}

void kiln_rendercore_services::doJobOperation(const QStringList& ids, int nReq)
{
    kiln_httpparam params;
    switch (nReq) {
    case HR_JOB_STOP:
        params.stopJobs(ids, QVariant());
        break;
    case HR_JOB_FORMALRENDER:
        params.formalRender(ids, QVariant());
        break;
    case HR_JOB_DELETE:
        params.deleteJobs(ids, QVariant());
        break;
    case HR_JOB_OUTPUT:
        handOverJobDownload();
        return;
    case HR_JOB_RESTART:
        params.restartJobs(ids, QVariant());
        break;
    case HR_JOB_START:
        if (m_arrears) {
            kiln_messagebox_dialog box;
            box.setText(tr("Your charge is over, please recharge and reoperate again!"));
            box.setButtonVisible(QStringLiteral("cancel"), false);
            box.exec();
        }
        params.startJobs(ids, QVariant());
        break;
    case HR_JOB_PRIORITY:
        setPriority();
        return;
    default:
        return;
    }
    send(params);
}

void kiln_rendercore_services::handOverJobDownload()
{
    QVariantList records;
    for (const QVariant& value : checkedJobs()) {
        QVariantMap job = value.toMap();
        const int status = job.value(QStringLiteral("job_status")).toInt();
        if (status == 8 || status == 5)
            continue;
        job.insert(QStringLiteral("req_job"), true);
        records << job;
    }
    kiln_rendercore* core = kiln_rendercore::getInstance();
    if (core)
        Q_EMIT core->sigDownloadJobs(core->getLoginInfo(), records, false);
}

void kiln_rendercore_services::setPriority()
{
    const QVariantList jobs = checkedJobs();
    // The dialog asks for a new priority from its lowest one, whatever the jobs have now.
    int current = 0;
    int result = 0;
    kiln_priority dialog(current, m_page);
    const int priority = dialog.getPriority(result);
    if (result != 1)
        return;
    for (const QVariant& value : jobs) {
        const QString jobId = value.toMap().value(QStringLiteral("job_id")).toString();
        if (jobId.isEmpty())
            continue;
        kiln_httpparam params;
        params.setJobPriority(jobId, priority, QVariant());
        send(params);
    }
}

void kiln_rendercore_services::slotCheckedFrames(int nReq)
{
    const QSet<QString> idSet = checkedIds(K_TASK);
    if (idSet.isEmpty())
        return;
    const QStringList ids = idSet.values();
    kiln_httpparam params;
    if (nReq == HR_FRAME_SKIP) {
        params.skipTasks(ids, QVariant());
        send(params);
    } else if (nReq == HR_FRAME_RESET) {
        params.resetTasks(ids, QVariant());
        send(params);
    } else if (nReq == HR_FRAME_OUTPUT) {
        kiln_rendercore* core = kiln_rendercore::getInstance();
        if (!core)
            return;
        QVariantMap job = m_currentJob.toMap();
        if (!core->isWatched(job.value(QStringLiteral("job_id")).toString()))
            job.insert(QStringLiteral("auto_download"), 0);
        job.insert(QStringLiteral("task_id"), ids);
        Q_EMIT core->sigDownloadJobs(core->getLoginInfo(), QVariantList{job}, false);
    }
}

void kiln_rendercore_services::slotResetFailedFrames()
{
    slotResetFailedFrames(m_currentJob.toMap().value(QStringLiteral("job_id")).toString());
    requestJobList(true);
}

void kiln_rendercore_services::slotResetFailedFrames(QString strJobId)
{
    kiln_httpparam params;
    params.resetFailedTasks(strJobId, QVariant());
    send(params);
}

void kiln_rendercore_services::slotDuplicateJob(QString strJobId)
{
    kiln_httpparam params;
    params.duplicateJob(strJobId, QVariant());
    send(params);
}

void kiln_rendercore_services::slotSetAutodownload(QString strJobId, QVariantList list)
{
    kiln_httpparam params;
    params.setAutoDownload(strJobId, true, false,
                           QVariantMap{{QStringLiteral("id"), strJobId}, {QStringLiteral("list"), list}});
    send(params);
}

void kiln_rendercore_services::slotRemoveAutodownload(QString strJobId, QVariantList list)
{
    kiln_httpparam params;
    params.setAutoDownload(strJobId, false, false,
                           QVariantMap{{QStringLiteral("id"), strJobId}, {QStringLiteral("list"), list}});
    send(params);
}

void kiln_rendercore_services::slotJobOperations(kiln_httpparam params, QJsonDocument doc)
{
    const int req = params.getReq();
    if (retOf(doc) != 0) {
        if (req != HR_JOB_FORMALRENDER)
            showFailure(req, K_JOB);
        return;
    }
    const QString current = m_currentJob.toMap().value(QStringLiteral("job_id")).toString();
    const QVariantList touched =
        doc.object().value(QStringLiteral("data")).toObject().value(QStringLiteral("job_id")).toArray().toVariantList();
    if (!current.isEmpty() && req == HR_JOB_DELETE && touched.contains(current)) {
        slotJobDeleted(current);
        clearLowerTables();
    }
    requestJobList(true);
}

void kiln_rendercore_services::slotFrameOperations(kiln_httpparam params, QJsonDocument doc)
{
    const int ret = retOf(doc);
    if (ret == 0) {
        requestTaskList();
        return;
    }
    if (doc.object().contains(QStringLiteral("ret")) && ret == kArrears)
        m_arrears = true;
    showFailure(params.getReq(), K_TASK);
}

void kiln_rendercore_services::slotJobDeleted(QString strJobId)
{
    if (strJobId != m_currentJob.toMap().value(QStringLiteral("job_id")).toString())
        return;
    m_currentJob = QVariant();
    Q_EMIT sigCurrentJobChanged(m_currentJob);
}

void kiln_rendercore_services::slotTaskLog(kiln_httpparam, QJsonDocument doc)
{
    const int ret = retOf(doc);
    if (ret == kAborted)
        return;
    const QString text =
        ret == 0 ? doc.object().value(QStringLiteral("data")).toObject().value(QStringLiteral("content")).toString()
                 : QString();
    kiln_frame_log dialog(text, m_page);
    dialog.exec();
}

void kiln_rendercore_services::slotOverDue()
{
    m_arrears = true;
}

void kiln_rendercore_services::slotReNew()
{
    m_arrears = false;
}

// ---- previews

void kiln_rendercore_services::slotGetFrames(QVariantMap mapData)
{
    const QString jobId = mapData.value(QStringLiteral("job_id")).toString();
    if (jobId.isEmpty())
        return;
    sendTaskList(1, std::numeric_limits<int>::max(), jobId, QVariantMap(), QPair<QString, QString>(),
                 QVariantMap{{QStringLiteral("userReqType"), 0},
                             {QStringLiteral("job_name"), mapData.value(QStringLiteral("job_name")).toString()}});
}

void kiln_rendercore_services::slotFramesRep(kiln_httpparam params, QJsonDocument doc)
{
    const QVariantMap userData = params.getUserData().toMap();
    if (userData.value(QStringLiteral("userReqType")).toInt() != 0)
        return;
    const QJsonArray tasks =
        doc.object().value(QStringLiteral("data")).toObject().value(QStringLiteral("tasks")).toArray();
    QVariantMap frames;
    QString firstTask;
    for (const QJsonValue& value : tasks) {
        const QJsonObject task = value.toObject();
        const QString taskId = task.value(QStringLiteral("task_id")).toVariant().toString();
        if (firstTask.isEmpty())
            firstTask = taskId;
        frames.insert(taskId, task.value(QStringLiteral("task_seqid")).toVariant().toString());
    }
    frames.insert(QStringLiteral("taskData"), tasks.toVariantList());
    frames.insert(QStringLiteral("isSelectFrame"), true);
    Q_EMIT sigRTImagePreview(firstTask, userData.value(QStringLiteral("job_name")).toString(), frames);
}

void kiln_rendercore_services::slotGetRTPreviewInfo(QString strTaskId)
{
    kiln_httpparam params;
    params.getTaskScreen(strTaskId, QVariantMap{{QStringLiteral("task_id"), strTaskId}});
    send(params);
}

void kiln_rendercore_services::slotRTPreviewInfo(kiln_httpparam, QJsonDocument doc)
{
    int code = -1;
    QVariantMap info;
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("ret")).toInt() == 0 && root.contains(QStringLiteral("data"))) {
        const QJsonObject data = root.value(QStringLiteral("data")).toObject();
        code = data.value(QStringLiteral("code")).toInt();
        if (code == 0) {
            if (data.contains(QStringLiteral("img")))
                info.insert(QStringLiteral("image"), data.value(QStringLiteral("img")).toVariant());
            if (data.contains(QStringLiteral("progress_img")))
                info.insert(QStringLiteral("progress_image"), data.value(QStringLiteral("progress_img")).toVariant());
        }
    }
    Q_EMIT sigRTPreviewInfo(code, info);
}

void kiln_rendercore_services::slotGetSRPreviewInfo(QString strJobId)
{
    kiln_httpparam params;
    params.getSplitRenderPreview(strJobId, QVariantMap{{QStringLiteral("job_id"), strJobId}});
    send(params);
}

void kiln_rendercore_services::slotSRPreviewInfo(kiln_httpparam, QJsonDocument doc)
{
    int code = -1;
    int count = 0, totalBlocks = 0, overlap = 0, width = 0, height = 0;
    QVariantList images;
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("ret")).toInt() == 0 && root.contains(QStringLiteral("data"))) {
        code = 0;
        images = root.value(QStringLiteral("data")).toArray().toVariantList();
        count = images.size();
    }
    if (count > 0) {
        const QVariantMap first = images.first().toMap();
        totalBlocks =
            first.value(QStringLiteral("block")).toBool() ? first.value(QStringLiteral("total_block")).toInt() : 1;
        overlap = first.value(QStringLiteral("overlap")).toInt();
        width = first.value(QStringLiteral("combine_img_width")).toInt();
        height = first.value(QStringLiteral("combine_img_height")).toInt();
    }
    // The picture is composed from these figures: a service that asks for more than a side of 32767 pixels is
    // not followed.
    if (width < 0 || height < 0 || width > kMaxCanvasSide || height > kMaxCanvasSide) {
        qCWarning(KILN_RENDERCORE) << "split-render picture refused:" << width << "x" << height;
        code = -1;
        count = totalBlocks = overlap = width = height = 0;
        images.clear();
    }
    Q_EMIT sigSRPreviewInfo(code, QVariantMap{{QStringLiteral("total_block"), totalBlocks},
                                              {QStringLiteral("count"), count},
                                              {QStringLiteral("overlap"), overlap},
                                              {QStringLiteral("images"), images},
                                              {QStringLiteral("width"), width},
                                              {QStringLiteral("height"), height}});
}

void kiln_rendercore_services::slotGetRTPreviewData(QString strTaskId, QString url, QString fileName, int index)
{
    downloadPreviewFile(url, fileName,
                        QVariantMap{{QStringLiteral("GetRTPreviewData"), QString()},
                                    {QStringLiteral("task_id"), strTaskId},
                                    {QStringLiteral("src"), url},
                                    {QStringLiteral("index"), index}});
}

QString kiln_rendercore_services::previewFolder() const
{
    return m_generalSet->analysiscachepath + QStringLiteral("preview");
}

void kiln_rendercore_services::slotGetSRPreviewData(QString strJobId, QString url, QString fileName, int index)
{
    const QVariantMap userData{{QStringLiteral("GetSRPreviewData"), QString()},
                               {QStringLiteral("job_id"), strJobId},
                               {QStringLiteral("src"), url},
                               {QStringLiteral("index"), index}};
    const QString folder = previewFolder();
    // The cache name comes from the service's address: it must be one plain name inside the preview folder, and
    // the engine stores the download under the address's own last segment.
    const QString urlName = QUrl(url).fileName(QUrl::FullyDecoded);
    const QString cached = kiln_safename::childPath(folder, fileName);
    if (cached.isEmpty() || urlName != fileName) {
        qCWarning(KILN_RENDERCORE) << "split-render block name refused";
        Q_EMIT sigSRPreviewData(QByteArray(), QString(), userData);
        return;
    }
    QDir().mkpath(folder);
    if (QFileInfo::exists(cached)) {
        Q_EMIT sigSRPreviewData(QByteArray(), cached, userData);
        return;
    }
    downloadPreviewFile(url, folder, userData);
}

void kiln_rendercore_services::downloadPreviewFile(const QString& url, const QString& destination,
                                                   const QVariant& userData)
{
    kiln_httpparam params;
    params.downloadFile(url, destination, userData);
    if (kiln_http* engine = kiln_http::getInstance())
        engine->downloadRequest(params);
}

void kiln_rendercore_services::slotPreviewData(kiln_httpparam params, QByteArray data, QString fileName)
{
    const QVariantMap userData = params.getUserData().toMap();
    if (userData.contains(QStringLiteral("GetRTPreviewData")))
        Q_EMIT sigRTPreviewData(data, fileName, userData);
    else if (userData.contains(QStringLiteral("GetSRPreviewData")))
        Q_EMIT sigSRPreviewData(data, fileName, userData);
}
