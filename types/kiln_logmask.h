#pragma once

#include "kiln_types_export.h"

#include <QJsonValue>
#include <QString>

/**
 * Credentials never reach a log line: the value of every parameter, JSON member or "name=value" pair that names a
 * credential is written as asterisks. A credential's name contains "password", "passwd", "token", "secret",
 * "ticket" or "cookie", or ends with "key" ("key", "appKey", "authKey"), in any letter case. The masked copy is for
 * the log only; what is sent or handed on keeps the real values.
 */
class KILN_TYPES_EXPORT kiln_logmask
{
public:
    /// The text that replaces a secret value.
    static QString maskText() { return QStringLiteral("******"); }
    /// True when a parameter or member of this name holds a secret.
    static bool isSecretName(const QString& name);

    /// "a=1&password=x" -> "a=1&password=******" (form-encoded parameters).
    static QString maskQuery(const QString& query);
    /// A copy of @p value with every secret member, at any depth, masked; other texts are masked as free text
    /// (a URL that carries a key).
    static QJsonValue maskJson(const QJsonValue& value);
    /// Free text (an error message holding a URL, a body that is not JSON): masks "name=value" and
    /// "\"name\":\"value\"" pairs whose name is secret.
    static QString maskFreeText(const QString& text);
};
