#include "kiln_rendercore.h"

#include "kiln_current_row_keeper.h"
#include "kiln_data.h"
#include "kiln_http.h"
#include "kiln_log.h"
#include "kiln_model.h"
#include "kiln_rendercore_debug.h"
#include "kiln_rendercore_services.h"
#include "kiln_ui.h"

#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonObject>
#include <QMetaObject>
#include <QMutexLocker>
#include <QTableView>
#include <QThread>
#include <QTimer>

kiln_rendercore* kiln_rendercore::m_instance = nullptr;

namespace {

QVariantMap rootOf(const QString& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    return document.isObject() ? document.object().toVariantMap() : QVariantMap();
}

} // namespace

kiln_rendercore::kiln_rendercore(const kiln_general_types::GeneralSet& generalSet)
    : QObject(nullptr)
    , m_generalSet(&generalSet)
{
    qRegisterMetaType<K_TYPE>("K_TYPE");
    qRegisterMetaType<kiln_model_header_data>("kiln_model_header_data");
    qRegisterMetaType<kiln_general_types::AuthSet::LoginInfo>("kiln_general_types::AuthSet::LoginInfo");
    qRegisterMetaType<QList<kiln_general_types::WebInfo>>("QList<kiln_general_types::WebInfo>");
    qRegisterMetaType<kiln_general_types::Project>("kiln_general_types::Project");
    kiln_log::registerMetaTypes();
    m_instance = this;
    init();
    qCDebug(KILN_RENDERCORE) << "kiln_rendercore::kiln_rendercore";
}

kiln_rendercore::~kiln_rendercore()
{
    m_instance = nullptr;
    delete m_data;
    m_data = nullptr;
    delete m_page;
    m_page = nullptr;
    delete m_services;
    m_services = nullptr;
    qCDebug(KILN_RENDERCORE) << "kiln_rendercore::~kiln_rendercore";
}

kiln_rendercore* kiln_rendercore::getInstance()
{
    return m_instance;
}

void kiln_rendercore::init()
{
    m_page = new kiln_ui(*m_generalSet);
    m_data = new kiln_data(m_page);
    m_services = new kiln_rendercore_services(m_generalSet, m_page);
    m_pushRefreshTimer = new QTimer(this);
    m_pushRefreshTimer->setSingleShot(true);
    m_pushRefreshTimer->setInterval(500);
    connect(m_pushRefreshTimer, &QTimer::timeout, this, [this]() {
        if (m_pushRefreshPending)
            refreshFromPush();
    });
    connectSigSlot();
}

void kiln_rendercore::connectSigSlot()
{
    kiln_ui* page = m_page;
    kiln_data* data = m_data;
    kiln_rendercore_services* services = m_services;

    connect(this, &kiln_rendercore::sigChangedSkin, page, &kiln_ui::onChangedSkin);
    connect(this, &kiln_rendercore::sigJobs, this, &kiln_rendercore::slotGetJobList);
    connect(this, &kiln_rendercore::sigJobList, data, &kiln_data::slotJobList);
    connect(this, &kiln_rendercore::sigFrames, data, &kiln_data::slotFrameList);
    connect(this, &kiln_rendercore::sigJobInfo, data, &kiln_data::slotJobInfo);
    connect(this, &kiln_rendercore::sigTags, data, &kiln_data::slotTagList);

    m_models = data->getModels();
    services->setModels(m_models);
    m_views = page->getTableView();
    keepCurrentRows();

    connect(this, &kiln_rendercore::sigRemoveProjectEnd, data, &kiln_data::slotRemoveProjectEnd);
    connect(this, &kiln_rendercore::sigCreateProjectEnd, data, &kiln_data::slotCreateProjectEnd);
    connect(data, &kiln_data::sigStateSingleChanged, page, &kiln_ui::sigStateSingleChanged);
    connect(data, &kiln_data::sigModelDataChanged, this, &kiln_rendercore::slotChangeModel);
    connect(data, &kiln_data::sigCurrentFilterChanged, services, &kiln_rendercore_services::slotCurrentFilterChanged);
    connect(data, &kiln_data::sigCurrentSortChanged, services, &kiln_rendercore_services::slotCurrentSortOrderChanged);
    connect(this, &kiln_rendercore::sigRealTotalJobs, services, &kiln_rendercore_services::sigTotalJobChanged);
    connect(data, &kiln_data::sigTotalTaskChanged, services, &kiln_rendercore_services::sigTotalTaskChanged);
    connect(this, &kiln_rendercore::sigJobOperations, services, &kiln_rendercore_services::slotJobOperations);
    connect(this, &kiln_rendercore::sigRepairJob, services, &kiln_rendercore_services::slotJobOperations);
    connect(this, &kiln_rendercore::sigFrameOperations, services, &kiln_rendercore_services::slotFrameOperations);
    connect(this, &kiln_rendercore::sigTaskLog, services, &kiln_rendercore_services::slotTaskLog);
    connect(this, &kiln_rendercore::sigFrames, services, &kiln_rendercore_services::slotFramesRep);
    connect(this, &kiln_rendercore::sigRTPreviewInfo, services, &kiln_rendercore_services::slotRTPreviewInfo);
    connect(this, &kiln_rendercore::sigSRPreviewInfo, services, &kiln_rendercore_services::slotSRPreviewInfo);
    connect(this, &kiln_rendercore::sigRTPreviewData, services, &kiln_rendercore_services::slotPreviewData);
    connect(page, &kiln_ui::sigChangeMode, this, &kiln_rendercore::slotChangeModel);
    connect(page, &kiln_ui::sigCheckedFrames, services, &kiln_rendercore_services::slotCheckedFrames);
    connect(page, &kiln_ui::sigSearcReturnPressed, services, &kiln_rendercore_services::slotSearcReturnPressed);
    connect(page, &kiln_ui::sigRefreshFrames, services, &kiln_rendercore_services::slotRefreshFrames);
    connect(page, qOverload<int>(&kiln_ui::sigCurrentJob), services,
            qOverload<int>(&kiln_rendercore_services::slotCurrentJob));
    connect(page, qOverload<int, QModelIndex>(&kiln_ui::sigCurrentJob), services,
            qOverload<int, QModelIndex>(&kiln_rendercore_services::slotCurrentJob));
    connect(page, &kiln_ui::sigDuplicateJob, services, &kiln_rendercore_services::slotDuplicateJob);
    connect(page, &kiln_ui::sigParentJobs, services, &kiln_rendercore_services::slotParentJobs);
    connect(page, &kiln_ui::sigRefreshJobs, services, &kiln_rendercore_services::slotRefreshJobs);
    connect(page, &kiln_ui::sigCheckedJobs, services, &kiln_rendercore_services::slotCheckedJobs);
    connect(page, &kiln_ui::sigJobCurrentPageChanged, services, &kiln_rendercore_services::slotJobCurrentPageChanged);
    connect(page, &kiln_ui::sigTaskCurrentPageChanged, services, &kiln_rendercore_services::slotTaskCurrentPageChanged);
    connect(page, qOverload<>(&kiln_ui::sigResetFailedFrames), services,
            qOverload<>(&kiln_rendercore_services::slotResetFailedFrames));
    connect(page, qOverload<QString>(&kiln_ui::sigResetFailedFrames), services,
            qOverload<QString>(&kiln_rendercore_services::slotResetFailedFrames));
    connect(page, &kiln_ui::sigSetAutodownload, services, &kiln_rendercore_services::slotSetAutodownload);
    connect(data, &kiln_data::sigJobDeleted, services, &kiln_rendercore_services::slotJobDeleted);
    connect(page, &kiln_ui::sigLanguageChanged, data, [data]() { data->refreshJobInfo(); });
    connect(page, &kiln_ui::sigOpenDir, this, &kiln_rendercore::sigOpenDir);
    connect(services, &kiln_rendercore_services::sigTotalJobChanged, page, &kiln_ui::sigTotalJobChanged);
    connect(services, &kiln_rendercore_services::sigTotalTaskChanged, page, &kiln_ui::sigTotalTaskChanged);
    connect(services, &kiln_rendercore_services::sigCurrentJobChanged, page, &kiln_ui::slotCurrentJobChanged);
    connect(services, &kiln_rendercore_services::sigJobCurrentPageChanged, page, &kiln_ui::slotJobCurrentPageChanged);
    connect(services, &kiln_rendercore_services::sigTaskCurrentPageChanged, page, &kiln_ui::slotTaskCurrentPageChanged);
    connect(page, &kiln_ui::sigCountPerPageChanged, services, &kiln_rendercore_services::slotCountPerPageChanged);
    connect(this, &kiln_rendercore::sigRefreshJobs, services, &kiln_rendercore_services::slotRefreshJobs);
    connect(this, &kiln_rendercore::sigAutoRefresh, page, &kiln_ui::slotAutoRefresh);
    connect(this, &kiln_rendercore::sigTransErrorInfo, page, &kiln_ui::slotGetErrorInfo);
    connect(this, &kiln_rendercore::sigOverDue, services, &kiln_rendercore_services::slotOverDue);
    connect(this, &kiln_rendercore::sigReNew, services, &kiln_rendercore_services::slotReNew);
    connect(this, &kiln_rendercore::sigRemoveAutodownload, services, &kiln_rendercore_services::slotRemoveAutodownload);
    connect(page, &kiln_ui::sigGetFrames, services, &kiln_rendercore_services::slotGetFrames);
    connect(page, &kiln_ui::sigGetRTPreviewInfo, services, &kiln_rendercore_services::slotGetRTPreviewInfo);
    connect(page, &kiln_ui::sigGetSRPreviewInfo, services, &kiln_rendercore_services::slotGetSRPreviewInfo);
    connect(page, &kiln_ui::sigGetRTPreviewData, services, &kiln_rendercore_services::slotGetRTPreviewData);
    connect(page, &kiln_ui::sigGetSRPreviewData, services, &kiln_rendercore_services::slotGetSRPreviewData);
    connect(services, &kiln_rendercore_services::sigRTImagePreview, page, &kiln_ui::slotRTImagePreview);
    connect(services, &kiln_rendercore_services::sigRTPreviewInfo, page, &kiln_ui::sigRTPreviewInfo);
    connect(services, &kiln_rendercore_services::sigRTPreviewData, page, &kiln_ui::sigRTPreviewData);
    connect(services, &kiln_rendercore_services::sigSRPreviewInfo, page, &kiln_ui::sigSRPreviewInfo);
    connect(services, &kiln_rendercore_services::sigSRPreviewData, page, &kiln_ui::sigSRPreviewData);

    // The models got their columns before these connections existed: the job table shows them at once.
    slotChangeModel(K_JOB);
}

void kiln_rendercore::connectService(kiln_http* engine)
{
    // The engine answers on its worker threads: these relays reach the page's objects queued.
    connect(engine, &kiln_http::sigJobsRep, this, &kiln_rendercore::sigJobs);
    connect(engine, &kiln_http::sigFramesRep, this, &kiln_rendercore::sigFrames);
    connect(engine, &kiln_http::sigJobInfoRep, this, &kiln_rendercore::sigJobInfo);
    connect(engine, &kiln_http::sigTagsRep, this, &kiln_rendercore::sigTags);
    connect(engine, &kiln_http::sigJobOperationsRep, this, &kiln_rendercore::sigJobOperations);
    connect(engine, &kiln_http::sigFrameOperationsRep, this, &kiln_rendercore::sigFrameOperations);
    connect(engine, &kiln_http::sigLoginRep, this, &kiln_rendercore::sigLogin);
    connect(engine, &kiln_http::sigTaskLogRep, this, &kiln_rendercore::sigTaskLog);
    connect(engine, &kiln_http::sigTaskScreenRep, this, &kiln_rendercore::sigRTPreviewInfo);
    connect(engine, &kiln_http::sigSplitRenderPreviewRep, this, &kiln_rendercore::sigSRPreviewInfo);
    connect(engine, &kiln_http::sigDownloadDoneRep, this, &kiln_rendercore::sigRTPreviewData);
    connect(engine, &kiln_http::sigRepairJobRep, this, &kiln_rendercore::sigRepairJob);
    // A priority change is a job operation: its success refreshes the list, its failure is shown.
    connect(engine, &kiln_http::sigJobPriorityRep, this, &kiln_rendercore::sigJobOperations);
    connect(this, &kiln_rendercore::sigHttpReq, engine, &kiln_http::httpRequest, Qt::DirectConnection);
}

kiln_general_types::AuthSet::LoginInfo kiln_rendercore::getLoginInfo() const
{
    const QMutexLocker lock(&m_loginLock);
    return m_loginInfo;
}

void kiln_rendercore::slotLogin(kiln_general_types::AuthSet::LoginInfo loginInfo)
{
    {
        const QMutexLocker lock(&m_loginLock);
        m_loginInfo = loginInfo;
    }
    if (m_page)
        m_page->slotLoginInfo(loginInfo);
}

void kiln_rendercore::setCountPerPage(int count)
{
    if (m_page && count > 0)
        m_page->setCountPerPage(count);
}

void kiln_rendercore::slotGetJobList(kiln_httpparam params, QJsonDocument doc)
{
    // A child list names its parent by job id; the parent's row is looked up now, as the rows may have changed
    // since the request. Every other reply is a top-level list.
    QModelIndex parent;
    const QString parentId = params.getUserData().toMap().value(kiln_rendercore_services::parentJobKey()).toString();
    if (!parentId.isEmpty()) {
        kiln_model* model = m_models.value(K_JOB);
        const int row = model ? model->findRow(parentId) : -1;
        if (row < 0) {
            qCWarning(KILN_RENDERCORE) << "child jobs dropped: their parent is no longer listed";
            return;
        }
        parent = model->index(row, 0);
    }
    Q_EMIT sigJobList(params, doc, parent);
}

void kiln_rendercore::keepCurrentRows()
{
    // One keeper a view: the lower table shows the tasks or the job information in turn.
    QHash<QTableView*, kiln_current_row_keeper*> keepers;
    for (auto it = m_views.cbegin(); it != m_views.cend(); ++it) {
        kiln_current_row_keeper*& keeper = keepers[it.value()];
        if (!keeper)
            keeper = new kiln_current_row_keeper(it.value());
        if (kiln_model* model = m_models.value(it.key()))
            keeper->follow(model);
    }
}

void kiln_rendercore::slotChangeModel(K_TYPE type)
{
    if (type != K_JOB && (!m_page || m_page->currentType() != type))
        return;
    QTableView* view = m_views.value(type);
    kiln_model* model = m_models.value(type);
    if (!view || !model)
        return;
    if (view->model() != model)
        view->setModel(model);
    if (model->selectionModel() && view->selectionModel() != model->selectionModel())
        view->setSelectionModel(model->selectionModel());
}

bool kiln_rendercore::isWatched(const QString& jobId) const
{
    return m_webStates.contains(jobId);
}

bool kiln_rendercore::isAutoDownloadWatched(const QString& jobId) const
{
    const auto it = m_webStates.constFind(jobId);
    return it != m_webStates.constEnd() && it.value() != 2;
}

void kiln_rendercore::slotLatestWebInfo(QList<kiln_general_types::WebInfo> lstWebInfo)
{
    m_webInfos = lstWebInfo;
    m_webStates.clear();
    for (const kiln_general_types::WebInfo& info : qAsConst(m_webInfos)) {
        if (!m_webStates.contains(info.JobId))
            m_webStates.insert(info.JobId, info.State);
    }
}

void kiln_rendercore::slotJobStatusChanged(const QString& strData)
{
    const QVariantMap root = rootOf(strData);
    const QVariantMap data = root.value(QStringLiteral("data")).toMap();
    const QString jobId = data.value(QStringLiteral("job_id")).toString();
    const QString callback = data.value(QStringLiteral("callback_data")).toString();
    if (callback.isEmpty()) {
        const QStringList taskIds = root.value(QStringLiteral("task_ids")).toStringList();
        if (taskIds.isEmpty())
            return;
        QVariantMap record;
        for (const char* key : {"job_increasement", "job_name", "tag_name", "tag_id", "job_status", "output_dir"})
            record.insert(QLatin1String(key), data.value(QLatin1String(key)));
        record.insert(QStringLiteral("job_id"), jobId);
        record.insert(QStringLiteral("auto_download"), data.value(QStringLiteral("auto_download")).toInt());
        record.insert(QStringLiteral("task_id"), taskIds);
        record.insert(QStringLiteral("task_source"), 0);
        Q_EMIT sigWriteLog(m_loggerId, kiln_log::Info,
                           QStringLiteral("DownloadJobs request onetime job=%1 name=%2 tasks=%3[%4].")
                               .arg(jobId, data.value(QStringLiteral("job_name")).toString())
                               .arg(taskIds.size())
                               .arg(quintptr(QThread::currentThreadId())),
                           KILN_LOG_HERE);
        Q_EMIT sigDownloadJobs(getLoginInfo(), QVariantList{record}, false);
        return;
    }
    const QJsonDocument callbackDocument = QJsonDocument::fromJson(callback.toUtf8());
    const QVariantMap callbackMap =
        callbackDocument.isObject() ? callbackDocument.object().toVariantMap() : QVariantMap();
    const QStringList downloadIds = root.value(QStringLiteral("download_ids")).toStringList();
    if (root.value(QStringLiteral("event")).toString() == QLatin1String("output_cached") && !downloadIds.isEmpty()) {
        for (const QString& downloadId : downloadIds) {
            Q_EMIT sigWriteLog(m_loggerId, kiln_log::Info,
                               QStringLiteral("sigGetTasksDownloadFiles  job=%1 download=%2 total=%3 ")
                                   .arg(jobId, downloadId)
                                   .arg(downloadIds.size()),
                               KILN_LOG_HERE);
            Q_EMIT sigGetTasksDownloadFiles(jobId, downloadId, QVariant(callbackMap));
        }
        return;
    }
    Q_EMIT sigGetDownloadFiles(jobId, QVariant(callbackMap));
}

void kiln_rendercore::setPushRefreshInterval(int ms)
{
    m_pushRefreshTimer->setInterval(ms);
}

void kiln_rendercore::slotWebsocketStatusChanged(const QString& strData)
{
    const QVariantMap root = rootOf(strData);
    if (root.value(QStringLiteral("event")).toString() == QLatin1String("output_cached")) {
        Q_EMIT sigWriteLog(
            m_loggerId, kiln_log::Info,
            QStringLiteral("slotWebsocketStatusChanged ignored job=%1 ")
                .arg(root.value(QStringLiteral("data")).toMap().value(QStringLiteral("job_id")).toString()),
            KILN_LOG_HERE);
        return;
    }
    // A burst of events makes one refresh now and at most one more per interval: the task list, unlike the job
    // list, is not coalesced by the engine. The flag keeps the delivery thread from queueing one call per event.
    if (!m_pushRefreshQueued.exchange(true))
        QMetaObject::invokeMethod(
            this,
            [this]() {
                m_pushRefreshQueued = false;
                if (m_pushRefreshTimer->isActive())
                    m_pushRefreshPending = true;
                else
                    refreshFromPush();
            },
            Qt::QueuedConnection);
}

void kiln_rendercore::refreshFromPush()
{
    m_pushRefreshPending = false;
    Q_EMIT sigAutoRefresh();
    Q_EMIT sigRefreshJobs();
    if (m_services)
        m_services->slotRefreshFrames();
    m_pushRefreshTimer->start();
}
