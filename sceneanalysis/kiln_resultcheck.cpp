#include "kiln_resultcheck.h"

#include <QByteArrayMatcher>
#include <QFile>
#include <QFileInfo>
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

constexpr int pieceSize = 1 << 18;

/**
 * Takes the line ends out of @p data in place: each '\n' with the '\r's before it. The '\r's that end the data
 * without a '\n' are taken out too and counted in @p trailingCr: only what follows them decides what they are.
 * Returns the joined length.
 */
int joinInPlace(char* data, int size, int* trailingCr)
{
    char* out = data;
    const char* in = data;
    const char* const end = data + size;
    *trailingCr = 0;
    while (in < end) {
        const char* stop = static_cast<const char*>(std::memchr(in, '\n', static_cast<size_t>(end - in)));
        const char* lineEnd = stop ? stop : end;
        const char* contentEnd = lineEnd;
        while (contentEnd > in && contentEnd[-1] == '\r')
            --contentEnd;
        if (!stop)
            *trailingCr = int(lineEnd - contentEnd);
        std::memmove(out, in, static_cast<size_t>(contentEnd - in));
        out += contentEnd - in;
        in = stop ? stop + 1 : end;
    }
    return int(out - data);
}

/// Hands @p count '\r's to @p sink.
template <typename Sink> void giveCarriageReturns(qint64 count, Sink& sink)
{
    static const QByteArray returns(4096, '\r');
    for (; count > 0; count -= returns.size())
        sink(returns.constData(), int(qMin<qint64>(count, returns.size())));
}

/**
 * Reads @p path in pieces and hands each piece of its joined text to @p sink: the lines without their ends, the
 * '\r's at the very end of the file dropped as well. False when the file cannot be opened or read.
 */
template <typename Sink> bool forEachJoinedPiece(const QString& path, Sink&& sink)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray buffer(pieceSize, Qt::Uninitialized);
    qint64 pendingCr = 0;
    for (;;) {
        const qint64 got = file.read(buffer.data(), buffer.size());
        if (got <= 0)
            return got == 0; // '\r's still pending end the file's last line
        const char* data = buffer.constData();
        int leading = 0;
        while (leading < got && data[leading] == '\r')
            ++leading;
        if (leading == got) {
            pendingCr += got;
            continue;
        }
        // The pending '\r's end a line when this piece goes on to a '\n'; otherwise they are text.
        if (data[leading] != '\n')
            giveCarriageReturns(pendingCr, sink);
        int trailing = 0;
        const int joined = joinInPlace(buffer.data(), int(got), &trailing);
        pendingCr = trailing;
        sink(buffer.constData(), joined);
    }
}

/**
 * Counts the texts the checks look for over joined text that arrives in pieces. The window holds the new piece
 * behind the last bytes of the one before, so that an occurrence crossing from one piece into the next is seen
 * once, with the byte before it.
 */
class TextFigureCounter
{
public:
    TextFigureCounter() { m_window.reserve(pieceSize + 64); }

    void add(const char* data, int size)
    {
        m_window.append(data, size);
        if (m_window.size() >= pieceSize)
            scan(false);
    }

    kiln_resultcheck::TextFigures finish()
    {
        scan(true);
        return m_figures;
    }

private:
    // The longest text with its context: "renderable" and the six bytes of "\": \"0\"" after it.
    static constexpr int lookAhead = 16;

    /// Counts the occurrences that start in [from, limit) of the window.
    void scan(bool last)
    {
        const int size = m_window.size();
        const int limit = last ? size : size - lookAhead;
        if (limit <= m_scanFrom)
            return;
        const char* const text = m_window.constData();
        countRenderables(text, size, limit);
        m_figures.layerKeys += occurrences(m_layers, text, size, limit, INT_MAX);
        if (!m_figures.application)
            m_figures.application = occurrences(m_application, text, size, limit, 1) > 0;
        // Keep what starts at the limit, and the byte before it.
        const int keep = size - limit + 1;
        m_window.remove(0, size - keep);
        m_scanFrom = 1;
    }

    int occurrences(const QByteArrayMatcher& matcher, const char* text, int size, int limit, int most) const
    {
        const int searchEnd = qMin(size, limit + matcher.pattern().size() - 1);
        int count = 0;
        for (int at = matcher.indexIn(text, searchEnd, m_scanFrom); at >= 0 && at < limit && count < most;
             at = matcher.indexIn(text, searchEnd, at + 1))
            ++count;
        return count;
    }

    /// A hidden one is the same word quoted and set to "0".
    void countRenderables(const char* text, int size, int limit)
    {
        static const char hiddenTail[] = "\": \"0\"";
        constexpr int tailSize = sizeof(hiddenTail) - 1;
        const int searchEnd = qMin(size, limit + 9);
        for (int at = m_renderable.indexIn(text, searchEnd, m_scanFrom); at >= 0 && at < limit;
             at = m_renderable.indexIn(text, searchEnd, at + 1)) {
            ++m_figures.renderables;
            if (at > 0 && text[at - 1] == '"' && size - at - 10 >= tailSize
                && std::memcmp(text + at + 10, hiddenTail, tailSize) == 0)
                ++m_figures.hidden;
        }
    }

    const QByteArrayMatcher m_renderable{QByteArrayLiteral("renderable")};
    const QByteArrayMatcher m_layers{QByteArrayLiteral("\"layers\"")};
    const QByteArrayMatcher m_application{QByteArrayLiteral("\"application\"")};
    QByteArray m_window;
    int m_scanFrom = 0;
    kiln_resultcheck::TextFigures m_figures;
};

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

void checkMaya(Scene& scene, int& code, const kiln_resultcheck::TextFigures& figures, QStringList* notes)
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
    if (figures.hidden == figures.renderables - figures.layerKeys)
        kiln_resultcheck::addFailure(code, 0x4000);
}

} // namespace

kiln_resultcheck::Verdict kiln_resultcheck::evaluate(Scene& scene, const QByteArray& text, QStringList* notes)
{
    return evaluate(scene, textFigures(text), notes);
}

kiln_resultcheck::Verdict kiln_resultcheck::evaluate(Scene& scene, const TextFigures& figures, QStringList* notes)
{
    int& code = scene.ErrorCode;
    const kiln_scene_types::SceneResult& r = scene.AnalysisResult;
    if (!r.missing_file.isEmpty())
        addWarning(code, 0x2);
    if (!r.russian_file.isEmpty())
        code |= cyrillicWarning;
    if (!r.version.isEmpty() && projectVersionNumber(scene.ParamSet.soft_version) < r.version.toInt())
        addFailure(code, 0x1000);
    if (!figures.application)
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
        checkMaya(scene, code, figures, notes);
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
    text->clear();
    if (QFileInfo(resultFile).size() > INT_MAX - 1)
        return false;
    return forEachJoinedPiece(resultFile, [text](const char* data, int size) { text->append(data, size); });
}

bool kiln_resultcheck::readTextFigures(const QString& resultFile, TextFigures* figures)
{
    TextFigureCounter counter;
    if (!forEachJoinedPiece(resultFile, [&counter](const char* data, int size) { counter.add(data, size); }))
        return false;
    *figures = counter.finish();
    return true;
}

kiln_resultcheck::TextFigures kiln_resultcheck::textFigures(const QByteArray& resultText)
{
    TextFigureCounter counter;
    counter.add(resultText.constData(), resultText.size());
    return counter.finish();
}
