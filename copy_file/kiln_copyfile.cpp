#include "kiln_copyfile.h"

#include "kiln_folderhandle.h"
#include "kiln_safename.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <deque>

namespace kiln_copyfile {
namespace {

struct CopyItem
{
    QString src;  ///< the file or folder, relative to the program's tree ("" for the tree itself)
    QString dst;  ///< the folder it goes into, relative to the destination ("" for the destination itself)
    int from = 0; ///< where the next segment of the pattern begins; 0 once the item is ready to copy
};

bool hasWildcard(const QString& text)
{
    return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?')) || text.contains(QLatin1Char('|'));
}

QString joinedRelative(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? name : QString(folder + QLatin1Char('/') + name);
}

QString parentOf(const QString& relative)
{
    const int slash = relative.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : relative.left(slash);
}

QString nameOf(const QString& relative)
{
    return relative.mid(relative.lastIndexOf(QLatin1Char('/')) + 1);
}

// Both trees are worked below a descriptor only: a folder on the way that is, or has become, a link is never
// entered, whatever the paths say.
class FolderWalk
{
public:
    explicit FolderWalk(kiln_folderhandle base)
        : m_base(std::move(base))
    {
    }

    // The folder @p relative below the base, made with its missing parents when @p make is set; invalid when
    // missing or when there is a link on the way.
    const kiln_folderhandle& reach(const QString& relative, bool make = false)
    {
        if (relative.isEmpty())
            return m_base;
        if (relative == m_lastPath && m_last.isValid())
            return m_last;
        m_lastPath = relative;
        const QStringList names = relative.split(QLatin1Char('/'));
        m_last = make ? m_base.makeFolder(names.first()) : m_base.folder(names.first());
        for (const QString& name : names.mid(1))
            m_last = make ? m_last.makeFolder(name) : m_last.folder(name);
        return m_last;
    }

private:
    kiln_folderhandle m_base;
    kiln_folderhandle m_last;
    QString m_lastPath;
};

// The files and folders of @p folder (only its folders when @p foldersOnly), sorted by name without regard to
// case; links and other kinds never.
QStringList listed(const kiln_folderhandle& folder, bool foldersOnly)
{
    QStringList found;
    for (const QString& name : folder.names()) {
        const kiln_folderhandle::Entry kind = folder.entry(name);
        if (kind == kiln_folderhandle::Entry::Folder || (!foldersOnly && kind == kiln_folderhandle::Entry::File))
            found.append(name);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    return found;
}

// The entries of `folder` that match one alternative of `segment`, as the pattern's rules say.
QStringList matching(const kiln_folderhandle& folder, const QString& segment, bool foldersOnly)
{
    QList<QRegularExpression> alternatives;
    for (const QString& alternative : segment.split(QLatin1Char('|'))) {
        if (!alternative.isEmpty())
            alternatives.append(QRegularExpression(QRegularExpression::wildcardToRegularExpression(alternative),
                                                   QRegularExpression::CaseInsensitiveOption));
    }
    QStringList found;
    for (const QString& name : listed(folder, foldersOnly)) {
        for (const QRegularExpression& alternative : alternatives) {
            if (alternative.match(name).hasMatch()) {
                found.append(name);
                break;
            }
        }
    }
    return found;
}

int copyOne(const kiln_folderhandle& from, const QString& name, const kiln_folderhandle& folder)
{
    // Removing needs no write access to the file itself here, only to its folder.
    const kiln_folderhandle::Entry existing = folder.entry(name);
    if (existing == kiln_folderhandle::Entry::Folder)
        return DeleteFailed;
    if (existing != kiln_folderhandle::Entry::Missing && !folder.remove(name))
        return DeleteFailed;
    return folder.copyFile(from, name, name) ? Ok : CopyFailed;
}

// The place of @p folder in the program's tree (@p canonicalAllowed), in @p relative; false when it lies outside.
// Links on the way are resolved here, once, and never followed afterwards.
bool placeInTree(const QString& folder, const QString& canonicalAllowed, QString* relative)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || !kiln_safename::isUnder(canonicalAllowed, canonical))
        return false;
    const int prefix = canonicalAllowed.size() + (canonicalAllowed.endsWith(QLatin1Char('/')) ? 0 : 1);
    *relative = canonical == canonicalAllowed ? QString() : canonical.mid(prefix);
    return true;
}

// Follows the inner segments of the pattern: what is left are the items to copy, each with its place.
void expand(std::deque<CopyItem>& items, const QString& source, FolderWalk& sources)
{
    while (!items.empty() && items.front().from != 0) {
        const CopyItem item = items.front();
        items.pop_front();
        const int end = source.indexOf(QLatin1Char('/'), item.from);
        const bool last = end < 0;
        const QString segment = source.mid(item.from, last ? -1 : end - item.from);
        for (const QString& name : matching(sources.reach(item.src), segment, !last)) {
            if (last)
                items.push_back({joinedRelative(item.src, name), item.dst, 0});
            else
                items.push_back({joinedRelative(item.src, name), joinedRelative(item.dst, name), end + 1});
        }
    }
}

int copyItems(std::deque<CopyItem>& items, FolderWalk& sources, FolderWalk& targets)
{
    int result = Ok;
    while (!items.empty()) {
        const CopyItem item = items.front();
        items.pop_front();
        const QString name = nameOf(item.src);
        // An entry that is gone, or that is a link or no longer below its folder, is skipped.
        const kiln_folderhandle::Entry kind = sources.reach(parentOf(item.src)).entry(name);
        if (kind == kiln_folderhandle::Entry::File) {
            const int copied = copyOne(sources.reach(parentOf(item.src)), name, targets.reach(item.dst));
            if (copied != Ok)
                result = copied;
        } else if (kind == kiln_folderhandle::Entry::Folder) {
            if (!targets.reach(item.dst, true).makeFolder(name).isValid()) {
                result = FolderFailed;
                continue;
            }
            const QString target = joinedRelative(item.dst, name);
            for (const QString& entry : listed(sources.reach(item.src), false))
                items.push_back({joinedRelative(item.src, entry), target, 0});
        }
    }
    return result;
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
    // A single file, named whole, is reached from its folder: a linked file is left alone.
    const bool single = !hasWildcard(source);
    if (single && (!QFileInfo(source).isFile() || QFileInfo(source).isSymLink()))
        return Ok;
    QString start;
    // From the tree's own descriptor, every level below opened without following a link, so swapping a folder
    // of the source for a link while the copy runs reaches nothing outside the tree.
    kiln_folderhandle tree = kiln_folderhandle::open(canonicalAllowed);
    if (!placeInTree(single ? QFileInfo(source).path() : root, canonicalAllowed, &start) || !tree.isValid())
        return BadPattern;
    FolderWalk sources(std::move(tree));

    std::deque<CopyItem> items;
    if (single)
        items.push_back({joinedRelative(start, QFileInfo(source).fileName()), QString(), 0});
    else
        items.push_back({start, QString(), root.size()});
    expand(items, source, sources);
    FolderWalk targets(std::move(destinationFolder));
    return copyItems(items, sources, targets);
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
