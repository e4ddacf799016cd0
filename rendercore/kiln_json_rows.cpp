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
    int i = 0;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it, ++i) {
        // The key made here is freed at once; the row keeps the shared one, a previous record's where it matches.
        const QString key = it.key();
        if (i == m_keys.size())
            m_keys.append(key);
        else if (m_keys.at(i) != key)
            m_keys[i] = key;
        // The object's keys come in order, so each entry goes at the end of the map without a search.
        row.insert(row.constEnd(), m_keys.at(i), it.value().toVariant());
    }
    return row;
}
