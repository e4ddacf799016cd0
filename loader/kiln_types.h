#pragma once

#include <QObject>
#include <QString>

/**
 * The loader's own INI access. The loader links none of the client's libraries, so it carries this one-function
 * copy instead of the client's kiln_types.
 */
class kiln_types : public QObject
{
    Q_OBJECT

public:
    /// The value of @p key ("group/key") in the INI file @p file as text; empty when missing.
    static QString getValue(const QString& key, const QString& file);
};
