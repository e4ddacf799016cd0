#pragma once

#include "kiln_rendercore_export.h"

#include <QMap>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QVariant>
#include <Qt>

/// The kind of a table of the render-job page; kinds 1 and 2 share the page's lower view.
enum K_TYPE : int {
    K_JOB = 0,
    K_TASK = 1,
    K_INFO = 2,
};

/**
 * Item-data and header-data roles of the render-job models, shared with the header, the delegate, the page and the
 * services. The numbers are fixed: Qt::UserRole + 0 to + 35 (287 is unused).
 */
enum K_ROLE : int {
    ROLE_TEXT = Qt::UserRole,
    ROLE_VIEW_TYPE = Qt::UserRole + 1,
    ROLE_CHECKABLE = Qt::UserRole + 2,
    ROLE_ROW_RECORD = Qt::UserRole + 3,
    ROLE_CHECK_STATE = Qt::UserRole + 4,
    ROLE_SORTABLE = Qt::UserRole + 5,
    ROLE_SORT_ORDER = Qt::UserRole + 6,
    ROLE_CURRENT_SORT = Qt::UserRole + 7,
    ROLE_RESET_SORT = Qt::UserRole + 8,
    ROLE_FILTERABLE = Qt::UserRole + 9,
    ROLE_FILTER_ITEMS = Qt::UserRole + 10,
    ROLE_FILTER_CONDITIONS = Qt::UserRole + 11,
    ROLE_CLEAR_FILTER = Qt::UserRole + 12,
    ROLE_STATUS_FILTER = Qt::UserRole + 13,
    ROLE_CHECKED_KEYS = Qt::UserRole + 14,
    ROLE_CHECKED_JOBS = Qt::UserRole + 15,
    ROLE_CHECKED_COUNT = Qt::UserRole + 16,
    ROLE_CHECKED_STATUSES = Qt::UserRole + 17,
    ROLE_PROGRESS_PERCENT = Qt::UserRole + 18,
    ROLE_PROGRESS_COLUMN = Qt::UserRole + 19,
    ROLE_PROGRESS_TEXT = Qt::UserRole + 20,
    ROLE_PROGRESS_CHUNK_COLOR = Qt::UserRole + 21,
    ROLE_PROGRESS_GROOVE_COLOR = Qt::UserRole + 22,
    ROLE_PROGRESS_BORDER_COLOR = Qt::UserRole + 23,
    ROLE_PROGRESS_RADIUS = Qt::UserRole + 24,
    ROLE_COLUMN_KEY = Qt::UserRole + 25,
    ROLE_PROJECT_COLUMN = Qt::UserRole + 26,
    ROLE_STATUS_COLUMN = Qt::UserRole + 27,
    ROLE_MAKER_COLUMN = Qt::UserRole + 28,
    ROLE_JOB_NUMBER_COLUMN = Qt::UserRole + 29,
    ROLE_ICON = Qt::UserRole + 30,
    ROLE_STATUS_COLOR = Qt::UserRole + 32,
    ROLE_REFERENCE_WIDTH = Qt::UserRole + 33,
    ROLE_BASE_WIDTH = Qt::UserRole + 34,
    ROLE_SCALED_WIDTH = Qt::UserRole + 35,
};

/// One column of a render-job table.
struct kiln_model_header_data
{
    QString title;       ///< untranslated English title; also the column's name in the visible-column setting
    QString idKey;       ///< identifies the column: special columns, filter, sort and width state
    QString displayKeys; ///< comma-separated record keys whose values make up the cell
    int width = 0;       ///< base width in pixels; 0 when not given

    bool operator==(const kiln_model_header_data& other) const
    {
        return title == other.title && idKey == other.idKey && displayKeys == other.displayKeys && width == other.width;
    }
};

/// How a kiln_model is set up; the model keeps a copy.
struct kiln_model_param
{
    K_TYPE type = K_JOB;
    QString key; ///< the record key that identifies a row ("job_id", "task_id"; empty for job information)
    bool checkable = false;
    QSet<int> centredColumns;
    QSet<int> progressColumns; ///< filled by the column registration
    int statusColumn = -1;
    int jobNumberColumn = -1;
    int projectColumn = -1;
    int makerColumn = -1;
    int costColumn = -1;
    int progressColumn = -1;
    QMap<QString, QVariantMap> filterItems; ///< per idKey: value text -> label
    QMap<QString, QVariant> sortItems;      ///< per idKey of a sortable column: "asc", "desc" or empty
};

Q_DECLARE_METATYPE(K_TYPE)
Q_DECLARE_METATYPE(kiln_model_header_data)
