#include "kiln_duration.h"

#include <QCoreApplication>

QString kiln_durationText(double seconds)
{
    static const struct
    {
        qint64 unit;
        const char* word;
    } units[] = {{86400, QT_TRANSLATE_NOOP("kiln_model", "day")},
                 {3600, QT_TRANSLATE_NOOP("kiln_model", "hours")},
                 {60, QT_TRANSLATE_NOOP("kiln_model", "minutes")},
                 {1, QT_TRANSLATE_NOOP("kiln_model", "seconds")}};
    qint64 remaining = static_cast<qint64>(seconds);
    if (remaining < 1)
        return QString();
    // Each count directly followed by its unit word, the parts in a row: a language that wants blanks has them in
    // its words.
    QString text;
    for (const auto& u : units) {
        const qint64 n = remaining / u.unit;
        // The seconds are always written, even when none are left.
        if (n > 0 || u.unit == 1) {
            text += QString::number(n) + QCoreApplication::translate("kiln_model", u.word);
            remaining -= n * u.unit;
        }
    }
    return text;
}
