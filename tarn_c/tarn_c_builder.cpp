#include "tarn_c_builder.h"

#include "tarn_c_p.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

namespace {
constexpr int StopMark = 64;

bool stopAsked(const int& mark)
{
    return (tarn_mark::load(mark) & StopMark) != 0;
}
} // namespace

TarnTaskBuilder::TarnTaskBuilder(TarnClientPrivate* core, CreatedSink created, ExistingSink existing)
    : m_core(core)
    , m_created(std::move(created))
    , m_existingSink(std::move(existing))
{
}

QString TarnTaskBuilder::NormalizePath(const QString& path)
{
    QString prefix;
    if (path.startsWith(QLatin1String("//")) || path.startsWith(QLatin1String("\\\\")))
        prefix = QStringLiteral("//");
    else if (path.startsWith(QLatin1Char('/')))
        prefix = QStringLiteral("/");
    QString slashed = path;
    slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return prefix + slashed.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

qint64 TarnTaskBuilder::freshId()
{
    const qint64 id = m_core->FreshTaskId(m_given);
    m_given.insert(id);
    return id;
}

void TarnTaskBuilder::build(const QList<TarnTransTask>& tasks, int& mark)
{
    if (tasks.isEmpty())
        return;
    QMap<int, QList<TarnTransTask>> groups;
    for (TarnTransTask task : tasks) {
        if (stopAsked(mark))
            return;
        if (task.type == TARN_DOWNLOAD_DIR)
            task.type = TARN_LIST;
        groups[int(task.type)].append(task);
    }
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        const TARNCMDTYPE type = TARNCMDTYPE(it.key());
        bool goOn = true;
        if (type == TARN_DOWNLOAD || type == TARN_UPLOAD || type == TARN_LIST || type == TARN_CREATEDIR)
            goOn = buildGroup(it.value(), type, mark);
        else if (type == TARN_UPLOAD_DIR)
            goOn = walkFolders(it.value(), mark);
        if (!goOn)
            return;
    }
    m_existingSink(m_existing);
}

bool TarnTaskBuilder::admit(TarnTransTask task, const int& mark, QList<TarnTransTask>& fresh)
{
    if (m_core->FindTask(task).id != -1) {
        m_existing.append(task);
        return true;
    }
    if (stopAsked(mark))
        return false;
    task.id = freshId();
    task.state = tarn_mark::load(mark);
    fresh.append(task);
    return true;
}

bool TarnTaskBuilder::buildGroup(const QList<TarnTransTask>& group, TARNCMDTYPE type, int& mark)
{
    QList<TarnTransTask> fresh;
    for (const TarnTransTask& task : group) {
        if (!admit(task, mark, fresh))
            return false;
    }
    if (!fresh.isEmpty())
        m_created(fresh, type);
    return true;
}

void TarnTaskBuilder::BuildDirTask(const QString& dir, const TarnTransTask& folderTask)
{
    TarnTransTask task;
    task.type = TARN_CREATEDIR;
    task.userData = folderTask.userData;
    task.config = folderTask.config;
    task.destPath = dir;
    if (m_core->FindTask(task).id == -1)
        task.id = freshId();
    else
        m_existing.append(task);
    m_created(QList<TarnTransTask>{task}, TARN_CREATEDIR);
}

bool TarnTaskBuilder::walkFolders(QList<TarnTransTask> folders, int& mark)
{
    QList<DirEntry> walk;
    QSet<QString> visited;
    for (TarnTransTask& folder : folders) {
        folder.destPath = NormalizePath(folder.destPath + QLatin1Char('/') + QDir(folder.srcPath).dirName());
        const QString canonical = QFileInfo(folder.srcPath).canonicalFilePath();
        visited.insert(canonical);
        walk.append(DirEntry{folder.srcPath, canonical, folder});
        BuildDirTask(folder.destPath, folder);
    }
    const QDir::Filters filters = QDir::Dirs | QDir::Files | QDir::Drives | QDir::Hidden | QDir::NoDotAndDotDot;
    while (!walk.isEmpty()) {
        const DirEntry entry = walk.takeFirst();
        const TarnTransTask& folder = entry.folderTask;
        const QFileInfoList listing = QDir(entry.path).entryInfoList(filters, QDir::Unsorted);
        QString relative = QDir(folder.srcPath).relativeFilePath(QFileInfo(entry.path).absoluteFilePath());
        if (relative == QLatin1String(".") || relative == QLatin1String("./"))
            relative.clear();
        const QString remoteDir = NormalizePath(folder.destPath + QLatin1Char('/') + relative);
        if (listing.isEmpty()) {
            if (remoteDir != folder.destPath)
                BuildDirTask(remoteDir, folder);
            continue;
        }
        const QString fileTarget = folder.destPath + QLatin1Char('/') + relative;
        QList<TarnTransTask> fresh;
        for (const QFileInfo& info : listing) {
            if (info.isDir()) {
                // A folder link back into the walked tree would make the walk endless: each folder once.
                const QString canonical = info.isSymLink() ? info.canonicalFilePath()
                                                           : entry.canonicalPath + QLatin1Char('/') + info.fileName();
                if (canonical.isEmpty() || (info.isSymLink() && visited.contains(canonical)))
                    continue;
                visited.insert(canonical);
                walk.append(DirEntry{info.absoluteFilePath(), canonical, folder});
            } else if (info.isFile()) {
                TarnTransTask task;
                task.type = TARN_UPLOAD;
                task.userData = folder.userData;
                task.state = folder.state;
                task.config = folder.config;
                task.name = info.fileName();
                task.srcPath = info.path();
                task.destPath = fileTarget;
                if (!admit(task, mark, fresh))
                    return false;
            }
        }
        if (!fresh.isEmpty())
            m_created(fresh, TARN_UPLOAD);
    }
    return true;
}
