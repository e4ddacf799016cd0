#include "ReplyKeys.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <initializer_list>

namespace localfarm {

namespace {

using Names = std::initializer_list<const char*>;

/// A job-list row: what the render-job page's columns, filters and operations read, and the submit's look-up.
const Names kJobRowKeys{
    // identity and the checked-job records
    "job_id", "job_increasement", "job_name", "job_type", "stype", "tag_id", "tag_name", "output_dir",
    // state, frame counts, cost and flags
    "job_status", "job_task_assigned", "job_task_failed", "job_task_left", "job_task_finished", "job_cost",
    "job_cost_unit", "is_timeout", "rel_job_id", "has_child", "auto_download", "prerender_auto_continue",
    // the other columns
    "job_submit_time", "job_end_time", "layers", "company_user", "camera_name", "job_priority",
    // the row menu's operations
    "render_path", "job_business_type", "is_split_render"};

/// A task-list row: the task table's columns, its status and time-out marks and the failed frame's exit code.
const Names kTaskRowKeys{"task_id",         "task_seqid",    "frame_range", "task_status",         "task_is_timeout",
                         "task_start_time", "task_end_time", "total_time",  "current_render_time", "task_cost",
                         "task_cost_unit",  "exit_code"};

/// A job's information: the information rows of every application and the split render's blocks.
const Names kJobInformationKeys{
    "job_id",     "tag_name",        "job_name",     "pool_name",           "job_type",         "project_dir",
    "renderer",   "scene_file",      "camera_name",  "layer_name",          "node_name",        "group",
    "output_dir", "filename_prefix", "frame_list",   "frame_animation_ext", "image_format",     "prerender_frames",
    "image_size", "is_split_render", "split_blocks", "average_render_time", "total_render_time"};

/// A region of the server list, by its display name.
const Names kRegionKeys{"subcenterid", "server",   "udtserver", "udtport", "ftpserver", "asperaserver",
                        "asperaport",  "wsserver", "wsport",    "ftp",     "tarn",      "aspera"};

const Names kComboKeys{"combo_name", "used", "total", "progress"};
const Names kSpeedKeys{"max_upload_speed", "max_download_speed"};

/// An output-file list of a job or of tasks.
const Names kOutputListKeys{"data.status",      "data.layers",       "data.output",       "data.total",
                            "data.render_path", "data.files[].file", "data.files[].mtime"};

/// Every name of @p names below @p prefix ("" for none).
QStringList under(const char* prefix, Names names)
{
    QStringList keys;
    keys.reserve(int(names.size()));
    for (const char* name : names)
        keys << QLatin1String(prefix) + QLatin1String(name);
    return keys;
}

QStringList keys(Names names)
{
    return under("", names);
}

QHash<QString, QStringList> buildTable()
{
    const QStringList jobOperation = keys({"data.job_id"});
    const QStringList outputList = keys(kOutputListKeys);
    const QStringList asyncStatus = keys({"data.*.status", "data.*.layers", "data.*.path"});
    const QStringList none;
    QHash<QString, QStringList> table;
    const auto add = [&table](const char* path, const QStringList& keys) {
        table.insert(QStringLiteral("/api/web/v1/") + QLatin1String(path), keys);
    };
    add("job/list", under("data.jobs[].", kJobRowKeys) + keys({"data.total"}));
    for (const char* path : {"job/stop", "job/fast", "job/delete", "job/restart", "job/recover", "job/repair",
                             "job/update_priority", "job/accelerate"})
        add(path, jobOperation);
    add("job/output_files2", outputList);
    add("job/info", under("data.", kJobInformationKeys));
    // The projects come with the tags (the project list of the settings reads them from here too).
    add("job/tags", keys({"data[].tag_id", "data[].tag_name", "data[].tag_settings"}));
    add("job/create_tag", keys({"data.tag_id"}));
    add("job/delete_tag", none);
    add("job/update_tag", none);
    add("job/submit", keys({"data.job_ids"}));
    add("job/update_auto_download", keys({"data.auto_download"}));
    add("job/preview_split_images", under("data[].", {"block", "total_block", "overlap", "combine_img_width",
                                                      "combine_img_height", "src", "index"}));
    // The duplicate's answer is the job's analysis result document, which the analysis reads as a whole.
    add("job/job_analysis_result", keys({"data"}));
    add("task/list", under("data.tasks[].", kTaskRowKeys) + keys({"data.total"}));
    add("task/skip", none);
    add("task/reset", none);
    add("task/reset_failed", none);
    add("task/output_files", outputList);
    add("task/multi_task_output_files", outputList);
    add("task/log", keys({"data.content"}));
    add("task/capture_screen", keys({"data.code", "data.img", "data.progress_img"}));
    add("user/login", keys({"data.token", "data.username", "data.path"}));
    add("user/info", under("data.", {"credit_balance", "rmb_balance", "usd_balance", "total_balance"})
                         + under("data.combo_usage_info.BILLING_FREE_TIME.current.", kComboKeys)
                         + under("data.combo_usage_info.BILLING_FREE_TIME.all.", kComboKeys));
    add("user/logout", none);
    add("pool/list", keys({"data[].pool_id", "data[].pool_name", "data[].pool_type"}));
    add("project/list", keys({"data[].tag_id", "data[].tag_name", "data[].tag_settings"}));
    add("ftp/login", none);
    add("server/transmission_type", under("data.TRANSMISSION_TYPE_FTP.", kSpeedKeys)
                                        + under("data.TRANSMISSION_TYPE_TARN.", kSpeedKeys)
                                        + under("data.TRANSMISSION_TYPE_ASPERA.", kSpeedKeys));
    add("server/transmission_secret", keys({"data.aspera_user", "data.aspera_secret"}));
    add("server/error_codes", keys({"data[].code", "data[].msg.en", "data[].msg.cn"}));
    add("file/extract", none);
    add("file/async_extract", keys({"data.id"}));
    add("file/async_extract_list", asyncStatus);
    add("file/async_archive_job_output", keys({"data.*.id"}));
    add("file/async_archive_list", asyncStatus);
    add("file/async_check", keys({"data.id"}));
    add("file/async_check_list", keys({"data[].id", "data[].status", "data[].files[].id", "data[].files[].check"}));
    table.insert(QStringLiteral("/api/file/check"), keys({"data[].id", "data[].check", "files[].id", "files[].check"}));
    table.insert(QStringLiteral("/amberfield/api/user/getAuthKey"), keys({"data.key"}));
    table.insert(QStringLiteral("/capi/v1/server/domain"), under("data.*.", kRegionKeys));
    // Advertisements and announcements share their path.
    table.insert(QStringLiteral("/api.php"),
                 keys({"data.title", "data.version", "data.type", "data.*.images[].name", "data.*.images[].src",
                       "data.*.images[].action", "data.*.announces[].content"}));
    table.insert(
        ReplyKeys::pushEventPath(),
        keys({"event"})
            + under("data.", {"client_id", "job_id", "callback_data", "auto_download", "job_status", "task_id",
                              "download_id", "job_increasement", "job_name", "tag_name", "tag_id", "output_dir"}));
    return table;
}

const QHash<QString, QStringList>& table()
{
    static const QHash<QString, QStringList> routes = buildTable();
    return routes;
}

/// What @p keys say of the member at @p path: nothing, its whole value, or the keys further in.
enum class Reach { None, Whole, Inside };

Reach reachOf(const QString& path, const QStringList& keys)
{
    Reach reach = Reach::None;
    for (const QString& key : keys) {
        if (key == path)
            return Reach::Whole;
        if (key.startsWith(path)
            && (key.at(path.size()) == QLatin1Char('.') || key.at(path.size()) == QLatin1Char('[')))
            reach = Reach::Inside;
    }
    return reach;
}

QJsonValue cutValue(const QJsonValue& value, const QString& path, const QStringList& keys);

QJsonObject cutObject(const QJsonObject& object, const QString& path, const QStringList& keys)
{
    const QString prefix = path.isEmpty() ? path : path + QLatin1Char('.');
    QJsonObject kept;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        QString member = prefix + it.key();
        Reach reach = reachOf(member, keys);
        if (reach == Reach::None) {
            member = prefix + QLatin1Char('*');
            reach = reachOf(member, keys);
        }
        if (reach == Reach::Whole)
            kept.insert(it.key(), it.value());
        else if (reach == Reach::Inside)
            kept.insert(it.key(), cutValue(it.value(), member, keys));
    }
    return kept;
}

/// A named member's value cut to the keys inside it; a value that is no container is kept as it is.
QJsonValue cutValue(const QJsonValue& value, const QString& path, const QStringList& keys)
{
    if (value.isObject())
        return cutObject(value.toObject(), path, keys);
    if (!value.isArray())
        return value;
    const QString element = path + QStringLiteral("[]");
    if (reachOf(element, keys) == Reach::Whole)
        return value;
    QJsonArray kept;
    for (const QJsonValue& item : value.toArray())
        kept.append(cutValue(item, element, keys));
    return kept;
}

/// @p answer with only the members @p keys name (and "ret" and "msg" at the top).
QJsonObject cut(const QJsonObject& answer, const QStringList& keys)
{
    return cutObject(answer, QString(), QStringList{QStringLiteral("ret"), QStringLiteral("msg")} + keys);
}

} // namespace

QString ReplyKeys::pushEventPath()
{
    return QStringLiteral("push channel event");
}

QByteArray ReplyKeys::cutBody(const QString& path, const QByteArray& body)
{
    const auto route = table().constFind(path);
    if (route == table().constEnd())
        return body;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return body;
    return QJsonDocument(cut(document.object(), route.value())).toJson(QJsonDocument::Compact);
}

} // namespace localfarm
