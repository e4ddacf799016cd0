#include "kiln_pluginwire.h"

#include <QRegularExpression>

namespace kiln_pluginwire {
namespace {

const QByteArray kHeaderEnd("\r\n\r\n");

// The Content-Length a header block declares, or -1; -2 when the value is no number.
long long declaredLength(const QByteArray& head)
{
    for (const QByteArray& line : head.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed().toLower() != "content-length")
            continue;
        bool ok = false;
        const long long value = line.mid(colon + 1).trimmed().toLongLong(&ok);
        return ok && value >= 0 ? value : -2;
    }
    return -1;
}

} // namespace

Framing frame(const QByteArray& buffer, int& requestBytes)
{
    int headEnd = buffer.indexOf(kHeaderEnd);
    int separator = kHeaderEnd.size();
    if (headEnd < 0) {
        // A request written with bare line feeds never has a CR LF blank line: it is complete at its blank line.
        headEnd = buffer.indexOf("\n\n");
        separator = 2;
        if (headEnd >= 0) {
            requestBytes = buffer.size();
            return Framing::Complete;
        }
        return buffer.size() > kMaxHeaderBytes ? Framing::TooLarge : Framing::Incomplete;
    }
    if (headEnd > kMaxHeaderBytes)
        return Framing::TooLarge;
    const long long length = declaredLength(buffer.left(headEnd));
    const int bodyStart = headEnd + separator;
    if (length > kMaxBodyBytes)
        return Framing::TooLarge;
    if (length >= 0 && buffer.size() < bodyStart + length)
        return Framing::Incomplete;
    if (buffer.size() - bodyStart > kMaxBodyBytes)
        return Framing::TooLarge;
    requestBytes = buffer.size();
    return Framing::Complete;
}

PluginRequest parseRequest(const QByteArray& message)
{
    PluginRequest request;
    const auto fail = [&request](const QString& text) {
        request.error = true;
        request.errorText = text;
        return request;
    };
    // A NUL byte ends the text.
    const QString text =
        QString::fromUtf8(message.left(message.indexOf('\0') < 0 ? message.size() : message.indexOf('\0')));
    if (text.isEmpty())
        return fail(QStringLiteral("req has no data."));
    const QStringList parts = text.split(QStringLiteral("\r\n\r\n"));
    request.hasBody = parts.size() >= 2 && !parts.at(1).isEmpty();
    const int headEnd = text.indexOf(QStringLiteral("\r\n\r\n"));
    if (headEnd >= 0)
        request.body = text.mid(headEnd + 4);
    static const QRegularExpression lineBreaks(QStringLiteral("[\r\n]+"));
    const QStringList lines = parts.first().split(lineBreaks, Qt::SkipEmptyParts);
    const QStringList words = lines.isEmpty() ? QStringList() : lines.first().split(QLatin1Char(' '));
    if (words.size() != 3)
        return fail(QStringLiteral("error header"));
    const QString method = words.at(0).toUpper();
    if (method == QLatin1String("GET"))
        request.method = 0;
    else if (method == QLatin1String("POST"))
        request.method = 1;
    else
        return fail(QStringLiteral("not support method ") + method);
    request.path = words.at(1);
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines.at(i).indexOf(QLatin1Char(':'));
        if (colon < 0)
            return fail(QStringLiteral("param format error."));
        const QString name = lines.at(i).left(colon);
        const QString value = lines.at(i).mid(colon + 1);
        request.headers.insert(name, value);
        if (name.toLower() != QLatin1String("content-length"))
            continue;
        bool ok = false;
        const int length = value.trimmed().toInt(&ok);
        if (value.isEmpty() || !ok || !request.hasBody || length != request.body.toUtf8().size())
            return fail(QStringLiteral("content length error."));
    }
    return request;
}

QByteArray buildResponse(const PluginReply& reply)
{
    QString text = QStringLiteral("HTTP/1.1 %1 %2\r\n").arg(reply.status).arg(reply.reason);
    text += QStringLiteral("Server: Orvo Render Farm\r\n");
    for (const auto& header : reply.headers)
        text += QStringLiteral("%1: %2\r\n").arg(header.first, header.second);
    const QByteArray body = reply.body.toUtf8();
    if (!body.isEmpty()) {
        text += QStringLiteral("Content-type: application/json\r\n");
        text += QStringLiteral("Content-Length: %1\r\n\r\n").arg(body.size());
        return text.toUtf8() + body;
    }
    text += QStringLiteral("Content-Length: 0\r\n\r\n");
    return text.toUtf8();
}

} // namespace kiln_pluginwire
