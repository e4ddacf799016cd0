#include "kiln_resultcheck.h"

#include <QRegularExpression>

using kiln_scene_types::Scene;

void kiln_resultcheck::addFailure(int& code, int detail)
{
    if (code & failureClass) {
        code |= detail;
        return;
    }
    const bool cyrillic = (code & cyrillicWarning) == cyrillicWarning;
    code = failureClass | detail;
    if (cyrillic)
        code |= cyrillicWarning;
}

void kiln_resultcheck::addWarning(int& code, int detail)
{
    if (code == 0 || ((code & warningClass) && !(code & failureClass)))
        code |= warningClass | detail;
}

kiln_resultcheck::Verdict kiln_resultcheck::verdictOf(int code)
{
    if (code & failureClass)
        return Failure;
    if (code & warningClass)
        return Warning;
    return Complete;
}

int kiln_resultcheck::projectVersionNumber(const QString& softVersion)
{
    const QString max = QStringLiteral("3ds Max ");
    if (softVersion.startsWith(QStringLiteral("3ds Max")))
        return softVersion.mid(max.size(), 4).toInt();
    return softVersion.right(4).toInt();
}

namespace {

void checkMax(Scene& scene, int& code)
{
    const kiln_scene_types::SceneResult& r = scene.AnalysisResult;
    static const QRegularExpression badCharacter(QStringLiteral("[\\\\/<>:*?\"|]"));
    for (const kiln_scene_types::SceneCamera& camera : r.render_setting.cameras) {
        const QString& name = camera.name;
        if (name.contains(badCharacter) || name.startsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char(' '))
            || name.endsWith(QLatin1Char('.')) || name.contains(QLatin1Char('\t')))
            kiln_resultcheck::addFailure(code, 0x40);
    }
    if (r.render_setting.is_region == QLatin1String("true")) {
        if (scene.ParamSet.design_sketch && scene.ParamSet.split_render)
            kiln_resultcheck::addFailure(code, 0x200);
        else
            kiln_resultcheck::addWarning(code, 0x800);
    }
    if (r.corona_setting.pass_limit == QLatin1String("0")) {
        if (r.corona_setting.time_limit == QLatin1String("0"))
            kiln_resultcheck::addFailure(code, 0x400);
        else
            kiln_resultcheck::addWarning(code, 0x20);
    }
}

void checkMaya(Scene& scene, int& code, const QString& text, QStringList* notes)
{
    const kiln_scene_types::SceneResult& r = scene.AnalysisResult;
    bool master = false;
    QString names;
    for (const kiln_scene_types::SceneSubLayer& layer : r.layers) {
        names += layer.layer_name + QLatin1Char(',');
        if (layer.layer_name.compare(QLatin1String("masterLayer"), Qt::CaseInsensitive) == 0)
            master = true;
    }
    if (r.errors.lack_default_layer == QLatin1String("1") || !master) {
        if (notes)
            notes->append(QStringLiteral("%1-%2-%3-%4").arg(names, QString(), QString(), QString()));
        kiln_resultcheck::addFailure(code, 0x4);
    }
    if (!r.errors.layers.isEmpty())
        kiln_resultcheck::addWarning(code, 0x4);
    bool renderable = false;
    for (const kiln_scene_types::SceneSubLayer& layer : r.layers) {
        if (layer.renderable == QLatin1String("1"))
            renderable = true;
        if (layer.layer_name.endsWith(QLatin1Char(' ')) || layer.layer_name.endsWith(QLatin1Char('.'))) {
            kiln_resultcheck::addFailure(code, 0x100);
            if (notes)
                notes->append(QStringLiteral("layer name ends with \" \" or \".\", scene name: %1, scene id: %2")
                                  .arg(scene.SceneName, scene.SceneId));
        }
    }
    if (!renderable)
        kiln_resultcheck::addFailure(code, 0x8);
    const double start = r.render_setting.start_frame.toDouble();
    const double end = r.render_setting.end_frame.toDouble();
    if (end - start > 9998) {
        kiln_resultcheck::addFailure(code, 0x800);
        if (notes)
            notes->append(QStringLiteral("frame range too long, end: %1, start: %2, scene name: %3, scene id: %4")
                              .arg(end)
                              .arg(start)
                              .arg(scene.SceneName, scene.SceneId));
    }
    if (start > end) {
        kiln_resultcheck::addFailure(code, 0x10);
        if (notes)
            notes->append(QStringLiteral("start frame after end, start: %1, end: %2, scene name: %3, scene id: %4")
                              .arg(start)
                              .arg(end)
                              .arg(scene.SceneName, scene.SceneId));
    }
    const int hidden = text.count(QStringLiteral("\"renderable\": \"0\""));
    const int layerKeys = text.count(QStringLiteral("\"layers\""));
    const int renderables = text.count(QStringLiteral("renderable"));
    if (hidden == renderables - layerKeys)
        kiln_resultcheck::addFailure(code, 0x4000);
}

} // namespace

kiln_resultcheck::Verdict kiln_resultcheck::evaluate(Scene& scene, const QString& text, QStringList* notes)
{
    int& code = scene.ErrorCode;
    const kiln_scene_types::SceneResult& r = scene.AnalysisResult;
    if (!r.missing_file.isEmpty())
        addWarning(code, 0x2);
    if (!r.russian_file.isEmpty())
        code |= cyrillicWarning;
    if (!r.version.isEmpty() && projectVersionNumber(scene.ParamSet.soft_version) < r.version.toInt())
        addFailure(code, 0x1000);
    if (!text.contains(QStringLiteral("\"application\"")))
        addFailure(code, 0x2000);
    switch (scene.SceneType) {
    case kiln_general_types::RENDER_MAX:
        checkMax(scene, code);
        break;
    case kiln_general_types::RENDER_HOUDINI:
        if (r.nodes.isEmpty())
            addFailure(code, 0x80);
        break;
    case kiln_general_types::RENDER_MAYA:
        checkMaya(scene, code, text, notes);
        break;
    case kiln_general_types::RENDER_CLARISSE:
        if (!r.render_setting.save_to_disk_found)
            addFailure(code, 0x10000);
        break;
    default:
        break;
    }
    if (!r.errors.codes.isEmpty() && (code == 0 || (code & warningClass))) {
        static const QList<QPair<int, int>> codeBits{{101, 0x10},  {102, 0x100}, {104, 0x40},  {105, 0x80},
                                                     {106, 0x200}, {107, 0x400}, {201, 0x1000}};
        for (const auto& entry : codeBits) {
            if (r.errors.codes.contains(entry.first))
                addWarning(code, entry.second);
        }
    }
    return verdictOf(code);
}
