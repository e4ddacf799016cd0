#include "kiln_prerender.h"

#include "kiln_preframes.h"

namespace {

template <typename Unit> void fillUnit(Unit& unit, int mode)
{
    if (mode == 1 && (unit.pre_frame.isEmpty() || unit.pre_frame == QLatin1String("false")))
        makePreRenderFrames(unit.start_frame.toInt(), unit.end_frame.toInt(), unit.by_frame_step.toInt(),
                            unit.pre_frame, true);
}

} // namespace

void makePreRenderFrames(int start, int end, int step, QString& text, bool wanted)
{
    if (start == end || step <= 0 || !wanted) {
        text = QStringLiteral("false");
        return;
    }
    PreFrameSet frames;
    kiln_preframes helper;
    helper.makePreFrames(start, end, step, frames);
    text = frames.text;
}

void fillPreRenderFrames(kiln_scene_types::Scene& scene, int mode)
{
    auto& result = scene.AnalysisResult;
    switch (scene.SceneType) {
    case 0x1000:
        for (auto& camera : result.render_setting.cameras)
            fillUnit(camera, mode);
        break;
    case 0x2000:
        for (auto& layer : result.layers)
            fillUnit(layer.render_setting, mode);
        break;
    case 0x4000:
        for (auto& node : result.nodes)
            fillUnit(node, mode);
        break;
    case 0x10001:
        for (auto& image : result.clarisse_setting.images) {
            for (auto& layer : image.layers)
                fillUnit(layer.render_setting, mode);
        }
        break;
    case 0x8000: {
        auto& rs = result.render_setting;
        makePreRenderFrames(rs.start_frame.toInt(), rs.end_frame.toInt(), rs.by_frame_step.toInt(), rs.pre_frame, true);
        break;
    }
    default:
        break;
    }
}
