#pragma once

#include "kiln_httpparam_export.h"

#include <QByteArray>
#include <QString>

/// The user account this program runs as, read from the account database (no shell, no helper program).
class KILN_HTTPPARAM_EXPORT kiln_account
{
public:
    /// The account's full name, or the last part of the home folder when the database holds none.
    static QString fullNameOrHomeName();
    /// The full name in a GECOS field: its first comma-separated part, trimmed.
    static QString fullNameFromGecos(const QByteArray& gecos);
    /// The last part of the home folder.
    static QString homeName();
};
