#pragma once

#include <QMap>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QStringList>

#include "kiln_auth_types.h"
#include "kiln_render_type.h"

namespace kiln_general_types {

/// One node pool of the service; fields the pool-list reply lacks stay empty or 0.
struct NodePool
{
    QString pool_id;
    QString pool_name;
    qint32 pool_type = 0;
    qint32 index = 0; ///< the pool's position in the reply's list
};

/**
 * The client's general settings together with the account figures, the service's node pools, the installed
 * renderers per application and the paths of the client's tools. The main window owns the one long-lived
 * instance and assembles it from the settings store; pages read it through its address or get copies.
 * The names of the settings fields are the settings keys they come from.
 */
struct GeneralSet
{
    /// The logged-in user (the log-in in force) and the balances of the user-information reply.
    struct UserInfo : AuthSet::LoginInfo
    {
        /// One free-render-time package entry.
        struct Combo
        {
            QString combo_name;
            double used = 0.0;
            double total = 0.0;
            double progress = 0.0; ///< the used share, 0 to 1
        };

        double credit_balance = 0.0;
        double rmb_balance = 0.0;
        double usd_balance = 0.0;
        double total_balance = 0.0;
        Combo current; ///< the package in use
        Combo all;     ///< all packages together
    };

    struct AnalysisTimeout
    {
        bool enabled = false;
        qint64 time = -1; ///< -1 while disabled
    };

    struct RenderTimeout
    {
        bool enabled = false;
        qint64 time = 0;
        qint32 flag = -1; ///< 1 once the record has been assembled
    };

    /// Renderer name -> (version, path) as the settings report the installed ones.
    using RenderList = QMap<QString, QPair<QString, QString>>;

    qint32 autoinstallplugin = 0;
    qint32 maxpackagetype = 1;
    bool compressscene = false;
    bool analysiserror = false;
    bool clipboardsubmitting = false;
    bool uploadsenceonly = false;
    bool prerender = false;
    bool priorityrendering = false; ///< false whenever prerender is false
    bool houdinical = false;        ///< false whenever autodownload is 0
    bool setargument = false;
    bool reanalysis = false;
    bool downloadpathsuffix = false;
    QString defaultdownloadpath;
    QString defaultdownloadpathsuffix;
    QString custompath;
    QString analysiscachepath;
    qint32 autodownload = 0;        ///< 1 when finished frames download automatically
    bool uploadconcurrent = false;  ///< uploads in the transfer facade's direct mode when true
    bool downloadconcurrent = false;
    bool showSelectProjDialog = false;
    bool reserved = false;          ///< part of the record's layout; nothing sets or reads it
    qint32 layerop = 0;
    qint32 layeropclarisse = 0;
    qint32 countperpage = 10;       ///< jobs per page, 10 to 200
    AnalysisTimeout analysisTimeout;
    RenderTimeout renderTimeout;
    /// first: the balance check is on; second: the remaining-balance threshold, -1 while the check is off.
    QPair<bool, int> balance = qMakePair(false, 0);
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
    QMap<QString, QString> toolPaths; ///< "7z" and "gz"
};

} // namespace kiln_general_types

Q_DECLARE_METATYPE(kiln_general_types::NodePool)
Q_DECLARE_METATYPE(kiln_general_types::GeneralSet)
Q_DECLARE_METATYPE(kiln_general_types::GeneralSet::UserInfo)
