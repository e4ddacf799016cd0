#include "KNSceneDocuments.h"

#include "KNColumns.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace kiln_scene_types;
using kiln_general_types::ProjectSetting;

namespace {

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

void readString(const QJsonObject& object, const char* name, QString& field)
{
    const auto it = object.constFind(key(name));
    if (it != object.constEnd())
        field = it.value().toString();
}

QJsonArray stringArray(const QStringList& list)
{
    QJsonArray array;
    for (const QString& text : list)
        array.append(text);
    return array;
}

QStringList stringList(const QJsonValue& value)
{
    QStringList list;
    for (const QJsonValue& item : value.toArray())
        list << item.toString();
    return list;
}

// Members in record order with their keys: one table per record keeps writer and reader in step.
template <typename Record> struct Field
{
    const char* name;
    QString Record::*member;
};

const Field<RenderSetting> kRenderHead[] = {
    {"renderer", &RenderSetting::renderer},
    {"renderer_full_name", &RenderSetting::renderer_full_name},
    {"rend_time_type", &RenderSetting::rend_time_type},
    {"start_frame", &RenderSetting::start_frame},
    {"end_frame", &RenderSetting::end_frame},
    {"by_frame_step", &RenderSetting::by_frame_step},
    {"frame_padding", &RenderSetting::frame_padding},
    {"customer_frame", &RenderSetting::customer_frame},
    {"pre_frame", &RenderSetting::pre_frame},
    {"is_region", &RenderSetting::is_region},
    {"sub_task_frame", &RenderSetting::sub_task_frame},
    {"output_file_prefix", &RenderSetting::output_file_prefix},
    {"image_format", &RenderSetting::image_format},
    {"image_width", &RenderSetting::image_width},
    {"image_height", &RenderSetting::image_height},
    {"gamma_enable", &RenderSetting::gamma_enable},
};
const Field<RenderSetting> kRenderTail[] = {
    {"select_camera", &RenderSetting::select_camera},
    {"render_path", &RenderSetting::render_path},
    {"save_to_disk", &RenderSetting::save_to_disk},
    {"lut", &RenderSetting::lut},
    {"output", &RenderSetting::output},
    {"output_name", &RenderSetting::output_name},
    {"enable_deep_output", &RenderSetting::enable_deep_output},
    {"save_deep_data_as", &RenderSetting::save_deep_data_as},
    {"pure_name", &RenderSetting::pure_name},
    {"save_deep_data_as_name", &RenderSetting::save_deep_data_as_name},
};
const Field<SceneCamera> kCamera[] = {
    {"name", &SceneCamera::name},
    {"renderable", &SceneCamera::renderable},
    {"width", &SceneCamera::width},
    {"height", &SceneCamera::height},
    {"instance", &SceneCamera::instance},
    {"start_frame", &SceneCamera::start_frame},
    {"end_frame", &SceneCamera::end_frame},
    {"by_frame_step", &SceneCamera::by_frame_step},
    {"customer_frame", &SceneCamera::customer_frame},
    {"rend_time_type", &SceneCamera::rend_time_type},
    {"pre_frame", &SceneCamera::pre_frame},
    {"sub_task_frame", &SceneCamera::sub_task_frame},
    {"split_render", &SceneCamera::split_render},
    {"split_block", &SceneCamera::split_block},
    {"is_region", &SceneCamera::is_region},
    {"frame", &SceneCamera::frame},
    {"image_format", &SceneCamera::image_format},
    {"filename_prefix", &SceneCamera::filename_prefix},
};
const Field<SceneNode> kNode[] = {
    {"node_name", &SceneNode::node_name},
    {"renderable", &SceneNode::renderable},
    {"start_frame", &SceneNode::start_frame},
    {"end_frame", &SceneNode::end_frame},
    {"by_frame_step", &SceneNode::by_frame_step},
    {"pre_frame", &SceneNode::pre_frame},
    {"sub_task_frame", &SceneNode::sub_task_frame},
    {"image_format", &SceneNode::image_format},
    {"is_gpu", &SceneNode::is_gpu},
    {"type_name", &SceneNode::type_name},
    {"output_file", &SceneNode::output_file},
    {"render_type", &SceneNode::render_type},
    {"output_path", &SceneNode::output_path},
    {"group", &SceneNode::group},
    {"attr", &SceneNode::attr},
};
const Field<VraySetting> kVray[] = {
    {"dont_render_image", &VraySetting::dont_render_image},
    {"gi_on", &VraySetting::gi_on},
    {"gi_primary_type", &VraySetting::gi_primary_type},
    {"gi_secondary_type", &VraySetting::gi_secondary_type},
    {"irradmap_mode", &VraySetting::irradmap_mode},
    {"irradmap_load_filename", &VraySetting::irradmap_load_filename},
    {"lightcache_mode", &VraySetting::lightcache_mode},
    {"lightcache_load_filename", &VraySetting::lightcache_load_filename},
    {"photonmap_mode", &VraySetting::photonmap_mode},
    {"photonmap_load_filename", &VraySetting::photonmap_load_filename},
};
const Field<SceneResult> kResultHead[] = {
    {"application", &SceneResult::application},
    {"product", &SceneResult::product},
    {"version", &SceneResult::version},
    {"customer_identifier", &SceneResult::customer_identifier},
    {"name", &SceneResult::name},
    {"unresolved_name", &SceneResult::unresolved_name},
    {"short_name", &SceneResult::short_name},
    {"directory", &SceneResult::directory},
    {"image_directory", &SceneResult::image_directory},
    {"renderer_version", &SceneResult::renderer_version},
};

template <typename Record, size_t N>
void writeFields(QJsonObject& object, const Record& record, const Field<Record> (&fields)[N])
{
    for (const Field<Record>& f : fields)
        object.insert(key(f.name), record.*(f.member));
}

/// Only the keys present (the reader tests for them).
template <typename Record, size_t N>
void readPresent(const QJsonObject& object, Record& record, const Field<Record> (&fields)[N])
{
    for (const Field<Record>& f : fields)
        readString(object, f.name, record.*(f.member));
}

/// Every key, absent ones as empty texts.
template <typename Record, size_t N>
void readAll(const QJsonObject& object, Record& record, const Field<Record> (&fields)[N])
{
    for (const Field<Record>& f : fields)
        record.*(f.member) = object.value(key(f.name)).toString();
}

template <typename Record, size_t N> bool fieldsEmpty(const Record& record, const Field<Record> (&fields)[N])
{
    for (const Field<Record>& f : fields) {
        if (!(record.*(f.member)).isEmpty())
            return false;
    }
    return true;
}

bool renderSettingEmpty(const RenderSetting& setting)
{
    return fieldsEmpty(setting, kRenderHead) && fieldsEmpty(setting, kRenderTail) && setting.cameras.isEmpty();
}

/// Whether every member that the result's document holds is empty, as in a scene not analysed yet: all such
/// results write one and the same document.
bool writesNothing(const SceneResult& r)
{
    return fieldsEmpty(r, kResultHead) && r.reference_file.isEmpty() && r.analysis_file.isEmpty()
           && r.missing_file.isEmpty() && r.russian_file.isEmpty() && r.drivers.isEmpty()
           && renderSettingEmpty(r.render_setting) && fieldsEmpty(r.vray_setting, kVray) && r.layers.isEmpty()
           && r.errors.codes.isEmpty() && r.errors.layers.isEmpty() && r.errors.lack_default_layer.isEmpty()
           && r.nodes.isEmpty() && r.clarisse_setting.images.isEmpty();
}

// The parameter set's members in its document, with their keys.
const KNColumn<ProjectSetting> kParamSet[] = {
    {"soft_version", &ProjectSetting::soft_version},
    {"soft_path", &ProjectSetting::soft_path},
    {"soft_id", &ProjectSetting::soft_id},
    {"output_dir", &ProjectSetting::output_dir},
    {"node_pool", &ProjectSetting::node_pool},
    {"sub_task_frame", &ProjectSetting::sub_task_frame},
    {"proj_dir", &ProjectSetting::proj_dir},
    {"gpu", &ProjectSetting::gpu},
    {"graphics", &ProjectSetting::graphics},
    {"renderer", &ProjectSetting::renderer},
    {"design_sketch", &ProjectSetting::design_sketch},
    {"split_render", &ProjectSetting::split_render},
    {"blocks", &ProjectSetting::blocks},
    {"from", &ProjectSetting::from},
};

QString paramSetDocument(const ProjectSetting& s)
{
    QJsonObject object;
    for (const KNColumn<ProjectSetting>& c : kParamSet)
        std::visit([&](auto m) { object.insert(key(c.name), QJsonValue::fromVariant(QVariant::fromValue(s.*m))); },
                   c.member);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

/// Whether the two sets write the same document.
bool sameParamSet(const ProjectSetting& a, const ProjectSetting& b)
{
    for (const KNColumn<ProjectSetting>& c : kParamSet) {
        if (!std::visit([&](auto m) { return a.*m == b.*m; }, c.member))
            return false;
    }
    return true;
}

/// The decimal text of a number read from a text, truncated toward zero; 0 for anything else.
QString wholeNumber(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return QString::number(ok ? qint64(value) : 0);
}

QString integerText(const QString& text)
{
    return QString::number(text.toInt());
}

} // namespace

void KNSceneDocuments::RenderSettingToJson(QJsonObject& object, const RenderSetting& setting)
{
    writeFields(object, setting, kRenderHead);
    writeFields(object, setting, kRenderTail);
    QJsonArray cameras;
    for (const SceneCamera& camera : setting.cameras) {
        QJsonObject item;
        writeFields(item, camera, kCamera);
        cameras.append(item);
    }
    object.insert(key("cameras"), cameras);
}

void KNSceneDocuments::JsonToRenderSetting(const QJsonObject& object, RenderSetting& setting)
{
    readPresent(object, setting, kRenderHead);
    readPresent(object, setting, kRenderTail);
    if (object.contains(key("cameras"))) {
        for (const QJsonValue& value : object.value(key("cameras")).toArray()) {
            SceneCamera camera;
            readAll(value.toObject(), camera, kCamera);
            setting.cameras.append(camera);
        }
    }
}

void KNSceneDocuments::ImagesToJson(QJsonObject& object, const ClarisseSetting& block)
{
    QJsonArray images;
    for (const SceneLayer& image : block.images) {
        QJsonObject item;
        RenderSettingToJson(item, image.render_setting);
        QJsonArray layers;
        for (const SceneSubLayer& layer : image.layers) {
            QJsonObject sub;
            RenderSettingToJson(sub, layer.render_setting);
            layers.append(sub);
        }
        item.insert(key("layers"), layers);
        images.append(item);
    }
    object.insert(key("images"), images);
}

void KNSceneDocuments::JsonToImages(const QJsonObject& object, ClarisseSetting& block)
{
    for (const QJsonValue& value : object.value(key("images")).toArray()) {
        const QJsonObject item = value.toObject();
        SceneLayer image;
        JsonToRenderSetting(item, image.render_setting);
        for (const QJsonValue& layerValue : item.value(key("layers")).toArray()) {
            SceneSubLayer layer;
            JsonToRenderSetting(layerValue.toObject(), layer.render_setting);
            image.layers.append(layer);
        }
        block.images.append(image);
    }
}

QString KNSceneDocuments::SceneResultToJson(const SceneResult& result)
{
    // Most results written are those of scenes just taken in, thousands at a drop; their document is made once.
    if (writesNothing(result)) {
        static const QString nothing = ResultDocument(result);
        return nothing;
    }
    return ResultDocument(result);
}

QString KNSceneDocuments::ResultDocument(const SceneResult& result)
{
    QJsonObject object;
    writeFields(object, result, kResultHead);
    QJsonArray references;
    for (const SceneFile& file : result.reference_file) {
        QJsonObject item;
        item.insert(key("path"), file.path);
        item.insert(key("dest_path"), file.dest_path);
        item.insert(key("dest_file"), file.dest_file);
        references.append(item);
    }
    object.insert(key("reference_file"), references);
    object.insert(key("analysis_file"), stringArray(result.analysis_file));
    object.insert(key("missing_file"), stringArray(result.missing_file));
    object.insert(key("russian_file"), stringArray(result.russian_file));
    object.insert(key("drivers"), stringArray(result.drivers));
    RenderSettingToJson(object, result.render_setting);
    QJsonObject vray;
    writeFields(vray, result.vray_setting, kVray);
    object.insert(key("vray_setting"), vray);
    QJsonArray layers;
    for (const SceneSubLayer& layer : result.layers) {
        QJsonObject item;
        item.insert(key("layer_name"), layer.layer_name);
        item.insert(key("renderable"), layer.renderable);
        RenderSettingToJson(item, layer.render_setting);
        layers.append(item);
    }
    object.insert(key("layers"), layers);
    QJsonObject errors;
    QStringList codes;
    for (int code : result.errors.codes)
        codes << QString::number(code);
    errors.insert(key("codes"), stringArray(codes));
    errors.insert(key("layers"), stringArray(result.errors.layers));
    errors.insert(key("lack_default_layer"), result.errors.lack_default_layer);
    object.insert(key("errors"), errors);
    QJsonArray nodes;
    for (const SceneNode& node : result.nodes) {
        QJsonObject item;
        writeFields(item, node, kNode);
        nodes.append(item);
    }
    object.insert(key("nodes"), nodes);
    ImagesToJson(object, result.clarisse_setting);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

SceneResult KNSceneDocuments::JsonToSceneResult(const QString& text)
{
    SceneResult result;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return result;
    const QJsonObject object = document.object();
    readPresent(object, result, kResultHead);
    if (object.contains(key("reference_file"))) {
        for (const QJsonValue& value : object.value(key("reference_file")).toArray()) {
            const QJsonObject item = value.toObject();
            result.reference_file.append({item.value(key("path")).toString(), item.value(key("dest_path")).toString(),
                                          item.value(key("dest_file")).toString()});
        }
    }
    if (object.contains(key("analysis_file")))
        result.analysis_file = stringList(object.value(key("analysis_file")));
    if (object.contains(key("missing_file")))
        result.missing_file = stringList(object.value(key("missing_file")));
    if (object.contains(key("russian_file")))
        result.russian_file = stringList(object.value(key("russian_file")));
    if (object.contains(key("drivers")))
        result.drivers = stringList(object.value(key("drivers")));
    JsonToRenderSetting(object, result.render_setting);
    if (object.contains(key("vray_setting")))
        readPresent(object.value(key("vray_setting")).toObject(), result.vray_setting, kVray);
    if (object.contains(key("layers"))) {
        for (const QJsonValue& value : object.value(key("layers")).toArray()) {
            const QJsonObject item = value.toObject();
            SceneSubLayer layer;
            layer.layer_name = item.value(key("layer_name")).toString();
            layer.renderable = item.value(key("renderable")).toString();
            JsonToRenderSetting(item, layer.render_setting);
            result.layers.append(layer);
        }
    }
    if (object.contains(key("errors"))) {
        const QJsonObject errors = object.value(key("errors")).toObject();
        if (errors.contains(key("codes"))) {
            for (const QJsonValue& value : errors.value(key("codes")).toArray())
                result.errors.codes.append(value.toString().toInt());
        }
        result.errors.layers = stringList(errors.value(key("layers")));
        result.errors.lack_default_layer = errors.value(key("lack_default_layer")).toString();
    }
    if (object.contains(key("nodes"))) {
        for (const QJsonValue& value : object.value(key("nodes")).toArray()) {
            SceneNode node;
            readPresent(value.toObject(), node, kNode);
            node.start_frame = wholeNumber(node.start_frame);
            node.end_frame = wholeNumber(node.end_frame);
            node.render_type = integerText(node.render_type);
            result.nodes.append(node);
        }
    }
    JsonToImages(object, result.clarisse_setting);
    return result;
}

QString KNSceneDocuments::ProjectSettingToJson(const ProjectSetting& s)
{
    // The scenes of a drop share their project's parameter set, thousands at a time: a run of equal sets has its
    // document made once.
    thread_local ProjectSetting lastSetting;
    thread_local QString lastDocument;
    if (lastDocument.isEmpty() || !sameParamSet(s, lastSetting)) {
        lastDocument = paramSetDocument(s);
        lastSetting = s;
    }
    return lastDocument;
}

ProjectSetting KNSceneDocuments::JsonToProjectSetting(const QString& text)
{
    ProjectSetting s;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return s;
    const QJsonObject o = document.object();
    readString(o, "soft_version", s.soft_version);
    readString(o, "soft_path", s.soft_path);
    readString(o, "soft_id", s.soft_id);
    readString(o, "output_dir", s.output_dir);
    readString(o, "node_pool", s.node_pool);
    readString(o, "sub_task_frame", s.sub_task_frame);
    readString(o, "proj_dir", s.proj_dir);
    readString(o, "graphics", s.graphics);
    readString(o, "renderer", s.renderer);
    if (o.contains(key("gpu")))
        s.gpu = o.value(key("gpu")).toBool();
    if (o.contains(key("design_sketch")))
        s.design_sketch = o.value(key("design_sketch")).toBool();
    if (o.contains(key("split_render")))
        s.split_render = o.value(key("split_render")).toBool();
    if (o.contains(key("blocks")))
        s.blocks = o.value(key("blocks")).toInt();
    if (o.contains(key("from")))
        s.from = o.value(key("from")).toInt();
    return s;
}
