#include "kiln_pending_handovers.h"

#include "kiln_paths.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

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

} // namespace

QString kiln_pending_handovers::resumeFile()
{
    return kiln_paths::applicationDir() + QStringLiteral("/ret.json");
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

QStringList kiln_pending_handovers::files()
{
    QFile file(resumeFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList named;
    for (const QJsonObject& entry : parse(file.readAll()))
        named.append(fileOf(entry));
    return named;
}
