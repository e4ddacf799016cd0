#include "kiln_copyfile.h"

#include "kiln_folderhandle.h"
#include "kiln_safename.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <deque>

namespace kiln_copyfile {
namespace {

struct CopyItem
{
    QString src;
    QString dst;  ///< the folder it goes into, relative to the destination ("" for the destination itself)
    int from = 0; ///< where the next segment of the pattern begins; 0 once the item is ready to copy
};

bool hasWildcard(const QString& text)
{
    return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?')) || text.contains(QLatin1Char('|'));
}

// The entries of `folder` that match one alternative of `segment`, as the pattern's rules say; links never.
QFileInfoList matching(const QString& folder, const QString& segment, bool foldersOnly)
{
    QList<QRegularExpression> alternatives;
    for (const QString& alternative : segment.split(QLatin1Char('|'))) {
        if (!alternative.isEmpty())
            alternatives.append(QRegularExpression(QRegularExpression::wildcardToRegularExpression(alternative),
                                                   QRegularExpression::CaseInsensitiveOption));
    }
    QFileInfoList found;
    const QDir::Filters filters =
        (foldersOnly ? QDir::Dirs : QDir::Dirs | QDir::Files) | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(filters, QDir::Name | QDir::IgnoreCase)) {
        for (const QRegularExpression& alternative : alternatives) {
            if (alternative.match(entry.fileName()).hasMatch()) {
                found.append(entry);
                break;
            }
        }
    }
    return found;
}

QString joined(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? QString(folder + name) : QString(folder + QLatin1Char('/') + name);
}

// The copy works below the destination's descriptor only: a folder on the way that is, or has become, a link is
// never entered, whatever the paths say.
class TargetFolders
{
public:
    explicit TargetFolders(kiln_folderhandle destination)
        : m_destination(std::move(destination))
    {
    }

    // The folder @p relative below the destination, made with its missing parents when @p make is set; invalid
    // when missing or when there is a link on the way.
    const kiln_folderhandle& reach(const QString& relative, bool make = false)
    {
        if (relative.isEmpty())
            return m_destination;
        if (relative == m_lastPath && m_last.isValid())
            return m_last;
        m_lastPath = relative;
        const QStringList names = relative.split(QLatin1Char('/'));
        m_last = make ? m_destination.makeFolder(names.first()) : m_destination.folder(names.first());
        for (const QString& name : names.mid(1))
            m_last = make ? m_last.makeFolder(name) : m_last.folder(name);
        return m_last;
    }

private:
    kiln_folderhandle m_destination;
    kiln_folderhandle m_last;
    QString m_lastPath;
};

QString joinedRelative(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? name : QString(folder + QLatin1Char('/') + name);
}

int copyOne(const QString& src, const kiln_folderhandle& folder, const QString& name)
{
    // Removing needs no write access to the file itself here, only to its folder.
    const kiln_folderhandle::Entry existing = folder.entry(name);
    if (existing == kiln_folderhandle::Entry::Folder)
        return DeleteFailed;
    if (existing != kiln_folderhandle::Entry::Missing && !folder.remove(name))
        return DeleteFailed;
    return folder.copyFile(src, name) ? Ok : CopyFailed;
}

} // namespace

bool readParams(const QString& path, CopyFileParams& params)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    in >> params.source >> params.destination >> params.resultFile;
    return in.status() == QDataStream::Ok;
}

bool writeParams(const QString& path, const CopyFileParams& params)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out << params.source << params.destination << params.resultFile;
    return out.status() == QDataStream::Ok && file.commit();
}

int copyFiles(const QString& sourcePattern, const QString& destinationPath, const QString& allowedRoot)
{
    const QString source = QString(sourcePattern).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString destination = QString(destinationPath).replace(QLatin1Char('\\'), QLatin1Char('/'));
    kiln_folderhandle destinationFolder = kiln_folderhandle::open(destination);
    if (!destinationFolder.isValid())
        return NoDestination;

    QString root = source;
    if (hasWildcard(source)) {
        const int first = source.indexOf(QRegularExpression(QStringLiteral("[*?|]")));
        const int slash = source.left(first).lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            return BadPattern;
        root = source.left(slash + 1);
    }
    // Only what lies inside the program's own tree is ever copied.
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    const QString canonicalAllowed = QFileInfo(allowedRoot).canonicalFilePath();
    if (canonicalRoot.isEmpty() || canonicalAllowed.isEmpty()
        || !kiln_safename::isUnder(canonicalAllowed, canonicalRoot))
        return BadPattern;

    std::deque<CopyItem> items;
    if (!hasWildcard(source)) {
        // A single file, named whole.
        if (!QFileInfo(source).isFile() || QFileInfo(source).isSymLink())
            return Ok;
        items.push_back({source, QString(), 0});
    } else {
        items.push_back({root, QString(), root.size()});
    }
    while (!items.empty() && items.front().from != 0) {
        const CopyItem item = items.front();
        items.pop_front();
        const int end = source.indexOf(QLatin1Char('/'), item.from);
        const bool last = end < 0;
        const QString segment = source.mid(item.from, last ? -1 : end - item.from);
        for (const QFileInfo& entry : matching(item.src, segment, !last)) {
            const QString src = joined(item.src, entry.fileName()) + (entry.isDir() ? QStringLiteral("/") : QString());
            if (last)
                items.push_back({src, item.dst, 0});
            else
                items.push_back({src, joinedRelative(item.dst, entry.fileName()), end + 1});
        }
    }

    TargetFolders targets(std::move(destinationFolder));
    int result = Ok;
    while (!items.empty()) {
        const CopyItem item = items.front();
        items.pop_front();
        const QFileInfo src(item.src);
        if (src.isSymLink())
            continue;
        if (src.isFile()) {
            const int copied = copyOne(src.filePath(), targets.reach(item.dst), src.fileName());
            if (copied != Ok)
                result = copied;
        } else if (src.isDir()) {
            const QString name = QDir(item.src).dirName();
            if (!targets.reach(item.dst, true).makeFolder(name).isValid()) {
                result = FolderFailed;
                continue;
            }
            const QString target = joinedRelative(item.dst, name);
            const QDir::Filters filters =
                QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks;
            for (const QFileInfo& entry : QDir(item.src).entryInfoList(filters, QDir::Name | QDir::IgnoreCase))
                items.push_back({entry.filePath(), target, 0});
        }
    }
    return result;
}

void writeCopyResult(const QString& path, int result)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        file.write(QByteArray::number(result));
}

int run(const QString& programFolder, const QString& name)
{
    // The parameter file and the result file are bare names in the program's own folder.
    if (!kiln_safename::isSafeName(name))
        return BadCommandLine;
    const QString parameterFile = programFolder + QLatin1Char('/') + name;
    // A missing or unreadable file leaves the fields empty: no destination (-2) and no result file.
    CopyFileParams params;
    if (!readParams(parameterFile, params))
        params = CopyFileParams();
    QFile::remove(parameterFile);
    // A request that names its result file anywhere else is not ours to trust: nothing of it is done.
    QString resultFile;
    if (!params.resultFile.isEmpty()) {
        resultFile = kiln_safename::childPath(programFolder, params.resultFile);
        if (resultFile.isEmpty())
            return BadResultFile;
    }
    int result = NoDestination;
    {
        kiln_access access(params.destination);
        result = copyFiles(params.source, params.destination, programFolder);
        if (!resultFile.isEmpty())
            writeCopyResult(resultFile, result);
    }
    return result;
}

} // namespace kiln_copyfile

kiln_access::kiln_access(const QString& destination)
    : m_destination(destination)
{
    grantCurrentUser();
}

kiln_access::~kiln_access()
{
    restoreAccess();
}

void kiln_access::grantCurrentUser() {}
void kiln_access::restoreAccess() {}
