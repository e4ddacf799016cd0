#pragma once

#include "kiln_protect_export.h"

#include <QByteArray>
#include <QString>

/**
 * Protection of small secrets (remembered passwords) for the current user account, in place of the platform's
 * per-user data-protection service. Data is sealed with authenticated encryption under a random key that is made
 * once per account and kept, readable by its owner only (0600), in the user's configuration folder. Nothing is
 * built in: another account, or another configuration folder, has another key and cannot unprotect the data.
 */
class KILN_PROTECT_EXPORT kiln_protect
{
public:
    /// The sealed form of @p plain, or an empty array when no key can be had (the reason goes to the warning log).
    static QByteArray protect(const QByteArray& plain);
    /// The plain data; @p ok is false when @p sealed was not sealed under this account's key or was altered.
    static QByteArray unprotect(const QByteArray& sealed, bool* ok);
    /// The key file of the current configuration folder.
    static QString keyFile();
};
