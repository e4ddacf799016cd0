#pragma once

#include "kiln_sceneanalysis_export.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

#include "kiln_general_set.h"
#include "kiln_project_types.h"
#include "kiln_scene_types.h"

/**
 * What the analysis needs of the result readers: one reader per evaluated run (parse, complete the file lists,
 * convert for upload, stop), the cleaned result file and the job-submission document. The engine and the service
 * see the readers only through this seam; the result library plugs its readers in with setResultBackend().
 */
class KILN_SCENEANALYSIS_EXPORT kiln_result_reader : public QObject
{
    Q_OBJECT
public:
    ~kiln_result_reader() override = default;

    virtual void parseResult(kiln_general_types::ProjectSetting settings) = 0;
    virtual void checkMissingFiles(const QString& sevenZipProgram, const QString& resultFolder) = 0;
    virtual void switchResult(int maxPackageType) = 0;
    /// May be called from another thread while one of the steps runs.
    virtual void stop() = 0;

Q_SIGNALS:
    void sigGetGeneralConfig(QString key, QVariant& value);
    void sigLog(QString text, const wchar_t* file, int line);
    void sigAnalysisHelperProgress(kiln_scene_types::Scene scene);
};

class KILN_SCENEANALYSIS_EXPORT kiln_result_backend
{
public:
    virtual ~kiln_result_backend() = default;

    /// A reader that fills @p scene in place; the caller deletes it after use.
    virtual std::unique_ptr<kiln_result_reader> createReader(kiln_scene_types::Scene* scene) = 0;
    virtual void writeResultJson(const kiln_scene_types::Scene& scene, bool uploadSceneOnly, int maxPackageType) = 0;
    virtual QString makeCommitJson(const kiln_scene_types::Scene& scene, const kiln_general_types::GeneralSet& general,
                                   int packageType, bool gpu, int graphics, const QString& renderer) = 0;
    virtual void fillPreRenderFrames(kiln_scene_types::Scene& scene, int mode) = 0;
};
