#include "kiln_model.h"

#include "kiln_data.h"
#include "kiln_duration.h"
#include "kiln_rendercore.h"
#include "kiln_rendercore_debug.h"
#include "kiln_ui.h"

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QThreadPool>

#include <algorithm>
#include <numeric>

namespace {

const QString kCheckState = QStringLiteral("checkState");
const QString kRelJobId = QStringLiteral("rel_job_id");
const QString kJobId = QStringLiteral("job_id");
const QString kIncrement = QStringLiteral("job_increasement");

const char* const kTranslated[] = {
    QT_TRANSLATE_NOOP("kiln_model", "RMB"),
    QT_TRANSLATE_NOOP("kiln_model", "Dollar"),
    QT_TRANSLATE_NOOP("kiln_model", "Credit"),
    QT_TRANSLATE_NOOP("kiln_model", "Unknow"),
    QT_TRANSLATE_NOOP("kiln_model", "time out"),
    // The state labels, column titles and job-information keys that reach the cells.
    QT_TRANSLATE_NOOP("kiln_model", "All"),
    QT_TRANSLATE_NOOP("kiln_model", "Waiting"),
    QT_TRANSLATE_NOOP("kiln_model", "Rendering"),
    QT_TRANSLATE_NOOP("kiln_model", "Paused"),
    QT_TRANSLATE_NOOP("kiln_model", "Pending"),
    QT_TRANSLATE_NOOP("kiln_model", "Completed"),
    QT_TRANSLATE_NOOP("kiln_model", "Deleted"),
    QT_TRANSLATE_NOOP("kiln_model", "Waiting for rendering"),
    QT_TRANSLATE_NOOP("kiln_model", "Failed"),
    QT_TRANSLATE_NOOP("kiln_model", "Arrears"),
    QT_TRANSLATE_NOOP("kiln_model", "Stopped"),
    QT_TRANSLATE_NOOP("kiln_model", "Terminated"),
    QT_TRANSLATE_NOOP("kiln_model", "Skipped"),
    QT_TRANSLATE_NOOP("kiln_model", "Project"),
    QT_TRANSLATE_NOOP("kiln_model", "Job Num"),
    QT_TRANSLATE_NOOP("kiln_model", "Num"),
    QT_TRANSLATE_NOOP("kiln_model", "Scene"),
    QT_TRANSLATE_NOOP("kiln_model", "Rendering/Failed/Rest/Finished"),
    QT_TRANSLATE_NOOP("kiln_model", "Assignment Status"),
    QT_TRANSLATE_NOOP("kiln_model", "Start Time"),
    QT_TRANSLATE_NOOP("kiln_model", "End Time"),
    QT_TRANSLATE_NOOP("kiln_model", "Cost"),
    QT_TRANSLATE_NOOP("kiln_model", "Layers"),
    QT_TRANSLATE_NOOP("kiln_model", "Company User"),
    QT_TRANSLATE_NOOP("kiln_model", "Cameras"),
    QT_TRANSLATE_NOOP("kiln_model", "Priority"),
    QT_TRANSLATE_NOOP("kiln_model", "Task Num"),
    QT_TRANSLATE_NOOP("kiln_model", "Range"),
    QT_TRANSLATE_NOOP("kiln_model", "Frame Status"),
    QT_TRANSLATE_NOOP("kiln_model", "Total Time"),
    QT_TRANSLATE_NOOP("kiln_model", "tag_name"),
    QT_TRANSLATE_NOOP("kiln_model", "is_split_render"),
    QT_TRANSLATE_NOOP("kiln_model", "average_render_time"),
    QT_TRANSLATE_NOOP("kiln_model", "total_render_time"),
    QT_TRANSLATE_NOOP("kiln_model", "filename_prefix"),
    QT_TRANSLATE_NOOP("kiln_model", "prerender_frames"),
    QT_TRANSLATE_NOOP("kiln_model", "image_size"),
    QT_TRANSLATE_NOOP("kiln_model", "camera_name"),
    QT_TRANSLATE_NOOP("kiln_model", "image_format"),
    QT_TRANSLATE_NOOP("kiln_model", "frame_padding"),
    QT_TRANSLATE_NOOP("kiln_model", "layer_name"),
    QT_TRANSLATE_NOOP("kiln_model", "frame_list"),
    QT_TRANSLATE_NOOP("kiln_model", "renderer"),
    QT_TRANSLATE_NOOP("kiln_model", "pool_name"),
    QT_TRANSLATE_NOOP("kiln_model", "scene_file"),
    QT_TRANSLATE_NOOP("kiln_model", "frame_animation_ext"),
    QT_TRANSLATE_NOOP("kiln_model", "job_name"),
    QT_TRANSLATE_NOOP("kiln_model", "output_dir"),
    QT_TRANSLATE_NOOP("kiln_model", "job_type"),
    QT_TRANSLATE_NOOP("kiln_model", "project_dir"),
    QT_TRANSLATE_NOOP("kiln_model", "job_id"),
    QT_TRANSLATE_NOOP("kiln_model", "node_name"),
    QT_TRANSLATE_NOOP("kiln_model", "group"),
    QT_TRANSLATE_NOOP("kiln_model", "output_file_name"),
};

bool isChildRow(const QVariantMap& record)
{
    return !record.value(kRelJobId).toString().isEmpty();
}

/// The child rows a refresh puts back, by their parent's "job_id": children go back after their parent (and after
/// the parent's children placed before them); a child whose parent left the list, or that the new list already
/// holds, is dropped. The new rows' ids are read once into @p ids, and only while there are children to place.
QHash<QString, QList<QVariantMap>> childrenToPlace(QList<QVariantMap> children, const QVariantList& rows,
                                                   QVector<QString>* ids)
{
    QHash<QString, QList<QVariantMap>> childrenOf;
    if (children.isEmpty())
        return childrenOf;
    QSet<QString> childIds;
    for (const QVariantMap& child : qAsConst(children))
        childIds.insert(child.value(kJobId).toString());
    ids->reserve(rows.size());
    QSet<QString> held;
    for (const QVariant& row : rows) {
        ids->append(row.toMap().value(kJobId).toString());
        if (childIds.contains(ids->constLast()))
            held.insert(ids->constLast());
    }
    for (QVariantMap& child : children) {
        if (held.contains(child.value(kJobId).toString()))
            continue;
        if (child.contains(kCheckState))
            child.remove(kCheckState);
        childrenOf[child.value(kRelJobId).toString()] << child;
    }
    return childrenOf;
}

} // namespace

kiln_model::kiln_model(const kiln_model_param& param, QObject* parent)
    : QAbstractTableModel(parent)
    , m_param(param)
{
    Q_UNUSED(kTranslated);
    qCDebug(KILN_RENDERCORE) << "kiln_model::kiln_model";
    if (auto* data = qobject_cast<kiln_data*>(parent))
        m_page = data->page();
    if (m_param.type == K_JOB || m_param.type == K_TASK) {
        m_selectionModel = new QItemSelectionModel(this, this);
        connect(m_selectionModel, &QItemSelectionModel::selectionChanged, this, &kiln_model::slotSelectionChanged);
    }
    if (m_page)
        connect(this, &kiln_model::sigClearButtons, m_page, &kiln_ui::slotClearButtons);
    // The application object hears of every new translator.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

kiln_model::~kiln_model()
{
    qCDebug(KILN_RENDERCORE) << "kiln_model::~kiln_model";
}

int kiln_model::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int kiln_model::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns.size();
}

QVariantMap kiln_model::record(int row) const
{
    return m_rows.at(row).toMap();
}

void kiln_model::writeRecord(int row, const QVariantMap& record)
{
    m_rows[row] = record;
    forgetLooks(row);
}

QVariantList kiln_model::replaceRows(QVariantList rows)
{
    QVariantList old;
    old.swap(m_rows);
    m_rows = std::move(rows);
    forgetLooks();
    return old;
}

void kiln_model::releaseRows(QVariantList old)
{
    // Freeing a long list's maps, tens of thousands of them, would hold up the page: the pool drops the last
    // references instead, once the new rows are in place and shown, so it does not compete with their making. One
    // task would free them one after another for as long as the page took to make them: each slice has its own.
    constexpr int releasedAside = 1000;
    if (old.size() < releasedAside)
        return;
    for (int begin = 0; begin < old.size(); begin += releasedAside) {
        const int end = qMin(begin + releasedAside, old.size());
        QVector<QVariant> slice;
        slice.reserve(end - begin);
        // Moved, not copied: with a second reference left here, whichever side let go last would free the rows,
        // often this thread.
        for (int i = begin; i < end; ++i)
            slice.append(std::move(old[i]));
        QThreadPool::globalInstance()->start([slice = std::move(slice)]() mutable { slice.clear(); });
    }
}

void kiln_model::forgetLooks(int row)
{
    if (row < 0)
        m_looks.clear();
    else if (size_t(row) < m_looks.size())
        m_looks[size_t(row)] = RowLook();
}

const kiln_model::RowLook& kiln_model::rowLook(int row) const
{
    if (m_looks.size() != size_t(m_rows.size()))
        m_looks.resize(size_t(m_rows.size()));
    RowLook& look = m_looks[size_t(row)];
    if (!look.filled)
        look = lookOf(row);
    return look;
}

kiln_model::RowLook kiln_model::lookOf(int row) const
{
    RowLook look;
    look.texts.reserve(m_columns.size());
    for (int column = 0; column < m_columns.size(); ++column)
        look.texts.append(cellText(row, column));
    const QVariantMap rec = record(row);
    look.childColour = isChildRow(rec) && rec.value(QStringLiteral("has_child")).toInt() != 1;
    look.percent = percentText(rec);
    if (m_param.type == K_JOB && m_param.progressColumn >= 0)
        look.progressText = cellValue(row, m_param.progressColumn);
    look.filled = true;
    return look;
}

QString kiln_model::cellText(int row, int column) const
{
    if (m_param.type == K_TASK && column == 5)
        return taskTimeText(record(row));
    const QString text = cellValue(row, column).toString();
    return text.isEmpty() ? text : displayText(row, column, text);
}

int kiln_model::findRow(const QString& id) const
{
    if (m_param.key.isEmpty() || id.isEmpty())
        return -1;
    for (int row = 0; row < m_rows.size(); ++row) {
        if (record(row).value(m_param.key).toString() == id)
            return row;
    }
    return -1;
}

QString kiln_model::rowKey(int row) const
{
    if (m_param.key.isEmpty() || row < 0 || row >= m_rows.size())
        return QString();
    return record(row).value(m_param.key).toString();
}

QString kiln_model::durationText(double seconds)
{
    return kiln_durationText(seconds);
}

QString kiln_model::percentText(const QVariantMap& record)
{
    const int finished = record.value(QStringLiteral("job_task_finished")).toInt();
    const int total = record.value(QStringLiteral("job_task_failed")).toInt() + finished
                      + record.value(QStringLiteral("job_task_left")).toInt()
                      + record.value(QStringLiteral("job_task_assigned")).toInt();
    if (total < 1 || finished < 0)
        return QString();
    return QString::number(double(finished) / total * 100.0, 'f', 2);
}

QString kiln_model::taskTimeText(const QVariantMap& record) const
{
    const QString key = record.value(QStringLiteral("task_status")).toInt() == 1 ? QStringLiteral("current_render_time")
                                                                                 : QStringLiteral("total_time");
    const QVariant value = record.value(key);
    if (!value.isValid() || value.isNull())
        return QString();
    return durationText(static_cast<double>(static_cast<qint64>(value.toDouble())));
}

QVariant kiln_model::cellValue(int row, int column) const
{
    if (row < 0 || column < 0)
        return QVariant();
    const QVariantMap rec = record(row);
    const QStringList& keys = m_columns.at(column).keys;
    if (keys.size() == 1 && keys.first() == QLatin1String("total_time"))
        return durationText(rec.value(keys.first()).toDouble());
    if (keys.size() == 2) {
        const QString first = rec.value(keys.at(0)).toString();
        const QString second = rec.value(keys.at(1)).toString();
        if (first.isEmpty() || second.isEmpty())
            return QVariant();
        if (column == m_param.costColumn && second != QLatin1String("RMB") && second != QLatin1String("Dollar")
            && second != QLatin1String("Credit"))
            return QVariant();
    }
    if (keys.isEmpty())
        return QVariant();
    if (keys.size() == 1)
        return translated(rec.value(keys.first()).toString());
    QStringList parts;
    parts.reserve(keys.size());
    for (const QString& key : keys)
        parts << translated(rec.value(key).toString());
    return parts.join(m_param.progressColumns.contains(column) ? QStringLiteral("/") : QStringLiteral(" "));
}

QString kiln_model::displayText(int row, int column, const QString& value) const
{
    if (column == m_param.statusColumn && (m_param.type == K_JOB || m_param.type == K_TASK)) {
        const QVariantMap items = m_param.filterItems.value(m_columns.at(column).header.idKey);
        const auto it = items.constFind(value);
        QString text = translated(it != items.constEnd() ? it.value().toString() : QStringLiteral("Unknow"));
        const QString timeoutKey =
            m_param.type == K_JOB ? QStringLiteral("is_timeout") : QStringLiteral("task_is_timeout");
        if (record(row).value(timeoutKey).toInt() != 0)
            text += QStringLiteral("(%1)").arg(translated(QStringLiteral("time out")));
        return text;
    }
    if (m_param.type == K_JOB && column == m_param.progressColumn)
        return percentText(record(row)) + QLatin1Char('%');
    return value;
}

QVariant kiln_model::textData(const QModelIndex& index, int role) const
{
    const int row = index.row();
    const int column = index.column();
    // The delegate paints these cells; their display text is never shown.
    if (role == Qt::DisplayRole
        && (column == m_param.statusColumn || column == m_param.jobNumberColumn || column == m_param.progressColumn))
        return QVariant();
    const QString& text = rowLook(row).texts.at(column);
    if (text.isEmpty())
        return m_param.type == K_INFO ? QVariant(QStringLiteral("-")) : QVariant();
    return text;
}

QPixmap kiln_model::flagPixmap(const QVariantMap& rec) const
{
    const bool prerender = rec.value(QStringLiteral("prerender_auto_continue")).toInt() == 1;
    bool autoDownload = false;
    if (rec.value(QStringLiteral("auto_download")).toInt() >= 1) {
        if (kiln_rendercore* core = kiln_rendercore::getInstance())
            autoDownload = core->isAutoDownloadWatched(rec.value(kJobId).toString());
    }
    const bool parent = rec.value(QStringLiteral("has_child")).toInt() == 1;
    return m_page ? m_page->flagIcon(prerender, autoDownload, parent) : QPixmap();
}

QVariant kiln_model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
    case ROLE_TEXT:
        return textData(index, role);
    case Qt::TextAlignmentRole:
        return int(m_param.centredColumns.contains(index.column()) ? (Qt::AlignHCenter | Qt::AlignVCenter)
                                                                   : (Qt::AlignLeft | Qt::AlignVCenter));
    case ROLE_STATUS_COLOR:
        if (index.column() != m_param.statusColumn || !m_page)
            return QVariant();
        return m_param.type == K_JOB ? m_page->jobStatusColor(record(index.row()).value(statusKey()).toInt())
                                     : m_page->frameStatusColor(record(index.row()).value(statusKey()).toInt());
    case Qt::CheckStateRole:
        if (index.column() != 0 || !m_param.checkable)
            return QVariant();
        return record(index.row()).value(kCheckState).toInt();
    case ROLE_ICON:
        if (!m_page)
            return QVariant();
        if (index.column() == m_param.statusColumn) {
            const int status = record(index.row()).value(statusKey()).toInt();
            return m_param.type == K_JOB ? m_page->jobStatusIcon(status) : m_page->frameStatusIcon(status);
        }
        if (m_param.type == K_JOB && index.column() == m_param.jobNumberColumn)
            return flagPixmap(record(index.row()));
        return QVariant();
    case Qt::ForegroundRole:
        if (rowLook(index.row()).childColour)
            return QColor(Qt::blue);
        return m_page ? QVariant(m_page->foregroundColor()) : QVariant();
    default:
        return QVariant();
    }
}

bool kiln_model::setData(const QModelIndex&, const QVariant&, int)
{
    return false;
}

Qt::ItemFlags kiln_model::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index);
}

QString kiln_model::translated(const QString& text) const
{
    // Cell values repeat on every paint; the catalogue is asked once per text and language.
    auto it = m_translations.constFind(text);
    if (it != m_translations.constEnd())
        return it.value();
    if (m_translations.size() > 50000)
        m_translations.clear();
    const QString value = QCoreApplication::translate("kiln_model", text.toUtf8().constData());
    m_translations.insert(text, value);
    return value;
}

bool kiln_model::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_translations.clear();
        forgetLooks();
    }
    return QAbstractTableModel::eventFilter(watched, event);
}

QString kiln_model::statusKey() const
{
    return m_param.type == K_JOB ? QStringLiteral("job_status") : QStringLiteral("task_status");
}

QVariant kiln_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section < 0)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section < m_columns.size() ? horizontalHeaderData(section, role) : QVariant();
    return section < m_rows.size() ? verticalHeaderData(section, role) : QVariant();
}

QVariant kiln_model::horizontalHeaderData(int section, int role) const
{
    const QString& key = m_columns.at(section).header.idKey;
    switch (role) {
    case Qt::TextAlignmentRole:
        return int(m_param.centredColumns.contains(section) ? (Qt::AlignHCenter | Qt::AlignVCenter)
                                                            : (Qt::AlignLeft | Qt::AlignVCenter));
    case ROLE_TEXT:
        return translated(m_columns.at(section).header.title);
    case ROLE_VIEW_TYPE:
        return int(m_param.type);
    case ROLE_CHECKABLE:
        return m_param.checkable;
    case ROLE_CHECK_STATE:
        return m_param.checkable ? QVariant(m_checkAllState) : QVariant();
    case ROLE_SORTABLE:
        return m_param.sortItems.contains(key);
    case ROLE_SORT_ORDER:
        return m_param.sortItems.value(key);
    case ROLE_CURRENT_SORT:
        return QVariant::fromValue(qMakePair(m_sortKey, m_sortOrder));
    case ROLE_FILTERABLE:
        return m_param.filterItems.contains(key);
    case ROLE_FILTER_ITEMS:
        return m_param.filterItems.value(key);
    case ROLE_FILTER_CONDITIONS:
        return QVariantMap(m_filterConditions);
    case ROLE_CHECKED_COUNT:
        return m_checkedCount;
    case ROLE_PROGRESS_COLUMN:
        return m_param.progressColumn;
    case ROLE_COLUMN_KEY:
        return key;
    case ROLE_PROJECT_COLUMN:
        return m_param.projectColumn;
    case ROLE_STATUS_COLUMN:
        return m_param.statusColumn;
    case ROLE_MAKER_COLUMN:
        return m_param.makerColumn;
    case ROLE_JOB_NUMBER_COLUMN:
        return m_param.jobNumberColumn;
    case ROLE_REFERENCE_WIDTH:
        return m_referenceWidth;
    case ROLE_BASE_WIDTH:
        return m_baseWidths.value(key);
    case ROLE_SCALED_WIDTH:
        return m_scaledWidths.value(key);
    default:
        return QVariant();
    }
}

QVariant kiln_model::verticalHeaderData(int section, int role) const
{
    switch (role) {
    case ROLE_CHECKED_STATUSES: {
        QSet<int> statuses;
        const QString key = statusKey();
        for (const QVariant& row : m_rows) {
            const QVariantMap rec = row.toMap();
            if (rec.value(kCheckState).toInt() == 2)
                statuses.insert(rec.value(key).toInt());
        }
        return QVariant::fromValue(statuses);
    }
    case ROLE_CHECKED_KEYS: {
        QSet<QString> keys;
        for (const QVariant& row : m_rows) {
            const QVariantMap rec = row.toMap();
            if (rec.value(kCheckState).toInt() == 2 && rec.contains(m_param.key))
                keys.insert(rec.value(m_param.key).toString());
        }
        return QVariant::fromValue(keys);
    }
    case ROLE_CHECKED_JOBS: {
        QVariantList jobs;
        if (m_param.type != K_JOB)
            return jobs;
        static const QStringList copied{kIncrement,
                                        QStringLiteral("job_name"),
                                        kJobId,
                                        QStringLiteral("tag_name"),
                                        QStringLiteral("tag_id"),
                                        QStringLiteral("job_status"),
                                        QStringLiteral("stype"),
                                        QStringLiteral("output_dir"),
                                        QStringLiteral("job_type")};
        for (const QVariant& row : m_rows) {
            const QVariantMap rec = row.toMap();
            if (rec.value(kCheckState).toInt() != 2 || !rec.contains(m_param.key))
                continue;
            QVariantMap job;
            for (const QString& key : copied)
                job.insert(key, rec.value(key));
            job.insert(QStringLiteral("auto_download"), 0);
            jobs << job;
        }
        return jobs;
    }
    case ROLE_ROW_RECORD:
        return record(section);
    case ROLE_CHECK_STATE:
        return m_param.checkable ? QVariant(record(section).value(kCheckState).toInt()) : QVariant();
    case ROLE_PROGRESS_PERCENT:
        return section >= 0 && section < m_rows.size() ? rowLook(section).percent : percentText(QVariantMap());
    case ROLE_PROGRESS_TEXT:
        if (m_param.type != K_JOB || m_param.progressColumn < 0 || section < 0 || section >= m_rows.size())
            return QVariant();
        return rowLook(section).progressText;
    case ROLE_PROGRESS_CHUNK_COLOR:
        if (!m_page)
            return QVariant();
        return m_page->progressBarColor(
            int((section >= 0 && section < m_rows.size() ? rowLook(section).percent : QString()).toDouble()));
    case ROLE_PROGRESS_GROOVE_COLOR:
        return m_page ? QVariant(m_page->progressBarColor(-1)) : QVariant();
    case ROLE_PROGRESS_BORDER_COLOR:
        return m_page ? QVariant(m_page->progressBarColor(-2)) : QVariant();
    case ROLE_PROGRESS_RADIUS:
        return m_page ? QVariant(m_page->progressBarRadius()) : QVariant();
    default:
        return QVariant();
    }
}

bool kiln_model::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation == Qt::Horizontal)
        return setHorizontalHeaderData(section, value, role);
    if (role != ROLE_CHECK_STATE || !m_param.checkable || section < 0 || section >= m_rows.size())
        return false;
    if (!setRowCheck(section, value.toInt()))
        return false;
    countCheckChange(value.toInt());
    return true;
}

bool kiln_model::setHorizontalHeaderData(int section, const QVariant& value, int role)
{
    if (section < 0 || section >= m_columns.size())
        return false;
    QString key = m_columns.at(section).header.idKey;
    switch (role) {
    case ROLE_CHECK_STATE:
        if (section != 0 || !m_param.checkable)
            return false;
        checkAll(value.toInt());
        return true;
    case ROLE_STATUS_FILTER:
        key = QStringLiteral("job_status");
        Q_FALLTHROUGH();
    case ROLE_FILTER_CONDITIONS:
        if (role == ROLE_FILTER_CONDITIONS && !m_param.filterItems.contains(key))
            return false;
        // The filtered list that follows replaces the rows.
        m_checkedCount = 0;
        m_checkAllState = 0;
        if (value.toInt() == -1)
            m_filterConditions.remove(key);
        else
            m_filterConditions.insert(key, value.toString());
        Q_EMIT sigCurrentFilterChanged(m_param.type);
        return true;
    case ROLE_CURRENT_SORT: {
        if (!m_param.sortItems.contains(key))
            return false;
        const QString order = value.toString();
        if (!m_sortKey.isEmpty())
            m_param.sortItems.insert(m_sortKey, QString());
        m_param.sortItems.insert(key, order);
        m_sortKey = order.isEmpty() ? QString() : key;
        m_sortOrder = order;
        Q_EMIT sigCurrentSortChanged(m_param.type);
        return true;
    }
    case ROLE_CLEAR_FILTER:
        if (!value.toBool())
            return false;
        m_filterConditions.clear();
        return true;
    case ROLE_RESET_SORT:
        if (!value.toBool())
            return false;
        if (!m_sortKey.isEmpty())
            m_param.sortItems.insert(m_sortKey, QString());
        m_sortKey.clear();
        m_sortOrder.clear();
        return true;
    case ROLE_REFERENCE_WIDTH:
        m_referenceWidth = value.toInt() > 0 ? QVariant(value.toInt()) : QVariant();
        return true;
    case ROLE_BASE_WIDTH:
    case ROLE_SCALED_WIDTH: {
        QMap<QString, QVariant>& widths = role == ROLE_BASE_WIDTH ? m_baseWidths : m_scaledWidths;
        if (value.toInt() <= 0)
            widths.remove(key);
        else
            widths.insert(key, value.toInt());
        return true;
    }
    default:
        return false;
    }
}

bool kiln_model::setRowCheck(int row, int state)
{
    QVariantMap rec = record(row);
    if (rec.value(kCheckState).toInt() == state)
        return false;
    rec.insert(kCheckState, state);
    writeRecord(row, rec);
    const QModelIndex cell = index(row, 0);
    Q_EMIT dataChanged(cell, cell);
    return true;
}

void kiln_model::countCheckChange(int state)
{
    const int old = m_checkedCount;
    m_checkedCount += state == 0 ? -1 : 1;
    const int n = m_rows.size();
    if (m_checkedCount == n)
        m_checkAllState = 2;
    else if (m_checkedCount == 0)
        m_checkAllState = 0;
    else if (old == 0 || old == n)
        m_checkAllState = 1;
    else
        return;
    Q_EMIT sigStateSingleChanged(m_param.type);
}

void kiln_model::checkAll(int state)
{
    m_checkAllState = state;
    for (int row = 0; row < m_rows.size(); ++row) {
        QVariantMap rec = record(row);
        rec.insert(kCheckState, state);
        writeRecord(row, rec);
        const QModelIndex cell = index(row, 0);
        Q_EMIT dataChanged(cell, cell);
    }
    m_checkedCount = state == 0 ? 0 : m_rows.size();
    // Every row has the one state now: all of them are selected, or none.
    QVector<int> checkedRows;
    if (state == 2) {
        checkedRows.resize(m_rows.size());
        std::iota(checkedRows.begin(), checkedRows.end(), 0);
    }
    selectRows(checkedRows);
    Q_EMIT sigStateSingleChanged(m_param.type);
}

void kiln_model::selectRows(const QVector<int>& rows)
{
    if (!m_selectionModel || m_columns.isEmpty())
        return;
    // Neighbouring rows make one range: every range holds persistent indexes the model keeps up to date.
    QItemSelection selection;
    for (int i = 0; i < rows.size();) {
        int last = i;
        while (last + 1 < rows.size() && rows.at(last + 1) == rows.at(last) + 1)
            ++last;
        selection.select(index(rows.at(i), 0), index(rows.at(last), m_columns.size() - 1));
        i = last + 1;
    }
    m_selectingRows = true;
    m_selectionModel->select(selection, QItemSelectionModel::ClearAndSelect);
    m_selectingRows = false;
}

void kiln_model::slotSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    if (m_selectingRows || !qobject_cast<QItemSelectionModel*>(sender())
        || (m_param.type != K_JOB && m_param.type != K_TASK))
        return;
    const auto apply = [this](const QItemSelection& selection, int state) {
        QSet<int> done;
        for (const QModelIndex& index : selection.indexes()) {
            if (done.contains(index.row()))
                continue;
            done.insert(index.row());
            setHeaderData(index.row(), Qt::Vertical, state, ROLE_CHECK_STATE);
        }
    };
    apply(deselected, 0);
    apply(selected, 2);
}

void kiln_model::registerColumn(int i, const kiln_model_header_data& header)
{
    if (m_param.type == K_JOB) {
        const QString& key = header.idKey;
        if (key == QLatin1String("job_status"))
            m_param.statusColumn = i;
        else if (key == QLatin1String("job_id"))
            m_param.jobNumberColumn = i;
        else if (key == QLatin1String("tag_id"))
            m_param.projectColumn = i;
        else if (key == QLatin1String("company_user"))
            m_param.makerColumn = i;
        else if (key == QLatin1String("job_cost"))
            m_param.costColumn = i;
        else if (key == QLatin1String("job_task_assigned")) {
            m_param.progressColumn = i;
            m_param.progressColumns.insert(i);
        }
    } else if (m_param.type == K_TASK && header.idKey == QLatin1String("task_status")) {
        m_param.statusColumn = i;
    }
    if (!m_baseWidths.contains(header.idKey) && header.width > 0)
        m_baseWidths.insert(header.idKey, header.width);
}

void kiln_model::setHeaderList(const QList<kiln_model_header_data>& columns)
{
    beginResetModel();
    forgetLooks();
    m_columns.clear();
    for (const kiln_model_header_data& header : columns)
        m_columns << Column{header, header.displayKeys.split(QLatin1Char(','), Qt::SkipEmptyParts)};
    m_param.statusColumn = m_param.jobNumberColumn = m_param.projectColumn = -1;
    m_param.makerColumn = m_param.costColumn = m_param.progressColumn = -1;
    m_param.progressColumns.clear();
    for (int i = 0; i < m_columns.size(); ++i)
        registerColumn(i, m_columns.at(i).header);
    endResetModel();
    Q_EMIT sigModelDataChanged(m_param.type);
}

void kiln_model::resetChecks()
{
    m_checkedCount = 0;
    m_checkAllState = 0;
}

void kiln_model::setRowList(QVariantList rows)
{
    QVariantList old;
    // Only a job list consumes the automatic-refresh mark: a task list arriving first must not eat it.
    if (m_param.type == K_JOB && m_page && m_page->keepState()) {
        m_page->clearKeepState();
        old = keepStateRows(std::move(rows));
    } else {
        beginResetModel();
        resetChecks();
        old = replaceRows(std::move(rows));
        endResetModel();
    }
    Q_EMIT sigModelDataChanged(m_param.type);
    Q_EMIT sigClearButtons();
    releaseRows(std::move(old));
}

QVariantList kiln_model::keepStateRows(QVariantList rows)
{
    QSet<int> checkedIncrements;
    QList<QVariantMap> children;
    for (const QVariant& row : qAsConst(m_rows)) {
        const QVariantMap rec = row.toMap();
        if (rec.value(kCheckState).toInt() == 2 && rec.contains(m_param.key))
            checkedIncrements.insert(rec.value(kIncrement).toInt());
        if (isChildRow(rec))
            children << rec;
    }

    const int childCount = children.size();
    QVector<QString> ids;
    const QHash<QString, QList<QVariantMap>> childrenOf = childrenToPlace(std::move(children), rows, &ids);

    QList<QVariant> result;
    result.reserve(rows.size() + childCount);
    QSet<int> restored;
    QVector<int> restoredRows;
    for (int i = 0; i < rows.size(); ++i) {
        QVariantMap rec = rows.at(i).toMap();
        // The list's own reference goes, so a check written below changes this map instead of copying it.
        rows[i].clear();
        // Looked up first: removing detaches, and a row shared with the old list would be copied for nothing.
        if (rec.contains(kCheckState))
            rec.remove(kCheckState);
        if (!checkedIncrements.isEmpty()) {
            const int increment = rec.value(kIncrement).toInt();
            if (checkedIncrements.contains(increment) && !restored.contains(increment)) {
                restored.insert(increment);
                restoredRows << result.size();
                rec.insert(kCheckState, 2);
            }
        }
        result << rec;
        const auto it = childrenOf.constFind(ids.value(i));
        if (it != childrenOf.constEnd()) {
            for (const QVariantMap& child : it.value())
                result << child;
        }
    }

    // The views are told, and the restored checks are selected again, so what is checked is what is seen.
    beginResetModel();
    resetChecks();
    QVariantList old = replaceRows(std::move(result));
    endResetModel();
    for (int i = 0; i < restoredRows.size(); ++i)
        countCheckChange(2);
    selectRows(restoredRows);
    return old;
}

QVariantList kiln_model::insertChildRows(const QVariantList& children, const QModelIndex& parent) const
{
    QVariantList rows = m_rows;
    const int at = parent.isValid() ? parent.row() + 1 : rows.size();
    for (int k = 0; k < children.size(); ++k)
        rows.insert(qMin(at + k, rows.size()), children.at(k));
    return rows;
}

void kiln_model::setFilterItems(const QString& idKey, const QVariantMap& items)
{
    m_param.filterItems.insert(idKey, items);
    forgetLooks();
}

void kiln_model::setSortItem(const QString& idKey, const QString& order)
{
    m_param.sortItems.insert(idKey, order);
}

void kiln_model::addTagItem(const QString& id, const QString& name)
{
    if (id.isEmpty())
        return;
    m_param.filterItems[QStringLiteral("tag_id")].insert(id, name);
    forgetLooks();
}

void kiln_model::removeTagItem(const QString& id)
{
    m_param.filterItems[QStringLiteral("tag_id")].remove(id);
    forgetLooks();
}

bool kiln_model::hasCheckedFinished() const
{
    for (const QVariant& row : m_rows) {
        const QVariantMap rec = row.toMap();
        if (rec.value(kCheckState).toInt() == 2 && rec.value(QStringLiteral("job_task_finished")).toInt() > 0)
            return true;
    }
    return false;
}
