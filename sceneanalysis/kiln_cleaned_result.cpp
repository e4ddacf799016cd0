// The cleaned result file: what the upload sends and where each file goes; and the thread that writes it.
#include "kiln_cleaned_result.h"

#include "kiln_analysis_result.h"

#include "kiln_pathform.h"
#include "kiln_privatefiles.h"
#include "kiln_scenetemp.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSaveFile>

namespace {

constexpr int kMax = 0x1000;

/// Pairs of separators become one, left to right without overlap: two give one, three and four give two.
QString collapse(const QString& text)
{
    const QChar separator = QDir::separator();
    QString result;
    result.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        result.append(text.at(i));
        if (text.at(i) == separator && i + 1 < text.size() && text.at(i + 1) == separator)
            ++i;
    }
    return result;
}

QJsonObject fileEntry(const QString& src, const QString& dest)
{
    return QJsonObject{{QStringLiteral("src"), src}, {QStringLiteral("dest"), dest}};
}

} // namespace

void kiln_analysis_result::writeResultJson(kiln_scene_types::Scene scene, bool sceneOnly, int maxPackageType)
{
    const QString path = kiln_scenetemp::cleanedResultFile(scene.SceneName, scene.SceneId);
    if (path.isEmpty())
        return;
    kiln_scenetemp::makeSceneFolder(scene.SceneName);

    QJsonArray files;
    if (scene.CompressState == 3 && !scene.CompressFile.isEmpty() && QFileInfo::exists(scene.CompressFile)) {
        files.append(fileEntry(scene.CompressFile, collapse(scene.SceneFile.dest_path) + QDir::separator()
                                                       + kiln_pathform::fileName(scene.CompressFile)));
    } else {
        files.append(fileEntry(scene.SceneFile.path, collapse(scene.SceneFile.dest_file)));
    }
    const QString sep = QDir::separator();
    files.append(
        fileEntry(scene.ResultFile, sep + QStringLiteral("ret") + sep + kiln_pathform::fileName(scene.ResultFile)));

    if (!sceneOnly) {
        QMap<QString, QString> references;
        for (const auto& file : scene.AnalysisResult.reference_file) {
            if (!references.contains(file.path))
                references.insert(file.path, collapse(file.dest_file));
        }
        for (auto it = references.cbegin(); it != references.cend(); ++it)
            files.append(fileEntry(it.key(), it.value()));
    }

    QJsonObject document;
    document.insert(QStringLiteral("files"), files);
    document.insert(QStringLiteral("retfile"), scene.ResultFile);
    // Each analysis makes a new key; the upload's submit mark names it, so a later render of the same unchanged
    // scene (the same id) is told from this one.
    document.insert(QStringLiteral("render_key"), scene.OutputKey);
    if (scene.SceneType == kMax)
        document.insert(QStringLiteral("maxpackagetype"), maxPackageType);

    // Written whole: a crash or a full disk never leaves a cut file that the upload would refuse.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    out.write(QJsonDocument(document).toJson(QJsonDocument::Indented));
    kiln_privatefiles::commit(out);
}

kiln_cleaned_result_writer::kiln_cleaned_result_writer()
{
    m_thread.setObjectName(QStringLiteral("kiln_cleaned_result"));
    m_worker.moveToThread(&m_thread);
    m_thread.start();
}

kiln_cleaned_result_writer::~kiln_cleaned_result_writer()
{
    // Asked for last, so it ends the thread behind every job already asked for.
    run([this] { m_thread.quit(); });
    m_thread.wait();
}

void kiln_cleaned_result_writer::run(std::function<void()> job)
{
    QMetaObject::invokeMethod(&m_worker, std::move(job), Qt::QueuedConnection);
}

void kiln_cleaned_result_writer::after(QObject* context, std::function<void()> step)
{
    run([context, step = std::move(step)]() mutable {
        QMetaObject::invokeMethod(context, std::move(step), Qt::QueuedConnection);
    });
}
