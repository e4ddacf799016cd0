#include "kiln_duration.h"

#include <QCoreApplication>

QString kiln_durationText(double seconds, const char* context)
{
    static const struct
    {
        qint64 unit;
        const char* word;
    } units[] = {{86400, QT_TRANSLATE_NOOP("kiln_model", "day")},
                 {3600, QT_TRANSLATE_NOOP("kiln_model", "hours")},
                 {60, QT_TRANSLATE_NOOP("kiln_model", "minutes")}};
    qint64 remaining = static_cast<qint64>(seconds);
    if (remaining < 1)
        return QString();
    QString text;
    for (const auto& u : units) {
        const qint64 n = remaining / u.unit;
        if (n > 0) {
            text += QString::number(n) + QCoreApplication::translate(context, u.word);
            remaining -= n * u.unit;
        }
    }
    return text + QString::number(remaining) + QCoreApplication::translate(context, "seconds");
}
