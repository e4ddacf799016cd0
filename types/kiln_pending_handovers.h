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
 *
 * Beside it, in the same form, the client's waiting file: the hand-overs the client has taken on and the program
 * has not answered yet. The client names one there before anything that records the job's acceptance leaves its
 * stores, so a client killed before the answer hands it over again at its next start.
 *
 * And the program's done file: the uploads it finished whose file is still there, each with the file's size and
 * modification time, so that a client killed before it heard the answer does not hand the same result over again.
 */
class KILN_TYPES_EXPORT kiln_pending_handovers
{
public:
    static QString resumeFile();
    static QString waitingFile();
    static QString doneFile();
    /// The entries ({"src", "dest", "name"}) of a resume file's @p text: all of a whole file; of a damaged or cut
    /// one, those still whole before the damage, and @p damage (when given) says what is wrong. A whole file leaves
    /// @p damage empty.
    static QList<QJsonObject> parse(const QByteArray& text, QString* damage = nullptr);
    /// The local file of an entry: "<src>/<name>", cleaned.
    static QString fileOf(const QJsonObject& entry);
    /// The entries a file of this form names now: none when it is missing, the whole ones of a damaged one.
    static QList<QJsonObject> read(const QString& path);
    /// Writes @p entries to @p path whole or not at all, indented; with no entry the file is left empty. False with
    /// the reason in @p error when it cannot be written.
    static bool write(const QString& path, const QList<QJsonObject>& entries, QString* error);
    /// The files the resume file and the waiting file name now.
    static QStringList files();
    /// Notes in the done file that @p entry's file went up as it is now; entries whose file has gone or changed
    /// since are dropped. False with the reason in @p error when it cannot be written.
    static bool recordDone(const QJsonObject& entry, QString* error);
    /// True when the done file says @p file went up as it is now (same size and modification time).
    static bool isDone(const QString& file);
    /// True when @p file needs no hand-over: the program holds it in its resume file, or it went up as it is now.
    static bool isTakenOrDone(const QString& file);
};
