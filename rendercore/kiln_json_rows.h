#pragma once

#include "kiln_rendercore_export.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QVariantList>

/// Turns a reply's array of records into table rows: the same rows as QJsonArray::toVariantList(), made in one
/// pass. Records of a list mostly carry the same keys in the same places; each place's key string is kept and
/// shared by the next records, so the rows of a long list hold one copy of each key, not one per row.
class KILN_RENDERCORE_EXPORT kiln_json_rows
{
public:
    static QVariantList rowsOf(const QJsonArray& array);

    QVariantMap rowOf(const QJsonObject& object);

private:
    QStringList m_keys;
};
