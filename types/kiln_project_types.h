#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

namespace kiln_general_types {

/// The settings of a project; a scene carries its own copy as its parameter set.
struct ProjectSetting
{
    QString soft_version;
    QString soft_path;
    QString soft_id;
    QString output_dir;
    QString node_pool; ///< a pool id
    QString sub_task_frame = QStringLiteral("1");
    bool gpu = false;
    QString graphics; ///< graphics cards per render node
    int from = 0;     ///< 0 the client's own analysis, 1 a DCC plug-in's
    QString proj_dir;
    bool autoload_plugin = false; ///< Maya: load the application's plug-ins automatically
    QString renderer;             ///< the GPU renderer
    bool design_sketch = false;
    bool split_render = false;
    int blocks = 4;
    int split_pixel = 2; ///< pixel overlap of split rendering
};

/// A project (tag) of the service.
struct Project
{
    QString ProjId;
    QString ProjName;
    int ProjType = 0;    ///< a RENDERTYPE value
    QStringList Suffixs; ///< scene-file suffixes
    ProjectSetting ProjSetting;
};

} // namespace kiln_general_types

Q_DECLARE_METATYPE(kiln_general_types::Project)
