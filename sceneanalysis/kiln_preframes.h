#pragma once

#include "kiln_sceneanalysis_export.h"

#include <QBitArray>
#include <QObject>
#include <QString>

/// The pre-render frames of a range: the chosen frames joined by "," and the rendered frames (bit i: start + i).
struct PreFrameSet
{
    QString text;
    QBitArray rendered;
};

/**
 * Chooses the frames that the farm renders first: the first frame, the rendered frame nearest the middle of the
 * range and the last rendered frame.
 */
class KILN_SCENEANALYSIS_EXPORT kiln_preframes : public QObject
{
    Q_OBJECT
public:
    /// Ranges longer than this come from broken results and are refused.
    static constexpr int maxFrames = 10000000;

    explicit kiln_preframes(QObject* parent = nullptr);

    /// Leaves @p out unchanged for an empty or absurd range and for a step below 1.
    void makePreFrames(int start, int end, int step, PreFrameSet& out) const;
    bool isRenderedFrame(const QBitArray& rendered, int start, int frame) const;
};
