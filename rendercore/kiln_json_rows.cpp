#include "kiln_json_rows.h"

#include <QtConcurrent>

namespace {

/// Records per slice: big enough that a slice outweighs handing it to a thread, small enough to spread a list of
/// a few thousand rows over the cores.
constexpr int kSliceRecords = 1000;

} // namespace

QVariantList kiln_json_rows::rowsOf(const QJsonArray& array)
{
    QVector<Slice> slices;
    for (int begin = 0; begin < array.size(); begin += kSliceRecords)
        slices.append(Slice{array, begin, qMin(begin + kSliceRecords, array.size())});
    QList<QVector<QVariant>> parts;
    if (slices.size() == 1)
        parts.append(sliceRows(slices.first()));
    else if (slices.size() > 1)
        parts = QtConcurrent::blockingMapped<QList<QVector<QVariant>>>(slices, &kiln_json_rows::sliceRows);
    QVariantList result;
    result.reserve(array.size());
    for (const QVector<QVariant>& part : qAsConst(parts)) {
        for (const QVariant& row : part)
            result.append(row);
    }
    return result;
}

QVector<QVariant> kiln_json_rows::sliceRows(const Slice& slice)
{
    kiln_json_rows rows;
    QVector<QVariant> result;
    result.reserve(slice.end - slice.begin);
    for (int i = slice.begin; i < slice.end; ++i) {
        const QJsonValue value = slice.array.at(i);
        result.append(value.isObject() ? QVariant(rows.rowOf(value.toObject())) : value.toVariant());
    }
    return result;
}

QVariantMap kiln_json_rows::rowOf(const QJsonObject& object)
{
    QVariantMap row;
    int i = 0;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it, ++i) {
        // The key made here is freed at once; the row keeps the shared one, a previous record's where it matches.
        const QString key = it.key();
        if (i == m_keys.size()) {
            m_keys.append(key);
            m_texts.append(QVariant());
        } else if (m_keys.at(i) != key) {
            m_keys[i] = key;
            m_texts[i] = QVariant();
        }
        // The object's keys come in order, so each entry goes at the end of the map without a search.
        row.insert(row.constEnd(), m_keys.at(i), shared(i, it.value().toVariant()));
    }
    return row;
}

QVariant kiln_json_rows::shared(int place, QVariant value)
{
    if (value.userType() != QMetaType::QString)
        return value;
    QVariant& last = m_texts[place];
    // Compared as texts of the same type, never through QVariant's conversions (a text "1" is not the number 1).
    if (last.userType() == QMetaType::QString
        && *static_cast<const QString*>(last.constData()) == *static_cast<const QString*>(value.constData()))
        return last;
    last = value;
    return value;
}
