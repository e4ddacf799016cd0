#include "kiln_sceneanalysis.h"

#include "kiln_analysercmd.h"
#include "kiln_commondata.h"
#include "kiln_duplicatejob.h"
#include "kiln_log.h"
#include "kiln_result_backend.h"
#include "kiln_results_backend.h"
#include "kiln_scenebase.h"
#include "kiln_sceneanalysis_log.h"
#include "kiln_types.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcSceneAnalysis, "kiln.sceneanalysis", QtWarningMsg)

using kiln_general_types::Project;

kiln_sceneanalysis::kiln_sceneanalysis()
    : m_backend(&kiln_results_backend::instance())
{
    qRegisterMetaType<Project>("kiln_scene_types::Project");
    m_engine = new kiln_scenebase(this, nullptr);
    connect(m_engine, &kiln_scenebase::sigLog, this, [this](QString text, const wchar_t* file, int line) {
        Q_EMIT sigLog(m_loggerId, kiln_log::Database, text, file, line);
    });
    connect(m_engine, &kiln_scenebase::sigGetGeneralConfig, this, &kiln_sceneanalysis::sigGetGeneralConfig,
            Qt::DirectConnection);
    connect(this, SIGNAL(sigLoadScene(QList<kiln_scene_types::Scene>)), this,
            SLOT(onLoadScene(QList<kiln_scene_types::Scene>)), Qt::QueuedConnection);
    connect(this, SIGNAL(sigAnalysisUpdate(kiln_scene_types::Scene)), this, SLOT(onUpdate(kiln_scene_types::Scene)),
            Qt::QueuedConnection);
    connect(this, SIGNAL(sigAnalysisError(kiln_scene_types::Scene)), this, SLOT(onUpdate(kiln_scene_types::Scene)),
            Qt::QueuedConnection);
    connect(this, SIGNAL(sigAnalysisEnd(kiln_scene_types::Scene)), this, SLOT(onUpdate(kiln_scene_types::Scene)),
            Qt::QueuedConnection);
    connect(this, SIGNAL(sigCreateProject(kiln_general_types::Project, bool)), this,
            SLOT(onCreateProject(kiln_general_types::Project, bool)));
    connect(this, SIGNAL(sigUpdateProject(kiln_general_types::Project)), this,
            SLOT(onUpdateProject(kiln_general_types::Project)));
    connect(this, SIGNAL(sigRemoveProject(kiln_general_types::Project)), this,
            SLOT(onRemoveProject(kiln_general_types::Project)));
    connect(this, SIGNAL(sigClearCommit(QStringList)), this, SLOT(onClearCommit(QStringList)));
}

kiln_sceneanalysis::~kiln_sceneanalysis()
{
    delete m_engine;
}

void kiln_sceneanalysis::log(int level, const QString& text, const wchar_t* file, int line)
{
    Q_EMIT sigLog(m_loggerId, level, text, file, line);
}

bool kiln_sceneanalysis::hasProject() const
{
    const QMutexLocker lock(&m_data.settingsLock);
    return !m_data.projects.isEmpty();
}

Project kiln_sceneanalysis::project(const QString& id) const
{
    const QMutexLocker lock(&m_data.settingsLock);
    for (const Project& p : m_data.projects) {
        if (p.ProjId == id)
            return p;
    }
    return Project();
}

Project kiln_sceneanalysis::currentProject() const
{
    const QMutexLocker lock(&m_data.settingsLock);
    return m_data.current;
}

void kiln_sceneanalysis::setCurrent(const Project& project)
{
    const QMutexLocker lock(&m_data.settingsLock);
    m_data.current = project;
}

kiln_general_types::GeneralSet kiln_sceneanalysis::general() const
{
    const QMutexLocker lock(&m_data.settingsLock);
    return m_data.general;
}

QString kiln_sceneanalysis::getPlugin7ZDir() const
{
    if (!m_plugin7ZDir.isEmpty())
        return m_plugin7ZDir;
    // The machine-wide folder that the installer fills and the 3ds Max plug-in writes its requests into.
    return QDir::cleanPath(QString::fromStdString(kiln_commondata::commonAppDataFolder()));
}

QString kiln_sceneanalysis::pluginFolder() const
{
    return getPlugin7ZDir() + QStringLiteral("/Orvo Rendering");
}

void kiln_sceneanalysis::onGeneralSetChanged(kiln_general_types::GeneralSet settings)
{
    {
        const QMutexLocker lock(&m_data.settingsLock);
        m_data.general = settings;
    }
    m_houdiniCalculation = false;
    Q_EMIT sigGeneralSetChanged(settings);
}

void kiln_sceneanalysis::onLoadProjects(QList<Project> projects)
{
    {
        const QMutexLocker lock(&m_data.settingsLock);
        m_data.projects = projects;
    }
    if (!projects.isEmpty())
        Q_EMIT sigCurrentProjChanged(projects.first().ProjId);
    Q_EMIT sigLoadProjectEnd();
    Q_EMIT sigLoadProject(projects);
}

void kiln_sceneanalysis::onCreateProject(Project project, bool makeCurrent)
{
    {
        const QMutexLocker lock(&m_data.settingsLock);
        m_data.projects.append(project);
        if (makeCurrent)
            m_data.current = project;
    }
    if (makeCurrent)
        Q_EMIT sigCurrentProjChanged(project.ProjId);
}

void kiln_sceneanalysis::onUpdateProject(Project project)
{
    const QMutexLocker lock(&m_data.settingsLock);
    for (Project& p : m_data.projects) {
        if (p.ProjId == project.ProjId)
            p = project;
    }
    if (m_data.current.ProjId == project.ProjId)
        m_data.current = project;
}

void kiln_sceneanalysis::onRemoveProject(Project project)
{
    QString nextId;
    {
        const QMutexLocker lock(&m_data.settingsLock);
        int index = -1;
        for (int i = 0; i < m_data.projects.size(); ++i) {
            if (m_data.projects.at(i).ProjId == project.ProjId) {
                index = i;
                break;
            }
        }
        if (index >= 0)
            m_data.projects.removeAt(index);
        if (index >= 0 && index < m_data.projects.size())
            nextId = m_data.projects.at(index).ProjId;
        if (m_data.current.ProjId == project.ProjId)
            m_data.current = Project();
    }
    Q_EMIT sigCurrentProjChanged(nextId);
}

void kiln_sceneanalysis::ExtendedAnalysisReply(int number, int code)
{
    QJsonObject reply;
    reply.insert(QStringLiteral("ret"), code);
    Q_EMIT sigExtendedAnalysisReply(number, QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact)));
}

void kiln_sceneanalysis::OnDuplicateJobRep2ParamSetSA(QJsonDocument doc)
{
    if (!doc.isObject())
        return;
    const QJsonObject data = doc.object().value(QStringLiteral("data")).toObject();
    if (!data.contains(QStringLiteral("job_tag"))) {
        // A refusal (the job is gone, for one) is told; a reply without a job that is no refusal stays silent.
        const int ret = doc.object().value(QStringLiteral("ret")).toInt();
        if (ret != 0) {
            const QString reason = doc.object().value(QStringLiteral("msg")).toString();
            Q_EMIT sigRaiseErrorMsgBox(
                tr("The job cannot be duplicated: %1").arg(reason.isEmpty() ? QString::number(ret) : reason));
        }
        return;
    }
    const QString name = data.value(QStringLiteral("name")).toString();
    const QString suffix = QFileInfo(kiln_scene_types::SceneFile(name).path).suffix();
    Project chosen = project(data.value(QStringLiteral("job_tag")).toVariant().toString());
    if (chosen.ProjId.isEmpty()) {
        const Project current = currentProject();
        if (!current.Suffixs.contains(suffix, Qt::CaseSensitive)) {
            Q_EMIT sigRaiseErrorMsgBox(
                tr("The original project of the job does not exist, Current project is %1 , cannot submit %2 scene, "
                   "please reset current project and reduplicate again!")
                    .arg(kiln_types::renderType2String(static_cast<kiln_general_types::RENDERTYPE>(current.ProjType)),
                         kiln_types::renderType2String(kiln_types::suffix2RenderType(suffix))));
            return;
        }
        chosen = current;
    }
    const kiln_scene_types::Scene scene = kiln_duplicatejob::buildScene(data, chosen, general(), houdiniCalculation());
    // The name comes from the service and becomes a folder later.
    if (data.contains(QStringLiteral("name")) && !kiln_analysercmd::isUsableSceneName(scene.SceneName)) {
        Q_EMIT sigRaiseErrorMsgBox(tr("scene name cannot contain quotes."));
        return;
    }
    Q_EMIT sigDuplicateJobRep2ParamSetSA(scene, chosen);
}
