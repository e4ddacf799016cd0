#include "kiln_types.h"

#include <QSettings>

QString kiln_types::getValue(const QString& key, const QString& file)
{
    const QSettings settings(file, QSettings::IniFormat);
    return settings.value(key).toString();
}
