#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace localfarm {

/**
 * The keys the service's answers carry, route by route, and the cut of an answer down to them: the stand-in's
 * strict mode answers through it, so a client that reads a key the stand-in adds for its own convenience fails here
 * as it would against the service.
 *
 * A key is written as its path from the top of the answer: names joined by ".", "[]" for every element of an
 * array, "*" for every member of an object whose names are data (job ids, region names, languages). A key whose
 * path goes no deeper keeps its whole value; "ret" and "msg" belong to every answer.
 */
class ReplyKeys
{
public:
    /// The path of the pushed job events in the table.
    static QString pushEventPath();

    /// The JSON body of an answer of @p path cut to its keys; a body that is not a JSON object, or whose route the
    /// table does not hold, comes back unchanged.
    static QByteArray cutBody(const QString& path, const QByteArray& body);
};

} // namespace localfarm
