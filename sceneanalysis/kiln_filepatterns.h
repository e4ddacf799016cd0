#pragma once

#include "kiln_sceneanalysis_export.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>

/**
 * Numbered sequences and tile sets in file names. Names come from analysis results, so every literal part of a
 * name is escaped before it becomes pattern text; only the frame or tile placeholder turns into a pattern.
 */
namespace kiln_filepatterns {

/// One path per numbered sequence "<stem>.<digits>.<ending>" (the first frame met), plus every path that is not
/// numbered. Stops early when @p stopped becomes true.
KILN_SCENEANALYSIS_EXPORT QSet<QString> reduceSequences(const QSet<QString>& paths, const QString& ending,
                                                        const std::atomic<bool>& stopped);

/// Searches the folders of @p missing for the files of every name that holds a frame placeholder ("####",
/// "%04d") or a tile word ("<udim>"); names that found files are removed from @p missing. Returns the files
/// found.
KILN_SCENEANALYSIS_EXPORT QSet<QString> searchPatterns(QStringList& missing, const std::atomic<bool>& stopped);

/// The existing files that a name with tile tokens stands for: "<udim>" 1001, 1002 ... and "<u>"/"<v>" 0 to 9 up
/// to the first tile that does not exist; "<attr...>" tokens are dropped. A name without "<" is kept as it is.
KILN_SCENEANALYSIS_EXPORT QStringList expandTokens(const QString& path);

} // namespace kiln_filepatterns
