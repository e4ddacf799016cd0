#include "kiln_json_rows.h"

QVariantList kiln_json_rows::rowsOf(const QJsonArray& array)
{
    kiln_json_rows rows;
    QVariantList result;
    result.reserve(array.size());
    for (const QJsonValue& value : array)
        result.append(value.isObject() ? QVariant(rows.rowOf(value.toObject())) : value.toVariant());
    return result;
}

QVariantMap kiln_json_rows::rowOf(const QJsonObject& object)
{
    QVariantMap row;
    // Keys are unique, so as many keys, all found, is the same set; finding a key makes no string.
    if (object.size() == m_keys.size() && fillFromLastKeys(object, row))
        return row;
    return rowOfNewKeys(object);
}

bool kiln_json_rows::fillFromLastKeys(const QJsonObject& object, QVariantMap& row) const
{
    for (const QString& key : m_keys) {
        const auto it = object.constFind(key);
        if (it == object.constEnd())
            return false;
        // The keys come in the map's order, so each entry goes at the end without a search.
        row.insert(row.constEnd(), key, it.value().toVariant());
    }
    return true;
}

QVariantMap kiln_json_rows::rowOfNewKeys(const QJsonObject& object)
{
    m_keys.clear();
    m_keys.reserve(object.size());
    QVariantMap row;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        m_keys.append(it.key());
        row.insert(row.constEnd(), m_keys.constLast(), it.value().toVariant());
    }
    return row;
}
