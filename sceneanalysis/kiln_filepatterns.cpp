#include "kiln_filepatterns.h"

#include "kiln_pathform.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace kiln_filepatterns {

namespace {

QRegularExpression whole(const QString& pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
}

QString joinPath(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

enum class Placeholder { Hashes, Printf, Udim };

/// The pattern text that stands for one captured placeholder.
QString digitsFor(Placeholder kind, const QString& captured)
{
    switch (kind) {
    case Placeholder::Hashes:
        return QStringLiteral("\\d{%1}").arg(captured.size());
    case Placeholder::Printf: {
        static const QRegularExpression width(QStringLiteral("%0?([1-9])d"));
        const auto m = width.match(captured);
        return m.hasMatch() ? QStringLiteral("\\d{%1}").arg(m.captured(1)) : QStringLiteral("\\d+");
    }
    case Placeholder::Udim:
        break;
    }
    return QStringLiteral("\\d+");
}

/// One pass of the search for one placeholder.
void searchOne(Placeholder kind, const QString& placeholder, QStringList& missing, QSet<QString>& found,
               const std::atomic<bool>& stopped)
{
    const QRegularExpression candidate(whole(QStringLiteral(".+%1.+").arg(placeholder)));
    const QRegularExpression inName(placeholder);
    const QStringList paths = missing;
    for (const QString& path : paths) {
        if (stopped)
            return;
        if (!candidate.match(path).hasMatch())
            continue;
        const QString name = kiln_pathform::fileName(path);
        const QRegularExpressionMatch m = inName.match(name);
        if (!m.hasMatch())
            continue;
        const QString folder = kiln_pathform::parentPath(path);
        bool any = false;
        for (int i = 0; i <= m.lastCapturedIndex(); ++i) {
            if (m.capturedStart(i) < 0)
                continue;
            const QString pattern = QRegularExpression::escape(name.left(m.capturedStart(i)))
                                    + digitsFor(kind, m.captured(i))
                                    + QRegularExpression::escape(name.mid(m.capturedEnd(i)));
            const QRegularExpression fileName(pattern);
            const QStringList entries = QDir(folder.isEmpty() ? QStringLiteral(".") : folder).entryList(QDir::Files);
            for (const QString& entry : entries) {
                if (stopped)
                    return;
                if (fileName.match(entry).hasMatch()) {
                    found.insert(QFileInfo(joinPath(folder, entry)).absoluteFilePath());
                    any = true;
                }
            }
        }
        if (any)
            missing.removeAll(path);
    }
}

/// Replaces the first @p token (any letter case) in @p name by @p value.
QString replaced(QString name, const QString& token, const QString& value)
{
    const int at = name.indexOf(token, 0, Qt::CaseInsensitive);
    if (at >= 0)
        name.replace(at, token.size(), value);
    return name;
}

} // namespace

QSet<QString> reduceSequences(const QSet<QString>& paths, const QString& ending, const std::atomic<bool>& stopped)
{
    const QString end = QRegularExpression::escape(ending);
    const QRegularExpression numbered(whole(QStringLiteral(".+\\.\\d+\\.%1").arg(end)));
    const QRegularExpression stemOf(whole(QStringLiteral("(.+)(?:\\.\\d+\\.)(%1)").arg(end)));
    QStringList rest = paths.values();
    QSet<QString> result;
    while (!stopped) {
        const auto first =
            std::find_if(rest.cbegin(), rest.cend(), [&](const QString& p) { return numbered.match(p).hasMatch(); });
        if (first == rest.cend())
            break;
        const QString path = *first;
        result.insert(path);
        const QString stem = stemOf.match(path).captured(1);
        const QRegularExpression sameSequence(
            whole(QRegularExpression::escape(stem) + QStringLiteral("\\.\\d+\\.") + end));
        rest.erase(std::remove_if(rest.begin(), rest.end(),
                                  [&](const QString& p) { return p == path || sameSequence.match(p).hasMatch(); }),
                   rest.end());
    }
    for (const QString& path : qAsConst(rest))
        result.insert(path);
    return result;
}

QSet<QString> searchPatterns(QStringList& missing, const std::atomic<bool>& stopped)
{
    QSet<QString> found;
    searchOne(Placeholder::Hashes, QStringLiteral("#{1,9}"), missing, found, stopped);
    searchOne(Placeholder::Udim, QStringLiteral("\\<(udim|UDIM)\\>"), missing, found, stopped);
    searchOne(Placeholder::Printf, QStringLiteral("%[0]{0,1}[1-9]d"), missing, found, stopped);
    return found;
}

QStringList expandTokens(const QString& path)
{
    const QString folder = kiln_pathform::parentPath(path);
    QString name = kiln_pathform::fileName(path);
    if (!name.contains(QLatin1Char('<')))
        return {path};

    for (int at = name.indexOf(QLatin1String("<attr")); at >= 0; at = name.indexOf(QLatin1String("<attr"))) {
        const int close = name.indexOf(QLatin1Char('>'), at);
        name.remove(at, close < 0 ? name.size() - at : close - at + 2);
    }

    QStringList tiles;
    if (name.contains(QLatin1String("<udim>"), Qt::CaseInsensitive)) {
        // A tile set has at most 1000 tiles in its row of ten.
        for (int tile = 1001; tile <= 1999; ++tile) {
            const QString candidate = joinPath(folder, replaced(name, QStringLiteral("<udim>"), QString::number(tile)));
            if (!QFileInfo::exists(candidate))
                break;
            tiles.append(candidate);
        }
    } else if (name.contains(QLatin1String("<u>"), Qt::CaseInsensitive)) {
        for (int tile = 0; tile <= 9; ++tile) {
            const QString number = QString::number(tile);
            const QString candidate = joinPath(
                folder, replaced(replaced(name, QStringLiteral("<u>"), number), QStringLiteral("<v>"), number));
            if (!QFileInfo::exists(candidate))
                break;
            tiles.append(candidate);
        }
    } else {
        tiles.append(joinPath(folder, name));
    }
    return tiles;
}

} // namespace kiln_filepatterns
