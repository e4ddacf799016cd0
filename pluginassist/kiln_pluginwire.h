#pragma once

// The endpoint's wire format: a small subset of HTTP/1.1, one JSON body in, one JSON body out.

#include "kiln_pluginassist_export.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

struct PluginRequest
{
    int method = 0; // 0 GET, 1 POST
    QString path;
    QMap<QString, QString> headers;
    QString body;
    bool hasBody = false;
    bool error = false;
    QString errorText;
};

struct PluginReply
{
    int status = 200;
    QString reason;
    QList<QPair<QString, QString>> headers;
    QString body;
};

namespace kiln_pluginwire {

// Limits of one request: larger ones are refused and their connection closed.
const int kMaxHeaderBytes = 16 * 1024;
const int kMaxBodyBytes = 1024 * 1024;

enum class Framing { Incomplete, Complete, TooLarge };

// Whether `buffer` holds the connection's one whole request, and how many bytes it takes. A request is whole
// after its header block and, when it declares one, its Content-Length; it then takes everything that has
// arrived, so a body longer than declared fails the parse instead of starting a next request.
KILN_PLUGINASSIST_EXPORT Framing frame(const QByteArray& buffer, int& requestBytes);
KILN_PLUGINASSIST_EXPORT PluginRequest parseRequest(const QByteArray& message);
KILN_PLUGINASSIST_EXPORT QByteArray buildResponse(const PluginReply& reply);

} // namespace kiln_pluginwire
