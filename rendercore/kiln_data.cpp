#include "kiln_data.h"

#include "kiln_duration.h"
#include "kiln_job_columns.h"
#include "kiln_json_rows.h"
#include "kiln_model.h"
#include "kiln_rendercore.h"
#include "kiln_rendercore_debug.h"
#include "kiln_ui.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace {

QVariantMap jobStates()
{
    return {{QStringLiteral("-1"), QStringLiteral("All")},
            {QStringLiteral("0"), QStringLiteral("Waiting")},
            {QStringLiteral("1"), QStringLiteral("Rendering")},
            {QStringLiteral("2"), QStringLiteral("Paused")},
            {QStringLiteral("3"), QStringLiteral("Pending")},
            {QStringLiteral("4"), QStringLiteral("Completed")},
            {QStringLiteral("5"), QStringLiteral("Deleted")},
            {QStringLiteral("6"), QStringLiteral("Waiting for rendering")},
            {QStringLiteral("7"), QStringLiteral("Failed")},
            {QStringLiteral("8"), QStringLiteral("Arrears")},
            {QStringLiteral("9"), QStringLiteral("Stopped")}};
}

QVariantMap taskStates()
{
    return {{QStringLiteral("-1"), QStringLiteral("All")},      {QStringLiteral("0"), QStringLiteral("Waiting")},
            {QStringLiteral("1"), QStringLiteral("Rendering")}, {QStringLiteral("2"), QStringLiteral("Completed")},
            {QStringLiteral("3"), QStringLiteral("Failed")},    {QStringLiteral("4"), QStringLiteral("Terminated")},
            {QStringLiteral("5"), QStringLiteral("Skipped")}};
}

/// "total" is sent as a string holding a decimal number; anything else counts as 0.
int totalOf(const QJsonObject& data)
{
    return data.value(QStringLiteral("total")).toString().toInt();
}

} // namespace

kiln_data::kiln_data(kiln_ui* page, QObject* parent)
    : QObject(parent)
    , m_page(page)
{
    qCDebug(KILN_RENDERCORE) << "kiln_data::kiln_data";
    init();
}

kiln_data::~kiln_data()
{
    qCDebug(KILN_RENDERCORE) << "kiln_data::~kiln_data";
}

void kiln_data::init()
{
    initJobModel();
    initInfoModel();
    initTaskModel();
}

void kiln_data::initJobModel()
{
    kiln_model_param param;
    param.type = K_JOB;
    param.key = QStringLiteral("job_id");
    param.checkable = true;
    auto* model = new kiln_model(param, this);
    m_models.insert(K_JOB, model);
    model->setFilterItems(QStringLiteral("job_status"), jobStates());
    model->setFilterItems(QStringLiteral("company_user"), QVariantMap());
    model->setSortItem(QStringLiteral("job_submit_time"), QString());
    model->setSortItem(QStringLiteral("job_end_time"), QString());
    model->setHeaderList(kiln_job_columns::pick(kiln_job_columns::jobColumns(), kiln_job_columns::visibleJobTitles()));
    connectModel(model);
}

void kiln_data::initTaskModel()
{
    kiln_model_param param;
    param.type = K_TASK;
    param.key = QStringLiteral("task_id");
    param.checkable = true;
    auto* model = new kiln_model(param, this);
    m_models.insert(K_TASK, model);
    model->setFilterItems(QStringLiteral("task_status"), taskStates());
    model->setSortItem(QStringLiteral("task_start_time"), QString());
    model->setSortItem(QStringLiteral("task_end_time"), QString());
    model->setSortItem(QStringLiteral("total_time"), QString());
    model->setHeaderList(kiln_job_columns::taskColumns());
    connectModel(model);
}

void kiln_data::initInfoModel()
{
    kiln_model_param param;
    param.type = K_INFO;
    auto* model = new kiln_model(param, this);
    m_models.insert(K_INFO, model);
    model->setHeaderList(kiln_job_columns::infoColumns(
        {QStringLiteral("key1"), QStringLiteral("value1"), QStringLiteral("key2"), QStringLiteral("value2")}));
    connectModel(model);
}

void kiln_data::connectModel(kiln_model* model)
{
    connect(model, &kiln_model::sigCurrentFilterChanged, this, &kiln_data::sigCurrentFilterChanged);
    connect(model, &kiln_model::sigCurrentSortChanged, this, &kiln_data::sigCurrentSortChanged);
    connect(model, &kiln_model::sigStateSingleChanged, this, &kiln_data::sigStateSingleChanged);
    connect(model, &kiln_model::sigModelDataChanged, this, &kiln_data::sigModelDataChanged);
}

void kiln_data::slotJobList(kiln_httpparam, QJsonDocument doc, QModelIndex parentIndex)
{
    qCDebug(KILN_RENDERCORE) << "kiln_data::slotJobList";
    kiln_model* model = m_models.value(K_JOB);
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("ret")).toInt() != 0)
        return;
    const QJsonObject data = root.value(QStringLiteral("data")).toObject();
    QVariantList rows = kiln_json_rows::rowsOf(data.value(QStringLiteral("jobs")).toArray());
    const int total = totalOf(data);
    kiln_rendercore* core = kiln_rendercore::getInstance();
    if (parentIndex.isValid())
        rows = model->insertChildRows(rows, parentIndex);
    else if (core)
        Q_EMIT core->sigRealTotalJobs(total, kiln_rendercore::QPrivateSignal());
    model->setRowList(std::move(rows));
    if (!parentIndex.isValid() && core)
        Q_EMIT core->sigTotalJobs(total);
}

void kiln_data::slotFrameList(kiln_httpparam params, QJsonDocument doc)
{
    if (params.getUserData().toMap().value(QStringLiteral("userReqType")).toInt() != 1)
        return;
    const QJsonObject root = doc.object();
    // A failed request is not "no tasks": the table keeps what it shows.
    if (root.value(QStringLiteral("ret")).toInt() != 0) {
        qCWarning(KILN_RENDERCORE) << "task list refused, ret" << root.value(QStringLiteral("ret")).toInt();
        return;
    }
    const QJsonObject data = root.value(QStringLiteral("data")).toObject();
    Q_EMIT sigTotalTaskChanged(totalOf(data));
    m_models.value(K_TASK)->setRowList(kiln_json_rows::rowsOf(data.value(QStringLiteral("tasks")).toArray()));
}

void kiln_data::slotJobInfo(kiln_httpparam, QJsonDocument doc)
{
    const QJsonObject data = doc.object().value(QStringLiteral("data")).toObject();
    setInfoKeys(data.value(QStringLiteral("job_type")).toString());
    const QVariantList rows = buildInfoRows(data);
    kiln_model* model = m_models.value(K_INFO);
    model->setJsonObject(data);
    model->setRowList(rows);
    fitJobInfo();
}

void kiln_data::fitJobInfo()
{
    // Another job's labels: the panel's columns fit them.
    if (m_page)
        m_page->slotResized();
}

void kiln_data::slotTagList(kiln_httpparam, QJsonDocument doc)
{
    QVariantMap choices{{QStringLiteral("-1"), QStringLiteral("All")}};
    for (const QJsonValue& tag : doc.object().value(QStringLiteral("data")).toArray()) {
        const QJsonObject object = tag.toObject();
        choices.insert(object.value(QStringLiteral("tag_id")).toString(),
                       object.value(QStringLiteral("tag_name")).toString());
    }
    if (kiln_model* model = m_models.value(K_JOB))
        model->setFilterItems(QStringLiteral("tag_id"), choices);
}

void kiln_data::slotRemoveProjectEnd(kiln_general_types::Project project)
{
    if (kiln_model* model = m_models.value(K_JOB))
        model->removeTagItem(project.ProjId);
}

void kiln_data::slotCreateProjectEnd(kiln_general_types::Project project, bool)
{
    kiln_model* model = m_models.value(K_JOB);
    if (model && !project.ProjId.isEmpty())
        model->addTagItem(project.ProjId, project.ProjName);
}

void kiln_data::refreshJobInfo()
{
    kiln_model* model = m_models.value(K_INFO);
    if (!model || model->jsonObject().isEmpty())
        return;
    model->setRowList(buildInfoRows(model->jsonObject()));
    fitJobInfo();
}

QStringList kiln_data::infoKeys(const QString& jobType)
{
    QStringList keys{QStringLiteral("job_id"),    QStringLiteral("tag_name"), QStringLiteral("job_name"),
                     QStringLiteral("pool_name"), QStringLiteral("job_type"), QStringLiteral("project_dir")};
    if (jobType.contains(QLatin1String("3ds Max"))) {
        keys << QStringLiteral("renderer") << QStringLiteral("scene_file") << QStringLiteral("camera_name")
             << QStringLiteral("output_dir") << QStringLiteral("filename_prefix") << QStringLiteral("frame_list")
             << QStringLiteral("image_format") << QStringLiteral("prerender_frames") << QStringLiteral("image_size")
             << QStringLiteral("is_split_render") << QStringLiteral("average_render_time")
             << QStringLiteral("total_render_time");
    } else if (jobType.contains(QLatin1String("Maya"))) {
        keys << QStringLiteral("renderer") << QStringLiteral("scene_file") << QStringLiteral("layer_name")
             << QStringLiteral("output_dir") << QStringLiteral("camera_name") << QStringLiteral("frame_list")
             << QStringLiteral("filename_prefix") << QStringLiteral("frame_animation_ext")
             << QStringLiteral("image_format") << QStringLiteral("prerender_frames") << QStringLiteral("image_size")
             << QStringLiteral("is_split_render") << QStringLiteral("average_render_time")
             << QStringLiteral("total_render_time");
    } else if (jobType.contains(QLatin1String("Houdini"))) {
        keys << QStringLiteral("node_name") << QStringLiteral("scene_file") << QStringLiteral("group")
             << QStringLiteral("output_dir") << QStringLiteral("filename_prefix") << QStringLiteral("frame_list")
             << QStringLiteral("image_format") << QStringLiteral("prerender_frames")
             << QStringLiteral("average_render_time") << QStringLiteral("total_render_time");
    }
    return keys;
}

void kiln_data::setInfoKeys(const QString& jobType)
{
    m_infoKeys = infoKeys(jobType);
}

namespace {

QString valueText(const QVariant& value)
{
    switch (value.type()) {
    case QVariant::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QVariant::List:
    case QVariant::Map:
        return QString();
    case QVariant::Double: {
        const double number = value.toDouble();
        return QString::number(number, 'g', 15);
    }
    default:
        return value.toString();
    }
}

} // namespace

QVariantList kiln_data::buildInfoRows(const QJsonObject& info) const
{
    const QVariantMap map = info.toVariantMap();
    const QString jobType = map.value(QStringLiteral("job_type")).toString();
    QVariantList rows;
    QVariantMap pending;
    for (int i = 0; i < m_infoKeys.size(); ++i) {
        QString key = m_infoKeys.at(i);
        QString value = valueText(map.value(key));
        if (key == QLatin1String("scene_file") || key == QLatin1String("project_dir")
            || key == QLatin1String("output_dir"))
            value = trimStudioPath(value);
        if (key == QLatin1String("prerender_frames")) {
            value = value.isEmpty() ? tr("No") : tr("Yes") + QLatin1Char(',') + value;
        } else if (key == QLatin1String("is_split_render")) {
            value = value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                        ? tr("Yes") + QLatin1Char(',') + valueText(map.value(QStringLiteral("split_blocks")))
                        : tr("No");
        } else if (key == QLatin1String("total_render_time") || key == QLatin1String("average_render_time")) {
            value = formatDuration(map.value(key).toDouble());
        } else if (key == QLatin1String("filename_prefix") && jobType.contains(QLatin1String("Houdini"))) {
            key = QStringLiteral("output_file_name");
        }
        const bool second = i % 2 == 1;
        pending.insert(second ? QStringLiteral("key2") : QStringLiteral("key1"), key);
        pending.insert(second ? QStringLiteral("value2") : QStringLiteral("value1"), value);
        if (second) {
            rows << pending;
            pending.clear();
        }
    }
    return rows;
}

QString kiln_data::trimStudioPath(const QString& path)
{
    static const QRegularExpression studio(QStringLiteral("^studio_\\d+$"));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        if (studio.match(parts.at(i)).hasMatch())
            return QLatin1Char('/') + parts.mid(i).join(QLatin1Char('/'));
    }
    return path;
}

QString kiln_data::formatDuration(double seconds)
{
    return kiln_durationText(seconds);
}
