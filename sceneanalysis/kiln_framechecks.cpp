#include "kiln_framechecks.h"

#include <QRegExp>
#include <QRegularExpression>

#include "kiln_preframes.h"

namespace kiln_framechecks {

namespace {

// One item, or a list whose later items carry no leading minus (what the edit accepts while typing).
const char customPattern[] =
    "^(-?[0-9]{0,4}|[-]?[0-9]{1,4}--?[0-9]{1,4}(((x[1-9]{1}[0-9]{0,3})(a[1-9]{1}[0-9]{0,3}))|"
    "((a[1-9]{1}[0-9]{0,3})(x[1-9]{1}[0-9]{0,3}))|(x[1-9]{1}[0-9]{0,3})|(a[1-9]{1}[0-9]{0,3}))?)"
    "(,([0-9]{0,4}|-?[0-9]{1,4}--?[0-9]{1,4}(((x[1-9]{1}[0-9]{0,3})(a[1-9]{1}[0-9]{0,3}))|"
    "((a[1-9]{1}[0-9]{0,3})(x[1-9]{1}[0-9]{0,3}))|(x[1-9]{1}[0-9]{0,3})|(a[1-9]{1}[0-9]{0,3}))?"
    "))*$";

PreFrameSet renderedFrames(int start, int end, int step)
{
    PreFrameSet set;
    if (step >= 1 && qint64(end) - start + 1 > 0)
        kiln_preframes().makePreFrames(start, end, step, set);
    return set;
}

} // namespace

const char* rangeMessage(RangeProblem problem)
{
    switch (problem) {
    case RangeProblem::StartAfterEnd:
        return "start frame is greater than the end frame!";
    case RangeProblem::TooLong:
        return "Frame range is over 9999!";
    case RangeProblem::None:
        break;
    }
    return "";
}

RangeProblem checkRange(int start, int end, bool endEmpty)
{
    if (start > end && !endEmpty)
        return RangeProblem::StartAfterEnd;
    if (qint64(end) - start > maxRangeSpan)
        return RangeProblem::TooLong;
    return RangeProblem::None;
}

QString customFramePattern()
{
    return QString::fromLatin1(customPattern);
}

bool checkCustomFrames(const QString& sequence)
{
    if (sequence.isEmpty())
        return false;
    const QRegExp pattern(customFramePattern());
    int total = 0;
    for (const QString& item : sequence.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!pattern.exactMatch(item))
            return false;
        const int count = countCustomFrameItem(item);
        if (count <= 0)
            return false;
        total += count;
    }
    return total > 0;
}

int countCustomFrameItem(const QString& item)
{
    static const QRegularExpression separators(QStringLiteral("-|x|a"));
    const QStringList numbers = item.split(separators, Qt::SkipEmptyParts);
    if (numbers.isEmpty())
        return -1;
    if (numbers.size() == 1)
        return 1;
    int start = numbers.at(0).toInt();
    if (item.startsWith(QLatin1Char('-')))
        start = -start;
    int end = numbers.at(1).toInt();
    if (item.contains(QLatin1String("--")))
        end = -end;
    const int step = numbers.size() > 2 ? numbers.at(2).toInt() : 1;
    if (end < start || step < 1)
        return -1;
    return (end - start) / step + 1;
}

bool allRendered(int start, int end, int step, const QStringList& frames)
{
    const PreFrameSet set = renderedFrames(start, end, step);
    const kiln_preframes helper;
    for (const QString& frame : frames) {
        if (!helper.isRenderedFrame(set.rendered, start, frame.toInt()))
            return false;
    }
    return true;
}

bool isRenderedFrame(int start, int end, int step, int frame)
{
    return allRendered(start, end, qMax(step, 1), {QString::number(frame)});
}

bool splitPreRenderText(const QString& text, QString (&edits)[3])
{
    if (text == QLatin1String("false")) {
        edits[0].clear();
        edits[1].clear();
        edits[2].clear();
        return true;
    }
    const QStringList parts = text.split(QLatin1Char(','));
    switch (parts.size()) {
    case 1:
        edits[0] = parts.at(0);
        edits[1].clear();
        edits[2].clear();
        return true;
    case 2:
        edits[0] = parts.at(0);
        edits[1] = parts.at(1) == parts.at(0) ? QString() : parts.at(1);
        edits[2].clear();
        return true;
    case 3:
        edits[0] = parts.at(0);
        if (parts.at(0) != parts.at(1) && parts.at(1) != parts.at(2)) {
            edits[1] = parts.at(1);
            edits[2] = parts.at(2);
        } else {
            edits[1] = parts.at(2);
            edits[2].clear();
        }
        return true;
    default:
        return false;
    }
}

QStringList preRenderList(const QString (&edits)[3], bool unique)
{
    QStringList frames;
    for (const QString& edit : edits) {
        const QString frame = edit.trimmed();
        if (!frame.isEmpty() && !(unique && frames.contains(frame)))
            frames.append(frame);
    }
    return frames;
}

QString preRenderText(const QStringList& frames)
{
    return frames.isEmpty() ? QStringLiteral("false") : frames.join(QLatin1Char(','));
}

bool isValidOutputName(const QString& name)
{
    static const QRegularExpression forbidden(QStringLiteral("[\\\\/<>:\"*?|]"));
    return !name.isEmpty() && !name.contains(forbidden);
}

} // namespace kiln_framechecks
