#include "kiln_metatypes.h"

#include <QList>

#include "kiln_auth_types.h"
#include "kiln_download_types.h"
#include "kiln_log.h"
#include "kiln_project_types.h"
#include "kiln_render_type.h"
#include "kiln_scene_types.h"
#include "kiln_upload_types.h"

namespace kiln_metatypes {

void registerAll()
{
    using namespace kiln_general_types;
    kiln_log::registerMetaTypes();
    qRegisterMetaType<RENDERTYPE>("kiln_general_types::RENDERTYPE");
    qRegisterMetaType<AuthSet::Server>("kiln_general_types::AuthSet::Server");
    qRegisterMetaType<AuthSet::LoginInfo>("kiln_general_types::AuthSet::LoginInfo");
    qRegisterMetaType<AuthSet::UserSet>("kiln_general_types::AuthSet::UserSet");
    qRegisterMetaType<QVector<AuthSet::Server>>("QVector<kiln_general_types::AuthSet::Server>");
    qRegisterMetaType<QVector<AuthSet::UserSet>>("QVector<kiln_general_types::AuthSet::UserSet>");
    qRegisterMetaType<WebInfo>("kiln_general_types::WebInfo");
    qRegisterMetaType<QList<WebInfo>>("QList<kiln_general_types::WebInfo>");
    qRegisterMetaType<Project>("kiln_general_types::Project");
    qRegisterMetaType<QList<Project>>("QList<kiln_general_types::Project>");
    qRegisterMetaType<Project>("kiln_scene_types::Project");
    qRegisterMetaType<QList<Project>>("QList<kiln_scene_types::Project>");
    qRegisterMetaType<kiln_scene_types::Scene>("kiln_scene_types::Scene");
    qRegisterMetaType<QList<kiln_scene_types::Scene>>("QList<kiln_scene_types::Scene>");
    qRegisterMetaType<kiln_upload_types::Job>("kiln_upload_types::Job");
    qRegisterMetaType<QList<kiln_upload_types::Job>>("QList<kiln_upload_types::Job>");
    qRegisterMetaType<kiln_upload_types::File>("kiln_upload_types::File");
    qRegisterMetaType<QList<kiln_upload_types::File>>("QList<kiln_upload_types::File>");
    qRegisterMetaType<kiln_upload_types::Job*>("kiln_upload_types::Job*");
    qRegisterMetaType<QList<kiln_upload_types::Job*>>("QList<kiln_upload_types::Job*>");
    qRegisterMetaType<kiln_upload_types::File*>("kiln_upload_types::File*");
    qRegisterMetaType<QList<kiln_upload_types::File*>>("QList<kiln_upload_types::File*>");
    qRegisterMetaType<kiln_upload_types::FileTree>("kiln_upload_types::FileTree");
    qRegisterMetaType<kiln_upload_types::Update_Type>("kiln_upload_types::Update_Type");
    qRegisterMetaType<kiln_upload_types::SortType>("kiln_upload_types::SortType");
    // Signatures that name the upload records without their namespace.
    qRegisterMetaType<kiln_upload_types::Job>("Job");
    qRegisterMetaType<QList<kiln_upload_types::Job>>("QList<Job>");
    qRegisterMetaType<kiln_upload_types::File>("File");
    qRegisterMetaType<QList<kiln_upload_types::File>>("QList<File>");
    qRegisterMetaType<QList<kiln_upload_types::Job*>>("QList<Job*>");
    qRegisterMetaType<kiln_download::DownloadTask>("kiln_download::DownloadTask");
    qRegisterMetaType<QList<kiln_download::DownloadTask>>("QList<kiln_download::DownloadTask>");
    qRegisterMetaType<kiln_download::DownloadFile>("kiln_download::DownloadFile");
    qRegisterMetaType<QList<kiln_download::DownloadFile>>("QList<kiln_download::DownloadFile>");
    // Some signatures name the download records without their namespace.
    qRegisterMetaType<kiln_download::DownloadTask>("DownloadTask");
    qRegisterMetaType<QList<kiln_download::DownloadTask>>("QList<DownloadTask>");
    qRegisterMetaType<kiln_download::DownloadFile>("DownloadFile");
    qRegisterMetaType<QList<kiln_download::DownloadFile>>("QList<DownloadFile>");
}

} // namespace kiln_metatypes

namespace {
void registerOnLoad()
{
    kiln_metatypes::registerAll();
}
Q_CONSTRUCTOR_FUNCTION(registerOnLoad)
} // namespace
