#pragma once

#include "kiln_platform_process_export.h"

#include <QString>
#include <QStringList>

/**
 * An argument list carried as one text (the process runner's parameter file holds its arguments so). Every
 * argument is written in double quotes, a double quote inside as three; reading splits at blanks outside quotes,
 * as QProcess::splitCommand does, but keeps empty arguments.
 */
class KILN_PLATFORM_PROCESS_EXPORT kiln_commandline
{
public:
    static QString join(const QStringList& arguments);
    static QStringList split(const QString& text);
};
