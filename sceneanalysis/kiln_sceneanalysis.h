#pragma once

#include "kiln_sceneanalysis_export.h"

#include <QJsonDocument>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <deque>
#include <functional>

#include "kiln_cleaned_result.h"
#include "kiln_general_set.h"
#include "kiln_project_types.h"
#include "kiln_scene_queues.h"
#include "kiln_scene_types.h"

class kiln_scenebase;
class kiln_result_backend;

/**
 * The analysis service: owns the shared queues and the engine, keeps the general settings and the projects, and
 * is the one object through which the scene page, the main window and the bridges drive the analysis. Every
 * command arrives as a slot and every change leaves as a signal (towards the scene list, the store, the upload
 * bridge and the HTTP bridge). Lives on the user-interface thread.
 */
class KILN_SCENEANALYSIS_EXPORT kiln_sceneanalysis : public QObject
{
    Q_OBJECT
    friend class kiln_scenebase;

public:
    kiln_sceneanalysis();
    ~kiln_sceneanalysis() override;
    kiln_sceneanalysis(const kiln_sceneanalysis&) = delete;
    kiln_sceneanalysis& operator=(const kiln_sceneanalysis&) = delete;

    bool hasProject() const;
    /// A copy of the project with that id; a default project (empty id) when there is none.
    kiln_general_types::Project project(const QString& id) const;
    kiln_general_types::Project currentProject() const;
    /// Makes @p project the current one (the scene page does this when the current project changes).
    void setCurrent(const kiln_general_types::Project& project);
    /// A copy of the general settings, safe from any thread.
    kiln_general_types::GeneralSet general() const;
    /// The folder shared by all users where the 3ds Max plug-in keeps its files ("Orvo Rendering" lies in it).
    QString getPlugin7ZDir() const;
    /// "<getPlugin7ZDir()>/Orvo Rendering", the plug-in's own folder.
    QString pluginFolder() const;
    /// Overrides getPlugin7ZDir() (tests, and machines whose shared folder lies elsewhere).
    void setPlugin7ZDir(const QString& folder) { m_plugin7ZDir = folder; }
    void setLogger(int id) { m_loggerId = id; }
    /// The result readers: the library's own unless another is set (not owned); nullptr judges every run on its
    /// result text alone.
    void setResultBackend(kiln_result_backend* backend) { m_backend = backend; }
    kiln_result_backend* resultBackend() const { return m_backend; }
    /// Set once an analysed Houdini output node had render type "1"; cleared by new general settings.
    bool houdiniCalculation() const { return m_houdiniCalculation; }
    void setHoudiniCalculation() { m_houdiniCalculation = true; }

    kiln_scenebase* engine() const { return m_engine; }
    /// The thread that checks and writes the scenes' cleaned result files.
    kiln_cleaned_result_writer& resultWriter() { return m_resultWriter; }

    int DealExtendedAnalysis(QString scenePath, QString compressPath, QString maxVersion, QString filePath);
    /// The id of a plug-in's scene: MD5 over the scene path, the package's time and size, and the result file.
    static QString pluginSceneId(const QString& scenePath, const QString& compressPath, const QString& filePath);
    void ExtendedAnalysisReply(int number, int code);

    /// Emits sigLog with this service's logger id.
    void log(int level, const QString& text, const wchar_t* file, int line);

    kiln_scene_types::SceneScan& scan() { return m_scan; }
    kiln_scene_types::SceneData& data() { return m_data; }
    kiln_scene_types::SceneCompress& compress() { return m_compress; }

Q_SIGNALS:
    void sigGetGeneralConfig(QString key, QVariant& value);
    void sigLoadScene(QList<kiln_scene_types::Scene> scenes);
    void sigLoadSceneForUi(QList<kiln_scene_types::Scene> scenes);
    void sigUiRefresh();
    void sigAnalysisCreate(kiln_scene_types::Scene scene);
    void sigAnalysisUpdate(kiln_scene_types::Scene scene);
    void sigAnalysisEnd(kiln_scene_types::Scene scene);
    void sigAnalysisError(kiln_scene_types::Scene scene);
    void sigRaiseErrorMsgBox(QString text);
    void sigAnalysisHelperProgress(kiln_scene_types::Scene scene);
    void sigGeneralSetChanged(kiln_general_types::GeneralSet settings);
    void sigLoadProjectEnd();
    void sigCreateProject(kiln_general_types::Project project, bool makeCurrent);
    void sigUpdateProject(kiln_general_types::Project project);
    void sigRemoveProject(kiln_general_types::Project project);
    void sigCurrentProjChanged(QString id);
    void sigCurrentProjChangedEnd(QString id);
    void sigProjectChanged();
    void sigLoadProject(QList<kiln_general_types::Project> projects);
    void sigShowProjectInfo(kiln_general_types::Project project);
    void sigProjListChanged(QVariantList projects);
    void sigDuplicateJobRep2ParamSetSA(kiln_scene_types::Scene scene, kiln_scene_types::Project project);
    void sigSceneCountChanged(int count);
    void sigUpload(QList<kiln_scene_types::Scene> scenes);
    void sigHttpCommit(kiln_scene_types::Scene scene, QString document);
    void sigCommitEnd(QString id, bool ok);
    /// The service took the submit of @p id, whose analysis file is @p analysisFile; emitted before anything that
    /// records the acceptance leaves the stores, so that a receiver can keep what must outlive a kill from here on.
    void sigSubmitAccepted(QString id, QString analysisFile);
    void sigClearCommit(QStringList ids);
    void sigInsertQueue(QList<kiln_scene_types::Scene> scenes, int number);
    void sigLog(int loggerId, int level, QString text, const wchar_t* file, int line);
    void sigClearEnd();
    void sigInsertIntoDb(QList<kiln_scene_types::Scene> scenes);
    void sigUpdateFromDb(QList<kiln_scene_types::Scene> scenes);
    void sigRemoveFromDb(QList<kiln_scene_types::Scene> scenes);
    /// Asks for the scene changes sent so far to be written to disk; wired directly, so it returns when they are.
    /// For callers off the GUI thread (the scan).
    void sigFlushDb();
    /// Asks for the same without waiting; onStoreFlushed answers each request, in order.
    void sigRequestStoreFlush();
    void sigClearAnalysisDb();
    void sigExtendedAnalysisReply(int number, QString reply);

public Q_SLOTS:
    void onGeneralSetChanged(kiln_general_types::GeneralSet settings);
    void onLoadProjects(QList<kiln_general_types::Project> projects);
    void onLoadScene(QList<kiln_scene_types::Scene> scenes);
    void onScanDrop(QStringList files, QString projId);
    void onExtendedAnalysis(int number, QString body);
    void onCreateProject(kiln_general_types::Project project, bool makeCurrent);
    void onUpdateProject(kiln_general_types::Project project);
    void onRemoveProject(kiln_general_types::Project project);
    void onUpdate(kiln_scene_types::Scene scene);
    void onRemove(QList<kiln_scene_types::Scene> scenes);
    void onChanged(kiln_scene_types::Scene scene);
    void onError(kiln_scene_types::Scene scene);
    void onEnd(kiln_scene_types::Scene scene);
    void onPreCommit(QList<kiln_scene_types::Scene> scenes);
    void onCommit(QString id);
    void onCommitCopyScene(kiln_scene_types::Scene scene);
    void onClearCommit(QStringList ids);
    void onCommitEnd(QString id, bool ok);
    /// Tells the user that the job of that scene was not submitted and how to submit it again (its upload row
    /// shows it as not submitted and offers "re-submit"), once per failed attempt.
    void onSubmitFailed(QString id);
    void onReset(kiln_scene_types::Scene scene);
    void onBuildCmd(kiln_scene_types::Scene scene);
    void onPriority(QList<kiln_scene_types::Scene> scenes);
    void onStartScene(QList<kiln_scene_types::Scene> scenes);
    void onPauseScene(QList<kiln_scene_types::Scene> scenes);
    void onRestartScene(QList<kiln_scene_types::Scene> scenes);
    void onClear();
    void onInsertQueue(QList<kiln_scene_types::Scene> scenes, int number, bool append);
    void onUpdateQueue(QList<kiln_scene_types::Scene> scenes, int number);
    void onRemoveQueue(QList<kiln_scene_types::Scene> scenes, int number);
    bool checkUploadJsonMaxPackageType(QString filename, int maxpackagetype);
    int readMaxPackageType(kiln_scene_types::Scene scene);
    void OnDuplicateJobRep2ParamSetSA(QJsonDocument doc);
    /// The store's answer to the oldest sigRequestStoreFlush: runs the step that waited for it.
    void onStoreFlushed();

private:
    /// The stored scenes of the start-up load, sorted into the queues they go back to.
    struct StoredScenes
    {
        QList<kiln_scene_types::Scene> queued[5];  ///< by queue number
        QList<kiln_scene_types::Scene> handedOver; ///< analysed, going to the upload side without a look at them
        kiln_scene_types::SceneList shown;
    };
    StoredScenes sortStored(const QList<kiln_scene_types::Scene>& scenes);
    void placeStored(const StoredScenes& stored);
    /// Runs @p next once the scene changes sent so far are on disk, without waiting for the store here; at once
    /// when no store is connected.
    void afterStoreFlush(std::function<void()> next);
    /// Takes committed scenes out of the service and the store; their removal still has to reach the disk.
    void clearCommitted(const QStringList& ids);
    /// True when the queue of that number holds the scene (looked up under its lock).
    bool queueHolds(int number, const QString& sceneId);
    /// The queue's copy of the scene, when it holds one.
    bool queueCopy(int number, const QString& sceneId, kiln_scene_types::Scene* copy);
    /// The copy of the scene from whichever queue holds it.
    bool anyQueueCopy(const QString& sceneId, kiln_scene_types::Scene* copy);
    void writeResultJson(const kiln_scene_types::Scene& scene);
    void completeScene(kiln_scene_types::Scene& scene);
    void resetScene(kiln_scene_types::Scene& scene);
    /// Deletes a scene's file only inside the scene's work folder or the plug-in's folder.
    void removeOwnedFile(const kiln_scene_types::Scene& scene, const QString& path);
    bool isPluginPath(const QString& path) const;
    void removeFromRunning(const QList<kiln_scene_types::Scene>& scenes);
    /// Hands the scenes with an id to the store; returns their log lines, told once they are on the disk.
    QStringList queueForStore(const QList<kiln_scene_types::Scene>& scenes);
    QString cleanedResultFile(const kiln_scene_types::Scene& scene) const;

    kiln_scene_types::SceneScan m_scan;
    kiln_scene_types::SceneData m_data;
    kiln_scene_types::SceneCompress m_compress;
    int m_loggerId = 0;
    QString m_lastMaxVersion;
    QSet<QString> m_toldSubmitFailures; ///< scenes whose failed submit was told, until their next attempt
    QSet<QString> m_handingOver;        ///< committed scenes whose files and row are still on their way to the disk
    QString m_plugin7ZDir;
    kiln_result_backend* m_backend = nullptr;
    std::atomic<bool> m_houdiniCalculation{false};
    kiln_scenebase* m_engine = nullptr;
    /// Steps waiting for the store, oldest first; requests and answers may come from different threads.
    QRecursiveMutex m_afterFlushMutex; // a store that answers at once answers inside the request
    std::deque<std::function<void()>> m_afterFlush;
    kiln_cleaned_result_writer m_resultWriter; // last: it ends before the rest of the service
};
