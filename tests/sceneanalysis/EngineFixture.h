#pragma once

#include <functional>

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "TestAppFolder.h"
#include "kiln_general_set.h"
#include "kiln_project_types.h"
#include "kiln_scene_types.h"

class kiln_sceneanalysis;

/**
 * A temporary application folder laid out as the analysis expects it (script and temp folders, the 3ds Max
 * template, a probe folder, the Elara analyser), general settings that name the analyser stand-ins of the build,
 * one project per application, and a service whose engine starts the build's kiln_process with short intervals.
 */
class EngineFixture
{
public:
    EngineFixture();
    /// Sets up a service that @p make builds once the folders exist (a scene page's); the fixture does not delete it.
    explicit EngineFixture(const std::function<kiln_sceneanalysis*()>& make);
    ~EngineFixture();
    /// Sets up another page's service in the same folders (a restarted client); not deleted by the fixture.
    void adopt(kiln_sceneanalysis* service);

    bool isValid() const { return m_app.isValid() && m_work.isValid(); }
    kiln_sceneanalysis& service() { return *m_service; }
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
    void setUp();

    TestAppFolder m_app;
    QTemporaryDir m_work;
    kiln_general_types::GeneralSet m_general;
    kiln_sceneanalysis* m_service = nullptr;
    bool m_ownsService = true;
};
