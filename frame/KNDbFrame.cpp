#include "KNDbFrame.h"

#include <atomic>

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include "KNUploadDataSave.h"
#include "KNUploadWidget.h"
#include "kiln_db.h"
#include "kiln_frame_logging.h"
#include "kiln_log.h"
#include "kiln_sceneanalysis.h"
#include "kiln_scenetemp.h"
#include "kiln_transfer.h"

using kiln_general_types::Project;
using kiln_scene_types::Scene;
using kiln_upload_types::File;
using kiln_upload_types::Job;

namespace {

constexpr int kAnalysing = 2;
constexpr int kCommitting = 10;
std::atomic<int> defaultLoadTimeout{60000};

} // namespace

KNDbFrame::KNDbFrame(kiln_db* db, kiln_sceneanalysis* service, KNUploadWidget* uploadPage, kiln_auth* auth,
                     KILNDownloadWidget* downloadPage, kiln_transfer* transfer)
    : QObject(nullptr)
    , m_service(service)
    , m_uploadPage(uploadPage)
    , m_auth(auth)
    , m_downloadPage(downloadPage)
    , m_db(db)
    , m_transfer(transfer)
    , m_loadTimer(new QTimer(this))
{
    qRegisterMetaType<QList<Job>>("QList<kiln_upload_types::Job>");
    qRegisterMetaType<QList<File>>("QList<kiln_upload_types::File>");
    qRegisterMetaType<QList<Scene>>("QList<kiln_scene_types::Scene>");
    qRegisterMetaType<QList<Project>>("QList<kiln_general_types::Project>");
    m_loadTimer->setSingleShot(true);
    m_loadTimer->setInterval(defaultLoadTimeout.load());
    connect(m_loadTimer, &QTimer::timeout, this, &KNDbFrame::onLoadTimeout);
    m_thread.setObjectName(QStringLiteral("KNDbFrame"));
    moveToThread(&m_thread);
    m_thread.start();
    connectDatabase();
    connectService();
    connectUploadPage();
    QMetaObject::invokeMethod(m_loadTimer, qOverload<>(&QTimer::start));
}

KNDbFrame::~KNDbFrame()
{
    // The load timer lives on the bridge thread and may still run (a pass that ended before the load did): it is
    // stopped there, never from this thread.
    if (m_thread.isRunning())
        QMetaObject::invokeMethod(m_loadTimer, &QTimer::stop, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void KNDbFrame::setDefaultLoadTimeout(int milliseconds)
{
    defaultLoadTimeout = milliseconds;
}

void KNDbFrame::setLoadTimeout(int milliseconds)
{
    QMetaObject::invokeMethod(m_loadTimer, [this, milliseconds]() {
        m_loadTimer->setInterval(milliseconds);
        if (!m_loadReported)
            m_loadTimer->start();
    });
}

int KNDbFrame::loadTimeout() const
{
    return m_loadTimer->interval();
}

void KNDbFrame::connectDatabase()
{
    if (!m_db)
        return;
    if (m_transfer) {
        connect(m_transfer, &kiln_transfer::SigTransConfigReady, m_db, &kiln_db::SlotLoadProjectDataBegin);
        // The facade sends its signal once: a configuration that came before this bridge starts the load now.
        if (m_transfer->IsTransConfigReady())
            QMetaObject::invokeMethod(m_db, &kiln_db::SlotLoadProjectDataBegin, Qt::QueuedConnection);
    }
    connect(this, &KNDbFrame::SigAddProjectDataEnd, m_db, &kiln_db::SlotAddAnalysisProjectData);
    connect(this, &KNDbFrame::SigDelProjectDataEnd, m_db, &kiln_db::SlotDelAnalysisProjectData);
    connect(m_db, &kiln_db::SigLoadUploadJobDataEnd, this, &KNDbFrame::onLoadJobFinished);
    connect(m_db, &kiln_db::SigLoadUploadFileDataEnd, this, &KNDbFrame::onLoadFileFinished);
    connect(m_db, &kiln_db::SigLoadAnalysisSceneDataEnd, this, &KNDbFrame::onLoadSceneFinished);
    connect(m_db, &kiln_db::SigLoadAnalysisProjectDataEnd, this, &KNDbFrame::SigLoadProjectDataEnd);
}

void KNDbFrame::connectService()
{
    if (!m_service || !m_db)
        return;
    connect(m_service, &kiln_sceneanalysis::sigLoadProjectEnd, m_db, &kiln_db::SlotLoadAnalysisDataBegin);
    connect(m_service, &kiln_sceneanalysis::sigInsertIntoDb, m_db, &kiln_db::SlotAddAnalysisSceneData);
    connect(m_service, &kiln_sceneanalysis::sigUpdateFromDb, m_db, &kiln_db::SlotAddAnalysisSceneData);
    connect(m_service, &kiln_sceneanalysis::sigRemoveFromDb, m_db, &kiln_db::SlotDelAnalysisSceneData);
    connect(m_service, &kiln_sceneanalysis::sigFlushDb, m_db, &kiln_db::FlushAnalysisStore, Qt::DirectConnection);
    // The GUI thread's commits wait for the store as an event, never for the store itself.
    connect(m_service, &kiln_sceneanalysis::sigRequestStoreFlush, m_db, &kiln_db::RequestAnalysisFlush,
            Qt::DirectConnection);
    connect(m_db, &kiln_db::SigAnalysisStoreFlushed, m_service, &kiln_sceneanalysis::onStoreFlushed,
            Qt::QueuedConnection);
    connect(m_service, &kiln_sceneanalysis::sigClearAnalysisDb, m_db, &kiln_db::SlotClearAnalysisData);
    connect(m_service, &kiln_sceneanalysis::sigLoadSceneForUi, this, &KNDbFrame::onScenesPlaced);
}

void KNDbFrame::connectUploadPage()
{
    KNUploadDataSave* adapter = m_uploadPage ? m_uploadPage->GetUploadDB() : nullptr;
    if (!adapter)
        return;
    connect(this, &KNDbFrame::SigLoadJobFinished, adapter, &KNUploadDataSave::OnLoadJobDBFinished);
    if (!m_db)
        return;
    connect(adapter, &KNUploadDataSave::SigSaveUploadJobData, m_db, &kiln_db::SlotAddUploadJobData);
    connect(adapter, &KNUploadDataSave::SigSaveUploadFileData, m_db, &kiln_db::SlotAddUploadFileData);
    connect(adapter, &KNUploadDataSave::SigDelUploadJobData, m_db, &kiln_db::SlotDelUploadJobData);
    connect(adapter, &KNUploadDataSave::SigDelUploadFileData, m_db, &kiln_db::SlotDelUploadFileData);
}

KNDbFrame::Reconciled KNDbFrame::reconcile(const QList<Job>& jobs, const QList<Scene>& scenes)
{
    Reconciled result;
    result.scenes = scenes;
    QHash<QString, int> sceneIndex;
    for (int i = result.scenes.size() - 1; i >= 0; --i)
        sceneIndex.insert(result.scenes.at(i).SceneId, i);
    QSet<QString> keptIds;
    for (const Job& job : jobs) {
        const auto found = sceneIndex.constFind(job.JobId);
        if (found == sceneIndex.constEnd()) {
            result.dropped.append(job);
            continue;
        }
        Scene& scene = result.scenes[*found];
        const QString cleaned = kiln_scenetemp::cleanedResultFile(scene.SceneName, scene.SceneId);
        if (!cleaned.isEmpty() && QFileInfo::exists(cleaned)) {
            scene.AnalysisStatus = kCommitting;
            result.kept.append(job);
            keptIds.insert(job.JobId);
        } else {
            // Without its cleaned file the job cannot be uploaded now; its row stays for a later start.
            scene.AnalysisStatus = kAnalysing;
        }
    }
    for (Scene& scene : result.scenes) {
        if (scene.AnalysisStatus == kCommitting && !keptIds.contains(scene.SceneId))
            scene.AnalysisStatus = kAnalysing;
    }
    return result;
}

void KNDbFrame::onAddProjectDataEnd(Project project)
{
    Q_EMIT SigAddProjectDataEnd({project});
}

void KNDbFrame::onDelProjectDataEnd(Project project)
{
    Q_EMIT SigDelProjectDataEnd({project});
}

void KNDbFrame::onLoadSceneFinished(QList<Scene> scenes)
{
    m_loadedScenes = scenes;
    if (m_db)
        m_db->SlotLoadUploadDataBegin();
}

void KNDbFrame::onLoadJobFinished(QList<Job> jobs)
{
    const Reconciled result = reconcile(jobs, m_loadedScenes);
    m_loadedScenes = result.scenes;
    m_loadedJobs.append(result.kept);
    QStringList stored;
    for (const Scene& scene : qAsConst(m_loadedScenes))
        stored << scene.SceneId;
    for (const Job& job : qAsConst(result.kept))
        stored << job.JobId;
    Q_EMIT SigStoredIdsLoaded(stored);
    Q_EMIT SigLoadAnalysisDataEnd(m_loadedScenes);
    if (m_db)
        m_db->SlotDelUploadJobData(result.dropped);
    // A resumed job whose files are all on the server asks for its submit at once; the service finds the job's
    // scene only once it has placed the stored scenes in its queues.
    if (m_service)
        m_jobsAwaitScenes = true;
    else
        reportJobs();
}

void KNDbFrame::onScenesPlaced()
{
    if (!m_jobsAwaitScenes)
        return;
    m_jobsAwaitScenes = false;
    reportJobs();
}

void KNDbFrame::reportJobs()
{
    m_loadReported = true;
    m_loadTimer->stop();
    Q_EMIT SigLoadJobFinished(m_loadedJobs);
}

void KNDbFrame::onLoadFileFinished(QList<File> files)
{
    // The upload manager rebuilds the files of kept jobs from their cleaned analysis files.
    Q_UNUSED(files)
}

void KNDbFrame::onLoadTimeout()
{
    if (m_loadReported)
        return;
    m_jobsAwaitScenes = false;
    m_loadReported = true;
    qCWarning(lcFrame) << "stored upload jobs not loaded in time; the main window goes on without them";
    Q_EMIT sigLog(-1, kiln_log::Warning,
                  QStringLiteral("KNDbFrame: start-up load incomplete after %1 ms; going on with %2 stored jobs")
                      .arg(m_loadTimer->interval())
                      .arg(m_loadedJobs.size()),
                  KILN_LOG_HERE);
    Q_EMIT SigLoadJobFinished(m_loadedJobs);
}
