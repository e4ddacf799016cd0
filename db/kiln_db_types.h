#pragma once

#include <QList>
#include <QMetaType>
#include <QSqlRecord>

namespace DB_Space {

/// Every table of every store; the value travels with the rows between the facade and the stores.
enum TABLE_TYPE : int {
    TB_JOBS = 0,           ///< upload store, tb_jobs
    TB_UPLOAD_FILES = 1,   ///< upload store, tb_files
    TB_TASKS = 2,          ///< download store, tb_tasks
    TB_DOWNLOAD_FILES = 3, ///< download store, tb_files
    TB_USERS = 4,          ///< users store, tb_users
    TB_SERVERS = 5,        ///< users store, tb_servers
    TB_SCENE = 6,          ///< analysis store, tb_scene
    TB_PROJECT = 7,        ///< analysis store, tb_project
    TB_WEB = 8,            ///< web store, tb_web
    TB_AD = 9,             ///< advertisement store, tb_ad
    TB_DATA = 10,          ///< advertisement store, tb_data
};

} // namespace DB_Space

// The stores' and the facade's signatures name the type "TABLE_TYPE", as their signature-string connections do.
typedef DB_Space::TABLE_TYPE TABLE_TYPE;

Q_DECLARE_METATYPE(DB_Space::TABLE_TYPE)
// Rows travel between the facade and the stores as lists of records.
Q_DECLARE_METATYPE(QSqlRecord)
