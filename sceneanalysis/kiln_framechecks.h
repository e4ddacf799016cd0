#pragma once

#include "kiln_sceneanalysis_export.h"

#include <QString>
#include <QStringList>

/**
 * The checks of the render-parameter dialog and its rows, apart from any widget: custom frame sequences, frame
 * ranges, pre-render frames and output names. Frame texts are read base 10; a text that is not a number reads 0.
 */
namespace kiln_framechecks {

/// The largest range (end - start) that a job may render: 9999 frames.
constexpr int maxRangeSpan = 9998;

enum class RangeProblem { None, StartAfterEnd, TooLong };

/// The texts the rows and the global bar show for a range problem (translated by each in its own context).
KILN_SCENEANALYSIS_EXPORT const char* rangeMessage(RangeProblem problem);

/// The range check of the rows: start after end counts only when @p endEmpty is false.
KILN_SCENEANALYSIS_EXPORT RangeProblem checkRange(int start, int end, bool endEmpty);

/// True when @p sequence ("1,2-10x1,21-30x2,31-40x1a2") has at least one item and every item is well formed and
/// names at least one frame. Empty items between commas are left out.
KILN_SCENEANALYSIS_EXPORT bool checkCustomFrames(const QString& sequence);
/// The frame count of one item of a custom sequence, or -1 when it names none.
KILN_SCENEANALYSIS_EXPORT int countCustomFrameItem(const QString& item);
/// The pattern of a whole custom sequence, as the camera row's edit accepts it while typing.
KILN_SCENEANALYSIS_EXPORT QString customFramePattern();

/// True when every entry of @p frames (base-10 texts) is a frame that start..end by step renders; an empty list
/// passes, and with an empty range (end before start, step below 1) every entry fails.
KILN_SCENEANALYSIS_EXPORT bool allRendered(int start, int end, int step, const QStringList& frames);
/// The check of one pre-render edit: a step below 1 counts as 1.
KILN_SCENEANALYSIS_EXPORT bool isRenderedFrame(int start, int end, int step, int frame);

/**
 * Splits a pre-render text ("false", or up to three frames joined by ",") into the three edits of a row. Returns
 * false, leaving @p edits alone, for four parts or more: the edits are then left as they are.
 */
KILN_SCENEANALYSIS_EXPORT bool splitPreRenderText(const QString& text, QString (&edits)[3]);
/// The three edits' texts, trimmed, without empty ones; @p unique also drops repeats.
KILN_SCENEANALYSIS_EXPORT QStringList preRenderList(const QString (&edits)[3], bool unique);
/// The stored form of a pre-render list: the frames joined by ",", or "false" for none.
KILN_SCENEANALYSIS_EXPORT QString preRenderText(const QStringList& frames);

/// An output name is usable when it is not empty and holds none of \ / < > : " * ? |.
KILN_SCENEANALYSIS_EXPORT bool isValidOutputName(const QString& name);

} // namespace kiln_framechecks
