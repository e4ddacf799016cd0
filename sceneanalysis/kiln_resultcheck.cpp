#include "kiln_resultcheck.h"

#include <QByteArrayMatcher>
#include <QFile>
#include <QRegularExpression>

#include <climits>
#include <cstring>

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

/// Occurrences of @p needle in @p text, overlapping ones included, up to @p limit.
int countOf(const QByteArray& text, const char* needle, int limit = INT_MAX)
{
    const QByteArrayMatcher matcher(needle);
    int count = 0;
    for (int at = matcher.indexIn(text); at >= 0 && count < limit; at = matcher.indexIn(text, at + 1))
        ++count;
    return count;
}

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

void checkMaya(Scene& scene, int& code, const QByteArray& text, QStringList* notes)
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
    // One pass over "renderable" finds both counts: a hidden one is the same word quoted and set to "0".
    int hidden = 0;
    int renderables = 0;
    const QByteArrayMatcher word("renderable");
    const QByteArray hiddenTail("\": \"0\"");
    for (int at = word.indexIn(text); at >= 0; at = word.indexIn(text, at + 1)) {
        ++renderables;
        if (at > 0 && text.at(at - 1) == '"' && text.size() - at - 10 >= hiddenTail.size()
            && std::memcmp(text.constData() + at + 10, hiddenTail.constData(), size_t(hiddenTail.size())) == 0)
            ++hidden;
    }
    const int layerKeys = countOf(text, "\"layers\"");
    if (hidden == renderables - layerKeys)
        kiln_resultcheck::addFailure(code, 0x4000);
}

} // namespace

kiln_resultcheck::Verdict kiln_resultcheck::evaluate(Scene& scene, const QByteArray& text, QStringList* notes)
{
    int& code = scene.ErrorCode;
    const kiln_scene_types::SceneResult& r = scene.AnalysisResult;
    if (!r.missing_file.isEmpty())
        addWarning(code, 0x2);
    if (!r.russian_file.isEmpty())
        code |= cyrillicWarning;
    if (!r.version.isEmpty() && projectVersionNumber(scene.ParamSet.soft_version) < r.version.toInt())
        addFailure(code, 0x1000);
    if (countOf(text, "\"application\"", 1) == 0)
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

bool kiln_resultcheck::readResultText(const QString& resultFile, QByteArray* text)
{
    QFile file(resultFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size > INT_MAX - 1)
        return false;
    text->resize(static_cast<int>(size));
    const qint64 got = file.read(text->data(), size);
    text->resize(static_cast<int>(qMax<qint64>(got, 0)));
    // Lines joined without their ends. The checks look for ASCII texts, which UTF-8 never holds inside another
    // character, so the bytes need no decoding.
    char* const begin = text->data();
    char* out = begin;
    const char* in = begin;
    const char* const end = begin + text->size();
    while (in < end) {
        const char* stop = static_cast<const char*>(std::memchr(in, '\n', static_cast<size_t>(end - in)));
        const char* lineEnd = stop ? stop : end;
        const char* contentEnd = lineEnd;
        while (contentEnd > in && contentEnd[-1] == '\r')
            --contentEnd;
        std::memmove(out, in, static_cast<size_t>(contentEnd - in));
        out += contentEnd - in;
        in = stop ? stop + 1 : end;
    }
    text->truncate(static_cast<int>(out - begin));
    return true;
}
