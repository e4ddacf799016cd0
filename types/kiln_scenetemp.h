#pragma once

#include "kiln_types_export.h"

#include <QString>
#include <QStringList>

/**
 * The analysis keeps a folder per scene under "<application dir>/script/temp": the cleaned result file and what
 * else the upload of that scene needs. A scene's name is the base name of a user's file and may be "..", hold
 * separators or be empty, so every writer and reader of that folder builds its path here and nowhere else.
 * The folders hold a user's scene paths and upload destinations: they are the user's alone (kiln_privatefiles).
 */
class KILN_TYPES_EXPORT kiln_scenetemp
{
public:
    /// @p sceneName as one safe folder name: kept as it stands when it is safe; otherwise separators, NUL and
    /// a name made only of dots are replaced by "_" (an empty name becomes "_").
    static QString folderName(const QString& sceneName);
    /// "<application dir>/script/temp/<folderName(sceneName)>".
    static QString sceneFolder(const QString& sceneName);
    /// Makes sceneFolder(@p sceneName) when missing; it and the temp folder above it are their owner's only.
    static bool makeSceneFolder(const QString& sceneName);
    /// The scene's cleaned result file: "<sceneFolder(sceneName)>/<sceneId>.json", or empty when the id is not
    /// a safe file name.
    static QString cleanedResultFile(const QString& sceneName, const QString& sceneId);
    /// Removes @p files, which a finished job no longer needs; a path that does not lie directly in a scene's
    /// folder is left alone, and so is a file that a waiting hand-over to the background transfer program names:
    /// one in its resume file (kiln_pending_handovers) or in @p handedOver, the caller's hand-overs not yet
    /// answered. Their folder goes too once no waiting hand-over lies in it and it holds no result of a scene
    /// (".json", ".ret") and nothing written after them: a scene of the same name may be in its analysis.
    static void removeUsed(const QStringList& files, const QStringList& handedOver = QStringList());
};
