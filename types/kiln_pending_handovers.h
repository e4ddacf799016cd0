#pragma once

#include "kiln_types_export.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

/**
 * The background transfer program's resume file "ret.json" in the application folder: the hand-overs it has taken
 * on and not yet uploaded, which its next start resumes. The program writes it; whoever removes a scene's files
 * reads it too, so that no file a hand-over still names goes before it is up, whichever process removes it.
 */
class KILN_TYPES_EXPORT kiln_pending_handovers
{
public:
    static QString resumeFile();
    /// The entries ({"src", "dest", "name"}) of a resume file's @p text: all of a whole file; of a damaged or cut
    /// one, those still whole before the damage, and @p damage (when given) says what is wrong. A whole file leaves
    /// @p damage empty.
    static QList<QJsonObject> parse(const QByteArray& text, QString* damage = nullptr);
    /// The local file of an entry: "<src>/<name>", cleaned.
    static QString fileOf(const QJsonObject& entry);
    /// The files the resume file names now.
    static QStringList files();
};
