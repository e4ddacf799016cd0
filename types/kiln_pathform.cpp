#include "kiln_pathform.h"

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

bool hasDrivePrefix(const QString& path)
{
    return path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter() && path.at(0).unicode() < 128;
}

/// Length of the root prefix of @p path, separators included.
int rootLength(const QString& path, kiln_pathform::RootKind kind)
{
    switch (kind) {
    case kiln_pathform::RootKind::None:
        return 0;
    case kiln_pathform::RootKind::Posix:
        return 1;
    case kiln_pathform::RootKind::Drive:
        return 2;
    case kiln_pathform::RootKind::Unc: {
        // Skip the two leading separators, then the server and share names.
        int i = 2;
        for (int part = 0; part < 2; ++part) {
            while (i < path.size() && !isSeparator(path.at(i)))
                ++i;
            if (part == 0 && i < path.size())
                ++i;
        }
        return i;
    }
    }
    return 0;
}

} // namespace

kiln_pathform::RootKind kiln_pathform::rootKind(const QString& path)
{
    if (hasDrivePrefix(path))
        return RootKind::Drive;
    if (path.size() >= 3 && isSeparator(path.at(0)) && isSeparator(path.at(1)) && !isSeparator(path.at(2)))
        return RootKind::Unc;
    if (!path.isEmpty() && isSeparator(path.at(0)))
        return RootKind::Posix;
    return RootKind::None;
}

QString kiln_pathform::root(const QString& path)
{
    const RootKind kind = rootKind(path);
    return toForwardSlashes(path.left(rootLength(path, kind)));
}

QChar kiln_pathform::driveLetter(const QString& path)
{
    return hasDrivePrefix(path) ? path.at(0).toUpper() : QChar();
}

QStringList kiln_pathform::segments(const QString& path)
{
    const QString rest = toForwardSlashes(path.mid(rootLength(path, rootKind(path))));
    QStringList parts;
    for (const QString& part : rest.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part != QLatin1String("."))
            parts.append(part);
    }
    return parts;
}

QString kiln_pathform::fileName(const QString& path)
{
    const QStringList parts = segments(path);
    return parts.isEmpty() ? QString() : parts.last();
}

QString kiln_pathform::parentPath(const QString& path)
{
    QStringList parts = segments(path);
    if (!parts.isEmpty())
        parts.removeLast();
    const QString rootText = root(path);
    if (parts.isEmpty())
        return rootText;
    const bool needsSlash = !rootText.isEmpty() && !rootText.endsWith(QLatin1Char('/'));
    return rootText + (needsSlash ? QStringLiteral("/") : QString()) + parts.join(QLatin1Char('/'));
}

QString kiln_pathform::toForwardSlashes(const QString& path)
{
    QString result = path;
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return result;
}
