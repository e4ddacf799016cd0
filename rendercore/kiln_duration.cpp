#include "kiln_duration.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

/**
 * One part of a duration: @p count of the unit @p word. A translation carries the count in its own place and
 * form ("%n minute" / "%n minutes", "%n分钟"); a translation without it, or the untranslated word, follows the
 * count directly.
 */
QString durationPart(qint64 count, const char* word)
{
    const QString number = QString::number(count);
    const QString text = QCoreApplication::translate("kiln_model", word, nullptr, static_cast<int>(count));
    return text.contains(number) ? text : number + text;
}

} // namespace

QString kiln_durationText(double seconds)
{
    static const struct
    {
        qint64 unit;
        const char* word;
    } units[] = {{86400, QT_TRANSLATE_N_NOOP("kiln_model", "day")},
                 {3600, QT_TRANSLATE_N_NOOP("kiln_model", "hours")},
                 {60, QT_TRANSLATE_N_NOOP("kiln_model", "minutes")},
                 {1, QT_TRANSLATE_N_NOOP("kiln_model", "seconds")}};
    qint64 remaining = static_cast<qint64>(seconds);
    if (remaining < 1)
        return QString();
    QStringList parts;
    for (const auto& u : units) {
        const qint64 n = remaining / u.unit;
        // The seconds are always written, even when none are left.
        if (n > 0 || u.unit == 1) {
            parts << durationPart(n, u.word);
            remaining -= n * u.unit;
        }
    }
    // A language that spaces a number from its unit spaces the parts too ("1 hour 5 seconds"); one that does
    // not, or the untranslated words, writes them in a row ("1小时5秒", "1hours5seconds").
    const bool spaced = !parts.filter(QStringLiteral(" ")).isEmpty();
    return parts.join(spaced ? QStringLiteral(" ") : QString());
}
