#pragma once

#include <QDateTime>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVector>

#include <cstddef>
#include <variant>

/**
 * One column of a store's table and the record member that it holds. A store lists its columns once, as a table
 * of {name, &member}, and both directions (record to row, row to record) walk that table, so writer and reader
 * cannot drift apart (the idiom of KNSceneDocuments for its documents).
 */
template <typename Record> struct KNColumn
{
    using Member = std::variant<QString Record::*, int Record::*, qint64 Record::*, double Record::*, bool Record::*,
                                QDateTime Record::*>;
    const char* name;
    Member member;
};

namespace KNColumns {

/// The index of each column of @p columns in @p layout (-1 when absent), looked up once per list of rows. Names
/// are matched without regard to letter case, so a column "OutputDir" serves "OutPutDir".
template <typename Record, std::size_t N>
QVector<int> Indexes(const QSqlRecord& layout, const KNColumn<Record> (&columns)[N])
{
    QVector<int> indexes(static_cast<int>(N), -1);
    for (std::size_t i = 0; i < N; ++i)
        indexes[int(i)] = layout.indexOf(QLatin1String(columns[i].name));
    return indexes;
}

/// Sets the row's value of every column that @p row has from @p record.
template <typename Record, std::size_t N>
void Write(QSqlRecord& row, const QVector<int>& indexes, const Record& record, const KNColumn<Record> (&columns)[N])
{
    for (std::size_t i = 0; i < N; ++i) {
        const int index = indexes[int(i)];
        if (index >= 0)
            std::visit([&](auto member) { row.setValue(index, QVariant::fromValue(record.*member)); },
                       columns[i].member);
    }
}

/// Sets every member of @p record whose column @p row has; members without a column keep their value.
template <typename Record, std::size_t N>
void Read(const QSqlRecord& row, const QVector<int>& indexes, Record& record, const KNColumn<Record> (&columns)[N])
{
    for (std::size_t i = 0; i < N; ++i) {
        const int index = indexes[int(i)];
        if (index < 0)
            continue;
        std::visit(
            [&](auto member) {
                using Value = std::decay_t<decltype(record.*member)>;
                record.*member = row.value(index).template value<Value>();
            },
            columns[i].member);
    }
}

} // namespace KNColumns
