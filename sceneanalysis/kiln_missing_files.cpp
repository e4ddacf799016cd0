// The reference and missing file pass: Arnold scene files, Redshift proxies, sequences and tiles.
#include "kiln_analysis_result.h"

#include "kiln_asshelper.h"
#include "kiln_filepatterns.h"
#include "kiln_rshelper.h"
#include "kiln_scenefile_ops.h"

#include "kiln_pathform.h"
#include "kiln_privatefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

using kiln_scene_types::SceneFile;

namespace {

/// The list's paths joined with "\n" and followed by "\n".
QString listText(const QString& title, const QStringList& paths)
{
    return title + paths.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QStringList added(const QStringList& now, const QStringList& before)
{
    const QSet<QString> old(before.cbegin(), before.cend());
    QStringList result;
    for (const QString& path : now) {
        if (!old.contains(path))
            result.append(path);
    }
    return result;
}

/// The paths of @p grown that @p before did not hold.
QSet<QString> newOnes(const QSet<QString>& grown, const QSet<QString>& before)
{
    return QSet<QString>(grown).subtract(before);
}

QStringList sorted(const QSet<QString>& set)
{
    QStringList list = set.values();
    list.sort();
    return list;
}

/// The scanners fill copies of the scene's lists; this stores a pass's outcome into the scene under @p lock, the
/// lock that the scanners' progress reports hold while they copy the scene from their own threads.
void storeLists(QMutex& lock, kiln_scene_types::SceneResult& result, const QList<SceneFile>& references,
                const QStringList& missing)
{
    const QMutexLocker locker(&lock);
    result.reference_file = references;
    result.missing_file = missing;
}

} // namespace

void kiln_analysis_result::checkMissingFiles(const QString& archiveTool, const QString& workFolder)
{
    auto& result = m_scene->AnalysisResult;
    const QStringList missingAtStart = result.missing_file;
    log(listText(QStringLiteral("missing files:\n"), missingAtStart), __LINE__);

    QSet<QString> archives;
    QSet<QString> sceneFiles;
    QSet<QString> proxies;
    for (const QString& path : qAsConst(result.analysis_file)) {
        if (m_stopped)
            break;
        const QString suffix = QFileInfo(path).completeSuffix();
        if (suffix.endsWith(QLatin1String("ass"), Qt::CaseInsensitive))
            sceneFiles.insert(path);
        else if (suffix.endsWith(QLatin1String("ass.gz"), Qt::CaseInsensitive))
            archives.insert(path);
        else if (suffix.endsWith(QLatin1String("rs"), Qt::CaseInsensitive))
            proxies.insert(path);
    }
    createScanners(!archives.isEmpty() || !sceneFiles.isEmpty(), !proxies.isEmpty());

    if (!proxies.isEmpty()) {
        if (m_sequenceMode == 2)
            proxies = kiln_filepatterns::reduceSequences(proxies, QStringLiteral("rs"), m_stopped);
        QList<SceneFile> references = result.reference_file;
        QStringList missing = result.missing_file;
        m_rsHelper->run(proxies, references, missing);
        storeLists(m_progressMutex, result, references, missing);
        log(listText(QStringLiteral("added missing files:\n"), added(result.missing_file, missingAtStart)), __LINE__);
    }
    if (!archives.isEmpty() || !sceneFiles.isEmpty())
        runArnoldLoop(archiveTool, workFolder, archives, sceneFiles);

    log(listText(QStringLiteral("added missing files:\n"), added(result.missing_file, missingAtStart)), __LINE__);
    delete m_assHelper;
    m_assHelper = nullptr;
    delete m_rsHelper;
    m_rsHelper = nullptr;
    {
        // The scanners' threads have ended (their waits are inside Qt, where the thread sanitizer cannot see
        // them); their last reports released this lock, so taking it orders the changes below after them.
        const QMutexLocker lock(&m_progressMutex);
    }

    if (m_sequenceMode == 2) {
        QSet<QString> found = kiln_filepatterns::searchPatterns(result.missing_file, m_stopped);
        for (const SceneFile& file : qAsConst(result.reference_file))
            found.remove(file.path);
        log(QStringLiteral("after search added: %1").arg(sorted(found).join(QStringLiteral("; "))), __LINE__);
        addPatternMatches(sorted(found));
        rewriteResultFile();
    }

    kiln_scenefile_ops::removeAll(result.reference_file, m_scene->SceneFile);
    removeUnpackFolder(workFolder);
}

void kiln_analysis_result::createScanners(bool arnold, bool redshift)
{
    if (arnold && !m_assHelper) {
        m_assHelper = new kiln_asshelper;
        connect(m_assHelper, SIGNAL(sigLog(QString, const wchar_t*, int)), this,
                SIGNAL(sigLog(QString, const wchar_t*, int)), Qt::DirectConnection);
        connect(m_assHelper, SIGNAL(sigGetGeneralConfig(QString, QVariant&)), this,
                SIGNAL(sigGetGeneralConfig(QString, QVariant&)), Qt::DirectConnection);
        connect(
            m_assHelper, &kiln_asshelper::sigLog, this,
            [this](const QString& text, const wchar_t*, int) { onScannerLog(text); }, Qt::DirectConnection);
    }
    if (redshift && !m_rsHelper) {
        // The program taken without a setting is named once, so that an unexpected one is visible.
        static std::atomic<bool> defaultLogged{false};
        if (m_rsCommandIsDefault && !defaultLogged.exchange(true))
            log(QStringLiteral("redshiftCmdLine is not configured; using %1").arg(m_rsCommand), __LINE__);
        m_rsHelper = new kiln_rshelper(m_rsAnalysisLevel, m_rsCommand, m_rsCommandArgs);
        connect(m_rsHelper, SIGNAL(sigLog(QString, const wchar_t*, int)), this,
                SIGNAL(sigLog(QString, const wchar_t*, int)), Qt::DirectConnection);
        connect(
            m_rsHelper, &kiln_rshelper::sigLog, this,
            [this](const QString& text, const wchar_t*, int) { onScannerLog(text); }, Qt::DirectConnection);
    }
    if (m_stopped) {
        if (m_assHelper)
            m_assHelper->stop();
        if (m_rsHelper)
            m_rsHelper->stop();
    }
}

void kiln_analysis_result::onScannerLog(const QString& text)
{
    // Scanners report from pool threads and their own thread at once: one writer at a time, copy taken under it.
    kiln_scene_types::Scene copy;
    {
        const QMutexLocker lock(&m_progressMutex);
        m_scene->ProgressText = text;
        copy = *m_scene;
    }
    Q_EMIT sigAnalysisHelperProgress(copy);
}

void kiln_analysis_result::runArnoldLoop(const QString& archiveTool, const QString& workFolder, QSet<QString> archives,
                                         QSet<QString> sceneFiles)
{
    auto& result = m_scene->AnalysisResult;
    QList<SceneFile> references = result.reference_file;
    QStringList missing = result.missing_file;
    QSet<QString> allArchives, handledArchives, allScenes, handledScenes;
    while ((!archives.isEmpty() || !sceneFiles.isEmpty()) && !m_stopped) {
        QSet<QString> decompressed;
        if (!archives.isEmpty()) {
            const int before = allArchives.size();
            allArchives.unite(archives);
            archives.clear();
            if (allArchives.size() > before) {
                const QSet<QString> handled =
                    m_sequenceMode == 2
                        ? kiln_filepatterns::reduceSequences(allArchives, QStringLiteral("ass.gz"), m_stopped)
                        : allArchives;
                const QSet<QString> fresh = newOnes(handled, handledArchives);
                handledArchives = handled;
                if (!fresh.isEmpty()) {
                    log(listText(QStringLiteral("added gz files:\n"), sorted(fresh)), __LINE__);
                    m_assHelper->decompressArchives(archiveTool, workFolder, fresh, decompressed);
                    log(listText(QStringLiteral("decompressed ass files:\n"), sorted(decompressed)), __LINE__);
                }
            }
        }
        if (decompressed.isEmpty() && sceneFiles.isEmpty())
            continue;
        const int before = allScenes.size();
        allScenes.unite(decompressed).unite(sceneFiles);
        sceneFiles.clear();
        if (allScenes.size() <= before)
            continue;
        const QSet<QString> handled =
            m_sequenceMode == 2 ? kiln_filepatterns::reduceSequences(allScenes, QStringLiteral("ass"), m_stopped)
                                : allScenes;
        const QSet<QString> fresh = newOnes(handled, handledScenes);
        handledScenes = handled;
        if (fresh.isEmpty())
            continue;
        log(listText(QStringLiteral("added ass files:\n"), sorted(fresh)), __LINE__);
        m_assHelper->parseSceneFiles(fresh, references, missing, archives, sceneFiles);
        storeLists(m_progressMutex, result, references, missing);
        log(listText(QStringLiteral("parsed ass files:\n"), sorted(sceneFiles)), __LINE__);
        log(listText(QStringLiteral("parsed gz files:\n"), sorted(archives)), __LINE__);
    }
}

void kiln_analysis_result::addPatternMatches(const QStringList& found)
{
    auto& result = m_scene->AnalysisResult;
    QSet<QString> outputFolders;
    for (const auto& image : qAsConst(result.clarisse_setting.images)) {
        outputFolders.insert(kiln_pathform::parentPath(image.render_setting.output));
        for (const auto& layer : image.layers)
            outputFolders.insert(kiln_pathform::parentPath(layer.render_setting.output));
    }
    outputFolders.remove(QString());
    for (const QString& path : found) {
        const SceneFile file = kiln_scenefile_ops::fromPath(path);
        if (outputFolders.contains(kiln_pathform::parentPath(file.path)))
            continue; // a render output, not an input
        if (!kiln_scenefile_ops::contains(result.reference_file, file))
            result.reference_file.append(file);
    }
}

void kiln_analysis_result::rewriteResultFile()
{
    QFile in(m_scene->ResultFile);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QJsonDocument document = QJsonDocument::fromJson(in.readAll());
    in.close();
    if (!document.isObject())
        return;
    QJsonObject root = document.object();
    const auto expanded = [](const QStringList& paths) {
        QJsonArray array;
        for (const QString& path : paths) {
            for (const QString& tile : kiln_filepatterns::expandTokens(path))
                array.append(QJsonObject{{QStringLiteral("path"), tile}});
        }
        return array;
    };
    const auto& result = m_scene->AnalysisResult;
    if (root.contains(QStringLiteral("reference_file"))) {
        QStringList paths;
        for (const SceneFile& file : result.reference_file)
            paths.append(file.path);
        root.insert(QStringLiteral("reference_file"), expanded(paths));
    }
    if (root.contains(QStringLiteral("missing_file")))
        root.insert(QStringLiteral("missing_file"), expanded(result.missing_file));

    QSaveFile out(m_scene->ResultFile);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    out.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    kiln_privatefiles::commit(out);
}

void kiln_analysis_result::removeUnpackFolder(const QString& workFolder)
{
    // Only the unpacking folder of a real work folder goes, never an "ass_files" wherever the current folder is.
    const QFileInfo work(workFolder);
    if (workFolder.isEmpty() || !kiln_pathform::isAbsolute(workFolder) || !work.isDir())
        return;
    const QString unpack = QDir(workFolder).filePath(QStringLiteral("ass_files"));
    const QFileInfo info(unpack);
    if (info.isSymLink())
        QFile::remove(unpack);
    else if (info.isDir())
        QDir(unpack).removeRecursively();
}
