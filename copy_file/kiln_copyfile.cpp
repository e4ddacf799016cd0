#include "kiln_copyfile.h"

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
    QString dst;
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

int copyOne(const QString& src, const QString& target)
{
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
        if (QFileInfo(target).isDir() || !QFile::remove(target))
            return DeleteFailed;
    }
    return QFile::copy(src, target) ? Ok : CopyFailed;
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
    const QFileInfo destinationInfo(destination);
    if (destination.isEmpty() || !destinationInfo.isDir() || destinationInfo.isSymLink())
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
        items.push_back({source, destination, 0});
    } else {
        items.push_back({root, destination, root.size()});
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
                items.push_back({src, joined(item.dst, entry.fileName()), end + 1});
        }
    }

    int result = Ok;
    while (!items.empty()) {
        const CopyItem item = items.front();
        items.pop_front();
        const QFileInfo src(item.src);
        if (src.isSymLink())
            continue;
        if (src.isFile()) {
            const int copied = copyOne(src.filePath(), joined(item.dst, src.fileName()));
            if (copied != Ok)
                result = copied;
        } else if (src.isDir()) {
            const QString target = joined(item.dst, QDir(item.src).dirName());
            if (QFileInfo(target).isSymLink() || !QDir().mkpath(target)) {
                result = FolderFailed;
                continue;
            }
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
    CopyFileParams params;
    readParams(parameterFile, params);
    QFile::remove(parameterFile);
    // A request that names its result file anywhere else is not ours to trust: nothing of it is done.
    const QString resultFile = kiln_safename::childPath(programFolder, params.resultFile);
    if (resultFile.isEmpty())
        return BadResultFile;
    int result = NoDestination;
    {
        kiln_access access(params.destination);
        result = copyFiles(params.source, params.destination, programFolder);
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
