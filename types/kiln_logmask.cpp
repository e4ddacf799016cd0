#include "kiln_logmask.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

bool kiln_logmask::isSecretName(const QString& name)
{
    return name.contains(QLatin1String("password"), Qt::CaseInsensitive)
           || name.contains(QLatin1String("token"), Qt::CaseInsensitive)
           || name.contains(QLatin1String("secret"), Qt::CaseInsensitive);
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
    return value;
}

QString kiln_logmask::maskFreeText(const QString& text)
{
    // A secret name followed by its value in one of three forms: name=value (query strings, URLs),
    // "name":"quoted value" and "name": bare value (JSON-like text).
    static const QRegularExpression pairs(
        QStringLiteral(
            R"re((\w*(?:password|token|secret)\w*)(?:=([^&\s"'<>]*)|"\s*:\s*"((?:[^"\\]|\\.)*)"|"\s*:\s*([^,}\]\s"]*)))re"),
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
