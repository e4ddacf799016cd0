// Destinations on the service's storage for the scene and its files.
#include "kiln_analysis_result.h"

#include "kiln_scenefile_ops.h"

#include "kiln_pathform.h"
#include "kiln_render_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using kiln_scene_types::SceneFile;

namespace {

constexpr int kMax = 0x1000;

bool isKnownApplication(int type)
{
    return type == 0x2000 || type == 0x4000 || type == 0x8000 || type == 0x10000 || type == 0x10001;
}

bool containsCaseInsensitive(const QStringList& list, const QString& text)
{
    return list.contains(text, Qt::CaseInsensitive);
}

} // namespace

void kiln_analysis_result::switchResult(int maxPackageType)
{
    auto& result = m_scene->AnalysisResult;

    for (int i = 0; i < result.reference_file.size() && !m_stopped;) {
        const QString path = result.reference_file.at(i).path;
        const QFileInfo info(path);
        if (info.isDir()) {
            result.reference_file.removeAt(i);
            continue;
        }
        if (!info.exists() || !QFileInfo(kiln_pathform::parentPath(path)).isDir()) {
            result.reference_file.removeAt(i);
            if (!result.missing_file.contains(path))
                result.missing_file.append(path);
            continue;
        }
        ++i;
    }

    for (int i = 0; i < result.missing_file.size() && !m_stopped;) {
        const QString path = result.missing_file.at(i);
        const QFileInfo info(path);
        if (!info.exists()) {
            ++i;
            continue;
        }
        result.missing_file.removeAt(i);
        if (info.isDir())
            continue;
        const SceneFile file = kiln_scenefile_ops::fromPath(path);
        if (!kiln_scenefile_ops::contains(result.reference_file, file))
            result.reference_file.append(file);
    }

    m_folderMode = maxPackageType;
    assignDestinations(result.reference_file);
    QList<SceneFile> own{m_scene->SceneFile};
    assignDestinations(own);

    replaceWithDestination(result.vray_setting.irradmap_load_filename);
    replaceWithDestination(result.vray_setting.lightcache_load_filename);
    replaceWithDestination(result.vray_setting.photonmap_load_filename);
}

QString kiln_analysis_result::toServerFolder(const QString& path)
{
    static const QRegularExpression drive(QStringLiteral("\\A(?:[a-zA-Z]:.*)\\z"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression network(QStringLiteral("\\A(?:[\\\\/]{1}[\\\\/]{1,}.*)\\z"),
                                            QRegularExpression::DotMatchesEverythingOption);
    auto& drivers = m_scene->AnalysisResult.drivers;
    const bool isMax = m_scene->SceneType == kMax;
    QString rest = path;
    if (drive.match(path).hasMatch()) {
        if (isMax && !containsCaseInsensitive(drivers, path.left(2)))
            drivers.append(path.left(2));
        rest = path.mid(2);
    } else if (network.match(path).hasMatch()) {
        if (isMax) {
            QString slashed = kiln_pathform::toForwardSlashes(path);
            if (!slashed.endsWith(QLatin1Char('/')))
                slashed.append(QLatin1Char('/'));
            int at = -1;
            for (int n = 0; n < 4 && (at = slashed.indexOf(QLatin1Char('/'), at + 1)) >= 0; ++n) {
            }
            if (at >= 0)
                slashed.truncate(at + 1);
            if (!slashed.isEmpty() && !containsCaseInsensitive(drivers, slashed))
                drivers.append(slashed);
        }
        rest = path.mid(2);
    }
    return QDir::toNativeSeparators(rest);
}

void kiln_analysis_result::assignDestinations(QList<SceneFile>& list)
{
    const QString scenePath = m_scene->SceneFile.path;
    const QString sceneFolder = kiln_pathform::parentPath(scenePath);
    const QString reportedName = kiln_pathform::fileName(m_scene->AnalysisResult.name);
    const int type = m_scene->SceneType;

    QString uploadFolder;
    if (m_folderMode == 0)
        uploadFolder = m_scene->ProjName;
    else if (m_folderMode == 1)
        uploadFolder = kiln_render_folder::name(m_scene->SceneName, m_scene->OutputKey);

    for (SceneFile& e : list) {
        const QString folder = kiln_pathform::parentPath(e.path);
        const QString name = kiln_pathform::fileName(e.path);
        const bool isScene = e.path == scenePath;
        if (type == kMax) {
            if (isScene) {
                m_scene->SceneFile.dest_path = QDir::toNativeSeparators(QStringLiteral("/%1/").arg(uploadFolder));
                const QString fileName =
                    scenePath.contains(QLatin1String(".7z")) ? reportedName : kiln_pathform::fileName(scenePath);
                m_scene->SceneFile.dest_file =
                    QDir::toNativeSeparators(QStringLiteral("/%1/%2").arg(m_scene->SceneFile.dest_path, fileName));
                continue;
            }
            e.dest_path = QStringLiteral("/%1/%2/").arg(uploadFolder, toServerFolder(folder));
            e.dest_file = QStringLiteral("/%1/%2").arg(e.dest_path, name);
        } else if (isKnownApplication(type)) {
            if (isScene) {
                m_scene->SceneFile.dest_path = QDir::toNativeSeparators(toServerFolder(sceneFolder));
                m_scene->SceneFile.dest_file = QDir::toNativeSeparators(
                    QStringLiteral("/%1/%2").arg(m_scene->SceneFile.dest_path, kiln_pathform::fileName(scenePath)));
                continue;
            }
            e.dest_path = toServerFolder(folder);
            e.dest_file = QStringLiteral("/%1/%2").arg(e.dest_path, name);
        } else {
            e.dest_path = QStringLiteral("/");
            e.dest_file = QStringLiteral("error");
        }
        e.dest_path = QDir::toNativeSeparators(e.dest_path);
        e.dest_file = QDir::toNativeSeparators(e.dest_file);
    }
}

void kiln_analysis_result::replaceWithDestination(QString& path)
{
    if (path.isEmpty())
        return;
    QList<SceneFile> one{kiln_scenefile_ops::fromPath(path)};
    assignDestinations(one);
    path = one.first().dest_file;
}
