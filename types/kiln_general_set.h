#pragma once

#include <QMap>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QStringList>

#include "kiln_auth_types.h"
#include "kiln_render_type.h"

namespace kiln_general_types {

/// One node pool of the service; `index` is its position in the service's pool list (the sort key).
struct NodePool
{
    QString pool_id;
    QString pool_name;
    int pool_type = 0; ///< 3 and 4 are GPU pools
    int index = 0;
};

/**
 * The client's general settings together with the account figures, the service's node pools, the installed
 * renderers per application and the client's tool paths. The main window owns the one long-lived instance; pages
 * and bridges read it through its address, queued receivers get copies.
 */
struct GeneralSet
{
    /// One package of free render time, or all of them together.
    struct ComboUsage
    {
        QString combo_name;
        double used = 0.0;
        double total = 0.0;
        double progress = 0.0; ///< used share, 0 to 1 (1 when used up)
    };

    /// The log-in in force and the account figures of the user-information reply.
    struct UserInfo : public AuthSet::LoginInfo
    {
        double credit_balance = 0.0;
        double rmb_balance = 0.0;
        double usd_balance = 0.0;
        double total_balance = 0.0;
        ComboUsage current;
        ComboUsage all;
    };

    struct AnalysisTimeout
    {
        bool enabled = false;
        qint64 time = -1;
    };

    struct RenderTimeout
    {
        bool enabled = false;
        qint64 time = 0;
        int flag = -1;
    };

    /// Installed versions of one application: version text -> (install path, id).
    using RenderList = QMap<QString, QPair<QString, QString>>;

    int autoinstallplugin = 0;
    int maxpackagetype = 1;
    bool compressscene = false;
    bool analysiserror = false;
    bool clipboardsubmitting = false;
    bool uploadsenceonly = false;
    bool prerender = false;
    bool priorityrendering = false;
    bool houdinical = false;
    bool resolvenodes = false; ///< a Houdini node of the scene resolves (set only in the parameter dialog's copy)
    bool setargument = false;
    bool reanalysis = false;
    bool downloadpathsuffix = false;
    QString defaultdownloadpath;
    QString defaultdownloadpathsuffix;
    QString custompath;
    QString analysiscachepath;
    int autodownload = 0;
    bool uploadconcurrent = false;
    bool downloadconcurrent = false;
    bool showSelectProjDialog = false;
    bool reserved = false;
    int layerop = 0;
    int layeropclarisse = 0;
    int countperpage = 10;
    AnalysisTimeout analysisTimeout;
    RenderTimeout renderTimeout;
    QPair<bool, int> balance{false, 0}; ///< balance check on, remaining-balance threshold (-1 when off)
    QStringList oldMaxVersions;
    QMap<QString, QStringList> pyVersions;
    QMap<RENDERTYPE, QString> parserScripts;
    QString scriptPath;
    QString scriptTempPath;
    UserInfo userInfo;
    QMap<QString, NodePool> pools; ///< keyed by pool_id
    RenderList renderListMax;
    RenderList renderListMaya;
    RenderList renderListHoudini;
    RenderList renderListC4d;
    RenderList renderListElara;
    RenderList renderListClarisse;
    QMap<QString, QString> toolPaths;
};

} // namespace kiln_general_types

Q_DECLARE_METATYPE(kiln_general_types::NodePool)
Q_DECLARE_METATYPE(kiln_general_types::GeneralSet)
Q_DECLARE_METATYPE(kiln_general_types::GeneralSet::UserInfo)
