// Commit and upload hand-over, and the 3ds Max plug-in's analysis requests.
#include "kiln_sceneanalysis.h"

#include "kiln_analysercmd.h"
#include "kiln_log.h"
#include "kiln_privatefiles.h"
#include "kiln_result_backend.h"
#include "kiln_safename.h"
#include "kiln_scenetemp.h"
#include "kiln_sceneanalysis_log.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QMetaMethod>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

using kiln_scene_types::Scene;

namespace {

enum QueueNumber { QueueB = 2, QueueE = 3, QueueC = 4 };

enum ExtendedAnalysisRet {
    Accepted = 10001,
    NotMaxProject = 10002,
    VersionMismatch = 10003,
    NotDesignSketch = 10004,
    SceneMissing = 10005,
    ResultMissing = 10006,
    NotJson = 10007,
    AlreadyCommitted = 10009,
    InternalError = 11000,
};

QJsonObject readJsonObject(const QString& filename, bool* ok)
{
    QFile file(filename);
    *ok = false;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QJsonObject();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    *ok = error.error == QJsonParseError::NoError && document.isObject();
    return document.object();
}

/// True when the cleaned result file was made for another 3ds Max upload folder than @p maxPackageType.
bool madeForAnotherPackageType(const QString& cleaned, int maxPackageType)
{
    bool ok = false;
    const QJsonObject object = readJsonObject(cleaned, &ok);
    return ok && object.value(QStringLiteral("maxpackagetype")).toInt() != maxPackageType;
}

/// Readies the scene's cleaned result file for the upload: written when missing, converted and written again when
/// it was made for another 3ds Max upload folder than the one set now. Runs on the writer's thread.
void readyCleanedResult(kiln_result_backend* backend, Scene& scene, const kiln_general_types::GeneralSet& settings)
{
    if (!backend)
        return;
    const QString cleaned = kiln_scenetemp::cleanedResultFile(scene.SceneName, scene.SceneId);
    if (QFile::exists(cleaned)) {
        if (scene.SceneType != kiln_general_types::RENDER_MAX
            || !madeForAnotherPackageType(cleaned, settings.maxpackagetype))
            return;
        std::unique_ptr<kiln_result_reader> reader = backend->createReader(&scene);
        if (reader)
            reader->switchResult(settings.maxpackagetype);
    }
    backend->writeResultJson(scene, settings.uploadsenceonly, settings.maxpackagetype);
}

} // namespace

QString kiln_sceneanalysis::cleanedResultFile(const Scene& scene) const
{
    return kiln_scenetemp::cleanedResultFile(scene.SceneName, scene.SceneId);
}

bool kiln_sceneanalysis::checkUploadJsonMaxPackageType(QString filename, int maxpackagetype)
{
    return madeForAnotherPackageType(filename, maxpackagetype);
}

int kiln_sceneanalysis::readMaxPackageType(Scene scene)
{
    if (scene.SceneType != kiln_general_types::RENDER_MAX)
        return 1;
    bool ok = false;
    const QJsonObject object = readJsonObject(cleanedResultFile(scene), &ok);
    return ok ? object.value(QStringLiteral("maxpackagetype")).toInt(1) : 1;
}

void kiln_sceneanalysis::onPreCommit(QList<Scene> scenes)
{
    onRemoveQueue(scenes, QueueC);
    onRemoveQueue(scenes, QueueB);
    const kiln_general_types::GeneralSet settings = general();
    for (Scene& scene : scenes) {
        log(kiln_log::Database, QStringLiteral("toUpload-name:%1, id:%2").arg(scene.SceneName, scene.SceneId),
            KILN_LOG_HERE);
        scene.AnalysisStatus = 10;
        // A scene analysed before the user changed the setting is submitted with the setting in force now.
        scene.AutoDownload = settings.autodownload;
        m_handingOver.insert(scene.SceneId);
    }
    // The files are readied behind the scenes' earlier writes (their analyses' end), away from this thread.
    const auto readied = std::make_shared<QList<Scene>>(scenes);
    kiln_result_backend* backend = m_backend;
    m_resultWriter.run([backend, readied, settings] {
        for (Scene& scene : *readied)
            readyCleanedResult(backend, scene, settings);
    });
    m_resultWriter.after(this, [this, readied] {
        Q_EMIT sigUpdateFromDb(*readied);
        // A restart must find these scenes handed over before their upload jobs exist, or it would analyse and
        // submit them again; and the upload side reads their files, whole by now.
        afterStoreFlush([this, readied] {
            for (const Scene& scene : qAsConst(*readied))
                m_handingOver.remove(scene.SceneId);
            onInsertQueue(*readied, QueueE, true);
            Q_EMIT sigUpload(*readied);
        });
    });
}

void kiln_sceneanalysis::onCommit(QString id)
{
    log(kiln_log::Info, QStringLiteral("beginCommit-id:%1").arg(id), KILN_LOG_HERE);
    Scene scene;
    if (!queueCopy(QueueE, id, &scene)) {
        log(kiln_log::Error, QStringLiteral("commit-id:%1 has no handed-over scene").arg(id), KILN_LOG_HERE);
        onSubmitFailed(id);
        onCommitEnd(id, false);
        return;
    }
    // A new attempt: its failure is told again.
    m_toldSubmitFailures.remove(id);
    const kiln_general_types::GeneralSet settings = general();
    bool gpu = false;
    int graphics = 0;
    QString renderer;
    kiln_general_types::ProjectSetting& params = scene.ParamSet;
    if (params.from == 1) {
        params.design_sketch = true;
        if (params.blocks <= 1) {
            params.split_render = false;
            params.blocks = 0;
        }
        if (scene.AnalysisResult.version == QLatin1String("undefined"))
            scene.AnalysisResult.version = m_lastMaxVersion;
        for (auto it = settings.renderListMax.cbegin(); it != settings.renderListMax.cend(); ++it) {
            if (it.key().contains(scene.AnalysisResult.version)) {
                params.soft_id = it.value().second;
                break;
            }
        }
        if (!scene.AnalysisResult.name.isEmpty())
            scene.SceneFile.path = scene.AnalysisResult.name;
    } else {
        kiln_general_types::ProjectSetting copy = project(scene.ProjId).ProjSetting;
        if (scene.SetParam) {
            copy.sub_task_frame = params.sub_task_frame;
            if (scene.SceneType == kiln_general_types::RENDER_HOUDINI
                || scene.SceneType == kiln_general_types::RENDER_CLARISSE)
                copy.proj_dir = params.proj_dir;
        }
        if (copy.design_sketch) {
            copy.split_render = params.split_render;
            copy.blocks = params.blocks;
        }
        params = copy;
        params.from = 0;
        gpu = copy.gpu;
        bool isNumber = false;
        graphics = copy.graphics.toInt(&isNumber, 10);
        if (!isNumber)
            graphics = 0;
        renderer = copy.renderer;
    }
    kiln_scene_types::RenderSetting& render = scene.AnalysisResult.render_setting;
    const QString no = QStringLiteral("false");
    if (params.design_sketch) {
        render.pre_frame = no;
        for (kiln_scene_types::SceneCamera& camera : render.cameras) {
            camera.pre_frame = no;
            camera.split_render = no;
            camera.split_block = QStringLiteral("0");
        }
    } else if (settings.prerender && m_backend) {
        m_backend->fillPreRenderFrames(scene, 2);
    } else if (!settings.prerender) {
        render.pre_frame = no;
        for (kiln_scene_types::SceneSubLayer& layer : scene.AnalysisResult.layers)
            layer.render_setting.pre_frame = no;
        for (kiln_scene_types::SceneCamera& camera : render.cameras)
            camera.pre_frame = no;
        for (kiln_scene_types::SceneNode& node : scene.AnalysisResult.nodes)
            node.pre_frame = no;
    }
    const QString document =
        m_backend ? m_backend->makeCommitJson(scene, settings, readMaxPackageType(scene), gpu, graphics, renderer)
                  : QString();
    log(kiln_log::Info, document, KILN_LOG_HERE);
    Q_EMIT sigHttpCommit(scene, document);
}

void kiln_sceneanalysis::onCommitCopyScene(Scene scene)
{
    const kiln_general_types::ProjectSetting settings = project(scene.ProjId).ProjSetting;
    const kiln_general_types::GeneralSet current = general();
    const QString document = m_backend ? m_backend->makeCommitJson(scene, current, current.maxpackagetype, settings.gpu,
                                                                   settings.graphics.toInt(), settings.renderer)
                                       : QString();
    Q_EMIT sigHttpCommit(scene, document);
}

void kiln_sceneanalysis::onCommitEnd(QString id, bool ok)
{
    Scene accepted;
    if (ok && queueCopy(QueueE, id, &accepted))
        Q_EMIT sigSubmitAccepted(id, cleanedResultFile(accepted));
    if (ok)
        clearCommitted({id});
    log(kiln_log::Database, QStringLiteral("endCommit-result:%1").arg(ok ? 1 : 0), KILN_LOG_HERE);
    // The scene is gone from the disk before the upload side drops its job.
    afterStoreFlush([this, id, ok] { Q_EMIT sigCommitEnd(id, ok); });
}

void kiln_sceneanalysis::onSubmitFailed(QString id)
{
    // A failure reported again before the scene's next attempt (the start-up's look-up, a second refusal of the
    // same request) tells nothing new.
    if (m_toldSubmitFailures.contains(id))
        return;
    m_toldSubmitFailures.insert(id);
    Scene scene;
    // The id is a hash that means nothing to the user: the scene's name, or no name when no queue holds it.
    if (anyQueueCopy(id, &scene) && !scene.SceneName.isEmpty())
        Q_EMIT sigRaiseErrorMsgBox(tr("The job of scene %1 was not submitted. To submit it again, choose re-submit "
                                      "on its row of the upload page.")
                                       .arg(scene.SceneName));
    else
        Q_EMIT sigRaiseErrorMsgBox(
            tr("A job was not submitted. To submit it again, choose re-submit on its row of the upload page."));
}

void kiln_sceneanalysis::onClearCommit(QStringList ids)
{
    clearCommitted(ids);
    // Soon on disk: a committing scene left behind without its job would be analysed and submitted again after a
    // restart.
    afterStoreFlush({});
}

void kiln_sceneanalysis::afterStoreFlush(std::function<void()> next)
{
    if (!isSignalConnected(QMetaMethod::fromSignal(&kiln_sceneanalysis::sigRequestStoreFlush))) {
        if (next)
            next();
        return;
    }
    // Held across the request, so that the queue's order is the order in which the store answers.
    const QMutexLocker lock(&m_afterFlushMutex);
    m_afterFlush.push_back(std::move(next));
    Q_EMIT sigRequestStoreFlush();
}

void kiln_sceneanalysis::onStoreFlushed()
{
    std::function<void()> next;
    {
        const QMutexLocker lock(&m_afterFlushMutex);
        if (m_afterFlush.empty())
            return;
        next = std::move(m_afterFlush.front());
        m_afterFlush.pop_front();
    }
    if (next)
        next();
}

void kiln_sceneanalysis::clearCommitted(const QStringList& ids)
{
    QList<Scene> cleared;
    const QString packageFolder = pluginFolder() + QStringLiteral("/compress");
    for (const QString& id : qAsConst(ids)) {
        log(kiln_log::Database, QStringLiteral("onClearCommit-begin:%1").arg(id), KILN_LOG_HERE);
        Scene scene;
        {
            const QMutexLocker lock(&m_data.committed.sync.mutex);
            const int index = m_data.committed.scenes.indexOf(id);
            if (index < 0)
                continue;
            scene = m_data.committed.scenes.at(index);
            m_data.committed.scenes.removeAll(id);
        }
        cleared.append(scene);
        if (scene.CompressFile.endsWith(QLatin1String(".7z")))
            removeOwnedFile(scene, scene.CompressFile);
        const QFileInfo sceneFile(scene.SceneFile.path);
        if (QFileInfo(sceneFile.absolutePath()).canonicalFilePath() == QFileInfo(packageFolder).canonicalFilePath()
            && sceneFile.exists() && sceneFile.fileName().endsWith(QLatin1String("7z")))
            QFile::remove(sceneFile.filePath());
        log(kiln_log::Database, QStringLiteral("onClearCommit-end:%1").arg(id), KILN_LOG_HERE);
    }
    Q_EMIT sigRemoveFromDb(cleared);
}

void kiln_sceneanalysis::onExtendedAnalysis(int number, QString body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8());
    if (!document.isObject()) {
        qCDebug(lcSceneAnalysis) << "Plugin request not json!";
        Q_EMIT sigRaiseErrorMsgBox(tr("Plugin request not json!"));
        ExtendedAnalysisReply(number, NotJson);
        return;
    }
    const QJsonObject request = document.object();
    const QString filePath = request.value(QStringLiteral("filePath")).toString();
    const QString scenePath = request.value(QStringLiteral("scenePath")).toString();
    const QString maxVersion = request.value(QStringLiteral("maxVersion")).toString();
    const QString compressPath = request.value(QStringLiteral("compressPath")).toString();
    if (!QFileInfo(scenePath).isFile()) {
        qCDebug(lcSceneAnalysis) << "Plugin request scene file" << scenePath << "not exist!";
        Q_EMIT sigRaiseErrorMsgBox(tr("Plugin request scene file %1 not exist!").arg(scenePath));
        ExtendedAnalysisReply(number, SceneMissing);
        return;
    }
    if (!QFileInfo(filePath).isFile()) {
        qCDebug(lcSceneAnalysis) << "Plugin request ret file" << filePath << "not exist!";
        Q_EMIT sigRaiseErrorMsgBox(tr("Plugin request ret file %1 not exist!").arg(filePath));
        ExtendedAnalysisReply(number, ResultMissing);
        return;
    }
    // The files we will copy and later delete must be the plug-in's own, not any file the sender names.
    if (!isPluginPath(filePath)) {
        qCDebug(lcSceneAnalysis) << "Plugin request ret file outside the plug-in folder";
        Q_EMIT sigRaiseErrorMsgBox(tr("Plugin request ret file %1 not exist!").arg(filePath));
        ExtendedAnalysisReply(number, ResultMissing);
        return;
    }
    const QString packageParent = QFileInfo(compressPath).absolutePath();
    if (compressPath.isEmpty()
        || !(QFileInfo::exists(compressPath) ? isPluginPath(compressPath) : isPluginPath(packageParent))) {
        qCDebug(lcSceneAnalysis) << "Plugin request package outside the plug-in folder";
        Q_EMIT sigRaiseErrorMsgBox(tr("Plugin request scene file %1 not exist!").arg(compressPath));
        ExtendedAnalysisReply(number, SceneMissing);
        return;
    }
    const kiln_general_types::Project current = currentProject();
    if (current.ProjType != kiln_general_types::RENDER_MAX) {
        qCDebug(lcSceneAnalysis) << "Current project not max project!";
        ExtendedAnalysisReply(number, NotMaxProject);
        return;
    }
    if (!current.ProjSetting.soft_version.toLower().contains(maxVersion.toLower())) {
        qCDebug(lcSceneAnalysis) << "Current project not match!";
        ExtendedAnalysisReply(number, VersionMismatch);
        return;
    }
    if (!current.ProjSetting.design_sketch) {
        qCDebug(lcSceneAnalysis) << "Current project not designsketch project!";
        ExtendedAnalysisReply(number, NotDesignSketch);
        return;
    }
    ExtendedAnalysisReply(number, DealExtendedAnalysis(scenePath, compressPath, maxVersion, filePath));
}

QString kiln_sceneanalysis::pluginSceneId(const QString& scenePath, const QString& compressPath,
                                          const QString& filePath)
{
    const QFileInfo package(compressPath);
    QCryptographicHash digest(QCryptographicHash::Md5);
    digest.addData(scenePath.toUtf8());
    digest.addData(QByteArray::number(package.lastModified().toMSecsSinceEpoch()));
    digest.addData(QByteArray::number(package.size()));
    QFile result(filePath);
    if (result.open(QIODevice::ReadOnly))
        digest.addData(&result);
    return QString::fromLatin1(digest.result().toHex());
}

int kiln_sceneanalysis::DealExtendedAnalysis(QString scenePath, QString compressPath, QString maxVersion,
                                             QString filePath)
{
    const kiln_general_types::Project current = currentProject();
    const kiln_general_types::GeneralSet settings = general();
    Scene scene;
    scene.ProjId = current.ProjId;
    scene.ProjName = current.ProjName;
    scene.SceneType = current.ProjType;
    scene.AnalysisStatus = 1;
    scene.StartTime = QDateTime::currentDateTime();
    scene.CompressState = 3;
    scene.CompressFile = compressPath;
    scene.SetParam = false;
    scene.ParamSet = current.ProjSetting;
    scene.ParamSet.from = 1;
    scene.AutoDownload = settings.autodownload;
    scene.HoudiniCal = houdiniCalculation() && settings.houdinical;
    scene.ResultFile = filePath;
    m_lastMaxVersion = maxVersion;

    scene.SceneId = pluginSceneId(scenePath, compressPath, filePath);

    if (queueHolds(QueueE, scene.SceneId) || m_handingOver.contains(scene.SceneId))
        return AlreadyCommitted;

    if (QFile::exists(filePath)) {
        std::unique_ptr<kiln_result_reader> reader = m_backend ? m_backend->createReader(&scene) : nullptr;
        log(kiln_log::Info, QStringLiteral("Analysis begin parseResult: sceneId %1!").arg(scene.SceneId),
            KILN_LOG_HERE);
        if (reader)
            reader->parseResult(scene.ParamSet);
        scene.SceneName = QFileInfo(kiln_scene_types::SceneFile(scene.AnalysisResult.name).path).completeBaseName();
        scene.SceneFile = kiln_scene_types::SceneFile(scene.AnalysisResult.name);
        log(kiln_log::Info, QStringLiteral("Analysis begin switchResult: sceneId %1!").arg(scene.SceneId),
            KILN_LOG_HERE);
        if (reader)
            reader->switchResult(settings.maxpackagetype);
        log(kiln_log::Info, QStringLiteral("Analysis parse result file end: sceneId %1!").arg(scene.SceneId),
            KILN_LOG_HERE);
    }
    const QString folder = kiln_analysercmd::workFolder(scene);
    if (folder.isEmpty()) {
        Q_EMIT sigRaiseErrorMsgBox(tr("scene name cannot contain quotes."));
        return InternalError;
    }
    kiln_scenetemp::makeSceneFolder(scene.SceneName);
    const QString copy = QDir(folder).filePath(scene.SceneId + QStringLiteral(".ret"));
    kiln_privatefiles::copyFile(filePath, copy);
    const bool copied = QFileInfo(copy).exists() && QFileInfo(copy).size() == QFileInfo(filePath).size();
    if (copied)
        scene.ResultFile = copy;
    onPreCommit({scene});
    // The plug-in's file goes only once the scene has its own copy.
    if (copied)
        QFile::remove(filePath);
    return Accepted;
}
