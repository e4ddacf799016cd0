#pragma once

#include "kiln_rendercore_export.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QVariantList>

/// Turns a reply's array of records into table rows: the same rows as QJsonArray::toVariantList(), made in one
/// pass. Records of a list mostly carry the same keys; the key strings of the last record are kept and shared by
/// the next ones, so a row of twenty entries costs twenty map nodes and its string values, not twenty key copies.
class KILN_RENDERCORE_EXPORT kiln_json_rows
{
public:
    static QVariantList rowsOf(const QJsonArray& array);

    QVariantMap rowOf(const QJsonObject& object);

private:
    bool fillFromLastKeys(const QJsonObject& object, QVariantMap& row) const;
    QVariantMap rowOfNewKeys(const QJsonObject& object);

    QStringList m_keys;
};
