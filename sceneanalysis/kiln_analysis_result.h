#pragma once

#include "kiln_sceneanalysis_export.h"

#include "kiln_result_backend.h"
#include "kiln_scene_types.h"

#include <QJsonObject>
#include <QMutex>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QThread>
#include <QVariant>

#include <atomic>

class kiln_asshelper;
class kiln_rshelper;
class QXmlStreamReader;

/**
 * Reads what an analyser left for one scene and turns it into the scene's analysis result, in three steps that
 * the analysis engine calls in this order on its worker: parseResult() reads the result file, checkMissingFiles()
 * completes the referenced and missing files (Arnold scene files, Redshift proxies, numbered sequences and tiles),
 * switchResult() gives every file its destination on the service's storage. The engine then deletes the object.
 *
 * The result file ("<scene>.ret", format AnalysisResultFile) is one JSON object written by the analysers of
 * 3ds Max, Maya, Houdini, Cinema 4D and Elara; Clarisse's information text is converted by the Clarisse reader.
 * Analysers may write Windows paths with single, unescaped backslashes: before parsing, every backslash becomes
 * "/" except in the sequence backslash-quote. An analyser must therefore write no JSON escape other than \" (an
 * escaped backslash would read "//", a \uXXXX escape "/uXXXX").
 *
 * The object lives in a thread of its own, but its steps run on the caller's thread. stop() may come from any
 * thread: it sets a flag that every long loop tests between items, and stops the scanners. Its signals
 * (sigGetGeneralConfig, sigLog with the unit "kiln_analysisresult", sigAnalysisHelperProgress) are the reader's.
 */
class KILN_SCENEANALYSIS_EXPORT kiln_analysis_result : public kiln_result_reader
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_analysis_result)

public:
    /// @p scene is changed in place by the steps and must outlive the object.
    explicit kiln_analysis_result(kiln_scene_types::Scene* scene);
    ~kiln_analysis_result() override;

    /// Reads the scene's result file into its AnalysisResult (@p ps: a copy of the scene's parameter set).
    void parseResult(kiln_general_types::ProjectSetting ps) override;
    /// Scans Arnold scene files and Redshift proxies, expands sequences and tiles, rewrites the result file with
    /// the expanded lists and removes the unpacking folder "<workFolder>/ass_files".
    /// @param archiveTool the 7-Zip program that unpacks ".ass.gz" archives
    /// @param workFolder the folder that holds the scene's result file
    void checkMissingFiles(const QString& archiveTool, const QString& workFolder) override;
    /// Re-checks the file lists on disk and gives the scene and every referenced file its destination.
    /// @param maxPackageType the setting "maxpackagetype": 3ds Max upload folder 0 project, 1 scene and tag
    void switchResult(int maxPackageType) override;
    /// Ends the steps at their next item; final.
    void stop() override;
    bool isStopped() const { return m_stopped; }

    /// Writes the cleaned result file of @p scene ("<app>/script/temp/<scene name>/<scene id>.json"): the files
    /// the upload sends and where each goes. Needs no object.
    static void writeResultJson(kiln_scene_types::Scene scene, bool sceneOnly, int maxPackageType);

    /// The upload folder's key that @p scene already has (its own, or the one in its stored destination folder);
    /// empty when it has none yet.
    static QString keptOutputKey(const kiln_scene_types::Scene& scene);

    /// Converts Clarisse's information text (or reads an earlier conversion) into the scene's result.
    void convertClarisseResult(kiln_general_types::ProjectSetting ps);

    /// The Redshift command-line settings read at construction.
    int rsAnalysisLevel() const { return m_rsAnalysisLevel; }
    int rsCommandSearchMode() const { return m_rsCommandSearchMode; }
    QString rsCommand() const { return m_rsCommand; }
    QString rsCommandArgs() const { return m_rsCommandArgs; }
    /// The file name of the Redshift command-line program the client ships in "<application folder>/rs/".
    static QString redshiftProgramName();
    /// 2: numbered sequences are reduced and searched ("kiln.general/AssNoorSequence" 2 or more), else 1.
    int sequenceMode() const { return m_sequenceMode; }

private:
    void loadRedshiftSettings(QSettings& settings);
    void log(const QString& text, int line);

    // switchResult
    void assignDestinations(QList<kiln_scene_types::SceneFile>& list);
    QString toServerFolder(const QString& path);
    void replaceWithDestination(QString& path);

    // checkMissingFiles
    void createScanners(bool arnold, bool redshift);
    void onScannerLog(const QString& text);
    void runArnoldLoop(const QString& archiveTool, const QString& workFolder, QSet<QString> archives,
                       QSet<QString> sceneFiles);
    void addPatternMatches(const QStringList& found);
    void rewriteResultFile();
    void removeUnpackFolder(const QString& workFolder);

    // Clarisse
    void readClarisseJson(const QJsonObject& document, kiln_scene_types::SceneResult& result);
    void readClarisseProject(QXmlStreamReader& reader, kiln_scene_types::SceneResult& r);
    void readClarisseDependencies(QXmlStreamReader& reader, kiln_scene_types::SceneResult& r);
    void readClarisseImage(QXmlStreamReader& reader, kiln_scene_types::SceneResult& r);
    void readClarisseLayer(QXmlStreamReader& reader, kiln_scene_types::SceneLayer& image);
    void readClarisseSettings(QXmlStreamReader& reader, kiln_scene_types::SceneResult& r);
    void skipXmlElement(QXmlStreamReader& reader);
    void readClarisseDeepOutput(kiln_scene_types::SceneResult& r, const QString& projectText);
    void removeClarisseOutputs(kiln_scene_types::SceneResult& r);
    void writeClarisseJson();

    kiln_scene_types::Scene* const m_scene;
    kiln_asshelper* m_assHelper = nullptr;
    kiln_rshelper* m_rsHelper = nullptr;
    QThread m_thread;
    std::atomic<bool> m_stopped{false};
    int m_sequenceMode = 1;
    /// The 3ds Max upload folder of the current switchResult: 0 project name, 1 scene name and key, else none.
    int m_folderMode = 1;
    int m_rsAnalysisLevel = -1;
    int m_rsCommandSearchMode = 1;
    QString m_rsCommand;
    QString m_rsCommandArgs;
    bool m_rsCommandIsDefault = false; ///< no RsCommand setting: the program shipped in the application folder
    /// Guards the scene's progress text while scanners report from their threads.
    QMutex m_progressMutex;
    /// The Clarisse project's own file name and version, kept for the converted result file.
    QString m_clarisseFilename;
    QString m_clarisseVersion;
};
