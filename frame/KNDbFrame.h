#pragma once

#include "kiln_amfclient_frame_export.h"

#include <QList>
#include <QObject>
#include <QThread>
#include <QTimer>

#include "kiln_project_types.h"
#include "kiln_scene_types.h"
#include "kiln_upload_types.h"

class kiln_auth;
class kiln_db;
class kiln_sceneanalysis;
class kiln_transfer;
class KNUploadWidget;
class KILNDownloadWidget;

/**
 * The database bridge: joins the local stores to the analysis service and the upload page's persistence adapter,
 * and runs the start-up load (transfer configuration → projects → scenes → upload jobs). When the stored upload
 * jobs arrive it keeps the jobs that can still be uploaded (their scene and its cleaned analysis file exist),
 * settles their scenes' states and deletes the jobs whose scene is gone.
 *
 * The main window waits for the first SigLoadJobFinished; so that a start-up chain that never completes (no
 * transfer configuration, no project list) cannot hang it, the bridge gives up waiting after loadTimeout() and
 * reports what it has.
 */
class KILN_AMFCLIENT_FRAME_EXPORT KNDbFrame : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KNDbFrame)

public:
    struct Reconciled
    {
        QList<kiln_upload_types::Job> kept;
        QList<kiln_upload_types::Job> dropped;
        QList<kiln_scene_types::Scene> scenes; ///< every loaded scene, with its settled state
    };

    /// None of the pointers is owned; @p auth and @p downloadPage are kept for the owner's wiring only.
    KNDbFrame(kiln_db* db, kiln_sceneanalysis* service, KNUploadWidget* uploadPage, kiln_auth* auth,
              KILNDownloadWidget* downloadPage, kiln_transfer* transfer);
    ~KNDbFrame() override;

    /// Stored jobs against stored scenes: which jobs stay, which go, and the scenes' states.
    static Reconciled reconcile(const QList<kiln_upload_types::Job>& jobs,
                                const QList<kiln_scene_types::Scene>& scenes);
    /// How long the start-up load may take before SigLoadJobFinished is sent anyway (default 60 s).
    void setLoadTimeout(int milliseconds);
    /// The load time-out of the bridges built from now on (60 s unless a test shortens it).
    static void setDefaultLoadTimeout(int milliseconds);
    int loadTimeout() const;

Q_SIGNALS:
    void SigLoadAnalysisDataEnd(QList<kiln_scene_types::Scene> scenes);
    void SigLoadProjectDataEnd(QList<kiln_general_types::Project> projects);
    void SigAddProjectDataEnd(QList<kiln_general_types::Project> projects);
    void SigDelProjectDataEnd(QList<kiln_general_types::Project> projects);
    void SigLoadJobFinished(QList<kiln_upload_types::Job> jobs);
    /**
     * The ids of every scene and upload job the stores still hold once the start-up load has reconciled them: any
     * of them may be submitted again (a scene handed over again, a job resumed), nothing else of an earlier run is.
     */
    void SigStoredIdsLoaded(QStringList ids);
    void sigLog(int loggerId, int level, QString text, const wchar_t* fileName, int line);

public Q_SLOTS:
    void onAddProjectDataEnd(kiln_general_types::Project project);
    void onDelProjectDataEnd(kiln_general_types::Project project);
    void onLoadSceneFinished(QList<kiln_scene_types::Scene> scenes);
    void onLoadJobFinished(QList<kiln_upload_types::Job> jobs);
    void onLoadFileFinished(QList<kiln_upload_types::File> files);

private:
    void connectDatabase();
    void connectService();
    void connectUploadPage();
    void onLoadTimeout();
    /// The analysis service has its stored scenes in their queues: the stored jobs may go to the upload side.
    void onScenesPlaced();
    void reportJobs();

    kiln_sceneanalysis* m_service;
    KNUploadWidget* m_uploadPage;
    kiln_auth* m_auth;
    KILNDownloadWidget* m_downloadPage;
    kiln_db* m_db;
    kiln_transfer* m_transfer;
    QList<kiln_upload_types::Job> m_loadedJobs;
    QList<kiln_scene_types::Scene> m_loadedScenes;
    QTimer* m_loadTimer;
    bool m_loadReported = false;
    bool m_jobsAwaitScenes = false;
    QThread m_thread;
};
