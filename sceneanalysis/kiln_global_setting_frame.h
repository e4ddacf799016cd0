#pragma once

#include <QMetaType>
#include <QString>

namespace kiln_scene_types {

/**
 * What the parameter dialog's global bar pushes into its checked rows: a frame range and step, a layer camera
 * and three pre-render frames, or (design sketch only) a block count in `maxNodes`. Texts as typed, trimmed.
 */
struct Global_Setting_Frame
{
    QString startFrame;
    QString endFrame;
    QString frameStep;
    QString cameraName;
    QString preFrame1;
    QString preFrame2;
    QString preFrame3;
    QString maxNodes;
};

} // namespace kiln_scene_types

Q_DECLARE_METATYPE(kiln_scene_types::Global_Setting_Frame)
