#include "kiln_http_proxy.h"

#include <algorithm>

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>

#include "UploadMarksKeeper.h"
#include "kiln_file_stat.h"
#include "kiln_http.h"
#include "kiln_log.h"
#include "kiln_logmask.h"
#include "kiln_paths.h"
#include "kiln_types.h"
#include "kiln_frame_logging.h"

using kiln_general_types::NodePool;
using kiln_general_types::Project;

namespace {

// Sub types of a project's settings document ("tag_sub_type").
constexpr int kSubPlain = 0x1000;
constexpr int kSubDesignSketch = 0x2000;
constexpr int kSubGpu = 0x4000;

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

/// A JSON number or numeric text, truncated to an integer.
int truncatedInt(const QVariant& value)
{
    return static_cast<int>(value.toDouble());
}

} // namespace

kiln_http_proxy::kiln_http_proxy(kiln_general_types::GeneralSet* generalSet, kiln_http* http,
                                 kiln_rendercore* renderCore)
    : QObject(nullptr)
    , m_generalSet(generalSet)
    , m_http(http)
    , m_renderCore(renderCore)
{
    m_customerType = kiln_types::getValue(key("kiln.general/customertype"), kiln_paths::defaultIniFile()).toInt();
    qRegisterMetaType<QList<kiln_file_stat>>("QList<kiln_file_stat>");

    if (!m_http)
        return;
    connect(m_http, &kiln_http::sigCreateTagRep, this, &kiln_http_proxy::onCreateProject);
    connect(m_http, &kiln_http::sigDeleteTagRep, this, &kiln_http_proxy::onRemoveProject);
    connect(m_http, &kiln_http::sigUpdateTagRep, this, &kiln_http_proxy::onUpdateProject);
    connect(this, &kiln_http_proxy::sigCommitStart, this, &kiln_http_proxy::commit);
    connect(m_http, &kiln_http::sigJobSubmitRep, this, &kiln_http_proxy::onCommit);
    connect(m_http, &kiln_http::sigJobFindRep, this, &kiln_http_proxy::onFindSubmitted);
    connect(m_http, &kiln_http::sigJobOperationsRep, this, &kiln_http_proxy::onJobOperations);
    connect(m_http, &kiln_http::sigFileAsyncExtractDoneRep, this, &kiln_http_proxy::onDecompress);
    connect(m_http, &kiln_http::sigRepairJobRep, this, &kiln_http_proxy::onRepairCommit);
    connect(m_http, &kiln_http::sigDuplicateJobRep, this, &kiln_http_proxy::onDuplicateCommit);
    connect(m_http, &kiln_http::sigAutoDownloadRep, this, &kiln_http_proxy::slotAutoDownloadRep);
    connect(m_http, &kiln_http::sigPoolListRep, this, &kiln_http_proxy::parsePoolList);
    connect(m_http, &kiln_http::sigTagsRep, this, &kiln_http_proxy::parseProjectList);
    connect(m_http, &kiln_http::sigUserInfoRep, this, &kiln_http_proxy::onGetUserInfo);
    connect(m_http, &kiln_http::sigTransferParamRep, this, &kiln_http_proxy::onTransferParams);
    // Place of the render core's rows: the engine's sigTaskLogRep to kiln_rendercore::sigTaskLog.
    connect(m_http, &kiln_http::sigGetErrorCode, this, &kiln_http_proxy::onGetErrorCode);
    // Place of the render core's rows: sigGetErrorInfo to kiln_rendercore::sigTransErrorInfo.
}

kiln_http_proxy::~kiln_http_proxy() = default;

void kiln_http_proxy::initialize()
{
    initUserInfo();
    kiln_httpparam transfer;
    transfer.getTransferParam(QVariant());
    send(transfer);
    // Place of the relays to the render core (m_renderCore): the engine's sigJobsRep, sigJobOperationsRep,
    // sigJobInfoRep, sigFramesRep, sigFrameOperationsRep, sigLoginRep, sigTagsRep, sigTaskScreenRep,
    // sigSplitRenderPreviewRep and sigDownloadDoneRep to its signals of the same parameters, and its sigHttpReq
    // to the engine's httpRequest (a direct call, so the bool& is filled before it returns).
    qRegisterMetaType<kiln_httpparam>("kiln_httpparam");
    qRegisterMetaType<QList<kiln_file_stat>>("QList<kiln_file_stat>");
    if (!m_http)
        return;
    connect(m_http, &kiln_http::sigJobOutputRep, this, &kiln_http_proxy::onGetJobOutputFiles, Qt::UniqueConnection);
    connect(m_http, &kiln_http::sigFileAsyncArchiveDoneRep, this, &kiln_http_proxy::onGetCompressDownload,
            Qt::UniqueConnection);
    connect(m_http, &kiln_http::sigFrameOutputRep, this, &kiln_http_proxy::onGetFrameOutputFile, Qt::UniqueConnection);
}

void kiln_http_proxy::setLogger(int id)
{
    m_loggerId = id;
}

void kiln_http_proxy::log(int level, const QString& text, const wchar_t* file, int line)
{
    Q_EMIT sigLog(m_loggerId, level, text, file, line);
}

void kiln_http_proxy::send(const kiln_httpparam& request)
{
    if (!m_http)
        return;
    bool added = false;
    m_http->httpRequest(request, added);
}

QVariantMap kiln_http_proxy::readReply(const QString& prefix, const QJsonDocument& doc, bool* isObject)
{
    const QString json = QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
    // The reply is logged whole, but a secret member never reaches the log.
    const QString masked =
        doc.isObject() ? QString::fromUtf8(
            QJsonDocument(kiln_logmask::maskJson(doc.object()).toObject()).toJson(QJsonDocument::Compact))
                       : kiln_logmask::maskFreeText(json);
    qCDebug(lcHttpBridge).noquote() << prefix << masked;
    log(kiln_log::Info, prefix.contains(QLatin1String("%1")) ? prefix.arg(masked) : prefix + masked, KILN_LOG_HERE);
    *isObject = doc.isObject();
    return *isObject ? doc.object().toVariantMap() : QVariantMap();
}

bool kiln_http_proxy::retAccepted(const QVariantMap& reply, RetRule rule)
{
    if (!reply.contains(key("ret")))
        return rule == RetRule::Optional;
    bool ok = false;
    const int ret = reply.value(key("ret")).toInt(&ok);
    return ok && ret == 0;
}

bool kiln_http_proxy::readListReply(const QString& prefix, const QJsonDocument& doc, QVariantMap* reply)
{
    bool isObject = false;
    *reply = readReply(prefix, doc, &isObject);
    if (!isObject || !retAccepted(*reply, RetRule::Optional))
        return false;
    if (reply->contains(key("msg")) && reply->value(key("msg")).toString() != QLatin1String("success"))
        return false;
    return reply->contains(key("data"));
}

void kiln_http_proxy::reportProjectRefusal(const QVariantMap& reply, bool isObject)
{
    if (!isObject || !reply.contains(key("ret")))
        return;
    QString message = reply.value(key("msg")).toString();
    if (message.isEmpty())
        message = reply.value(key("errMsg")).toString();
    if (message.isEmpty())
        message = tr("The service refused the project (code %1).").arg(reply.value(key("ret")).toString());
    log(kiln_log::Warning, QStringLiteral("project request refused: ") + message, KILN_LOG_HERE);
    Q_EMIT sigProjectRequestFailed(message);
}

// ---------------------------------------------------------------------------------------------------------------
// Node pools and projects

void kiln_http_proxy::onLoadProjectsBegin(QList<Project> projects)
{
    kiln_httpparam request;
    request.getPoolList(QVariant::fromValue(projects));
    send(request);
}

void kiln_http_proxy::reLoadPool()
{
    kiln_httpparam request;
    request.getPoolList(QVariant());
    send(request);
}

void kiln_http_proxy::parsePoolList(kiln_httpparam params, QJsonDocument doc)
{
    QVariantMap reply;
    if (!readListReply(QStringLiteral("kiln_http_proxy::parsePoolList:Json: \n"), doc, &reply))
        return;
    const QVariantList pools = reply.value(key("data")).toList();
    for (int i = 0; i < pools.size(); ++i) {
        const QVariantMap entry = pools.at(i).toMap();
        NodePool pool;
        pool.pool_id = entry.value(key("pool_id")).toString();
        pool.pool_name = entry.value(key("pool_name")).toString();
        // A pool listed without a type counts as an ordinary (CPU) pool.
        pool.pool_type = entry.value(key("pool_type")).toInt();
        pool.index = i;
        // Pools the service no longer lists stay: projects may still name them.
        if (m_generalSet)
            m_generalSet->pools.insert(pool.pool_id, pool);
    }
    if (!m_projectListRequested) {
        kiln_httpparam request;
        request.getTagList(params.getUserData());
        send(request);
        m_projectListRequested = true;
    }
    Q_EMIT sigPoolChanged();
    if (m_generalSet)
        Q_EMIT sigGeneralSetChanged(*m_generalSet);
}

void kiln_http_proxy::parseProjectList(kiln_httpparam params, QJsonDocument doc)
{
    QVariantMap reply;
    if (!readListReply(QStringLiteral("kiln_http_proxy::parseProjectList:Json: \n"), doc, &reply))
        return;
    const QList<Project> stored = params.getUserData().value<QList<Project>>();

    QList<Project> projects;
    const QVariantList tags = reply.value(key("data")).toList();
    for (const QVariant& tagValue : tags) {
        const QVariantMap tag = tagValue.toMap();
        Project project;
        if (tag.contains(key("tag_id")))
            project.ProjId = tag.value(key("tag_id")).toString();
        if (tag.contains(key("tag_name")))
            project.ProjName = tag.value(key("tag_name")).toString();
        int subType = kSubPlain;
        const bool hasSettings = tag.contains(key("tag_settings"));
        if (hasSettings) {
            // Settings text that is not JSON reads as no settings.
            const QVariantMap s =
                QJsonDocument::fromJson(tag.value(key("tag_settings")).toString().toUtf8()).object().toVariantMap();
            project.ProjType = truncatedInt(s.value(key("tag_type")));
            project.ProjSetting.node_pool = s.value(key("tag_pool")).toString();
            project.ProjSetting.autoload_plugin = s.value(key("tag_autoload_plugin")).toBool();
            project.ProjSetting.soft_version = s.value(key("soft_version")).toString();
            project.ProjSetting.soft_path = s.value(key("soft_path")).toString();
            project.ProjSetting.soft_id = s.value(key("soft_id")).toString();
            project.ProjSetting.output_dir = s.value(key("output_dir")).toString();
            if (s.contains(key("tag_sub_type")))
                subType = truncatedInt(s.value(key("tag_sub_type")));
            if (subType == kSubDesignSketch) {
                project.ProjSetting.design_sketch = true;
                project.ProjSetting.split_render = s.value(key("tag_spilt")).toBool();
                project.ProjSetting.blocks = s.value(key("tag_blocks")).toInt();
            } else if (subType == kSubGpu) {
                project.ProjSetting.gpu = true;
                project.ProjSetting.graphics = s.value(key("tag_graphics")).toString();
                project.ProjSetting.renderer = s.value(key("tag_renderer")).toString();
            }
            project.Suffixs =
                kiln_types::renderType2Suffixs(static_cast<kiln_general_types::RENDERTYPE>(project.ProjType));
        }

        auto match = std::find_if(stored.cbegin(), stored.cend(),
                                  [&project](const Project& p) { return p.ProjId == project.ProjId; });
        if (match == stored.cend()) {
            projects.append(project);
            continue;
        }
        // The local store keeps what only this machine knows (software paths, output folder, suffixes); the
        // service decides the rest.
        Project merged = *match;
        merged.ProjName = project.ProjName;
        if (hasSettings) {
            merged.ProjType = project.ProjType;
            merged.ProjSetting.node_pool = project.ProjSetting.node_pool;
            merged.ProjSetting.autoload_plugin = project.ProjSetting.autoload_plugin;
        }
        if (subType == kSubDesignSketch) {
            merged.ProjSetting.design_sketch = project.ProjSetting.design_sketch;
            merged.ProjSetting.split_render = project.ProjSetting.split_render;
            merged.ProjSetting.blocks = project.ProjSetting.blocks;
        } else if (subType == kSubGpu) {
            merged.ProjSetting.gpu = project.ProjSetting.gpu;
            merged.ProjSetting.graphics = project.ProjSetting.graphics;
            merged.ProjSetting.renderer = project.ProjSetting.renderer;
        }
        projects.append(merged);
    }
    Q_EMIT sigLoadProjectsEnd(projects);
}

QString kiln_http_proxy::tagSettings(const Project& project, bool forUpdate)
{
    const kiln_general_types::ProjectSetting& s = project.ProjSetting;
    QJsonObject settings{{key("tag_type"), project.ProjType}, {key("tag_pool"), s.node_pool}};
    auto gpu = [&settings, &s](bool withRenderer) {
        settings.insert(key("tag_sub_type"), kSubGpu);
        settings.insert(key("tag_graphics"), s.graphics);
        if (withRenderer)
            settings.insert(key("tag_renderer"), s.renderer);
    };
    switch (project.ProjType) {
    case kiln_general_types::RENDER_MAX:
        // Design sketch and GPU are independent choices: a GPU project without design sketch keeps its GPU
        // choice when it is created, as it does when it is edited.
        if (s.design_sketch) {
            settings.insert(key("tag_sub_type"), kSubDesignSketch);
            settings.insert(key("tag_spilt"), s.split_render);
            settings.insert(key("tag_blocks"), s.blocks);
        }
        if (s.gpu)
            gpu(false);
        if (!forUpdate && !s.design_sketch && !s.gpu)
            settings.insert(key("tag_sub_type"), kSubPlain);
        break;
    case kiln_general_types::RENDER_C4D:
        if (s.gpu)
            gpu(true);
        break;
    case kiln_general_types::RENDER_MAYA:
        if (s.gpu)
            gpu(false);
        settings.insert(key("tag_autoload_plugin"), s.autoload_plugin);
        break;
    case kiln_general_types::RENDER_HOUDINI:
        if (s.gpu)
            gpu(false);
        break;
    default:
        settings.insert(key("tag_sub_type"), kSubPlain);
        break;
    }
    if (forUpdate) {
        settings.insert(key("soft_version"), s.soft_version);
        settings.insert(key("soft_path"), s.soft_path);
        settings.insert(key("soft_id"), s.soft_id);
        settings.insert(key("output_dir"), s.output_dir);
    }
    return QString::fromUtf8(QJsonDocument(settings).toJson(QJsonDocument::Compact));
}

void kiln_http_proxy::createProject(Project project, bool setCurrent)
{
    kiln_httpparam request;
    const QVariantMap userData{{key("tag_current"), setCurrent}, {key("tag_proj"), QVariant::fromValue(project)}};
    request.createTag(project.ProjId, project.ProjName, tagSettings(project, false), userData);
    send(request);
}

void kiln_http_proxy::updateProject(Project project)
{
    kiln_httpparam request;
    request.updateTag(project.ProjId, project.ProjName, tagSettings(project, true), QVariant::fromValue(project));
    send(request);
}

void kiln_http_proxy::removeProject(Project project)
{
    kiln_httpparam request;
    request.deleteTag(project.ProjId, QVariant::fromValue(project));
    send(request);
}

void kiln_http_proxy::onCreateProject(kiln_httpparam params, QJsonDocument doc)
{
    bool isObject = false;
    const QVariantMap reply = readReply(QStringLiteral("kiln_http_proxy::onCreateProject:Json: \n"), doc, &isObject);
    if (!isObject || !retAccepted(reply, RetRule::Required)) {
        reportProjectRefusal(reply, isObject);
        return;
    }
    const QVariantMap userData = params.getUserData().toMap();
    Project project = userData.value(key("tag_proj")).value<Project>();
    const bool setCurrent = userData.value(key("tag_current")).toBool();
    const QVariantMap data = reply.value(key("data")).toMap();
    if (data.contains(key("tag_id")))
        project.ProjId = data.value(key("tag_id")).toString();
    Q_EMIT sigCreateProjectEnd(project, setCurrent);
}

void kiln_http_proxy::onUpdateProject(kiln_httpparam params, QJsonDocument doc)
{
    bool isObject = false;
    const QVariantMap reply = readReply(QStringLiteral("kiln_http_proxy::onUpdateProject:Json: \n"), doc, &isObject);
    if (!isObject || !retAccepted(reply, RetRule::Required)) {
        reportProjectRefusal(reply, isObject);
        return;
    }
    Q_EMIT sigEditProjectEnd(params.getUserData().value<Project>());
}

void kiln_http_proxy::onRemoveProject(kiln_httpparam params, QJsonDocument doc)
{
    bool isObject = false;
    const QVariantMap reply = readReply(QStringLiteral("kiln_http_proxy::onRemoveProject:Json: \n"), doc, &isObject);
    if (!isObject || !retAccepted(reply, RetRule::Required)) {
        reportProjectRefusal(reply, isObject);
        return;
    }
    Q_EMIT sigRemoveProjectEnd(params.getUserData().value<Project>());
}

// ---------------------------------------------------------------------------------------------------------------
// User information, transfer parameters, error codes

void kiln_http_proxy::initUserInfo()
{
    kiln_httpparam request;
    request.getUserInfo(QVariant());
    send(request);
}

void kiln_http_proxy::onGetUserInfo(kiln_httpparam /*params*/, QJsonDocument doc)
{
    bool isObject = false;
    const QVariantMap reply = readReply(QStringLiteral("kiln_http_proxy::onGetUserInfo:Json: \n"), doc, &isObject);
    if (!isObject || !retAccepted(reply, RetRule::Required) || !reply.contains(key("data")) || !m_generalSet)
        return;
    const QVariantMap data = reply.value(key("data")).toMap();
    kiln_general_types::GeneralSet::UserInfo& info = m_generalSet->userInfo;
    auto setIfPresent = [](const QVariantMap& map, const char* name, double& field) {
        if (map.contains(key(name)))
            field = map.value(key(name)).toDouble();
    };
    setIfPresent(data, "credit_balance", info.credit_balance);
    setIfPresent(data, "rmb_balance", info.rmb_balance);
    setIfPresent(data, "usd_balance", info.usd_balance);
    setIfPresent(data, "total_balance", info.total_balance);

    auto readCombo = [&setIfPresent](const QVariantMap& map, kiln_general_types::GeneralSet::ComboUsage& combo) {
        if (map.contains(key("combo_name")))
            combo.combo_name = map.value(key("combo_name")).toString();
        setIfPresent(map, "used", combo.used);
        setIfPresent(map, "total", combo.total);
        setIfPresent(map, "progress", combo.progress);
    };
    if (data.contains(key("combo_usage_info"))) {
        const QVariantMap usage = data.value(key("combo_usage_info")).toMap();
        if (usage.contains(key("BILLING_FREE_TIME"))) {
            const QVariantMap freeTime = usage.value(key("BILLING_FREE_TIME")).toMap();
            if (freeTime.contains(key("current")))
                readCombo(freeTime.value(key("current")).toMap(), info.current);
            if (freeTime.contains(key("all")))
                readCombo(freeTime.value(key("all")).toMap(), info.all);
        }
    }
    Q_EMIT sigUserInfoChanged();
}

void kiln_http_proxy::onTransferParams(kiln_httpparam /*params*/, QJsonDocument doc)
{
    bool isObject = false;
    const QVariantMap reply = readReply(QStringLiteral("kiln_http_proxy::onTransferParams:Json: \n"), doc, &isObject);
    if (!isObject || !retAccepted(reply, RetRule::Required))
        return;
    if (reply.contains(key("data")))
        Q_EMIT sigTransferParams(reply.value(key("data")).toMap());
}

void kiln_http_proxy::onGetErrorCode(kiln_httpparam /*params*/, QJsonDocument doc)
{
    bool isObject = false;
    const QVariantMap reply = readReply(QStringLiteral("kiln_http_proxy::onGetErrorCode:Json: %1\n"), doc, &isObject);
    if (!isObject || !reply.contains(key("data")))
        return;
    QMap<int, QStringList> table;
    const QJsonArray entries = doc.object().value(key("data")).toArray();
    for (const QJsonValue& value : entries) {
        const QJsonObject entry = value.toObject();
        const QJsonObject msg = entry.value(key("msg")).toObject();
        table.insert(entry.value(key("code")).toInt(),
                     {msg.value(key("en")).toString(), msg.value(key("cn")).toString()});
    }
    Q_EMIT sigGetErrorInfo(table);
}
