#include "kiln_pending_handovers.h"

#include "kiln_paths.h"
#include "kiln_privatefiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

namespace {

/// The entries of a resume file cut short (a crash, a full disk) that are still whole before the cut.
QList<QJsonObject> wholeEntriesOf(const QByteArray& text)
{
    QList<QJsonObject> entries;
    static const QRegularExpression entry(QStringLiteral(R"(\{[^{}]*\})"));
    auto matches = entry.globalMatch(QString::fromUtf8(text));
    while (matches.hasNext()) {
        const QJsonObject object = QJsonDocument::fromJson(matches.next().captured(0).toUtf8()).object();
        if (!object.value(QStringLiteral("src")).toString().isEmpty()
            && !object.value(QStringLiteral("name")).toString().isEmpty())
            entries.append(object);
    }
    return entries;
}

const QString kSizeKey = QStringLiteral("size");
const QString kModifiedKey = QStringLiteral("modified");

/// The done file's stamp of @p file as it is now; a missing file matches no stamp.
QJsonObject stampOf(const QString& file)
{
    const QFileInfo info(file);
    if (!info.isFile())
        return {};
    return QJsonObject{{kSizeKey, QString::number(info.size())},
                       {kModifiedKey, QString::number(info.lastModified().toMSecsSinceEpoch())}};
}

bool matchesStamp(const QJsonObject& entry)
{
    const QJsonObject stamp = stampOf(kiln_pending_handovers::fileOf(entry));
    return !stamp.isEmpty() && entry.value(kSizeKey) == stamp.value(kSizeKey)
           && entry.value(kModifiedKey) == stamp.value(kModifiedKey);
}

} // namespace

QString kiln_pending_handovers::resumeFile()
{
    return kiln_paths::applicationDir() + QStringLiteral("/ret.json");
}

QString kiln_pending_handovers::waitingFile()
{
    return kiln_paths::applicationDir() + QStringLiteral("/ret_waiting.json");
}

QString kiln_pending_handovers::doneFile()
{
    return kiln_paths::applicationDir() + QStringLiteral("/ret_done.json");
}

QList<QJsonObject> kiln_pending_handovers::parse(const QByteArray& text, QString* damage)
{
    // Saved with nothing pending, the file is empty.
    if (text.trimmed().isEmpty())
        return {};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        if (damage)
            *damage = error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("no object");
        return wholeEntriesOf(text);
    }
    QList<QJsonObject> entries;
    for (const QJsonValue& value : document.object().value(QStringLiteral("files")).toArray())
        entries.append(value.toObject());
    return entries;
}

QString kiln_pending_handovers::fileOf(const QJsonObject& entry)
{
    return QDir::cleanPath(entry.value(QStringLiteral("src")).toString() + QLatin1Char('/')
                           + entry.value(QStringLiteral("name")).toString());
}

QList<QJsonObject> kiln_pending_handovers::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(file.readAll());
}

bool kiln_pending_handovers::write(const QString& path, const QList<QJsonObject>& entries, QString* error)
{
    QJsonArray files;
    for (const QJsonObject& entry : entries)
        files.append(entry);
    // Written whole or not at all: a cut file would lose every entry.
    QSaveFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly | QIODevice::Text)
        && (files.isEmpty() || file.write(QJsonDocument(QJsonObject{{QStringLiteral("files"), files}}).toJson()) >= 0)
        && kiln_privatefiles::commit(file);
    if (!written && error)
        *error = file.errorString();
    return written;
}

QStringList kiln_pending_handovers::files()
{
    QStringList named;
    for (const QString& path : {resumeFile(), waitingFile()}) {
        for (const QJsonObject& entry : read(path))
            named.append(fileOf(entry));
    }
    return named;
}

bool kiln_pending_handovers::recordDone(const QJsonObject& entry, QString* error)
{
    QList<QJsonObject> done;
    const QString file = fileOf(entry);
    for (const QJsonObject& kept : read(doneFile())) {
        // Gone or written again since, a file is nobody's duplicate any more.
        if (matchesStamp(kept) && fileOf(kept) != file)
            done.append(kept);
    }
    QJsonObject stamped = entry;
    const QJsonObject stamp = stampOf(file);
    if (!stamp.isEmpty()) {
        for (auto it = stamp.begin(); it != stamp.end(); ++it)
            stamped.insert(it.key(), it.value());
        done.append(stamped);
    }
    return write(doneFile(), done, error);
}

bool kiln_pending_handovers::isDone(const QString& file)
{
    const QString cleaned = QDir::cleanPath(file);
    const QList<QJsonObject> done = read(doneFile());
    return std::any_of(done.cbegin(), done.cend(), [&cleaned](const QJsonObject& entry) {
        return fileOf(entry) == cleaned && matchesStamp(entry);
    });
}

bool kiln_pending_handovers::isTakenOrDone(const QString& file)
{
    const QString cleaned = QDir::cleanPath(file);
    const QList<QJsonObject> taken = read(resumeFile());
    const bool held = std::any_of(taken.cbegin(), taken.cend(),
                                  [&cleaned](const QJsonObject& entry) { return fileOf(entry) == cleaned; });
    return held || isDone(cleaned);
}
