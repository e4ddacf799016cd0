#pragma once

#include <QDialog>
#include <QList>
#include <QPair>

#include <functional>

#include "kiln_camera_dialog.h"
#include "kiln_camera_size.h"
#include "kiln_downloadpath.h"
#include "kiln_fill_frame.h"
#include "kiln_frame_log.h"
#include "kiln_project_types.h"
#include "kiln_render_type.h"
#include "kiln_messagebox_dialog.h"
#include "kiln_priority.h"
#include "kiln_scene_types.h"
#include "kiln_sceneanalysis.h"
#include "kiln_sceneanalysis_widget.h"
#include "kiln_selectproject.h"
#include "kiln_setcolumn.h"
#include "kiln_vray_set.h"
#include "kiln_warning_info.h"

/// The dialogs that the window's pages open, and the scenes whose parameter dialogs the tests open.
namespace window_dialogs {

/// Makers of the pages' dialogs, each a new child of @p parent (the window, with its scene page).
inline QList<std::function<QDialog*()>> makers(QWidget* parent)
{
    static int priority = 50;
    static const kiln_scene_types::SceneResult result;
    return {
        [parent] { return new kiln_priority(priority, parent); },
        [parent] {
            return new kiln_setcolumn({{"Project", "tag_name", "tag_name", 100}, {"Job Num", "job_id", "job_id", 80}},
                                      {"Project"}, parent, QPoint());
        },
        [parent] { return new kiln_fill_frame(parent, 0, QString()); },
        [parent] { return new kiln_frame_log(QStringLiteral("0001.png"), parent); },
        [parent] {
            // Titled as its callers title theirs: a box shows no title of its own.
            auto* box = new kiln_messagebox_dialog(parent);
            box->setTitle(box->windowTitle());
            return box;
        },
        [parent] { return new kiln_camera_dialog(parent); },
        [parent] {
            return new kiln_downloadpath({"job_id", "scene_name"}, QString(), parent);
        },
        [parent] { return new kiln_vray_set(result, parent); },
        [parent] {
            // Its re-check writes through the scene page's analysis service.
            kiln_sceneanalysis* service = parent->findChild<kiln_sceneanalysis_widget*>()->service();
            return new kiln_warning_info(service->resultWriter(), false, 1, parent);
        },
        [parent] { return new kiln_selectproject(parent); },
        [parent] { return new kiln_camera_size(parent); },
    };
}

/// Frames @p first to @p last (1-100) by 1 into EXR pictures, on a camera, an output node or a render setting.
template <typename Item> Item rendering(Item item, const QString& first = "1", const QString& last = "100")
{
    item.start_frame = first;
    item.end_frame = last;
    item.by_frame_step = QStringLiteral("1");
    item.image_format = QStringLiteral("exr");
    return item;
}

/// A scene of @p type with what its parameter dialog shows in a row: a camera, a layer, an output node or a
/// Clarisse image with a layer, each with long names and outputs, rendering frames @p first to @p last.
inline kiln_scene_types::Scene sceneOf(int type, const QString& first = "1", const QString& last = "100")
{
    kiln_scene_types::Scene scene;
    scene.SceneType = type;
    scene.SceneFile.path = QStringLiteral("/scenes/shot.max");
    kiln_scene_types::SceneResult& result = scene.AnalysisResult;
    kiln_scene_types::SceneCamera camera = rendering(kiln_scene_types::SceneCamera(), first, last);
    camera.name = QStringLiteral("persp");
    camera.renderable = QStringLiteral("1");
    camera.width = QStringLiteral("1920");
    camera.height = QStringLiteral("1080");
    result.render_setting = rendering(kiln_scene_types::RenderSetting(), first, last);
    result.render_setting.cameras = {camera};
    result.render_setting.image_width = camera.width;
    result.render_setting.image_height = camera.height;
    result.render_setting.output_file_prefix = QStringLiteral("shot_beauty_v001");
    result.layers = {{QStringLiteral("beauty"), QStringLiteral("1"), result.render_setting}};
    kiln_scene_types::SceneNode node = rendering(kiln_scene_types::SceneNode(), first, last);
    node.node_name = QStringLiteral("/out/mantra_ipr");
    node.renderable = QStringLiteral("1");
    node.is_gpu = QStringLiteral("0");
    node.output_file = QStringLiteral("/renders/shot.$F4.exr");
    result.nodes = {node};
    kiln_scene_types::SceneLayer image;
    image.render_setting = result.render_setting;
    image.render_setting.pure_name = QStringLiteral("project://scene/image");
    image.render_setting.save_to_disk = QStringLiteral("1");
    image.render_setting.output = QStringLiteral("/renders/forest/image.####.exr");
    image.layers = {{QStringLiteral("layer_beauty"), QString(), image.render_setting}};
    result.clarisse_setting.images = {image};
    return scene;
}

/// The applications whose parameter dialogs the tests open, by name and render type (a design sketch is a 3ds Max
/// scene of a design-sketch project).
inline QList<QPair<QString, int>> applications()
{
    using namespace kiln_general_types;
    return {{"3ds Max", RENDER_MAX},      {"Maya", RENDER_MAYA},   {"Houdini", RENDER_HOUDINI},
            {"Cinema 4D", RENDER_C4D},    {"Elara", RENDER_ELARA}, {"Clarisse", RENDER_CLARISSE},
            {"design sketch", RENDER_MAX}};
}

} // namespace window_dialogs
