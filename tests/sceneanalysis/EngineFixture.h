#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include "TestAppFolder.h"
#include "kiln_general_set.h"
#include "kiln_project_types.h"
#include "kiln_result_backend.h"
#include "kiln_scene_types.h"

class kiln_sceneanalysis;

/**
 * Result readers for the tests, through the readers' own interface: they read the members of a result file that
 * the evaluation looks at (application, version, name, file lists, cameras, region, Corona, layers, nodes,
 * errors), write a small cleaned result file with its package type, and build a submission document that names
 * what it was given.
 */
class FixtureResultBackend : public kiln_result_backend
{
public:
    std::unique_ptr<kiln_result_reader> createReader(kiln_scene_types::Scene* scene) override;
    void writeResultJson(const kiln_scene_types::Scene& scene, bool uploadSceneOnly, int maxPackageType) override;
    QString makeCommitJson(const kiln_scene_types::Scene& scene, const kiln_general_types::GeneralSet& general,
                           int packageType, bool gpu, int graphics, const QString& renderer) override;
    void fillPreRenderFrames(kiln_scene_types::Scene& scene, int mode) override;

    int written = 0;
    int switched = 0;
    int preRenderMode = -1;
};

/**
 * A temporary application folder laid out as the analysis expects it (script and temp folders, the 3ds Max
 * template, a probe folder, the Elara analyser), general settings that name the analyser stand-ins of the build,
 * one project per application, and a service whose engine starts the build's kiln_process with short intervals.
 */
class EngineFixture
{
public:
    EngineFixture();
    ~EngineFixture();

    bool isValid() const { return m_app.isValid() && m_work.isValid(); }
    kiln_sceneanalysis& service() { return *m_service; }
    FixtureResultBackend& backend() { return m_backend; }
    kiln_general_types::GeneralSet& general() { return m_general; }
    /// Hands the current general settings to the service.
    void applyGeneral();
    void setConcurrency(int count);
    QString appPath(const QString& relative) const { return m_app.filePath(relative); }
    QString scenesFolder() const { return m_work.path() + QStringLiteral("/scenes"); }

    /// The project of an application: id "p<type in hex>", version "2018" ("3ds Max 2018" for 3ds Max).
    static kiln_general_types::Project project(int type);
    static QList<kiln_general_types::Project> allProjects();
    /// Writes a scene file whose content tells the stand-in what to do (see tools/analysers/standin.py).
    QString writeScene(const QString& name, const QJsonObject& standin = QJsonObject());
    /// A sound result for a scene of that application.
    static QJsonObject soundResult(int type);

private:
    TestAppFolder m_app;
    QTemporaryDir m_work;
    FixtureResultBackend m_backend;
    kiln_general_types::GeneralSet m_general;
    kiln_sceneanalysis* m_service = nullptr;
};
