#pragma once

#include "kiln_rendercore_export.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QVariantList>
#include <QVector>

/// Turns a reply's array of records into table rows: the same rows as QJsonArray::toVariantList().
/// Records of a list mostly carry the same keys in the same places, and many of their texts (the application, the
/// project, the user) repeat from record to record: each place's key and last text are kept and shared by the next
/// records, so a long list holds one copy of each instead of one per row. A long list is converted in slices on the
/// global thread pool, the calling thread taking part, since the page waits for it.
class KILN_RENDERCORE_EXPORT kiln_json_rows
{
public:
    static QVariantList rowsOf(const QJsonArray& array);

    QVariantMap rowOf(const QJsonObject& object);

private:
    struct Slice
    {
        QJsonArray array;
        int begin = 0;
        int end = 0;
    };
    static QVector<QVariant> sliceRows(const Slice& slice);
    QVariant shared(int place, QVariant value);

    QStringList m_keys;
    QVector<QVariant> m_texts; ///< per place: the last record's value there, when it was a text
};
