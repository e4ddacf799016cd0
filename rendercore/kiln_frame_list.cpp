#include "kiln_frame_list.h"

#include <QRegularExpression>
#include <QStringList>

namespace kiln_frame_list {

namespace {

const char kEntry[] = "-?[0-9]{1,8}--?[0-9]{1,8}(((x[1-9]{1}[0-9]{0,8})(a[1-9]{1}[0-9]{0,8}))|((a[1-9]{1}[0-9]{0,8})"
                      "(x[1-9]{1}[0-9]{0,8}))|(x[1-9]{1}[0-9]{0,8})|(a[1-9]{1}[0-9]{0,8}))?";

} // namespace

QString pattern()
{
    const QString range = QString::fromLatin1(kEntry);
    return QStringLiteral("^(-?[0-9]{0,8}|%1)(,([0-9]{0,8}|%1))*$").arg(range);
}

qint64 framesCount(const QString& entry, Error* error)
{
    static const QRegularExpression separators(QStringLiteral("-|x|a"));
    static const QRegularExpression step(QStringLiteral("x([0-9]+)"));
    const QStringList pieces = entry.split(separators, Qt::SkipEmptyParts);
    if (pieces.isEmpty()) {
        *error = Error::Empty;
        return -1;
    }
    if (pieces.size() == 1)
        return 1;
    const qint64 start = entry.startsWith(QLatin1Char('-')) ? -pieces.at(0).toLongLong() : pieces.at(0).toLongLong();
    const qint64 end = entry.contains(QLatin1String("--")) ? -pieces.at(1).toLongLong() : pieces.at(1).toLongLong();
    // Only an "x" part is a step; an "a" part groups the frames into sub-tasks.
    const QRegularExpressionMatch stepMatch = step.match(entry);
    const qint64 every = stepMatch.hasMatch() ? qMax<qint64>(1, stepMatch.captured(1).toLongLong()) : 1;
    if (start > end) {
        *error = Error::StartAfterEnd;
        return -1;
    }
    return (end - start) / every + 1;
}

Error check(const QString& list, int limit)
{
    static const QRegularExpression whole(pattern());
    if (list.isEmpty())
        return Error::Empty;
    qint64 total = 0;
    for (const QString& entry : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!whole.match(entry).hasMatch())
            return Error::Syntax;
        Error error = Error::None;
        const qint64 n = framesCount(entry, &error);
        if (n < 1)
            return error;
        // 64-bit and stopped at the limit: eight-digit ranges can never wrap round into range again.
        total += n;
        if (total > limit)
            return Error::TooMany;
    }
    return total < 1 ? Error::TooMany : Error::None;
}

} // namespace kiln_frame_list
