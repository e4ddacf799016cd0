#pragma once

#include "kiln_sceneanalysis_export.h"

#include <QString>
#include <QStringList>

#include "kiln_general_set.h"
#include "kiln_project_types.h"
#include "kiln_scene_types.h"

/**
 * The analyser of each application: its program and arguments, the scene's result file and what the analyser
 * needs before it runs (the 3ds Max script, the Cinema 4D hand-over file). Paths that go into code (Python,
 * MEL, MAXScript) are escaped for that language; every other path is an argument of its own.
 */
class KILN_SCENEANALYSIS_EXPORT kiln_analysercmd
{
public:
    enum Result { Failed = -1, Reuse = 5, Built = 6 };

    /// Error bits that the 3ds Max builder sets when the project's version is not installed.
    static constexpr int noSoftwareBits = 0x10008000;

    struct Input
    {
        kiln_general_types::Project project;
        kiln_general_types::GeneralSet general;
        QString runFolder;       ///< the runner's working folder, where `c4d.dat` goes
        QString elaraAnalyser;   ///< the Elara analyser program
        bool mipSwitch = false;  ///< "kiln.sceneanalysis/mipswitch"
        bool allowReuse = false; ///< reuse an earlier result and delete stale files
    };

    /// Fills @p program and @p arguments; sets the scene's ResultFile (and its ErrorCode for a missing 3ds Max).
    static Result build(kiln_scene_types::Scene& scene, const Input& input, QString& program, QStringList& arguments);

    /// The scene's folder under the script temp folder, or empty when its name is not a plain, quote-free file name.
    static QString workFolder(const kiln_scene_types::Scene& scene);
    /// The scene's result file: the MD5 of its id and the project's application version, with ".ret".
    static QString resultFileName(const kiln_scene_types::Scene& scene, const QString& softVersion);
    /// A scene name that may become a folder and stand inside analyser code: no quotes, separators, "." or "..".
    static bool isUsableSceneName(const QString& name);

    static QString toSlashPath(const QString& path);
    static QString escapeCjk(const QString& text);
    /// A Python unicode literal u'...' of @p text (backslash, quote and every non-ASCII character escaped).
    static QString pythonLiteral(const QString& text);
    /// The body of a MEL or MAXScript double-quoted string (backslash and double quote escaped).
    static QString quotedStringBody(const QString& text);
    static QString probeModuleFolder(const kiln_general_types::GeneralSet& general, const QString& softVersion);
    /// The file that the Cinema 4D probe reads in the run folder.
    static QString c4dRequestFile(const QString& runFolder);

private:
    static bool writeMaxScript(const QString& scriptFile, const Input& input, const QString& resultFile,
                               const QString& sceneFile);
};
