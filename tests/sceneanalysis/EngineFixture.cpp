#include "EngineFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSettings>

#include "kiln_analysercmd.h"
#include "kiln_scenebase.h"
#include "kiln_sceneanalysis.h"
#include "kiln_types.h"

using namespace kiln_general_types;
using kiln_scene_types::Scene;

Project EngineFixture::project(int type)
{
    Project p;
    p.ProjId = QString("p%1").arg(type, 0, 16);
    p.ProjName = QString("project %1").arg(type, 0, 16);
    p.ProjType = type;
    p.Suffixs = kiln_types::renderType2Suffixs(static_cast<RENDERTYPE>(type));
    p.ProjSetting.soft_version = type == RENDER_MAX        ? "3ds Max 2018"
                                 : type == RENDER_CLARISSE ? "Clarisse 4.0"
                                                           : "2018";
    p.ProjSetting.proj_dir = "/tmp/project dir";
    return p;
}

QList<Project> EngineFixture::allProjects()
{
    QList<Project> projects;
    for (const RENDERTYPE type : kiln_types::supportRenderType())
        projects.append(project(type));
    return projects;
}

QJsonObject EngineFixture::soundResult(int type)
{
    QJsonObject result{{"application", "app"}, {"version", "2018"}, {"start_frame", "1"}, {"end_frame", "10"}};
    if (type == RENDER_MAYA)
        result.insert("layers", QJsonArray{QJsonObject{{"layer_name", "masterLayer"}, {"renderable", "1"}}});
    if (type == RENDER_HOUDINI)
        result.insert("nodes", QJsonArray{QJsonObject{{"name", "/out/mantra1"}, {"render_type", "0"}}});
    if (type == RENDER_MAX || type == RENDER_MAYA)
        result.insert("cameras", QJsonArray{QJsonObject{{"name", "persp"}, {"renderable", "1"}}});
    return result;
}

EngineFixture::EngineFixture()
{
    m_service = new kiln_sceneanalysis;
    setUp();
}

EngineFixture::EngineFixture(const std::function<kiln_sceneanalysis*()>& make)
    : m_ownsService(false)
{
    m_service = make();
    setUp();
}

void EngineFixture::setUp()
{
    const QString script = m_app.filePath("script");
    QDir().mkpath(script + "/max");
    QDir().mkpath(script + "/temp");
    QDir().mkpath(script + "/pyd/py3");
    QDir().mkpath(scenesFolder());
    for (const char* store : {"amf4_users", "amf4_ad", "amf4_analysis", "amf4_upload", "amf4_download", "amf4_web"})
        QFile::copy(TestAppFolder::buildAppDir() + "/data/" + store + ".db",
                    m_app.filePath(QString("data/") + store + ".db"));
    QFile templateFile(script + "/max/maxrenderglobalsparser.ms");
    if (templateFile.open(QIODevice::WriteOnly))
        templateFile.write("-- parser template \xc3\xa9\n");
    templateFile.close();
    const QString standins = TestAppFolder::buildAppDir() + "/analysers/";
    QDir().mkpath(m_app.filePath("ess_analyzer"));
    QFile::link(standins + "ess_analyzer.py", m_app.filePath("ess_analyzer/ess_analyzer"));

    m_general.scriptPath = script;
    m_general.scriptTempPath = script + "/temp";
    m_general.parserScripts.insert(RENDER_MAX, "maxrenderglobalsparser.ms");
    m_general.parserScripts.insert(RENDER_MAYA, "mayarenderglobalsparser.mel");
    m_general.parserScripts.insert(RENDER_C4D, "c4drenderglobalsparser.mel");
    m_general.pyVersions.insert("py3", {"2018"});
    m_general.renderListMax.insert("3ds Max 2018", {standins + "max_standin.py", "max-id-2018"});
    m_general.renderListMaya.insert("2018", {standins + "maya_standin.py", "maya-id"});
    m_general.renderListHoudini.insert("2018", {standins + "houdini_standin.py", "houdini-id"});
    m_general.renderListC4d.insert("2018", {standins + "c4d_standin.py", "c4d-id"});
    m_general.renderListClarisse.insert("Clarisse 4.0", {standins + "clarisse_standin.py", "clarisse-id"});
    m_general.analysisTimeout.enabled = true;
    m_general.analysisTimeout.time = 1;
    m_general.autodownload = 1;

    setConcurrency(2);
    adopt(m_service);
}

void EngineFixture::adopt(kiln_sceneanalysis* service)
{
    if (service != m_service) {
        if (m_ownsService)
            delete m_service;
        m_ownsService = false;
        m_service = service;
    }
    m_service->setPlugin7ZDir(m_work.path() + "/common");
    QDir().mkpath(m_work.path() + "/common/Orvo Rendering/compress");
    kiln_scenebase* engine = m_service->engine();
    const QString runs = m_work.path() + "/runs";
    QDir().mkpath(runs);
    QFile::setPermissions(runs, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    engine->setRunFolder(runs);
    engine->setRunnerProgram(TestAppFolder::buildAppDir() + "/kiln_process");
    engine->setWatchdogInterval(100);
    engine->setPackingPollInterval(100);
    engine->setSchedulerPause(20);
    engine->setScanPause(10);
    engine->setTimeoutMinute(2500); // one "minute" of analysis time-out lasts 2.5 s here
    applyGeneral();
    m_service->onLoadProjects(allProjects());
    m_service->setCurrent(project(RENDER_MAX));
}

EngineFixture::~EngineFixture()
{
    if (m_ownsService)
        delete m_service;
}

void EngineFixture::applyGeneral()
{
    m_service->onGeneralSetChanged(m_general);
}

void EngineFixture::setConcurrency(int count)
{
    QSettings settings(m_app.iniFile(), QSettings::IniFormat);
    settings.setValue("kiln.sceneanalysis/concurrentnum", count);
    settings.sync();
}

QString EngineFixture::writeScene(const QString& name, const QJsonObject& standin)
{
    const QString path = scenesFolder() + "/" + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(QJsonObject{{"standin", standin}}).toJson());
    return path;
}
