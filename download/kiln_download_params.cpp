#include "kiln_download_params.h"

#include "kiln_download_log.h"
#include "kiln_project_types.h"

Q_LOGGING_CATEGORY(lcDownload, "kiln.download", QtInfoMsg)

namespace kiln_download {

void registerMetaTypes()
{
    qRegisterMetaType<DownloadTask>("DownloadTask");
    qRegisterMetaType<DownloadFile>("DownloadFile");
    qRegisterMetaType<DownloadTask>("kiln_download::DownloadTask");
    qRegisterMetaType<DownloadFile>("kiln_download::DownloadFile");
    qRegisterMetaType<QList<DownloadTask>>("QList<DownloadTask>");
    qRegisterMetaType<QList<DownloadFile>>("QList<DownloadFile>");
    qRegisterMetaType<QList<DownloadTask>>("QList<kiln_download::DownloadTask>");
    qRegisterMetaType<QList<DownloadFile>>("QList<kiln_download::DownloadFile>");
    qRegisterMetaType<QList<QString>>("QList<QString>");
    qRegisterMetaType<FilterParam>("FilterParam");
    qRegisterMetaType<FilterParam>("kiln_download::FilterParam");
    qRegisterMetaType<SortParam>("SortParam");
    qRegisterMetaType<SortParam>("kiln_download::SortParam");
    qRegisterMetaType<FilterPairs>("QList<QPair<QString, FilterParam> >");
    qRegisterMetaType<FilterPairs>("QList<QPair<QString,kiln_download::FilterParam> >");
    qRegisterMetaType<StatusBuckets>("QMap<int, QList<QString> >");
    qRegisterMetaType<StatusBuckets>("QMap<int,QList<QString> >");
    qRegisterMetaType<QMap<QString, DownloadFile>>("QMap<QString, DownloadFile>");
    qRegisterMetaType<QMap<QString, DownloadFile>>("QMap<QString,kiln_download::DownloadFile>");
    qRegisterMetaType<QList<kiln_general_types::Project>>("QList<Project>");
    qRegisterMetaType<QList<kiln_general_types::Project>>("QList<kiln_general_types::Project>");
    qRegisterMetaType<kiln_general_types::Project>("kiln_general_types::Project");
    qRegisterMetaType<QMap<QString, int>>("QMap<QString,int>");
    qRegisterMetaType<const wchar_t*>("const wchar_t*");
}

} // namespace kiln_download
