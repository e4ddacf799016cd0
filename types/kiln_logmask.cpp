#include "kiln_logmask.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// The words a credential's name contains, and the ending of a key's name: one list for names and for free text.
const char* const kSecretWords[] = {"password", "passwd", "token", "secret", "ticket", "cookie"};
const QLatin1String kKeyEnding("key");

QString secretNamePattern()
{
    QStringList words;
    for (const char* word : kSecretWords)
        words << QLatin1String(word);
    return QStringLiteral(R"re(\w*(?:%1)\w*|\w*%2)re").arg(words.join(QLatin1Char('|')), kKeyEnding);
}

} // namespace

bool kiln_logmask::isSecretName(const QString& name)
{
    for (const char* word : kSecretWords) {
        if (name.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    }
    return name.endsWith(kKeyEnding, Qt::CaseInsensitive);
}

QString kiln_logmask::maskQuery(const QString& query)
{
    QStringList pairs = query.split(QLatin1Char('&'));
    for (QString& pair : pairs) {
        const int equals = pair.indexOf(QLatin1Char('='));
        if (equals > 0 && isSecretName(pair.left(equals)))
            pair = pair.left(equals + 1) + maskText();
    }
    return pairs.join(QLatin1Char('&'));
}

QJsonValue kiln_logmask::maskJson(const QJsonValue& value)
{
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (isSecretName(it.key()) && !it.value().isObject() && !it.value().isArray())
                it.value() = maskText();
            else
                it.value() = maskJson(it.value());
        }
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (auto it = array.begin(); it != array.end(); ++it)
            *it = maskJson(*it);
        return array;
    }
    if (value.isString())
        return maskFreeText(value.toString());
    return value;
}

QString kiln_logmask::maskFreeText(const QString& text)
{
    // A secret name followed by its value in one of three forms: name=value (query strings, URLs),
    // "name":"quoted value" and "name": bare value (JSON-like text).
    static const QRegularExpression pairs(
        QStringLiteral(R"re((%1)(?:=([^&\s"'<>]*)|"\s*:\s*"((?:[^"\\]|\\.)*)"|"\s*:\s*([^,}\]\s"]*)))re")
            .arg(secretNamePattern()),
        QRegularExpression::CaseInsensitiveOption);
    QString result;
    int last = 0;
    auto it = pairs.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        int group = 2;
        while (group < 4 && match.capturedStart(group) < 0)
            ++group;
        result += text.midRef(last, match.capturedStart(group) - last);
        result += maskText();
        last = match.capturedEnd(group);
    }
    result += text.midRef(last);
    return result;
}
