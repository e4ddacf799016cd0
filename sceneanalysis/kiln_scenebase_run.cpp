// The road of one scene through the engine: intake, start, the runner's watchdog, the end of the run and its
// evaluation.
#include "kiln_scenebase.h"

#include "kiln_analysercmd.h"
#include "kiln_log.h"
#include "kiln_paths.h"
#include "kiln_privatefiles.h"
#include "kiln_result_backend.h"
#include "kiln_resultcheck.h"
#include "kiln_runner.h"
#include "kiln_sceneanalysis.h"
#include "kiln_sceneanalysis_log.h"
#include "kiln_tools.h"
#include "kiln_types.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTextStream>

using kiln_scene_types::Scene;

namespace {

bool hasResult(const QString& resultFile)
{
    const QFileInfo info(resultFile);
    return info.exists() && info.size() > 0;
}

} // namespace

bool kiln_scenebase::isKnownScene(const QString& sceneId)
{
    kiln_scene_types::SceneData& data = m_service->data();
    const auto holds = [&sceneId](kiln_scene_types::SceneQueue& queue) {
        const QMutexLocker lock(&queue.sync.mutex);
        return queue.scenes.contains(sceneId);
    };
    {
        // Before the waiting queue: a scene leaves this set only once it is on that queue.
        const QMutexLocker lock(&m_takenInLock);
        if (m_takenIn.contains(sceneId))
            return true;
    }
    if (holds(data.waiting))
        return true;
    {
        const QMutexLocker lock(&m_runningLock);
        if (m_runningScenes.contains(sceneId))
            return true;
    }
    return holds(data.failed) || holds(data.committed) || holds(data.paused) || holds(data.ended);
}

QList<Scene> kiln_scenebase::takeIn(const QStringList& files, const QString& projId)
{
    QList<Scene> scenes;
    for (const QString& path : files) {
        Scene scene;
        if (!takeInFile(path, projId, scene))
            scene = Scene();
        scenes.append(scene);
    }
    return scenes;
}

bool kiln_scenebase::takeInFile(const QString& path, const QString& projId, Scene& scene)
{
    if (!m_service->hasProject()) {
        Q_EMIT sigRaiseErrorMsgBox(tr("There has no project, please create the right project first!"));
        return false;
    }
    const kiln_general_types::Project project = m_service->project(projId);
    if (project.ProjType == kiln_general_types::RENDER_ELARA && project.ProjId != projId) {
        Q_EMIT sigRaiseErrorMsgBox(tr("Current project configuration is not correct!"));
        return false;
    }
    const QFileInfo file(path);
    if (!file.isFile())
        return false;
    const kiln_general_types::RENDERTYPE suffixType = kiln_types::suffix2RenderType(file.suffix());
    if (suffixType == kiln_general_types::RENDER_UNKNOWN)
        return false;

    scene.ProjId = project.ProjId;
    scene.ProjName = project.ProjName;
    const QByteArray identity =
        path.toUtf8() + QByteArray::number(file.lastModified().toMSecsSinceEpoch()) + QByteArray::number(file.size());
    scene.SceneId = QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Md5).toHex());
    scene.SceneName = file.completeBaseName();
    scene.SceneFile = kiln_scene_types::SceneFile(path);
    scene.SceneType = project.ProjType;
    scene.AnalysisStatus = 1;
    scene.StartTime = QDateTime::currentDateTime();
    scene.ParamSet = project.ProjSetting;
    scene.CompressState = 0;
    scene.SetParam = false;
    const kiln_general_types::GeneralSet general = m_service->general();
    scene.AutoDownload = general.autodownload;

    if (!project.Suffixs.contains(file.suffix(), Qt::CaseSensitive)) {
        scene.ErrorMsg =
            tr("Current project is %1 , cannot submit %2 scene!")
                .arg(kiln_types::renderType2String(static_cast<kiln_general_types::RENDERTYPE>(project.ProjType)),
                     kiln_types::renderType2String(suffixType));
        Q_EMIT sigRaiseErrorMsgBox(scene.ErrorMsg);
        return false;
    }
    if (scene.SceneName.endsWith(QLatin1Char(' ')) || scene.SceneName.endsWith(QLatin1Char('.'))) {
        scene.ErrorMsg = tr("scene name cannot contain \".\" or \" \" at the end.");
        Q_EMIT sigRaiseErrorMsgBox(scene.ErrorMsg);
        return false;
    }
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{052f}]+"));
    if (scene.SceneName.contains(cyrillic)) {
        scene.ErrorMsg = tr("scene name cannot contain Russian.");
        Q_EMIT sigRaiseErrorMsgBox(scene.ErrorMsg);
        return false;
    }
    // The name becomes a folder and stands inside analyser code.
    if (!kiln_analysercmd::isUsableSceneName(scene.SceneName)) {
        scene.ErrorMsg = tr("scene name cannot contain quotes.");
        Q_EMIT sigRaiseErrorMsgBox(scene.ErrorMsg);
        return false;
    }
    if (isKnownScene(scene.SceneId))
        return false;
    const QMutexLocker lock(&m_takenInLock);
    m_takenIn.insert(scene.SceneId);
    return true;
}

void kiln_scenebase::addScene(const Scene& scene)
{
    qCDebug(lcSceneAnalysis) << "sigAnalysisCreate-1";
    Q_EMIT sigAnalysisCreate(scene);
    qCDebug(lcSceneAnalysis) << "sigAnalysisCreate-2";
    kiln_scene_types::SceneQueue& waiting = m_service->data().waiting;
    const QMutexLocker lock(&waiting.sync.mutex);
    waiting.scenes.append(scene);
    {
        const QMutexLocker takenLock(&m_takenInLock);
        m_takenIn.remove(scene.SceneId);
    }
    waiting.sync.condition.wakeAll();
}

int kiln_scenebase::buildCmd(Scene& scene, QString& program, QString& arguments, bool reuse)
{
    kiln_analysercmd::Input input;
    input.project = m_service->project(scene.ProjId);
    input.general = m_service->general();
    input.runFolder = m_runFolder;
    input.elaraAnalyser = kiln_paths::applicationPath(QStringLiteral("ess_analyzer/")
                                                      + kiln_tools::executableName(QStringLiteral("ess_analyzer")));
    const QSettings settings(kiln_paths::defaultIniFile(), QSettings::IniFormat);
    input.mipSwitch = settings.value(QStringLiteral("kiln.sceneanalysis/mipswitch")).toInt() != 0;
    input.allowReuse = reuse;
    QStringList argumentList;
    const int result = kiln_analysercmd::build(scene, input, program, argumentList);
    if (result == kiln_analysercmd::Built && scene.SceneType == kiln_general_types::RENDER_C4D
        && !QFile::exists(kiln_analysercmd::c4dRequestFile(m_runFolder)))
        log(kiln_log::Error, QStringLiteral("Failed to create Cinema 4D analysis script"), KILN_LOG_HERE);
    arguments = kiln_runner::joinArguments(argumentList);
    return result;
}

void kiln_scenebase::updateRunning(const Scene& scene)
{
    const QMutexLocker lock(&m_runningLock);
    const int index = m_runningScenes.indexOf(scene.SceneId);
    if (index >= 0)
        m_runningScenes[index] = scene;
}

void kiln_scenebase::removeRunning(const QString& sceneId)
{
    const QMutexLocker lock(&m_runningLock);
    m_runningScenes.removeAll(sceneId);
}

void kiln_scenebase::startAnalysis(Scene scene)
{
    {
        // A stop from here on is one of this start; the scene may also have left the list since the pass began.
        const QMutexLocker lock(&m_processLock);
        m_stoppedStarts.remove(scene.SceneId);
    }
    {
        const QMutexLocker lock(&m_runningLock);
        if (!m_runningScenes.contains(scene.SceneId))
            return;
    }
    if (scene.SceneType == kiln_general_types::RENDER_C4D) {
        // The scheduler lets one Cinema 4D scene run at a time; its run alone removes the hand-over file.
        const QMutexLocker lock(&m_processLock);
        m_c4dSceneId = scene.SceneId;
    }
    log(kiln_log::Info, QStringLiteral("Analysis begin: sceneId %1!").arg(scene.SceneId), KILN_LOG_HERE);
    QString program;
    QString arguments;
    // A missing project found by the scheduler keeps its mark through the failed start.
    if (scene.ErrorCode != kiln_resultcheck::projectMissingCode)
        scene.ErrorCode = 0;
    scene.ProgressText.clear();
    const QList<kiln_general_types::RENDERTYPE> supported = kiln_types::supportRenderType();
    if (!supported.contains(static_cast<kiln_general_types::RENDERTYPE>(scene.SceneType))) {
        scene.ErrorMsg = tr("scene type exception");
        log(kiln_log::Error, QStringLiteral("scene file type is not the same as the project type! "), KILN_LOG_HERE);
        Q_EMIT sigAnalysisError(scene);
        removeRunning(scene.SceneId);
        return;
    }
    const int result = buildCmd(scene, program, arguments, true);
    if (result == kiln_analysercmd::Failed) {
        scene.ErrorMsg = tr("script exception");
        log(kiln_log::Error, QStringLiteral("script exception "), KILN_LOG_HERE);
        {
            kiln_scene_types::SceneCompress& compress = m_service->compress();
            const QMutexLocker lock(&compress.packingSync.mutex);
            compress.packing.removeAll(scene.SceneId);
        }
        analysisEnd(scene, -1);
        return;
    }
    scene.AnalysisStatus = 2;
    updateRunning(scene);
    Q_EMIT sigAnalysisUpdate(scene);
    if (result == kiln_analysercmd::Reuse) {
        analysisEnd(scene, 0);
        return;
    }
    scene.ProgressText = tr("opening") + QLatin1Char(' ') + QFileInfo(scene.SceneFile.path).fileName();
    updateRunning(scene);
    Q_EMIT sigAnalysisHelperProgress(scene);
    startProcess(program, arguments, scene);
}

qint64 kiln_scenebase::timeoutMs() const
{
    const kiln_general_types::GeneralSet general = m_service->general();
    const qint64 minutes = general.analysisTimeout.enabled ? general.analysisTimeout.time : -1;
    return minutes * m_timeoutMinuteMs;
}

void kiln_scenebase::startProcess(const QString& program, const QString& arguments, Scene& scene)
{
    const QString statusFile = kiln_runner::newFileName(QStringLiteral(".ret"));
    const QString paramFile = kiln_runner::writeParamFile(m_runFolder, program, arguments, timeoutMs(), statusFile);
    log(kiln_log::Info, QStringLiteral("\"%1\" %2").arg(program, arguments), KILN_LOG_HERE);
    qint64 pid = 0;
    if (!kiln_runner::start(m_runnerProgram, m_runFolder, paramFile, &pid)) {
        log(kiln_log::Error,
            QStringLiteral("fail to start process: %1.").arg(kiln_runner::commandLine(m_runnerProgram, paramFile)),
            KILN_LOG_HERE);
        analysisEnd(scene, -1);
        return;
    }
    bool first = false;
    {
        const QMutexLocker lock(&m_processLock);
        if (m_stoppedStarts.remove(scene.SceneId)) {
            // Stopped while it was being started: the run ends here, without a verdict.
            kiln_runner::killProcessTree(pid);
            log(kiln_log::Info, QStringLiteral("Analysis process killed: sceneId %1!").arg(scene.SceneId),
                KILN_LOG_HERE);
            return;
        }
        first = m_processMap.isEmpty();
        m_processMap.insert(pid, ProcessEntry{scene, statusFile});
    }
    // The timer belongs to the engine's thread: ask for it rather than look at it from here.
    if (first)
        Q_EMIT sigAnalysisProcessStartTimer();
}

void kiln_scenebase::slotCheckAnalysisProcess()
{
    QList<qint64> ended;
    {
        const QMutexLocker lock(&m_processLock);
        if (m_processMap.isEmpty()) {
            Q_EMIT sigAnalysisProcessStopTimer();
            return;
        }
        for (auto it = m_processMap.cbegin(); it != m_processMap.cend(); ++it) {
            if (!kiln_runner::isRunnerProcess(it.key()))
                ended.append(it.key());
        }
    }
    for (const qint64 pid : qAsConst(ended)) {
        ProcessEntry entry;
        {
            const QMutexLocker lock(&m_processLock);
            // A stop of the scene may have taken the entry meanwhile.
            if (!m_processMap.contains(pid))
                continue;
            entry = m_processMap.take(pid);
        }
        QStringList problems;
        const int status = kiln_runner::readProcessResult(m_runFolder, entry.statusFile, &problems);
        for (const QString& problem : qAsConst(problems))
            log(kiln_log::Info, problem, KILN_LOG_HERE);
        int code = -1;
        if (status == kiln_runner::Ended || status == kiln_runner::TimedOut)
            code = status;
        else
            log(kiln_log::Error, QStringLiteral("error to get result file: %1.").arg(entry.statusFile), KILN_LOG_HERE);
        analysisEnd(entry.scene, code);
    }
}

void kiln_scenebase::readResult(Scene& scene)
{
    const kiln_general_types::GeneralSet general = m_service->general();
    scene.AutoDownload = general.autodownload;
    kiln_result_backend* backend = m_service->resultBackend();
    std::unique_ptr<kiln_result_reader> reader = backend ? backend->createReader(&scene) : nullptr;
    if (reader) {
        connect(reader.get(), &kiln_result_reader::sigLog, this, &kiln_scenebase::sigLog);
        connect(reader.get(), &kiln_result_reader::sigGetGeneralConfig, this, &kiln_scenebase::sigGetGeneralConfig,
                Qt::DirectConnection);
        connect(reader.get(), &kiln_result_reader::sigAnalysisHelperProgress, this,
                &kiln_scenebase::sigAnalysisHelperProgress, Qt::QueuedConnection);
        const QMutexLocker lock(&m_readerLock);
        m_resultReader = reader.get();
        m_readerSceneId = scene.SceneId;
        m_readerStopped = false;
    }
    log(kiln_log::Info, QStringLiteral("Analysis begin parseResult: sceneId %1!").arg(scene.SceneId), KILN_LOG_HERE);
    scene.ProgressText = tr("parsing ret file");
    Q_EMIT sigAnalysisHelperProgress(scene);
    if (reader)
        reader->parseResult(scene.ParamSet);
    log(kiln_log::Info, QStringLiteral("Analysis begin schedule: sceneId %1!").arg(scene.SceneId), KILN_LOG_HERE);
    if (reader)
        reader->checkMissingFiles(kiln_tools::sevenZipProgram(kiln_paths::applicationDir()),
                                  QFileInfo(scene.ResultFile).absolutePath());
    log(kiln_log::Info, QStringLiteral("Analysis begin switchResult: sceneId %1!").arg(scene.SceneId), KILN_LOG_HERE);
    if (reader)
        reader->switchResult(general.maxpackagetype);
    {
        const QMutexLocker lock(&m_readerLock);
        if (m_readerStopped && m_readerSceneId == scene.SceneId)
            scene.AnalysisStatus = 11;
        m_resultReader = nullptr;
        m_readerSceneId.clear();
        m_readerStopped = false;
    }
    reader.reset();
    log(kiln_log::Info, QStringLiteral("Analysis parse result file end: sceneId %1!").arg(scene.SceneId),
        KILN_LOG_HERE);
}

void kiln_scenebase::analysisEnd(Scene& scene, int code)
{
    scene.EndTime = QDateTime::currentDateTime();
    // The analyser wrote its result (and whatever else it leaves beside it) with the umask's modes.
    kiln_privatefiles::restrictFiles(kiln_analysercmd::workFolder(scene));
    {
        const QMutexLocker lock(&m_processLock);
        if (m_c4dSceneId == scene.SceneId) {
            m_c4dSceneId.clear();
            const QString handOver = kiln_analysercmd::c4dRequestFile(m_runFolder);
            if (QFile::exists(handOver)) {
                if (QFile::remove(handOver))
                    log(kiln_log::Info, QStringLiteral("Successful removal of Cinema 4D analysis script"),
                        KILN_LOG_HERE);
                else
                    log(kiln_log::Info, QStringLiteral("failed to remove Cinema 4D analysis script"), KILN_LOG_HERE);
            }
        }
    }
    if (scene.AnalysisStatus == 11) {
        log(kiln_log::Info, QStringLiteral("Analysis process killed: sceneId %1!").arg(scene.SceneId), KILN_LOG_HERE);
        removeRunning(scene.SceneId);
        return;
    }
    log(kiln_log::Info, QStringLiteral("Analysis end: sceneId %1!").arg(scene.SceneId), KILN_LOG_HERE);
    if (hasResult(scene.ResultFile) && code == 1)
        code = 0;
    if (hasResult(scene.ResultFile) && code == 0) {
        readResult(scene);
        if (scene.AnalysisStatus == 11) {
            log(kiln_log::Info, QStringLiteral("Analysis process killed: sceneId %1!").arg(scene.SceneId),
                KILN_LOG_HERE);
            removeRunning(scene.SceneId);
            return;
        }
        for (const kiln_scene_types::SceneNode& node : qAsConst(scene.AnalysisResult.nodes)) {
            if (node.render_type == QLatin1String("1")) {
                m_service->setHoudiniCalculation();
                break;
            }
        }
        scene.HoudiniCal = m_service->houdiniCalculation() && m_service->general().houdinical;
    }
    checkResult(scene, code);
    if (scene.AnalysisStatus == 4 || scene.AnalysisStatus == 5) {
        bool packing = false;
        {
            const QMutexLocker lock(&m_service->compress().packingSync.mutex);
            packing = m_compressScene.SceneId == scene.SceneId && !scene.SceneId.isEmpty();
        }
        if (packing)
            stopCompress();
    }
    removeRunning(scene.SceneId);
}

void kiln_scenebase::checkResult(Scene& scene, int code)
{
    const QString verdict = QStringLiteral(", scene name: %1, scene id: %2, error code: %3");
    const auto fail = [&](int status, const QString& text) {
        scene.AnalysisStatus = status;
        log(kiln_log::Error, text + verdict.arg(scene.SceneName, scene.SceneId).arg(scene.ErrorCode), KILN_LOG_HERE);
        Q_EMIT sigAnalysisError(scene);
    };
    if (code == -1) {
        if (scene.ErrorCode == 0)
            scene.ErrorCode = 0x10000002;
        fail(4, QStringLiteral("Scene analysis failure"));
        return;
    }
    if (code == 1) {
        scene.ErrorCode = kiln_resultcheck::timeoutCode;
        fail(5, QStringLiteral("Scene analysis timeout"));
        return;
    }
    if (code != 0) {
        scene.ErrorCode = 0x10000002;
        fail(4, QStringLiteral("Unknown scene analysis error"));
        return;
    }
    if (!hasResult(scene.ResultFile)) {
        scene.ErrorCode = 0x10000001;
        fail(4, QStringLiteral("Miss result file"));
        return;
    }
    kiln_resultcheck::TextFigures figures;
    if (!kiln_resultcheck::readTextFigures(scene.ResultFile, &figures)) {
        // Present but unreadable: a failure, not a scene left "analysing".
        scene.ErrorCode = 0x10000001;
        fail(4, QStringLiteral("Unreadable result file"));
        return;
    }
    QStringList notes;
    const kiln_resultcheck::Verdict result = kiln_resultcheck::evaluate(scene, figures, &notes);
    for (const QString& note : qAsConst(notes))
        log(kiln_log::Error, note, KILN_LOG_HERE);
    const QString line =
        QStringLiteral(" name: %1 id: %2 code:%3").arg(scene.SceneName, scene.SceneId).arg(scene.ErrorCode);
    switch (result) {
    case kiln_resultcheck::Failure:
        log(kiln_log::Error, QStringLiteral("Analysis failure") + line, KILN_LOG_HERE);
        scene.AnalysisStatus = 4;
        Q_EMIT sigAnalysisError(scene);
        break;
    case kiln_resultcheck::Warning:
        log(kiln_log::Warning, QStringLiteral("Analysis warning") + line, KILN_LOG_HERE);
        scene.AnalysisStatus = 7;
        Q_EMIT sigAnalysisError(scene);
        break;
    case kiln_resultcheck::Complete:
        log(kiln_log::Info, QStringLiteral("Analysis complete") + line, KILN_LOG_HERE);
        scene.AnalysisStatus = 3;
        Q_EMIT sigAnalysisEnd(scene);
        break;
    }
}
