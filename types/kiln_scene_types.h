#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include "kiln_project_types.h"
#include "kiln_types_export.h"

/// The scene in analysis and the records of its analysis result. Numbers from analysis results stay texts.
namespace kiln_scene_types {

struct SceneFile
{
    SceneFile() = default;
    /// The file at @p path: runs of either separator become one native separator, the two leading separators of
    /// a share are kept, surrounding blanks go.
    KILN_TYPES_EXPORT explicit SceneFile(const QString& path);
    /// The three members as they stand (a stored file list).
    SceneFile(const QString& p, const QString& destPath, const QString& destFile)
        : path(p)
        , dest_path(destPath)
        , dest_file(destFile)
    {
    }

    QString path;
    QString dest_path;
    QString dest_file;
};

struct SceneCamera
{
    QString name;
    QString renderable;
    QString width;
    QString height;
    QString instance;
    QString start_frame;
    QString end_frame;
    QString by_frame_step;
    QString customer_frame;
    QString rend_time_type;
    QString pre_frame;
    QString sub_task_frame;
    QString split_render;
    QString split_block;
    QString is_region;
    QString frame;
    QString image_format;
    QString filename_prefix;
};

struct RenderSetting
{
    QString renderer;
    QString renderer_full_name;
    QString rend_time_type;
    QString start_frame;
    QString end_frame;
    QString by_frame_step;
    QString frame_padding;
    QString customer_frame;
    QString pre_frame;
    QString is_region;
    QString sub_task_frame;
    QString output_file_prefix;
    QString image_format;
    QString image_width;
    QString image_height;
    QString gamma_enable;
    QList<SceneCamera> cameras;
    QString select_camera;
    QString render_path;
    QString save_to_disk;
    QString lut;
    QString output;
    QString output_name;
    QString enable_deep_output;
    QString save_deep_data_as;
    QString pure_name;
    QString save_deep_data_as_name;
    bool save_to_disk_found = false; ///< Clarisse: an image or layer saves to disk
};

/// A Houdini output node.
struct SceneNode
{
    QString node_name;
    QString renderable;
    QString start_frame;
    QString end_frame;
    QString by_frame_step;
    QString pre_frame;
    QString sub_task_frame;
    QString image_format;
    QString is_gpu;
    QString type_name;
    QString output_file;
    QString render_type;
    QString output_path;
    QString group;
    QString attr;
};

struct SceneSubLayer
{
    QString layer_name;
    QString renderable;
    RenderSetting render_setting;
};

/// A Clarisse image with its layers.
struct SceneLayer
{
    RenderSetting render_setting;
    QList<SceneSubLayer> layers;
};

struct VraySetting
{
    QString dont_render_image;
    QString gi_on;
    QString gi_primary_type;
    QString gi_secondary_type;
    QString irradmap_mode;
    QString irradmap_load_filename;
    QString lightcache_mode;
    QString lightcache_load_filename;
    QString photonmap_mode;
    QString photonmap_load_filename;
    QString frame_step = QStringLiteral("5");
    QString image_scale = QStringLiteral("33%");
};

struct CoronaSetting
{
    QString time_limit;
    QString pass_limit;
    QString noise_level_limit;
};

struct SceneErrors
{
    QStringList layers;
    QString lack_default_layer;
    QList<int> codes;
};

struct ClarisseSetting
{
    QList<SceneLayer> images;
    QString fps;
    QString motion_blur_sample;
    QString motion_blur_direction;
    QString motion_blur_length;
    QString texture_cache;
};

/// The parsed analysis result of a scene.
struct SceneResult
{
    QString application;
    QString product;
    QString version;
    QString customer_identifier;
    QString name;
    QString unresolved_name;
    QString short_name;
    QString directory;
    QString image_directory;
    QString renderer_version;
    QList<SceneFile> reference_file;
    QStringList analysis_file;
    QStringList missing_file;
    QStringList russian_file;
    QStringList drivers;
    RenderSetting render_setting;
    QList<SceneNode> nodes;
    CoronaSetting corona_setting;
    VraySetting vray_setting;
    QList<SceneSubLayer> layers;
    SceneErrors errors;
    ClarisseSetting clarisse_setting;
};

/// The project record under the name that the duplicate-job signals of the scene list spell.
using Project = kiln_general_types::Project;

/// One scene file in analysis. Two scenes are equal when their ids are.
struct Scene
{
    QString ProjId;
    QString ProjName;
    QString SceneId;
    QString SceneName;
    kiln_scene_types::SceneFile SceneFile;
    int SceneType = 0;      ///< a RENDERTYPE value
    int AnalysisStatus = 1; ///< 1 waiting for analysis ... 11 stopped for removal
    QString ProgressText = QStringLiteral("-");
    QDateTime StartTime;
    QDateTime EndTime;
    SceneResult AnalysisResult;
    int ErrorCode = 0; ///< bit set of findings
    QString ResultFile;
    QString ErrorMsg;
    int AutoDownload = 0;
    int stype = 0;
    QString analysis_id;
    QString OutputKey;
    bool HoudiniCal = false;
    bool SetParam = false;
    kiln_general_types::ProjectSetting ParamSet;
    bool CommitAfterApply = false;
    int CompressState = 0;
    QString CompressFile;

    bool operator==(const Scene& other) const { return SceneId == other.SceneId; }
    bool operator!=(const Scene& other) const { return !(*this == other); }
};

} // namespace kiln_scene_types

Q_DECLARE_METATYPE(kiln_scene_types::Scene)
